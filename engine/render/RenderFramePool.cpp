/*
 * Serves frame memory from one current pool at a time, while the ownership test and the teardown
 * walk all pools. A block stays valid until its own pool is reset, so a frame should reset,
 * allocate and then advance, in that order.
 */
#include "engine/render/RenderFramePool.h"

#include <cassert>

#include "engine/core/MemPool.h"

namespace {

RenderFramePool* g_renderFramePool = nullptr;

constexpr uint32_t kDefaultPoolSize = 262144;

}  // namespace

RenderFramePool* RenderFramePool::Create(uint32_t poolSize, int poolCount) {
    return new RenderFramePool(poolSize, poolCount);
}

RenderFramePool::RenderFramePool() : RenderFramePool(kDefaultPoolSize, 1) {}

RenderFramePool::RenderFramePool(uint32_t poolSize, int poolCount) : currentIndex(0) {
    assert(poolCount >= 1);
    pools.Reserve(poolCount);
    for (int i = 0; i < poolCount; ++i) {
        MemPool* pool = new MemPool;
        pool->Init(poolSize);
        pools.Append(pool);
    }
}

RenderFramePool::~RenderFramePool() { Destroy(); }

void RenderFramePool::ResetCurrent() { pools[currentIndex]->Reset(); }

// With two pools the index runs 0, 1, 0; with one it stays 0. The remainder needs at least one
// pool, so this must not follow Destroy.
void RenderFramePool::Advance() { currentIndex = (currentIndex + 1) % pools.Num(); }

void* RenderFramePool::Allocate(uint32_t size, uint32_t alignment) {
    return pools[currentIndex]->Alloc(size, alignment);
}

bool RenderFramePool::Extend(void* block, uint32_t oldSize, uint32_t newSize) {
    return pools[currentIndex]->Extend(block, oldSize, newSize);
}

bool RenderFramePool::Owns(const void* address) const {
    uintptr_t p = reinterpret_cast<uintptr_t>(address);
    for (const MemPool* pool : pools) {
        uintptr_t base = reinterpret_cast<uintptr_t>(pool->Base());
        // Testing p >= base first keeps the unsigned subtraction from wrapping. The end is
        // exclusive: base + capacity is not owned.
        if (p >= base && p - base < pool->Capacity()) return true;
    }
    return false;
}

void RenderFramePool::Destroy() {
    for (MemPool* pool : pools) {
        pool->Release();
        delete pool;
    }
    pools.Clear();
    currentIndex = 0;
}

void SetRenderFramePool(RenderFramePool* pool) { g_renderFramePool = pool; }

RenderFramePool* GetRenderFramePool() { return g_renderFramePool; }
