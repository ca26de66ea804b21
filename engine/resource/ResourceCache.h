#pragma once
// Keeps recently used resources alive after their users have let them go, so
// that going back to a level, a menu or a piece of music does not read its
// files again.
//
// A cache is a named most-recently-used list holding one reference to each
// of its resources, bounded by a count and by a byte budget per memory kind.
// Code picks the cache that resources join by opening a ResourceCacheScope
// around the code that requests them; the resource manager and
// Resource::OnFileLoaded do the rest. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"

class Resource;

constexpr int kResourceCacheNameSize = 32;

// A held resource and the bytes the cache counted for it when it joined.
struct ResourceCacheItem {
    Resource* resource;
    int32_t sizes[2];
};

class ResourceCache {
public:
    // Empty, with room for exactly countLimit items when it is above 0; a
    // limit of 0 or less holds nothing. The name is cut to 31 characters.
    ResourceCache(const char* name, int32_t countLimit);
    // Makes the resource manager, every resource and every open scope forget
    // this cache, then releases the held resources, first to last.
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // Budget in bytes for a memory kind (ResourceMemoryKind); 0: none.
    void SetSizeLimit(int kind, int32_t bytes);
    // Marks resource as just used. A held one moves to the front, nothing
    // else changes; a new one is put in front with a reference, then the
    // oldest are released while over the count or (keeping at least one) over
    // a budget.
    void Touch(Resource* resource);
    // Releases every item, from the back.
    void Clear();
    // Releases items from the back while more than countLimit are held.
    void TrimToCount();
    // Releases items from the back while two or more are held and a budget
    // (kind 0 tested first) is exceeded.
    void TrimToSize();
    // Visits the database record of every held resource; changes nothing.
    void Check();

    int Num() const { return items.Num(); }
    // Item index 0 is the most recently used.
    Resource* GetItem(int index) const { return items[index].resource; }

    char name[kResourceCacheNameSize];
    DynArray<ResourceCacheItem> items;
    int32_t countLimit;
    int32_t sizeLimits[2];
    // Sum of what was counted for the held items. A resource that grows or
    // shrinks while held takes away exactly what it brought, so the totals
    // always match the items.
    int32_t sizeTotals[2];

private:
    bool IsOverBudget() const;
    void RemoveLast();
};

// Makes a cache current for a block of code; the one current before is
// current again when the scope ends. Scopes nest.
class ResourceCacheScope {
public:
    explicit ResourceCacheScope(ResourceCache* cache);
    ~ResourceCacheScope();
    ResourceCacheScope(const ResourceCacheScope&) = delete;
    ResourceCacheScope& operator=(const ResourceCacheScope&) = delete;

    // Open scopes that would restore cache restore no cache instead.
    static void ForgetCache(ResourceCache* cache);

private:
    ResourceCache* m_previous;
    ResourceCacheScope* m_outer;  // the scope open when this one began
};
