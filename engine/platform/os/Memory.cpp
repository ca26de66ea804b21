/*
 * Serves heap requests from MemAlloc, MemAllocAligned and the global operator new forms with
 * malloc or posix_memalign, counting each request on the way. A request that fails goes to
 * OutOfMemory, which runs the installed hook and then ends the program. Both kinds of block come
 * back through MemFree, since free accepts either. The MemoryStats record stands apart from this
 * path and is only zeroed and handed out here.
 */
#include "engine/platform/os/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/platform/os/FatalError.h"

namespace {
MemoryStats g_memoryStats;
bool g_memoryStatsReady = false;
OutOfMemoryHook g_outOfMemoryHook = nullptr;
// Relaxed: a count with no order to keep; the load thread allocates too.
std::atomic<uint64_t> g_allocationCalls{0};

void* CheckedMalloc(std::size_t size) {
    // Counted before the request is made, so a request that fails is in the total as well.
    g_allocationCalls.fetch_add(1, std::memory_order_relaxed);
    void* pointer = std::malloc(size);
    if (pointer == nullptr) OutOfMemory(size);
    return pointer;
}
}  // namespace

void OutOfMemory(std::size_t size) {
    // The hook runs once and the request is not tried again afterwards, so memory it gives back
    // helps only the work done on the way out.
    if (g_outOfMemoryHook != nullptr) g_outOfMemoryHook();
    FatalError("out of memory!  requesting %zu bytes", size);
}

// There is a single hook: a new one replaces the last, and null removes it.
void SetOutOfMemoryHook(OutOfMemoryHook hook) { g_outOfMemoryHook = hook; }

void* MemAlloc(std::size_t size) { return CheckedMalloc(size); }

void* MemAllocAligned(std::size_t alignment, std::size_t size) {
    // posix_memalign wants a power of two that is a multiple of sizeof(void*);
    // 16 also keeps every block fit for SSE loads.
    if (alignment < 16) alignment = 16;
    g_allocationCalls.fetch_add(1, std::memory_order_relaxed);
    void* pointer = nullptr;
    // The error comes back as the return value. An alignment that is not a power of two, such as
    // 24, is refused there and ends in the same fatal path as a full heap.
    if (posix_memalign(&pointer, alignment, size) != 0 || pointer == nullptr) OutOfMemory(size);
    return pointer;
}

void MemFree(void* pointer) {
    if (pointer != nullptr) std::free(pointer);
}

void MemZero(void* destination, std::size_t size) { std::memset(destination, 0, size); }
void MemSet(void* destination, int byte, std::size_t size) { std::memset(destination, byte, size); }
void MemCopy(void* destination, const void* source, std::size_t size) { std::memcpy(destination, source, size); }

void InitMemoryStats() {
    // Later calls return here, so values written to the record since the first call survive.
    if (g_memoryStatsReady) return;
    g_memoryStatsReady = true;
    std::memset(&g_memoryStats, 0, sizeof g_memoryStats);
}

MemoryStats* GetMemoryStats() { return &g_memoryStats; }
// A relaxed read: while other threads allocate, the figure may already be out of date when the
// caller sees it.
uint64_t GetAllocationCallCount() { return g_allocationCalls.load(std::memory_order_relaxed); }
void ShutdownMemoryStats() {}

// The global allocation operators. None of them returns null, not even the
// nothrow forms: callers never test for it.
void* operator new(std::size_t size) { return CheckedMalloc(size); }
void* operator new[](std::size_t size) { return CheckedMalloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CheckedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CheckedMalloc(size); }
void operator delete(void* pointer) noexcept { MemFree(pointer); }
void operator delete[](void* pointer) noexcept { MemFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { MemFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { MemFree(pointer); }
// The sized forms can ignore the size, because free needs only the pointer.
void operator delete(void* pointer, std::size_t) noexcept { MemFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { MemFree(pointer); }

// Over-aligned types go through the same aligned path as MemAllocAligned.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return MemAllocAligned(static_cast<std::size_t>(alignment), size);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return MemAllocAligned(static_cast<std::size_t>(alignment), size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return MemAllocAligned(static_cast<std::size_t>(alignment), size);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return MemAllocAligned(static_cast<std::size_t>(alignment), size);
}
// No separate aligned release is needed: blocks from posix_memalign are given back with plain
// free.
void operator delete(void* pointer, std::align_val_t) noexcept { MemFree(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { MemFree(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { MemFree(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { MemFree(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { MemFree(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { MemFree(pointer); }
