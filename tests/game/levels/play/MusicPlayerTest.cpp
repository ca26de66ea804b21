// The music player in the sound manager on the game beat clock: the stems'
// start under the hold flag and on bars, beat-timed crossfades with their
// equal-power volumes in the layer, the level values, the retro rules, and
// the players' mode-ups switching the audible stem in a fixed-step run.

#include <cmath>
#include <string>
#include <vector>

#include "authoring/MusicFileWriter.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/sound/MusicResource.h"
#include "game/sound/SoundId.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/sound/SoundManagerFixture.h"

namespace {

constexpr int kFirstLayer = 1200;
// The layers' length: a bar and a fifth, so at the second bar 0.3 s remain.
constexpr int kLayerMs = 1800;
const float kBaseVolumes[6] = {0.6f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};

std::vector<SoundPlayRequest> g_requests;
void RecordRequest(const SoundPlayRequest& request) { g_requests.push_back(request); }

class MusicPlayerTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        project.events.push_back({SoundIdToEvent(34), "base", -1, -1, 2, 2});
        for (int s = 1; s <= 5; ++s) project.events.push_back({kFirstLayer + s - 1, "layer", -1, kLayerMs, 2, 2});
        return project;
    }

    void SetUp() override {
        MusicFileDef def;
        for (int s = 0; s < 6; ++s) {
            def.sections[s].stemEvent = s >= 1 ? kFirstLayer + s - 1 : -1;
            def.sections[s].sequence = {s, s, s, s};
        }
        def.levelValues = {{0, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f}},
                           {1, {0.5f, 0.6f, 0.7f, 0.8f, 0.9f}},
                           {1, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}};
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildMusicFile(def, &bytes, &error)) << error;
        m_temp.WriteFile("data/Music/level.mus", bytes);
        SoundManagerTest::SetUp();
        RegisterMusicResourceType();
        m_music = static_cast<MusicResource*>(ResourceManager::LoadNow("Music/level.mus"));
        PumpLoads();
        CreateWorlds();
        CreatePlayerModesWithoutEffects();
        ActivatePlayer(0);
        g_requests.clear();
    }
    void TearDown() override {
        SoundManager::SetPlayObserver(nullptr);
        Player().Unload();
        DeactivatePlayer(0);
        DestroyPlayerModes();
        SetCurrentWorldIndex(-1);
        DestroyWorlds();
        m_music->Release();
        UnregisterMusicResourceType();
        SoundManagerTest::TearDown();
    }

    static MusicPlayer& Player() { return Manager().GetMusicPlayer(); }
    // The level's music as the level start has it, held or not.
    void Begin(bool held) {
        Player().SetBaseStem();
        Player().Load(m_music);
        Manager().StartLevelMusic(nullptr);
        Manager().SetLevelMusicHold(held);
        Player().StartStems();
    }
    static void StepToBar() {
        const uint32_t bars = Clock().GetBarCount();
        for (int i = 0; i < 200 && Clock().GetBarCount() == bars; ++i) Step();
    }
    static AudioInstanceView View(int stem) { return SoundInstance(Player().GetStem(stem).cue.GetEvent().GetHandle()); }
    static float Volume(int stem) { return View(stem).volume; }
    static bool Audible(int stem) { return View(stem).playing && !View(stem).paused; }
    // sqrt(fade) x base volume, as the layer must have it.
    static float Expected(int stem) {
        return std::sqrt(Player().GetStem(stem).fade.current) * Player().GetStem(stem).baseVolume;
    }

    MusicResource* m_music = nullptr;
};

TEST_F(MusicPlayerTest, LevelValuesForSixLevelsWithTheFirstRecordOfAKeyAndBaseVolumesFromKeyZero) {
    Player().Load(m_music);
    const float key1[] = {0.5f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    for (int level = 0; level < 6; ++level) EXPECT_FLOAT_EQ(Player().GetLevelValue(1, level), key1[level]) << level;
    // Outside 0..5 the nearest level; a key the music lacks is audible.
    EXPECT_FLOAT_EQ(Player().GetLevelValue(1, -3), 0.5f);
    EXPECT_FLOAT_EQ(Player().GetLevelValue(1, 6), 0.9f);
    EXPECT_FLOAT_EQ(Player().GetLevelValue(1, 1000), 0.9f);
    EXPECT_EQ(Player().GetLevelValue(6, 3), 1.0f);
    EXPECT_EQ(Player().GetLevelValue(-1, 0), 1.0f);
    for (int s = 1; s < 6; ++s) {
        EXPECT_EQ(Player().GetStem(s).event, kFirstLayer + s - 1);
        EXPECT_FLOAT_EQ(Player().GetStem(s).baseVolume, kBaseVolumes[s]) << s;
    }
    EXPECT_EQ(Player().GetStem(0).event, -1) << "stem 0 is the base stem's, not the file's";
    EXPECT_FLOAT_EQ(Manager().GetLevelVolume(1), 0.5f) << "at music level 1";
}

TEST_F(MusicPlayerTest, WhileHeldOnlyTheBaseStemStartsAndTheFirstBarAfterStartsEveryLayerAndResetsTheNotes) {
    Begin(true);
    EXPECT_EQ(Player().GetCurrentStem(), 0);
    EXPECT_EQ(Player().GetTargetStem(), 0);
    EXPECT_EQ(Player().GetNotePlayer().GetChord(), 0) << "the chord of level 0's sequence";
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(View(s).paused) << "prepared and waiting: " << s;
    for (int bar = 0; bar < 2; ++bar) {
        StepToBar();
        Step();
        EXPECT_TRUE(Audible(0)) << bar;
        EXPECT_FLOAT_EQ(Volume(0), 0.6f) << "the base stem at full level";
        for (int s = 1; s < 6; ++s) EXPECT_FALSE(Audible(s)) << "held: " << s;
    }
    Manager().SetLevelMusicHold(false);
    Step();
    for (int s = 1; s < 6; ++s) EXPECT_FALSE(Audible(s)) << "only a bar starts them: " << s;
    StepToBar();
    Step();
    for (int s = 1; s < 6; ++s) {
        EXPECT_TRUE(Audible(s)) << s;
        EXPECT_EQ(Volume(s), 0.0f) << "started together, silent: " << s;
    }
    EXPECT_EQ(Player().GetNotePlayer().GetChord(), -1) << "the note player starts over with the layers";
    EXPECT_EQ(Player().GetNotePlayer().GetBarIndex(), 0);
}

TEST_F(MusicPlayerTest, ASwitchCrossfadesToEndOneBeatAfterTheNextBeatTickAndTheStemChangesAtAFadeOfExactlyZero) {
    Begin(false);
    EXPECT_EQ(Player().GetCurrentStem(), 1) << "not held: stem 1 at once";
    StepToBar();
    Step(7);
    EXPECT_FLOAT_EQ(Volume(1), 0.9f);

    const float beat = Clock().GetSecondsPerBeat();
    const float expected = beat + static_cast<float>(beat + Clock().GetLastBeatTime() - Clock().GetElapsedTime());
    const uint32_t beats = Clock().GetTotalBeats();
    Player().SwitchStem(3);
    EXPECT_EQ(Player().GetTargetStem(), 3);
    EXPECT_EQ(Player().GetStem(3).fade.duration, expected);
    EXPECT_EQ(Player().GetStem(1).fade.duration, expected);
    EXPECT_EQ(Player().GetNotePlayer().GetChord(), 3) << "the chord of the new stem's level";
    int steps = 0;
    while (Player().GetCurrentStem() == 1 && steps < 200) {
        EXPECT_GT(Player().GetStem(1).fade.current, 0.0f) << "still current only while above 0";
        Step();
        ++steps;
        EXPECT_NEAR(Volume(1), Expected(1), 1e-6f) << steps;
        EXPECT_NEAR(Volume(3), Expected(3), 1e-6f) << steps;
        if (Player().GetCurrentStem() == 1) {
            EXPECT_LT(Player().GetStem(3).fade.current, 1.0f);
        }
    }
    EXPECT_EQ(Player().GetCurrentStem(), 3);
    EXPECT_EQ(Player().GetStem(1).fade.current, 0.0f);
    EXPECT_EQ(Volume(1), 0.0f);
    EXPECT_FLOAT_EQ(Volume(3), 0.7f);
    EXPECT_EQ(Clock().GetTotalBeats(), beats + 2) << "the next beat tick and one beat more";
    EXPECT_EQ(steps, static_cast<int>(std::ceil(expected / kSoundStep - 1e-3f)));
}

TEST_F(MusicPlayerTest, SwitchingBackDuringACrossfadeOnlyMovesTheTargetAndAnImmediateSetLeavesTheOldStemAsItWas) {
    Begin(false);
    StepToBar();
    Step();
    Player().SwitchStem(3);
    Step(5);
    Player().SwitchStem(1);
    EXPECT_EQ(Player().GetTargetStem(), 1);
    Step(60);
    // Both fades ran to their ends; the current stem stays, now silent.
    EXPECT_EQ(Player().GetCurrentStem(), 1);
    EXPECT_EQ(Volume(1), 0.0f);
    EXPECT_FLOAT_EQ(Volume(3), 0.7f);
    Player().SwitchStem(3);
    Step();
    EXPECT_EQ(Player().GetCurrentStem(), 3) << "completes at the next update";
    EXPECT_FLOAT_EQ(Volume(3), 0.7f);

    Player().SetStem(4, 0.0f);
    Step();
    EXPECT_EQ(Player().GetCurrentStem(), 4);
    EXPECT_FLOAT_EQ(Volume(4), 0.6f) << "full at once";
    EXPECT_FLOAT_EQ(Volume(3), 0.7f) << "the old stem is not touched";
}

TEST_F(MusicPlayerTest, APlayingStemWithLessThanABeatLeftRestartsOnTheBarExceptInARetroWorld) {
    for (int world : {0, 5}) {
        SCOPED_TRACE(world);
        SetCurrentWorldIndex(world);
        Begin(false);
        StepToBar();
        Step();
        const bool retro = GetCurrentWorld()->IsRetro();
        EXPECT_EQ(Audible(0), !retro) << "a retro world never starts the base stem";
        ASSERT_TRUE(Audible(2));
        StepToBar();  // 1.5 s on: 0.3 s of the layers remain
        const float elapsed = Player().GetStem(2).cue.GetEvent().GetElapsed();
        if (retro) {
            EXPECT_GT(elapsed, 1.4f) << "not restarted";
        } else {
            EXPECT_LT(elapsed, 0.1f) << "restarted on the bar";
        }
        Manager().StopMusic();
        Player().Unload();
    }
}

TEST_F(MusicPlayerTest, ModeUpsInAFixedStepRunSwitchTheAudibleStemOnTheBeat) {
    SoundManager::SetPlayObserver(&RecordRequest);
    GetPlayerMode(0)->Reset();
    Begin(false);
    StepToBar();
    Step();
    ASSERT_FLOAT_EQ(Volume(1), 0.9f);

    // Each step up of the active player moves the music one stem up.
    for (int level = 2; level <= 4; ++level) {
        const uint32_t beats = Clock().GetTotalBeats();
        GetPlayerMode(0)->ModeUp();
        EXPECT_EQ(Manager().GetMusicLevel(), level);
        EXPECT_EQ(Player().GetTargetStem(), level);
        while (Clock().GetTotalBeats() < beats + 2) {
            EXPECT_GT(Volume(level - 1), 0.0f) << "the crossfade runs to the beat: level " << level;
            Step();
        }
        EXPECT_EQ(Player().GetCurrentStem(), level);
        EXPECT_FLOAT_EQ(Volume(level), kBaseVolumes[level]);
        EXPECT_EQ(Volume(level - 1), 0.0f);
        EXPECT_FLOAT_EQ(Manager().GetLevelVolume(1), 0.5f + 0.1f * static_cast<float>(level - 1));
    }
    // An inactive player's mode and a quiet set at the same level change nothing.
    GetPlayerMode(1)->SetMode(5, true);
    GetPlayerMode(0)->SetModeQuiet(4);
    EXPECT_EQ(Player().GetTargetStem(), 4);
    // Each announced change played the mode note of its level on the chord
    // of the stem it switched to (level L's sequence is all chord L), on the
    // beat; the inactive player's at its own level on the chord sounding.
    const SoundId announced[] = {97, 73, 79, 80};
    ASSERT_EQ(g_requests.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g_requests[i].eventIndex, SoundIdToEvent(announced[i])) << i;
        EXPECT_EQ(g_requests[i].timing, SoundTiming::kBeat) << i;
    }

    // On the base stem the music stays there whatever the modes.
    Player().SwitchStem(0);
    GetPlayerMode(0)->ModeUp();
    EXPECT_EQ(Player().GetTargetStem(), 0);
}

}  // namespace
