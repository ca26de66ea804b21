#pragma once
// The settings screen (id 13, "Menus/Settings.qzmenu"), pushed by the
// options screen: two volume sliders and the vibration, fullscreen, depth of
// field, retina and vertical sync toggles, the fullscreen resolution and the
// window size. Every change goes to GameOptions at once (the volumes and
// vibration also take effect at once); "game.cfg" is written when the outro
// has ended, and then the screen pops itself. Leaving after a change that
// needs a restart shows notice 9. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/MenuListener.h"
#include "engine/platform/os/Display.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;
class SliderWidget;

constexpr const char* kSettingsMenuFile = "Menus/Settings.qzmenu";
// The button event that toggles the vibration whatever has the focus.
constexpr int32_t kSettingsVibrationEvent = 15;
// Graphics changes will not take effect until you restart.
constexpr int kNoticeRestartNeeded = 9;
// The sample played at a change of the effects volume.
constexpr int kSettingsSfxSample = 194;
// The window sizes offered: 640 x 360, 960 x 540, 1280 x 720, 1920 x 1080.
constexpr int kSettingsWindowSizeCount = 4;

enum SettingsState : int32_t {
    kSettingsIntro = 0,
    kSettingsActive = 1,
    kSettingsOutro = 2,
};

class SettingsScreen : public MenuScreen, public MenuListener {
public:
    SettingsScreen() : MenuScreen(kMenuSettings) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~SettingsScreen() override = default;

    // Where the fullscreen modes come from (the display's list by default;
    // null puts it back). The list it fills is sorted.
    using ModeLister = bool (*)(DynArray<DisplayMode>& modes);
    static void SetModeLister(ModeLister lister);
    // index 0 .. kSettingsWindowSizeCount - 1: width and height, no flags,
    // the spare word holding the aspect 16:9 as a float.
    static const DisplayMode& GetWindowSizeEntry(int index);

    void Init() override {}
    void Shutdown() override {}
    // The menu file in the menu pool.
    void Load() override;
    // Builds the menu from its intro and shows every option as stored.
    void Start() override;
    void Stop() override;
    void Unload() override;
    // Intro until no animation plays, then active; the outro's end writes
    // the options file and pops the screen.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection; nothing in the small view.
    void RenderOverlay(bool smallView) override;
    void OnCovered() override { Stop(); }
    void OnResumed() override { Start(); }
    // Only while active (false otherwise): back leaves, J resets to the
    // defaults, accept toggles, left and right step the resolution and the
    // window size; the rest goes to the menu (Space as Return).
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // MenuListener. Event 15 toggles the vibration while active.
    void OnEvent(int32_t code, Widget* widget) override;
    // "sfxVol" and "musicVol" set their volume; while active with a sample.
    void OnSliderChanged(Widget* slider, float oldValue, float newValue) override;
    void OnFocusMoved(Widget* from, Widget* to) override;

    SettingsState GetState() const { return m_screenState; }
    // A change that takes effect only after a restart was made this visit.
    bool IsRestartNeeded() const { return m_restartNeeded; }
    Menu* GetMenu() const { return m_menu; }

private:
    // By the focused widget's exact name; false when it is no toggle.
    bool ToggleFocused();
    // direction -1 or +1; false when the focused widget is no stepper.
    bool StepFocused(int direction);
    bool StepResolution(int direction);
    bool StepWindowSize(int direction);
    void ToggleVibration();
    void ResetToDefaults();
    void BeginOutro();
    void ShowMode(const char* text, const DisplayMode& mode);
    void ShowButtonPrompts(bool keyboard);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    SettingsState m_screenState = kSettingsIntro;
    bool m_restartNeeded = false;
    SliderWidget* m_musicSlider = nullptr;
    SliderWidget* m_sfxSlider = nullptr;
};
