#pragma once
// The main menu (id 3, "Menus/MainMenuAlt.qzmenu"): a column of buttons
// (play, options, leaderboards, statistics, rewards, quit), a preview that
// cycles over the worlds the player has unlocked, and the front-end music.
// A chosen button plays the outro and then leaves for its screen; options
// and leaderboards are pushed over the menu, which is rebuilt from its intro
// when they are popped. It also hears the error popup's answers and hands
// them to the storage follow-up. Reads the save game; writes nothing. Main
// thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "engine/platform/PlatformServicesListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuAnimation;
class MenuResource;

constexpr const char* kMainMenuFile = "Menus/MainMenuAlt.qzmenu";

// The button event codes the menu acts on.
constexpr int32_t kMainMenuPlay = 5;
constexpr int32_t kMainMenuRewards = 19;
constexpr int32_t kMainMenuOptions = 22;
constexpr int32_t kMainMenuLeaderboards = 24;
constexpr int32_t kMainMenuIgnored = 25;
constexpr int32_t kMainMenuStats = 27;
constexpr int32_t kMainMenuQuit = 30;

// Question 7: that needs online play; switch to it? Notice 8: online play is
// barred by parental control.
constexpr int kQuestionGoOnline = 7;
constexpr int kNoticeOnlineBarred = 8;

enum MainMenuState : int32_t {
    kMainMenuIntro = 0,
    kMainMenuIdle = 1,
    kMainMenuConnected = 5,  // acts on the button chosen before signing in
    kMainMenuLeaving = 6,
};

class MainMenuAltScreen : public MenuScreen, public MenuListener, public PlatformServicesListener {
public:
    MainMenuAltScreen() : MenuScreen(kMenuMainMenu) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~MainMenuAltScreen() override = default;

    // The quit request (RequestQuit by default, null puts it back), and
    // whether the user was seen online (never by default).
    static void SetQuitRequester(void (*requester)(int32_t exitCode));
    static void SetUserOnlineSource(bool (*source)());

    void Init() override {}
    void Shutdown() override {}
    // The menu file in the menu pool, then the menu sounds when nobody asked for them yet.
    void Load() override;
    void Start() override;
    void Stop() override;
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection; nothing in the small view.
    void RenderOverlay(bool smallView) override;
    void OnCovered() override { Stop(); }
    void OnResumed() override { Start(); }
    void OnNoticeClosed(int id) override;
    void OnQuestionAccepted(int id) override;
    void OnQuestionDeclined(int id) override;
    // Idle only: Space and Return fire the focused button; other keys go to the menu.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // A button's code: a code of the table plays the outro, and the screen
    // leaves once it has ended; 3 (back), 25 and any other code do nothing.
    void OnMenuEvent(int32_t code, Widget* widget);
    void OnMenuFocusMoved(Widget* from, Widget* to);
    void OnSignedIn();
    void OnSignInFailed(int32_t allowed);

    // MenuListener.
    void OnEvent(int32_t code, Widget* widget) override { OnMenuEvent(code, widget); }
    void OnFocusMoved(Widget* from, Widget* to) override { OnMenuFocusMoved(from, to); }
    // PlatformServicesListener.
    void OnConnected() override { OnSignedIn(); }
    void OnConnectFailed(int32_t allowed) override { OnSignInFailed(allowed); }

    MainMenuState GetState() const { return m_state; }
    int32_t GetPendingEvent() const { return m_pendingEvent; }
    bool AreWorldsPending() const { return m_worldsPending; }
    int GetLastPreviewWorld() const { return m_lastPreviewWorld; }
    int GetPreviewWorld() const { return m_previewWorld; }
    MenuAnimation* GetPreviewAnimation() const { return m_previewAnimation; }
    Menu* GetMenu() const { return m_menu; }

private:
    void RefreshPreview();
    void ShowWorldPreview(int world);
    void ShowWorldPicture(int shown);
    void NextPreview();
    void Leave();
    void ShowButtonPrompts(bool keyboard);
    void EndConnecting();

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    MainMenuState m_state = kMainMenuIntro;
    int32_t m_pendingEvent = 0;
    bool m_worldsPending = false;
    int m_lastPreviewWorld = 0;
    int m_previewWorld = 0;
    MenuAnimation* m_previewAnimation = nullptr;
};
