#pragma once
// What a resource asks of the cache it joined. The cache module gives these
// their real work; until then a touched cache keeps nothing.

class Resource;
class ResourceCache;

// Marks resource as just used in cache (not null).
void TouchResourceCache(ResourceCache* cache, Resource* resource);
