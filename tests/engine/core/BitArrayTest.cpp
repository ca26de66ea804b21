/*
 * Checks a bit set held in 32-bit words: its set, clear and search calls, the word-wise operators,
 * and the raw copy out with Save and back in with Load. Sizes round up to whole words, and several
 * queries see the spare bits behind the count.
 */
#include "engine/core/BitArray.h"

#include <gtest/gtest.h>

#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

TEST(BitArray, WholeWordQueriesCountTheSpareBits) {
    BitArray bits(33);
    EXPECT_EQ(bits.WordCount(), 2u);
    bits.SetAll();
    EXPECT_EQ(bits.CountSet(), 33u) << "only counted bits";
    // 33 bits take two words and SetAll fills both, so the last set bit is 63 although CountSet
    // stops at 33.
    EXPECT_EQ(bits.FindLastSet(), 63) << "the spare bits of the last word are set too";
    int clear = -1;
    EXPECT_FALSE(bits.FindFirstClear(&clear));

    BitArray odd(40);
    for (uint32_t i = 0; i < 40; ++i) odd.Set(i);
    ASSERT_TRUE(odd.FindFirstClear(&clear));
    EXPECT_EQ(clear, 40) << "the search runs past bitCount into the spare bits";
}

TEST(BitArray, EmptyArray) {
    BitArray none(0);
    EXPECT_EQ(none.WordCount(), 0u);
    EXPECT_EQ(none.FindFirstSet(), -1);
    // An empty array gives 0 here, the same as when bit 0 is the last one set, so AnySet has to
    // tell the two apart.
    EXPECT_EQ(none.FindLastSet(), 0);
    EXPECT_FALSE(none.AnySet());
    EXPECT_EQ(none.CountSet(), 0u);
    EXPECT_TRUE(none == BitArray(0));
}

TEST(BitArray, BitQueriesAndWordOperations) {
    BitArray bits(70);
    bits.Set(3);
    bits.Set(5);
    bits.Set(68);
    EXPECT_EQ(bits.GetBits(3, 5), 5u);
    EXPECT_EQ(bits.GetBits(5, 3), 0u);
    EXPECT_EQ(bits.GetBits(36, 67), 0u);
    // The range is inclusive and its first bit lands in bit 0: 37 to 68 spans 32 bits across a
    // word boundary, putting bit 68 in bit 31.
    EXPECT_EQ(bits.GetBits(37, 68), 0x80000000u);
    EXPECT_EQ(bits.FindFirstSet(), 3);
    EXPECT_EQ(bits.FindLastSet(), 68);
    EXPECT_EQ(bits.CountSet(), 3u);

    BitArray copy(bits);
    EXPECT_TRUE(copy == bits);
    copy.Clear(5);
    EXPECT_TRUE(copy != bits);

    BitArray other(70);
    other.Set(5);
    other.Set(10);
    BitArray both(70);
    both.And(bits, other);
    EXPECT_EQ(both.CountSet(), 1u);
    EXPECT_TRUE(both.IsSet(5));
    both |= other;
    EXPECT_TRUE(both.IsSet(10));
    both = bits;
    EXPECT_TRUE(both == bits);

    uint32_t saved[3];
    bits.Save(saved);
    BitArray loaded(70);
    loaded.Load(saved, sizeof saved);
    EXPECT_TRUE(loaded == bits);
    loaded.ClearAll();
    EXPECT_FALSE(loaded.AnySet());
}

TEST(BitArray, LoadRefusesMoreThanItHolds) {
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        uint32_t words[4] = {1, 2, 3, 4};
        BitArray bits(40);  // two words
        bits.Load(words, sizeof words);
    });
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_NE(result.out.find("BitArray: 16 bytes do not fit a mask of 40 bits"), std::string::npos) << result.out;
}
