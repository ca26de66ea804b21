/*
 * Holds resources in a list ordered by last use, each with one reference, and drops them from the
 * back once a count or byte limit is passed. Touch feeds the list and RemoveLast trims it, so
 * items, totals and references change together. Scopes form a linked stack that swaps the
 * manager's current cache and later puts the former one back.
 */
#include "engine/resource/ResourceCache.h"

#include <cassert>

#include "engine/core/Str.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

ResourceCache::ResourceCache(const char* cacheName, int32_t limit)
    : countLimit(limit), sizeLimits{0, 0}, sizeTotals{0, 0} {
    StrCopy(name, cacheName, kResourceCacheNameSize);
    if (countLimit > 0) items.Reserve(countLimit);
}

ResourceCache::~ResourceCache() {
    ResourceManager::ForgetCache(this);
    for (ResourceCacheItem& item : items) item.resource->Release();
    items.Clear();
}

// Releases nothing by itself: a lower budget takes effect at the next TrimToSize, which Touch runs
// only for a new item.
void ResourceCache::SetSizeLimit(int kind, int32_t bytes) {
    assert(kind == kResourceMemoryMain || kind == kResourceMemoryDevice);
    sizeLimits[kind] = bytes;
}

void ResourceCache::Touch(Resource* resource) {
    if (countLimit <= 0) return;
    for (int i = 0; i < items.Num(); ++i) {
        if (items[i].resource != resource) continue;
        if (i > 0) {
            ResourceCacheItem item = items[i];
            items.RemoveIndex(i);
            items.Insert(0, item);
        }
        return;
    }
    ResourceCacheItem item{resource, {resource->sizes[0], resource->sizes[1]}};
    items.Insert(0, item);
    sizeTotals[0] += item.sizes[0];
    sizeTotals[1] += item.sizes[1];
    // The new item sits at index 0 and both trims leave at least one item, so it survives them.
    // With a budget of 100, a new item of 60 and an older one of 50, the total of 110 drops the
    // older; a lone item of 150 stays.
    resource->AddRef();
    TrimToCount();
    TrimToSize();
}

void ResourceCache::Clear() {
    while (!items.IsEmpty()) RemoveLast();
}

void ResourceCache::TrimToCount() {
    while (items.Num() > countLimit) RemoveLast();
}

bool ResourceCache::IsOverBudget() const {
    for (int kind = 0; kind < 2; ++kind)
        if (sizeLimits[kind] > 0 && sizeTotals[kind] > sizeLimits[kind]) return true;
    return false;
}

void ResourceCache::TrimToSize() {
    while (items.Num() >= 2 && IsOverBudget()) RemoveLast();
}

void ResourceCache::Check() {
    for (ResourceCacheItem& item : items) {
        ResourceRecord* record = item.resource->GetDatabaseRecord();
        assert(record->resource == item.resource);
        (void)record;
    }
}

void ResourceCache::RemoveLast() {
    // Needs a non-empty list. The copy outlives the slot, and list and totals are settled before
    // Release runs.
    ResourceCacheItem item = items[items.Num() - 1];
    items.RemoveIndex(items.Num() - 1);
    sizeTotals[0] -= item.sizes[0];
    sizeTotals[1] -= item.sizes[1];
    // May destroy the resource when nobody else holds it.
    item.resource->Release();
}

namespace {
ResourceCacheScope* g_innermostScope = nullptr;
}  // namespace

ResourceCacheScope::ResourceCacheScope(ResourceCache* cache)
    : m_previous(ResourceManager::SetCurrentCache(cache)), m_outer(g_innermostScope) {
    g_innermostScope = this;
}

ResourceCacheScope::~ResourceCacheScope() {
    ResourceManager::SetCurrentCache(m_previous);
    g_innermostScope = m_outer;
}

// If scope B opened while cache X was current and X goes away, B's saved pointer becomes null, so
// closing B leaves no cache current.
void ResourceCacheScope::ForgetCache(ResourceCache* cache) {
    for (ResourceCacheScope* scope = g_innermostScope; scope != nullptr; scope = scope->m_outer)
        if (scope->m_previous == cache) scope->m_previous = nullptr;
}
