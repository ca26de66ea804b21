#pragma once
// The options screen (id 11, "Menus/Options.qzmenu"), pushed by the main
// menu and by the pause overlay: one menu with three pages, the options
// page (how to play, controls, settings, credits), the how-to-play page
// with four sub-pages and the controls page. A page change plays the old
// page's outro and starts the new page's intro on the next beat of the
// front-end beat clock, so the menu moves with the menu music. It pushes the
// settings and credits screens and pops itself on back. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"
#include "game/zavuzi/clock/BeatListener.h"

class Menu;
class MenuResource;

constexpr const char* kOptionsMenuFile = "Menus/Options.qzmenu";

// The button event codes of the options page.
constexpr int32_t kOptionsHowToPlay = 26;
constexpr int32_t kOptionsControls = 32;
constexpr int32_t kOptionsSettings = 31;
constexpr int32_t kOptionsCredits = 23;
// The sound of a turned how-to-play sub-page.
constexpr int kOptionsPageTurnSound = 202;
constexpr int kHowToPageCount = 4;

enum OptionsPage : int32_t {
    kOptionsPageOptions = 0,
    kOptionsPageHowToPlay = 1,
    kOptionsPageControls = 2,
};

// What follows the running outro.
enum OptionsAction : int32_t {
    kOptionsToOptionsPage = 0,  // on the next beat
    kOptionsToHowToPlay = 1,    // on the next beat
    kOptionsToControls = 2,     // on the next beat
    kOptionsToCredits = 3,      // the music stops, the credits are pushed
    kOptionsToSettings = 4,
    kOptionsLeave = 5,  // pops this screen
};

enum OptionsState : int32_t {
    kOptionsIntro = 0,
    kOptionsActive = 1,
    kOptionsWaitingForBeat = 2,
    kOptionsOutro = 3,
};

class OptionsScreen : public MenuScreen, public MenuListener, public BeatListener {
public:
    OptionsScreen() : MenuScreen(kMenuOptions) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~OptionsScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    // The menu file in the menu pool.
    void Load() override;
    // The options page from its intro ("introQuick" back from the settings
    // or credits screen), the options music, and the beat listener.
    void Start() override;
    // Deletes the menu and leaves the front-end beat clock.
    void Stop() override;
    void Unload() override;
    // Intro until no animation plays, then active; at the outro's end the
    // pending action: a push, the pop, or waiting for the next beat.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection; nothing in the small view.
    void RenderOverlay(bool smallView) override;
    void OnCovered() override { Stop(); }
    void OnResumed() override { Start(); }
    // Only while active (false otherwise): back leaves the page, Q and E
    // (the pad's section previous and next) turn the how-to-play sub-pages;
    // the rest goes to the menu (Space as Return).
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // BeatListener: the next page's intro while waiting for the beat.
    void OnTick(uint32_t count) override;
    // MenuListener. Only while active: the codes of the options page there,
    // back (3) on the other pages.
    void OnEvent(int32_t code, Widget* widget) override;
    // On the options page while active: the highlight follows the focus.
    void OnFocusMoved(Widget* from, Widget* to) override;

    OptionsPage GetPage() const { return m_page; }
    OptionsAction GetPendingAction() const { return m_pendingAction; }
    OptionsState GetState() const { return m_screenState; }
    // 1..4 on the how-to-play page.
    int GetHowToPage() const { return m_howToPage; }
    Menu* GetMenu() const { return m_menu; }

private:
    void BeginOutro(OptionsAction action);
    void ShowHowToPage(int page);
    void TurnHowToPage(int step);
    void HideOtherHighlights();
    void ShowButtonPrompts(bool keyboard);
    const char* GetPageName() const;
    void PlayPageAnimation(const char* prefix, bool looped);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    OptionsPage m_page = kOptionsPageOptions;
    OptionsAction m_pendingAction = kOptionsToOptionsPage;
    OptionsState m_screenState = kOptionsIntro;
    int m_howToPage = 0;
};
