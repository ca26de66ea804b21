#pragma once
// Allocation for the whole program. Nothing here returns null: running out of
// memory is fatal ("out of memory!  requesting %d bytes"). The global operator
// new and delete in every form are defined in Memory.cpp over malloc and free.

#include <cstddef>
#include <cstdint>

// malloc(size); fatal when the heap has no memory.
void* MemAlloc(std::size_t size);
// Aligned block; the alignment is raised to at least 16 and must be a power of
// two. Fatal when the heap has no memory.
void* MemAllocAligned(std::size_t alignment, std::size_t size);
// Frees what MemAlloc and MemAllocAligned return; null is allowed.
void MemFree(void* pointer);

void MemZero(void* destination, std::size_t size);
void MemSet(void* destination, int byte, std::size_t size);
// The regions must not overlap.
void MemCopy(void* destination, const void* source, std::size_t size);

// Counters shown by the memory panel. No allocation updates them.
struct MemoryStats {
    uint32_t allocationCount;
    uint32_t bytesInUse;
    uint32_t bytesTotal;
    uint32_t reserved;
};

// Allocations made through operator new (every form), MemAlloc and
// MemAllocAligned since the process started, from any thread. Apart from
// MemoryStats, which no allocation touches; the benchmarks count heap
// traffic per frame with it.
uint64_t GetAllocationCallCount();

// Zeroes the record the first time only.
void InitMemoryStats();
MemoryStats* GetMemoryStats();
void ShutdownMemoryStats();

// Called before the out-of-memory fatal error; the resource manager installs
// one to give cached data back. Null by default.
using OutOfMemoryHook = void (*)();
void SetOutOfMemoryHook(OutOfMemoryHook hook);

// Takes the out-of-memory path for a request of `size` bytes: hook, then fatal.
[[noreturn]] void OutOfMemory(std::size_t size);
