/*
 * These tests cover the allocation functions, their statistics and call counter, and a sorted
 * array of 32-bit values. Running out of memory ends the process, so those cases run in a child
 * whose exit code and output the parent checks. The counter and statistics are global and outlive
 * a single test, so the counting test compares against values taken just before.
 */
#include "engine/platform/os/Memory.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <utility>

#include "engine/platform/SortedU32Array.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

namespace {
// Far more than any machine has; malloc refuses it.
constexpr std::size_t kImpossibleSize = SIZE_MAX / 4;

// A normal exit with code 255 tells the fatal error path apart from a crash by signal, and the
// byte count in the text shows that the requested size arrived unchanged.
void ExpectOutOfMemory(const ChildResult& result) {
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    std::string expected = "out of memory!  requesting " + std::to_string(kImpossibleSize) + " bytes";
    EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
}
}  // namespace

TEST(Memory, EveryAllocatorIsFatalInsteadOfReturningNull) {
    ExpectOutOfMemory(RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // Even the nothrow form must not return null. If it did, the child would print the pointer
        // and leave without the expected message.
        void* p = operator new(kImpossibleSize, std::nothrow);
        std::printf("returned %p\n", p);
    }));
    ExpectOutOfMemory(RunInChild([] {
        CreateLog(StdoutAndFileSink);
        MemAlloc(kImpossibleSize);
    }));
    ExpectOutOfMemory(RunInChild([] {
        CreateLog(StdoutAndFileSink);
        MemAllocAligned(64, kImpossibleSize);
    }));
}

TEST(Memory, OutOfMemoryHookRunsBeforeTheFatalError) {
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // The hook logs a line, so its place in the child's output shows that it ran before the
        // fatal message.
        SetOutOfMemoryHook([] { LogMessage("hook ran"); });
        MemAlloc(kImpossibleSize);
    });
    size_t hook = result.out.find("hook ran");
    size_t fatal = result.out.find("out of memory!");
    ASSERT_NE(hook, std::string::npos);
    EXPECT_LT(hook, fatal);
}

TEST(Memory, AlignedAllocationIsAtLeastSixteen) {
    for (std::size_t alignment : {1, 2, 4, 8, 16, 64, 4096}) {
        void* p = MemAllocAligned(alignment, 100);
        // Requests below 16 are raised to 16: an alignment of 1 must still give an address
        // divisible by 16, while 64 stays 64.
        std::size_t expected = alignment < 16 ? 16 : alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % expected, 0u) << "alignment " << alignment;
        MemFree(p);
    }
    MemFree(nullptr);
}

TEST(Memory, StatsAreZeroedOnce) {
    InitMemoryStats();
    // The 7 is a marker: a second initialisation that cleared the record again would wipe it.
    GetMemoryStats()->bytesTotal = 7;
    InitMemoryStats();
    EXPECT_EQ(GetMemoryStats()->bytesTotal, 7u);
}

namespace {
// Keeps the compiler from folding a new and its delete away.
void* volatile g_escaped = nullptr;
template <typename T>
T* Escape(T* pointer) {
    g_escaped = pointer;
    return pointer;
}
}  // namespace

// Every allocating form counts once; frees count nothing, and the
// statistics record stays as it was.
TEST(Memory, AllocationCallsAreCountedPerForm) {
    InitMemoryStats();
    const MemoryStats before = *GetMemoryStats();
    // An alignment of 64 is above what plain new guarantees on common platforms, so the compiler
    // calls the aligned operator new, which has to count as well.
    struct alignas(64) Wide {
        char bytes[64];
    };
    const std::pair<const char*, void (*)()> forms[] = {
        {"new", [] { delete Escape(new int(1)); }},
        {"new[]", [] { delete[] Escape(new int[4]); }},
        {"nothrow new", [] { operator delete(Escape(operator new(8, std::nothrow))); }},
        {"aligned new", [] { delete Escape(new Wide); }},
        {"MemAlloc", [] { MemFree(MemAlloc(8)); }},
        {"MemAllocAligned", [] { MemFree(MemAllocAligned(64, 8)); }},
    };
    for (const auto& [name, allocate] : forms) {
        const uint64_t start = GetAllocationCallCount();
        allocate();
        EXPECT_EQ(GetAllocationCallCount() - start, 1u) << name;
    }
    const uint64_t start = GetAllocationCallCount();
    MemFree(nullptr);
    EXPECT_EQ(GetAllocationCallCount(), start);
    const MemoryStats* after = GetMemoryStats();
    EXPECT_EQ(after->allocationCount, before.allocationCount);
    EXPECT_EQ(after->bytesInUse, before.bytesInUse);
}

TEST(SortedU32Array, InsertsBehindEqualValues) {
    SortedU32Array values;
    for (uint32_t v : {9u, 1u, 5u}) values.Insert(v);
    // The result 4 is the new number of elements, not the position: the second 5 lands at index 2.
    EXPECT_EQ(values.Insert(5), 4);
    ASSERT_EQ(values.Num(), 4);
    uint32_t expected[] = {1, 5, 5, 9};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], expected[i]);

    int index = -1;
    EXPECT_TRUE(values.Find(9, &index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(values.Find(4, &index));

    // These 100 values join the four already there, so the count becomes 104 and the last index,
    // 103, holds 199.
    for (uint32_t v = 100; v < 200; ++v) values.Insert(v);  // past the first 64
    EXPECT_EQ(values.Num(), 104);
    EXPECT_EQ(values[103], 199u);
}
