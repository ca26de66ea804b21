#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/ByteReader.h"

namespace {

TEST(ByteReader, LittleEndianFieldsAndShortReads) {
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0xCD, 0xAB, 0x7F};
    EXPECT_EQ(ReadLE32(bytes), 0x12345678u);
    EXPECT_EQ(ReadLEFloat(bytes + 4), 1.0f);
    EXPECT_EQ(ReadLEI32(bytes + 8), -2);
    EXPECT_EQ(ReadLE16(bytes + 12), 0xABCDu);
    // Unaligned reads are fine.
    EXPECT_EQ(ReadLE32(bytes + 1), 0x00123456u);

    ByteReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.U32(), 0x12345678u);
    EXPECT_EQ(reader.F32(), 1.0f);
    EXPECT_EQ(reader.I32(), -2);
    EXPECT_EQ(reader.U16(), 0xABCDu);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.U32(), 0u) << "only one byte is left";
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Position(), 14u) << "a short read reads nothing";
    EXPECT_EQ(reader.U8(), 0x7Fu);
    EXPECT_TRUE(reader.Failed()) << "the flag stays set";

    ByteReader seeking(bytes, sizeof bytes);
    seeking.Seek(sizeof bytes);
    EXPECT_FALSE(seeking.Failed());
    seeking.Seek(sizeof bytes + 1);
    EXPECT_TRUE(seeking.Failed());
}

}  // namespace

TEST(TableFits, RecordsMustLieInsideTheBytes) {
    struct Case {
        uint64_t offset, count, recordSize, size;
        bool fits;
    } cases[] = {
        {0, 4, 16, 64, true},           // exactly the whole range
        {16, 3, 16, 64, true},          // ends on the last byte
        {16, 4, 16, 64, false},         // one record too many
        {65, 0, 16, 64, false},         // the table starts past the end
        {64, 0, 16, 64, true},          // an empty table at the end
        {0, 1ull << 60, 32, 64, false},  // a product that would wrap to 0
        {0, 0xFFFFFFFFull, 0xFFFFFFFFull, 64, false},
        {8, 1000, 0, 64, true},         // records of no bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableFits(c.offset, c.count, c.recordSize, c.size), c.fits)
            << c.offset << " + " << c.count << " x " << c.recordSize << " in " << c.size;
}
