// The credits screen on the demo menu without a renderer (so without
// fonts: every line of the roll has no height and the range is the closing
// screen's 720 units): the states, the roll's speed, the music, the input
// each state takes and where the credits lead. The previous screen, the
// changes and the sounds are recorded.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "game/sound/SoundId.h"
#include "game/ui/CreditsScreen.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScrollBox.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoCreditsMenu.h"

namespace {

constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeyX = 88;

// The switcher and popper set in SetUpWith append here, and Leave() reads the first entry. A test
// that visits the screen several times must clear it before each visit, or it reads the previous
// visit's change.
std::vector<std::string> g_changes;
// Read by a lambda each time the previous screen is asked for, so a test can change it after SetUp
// has run.
MenuId g_previous = kMenuNone;

InputEvent Key(uint32_t key, int type = kInputKeyDown) {
    InputEvent event = {};
    event.type = type;
    event.key = key;
    return event;
}

InputEvent PadButton(int button) {
    InputEvent event = {};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    event.gamepad = 0;
    return event;
}

// Without a renderer there are no shaders: the backdrop becomes a group.
MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    // Only the type changes, so the widgets keep their names and FindWidget still finds them.
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

class CreditsScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        // Gives the music an event in the test project, so that Sounds() can tell a playing cue
        // from a stopped one.
        project.events.push_back({SoundIdToEvent(kCreditsMusic), "credits", -1, 60000, 1, 2});
        return project;
    }

    void SetUp() override { SetUpWith(DemoCreditsMenu()); }
    // The menu is a parameter so that a derived fixture can run the same setup on an altered one.
    // The file has to be written, and the ScrollBox creator registered, before Enter() loads the
    // menu.
    void SetUpWith(const MenuFileDef& menu) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildMenuFile(WithoutImages(menu), &bytes, &error)) << error;
        m_temp.WriteFile(std::string("data/") + kCreditsMenuFile, bytes);
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        RegisterCustomWidget("ScrollBox", CreateScrollBox);
        SetKeyboardInputActive(true);
        g_changes.clear();
        g_previous = kMenuOptions;
        SetScreenSwitcher([](MenuId id) { g_changes.push_back("switch " + std::to_string(id)); });
        SetScreenPopper([] { g_changes.push_back("pop"); });
        SetPreviousScreenSource([] { return g_previous; });
    }
    // The screen goes first, while the menu system and the sound manager it uses still exist.
    // Tests that already stopped it get a second Stop here, so Stop has to tolerate being
    // repeated.
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        SetPreviousScreenSource(nullptr);
        SetScreenPopper(nullptr);
        SetScreenSwitcher(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    // PumpLoads finishes the requested loads before Start needs the menu. The update of zero
    // seconds runs the screen once without moving time on. Some tests enter repeatedly with only
    // Stop in between, so Load must also work on a screen that was not unloaded.
    void Enter() {
        m_screen.Load();
        PumpLoads();
        m_screen.Start();
        m_screen.Update(0.0f);
    }
    // Does not step at all if the state is already reached. The cap of 2000 updates, about 33 s at
    // the default step, turns a hang into a failure. The assertion leaves only this helper; the
    // calling test runs on.
    void StepUntil(CreditsState state, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < 2000 && m_screen.GetState() != state; ++i) m_screen.Update(dt);
        ASSERT_EQ(m_screen.GetState(), state);
    }
    // Returns the first change recorded, or an empty string if none comes within 2000 updates, so
    // a screen that never leaves fails the comparison instead of looping forever.
    std::string Leave() {
        for (int i = 0; i < 2000 && g_changes.empty(); ++i) m_screen.Update(1.0f / 60.0f);
        return g_changes.empty() ? "" : g_changes.front();
    }
    float Scroll() { return m_screen.GetScrollBox()->GetScroll(); }

    CreditsScreen m_screen;
};

}  // namespace

TEST_F(CreditsScreenTest, TheRollPassesInTheLengthOfIdleWithTheMusicOnlyWhileScrolling) {
    Enter();
    ASSERT_NE(m_screen.GetScrollBox(), nullptr);
    EXPECT_EQ(m_screen.GetState(), kCreditsIntro);
    EXPECT_EQ(m_screen.GetMusicCue(), nullptr);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn))) << "swallowed during the intro";
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(0)));
    EXPECT_EQ(m_screen.GetState(), kCreditsIntro);
    StepUntil(kCreditsScrolling);
    ASSERT_NE(m_screen.GetMusicCue(), nullptr);
    EXPECT_TRUE(Sounds(m_screen.GetMusicCue()));

    // Half of "idle": half of the range.
    ScrollBox* box = m_screen.GetScrollBox();
    const float range = box->GetMaxScroll() - box->GetMinScroll();
    EXPECT_GT(range, 0.0f);
    const int length = m_screen.GetMenu()->FindAnimation("idle")->length;
    for (int i = 0; i < length / 2; ++i) m_screen.Update(1.0f / 60.0f);
    // One update is one frame of "idle", so length / 2 updates should pass that share of the
    // range: with a length of 300 and a range of 720, 150 updates give 360. The integer half is
    // the same as in the loop, so an odd length such as 301 expects 150/301 of the range, not
    // exactly half.
    EXPECT_NEAR(Scroll(), range * (length / 2) / length, 0.5f);
    StepUntil(kCreditsOutro);
    EXPECT_NEAR(Scroll(), box->GetMaxScroll(), 1.0f) << "the whole range passed";
    EXPECT_EQ(m_screen.GetMusicCue(), nullptr);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn))) << "swallowed during the outro";
    EXPECT_EQ(Leave(), "pop") << "pushed from the options, they pop back";
}

TEST_F(CreditsScreenTest, TheSpeedDoesNotDependOnTheStepLength) {
    float scrolled[2];
    const float steps[2] = {1.0f / 60.0f, 1.0f / 30.0f};
    for (int i = 0; i < 2; ++i) {
        Enter();
        StepUntil(kCreditsScrolling);
        const float start = Scroll();
        // Two seconds are 120 short steps or 60 long ones. The small slack keeps rounding in the
        // summed time from adding one more step. The distance counts from the start of the
        // measurement, so what StepUntil already scrolled does not matter.
        for (float time = 0.0f; time < 2.0f - 1e-4f; time += steps[i]) m_screen.Update(steps[i]);
        scrolled[i] = Scroll() - start;
        m_screen.Stop();
    }
    EXPECT_GT(scrolled[0], 0.0f);
    EXPECT_NEAR(scrolled[0], scrolled[1], 1.5f);
}

TEST_F(CreditsScreenTest, AcceptWhileScrollingStopsTheMusicAtOnceAndLeads) {
    for (MenuId previous : {kMenuCutscene, kMenuOptions, kMenuNone}) {
        SCOPED_TRACE(testing::Message() << "after " << previous);
        g_previous = previous;
        g_changes.clear();
        Enter();
        StepUntil(kCreditsScrolling);
        // Kept because GetMusicCue() returns null once the outro starts, while the test still has
        // to ask whether this cue sounds.
        SoundCue* music = m_screen.GetMusicCue();
        ASSERT_NE(music, nullptr);
        EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(3))) << "a pad button other than accept while scrolling";
        EXPECT_FALSE(m_screen.OnPadButtonUp(PadButton(3)));
        EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn)));
        EXPECT_EQ(m_screen.GetState(), kCreditsOutro);
        EXPECT_EQ(m_screen.GetMusicCue(), nullptr);
        EXPECT_FALSE(Sounds(music)) << "the music still plays";
        EXPECT_TRUE(m_screen.OnPadButtonUp(PadButton(3))) << "swallowed outside the roll";
        // The switcher records the target id as a number. Only the cutscene leads to a switch; the
        // options and no previous screen both pop.
        EXPECT_EQ(Leave(), previous == kMenuCutscene ? "switch 3" : "pop");
        m_screen.Stop();
    }
}

TEST_F(CreditsScreenTest, PromptsFollowTheInputDevice) {
    // Set before Enter() so that the prompts are right from the start, without a mode change. The
    // next SetUp makes the keyboard active again.
    SetKeyboardInputActive(false);
    Enter();
    EXPECT_TRUE(m_screen.GetMenu()->FindWidget("buttonsDefault")->IsHidden());
    EXPECT_FALSE(m_screen.GetMenu()->FindWidget("buttonsController")->IsHidden());
    m_screen.OnInputModeChanged(true);
    EXPECT_FALSE(m_screen.GetMenu()->FindWidget("buttonsDefault")->IsHidden());
    EXPECT_TRUE(m_screen.GetMenu()->FindWidget("buttonsController")->IsHidden());
    StepUntil(kCreditsScrolling);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyX))) << "other keys go to the menu";
}

// An "idle" without a length gives the roll no speed: it stays where it is
// (no division by zero, no NaN) and the credits go on to their outro.
class CreditsWithoutIdleTest : public CreditsScreenTest {
protected:
    void SetUp() override {
        MenuFileDef menu = DemoCreditsMenu();
        // Only the name is filled in, so the length keeps its default, which the test checks to be
        // 0. Replacing the entry rather than removing it lets FindAnimation still find "idle".
        MenuAnimationDef idle;
        idle.name = "idle";
        for (MenuAnimationDef& animation : menu.animations)
            if (animation.name == "idle") animation = idle;
        SetUpWith(menu);
    }
};

TEST_F(CreditsWithoutIdleTest, ARollWithoutLengthStaysPut) {
    Enter();
    StepUntil(kCreditsScrolling);
    ASSERT_EQ(m_screen.GetMenu()->FindAnimation("idle")->length, 0);
    // Stops at the outro or after 30 updates, so the scroll is checked after the roll had its
    // chance to move.
    for (int i = 0; i < 30 && m_screen.GetState() == kCreditsScrolling; ++i) m_screen.Update(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(Scroll()));
    EXPECT_EQ(Scroll(), 0.0f);
    EXPECT_EQ(Leave(), "pop");
}
