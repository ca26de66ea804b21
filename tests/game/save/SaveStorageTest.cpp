// The save game object: the slot it creates and writes, its indicator and
// busy count, refused and failed writes, saving disabled, the storage
// events, and the player's answers to the save questions, none of which may
// cost the only copy of his data.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "authoring/SaveImageBuilder.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/resource/ResourceManager.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/tuning/TuningValues.h"
#include "tests/game/save/SaveStorageFixture.h"
#include "tests/support/BytePatch.h"

namespace {

using SaveStorage = SaveStorageFixture;

// The reader takes just a pointer, with no length, so bytes must hold a whole image. Its result is
// dropped: tests that care about validity ask IsWrittenImage instead.
SaveGameData ImageOf(const std::string& bytes) {
    SaveGameData data;
    ReadSaveGameImage(reinterpret_cast<const uint8_t*>(bytes.data()), data);
    return data;
}

// A whole image the game writes: the right size, its checksum in place.
::testing::AssertionResult IsWrittenImage(const std::string& bytes) {
    // The size is compared first because the checksum and version are read at fixed offsets, which
    // lie inside the string once its length is right.
    if (bytes.size() != kSaveGameImageSize) return ::testing::AssertionFailure() << bytes.size() << " bytes";
    const uint32_t sum = ComputeSaveGameChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (sum != GetU32(bytes, kSaveChecksumOffset)) return ::testing::AssertionFailure() << "checksum";
    if (GetU32(bytes, 0) != kSaveGameVersion) return ::testing::AssertionFailure() << "version";
    return ::testing::AssertionSuccess();
}

// Tests damage this image by patching a single byte, at 100 or at 2000, after it is built. The
// stored checksum then no longer belongs to the contents, and the load is refused as corrupt.
std::string ValidImage() { return SaveImageBuilder(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume).Build(); }

// A directory in the way of a file name makes every replacement of it fail.
void BlockWithDirectory(const std::string& path) {
    // mkdir fails when the name is taken, so a file there has to go first. The result is ignored
    // because the name may be free already, as it is for the aside and backup names.
    unlink(path.c_str());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    // With an entry inside, the directory can't be removed by a plain rmdir either, so the name
    // stays blocked.
    WriteBytesTo(path + "/inside", "x");
}

// The data directory with the save icon, read through the file requests.
class IconData {
public:
    // The icon and the table of contents must be on disk before the file requests and the resource
    // manager start on this directory. The constructor doesn't load the icon: the save game asks
    // for it in its own Init, which is why RestartAndWait has to follow.
    explicit IconData(const std::string& icon) {
        m_temp.WriteFile("data/Graphics/icons/saveFile.png", icon);
        std::string error;
        EXPECT_TRUE(WritePackageToc(m_temp.Join("data"), &error)) << error;
        // The file layer forms the user directories again: the same ones.
        PlatformConfig platform;
        platform.saveFolder = "vortel_games/zintaro";
        InitFileRequests(platform);
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
        ResourceManager::Init(config);
    }
    // Requests are cancelled before the manager shuts down, so that none is left waiting for it.
    // The temporary directory is a member and is removed after this body, when nothing reads from
    // it any more.
    ~IconData() {
        CancelFileRequests();
        ResourceManager::Shutdown();
    }
    // Restarts the save game, which reads the icon, and waits for the bytes.
    static bool RestartAndWait() {
        // The fixture's SetUp has already run Init, before the icon's directory existed, so the
        // save game must start again to find it.
        SaveGame::Shutdown();
        SaveGame::Init();
        WaitForFileRequests();
        // The icon arrives through UpdateFileRequests, so the loop has to keep pumping. The bound
        // ends a load that never completes: 20000 rounds of at least 100 microseconds are about
        // two seconds or more, after which the caller gets false.
        for (int i = 0; i < 20000 && SaveGame::GetSaveIcon() == nullptr; ++i) {
            UpdateFileRequests();
            usleep(100);
        }
        return SaveGame::GetSaveIcon() != nullptr;
    }

private:
    TempDir m_temp;
};

// The length comes from the buffer's used count, so zero bytes within the data are kept. A null
// buffer gives a readable text, which makes a failed comparison tell what was absent.
std::string BufferText(const DataBuffer* buffer) {
    return buffer != nullptr ? std::string(reinterpret_cast<const char*>(buffer->data), buffer->used) : "(none)";
}

}  // namespace

TEST_F(SaveStorage, CreateWritesTheSlotWithItsTitleIconAndImage) {
    // The length is given explicitly and covers the eight signature bytes of a PNG. Plain text
    // follows in place of a picture, because the test compares bytes and decodes nothing.
    const std::string icon = std::string("\x89PNG\r\n\x1a\n", 8) + "save icon";
    IconData data(icon);
    ASSERT_TRUE(IconData::RestartAndWait());
    EXPECT_EQ(BufferText(SaveGame::GetSaveIcon()), icon);

    // This value must not reach the file. Create resets the data before writing, so the stored
    // count is expected to be 0, not 77.
    SaveGame::GetStatistics()->jumps = 77;
    EXPECT_FALSE(SaveGame::Exists());
    ASSERT_TRUE(SaveGame::Create());
    EXPECT_EQ(CapturedLog::Count("save: creating save game data"), 1) << CapturedLog::Text();
    EXPECT_TRUE(SaveGame::Exists());
    // Pending here means that the result is undelivered, not that the bytes are missing: the file
    // is read back below before Update has run.
    EXPECT_TRUE(SaveGame::IsSavePending());

    SaveFile file;
    ASSERT_TRUE(file.ReadFromFile(SlotFile().c_str()));
    EXPECT_STREQ(file.title, "Auto save");
    EXPECT_EQ(BufferText(file.extraData), icon);
    const std::string main = BufferText(file.mainData);
    ASSERT_TRUE(IsWrittenImage(main));
    // The defaults went out, with the checksum the image now holds.
    EXPECT_EQ(ImageOf(main).statistics.jumps, 0u);
    EXPECT_EQ(main, ImageBytes());
    EXPECT_EQ(GetU32(main, kSaveChecksumOffset), SaveGame::GetData()->checksum);

    PlatformServices::Update();
    EXPECT_FALSE(SaveGame::IsSavePending());
    EXPECT_TRUE(SaveGame::IsStorageReady());

    // A save of the player's without extra data takes the icon when it loads.
    WriteSlotFile(SlotFileBytes(ValidImage()));
    ASSERT_TRUE(Load());
    EXPECT_EQ(BufferText(Slot()->GetExtraData()), icon);
}

// Traces one write and a held-back one. The busy count is 1 after Create, still 1 after the
// refused Write, 1 after the first Update because the second write has started, and 0 after the
// second Update.
TEST_F(SaveStorage, IndicatorAndBusyCountLastUntilTheWriteIsDelivered) {
    EXPECT_FALSE(AutosaveIndicator::IsShown());
    ASSERT_TRUE(SaveGame::Create());
    EXPECT_TRUE(AutosaveIndicator::IsShown());
    EXPECT_EQ(BusyCount(), 1);

    // A second write while the first is pending is held back, not failed.
    SaveGame::GetStatistics()->jumps = 5;
    EXPECT_FALSE(SaveGame::Write());
    EXPECT_EQ(BusyCount(), 1);
    EXPECT_TRUE(Notices().empty());
    // The file still holds the first write's value, so the refused call left it alone.
    EXPECT_EQ(ImageOf(StoredMainData()).statistics.jumps, 0u);

    // Delivering the first sends the held-back change.
    PlatformServices::Update();
    EXPECT_EQ(ImageOf(StoredMainData()).statistics.jumps, 5u);
    EXPECT_TRUE(SaveGame::IsSavePending());
    EXPECT_TRUE(AutosaveIndicator::IsShown());
    EXPECT_EQ(BusyCount(), 1);

    PlatformServices::Update();
    EXPECT_FALSE(SaveGame::IsSavePending());
    EXPECT_FALSE(AutosaveIndicator::IsShown());
    EXPECT_EQ(BusyCount(), 0);
    // A further Update would raise the count again if the held-back change were sent twice.
    PlatformServices::Update();
    EXPECT_EQ(BusyCount(), 0) << "nothing more was queued";

    SaveGame::GetStatistics()->jumps = 6;
    EXPECT_TRUE(SaveGame::Write());
    EXPECT_EQ(ImageOf(StoredMainData()).statistics.jumps, 6u);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(SaveStorage, ShutdownWritesAChangeHeldBehindAPendingWrite) {
    ASSERT_TRUE(SaveGame::Create());
    SaveGame::GetStatistics()->dances = 31;
    EXPECT_FALSE(SaveGame::Write());
    // No Update comes between the held-back Write and this call, so Shutdown itself has to finish
    // the first write and send the change. Otherwise the file would still hold 0 dances.
    SaveGame::Shutdown();
    EXPECT_EQ(ImageOf(StoredMainData()).statistics.dances, 31u);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_FALSE(AutosaveIndicator::IsShown());
    // TearDown calls Shutdown once more, so the save game is started again to give it something to
    // end.
    SaveGame::Init();
}

TEST_F(SaveStorage, AFailedWriteShowsTheNoticeAndNoIndicator) {
    // No slot yet: nothing to write, and nothing to tell.
    EXPECT_FALSE(SaveGame::Write());
    EXPECT_FALSE(AutosaveIndicator::IsShown());
    EXPECT_TRUE(Notices().empty());

    ASSERT_TRUE(SaveGame::Create());
    // Create's write has to be delivered first. While it is pending, Write would also answer
    // false, but as a held-back change without a notice, and the failure would not be tested.
    PlatformServices::Update();
    BlockWithDirectory(SlotFile());
    // The failure is known within the call: the notice, the unready storage and the cleared
    // pending state are all checked without an Update.
    EXPECT_FALSE(SaveGame::Write());
    EXPECT_EQ(Notices(), std::vector<int>{kNoticeSaveFailed});
    EXPECT_FALSE(AutosaveIndicator::IsShown());
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_FALSE(SaveGame::IsStorageReady());
    EXPECT_FALSE(SaveGame::IsSavePending());
}

TEST_F(SaveStorage, SavingDisabledTouchesNoFile) {
    // With saving disabled, the calls below answer true although no file or slot is made, so a
    // caller goes on as if it had worked. TearDown enables saving again for the next test.
    SaveGame::DisableSaving();
    EXPECT_TRUE(SaveGame::IsSavingDisabled());
    EXPECT_TRUE(SaveGame::Exists());
    EXPECT_TRUE(SaveGame::StartLoad());
    EXPECT_TRUE(SaveGame::Create());
    SaveGame::GetStatistics()->jumps = 9;
    // Taken after jumps was changed, so the comparison also shows that DeleteAndReset leaves the
    // data unreset while saving is disabled.
    const std::string image = ImageBytes();
    EXPECT_TRUE(SaveGame::Write());
    EXPECT_TRUE(SaveGame::DeleteAndReset());
    EXPECT_EQ(ImageBytes(), image) << "the image is kept";
    EXPECT_FALSE(PathExists(SlotFile()));
    EXPECT_EQ(User()->GetSaveSlotCount(), 0);
    EXPECT_FALSE(AutosaveIndicator::IsShown());
}

TEST_F(SaveStorage, WithoutAProfileOrSlot) {
    const std::string defaults = ImageBytes();
    // Signed in, no slot: the delete answers false and still resets.
    SaveGame::GetStatistics()->jumps = 3;
    // Compare the same call further down: with a profile but no slot it answers false, with no
    // profile at all it answers true. The data are reset both times.
    EXPECT_FALSE(SaveGame::DeleteAndReset());
    EXPECT_EQ(ImageBytes(), defaults);
    EXPECT_FALSE(SaveGame::StartLoad());

    DropPlayerForDevice(-1);
    EXPECT_FALSE(SaveGame::IsStorageAvailable());
    EXPECT_FALSE(SaveGame::CheckStorageDevice());
    EXPECT_FALSE(SaveGame::Exists());
    EXPECT_FALSE(SaveGame::StartLoad());
    SaveGame::GetStatistics()->jumps = 3;
    EXPECT_FALSE(SaveGame::Create());
    EXPECT_EQ(ImageBytes(), defaults) << "Create resets before it needs the profile";
    SaveGame::GetStatistics()->jumps = 3;
    EXPECT_TRUE(SaveGame::DeleteAndReset());
    EXPECT_EQ(ImageBytes(), defaults);
    EXPECT_FALSE(PathExists(SlotFile()));
}

TEST_F(SaveStorage, StorageDeviceSelection) {
    EXPECT_TRUE(SaveGame::IsStorageAvailable());
    EXPECT_TRUE(SaveGame::IsStorageReady());
    EXPECT_FALSE(SaveGame::IsStorageSelected());
    EXPECT_TRUE(SaveGame::CheckStorageDevice());
    EXPECT_TRUE(SaveGame::IsStorageSelected());
    PlatformServices::NotifyListeners(&PlatformServicesListener::OnStorageSelectionReset);
    EXPECT_FALSE(SaveGame::IsStorageSelected());

    // A refused load leaves the storage unready, and the save not there for Exists.
    ASSERT_TRUE(LoadMainData(PatchU8(ValidImage(), 100, 1)));
    // LoadMainData answering true tells just that the read started. The refusal arrived with the
    // Update inside Load, and shows in the state checked here.
    EXPECT_FALSE(SaveGame::IsStorageReady());
    EXPECT_FALSE(SaveGame::Exists());
    SaveGame::CheckStorageDevice();
    // Releasing the device drops the selection and also clears the unready state left by the
    // refused load. Exists turns true again although the file has not changed.
    SaveGame::ReleaseStorageDevice();
    EXPECT_FALSE(SaveGame::IsStorageSelected());
    EXPECT_TRUE(SaveGame::IsStorageReady());
    EXPECT_TRUE(SaveGame::Exists());
}

TEST_F(SaveStorage, StorageAndSlotEventsAskOrTell) {
    ASSERT_TRUE(SaveGame::Create());
    PlatformServices::Update();
    SaveSlot* slot = Slot();
    // One event and what it must lead to. A question or notice of 0 means that none is expected.
    // The slot is passed to raise as a parameter because a lambda that captures can't become a
    // plain function pointer.
    struct Case {
        const char* name;
        void (*raise)(SaveSlot*);
        bool duringWrite;
        int question;
        int notice;
        bool ready;
        bool savingDisabled;
    };
    const Case cases[] = {
        {"no storage selected",
         [](SaveSlot*) { PlatformServices::NotifyListeners(&PlatformServicesListener::OnNoStorageSelected); }, false,
         kQuestionNoStorage, 0, true, false},
        {"device lost",
         [](SaveSlot*) { PlatformServices::NotifyListeners(&PlatformServicesListener::OnStorageDeviceLost); }, false, 0,
         kNoticeStorageLost, true, true},
        {"load failed, corrupt",
         [](SaveSlot* s) {
             // The code selects the question: 2 asks about a corrupt save, 1 about a load that
             // failed.
             PlatformServices::NotifyListeners(&PlatformServicesListener::OnSaveSlotLoadFailed, s, int32_t{2});
         },
         false, kQuestionCorrupt, 0, false, false},
        {"load failed",
         [](SaveSlot* s) {
             PlatformServices::NotifyListeners(&PlatformServicesListener::OnSaveSlotLoadFailed, s, int32_t{1});
         },
         false, kQuestionLoadFailed, 0, false, false},
        {"write failed, cannot create",
         [](SaveSlot* s) {
             // For writes, code 4 asks a question, while code 1 queues a notice and asks nothing.
             PlatformServices::NotifyListeners(&PlatformServicesListener::OnSaveSlotSaveFailed, s, int32_t{4});
         },
         true, kQuestionCreateFailed, 0, false, false},
        {"write failed",
         [](SaveSlot* s) {
             PlatformServices::NotifyListeners(&PlatformServicesListener::OnSaveSlotSaveFailed, s, int32_t{1});
         },
         true, 0, kNoticeSaveFailed, false, false},
    };
    for (const Case& c : cases) {
        ErrorPopup::Clear();
        // Undoes what the previous case left. The lost device disables saving, and a disabled
        // Write would answer true without raising the busy count; the failed loads and writes
        // leave the storage unready, which ReleaseStorageDevice clears.
        SaveGame::EnableSaving();
        SaveGame::ReleaseStorageDevice();
        if (c.duringWrite) {
            ASSERT_TRUE(SaveGame::Write()) << c.name;
            // Establishes that the write is counted, so that the 0 expected after the event shows
            // the event itself ended it.
            ASSERT_EQ(BusyCount(), 1) << c.name;
        }
        c.raise(slot);
        EXPECT_EQ(ErrorPopup::GetQuestion(), c.question) << c.name;
        EXPECT_EQ(Notices(), c.notice != 0 ? std::vector<int>{c.notice} : std::vector<int>{}) << c.name;
        EXPECT_EQ(SaveGame::IsStorageReady(), c.ready) << c.name;
        EXPECT_EQ(SaveGame::IsSavingDisabled(), c.savingDisabled) << c.name;
        EXPECT_EQ(BusyCount(), 0) << c.name;
        EXPECT_FALSE(AutosaveIndicator::IsShown()) << c.name;
        // The platform still delivers the write it finished.
        if (c.duringWrite) {
            PlatformServices::Update();
            // The hooks are taken out while the count is set to 0 and then put back, so each case
            // starts from 0 whatever the late delivery did to the count.
            SetSaveBusyHooks(nullptr, nullptr);
            BusyCount() = 0;
            SetSaveBusyHooks([] { ++BusyCount(); }, [] { --BusyCount(); });
        }
    }
}

// The player's answers to the save questions: whichever he gives, the data
// the game could not read stay on disk beside the new save.
TEST_F(SaveStorage, NoAnswerLosesTheSaveThatCouldNotBeRead) {
    struct Case {
        const char* name;
        bool containerReadable;  // false: the slot file itself does not parse
        bool accept;
    };
    const Case cases[] = {
        {"corrupt, reset", true, true},
        {"corrupt, declined", true, false},
        {"unreadable, delete", false, true},
        {"unreadable, declined", false, false},
    };
    for (const Case& c : cases) {
        ErrorPopup::Clear();
        // A copy left by the case before would otherwise pass for this one's.
        unlink(AsideFile().c_str());
        // Two kinds of damage: a container that parses around an image with a wrong byte, and 300
        // equal bytes that are no container at all. The first is found when the read is delivered,
        // the second stops the read from starting.
        const std::string original =
            c.containerReadable ? SlotFileBytes(PatchU8(ValidImage(), 2000, 0x55)) : std::string(300, '\x07');
        WriteSlotFile(original);
        const bool started = Load();
        EXPECT_EQ(started, c.containerReadable) << c.name;
        // When the read could not start, Load returns before any Update, so the test puts the
        // question itself.
        if (!started) ErrorPopup::ShowQuestion(kQuestionLoadFailed);
        EXPECT_EQ(ErrorPopup::GetQuestion(), c.containerReadable ? kQuestionCorrupt : kQuestionLoadFailed) << c.name;

        ErrorPopup::AnswerQuestion(c.accept);
        // Accepting writes a new save at once. Declining writes nothing yet but leaves the storage
        // ready, so the old file is at risk from the next Write, which the other branch makes.
        if (c.accept) {
            EXPECT_TRUE(SaveGame::IsSavePending()) << c.name << ": a new save is written";
        } else {
            EXPECT_TRUE(SaveGame::IsStorageReady()) << c.name;
            SaveGame::GetStatistics()->jumps = 12;
            EXPECT_TRUE(SaveGame::Write()) << c.name << ": the next autosave";
        }
        // The whole file is compared, container included, so the copy must be the player's file as
        // it was and not a rebuilt one.
        EXPECT_EQ(ReadFileBytes(AsideFile()), original) << c.name;
        EXPECT_TRUE(IsWrittenImage(StoredMainData())) << c.name;
        // Delivers this case's write, so that the next case doesn't begin with one pending.
        PlatformServices::Update();
    }
}

TEST_F(SaveStorage, WithoutACopyAsideTheUnreadSaveIsNeverReplaced) {
    BlockWithDirectory(AsideFile());
    for (bool accept : {true, false}) {
        ErrorPopup::Clear();
        const std::string original = SlotFileBytes(PatchU8(ValidImage(), 2000, 0x55));
        WriteSlotFile(original);
        ASSERT_TRUE(Load());
        ASSERT_EQ(ErrorPopup::GetQuestion(), kQuestionCorrupt);
        ErrorPopup::AnswerQuestion(accept);
        // Neither answer may open the way to the slot file while the copy can't be made, so the
        // write is refused and the file keeps its bytes.
        EXPECT_FALSE(SaveGame::Write()) << accept;
        EXPECT_EQ(ReadFileBytes(SlotFile()), original) << accept;
        EXPECT_EQ(Notices(), std::vector<int>{kNoticeSaveFailed}) << accept;
        EXPECT_FALSE(SaveGame::IsSavePending()) << accept;
    }
    // The log runs on through both rounds, so at least one message is due for each answer. The
    // count is a lower bound because one round may try the copy more than once.
    EXPECT_GE(CapturedLog::Count("save: failed to keep a copy of " + SlotFile()), 2) << CapturedLog::Text();
}

TEST_F(SaveStorage, WithoutItsBackupAConvertedSaveIsNotReplaced) {
    // The name is blocked before the load because the backup is attempted there: its failure is in
    // the log before Write is called.
    BlockWithDirectory(Join("zintaro.v09"));
    SaveImageBuilder builder(1.0f, 1.0f);
    // Builds a save of an older version: the word at offset 0 is the version, set to 9, which also
    // appears in the backup's name. The word 20 bytes into the level result is its best score, so
    // 4321 must come back through the conversion.
    builder.PatchU32(0, 9);
    builder.PatchU32(SaveImageBuilder::LevelResultOffset(2, 3, 1) + 20, 4321);
    const std::string original = SlotFileBytes(builder.Build());
    WriteSlotFile(original);
    ASSERT_TRUE(Load());
    EXPECT_EQ(CapturedLog::Count("save: failed to create backup " + Join("zintaro.v09")), 1) << CapturedLog::Text();
    // The conversion does not depend on the backup.
    EXPECT_TRUE(SaveGame::IsStorageReady());
    EXPECT_EQ(SaveGame::GetLevelResult(2, 3, 1)->bestScore, 4321u);
    // The converted data are usable in memory, but writing them would replace the one file still
    // in the old format, so the write is refused until a backup exists.
    EXPECT_FALSE(SaveGame::Write());
    EXPECT_EQ(Notices(), std::vector<int>{kNoticeSaveFailed});
    EXPECT_EQ(ReadFileBytes(SlotFile()), original);
}
