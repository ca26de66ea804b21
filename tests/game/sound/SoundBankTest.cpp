/*
 * Follows sound banks from request to release, checking the audio layer's journal, the reference
 * counts and the memory in use. A load call creates the bank at once, PumpLoads then delivers its
 * bytes and registers it with the layer, and the music pool takes a reference of its own.
 * Unloading a slot or releasing a named bank therefore drops one reference, and the layer's data
 * go when the pool is cleared. Checks made before PumpLoads see a bank that exists but isn't
 * loaded.
 */
#include <cstring>

#include "tests/game/sound/SoundTestSupport.h"

namespace {

struct Call {
    AudioCall call;
    // -2: not compared. -1 is no wildcard: kMemoryUse has to carry it.
    int64_t arg0;
    const char* text;  // null: not compared
};

// The journal from start, memory reads included, against the expected calls.
void ExpectCalls(const std::vector<Call>& expected, size_t start = 0) {
    const DynArray<AudioJournalEntry>& journal = AudioTestJournal();
    std::string seen;
    for (int i = static_cast<int>(start); i < journal.Num(); ++i)
        seen += std::string(GetAudioCallName(journal[i].call)) + "\n";
    // The counts are compared first because the loop indexes the journal by expected; a shorter
    // journal would be read past its end. A failed ASSERT leaves this helper, not the test that
    // called it. start must not exceed the journal's length, or the unsigned subtraction wraps.
    ASSERT_EQ(static_cast<size_t>(journal.Num()) - start, expected.size()) << seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        const AudioJournalEntry& entry = journal[static_cast<int>(start + i)];
        EXPECT_EQ(entry.call, expected[i].call) << i << ":\n" << seen;
        if (expected[i].arg0 != -2) {
            EXPECT_EQ(entry.args[0], expected[i].arg0) << i << ":\n" << seen;
        }
        if (expected[i].text != nullptr) {
            EXPECT_STREQ(entry.text, expected[i].text) << i;
        }
    }
}

TEST_F(SoundTest, ABankLoadsAndIsDestroyedInItsOrderOfCalls) {
    StartSound();
    // Finishes loads left from the start, so that the growth measured below belongs to this bank
    // alone.
    PumpLoads();
    AudioTestSetJournal(true);
    int64_t before = 0;
    AudioMemoryUse(&before, nullptr);
    // The journal is already on, so the baseline reading is in it and has to be cleared before the
    // load.
    AudioTestClearJournal();

    LoadSoundGroup(1);
    ExpectCalls({{AudioCall::kGroupDescribe, 7, nullptr}, {AudioCall::kMemoryUse, -1, nullptr}});
    SoundBankResource* bank = Sound().banks[1];
    ASSERT_NE(bank, nullptr);
    EXPECT_STREQ(bank->GetName(), "world0.fsb") << "Sounds/ and the file-name part of \"zintaro/world0\"";
    EXPECT_EQ(bank->group, Sound().groups[1]) << "the group is set before the bytes arrive";
    EXPECT_EQ(bank->GetLoadFlags(), 1u);

    AudioTestClearJournal();
    PumpLoads();
    // Samples are made first, then the bank is added by name, then the group loads its data;
    // memory is read around these steps to measure the growth. The samples' argument is left open
    // with -2.
    ExpectCalls({
        {AudioCall::kMemoryUse, -1, nullptr},
        {AudioCall::kMixerMakeSamples, -2, nullptr},
        {AudioCall::kMemoryUse, -1, nullptr},
        {AudioCall::kSystemAddBank, 0, "world0.fsb"},
        {AudioCall::kMemoryUse, -1, nullptr},
        {AudioCall::kGroupLoadData, 7, nullptr},
        {AudioCall::kMemoryUse, -1, nullptr},
        {AudioCall::kMemoryUse, -1, nullptr},
    });
    EXPECT_EQ(AudioTestJournal()[1].result, kAudioOk);
    EXPECT_TRUE(IsSoundBankLoaded(bank));
    EXPECT_EQ(bank->data, nullptr) << "the bytes are not held";
    int64_t after = 0;
    AudioMemoryUse(&after, nullptr);
    EXPECT_GT(after, before);
    EXPECT_EQ(bank->sizes[kResourceMemoryMain], after - before) << "the size is what the layer's memory grew by";
    EXPECT_TRUE(PoolHolds(MusicPool(), bank));
    for (int pool : {0, 2, 3}) EXPECT_FALSE(PoolHolds(GetGameResourcePool(pool), bank)) << pool;

    // The pool keeps the bank after the slot lets it go; it goes with the pool's reference.
    AudioTestClearJournal();
    UnloadSoundGroup(1);
    EXPECT_FALSE(IsSoundGroupLoaded(1));
    EXPECT_EQ(AudioTestJournal().Num(), 0);
    // One reference is left, the pool's, so Clear destroys the bank; from there on the pointer is
    // dead and the checks go through the journal and the group.
    ASSERT_EQ(bank->refCount, 1);
    MusicPool()->Clear();
    // Release runs against the load order: the group's data, the bank, then the samples.
    ExpectCalls({
        {AudioCall::kGroupFreeData, 7, nullptr},
        {AudioCall::kSystemRemoveBank, -2, "world0.fsb"},
        {AudioCall::kMemoryUse, -1, nullptr},
        {AudioCall::kSamplesRelease, -2, nullptr},
        {AudioCall::kMemoryUse, -1, nullptr},
    });
    for (const AudioJournalEntry& entry : AudioTestJournal()) EXPECT_EQ(entry.result, kAudioOk);
    int64_t released = 0;
    AudioMemoryUse(&released, nullptr);
    EXPECT_EQ(released, before);
    AudioGroupView group = {};
    ASSERT_TRUE(AudioTestGroup(Sound().groups[1], &group));
    EXPECT_FALSE(group.dataLoaded);
}

TEST_F(SoundTest, ASlotIsLoadedFromTheStartOfItsLoadAndItsBankOnceTheBytesAreIn) {
    StartSound();
    PumpLoads();
    // The functions are plain pointers, so the lambdas that wrap a slot number can't capture; slot
    // repeats the number for the checks.
    struct Case {
        const char* name;
        int slot;
        void (*load)();
        bool (*isLoaded)();  // null: IsSoundGroupLoaded only
        void (*unload)();
    } cases[] = {
        {"menus", 6, [] { LoadSoundGroup(6); }, IsMenuSoundGroupLoaded, UnloadMenuSoundGroup},
        {"results", 27, LoadSoundGroup27, IsSoundGroup27Loaded, UnloadSoundGroup27},
        {"credits", 28, [] { LoadSoundGroup(28); }, nullptr, UnloadCreditsSoundGroup},
        {"world 4", 5, [] { LoadSoundGroup(5); }, nullptr, [] { UnloadSoundGroup(5); }},
        {"cutscene 6", 35, [] { LoadSoundGroup(35); }, nullptr, [] { UnloadSoundGroup(35); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IsSoundGroupLoaded(c.slot)) << c.name;
        c.load();
        EXPECT_TRUE(IsSoundGroupLoaded(c.slot)) << c.name;
        if (c.isLoaded != nullptr) {
            EXPECT_TRUE(c.isLoaded()) << c.name;
        }
        SoundBankResource* bank = Sound().banks[c.slot];
        EXPECT_FALSE(IsSoundBankLoaded(bank)) << c.name << ": the bytes have not arrived yet";

        // Loading a slot that holds a bank does nothing.
        AudioTestSetJournal(true);
        c.load();
        AudioTestSetJournal(false);
        EXPECT_EQ(AudioTestJournal().Num(), 0) << c.name;
        EXPECT_EQ(Sound().banks[c.slot], bank) << c.name;
        // A second load that took a reference would make this 3, and one unload would then leave
        // the bank held.
        EXPECT_EQ(bank->refCount, 2) << c.name << ": the slot and the load";

        PumpLoads();
        EXPECT_TRUE(IsSoundBankLoaded(bank)) << c.name;
        c.unload();
        EXPECT_FALSE(IsSoundGroupLoaded(c.slot)) << c.name;
        if (c.isLoaded != nullptr) {
            EXPECT_FALSE(c.isLoaded()) << c.name;
        }
        EXPECT_EQ(Sound().banks[c.slot], nullptr) << c.name;
        c.unload();  // an empty slot stays empty
    }
    EXPECT_FALSE(IsSoundBankLoaded(nullptr));
    EXPECT_FALSE(IsSoundGroupLoaded(-1));
    EXPECT_FALSE(IsSoundGroupLoaded(kSoundGroupCount));
}

TEST_F(SoundTest, BankPathsAreTheFileNamePartsOfTheGroupNames) {
    StartSound();
    const struct {
        int slot;
        const char* bank;
    } slots[] = {{0, "common.fsb"},  {1, "world0.fsb"},   {6, "frontend.fsb"},  {7, "shared0.fsb"},
                 {9, "shared3.fsb"}, {13, "extras.fsb"},  {14, "boot.fsb"},     {25, "pack10.fsb"},
                 {26, "splash.fsb"}, {27, "results.fsb"}, {29, "cutscene0.fsb"}};
    for (const auto& s : slots) {
        LoadSoundGroup(s.slot);
        // Read before PumpLoads: the name is fixed at the request. It follows the group's name,
        // not the slot number, so slot 9 gives shared3.
        EXPECT_STREQ(Sound().banks[s.slot]->GetName(), s.bank) << s.slot;
    }
    // By name: the name's own file-name part, with or without a directory.
    SoundBankResource* chord = LoadSoundGroupByName("Amin");
    EXPECT_STREQ(chord->GetName(), "Amin.fsb");
    // Slot 1 already has this bank, yet the caller gets a reference of its own and gives it back
    // below.
    SoundBankResource* world = LoadSoundGroupByName("zintaro/world0");
    EXPECT_EQ(world, Sound().banks[1]) << "the slot's bank and the named one are one resource";
    PumpLoads();
    for (const auto& s : slots) EXPECT_TRUE(PoolHolds(MusicPool(), Sound().banks[s.slot])) << s.slot;
    EXPECT_TRUE(PoolHolds(MusicPool(), chord));
    ReleaseSoundBank(chord);
    ReleaseSoundBank(world);
}

TEST_F(SoundTest, BanksLoadedByNameAreTheCallersToRelease) {
    StartSound();
    PumpLoads();
    AudioTestSetJournal(true);
    SoundBankResource* bank = LoadSoundGroupByName("C");
    AudioTestSetJournal(false);
    std::vector<AudioJournalEntry> calls = JournalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].call, AudioCall::kProjectFindGroup);
    EXPECT_STREQ(calls[0].text, "C");
    EXPECT_EQ(calls[0].args[0], 12) << "the chord group's index";
    EXPECT_EQ(calls[0].args[1], 1) << "named groups cache their events";
    EXPECT_FALSE(IsSoundBankLoaded(bank));
    // Starts at 1, leaving slot 0 out: a load by name fills none of these slots, so the caller has
    // to keep the returned pointer to release it.
    for (int slot = 1; slot < kSoundGroupCount; ++slot) EXPECT_EQ(Sound().banks[slot], nullptr) << slot;

    PumpLoads();
    EXPECT_TRUE(IsSoundBankLoaded(bank));
    AudioGroupView group = {};
    AudioGroupHandle chord;
    // This lookup passes false for caching, so the cached flag read below comes from the load by
    // name.
    ASSERT_EQ(AudioProjectFindGroup(Sound().project, "C", false, &chord), kAudioOk);
    ASSERT_TRUE(AudioTestGroup(chord, &group));
    EXPECT_TRUE(group.dataLoaded);
    EXPECT_TRUE(group.cached);
    EXPECT_EQ(bank->refCount, 2) << "the caller and the music pool";
    // The count goes from 2 to 1 here, and Clear takes the last one. The bank isn't read after
    // that; the chord handle still is, since it names the group, not the bank.
    ReleaseSoundBank(bank);
    EXPECT_EQ(bank->refCount, 1);
    ReleaseSoundBank(nullptr);
    MusicPool()->Clear();
    ASSERT_TRUE(AudioTestGroup(chord, &group));
    EXPECT_FALSE(group.dataLoaded) << "the bank went with its last reference";
}

}  // namespace
