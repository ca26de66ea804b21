/*
 * Checks a reference-counted byte buffer from creation through growth and cloning to whole-file
 * reads and writes. The factory functions hand out a buffer with one reference, which the tests
 * give back with Release. Callers write straight into data and then set used themselves; that
 * count, not the capacity, decides what is copied, kept or written. ownsData separates storage of
 * the buffer's own from wrapped outside memory, and growing turns the second into the first.
 */
#include "engine/platform/os/DataBuffer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

bool AlignedTo(const void* pointer, uintptr_t alignment) {
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

// The length is passed explicitly because the bytes may include zeros: the large file below starts
// with one, as 0 * 31 is 0.
std::string Contents(const DataBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.used);
}

TEST(DataBuffer, CreateOwnsAlignedStorage) {
    DataBuffer* buffer = DataBuffer::Create(100);
    EXPECT_EQ(buffer->refCount, 1);
    EXPECT_EQ(buffer->keep, 0u);
    EXPECT_EQ(buffer->used, 0u);
    EXPECT_EQ(buffer->capacity, 100u);
    EXPECT_EQ(buffer->alignment, 4u);
    EXPECT_EQ(buffer->ownsData, 1);
    // The storage must lie on a 16-byte boundary even though the recorded alignment is only 4.
    EXPECT_TRUE(AlignedTo(buffer->data, 16));
    buffer->Release();

    // The alignment comes first and the capacity second; swapping them would still compile.
    DataBuffer* aligned = DataBuffer::CreateAligned(64, 10);
    EXPECT_EQ(aligned->alignment, 64u);
    EXPECT_TRUE(AlignedTo(aligned->data, 64));
    aligned->Release();

    DataBuffer empty;
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.alignment, 4u);
    EXPECT_EQ(empty.ownsData, 0);
}

TEST(DataBuffer, WrapNeverFreesOutsideMemory) {
    // Stack memory: freeing it would be caught at once.
    alignas(16) uint8_t outside[32];
    memset(outside, 'w', sizeof outside);
    DataBuffer* buffer = DataBuffer::Wrap(outside, sizeof outside);
    EXPECT_EQ(buffer->used, 32u);
    EXPECT_EQ(buffer->capacity, 32u);
    EXPECT_EQ(buffer->ownsData, 0);

    // 64 exceeds the wrapped 32 bytes, so the contents must be copied out before the buffer can
    // grow.
    buffer->Reserve(64);
    EXPECT_NE(buffer->data, outside) << "growing moves to storage of its own";
    EXPECT_EQ(buffer->ownsData, 1);
    EXPECT_EQ(Contents(*buffer), std::string(32, 'w'));
    buffer->Release();

    DataBuffer* again = DataBuffer::Wrap(outside, sizeof outside);
    again->Release();
    EXPECT_EQ(outside[0], 'w');
}

TEST(DataBuffer, ReserveKeepsUsedBytes) {
    DataBuffer* buffer = DataBuffer::CreateAligned(32, 8);
    memcpy(buffer->data, "abcdef", 6);
    buffer->used = 6;
    uint8_t* before = buffer->data;
    buffer->Reserve(8);
    EXPECT_EQ(buffer->data, before) << "no growth when the capacity is enough";
    // The capacity becomes exactly what was asked for, with no rounding up, and Clear later resets
    // used without giving that storage back.
    buffer->Reserve(1000);
    EXPECT_EQ(buffer->capacity, 1000u);
    EXPECT_TRUE(AlignedTo(buffer->data, 32)) << "new storage keeps the alignment";
    EXPECT_EQ(Contents(*buffer), "abcdef");
    buffer->Clear();
    EXPECT_EQ(buffer->used, 0u);
    EXPECT_EQ(buffer->capacity, 1000u);
    buffer->Release();
}

TEST(DataBuffer, CloneCopiesUsedBytes) {
    DataBuffer* source = DataBuffer::CreateAligned(64, 50);
    memcpy(source->data, "clone me", 8);
    source->used = 8;
    DataBuffer* copy = DataBuffer::Clone(*source);
    EXPECT_NE(copy->data, source->data);
    // The clone takes over the full capacity of 50 and the alignment, not just room for the 8
    // bytes in use.
    EXPECT_EQ(copy->capacity, 50u);
    EXPECT_EQ(copy->alignment, 64u);
    EXPECT_EQ(copy->ownsData, 1);
    EXPECT_EQ(copy->refCount, 1);
    EXPECT_EQ(Contents(*copy), "clone me");
    source->data[0] = 'X';
    EXPECT_EQ(Contents(*copy), "clone me") << "the clone must not share storage";
    source->Release();
    copy->Release();
}

TEST(DataBuffer, ReadsWholeRegularFilesOnly) {
    TempDir dir;
    std::string big;
    // The extra 17 bytes keep the size off any round block size, so a lost or repeated tail would
    // show. As 31 is odd, the pattern runs through all 256 byte values before it repeats.
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i) big += static_cast<char>(i * 31);
    dir.WriteFile("big.bin", big);
    dir.WriteFile("empty", "");
    ASSERT_EQ(mkfifo(dir.Join("fifo").c_str(), 0600), 0);

    DataBuffer* whole = DataBuffer::ReadFile(dir.Join("big.bin").c_str());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->used, big.size());
    EXPECT_EQ(Contents(*whole), big);
    whole->Release();

    DataBuffer* empty = DataBuffer::ReadFile(dir.Join("empty").c_str());
    // An empty file gives a buffer with nothing in it; null is kept for failure, so callers can
    // tell the two apart.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->used, 0u);
    empty->Release();

    // A directory or device has no size to trust; a FIFO must not hang the read.
    const std::string refused[] = {dir.Join("missing"), dir.Path(), dir.Join("fifo"), "/dev/zero"};
    for (const std::string& path : refused) EXPECT_EQ(DataBuffer::ReadFile(path.c_str()), nullptr) << path;
}

TEST(DataBuffer, WriteReportsEveryFailure) {
    TempDir dir;
    DataBuffer* buffer = DataBuffer::Create(16);
    memcpy(buffer->data, "written", 7);
    buffer->used = 7;
    // The old content is longer than the 7 new bytes, so a write that did not truncate the file
    // would leave its tail behind.
    dir.WriteFile("out.bin", "previous, longer content");
    EXPECT_TRUE(buffer->WriteFile(dir.Join("out.bin").c_str()));
    EXPECT_EQ(ReadFileBytes(dir.Join("out.bin")), "written");

    // The device takes the open and the buffered write; the close finds it full.
    EXPECT_FALSE(buffer->WriteFile("/dev/full"));
    // Missing parent directories are not created; the write just fails.
    EXPECT_FALSE(buffer->WriteFile(dir.Join("no/such/file").c_str()));
    buffer->Release();

    // Writing no bytes is still a success and must create the file.
    DataBuffer* nothing = DataBuffer::Create(0);
    EXPECT_TRUE(nothing->WriteFile(dir.Join("zero.bin").c_str()));
    EXPECT_TRUE(PathExists(dir.Join("zero.bin")));
    nothing->Release();
}

}  // namespace
