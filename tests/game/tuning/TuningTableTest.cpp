// The tuning table's operations on tables of the test's own variables, and
// the global table's keys.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

// A variable with guard bytes on both sides, so that a write wider than the
// variable shows.
template <typename T>
struct Guarded {
    // For the four-byte types used here the three members lie with no padding between them, so a
    // write that runs past `value` lands in `after` and one that starts too early lands in
    // `before`.
    uint8_t before[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    T value{};
    uint8_t after[4] = {0xA5, 0xA5, 0xA5, 0xA5};

    bool GuardsIntact() const {
        for (int i = 0; i < 4; ++i)
            if (before[i] != 0xA5 || after[i] != 0xA5) return false;
        return true;
    }
};

// A bool variable packed with three neighbouring bytes, the way tuned bools
// sit beside each other in memory.
struct PackedBools {
    // A four-byte write through `&flag` would run over the three neighbours: storing the word 1
    // there would leave zeros where 0x5A stood.
    bool flag = false;
    uint8_t neighbours[3] = {0x5A, 0x5A, 0x5A};

    bool NeighboursIntact() const { return neighbours[0] == 0x5A && neighbours[1] == 0x5A && neighbours[2] == 0x5A; }
};

// Walks the rows by index, so the result shows the table's own order as well as its contents.
std::vector<std::string> Keys(const TuningTable& table) {
    std::vector<std::string> keys;
    for (int i = 0; i < table.Num(); ++i) keys.push_back(table.GetKey(i));
    return keys;
}

}  // namespace

TEST(TuningTable, AKeyAddedAgainKeepsItsFirstRow) {
    TuningTable table;
    float first = 1.0f;
    int32_t second = 2;
    bool third = true;
    // The answer is true for a repeated key as well, so it doesn't tell whether a row was added.
    // Only the row count and the entry's contents below show that the second and third calls
    // changed nothing.
    EXPECT_TRUE(table.AddFloat("Group - Value", &first, 20));
    EXPECT_TRUE(table.AddInt("Group - Value", &second, 24));
    EXPECT_TRUE(table.AddBool("Group - Value", &third, kTuningNotInFile));
    ASSERT_EQ(table.Num(), 1);
    const TuningEntry* entry = table.Find("Group - Value");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, kTuningFloat);
    EXPECT_EQ(entry->variable, &first);
    EXPECT_EQ(entry->fileOffset, 20);
}

TEST(TuningTable, KeysAreCopiedAndKeptInByteOrder) {
    TuningTable table;
    float value = 0;
    // Added out of order, with pairs that only a plain byte comparison puts right: 'L' (0x4C)
    // sorts before 'l' (0x6C), so "a - Long" precedes "a - lo", and the blank (0x20) sorts before
    // 'n' (0x6E), so "a - lo ng" precedes "a - long".
    std::vector<std::string> added = {"b - x", "a - long", "B - x", "a - lo", "a - lo ng", "a -", "zz - 1", "a - Long"};
    for (const std::string& key : added) {
        // Each key is handed over from a buffer that is overwritten at once and gone at the end of
        // the pass; a table that held on to the pointer could not give the right keys below.
        std::string copy = key;
        table.AddFloat(copy.c_str(), &value, kTuningNotInFile);
        copy.assign(copy.size(), '#');  // the table keeps its own copy
    }
    // Upper case before lower case; a key before the longer keys it begins.
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"B - x", "a -", "a - Long", "a - lo", "a - lo ng", "a - long",
                                                     "b - x", "zz - 1"}));
}

TEST(TuningTable, UnknownKeysAnswerFalseAndChangeNothing) {
    TuningTable table;
    Guarded<float> value;
    value.value = 3.0f;
    table.AddFloat("Beats- Goomba Forgiveness", &value.value, 16);
    // Near misses of the one real key: a blank too many, another case, a trailing blank, a mere
    // beginning, and nothing at all. A lookup that trimmed, folded case or matched prefixes would
    // accept one of them.
    for (const char* key :
         {"Beats - Goomba Forgiveness", "beats- goomba forgiveness", "Beats- Goomba Forgiveness ", "Beats-", ""}) {
        EXPECT_FALSE(table.SetFloat(key, 9.0f)) << key;
        EXPECT_FALSE(table.SetInt(key, 9)) << key;
        EXPECT_FALSE(table.SetBool(key, true)) << key;
        // The start value differs from the row's 3.0, so a getter that wrote before failing would
        // show.
        float out = -1.0f;
        EXPECT_FALSE(table.GetFloat(key, &out)) << key;
        EXPECT_EQ(out, -1.0f) << key;
        EXPECT_EQ(table.Find(key), nullptr) << key;
    }
    EXPECT_EQ(value.value, 3.0f);
    EXPECT_TRUE(value.GuardsIntact());

    // The same holds for the game's own key without its blank.
    TuningSnapshot keep;
    EXPECT_FALSE(GetTuningTable().SetFloat("Beats - Goomba Forgiveness", 9.0f));
    // `keep` was built before this write, so its destructor puts the old value back at the end of
    // the test, even when an expectation fails.
    EXPECT_TRUE(GetTuningTable().SetFloat("Beats- Goomba Forgiveness", 0.25f));
    EXPECT_EQ(Tuning::BeatsGoombaForgiveness, 0.25f);
}

TEST(TuningTable, SettersAndGettersKeepToTheRowsType) {
    TuningTable table;
    PackedBools flag;
    Guarded<int32_t> count;
    Guarded<float> speed;
    table.AddBool("T - flag", &flag.flag, 16);
    table.AddInt("T - count", &count.value, 20);
    table.AddFloat("T - speed", &speed.value, 24);

    // Each setter on each row: only the row's own type is written.
    struct Case {
        const char* key;
        char setter;  // 'b', 'i', 'f'
        bool accepted;
    };
    const Case cases[] = {
        {"T - flag", 'b', true},   {"T - flag", 'i', false},  {"T - flag", 'f', false},
        {"T - count", 'b', false}, {"T - count", 'i', true},  {"T - count", 'f', false},
        {"T - speed", 'b', false}, {"T - speed", 'i', false}, {"T - speed", 'f', true},
    };
    for (const Case& c : cases) {
        // Reset on each pass, or a value accepted in an earlier case would be taken for a write in
        // this one.
        flag.flag = false;
        count.value = 7;
        speed.value = 1.5f;
        bool answer = false;
        if (c.setter == 'b') answer = table.SetBool(c.key, true);
        if (c.setter == 'i') answer = table.SetInt(c.key, -1);
        if (c.setter == 'f') answer = table.SetFloat(c.key, -2.0f);
        std::string what = std::string(c.key) + " set as " + c.setter;
        EXPECT_EQ(answer, c.accepted) << what;
        // The three checks cover the target row and the other two at once. For "T - count" set as
        // 'i', count must be -1 while flag stays false and speed 1.5; for "T - count" set as 'b',
        // all three keep their start values.
        EXPECT_EQ(flag.flag, c.accepted && c.setter == 'b') << what;
        EXPECT_EQ(count.value, c.accepted && c.setter == 'i' ? -1 : 7) << what;
        EXPECT_EQ(speed.value, c.accepted && c.setter == 'f' ? -2.0f : 1.5f) << what;
        // A bool row takes one byte, never four.
        EXPECT_TRUE(flag.NeighboursIntact()) << what;
        EXPECT_TRUE(count.GuardsIntact()) << what;
        EXPECT_TRUE(speed.GuardsIntact()) << what;
    }

    flag.flag = true;
    count.value = 42;
    speed.value = 0.5f;
    bool b = false;
    int32_t i = 0;
    float f = 0;
    EXPECT_TRUE(table.GetBool("T - flag", &b));
    EXPECT_TRUE(table.GetInt("T - count", &i));
    EXPECT_TRUE(table.GetFloat("T - speed", &f));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(f, 0.5f);
    // Another type's getter leaves the output alone.
    i = -5;
    f = -5.0f;
    b = false;
    // The outputs differ from what a conversion would give: speed 0.5 would become 0, flag true
    // would become 1.0, and count 42 would become true.
    EXPECT_FALSE(table.GetInt("T - speed", &i));
    EXPECT_FALSE(table.GetFloat("T - flag", &f));
    EXPECT_FALSE(table.GetBool("T - count", &b));
    EXPECT_EQ(i, -5);
    EXPECT_EQ(f, -5.0f);
    EXPECT_FALSE(b);
}

TEST(TuningTable, ErasingARowLeavesItsVariable) {
    TuningTable table;
    float value = 4.0f;
    // Both rows point at the same variable, so erasing one must leave the value and the other row
    // alone.
    table.AddFloat("E - one", &value, 16);
    table.AddFloat("E - two", &value, 20);
    table.Erase("E - missing");
    EXPECT_EQ(table.Num(), 2);
    table.Erase("E - one");
    EXPECT_EQ(table.Find("E - one"), nullptr);
    EXPECT_FALSE(table.SetFloat("E - one", 1.0f));
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(Keys(table), std::vector<std::string>{"E - two"});
}

TEST(TuningTable, ApplyingAFileCopiesEveryRowItHolds) {
    TuningTable table;
    struct BoolCase {
        const char* key;
        int32_t offset;
        uint32_t word;
        bool start;
        bool expected;
    };
    // Any nonzero word means true, whichever bits are set. 0x80000000 has a zero low byte, so a
    // copy of the first byte alone would give false. Each variable starts as the opposite of what
    // is expected, so a row that was skipped fails too.
    const BoolCase bools[] = {
        {"B - two", 16, 2, false, true},
        {"B - all bits", 20, 0xFFFFFFFFu, false, true},
        {"B - high bit", 24, 0x80000000u, false, true},
        {"B - zero", 28, 0, true, false},
        {"B - one", 32, 1, false, true},
    };
    bool boolVars[5];
    for (int i = 0; i < 5; ++i) {
        boolVars[i] = bools[i].start;
        table.AddBool(bools[i].key, &boolVars[i], bools[i].offset);
    }
    float quietNan = 0;
    float negative = 0;
    int32_t score = 0;
    int32_t last = 0;
    float notInFile = 6.0f;
    float beyondFile = 7.0f;
    float header = 0;
    table.AddFloat("F - nan", &quietNan, 40);
    table.AddFloat("F - negative", &negative, 44);
    table.AddInt("I - score", &score, 48);
    // The last word that fits: 1432 + 4 is exactly the file's 1436 bytes. The float row at 1436
    // below starts where the data ends and must be passed over.
    table.AddInt("I - last word", &last, 1432);
    table.AddFloat("F - not in file", &notInFile, kTuningNotInFile);
    table.AddFloat("F - beyond the file", &beyondFile, 1436);
    // A row with a low offset is applied like the others; ApplyData does not hold back the start
    // of the file.
    table.AddFloat("F - in the header", &header, 8);

    std::vector<uint8_t> file(1436, 0);
    for (const BoolCase& c : bools) WriteLE32(&file[c.offset], c.word);
    const uint32_t nanBits = 0x7FC01234u;  // a NaN with a payload survives only a bit copy
    WriteLE32(&file[40], nanBits);
    WriteLE32(&file[44], 0xC0490FDBu);  // -pi
    WriteLE32(&file[48], static_cast<uint32_t>(-123456));
    WriteLE32(&file[1432], 77);
    WriteLE32(&file[8], 0x3F800000u);
    table.ApplyData(file.data(), file.size());

    for (int i = 0; i < 5; ++i) EXPECT_EQ(boolVars[i], bools[i].expected) << bools[i].key;
    // A NaN compares unequal even to itself, so the bits are compared instead of the floats.
    uint32_t bits;
    std::memcpy(&bits, &quietNan, sizeof bits);
    EXPECT_EQ(bits, nanBits);
    EXPECT_EQ(negative, -3.14159274f);
    EXPECT_EQ(score, -123456);
    EXPECT_EQ(last, 77);
    EXPECT_EQ(header, 1.0f);
    EXPECT_EQ(notInFile, 6.0f);
    EXPECT_EQ(beyondFile, 7.0f);

    // Words past the end of a shorter buffer are not read.
    last = 0;
    score = 0;
    // 52 bytes just hold the score's word, bytes 48 to 51, but not the one at 1432.
    table.ApplyData(file.data(), 52);
    EXPECT_EQ(score, -123456);
    EXPECT_EQ(last, 0);
    score = 0;
    // One byte less cuts the score's word short, and a word that is only partly there is skipped
    // whole, leaving the 0.
    table.ApplyData(file.data(), 51);
    EXPECT_EQ(score, 0);
}
