#pragma once
// The level results screen (id 8, "Menus/ChallengeEnd1P.qzmenu"): tallies
// player 0's finished run - the base score, then gold, pluses, treasure, key
// and perfect, each counted up with ticks while the score grows by that
// part's bonus - then lets the player continue or retry, plays the outro and
// moves on. It writes nothing: the level's completion recorded the result.
// Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuAnimation;
class MenuResource;

enum ResultsStep : int32_t {
    kResultsIntro = 0,
    kResultsPause = 1,
    kResultsScore = 2,
    kResultsGold = 3,
    kResultsPluses = 4,
    kResultsTreasure = 5,
    kResultsKey = 6,
    kResultsPerfect = 7,
    kResultsChoice = 8,
    kResultsOutro = 9,
};

enum ResultsChoice : int32_t {
    kResultsContinue = 0,
    kResultsRetry = 1,
};

// The pause between two counting steps (seconds).
constexpr float kResultsPauseTime = 0.5f;
// The rumble of the perfect step comes 22 updates after it starts.
constexpr float kResultsPerfectRumbleDelay = 22.0f / 60.0f;
// The perfect+ sound waits for this frame of its animation.
constexpr float kResultsPerfectPlusSoundFrame = 23.0f;

class ChallengeEnd1PScreen : public MenuScreen, public MenuListener {
public:
    ChallengeEnd1PScreen() : MenuScreen(kMenuLevelResults) {}
    ~ChallengeEnd1PScreen() override;

    // Loads the menu file, kept until Shutdown.
    void Init() override;
    void Shutdown() override;
    // Loads sound group 27 unless it is held already.
    void Load() override;
    // Lays the rows out for player 0's run and starts the intro. Without
    // the menu file (Init not run) an empty menu stands in: every widget
    // and animation counts as missing.
    void Start() override;
    void Stop() override;
    // Releases sound group 27, whoever loaded it.
    void Unload() override;
    // The sound and the menu loop cue; unless the error popup holds the
    // input, the menu, the tally and the perfect+ sound.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Accept (Return, Space) or J skips the tally while it counts; in the
    // choice accept continues, J retries, other keys go to the menu.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboardActive) override;

    // The menu's button events are not used.
    void OnEvent(int32_t, Widget*) override {}

    // The counting step after the finished one whose condition holds for
    // player 0's run, else Choice.
    static ResultsStep NextStep(ResultsStep finished);

    ResultsStep GetStep() const { return m_step; }
    ResultsChoice GetChoice() const { return m_choice; }
    int32_t GetCount(int player) const { return m_count[player]; }
    int32_t GetStepSize(int player) const { return m_stepSize[player]; }
    int32_t GetTarget(int player) const { return m_target[player]; }
    int32_t GetShownScore() const { return m_shownScore; }
    int32_t GetTickIndex() const { return m_tickIndex; }
    int32_t GetGoldTotal() const { return m_goldTotal; }
    int32_t GetPlusTotal() const { return m_plusTotal; }
    float GetPauseTime() const { return m_pauseTime; }
    bool IsSkipping() const { return m_skip; }
    bool OwnsSoundGroup() const { return m_ownsSoundGroup; }
    Menu* GetMenu() const { return m_menu; }
    // The step sequence runs without a menu file in tests.
    void SetStep(ResultsStep step);

private:
    void UpdateTally(float dt);
    void UpdateCount(int player);
    void ShowGoldCount(int player, int32_t count);
    void ShowPlusCount(int player, int32_t count);
    void ShowRowCount(const char* slash, const char* num, const char* total, int32_t count, int32_t all);
    void ShowScore(int player, int32_t score);
    void ShowButtonPrompts(bool keyboardActive);
    void Leave();
    bool CanSkip() const;
    void Continue();
    void Retry();
    // Accept and alt 1 of a key or a pad event; other input goes to the menu.
    bool OnInput(bool accept, bool alt1, bool padEvent, const InputEvent& event);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    ResultsStep m_step = kResultsIntro;
    ResultsChoice m_choice = kResultsContinue;
    int32_t m_count[4] = {};
    int32_t m_stepSize[4] = {};
    int32_t m_target[4] = {};
    int32_t m_tickIndex = 0;  // kept from one visit to the next
    bool m_skip = false;
    uint8_t m_dimColour[4] = {165, 165, 165, 255};
    uint8_t m_fullColour[4] = {255, 255, 255, 255};
    int32_t m_goldTotal = 0;
    int32_t m_plusTotal = 0;
    int32_t m_stepStartScore = 0;
    int32_t m_shownScore = 0;
    ResultsStep m_nextStep = kResultsChoice;
    float m_pauseTime = 0.0f;
    bool m_ownsSoundGroup = false;
    MenuAnimation* m_perfectPlusAnimation = nullptr;
    bool m_left = false;  // the switch has been asked for this visit
};
