// The brightness screen on the demo menu, from the menus (menu mode) and on
// the way from the splash screen into the game (boot mode): the steps and
// their clamping, what accept and back keep, where the screen leads, when
// the save game is written, and the prompts. The previous screen, the
// screen changes, the sounds and the save writes are recorded; the save
// game writes through the real platform services with the local user
// signed in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "engine/platform/LocalUserProfile.h"
#include "game/levels/GameViewport.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundId.h"
#include "game/ui/BrightnessAdjustScreen.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/EmptyScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoBrightnessMenu.h"

namespace {

// Each test drives one BrightnessAdjustScreen by hand: EnterFrom sets the previous screen, loads,
// starts and steps the screen until it takes input, OnButtonDown feeds it key events, and Leave
// steps it until it asks for a change. Hooks installed in SetUp write into the globals below, and
// the tests compare those with the brightness, the save data and the widgets. Boot mode comes from
// naming the splash screen as the previous one. The globals and the brightness outlive a single
// entry, so tests that enter several times reset them in between.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kAcceptSound = 204;
constexpr int kBackSound = 205;
constexpr int kMoveSound = 206;
constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeyUp = 273;
constexpr uint32_t kKeyDown = 274;
constexpr uint32_t kKeyRight = 275;
constexpr uint32_t kKeyLeft = 276;

// The hooks that fill these are lambdas without captures, so the records live at namespace scope.
// SetUp resets all four.
std::vector<int> g_sounds;  // sound ids among the three interface sounds
std::vector<std::string> g_changes;
MenuId g_previous = kMenuNone;
int g_writes = 0;

// Takes a sound id, not an event index: the observer in SetUp has already mapped events back to
// ids.
int Heard(int soundId) {
    int count = 0;
    for (int sound : g_sounds) count += sound == soundId ? 1 : 0;
    return count;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// Without a renderer there are no shaders: images become groups.
MenuFileDef WithoutImages(MenuFileDef def) {
    // Only the type changes. The widgets keep their names and places, so FindWidget still finds
    // each group that was an image.
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

// Stands in for the cutscene screen, whose loads it counts.
class CutsceneStandIn : public EmptyScreen {
public:
    CutsceneStandIn() : EmptyScreen(kMenuCutscene) {}
    // Counts and does nothing else, so a load ahead of time is visible without the real cutscene
    // screen's work.
    void Load() override { ++loads; }
    int loads = 0;
};

class BrightnessAdjustScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        // The music sounds and the three interface sounds are added to the base project. Sound 183
        // is the one the boot test switches the menu music to.
        for (SoundId sound : {183, 184, 185, 186, 187, 188, 189, 190, 191, 192})
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, 2000, 1, 2});
        for (SoundId sound : {204, 205, 206}) project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }

    void SetUp() override {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildMenuFile(WithoutImages(DemoBrightnessMenu()), &bytes, &error)) << error;
        // The menu file has to be on disk before EnterFrom loads the screen. It is built afresh
        // for each test, and a build error stops SetUp with its text.
        m_temp.WriteFile(std::string("data/") + kBrightnessMenuFile, bytes);
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        ResetSaveGameDefaults();
        SetBrightness(0.5f);
        SetKeyboardInputActive(true);
        g_sounds.clear();
        g_changes.clear();
        g_previous = kMenuMainMenu;
        g_writes = 0;
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            // A request carries an event index, so each id is converted before comparing. Requests
            // for other sounds, such as the menu music, are dropped and cannot disturb the counts.
            for (int sound : {kAcceptSound, kBackSound, kMoveSound})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        // Both kinds of change go into one list as text, so a test sees which kind came first:
        // "switch 20" is a switch to menu id 20, "pop" a return to the screen before.
        SetScreenSwitcher([](MenuId id) { g_changes.push_back("switch " + std::to_string(id)); });
        SetScreenPopper([] { g_changes.push_back("pop"); });
        SetPreviousScreenSource([] { return g_previous; });
        // ReplaceScreen hands back the screen that was registered. TearDown puts it back, together
        // with the cutscene number, which boot mode overwrites.
        m_cutscene = ReplaceScreen(kMenuCutscene, &m_cutsceneStandIn);
        m_cutsceneNumber = CutsceneScreen::GetCutscene();
        // The save game on a signed-in user's storage; a write raises the busy count.
        m_dir = std::make_unique<ServicesDataDir>();
        m_services = std::make_unique<ServicesSession>(m_game.settings);
        SignInSlotWithoutDevice(0);
        SaveGame::Init();
        PlatformServices::GetLocalUser()->GetOrCreateSaveSlot(kSaveSlotName);
        // Hooked up last, after the save game and its slot exist, so that nothing done during
        // SetUp can count as a write.
        SetSaveBusyHooks([] { ++g_writes; }, nullptr);
    }
    void TearDown() override {
        // The screen goes first, while the save game, the hooks and the menu system it may use are
        // still up. A Stop in boot mode can still write the save.
        m_screen.Stop();
        m_screen.Unload();
        SetSaveBusyHooks(nullptr, nullptr);
        SaveGame::Shutdown();
        // Undoes the DisableSaving of the boot mode test, which would otherwise carry over into
        // later tests.
        SaveGame::EnableSaving();
        DropPlayerForDevice(-1);
        m_services.reset();
        m_dir.reset();
        if (IsMenuMusicActive()) StopMenuMusic();
        SetPreviousScreenSource(nullptr);
        SetScreenPopper(nullptr);
        SetScreenSwitcher(nullptr);
        SoundManager::SetPlayObserver(nullptr);
        CutsceneScreen::SetCutscene(m_cutsceneNumber);
        ReplaceScreen(kMenuCutscene, m_cutscene);
        ResetSaveGameDefaults();
        SetBrightness(0.5f);
        // Loads still queued are finished before the menu system and the animation resource type
        // go away.
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    // Started after the given screen and stepped until it takes input.
    void EnterFrom(MenuId previous) {
        // Set ahead of Load and Start, so the screen sees the right previous screen whichever of
        // the two asks for it.
        g_previous = previous;
        m_screen.Load();
        PumpLoads();
        m_screen.Start();
        m_screen.Update(0.0f);
        // At most 120 steps, two seconds of screen time. If the intro has not ended by then the
        // assertion below reports it instead of the loop hanging.
        for (int i = 0; i < 120 && m_screen.GetState() != kBrightnessActive; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kBrightnessActive);
        // Drops whatever played during the intro, so counts start at the first key press.
        g_sounds.clear();
    }
    // Steps until the outro has ended and the screen asked for its change.
    std::string Leave() {
        // Bounded like EnterFrom. Returns the first change recorded, or an empty string if none
        // came, which matches no expected value. The list is not cleared here, so a test that
        // leaves twice clears it in between.
        for (int i = 0; i < 120 && g_changes.empty(); ++i) m_screen.Update(kStep);
        return g_changes.empty() ? "" : g_changes.front();
    }
    bool Shown(const char* name) {
        Widget* widget = m_screen.GetMenu()->FindWidget(name);
        // A missing widget fails the test by name. The null check below then keeps the helper from
        // dereferencing it and reports it as not shown.
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr && !widget->IsHidden();
    }

    std::unique_ptr<ServicesDataDir> m_dir;
    // Declared before m_services, which is built from its settings: members are destroyed in
    // reverse order, so the settings outlive the session.
    GameServicesSettings m_game;
    std::unique_ptr<ServicesSession> m_services;
    BrightnessAdjustScreen m_screen;
    CutsceneStandIn m_cutsceneStandIn;
    MenuScreen* m_cutscene = nullptr;
    int m_cutsceneNumber = 0;
};

}  // namespace

// Ten presses from 0.5 reach the end after five, and the other five must leave the value there.
// The move sound is still expected ten times, since it follows the press and not the change.
TEST_F(BrightnessAdjustScreenTest, LeftAndRightStepByATenthAndClampWithASoundEachTime) {
    const struct {
        float start;
        uint32_t key;
        int presses;
        float end;
    } cases[] = {
        {0.5f, kKeyRight, 10, 1.0f}, {0.5f, kKeyLeft, 10, 0.0f}, {0.5f, kKeyRight, 2, 0.7f},
        {0.5f, kKeyLeft, 3, 0.2f},   {1.0f, kKeyRight, 1, 1.0f}, {0.0f, kKeyLeft, 1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.presses << " x key " << c.key);
        SetBrightness(c.start);
        EnterFrom(kMenuOptions);
        for (int i = 0; i < c.presses; ++i) EXPECT_TRUE(m_screen.OnButtonDown(Key(c.key)));
        // Repeated steps of a tenth add up rounding errors in float, hence the tolerance. The two
        // checks after it are exact: the value may not pass 0 or 1 by even a rounding error.
        EXPECT_NEAR(GetBrightness(), c.end, 1e-5f);
        EXPECT_GE(GetBrightness(), 0.0f);
        EXPECT_LE(GetBrightness(), 1.0f);
        EXPECT_EQ(Heard(kMoveSound), c.presses) << "also at the ends of the range";
        m_screen.Stop();
    }
    // Up and down re-apply the calibration: a sound and nothing else.
    SetBrightness(0.3f);
    // The brightness is compared exactly this time, because these keys must not touch it at all,
    // not even by a step there and back.
    EnterFrom(kMenuOptions);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyUp)));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyDown)));
    EXPECT_EQ(GetBrightness(), 0.3f);
    EXPECT_EQ(GetDisplayCalibration(), 1.0f);
    EXPECT_EQ(Heard(kMoveSound), 2);
    EXPECT_EQ(m_screen.GetState(), kBrightnessActive);
}

TEST_F(BrightnessAdjustScreenTest, AcceptKeepsTheValueAndBackRestoresTheEntryValueExactly) {
    // Accept: the back sound, the value in the save data, then a pop.
    SaveGame::SetBrightness(0.5f);
    // Starts at 0 so that the 1 found after accept can only have been stored by the screen.
    SaveGame::SetDisplayCalibration(0.0f);
    EnterFrom(kMenuOptions);
    EXPECT_FALSE(m_screen.IsBootMode());
    EXPECT_EQ(m_cutsceneStandIn.loads, 0);
    m_screen.OnButtonDown(Key(kKeyRight));
    m_screen.OnButtonDown(Key(kKeyRight));
    // Drops the two move sounds, so only what accept plays is counted.
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn)));
    EXPECT_EQ(Heard(kBackSound), 1);
    EXPECT_EQ(Heard(kAcceptSound), 0);
    EXPECT_EQ(m_screen.GetState(), kBrightnessLeaving);
    // Exact, because the stored value has to be the very float in use. The comparison with 0.7
    // needs a tolerance, as it was reached in two steps from 0.5.
    EXPECT_EQ(SaveGame::GetBrightness(), GetBrightness());
    EXPECT_NEAR(SaveGame::GetBrightness(), 0.7f, 1e-5f);
    EXPECT_EQ(SaveGame::GetDisplayCalibration(), 1.0f);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyRight))) << "input while leaving";
    EXPECT_EQ(Leave(), "pop");
    m_screen.Stop();
    EXPECT_EQ(g_writes, 0) << "from the menus the screen writes nothing itself";

    // Back after several steps: the entry value to the bit, the save data untouched.
    g_changes.clear();
    // Three different values are in play: 0.37 on entry, 0.25 in the save data and 1 after the
    // keys. The check after back thus shows that the value comes from the entry and not from the
    // save data.
    SetBrightness(0.37f);
    SaveGame::SetBrightness(0.25f);
    EnterFrom(kMenuOptions);
    // From 0.37 the keys lead to 0.47, 0.57, 0.47, then up to 0.97, and the last press would give
    // 1.07 but is clamped to 1. Undoing the steps one by one could not lead back to 0.37, so the
    // screen must remember the entry value.
    for (uint32_t key :
         {kKeyRight, kKeyRight, kKeyLeft, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight})
        m_screen.OnButtonDown(Key(key));
    ASSERT_EQ(GetBrightness(), 1.0f);
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_EQ(GetBrightness(), 0.37f);
    EXPECT_EQ(SaveGame::GetBrightness(), 0.25f);
    EXPECT_EQ(Heard(kBackSound), 1);
    EXPECT_EQ(Leave(), "pop");
}

TEST_F(BrightnessAdjustScreenTest, InBootModeBackStaysAndTheOutroLeadsIntoTheOpening) {
    // The music has to be running beforehand, or the two ways of leaving could not be told apart
    // by IsMenuMusicActive.
    StartMenuMusic();
    PrimeMenuMusic();
    SwitchMenuMusic(183);
    EnterFrom(kMenuSplash);
    EXPECT_TRUE(m_screen.IsBootMode());
    EXPECT_EQ(CutsceneScreen::GetCutscene(), 0) << "the opening is chosen ahead";
    EXPECT_EQ(m_cutsceneStandIn.loads, 1) << "and its screen loaded ahead";
    // Moves from 0.5 to 0.4 first. If back restored the entry value here, the brightness check
    // below would find 0.5.
    m_screen.OnButtonDown(Key(kKeyLeft));
    g_sounds.clear();
    m_screen.OnButtonDown(Key(kKeyEscape));
    EXPECT_EQ(m_screen.GetState(), kBrightnessActive) << "back is the menu's on the way into the game";
    EXPECT_EQ(Heard(kBackSound), 0);
    EXPECT_NEAR(GetBrightness(), 0.4f, 1e-5f);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn)));
    EXPECT_EQ(Leave(), "switch 20") << "saving enabled: the autosave notice";
    EXPECT_TRUE(IsMenuMusicActive()) << "the music fades, it is not stopped";

    // With saving disabled: the music stopped, then the cutscene.
    m_screen.Stop();
    // Leave returns the front of the list, so the first run's "switch 20" has to go before the
    // second run.
    g_changes.clear();
    SaveGame::DisableSaving();
    EnterFrom(kMenuSplash);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn)));
    EXPECT_EQ(Leave(), "switch 6");
    EXPECT_FALSE(IsMenuMusicActive());
}

// What counts is whether the value at Stop differs from the one on entry, not whether keys were
// pressed: right then left from 0.5, or right at 1, writes nothing. Accepting is not required
// either, as the case stopped after a single left shows.
TEST_F(BrightnessAdjustScreenTest, InBootModeTheSaveIsWrittenAtStopOnlyAfterAChange) {
    const struct {
        const char* label;
        MenuId previous;
        std::vector<uint32_t> keys;
        float entry;
        int writes;
    } cases[] = {
        {"boot, no change", kMenuSplash, {kKeyReturn}, 0.5f, 0},
        {"boot, there and back", kMenuSplash, {kKeyRight, kKeyLeft, kKeyReturn}, 0.5f, 0},
        {"boot, clamped at the top", kMenuSplash, {kKeyRight, kKeyReturn}, 1.0f, 0},
        {"boot, a step", kMenuSplash, {kKeyRight, kKeyReturn}, 0.5f, 1},
        {"boot, stopped before accepting", kMenuSplash, {kKeyLeft}, 0.5f, 1},
        {"menus, a step", kMenuOptions, {kKeyRight, kKeyReturn}, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetBrightness(c.entry);
        g_writes = 0;
        EnterFrom(c.previous);
        for (uint32_t key : c.keys) m_screen.OnButtonDown(Key(key));
        // Accept alone stores nothing on disk. Only the Stop that follows may raise the count.
        EXPECT_EQ(g_writes, 0) << "written before the screen stops";
        m_screen.Stop();
        EXPECT_EQ(g_writes, c.writes);
        // Stop has to be repeatable, since TearDown stops the screen again whatever the test did.
        m_screen.Stop();
        EXPECT_EQ(g_writes, c.writes) << "a second stop writes again";
        // The write is delivered before the next case.
        PlatformServices::Update();
    }
}

TEST_F(BrightnessAdjustScreenTest, PromptsByModeAndInputDeviceAndTheHighlightFollowsTheFocus) {
    // The order here is the order of the flags in each case's shown array. One flag of the first
    // two goes by the mode and one of the last four by mode and device: after the splash screen
    // with a keyboard, buttonsBoot and buttonsDefault show. No previous screen counts as menu
    // mode.
    const char* const groups[] = {"buttonsBoot",     "buttonsMenu",       "buttonsDefault",
                                  "buttonsDefault2", "buttonsController", "buttonsController2"};
    const struct {
        MenuId previous;
        bool keyboard;
        bool shown[6];
    } cases[] = {
        {kMenuSplash, true, {true, false, true, false, false, false}},
        {kMenuSplash, false, {true, false, false, false, true, false}},
        {kMenuOptions, true, {false, true, false, true, false, false}},
        {kMenuOptions, false, {false, true, false, false, false, true}},
        {kMenuNone, true, {false, true, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.previous << (c.keyboard ? ", keyboard" : ", gamepad"));
        SetKeyboardInputActive(c.keyboard);
        EnterFrom(c.previous);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(groups[i]), c.shown[i]) << groups[i];
        m_screen.Stop();
        // Entered with the other device, then switched while it shows.
        SetKeyboardInputActive(!c.keyboard);
        EnterFrom(c.previous);
        // The global flag still names the other device, so the prompts have to follow the argument
        // of this call.
        m_screen.OnInputModeChanged(c.keyboard);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(groups[i]), c.shown[i]) << groups[i] << " after the change";
        m_screen.Stop();
    }

    EnterFrom(kMenuOptions);
    Menu* menu = m_screen.GetMenu();
    Widget* focused = menu->GetFocus();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(Shown("selectbrightness"));
    // The highlight is checked with no Update in between, so it has to change within SetFocus
    // itself.
    menu->SetFocus(nullptr);
    EXPECT_FALSE(Shown("selectbrightness"));
    menu->SetFocus(focused);
    EXPECT_TRUE(Shown("selectbrightness"));
}
