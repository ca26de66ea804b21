/*
 * Checks a growable array: how its capacity grows, editing by position and by value, copying and
 * moving, and the alignment of its storage. Elements stay contiguous and in order through inserts
 * and removals. Growth moves the storage, so pointers and references to elements do not outlast
 * it.
 */
#include "engine/core/DynArray.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(DynArray, GrowsByCountOrSixteenAndReservesExactly) {
    DynArray<int> values;
    EXPECT_EQ(values.Capacity(), 0) << "nothing is allocated before the first append";
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        values.Append(i);
        // Records a capacity only when it changes. Growth adds the larger of the count and 16,
        // hence 16, 32, 64 and then 128.
        if (capacities.empty() || capacities.back() != values.Capacity()) capacities.push_back(values.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{16, 32, 64, 128}));

    DynArray<int> reserved;
    reserved.Reserve(5);
    EXPECT_EQ(reserved.Capacity(), 5);
    for (int i = 0; i < 5; ++i) reserved.Append(i);
    EXPECT_EQ(reserved.Capacity(), 5);
    reserved.Append(5);
    EXPECT_EQ(reserved.Capacity(), 5 + 16) << "count 5 grows by max(5, 16)";
    reserved.Reserve(3);
    EXPECT_EQ(reserved.Capacity(), 21) << "a smaller reserve never shrinks";
}

TEST(DynArray, InsertRemoveKeepOrder) {
    DynArray<int> values;
    for (int v : {1, 2, 4}) values.Append(v);
    // The new element goes before the given index: 3 lands between 2 and 4. An index equal to
    // Num() appends.
    values.Insert(2, 3);
    values.Insert(0, 0);
    values.Insert(values.Num(), 5);
    ASSERT_EQ(values.Num(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], i);

    values.RemoveIndex(0);
    // Remove looks for a value and reports whether it found one, while RemoveIndex above takes a
    // position.
    EXPECT_TRUE(values.Remove(3));
    EXPECT_FALSE(values.Remove(42));
    std::vector<int> left(values.begin(), values.end());
    EXPECT_EQ(left, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(values.FindIndex(4), 2);
    EXPECT_EQ(values.FindIndex(3), -1);
}

TEST(DynArray, AppendingAnOwnElementSurvivesGrowth) {
    DynArray<std::string> names;
    for (int i = 0; i < 16; ++i) names.Append("name " + std::to_string(i));
    // The array must be full here, or the next append would not grow it. The argument refers into
    // the old storage, so its value has to be taken before that storage is given up.
    ASSERT_EQ(names.Num(), names.Capacity());
    names.Append(names[3]);  // the storage moves during this append
    EXPECT_EQ(names[16], "name 3");
}

TEST(DynArray, CopiesAreDeepAndMovesSteal) {
    DynArray<std::string> original;
    original.Append("a");
    original.Append("b");
    DynArray<std::string> copy(original);
    copy[0] = "changed";
    EXPECT_EQ(original[0], "a");
    EXPECT_EQ(copy.Capacity(), 2) << "a copy allocates exactly its count";

    DynArray<std::string> moved(std::move(original));
    EXPECT_EQ(moved.Num(), 2);
    EXPECT_EQ(original.Num(), 0);
    EXPECT_EQ(original.Data(), nullptr);

    moved.SetNum(4);
    // Growing by SetNum fills the new places with default values, here empty strings.
    EXPECT_EQ(moved[3], "");
    moved.SetNum(1);
    EXPECT_EQ(moved.Num(), 1);
    moved.Clear();
    EXPECT_EQ(moved.Capacity(), 0);
}

TEST(DynArray, StorageIsSixteenByteAligned) {
    DynArray<char> bytes;
    bytes.Append('x');
    // A char needs no alignment, so the 16 bytes come from the array's own allocation.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.Data()) % 16, 0u);
}
