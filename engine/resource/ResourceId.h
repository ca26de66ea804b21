#pragma once
// The 32-bit name of every resource: type id in bits 24-31, the transient
// flag in bit 23, record index + 1 in bits 0-22. 0 names no resource.

#include <cstdint>

using ResourceId = uint32_t;

constexpr uint32_t kResourceIdTransientBit = 1u << 23;
constexpr uint32_t kResourceIdIndexMask = kResourceIdTransientBit - 1;
// Records that an id can address: index + 1 must fit below bit 23.
constexpr uint32_t kResourceIdMaxRecords = kResourceIdIndexMask;

// A file or embedded id; index is the record index.
inline ResourceId MakeResourceId(uint32_t typeId, uint32_t index) { return (typeId << 24) | (index + 1); }
inline ResourceId MakeTransientResourceId(uint32_t typeId, uint32_t index) {
    return MakeResourceId(typeId, index) | kResourceIdTransientBit;
}
inline uint32_t GetResourceIdType(ResourceId id) { return id >> 24; }
// Record index of a non-zero id.
inline uint32_t GetResourceIdIndex(ResourceId id) { return (id & kResourceIdIndexMask) - 1; }
inline bool IsTransientResourceId(ResourceId id) { return (id & kResourceIdTransientBit) != 0; }
