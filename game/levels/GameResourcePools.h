#pragma once
// The game's four resource pools, the caches that loaders make current
// (ResourceCacheScope) so that what they load stays held there: 0 "level",
// 1 "music", 2 "menu", 3 "beats". Main thread only.

class ResourceCache;

// Creates the pools in index order with their count and size limits; a
// second call does nothing.
void CreateGameResourcePools();
// Deletes the pools, releasing what they hold; nothing when none exist.
void DestroyGameResourcePools();
// The pool of index 0 to 3 (not checked); null while the pools do not exist.
ResourceCache* GetGameResourcePool(int index);
