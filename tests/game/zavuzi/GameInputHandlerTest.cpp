// Who sees an input event: scenarios of injected events through the
// platform's dispatcher into the game's handler, with a recording screen
// and a fake popup in front of the four input slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/zavuzi/GameInputHandler.h"
#include "game/zavuzi/InputMapping.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// Bare key codes without modifier bits; tests that need shift OR kModifierShift onto them.
constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kSpace = 32;

// Events go through DispatchInputEvent to the handler, which may tell the popup, the screen or a
// player's slot. The fakes log what they were told, and the slots show which bits arrived:
// liveHeld and the pending fields change with each event, while held, released and the Was...
// queries are read after UpdatePlayerInput.
class GameInputHandlerTest : public PlayerInputTest {
protected:
    void SetUp() override {
        PlayerInputTest::SetUp();
        SetInputListener(&m_handler);
    }
    // Undone in the reverse order of SetUp: the handler is unhooked before the base class takes
    // down what it works with, and before the member itself is destroyed.
    void TearDown() override {
        SetInputListener(nullptr);
        PlayerInputTest::TearDown();
    }

    static void Key(int type, uint32_t code) {
        InputEvent event{};
        event.type = type;
        event.key = code;
        DispatchInputEvent(event);
    }
    static void KeyDown(uint32_t code) { Key(kInputKeyDown, code); }
    static void KeyUp(uint32_t code) { Key(kInputKeyUp, code); }
    // Also sends mouse and connection events, since those need no more than a type and these two
    // fields. Connections pass -1 as the button.
    static void Pad(int type, int gamepad, int button) {
        InputEvent event{};
        event.type = type;
        event.gamepad = gamepad;
        event.button = button;
        DispatchInputEvent(event);
    }
    static void PadDown(int gamepad, int button) { Pad(kInputGamepadButtonDown, gamepad, button); }
    static void PadUp(int gamepad, int button) { Pad(kInputGamepadButtonUp, gamepad, button); }
    // The tests pass the types as numbers: 13 is a press and 15 a release.
    static void Pointer(int type, float x, float y) {
        InputEvent event{};
        event.type = type;
        event.position = Vector4(x, y, 0.0f, 0.0f);
        DispatchInputEvent(event);
    }

    // Player 1 on gamepad 0, which is set up; the gamepad was used last.
    void PlayerOneOnPad() {
        ConfigureGamepad(m_pads.Connect(0, kGamepadLayoutXbox));
        // The device comes first and the slot second, so SignInSlot(0, 2) further down puts
        // gamepad 0 into slot 2.
        SignInSlot(0, 0);
        // With the gamepad as the last device used, the first key of a test counts as a mode
        // change.
        SetKeyboardInputActive(false);
    }

    // What the screen and the popup were told since the last call.
    Calls ScreenCalls() { return Take(m_front.screen.calls); }
    Calls PopupCalls() { return Take(m_front.popup); }
    // Swapping empties the log, so every check covers just the events since the one before.
    // Calling ScreenCalls and ignoring the result is a way to discard earlier entries.
    static Calls Take(Calls& calls) {
        Calls taken;
        taken.swap(calls);
        return taken;
    }

    static const PlayerInputSlot& Slot(int index) { return GetPlayerInputSlot(index); }

    GameInputHandler m_handler;
};

}  // namespace

TEST_F(GameInputHandlerTest, KeysGoToTheScreenFirstThenToPlayerOne) {
    SignInSlotWithoutDevice(0);
    SignInSlotWithoutDevice(1);
    // 131104 is 32 for the space key plus 131072 for shift. The slot looks the key up without that
    // modifier and gets three bits, 0x100, 0x40 and 0x1.
    KeyDown(kSpace | kModifierShift);
    EXPECT_EQ(ScreenCalls(), Calls({"key down 131104"})) << "the screen sees the whole code";
    EXPECT_EQ(Slot(0).pendingPressed, 0x141u) << "the slot the key without its modifier";
    EXPECT_EQ(Slot(1).pendingPressed, 0u) << "the keyboard plays only as player 1";

    m_front.screen.takes = {"key down"};
    KeyDown('S');
    EXPECT_EQ(Slot(0).liveHeld, 0x141u) << "a key the screen took adds nothing";
    m_front.screen.takes.clear();
    // Released without shift although it was pressed with it. The bits still clear, because the
    // modifier plays no part in the slot's lookup.
    KeyUp(kSpace);
    EXPECT_EQ(Slot(0).liveHeld, 0u);
    UpdatePlayerInput(kStep);
    // Press and release both came before this update, so held ends at 0. The press is still
    // reported because pending edges are collected apart from the live state; reading the live
    // state alone would lose quick taps.
    EXPECT_TRUE(WasJumpPressed(0) && WasLoopPressed(0) && WasAcceptPressed(0)) << "a tap within the step";
    EXPECT_EQ(Slot(0).released, 0x141u);
    EXPECT_EQ(Slot(0).held, 0u);

    // Without player 1 signed in the screen still sees the keys, no slot does.
    GetPlayerInputSlot(0).signedIn = false;
    KeyDown('H');
    EXPECT_EQ(Slot(0).liveHeld, 0u);
    EXPECT_EQ(ScreenCalls(), Calls({"key down 83", "key up 32", "key down 72"}));
}

TEST_F(GameInputHandlerTest, AnAutoRepeatedKeyAddsNothing) {
    SignInSlotWithoutDevice(0);
    KeyDown('J');
    // This update uses up the first press, so a press reported after the next one could only come
    // from the repeats.
    UpdatePlayerInput(kStep);
    EXPECT_TRUE(WasJumpPressed(0));
    KeyDown('J');
    KeyDown('J');
    UpdatePlayerInput(kStep);
    EXPECT_FALSE(WasJumpPressed(0)) << "the repeats are no new press";
    EXPECT_TRUE(IsJumpHeld(0));
    // Space shares jump and loop with J: held already, so it adds no accept either.
    KeyDown(kSpace);
    UpdatePlayerInput(kStep);
    EXPECT_FALSE(WasAcceptPressed(0));
}

TEST_F(GameInputHandlerTest, TheBlockingPopupTakesTheKeysAndButtonsAlone) {
    PlayerOneOnPad();
    SetKeyboardInputActive(true);
    KeyDown('H');  // held across the popup's appearance
    // Throws away what the key press logged, so later checks see only what happens under the
    // popup.
    ScreenCalls();
    m_front.blocking = true;

    KeyDown(kReturn);
    KeyDown(kSpace);
    KeyDown(kEscape);
    KeyDown('D');
    KeyDown(kReturn | kModifierShift);
    // Five keys, three answers. Return and space accept and escape declines; D means nothing to
    // the popup, and neither does return with shift, so the popup's keys are matched with their
    // modifiers included.
    EXPECT_EQ(PopupCalls(), Calls({"accept", "accept", "decline"}));
    KeyUp('H');
    EXPECT_EQ(Slot(0).liveHeld, uint32_t{kInputKick}) << "the release under the popup is dropped";

    PadDown(0, kPadButtonBottom);
    PadDown(0, kPadButtonRight);
    PadDown(0, kPadButtonTop);
    PadUp(0, kPadButtonBottom);
    // The first pad press switches the prompts before it is answered. The top button and the
    // release of the bottom one add nothing.
    EXPECT_EQ(PopupCalls(), Calls({"prompts pad", "accept", "decline"}));
    EXPECT_EQ(ScreenCalls(), Calls({"mode pad"})) << "the screen hears of the mode change only";
    // No UpdatePlayerInput runs in this test, so the pending field still holds the kick from
    // before the popup, and any leaked press would show beside it.
    EXPECT_EQ(Slot(0).pendingPressed, uint32_t{kInputKick}) << "no bit came from under the popup";

    // Mouse and pointer presses are dropped too; a pointer release is not.
    Pad(kInputMouseButtonDown, 0, 0);
    Pointer(13, 20.0f, 20.0f);
    Pointer(15, 640.0f, 20.0f);
    // The mouse press and the pointer press leave no trace, not even a "pointer" entry. The
    // release is turned into a key up all the same, so a key pressed by pointer before the popup
    // appeared can still be let go.
    EXPECT_EQ(ScreenCalls(), Calls({"key up 273"}));

    m_front.blocking = false;
    KeyUp('H');
    EXPECT_EQ(Slot(0).liveHeld, 0u) << "the next release after the popup takes the bit";
}

TEST_F(GameInputHandlerTest, TheModeChangeIsToldBeforeTheScreenSeesTheEvent) {
    PlayerOneOnPad();
    KeyDown(kReturn);
    KeyDown(kEscape);
    PadDown(0, kPadButtonBottom);
    PadUp(0, kPadButtonBottom);
    KeyUp(kEscape);
    // Each mode entry stands directly before the event that caused it, and a second event from the
    // same device adds none. The last pair shows that a release switches the mode just as a press
    // does.
    EXPECT_EQ(ScreenCalls(), Calls({"mode keyboard", "key down 13", "key down 27", "mode pad", "pad down 0", "pad up 0",
                                    "mode keyboard", "key up 27"}));
    EXPECT_TRUE(PopupCalls().empty()) << "the popup's prompts only while it is up";
    EXPECT_TRUE(IsKeyboardInputActive());
}

TEST_F(GameInputHandlerTest, APlayersPadGivesItsBitsToItsOwnSlot) {
    ConfigureGamepad(m_pads.Connect(0, kGamepadLayoutXbox));
    SignInSlotWithoutDevice(0);
    SignInSlot(0, 2);
    PadDown(0, kPadButtonStart);
    // Bits are routed by the slot's device, not by slot order: slot 0 is signed in too but has no
    // gamepad, so pad 0 feeds slot 2 alone. 0xD00 is the bits 0x800, 0x400 and 0x100.
    EXPECT_EQ(Slot(2).pendingPressed, 0xD00u);
    EXPECT_EQ(Slot(0).pendingPressed, 0u);
    PadUp(0, kPadButtonStart);
    EXPECT_EQ(Slot(2).pendingReleased, 0xD00u);
    EXPECT_FALSE(IsKeyboardInputActive());
    m_front.screen.takes = {"pad down"};
    PadDown(0, kPadButtonTop);
    EXPECT_EQ(Slot(2).liveHeld, 0u) << "taken by the screen";
}

TEST_F(GameInputHandlerTest, AnotherPadIsIgnoredWhilePlayerOnePlays) {
    PlayerOneOnPad();
    // Keyboard mode is set so that a stray switch to gamepad prompts would be noticed.
    SetKeyboardInputActive(true);
    PadDown(1, kPadButtonBottom);
    PadUp(1, kPadButtonBottom);
    EXPECT_TRUE(ScreenCalls().empty());
    EXPECT_EQ(Slot(0).pendingPressed, 0u);
    EXPECT_TRUE(IsKeyboardInputActive()) << "not even the prompts change";

    // With nobody playing, menus get any pad and no slot does.
    DeactivatePlayer(0);
    PadDown(1, kPadButtonBottom);
    // The 0 in "pad down 0" is the button; the event came from gamepad 1.
    EXPECT_EQ(ScreenCalls(), Calls({"mode pad", "pad down 0"}));
    EXPECT_EQ(Slot(0).pendingPressed, 0u);
}

TEST_F(GameInputHandlerTest, APadConnectingWhilePlayerOneHasNoneBecomesTheirs) {
    // Nobody signed in: the pad is only set up.
    Gamepad& pad = m_pads.Connect(0, kGamepadLayoutXbox);
    Pad(kInputGamepadConnected, 0, -1);
    EXPECT_TRUE(ScreenCalls().empty());
    EXPECT_EQ(pad.buttons[kPadButtonLeftShoulder].action, kPadActionSectionPrev);
    EXPECT_EQ(Slot(0).device, -1);

    SignInSlotWithoutDevice(0);
    // Leaves a bit in the slot on purpose, so that the clean start checked after the connection
    // means something.
    KeyDown('H');
    DeactivatePlayer(0);
    // Wiped so that only a second run of the pad's setup can bring the action back.
    pad.buttons[kPadButtonLeftShoulder].action = 0;
    Pad(kInputGamepadConnected, 0, -1);
    EXPECT_EQ(Slot(0).device, 0);
    EXPECT_TRUE(IsPlayerActive(0));
    EXPECT_EQ(Slot(0).liveHeld, 0u) << "the bits start clean";
    EXPECT_EQ(Slot(0).pendingPressed, 0u);
    // The screen hears of a connection only when the pad becomes player 1's. The first one, with
    // nobody signed in, set up the pad silently.
    EXPECT_EQ(ScreenCalls(), Calls({"key down 72", "pad connected 0"}));
    EXPECT_EQ(pad.buttons[kPadButtonLeftShoulder].action, kPadActionSectionPrev) << "set up again";

    // A second pad connecting now belongs to nobody.
    m_pads.Connect(1, kGamepadLayoutPS3);
    // Player 1 already has gamepad 0, so this one neither replaces it nor reaches the screen.
    Pad(kInputGamepadConnected, 1, -1);
    EXPECT_TRUE(ScreenCalls().empty());
    EXPECT_EQ(Slot(0).device, 0);
}

TEST_F(GameInputHandlerTest, TheControllerNoticeComesOnlyWhenThePadWasInUse) {
    PlayerOneOnPad();
    Pad(kInputGamepadDisconnected, 0, -1);
    EXPECT_EQ(PopupCalls(), Calls({"notice 10"}));
    // The screen learns of the loss first and of the switch to keyboard prompts second. That
    // switch is also why the same event, sent again below, brings no notice.
    EXPECT_EQ(ScreenCalls(), Calls({"pad disconnected 0", "mode keyboard"}));
    EXPECT_TRUE(Slot(0).signedIn);
    EXPECT_EQ(Slot(0).device, 0) << "the same pad resumes play when it comes back";

    // The keyboard was in use: no notice, no change of prompts.
    Pad(kInputGamepadDisconnected, 0, -1);
    EXPECT_TRUE(PopupCalls().empty());
    EXPECT_EQ(ScreenCalls(), Calls({"pad disconnected 0"}));

    // Nobody's pad: nothing at all.
    SetKeyboardInputActive(false);
    // Gamepad mode was set again just before, so the missing notice is due to the pad having no
    // owner and not to the keyboard being in use.
    Pad(kInputGamepadDisconnected, 1, -1);
    EXPECT_TRUE(PopupCalls().empty());
    EXPECT_TRUE(ScreenCalls().empty());
    EXPECT_FALSE(IsKeyboardInputActive());
}

TEST_F(GameInputHandlerTest, AReleaseArrivingWithTheDisconnectionFindsNoAction) {
    PlayerOneOnPad();
    // The pad is gone before its release is dispatched, so anything that looks up the button's
    // action on the pad finds none.
    m_pads.Unplug(0);
    // A screen that asks the predicates in its hook.
    class AskingScreen : public RecordingScreen {
    public:
        bool OnPadButtonUp(const InputEvent& event) override {
            answers.push_back(IsPadMenuAccept(event) || IsPadMenuBack(event));
            // Returning false leaves the event untaken, so it travels on to the slot, which the
            // last check needs.
            return false;
        }
        std::vector<bool> answers;
    };
    AskingScreen asking;
    class Front : public FakeInputFront {
    public:
        explicit Front(InputScreen* s) : m_screen(s) {}
        InputScreen* GetActiveScreen() override { return m_screen; }

    private:
        InputScreen* m_screen;
    };
    Front front(&asking);
    SetInputFront(&front);
    PadUp(0, kPadButtonBottom);
    EXPECT_EQ(asking.answers, std::vector<bool>({false}));
    // The slot's bits do not depend on the pad's action table, which is why they survive the
    // unplugging. No press came first in this test, and the release is recorded regardless.
    EXPECT_EQ(Slot(0).pendingReleased, 0x80101u) << "the slot still lets go of the button";
}

TEST_F(GameInputHandlerTest, PointerPressesActAsKeysForSlotZero) {
    SetKeyboardInputActive(false);
    Pointer(13, 1260.0f, 20.0f);
    // The screen gets the raw pointer first and, if it does not take it, the key made from the
    // position. This spot near the right end of the top edge acts as escape, code 27.
    EXPECT_EQ(ScreenCalls(), Calls({"pointer", "key down 27"}));
    EXPECT_EQ(Slot(0).pendingPressed, 0xE00u) << "slot 0 gets the bits, signed in or not";
    EXPECT_FALSE(IsKeyboardInputActive()) << "the pointer does not change the prompts";
    Pointer(15, 1260.0f, 20.0f);
    // A release sends the key up alone, with no "pointer" entry before it.
    EXPECT_EQ(ScreenCalls(), Calls({"key up 27"}));
    EXPECT_EQ(Slot(0).liveHeld, 0u);

    Pointer(13, 640.0f, 360.0f);
    Pointer(15, 640.0f, 360.0f);
    EXPECT_EQ(ScreenCalls(), Calls({"pointer"})) << "no region in the middle";
    // The screen has two chances to stop a press. Taking the pointer means no key is made at all;
    // taking the key, as set up below, still keeps the bits from slot 0.
    m_front.screen.takes = {"pointer"};
    Pointer(13, 20.0f, 20.0f);
    EXPECT_EQ(ScreenCalls(), Calls({"pointer"}));
    m_front.screen.takes = {"key down"};
    Pointer(13, 20.0f, 20.0f);
    EXPECT_EQ(Slot(0).liveHeld, 0u) << "the screen took the key made of it";
    m_front.screen.takes.clear();
    m_front.screenShown = false;
    Pointer(13, 640.0f, 700.0f);
    EXPECT_EQ(Slot(0).liveHeld, 0x82002u) << "without a screen the slot has it at once";
}

TEST_F(GameInputHandlerTest, MouseEventsGoToTheScreenUnlessThePopupBlocks) {
    // The bare 3 is an event type that the recording screen logs by number.
    const int mouseTypes[] = {kInputMouseButtonDown, kInputMouseButtonUp, 3, kInputMouseDrag, kInputMouseMove};
    for (int type : mouseTypes) Pad(type, 0, 1);
    EXPECT_EQ(ScreenCalls(), Calls({"mouse down 1", "mouse up 1", "type 3", "drag", "move"}));
    m_front.blocking = true;
    for (int type : mouseTypes) Pad(type, 0, 1);
    EXPECT_TRUE(ScreenCalls().empty());
    m_front.blocking = false;
    m_front.screenShown = false;
    // Keys and gamepad buttons are sent along with the mouse events, because each of these paths
    // has to manage without a screen to call.
    for (int type : {kInputMouseButtonDown, kInputMouseMove, kInputKeyDown, kInputGamepadButtonDown}) Pad(type, 0, 1);
    EXPECT_TRUE(m_front.screen.calls.empty()) << "no screen, nothing to call";
}
