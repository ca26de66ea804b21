// The rewards page on its demo file (images made groups, so that it needs
// no renderer) with the sound manager, driven in fixed steps of 1/60 s: the
// category of the focused button, every goal's words, the ticks of the
// save's rewards, the highlights, and leaving by back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/ui/RewardsScreen.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoRewardsMenu.h"

namespace {

// The loops below run at most 120 of these steps, which is two seconds of screen time.
constexpr float kStep = 1.0f / 60.0f;
// Sound ids, not event indexes: SoundIdToEvent converts them both for the project's events and for
// the observer's comparison.
constexpr int kBack = 205;
constexpr int kMove = 206;

// Holds the ids kBack and kMove as they are played; requests for other events are left out by the
// observer in SetUp.
std::vector<int> g_sounds;
std::vector<MenuId> g_switches;

// In reward order, as the page words them.
const char* const kGoals[90] = {
    "Get a Perfect in one Level!",
    "Get a Double Perfect in one Level!",
    "Get a Triple Perfect in one Level!",
    "Get a Perfect+ in one Level!",
    "Get a Double Perfect+ in one Level!",
    "Get a Triple Perfect+ in one Level!",
    "Get a Perfect in 25 Levels!",
    "Get a Perfect+ in 25 Levels!",
    "Get a Perfect in 100 Levels!",
    "Get a Perfect+ in 100 Levels!",
    "Jump 100 times!",
    "Get 1 minute of air-time!",
    "Jump 500 times!",
    "Get 5 minutes of air-time!",
    "Jump 1,000 times!",
    "Get 15 minutes of air-time!",
    "Jump 5,000 times!",
    "Get 30 minutes of air-time!",
    "Jump 10,000 times!",
    "Get 1 hour of air-time!",
    "Jump over 50 obstacles!",
    "Slide under 50 obstacles!",
    "Block 50 beats!",
    "Jump over 100 obstacles!",
    "Slide under 100 obstacles!",
    "Block 100 beats!",
    "Jump over 500 obstacles!",
    "Slide under 500 obstacles!",
    "Block 500 beats!",
    "Jump over 1,000 obstacles!",
    "Kick 50 obstacles!",
    "Jump on 50 Tramps!",
    "Slide Kick 50 obstacles!",
    "Kick 100 obstacles!",
    "Jump on 100 Tramps!",
    "Slide Kick 100 obstacles!",
    "Kick 200 obstacles!",
    "Jump on 200 Tramps!",
    "Slide Kick 200 obstacles!",
    "Kick 500 obstacles!",
    "Dance for 1 minute!",
    "Dance 50 times!",
    "Dance for 15 minutes!",
    "Dance 100 times!",
    "Dance for 30 minutes!",
    "Dance 500 times!",
    "Dance for 45 minutes!",
    "Dance 1000 times!",
    "Dance for 1 hour!",
    "Dance 5,000 times!",
    "Finish 10 levels on Quite Easy!",
    "Finish 50 levels on Quite Easy!",
    "Finish 10 levels on Just Right!",
    "Finish 50 levels on Just Right!",
    "Finish 75 levels on Just Right!",
    "Finish 100 levels on Just Right!",
    "Finish 10 levels on Rather Hard!",
    "Finish 50 levels on Rather Hard!",
    "Finish 75 levels on Rather Hard!",
    "Finish 100 levels on Rather Hard!",
    "Find 1 treasure!",
    "Find 8 treasures!",
    "Find 12 treasures!",
    "Find 16 treasures!",
    "Find 20 treasures!",
    "Find 24 treasures!",
    "Find 28 treasures!",
    "Find 32 treasures!",
    "Find 36 treasures!",
    "Find all 40 treasures!",
    "Collect 50 Gold!",
    "Collect 250 Gold!",
    "Collect 500 Gold!",
    "Collect 1,000 Gold!",
    "Collect 2,000 Gold!",
    "Collect 3,000 Gold!",
    "Collect 4,000 Gold!",
    "Collect 5,000 Gold!",
    "Collect 6,000 Gold!",
    "Collect 7,000 Gold!",
    "Total score of 1,000,000!",
    "Total score of 5,000,000!",
    "Total score of 7,000,000!",
    "Total score of 10,000,000!",
    "Total score of 15,000,000!",
    "Total score of 25,000,000!",
    "Total score of 50,000,000!",
    "Total score of 100,000,000!",
    "Total score of 150,000,000!",
    "Total score of 200,000,000!",
};

// Takes the definition by value and edits that copy. Just the type of an image widget changes, so
// it keeps its name and can still be looked up and tested for visibility without a material.
MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

// The event is zeroed first, so the fields not set here have a known value.
InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

class RewardsScreenTest : public SoundManagerTest {
protected:
    // Adds an event for both sounds to the fixture's project, at the index the play observer will
    // compare with.
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        for (SoundId sound : {kBack, kMove}) project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }
    // The menu file is written first, and the hooks are in place before the screen loads.
    // PumpLoads comes last, because the tests use the menu straight away through TheMenu, which
    // dereferences the pointer without a check.
    void SetUp() override {
        m_temp.WriteFile("data/Menus/Rewards.qzmenu", MenuBytes(WithoutImages(DemoRewardsMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        // The save data is shared by the whole process, so rewards ticked by one test would show
        // up in the next. TearDown resets it again for the same reason.
        ResetSaveGameData(*SaveGame::GetData());
        SetKeyboardInputActive(true);
        g_sounds.clear();
        g_switches.clear();
        SetScreenSwitcher([](MenuId id) { g_switches.push_back(id); });
        // Translates the event index of a request back to the sound id, so the tests can compare
        // plain ids.
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            for (int sound : {kBack, kMove})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        m_screen.Load();
        PumpLoads();
    }
    // Runs roughly backwards through SetUp: the screen is stopped and unloaded while the menu
    // system and the sound manager are still up, and loads are pumped once more before the menu
    // system shuts down.
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        SoundManager::SetPlayObserver(nullptr);
        SetScreenSwitcher(nullptr);
        ResetSaveGameData(*SaveGame::GetData());
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }
    // Starts the screen and steps it through its intro. The limit of 120 steps turns a screen that
    // never becomes active into a failure instead of an endless loop. Sounds played on the way are
    // dropped, so a test sees just those of its own keys. The tests also call it on a screen they
    // have already started.
    void StartActive() {
        m_screen.Start();
        for (int i = 0; i < 120 && m_screen.GetState() != kRewardsActive; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kRewardsActive);
        g_sounds.clear();
    }
    Menu& TheMenu() { return *m_screen.GetMenu(); }
    // The name must exist in the menu, since the result of the lookup is used unchecked.
    bool Visible(const std::string& name) { return !TheMenu().FindWidget(name.c_str())->IsHidden(); }
    // Rows count from 1, so row n of a category shows goal base + n - 1.
    std::string Label(int n) {
        return AsTextWidget(TheMenu().FindWidget(("label" + std::to_string(n)).c_str()))->GetText();
    }
    // The rows' ticks as a string of 'x' and '.'.
    std::string Ticks() {
        // Row 1 comes first: "...x......" means that the fourth row alone is ticked.
        std::string ticks;
        for (int n = 1; n <= 10; ++n) ticks += Visible("checkmark" + std::to_string(n)) ? 'x' : '.';
        return ticks;
    }
    // Joins the names of all focusable widgets whose "select" widget is visible. A result equal to
    // one button's name therefore proves that no second highlight is left on. The focusable test
    // must come first, as it keeps the lookup away from widgets that have no such partner.
    std::string Highlights() {
        std::string shown;
        for (Widget* widget : TheMenu().widgets)
            if (widget->IsFocusable() && Visible(std::string("select") + widget->name)) shown += widget->name;
        return shown;
    }

    RewardsScreen m_screen;
};

// Matching is by case and whole word: "jump" and "Jumps" fall back to 0 just as an empty or null
// name does. That is also the base of "Perfect", so an unknown name shows the first category.
TEST(RewardCategoryTest, TheExactNamePicksTheCategory) {
    const struct {
        const char* name;
        int base;
    } cases[] = {
        {"Jump", 10},        {"Avoid", 20}, {"Attack", 30}, {"Dance", 40},  {"Difficulty", 50},
        {"Exploration", 60}, {"Gold", 70},  {"Score", 80},  {"Perfect", 0}, {"jump", 0},
        {"Jumps", 0},        {"", 0},       {nullptr, 0},
    };
    // The conditional puts a readable word in the message for the null case.
    for (const auto& c : cases) EXPECT_EQ(GetRewardCategoryBase(c.name), c.base) << (c.name ? c.name : "(null)");
    // Goals have the indexes 0 to 89, so 90 and -1 are the nearest ones outside. Both must give an
    // empty string, which EXPECT_STREQ tells apart from a null pointer.
    EXPECT_STREQ(GetRewardsPageText(90), "");
    EXPECT_STREQ(GetRewardsPageText(-1), "");
}

// Each category button in turn shows its ten goals, ticked by the save.
TEST_F(RewardsScreenTest, EachCategoryShowsItsGoalsAndTheEarnedTicks) {
    // One reward in each of three categories: 3 is row 4 of Perfect (base 0), 12 is row 3 of Jump
    // (base 10) and 89 is row 10 of Score (base 80). The other six categories must then show no
    // tick.
    for (int reward : {3, 12, 89}) SaveGame::GetData()->rewards[reward] = 1;
    m_screen.Start();
    // The first button's category before any input.
    ASSERT_STREQ(TheMenu().GetFocus()->name, "Perfect");
    // No Update has run yet, so Start itself must have filled in the rows, ticks and highlight.
    EXPECT_EQ(Label(1), kGoals[0]);
    EXPECT_EQ(Ticks(), "...x......");
    EXPECT_EQ(Highlights(), "Perfect");
    StartActive();

    const struct {
        const char* button;
        int base;
        const char* ticks;
    } categories[] = {
        {"Perfect", 0, "...x......"},      {"Jump", 10, "..x......."},  {"Avoid", 20, ".........."},
        {"Attack", 30, ".........."},      {"Dance", 40, ".........."}, {"Difficulty", 50, ".........."},
        {"Exploration", 60, ".........."}, {"Gold", 70, ".........."},  {"Score", 80, ".........x"},
    };
    for (const auto& c : categories) {
        SCOPED_TRACE(c.button);
        // Perfect already has the focus on the first pass, so no key is sent there. The other
        // eight passes press down once each, which ties the order of this table to the order of
        // the buttons.
        if (std::string(TheMenu().GetFocus()->name) != c.button) {
            g_sounds.clear();
            EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
            // Comparing the whole list demands exactly one move sound for the key press and no
            // back sound.
            EXPECT_EQ(g_sounds, std::vector<int>{kMove});
        }
        ASSERT_STREQ(TheMenu().GetFocus()->name, c.button);
        EXPECT_EQ(Highlights(), c.button);
        // For Score, base 80, the ten rows run from kGoals[80] to kGoals[89], the end of the
        // table.
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(Label(n), kGoals[c.base + n - 1]) << "row " << n;
        EXPECT_EQ(Ticks(), c.ticks);
    }
}

TEST_F(RewardsScreenTest, BackLeavesForTheMainMenuOnlyWhileActive) {
    m_screen.Start();
    ASSERT_EQ(m_screen.GetState(), kRewardsIntro);
    // During the intro both keys must be reported as not handled and leave no trace: same state,
    // same focus, no sound.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_EQ(m_screen.GetState(), kRewardsIntro);
    EXPECT_STREQ(TheMenu().GetFocus()->name, "Perfect");
    EXPECT_TRUE(g_sounds.empty());

    StartActive();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    // Back does not switch at once. It plays its sound and begins the outro, and the switch
    // follows from later updates.
    EXPECT_EQ(m_screen.GetState(), kRewardsOutro);
    EXPECT_EQ(g_sounds, std::vector<int>{kBack});
    // Keys are refused in the outro as well, so a second back cannot restart it or ask for another
    // switch.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_TRUE(g_switches.empty());
    // Ends at the first switch, or after 120 steps if none comes, in which case the comparison
    // below fails on an empty list.
    for (int i = 0; i < 120 && g_switches.empty(); ++i) m_screen.Update(kStep);
    EXPECT_EQ(g_switches, std::vector<MenuId>{kMenuMainMenu});
}

}  // namespace
