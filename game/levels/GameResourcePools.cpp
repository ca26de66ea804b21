/*
 * Builds the resource pools from a fixed table and owns them until they are destroyed.
 */
#include "game/levels/GameResourcePools.h"

#include <cstdint>

#include "engine/resource/Resource.h"
#include "engine/resource/ResourceCache.h"

namespace {

struct PoolLimits {
    const char* name;
    int32_t countLimit;
    int32_t mainBytes;    // 0: none
    int32_t deviceBytes;  // 0: none
};

constexpr int kPoolCount = 4;

// The row number is the pool index that callers pass. Main memory limits are 32, 128, 32 and 48
// MiB.
const PoolLimits kPools[kPoolCount] = {
    {"level", 128, 0x2000000, 0},
    {"music", 64, 0x8000000, 0},
    {"menu", 256, 0x2000000, 0},
    {"beats", 200, 0x3000000, 0},
};

ResourceCache* g_pools[kPoolCount] = {};

}  // namespace

void CreateGameResourcePools() {
    // The first slot stands for all of them, since the pools are created and deleted together.
    if (g_pools[0] != nullptr) return;
    for (int i = 0; i < kPoolCount; ++i) {
        g_pools[i] = new ResourceCache(kPools[i].name, kPools[i].countLimit);
        g_pools[i]->SetSizeLimit(kResourceMemoryMain, kPools[i].mainBytes);
        g_pools[i]->SetSizeLimit(kResourceMemoryDevice, kPools[i].deviceBytes);
    }
}

void DestroyGameResourcePools() {
    for (ResourceCache*& pool : g_pools) {
        delete pool;
        // Nulling the slot lets a later Create build the pools again.
        pool = nullptr;
    }
}

ResourceCache* GetGameResourcePool(int index) { return g_pools[index]; }
