// The application's input front: key events through the game's input
// handler reach the screen the stack has started, not one still loading,
// and nothing below an engine error box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ErrorBox.h"
#include "engine/platform/Events.h"
#include "game/app/PlayHooks.h"
#include "game/levels/DebugPlot.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameInputHandler.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/app/ScreenStackTestSupport.h"

namespace {

class KeyScreen : public RecordingMenuScreen {
public:
    KeyScreen(std::vector<std::string>& log, std::vector<std::string>& keys)
        : RecordingMenuScreen(log, "keys", kMenu), m_keys(keys) {}
    bool OnButtonDown(const InputEvent& event) override {
        m_keys.push_back("down " + std::to_string(event.key));
        return false;
    }

private:
    std::vector<std::string>& m_keys;
};

// Puts m_screen in the stack's kMenu place and feeds raw key events through m_handler, with player
// slot 0 signed in without a device.
class PlayHooksTest : public ScreenStackTest {
protected:
    void SetUp() override {
        ScreenStackTest::SetUp();
        // The stack is shut down around the swap, so StartUp runs with the replacement already in
        // place.
        ShutDown();
        m_replaced = ReplaceScreen(kMenu, &m_screen);
        StartUp();
        InstallPlayHooks();
        SetInputListener(&m_handler);
        SignInSlotWithoutDevice(0);
    }
    void TearDown() override {
        // Undoes SetUp before the members die: the listener and the stack would otherwise keep
        // pointers to m_handler and m_screen.
        SetInputListener(nullptr);
        RemovePlayHooks();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        DeactivatePlayer(0);
        ShutDown();
        ReplaceScreen(kMenu, m_replaced);
        ScreenStackTest::TearDown();
    }

    static void KeyDown(uint32_t code) {
        InputEvent event{};
        event.type = kInputKeyDown;
        event.key = code;
        DispatchInputEvent(event);
    }

    std::vector<std::string> m_keys;
    // Holds a reference to m_keys, so it is declared after it and destroyed before it.
    KeyScreen m_screen{m_log, m_keys};
    GameInputHandler m_handler;
    MenuScreen* m_replaced = nullptr;
};

}  // namespace

TEST_F(PlayHooksTest, KeysReachOnlyTheStartedScreenAndNothingBelowAnErrorBox) {
    // Three polls answer "not loaded", so after a single Frame the stack still has no active menu.
    m_screen.script.notLoadedPolls = 3;
    MenuManager::SwitchTo(kMenu);
    Frame();
    ASSERT_EQ(MenuManager::GetActiveMenu(), nullptr);
    KeyDown('H');
    EXPECT_TRUE(m_keys.empty()) << "the screen is still loading";
    // The player's slot takes the key even while no screen does.
    EXPECT_EQ(GetPlayerInputSlot(0).liveHeld, uint32_t{kInputKick});

    Settle();
    ASSERT_EQ(MenuManager::GetActiveMenu(), &m_screen);
    KeyDown('J');
    // 'J' is 74 in ASCII; the earlier 'H' was dropped, not queued for the screen.
    EXPECT_EQ(m_keys, std::vector<std::string>({"down 74"}));

    ErrorBox::CreateWithText("disk full");
    KeyDown('W');
    EXPECT_EQ(m_keys.size(), 1u) << "an error box holds the input";
    // Only the up bit is tested, because H was never released.
    EXPECT_EQ(GetPlayerInputSlot(0).liveHeld & kInputUp, 0u);
    ErrorBox::RemoveAll();
}

TEST_F(PlayHooksTest, ARumbleStartsTheDebugPlotsFlashWhenThereIsAPlot) {
    GetInputFront().MarkRumble();
    EXPECT_EQ(GetDebugPlot(), nullptr) << "the hook makes no plot";
    const bool saved = Tuning::DebugEnable;
    Tuning::DebugEnable = true;
    DebugPlot* plot = GetDebugPlot();
    // Restored before the assertion, which would leave the test early on failure.
    Tuning::DebugEnable = saved;
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetFlashRemaining(), 0.0f);
    GetInputFront().MarkRumble();
    // 22 / 60 is about 0.367; no frame runs in between to shorten it.
    EXPECT_FLOAT_EQ(plot->GetFlashRemaining(), 22.0f / 60.0f);
    // The plot is global, and the null check above needs a start without one.
    DestroyDebugPlot();
}
