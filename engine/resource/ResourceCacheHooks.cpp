/*
 * Accepts a touch and leaves both cache and resource unchanged.
 */
#include "engine/resource/ResourceCacheHooks.h"

void TouchResourceCache(ResourceCache* cache, Resource* resource) {
    (void)cache;
    (void)resource;
}
