#pragma once
// Counts and byte sizes of the live resources, in total and by type id, and
// the text lines that show them on the resource statistics debug page.

#include <cstdint>

#include "engine/resource/ResourceType.h"

struct ResourceTypeStats {
    int32_t count;
    int64_t sizes[2];  // bytes by ResourceMemoryKind
};

struct ResourceStats {
    int32_t count;          // live resources
    int32_t topLevelCount;  // live resources owned by no other resource
    int64_t sizes[2];
    ResourceTypeStats types[kResourceTypeCount];  // by the top byte of the id
};

// Walks the database records in use and fills stats.
void CollectResourceStats(ResourceStats& stats);
// "%d resources (%d top level), total size: %0.3f / %0.3f MB" (sizes in MiB).
void FormatResourceStatsHeader(char* out, int size, const ResourceStats& stats);
// "%2d: %d resources, %0.3f / %0.3f MB" for a type that has live resources;
// false, out untouched, for one that has none.
bool FormatResourceTypeStats(char* out, int size, const ResourceStats& stats, uint32_t typeId);
