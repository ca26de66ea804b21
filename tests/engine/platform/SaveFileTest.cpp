/*
 * These tests check the save container, which holds a title, a description, a main blob and an
 * optional extra blob, and turns them into a byte image and back. Expected and damaged images come
 * from a separate builder, so the writer and the parser are each compared with an independent
 * layout. Blobs are reference counted: a container holds its own reference, and a test releases
 * those it created. File tests use a temporary directory and check that a failed write leaves the
 * previous save in place.
 */
#include "engine/platform/SaveFile.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/SaveFileWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// The caller owns the returned reference and must release it. Capacity equals the content length,
// and used is set by hand because copying into the data does not change it.
DataBuffer* BufferOf(const std::string& bytes) {
    DataBuffer* buffer = DataBuffer::Create(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) memcpy(buffer->data, bytes.data(), bytes.size());
    buffer->used = static_cast<uint32_t>(bytes.size());
    return buffer;
}

std::string Contents(const DataBuffer* buffer) {
    // The marker keeps a missing buffer distinct from one that exists but is empty.
    if (buffer == nullptr) return "<none>";
    return std::string(reinterpret_cast<const char*>(buffer->data), buffer->used);
}

bool ParseBytes(SaveFile& file, const std::string& bytes) {
    // A heap copy of exactly the image's length, so any read past it is caught.
    std::vector<uint8_t> heap(bytes.begin(), bytes.end());
    return file.Parse(heap.empty() ? nullptr : heap.data(), heap.size());
}

TEST(SaveFile, SerializeWritesTheHeaderAndBothBlobs) {
    DataBuffer* extra = BufferOf("ICON");
    DataBuffer* main = BufferOf("MAINDATA!");
    SaveFile file("Slot 1", "World 2, level 5", extra, main);
    DataBuffer* bytes = file.Serialize();
    // The header takes 120 bytes, followed by 4 of extra and 9 of main data, 133 in all with no
    // padding.
    EXPECT_EQ(bytes->capacity, 120u + 4u + 9u);

    SaveFileImage expected;
    expected.title = "Slot 1";
    expected.description = "World 2, level 5";
    expected.extra = "ICON";
    expected.main = "MAINDATA!";
    const std::string image = expected.Build();
    EXPECT_EQ(Contents(bytes), image);
    EXPECT_EQ(image.substr(savefile::kIdentifier, 4), "qmsf");
    // The extra blob starts right behind the header at 120 and the main blob at 120 + 4 = 124.
    // Both fit in one byte, so comparing a single character of the field is enough.
    EXPECT_EQ(image[savefile::kExtraOffset], 120);
    EXPECT_EQ(image[savefile::kMainOffset], 124);
    bytes->Release();

    SaveFile mainOnly("", "", nullptr, main);
    bytes = mainOnly.Serialize();
    SaveFileImage noExtra;
    noExtra.main = "MAINDATA!";
    EXPECT_EQ(Contents(bytes), noExtra.Build()) << "no extra blob: offset and size 0, main right behind the header";
    bytes->Release();
    extra->Release();
    main->Release();
}

TEST(SaveFile, ContainerHoldsOneReferencePerBuffer) {
    DataBuffer* first = BufferOf("1");
    DataBuffer* second = BufferOf("2");
    {
        SaveFile file("t", "d", first, nullptr);
        // A new buffer starts with the test's own reference; the container adds a second.
        EXPECT_EQ(first->refCount, 2);
        file.SetExtraData(second);
        EXPECT_EQ(first->refCount, 1) << "the replaced buffer is let go";
        EXPECT_EQ(second->refCount, 2);
        file.SetExtraData(second);
        EXPECT_EQ(second->refCount, 2) << "setting the same buffer again keeps one reference";
        file.SetMainData(first);
        EXPECT_EQ(first->refCount, 2);
    }
    EXPECT_EQ(first->refCount, 1) << "the destructor drops both";
    EXPECT_EQ(second->refCount, 1);
    first->Release();
    second->Release();
}

TEST(SaveFile, RoundTripCutsLongTexts) {
    // The data starts with a zero byte, so the length has to be given. It also shows that blobs
    // are copied by size and not as text.
    DataBuffer* extra = BufferOf(std::string("\0\x01\x02", 3));
    DataBuffer* main = BufferOf(std::string(5000, 'm'));
    SaveFile written(std::string(40, 'T').c_str(), std::string(70, 'D').c_str(), extra, main);
    // The setter returns false when it had to cut the text, yet the shortened title is kept. The
    // 63 characters on the next line just fit, so that call returns true.
    EXPECT_FALSE(written.SetTitle(std::string(40, 'T').c_str()));
    EXPECT_TRUE(written.SetDescription(std::string(63, 'D').c_str()));
    DataBuffer* bytes = written.Serialize();

    SaveFile read;
    ASSERT_TRUE(read.Parse(bytes->data, bytes->used));
    // The title field has 32 bytes and the description 64, each with one reserved for the
    // terminator.
    EXPECT_EQ(std::string(read.title), std::string(31, 'T'));
    EXPECT_EQ(std::string(read.description), std::string(63, 'D'));
    EXPECT_EQ(Contents(read.extraData), std::string("\0\x01\x02", 3));
    EXPECT_EQ(Contents(read.mainData), std::string(5000, 'm'));
    EXPECT_NE(read.mainData, main) << "parsed blobs are copies";
    bytes->Release();
    extra->Release();
    main->Release();
}

TEST(SaveFile, ParseChecksEveryHeaderField) {
    // This is 1 MiB less one byte, the largest extra blob the parser takes; 1048576 is refused.
    const std::string bigExtra(1048575, 'e');
    struct Case {
        const char* name;
        SaveFileImage image;
        bool accepted;
        const char* message;  // the one line logged, or null for none
    };
    // Each case starts from a valid image of 124 bytes, with "main" at 120 to 123, and changes one
    // thing, so a refusal can be traced to that change.
    auto with = [](auto change) {
        SaveFileImage image;
        image.main = "main";
        change(image);
        return image;
    };
    // A blob with a size must start at 120 or later and end within the image. Offset 123 with size
    // 1 ends at 124 and passes, size 5 from 120 ends at 125 and fails, and 116 with size 8 ends in
    // time but starts inside the header. For 0xFFFFFFF0 plus 0x20 a 32-bit sum would wrap to 16
    // and look valid, so the check must not wrap. An empty extra blob is not checked, so its
    // offset may be anything.
    const Case cases[] = {
        {"valid", with([](SaveFileImage&) {}), true, nullptr},
        {"version 1 with any identifier", with([](SaveFileImage& i) { i.version = 1, i.identifier = "xxxx"; }), true,
         nullptr},
        {"version 0", with([](SaveFileImage& i) { i.version = 0; }), false, "SaveFile: invalid version"},
        {"version 3", with([](SaveFileImage& i) { i.version = 3; }), false, "SaveFile: invalid version"},
        {"identifier xxxx", with([](SaveFileImage& i) { i.identifier = "xxxx"; }), false,
         "SaveFile: invalid identifier"},
        {"no blobs at all", with([](SaveFileImage& i) { i.main.clear(); }), false, nullptr},
        {"extra just below 1 MiB", with([&](SaveFileImage& i) { i.extra = bigExtra; }), true, nullptr},
        {"extra of 1 MiB", with([](SaveFileImage& i) { i.extraSize = 1048576; }), false, "SaveFile: invalid data size"},
        {"main of 32 MiB", with([](SaveFileImage& i) { i.mainSize = 33554432; }), false, "SaveFile: invalid data size"},
        {"main offset past the end", with([](SaveFileImage& i) { i.mainOffset = 1000; }), false,
         "SaveFile: invalid data size"},
        {"main runs past the end", with([](SaveFileImage& i) { i.mainSize = 5; }), false,
         "SaveFile: invalid data size"},
        {"main offset at the end", with([](SaveFileImage& i) { i.mainOffset = 124, i.mainSize = 1; }), false,
         "SaveFile: invalid data size"},
        {"offset and size wrap around", with([](SaveFileImage& i) { i.mainOffset = 0xFFFFFF00u, i.mainSize = 0x200; }),
         false, "SaveFile: invalid data size"},
        {"extra wraps around", with([](SaveFileImage& i) { i.extraOffset = 0xFFFFFFF0u, i.extraSize = 0x20; }), false,
         "SaveFile: invalid data size"},
        {"main over the header", with([](SaveFileImage& i) { i.mainOffset = 0; }), false,
         "SaveFile: invalid data size"},
        {"main from the last header bytes", with([](SaveFileImage& i) { i.mainOffset = 116, i.mainSize = 8; }), false,
         "SaveFile: invalid data size"},
        {"extra over the title", with([](SaveFileImage& i) { i.extraOffset = 4, i.extraSize = 4; }), false,
         "SaveFile: invalid data size"},
        {"last byte as main", with([](SaveFileImage& i) { i.mainOffset = 123, i.mainSize = 1; }), true, nullptr},
        {"empty extra anywhere", with([](SaveFileImage& i) { i.extraOffset = 99999; }), true, nullptr},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        SaveFile file;
        EXPECT_EQ(ParseBytes(file, c.image.Build()), c.accepted) << c.name;
        if (c.message != nullptr) {
            // Comparing the whole list also proves that a refusal logs one line and does not go on
            // to report further faults.
            EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message}) << c.name;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.name << ":\n" << log.Text();
        }
    }

    CapturedLog log;
    SaveFile file;
    const std::string image = with([](SaveFileImage&) {}).Build();
    // With 119 bytes the header is one short. Images that are too short or have no main data are
    // refused without a log line, unlike bad field values.
    EXPECT_FALSE(ParseBytes(file, image.substr(0, 119))) << "shorter than the header";
    EXPECT_FALSE(ParseBytes(file, ""));
    SaveFileImage bare;
    EXPECT_EQ(bare.Build().size(), 120u);
    EXPECT_FALSE(ParseBytes(file, bare.Build())) << "120 bytes and no main data";
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST(SaveFile, RejectedImageChangesNothing) {
    DataBuffer* main = BufferOf("kept");
    SaveFile file("Keep", "this", nullptr, main);
    SaveFileImage bad;
    bad.title = "Other";
    bad.main = "new main";
    bad.extra = "new extra";
    // The texts and the extra blob are valid here and only the main size is wrong. A parser that
    // stored fields as it went would already have replaced the title.
    bad.mainSize = 9999;
    CapturedLog log;
    EXPECT_FALSE(ParseBytes(file, bad.Build()));
    EXPECT_STREQ(file.title, "Keep");
    EXPECT_STREQ(file.description, "this");
    EXPECT_EQ(file.extraData, nullptr);
    // The pointer itself is compared: the container must still hold the old buffer, not a copy of
    // it.
    EXPECT_EQ(file.mainData, main);
    main->Release();
}

TEST(SaveFile, TextFieldsWithoutTerminatorAreCut) {
    SaveFileImage image;
    image.main = "m";
    // The texts fill their fields completely, leaving no terminator. The reader has to stop at the
    // field's end and give up the last character to end the string.
    image.title = std::string(32, 't');
    image.description = std::string(64, 'd');
    SaveFile file;
    ASSERT_TRUE(ParseBytes(file, image.Build()));
    EXPECT_EQ(std::string(file.title), std::string(31, 't'));
    EXPECT_EQ(std::string(file.description), std::string(63, 'd'));
}

TEST(SaveFile, WriteAndReadFiles) {
    TempDir dir;
    const std::string path = dir.Join("slot0.sav");
    DataBuffer* main = BufferOf("save image");
    DataBuffer* extra = BufferOf("icon");
    SaveFile written("Title", "Description", extra, main);
    ASSERT_TRUE(written.WriteToFile(path.c_str()));
    DataBuffer* serialized = written.Serialize();
    // The file holds exactly the serialized image, with nothing added before or after it.
    EXPECT_EQ(ReadFileBytes(path), Contents(serialized));
    serialized->Release();
    EXPECT_EQ(NamesInDirectory(dir.Path()), std::vector<std::string>{"slot0.sav"}) << "no temporary file left behind";

    SaveFile read;
    ASSERT_TRUE(read.ReadFromFile(path.c_str()));
    EXPECT_STREQ(read.title, "Title");
    EXPECT_EQ(Contents(read.mainData), "save image");
    EXPECT_EQ(Contents(read.extraData), "icon");

    EXPECT_FALSE(read.ReadFromFile(dir.Join("none.sav").c_str()));
    // Four bytes carry the right identifier but are far from a full header, so reading must fail.
    dir.WriteFile("short.sav", "qmsf");
    EXPECT_FALSE(read.ReadFromFile(dir.Join("short.sav").c_str()));
    // The target directory does not exist, and writing must report failure instead of creating it.
    EXPECT_FALSE(written.WriteToFile(dir.Join("missing/slot.sav").c_str()));
    main->Release();
    extra->Release();
}

TEST(SaveFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.Join("slot0.sav");
    SaveFileImage old;
    old.title = "old";
    old.main = "old save";
    dir.WriteFile("slot0.sav", old.Build());
    ChildResult r = RunInChild([&path] {
        // Exceeding the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignoring it makes the write fail with an error that WriteToFile has to handle.
        signal(SIGXFSZ, SIG_IGN);
        // The new image needs 120 + 5000 bytes, so the write stops part way at 1000. The limit
        // would stay in force for the process, hence the child.
        struct rlimit limit = {1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        DataBuffer* main = DataBuffer::Create(5000);
        memset(main->data, 'n', 5000);
        main->used = 5000;
        SaveFile file("new", "", nullptr, main);
        // The child leaves with 0 when WriteToFile reports failure, as it should here; 1 means a
        // claimed success and 3 that the limit could not be set.
        _exit(file.WriteToFile(path.c_str()) ? 1 : 0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(path), old.Build()) << "an interrupted write must not cut the save";
    // The partly written temporary file must be gone as well, leaving just the old save in the
    // directory.
    EXPECT_EQ(NamesInDirectory(dir.Path()), std::vector<std::string>{"slot0.sav"});
}

TEST(SaveFile, BlobsTheReaderWouldRefuseAreNotWritten) {
    TempDir dir;
    const std::string path = dir.Join("slot0.sav");
    dir.WriteFile("slot0.sav", "previous");
    // 33554432 bytes is 32 MiB, the smallest main size the parser refuses. The writer applies the
    // same limit, so it cannot replace a good save with one that would not load again.
    DataBuffer* main = DataBuffer::Create(33554432);
    // The contents are left unset because the size alone decides; the refusal must come before the
    // file is touched.
    main->used = main->capacity;
    SaveFile file("big", "", nullptr, main);
    CapturedLog log;
    EXPECT_FALSE(file.WriteToFile(path.c_str()));
    EXPECT_EQ(log.Count("SaveFile: invalid data size"), 1) << log.Text();
    EXPECT_EQ(ReadFileBytes(path), "previous");
    main->Release();
}

}  // namespace
