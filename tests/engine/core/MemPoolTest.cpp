/*
 * Exercises a fixed-capacity linear allocator through the addresses it hands out and the byte
 * count it reports. Sizes and alignments are picked so that the expected offsets can be worked out
 * by hand from the start of the block. Running out of space ends the process, so those calls run
 * in a child whose exit code and output are examined afterwards.
 */
#include "engine/core/MemPool.h"

#include <gtest/gtest.h>

#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

TEST(MemPool, AlignsFromTheBlockStartAndFillsExactly) {
    MemPool pool;
    pool.Init(100);
    uint8_t* base = pool.Base();
    EXPECT_EQ(static_cast<uint8_t*>(pool.Alloc(10, 16)), base);
    EXPECT_EQ(static_cast<uint8_t*>(pool.Alloc(10, 16)), base + 16);
    EXPECT_EQ(pool.Used(), 26u);
    // The 26 bytes in use round up to 28 for alignment 4, and 28 + 72 lands exactly on the
    // capacity of 100.
    EXPECT_EQ(static_cast<uint8_t*>(pool.Alloc(72, 4)), base + 28);
    EXPECT_EQ(pool.Used(), 100u);
    pool.Reset();
    EXPECT_EQ(static_cast<uint8_t*>(pool.Alloc(1, 1)), base);
}

TEST(MemPool, OverflowIsFatal) {
    struct Case {
        uint32_t size;
        uint32_t alignment;
    };
    // The second and third would wrap a 32-bit sum past the capacity check.
    const Case cases[] = {{80, 4}, {0xfffffff0u, 4}, {8, 0x80000000u}};
    for (const Case& c : cases) {
        ChildResult result = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            MemPool pool;
            pool.Init(100);
            // Two small blocks bring the use to 26 bytes, so the first case would end at 28 + 80 =
            // 108.
            pool.Alloc(10, 16);
            pool.Alloc(10, 16);
            pool.Alloc(c.size, c.alignment);
            std::printf("survived\n");
        });
        EXPECT_EQ(result.exitCode, 255) << c.size << " aligned " << c.alignment;
        EXPECT_NE(result.out.find("MemPool: out of space!"), std::string::npos);
        EXPECT_EQ(result.out.find("survived"), std::string::npos);
    }
}

TEST(MemPool, BorrowedBlockIsNotFreed) {
    alignas(16) static uint8_t block[64];
    {
        // The false argument leaves ownership with the caller, so the pool's destruction at the
        // closing brace must not free the block.
        MemPool pool(block, sizeof block, false);
        EXPECT_EQ(pool.Alloc(64, 16), block);
    }
    block[0] = 1;  // still ours: ASan would report a free of a static block
    MemPool empty;
    empty.Release();
    EXPECT_EQ(empty.Capacity(), 0u);
}

TEST(MemPool, OnlyTheLastAllocationGrowsInPlace) {
    MemPool pool;
    pool.Init(100);
    uint8_t* first = static_cast<uint8_t*>(pool.Alloc(10, 16));
    uint8_t* last = static_cast<uint8_t*>(pool.Alloc(20, 16));
    ASSERT_EQ(pool.Used(), 36u);
    MemPool other;
    other.Init(100);
    struct Case {
        const char* what;
        void* block;
        uint32_t oldSize;
        uint32_t newSize;
        bool grows;
    };
    // The rows share one pool, so their order matters. The last block starts at offset 16 and ends
    // at 36: an old size of 19 would end at 35, and a new size of 85 at 101. The final row passes
    // 40 as its old size because the row before it grew the block to that.
    const Case cases[] = {
        {"an earlier block", first, 10, 12, false}, {"the last block with a wrong size", last, 19, 30, false},
        {"past the end", last, 20, 85, false},      {"another pool's block", other.Base(), 0, 8, false},
        {"the last block", last, 20, 40, true},     {"the same block, to the very end", last, 40, 84, true},
    };
    for (const Case& c : cases) {
        const uint32_t before = pool.Used();
        EXPECT_EQ(pool.Extend(c.block, c.oldSize, c.newSize), c.grows) << c.what;
        EXPECT_EQ(pool.Used(), c.grows ? 16 + c.newSize : before) << c.what;
    }
    EXPECT_FALSE(pool.Extend(last, 84, 85)) << "the pool is full";
    pool.Reset();
    EXPECT_EQ(pool.Alloc(100, 4), pool.Base()) << "a grown block comes back with the reset";
}
