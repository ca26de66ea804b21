#pragma once
// A ring of memory pools for the draw data of a frame.
//
// The frame begin resets the current pool, the frame's batches are carved
// from it, and the frame end moves on to the next pool: with two pools, what
// one frame carved stays intact during the next one. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"

class MemPool;

class RenderFramePool {
public:
    // poolCount pools (at least 1) of poolSize bytes each; current index 0.
    static RenderFramePool* Create(uint32_t poolSize, int poolCount);
    // One pool of 256 KB.
    RenderFramePool();
    // Frees every pool.
    ~RenderFramePool();
    RenderFramePool(const RenderFramePool&) = delete;
    RenderFramePool& operator=(const RenderFramePool&) = delete;

    // Empties the current pool.
    void ResetCurrent();
    // Moves to the next pool in the ring.
    void Advance();
    // size bytes from the current pool at the alignment (a power of two).
    // Running out is fatal: "MemPool: out of space!".
    void* Allocate(uint32_t size, uint32_t alignment);
    // Grows block, the current pool's last allocation (oldSize bytes), to
    // newSize bytes in place; false when it is not that or does not fit.
    bool Extend(void* block, uint32_t oldSize, uint32_t newSize);
    // True when address lies inside the block of any pool.
    bool Owns(const void* address) const;
    // Releases and deletes every pool; the set is empty afterwards.
    void Destroy();

    DynArray<MemPool*> pools;
    int currentIndex;

private:
    RenderFramePool(uint32_t poolSize, int poolCount);
};

// The pool that primitive batches come from, or null: then they come from
// the heap. Not owned.
void SetRenderFramePool(RenderFramePool* pool);
RenderFramePool* GetRenderFramePool();
