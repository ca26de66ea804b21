// The in-game screen over stand-in services that record every call: the
// order of its operations, the screen that follows a level and the wait
// before it, the retro transition there and back, the banner's beat, focus
// loss, and the screen's own state across a visit.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/GameDrawServices.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"

namespace {
constexpr float kStep = 1.0f / 60.0f;

// Actions are noted and queries are not, so the exact lists show what the screen did and not what
// it asked. Setters also write their value back, because the screen reads the world, level and
// character again later.
class RecordingServices : public GameScreenServices {
public:
    std::vector<std::string> calls;

    // What the stand-ins answer.
    int world = 0;
    int level = 3;
    int character = 2;
    int costume = 1;
    // Character 5 is the one the retro levels use. Character 2 is the default above, so by default
    // it can be given back on leaving.
    std::set<int> available = {0, 1, 2, 5};
    int lives = 3;
    bool playerFinished = false;
    bool playerActive = true;
    bool levelComplete = false;
    bool raceFinished = false;
    bool atTarget = false;
    bool focusLost = false;
    bool menuReady = true;
    bool menuBuilt = false;
    // Counted down by UpdateRetroMenu; zero means that the animations have stopped, which is also
    // the state before an intro was started.
    int introSteps = 0;  // steps the retro intro plays
    bool resultDone = false;
    // Held without ownership, so that the tests can send beats to the screen by hand; null while
    // nobody listens.
    BeatListener* listener = nullptr;

    // The calls of one kind only, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        // The match is by prefix, so "UpdateSound" collects both its kinds and "SwitchTo" all
        // targets. "UpdatePlayers" does not pick up "UpdatePlayerEffects", because the texts part
        // at the s.
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
        return out;
    }
    // Needs the complete text with its numbers: "LoadWorldSounds" alone would not be found,
    // "LoadWorldSounds 0" would.
    bool Has(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    int GetWorld() override { return world; }
    void SetWorld(int w) override {
        Note("SetWorld " + std::to_string(w));
        world = w;
    }
    int GetLevel() override { return level; }
    void SetLevel(int l) override {
        Note("SetLevel " + std::to_string(l));
        level = l;
    }
    int GetCharacter() override { return character; }
    int GetCostume() override { return costume; }
    void SetCharacter(int c, int cos) override {
        Note("SetCharacter " + std::to_string(c) + " " + std::to_string(cos));
        character = c;
        costume = cos;
    }
    bool IsCharacterAvailable(int c) override { return available.count(c) != 0; }
    int GetLives() override { return lives; }
    bool IsPlayerFinished() override { return playerFinished; }
    bool IsAnyPlayerActive() override { return playerActive; }
    // Setting the flag makes a later load find a player signed in, so a second sign-in would be a
    // mistake of the screen.
    void SignInFirstPlayer() override {
        Note("SignInFirstPlayer");
        playerActive = true;
    }

    void LoadWorldSounds(int w) override { Note("LoadWorldSounds " + std::to_string(w)); }
    void UnloadWorldSounds(int w) override { Note("UnloadWorldSounds " + std::to_string(w)); }
    void PrepareFirstStem() override { Note("PrepareFirstStem"); }
    void CreateChallenge() override { Note("CreateChallenge"); }
    void StartChallenge() override { Note("StartChallenge"); }
    void EndChallenge() override { Note("EndChallenge"); }
    void StepChallenge(float) override { Note("StepChallenge"); }
    void UpdateChallenge(float) override { Note("UpdateChallenge"); }
    void FinishChallenge() override { Note("FinishChallenge"); }
    bool IsLevelComplete() override { return levelComplete; }
    // The flag stays set until a test clears it, which lets the screen see on its next step that
    // the level is complete.
    void CompleteLevel() override {
        Note("CompleteLevel");
        levelComplete = true;
    }
    void GetStart(float* x, float* y) override {
        *x = 4.0f;
        *y = 1.0f;
    }
    void CreatePhysicsWorld() override { Note("CreatePhysicsWorld"); }
    void DestroyPhysicsWorld() override { Note("DestroyPhysicsWorld"); }
    void CreateRailList() override { Note("CreateRailList"); }
    void DestroyRailList() override { Note("DestroyRailList"); }
    void ResetRunRecords() override { Note("ResetRunRecords"); }
    void ResetRaceState() override { Note("ResetRaceState"); }
    // The position is noted in whole numbers, so the start of GetStart reads "4 1". The last word
    // tells a fresh start from a restart.
    void ResetPlayers(float x, float y, bool restart) override {
        Note("ResetPlayers " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) +
             (restart ? " restart" : " start"));
    }
    void StartRunIns() override { Note("StartRunIns"); }
    void LayOutPlayerTrails() override { Note("LayOutPlayerTrails"); }
    void SpawnDueBeats() override { Note("SpawnDueBeats"); }
    void UpdatePlayers(float) override { Note("UpdatePlayers"); }
    void UpdatePlayerEffects(float) override { Note("UpdatePlayerEffects"); }
    bool IsRaceFinished() override { return raceFinished; }
    bool IsAnyPlayerAtTheTargetOrMissed() override { return atTarget; }
    void AddBeatListener(BeatListener* l) override {
        Note("AddBeatListener");
        listener = l;
    }
    // Clears the pointer just when the given listener is the current one; removing another leaves
    // it in place.
    void RemoveBeatListener(BeatListener* l) override {
        Note("RemoveBeatListener");
        if (listener == l) listener = nullptr;
    }
    void UpdateBeatClock(float) override { Note("UpdateBeatClock"); }
    void RestartBeatClock() override { Note("RestartBeatClock"); }
    // The exact step is not noted, only whether it was 0: that is how a held sound differs from a
    // running one while the game is paused.
    void UpdateSound(float dt) override { Note(dt == 0.0f ? "UpdateSound 0" : "UpdateSound dt"); }
    void StopAllSounds() override { Note("StopAllSounds"); }
    void FadeOutMusic(float) override { Note("FadeOutMusic"); }
    void StopLevelMusic() override { Note("StopLevelMusic"); }
    void FadeOutSounds(int frames) override { Note("FadeOutSounds " + std::to_string(frames)); }
    void PlaySound(int id, float) override { Note("PlaySound " + std::to_string(id)); }
    void CueRetroStem() override { Note("CueRetroStem"); }
    void RestartLevelMusic() override { Note("RestartLevelMusic"); }
    void LoadHud() override { Note("LoadHud"); }
    void UnloadHud() override { Note("UnloadHud"); }
    void StartHud() override { Note("StartHud"); }
    void StopHud() override { Note("StopHud"); }
    void RestartHud() override { Note("RestartHud"); }
    void UpdateHud(float) override { Note("UpdateHud"); }
    void PlayStartOutro() override { Note("PlayStartOutro"); }
    void ShowRetroResult(bool won) override { Note(won ? "ShowRetroResult won" : "ShowRetroResult lost"); }
    bool IsRetroResultDone() override { return resultDone; }
    void MarkLevelCompleted(int w, int l) override {
        Note("MarkLevelCompleted " + std::to_string(w) + "-" + std::to_string(l));
    }
    void UnlockLevel(int w, int l) override { Note("UnlockLevel " + std::to_string(w) + "-" + std::to_string(l)); }
    void SwitchTo(MenuId id) override { Note("SwitchTo " + std::to_string(id)); }
    void NoteKeyUnlocked() override { Note("NoteKeyUnlocked"); }
    bool IsFocusLost() override { return focusLost; }
    void LoadTuning() override { Note("LoadTuning"); }
    void RequestRetroMenu() override { Note("RequestRetroMenu"); }
    void ReleaseRetroMenu() override { Note("ReleaseRetroMenu"); }
    bool IsRetroMenuReady() override { return menuReady; }
    void BuildRetroMenu() override {
        Note("BuildRetroMenu");
        menuBuilt = true;
    }
    void DeleteRetroMenu() override {
        Note("DeleteRetroMenu");
        menuBuilt = false;
    }
    bool HasRetroMenu() override { return menuBuilt; }
    // Twenty updates of the menu bring the count to zero. The twentieth step therefore sees the
    // animations stopped, and the tests expect the switch in exactly that step.
    void PlayRetroIntro() override {
        Note("PlayRetroIntro");
        introSteps = 20;
    }
    void UpdateRetroMenu(float) override {
        Note("UpdateRetroMenu");
        if (introSteps > 0) --introSteps;
    }
    bool AreRetroAnimationsStopped() override { return introSteps == 0; }
    void CreateDebugPlot() override { Note("CreateDebugPlot"); }
    void UpdateDebugPlot() override { Note("UpdateDebugPlot"); }
    void DestroyDebugPlot() override { Note("DestroyDebugPlot"); }
    void SetOverlayCameraOrthographic() override { Note("SetOverlayCameraOrthographic"); }
    void UpdateEffectPools(float) override { Note("UpdateEffectPools"); }
    void ClearEffectPools() override { Note("ClearEffectPools"); }
    void ReleaseShadowMap() override { Note("ReleaseShadowMap"); }
    void SetDepthOfFieldFocus() override { Note("SetDepthOfFieldFocus"); }

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

// Init is run for each test but Load and Start are not, because many tests change the services
// first and then begin the visit themselves. The services are taken away again in TearDown, before
// the members are destroyed.
class GameScreenTest : public testing::Test {
protected:
    void SetUp() override {
        m_screen.SetServices(&m_services);
        m_screen.SetDrawServices(&m_draw);
        m_screen.GetPauseMenu().SetServices(&m_pauseServices);
        m_screen.Init();
    }
    void TearDown() override {
        m_screen.SetServices(nullptr);
        m_screen.SetDrawServices(nullptr);
        m_screen.GetPauseMenu().SetServices(nullptr);
    }

    // A visit begins as the screen stack begins one.
    void Visit() {
        // Load has to come first, and IsLoaded must agree before Start. The step of 0 then lets
        // the screen react to the services' answers without using up any waiting time. A failed
        // ASSERT here leaves this helper but not the test that called it.
        m_screen.Load();
        ASSERT_TRUE(m_screen.IsLoaded());
        m_screen.Start();
        m_screen.Update(0.0f);
        m_screen.PostUpdate(0.0f);
    }
    // Stop goes before Unload: the running level is taken down first and what was loaded for it
    // afterwards.
    void Leave() {
        m_screen.Stop();
        m_screen.Unload();
    }
    // Fixed steps, each drawn (a fade ends when it is seen).
    void Steps(int count) {
        // Update, PostUpdate and the drawing belong together in one step. Without the drawing a
        // fade would not reach its end, and the tests that wait for a switch would run into their
        // limits.
        for (int i = 0; i < count; ++i) {
            m_screen.Update(kStep);
            m_screen.PostUpdate(kStep);
            m_screen.RenderOverlay(false);
        }
    }
    // Steps until the level has faded in (the overlay opens only then).
    void FadeIn() {
        // The limit of 100 steps keeps a fade that does not end from hanging the test; the
        // assertion then reports it.
        for (int i = 0; i < 100 && m_screen.GetFade().GetMode() != kFadeSteady; ++i) Steps(1);
        ASSERT_EQ(m_screen.GetFade().GetMode(), kFadeSteady);
    }
    // Steps until the screen asks for a switch; the steps it took, -1 after limit.
    int StepsToSwitch(int limit) {
        // The count of switches is taken before each step, so earlier switches in the list do not
        // matter. The result counts from 1: a switch in the very next step gives 1.
        for (int i = 1; i <= limit; ++i) {
            size_t before = m_services.Only("SwitchTo").size();
            Steps(1);
            if (m_services.Only("SwitchTo").size() > before) return i;
        }
        return -1;
    }

    RecordingServices m_services;
    // Draws nothing; the fade notes its end.
    GameDrawServices m_draw;
    // The overlay without a menu file, pausing nothing.
    PauseMenuServices m_pauseServices;
    GameScreen m_screen;
};
}  // namespace

TEST_F(GameScreenTest, StartStopAndRestartRunTheirStepsInOrder) {
    m_screen.Load();
    // The list has not been cleared since SetUp, so it covers Init as well as Load. The hud comes
    // last, after the challenge has been created.
    EXPECT_EQ(m_services.calls,
              (std::vector<std::string>{"RequestRetroMenu", "LoadTuning", "BuildRetroMenu", "LoadWorldSounds 0",
                                        "PrepareFirstStem", "CreateChallenge", "LoadHud"}));
    m_services.calls.clear();
    m_screen.Start();
    // The physics world and the rail list come before the challenge, and the players are reset to
    // its start before their run-ins, trails and due beats are set up. The beat listener is added
    // last, so no beat reaches the screen while the level is half built.
    EXPECT_EQ(m_services.calls,
              (std::vector<std::string>{"CreatePhysicsWorld", "CreateRailList", "CreateDebugPlot",
                                        "SetOverlayCameraOrthographic", "ResetRunRecords", "StartChallenge", "StartHud",
                                        "ResetRaceState", "ResetPlayers 4 1 start", "StartRunIns", "LayOutPlayerTrails",
                                        "SpawnDueBeats", "AddBeatListener"}));
    EXPECT_EQ(m_screen.GetLevelEndRemaining(), 7.5f);

    m_services.calls.clear();
    Steps(1);
    // Sounds and HUD go first, then the challenge and the players, and then the beat clock. The
    // four calls at the end, from the effect pools to the focus, are missing while the game is
    // paused, as the last test shows.
    EXPECT_EQ(m_services.calls,
              (std::vector<std::string>{"UpdateSound dt", "UpdateHud", "StepChallenge", "UpdatePlayers",
                                        "UpdateBeatClock", "UpdateDebugPlot", "UpdateEffectPools", "UpdateChallenge",
                                        "UpdatePlayerEffects", "SetDepthOfFieldFocus"}));

    m_services.calls.clear();
    // A restart keeps the physics world, the rails and the loaded sounds and sets back what the
    // run has changed. The beat clock goes first, ahead of the challenge and the players.
    m_screen.RestartLevel();
    // The race state goes as at the start: a finish countdown that ran out
    // would end the restarted level at once.
    EXPECT_EQ(m_services.calls, (std::vector<std::string>{"RestartBeatClock", "FinishChallenge", "ResetRaceState",
                                                          "ResetPlayers 4 1 restart", "StartRunIns",
                                                          "LayOutPlayerTrails", "RestartHud", "RestartLevelMusic"}));
    EXPECT_EQ(m_screen.GetFade().GetMode(), kFadeIn);

    m_services.calls.clear();
    Leave();
    // The listener leaves first, so no beat can arrive during the teardown. The plot, the rails
    // and the physics world then go in the reverse of the order in which they were created. No
    // character is set, as character 2 is still available.
    EXPECT_EQ(m_services.calls,
              (std::vector<std::string>{"RemoveBeatListener", "ReleaseShadowMap", "ClearEffectPools", "StopAllSounds",
                                        "EndChallenge", "DestroyDebugPlot", "DestroyRailList", "DestroyPhysicsWorld",
                                        "StopHud", "DeleteRetroMenu", "UnloadWorldSounds 0", "UnloadHud"}));
    EXPECT_EQ(m_services.listener, nullptr);

    m_services.calls.clear();
    // The retro menu's file is released here and not when the visit is left, so it can serve
    // several visits.
    m_screen.Shutdown();
    EXPECT_EQ(m_services.calls, (std::vector<std::string>{"ReleaseRetroMenu"}));
}

TEST_F(GameScreenTest, TheLevelEndWaitsThenFadesAndSwitchesToTheScreenThatFollows) {
    struct Case {
        const char* what;
        int world;
        int level;
        bool keyPalace;
        bool characterUnlock;
        int next;
        // Whether the unlocked key is reported, which goes together with screen 16.
        bool keyNoted;
    } cases[] = {
        {"a boss level always goes to the results", 2, 19, true, true, 8, false},
        {"a key palace level", 1, 7, true, false, 16, true},
        {"a character unlocked", 1, 7, false, true, 17, false},
        {"both: the key wins", 1, 7, true, true, 16, true},
        {"a plain level", 0, 3, false, false, 8, false},
    };
    // All cases run on the same screen, so a pending flag must not survive its visit. The plain
    // level comes last, right after a case that set both flags: a leftover would send it to 16 or
    // 17 instead of 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_services.calls.clear();
        m_services.world = c.world;
        m_services.level = c.level;
        // The previous case completed its level and left the flag set; without this line the next
        // visit would find its level complete from the start.
        m_services.levelComplete = false;
        Visit();
        Steps(100);
        // Both flags are set after the visit has begun and before the level is completed, since
        // the following screen is chosen from them at the end.
        if (c.keyPalace) m_screen.SetKeyPalacePending();
        if (c.characterUnlock) m_screen.SetCharacterUnlockPending();
        m_screen.CompleteLevelNow();
        // 7.5 s of steps, then the fade to black (32 steps of 8).
        int steps = StepsToSwitch(1000);
        // 7.5 s at 60 steps per second are 450 steps, and the fade adds 32, which makes 482. Two
        // more are allowed for rounding in the summed step and for the changes between the stages.
        EXPECT_GE(steps, 450 + 32);
        EXPECT_LE(steps, 450 + 34);
        // One call in spite of several hundred waiting steps: the music's fade is started once and
        // not again in each step.
        EXPECT_EQ(m_services.Only("FadeOutMusic").size(), 1u);
        EXPECT_EQ(m_services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo " + std::to_string(c.next)}));
        EXPECT_EQ(m_services.Has("NoteKeyUnlocked"), c.keyNoted);
        EXPECT_EQ(m_services.Only("MarkLevelCompleted"),
                  (std::vector<std::string>{"MarkLevelCompleted " + std::to_string(c.world) + "-" +
                                            std::to_string(c.level)}));
        Leave();
    }
}

TEST_F(GameScreenTest, ARaceCutShortAtTheTargetWaitsThreeSecondsAndTheWaitStopsWhilePaused) {
    m_services.raceFinished = true;
    m_services.atTarget = true;
    Visit();
    // The zero step inside Visit has already seen the finished race, so the level is complete
    // before any time has passed. That is also why the wait below is exactly 3 and can be compared
    // without a tolerance.
    EXPECT_EQ(m_services.Only("CompleteLevel").size(), 1u);
    EXPECT_EQ(m_screen.GetLevelEndRemaining(), 3.0f);
    // The pause overlay cannot open during the fade-in, so the focus is taken away after it.
    FadeIn();

    // The window loses the focus: paused for as long as it has none; the
    // sounds are stepped with 0 and the wait does not run.
    m_services.focusLost = true;
    Steps(1);
    EXPECT_TRUE(m_screen.IsPauseOpen());
    EXPECT_FALSE(m_screen.IsGameRunning());
    m_services.calls.clear();
    float remaining = m_screen.GetLevelEndRemaining();
    // Five seconds, more than the whole wait of three: if the wait ran on during the pause, the
    // level would have ended in here.
    Steps(300);
    EXPECT_EQ(m_screen.GetLevelEndRemaining(), remaining);
    EXPECT_EQ(m_services.Only("UpdateSound"), std::vector<std::string>(300, "UpdateSound 0"));
    EXPECT_TRUE(m_services.Only("UpdatePlayers").empty());
    // Closed at the end of the next step, and open again in the one after.
    m_screen.GetPauseMenu().Close(true);
    Steps(2);
    EXPECT_TRUE(m_screen.IsPauseOpen()) << "still no focus";
    m_services.focusLost = false;
    m_screen.GetPauseMenu().Close(true);
    // The whole way would be 180 steps of waiting and 32 of fade, 212 together, but the fade-in
    // above has already used part of the wait. The bound of 150 allows for that and still rules
    // out a wait that went on while paused.
    EXPECT_GT(StepsToSwitch(400), 150);
    EXPECT_EQ(m_services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo 8"}));
}

TEST_F(GameScreenTest, TheRetroWorldsWaitThreeSecondsAndHaveNoDepthOfField) {
    m_services.world = 2;
    Visit();
    EXPECT_TRUE(m_screen.WantsDepthOfField());
    Leave();
    m_services.world = 6;
    m_services.level = 0;
    Visit();
    EXPECT_FALSE(m_screen.WantsDepthOfField());
    // The short wait applies to a retro level from its start, without a finished race.
    EXPECT_EQ(m_screen.GetLevelEndRemaining(), 3.0f);
    EXPECT_FALSE(m_services.Has("LoadWorldSounds 6"));
    Leave();
    // No shadow pass ran in the retro world, so no shadow map is given back.
    EXPECT_EQ(m_services.Only("ReleaseShadowMap").size(), 1u);
}

// The screen counts the ticks it gets and ignores the beat number: the second loop starts at 0
// again, and its first tick is still the ninth.
TEST_F(GameScreenTest, TheBannerPlaysItsOutroOnTheNinthBeatOnceAndNotInTheRetroWorlds) {
    for (int world : {0, 5}) {
        SCOPED_TRACE(world);
        m_services.world = world;
        m_services.calls.clear();
        Visit();
        ASSERT_NE(m_services.listener, nullptr);
        // Eight ticks, one short of the outro.
        for (uint32_t beat = 0; beat < 8; ++beat) m_services.listener->OnTick(beat);
        EXPECT_TRUE(m_services.Only("PlayStartOutro").empty());
        for (uint32_t beat = 0; beat < 20; ++beat) m_services.listener->OnTick(beat);
        EXPECT_EQ(m_services.Only("PlayStartOutro").size(), world == 0 ? 1u : 0u);
        // The counter stops at 9 although 28 ticks have arrived, so the outro cannot come a second
        // time. It counts in the retro world too, where only the outro is left out.
        EXPECT_EQ(m_screen.GetBeatCount(), 9u);
        // A restart counts again.
        m_screen.RestartLevel();
        for (uint32_t beat = 0; beat < 9; ++beat) m_services.listener->OnTick(beat);
        EXPECT_EQ(m_services.Only("PlayStartOutro").size(), world == 0 ? 2u : 0u);
        Leave();
    }
}

TEST_F(GameScreenTest, ACartridgeWarpsToTheRetroLevelAndAWinMarksTheLevelItWasTakenIn) {
    m_services.world = 1;
    m_services.level = 4;
    Visit();
    Steps(10);
    m_services.calls.clear();
    // Worlds 4 and 7 lie just outside the retro worlds 5 and 6, and level 20 just after the last
    // level, 19. Such a request is dropped before anything is called, so the list stays empty and
    // no transition begins.
    for (int bad : {4, 7}) m_screen.StartRetroTransition(bad, 3);
    m_screen.StartRetroTransition(5, 20);
    EXPECT_TRUE(m_services.calls.empty());
    EXPECT_FALSE(m_screen.IsRetroTransitionBusy());

    m_screen.StartRetroTransition(5, 3);
    // The level is unlocked at once, before the intro has played, and the level's music and sounds
    // are ended as the intro begins.
    EXPECT_EQ(m_services.calls, (std::vector<std::string>{"PlayRetroIntro", "StopLevelMusic", "FadeOutSounds 0",
                                                          "PlaySound 33", "UnlockLevel 5-3"}));
    EXPECT_TRUE(m_screen.IsRetroTransitionBusy());
    // The level stands still while the intro plays, and cannot be paused.
    m_services.calls.clear();
    m_screen.PauseOnFocusLost();
    EXPECT_FALSE(m_screen.IsPauseOpen());
    int steps = StepsToSwitch(100);
    // Exactly the 20 steps of the intro: this switch has no fade to black in front of it.
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(m_services.Only("UpdatePlayers").empty());
    EXPECT_EQ(m_services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo 7"}));

    // The stack restarts the screen on the retro level with character 5.
    Leave();
    m_services.calls.clear();
    // World, level and character are set while the visit begins. The costume drops from 1 to 0
    // along with the change of character.
    Visit();
    EXPECT_EQ(m_services.world, 5);
    EXPECT_EQ(m_services.level, 3);
    EXPECT_EQ(m_services.character, 5);
    EXPECT_EQ(m_services.costume, 0);
    EXPECT_EQ(m_screen.GetRetroState(), kRetroInRetro);
    EXPECT_FALSE(m_services.Has("LoadWorldSounds 5"));

    // Won: the level of the cartridge is marked, the result shows, then the level map.
    m_screen.CompleteLevelNow();
    // 180 steps for the three seconds and five more for rounding. The result is not done yet, so
    // the screen has to stay in the result state.
    Steps(3 * 60 + 5);
    // The level credited is 1-4, where the cartridge was taken, not the retro level 5-3 that was
    // just won.
    EXPECT_EQ(m_services.Only("MarkLevelCompleted"), (std::vector<std::string>{"MarkLevelCompleted 1-4"}));
    EXPECT_EQ(m_services.Only("ShowRetroResult"), (std::vector<std::string>{"ShowRetroResult won"}));
    EXPECT_EQ(m_screen.GetRetroState(), kRetroShowingResult);
    EXPECT_TRUE(m_services.Only("SwitchTo").empty()) << "not before the result is done";
    m_services.resultDone = true;
    // The switch comes in the first step after the result is done, again without a fade.
    EXPECT_EQ(StepsToSwitch(2), 1);
    EXPECT_EQ(m_services.Only("SwitchTo").back(), "SwitchTo 5");
    EXPECT_EQ(m_services.Only("FadeOutMusic").size(), 0u);

    // Leaving the retro level gives player 0 the character from before.
    Leave();
    // The screen kept character 2 with costume 1 over both visits and gives the pair back, because
    // 2 is among the available ones.
    EXPECT_EQ(m_services.character, 2);
    EXPECT_EQ(m_services.costume, 1);
}

TEST_F(GameScreenTest, ALostRetroLevelMarksNothingAndOneFromTheMapHasNoReturnLevel) {
    struct Case {
        const char* what;
        bool won;
    } cases[] = {{"lost", false}, {"won", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Chosen on the level map.
        m_services = RecordingServices();
        m_services.world = 6;
        m_services.level = 2;
        // Character 2, who is playing before the visit, is missing from this set. That has no
        // effect until the level is left and the earlier character should return.
        m_services.available = {0, 1, 5};
        Visit();
        EXPECT_EQ(m_services.character, 5);
        EXPECT_EQ(m_screen.GetRetroState(), kRetroInRetro);
        if (c.won) {
            m_screen.CompleteLevelNow();
        } else {
            // Without lives the retro level counts as lost; it then takes the same wait and the
            // same result screen as a win.
            m_services.lives = 0;
        }
        Steps(3 * 60 + 5);
        EXPECT_EQ(m_services.Only("ShowRetroResult"),
                  (std::vector<std::string>{c.won ? "ShowRetroResult won" : "ShowRetroResult lost"}));
        // The stem and sound 53 belong to the lost result alone; a win shows its result without
        // them.
        EXPECT_EQ(m_services.Has("CueRetroStem"), !c.won);
        EXPECT_EQ(m_services.Has("PlaySound 53"), !c.won);
        // Empty in the won case too: the level was not reached through a cartridge, so there is no
        // level to credit.
        EXPECT_TRUE(m_services.Only("MarkLevelCompleted").empty());
        m_services.resultDone = true;
        StepsToSwitch(2);
        EXPECT_EQ(m_services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo 5"}));
        // The character from before is not available any more: character 0.
        Leave();
        EXPECT_EQ(m_services.character, 0);
        EXPECT_EQ(m_services.costume, 0);
    }
}

// In both rounds the level is simply entered and left. With character 2 available nothing changes;
// without it both values become 0, so a costume is not carried over to another character.
TEST_F(GameScreenTest, LeavingAMainWorldLevelKeepsAnAvailableCharacterAndReplacesAnother) {
    for (bool available : {true, false}) {
        m_services.character = 2;
        m_services.costume = 1;
        m_services.available = available ? std::set<int>{0, 2} : std::set<int>{0};
        Visit();
        Leave();
        EXPECT_EQ(m_services.character, available ? 2 : 0);
        EXPECT_EQ(m_services.costume, available ? 1 : 0);
    }
}

TEST_F(GameScreenTest, AFirstScreenWithoutAWorldTakesTheFirstLevelAndWaitsForTheRetroMenu) {
    // A world and level of -1 mean that nothing has been chosen yet; loading turns them into 0 and
    // 0.
    m_services.world = -1;
    m_services.level = -1;
    m_services.playerActive = false;
    m_services.menuReady = false;
    m_screen.Load();
    EXPECT_EQ(m_services.world, 0);
    EXPECT_EQ(m_services.level, 0);
    EXPECT_EQ(m_services.Only("SignInFirstPlayer").size(), 1u) << "nobody was signed in";
    // The visit is left without having been started, which the screen has to accept.
    Leave();
    m_services.calls.clear();
    // Load returns although the menu's file is not there yet. The screen then reports itself as
    // not loaded, and IsLoaded asks again each time, so it turns true without a second Load.
    m_screen.Load();
    EXPECT_TRUE(m_services.Only("SignInFirstPlayer").empty());
    EXPECT_FALSE(m_services.Has("BuildRetroMenu")) << "its file is not in yet";
    EXPECT_FALSE(m_screen.IsLoaded());
    m_services.menuReady = true;
    EXPECT_TRUE(m_screen.IsLoaded());
    m_screen.Start();
    // The load could not build the menu, so the start has to make up for it. The single call below
    // shows that it is built in one of the two places and not in both.
    EXPECT_TRUE(m_services.menuBuilt);
    EXPECT_EQ(m_services.Only("BuildRetroMenu").size(), 1u);
    m_screen.StartRetroTransition(5, 0);
    EXPECT_EQ(StepsToSwitch(100), 20) << "the intro plays from the menu built at the start";
}

TEST_F(GameScreenTest, FocusLossAndSleepPauseOnlyWhilePlayerZeroPlays) {
    Visit();
    FadeIn();
    // Player 0 has finished, so neither kind of pause may open the overlay. The fade-in is over by
    // now and cannot be the reason for the refusal.
    m_services.playerFinished = true;
    m_screen.PauseOnFocusLost();
    m_screen.PauseOnSleep();
    EXPECT_FALSE(m_screen.IsPauseOpen());
    m_services.playerFinished = false;
    m_screen.PauseOnSleep();
    EXPECT_TRUE(m_screen.IsPauseOpen());
    m_services.calls.clear();
    Steps(1);
    // Paused: the sounds held, the developer plot still stepped; no effect
    // or focus moves in the frame.
    EXPECT_EQ(m_services.calls, (std::vector<std::string>{"UpdateSound 0", "UpdateDebugPlot"}));
    m_screen.GetPauseMenu().Close(true);
    // The overlay closes at the end of this step; until then it still counts as open, and the next
    // check would prove nothing.
    Steps(1);
    // The services still report the focus as present: calling this directly is enough to open the
    // overlay.
    m_screen.PauseOnFocusLost();
    EXPECT_TRUE(m_screen.IsPauseOpen());
}
