/*
 * Adds up the live resources found in the database records and turns the totals into text lines.
 * CollectResourceStats fills the struct in one walk; the two format functions only read it, so
 * they show the state at the last collect.
 */
#include "engine/resource/ResourceStats.h"

#include <cstring>

#include "engine/core/Str.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

// 1572864 bytes give 1.5, which the lines show as 1.500.
double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

}  // namespace

void CollectResourceStats(ResourceStats& stats) {
    // Cleared before the early return, so a database without records gives zeros and not the
    // totals of an earlier call.
    std::memset(&stats, 0, sizeof stats);
    ResourceDatabase& database = ResourceManager::GetDatabase();
    if (database.records == nullptr) return;
    for (uint32_t index = 1; index < database.nextFresh; ++index) {
        const ResourceRecord& record = database.records[index];
        Resource* resource = record.resource;
        if (resource == nullptr) continue;
        ++stats.count;
        if (record.owner == 0) ++stats.topLevelCount;
        uint32_t typeId = GetResourceIdType(resource->id);
        for (int kind = 0; kind < 2; ++kind) stats.sizes[kind] += resource->sizes[kind];
        // A type id beyond the table still counts in the totals but in no type's row, so the rows
        // can add up to less.
        if (typeId >= kResourceTypeCount) continue;
        ResourceTypeStats& type = stats.types[typeId];
        ++type.count;
        for (int kind = 0; kind < 2; ++kind) type.sizes[kind] += resource->sizes[kind];
    }
}

void FormatResourceStatsHeader(char* out, int size, const ResourceStats& stats) {
    StrFormat(out, size, "%d resources (%d top level), total size: %0.3f / %0.3f MB", stats.count, stats.topLevelCount,
              Megabytes(stats.sizes[0]), Megabytes(stats.sizes[1]));
}

bool FormatResourceTypeStats(char* out, int size, const ResourceStats& stats, uint32_t typeId) {
    if (typeId >= kResourceTypeCount || stats.types[typeId].count <= 0) return false;
    const ResourceTypeStats& type = stats.types[typeId];
    StrFormat(out, size, "%2d: %d resources, %0.3f / %0.3f MB", static_cast<int>(typeId), type.count,
              Megabytes(type.sizes[0]), Megabytes(type.sizes[1]));
    return true;
}
