/*
 * Writes the generated demo data to a temporary folder, starts the sound system on it and loads
 * the group slots plus six chord banks by name. A mismatch between the data and the game's tables
 * then shows as a missing group, a logged error or a wrong event name. The folder has to be set
 * before StartSound.
 */
#include "game/sound/SoundIdTable.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// mkdata's project binds every slot, and every group's bank loads its data
// without a failed call.
TEST_F(SoundTest, TheDemoDataHoldEverySlotsGroupAndEverySoundsEvent) {
    m_dataDir = m_temp.Join("demo");
    ASSERT_TRUE(WriteDemoData(m_dataDir));
    // Opened before StartSound so that errors from the start itself are caught too.
    CapturedLog log;
    StartSound();
    for (int slot = 0; slot < kSoundGroupCount; ++slot) LoadSoundGroup(slot);
    const char* const chords[] = {"C", "F", "G", "Amin", "Bb", "Bb2"};
    SoundBankResource* chordBanks[6];
    for (int c = 0; c < 6; ++c) chordBanks[c] = LoadSoundGroupByName(chords[c]);
    PumpLoads();
    EXPECT_EQ(CapturedLog::Text().find("FMOD error"), std::string::npos) << CapturedLog::Text();
    for (int slot = 0; slot < kSoundGroupCount; ++slot) {
        EXPECT_TRUE(IsSoundBankLoaded(Sound().banks[slot])) << slot;
        AudioGroupView group = {};
        ASSERT_TRUE(AudioTestGroup(Sound().groups[slot], &group)) << slot;
        EXPECT_TRUE(group.dataLoaded) << slot;
    }
    for (int c = 0; c < 6; ++c) {
        EXPECT_TRUE(IsSoundBankLoaded(chordBanks[c])) << chords[c];
        ReleaseSoundBank(chordBanks[c]);
    }
    for (int sound = 0; sound < kSoundIdCount; ++sound) {
        std::string name = GetEventDebugName(kSoundIdEvents[sound]);
        // The commercials' groups are loaded by their bare names.
        const char* group = sound >= 170 && sound <= 180 ? "Prod" : "zintaro/";
        // rfind from position 0 can match at the start alone, so the name has to begin with its id
        // in brackets and then the group.
        EXPECT_EQ(name.rfind("[" + std::to_string(kSoundIdEvents[sound]) + "] " + group, 0), 0u)
            << "sound " << sound << ": " << name;
    }
}

}  // namespace
