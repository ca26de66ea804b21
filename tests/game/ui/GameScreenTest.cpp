// The in-game screen over stand-in services that record every call: the
// order of its operations, the screen that follows a level and the wait
// before it, the retro transition there and back, the banner's beat, focus
// loss, and the screen's own state across a visit.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"

namespace {
constexpr float kStep = 1.0f / 60.0f;

class RecordingServices : public GameScreenServices {
public:
    std::vector<std::string> calls;

    // What the stand-ins answer.
    int world = 0;
    int level = 3;
    int character = 2;
    int costume = 1;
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
    int introSteps = 0;  // steps the retro intro plays
    bool resultDone = false;
    BeatListener* listener = nullptr;

    // The calls of one kind only, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
        return out;
    }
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
    void ResetPlayers(float x, float y, bool restart) override {
        Note("ResetPlayers " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) +
             (restart ? " restart" : " start"));
    }
    void StartRunIns() override { Note("StartRunIns"); }
    void SpawnDueBeats() override { Note("SpawnDueBeats"); }
    void UpdatePlayers(float) override { Note("UpdatePlayers"); }
    void UpdatePlayerEffects(float) override { Note("UpdatePlayerEffects"); }
    bool IsRaceFinished() override { return raceFinished; }
    bool IsAnyPlayerAtTheTargetOrMissed() override { return atTarget; }
    void AddBeatListener(BeatListener* l) override {
        Note("AddBeatListener");
        listener = l;
    }
    void RemoveBeatListener(BeatListener* l) override {
        Note("RemoveBeatListener");
        if (listener == l) listener = nullptr;
    }
    void UpdateBeatClock(float) override { Note("UpdateBeatClock"); }
    void RestartBeatClock() override { Note("RestartBeatClock"); }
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
    void PlayRetroIntro() override {
        Note("PlayRetroIntro");
        introSteps = 20;
    }
    void UpdateRetroMenu(float) override {
        Note("UpdateRetroMenu");
        if (introSteps > 0) --introSteps;
    }
    bool AreRetroAnimationsStopped() override { return introSteps == 0; }

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

class GameScreenTest : public testing::Test {
protected:
    void SetUp() override {
        screen.SetServices(&services);
        screen.Init();
    }
    void TearDown() override { screen.SetServices(nullptr); }

    // A visit begins as the screen stack begins one.
    void Visit() {
        screen.Load();
        ASSERT_TRUE(screen.IsLoaded());
        screen.Start();
        screen.Update(0.0f);
        screen.PostUpdate(0.0f);
    }
    void Leave() {
        screen.Stop();
        screen.Unload();
    }
    // Fixed steps, each drawn (a fade ends when it is seen).
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            screen.Update(kStep);
            screen.PostUpdate(kStep);
            screen.RenderOverlay(false);
        }
    }
    // Steps until the screen asks for a switch; the steps it took, -1 after limit.
    int StepsToSwitch(int limit) {
        for (int i = 1; i <= limit; ++i) {
            size_t before = services.Only("SwitchTo").size();
            Steps(1);
            if (services.Only("SwitchTo").size() > before) return i;
        }
        return -1;
    }

    RecordingServices services;
    GameScreen screen;
};
}  // namespace

TEST_F(GameScreenTest, StartStopAndRestartRunTheirStepsInOrder) {
    screen.Load();
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"RequestRetroMenu", "LoadTuning", "BuildRetroMenu", "LoadWorldSounds 0",
                                        "PrepareFirstStem", "CreateChallenge", "LoadHud"}));
    services.calls.clear();
    screen.Start();
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"CreatePhysicsWorld", "CreateRailList", "ResetRunRecords", "StartChallenge",
                                        "StartHud", "ResetRaceState", "ResetPlayers 4 1 start", "StartRunIns",
                                        "SpawnDueBeats", "AddBeatListener"}));
    EXPECT_EQ(screen.GetLevelEndRemaining(), 7.5f);

    services.calls.clear();
    Steps(1);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"UpdateSound dt", "UpdateHud", "StepChallenge", "UpdatePlayers",
                                                        "UpdateBeatClock", "UpdateChallenge", "UpdatePlayerEffects"}));

    services.calls.clear();
    screen.RestartLevel();
    // The race state goes as at the start: a finish countdown that ran out
    // would end the restarted level at once.
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"RestartBeatClock", "FinishChallenge", "ResetRaceState",
                                        "ResetPlayers 4 1 restart", "StartRunIns", "RestartHud", "RestartLevelMusic"}));
    EXPECT_EQ(screen.GetFade().GetMode(), kFadeIn);

    services.calls.clear();
    Leave();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"RemoveBeatListener", "StopAllSounds", "EndChallenge",
                                                        "DestroyRailList", "DestroyPhysicsWorld", "StopHud",
                                                        "DeleteRetroMenu", "UnloadWorldSounds 0", "UnloadHud"}));
    EXPECT_EQ(services.listener, nullptr);

    services.calls.clear();
    screen.Shutdown();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"ReleaseRetroMenu"}));
}

TEST_F(GameScreenTest, TheLevelEndWaitsThenFadesAndSwitchesToTheScreenThatFollows) {
    struct Case {
        const char* what;
        int world;
        int level;
        bool keyPalace;
        bool characterUnlock;
        int next;
        bool keyNoted;
    } cases[] = {
        {"a boss level always goes to the results", 2, 19, true, true, 8, false},
        {"a key palace level", 1, 7, true, false, 16, true},
        {"a character unlocked", 1, 7, false, true, 17, false},
        {"both: the key wins", 1, 7, true, true, 16, true},
        {"a plain level", 0, 3, false, false, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.calls.clear();
        services.world = c.world;
        services.level = c.level;
        services.levelComplete = false;
        Visit();
        Steps(100);
        if (c.keyPalace) screen.SetKeyPalacePending();
        if (c.characterUnlock) screen.SetCharacterUnlockPending();
        screen.CompleteLevelNow();
        // 7.5 s of steps, then the fade to black (32 steps of 8).
        int steps = StepsToSwitch(1000);
        EXPECT_GE(steps, 450 + 32);
        EXPECT_LE(steps, 450 + 34);
        EXPECT_EQ(services.Only("FadeOutMusic").size(), 1u);
        EXPECT_EQ(services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo " + std::to_string(c.next)}));
        EXPECT_EQ(services.Has("NoteKeyUnlocked"), c.keyNoted);
        EXPECT_EQ(services.Only("MarkLevelCompleted"),
                  (std::vector<std::string>{"MarkLevelCompleted " + std::to_string(c.world) + "-" +
                                            std::to_string(c.level)}));
        Leave();
    }
}

TEST_F(GameScreenTest, ARaceCutShortAtTheTargetWaitsThreeSecondsAndTheWaitStopsWhilePaused) {
    services.raceFinished = true;
    services.atTarget = true;
    Visit();
    EXPECT_EQ(services.Only("CompleteLevel").size(), 1u);
    EXPECT_EQ(screen.GetLevelEndRemaining(), 3.0f);
    Steps(1);

    // The window loses the focus: paused for as long as it has none; the
    // sounds are stepped with 0 and the wait does not run.
    services.focusLost = true;
    Steps(1);
    EXPECT_TRUE(screen.IsPauseOpen());
    EXPECT_FALSE(screen.IsGameRunning());
    services.calls.clear();
    float remaining = screen.GetLevelEndRemaining();
    Steps(300);
    EXPECT_EQ(screen.GetLevelEndRemaining(), remaining);
    EXPECT_EQ(services.Only("UpdateSound"), std::vector<std::string>(300, "UpdateSound 0"));
    EXPECT_TRUE(services.Only("UpdatePlayers").empty());
    screen.ClosePause();
    Steps(1);
    EXPECT_TRUE(screen.IsPauseOpen()) << "still no focus";
    services.focusLost = false;
    screen.ClosePause();
    EXPECT_GT(StepsToSwitch(400), 150);
    EXPECT_EQ(services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo 8"}));
}

TEST_F(GameScreenTest, TheRetroWorldsWaitThreeSecondsAndHaveNoDepthOfField) {
    services.world = 2;
    Visit();
    EXPECT_TRUE(screen.WantsDepthOfField());
    Leave();
    services.world = 6;
    services.level = 0;
    Visit();
    EXPECT_FALSE(screen.WantsDepthOfField());
    EXPECT_EQ(screen.GetLevelEndRemaining(), 3.0f);
    EXPECT_FALSE(services.Has("LoadWorldSounds 6"));
}

TEST_F(GameScreenTest, TheBannerPlaysItsOutroOnTheNinthBeatOnceAndNotInTheRetroWorlds) {
    for (int world : {0, 5}) {
        SCOPED_TRACE(world);
        services.world = world;
        services.calls.clear();
        Visit();
        ASSERT_NE(services.listener, nullptr);
        for (uint32_t beat = 0; beat < 8; ++beat) services.listener->OnTick(beat);
        EXPECT_TRUE(services.Only("PlayStartOutro").empty());
        for (uint32_t beat = 0; beat < 20; ++beat) services.listener->OnTick(beat);
        EXPECT_EQ(services.Only("PlayStartOutro").size(), world == 0 ? 1u : 0u);
        EXPECT_EQ(screen.GetBeatCount(), 9u);
        // A restart counts again.
        screen.RestartLevel();
        for (uint32_t beat = 0; beat < 9; ++beat) services.listener->OnTick(beat);
        EXPECT_EQ(services.Only("PlayStartOutro").size(), world == 0 ? 2u : 0u);
        Leave();
    }
}

TEST_F(GameScreenTest, ACartridgeWarpsToTheRetroLevelAndAWinMarksTheLevelItWasTakenIn) {
    services.world = 1;
    services.level = 4;
    Visit();
    Steps(10);
    services.calls.clear();
    for (int bad : {4, 7}) screen.StartRetroTransition(bad, 3);
    screen.StartRetroTransition(5, 20);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(screen.IsRetroTransitionBusy());

    screen.StartRetroTransition(5, 3);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"PlayRetroIntro", "StopLevelMusic", "FadeOutSounds 0",
                                                        "PlaySound 33", "UnlockLevel 5-3"}));
    EXPECT_TRUE(screen.IsRetroTransitionBusy());
    // The level stands still while the intro plays, and cannot be paused.
    services.calls.clear();
    screen.PauseOnFocusLost();
    EXPECT_FALSE(screen.IsPauseOpen());
    int steps = StepsToSwitch(100);
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(services.Only("UpdatePlayers").empty());
    EXPECT_EQ(services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo 7"}));

    // The stack restarts the screen on the retro level with character 5.
    Leave();
    services.calls.clear();
    Visit();
    EXPECT_EQ(services.world, 5);
    EXPECT_EQ(services.level, 3);
    EXPECT_EQ(services.character, 5);
    EXPECT_EQ(services.costume, 0);
    EXPECT_EQ(screen.GetRetroState(), kRetroInRetro);
    EXPECT_FALSE(services.Has("LoadWorldSounds 5"));

    // Won: the level of the cartridge is marked, the result shows, then the level map.
    screen.CompleteLevelNow();
    Steps(3 * 60 + 5);
    EXPECT_EQ(services.Only("MarkLevelCompleted"), (std::vector<std::string>{"MarkLevelCompleted 1-4"}));
    EXPECT_EQ(services.Only("ShowRetroResult"), (std::vector<std::string>{"ShowRetroResult won"}));
    EXPECT_EQ(screen.GetRetroState(), kRetroShowingResult);
    EXPECT_TRUE(services.Only("SwitchTo").empty()) << "not before the result is done";
    services.resultDone = true;
    EXPECT_EQ(StepsToSwitch(2), 1);
    EXPECT_EQ(services.Only("SwitchTo").back(), "SwitchTo 5");
    EXPECT_EQ(services.Only("FadeOutMusic").size(), 0u);

    // Leaving the retro level gives player 0 the character from before.
    Leave();
    EXPECT_EQ(services.character, 2);
    EXPECT_EQ(services.costume, 1);
}

TEST_F(GameScreenTest, ALostRetroLevelMarksNothingAndOneFromTheMapHasNoReturnLevel) {
    struct Case {
        const char* what;
        bool won;
    } cases[] = {{"lost", false}, {"won", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Chosen on the level map.
        services = RecordingServices();
        services.world = 6;
        services.level = 2;
        services.available = {0, 1, 5};
        Visit();
        EXPECT_EQ(services.character, 5);
        EXPECT_EQ(screen.GetRetroState(), kRetroInRetro);
        if (c.won) {
            screen.CompleteLevelNow();
        } else {
            services.lives = 0;
        }
        Steps(3 * 60 + 5);
        EXPECT_EQ(services.Only("ShowRetroResult"),
                  (std::vector<std::string>{c.won ? "ShowRetroResult won" : "ShowRetroResult lost"}));
        EXPECT_EQ(services.Has("CueRetroStem"), !c.won);
        EXPECT_EQ(services.Has("PlaySound 53"), !c.won);
        EXPECT_TRUE(services.Only("MarkLevelCompleted").empty());
        services.resultDone = true;
        StepsToSwitch(2);
        EXPECT_EQ(services.Only("SwitchTo"), (std::vector<std::string>{"SwitchTo 5"}));
        // The character from before is not available any more: character 0.
        Leave();
        EXPECT_EQ(services.character, 0);
        EXPECT_EQ(services.costume, 0);
    }
}

TEST_F(GameScreenTest, LeavingAMainWorldLevelKeepsAnAvailableCharacterAndReplacesAnother) {
    for (bool available : {true, false}) {
        services.character = 2;
        services.costume = 1;
        services.available = available ? std::set<int>{0, 2} : std::set<int>{0};
        Visit();
        Leave();
        EXPECT_EQ(services.character, available ? 2 : 0);
        EXPECT_EQ(services.costume, available ? 1 : 0);
    }
}

TEST_F(GameScreenTest, AFirstScreenWithoutAWorldTakesTheFirstLevelAndWaitsForTheRetroMenu) {
    services.world = -1;
    services.level = -1;
    services.playerActive = false;
    services.menuReady = false;
    screen.Load();
    EXPECT_EQ(services.world, 0);
    EXPECT_EQ(services.level, 0);
    EXPECT_EQ(services.Only("SignInFirstPlayer").size(), 1u) << "nobody was signed in";
    Leave();
    services.calls.clear();
    screen.Load();
    EXPECT_TRUE(services.Only("SignInFirstPlayer").empty());
    EXPECT_FALSE(services.Has("BuildRetroMenu")) << "its file is not in yet";
    EXPECT_FALSE(screen.IsLoaded());
    services.menuReady = true;
    EXPECT_TRUE(screen.IsLoaded());
    screen.Start();
    EXPECT_TRUE(services.menuBuilt);
    EXPECT_EQ(services.Only("BuildRetroMenu").size(), 1u);
    screen.StartRetroTransition(5, 0);
    EXPECT_EQ(StepsToSwitch(100), 20) << "the intro plays from the menu built at the start";
}

TEST_F(GameScreenTest, FocusLossAndSleepPauseOnlyWhilePlayerZeroPlays) {
    Visit();
    services.playerFinished = true;
    screen.PauseOnFocusLost();
    screen.PauseOnSleep();
    EXPECT_FALSE(screen.IsPauseOpen());
    services.playerFinished = false;
    screen.PauseOnSleep();
    EXPECT_TRUE(screen.IsPauseOpen());
    services.calls.clear();
    Steps(1);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"UpdateSound 0"}));
    screen.ClosePause();
    screen.PauseOnFocusLost();
    EXPECT_TRUE(screen.IsPauseOpen());
}
