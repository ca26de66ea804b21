// The world map screen on the demo world map and a sound project holding the
// front-end music and the interface sounds: moves, reveals, totals, leaving
// for the level map or the main menu, the selection kept between visits and
// the music. Save games are built as save images; the screen's requests for
// the next screen and its sounds are recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/SaveImageBuilder.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/WorldMapScreen.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/ui/WorldMapSaves.h"
#include "tools/mkdata/DemoWorldMap.h"

namespace {

// Drives one WorldMapScreen by hand, without a window, and checks its state, widgets, sounds and
// requests for the next screen. The fixture writes the demo menu and a sound project, then
// installs callbacks that append to g_switches and g_sounds, which the helpers and tests read
// back. A test loads a save and sets the selection first, then enters the screen, sends it key or
// pad events and steps it in sixtieths of a second. The selection, the save data and the music
// live outside the screen object, so they carry over from visit to visit and the fixture resets
// them between tests.
constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kAll = 0x1F;
// Sound ids, not event indices: they go through SoundIdToEvent before being compared with
// g_sounds.
constexpr int kAcceptSound = 204;
constexpr int kBackSound = 205;
constexpr int kMoveSound = 206;

// Both recordings are globals because the callbacks are plain functions with no fixture to write
// to. Enter empties them, so they describe one visit.
std::vector<MenuId> g_switches;
void RecordSwitch(MenuId id) { g_switches.push_back(id); }
std::vector<int> g_sounds;  // event indices
void RecordSound(const SoundPlayRequest& request) { g_sounds.push_back(request.eventIndex); }

// True if the sound was requested at least once since g_sounds was last cleared; tests that need
// an exact number also check the size.
bool Heard(int soundId) {
    for (int event : g_sounds)
        if (event == SoundIdToEvent(soundId)) return true;
    return false;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// Stands in for the gamepad layer with one connected pad as device 0; other device numbers get
// null. The pad is owned here, so the object has to outlive its registration with
// SetGamepadAccess.
class OnePad : public GamepadAccess {
public:
    OnePad() {
        pad.connected = 1;
        // Clears every button first, then maps six of them; button 9 therefore stays without an
        // action, which the pad test relies on.
        for (GamepadButton& button : pad.buttons) button.action = kPadActionNone;
        pad.buttons[0].action = kPadActionAccept;
        pad.buttons[1].action = kPadActionBack;
        pad.buttons[4].action = kPadActionUp;
        pad.buttons[5].action = kPadActionDown;
        pad.buttons[6].action = kPadActionLeft;
        pad.buttons[7].action = kPadActionRight;
    }
    Gamepad* GetGamepad(int device) override { return device == 0 ? &pad : nullptr; }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pad;
};

InputEvent PadButton(int button) {
    InputEvent event = {};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    // Has to be 0, the only device for which OnePad returns a pad.
    event.gamepad = 0;
    return event;
}

class WorldMapScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        auto add = [&](SoundId sound, int lengthMs, bool music) {
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, lengthMs, music ? 1 : 4, music ? 2 : 1});
        };
        // Eight tracks here and the two shorter ones below make ten music events, the track count
        // the music test expects.
        for (SoundId sound : {183, 184, 186, 188, 189, 190, 191, 192}) add(sound, 2000, true);
        add(185, 1000, true);
        add(187, 1000, true);
        // 195 to 199 are the sounds heard when a world is accepted, 195 + w for world w as the
        // accept test's cases show; 204 to 206 are accept, back and move.
        for (SoundId sound : {195, 196, 197, 198, 199, 201, 204, 205, 206}) add(sound, 200, false);
        return project;
    }

    void SetUp() override {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildMenuFile(DemoWorldMapMenu(), &bytes, &error)) << error;
        // The menu file has to be on disk before a test's first Load, which reads it from the
        // test's own data directory.
        m_temp.WriteFile(std::string("data/") + kWorldMapMenuPath, bytes);
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        SetScreenSwitcher(RecordSwitch);
        SoundManager::SetPlayObserver(RecordSound);
        // The selection is static and would otherwise be the one the previous test left.
        WorldMapScreen::SetSelectedWorld(0);
    }
    void TearDown() override {
        // Some tests end inside a visit and others have already called Leave, so Stop and Unload
        // also run here on a screen that was stopped and unloaded before. It has to happen now
        // because m_screen itself is destroyed only after TearDown, when the menu system is gone.
        m_screen.Stop();
        m_screen.Unload();
        if (IsMenuMusicActive()) StopMenuMusic();
        UnloadMenuSounds();
        // The callbacks are removed before the recordings are cleared, so nothing from the rest of
        // the shutdown leaks into the next test.
        SoundManager::SetPlayObserver(nullptr);
        SetScreenSwitcher(nullptr);
        g_switches.clear();
        g_sounds.clear();
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        ResetSaveGameData(*SaveGame::GetData());
        SoundManagerTest::TearDown();
    }

    // As the screen stack enters a screen: load until nothing is pending,
    // Start, one update of 0 s.
    void Enter() {
        // Cleared ahead of Load, so whatever Start and the first update request is still recorded.
        g_switches.clear();
        g_sounds.clear();
        m_screen.Load();
        PumpLoads();
        m_screen.Start();
        m_screen.Update(0.0f);
    }
    void Leave() {
        m_screen.Stop();
        m_screen.Unload();
    }
    // Fixed steps until the state or the limit; the steps taken.
    int StepUntil(WorldMapState state, int limit = 600) {
        // Returns 0 without an update if the state already holds. The limit of 600 steps is ten
        // seconds; running into it fails the expectation but does not end the test.
        int steps = 0;
        while (m_screen.GetState() != state && steps < limit) {
            m_screen.Update(kStep);
            ++steps;
        }
        EXPECT_EQ(m_screen.GetState(), state);
        return steps;
    }
    // Fixed steps until a screen is asked for; the first one asked, or -1.
    MenuId StepUntilSwitch(int limit = 600) {
        // A request already recorded is returned at once without stepping, so a second visit must
        // go through Enter, which clears the first visit's request.
        for (int i = 0; i < limit && g_switches.empty(); ++i) m_screen.Update(kStep);
        return g_switches.empty() ? -1 : g_switches.front();
    }
    void EnterIdle() {
        Enter();
        StepUntil(kWorldMapIdle);
        // Drops the sounds of the intro, and of a reveal if there was one, so that tests count
        // from the first input on.
        g_sounds.clear();
    }
    bool Shown(const std::string& name) {
        Widget* widget = m_screen.GetMenu()->FindWidget(name.c_str());
        // A missing widget is reported as a failure and then counts as hidden, so the caller can
        // go on.
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr && !widget->IsHidden();
    }
    std::string Text(const char* name) {
        // The cast is unchecked: the name must belong to a TextWidget. A missing widget or null
        // text gives an empty string.
        auto* text = static_cast<TextWidget*>(m_screen.GetMenu()->FindWidget(name));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    // The world whose eyes, name and highlight show; -1 unless exactly one
    // world shows all three and no other shows any.
    int ShownWorld() {
        int shown = -1;
        for (int i = 1; i <= 5; ++i) {
            // Widget names count from 1 and worlds from 0: eyesWorld3, nameWorld3 and selectWorld3
            // all shown, with nothing else, give world 2. One or two parts of a set, or a second
            // full set, give -1.
            int parts = Shown("eyesWorld" + std::to_string(i)) + Shown("nameWorld" + std::to_string(i)) +
                        Shown("selectWorld" + std::to_string(i));
            if (parts == 0) continue;
            if (parts != 3 || shown >= 0) return -1;
            shown = i - 1;
        }
        return shown;
    }

    WorldMapScreen m_screen;
};

}  // namespace

TEST_F(WorldMapScreenTest, MovesSelectOnlyUnlockedWorldsAndSoundOnlyWhenTheyMove) {
    struct Case {
        int selected;
        uint32_t key;
        uint32_t unlocked;
        int after;
    };
    const Case cases[] = {
        {0, kMenuKeyRight, 0x03, 1},
        {1, kMenuKeyUp, 0x03, 0},
        {1, kMenuKeyLeft, 0x03, 0},
        {1, kMenuKeyRight, 0x07, 2},
        {2, kMenuKeyDown, 0x0F, 3},
        {3, kMenuKeyRight, kAll, 4},
        {4, kMenuKeyDown, kAll, 3},
        {3, kMenuKeyLeft, kAll, 2},
        {2, kMenuKeyLeft, kAll, 1},
        // Toward a locked world, and where the path has no branch.
        {0, kMenuKeyRight, 0x01, 0},
        {3, kMenuKeyRight, 0x0F, 3},
        {0, kMenuKeyLeft, kAll, 0},
        {4, kMenuKeyUp, kAll, 4},
        {2, kMenuKeyRight, kAll, 2},
        // A locked world set from outside stays selected until the player moves.
        {3, kMenuKeyUp, 0x07, 2},
        {4, kMenuKeyRight, 0x01, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.selected << " key " << c.key << " unlocked 0x" << std::hex
                                        << c.unlocked);
        // The unlock mask serves as the revealed mask too, so no reveal runs before idle.
        LoadWorldMapSave(c.unlocked, c.unlocked);
        WorldMapScreen::SetSelectedWorld(c.selected);
        EnterIdle();
        EXPECT_EQ(ShownWorld(), c.selected);
        // Taken even when nothing moves: from world 0 with mask 0x03, right selects world 1 and
        // plays one sound; with mask 0x01 the event is still consumed, but the selection stays and
        // no sound is played.
        EXPECT_TRUE(m_screen.OnButtonDown(Key(c.key))) << "a direction is always taken";
        EXPECT_EQ(WorldMapScreen::GetSelectedWorld(), c.after);
        EXPECT_EQ(ShownWorld(), c.after);
        EXPECT_EQ(Heard(kMoveSound), c.after != c.selected);
        EXPECT_EQ(g_sounds.size(), c.after != c.selected ? 1u : 0u);
        Leave();
    }
}

TEST_F(WorldMapScreenTest, PadButtonsMoveAcceptAndGoBackLikeTheKeys) {
    OnePad pads;
    SetGamepadAccess(&pads);
    LoadWorldMapSave(kAll, kAll);
    EnterIdle();
    // Right, right, down, up, left walks 0, 1, 2, 3, 2, 1, so each direction button is used and
    // world 1 is left selected.
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(7)));
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(7)));
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(5)));
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(4)));
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(6)));
    EXPECT_EQ(WorldMapScreen::GetSelectedWorld(), 1);
    EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(9))) << "a button without a menu function goes on";
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(1)));
    EXPECT_TRUE(m_screen.IsGoingBack());
    EXPECT_EQ(StepUntilSwitch(), kMenuMainMenu);
    Leave();
    EnterIdle();
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(0)));
    EXPECT_FALSE(m_screen.IsGoingBack());
    EXPECT_EQ(StepUntilSwitch(), kMenuLevelMap);
    // The pads object is local to this test, so its registration must end before it goes out of
    // scope.
    SetGamepadAccess(nullptr);
}

// Worlds 1 and 2 newly unlocked: world 1 on this visit, world 2 on the next,
// each with its animation, sound and cover, the flag set only as it ends.
TEST_F(WorldMapScreenTest, RevealsOneNewWorldPerVisitAndSetsItsFlagWhenTheRevealEnds) {
    // World 0 counts as revealed and worlds 1 and 2 do not. The save is loaded only once: the
    // second round finds world 2 because the first round set world 1's flag in memory.
    LoadWorldMapSave(0x07, 0x01);
    for (int world : {1, 2}) {
        SCOPED_TRACE(world);
        Enter();
        EXPECT_EQ(m_screen.GetRevealWorld(), world);
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyRight))) << "no input during the intro";
        StepUntil(kWorldMapRevealing);
        // For world 1 the names are revealWorld2, world2Unlocked and arrow1: animation and cover
        // carry the world's number plus one, the arrow the world's own.
        std::string reveal = "revealWorld" + std::to_string(world + 1);
        EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying(reveal.c_str()));
        EXPECT_TRUE(Heard(kWorldRevealSound));
        EXPECT_TRUE(Shown("world" + std::to_string(world + 1) + "Unlocked"));
        EXPECT_TRUE(Shown("arrow" + std::to_string(world)));
        EXPECT_FALSE(SaveGame::IsWorldFlagSet(world)) << "not before the reveal ends";
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn))) << "no input during the reveal";
        int steps = StepUntil(kWorldMapIdle);
        // 30 steps are half a second, enough to tell a played animation from a state that is
        // skipped through.
        EXPECT_GE(steps, 30) << "the reveal plays to its end";
        EXPECT_TRUE(SaveGame::IsWorldFlagSet(world));
        EXPECT_FALSE(SaveGame::IsWorldFlagSet(world + 1));
        EXPECT_EQ(m_screen.GetRevealWorld(), -1);
        EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("idle"));
        Leave();
    }
    // Nothing left to reveal: the intro goes straight to idle, silently.
    Enter();
    StepUntil(kWorldMapIdle);
    EXPECT_FALSE(Heard(kWorldRevealSound));
    EXPECT_FALSE(Shown("world2Unlocked"));
    EXPECT_FALSE(Shown("world3Unlocked"));
    // World 3 is still locked, so its cover stays and arrow3 stays hidden.
    EXPECT_TRUE(Shown("world4Unlocked"));
    EXPECT_TRUE(Shown("arrow2"));
    EXPECT_FALSE(Shown("arrow3"));
}

TEST_F(WorldMapScreenTest, ShowsTheSaveGamesTotalsWithCommas) {
    struct Case {
        uint32_t score;  // each of the two levels' best
        uint8_t gold;    // each of the two levels' best
        const char* scoreText;
        const char* goldText;
    };
    const Case cases[] = {
        {0, 0, "0", "0"},
        {617, 3, "1,234", "6"},
        {2147483647u, 255, "4,294,967,294", "510"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreText);
        SaveImageBuilder save = WorldMapSave(0x01, 0x00);
        for (int level : {0, 7}) {
            // In a level's result the score is a 32-bit value at offset 20 and the gold a single
            // byte at offset 25. Two levels are patched so that the text has to be a sum: 617
            // twice gives 1,234.
            size_t result = SaveImageBuilder::LevelResultOffset(level == 0 ? 0 : 3, level, 1);
            save.PatchU32(result + 20, c.score);
            save.PatchU8(result + 25, c.gold);
        }
        LoadSave(save);
        Enter();
        EXPECT_EQ(Text("globalScore"), c.scoreText);
        EXPECT_EQ(Text("globalGold"), c.goldText);
        Leave();
    }
}

TEST_F(WorldMapScreenTest, AcceptOpensTheSelectedWorldsLevelMapAndBackTheMainMenuAfterTheOutro) {
    LoadWorldMapSave(kAll, kAll);
    struct Case {
        int world;
        uint32_t key;
        MenuId next;
        // Expected sounds in order; -1 means that no second sound follows, as when going back.
        int sounds[2];
    };
    const Case cases[] = {
        {0, kMenuKeyReturn, kMenuLevelMap, {kAcceptSound, 195}},
        {2, ' ', kMenuLevelMap, {kAcceptSound, 197}},
        {4, kMenuKeyReturn, kMenuLevelMap, {kAcceptSound, 199}},
        {3, kMenuKeyEscape, kMenuMainMenu, {kBackSound, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        WorldMapScreen::SetSelectedWorld(c.world);
        EnterIdle();
        EXPECT_TRUE(m_screen.OnButtonDown(Key(c.key)));
        EXPECT_EQ(m_screen.GetState(), kWorldMapLeaving);
        // Fatal on purpose, since the lines below index g_sounds by these counts.
        ASSERT_EQ(g_sounds.size(), c.sounds[1] < 0 ? 1u : 2u);
        EXPECT_EQ(g_sounds[0], SoundIdToEvent(c.sounds[0]));
        if (c.sounds[1] >= 0) {
            EXPECT_EQ(g_sounds[1], SoundIdToEvent(c.sounds[1]));
        }
        EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("outro"));
        EXPECT_FALSE(m_screen.GetMenu()->IsAnimationPlaying("idle"));
        // If this key were taken, the selection could change between accepting and the switch; the
        // checks after the outro expect the world that was accepted.
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyLeft))) << "no input while leaving";
        m_screen.Update(kStep);
        EXPECT_TRUE(g_switches.empty()) << "not before the outro ends";
        EXPECT_EQ(StepUntilSwitch(), c.next);
        EXPECT_EQ(g_switches.size(), 1u);
        EXPECT_EQ(WorldMapScreen::GetSelectedWorld(), c.world);
        if (c.next == kMenuLevelMap) {
            EXPECT_EQ(LevelMapScreen::GetWorld(), c.world) << "the level map shows it";
        }
        Leave();
    }
}

TEST_F(WorldMapScreenTest, TheSelectionSurvivesLeavingAndComingBack) {
    LoadWorldMapSave(kAll, kAll);
    EnterIdle();
    // Two moves lead from world 0 to world 2, which differs from the fixture's starting selection,
    // so a reset on re-entry would show.
    m_screen.OnButtonDown(Key(kMenuKeyRight));
    m_screen.OnButtonDown(Key(kMenuKeyRight));
    m_screen.OnButtonDown(Key(kMenuKeyReturn));
    EXPECT_EQ(StepUntilSwitch(), kMenuLevelMap);
    Leave();
    EnterIdle();
    EXPECT_EQ(WorldMapScreen::GetSelectedWorld(), 2);
    EXPECT_EQ(ShownWorld(), 2);
    EXPECT_FALSE(m_screen.OnButtonDown(Key('x'))) << "other keys go to the menu, which has no buttons";
}

TEST_F(WorldMapScreenTest, StartsTheMusicWhenItIsNotRunningThenPlaysTheWorldMapIntro) {
    LoadWorldMapSave(0x01, 0x00);
    // Holds only because TearDown stops the music after every test.
    EXPECT_FALSE(IsMenuMusicActive());
    Enter();
    MenuMusic& music = GetMenuMusic();
    EXPECT_TRUE(IsMenuMusicActive());
    EXPECT_EQ(music.GetTrackCount(), 10);
    // Looked at before any UpdateMenuMusic call, while the intro and the track to follow it are
    // both still pending.
    EXPECT_EQ(music.GetPendingIntro(), music.FindTrack(kWorldMapIntroMusic));
    EXPECT_EQ(music.GetPendingNext(), music.FindTrack(kWorldMapMusic));
    for (int i = 0; i < 120; ++i) UpdateMenuMusic(kSoundStep);
    EXPECT_EQ(music.GetCurrent(), music.FindTrack(kWorldMapMusic)) << "the intro hands over to the world map's track";
    Leave();

    // Running already: not started again, only the intro.
    int current = music.GetCurrent();
    Enter();
    EXPECT_EQ(music.GetTrackCount(), 10);
    EXPECT_EQ(music.GetPendingIntro(), music.FindTrack(kWorldMapIntroMusic));
    EXPECT_NE(current, -1);
}
