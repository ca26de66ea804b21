// The loading overlay on the demo loading menu: its intro, idle and outro
// around a screen change, the tip cycle, and the frame pacing, driven by a
// clock and a random source of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/menu/MenuAnimation.h"
#include "engine/menu/TextWidget.h"
#include "game/levels/GameRandom.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LoadingTips.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tools/mkdata/DemoMenus.h"

namespace {
int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

std::vector<int32_t> g_draws;
size_t g_nextDraw = 0;
// The scripted draws in turn, then their last one again.
int32_t ScriptedRand() {
    int32_t draw = g_draws[std::min(g_nextDraw, g_draws.size() - 1)];
    ++g_nextDraw;
    return draw;
}

// The tips as the players are to read them.
const char* const kTableTips[] = {
    "Jump over the Checkpoint for bonus points and a harder challenge",
    "Try the other difficulty modes if the game is too hard, or too easy!",
    "Sometimes you want a glide jump, and sometimes you want a quick jump!",
    "Hold Up when approaching a Springboard to launch off right away!",
    "Jump in a steady rhythm while going up stairs!",
    "Prepare for a Loop-de-Loop early to get the maximum amount of points!",
    "Collect all of the Mode Ups and Gold in a level to get a Perfect!",
    "Getting a Perfect gives you a chance to shoot out of a cannon and get a Perfect+!",
    "Practice makes Perfect+!",
    "You don't have to collect all of the Gold, but it is more fun!",
    "Don't forget to Dance!",
    "You can slide under Block Beats if they are too difficult!",
    "Jump over the Speed Boost to take things a little slower!",
    "Keys cannot be collected until the Key Vault level is completed!",
    "Keys unlock the big Padlocks blocking some of the paths!",
    "After you beat the Key Vault, check on previous levels to see if they have a Key!",
    "The Green Arrow points toward the easier path!",
    "Follow the Red Arrow for a tougher challenge, and occasionally some goodies!",
    "The Blue Arrow will lead you to a different level with a really cool reward!",
    "Make sure to get Treasures to unlock new Costumes!",
    "Don't forget to try on all of the Costumes!",
    "Collect Retro Cartridges to warp to another time and place!",
    "I dare you to get Triple Perfect+ on every level. Yes you...",
    "Collect the required amount of Gold to get past those stop signs!",
    "There is no penalty for playing in an easier difficulty! Your friends will never know...",
    "Levels completed in different difficulties still count for overall game progression!",
    "Check the Leaderboards to compare scores with your friends and the world!",
    "There is one Character to unlock in each World!",
    "Collect all 40 Treasures to unlock all of the Costumes!",
    "Can you find and beat all 25 Retro Challenges?",
    "Check out the Rewards menu for some extra challenges!",
    "Tap Down on the bottom of a rail to let go!",
    "Visit the Stats menu to see how long you've been playing this lovely game!",
    "Put your mouth around a Burger Mouth Burger Brand Mouth Burger!",
    "Don't forget to Complete the rest of your ORB.TIDE!",
    "Trade off with a friend if you can't beat a level!",
    "Believe it or not, not every game has to be brown!",
    "Make sure to eat a banana every day!",
    "Sorry we don't have walking, skateboards, grab strings, or ahem... acid in the game.",
    "Vortel Games loves you!",
};

// A frame of the loading overlay at 60 a second.
constexpr int64_t kFrameUs = 16667;

MenuFileDef LoadingMenuWithout(const std::string& animation) {
    MenuFileDef def = DemoLoadingMenu();
    auto& list = def.animations;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const MenuAnimationDef& a) { return a.name == animation; }),
               list.end());
    return def;
}

class LoadingScreenTest : public testing::Test {
protected:
    void SetUp() override {
        g_now = 7000000000;
        SetFrameTickSource(FakeTicks);
        g_draws = {0};
        g_nextDraw = 0;
        SetGameRandomSource(ScriptedRand);
    }
    void TearDown() override {
        SetGameRandomSource(nullptr);
        SetFrameTickSource(nullptr);
    }

    static float Update(LoadingScreen& overlay, int64_t us = kFrameUs) {
        g_now += us;
        return overlay.Update();
    }
    // An update; true when a tip came in with it.
    static bool UpdateToNewTip(LoadingScreen& overlay, int64_t us = kFrameUs) {
        TipState before = overlay.GetTipState();
        Update(overlay, us);
        return overlay.GetTipState() == kTipIntro && before != kTipIntro;
    }
    static std::string TipText(LoadingScreen& overlay) {
        TextWidget* tip = AsTextWidget(overlay.GetMenu()->FindWidget("tip"));
        return tip != nullptr && tip->text != nullptr ? tip->text : "";
    }
    static float TipAlpha(LoadingScreen& overlay) { return overlay.GetMenu()->FindWidget("tip")->alpha; }

    MenuDataDir m_data{{{"Menus/Loading.qzmenu", DemoLoadingMenu()},
                        {"Menus/NoIntro.qzmenu", LoadingMenuWithout("intro")},
                        {"Menus/NoOutro.qzmenu", LoadingMenuWithout("outro")}}};
};
}  // namespace

TEST_F(LoadingScreenTest, TheMenuIsBuiltFromTheDemoFileWithNothingLeftLoading) {
    LoadingScreen overlay(false, kLoadingMenuPath);
    EXPECT_FALSE(ResourceManager::IsLoading());
    ASSERT_NE(overlay.GetMenu(), nullptr);
    for (const char* name : {"intro", "idle", "outro", "tipIntro", "tipIdle", "tipOutro"})
        EXPECT_NE(overlay.GetMenu()->FindAnimation(name), nullptr) << name;
    EXPECT_NE(AsTextWidget(overlay.GetMenu()->FindWidget("tip")), nullptr);
    EXPECT_EQ(TipAlpha(overlay), 0.0f) << "no tip before the first one plays in";
}

// Show, frames until the new screen is ready, Hide, frames until the outro
// has played: the intro runs 13 frames of the demo menu unless the screen
// is ready first, the outro 13; a missing animation is over at once.
TEST_F(LoadingScreenTest, EveryScreenChangePlaysInIdlesAndPlaysOut) {
    struct Scenario {
        const char* label;
        const char* menu;
        int readyAfter;   // updates before Hide
        int introFrames;  // updates still in the intro (up to Hide)
        int outroFrames;  // updates after Hide until finished
    } scenarios[] = {
        {"a slow load", "Menus/Loading.qzmenu", 40, 12, 13},
        {"ready at once cuts the intro short", "Menus/Loading.qzmenu", 1, 1, 13},
        {"no intro", "Menus/NoIntro.qzmenu", 40, 0, 13},
        {"no outro", "Menus/NoOutro.qzmenu", 40, 12, 1},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.label);
        LoadingScreen overlay(false, s.menu);
        Menu* menu = overlay.GetMenu();
        // Two changes in a row: the second plays the same way.
        for (int change = 0; change < 2; ++change) {
            overlay.EnableTips(false);
            overlay.Show();
            EXPECT_EQ(overlay.GetState(), kLoadingIntro);
            int intro = 0;
            for (int i = 0; i < s.readyAfter; ++i) {
                Update(overlay);
                if (overlay.GetState() == kLoadingIntro) ++intro;
            }
            EXPECT_EQ(intro, s.introFrames);
            if (s.readyAfter > s.introFrames) {
                EXPECT_EQ(overlay.GetState(), kLoadingIdle);
                EXPECT_TRUE(menu->IsAnimationPlaying("idle")) << "idle loops";
            }
            overlay.Hide();
            EXPECT_EQ(overlay.GetState(), kLoadingOutro);
            EXPECT_FALSE(menu->IsAnimationPlaying("intro"));
            EXPECT_FALSE(menu->IsAnimationPlaying("idle"));
            int outro = 0;
            while (overlay.GetState() == kLoadingOutro && outro < 100) {
                Update(overlay);
                ++outro;
            }
            EXPECT_EQ(overlay.GetState(), kLoadingFinished);
            EXPECT_EQ(outro, s.outroFrames);
            overlay.Clear();
            EXPECT_EQ(overlay.GetState(), kLoadingHidden);
            EXPECT_EQ(overlay.GetTipState(), kTipEnabled);
            overlay.Hide();
            EXPECT_EQ(overlay.GetState(), kLoadingHidden) << "nothing to hide";
        }
    }
}

// Tips run while a level loads: in, held, out, the next one, each set on
// the widget "tip"; the draws that repeat the last tip are drawn again.
TEST_F(LoadingScreenTest, TipsCycleWithoutRepeatingOneAlsoAcrossLoads) {
    LoadingScreen overlay(false, kLoadingMenuPath);
    g_draws = {5, 45, 5, 85, 12, 12, 52, 7, 7, 3};
    std::vector<int> shown;
    auto load = [&](int seconds) {
        overlay.EnableTips(true);
        overlay.Show();
        for (int i = 0; i < 60 * seconds; ++i) {
            if (UpdateToNewTip(overlay)) {
                shown.push_back(overlay.GetLastTip());
                EXPECT_EQ(TipText(overlay), kLoadingTips[overlay.GetLastTip()]);
            }
        }
        overlay.Hide();
        EXPECT_EQ(overlay.GetTipState(), kTipOutro);
        while (overlay.GetState() != kLoadingFinished) Update(overlay);
        overlay.Clear();
    };
    // The tip comes in as the idle starts; one cycle is 16 + 241 + 16 frames.
    load(10);
    EXPECT_EQ(shown, (std::vector<int>{5, 12, 7}));
    load(1);
    EXPECT_EQ(shown, (std::vector<int>{5, 12, 7, 3})) << "the first tip of a load follows the last of the one before";
}

TEST_F(LoadingScreenTest, EveryTipOfTheTableAppearsWithItsText) {
    LoadingScreen overlay(false, kLoadingMenuPath);
    g_draws.clear();
    for (int32_t i = 0; i < 40; ++i) g_draws.push_back(i);
    std::vector<std::string> texts;
    overlay.EnableTips(true);
    overlay.Show();
    while (texts.size() < 40) {
        if (UpdateToNewTip(overlay, 1000000)) texts.push_back(TipText(overlay));
        ASSERT_LT(g_nextDraw, 41u);
    }
    EXPECT_EQ(texts, std::vector<std::string>(std::begin(kTableTips), std::end(kTableTips)));

    // The seeded source: no tip follows itself, and all of them come.
    SetGameRandomSource(nullptr);
    SeedGameRandom(2024);
    std::set<int> seen;
    int tips = 0;
    for (int i = 0; i < 20000 && seen.size() < 40; ++i) {
        int last = overlay.GetLastTip();
        if (!UpdateToNewTip(overlay, 1000000)) continue;
        ++tips;
        EXPECT_NE(overlay.GetLastTip(), last);
        seen.insert(overlay.GetLastTip());
    }
    EXPECT_EQ(seen.size(), 40u) << "after " << tips << " tips";
}

TEST_F(LoadingScreenTest, OnlyTheInGameScreensLoadShowsTipsAndAnotherHidesALeftTipAtOnce) {
    LoadingScreen overlay(false, kLoadingMenuPath);
    overlay.EnableTips(true);
    overlay.Show();
    for (int i = 0; i < 60; ++i) Update(overlay);
    ASSERT_EQ(overlay.GetTipState(), kTipIdle);
    EXPECT_FLOAT_EQ(TipAlpha(overlay), 1.0f);
    // The overlay's outro is shorter than the tip's: the tip is still fading.
    overlay.Hide();
    while (overlay.GetState() != kLoadingFinished) Update(overlay);
    overlay.Clear();
    EXPECT_GT(TipAlpha(overlay), 0.0f);

    overlay.EnableTips(false);
    EXPECT_EQ(TipAlpha(overlay), 0.0f) << "hidden before the next frame";
    EXPECT_EQ(overlay.GetTipState(), kTipOff);
    overlay.Show();
    int last = overlay.GetLastTip();
    for (int i = 0; i < 600; ++i) {
        Update(overlay);
        EXPECT_EQ(TipAlpha(overlay), 0.0f);
    }
    EXPECT_EQ(overlay.GetTipState(), kTipOff);
    EXPECT_EQ(overlay.GetLastTip(), last) << "no tip drawn";
}

// A frame is due once 8333 us have passed since the last drawing, or with
// vsync in the last millisecond before each 1/60 s boundary after it; the
// time since the drawing counts in 64 bits, so a long wait still draws.
TEST_F(LoadingScreenTest, FramesAreDueByTheTimeSinceTheLastDrawing) {
    struct Case {
        bool vsync;
        int64_t sinceDraw;
        bool due;
        int64_t untilDueBefore;  // as the overlay reports it before the update
    } cases[] = {
        {false, 8333, false, 1},
        {false, 8334, true, 0},
        {false, 2400000000, true, 0},  // 40 minutes
        {true, 15667, false, 1},
        {true, 15668, true, 0},
        {true, 16667, false, 15668},
        {true, 16667 + 15700, true, 0},
        {true, 130000LL * 16667 + 16000, true, 0},  // past 2^31 us
        {true, 130000LL * 16667 + 1000, false, 14668},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sinceDraw) + (c.vsync ? " us, vsync" : " us"));
        LoadingScreen overlay(c.vsync, nullptr);
        overlay.Show();
        g_now += c.sinceDraw;
        EXPECT_EQ(overlay.MicrosecondsUntilFrameDue(), c.untilDueBefore);
        EXPECT_NEAR(overlay.Update(), static_cast<double>(c.sinceDraw) / 1e6, 1e-3);
        EXPECT_EQ(overlay.IsFrameDue(), c.due);
        if (c.due) {
            EXPECT_EQ(overlay.MicrosecondsUntilFrameDue(), 0);
        }
        overlay.Draw();
        EXPECT_FALSE(overlay.IsFrameDue());
        EXPECT_EQ(overlay.MicrosecondsUntilFrameDue(), c.vsync ? 15668 : 8334);
    }
}
