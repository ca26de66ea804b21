// The splash screen on its demo menu (images made groups, so that it needs
// no renderer) and the demo sound data with the real sound manager: what it
// waits for before it starts, its animations from the intro to the outro,
// the nested running figure and the prompts. The save game and the switch
// are recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "game/sound/SoundGroup.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/SplashScreen.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoSplashMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSplashGroup = 26;

MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

struct MenuWorld {
    bool savePending = false;
    std::vector<MenuId> switches;
};
MenuWorld g_menuWorld;

// A first start that creates the save; the sounds and music are the real ones.
SplashActions MenuActions() {
    SplashActions actions = GetDefaultSplashActions();
    actions.hasLocalUser = [] { return true; };
    actions.isStorageAvailable = [] { return true; };
    actions.isStorageReady = [] { return true; };
    actions.isSavingDisabled = [] { return false; };
    actions.resetSave = [] {};
    actions.exists = [] { return false; };
    actions.create = [] {
        g_menuWorld.savePending = true;
        return true;
    };
    actions.isLoadPending = [] { return false; };
    actions.isSavePending = [] { return g_menuWorld.savePending; };
    actions.isPopupShown = [] { return false; };
    actions.prepareOutro = [] {};
    return actions;
}

class SplashScreenMenuTest : public SoundManagerTest {
protected:
    void SetUp() override {
        m_temp.WriteFile("data/Menus/Splash.qzmenu", MenuBytes(WithoutImages(SplashMenu())));
        m_temp.WriteFile("data/Menus/SplashRun.qzmenu", MenuBytes(WithoutImages(SplashRunMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        g_menuWorld = MenuWorld();
        SetScreenSwitcher([](MenuId id) { g_menuWorld.switches.push_back(id); });
        SetKeyboardInputActive(true);
        m_screen.SetActions(MenuActions());
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        if (IsMenuMusicActive()) StopMenuMusic();
        UnloadMenuSounds();
        SetScreenSwitcher(nullptr);
        DropPlayerForDevice(-1);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    void LoadAndStart() {
        m_screen.Load();
        PumpLoads();
        ASSERT_TRUE(m_screen.IsLoaded());
        m_screen.Start();
        ASSERT_NE(m_screen.GetMenu(), nullptr);
    }
    // Steps until the predicate holds, at most limit; the steps taken.
    template <typename Predicate>
    int StepUntil(Predicate done, int limit = 300) {
        int steps = 0;
        while (!done() && steps < limit) {
            m_screen.Update(kStep);
            ++steps;
        }
        return steps;
    }
    Menu* Nested() {
        auto* runner = static_cast<SubMenuWidget*>(m_screen.GetMenu()->FindWidget("runner"));
        return runner != nullptr ? runner->nested : nullptr;
    }
    static bool Looping(Menu* menu, const char* name) {
        MenuAnimation* animation = menu->FindAnimation(name);
        return animation != nullptr && menu->IsAnimationPlaying(animation) && animation->looping != 0;
    }
    bool Visible(const char* name) {
        Widget* widget = m_screen.GetMenu()->FindWidget(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr && !widget->IsHidden();
    }

    SplashScreen m_screen;
};

}  // namespace

// Loaded twice before the first visit, as the start-up does: ready only once
// the menu, the splash's bank and the menu sounds have arrived; one unload
// lets the splash's bank go.
TEST_F(SplashScreenMenuTest, IsLoadedWaitsForTheMenuAndTheSounds) {
    m_screen.Load();
    m_screen.Load();
    EXPECT_TRUE(IsSoundGroupLoaded(kSplashGroup)) << "the bank is asked for";
    EXPECT_TRUE(AreMenuSoundsRequested());
    EXPECT_FALSE(m_screen.IsLoaded());
    PumpLoads();
    EXPECT_TRUE(IsSoundBankLoaded(GetSoundSystemState().banks[kSplashGroup]));
    EXPECT_TRUE(AreMenuSoundsLoaded());
    EXPECT_TRUE(m_screen.IsLoaded());

    // With the menu held, each sound bank let go is waited for again.
    UnloadSoundGroup(kSplashGroup);
    EXPECT_FALSE(m_screen.IsLoaded()) << "without the splash's bank";
    m_screen.Load();
    PumpLoads();
    EXPECT_TRUE(m_screen.IsLoaded());
    UnloadMenuSounds();
    EXPECT_FALSE(m_screen.IsLoaded()) << "without the menu sounds";
    m_screen.Load();
    PumpLoads();
    EXPECT_TRUE(m_screen.IsLoaded());

    m_screen.Unload();
    EXPECT_FALSE(IsSoundGroupLoaded(kSplashGroup));
    EXPECT_FALSE(m_screen.IsLoaded());
}

// The intro with the running figure, press start on the looped idle, the
// outro once the save is written, and the switch when the outro has ended.
TEST_F(SplashScreenMenuTest, IntroIdleAndOutroThenTheSwitch) {
    LoadAndStart();
    Menu* menu = m_screen.GetMenu();
    EXPECT_TRUE(menu->IsAnimationPlaying("introSplash"));
    ASSERT_NE(Nested(), nullptr);
    EXPECT_TRUE(Looping(Nested(), "mgRun"));
    EXPECT_FALSE(m_screen.OnButtonDown(InputEvent{})) << "no press start during the intro";

    const int intro = StepUntil([&] { return m_screen.GetState() == kSplashPressStart; });
    EXPECT_GE(intro, 30);
    EXPECT_LT(intro, 300);
    EXPECT_TRUE(Looping(menu, "idle"));

    ASSERT_TRUE(m_screen.OnButtonDown(InputEvent{}));
    g_menuWorld.savePending = false;
    m_screen.Update(kStep);
    ASSERT_EQ(m_screen.GetState(), kSplashOutro);
    EXPECT_TRUE(menu->IsAnimationPlaying("outroSplash"));
    EXPECT_FALSE(menu->IsAnimationPlaying("idle"));
    const int outro = StepUntil([&] { return !g_menuWorld.switches.empty(); });
    EXPECT_GE(outro, 30);
    EXPECT_LT(outro, 300);
    EXPECT_FALSE(menu->IsAnimationPlaying("outroSplash"));
    EXPECT_EQ(g_menuWorld.switches, std::vector<MenuId>{kMenuAutosaveNotification});
}

TEST_F(SplashScreenMenuTest, PromptsFollowTheInputDevice) {
    LoadAndStart();
    EXPECT_TRUE(Visible("buttonsDefault"));
    EXPECT_FALSE(Visible("buttonsController"));
    m_screen.OnInputModeChanged(false);
    EXPECT_FALSE(Visible("buttonsDefault"));
    EXPECT_TRUE(Visible("buttonsController"));
}
