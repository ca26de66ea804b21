// The front-end music player, the menu sounds and the menu loop cue, on the
// sound manager and the audio layer, whose instances show what plays: bound,
// paused, position and volume.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/ui/FrameSound.h"
#include "game/ui/MenuMusic.h"
#include "tests/game/sound/SoundManagerFixture.h"

namespace {

// Track indices in registration order.
constexpr int kSplashIntro = 0;
constexpr int kMainMenu = 1;
constexpr int kHub = 2;
constexpr int kWorldIntro = 3;
constexpr int kWorldMap = 4;
// The table of expected tracks in the first test is sized by this, and the loops over it use it as
// their bound.
constexpr int kTrackCount = 10;
// At 60 updates a second a layer lasts 120 steps, an intro 60 and the loop 30. The step counts in
// the tests are worked out from these lengths, so changing one means recounting them.
constexpr int kLayerMs = 2000;
constexpr int kIntroMs = 1000;
constexpr int kLoopMs = 500;

// Filled through RecordRequest once a test installs it as play observer, and emptied in TearDown
// so that requests do not carry over.
std::vector<SoundPlayRequest> g_requests;
void RecordRequest(const SoundPlayRequest& request) { g_requests.push_back(request); }

// Runs the player on the base fixture's sound manager. Nothing is started in advance: a test calls
// StartAndPrime itself, which leaves room for cases without a player. The helpers are static
// because the scenarios are lambdas that capture nothing.
class MenuMusicTest : public SoundManagerTest {
protected:
    // The menus' sounds without group (ready without a bank): the layers of
    // two seconds, the intros of one, the loop of half a second.
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        auto add = [&](SoundId sound, int lengthMs, bool music) {
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, lengthMs, music ? 1 : 4, music ? 2 : 1});
        };
        for (SoundId sound : {183, 184, 186, 188, 189, 190, 191, 192}) add(sound, kLayerMs, true);
        add(185, kIntroMs, true);
        add(187, kIntroMs, true);
        add(167, kLoopMs, true);
        for (SoundId sound : {204, 205, 206}) add(sound, 200, false);
        return project;
    }

    // The base class goes last, so that the player, the loop cue and the menu bank are given up
    // while the manager is still there. The player is stopped under a check because many tests
    // have stopped it already.
    void TearDown() override {
        if (IsMenuMusicActive()) StopMenuMusic();
        StopMenuLoopSound();
        UnloadMenuSounds();
        SoundManager::SetPlayObserver(nullptr);
        g_requests.clear();
        SoundManagerTest::TearDown();
    }

    static MenuMusic& Music() { return GetMenuMusic(); }
    static MenuMusicTrack& Track(int index) { return Music().GetTrack(index); }
    // The view is a snapshot found through the cue's address. It does not follow the instance, so
    // it has to be taken again after each update.
    static AudioInstanceView View(int index) { return InstanceOf(&Track(index).stem.cue); }
    // A layer that runs at volume 0 is playing and not paused, so the volume has to be tested too.
    // The small threshold keeps the last trace of a fade from counting as sound.
    static bool Audible(int index) {
        const AudioInstanceView view = View(index);
        return view.playing && !view.paused && view.volume > 0.01f;
    }
    // The indices come out in ascending order, so a test can compare the result with a literal
    // list. After a stop there are no tracks and the list is empty.
    static std::vector<int> AudibleTracks() {
        std::vector<int> audible;
        for (int i = 0; i < Music().GetTrackCount(); ++i)
            if (Audible(i)) audible.push_back(i);
        return audible;
    }
    // Every layered track plays unpaused at one position.
    static void ExpectLayersInStep() {
        // -1 means that no layer has been seen yet; the first one found sets the position for the
        // rest. The comparison is exact to the millisecond, so a layer started one step late
        // fails.
        int position = -1;
        for (int i = 0; i < Music().GetTrackCount(); ++i) {
            if (!Track(i).layered) continue;
            const AudioInstanceView view = View(i);
            EXPECT_TRUE(view.playing && !view.paused) << "layer " << i;
            if (position < 0) position = view.positionMs;
            EXPECT_EQ(view.positionMs, position) << "layer " << i;
        }
    }
    static void ExpectLayersPaused() {
        for (int i = 0; i < Music().GetTrackCount(); ++i)
            if (Track(i).layered) {
                EXPECT_TRUE(View(i).paused) << "layer " << i;
            }
    }
    // The state is not enough by itself: an intro playing with no track fading out also reports
    // kMenuMusicIdle, but with itself as the current track.
    static void ExpectIdle() {
        EXPECT_EQ(Music().GetState(), kMenuMusicIdle);
        EXPECT_EQ(Music().GetCurrent(), -1);
        EXPECT_EQ(Music().GetOutgoing(), -1);
    }
    // The manager is not updated beside this, because a running player steps the sound layer
    // itself; a second step would move the instances on twice per frame. 60 frames make one
    // second.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) UpdateMenuMusic(kSoundStep);
    }
    // The order matters: starting registers the tracks, and priming then binds the cues of those
    // registered.
    static void StartAndPrime() {
        StartMenuMusic();
        PrimeMenuMusic();
    }
};

// The second round shows that a stop drops the registrations. If it kept them, the next start
// would count 20 tracks instead of 10.
TEST_F(MenuMusicTest, StartRegistersTheTenTracksAgainAfterAStopAndPrimeBindsThemSilentAndPaused) {
    // The position in this table is the track index used everywhere else. Note the end: 192 comes
    // before 191, so they have indices 8 and 9.
    const struct {
        SoundId sound;
        bool layered;
    } expected[kTrackCount] = {{187, false}, {183, true}, {184, true}, {185, false}, {186, true},
                               {188, true},  {189, true}, {190, true}, {192, true},  {191, true}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first start" : "start after a stop");
        StartMenuMusic();
        EXPECT_TRUE(IsMenuMusicActive());
        ExpectIdle();
        EXPECT_EQ(Music().GetPendingIntro(), -1);
        ASSERT_EQ(Music().GetTrackCount(), kTrackCount);
        for (int i = 0; i < kTrackCount; ++i) {
            EXPECT_EQ(Track(i).soundId, expected[i].sound) << i;
            EXPECT_EQ(Track(i).layered, expected[i].layered) << i;
            EXPECT_EQ(Track(i).stem.event, SoundIdToEvent(expected[i].sound)) << i;
            EXPECT_EQ(Track(i).stem.fade.current, 1.0f) << i;
        }
        PrimeMenuMusic();
        for (int i = 0; i < kTrackCount; ++i) {
            const AudioInstanceView view = View(i);
            EXPECT_TRUE(view.paused) << i;
            EXPECT_EQ(view.positionMs, 0) << i;
            // The instance is silent although the stem's fade stood at 1 before priming. The
            // silence of a primed track does not come from its ramp, so a fade of 1 does not mean
            // that it can be heard.
            EXPECT_EQ(view.volume, 0.0f) << i;
        }
        Frames(3);
        EXPECT_TRUE(AudibleTracks().empty()) << "primed tracks stay paused";
        // A track is set playing first, so that the stop is tried on a running player and not just
        // on a primed one.
        PlayMenuMusicTrack(183, 0.0f);
        StopMenuMusic();
        EXPECT_FALSE(IsMenuMusicActive());
        EXPECT_EQ(Music().GetTrackCount(), 0);
        ExpectIdle();
    }
}

// Screens call these in every order; each scenario is a short visit.
TEST_F(MenuMusicTest, Scenarios) {
    const struct {
        const char* label;
        std::function<void()> run;
    } scenarios[] = {
        {"a track starts every layer at once, only itself audible, the intros left paused",
         [] {
             StartAndPrime();
             // A fade of 0 s puts the track at full volume at once. The return value is the
             // track's index, 4 for sound 186.
             EXPECT_EQ(PlayMenuMusicTrack(186, 0.0f), kWorldMap);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Music().GetCurrent(), kWorldMap);
             // A settled track is both current and outgoing: outgoing names the track that a
             // following intro or fade-out would have to silence.
             EXPECT_EQ(Music().GetOutgoing(), kWorldMap);
             Frames(20);
             ExpectLayersInStep();
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kWorldMap});
             EXPECT_EQ(View(kWorldMap).volume, 1.0f);
             EXPECT_TRUE(View(kSplashIntro).paused);
             EXPECT_TRUE(View(kWorldIntro).paused);
         }},
        {"switching in state 1 trades volume over 0.5 s at equal power, both in step",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(183, 0.0f);
             Frames(10);
             SwitchMenuMusic(184);
             EXPECT_EQ(Music().GetCurrent(), kHub);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             // 15 steps are 0.25 s, half of the fade. At equal power both volumes are then near
             // 0.707 and their squares add up to 1; a linear fade would give 0.5 each and a sum of
             // 0.5.
             Frames(15);
             const float out = View(kMainMenu).volume;
             const float in = View(kHub).volume;
             EXPECT_GT(out, 0.2f);
             EXPECT_GT(in, 0.2f);
             EXPECT_NEAR(out * out + in * in, 1.0f, 1e-3f) << "equal power halfway";
             // 31 steps in all, one past the 30 of the fade, so the ramps have surely reached
             // their ends.
             Frames(16);
             ExpectLayersInStep();
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kHub});
             EXPECT_EQ(View(kHub).volume, 1.0f);
         }},
        {"switching to the outgoing track changes nothing",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(183, 0.0f);
             SwitchMenuMusic(184);
             Frames(5);
             // Copies, not references: they keep the ramps as they were 5 steps into the fade. An
             // equal elapsed time afterwards proves that the second switch did not begin the fade
             // again.
             const SoundRamp hub = Track(kHub).stem.fade;
             const SoundRamp main = Track(kMainMenu).stem.fade;
             SwitchMenuMusic(184);
             EXPECT_EQ(Track(kHub).stem.fade.elapsed, hub.elapsed);
             EXPECT_EQ(Track(kHub).stem.fade.to, hub.to);
             EXPECT_EQ(Track(kMainMenu).stem.fade.to, main.to);
             EXPECT_EQ(Music().GetCurrent(), kHub);
         }},
        {"switching while idle starts the layers, the wanted one over 0.5 s, the others silent at once",
         [] {
             StartAndPrime();
             // A newly registered stem has its fade at 1. It is set to 0 by hand so that the
             // switch has a rise to make and the low volume after one step can be checked.
             Track(kHub).stem.fade = SoundRamp::At(0.0f);
             SwitchMenuMusic(184);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Track(kHub).stem.fade.duration, 0.5f);
             EXPECT_EQ(Track(kHub).stem.fade.to, 1.0f);
             for (int i : {kMainMenu, kWorldMap, 5, 9}) EXPECT_EQ(Track(i).stem.fade.current, 0.0f) << i;
             Frames(1);
             ExpectLayersInStep();
             EXPECT_LT(View(kHub).volume, 0.1f);
             Frames(30);
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kHub});
         }},
        {"an intro over a playing track: the track fades out, the layers pause, the next starts in full at its end",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(183, 0.0f);
             Frames(10);
             // 185 is the intro to play now, 186 the track to follow it. The follower does not
             // show as current until the intro has ended.
             PlayMenuMusicIntro(185, 186);
             EXPECT_EQ(Music().GetState(), kMenuMusicIntro);
             EXPECT_EQ(Music().GetCurrent(), kWorldIntro);
             EXPECT_EQ(Music().GetOutgoing(), kMainMenu);
             Frames(15);
             EXPECT_TRUE(Audible(kWorldIntro));
             EXPECT_TRUE(Audible(kMainMenu)) << "still fading out";
             Frames(16);
             // Idle here means that the old track has finished fading, not that there is silence:
             // the intro is still the current track and can be heard.
             EXPECT_EQ(Music().GetState(), kMenuMusicIdle);
             EXPECT_EQ(Music().GetOutgoing(), -1);
             EXPECT_EQ(Music().GetCurrent(), kWorldIntro);
             ExpectLayersPaused();
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kWorldIntro});
             // The intro lasts a second from its start.
             Frames(30);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Music().GetCurrent(), kWorldMap);
             EXPECT_EQ(Music().GetPendingIntro(), -1);
             Frames(1);
             ExpectLayersInStep();
             // The layers had run for at least 25 steps, over 400 ms, before they were paused. A
             // position below 100 ms therefore shows a new start and not a resume.
             EXPECT_LT(View(kMainMenu).positionMs, 100) << "the layers started again together";
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kWorldMap});
             EXPECT_EQ(View(kWorldMap).volume, 1.0f);
         }},
        {"the splash intro from idle re-primes the layers and hands over to the main menu",
         [] {
             StartAndPrime();
             PlayMenuMusicIntro(187, 183);
             EXPECT_EQ(Music().GetCurrent(), kSplashIntro);
             // With no track to fade out there is no kMenuMusicIntro phase; the state stays idle
             // while the splash intro plays.
             EXPECT_EQ(Music().GetState(), kMenuMusicIdle);
             Frames(30);
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kSplashIntro});
             ExpectLayersPaused();
             Frames(31);
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kMainMenu});
             ExpectLayersInStep();
         }},
        {"a fade-out over 0 s silences the track at once; the next update stops every cue, idle",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(183, 0.0f);
             Frames(5);
             FadeOutMenuMusic(0.0f);
             EXPECT_EQ(Track(kMainMenu).stem.fade.current, 0.0f);
             // The ramp is already at its end, yet the cues are not stopped by the call itself.
             // That is left to the next update, which also resets the state and the indices.
             EXPECT_EQ(Music().GetState(), kMenuMusicFadingOut);
             Frames(1);
             ExpectIdle();
             for (int i = 0; i < kTrackCount; ++i) EXPECT_FALSE(View(i).playing) << i;
         }},
        {"a fade-out over time keeps playing until the track is silent",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(184, 0.0f);
             FadeOutMenuMusic(1.0f);
             // 50 of the 60 steps of the fade, so a sixth of it is left and the track can still be
             // heard. The 12 steps below carry it past the end.
             Frames(50);
             EXPECT_EQ(Music().GetState(), kMenuMusicFadingOut);
             EXPECT_TRUE(Audible(kHub));
             Frames(12);
             ExpectIdle();
             EXPECT_TRUE(AudibleTracks().empty());
         }},
        {"a fade-out during an intro without an outgoing track stops every cue; the next track then starts in full",
         [] {
             StartAndPrime();
             PlayMenuMusicIntro(185, 186);
             Frames(5);
             FadeOutMenuMusic(1.0f);
             // One update is enough in spite of the 1 s asked for, since no outgoing track has to
             // become silent first. Stopping the cues also ends the intro, and that end starts its
             // follower 186 in the same update.
             Frames(1);
             EXPECT_EQ(Music().GetPendingIntro(), -1);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Music().GetCurrent(), kWorldMap);
             Frames(1);
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kWorldMap});
         }},
        {"the layers restart together when less than 1.5 updates of them remain",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(183, 0.0f);
             // 118 steps leave 33 ms, more than 1.5 steps; the 119th leaves 17 ms.
             Frames(118);
             EXPECT_GT(View(kMainMenu).positionMs, 1950);
             Frames(1);
             ExpectLayersInStep();
             // The restart happens within the update that finds too little left: 119 steps leave
             // 17 ms, below the limit of 25 ms, and the position is back at 0 before the layers
             // run out.
             EXPECT_EQ(View(kMainMenu).positionMs, 0);
             // One more second shows that the layers also stay together after the restart, not
             // just at the moment of it.
             Frames(60);
             ExpectLayersInStep();
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kMainMenu});
         }},
        {"the level maps of worlds 3 and 4 take 192 and 191",
         [] {
             StartAndPrime();
             EXPECT_EQ(PlayMenuMusicTrack(192, 0.0f), 8);
             SwitchMenuMusic(191);
             EXPECT_EQ(Music().GetCurrent(), 9);
         }},
        {"without a started player: a switch leaves no track audible, and later fades and switches touch none",
         [] {
             // No StartAndPrime here, so no track is registered and each lookup fails. The state
             // still changes to playing, which means that callers cannot take the state as proof
             // of a current track.
             SwitchMenuMusic(184);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Music().GetCurrent(), -1);
             SwitchMenuMusic(183);
             FadeOutMenuMusic(0.5f);
             PlayMenuMusicIntro(185, 186);
             EXPECT_EQ(Music().GetCurrent(), -1);
             EXPECT_EQ(Music().GetPendingIntro(), -1);
             UpdateMenuMusic(kSoundStep);
             EXPECT_FALSE(IsMenuMusicActive());
         }},
        {"a fade-out before any track played touches no track",
         [] {
             StartAndPrime();
             FadeOutMenuMusic(0.0f);
             // The state changes even without a track to fade; the ramps checked below keep their
             // 1.
             EXPECT_EQ(Music().GetState(), kMenuMusicFadingOut);
             for (int i = 0; i < kTrackCount; ++i) EXPECT_EQ(Track(i).stem.fade.current, 1.0f) << i;
             Frames(1);
             ExpectIdle();
             // The player must remain usable after such a fade-out: the intro still starts
             // although the cues were stopped in between.
             PlayMenuMusicIntro(185, 186);
             Frames(1);
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kWorldIntro});
         }},
        {"an unregistered sound id changes nothing",
         [] {
             StartAndPrime();
             PlayMenuMusicTrack(183, 0.0f);
             Frames(5);
             // No track is registered for sound 10. The lookup has to fail before anything is
             // changed, or the playing track would fade out with nothing to replace it.
             SwitchMenuMusic(10);
             EXPECT_EQ(PlayMenuMusicTrack(10, 0.0f), -1);
             EXPECT_EQ(Music().GetCurrent(), kMainMenu);
             EXPECT_EQ(Music().GetOutgoing(), kMainMenu);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Track(kMainMenu).stem.fade.to, 1.0f);
             // 5 steps are 83 ms, while restarted layers would stand at 0.
             EXPECT_GT(View(kMainMenu).positionMs, 50) << "the layers were not restarted";
             // An unknown intro cancels the whole request: its follower 186 is registered but is
             // not started either.
             PlayMenuMusicIntro(10, 186);
             EXPECT_EQ(Music().GetState(), kMenuMusicPlaying);
             EXPECT_EQ(Music().GetCurrent(), kMainMenu);
             Frames(30);
             EXPECT_EQ(AudibleTracks(), std::vector<int>{kMainMenu});
         }},
    };
    // Stopping the player after each scenario drops its tracks, so the next one begins without a
    // player, as the scenario without a start needs. That scenario leaves nothing to stop, hence
    // the check.
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        scenario.run();
        if (IsMenuMusicActive()) StopMenuMusic();
    }
}

TEST_F(MenuMusicTest, MenuSoundsLoadOnceAndTheInterfaceSoundsPlayAtOnceInFull) {
    EXPECT_FALSE(AreMenuSoundsRequested());
    LoadMenuSounds();
    EXPECT_TRUE(AreMenuSoundsRequested());
    // A group counts as loaded as soon as its bank exists, before the bytes have come in. Code
    // that needs the sounds themselves has to ask AreMenuSoundsLoaded, which turns true after the
    // loads are pumped.
    EXPECT_TRUE(IsSoundGroupLoaded(6));
    EXPECT_FALSE(AreMenuSoundsLoaded()) << "the bank's bytes have not arrived";
    // The pointer is kept to compare it after the second call: a bank loaded again would replace
    // this one.
    SoundBankResource* bank = Sound().banks[6];
    LoadMenuSounds();
    EXPECT_EQ(Sound().banks[6], bank) << "loaded once";
    PumpLoads();
    EXPECT_TRUE(AreMenuSoundsLoaded());
    UnloadMenuSounds();
    EXPECT_FALSE(AreMenuSoundsRequested());
    EXPECT_FALSE(IsSoundGroupLoaded(6));
    EXPECT_FALSE(AreMenuSoundsLoaded());
    // A second unload has to be harmless, as TearDown unloads once more whatever the test has
    // done.
    UnloadMenuSounds();
    EXPECT_FALSE(AreMenuSoundsRequested());

    SoundManager::SetPlayObserver(&RecordRequest);
    PlayMenuAcceptSound();
    PlayMenuBackSound();
    PlayMenuMoveSound();
    const SoundId sounds[] = {204, 205, 206};
    // An assertion and not an expectation, since the loop below indexes three requests.
    ASSERT_EQ(g_requests.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_requests[i].eventIndex, SoundIdToEvent(sounds[i])) << i;
        EXPECT_EQ(g_requests[i].volume, 1.0f) << i;
        EXPECT_EQ(g_requests[i].timing, SoundTiming::kNow) << i;
    }
    // The requests show what was asked for; the instances counted here show that the three sounds
    // really play side by side.
    int sounding = 0;
    for (const AudioInstanceView& view : AudioTestInstances())
        if (view.eventId >= SoundIdToEvent(204) && view.eventId <= SoundIdToEvent(206) && view.playing && !view.paused)
            ++sounding;
    EXPECT_EQ(sounding, 3) << "none waits for a beat";
}

TEST_F(MenuMusicTest, TheLoopCueLoopsUntilFadedOverTwoGameBeatsOrStopped) {
    SoundCue& cue = GetMenuLoopCue();
    // The manager steps first, so that the loop's update sees the new position. No menu music runs
    // in this test, so the manager has to be stepped here.
    auto update = [](int steps) {
        for (int i = 0; i < steps; ++i) {
            Manager().Update(kSoundStep);
            UpdateMenuLoopSound(kSoundStep);
        }
    };
    // Before any start an update plays nothing.
    update(3);
    EXPECT_NE(cue.GetState(), kSoundCuePlaying);

    StartMenuLoopSound();
    EXPECT_EQ(cue.GetVolume().current, 1.0f);
    EXPECT_EQ(InstanceOf(&cue).eventId, SoundIdToEvent(167));
    // 28 steps leave 33 ms of the half second, the 29th 17 ms: less than 1.5 steps.
    update(28);
    EXPECT_GT(InstanceOf(&cue).positionMs, 450);
    update(1);
    EXPECT_EQ(InstanceOf(&cue).positionMs, 0);
    EXPECT_TRUE(Sounds(&cue));
    // 100 steps are over three lengths of the loop, so several restarts lie in between.
    update(100);
    EXPECT_TRUE(Sounds(&cue)) << "it keeps looping";

    const struct {
        const char* label;
        std::function<void()> end;
    } ends[] = {{"faded out", [] { FadeOutMenuLoopSound(); }}, {"stopped", [] { StopMenuLoopSound(); }}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.label);
        StartMenuLoopSound();
        // Ended with less than 1.5 steps of it left.
        update(28);
        // The manager steps without the loop's own update. The cue stands at 483 ms of 500, where
        // that update would start it again, and it is ended at just this point.
        Manager().Update(kSoundStep);
        end.end();
        // Holds for the faded round alone; a stopped cue has no ramp to check.
        if (cue.GetState() == kSoundCueFadingOut) {
            EXPECT_FLOAT_EQ(cue.GetVolume().duration, 2.0f * Clock().GetSecondsPerBeat());
            // Two beats in 0.75 s make 0.375 s a beat, or 160 beats a minute. The fixed number
            // beside the computed one catches a change of the clock's tempo.
            EXPECT_FLOAT_EQ(cue.GetVolume().duration, 0.75f);
        }
        // Past several ends of the loop, it never plays again.
        bool restarted = false;
        // 120 steps are 2 s, four lengths of the loop and well past the fade. The state is
        // gathered at each step, because a short restart could be over again by the end.
        for (int i = 0; i < 120; ++i) {
            update(1);
            restarted = restarted || cue.GetState() == kSoundCuePlaying;
        }
        EXPECT_FALSE(restarted);
        EXPECT_EQ(cue.GetState(), kSoundCueDone);
        EXPECT_FALSE(Sounds(&cue));
    }
}

// The sound layer steps once a frame: through the menu music, a screen's
// steps or the frame update, never two of them.
TEST_F(MenuMusicTest, TheSoundLayerStepsOnceAFrame) {
    const struct {
        const char* label;
        MenuId screen;
        bool music;
        int byFrame;  // layer steps by the frame update
        int bySteps;  // by two fixed steps of a screen that updates the sound itself
    } cases[] = {
        {"main menu with its music", kMenuMainMenu, true, 1, 0},
        {"title screen, no music: its steps", kMenuTitle, false, 0, 2},
        {"autosave screen with the music still on: the music's", kMenuAutosaveNotification, true, 1, 0},
        {"options over the paused level, no music: the frame", kMenuOptions, false, 1, 0},
        {"leaderboards over the paused level, no music", kMenuLeaderboards, false, 1, 0},
        {"the in-game screen steps it even with the music on", kMenuGame, true, 0, 2},
        {"the in-game screen", kMenuGame, false, 0, 2},
    };
    // Counts the layer steps in the journal and then empties it, so that each call reports just
    // what happened since the one before.
    auto layerSteps = [] {
        int steps = 0;
        for (const AudioJournalEntry& entry : AudioTestJournal())
            if (entry.call == AudioCall::kSystemStep) ++steps;
        AudioTestClearJournal();
        return steps;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.music) StartAndPrime();
        // Switched on after the player has been primed, so that the setup does not count as steps.
        AudioTestSetJournal(true);
        AudioTestClearJournal();
        UpdateFrameSound(c.screen, kSoundStep);
        EXPECT_EQ(layerSteps(), c.byFrame);
        // The flag has to agree with the count: it says whether the frame update has already
        // stepped the sound for this frame.
        EXPECT_EQ(IsSoundUpdatedByFrame(), c.byFrame == 1);
        // Two fixed steps falling into one frame. None of them may step the layer if the frame has
        // done so, which gives 0; otherwise each does, which gives 2. Screens whose steps leave
        // the sound alone skip this and also count 0.
        if (DoStepsUpdateSound(c.screen)) {
            UpdateSoundInStep(kSoundStep);
            UpdateSoundInStep(kSoundStep);
        }
        EXPECT_EQ(layerSteps(), c.bySteps);
        AudioTestSetJournal(false);
        if (IsMenuMusicActive()) StopMenuMusic();
    }
}

}  // namespace
