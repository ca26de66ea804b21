/*
 * Counts references down and destroys the object at the last one.
 */
#include "engine/core/RefCounted.h"

void RefCounted::Release() {
    if (refCount != 1) {
        --refCount;
        return;
    }
    if (keep != 0)
        this->~RefCounted();
    else
        delete this;
}
