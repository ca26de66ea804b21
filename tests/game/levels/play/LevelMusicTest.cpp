// The level's music in the sound manager on the demo level's music file:
// start, restart and stop with the beat callbacks and the ambience stem, the
// music level from the players and from a boss, the retro stems, fades and
// pause, the rails' beat loop, and a fixed-step run of a level.

#include <cmath>
#include <string>

#include "authoring/MusicFileWriter.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/sound/MusicResource.h"
#include "game/sound/SoundId.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/levels/play/MusicChallenge.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoLevelMusic.h"

namespace {

constexpr int kAmbienceMs = 2000;
constexpr int kLoopMs = 1500;  // a bar

class LevelMusicTest : public SoundManagerTest {
protected:
    // Extends the base fixture's project with the events that the level music looks up by number.
    // The tests compare against the same numbers, so the two must change together.
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        project.events.push_back({SoundIdToEvent(34), "base", -1, -1, 2, 2});
        // Stem s plays event 1200 + s - 1, so stems 1 to 5 use 1200 to 1204.
        for (int s = 1; s <= 5; ++s) project.events.push_back({1200 + s - 1, "layer", -1, -1, 2, 2});
        // Three notes for each of six chords, ten numbers apart: chord 3 has 1130, 1131 and 1132.
        // The gap lets a test tell a note's chord from its number.
        for (int c = 0; c < 6; ++c)
            for (int n = 0; n < 3; ++n) project.events.push_back({1100 + 10 * c + n, "note", -1, 300, 8, 1});
        // Only worlds 0 to 4 get an ambience event, sound ids 211 to 215; the retro worlds 5 and 6
        // have none.
        for (int w = 0; w < 5; ++w)
            project.events.push_back({SoundIdToEvent(211 + w), "ambience", -1, kAmbienceMs, 2, 2});
        project.events.push_back({SoundIdToEvent(46), "loop", -1, kLoopMs, 2, 2});
        return project;
    }

    // The music file is written before the base fixture starts and loaded after its type is
    // registered. Worlds and player modes must exist before the last lines activate a player and
    // enter a level.
    void SetUp() override {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildMusicFile(DemoLevelMusic(), &bytes, &error)) << error;
        m_temp.WriteFile(std::string("data/") + kDemoLevelMusicFile, bytes);
        SoundManagerTest::SetUp();
        RegisterMusicResourceType();
        m_music = static_cast<MusicResource*>(ResourceManager::LoadNow(kDemoLevelMusicFile));
        PumpLoads();
        CreateWorlds();
        CreatePlayerModesWithoutEffects();
        ActivatePlayer(0);
        EnterLevel(0, 3);
    }
    // Stops the music first, while the worlds and the resource it plays from still exist. The
    // worlds, whose challenges were given m_music, go before the reference taken in SetUp is
    // released, and the resource type goes after that.
    void TearDown() override {
        Manager().StopLevelMusic();
        // Covers all four slots, whichever of them a test activated.
        for (int p = 0; p < 4; ++p) DeactivatePlayer(p);
        DestroyPlayerModes();
        SetCurrentWorldIndex(-1);
        DestroyWorlds();
        m_music->Release();
        UnregisterMusicResourceType();
        SoundManagerTest::TearDown();
    }

    // Replaces the world's challenge with one that answers with m_music, so a level can be entered
    // without loading level files. It starts no music; Begin does.
    void EnterLevel(int world, int level) {
        SetCurrentWorldIndex(world);
        GetWorld(world)->SetLevelIndex(level);
        GetWorld(world)->SetChallenge(new MusicChallenge(world, level, m_music));
    }
    // The level's start as the in-game screen and the world make it.
    void Begin() {
        Manager().PrepareFirstStem();
        Manager().StartLevelMusic(m_music);
    }
    static MusicPlayer& Music() { return Manager().GetMusicPlayer(); }
    static NotePlayer& Notes() { return Manager().GetNotePlayer(); }
    static MusicStem& Stem(int s) { return Music().GetStem(s); }
    static bool Audible(const SoundCue& cue) { return Sounds(&cue); }
    // Steps until the bar count changes, so it returns on the very step of the new bar. The limit
    // of 200 steps keeps a clock that has stopped from hanging the test, and reaching it raises no
    // failure.
    static void StepToBar() {
        const uint32_t bars = Clock().GetBarCount();
        for (int i = 0; i < 200 && Clock().GetBarCount() == bars; ++i) Step();
    }
    // Same as StepToBar for beats, with a limit of 60 steps.
    static void StepToBeat() {
        const uint32_t beats = Clock().GetTotalBeats();
        for (int i = 0; i < 60 && Clock().GetTotalBeats() == beats; ++i) Step();
    }
    // Steps until the last beat tick is more than the beat hold window ago.
    static void StepPastBeatWindow() {
        while (Clock().GetUpdatesSinceBeat() <= 5) Step();
    }

    MusicResource* m_music = nullptr;
};

TEST_F(LevelMusicTest, StartingTakesTheLevelsMusicOnTheClockAndStoppingTakesItOff) {
    // A forced level left over from before, so that the check after Begin proves the start clears
    // it.
    Manager().SetMusicLevel(3);
    Begin();
    EXPECT_EQ(Manager().GetForcedMusicLevel(), 0) << "a new level follows the players";
    EXPECT_TRUE(Manager().IsLevelMusicHeld());
    for (int s = 1; s < 6; ++s) EXPECT_EQ(Stem(s).event, 1200 + s - 1);
    EXPECT_EQ(Music().GetCurrentStem(), 0) << "held: the base stem";
    EXPECT_EQ(Manager().GetAmbienceStem().event, SoundIdToEvent(211));
    Step();
    EXPECT_TRUE(Audible(Manager().GetAmbienceStem().cue)) << "the ambience plays at once";
    EXPECT_FLOAT_EQ(SoundInstance(Manager().GetAmbienceStem().cue.GetEvent().GetHandle()).volume, 1.0f);

    // The beat flush and the note player's steps listen to the clock.
    StepPastBeatWindow();
    // Outside the hold window the sound is not played at once but kept for the next beat, which is
    // what makes the flush below visible.
    SoundCue* held = Manager().PlayOnBeat(kLong, 1.0f);
    const int32_t beat = Notes().GetBeatIndex();
    StepToBeat();
    EXPECT_TRUE(Sounds(held)) << "flushed on the beat";
    EXPECT_NE(Notes().GetBeatIndex(), beat) << "the note player counts the steps";

    // Stopping must undo each thing the start set up: the ambience, the layers' events, the chord
    // sequences and both clock listeners.
    Manager().StopLevelMusic();
    EXPECT_EQ(Manager().GetAmbienceStem().event, -1);
    for (int s = 1; s < 6; ++s) EXPECT_EQ(Stem(s).event, -1);
    EXPECT_TRUE(Notes().GetChordSequence(1).IsEmpty());
    // No other clock runs here: a sound for the beat is dropped, not held.
    StepPastBeatWindow();
    {
        CapturedLog log;
        EXPECT_EQ(Manager().PlayOnBeat(kOther, 1.0f), nullptr) << "no flush after the stop";
        EXPECT_EQ(CapturedLog::Lines(),
                  std::vector<std::string>{"sound: event 2003 waits for a beat, but no beat clock runs; dropped"});
    }
    const int32_t stoppedBeat = Notes().GetBeatIndex();
    // Either a beat passes or the step limit ends the wait; in both cases the note player must not
    // have counted on.
    StepToBeat();
    Step(8);
    EXPECT_EQ(Notes().GetBeatIndex(), stoppedBeat);
}

TEST_F(LevelMusicTest, TheAmbienceStemIsTheWorldsAndRestartsOnTheBeatWithLessThanABeatLeft) {
    // Goes two worlds past the last one with an ambience, to show that the event is cleared to -1
    // and not kept from world 4.
    for (int world = 0; world < 7; ++world) {
        SetCurrentWorldIndex(world);
        Manager().StartAmbienceStem();
        EXPECT_EQ(Manager().GetAmbienceStem().event, world < 5 ? SoundIdToEvent(211 + world) : -1) << world;
    }
    SetCurrentWorldIndex(0);
    Begin();
    const SoundCue& cue = Manager().GetAmbienceStem().cue;
    const float beat = Clock().GetSecondsPerBeat();
    int restarts = 0;
    float remainingAtTick = 0.0f;
    for (int i = 0; i < 400; ++i) {
        // A restart is recognised by the elapsed time going down across one step.
        const float before = cue.GetEvent().GetElapsed();
        Step();
        // A beat tick that did not restart the cue. What is left of the cue is kept, because the
        // next restart has to prove that this tick still had a whole beat to go.
        if (Clock().GetUpdatesSinceBeat() == 0 && cue.GetEvent().GetElapsed() >= before)
            remainingAtTick = cue.GetRemaining();
        if (cue.GetEvent().GetElapsed() < before) {
            ++restarts;
            EXPECT_EQ(Clock().GetUpdatesSinceBeat(), 0u) << "restarted on a beat tick";
            // A cue that merely ran out and began again would have reached its full two seconds.
            EXPECT_LT(before, kAmbienceMs / 1000.0f) << "before its end";
            EXPECT_GE(remainingAtTick, beat) << "not at the tick before";
        }
    }
    // More than one, so that restarting is shown to repeat and not to happen once.
    EXPECT_GE(restarts, 2);
    EXPECT_TRUE(Audible(cue));

    // Retro worlds have none, and nothing restarts.
    Manager().StopLevelMusic();
    EnterLevel(5, 2);
    Begin();
    EXPECT_EQ(Manager().GetAmbienceStem().event, -1);
    Step(200);
    EXPECT_EQ(Manager().GetAmbienceStem().event, -1);
}

TEST_F(LevelMusicTest, ARestartSilencesEverythingAndStartsTheStemsAgainByTheLevelsKind) {
    // A held level comes back on the base stem; world 1's level 19 is not held and goes straight
    // to stem 1. The ambience returns just for the held level of a world that has one.
    const struct {
        int world;
        int level;
        bool held;
        int stem;  // current after the restart
        bool ambience;
    } cases[] = {{0, 3, true, 0, true}, {1, 19, false, 1, false}, {5, 4, true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        EnterLevel(c.world, c.level);
        Begin();
        // The next lines leave everything a restart must clean up: released hold, running beat
        // loop, a stem other than the expected one, a playing sound and one waiting for a beat.
        Manager().SetLevelMusicHold(false);
        StepToBar();
        Step();
        Manager().StartBeatLoop();
        Music().SwitchStem(3);
        Step(30);
        SoundCue* sound = Manager().PlaySound(kLong, 1.0f);
        StepPastBeatWindow();
        SoundCue* held = Manager().PlayOnBeat(kOther, 1.0f);
        // Silenced by hand, so that if the ambience sounds after the restart, the restart itself
        // must have started it.
        Manager().GetAmbienceStem().cue.Stop();

        Manager().RestartLevelMusic();
        EXPECT_EQ(sound->GetState(), kSoundCueDone);
        EXPECT_FALSE(Manager().IsBeatLoopActive());
        EXPECT_EQ(Manager().GetBeatLoop().GetState(), kSoundCueDone);
        EXPECT_EQ(Manager().IsLevelMusicHeld(), c.held);
        EXPECT_EQ(Music().GetCurrentStem(), c.stem);
        if (c.world < 5) {
            // Exactly one stem is at full volume at once, with no fade still under way. The retro
            // case is left out of this check.
            for (int s = 0; s < 6; ++s) EXPECT_EQ(Stem(s).fade.current, s == c.stem ? 1.0f : 0.0f) << "stem " << s;
        }
        for (int s = 1; s < 6; ++s) {
            EXPECT_TRUE(SoundInstance(Stem(s).cue.GetEvent().GetHandle()).paused) << "the layers wait for a bar: " << s;
        }
        EXPECT_EQ(Audible(Manager().GetAmbienceStem().cue), c.ambience);
        // Lets a beat go by, which would have played the waiting sound had it still been held.
        StepToBeat();
        Step();
        EXPECT_FALSE(Sounds(held)) << "the holds were emptied";
        // Each case enters another level, so its music is taken off before the next one begins.
        Manager().StopLevelMusic();
    }
}

TEST_F(LevelMusicTest, TheMusicLevelFollowsTheHighestActivePlayerOrABoss) {
    ActivatePlayer(1);
    Begin();
    Manager().SetLevelMusicHold(false);
    Music().StartStems();
    // Player 2 has the highest level but is not active, so the expected level is 4, from player 1,
    // and not 5.
    GetPlayerMode(0)->level = 2;
    GetPlayerMode(1)->level = 4;
    GetPlayerMode(2)->level = 5;  // not active
    Manager().SyncMusicLevel();
    EXPECT_EQ(Manager().GetMusicLevel(), 4);
    EXPECT_EQ(Music().GetTargetStem(), 4);

    // A level other than 0 is forced and takes effect at once. The plain sync respects it, while
    // the sync for a mode change clears it and returns to the players' highest level.
    Manager().SetMusicLevel(3);
    EXPECT_EQ(Music().GetTargetStem(), 3) << "the boss's level, whatever the modes";
    Manager().SyncMusicLevel();
    EXPECT_EQ(Music().GetTargetStem(), 3) << "a forced level holds through a sync";
    Manager().SyncMusicLevelIfLayered();
    EXPECT_EQ(Manager().GetForcedMusicLevel(), 0);
    EXPECT_EQ(Music().GetTargetStem(), 4) << "a mode change follows the players again";
    Manager().SetMusicLevel(3);
    // Setting 0 ends the forcing but leaves the target stem alone until something syncs.
    Manager().SetMusicLevel(0);
    EXPECT_EQ(Music().GetTargetStem(), 3) << "nothing until the next sync";
    Manager().SyncMusicLevel();
    EXPECT_EQ(Music().GetTargetStem(), 4);

    // Levels outside 0..5 play the base stem.
    for (int level : {6, 9, -3}) {
        // The level is still reported as it was given, 9 stays 9; just the choice of stem falls
        // back to 0.
        Manager().SetMusicLevel(level);
        EXPECT_EQ(Music().GetTargetStem(), 0) << level;
        EXPECT_EQ(Manager().GetMusicLevel(), level);
    }
    Manager().SetMusicLevel(0);

    // On the base stem only the plain sync leaves it.
    Manager().SwitchToBaseStem();
    // This sync does nothing while the base stem is the target, so music taken down to the base
    // stays there through a mode change.
    Manager().SyncMusicLevelIfLayered();
    EXPECT_EQ(Music().GetTargetStem(), 0);
    Manager().SyncMusicLevel();
    EXPECT_EQ(Music().GetTargetStem(), 4);

    // The drop to the base stem needs exactly one active player.
    Manager().DropMusicToBase();
    EXPECT_EQ(Music().GetTargetStem(), 4);
    DeactivatePlayer(1);
    Manager().DropMusicToBase();
    EXPECT_EQ(Music().GetTargetStem(), 0);
}

TEST_F(LevelMusicTest, TheRetroStemOfTheLevelWaitsPausedAtItsStart) {
    // In world 5 each stem covers five levels, level / 5 + 1: level 7 gives 1 + 1 = 2 and level 19
    // gives 3 + 1 = 4. In world 6 level 0 still has stem 4 and the later levels tried have stem 5.
    const struct {
        int world;
        int level;
        int stem;
    } cases[] = {{5, 0, 1}, {5, 4, 1}, {5, 7, 2}, {5, 10, 3}, {5, 15, 4}, {5, 19, 4}, {6, 0, 4}, {6, 1, 5}, {6, 9, 5}};
    for (const auto& c : cases) {
        EnterLevel(c.world, c.level);
        Begin();
        Manager().SetLevelMusicHold(false);
        StepToBar();
        // Lets the stems run on, so that position 0 further down can come from nothing but a
        // rewind.
        Step(20);
        Music().SwitchStem(2);
        Manager().CueRetroStem();
        // The base stem is the target while the level's own stem waits, cued but paused.
        EXPECT_EQ(Music().GetTargetStem(), 0) << c.world << "/" << c.level;
        for (int s = 1; s < 6; ++s) {
            const SoundCue& cue = Stem(s).cue;
            if (s == c.stem) {
                EXPECT_EQ(cue.GetState(), kSoundCuePlaying) << c.world << "/" << c.level;
                EXPECT_TRUE(cue.IsPaused());
                EXPECT_EQ(SoundInstance(cue.GetEvent().GetHandle()).positionMs, 0) << "from its start";
            }
        }
        Manager().StopLevelMusic();
    }
}

TEST_F(LevelMusicTest, FadesPauseAndResumeReachEveryStemAndTheAmbience) {
    Begin();
    Manager().SetLevelMusicHold(false);
    StepToBar();
    Step();
    // With a duration the fade is just set up, so the test reads its goal and length; with 0 the
    // volume must be at 0 in the same call.
    Manager().FadeOutMusic(1.0f);
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(Stem(s).fade.to, 0.0f) << s;
        EXPECT_EQ(Stem(s).fade.duration, 1.0f) << s;
    }
    Manager().FadeOutMusic(0.0f);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Stem(s).fade.current, 0.0f) << s;

    Manager().PauseAll();
    EXPECT_TRUE(Manager().GetAmbienceStem().cue.IsPaused());
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(Stem(s).cue.IsPaused()) << s;
    Manager().ResumeAll();
    EXPECT_FALSE(Manager().GetAmbienceStem().cue.IsPaused());
    for (int s = 0; s < 6; ++s) EXPECT_FALSE(Stem(s).cue.IsPaused()) << s;

    // Unlike a pause this cannot be resumed: the cues are done and the ambience has lost its
    // event.
    SoundManager::StopAll();
    EXPECT_EQ(Manager().GetAmbienceStem().event, -1) << "a stop of all ends the ambience";
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Stem(s).cue.GetState(), kSoundCueDone) << s;
}

TEST_F(LevelMusicTest, TheBeatLoopStartsAtTheNextBarFadesAndStopsAtExactlyZero) {
    Begin();
    Step(30);
    // The time left to the next bar. If the last bar began at 3.0 s, a bar lasts 1.5 s and the
    // clock stands at 3.5 s, this is 1.5 + 3.0 - 3.5 = 1.0 s.
    const double toBar = Clock().GetSecondsPerBar() + Clock().GetLastBarTime() - Clock().GetElapsedTime();
    Manager().StartBeatLoop();
    SoundCue& loop = Manager().GetBeatLoop();
    const float half = Clock().GetSecondsPerBeat() / 2.0f;
    const float volume = Manager().GetLevelVolume(18);
    ASSERT_TRUE(Manager().IsBeatLoopActive());
    EXPECT_NEAR(SoundInstance(loop.GetEvent().GetHandle()).positionMs, toBar * 1000.0, 1.0);
    EXPECT_EQ(loop.GetVolume().from, 0.0f);
    EXPECT_EQ(loop.GetVolume().to, volume);
    EXPECT_EQ(loop.GetVolume().duration, half);
    // Rounded up, so the half-beat fade has surely ended when the volume is read.
    Step(static_cast<int>(std::ceil(half / kSoundStep)));
    EXPECT_FLOAT_EQ(loop.GetVolume().current, volume);
    EXPECT_TRUE(Sounds(&loop));

    // A soft stop: one beat down, stopped at the update that reads exactly 0.
    Manager().StopBeatLoop(false);
    EXPECT_TRUE(Manager().IsBeatLoopFading());
    EXPECT_EQ(loop.GetVolume().duration, Clock().GetSecondsPerBeat());
    Step(5);
    // Started again during the fade: the same instance comes back up.
    const AudioEventHandle handle = loop.GetEvent().GetHandle();
    Manager().StartBeatLoop();
    EXPECT_FALSE(Manager().IsBeatLoopFading());
    EXPECT_EQ(loop.GetEvent().GetHandle(), handle);
    EXPECT_EQ(loop.GetVolume().to, volume);
    EXPECT_EQ(loop.GetVolume().duration, half);
    Step(30);
    EXPECT_FLOAT_EQ(loop.GetVolume().current, volume);

    Manager().StopBeatLoop(false);
    int steps = 0;
    // The loop stays active as long as its fade is above 0. The limit of 100 steps ends the test
    // if it never gets there.
    while (Manager().IsBeatLoopActive() && steps < 100) {
        EXPECT_GT(loop.GetEffectiveVolume(), 0.0f) << "active only while above 0";
        Step();
        ++steps;
    }
    EXPECT_EQ(loop.GetVolume().current, 0.0f);
    EXPECT_EQ(loop.GetState(), kSoundCueDone);
    // The small amount taken off absorbs rounding in the division: a quotient of 24.0001 that
    // should be 24 would otherwise round up to 25.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(Clock().GetSecondsPerBeat() / kSoundStep - 1e-3f)));
    // Long enough for a replay at the end of the loop to show, were it still active.
    Step(120);
    EXPECT_EQ(loop.GetState(), kSoundCueDone) << "it stays off";

    // A stop now, and the stop if playing.
    Manager().StartBeatLoop();
    Manager().StopBeatLoop(true);
    EXPECT_FALSE(Manager().IsBeatLoopActive());
    EXPECT_EQ(loop.GetState(), kSoundCueDone);
    Manager().StartBeatLoop();
    Step();
    // Ends the loop at once, with no fade, as the immediate stop above does.
    Manager().StopBeatLoopIfPlaying();
    EXPECT_FALSE(Manager().IsBeatLoopActive());
    EXPECT_FALSE(Sounds(&loop));
}

TEST_F(LevelMusicTest, TheBeatLoopReplaysAtItsEndAndComesBackAfterAStopOfAllUnlessTheLevelMusicStops) {
    Begin();
    Manager().StartBeatLoop();
    SoundCue& loop = Manager().GetBeatLoop();
    int replays = 0;
    int32_t last = SoundInstance(loop.GetEvent().GetHandle()).positionMs;
    for (int i = 0; i < 300; ++i) {
        Step();
        const int32_t position = SoundInstance(loop.GetEvent().GetHandle()).positionMs;
        // The position runs forwards while the loop plays, so a smaller value means that it began
        // again.
        if (position < last) ++replays;
        last = position;
    }
    EXPECT_GE(replays, 2) << "a bar long, it plays again at each end";
    EXPECT_TRUE(Sounds(&loop));

    // A stop of all fades the loop, but it is still active: it plays again.
    SoundManager::StopAll();
    Step(10);
    EXPECT_TRUE(Manager().IsBeatLoopActive());
    EXPECT_EQ(loop.GetState(), kSoundCuePlaying);
    EXPECT_TRUE(Sounds(&loop));

    // With the level music stopped in the same step it stays off.
    SoundManager::StopAll();
    // Stopping the level music clears the active flag, so the steps that follow find nothing to
    // start again.
    Manager().StopLevelMusic();
    Step(10);
    EXPECT_FALSE(Manager().IsBeatLoopActive());
    EXPECT_FALSE(Sounds(&loop));
}

TEST_F(LevelMusicTest, AFixedStepRunOfTheDemoLevelPlaysItsStemsAndNotesOfTheSoundingChord) {
    // The chord expected on each beat from the first bar of the layers: four beats to a chord,
    // then over again after 16.
    const int32_t sequence[] = {0, 0, 0, 0, 3, 3, 3, 3, 1, 1, 1, 1, 2, 2, 2, 2};
    Begin();
    StepToBar();
    Step();
    EXPECT_TRUE(Audible(Stem(0).cue)) << "the base stem from the first bar";
    EXPECT_FLOAT_EQ(SoundInstance(Stem(0).cue.GetEvent().GetHandle()).volume, 0.6f);
    // Two whole bars pass with the hold on, to show that a bar line alone does not bring the
    // layers in.
    for (int bar = 0; bar < 2; ++bar) {
        Step(40);
        for (int s = 1; s < 6; ++s) EXPECT_FALSE(Audible(Stem(s).cue)) << "held: " << s;
        StepToBar();
    }

    // The run begins mid-bar; the layers come in together at the next bar.
    Step(30);
    Manager().SetLevelMusicHold(false);
    // Releasing the hold in the middle of a bar must change nothing yet.
    Step();
    for (int s = 1; s < 6; ++s) EXPECT_FALSE(Audible(Stem(s).cue)) << s;
    StepToBar();
    // Read on the step of the new bar and used as bar 0 when the beats are counted below.
    const uint32_t firstBar = Clock().GetBarCount();
    Step();
    for (int s = 1; s < 6; ++s) EXPECT_TRUE(Audible(Stem(s).cue)) << s;

    // A pick in the middle of each beat plays a note of the chord of that beat.
    int picks = 0;
    while (Clock().GetBarCount() < firstBar + 5) {
        Step();
        // One pick for each beat, eight updates after its tick, well clear of the moment when the
        // chord changes.
        if (Clock().GetUpdatesSinceBeat() != 8) continue;
        // Beats since the layers came in. Bar 2, beat 1 gives 2 * 4 + 1 = 9, whose chord is 1, so
        // the note must lie in 1110 to 1112. Beat 17 wraps to entry 1, chord 0.
        const uint32_t beat = (Clock().GetBarCount() - firstBar) * 4 + Clock().GetBeatIndex();
        const int32_t chord = sequence[beat % 16];
        const int note = Notes().PickNote(0, 0.0f, 0);
        ++picks;
        if (beat == 0) {
            // The note player started over with the layers: no chord until the first beat change.
            EXPECT_EQ(note, -1);
            continue;
        }
        EXPECT_EQ(Notes().GetChord(), chord) << "beat " << beat;
        EXPECT_GE(note, 1100 + 10 * chord) << "beat " << beat;
        EXPECT_LT(note, 1100 + 10 * chord + 3) << "beat " << beat;
        // PickNote answers -1 when it has no note, and that must not reach PlaySound.
        if (note >= 0) {
            EXPECT_TRUE(Sounds(Manager().PlaySound(note, Manager().GetLevelVolume(1))));
        }
    }
    // Five bars of four beats, including the pick on beat 0 that gave no note. A different count
    // would mean beats were skipped and went unchecked.
    EXPECT_EQ(picks, 20);
}

}  // namespace
