/*
 * Checks how the sound system starts, steps and shuts down, on a small project written to a
 * temporary directory. The start is followed through the layer's journal, whose calls are compared
 * by position, and then through the slots, resources and log lines it leaves. The project is there
 * as soon as the start returns, whereas bank data arrives only once the loads are pumped, so the
 * tests look at banks on both sides of that. The shutdown test follows reference counts to tell
 * the slots' hold on a bank from the music pool's.
 */
#include <algorithm>

#include "engine/resource/ResourceType.h"
#include "game/sound/SoundIdTable.h"
#include "tests/game/sound/SoundTestSupport.h"

namespace {

// The expected journal is five calls to set up the system and open the project, one bind for each
// slot at indexes 5 to 40, then the describe call at 41 that begins slot 0's bank. JournalCalls
// drops the memory reads in between, without which these fixed positions would not hold.
TEST_F(SoundTest, StartUpLoadsTheProjectAndBindsTheSlotsInOrderWithTheirCacheFlags) {
    CapturedLog log;
    AudioTestSetJournal(true);
    StartSound();
    AudioTestSetJournal(false);

    const std::vector<std::string>& lines = CapturedLog::Lines();
    auto loading = std::find(lines.begin(), lines.end(), "loading sound project...");
    auto done = std::find(lines.begin(), lines.end(), "...done");
    ASSERT_NE(loading, lines.end()) << CapturedLog::Text();
    ASSERT_NE(done, lines.end()) << CapturedLog::Text();
    EXPECT_LT(loading, done);
    EXPECT_EQ(CapturedLog::Text().find("FMOD error"), std::string::npos) << CapturedLog::Text();

    std::vector<AudioJournalEntry> calls = JournalCalls();
    ASSERT_GE(calls.size(), 5u + kSoundGroupCount);
    EXPECT_EQ(calls[0].call, AudioCall::kSetupMemory);
    EXPECT_EQ(calls[0].args[0], 0) << "no memory budget";
    EXPECT_EQ(calls[1].call, AudioCall::kSystemCreate);
    EXPECT_EQ(calls[2].call, AudioCall::kSystemMixer);
    EXPECT_EQ(calls[3].call, AudioCall::kSystemStart);
    EXPECT_EQ(calls[3].args[0], 256) << "voice limit";
    EXPECT_EQ(calls[4].call, AudioCall::kSystemOpenProject);
    EXPECT_EQ(calls[4].args[0], static_cast<int64_t>(SoundProjectBytes(TestSoundProject()).size()));

    // Slots 0, 6 to 28, 1 to 5, 29 to 35; slots 0, 6 and 14 cache their events.
    const int64_t groups[kSoundGroupCount] = {6,  24, 0,  1,  3,  2,  4, 5, 25, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                                              51, 52, 53, 61, 22, 23, 7, 8, 9,  10, 11, 54, 55, 56, 57, 58, 59, 60};
    for (int i = 0; i < kSoundGroupCount; ++i) {
        const AudioJournalEntry& bind = calls[5 + static_cast<size_t>(i)];
        ASSERT_EQ(bind.call, AudioCall::kProjectGroupAt) << i << ": " << GetAudioCallName(bind.call);
        EXPECT_EQ(bind.args[0], groups[i]) << "bind " << i;
        // These are bind numbers too: binds 0, 1 and 9 are slots 0, 6 and 14.
        EXPECT_EQ(bind.args[1], i == 0 || i == 1 || i == 9 ? 1 : 0) << "cache flag of bind " << i;
        EXPECT_EQ(bind.result, kAudioOk);
    }
    // Then slot 0's bank starts loading.
    ASSERT_GT(calls.size(), 5u + kSoundGroupCount);
    EXPECT_EQ(calls[5 + kSoundGroupCount].call, AudioCall::kGroupDescribe);
    EXPECT_EQ(calls[5 + kSoundGroupCount].args[0], 6);

    for (int slot = 0; slot < kSoundGroupCount; ++slot) {
        EXPECT_FALSE(Sound().groups[slot].IsNull()) << slot;
        // A group counts as loaded from the moment its bank is asked for; slot 0 passes here
        // although its bank's data is still on the way, as the check before PumpLoads below shows.
        EXPECT_EQ(IsSoundGroupLoaded(slot), slot == 0) << slot;
    }
    ASSERT_NE(Sound().projectResource, nullptr);
    // No loads have been pumped yet, so the project must have been read in full within the start
    // itself.
    EXPECT_EQ(Sound().projectResource->loaded, 1);
    EXPECT_NE(Sound().projectResource->data, nullptr) << "the project's bytes are held";
    EXPECT_EQ(Sound().projectResource->sizes[kResourceMemoryMain],
              static_cast<int32_t>(SoundProjectBytes(TestSoundProject()).size()));
    EXPECT_EQ(Sound().projectResource->GetLoadFlags(), 0u);

    ResourceType* project = ResourceManager::GetType(kSoundProjectResourceType);
    ResourceType* bank = ResourceManager::GetType(kSoundBankResourceType);
    ASSERT_NE(project, nullptr);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(ResourceManager::FindTypeForName("Sounds/zintaro.fev"), project);
    EXPECT_EQ(ResourceManager::FindTypeForName("Sounds/common.fsb"), bank);

    // Slot 0's bank arrives in the music pool.
    SoundBankResource* common = Sound().banks[0];
    EXPECT_FALSE(IsSoundBankLoaded(common));
    PumpLoads();
    EXPECT_TRUE(IsSoundBankLoaded(common));
    EXPECT_TRUE(PoolHolds(MusicPool(), common));
    // The cache flag given at the bind shows up in the layer's group: set for slot 0, clear for
    // slot 1.
    AudioGroupView group = {};
    ASSERT_TRUE(AudioTestGroup(Sound().groups[0], &group));
    EXPECT_TRUE(group.dataLoaded);
    EXPECT_TRUE(group.cached);
    ASSERT_TRUE(AudioTestGroup(Sound().groups[1], &group));
    EXPECT_FALSE(group.cached);
}

TEST_F(SoundTest, ShutdownReleasesEverySlotsBankAndTheProject) {
    StartSound();
    LoadSoundGroup(1);
    PumpLoads();
    SoundBankResource* common = Sound().banks[0];
    SoundBankResource* world = Sound().banks[1];
    ASSERT_NE(common, nullptr) << "slot 0's bank comes with the project";
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(common->refCount, 2) << "slot 0 and the music pool";
    // Shutdown clears the shared state, so a copy of the handle is kept to ask the layer about the
    // closed project afterwards.
    AudioProjectHandle project = Sound().project;

    ShutdownSoundSystem();
    // Tells TearDown that the shutdown is done, so it isn't run a second time.
    m_soundStarted = false;
    // The slot's reference is gone and one remains, which keeps the bank alive and makes it valid
    // to read the count through the old pointer.
    EXPECT_EQ(common->refCount, 1) << "slot 0's bank is released at shutdown";
    EXPECT_EQ(world->refCount, 1);
    for (int slot = 0; slot < kSoundGroupCount; ++slot) {
        EXPECT_TRUE(Sound().groups[slot].IsNull()) << slot;
        EXPECT_EQ(Sound().banks[slot], nullptr) << slot;
    }
    EXPECT_EQ(Sound().projectResource, nullptr);
    EXPECT_TRUE(Sound().system.IsNull());
    EXPECT_TRUE(Sound().mixer.IsNull());
    EXPECT_TRUE(Sound().project.IsNull());
    AudioGroupHandle group;
    EXPECT_EQ(AudioProjectGroupAt(project, 0, false, &group), kAudioErrorInvalidHandle) << "the project was closed";
    // Both resource types must be unregistered as well.
    EXPECT_EQ(ResourceManager::GetType(kSoundProjectResourceType), nullptr);
    EXPECT_EQ(ResourceManager::GetType(kSoundBankResourceType), nullptr);
}

// 60 updates must come to exactly 1000 ms and 3 more to 50 ms. A step cut to whole milliseconds
// would fail: 60 * 16 is 960.
TEST_F(SoundTest, UpdateStepsTheLayersClockByOneFixedStep) {
    StartSound();
    // Sound 34's event, the base stem, has no length.
    AudioEventHandle stem;
    // The test project cuts longer events to 10 ms, so an event with a length would end long
    // before the second is up.
    ASSERT_EQ(AudioProjectTakeEvent(Sound().project, 128, kAudioTakeInstance, &stem), kAudioOk);
    ASSERT_EQ(AudioEventStart(stem), kAudioOk);
    for (int i = 0; i < 60; ++i) UpdateSoundSystem();
    AudioEventInfo info = {};
    ASSERT_EQ(AudioEventDescribe(stem, nullptr, &info), kAudioOk);
    EXPECT_EQ(info.positionMs, 1000);
    for (int i = 0; i < 3; ++i) UpdateSoundSystem();
    ASSERT_EQ(AudioEventDescribe(stem, nullptr, &info), kAudioOk);
    EXPECT_EQ(info.positionMs, 1050);
}

// Reads the table directly, without the range check of SoundIdToEvent, so the ids listed must lie
// inside it. The row for sound 34 is also what the clock test above relies on when it takes event
// 128.
TEST(SoundIdTable, TheRowsTheGameReliesOnArePinned) {
    const struct {
        int sound;
        int32_t event;
    } rows[] = {{7, 96},   {8, 97},    {34, 128},  {46, 139},  {49, 277},  {53, 278},
                {55, 262}, {211, 159}, {212, 162}, {213, 169}, {214, 177}, {215, 179}};
    for (const auto& row : rows) EXPECT_EQ(kSoundIdEvents[row.sound], row.event) << "sound " << row.sound;
}

}  // namespace
