/*
 * Runs save slots against a private data directory and checks what Save and Load return, what
 * stays in memory and which bytes reach the disk. SetUp opens a services session whose listener
 * writes its calls into a list kept by the fixture, and TearDown closes it. A slot comes from the
 * local user, is filled, and is then saved or loaded. The work itself is done inside Save or Load,
 * which leave a completed flag behind; the next PlatformServices::Update tells the listener and
 * clears that flag. The tests therefore look at the list both before and after an Update.
 */
#include "engine/platform/SaveSlot.h"

#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "authoring/ScoreFileWriter.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/os/DataBuffer.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace {

using Calls = std::vector<std::string>;

std::string BlobText(const DataBuffer* buffer) {
    // The length comes from used, so zero bytes inside a blob survive, and "(none)" keeps a null
    // buffer apart from an empty one.
    return buffer != nullptr ? std::string(reinterpret_cast<const char*>(buffer->data), buffer->used) : "(none)";
}

ino_t InodeOf(const std::string& path) {
    struct stat info;
    // A path that cannot be examined gives 0.
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class SaveSlots : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener writes into m_calls, which belongs to the fixture, so the recorded calls
        // outlive the session.
        m_game.settings.listener = new RecordingListener(m_calls, "app");
        m_services = new ServicesSession(m_game.settings);
    }
    // Shutdown has to run here, while the settings, the call list and the data directory still
    // exist; the members are destroyed only after TearDown.
    void TearDown() override { delete m_services; }
    LocalUserProfile* User() { return PlatformServices::GetLocalUser(); }

    // Fills a slot the way the game does: title, the save image, the icon file.
    static void Fill(SaveSlot* slot, const std::string& image, const std::string& icon) {
        slot->SetTitle("Auto save");
        slot->SetDescription("World 2, level 5");
        slot->SetMainData(image.data(), static_cast<uint32_t>(image.size()));
        // The extra blob goes through a DataBuffer, while the main data is handed over as pointer
        // and size.
        DataBuffer* extra = DataBuffer::Create(static_cast<uint32_t>(icon.size()));
        for (size_t i = 0; i < icon.size(); ++i) extra->data[i] = static_cast<uint8_t>(icon[i]);
        // Writing to data does not move used, so the length is set by hand.
        extra->used = static_cast<uint32_t>(icon.size());
        slot->SetExtraData(extra);
        // This gives up the function's own reference. The slot needs the bytes for a later Save,
        // so SetExtraData must have secured them by now.
        extra->Release();
    }

    // Members are built in this order and destroyed in reverse, so the directory is there before
    // everything else and goes last.
    ServicesDataDir m_dir;
    CapturedLog m_log;
    GameServicesSettings m_game;
    ServicesSession* m_services = nullptr;
    Calls m_calls;
};

TEST_F(SaveSlots, SaveIsAnnouncedOnceInTheNextUpdate) {
    LocalSaveSlot* slot = User()->GetOrCreateSaveSlot("zintaro");
    ASSERT_NE(slot, nullptr);
    Fill(slot, "save image", "icon");
    ASSERT_TRUE(slot->Save());
    EXPECT_TRUE(slot->HasSaveCompleted());
    EXPECT_TRUE(m_calls.empty()) << "nothing is announced from inside Save";
    PlatformServices::Update();
    EXPECT_EQ(m_calls, Calls{"app saved zintaro"});
    EXPECT_FALSE(slot->HasSaveCompleted());
    PlatformServices::Update();
    EXPECT_EQ(m_calls, Calls{"app saved zintaro"}) << "announced exactly once";

    // The container on disk: version 2, the texts, both blobs behind the header.
    const std::string bytes = ReadFileBytes(m_dir.Join("zintaro.sav"));
    // A 120-byte header, 4 bytes of "icon" and 10 bytes of "save image" make 134.
    ASSERT_EQ(bytes.size(), 120u + 4 + 10);
    EXPECT_EQ(ReadU32At(bytes, 0), 2u);
    // The explicit lengths take in the terminating zero: 9 characters and a zero for the title at
    // 4, 16 and a zero for the description at 36.
    EXPECT_EQ(bytes.substr(4, 10), std::string("Auto save\0", 10));
    EXPECT_EQ(bytes.substr(36, 17), std::string("World 2, level 5\0", 17));
    // Two pairs of offset and size: the icon is at 120 with 4 bytes, and the image follows at 120
    // + 4 = 124 with 10 bytes.
    EXPECT_EQ(ReadU32At(bytes, 100), 120u);
    EXPECT_EQ(ReadU32At(bytes, 104), 4u);
    EXPECT_EQ(ReadU32At(bytes, 108), 124u);
    EXPECT_EQ(ReadU32At(bytes, 112), 10u);
    // The header's last four bytes, 116 to 119, come first, then the icon and the image with no
    // gap between them.
    EXPECT_EQ(bytes.substr(116), "qmsficonsave image");
}

TEST_F(SaveSlots, SaveAndLoadBeforeOneUpdateComeSaveFirst) {
    LocalSaveSlot* slot = User()->GetOrCreateSaveSlot("zintaro");
    ASSERT_NE(slot, nullptr);
    Fill(slot, "first", "i");
    ASSERT_TRUE(slot->Save());
    // No Update runs between the two calls, so both announcements are pending together and their
    // order can be seen.
    ASSERT_TRUE(slot->Load());
    EXPECT_TRUE(slot->HasLoadCompleted());
    EXPECT_TRUE(m_calls.empty());
    PlatformServices::Update();
    EXPECT_EQ(m_calls, (Calls{"app saved zintaro", "app loaded zintaro"}));
    EXPECT_FALSE(slot->HasLoadCompleted());
}

TEST_F(SaveSlots, ASavedSlotIsFoundAndReadAtTheNextStart) {
    LocalSaveSlot* slot = User()->GetOrCreateSaveSlot("zintaro");
    ASSERT_NE(slot, nullptr);
    // The length of 8 is needed because the text starts with a zero byte; 1 + 6 + 1 bytes must
    // come back unchanged.
    Fill(slot, std::string("\0binary\xff", 8), "png!");
    ASSERT_TRUE(slot->Save());
    // Ending the session and opening another stands for a restart of the game. The old slot
    // pointer is not used after this, and the one slot counted below can only come from the file.
    delete m_services;
    m_game.settings.listener = new RecordingListener(m_calls, "app");
    m_services = new ServicesSession(m_game.settings);

    ASSERT_EQ(User()->GetSaveSlotCount(), 1);
    LocalSaveSlot* found = User()->GetSaveSlot(0);
    EXPECT_STREQ(found->GetName(), "zintaro");
    EXPECT_STREQ(found->GetTitle(), "") << "nothing is read before Load";
    ASSERT_TRUE(found->Load());
    EXPECT_STREQ(found->GetTitle(), "Auto save");
    EXPECT_STREQ(found->GetDescription(), "World 2, level 5");
    EXPECT_EQ(BlobText(found->GetMainData()), std::string("\0binary\xff", 8));
    EXPECT_EQ(BlobText(found->GetExtraData()), "png!");
}

TEST_F(SaveSlots, FailedReadsAndWritesAreAnnouncedToNobody) {
    LocalSaveSlot* slot = User()->GetOrCreateSaveSlot("zintaro");
    ASSERT_NE(slot, nullptr);
    Fill(slot, "image", "icon");
    EXPECT_FALSE(slot->Load()) << "no file yet";
    EXPECT_EQ(BlobText(slot->GetMainData()), "(none)") << "the blobs are released before the read";
    EXPECT_STREQ(slot->GetTitle(), "Auto save") << "the texts stay";

    // The failed Load has dropped the blobs, so they are filled in again to show that the second
    // failure drops them too.
    Fill(slot, "image", "icon");
    // 150 bytes are more than the 120-byte header, so the file is not just too short; its content
    // is wrong from the version number on.
    WriteBytesTo(m_dir.Join("zintaro.sav"), std::string(150, 'z'));
    EXPECT_FALSE(slot->Load()) << "a damaged container";
    EXPECT_EQ(BlobText(slot->GetExtraData()), "(none)");

    // A directory in the file's place: the write cannot replace it.
    LocalSaveSlot* blocked = User()->GetOrCreateSaveSlot("blocked");
    ASSERT_NE(blocked, nullptr);
    ASSERT_EQ(mkdir(m_dir.Join("blocked.sav").c_str(), 0700), 0);
    Fill(blocked, "image", "icon");
    EXPECT_FALSE(blocked->Save());
    EXPECT_FALSE(blocked->HasSaveCompleted());
    EXPECT_EQ(BlobText(blocked->GetMainData()), "image") << "nothing changes in memory";
    PlatformServices::Update();
    EXPECT_TRUE(m_calls.empty()) << (m_calls.empty() ? "" : m_calls[0]);
}

TEST_F(SaveSlots, EverySaveReplacesTheFileAsAWhole) {
    LocalSaveSlot* slot = User()->GetOrCreateSaveSlot("zintaro");
    ASSERT_NE(slot, nullptr);
    Fill(slot, "one", "i");
    ASSERT_TRUE(slot->Save());
    // A file written in place keeps its inode. A new one that takes over the name exists beside
    // the old one for a moment, so its number must differ.
    const ino_t first = InodeOf(m_dir.Join("zintaro.sav"));
    Fill(slot, "two", "i");
    ASSERT_TRUE(slot->Save());
    EXPECT_NE(InodeOf(m_dir.Join("zintaro.sav")), first) << "never written in place";

    std::vector<std::string> names;
    DIR* listing = opendir(m_dir.Path().c_str());
    ASSERT_NE(listing, nullptr);
    while (struct dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(listing);
    // readdir promises no order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"scores.dat", "zintaro.sav"})) << "no temporary file is left";
}

}  // namespace
