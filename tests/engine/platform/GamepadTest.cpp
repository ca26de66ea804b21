/*
 * Drives a Gamepad directly, with no SDL joystick behind it, and checks the events it raises and
 * the fields it leaves behind. Where events matter, an InputRecorder declared ahead of the pad
 * listens and collects them. Connecting, pressing a button and moving a stick into a direction
 * append to the same list, so tests clear it between phases. The two Step tables run against one
 * pad and depend on their order, while the dead zone table builds a new pad per case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/platform/Gamepad.h"
#include "tests/engine/platform/InputRecorder.h"

namespace {
using Events = std::vector<std::pair<int, int>>;
constexpr float kPi = 3.14159265f;

// A press means a value above 80: 81 holds the button and 80 releases it. What a step raises also
// depends on the state before it, so 81 appears twice, raising nothing while the button is held
// and a press once it is up.
TEST(GamepadTest, ButtonEventsOnlyWhenThePressThresholdIsCrossed) {
    InputRecorder recorder;
    Gamepad pad;
    pad.Connect(0, kGamepadLayoutXbox);
    recorder.events.clear();
    struct Step {
        uint8_t value;
        Events expected;
    };
    const Step steps[] = {
        {255, {{kInputGamepadButtonDown, 3}}}, {200, {}}, {81, {}},
        {80, {{kInputGamepadButtonUp, 3}}},    {0, {}},   {81, {{kInputGamepadButtonDown, 3}}},
    };
    for (const Step& step : steps) {
        recorder.events.clear();
        pad.SetButtonValue(3, step.value);
        EXPECT_EQ(recorder.GamepadEvents(), step.expected) << "value " << int(step.value);
        // The raw value is stored on steps that raise no event too, such as 200.
        EXPECT_EQ(pad.buttons[3].value, step.value);
    }
    // The last step, 81 after 0, leaves its press in the list; without this guard, indexing an
    // empty vector would be undefined.
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events[0].gamepad, 0);

    // Out-of-range virtual buttons are refused without touching the record.
    recorder.events.clear();
    // The two indices lie just outside the valid range, 0 to kGamepadButtonCount - 1.
    pad.SetButtonValue(-1, 255);
    pad.SetButtonValue(kGamepadButtonCount, 255);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(GamepadTest, ConnectAndDisconnectFrameTheButtonStream) {
    InputRecorder recorder;
    Gamepad pad;
    pad.Connect(3, kGamepadLayoutPS3);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].type, kInputGamepadConnected);
    EXPECT_EQ(recorder.events[0].gamepad, 3);
    EXPECT_EQ(recorder.events[0].button, -1);
    EXPECT_TRUE(pad.connected);
    EXPECT_EQ(pad.layout, kGamepadLayoutPS3);

    pad.stickCount = 1;
    // More physical inputs than virtual buttons: the release loop stops at 17.
    pad.buttonCount = 40;
    pad.SetStickDirectionButtons(0, 11, 12, 13, 14);
    pad.SetStickDirectionMode(0, true, kPi / 6.0f);
    pad.SetButtonValue(0, 255);
    pad.SetButtonValue(16, 255);
    pad.SetButtonAction(0, 42);
    // Straight up presses button 11 through the direction mapping, so the pad now holds 0, 11 and
    // 16.
    pad.UpdateStick(0, 0.0f, 1.0f);
    // The pointer is compared and must never be used as a joystick, so nothing run here may pass
    // it to SDL.
    SDL_Joystick* handle = reinterpret_cast<SDL_Joystick*>(&pad);  // any non-null marker
    pad.joystick = handle;
    recorder.events.clear();

    pad.Disconnect();
    // The stick's direction is let go first, which is why 11 precedes 0; held buttons follow in
    // index order and the disconnect event comes last.
    Events expected = {{kInputGamepadButtonUp, 11},
                       {kInputGamepadButtonUp, 0},
                       {kInputGamepadButtonUp, 16},
                       {kInputGamepadDisconnected, -1}};
    EXPECT_EQ(recorder.GamepadEvents(), expected);
    // The pad's own id is -1 by now, so the event has to be filled in before the id is reset.
    EXPECT_EQ(recorder.events.back().gamepad, 3) << "disconnect carries the old id";

    EXPECT_FALSE(pad.connected);
    EXPECT_EQ(pad.id, -1);
    EXPECT_EQ(pad.layout, 0);
    EXPECT_EQ(pad.stickCount, 0);
    EXPECT_EQ(pad.buttonCount, 0);
    EXPECT_EQ(pad.buttons[0].value, 0);
    EXPECT_EQ(pad.buttons[0].action, 0);
    EXPECT_EQ(pad.sticks[0].directionButtons[0], -1);
    EXPECT_EQ(pad.sticks[0].heldDirection, -1);
    EXPECT_FALSE(pad.sticks[0].digitalDirections);
    EXPECT_EQ(pad.joystick, handle) << "the input layer closes the joystick";
}

TEST(GamepadTest, StickDeadZoneAndScaling) {
    struct Case {
        float deadZone, rawX, rawY, x, y;
    };
    // The dead zone applies to each axis separately, then the result is fitted to the circle. For
    // raw 1.5 with dead zone 0.5, (1.5 - 0.5) / 0.5 = 2 is capped to 1; dividing by the length
    // squared before capping would give 2 / 4 = 0.5 instead. With dead zone 1 the divisor 1 - 1 is
    // zero, so those cases must be caught before the division.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 0.5f, 0.5f},                                         // length squared 2: both halved
        {0.0f, 0.6f, -0.3f, 0.6f, -0.3f},                                       // inside the circle: unchanged
        {0.2f, 0.1f, -0.1f, 0.0f, 0.0f},                                        // inside the dead zone
        {0.2f, 0.6f, -0.6f, 0.5f, -0.5f},                                       // (0.6 - 0.2) / 0.8
        {0.2f, -1.0f, 0.0f, -1.0f, 0.0f},      {0.5f, 1.5f, 0.0f, 1.0f, 0.0f},  // capped at 1 before the circle test
        {1.0f, 1.0f, -0.5f, 0.0f, 0.0f},                                        // whole range dead: zero, not NaN
        {1.0f, -1.0000305f, 0.0f, 0.0f, 0.0f}, {1.5f, 0.9f, 0.9f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Gamepad pad;
        pad.SetStickDeadZone(1, c.deadZone);
        pad.UpdateStick(1, c.rawX, c.rawY);
        SCOPED_TRACE(testing::Message() << "dead zone " << c.deadZone << " raw (" << c.rawX << ", " << c.rawY << ")");
        EXPECT_FALSE(std::isnan(pad.sticks[1].x) || std::isnan(pad.sticks[1].y));
        EXPECT_NEAR(pad.sticks[1].x, c.x, 1e-6f);
        EXPECT_NEAR(pad.sticks[1].y, c.y, 1e-6f);
    }
}

// Buttons 11 to 14 stand for up, down, left and right, in that order. The steps share one pad,
// because an event is due only when the held direction changes. At -175 degrees the stick is 5
// degrees from left, so the angle comparison has to wrap around at 180. A change of direction
// releases the old button before pressing the new one.
TEST(GamepadTest, DigitalDirectionsFollowTheStickAngle) {
    InputRecorder recorder;
    Gamepad pad;
    pad.SetStickDirectionButtons(0, 11, 12, 13, 14);
    pad.SetStickDirectionMode(0, true, kPi / 6.0f);
    struct Step {
        float degrees;
        float magnitude;
        Events expected;
    };
    // From straight up to the right: up holds within 30 degrees of up, the
    // diagonal presses nothing, right presses within 30 degrees of right.
    const Step steps[] = {
        {90, 1.0f, {{kInputGamepadButtonDown, 11}}},
        {75, 1.0f, {}},
        {62, 1.0f, {}},
        {58, 1.0f, {{kInputGamepadButtonUp, 11}}},
        {45, 1.0f, {}},
        {32, 1.0f, {}},
        {28, 1.0f, {{kInputGamepadButtonDown, 14}}},
        {0, 1.0f, {}},
        {-20, 1.0f, {}},
        {0, 0.5f, {{kInputGamepadButtonUp, 14}}},  // at most 0.5 releases
        {180, 0.51f, {{kInputGamepadButtonDown, 13}}},
        {-90, 1.0f, {{kInputGamepadButtonUp, 13}, {kInputGamepadButtonDown, 12}}},
        {-175, 1.0f, {{kInputGamepadButtonUp, 12}, {kInputGamepadButtonDown, 13}}},
    };
    for (const Step& step : steps) {
        recorder.events.clear();
        float radians = step.degrees * kPi / 180.0f;
        pad.UpdateStick(0, step.magnitude * std::cos(radians), step.magnitude * std::sin(radians));
        EXPECT_EQ(recorder.GamepadEvents(), step.expected) << step.degrees << " degrees at " << step.magnitude;
    }

    // Switching the mode off releases the held direction.
    recorder.events.clear();
    // The last step left 13 held; without this release it would stay down with no later stick
    // movement to lift it.
    pad.SetStickDirectionMode(0, false, kPi / 6.0f);
    EXPECT_EQ(recorder.GamepadEvents(), (Events{{kInputGamepadButtonUp, 13}}));
    EXPECT_EQ(pad.sticks[0].heldDirection, -1);
}

// Setting a mode that is already on changes nothing, tolerance included. A negative tolerance on a
// fresh stick is replaced by pi / 12, or 15 degrees.
TEST(GamepadTest, DirectionModeTolerance) {
    Gamepad pad;
    pad.SetStickDirectionMode(0, true, 0.5f);
    pad.SetStickDirectionMode(0, true, 0.1f);
    EXPECT_FLOAT_EQ(pad.sticks[0].directionTolerance, 0.5f) << "an unchanged mode keeps the first tolerance";
    pad.SetStickDirectionMode(1, true, -1.0f);
    EXPECT_NEAR(pad.sticks[1].directionTolerance, kPi / 12.0f, 1e-6f);
}

TEST(GamepadTest, DirectionWithoutButtonRaisesNothing) {
    InputRecorder recorder;
    Gamepad pad;
    // Up is given no button, so moving into it and back to the centre is silent, while the other
    // directions keep working.
    pad.SetStickDirectionButtons(0, -1, 12, 13, 14);
    pad.SetStickDirectionMode(0, true, kPi / 6.0f);
    pad.UpdateStick(0, 0.0f, 1.0f);
    pad.UpdateStick(0, 0.0f, 0.0f);
    pad.UpdateStick(0, 0.0f, 1.0f);
    EXPECT_TRUE(recorder.events.empty());
    // Leaving up for right yields the press of 14 alone, with no release for the unmapped
    // direction before it.
    pad.UpdateStick(0, 1.0f, 0.0f);
    EXPECT_EQ(recorder.GamepadEvents(), (Events{{kInputGamepadButtonDown, 14}}));
}
}  // namespace
