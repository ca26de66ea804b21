#pragma once
// The in-game screen (id 7), on which a level is played: it makes the
// level's physics world and rails, has the current world start its
// challenge, starts the players, drives the level's fixed steps and the
// sound manager, decides when the level has ended and which screen follows,
// and carries out the retro transition to a level of world 5 or 6 and back
// to the level map. It embeds the pause overlay. It draws the shadow pass,
// each active player's view of the level and the 2D overlay
// (GameScreen_Draw.cpp). Main thread only.

#include "engine/core/CountdownTimer.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/ScreenFade.h"
#include "game/zavuzi/clock/BeatListener.h"

class GameDrawServices;
class GameScreen;
class GameScreenServices;
class MenuResource;

enum RetroTransitionState : int32_t {
    kRetroNone = 0,           // a level of worlds 0 to 4 is played normally
    kRetroIntro = 1,          // a cartridge was taken: the transition plays over the frozen level
    kRetroSwitching = 2,      // the screen is being restarted on the retro level
    kRetroInRetro = 3,        // a retro level is played
    kRetroShowingResult = 4,  // the retro level was won or lost; the HUD shows it
};

// Counts the game beat clock's beats from the level's start and has the
// level-start banner play its outro on the ninth.
class GameScreenBeatListener : public BeatListener {
public:
    explicit GameScreenBeatListener(GameScreen* owner) : m_owner(owner) {}
    void OnTick(uint32_t count) override;

private:
    GameScreen* m_owner;
};

class GameScreen : public MenuScreen {
public:
    GameScreen();

    // The services the screen uses; null for the program's own.
    void SetServices(GameScreenServices* services);
    // What the drawing uses; null for the program's own.
    void SetDrawServices(GameDrawServices* services);

    bool WantsDepthOfField() override;
    // Reads "Gameplay/tune.data" into the tuned variables, once, before any
    // level (a missing or damaged file is fatal), and requests the retro
    // transition's menu.
    void Init() override;
    void Shutdown() override;
    void Load() override;
    // Also waits for the retro transition's menu.
    bool IsLoaded() override;
    void Start() override;
    void Stop() override;
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float time) override;
    // The level light's shadow map from player 0's camera (not in the retro
    // worlds, nor without the environment's shadow light).
    void RenderShadows() override;
    // Each active player's view into its viewport; nothing in the retro worlds.
    void RenderScene() override;
    // The players' popups in their viewports, then the 2D overlay; in the
    // retro worlds player 0's single 16:9 view first, in the game viewport.
    void RenderOverlay(bool smallView) override;
    // The background, environment and level passes of a player's view.
    void RenderPlayerView(int player, float aspect);
    // One 2D scene over the player's viewport holding its popups.
    void RenderPlayerPopups(int player);
    void DrawPlayerPopups(int player);
    // Separators, race markers and countdown, the retro transition or the
    // HUD, the pause overlay, the fade and the developer read-out.
    void DrawGameOverlay();
    // The game runs while the pause overlay is closed.
    bool IsGameRunning() override { return !m_pauseMenu.IsOpen(); }
    // Only the pause overlay pushes screens: the pushed one draws alone, and
    // the overlay comes back with its quick intro.
    void OnCovered() override;
    void OnResumed() override;
    // While the overlay is open the input is its own; else the players'.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    bool OnPadButtonUp(const InputEvent& event) override;
    // A pad pulled opens the overlay as a pause press would.
    void OnPadDisconnected(const InputEvent& event) override;

    // The window lost the focus for the first time: the overlay opens when it
    // can and player 0 has not finished the level.
    void PauseOnFocusLost();
    // The application goes to sleep: the same, at once.
    void PauseOnSleep();
    bool IsPauseOpen() const { return m_pauseMenu.IsOpen(); }
    PauseMenu& GetPauseMenu() { return m_pauseMenu; }
    // The level completion's notices for what follows the level: the world's
    // special level completed for the first time, a character unlocked.
    void SetKeyPalacePending() { m_keyPalacePending = true; }
    void SetCharacterUnlockPending() { m_characterUnlockPending = true; }
    bool IsKeyPalacePending() const { return m_keyPalacePending; }
    bool IsCharacterUnlockPending() const { return m_characterUnlockPending; }
    // Leaves the level for level 0..19 of retro world 5 or 6; anything else
    // is ignored.
    void StartRetroTransition(int world, int level);
    // The retro level a transition under way goes to; false when none is.
    bool GetRetroTransition(int* world, int* level) const;
    // The level-end beat: the current world's level is complete.
    void CompleteLevelNow();
    // The pause overlay's restart: the whole level again from its start.
    void RestartLevel();
    // True while the transition plays, restarts the screen or shows its result.
    bool IsRetroTransitionBusy() const;
    MenuResource* GetRetroTransitionResource();

    int32_t GetRetroState() const { return m_retroState; }
    uint32_t GetBeatCount() const { return m_beatCount; }
    float GetLevelEndRemaining() const { return m_levelEndTimer.GetRemaining(); }
    const ScreenFade& GetFade() const { return m_fade; }
    ScreenFade& GetFade() { return m_fade; }

private:
    friend class GameScreenBeatListener;

    GameScreenServices& Services();
    GameDrawServices& DrawServices();
    bool IsCurrentWorldRetro();
    // Opens the overlay when it is closed and can open, and player 0 has
    // not finished.
    void PauseIfPlaying();
    // True when it asked for a screen switch.
    bool UpdateLevelEnd();
    // The last of every step that is not cut short: the overlay, then the
    // developer plot.
    void EndStep(float dt);
    void SetLevelEndTimer();

    GameScreenServices* m_services = nullptr;
    GameDrawServices* m_drawServices = nullptr;
    ScreenFade m_fade;
    PauseMenu m_pauseMenu;
    CountdownTimer m_levelEndTimer;
    GameScreenBeatListener m_beatListener;
    uint32_t m_beatCount = 0;
    bool m_keyPalacePending = false;
    bool m_characterUnlockPending = false;
    int32_t m_retroState = kRetroNone;
    int32_t m_retroWorld = -1;
    int32_t m_retroLevel = -1;
    int32_t m_returnWorld = -1;
    int32_t m_returnLevel = -1;
    int32_t m_savedCharacter = 0;
    int32_t m_savedCostume = 0;
    bool m_retroWon = false;
};
