/*
 * Runs the settings menu as three states: an intro, an active state that takes input, and an outro
 * that saves and leaves. Start builds the menu and copies the stored options into its widgets;
 * from then on a key, pad or slider change updates the widget and the option together. Setters
 * that report a change needing a restart raise m_restartNeeded, which BeginOutro turns into a
 * notice. The menu owns the widgets, so the two slider pointers are valid only between Start and
 * Stop.
 */
#include "game/ui/SettingsScreen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/SliderWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/GameOptions.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kModeTextSize = 32;
constexpr float kRumbleStrength = 1.0f;
constexpr float kRumbleSeconds = 0.25f;
constexpr int kDefaultWindowSize = 2;  // 1280 x 720

bool ListDisplayModes(DynArray<DisplayMode>& modes) { return GetDisplay().ListModes(modes); }

// Never null, since SetModeLister puts the default in for null; StepResolution calls it without a
// check.
SettingsScreen::ModeLister g_modeLister = ListDisplayModes;

DisplayMode WindowSize(int width, int height) {
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    const float aspect = 1.7777778f;
    // Copies the bits of the float into the spare word; assigning it to an integer would convert
    // the value and leave just 1. One ratio serves the whole table, as 640 / 360 and 1920 / 1080
    // are both 16:9.
    std::memcpy(&mode.spare, &aspect, sizeof aspect);
    return mode;
}

// In ascending order, because StepWindowSize moves by one index to get the next smaller or larger
// size. kDefaultWindowSize is an index into this table too, so a new entry in front of it has to
// move it.
const DisplayMode kWindowSizes[kSettingsWindowSizeCount] = {
    WindowSize(640, 360),
    WindowSize(960, 540),
    WindowSize(1280, 720),
    WindowSize(1920, 1080),
};

// "select" and the widget's name with its first letter in upper case.
void SetHighlight(Menu* menu, const Widget* widget, bool visible) {
    if (widget == nullptr) return;
    char name[64];
    // The cast keeps a character above 127 from reaching toupper as a negative number, which is
    // undefined.
    int first = std::toupper(static_cast<unsigned char>(widget->name[0]));
    // "sfxVol" becomes "selectSfxVol". An empty name puts a zero character after "select", so the
    // string ends there, and the bounded print cuts a long name to 63 characters.
    std::snprintf(name, sizeof name, "select%c%s", first, widget->name[0] != '\0' ? widget->name + 1 : "");
    menu->SetWidgetVisible(name, visible);
}

// The match is exact and depends on case. A null widget matches nothing, so callers can pass the
// focus without checking it.
bool IsNamed(const Widget* widget, const char* name) {
    return widget != nullptr && std::strcmp(widget->name, name) == 0;
}

void PlaySample() {
    if (SoundManager* sound = GetSoundManager()) sound->PlaySound(SoundIdToEvent(kSettingsSfxSample), 1.0f);
}

void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

}  // namespace

void SettingsScreen::SetModeLister(ModeLister lister) { g_modeLister = lister != nullptr ? lister : ListDisplayModes; }

const DisplayMode& SettingsScreen::GetWindowSizeEntry(int index) {
    // An index of -1 or 4 gives entry 2, so the reference returned is valid for any argument.
    if (index < 0 || index >= kSettingsWindowSizeCount) index = kDefaultWindowSize;
    return kWindowSizes[index];
}

void SettingsScreen::Load() {
    // The scope object has to live until the load below is done, so that the menu file is loaded
    // with the menu pool in force.
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kSettingsMenuFile);
}

// Runs on every return from a covering screen as well as on first entry, so it rebuilds everything
// from the stored options. The state goes to intro before anything else: slider and focus
// callbacks that arrive during the setup then make no sound.
void SettingsScreen::Start() {
    m_screenState = kSettingsIntro;
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    m_sfxSlider = AsSliderWidget(m_menu->FindWidget("sfxVol"));
    m_musicSlider = AsSliderWidget(m_menu->FindWidget("musicVol"));
    for (int i = 0; i < m_menu->widgets.Num(); ++i) {
        Widget* widget = m_menu->widgets[i];
        // Leaves only the highlight of the focused widget as the menu file has it; OnFocusMoved
        // moves the highlight from here on.
        if (widget->IsFocusable() && widget != m_menu->GetFocus()) SetHighlight(m_menu, widget, false);
    }
    m_menu->SetWidgetVisible("selectVibration", false);
    PlayOnce(m_menu, "introSettings");
    m_restartNeeded = false;

    // Each control shows its option, and the option goes back through its
    // setter unchanged; one that still reports a change needs a restart.
    bool vibration = GameOptions::GetVibration();
    m_menu->SetWidgetVisible("vibrationToggle", vibration);
    GameOptions::SetVibration(vibration);
    bool windowed = GameOptions::IsWindowed();
    // The option stores "windowed" but the widget shows "fullscreen", hence the negation here and
    // in ToggleFocused.
    m_menu->SetWidgetVisible("fullscreenToggle", !windowed);
    if (GameOptions::SetWindowed(windowed)) m_restartNeeded = true;
    DisplayMode resolution = GameOptions::GetResolution();
    ShowMode("fullscreenSettings", resolution);
    if (GameOptions::SetResolution(resolution)) m_restartNeeded = true;
    DisplayMode windowSize = GameOptions::GetWindowSize();
    ShowMode("windowSettings", windowSize);
    if (GameOptions::SetWindowSize(windowSize)) m_restartNeeded = true;
    bool depthOfField = GameOptions::GetDepthOfField();
    m_menu->SetWidgetVisible("depthToggle", depthOfField);
    GameOptions::SetDepthOfField(depthOfField);
    bool retina = GameOptions::GetRetinaScaling();
    m_menu->SetWidgetVisible("retinaToggle", retina);
    if (GameOptions::SetRetinaScaling(retina)) m_restartNeeded = true;
    bool vsync = GameOptions::GetVSync();
    m_menu->SetWidgetVisible("vsyncToggle", vsync);
    if (GameOptions::SetVSync(vsync)) m_restartNeeded = true;
    // The sliders tell the options themselves, silently while the intro plays.
    if (m_sfxSlider != nullptr) m_sfxSlider->SetValue(GameOptions::GetSfxVolume());
    if (m_musicSlider != nullptr) m_musicSlider->SetValue(GameOptions::GetMusicVolume());

    ShowButtonPrompts(IsKeyboardInputActive());
}

// The sliders belong to the menu, so their pointers are cleared along with it. The menu resource
// stays, because OnResumed calls Start without another Load.
void SettingsScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
    m_sfxSlider = nullptr;
    m_musicSlider = nullptr;
}

void SettingsScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void SettingsScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    if (m_screenState == kSettingsIntro) {
        // A menu without an intro animation, and with nothing else playing, becomes active at the
        // first update. A missing idle animation does not hold the screen back either.
        if (m_menu->AreAnimationsStopped()) {
            if (MenuAnimation* idle = m_menu->FindAnimation("idleSettings")) m_menu->PlayAnimationLooped(idle);
            m_screenState = kSettingsActive;
        }
    } else if (m_screenState == kSettingsOutro) {
        if (m_menu->AreAnimationsStopped()) {
            // The options are committed before the pop is requested. PopScreen only hands the
            // request on; the stack carries it out at its next frame update.
            GameOptions::Commit();
            PopScreen();
        }
    }
}

void SettingsScreen::RenderOverlay(bool smallView) {
    if (smallView || m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

// The order of the tests matters: the screen's own keys come first, and the menu sees only what
// they leave. ToggleFocused and StepFocused return false when the focused widget is not theirs, so
// accept on an ordinary button, or left and right on a slider, still reach the menu.
bool SettingsScreen::OnButtonDown(const InputEvent& event) {
    if (m_screenState != kSettingsActive || m_menu == nullptr) return false;
    if (IsKeyMenuBack(event)) {
        BeginOutro();
        return true;
    }
    if (IsKeyMenuAlt1(event)) {
        ResetToDefaults();
        return true;
    }
    bool accept = IsKeyMenuAccept(event);
    if (accept && ToggleFocused()) return true;
    if (IsKeyMenuLeft(event) && StepFocused(-1)) return true;
    if (IsKeyMenuRight(event) && StepFocused(1)) return true;
    if (!accept) return m_menu->OnKeyDown(event);
    // Space activates a button as Return does.
    InputEvent asReturn = event;
    asReturn.key = kMenuKeyReturn;
    return m_menu->OnKeyDown(asReturn);
}

bool SettingsScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_screenState != kSettingsActive || m_menu == nullptr) return false;
    if (IsPadMenuBack(event)) {
        BeginOutro();
        return true;
    }
    if (IsPadMenuAlt1(event)) {
        ResetToDefaults();
        return true;
    }
    if (IsPadMenuAccept(event) && ToggleFocused()) return true;
    if (IsPadMenuLeft(event) && StepFocused(-1)) return true;
    if (IsPadMenuRight(event) && StepFocused(1)) return true;
    return m_menu->OnPadButtonDown(event);
}

void SettingsScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void SettingsScreen::OnEvent(int32_t code, Widget*) {
    if (m_screenState != kSettingsActive || code != kSettingsVibrationEvent) return;
    PlayMenuMoveSound();
    ToggleVibration();
}

// The volume is stored in every state, but a sound plays only while active, which keeps Start
// silent when it sets the sliders. The effects volume is set before the sample plays, so the
// sample is heard at the new level.
void SettingsScreen::OnSliderChanged(Widget* slider, float, float newValue) {
    if (slider == nullptr) return;
    bool active = m_screenState == kSettingsActive;
    if (std::strcmp(slider->name, "sfxVol") == 0) {
        GameOptions::SetSfxVolume(newValue);
        if (active) PlaySample();
    } else if (std::strcmp(slider->name, "musicVol") == 0) {
        GameOptions::SetMusicVolume(newValue);
        if (active) PlayMenuMoveSound();
    }
}

void SettingsScreen::OnFocusMoved(Widget* from, Widget* to) {
    if (m_menu == nullptr) return;
    SetHighlight(m_menu, from, false);
    // Shown after the other is hidden, so the highlight survives a move from a widget to itself.
    // Either widget may be null.
    SetHighlight(m_menu, to, true);
    if (m_screenState == kSettingsActive) PlayMenuMoveSound();
}

// Relies on its callers for the active state and a non-null menu. m_restartNeeded is only ever
// raised here, so once a setter has asked for a restart, switching the option back does not
// withdraw it.
bool SettingsScreen::ToggleFocused() {
    Widget* focus = m_menu->GetFocus();
    if (IsNamed(focus, "fullscreen")) {
        bool windowed = !GameOptions::IsWindowed();
        m_menu->SetWidgetVisible("fullscreenToggle", !windowed);
        if (GameOptions::SetWindowed(windowed)) m_restartNeeded = true;
    } else if (IsNamed(focus, "depthOfField")) {
        bool depthOfField = !GameOptions::GetDepthOfField();
        m_menu->SetWidgetVisible("depthToggle", depthOfField);
        GameOptions::SetDepthOfField(depthOfField);
    } else if (IsNamed(focus, "Vibration")) {
        ToggleVibration();
    } else if (IsNamed(focus, "retina")) {
        // The option is fixed on this platform: only the toggle flips.
        Widget* toggle = m_menu->FindWidget("retinaToggle");
        // The new state is the toggle's present hidden flag: a hidden toggle gives shown = true
        // and is then unhidden. Without the widget, shown is false.
        bool shown = toggle != nullptr && toggle->IsHidden();
        if (toggle != nullptr) toggle->SetHidden(!shown);
        if (GameOptions::SetRetinaScaling(shown)) m_restartNeeded = true;
    } else if (IsNamed(focus, "vsync")) {
        bool vsync = !GameOptions::GetVSync();
        m_menu->SetWidgetVisible("vsyncToggle", vsync);
        if (GameOptions::SetVSync(vsync)) m_restartNeeded = true;
    } else {
        return false;
    }
    return true;
}

bool SettingsScreen::StepFocused(int direction) {
    Widget* focus = m_menu->GetFocus();
    if (IsNamed(focus, "fullscreenSize")) return StepResolution(direction);
    if (IsNamed(focus, "windowSize")) return StepWindowSize(direction);
    return false;
}

// Returns true even when nothing changes, so the key is used up at the ends of the list, for an
// empty list and for a stored mode that is not listed. The list is fetched anew at each step.
bool SettingsScreen::StepResolution(int direction) {
    DynArray<DisplayMode> listed;
    g_modeLister(listed);
    // Modes that differ only by their refresh rate count once.
    DynArray<DisplayMode> modes;
    for (DisplayMode mode : listed) {
        // The loop variable is a copy, so clearing the flag leaves the listed mode alone. 1280 x
        // 720 once and 1920 x 1080 at two rates give two entries: a step right from index 0
        // reaches index 1, and another one stops there.
        mode.flags &= ~DisplayMode::kHasRefresh;
        bool seen = false;
        for (const DisplayMode& kept : modes) seen = seen || kept == mode;
        if (!seen) modes.Append(mode);
    }
    DisplayMode current = GameOptions::GetResolution();
    for (int i = 0; i < modes.Num(); ++i) {
        if (modes[i] != current) continue;
        int next = i + direction;
        if (next < 0 || next >= modes.Num()) return true;
        ShowMode("fullscreenSettings", modes[next]);
        if (GameOptions::SetResolution(modes[next])) m_restartNeeded = true;
        return true;
    }
    return true;
}

bool SettingsScreen::StepWindowSize(int direction) {
    DisplayMode current = GameOptions::GetWindowSize();
    for (int k = 0; k < kSettingsWindowSizeCount; ++k) {
        const DisplayMode& entry = kWindowSizes[k];
        // Compares the size and the flags but not the spare word. From 1280 x 720 at index 2 a
        // step right gives 1920 x 1080; the next one would be index 4 and changes nothing.
        if (entry.width != current.width || entry.height != current.height || current.flags != 0) continue;
        int next = k + direction;
        if (next < 0 || next >= kSettingsWindowSizeCount) return true;
        ShowMode("windowSettings", kWindowSizes[next]);
        if (GameOptions::SetWindowSize(kWindowSizes[next])) m_restartNeeded = true;
        return true;
    }
    return true;
}

void SettingsScreen::ToggleVibration() {
    bool vibration = !GameOptions::GetVibration();
    m_menu->SetWidgetVisible("vibrationToggle", vibration);
    // Set before the rumble is requested, so that the request already meets the new setting.
    GameOptions::SetVibration(vibration);
    // So the player feels the new setting.
    RumbleSlot(0, kRumbleStrength, kRumbleSeconds);
}

void SettingsScreen::ResetToDefaults() {
    PlayMenuMoveSound();
    if (m_sfxSlider != nullptr) m_sfxSlider->SetValue(Tuning::SoundSfxVolume);
    if (m_musicSlider != nullptr) m_musicSlider->SetValue(Tuning::SoundMusicVolume);
    // The volumes are set directly as well, so they are reset even when the menu has no sliders to
    // report the change.
    GameOptions::SetSfxVolume(Tuning::SoundSfxVolume);
    GameOptions::SetMusicVolume(Tuning::SoundMusicVolume);
    m_menu->SetWidgetVisible("vibrationToggle", true);
    // Rumbles only when the setter reports a change, unlike ToggleVibration, which requests it
    // each time.
    if (GameOptions::SetVibration(true)) RumbleSlot(0, kRumbleStrength, kRumbleSeconds);
    m_menu->SetWidgetVisible("fullscreenToggle", false);
    if (GameOptions::SetWindowed(true)) m_restartNeeded = true;
    DisplayMode desktop;
    GameOptions::GetDesktopMode(desktop);
    ShowMode("fullscreenSettings", desktop);
    if (GameOptions::SetResolution(desktop)) m_restartNeeded = true;
    DisplayMode window;
    InitDefaultDisplayMode(window);
    ShowMode("windowSettings", window);
    if (GameOptions::SetWindowSize(window)) m_restartNeeded = true;
    m_menu->SetWidgetVisible("depthToggle", true);
    GameOptions::SetDepthOfField(true);
    m_menu->SetWidgetVisible("retinaToggle", false);
    GameOptions::SetRetinaScaling(false);
    m_menu->SetWidgetVisible("vsyncToggle", true);
    if (GameOptions::SetVSync(true)) m_restartNeeded = true;
}

void SettingsScreen::BeginOutro() {
    PlayMenuBackSound();
    if (m_screenState == kSettingsOutro) return;
    // The idle animation is looped and would keep AreAnimationsStopped false, so the outro would
    // never be seen to end and the screen would never pop.
    if (MenuAnimation* idle = m_menu->FindAnimation("idleSettings")) idle->Stop();
    PlayOnce(m_menu, "outroSettings");
    m_screenState = kSettingsOutro;
    if (m_restartNeeded) {
        ErrorPopup::ShowNotice(kNoticeRestartNeeded);
        // Cleared once the notice is up, so one visit's changes are announced once.
        m_restartNeeded = false;
    }
}

void SettingsScreen::ShowMode(const char* text, const DisplayMode& mode) {
    char formatted[kModeTextSize];
    mode.Format(formatted, sizeof formatted);
    m_menu->SetWidgetText(text, formatted);
}

void SettingsScreen::ShowButtonPrompts(bool keyboard) {
    // The input mode can change while the screen has no menu; Start picks up the current mode when
    // it builds one.
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
