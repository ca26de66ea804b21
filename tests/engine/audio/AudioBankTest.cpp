/*
 * Covers how sample banks reach the sound groups of an open project. The path is always the same:
 * samples are made from bank bytes, added to the system as a named bank, and taken up when a group
 * loads its data, which looks for the bank by the group name stored inside it. The tests follow
 * that path and then undo parts of it by replacing or removing banks, releasing samples or closing
 * projects, and check which handles, banks and loaded groups remain. They also account for the
 * memory held.
 */
#include <cstring>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

TEST_F(AudioTest, AGroupLoadsItsDataFromTheBankForItsName) {
    Open();
    AudioGroupHandle hits = Group(0);
    EXPECT_EQ(AudioGroupLoadData(hits), kAudioErrorNoBank) << "no bank added yet";

    // A bank for another group does not serve this one, whatever its name.
    AudioSamplesHandle loops = MakeSamples(DemoSoundBank(SmallProject(), 1));
    ASSERT_EQ(AudioSystemAddBank(m_system, "sfx/hits", loops, false), kAudioOk);
    EXPECT_EQ(AudioGroupLoadData(hits), kAudioErrorNoBank);

    AudioSamplesHandle samples = MakeSamples(DemoSoundBank(SmallProject(), 0));
    ASSERT_EQ(AudioSystemAddBank(m_system, "Sounds/hits.bank", samples, false), kAudioOk);
    ASSERT_EQ(AudioGroupLoadData(hits), kAudioOk);
    AudioGroupView view = {};
    ASSERT_TRUE(AudioTestGroup(hits, &view));
    EXPECT_TRUE(view.dataLoaded);
    EXPECT_EQ(view.samples, samples);
    // Loading twice is allowed and reports success.
    EXPECT_EQ(AudioGroupLoadData(hits), kAudioOk) << "loading loaded data does nothing";

    DynArray<AudioBankView> banks = AudioTestBanks();
    // The bank for the other group stays in the list, and banks keep the order in which they were
    // added.
    ASSERT_EQ(banks.Num(), 2);
    EXPECT_STREQ(banks[1].name, "Sounds/hits.bank");
    EXPECT_STREQ(banks[1].groupName, "sfx/hits");
    EXPECT_EQ(banks[1].entries, 3);
    // 300 + 100 + 0 ms of mono tones at the demo rate.
    EXPECT_EQ(banks[1].sampleBytes, (kDemoSoundRate * 3 / 10 + kDemoSoundRate / 10) * 2);

    // An empty group's bank has no entries.
    AudioBankDef empty;
    empty.groupName = "empty";
    ASSERT_EQ(AudioSystemAddBank(m_system, "empty.bank", MakeSamples(empty), false), kAudioOk);
    // Having no events is not an error: the group loads as long as a bank with its name is there.
    EXPECT_EQ(AudioGroupLoadData(Group(2)), kAudioOk);
}

TEST_F(AudioTest, ABankThatIsNotItsGroupsEventsIsRefused) {
    Open();
    // Each change spoils one part of a bank that would otherwise fit group 0, whose events include
    // 10 and 11.
    struct Case {
        const char* name;
        void (*change)(AudioBankDef& bank);
    } cases[] = {
        {"an event missing", [](AudioBankDef& b) { b.entries.pop_back(); }},
        {"an event of another group", [](AudioBankDef& b) { b.entries[0].eventId = 20; }},
        {"an event the project lacks",
         [](AudioBankDef& b) {
             b.entries.push_back({99, 1, {0, 0}});
         }},
        {"a channel too many",
         [](AudioBankDef& b) {
             b.entries[1] = {11, 2, {0, 0}};
         }},
    };
    for (const Case& c : cases) {
        AudioBankDef bank = DemoSoundBank(SmallProject(), 0);
        c.change(bank);
        AudioSamplesHandle samples = MakeSamples(bank);
        // A wrong bank is accepted when added, since it is compared with the group's events only
        // on loading.
        ASSERT_EQ(AudioSystemAddBank(m_system, "hits", samples, true), kAudioOk);
        EXPECT_EQ(AudioGroupLoadData(Group(0)), kAudioErrorBankMismatch) << c.name;
        AudioGroupView view = {};
        ASSERT_TRUE(AudioTestGroup(Group(0), &view));
        EXPECT_FALSE(view.dataLoaded) << c.name;
        // Releasing the samples drops their bank too, so the next case cannot find this one.
        ASSERT_EQ(AudioSamplesRelease(samples), kAudioOk);
    }
}

TEST_F(AudioTest, BanksAreNamedOnceUnlessReplaced) {
    Open();
    AudioSamplesHandle first = MakeSamples(DemoSoundBank(SmallProject(), 0));
    AudioSamplesHandle second = MakeSamples(DemoSoundBank(SmallProject(), 0));
    ASSERT_EQ(AudioSystemAddBank(m_system, "hits", first, false), kAudioOk);
    EXPECT_EQ(AudioSystemAddBank(m_system, "hits", second, false), kAudioErrorBankExists);
    // The refused call must leave the first bank in place.
    EXPECT_EQ(AudioTestBanks()[0].samples, first);
    ASSERT_EQ(AudioSystemAddBank(m_system, "hits", second, true), kAudioOk);
    ASSERT_EQ(AudioTestBanks().Num(), 1);
    // Replacing swaps the samples under the name and adds no second entry.
    EXPECT_EQ(AudioTestBanks()[0].samples, second);

    // A name exactly as long as the limit is already too long.
    std::string longName(kAudioJournalTextSize, 'x');
    // The cast gives the null pointer the same type as the other elements, which the list needs.
    for (const char* bad : {static_cast<const char*>(nullptr), "", longName.c_str()})
        EXPECT_EQ(AudioSystemAddBank(m_system, bad, first, false), kAudioErrorBadArgument);
    EXPECT_EQ(AudioSystemAddBank(m_system, "other", AudioSamplesHandle(), false), kAudioErrorInvalidHandle);

    ASSERT_EQ(AudioSystemRemoveBank(m_system, "hits"), kAudioOk);
    EXPECT_EQ(AudioSystemRemoveBank(m_system, "hits"), kAudioErrorUnknownBank);
    EXPECT_EQ(AudioTestBanks().Num(), 0);
    // Both sets are still held: the one replaced earlier and the one whose bank was just removed.
    EXPECT_EQ(AudioTestSampleSetCount(), 2) << "removing a bank leaves its samples";
}

TEST_F(AudioTest, ReleasingSamplesDropsTheirBanksAndTheGroupsLoadedFromThem) {
    Open();
    AudioSamplesHandle hits = LoadGroup(0, "hits");
    AudioSamplesHandle loops = LoadGroup(1, "loops");
    // One event from each group, so the test can see that releasing one set of samples leaves the
    // other group playing.
    AudioEventHandle kick = Take(10);
    AudioEventHandle loop = Take(20);
    ASSERT_EQ(AudioEventStart(kick), kAudioOk);
    ASSERT_EQ(AudioEventStart(loop), kAudioOk);

    ASSERT_EQ(AudioSamplesRelease(hits), kAudioOk);
    EXPECT_EQ(AudioSamplesRelease(hits), kAudioErrorInvalidHandle);
    ASSERT_EQ(AudioTestBanks().Num(), 1);
    EXPECT_STREQ(AudioTestBanks()[0].name, "loops");
    EXPECT_EQ(AudioTestSampleSetCount(), 1);
    // The started event falls back to loading and loses both its ready and its playing state.
    EXPECT_EQ(State(kick), kAudioEventLoading);
    EXPECT_EQ(State(loop), kAudioEventReady | kAudioEventPlaying);
    EXPECT_EQ(AudioGroupLoadData(Group(0)), kAudioErrorNoBank);
    // A released handle is refused and cannot bring the samples back as a bank.
    EXPECT_EQ(AudioSystemAddBank(m_system, "again", hits, false), kAudioErrorInvalidHandle);
    ASSERT_EQ(AudioSamplesRelease(loops), kAudioOk);
    EXPECT_EQ(State(loop), kAudioEventLoading);
}

TEST_F(AudioTest, MemoryCountsWhatProjectsAndSamplesHold) {
    // Starts at -1 so that the 0 expected below must come from the call.
    int64_t start = -1;
    int64_t peak = -1;
    ASSERT_EQ(AudioMemoryUse(&start, &peak), kAudioOk);
    EXPECT_EQ(start, 0);
    Open();
    int64_t withProject = 0;
    ASSERT_EQ(AudioMemoryUse(&withProject, nullptr), kAudioOk);
    EXPECT_GT(withProject, 0);

    AudioBankDef bank = DemoSoundBank(SmallProject(), 0);
    AudioSamplesHandle samples = MakeSamples(bank);
    int64_t withSamples = 0;
    ASSERT_EQ(AudioMemoryUse(&withSamples, nullptr), kAudioOk);
    // A lower bound, as the bookkeeping may add to the 400 ms of two-byte samples.
    EXPECT_GE(withSamples - withProject, static_cast<int64_t>(kDemoSoundRate * 4 / 10 * 2)) << "the samples are copied";
    ASSERT_EQ(AudioSamplesRelease(samples), kAudioOk);
    int64_t released = 0;
    ASSERT_EQ(AudioMemoryUse(&released, &peak), kAudioOk);
    EXPECT_EQ(released, withProject);
    // The peak keeps the highest use and does not fall with the release.
    EXPECT_EQ(peak, withSamples);
    ASSERT_EQ(AudioSystemCloseProjects(m_system), kAudioOk);
    ASSERT_EQ(AudioMemoryUse(&released, nullptr), kAudioOk);
    EXPECT_EQ(released, 0);

    // A budget refuses what would pass it and takes nothing.
    Open();
    // Leaves room for 100 bytes beyond the open project, too little for the samples or a second
    // project.
    ASSERT_EQ(AudioSetupMemory(withProject + 100), kAudioOk);
    std::string bytes = BankBytes(bank);
    AudioSamplesHandle refused;
    EXPECT_EQ(AudioMixerMakeSamples(m_mixer, Bytes(bytes), Size(bytes), &refused), kAudioErrorOutOfMemory);
    // A failed call leaves the handle null, so there is nothing to release.
    EXPECT_TRUE(refused.IsNull());
    EXPECT_EQ(AudioTestSampleSetCount(), 0);
    std::string projectBytes = ProjectBytes(SmallProject());
    AudioProjectHandle second;
    EXPECT_EQ(AudioSystemOpenProject(m_system, Bytes(projectBytes), Size(projectBytes), &second),
              kAudioErrorOutOfMemory);
    ASSERT_EQ(AudioMemoryUse(&released, nullptr), kAudioOk);
    // Neither refusal kept any memory it had asked for on the way.
    EXPECT_EQ(released, withProject);
    EXPECT_EQ(AudioSetupMemory(-1), kAudioErrorBadArgument);
    // A budget of 0 means no limit, and the bank refused above now goes through.
    ASSERT_EQ(AudioSetupMemory(0), kAudioOk);
    EXPECT_EQ(AudioMixerMakeSamples(m_mixer, Bytes(bytes), Size(bytes), &refused), kAudioOk);
}

TEST_F(AudioTest, ClosingProjectsMakesTheirHandlesStaleAndLeavesTheBanks) {
    Open();
    AudioSamplesHandle samples = LoadGroup(0, "hits");
    AudioEventHandle kick = Take(10);
    AudioGroupHandle hits = Group(0);
    // Keeps the old handle, as the fixture opens another project further down.
    AudioProjectHandle closed = m_project;
    ASSERT_EQ(AudioSystemCloseProjects(m_system), kAudioOk);
    uint32_t state = 0;
    EXPECT_EQ(AudioEventReadState(kick, &state), kAudioErrorInvalidHandle);
    EXPECT_EQ(AudioGroupLoadData(hits), kAudioErrorInvalidHandle);
    AudioGroupHandle group;
    EXPECT_EQ(AudioProjectGroupAt(closed, 0, false, &group), kAudioErrorInvalidHandle);
    EXPECT_EQ(AudioTestInstances().Num(), 0);
    // Banks belong to the system, not to a project, so closing leaves them in place.
    EXPECT_EQ(AudioTestBanks().Num(), 1);

    // A project opened again finds the bank still added.
    Open();
    // The group is looked up again because the handle in hits stays stale after reopening.
    EXPECT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
    EXPECT_EQ(AudioSamplesRelease(samples), kAudioOk);
}

}  // namespace
