/*
 * Replaces the C library's allocation functions with ones that add to a per-thread counter and
 * then forward the call. A caller reads the counters before and after a piece of work on the same
 * thread and takes the difference. In sanitizer builds nothing is replaced and the counters read
 * 0, so IsCountingHeapCalls has to be asked first.
 */
#include "bench/support/HeapCalls.h"

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

bool IsCountingHeapCalls() { return false; }
uint64_t GetHeapAllocationCalls() { return 0; }
uint64_t GetHeapFreeCalls() { return 0; }

#else

// NOLINTBEGIN(readability-identifier-naming): the C library's own names
extern "C" {
// These names lead straight to the C library's allocator; calling malloc from the malloc below
// would only call itself.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// Plain per-thread words of the program itself: reading them needs no call
// that could allocate.
thread_local uint64_t g_allocations = 0;
thread_local uint64_t g_frees = 0;

}  // namespace

extern "C" {

void* malloc(size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    ++g_allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    // Counts as one allocation even when the block grows in place, and the old block adds nothing
    // to the frees.
    ++g_allocations;
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    ++g_allocations;
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    ++g_allocations;
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    ++g_allocations;
    // Both tests are needed: 24 is a multiple of 8 but not a power of two, since 24 & 23 is 16. A
    // refused call has already been counted and leaves *out alone.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *out = pointer;
    return 0;
}

void free(void* pointer) {
    if (pointer != nullptr) ++g_frees;
    __libc_free(pointer);
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)

bool IsCountingHeapCalls() { return true; }
uint64_t GetHeapAllocationCalls() { return g_allocations; }
uint64_t GetHeapFreeCalls() { return g_frees; }

#endif
