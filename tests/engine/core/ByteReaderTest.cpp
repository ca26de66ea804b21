/*
 * Checks the little-endian read functions, the bounds-checked reader built over a byte range, and
 * the range test for record tables. The reader moves a position forward and keeps a failure flag
 * that later good reads do not clear, so a caller can read many fields and ask once at the end.
 * Readers cut from another reader count from their own start, but report failures as offsets in
 * the outermost bytes.
 */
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
    // The fields so far took 4 + 4 + 4 + 2 = 14 of 15 bytes. The failed read leaves the position
    // at 14, which is why the U8 below still gets the last byte.
    EXPECT_EQ(reader.U32(), 0u) << "only one byte is left";
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Position(), 14u) << "a short read reads nothing";
    EXPECT_EQ(reader.U8(), 0x7Fu);
    EXPECT_TRUE(reader.Failed()) << "the flag stays set";

    ByteReader seeking(bytes, sizeof bytes);
    // Seeking to the size itself is a valid end position; one byte further fails.
    seeking.Seek(sizeof bytes);
    EXPECT_FALSE(seeking.Failed());
    seeking.Seek(sizeof bytes + 1);
    EXPECT_TRUE(seeking.Failed());
}

TEST(ByteReader, KeepsTheFirstShortReadWithItsNameAndOffset) {
    const uint8_t bytes[10] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
    ByteReader reader(bytes, sizeof bytes, "header");
    EXPECT_TRUE(reader.Result().Ok());
    reader.U32();
    reader.Name("record", 4);
    reader.U32();
    EXPECT_TRUE(reader.Result().Ok()) << "eight of ten bytes read";
    // Two bytes remain, so this read fails and fixes name, index and offset. The name, seek and
    // read that follow must not replace them.
    EXPECT_EQ(reader.U32(), 0u);
    reader.Name("later", 9);
    reader.Seek(100);
    reader.U8();
    ReadResult result = reader.Result();
    EXPECT_EQ(result.status, ReadStatus::kShort);
    EXPECT_STREQ(result.what, "record") << "the name when the first short read happened";
    EXPECT_EQ(result.index, 4);
    EXPECT_EQ(result.offset, 8u) << "where the read that ran out began";
}

TEST(ByteReader, RecordsCountFromTheirStartAndReportOffsetsInTheWhole) {
    uint8_t bytes[24] = {};
    bytes[16] = 0x34;
    bytes[17] = 0x12;
    bytes[18] = 0xFF;
    ByteReader file(bytes, sizeof bytes, "table");
    ByteReader record = file.Record(16, 4);
    EXPECT_EQ(record.U16(), 0x1234u);
    EXPECT_EQ(record.I8(), -1);
    record.Seek(3);
    EXPECT_EQ(record.U8(), 0u);
    EXPECT_FALSE(record.Failed());
    record.Skip(1);
    EXPECT_TRUE(record.Failed()) << "the record holds four bytes, though the file has more";
    // The record starts at 16 and its skip began at 4, so the reported offset is 16 + 4 = 20.
    EXPECT_EQ(record.Result().offset, 20u);
    EXPECT_STREQ(record.Result().what, "table");
    EXPECT_FALSE(file.Failed()) << "a record's failure is its own";

    // A record cut by the end of the file, and one past it.
    ByteReader cut = file.Record(20, 8);
    // Eight bytes were asked for at 20, but the file ends at 24, so the record shrinks to four
    // without failing yet.
    EXPECT_EQ(cut.Size(), 4u);
    cut.Skip(4);
    // Nonzero start values show that the failed copy really writes zeros.
    uint8_t out[2] = {7, 7};
    cut.Bytes(out, sizeof out);
    EXPECT_EQ(out[0], 0) << "a short copy leaves zeros";
    EXPECT_EQ(cut.Result().offset, 24u);
    ByteReader beyond = file.Record(30, 4);
    EXPECT_TRUE(beyond.Failed());
    EXPECT_EQ(beyond.Result().offset, 30u);
    // A seek past the end reports where it went, even from inside a record.
    ByteReader nested = file.Record(8, 8).Record(2, 4);
    // The starts add up: 8 + 2 + 6 = 16.
    nested.Seek(6);
    EXPECT_EQ(nested.Result().offset, 16u);
}

}  // namespace

TEST(TableFits, RecordsMustLieInsideTheBytes) {
    struct Case {
        uint64_t offset, count, recordSize, size;
        bool fits;
    } cases[] = {
        {0, 4, 16, 64, true},            // exactly the whole range
        {16, 3, 16, 64, true},           // ends on the last byte
        {16, 4, 16, 64, false},          // one record too many
        {65, 0, 16, 64, false},          // the table starts past the end
        {64, 0, 16, 64, true},           // an empty table at the end
        {0, 1ull << 60, 32, 64, false},  // a product that would wrap to 0
        {0, 0xFFFFFFFFull, 0xFFFFFFFFull, 64, false},
        {8, 1000, 0, 64, true},  // records of no bytes
    };
    // The wrapping case multiplies 2^60 by 32, which is 2^65 and becomes 0 in 64 bits, so a plain
    // offset plus product check would accept it.
    for (const Case& c : cases)
        EXPECT_EQ(TableFits(c.offset, c.count, c.recordSize, c.size), c.fits)
            << c.offset << " + " << c.count << " x " << c.recordSize << " in " << c.size;
}
