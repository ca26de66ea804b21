// The settings screen on its demo file (images made groups, so that it needs
// no renderer) with the sound manager and the real options over a temporary
// configuration directory, driven in fixed steps of 1/60 s: the toggles by
// name and the restart notice, the two steppers over their lists, the
// volume sliders and their samples, the reset to the defaults, and when
// "game.cfg" is written.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/SliderWidget.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "game/sound/SoundId.h"
#include "game/tuning/GameOptions.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/SettingsScreen.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tests/support/EnvOverride.h"
#include "tools/mkdata/DemoSettingsMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Heard when the focus moves, and also for a toggle, a music volume step and the reset.
constexpr int kMove = 206;
// Heard when the screen is left with the back key.
constexpr int kBack = 205;
// Heard for each step of the effects volume while the screen is active, so that the player can
// judge the new level.
constexpr int kSample = kSettingsSfxSample;
// Key codes of printable keys are their character codes, here the space and the capital letter.
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyJ = 'J';
// Distinct from the fixture's full volumes, so that a reset shows.
constexpr float kTunedSfx = 0.7f;
// The volumes are tuning values, and the options take them as defaults; the reset test expects
// exactly these two back.
constexpr float kTunedMusic = 0.4f;

// The hooks installed in SetUp capture nothing and report through these globals, which SetUp
// clears so that no test sees another's results.
std::vector<int> g_sounds;  // sound ids played
int g_pops = 0;
// An empty list makes the fake lister report failure.
std::vector<DisplayMode> g_modes;  // what the fake display lists

// Works on its own copy of the definition. An image turned into a group keeps its name and can
// still be shown or hidden, which is all these tests look at. The slider materials become -1
// because the material list they index is emptied.
MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets) {
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
        for (int& material : widget.sliderMaterials) material = -1;
    }
    return def;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// A refresh of 0 means that the rate is not known and leaves its flag off: Mode(1280, 720, 32, 0)
// has only the depth flag, Mode(640, 480, 32, 60) has both.
DisplayMode Mode(int width, int height, int depth, int refresh) {
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.depth = depth;
    mode.refresh = refresh;
    mode.flags = DisplayMode::kHasDepth | (refresh > 0 ? DisplayMode::kHasRefresh : 0u);
    return mode;
}

// Modes are compared in the written form that the screen shows and the options file uses:
// "1280x720x32" with a depth, "1280x720" without one.
std::string Text(const DisplayMode& mode) {
    char text[32];
    mode.Format(text, sizeof text);
    return text;
}

// Builds the services in dependency order around one loaded but not started screen. A test then
// calls LoadOptions, StartActive and Focus in that order before it sends keys, because the screen
// reads the options when it starts and takes no input before it is active.
class SettingsScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        // The observer recognises a sound by its event index, so each sound that it looks for
        // needs an event in the project.
        for (SoundId sound : {kSample, 204, kBack, kMove})
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }

    void SetUp() override {
        m_temp.WriteFile("data/Menus/Settings.qzmenu", MenuBytes(WithoutImages(SettingsMenu())));
        // Set before the services start their threads: a thread's getenv
        // would race the setenv.
        m_config = std::make_unique<EnvOverride>("XDG_CONFIG_DIR", m_temp.Join("config").c_str());
        SoundManagerTest::SetUp();
        // Set after the base class has put in its own volumes and before any test loads the
        // options, which read their defaults from here.
        Tuning::SoundSfxVolume = kTunedSfx;
        Tuning::SoundMusicVolume = kTunedMusic;
        AnimResource::RegisterType();
        InitMenuSystem();
        {
            PlatformConfig platform;
            // Together with the overridden configuration directory this decides where game.cfg
            // lies; OptionsPath spells out the same folder and must change with it.
            platform.saveFolder = "vortel_games/zintaro";
            InitUserDirectories(platform);
        }
        SetKeyboardInputActive(true);
        g_sounds.clear();
        g_pops = 0;
        g_modes.clear();
        // Only counts the request. The screen itself stays in place, so a test can go on stepping
        // it after a pop.
        SetScreenPopper([] { ++g_pops; });
        // Replaces whatever the caller's array held, and answers false when there is nothing to
        // list.
        SettingsScreen::SetModeLister([](DynArray<DisplayMode>& modes) {
            modes.Empty();
            for (const DisplayMode& mode : g_modes) modes.Append(mode);
            return !g_modes.empty();
        });
        // Turns the event index of a request back into a sound id. Requests for events outside
        // these four leave no trace in g_sounds.
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            for (int sound : {kSample, 204, kBack, kMove})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        ErrorPopup::Clear();
        m_screen.Load();
        // Loading is only requested by Load; the pump completes it, so that the menu and its
        // widgets exist when the test body begins.
        PumpLoads();
    }
    void TearDown() override {
        // The screen goes first, while the menu system and the sound manager that it uses are
        // still up; the services then follow in the reverse of their start.
        m_screen.Stop();
        m_screen.Unload();
        GameOptions::Shutdown();
        GameOptions::SetVolumeHook(nullptr);
        ErrorPopup::Clear();
        // The player slots are global. The rumble tests attach a device to slot 0 and switch the
        // keyboard off, so both are put back for the next test.
        GetPlayerInputSlot(0).device = -1;
        GetPlayerInputSlot(0).rumbleCount = 0;
        SetKeyboardInputActive(true);
        SoundManager::SetPlayObserver(nullptr);
        SettingsScreen::SetModeLister(nullptr);
        SetScreenPopper(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
        // Restoring the variable changes the environment again, so it waits until the base class
        // has shut its services down, just as it was set before they started.
        m_config.reset();
    }

    std::string OptionsPath() const { return m_temp.Join("config/vortel_games/zintaro/game.cfg"); }
    // The options from a file of these lines (none: a new file).
    void LoadOptions(const std::string& text = "") {
        // The options of an earlier case are dropped first, so that Load reads the file afresh.
        // With no text nothing is written here before the load.
        GameOptions::Shutdown();
        if (!text.empty()) m_temp.WriteFile("config/vortel_games/zintaro/game.cfg", text);
        GameOptions::Load();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_screen.Update(kStep);
    }
    // Started and stepped until the intro is over.
    void StartActive() {
        m_screen.Start();
        // The limit of 120 steps is two seconds: an intro that never ends fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 120 && m_screen.GetState() != kSettingsActive; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kSettingsActive);
        // Whatever sounded during the start and the intro is forgotten, so later checks see only
        // what the test itself caused.
        g_sounds.clear();
    }
    Menu& TheMenu() { return *m_screen.GetMenu(); }
    void Focus(const char* name) {
        Widget* widget = TheMenu().FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        TheMenu().SetFocus(widget);
        // Cleared after the focus has moved, so that a sound made by the move is not taken for one
        // made by the key that follows.
        g_sounds.clear();
    }
    // The widget must exist, here and in the two helpers below; unlike Focus they do not check the
    // result of the search.
    bool Visible(const char* name) { return !TheMenu().FindWidget(name)->IsHidden(); }
    std::string Shown(const char* name) { return AsTextWidget(TheMenu().FindWidget(name))->GetText(); }
    SliderWidget& Slider(const char* name) { return *AsSliderWidget(TheMenu().FindWidget(name)); }
    // Counts this one kind of notice, so that other notices in the popup do not disturb a test.
    int RestartNotices() {
        int count = 0;
        for (int i = 0; i < ErrorPopup::GetNoticeCount(); ++i)
            if (ErrorPopup::GetNotice(i) == kNoticeRestartNeeded) ++count;
        return count;
    }

    std::unique_ptr<EnvOverride> m_config;
    SettingsScreen m_screen;
};

// Each toggle by its widget's exact name: the option flips, its element
// follows, and only the options that need a restart set the flag. Retina
// scaling flips its element and stores nothing.
TEST_F(SettingsScreenTest, AcceptTogglesTheFocusedOption) {
    struct Case {
        const char* widget;
        const char* element;
        bool (*option)();
        bool restart;
    };
    // Widget and element names follow no common rule (depthOfField goes with depthToggle), so both
    // are listed. Fullscreen is read as the opposite of the windowed option.
    const Case cases[] = {
        {"fullscreen", "fullscreenToggle", [] { return !GameOptions::IsWindowed(); }, true},
        {"depthOfField", "depthToggle", GameOptions::GetDepthOfField, false},
        {"Vibration", "vibrationToggle", GameOptions::GetVibration, false},
        {"vsync", "vsyncToggle", GameOptions::GetVSync, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        // Fullscreen starts off and the other three on, so the cases cover a toggle in both
        // directions.
        LoadOptions("Fullscreen = no\nVSync = yes\nEnableVibration = yes\nDepthOfField = yes\n");
        StartActive();
        Focus(c.widget);
        const bool before = c.option();
        EXPECT_EQ(Visible(c.element), before);
        EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
        EXPECT_EQ(c.option(), !before);
        EXPECT_EQ(Visible(c.element), !before);
        // Checked after the first press only, because the flag stays set when a second press
        // brings the option back.
        EXPECT_EQ(m_screen.IsRestartNeeded(), c.restart);
        // Space the same, back to where it was.
        EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeySpace)));
        EXPECT_EQ(c.option(), before);
        EXPECT_EQ(Visible(c.element), before);
        m_screen.Stop();
    }

    LoadOptions();
    StartActive();
    Focus("retina");
    ASSERT_TRUE(Visible("retinaToggle"));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_FALSE(Visible("retinaToggle"));
    // The element is hidden now but the option still reads true: for this widget only the display
    // has changed.
    EXPECT_TRUE(GameOptions::GetRetinaScaling());
    EXPECT_FALSE(m_screen.IsRestartNeeded());
    EXPECT_EQ(std::string(ReadFileBytes(OptionsPath())).find("Retina"), std::string::npos);

    // A slider is no toggle: accept changes no option.
    Focus("sfxVol");
    const bool vsync = GameOptions::GetVSync();
    // False means that the key was not taken. The options must also still be clean, which covers
    // the retina press above as well.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_EQ(GameOptions::GetVSync(), vsync);
    EXPECT_FALSE(GameOptions::IsDirty());
}

// The vibration toggle, by accept or by event 15 from any widget, rumbles
// slot 0 at full strength for a quarter second.
TEST_F(SettingsScreenTest, TheVibrationToggleRumbles) {
    LoadOptions();
    StartActive();
    // Gives slot 0 a pad and makes it the input in use, in place of the keyboard, before looking
    // for a rumble.
    SetKeyboardInputActive(false);
    GetPlayerInputSlot(0).device = 0;
    Focus("Vibration");
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_FALSE(GameOptions::GetVibration());
    // The rumble comes although this press has just switched vibration off, so it cannot depend on
    // the new value of the option.
    ASSERT_EQ(GetPlayerInputSlot(0).rumbleCount, 1);
    EXPECT_EQ(GetPlayerInputSlot(0).rumble[0].strength, 1.0f);
    EXPECT_EQ(GetPlayerInputSlot(0).rumble[0].duration, 0.25f);

    // The focus is on an unrelated widget to show that the event does not go by the focus. It adds
    // one rumble to the one above and plays the move sound once.
    Focus("windowSize");
    m_screen.OnEvent(kSettingsVibrationEvent, nullptr);
    EXPECT_TRUE(GameOptions::GetVibration());
    EXPECT_TRUE(Visible("vibrationToggle"));
    EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 2);
    EXPECT_EQ(g_sounds, std::vector<int>{kMove});
    // Other codes do nothing.
    m_screen.OnEvent(16, nullptr);
    EXPECT_TRUE(GameOptions::GetVibration());
    EXPECT_FALSE(m_screen.IsRestartNeeded());
}

// The notice shows on leaving after a change that needs a restart, also
// when the option ended where it started; depth of field and vibration
// alone never show it.
TEST_F(SettingsScreenTest, LeavingAfterARestartChangeShowsTheNotice) {
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, uint32_t>> presses;  // focused widget, key
        int notices;
    };
    const Case cases[] = {
        {"nothing changed", {}, 0},
        {"fullscreen", {{"fullscreen", kMenuKeyReturn}}, 1},
        {"vertical sync twice", {{"vsync", kMenuKeyReturn}, {"vsync", kMenuKeyReturn}}, 1},
        {"depth of field and vibration", {{"depthOfField", kMenuKeyReturn}, {"Vibration", kMenuKeyReturn}}, 0},
        {"window size", {{"windowSize", kMenuKeyLeft}}, 1},
        {"resolution", {{"fullscreenSize", kMenuKeyRight}}, 1},
        {"retina", {{"retina", kMenuKeyReturn}}, 0},
    };
    // The stored 1280x720x32 has to be in this list with another mode after it, or the right key
    // in the resolution case would change nothing.
    g_modes = {Mode(1280, 720, 32, 0), Mode(1920, 1080, 32, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Notices stay in the popup until they are cleared, so one left from the case before would
        // be counted again.
        ErrorPopup::Clear();
        LoadOptions("Resolution = 1280x720x32\nWindowSize = 1280x720\n");
        StartActive();
        for (const auto& press : c.presses) {
            Focus(press.first);
            EXPECT_TRUE(m_screen.OnButtonDown(Key(press.second)));
        }
        EXPECT_EQ(RestartNotices(), 0) << "not before leaving";
        EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
        EXPECT_EQ(m_screen.GetState(), kSettingsOutro);
        EXPECT_EQ(RestartNotices(), c.notices);
        // Leaving uses the flag up: the notice has been raised and the next start begins without
        // it.
        EXPECT_FALSE(m_screen.IsRestartNeeded());
        EXPECT_EQ(g_sounds.back(), kBack);
        m_screen.Stop();
    }
}

// The window size steps over its four sizes and stops at both ends; a size
// outside the table cannot be stepped.
TEST_F(SettingsScreenTest, TheWindowSizeStepsOverItsTable) {
    struct Case {
        const char* stored;
        std::vector<uint32_t> keys;
        const char* shown;  // after the keys, also the option
        bool restart;
    };
    // The table runs 640x360, 960x540, 1280x720, 1920x1080. From the first entry three presses to
    // the right reach the last, and the fourth changes nothing. One step right and one back from
    // 960x540 still needs a restart, while 1000x600 has no place in the table and so never moves.
    const Case cases[] = {
        {"1280x720", {kMenuKeyRight}, "1920x1080", true},
        {"1280x720", {kMenuKeyLeft, kMenuKeyLeft}, "640x360", true},
        {"1920x1080", {kMenuKeyRight}, "1920x1080", false},
        {"640x360", {kMenuKeyLeft, kMenuKeyLeft}, "640x360", false},
        {"640x360", {kMenuKeyRight, kMenuKeyRight, kMenuKeyRight, kMenuKeyRight}, "1920x1080", true},
        {"960x540", {kMenuKeyRight, kMenuKeyLeft}, "960x540", true},
        {"1000x600", {kMenuKeyRight, kMenuKeyLeft}, "1000x600", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " stepped " + std::to_string(c.keys.size()));
        LoadOptions(std::string("WindowSize = ") + c.stored + "\n");
        StartActive();
        EXPECT_EQ(Shown("windowSettings"), c.stored);
        Focus("windowSize");
        for (uint32_t key : c.keys) EXPECT_TRUE(m_screen.OnButtonDown(Key(key))) << "taken also at an end";
        EXPECT_EQ(Shown("windowSettings"), c.shown);
        EXPECT_EQ(Text(GameOptions::GetWindowSize()), c.shown);
        EXPECT_EQ(m_screen.IsRestartNeeded(), c.restart);
        EXPECT_EQ(Shown("fullscreenSettings"), Text(GameOptions::GetResolution())) << "the other stepper stays";
        m_screen.Stop();
    }
    for (int i = 0; i < kSettingsWindowSizeCount; ++i) {
        const DisplayMode& entry = SettingsScreen::GetWindowSizeEntry(i);
        float aspect = 0.0f;
        // The spare field holds the bits of a float, the aspect ratio; copying the bytes reads it
        // without a conversion from integer.
        std::memcpy(&aspect, &entry.spare, sizeof aspect);
        EXPECT_EQ(entry.flags, 0u);
        EXPECT_FLOAT_EQ(aspect, 16.0f / 9.0f);
        // The exact form of 16:9 in whole numbers: 1280 * 9 and 720 * 16 are both 11520.
        EXPECT_EQ(entry.width * 9, entry.height * 16);
    }
}

// The resolution steps over the display's modes, each size and depth once
// whatever its refresh rates, without wrapping round; a stored mode the
// display does not list cannot be stepped.
TEST_F(SettingsScreenTest, TheResolutionStepsOverTheListedModes) {
    // Six modes make four steps: the refresh rates of 640x480x32 and of 800x600x32 fold into one
    // each, while 800x600 at depth 16 and at depth 32 stay apart. Four presses from the first
    // therefore use three steps and stop at 1024x768x32.
    g_modes = {Mode(640, 480, 32, 60), Mode(640, 480, 32, 75), Mode(800, 600, 16, 0),
               Mode(800, 600, 32, 60), Mode(800, 600, 32, 85), Mode(1024, 768, 32, 0)};
    struct Case {
        const char* stored;
        std::vector<uint32_t> keys;
        const char* shown;
    };
    const Case cases[] = {
        {"640x480x32", {kMenuKeyRight}, "800x600x16"},
        {"640x480x32", {kMenuKeyRight, kMenuKeyRight}, "800x600x32"},
        {"640x480x32", {kMenuKeyRight, kMenuKeyRight, kMenuKeyRight, kMenuKeyRight}, "1024x768x32"},
        {"800x600x32", {kMenuKeyLeft}, "800x600x16"},
        {"640x480x32", {kMenuKeyLeft}, "640x480x32"},
        {"1024x768x32", {kMenuKeyRight}, "1024x768x32"},
        {"1600x900x32", {kMenuKeyRight}, "1600x900x32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " stepped " + std::to_string(c.keys.size()));
        LoadOptions(std::string("Resolution = ") + c.stored + "\n");
        StartActive();
        EXPECT_EQ(Shown("fullscreenSettings"), c.stored);
        Focus("fullscreenSize");
        for (uint32_t key : c.keys) EXPECT_TRUE(m_screen.OnButtonDown(Key(key)));
        EXPECT_EQ(Shown("fullscreenSettings"), c.shown);
        EXPECT_EQ(Text(GameOptions::GetResolution()), c.shown);
        // Comparing the two texts is enough because no case here moves away and comes back, which
        // would leave the flag set with equal texts.
        EXPECT_EQ(m_screen.IsRestartNeeded(), std::string(c.shown) != c.stored);
        m_screen.Stop();
    }
    // Without a list nothing moves.
    g_modes.clear();
    LoadOptions("Resolution = 800x600x32\n");
    StartActive();
    Focus("fullscreenSize");
    // The key counts as taken even though there is no mode to step to.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyRight)));
    EXPECT_EQ(Text(GameOptions::GetResolution()), "800x600x32");
}

// Each slider change reaches the options and the sound manager; the sample
// sounds only while the screen is active.
TEST_F(SettingsScreenTest, TheVolumeSlidersSetTheOptions) {
    // Static so that the hook can reach it without a capture. It is cleared at once because a
    // repeated run in the same process would find the old entries.
    static std::vector<std::pair<GameOptions::VolumeKind, float>> heard;
    heard.clear();
    GameOptions::SetVolumeHook([](GameOptions::VolumeKind kind, float volume) { heard.push_back({kind, volume}); });
    LoadOptions("SfxVolume = 0.5\nMusicVolume = 0.25\n");
    m_screen.Start();
    // Start copies the stored volumes into the sliders.
    EXPECT_FLOAT_EQ(Slider("sfxVol").GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(Slider("musicVol").GetValue(), 0.25f);
    // During the intro: the option changes, silently.
    g_sounds.clear();
    heard.clear();
    // Moves the slider directly, since keys are refused during the intro; the change still reaches
    // the option and calls the hook exactly once.
    Slider("sfxVol").SetValue(0.6f);
    EXPECT_FLOAT_EQ(GameOptions::GetSfxVolume(), 0.6f);
    EXPECT_TRUE(g_sounds.empty());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, GameOptions::kSfxVolume);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyRight))) << "no input during the intro";
    for (int i = 0; i < 120 && m_screen.GetState() != kSettingsActive; ++i) m_screen.Update(kStep);

    Focus("sfxVol");
    heard.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyRight)));
    // One key press is a step of 0.05: 0.6 goes to 0.65, and two steps down from there give 0.55.
    // The sums are inexact, hence the tolerance.
    EXPECT_NEAR(GameOptions::GetSfxVolume(), 0.65f, 1e-3f);
    EXPECT_EQ(g_sounds, std::vector<int>{kSample});
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyLeft)));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyLeft)));
    EXPECT_NEAR(GameOptions::GetSfxVolume(), 0.55f, 1e-3f);
    EXPECT_EQ(g_sounds, (std::vector<int>{kSample, kSample, kSample}));
    EXPECT_EQ(heard.size(), 3u);

    Focus("musicVol");
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyLeft)));
    EXPECT_NEAR(GameOptions::GetMusicVolume(), 0.2f, 1e-3f);
    // The music slider answers with the move sound and not with the effects sample.
    EXPECT_EQ(g_sounds, std::vector<int>{kMove});
    // The list was not cleared after the three effects steps, so the music change is the fourth
    // entry.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[3].first, GameOptions::kMusicVolume);
    EXPECT_NEAR(heard[3].second, 0.2f, 1e-3f);
}

// J puts every option back to its default, with the rumble when the
// vibration was off, and flags the restart for what needs one.
TEST_F(SettingsScreenTest, AlternativeOneResetsEveryOption) {
    // Every option in the file differs from what the checks below expect, so a value that the
    // reset forgot would show.
    LoadOptions(
        "Fullscreen = yes\nResolution = 800x600x16\nWindowSize = 640x360\nVSync = no\nEnableVibration = no\n"
        "MusicVolume = 0.1\nSfxVolume = 0.2\nDepthOfField = no\n");
    StartActive();
    SetKeyboardInputActive(false);
    GetPlayerInputSlot(0).device = 0;
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyJ)));
    // Only the first sound is fixed, since the reset also sets the sliders, whose changes may
    // sound after it.
    EXPECT_EQ(g_sounds.front(), kMove);
    EXPECT_FLOAT_EQ(GameOptions::GetSfxVolume(), kTunedSfx);
    EXPECT_FLOAT_EQ(GameOptions::GetMusicVolume(), kTunedMusic);
    EXPECT_FLOAT_EQ(Slider("sfxVol").GetValue(), kTunedSfx);
    EXPECT_FLOAT_EQ(Slider("musicVol").GetValue(), kTunedMusic);
    EXPECT_TRUE(GameOptions::GetVibration());
    EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 1);
    EXPECT_TRUE(GameOptions::IsWindowed());
    DisplayMode desktop;
    // The default resolution is the desktop's own, which depends on the machine, so it is asked
    // for and not written down.
    GameOptions::GetDesktopMode(desktop);
    EXPECT_EQ(Text(GameOptions::GetResolution()), Text(desktop));
    EXPECT_EQ(Shown("fullscreenSettings"), Text(desktop));
    EXPECT_EQ(Text(GameOptions::GetWindowSize()), "1280x720");
    EXPECT_EQ(Shown("windowSettings"), "1280x720");
    EXPECT_TRUE(GameOptions::GetDepthOfField());
    EXPECT_TRUE(GameOptions::GetVSync());
    EXPECT_TRUE(m_screen.IsRestartNeeded());
    EXPECT_TRUE(Visible("vibrationToggle"));
    EXPECT_FALSE(Visible("fullscreenToggle"));
    EXPECT_TRUE(Visible("depthToggle"));
    EXPECT_FALSE(Visible("retinaToggle"));
    EXPECT_TRUE(Visible("vsyncToggle"));

    // Again: nothing is left to change, and no second rumble.
    m_screen.Stop();
    StartActive();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyJ)));
    // The restart started without the flag, and a reset that changes nothing does not set it.
    EXPECT_FALSE(m_screen.IsRestartNeeded());
    EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 1);
}

// The options file is written once the outro has ended, and then the
// screen pops; not on the change, not when back is pressed.
TEST_F(SettingsScreenTest, TheFileIsWrittenWhenTheOutroHasEnded) {
    LoadOptions("DepthOfField = yes\n");
    StartActive();
    Focus("depthOfField");
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    // The option has changed in memory only; the file still holds the very bytes that the test
    // wrote.
    EXPECT_EQ(ReadFileBytes(OptionsPath()), "DepthOfField = yes\n");
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    // Five steps are a twelfth of a second, short enough to be still inside the outro.
    Steps(5);
    EXPECT_EQ(ReadFileBytes(OptionsPath()), "DepthOfField = yes\n") << "during the outro";
    EXPECT_EQ(g_pops, 0);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn))) << "no input while leaving";
    // Half a second more takes the screen past the end of the outro.
    Steps(30);
    // The whole file is compared: the one line has its new value, and no lines were added for
    // options that nobody changed.
    EXPECT_EQ(ReadFileBytes(OptionsPath()), "DepthOfField = no\n");
    // At least one, because the popper only counts and the screen is stepped on after the outro
    // has ended.
    EXPECT_GE(g_pops, 1);
    EXPECT_FALSE(GameOptions::IsDirty());
}

// Keys are not taken during the intro; once active the focus moves with
// one highlight ("select" and the name capitalised) and the move sound.
TEST_F(SettingsScreenTest, InputAndHighlightsOnlyWhenActive) {
    LoadOptions();
    m_screen.Start();
    EXPECT_EQ(m_screen.GetState(), kSettingsIntro);
    // The effects volume has the focus from the start, so its highlight is already on during the
    // intro and is the only one of these five.
    EXPECT_TRUE(Visible("selectSfxVol"));
    for (const char* hidden : {"selectMusicVol", "selectVibration", "selectFullscreen", "selectVsync"})
        EXPECT_FALSE(Visible(hidden)) << hidden;
    for (uint32_t key : {kMenuKeyReturn, kMenuKeyDown, kMenuKeyEscape, kKeyJ})
        EXPECT_FALSE(m_screen.OnButtonDown(Key(key))) << key;
    EXPECT_FALSE(GameOptions::IsDirty());
    EXPECT_TRUE(g_sounds.empty());
    for (int i = 0; i < 120 && m_screen.GetState() != kSettingsActive; ++i) m_screen.Update(kStep);
    ASSERT_EQ(m_screen.GetState(), kSettingsActive);

    // Two presses go from the effects volume over the music volume to the vibration, with one move
    // sound each.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_STREQ(TheMenu().GetFocus()->name, "Vibration");
    EXPECT_TRUE(Visible("selectVibration"));
    EXPECT_FALSE(Visible("selectSfxVol"));
    EXPECT_FALSE(Visible("selectMusicVol"));
    EXPECT_EQ(g_sounds, (std::vector<int>{kMove, kMove}));

    // False stands for the pad: the keyboard's button hints give way to the controller's.
    m_screen.OnInputModeChanged(false);
    EXPECT_FALSE(Visible("buttonsDefault"));
    EXPECT_TRUE(Visible("buttonsController"));
}

// The pad's menu buttons do what their keys do.
TEST_F(SettingsScreenTest, PadButtonsDoWhatTheirKeysDo) {
    FakeGamepads pads;
    // Gives the fake pad its button actions, which the search below relies on.
    ConfigureGamepad(pads.Connect(0, kGamepadLayoutXbox));
    SetGamepadAccess(&pads);
    // Builds a press of the button that carries an action, found in the pad's own mapping, so the
    // test does not depend on button numbers. If several buttons carry it the last one is used; if
    // none does, the button stays -1 and the check fails.
    auto pad = [&](int32_t action) {
        InputEvent event = {};
        event.type = kInputGamepadButtonDown;
        event.gamepad = 0;
        event.button = -1;
        for (int button = 0; button < kGamepadButtonCount; ++button)
            if (pads.pads[0].buttons[button].action == action) event.button = button;
        EXPECT_GE(event.button, 0) << "no button for action " << action;
        return event;
    };
    LoadOptions("WindowSize = 1280x720\nVSync = yes\n");
    m_screen.Start();
    EXPECT_FALSE(m_screen.OnPadButtonDown(pad(kPadActionBack))) << "not during the intro";
    for (int i = 0; i < 120 && m_screen.GetState() != kSettingsActive; ++i) m_screen.Update(kStep);

    Focus("windowSize");
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionRight)));
    // Right goes up from 1280x720 to 1920x1080, and the two presses to the left then pass it again
    // and end at 960x540.
    EXPECT_EQ(Text(GameOptions::GetWindowSize()), "1920x1080");
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionLeft)));
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionLeft)));
    EXPECT_EQ(Text(GameOptions::GetWindowSize()), "960x540");
    Focus("vsync");
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionAccept)));
    EXPECT_FALSE(GameOptions::GetVSync());
    // This button does the work of J: vertical sync comes back on and the window returns to
    // 1280x720.
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionAlt1)));
    EXPECT_TRUE(GameOptions::GetVSync());
    EXPECT_EQ(Text(GameOptions::GetWindowSize()), "1280x720");
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionBack)));
    EXPECT_EQ(m_screen.GetState(), kSettingsOutro);
    // Several changes here needed a restart, yet leaving shows the notice once.
    EXPECT_EQ(RestartNotices(), 1);
    // The fake pads are local to this test, so the access to them is withdrawn before they go out
    // of scope.
    SetGamepadAccess(nullptr);
}

}  // namespace
