#pragma once
// The brightness screen (id 19, "Menus/BrightnessAdjust.qzmenu"): left and
// right step the picture's brightness by 0.1 with a live preview; accept
// keeps the value in the save data, back (outside boot mode) returns to the
// value on entry. Reached from the splash screen it is in boot mode and
// leads on into the opening (the autosave notice, or the opening cutscene
// when saving is disabled), writing the save game when a value changed;
// from anywhere else it pops back. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

constexpr const char* kBrightnessMenuFile = "Menus/BrightnessAdjust.qzmenu";
// One press of left or right.
constexpr float kBrightnessStep = 0.1f;

enum BrightnessState : int32_t {
    kBrightnessIntro = 0,    // "intro" plays; input is not taken
    kBrightnessActive = 1,   // "idle" loops; the only state that takes input
    kBrightnessLeaving = 2,  // "outro" plays, then a pop or the opening
};

class BrightnessAdjustScreen : public MenuScreen, public MenuListener {
public:
    BrightnessAdjustScreen() : MenuScreen(kMenuBrightness) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~BrightnessAdjustScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    // The menu file inside the menu pool.
    void Load() override;
    // Remembers the entry values, builds the menu and plays "intro"; boot
    // mode when the previous screen is the splash screen, which also picks
    // the opening cutscene and loads its screen ahead.
    void Start() override;
    // In boot mode writes the save game when the brightness or the
    // calibration is no longer nearly equal to its entry value; deletes the menu.
    void Stop() override;
    void Unload() override;
    // The menu, then the state: the intro's end starts "idle", the outro's
    // end pops the screen or, in boot mode, switches on.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection; nothing in the small view.
    void RenderOverlay(bool smallView) override;
    // Only while active: accept, back (not in boot mode), the four
    // directions; other input goes to the menu. False in other states.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    // The boot or menu prompts of the keyboard or the gamepad.
    void OnInputModeChanged(bool keyboard) override;

    // MenuListener: the highlight follows the focus.
    void OnFocusMoved(Widget* from, Widget* to) override;

    BrightnessState GetState() const { return static_cast<BrightnessState>(m_state); }
    bool IsBootMode() const { return m_bootMode; }
    float GetEntryBrightness() const { return m_entryBrightness; }
    Menu* GetMenu() const { return m_menu; }

private:
    enum Action { kNoAction, kAccept, kBack, kUp, kDown, kLeft, kRight };
    bool TakeAction(Action action);
    void Leave();
    void ShowPrompts(bool keyboard);
    void SetHighlight(const Widget* widget, bool visible);
    void Play(const char* animation, bool looped);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_state = kBrightnessIntro;
    float m_entryBrightness = 0.5f;
    float m_entryCalibration = 1.0f;
    bool m_bootMode = false;
};
