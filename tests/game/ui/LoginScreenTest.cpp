// The online question on its demo menu (images made groups, so that it
// needs no renderer) with the sound manager, in fixed steps of 1/60 s: the
// intro into the choice, the highlight swaps, the answers, the sign-in
// results and the outro into the commercials. The switches and the accept
// and back sounds are recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "game/sound/SoundId.h"
#include "game/ui/LoginScreen.h"
#include "game/ui/MainMenuAltScreen.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoLoginMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAccept = 204;
constexpr int kBack = 205;
// Buttons of the Xbox layout: accept, left and right on the D-pad.
constexpr int kPadAccept = 0;
constexpr int kPadLeft = 13;
constexpr int kPadRight = 14;

std::vector<MenuId> g_switches;
std::vector<int> g_sounds;

MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

InputEvent Pad(int button) {
    InputEvent event = {};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    event.gamepad = 0;
    return event;
}

class OnePad : public GamepadAccess {
public:
    Gamepad* GetGamepad(int device) override { return device == 0 ? &pad : nullptr; }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pad;
};

class LoginScreenTest : public SoundManagerTest {
protected:
    void SetUp() override {
        m_temp.WriteFile(std::string("data/") + kLoginMenuFile, MenuBytes(WithoutImages(LoginMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        g_switches.clear();
        g_sounds.clear();
        SetScreenSwitcher([](MenuId id) { g_switches.push_back(id); });
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            for (int sound : {kAccept, kBack})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        m_pads.pad.id = 0;
        m_pads.pad.layout = kGamepadLayoutXbox;
        m_pads.pad.connected = 1;
        SetGamepadAccess(&m_pads);
        SetupGamepad(0);
        m_screen.Load();
        PumpLoads();
        ASSERT_TRUE(m_screen.IsLoaded());
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        SetGamepadAccess(nullptr);
        SoundManager::SetPlayObserver(nullptr);
        SetScreenSwitcher(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_screen.Update(kStep);
    }
    // Started and stepped through the intro.
    void StartChoice() {
        m_screen.Start();
        for (int i = 0; i < 120 && m_screen.GetState() != kLoginChoice; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kLoginChoice);
        g_sounds.clear();
    }
    // The highlights shown: "yes", "no", both or none.
    std::string Highlights() {
        bool yes = !m_screen.GetMenu()->FindWidget("selectYes")->IsHidden();
        bool no = !m_screen.GetMenu()->FindWidget("selectNo")->IsHidden();
        return yes && no ? "both" : yes ? "yes" : no ? "no" : "none";
    }
    bool Playing(const char* name) { return m_screen.GetMenu()->IsAnimationPlaying(name); }
    // Steps until the outro has ended: the switches seen then.
    void ExpectOutroIntoCommercials() {
        EXPECT_EQ(m_screen.GetState(), kLoginOutro);
        EXPECT_TRUE(Playing("outro"));
        EXPECT_FALSE(Playing("idle")) << "the outro stops the other animations";
        Steps(5);
        EXPECT_TRUE(g_switches.empty()) << "not before the outro has ended";
        Steps(20);
        ASSERT_FALSE(g_switches.empty());
        EXPECT_EQ(g_switches.back(), kMenuProducts);
    }

    OnePad m_pads;
    LoginScreen m_screen;
};

// The intro plays, then the choice idles with yes highlighted; no input is
// taken before it.
TEST_F(LoginScreenTest, TheIntroLeadsIntoTheChoice) {
    m_screen.Start();
    EXPECT_EQ(m_screen.GetState(), kLoginIntro);
    EXPECT_TRUE(Playing("intro"));
    EXPECT_EQ(Highlights(), "yes");
    EXPECT_TRUE(m_screen.IsYesSelected());
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_FALSE(m_screen.OnPadButtonDown(Pad(kPadAccept)));
    Steps(19);
    EXPECT_EQ(m_screen.GetState(), kLoginIntro);
    Steps(5);
    EXPECT_EQ(m_screen.GetState(), kLoginChoice);
    EXPECT_TRUE(Playing("idle"));
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_TRUE(g_switches.empty());
}

// Right on yes and left on no swap the highlights, by key or pad; the other
// direction of each, up, down and other keys are not taken.
TEST_F(LoginScreenTest, OnlyTheDirectionTowardsTheOtherAnswerSwaps) {
    struct Case {
        bool pad;
        int input;
        bool yesBefore;
        bool handled;
        const char* after;
    };
    const Case cases[] = {
        {false, static_cast<int>(kMenuKeyRight), true, true, "no"},
        {false, static_cast<int>(kMenuKeyLeft), false, true, "yes"},
        {false, static_cast<int>(kMenuKeyLeft), true, false, "yes"},
        {false, static_cast<int>(kMenuKeyRight), false, false, "no"},
        {false, static_cast<int>(kMenuKeyUp), true, false, "yes"},
        {false, static_cast<int>(kMenuKeyDown), false, false, "no"},
        {false, static_cast<int>(kMenuKeyEscape), true, false, "yes"},
        {true, kPadRight, true, true, "no"},
        {true, kPadLeft, false, true, "yes"},
        {true, kPadLeft, true, false, "yes"},
        {true, kPadRight, false, false, "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pad ? "pad " : "key ") + std::to_string(c.input) +
                     (c.yesBefore ? " on yes" : " on no"));
        StartChoice();
        if (!c.yesBefore) {
            ASSERT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyRight)));
        }
        bool handled = c.pad ? m_screen.OnPadButtonDown(Pad(c.input)) : m_screen.OnButtonDown(Key(c.input));
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(Highlights(), c.after);
        EXPECT_EQ(m_screen.IsYesSelected(), std::string(c.after) == "yes");
        EXPECT_EQ(m_screen.GetState(), kLoginChoice);
        EXPECT_TRUE(g_sounds.empty());
        m_screen.Stop();
    }
}

// No, by Space, Return or the pad's accept: the back sound, the outro, then
// the commercials.
TEST_F(LoginScreenTest, NoPlaysTheBackSoundAndLeaves) {
    for (const InputEvent& accept : {Key(' '), Key(kMenuKeyReturn), Pad(kPadAccept)}) {
        SCOPED_TRACE(accept.type == kInputKeyDown ? "key " + std::to_string(accept.key) : std::string("pad"));
        g_switches.clear();
        StartChoice();
        ASSERT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyRight)));
        bool handled = accept.type == kInputKeyDown ? m_screen.OnButtonDown(accept) : m_screen.OnPadButtonDown(accept);
        EXPECT_TRUE(handled);
        EXPECT_EQ(g_sounds, std::vector<int>{kBack});
        ExpectOutroIntoCommercials();
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyLeft))) << "no input after the choice";
        m_screen.Stop();
    }
}

// Yes with the local user offline: the accept sound, and as no sign-in can
// start, the choice stays on screen as it was. Yes with the user online
// leaves at once.
TEST_F(LoginScreenTest, YesLeavesOnlyForAnOnlineUser) {
    ServicesDataDir dir;
    GameServicesSettings game;
    ServicesSession services(game.settings);
    ASSERT_NE(PlatformServices::GetLocalUser(), nullptr);

    StartChoice();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_EQ(g_sounds, std::vector<int>{kAccept});
    EXPECT_EQ(m_screen.GetState(), kLoginChoice);
    EXPECT_TRUE(Playing("idle"));
    EXPECT_FALSE(Playing("connecting"));
    EXPECT_EQ(Highlights(), "yes");
    Steps(120);
    EXPECT_TRUE(g_switches.empty());
    EXPECT_TRUE(m_screen.OnPadButtonDown(Pad(kPadAccept))) << "the choice still answers";
    EXPECT_EQ(m_screen.GetState(), kLoginChoice);
    m_screen.Stop();

    PlatformServices::GetLocalUser()->isOnline = 1;
    StartChoice();
    EXPECT_TRUE(m_screen.OnPadButtonDown(Pad(kPadAccept)));
    EXPECT_EQ(g_sounds, std::vector<int>{kAccept});
    ExpectOutroIntoCommercials();
    m_screen.Stop();
}

// Notice 8 closed leaves through the outro; other notices do nothing. The
// sign-in's results: a success leaves, an allowed failure goes back to the
// choice.
TEST_F(LoginScreenTest, TheBarredNoticeAndTheSignInResults) {
    StartChoice();
    m_screen.OnNoticeClosed(3);
    EXPECT_EQ(m_screen.GetState(), kLoginChoice);
    m_screen.OnNoticeClosed(kNoticeOnlineBarred);
    ExpectOutroIntoCommercials();
    m_screen.Stop();

    g_switches.clear();
    StartChoice();
    m_screen.OnConnected();
    ExpectOutroIntoCommercials();
    m_screen.Stop();

    g_switches.clear();
    StartChoice();
    ASSERT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyRight)));
    m_screen.OnConnectFailed(1);
    EXPECT_EQ(m_screen.GetState(), kLoginChoice);
    EXPECT_TRUE(Playing("idle"));
    EXPECT_FALSE(m_screen.IsYesSelected()) << "the choice as it was";
    Steps(60);
    EXPECT_TRUE(g_switches.empty());
}

TEST(LoginScreenTableTest, TheTableHoldsTheLoginScreen) {
    MenuScreen* screen = GetScreen(kMenuLogin);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<LoginScreen*>(screen), nullptr);
}

}  // namespace
