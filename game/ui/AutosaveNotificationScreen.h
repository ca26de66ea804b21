#pragma once
// The autosave notice (id 20, "Menus/AutosaveNotification.qzmenu"), shown at
// every start after the splash: the game saves by itself (the nested menus
// loop their "save" icon). The prompt comes one update after the intro;
// only accept leaves, with the move sound and the outro; then the front-end
// music stops and the opening cutscene, loaded from the start of this
// screen, follows. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

enum AutosaveNoticeState : int32_t {
    kNoticeIntro = 0,
    kNoticeIdle = 1,
    kNoticePrompt = 2,
    kNoticeOutro = 3,
};

class AutosaveNotificationScreen : public MenuScreen, public MenuListener {
public:
    AutosaveNotificationScreen() : MenuScreen(kMenuAutosaveNotification) {}
    ~AutosaveNotificationScreen() override;

    void Init() override {}
    void Shutdown() override {}
    // The menu file unless held (it is loaded at start-up too).
    void Load() override;
    bool IsLoaded() override;
    // The menu, its "save" icons looped, the intro, the prompts; the
    // opening cutscene chosen and its loading begun.
    void Start() override;
    void Stop() override;
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // While the prompt shows: accept leaves (handled); other input goes to
    // the menu, whose back event is ignored. At other times nothing is handled.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    Menu* GetMenu() const { return m_menu; }
    AutosaveNoticeState GetState() const { return static_cast<AutosaveNoticeState>(m_state); }

private:
    void Enter(int32_t state);
    void Leave();
    void ShowPrompts(bool keyboard);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_state = kNoticeIntro;
    float m_idleTime = 0.0f;  // seconds left in the idle state
};
