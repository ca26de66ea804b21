#pragma once
// Base of every engine object shared by reference.
//
// The creator holds the first reference (refCount starts at 1). The last
// Release destroys the object: it runs only the destructor when keep is set
// (storage from a pool, a static or a member of another object), else it
// deletes the object. Counts are plain integers: main thread only.

#include <cstdint>

class RefCounted {
public:
    RefCounted() : refCount(1), keep(0) {}
    virtual ~RefCounted() = default;

    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void AddRef() { ++refCount; }
    // Drops one reference; the last one destroys the object, which must not be
    // used afterwards. The count is not lowered to 0 before the destructor runs.
    void Release();

    int32_t refCount;
    // 1: the storage is not the object's own, so the last Release leaves it alone.
    uint32_t keep;
};

// Replaces a held pointer: adds a reference to the new object, releases the
// old one, then stores the new pointer. Either may be null; replacing an
// object by itself changes nothing.
template <typename T>
void ReplaceReference(T*& held, T* object) {
    if (object != nullptr) object->AddRef();
    if (held != nullptr) held->Release();
    held = object;
}
