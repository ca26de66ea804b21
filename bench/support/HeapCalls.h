#pragma once
// Every heap call of the benchmark program, whoever makes it (the engine,
// Box2D, the C++ library, the drivers): malloc, calloc, realloc, the aligned
// allocations and free are interposed here and counted per thread before they go on to the C
// library's own. The engine's counter (GetAllocationCallCount) sees only its
// operator new. Sanitizer builds keep their own allocator: nothing is
// counted there.

#include <cstdint>

// False where the calls are not counted (sanitizer builds).
bool IsCountingHeapCalls();
// The allocating calls of this thread so far (malloc, calloc, realloc,
// memalign, aligned_alloc, posix_memalign), and its frees of a non-null pointer.
uint64_t GetHeapAllocationCalls();
uint64_t GetHeapFreeCalls();
