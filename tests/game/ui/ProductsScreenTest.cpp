// The commercials on the demo menu, with "turtle" taken out: the product
// drawn at each load, the jingle and the product's sound past frame 181,
// the switch to the splash when the commercial ends or is skipped, and a
// product without its animation. The game's random source is a list here.

#include <gtest/gtest.h>

#include <string>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "game/levels/GameRandom.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/ui/ProductsScreen.h"
#include "tests/game/ui/StartupScreenKit.h"
#include "tools/mkdata/DemoProductsMenu.h"

using namespace startup_kit;

namespace {

constexpr int kFirstProductGroupIndex = 62;
constexpr int kIntroGroupIndex = 72;
constexpr int kTurtle = 9;

std::vector<int32_t> g_draws;
size_t g_nextDraw = 0;
int32_t ListedDraw() { return g_draws[g_nextDraw++ % g_draws.size()]; }

MenuFileDef WithoutTurtle() {
    MenuFileDef def = ProductsMenu();
    for (MenuAnimationDef& animation : def.animations)
        if (animation.name == "turtle") animation.name = "turtleGone";
    return def;
}

class ProductsScreenTest : public StartupScreenTest {
protected:
    std::vector<std::pair<std::string, MenuFileDef>> Menus() const override {
        return {{"Menus/Products.qzmenu", WithoutTurtle()}};
    }
    std::vector<std::pair<SoundId, int>> ScreenSounds() const override {
        std::vector<std::pair<SoundId, int>> sounds = {{kProductIntroSound, kIntroGroupIndex}};
        for (int p = 0; p < kProductCount; ++p) sounds.push_back({kProducts[p].sound, kFirstProductGroupIndex + p});
        return sounds;
    }

    void SetUp() override {
        StartupScreenTest::SetUp();
        g_draws = {0};
        g_nextDraw = 0;
        m_previousSource = SetGameRandomSource(ListedDraw);
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        SetGameRandomSource(m_previousSource);
        StartupScreenTest::TearDown();
    }

    // Loaded with the next draw, then started as the stack starts it.
    void Enter() {
        m_screen.Load();
        PumpLoads();
        ASSERT_TRUE(m_screen.IsLoaded());
        m_screen.Start();
        m_screen.Update(0.0f);
    }
    void Leave() {
        m_screen.Stop();
        m_screen.Unload();
        PumpLoads();
    }
    // Steps until the first switch request (at most 400): the steps taken.
    int StepUntilSwitch() {
        int steps = 0;
        while (Switches().empty() && steps < 400) {
            m_screen.Update(kStep);
            ++steps;
        }
        return steps;
    }

    ProductsScreen m_screen;
    GameRandomSource m_previousSource = nullptr;
};

}  // namespace

// Each load draws again; the product's animation plays and its group and
// the intro's are what the screen waits for.
TEST_F(ProductsScreenTest, TheProductIsDrawnAtEveryLoad) {
    g_draws = {13, 27, 10};
    const int expected[] = {3, 7, 0};
    for (int product : expected) {
        Enter();
        EXPECT_EQ(m_screen.GetProduct(), product);
        ASSERT_NE(m_screen.GetProductAnimation(), nullptr) << product;
        EXPECT_STREQ(m_screen.GetProductAnimation()->name, kProducts[product].animation);
        EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying(m_screen.GetProductAnimation())) << product;
        m_screen.Load();
        EXPECT_EQ(m_screen.GetProduct(), product) << "a second load while held draws nothing";
        Leave();
    }
    EXPECT_EQ(g_nextDraw, 3u);
}

// The jingle at the start; the product's sound once, on the first update
// past frame 181; the splash when the commercial has ended.
TEST_F(ProductsScreenTest, TheProductSoundFollowsFrame181AndTheSplashTheEnd) {
    g_draws = {4};
    Enter();
    EXPECT_EQ(PlayedSounds(), std::vector<int>{kProductIntroSound});
    ASSERT_NE(m_screen.GetCue(), nullptr);
    EXPECT_TRUE(Sounds(m_screen.GetCue()));
    int soundStep = -1;
    int step = 0;
    while (Switches().empty() && step < 400) {
        m_screen.Update(kStep);
        ++step;
        if (soundStep < 0 && CountSound(kProducts[4].sound) > 0) {
            soundStep = step;
            EXPECT_GT(m_screen.GetProductAnimation()->time, kProductSoundFrame);
        }
    }
    EXPECT_GE(soundStep, 181);
    EXPECT_LE(soundStep, 183);
    EXPECT_EQ(CountSound(kProducts[4].sound), 1);
    EXPECT_EQ(PlayedSounds().size(), 2u);
    EXPECT_GE(step, kDemoProductFrames);
    EXPECT_LE(step, kDemoProductFrames + 2);
    EXPECT_EQ(Switches().front(), kMenuSplash);
}

// Space and Return skip to the splash but stay unhandled; the pad's accept
// and start skip and are handled; nothing else skips. A skip before frame
// 181 stops the jingle at Stop and never plays the product's sound.
TEST_F(ProductsScreenTest, SkipsByKeyAndPad) {
    struct Case {
        const char* name;
        InputEvent event;
        bool skips;
        bool handled;
    };
    const Case cases[] = {
        {"Space", Key(kKeySpace), true, false},
        {"Return", Key(kKeyReturn), true, false},
        {"Escape", Key(kKeyEscape), false, false},
        {"J", Key(kKeyJ), false, false},
        {"pad accept", PadButton(kPadAccept), true, true},
        {"pad start", PadButton(kPadStart), true, true},
        {"pad back", PadButton(kPadBack), false, false},
        {"pad other", PadButton(kPadOther), false, false},
    };
    for (const Case& c : cases) {
        Switches().clear();
        PlayedSounds().clear();
        Enter();
        for (int i = 0; i < 60; ++i) m_screen.Update(kStep);
        const bool handled =
            c.event.type == kInputKeyDown ? m_screen.OnButtonDown(c.event) : m_screen.OnPadButtonDown(c.event);
        EXPECT_EQ(handled, c.handled) << c.name;
        EXPECT_EQ(Switches(), c.skips ? std::vector<MenuId>{kMenuSplash} : std::vector<MenuId>{}) << c.name;
        SoundCue* jingle = m_screen.GetCue();
        ASSERT_NE(jingle, nullptr) << c.name;
        EXPECT_TRUE(Sounds(jingle)) << c.name;
        m_screen.Stop();
        EXPECT_FALSE(Sounds(jingle)) << c.name;
        EXPECT_EQ(PlayedSounds(), std::vector<int>{kProductIntroSound}) << c.name;
        m_screen.Unload();
        PumpLoads();
    }
}

// A product whose animation the menu lacks never sounds, and with nothing
// else playing the splash is asked for at once.
TEST_F(ProductsScreenTest, AMissingProductAnimationPlaysNoSound) {
    g_draws = {kTurtle};
    Enter();
    EXPECT_EQ(m_screen.GetProduct(), kTurtle);
    EXPECT_EQ(m_screen.GetProductAnimation(), nullptr);
    EXPECT_EQ(Switches(), std::vector<MenuId>{kMenuSplash});
    for (int i = 0; i < 300; ++i) m_screen.Update(kStep);
    EXPECT_EQ(CountSound(kProducts[kTurtle].sound), 0);
    EXPECT_FALSE(m_screen.IsProductSoundStarted());
}
