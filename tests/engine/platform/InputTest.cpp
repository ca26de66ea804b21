/*
 * Feeds hand-built SDL events and a virtual joystick through the input layer and checks what
 * reaches the listener. A typical test starts input, pushes events onto SDL's queue, calls
 * UpdateInput once to dispatch them, then reads the recorder's list in order. Gamepad tests must
 * attach the joystick before starting input, then set the enable mask and scan, since no slot is
 * enabled by default. The SDL queue, the mouse state and the gamepad slots are global, so the
 * fixture sets up and tears down around each of its tests. The layout chooser is tested without
 * SDL, and the full platform loop runs in a child process.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "tests/engine/platform/InputRecorder.h"
#include "tests/engine/platform/VirtualJoystick.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvOverride.h"

namespace {
using Events = std::vector<std::pair<int, int>>;

// Takes the event by value so that callers can pass a temporary, while SDL_PushEvent needs an
// address. A failed ASSERT leaves this helper but not the calling test, which goes on with the
// event missing.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError(); }

// Zeroing the whole union first keeps stray bytes out of fields that are not set here; the other
// builders do the same.
SDL_Event KeyEvent(Uint8 type, SDLKey sym, int mod) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    return event;
}

// The state argument is a mask of held buttons, as made by SDL_BUTTON. Position is unsigned in
// SDL's event while relative motion is signed, so only xrel and yrel can be negative.
SDL_Event MotionEvent(int x, int y, int xrel, int yrel, Uint8 state) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = state;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    event.motion.xrel = static_cast<Sint16>(xrel);
    event.motion.yrel = static_cast<Sint16>(yrel);
    return event;
}

SDL_Event ButtonEvent(Uint8 type, Uint8 button, int x, int y) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

SDL_Event JoyButtonEvent(Uint8 type, int which, int button) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.jbutton.type = type;
    event.jbutton.which = static_cast<Uint8>(which);
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// The value must lie in -32768 to 32767, or the cast to Sint16 changes it.
SDL_Event JoyAxisEvent(int which, int axis, int value) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.which = static_cast<Uint8>(which);
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}

// The value is a set of direction bits, so a diagonal is two of them combined, such as
// SDL_HAT_DOWN | SDL_HAT_RIGHT.
SDL_Event JoyHatEvent(int which, int hat, int value) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.which = static_cast<Uint8>(which);
    event.jhat.hat = static_cast<Uint8>(hat);
    event.jhat.value = static_cast<Uint8>(value);
    return event;
}

// SDL on its dummy video driver with input started; a virtual joystick, when
// the test asks for one, is attached before input lists the joysticks.
class InputTest : public testing::Test {
protected:
    // The dummy driver setting is a member of the fixture, so it is in place before SDL_Init reads
    // it.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }

    // Kept apart from SetUp so that a test can attach a joystick first. The flag tells TearDown
    // that there is input to shut down.
    void StartInput() {
        PlatformConfig config;
        config.inputValue = 1.0f;
        InitInput(config);
        m_inputStarted = true;
    }

    void AttachJoystick(const char* name, int axes, int buttons, int hats) {
        m_joystick = std::make_unique<VirtualJoystick>(name, axes, buttons, hats);
        ASSERT_TRUE(m_joystick->IsAttached()) << "SDL 2 virtual joystick";
    }

    void TearDown() override {
        // Input goes first, while the joystick it may have open is still attached and SDL is still
        // running; the joystick is then detached before SDL_Quit.
        if (m_inputStarted) ShutdownInput();
        m_joystick.reset();
        SDL_Quit();
    }

    EnvOverride m_videoDriver{"SDL_VIDEODRIVER", "dummy"};
    // Built with the fixture, hence already listening when InitInput runs.
    InputRecorder m_recorder;
    std::unique_ptr<VirtualJoystick> m_joystick;
    bool m_inputStarted = false;
};

// Letters arrive as their capitals with or without shift, and modifiers are added as bits: 0x20000
// for shift, 0x40000 for control, 0x80000 for alt. Shift and control with x therefore give 88 |
// 0x60000. Shifted punctuation also changes to the character it types, slash becoming a question
// mark, but the digit 1 stays '1'.
TEST_F(InputTest, KeyEventsCarryTheTranslatedKeyAndModifiers) {
    StartInput();
    struct Case {
        SDLKey sym;
        int mod;
        uint32_t key;
    };
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, 65},
        {SDLK_a, KMOD_LSHIFT, 65 | 0x20000},
        {SDLK_1, KMOD_RSHIFT, '1' | 0x20000},
        {SDLK_SLASH, KMOD_LSHIFT, '?' | 0x20000},
        {SDLK_SLASH, KMOD_NONE, '/'},
        {SDLK_x, KMOD_LCTRL | KMOD_LSHIFT, 88 | 0x60000},
        {SDLK_q, KMOD_RALT, 'Q' | 0x80000},
        {SDLK_LEFTBRACKET, KMOD_LSHIFT, '{' | 0x20000},
        {SDLK_QUOTE, KMOD_LSHIFT, '"' | 0x20000},
        {SDLK_COMMA, KMOD_LSHIFT, '<' | 0x20000},
        {SDLK_UP, KMOD_NONE, 273},
        {SDLK_RETURN, KMOD_NONE, 13},
        {SDLK_ESCAPE, KMOD_NONE, 27},
    };
    for (const Case& c : cases) Push(KeyEvent(SDL_KEYDOWN, c.sym, c.mod));
    Push(KeyEvent(SDL_KEYUP, SDLK_a, KMOD_LSHIFT));
    UpdateInput();

    const std::vector<InputEvent>& events = m_recorder.events;
    // The extra event is the key release; an ASSERT is needed because the loop below indexes by
    // case.
    ASSERT_EQ(events.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(events[i].type, kInputKeyDown) << "case " << i;
        EXPECT_EQ(events[i].key, cases[i].key) << "case " << i << ", symbol " << cases[i].sym;
    }
    EXPECT_EQ(events.back().type, kInputKeyUp);
    EXPECT_EQ(events.back().key, 65u | 0x20000u);
}

// SDL's symbol for the A key is 97 but the key code is 65, so posting has to undo the translation
// made on arrival. A posted 'A' must come back as plain 65, with no shift bit.
TEST_F(InputTest, PostedKeysComeBackAsTheKeyCodesTheyWerePostedAs) {
    StartInput();
    const uint32_t keys[] = {'A', 'Z', ' ', '/', 13, 27, 273};
    for (uint32_t key : keys) {
        ASSERT_TRUE(PostKeyEvent(key, true));
        ASSERT_TRUE(PostKeyEvent(key, false));
    }
    UpdateInput();
    const std::vector<InputEvent>& events = m_recorder.events;
    ASSERT_EQ(events.size(), 2 * std::size(keys));
    // Key i was posted as a press and a release, so its events sit at 2 * i and 2 * i + 1.
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(events[2 * i].type, kInputKeyDown) << i;
        EXPECT_EQ(events[2 * i + 1].type, kInputKeyUp) << i;
        EXPECT_EQ(events[2 * i].key, keys[i]) << i;
        EXPECT_EQ(events[2 * i + 1].key, keys[i]) << i;
    }
}

TEST_F(InputTest, MouseEventsCarryPositionMotionAndButton) {
    StartInput();
    // Motion with a button held is reported as a drag carrying that button; the next one, with an
    // empty state, is a plain move.
    Push(MotionEvent(100, 50, 4, -3, SDL_BUTTON(SDL_BUTTON_LEFT)));
    Push(MotionEvent(110, 60, 10, 10, 0));
    // A button event's own coordinates do not move the tracked position.
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 500));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 500));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN, 0, 0));
    UpdateInput();

    const std::vector<InputEvent>& events = m_recorder.events;
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].type, kInputMouseDrag);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_FLOAT_EQ(events[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(events[0].position.y, 50.0f);
    EXPECT_FLOAT_EQ(events[0].delta.x, 4.0f);
    EXPECT_FLOAT_EQ(events[0].delta.y, -3.0f);
    EXPECT_EQ(events[1].type, kInputMouseMove);
    EXPECT_FLOAT_EQ(events[1].position.x, 110.0f);

    const int expectedTypes[] = {kInputMouseButtonDown, kInputMouseButtonUp,   kInputMouseButtonDown,
                                 kInputMouseButtonDown, kInputMouseButtonDown, kInputMouseButtonDown};
    // SDL counts left, middle and right as 1, 2 and 3, while the events use 0 for left, 1 for
    // right and 2 for middle. The wheel directions keep SDL's 4 and 5.
    const int expectedButtons[] = {1, 1, 0, 2, 4, 5};
    for (int i = 0; i < 6; ++i) {
        // The first two entries are the drag and the move, so button events begin at index 2.
        const InputEvent& event = events[2 + i];
        EXPECT_EQ(event.type, expectedTypes[i]) << "button event " << i;
        EXPECT_EQ(event.button, expectedButtons[i]) << "button event " << i;
        // The position stays at the last motion, 110 and 60, although the button events carried
        // 500 or 0.
        EXPECT_FLOAT_EQ(event.position.x, 110.0f);
        EXPECT_FLOAT_EQ(event.position.y, 60.0f);
        EXPECT_FLOAT_EQ(event.delta.x, 0.0f);
    }
    EXPECT_FLOAT_EQ(GetMousePosition()->x, 110.0f);
}

TEST_F(InputTest, GrabbedMouseFollowsScaledRelativeMotion) {
    StartInput();
    EnvOverride acceleration("SDL_VIDEO_X11_MOUSEACCEL", nullptr);
    SetMousePosition(Vector4(10.0f, 10.0f, 0.0f, 0.0f));
    SetMouseGrab(true);
    ASSERT_TRUE(IsMouseGrabbed());
    ASSERT_NE(getenv("SDL_VIDEO_X11_MOUSEACCEL"), nullptr);
    // Grabbing sets this variable; a 1/1 ratio keeps X11 from accelerating the motion, leaving
    // SetMouseScale as the factor.
    EXPECT_STREQ(getenv("SDL_VIDEO_X11_MOUSEACCEL"), "1/1/1");
    SetMouseScale(2.0f);

    // Zero clamp rectangle: no bounds at all.
    Push(MotionEvent(0, 0, -30, 5, 0));
    UpdateInput();
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // From the start at 10, x moves by -30 * 2 to -50 and y by 5 * 2 to 20; the event's absolute
    // position of 0 is ignored while grabbed.
    EXPECT_FLOAT_EQ(m_recorder.events[0].position.x, -50.0f);
    EXPECT_FLOAT_EQ(m_recorder.events[0].position.y, 20.0f);
    EXPECT_FLOAT_EQ(m_recorder.events[0].delta.x, -30.0f) << "delta is not scaled";

    const float rect[4] = {0.0f, 0.0f, 640.0f, 480.0f};
    SetMouseClampRect(rect);
    // Unclamped, x would reach -50 + 2000 = 1950, so it stops at 640. The next motion starts from
    // that clamped value, not from 1950, and stops at 0.
    Push(MotionEvent(0, 0, 1000, 1000, 0));
    Push(MotionEvent(0, 0, -2000, -2000, 0));
    UpdateInput();
    ASSERT_EQ(m_recorder.events.size(), 3u);
    EXPECT_FLOAT_EQ(m_recorder.events[1].position.x, 640.0f);
    EXPECT_FLOAT_EQ(m_recorder.events[1].position.y, 480.0f);
    EXPECT_FLOAT_EQ(m_recorder.events[2].position.x, 0.0f);
    EXPECT_FLOAT_EQ(m_recorder.events[2].position.y, 0.0f);

    // Released, the absolute position of the event counts again.
    SetMouseGrab(false);
    Push(MotionEvent(700, 700, 1, 1, 0));
    UpdateInput();
    // The clamp rectangle is still set, yet 700 passes its limit of 640: the bounds apply to the
    // grabbed mouse only.
    EXPECT_FLOAT_EQ(GetMousePosition()->x, 700.0f);
}

// Records events, and pushes a few more SDL events from inside the first one.
class PushingRecorder : public InputRecorder {
protected:
    // Pushing succeeds only if the events being dispatched have already left SDL's full queue. The
    // flag limits this to the first event; otherwise every later one would add three more and the
    // count in the next update would be wrong.
    bool Record(const InputEvent& event) override {
        if (!m_pushed)
            for (int i = 0; i < 3; ++i) Push(KeyEvent(SDL_KEYDOWN, SDLK_b, KMOD_NONE));
        m_pushed = true;
        return InputRecorder::Record(event);
    }

private:
    bool m_pushed = false;
};

TEST_F(InputTest, OneUpdateTakesAtMost128EventsAndLeavesWindowEvents) {
    StartInput();
    // Replaces the fixture's recorder as the listener, so m_recorder receives nothing in this
    // test.
    PushingRecorder recorder;
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    Push(quit);
    int pushed = 1;
    while (pushed < 128) {
        SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
        // Calls SDL directly because a full queue should end the loop here, not fail the test; the
        // count is checked afterwards.
        if (SDL_PushEvent(&key) != 0) break;
        ++pushed;
    }
    ASSERT_EQ(pushed, 128) << "SDL's queue holds 128 events";

    UpdateInput();
    // 127 keys from the queue; the three pushed while dispatching wait.
    EXPECT_EQ(recorder.events.size(), 127u);
    recorder.events.clear();
    UpdateInput();
    // The b keys pushed during the first update arrive now, and since the flag is set nothing is
    // added this time.
    EXPECT_EQ(recorder.events.size(), 3u);

    SDL_Event left[4];
    // There is room for four events so that a leftover key would show up in the count.
    EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_GETEVENT, SDL_ALLEVENTS), 1) << "the quit event stays for the window pump";
    EXPECT_EQ(left[0].type, SDL_QUIT);
}

// A recognised name settles the layout silently, even for a pad with just 2 axes and 4 buttons.
// Otherwise the shape decides and one line is logged either way. The paired cases mark the limits:
// with 9 axes and no hat, 14 buttons pass and 13 do not; with 6 axes and a hat, 11 pass and 10 do
// not.
TEST(GamepadLayoutTest, ChosenByNameElseByShape) {
    struct Case {
        const char* name;
        int axes, buttons, hats;
        int layout;
        const char* logLine;  // null: nothing logged
    };
    const Case cases[] = {
        {"Microsoft X-Box 360 pad", 6, 11, 1, kGamepadLayoutXbox, nullptr},
        {"GO-Super Gamepad", 2, 4, 0, kGamepadLayoutXbox, nullptr},
        {"Sony PLAYSTATION(R)3 Controller", 4, 17, 0, kGamepadLayoutPS3, nullptr},
        // How SDL 2 names the same pads.
        {"Xbox 360 Controller", 6, 11, 1, kGamepadLayoutXbox,
         "input: unknown controller 'Xbox 360 Controller', trying xbox controller mapping"},
        {"Xbox 360 Wireless Controller", 6, 11, 1, kGamepadLayoutXbox,
         "input: unknown controller 'Xbox 360 Wireless Controller', trying xbox controller mapping"},
        {"PS3 Controller", 6, 17, 0, kGamepadLayoutNone, "input: unknown controller 'PS3 Controller'; ignoring"},
        // Many axes and enough inputs.
        {"Pad", 9, 14, 0, kGamepadLayoutXbox, "input: unknown controller 'Pad', trying xbox controller mapping"},
        {"Pad", 9, 13, 0, kGamepadLayoutNone, "input: unknown controller 'Pad'; ignoring"},
        // Six axes without a hat are ignored whatever the button count.
        {"Pad", 6, 40, 0, kGamepadLayoutNone, "input: unknown controller 'Pad'; ignoring"},
        {"Pad", 6, 10, 1, kGamepadLayoutNone, "input: unknown controller 'Pad'; ignoring"},
        {"Pad", 4, 20, 1, kGamepadLayoutNone, "input: unknown controller 'Pad'; ignoring"},
        {nullptr, 0, 0, 0, kGamepadLayoutNone, "input: unknown controller ''; ignoring"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps lines logged by one case out of the next comparison.
        CapturedLog log;
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(ChooseGamepadLayout(c.name, c.axes, c.buttons, c.hats), c.layout)
            << c.axes << " axes, " << c.buttons << " buttons, " << c.hats << " hats";
        std::vector<std::string> expected;
        // With no line expected the vector stays empty, so any logging at all fails the case.
        if (c.logLine != nullptr) expected.push_back(c.logLine);
        EXPECT_EQ(CapturedLog::Lines(), expected);
    }
}

// The joystick here would be accepted if its slot were enabled, as the next test shows; what stops
// it is the enable mask, left at its default.
TEST_F(InputTest, ScanWithoutEnabledSlotsOpensNothing) {
    AttachJoystick("Xbox 360 Controller", 6, 11, 1);
    StartInput();
    EXPECT_EQ(ScanGamepads(), 0);
    EXPECT_FALSE(IsPrimaryGamepadConnected());
    EXPECT_EQ(GetGamepad(0), nullptr);
    EXPECT_TRUE(m_recorder.events.empty());
    EXPECT_EQ(GetGamepadSlotCount(), 1);
}

TEST_F(InputTest, ScanConnectsAnSdl2NamedPadThroughItsShape) {
    AttachJoystick("Xbox 360 Controller", 6, 11, 1);
    StartInput();
    CapturedLog log;
    SetGamepadEnableMask(1);
    ScanGamepads();
    EXPECT_EQ(
        CapturedLog::Lines(),
        std::vector<std::string>{"input: unknown controller 'Xbox 360 Controller', trying xbox controller mapping"});
    EXPECT_EQ(m_recorder.GamepadEvents(), (Events{{kInputGamepadConnected, -1}}));
    Gamepad* pad = GetGamepad(0);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->id, 0);
    EXPECT_EQ(pad->layout, kGamepadLayoutXbox);
    EXPECT_EQ(pad->stickCount, 2);
    // Two trigger axes, eleven buttons and four hat directions count as buttons, 17 in total.
    EXPECT_EQ(pad->buttonCount, 2 + 11 + 4);
    EXPECT_NE(pad->joystick, nullptr);

    // A second scan leaves the connected slot alone.
    ScanGamepads();
    // The list was not cleared, so the size still being 1 means the second scan raised no further
    // connect event.
    EXPECT_EQ(m_recorder.events.size(), 1u);
}

TEST_F(InputTest, PS3NameTakesThePS3Table) {
    AttachJoystick("Sony PLAYSTATION(R)3 Controller", 4, 17, 0);
    StartInput();
    SetGamepadEnableMask(1);
    ScanGamepads();
    ASSERT_NE(GetGamepad(0), nullptr);
    EXPECT_EQ(GetGamepad(0)->layout, kGamepadLayoutPS3);
    m_recorder.events.clear();
    // Through the PS3 table joystick button 0 becomes 9, 14 becomes 0 and 16 becomes 10. The three
    // inputs after these are expected to raise nothing.
    Push(JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 0));
    Push(JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 14));
    Push(JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 16));
    Push(JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 17));  // beyond the table
    // The PS3 table has no hat or trigger axes.
    Push(JoyHatEvent(0, 0, SDL_HAT_UP));
    Push(JoyAxisEvent(0, 5, 32767));
    UpdateInput();
    EXPECT_EQ(m_recorder.GamepadEvents(),
              (Events{{kInputGamepadButtonDown, 9}, {kInputGamepadButtonDown, 0}, {kInputGamepadButtonDown, 10}}));
}

TEST_F(InputTest, JoystickEventsDriveTheXboxButtons) {
    AttachJoystick("Microsoft X-Box 360 pad", 6, 11, 1);
    StartInput();
    SetGamepadEnableMask(1);
    ScanGamepads();
    ASSERT_NE(GetGamepad(0), nullptr);
    m_recorder.events.clear();

    struct Step {
        SDL_Event event;
        Events expected;
    };
    // The steps run against one pad and build on each other. A trigger axis presses above 16384,
    // so 16385 is the first value to count. A hat event sets all four direction buttons: down and
    // right together release 11, still held from joystick button 13, then press 12 and 14. Changes
    // are reported in the order of the virtual buttons.
    const Step steps[] = {
        {JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 0), {{kInputGamepadButtonDown, 0}}},
        {JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 6), {{kInputGamepadButtonDown, 9}}},
        {JoyButtonEvent(SDL_JOYBUTTONUP, 0, 6), {{kInputGamepadButtonUp, 9}}},
        {JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 8), {{kInputGamepadButtonDown, 10}}},
        {JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 13), {{kInputGamepadButtonDown, 11}}},
        {JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 15), {}},  // beyond the table
        {JoyButtonEvent(SDL_JOYBUTTONDOWN, 1, 1), {}},   // another joystick
        {JoyAxisEvent(0, 5, 16384), {}},
        {JoyAxisEvent(0, 5, 16385), {{kInputGamepadButtonDown, 16}}},
        {JoyAxisEvent(0, 2, 32767), {{kInputGamepadButtonDown, 15}}},
        {JoyAxisEvent(0, 2, -32768), {{kInputGamepadButtonUp, 15}}},
        {JoyAxisEvent(0, 0, 32767), {}},  // sticks are read, not taken from events
        {JoyAxisEvent(1, 5, -32768), {}},
        // The hat and the D-pad buttons share virtual buttons 11 to 14.
        {JoyHatEvent(0, 0, SDL_HAT_DOWN | SDL_HAT_RIGHT),
         {{kInputGamepadButtonUp, 11}, {kInputGamepadButtonDown, 12}, {kInputGamepadButtonDown, 14}}},
        {JoyHatEvent(0, 1, SDL_HAT_LEFT), {}},  // hat 0 only
        {JoyHatEvent(0, 0, SDL_HAT_LEFT),
         {{kInputGamepadButtonUp, 12}, {kInputGamepadButtonDown, 13}, {kInputGamepadButtonUp, 14}}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        m_recorder.events.clear();
        Push(steps[i].event);
        // One update per step ties the recorded events to the step that caused them.
        UpdateInput();
        EXPECT_EQ(m_recorder.GamepadEvents(), steps[i].expected) << "step " << i;
        for (const InputEvent& event : m_recorder.events) EXPECT_EQ(event.gamepad, 0);
    }
}

TEST_F(InputTest, SticksAndButtonsComeFromTheJoystickItself) {
    AttachJoystick("Xbox 360 Controller", 6, 11, 1);
    StartInput();
    SetGamepadEnableMask(1);
    ScanGamepads();
    Gamepad* pad = GetGamepad(0);
    ASSERT_NE(pad, nullptr);
    m_recorder.events.clear();

    // Pushing up is a negative SDL axis and a positive stick y.
    m_joystick->SetAxis(0, 32767);
    m_joystick->SetAxis(1, 0);
    m_joystick->SetAxis(3, 0);
    m_joystick->SetAxis(4, -32767);
    m_joystick->SetButton(1, true);
    m_joystick->SetHat(0, SDL_HAT_UP);
    // Turns the joystick's new state into SDL events, so the button and hat changes are queued
    // before the update dispatches them.
    SDL_PumpEvents();
    UpdateInput();
    EXPECT_FLOAT_EQ(pad->sticks[0].x, 1.0f);
    EXPECT_FLOAT_EQ(pad->sticks[0].y, 0.0f);
    EXPECT_FLOAT_EQ(pad->sticks[1].x, 0.0f);
    EXPECT_FLOAT_EQ(pad->sticks[1].y, 1.0f);
    EXPECT_EQ(m_recorder.GamepadEvents(), (Events{{kInputGamepadButtonDown, 1}, {kInputGamepadButtonDown, 11}}));
}

TEST_F(InputTest, ClearingTheEnableMaskDisconnectsTheSlot) {
    AttachJoystick("Xbox 360 Controller", 6, 11, 1);
    StartInput();
    SetGamepadEnableMask(1);
    ScanGamepads();
    ASSERT_NE(GetGamepad(0), nullptr);
    Push(JoyButtonEvent(SDL_JOYBUTTONDOWN, 0, 3));
    UpdateInput();
    m_recorder.events.clear();

    SetGamepadEnableMask(0);
    // Clearing the mask disconnects at once, with no update or scan in between, and the held
    // button is released before the disconnect event.
    EXPECT_EQ(m_recorder.GamepadEvents(), (Events{{kInputGamepadButtonUp, 3}, {kInputGamepadDisconnected, -1}}));
    EXPECT_FALSE(IsGamepadConnected(0));
    EXPECT_EQ(GetGamepad(0), nullptr);

    // Enabled again, the next scan connects it anew.
    m_recorder.events.clear();
    SetGamepadEnableMask(1);
    ScanGamepads();
    EXPECT_EQ(m_recorder.GamepadEvents(), (Events{{kInputGamepadConnected, -1}}));

    // Input shutdown disconnects as well.
    m_recorder.events.clear();
    ShutdownInput();
    // Input is already shut down, so the flag must be cleared or TearDown would shut it down a
    // second time.
    m_inputStarted = false;
    // No button was pressed since the reconnect, so the disconnect comes without releases.
    // Shutdown also resets the enable mask to 0.
    EXPECT_EQ(m_recorder.GamepadEvents(), (Events{{kInputGamepadDisconnected, -1}}));
    EXPECT_EQ(GetGamepadEnableMask(), 0u);
}

// The slot is enabled and a joystick is present, so the scan does examine it; a refused shape of 3
// axes leaves one log line and no connect event.
TEST_F(InputTest, UnknownControllerIsSkipped) {
    AttachJoystick("Flight Stick", 3, 12, 1);
    StartInput();
    CapturedLog log;
    SetGamepadEnableMask(1);
    ScanGamepads();
    EXPECT_FALSE(IsPrimaryGamepadConnected());
    EXPECT_TRUE(m_recorder.events.empty());
    EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{"input: unknown controller 'Flight Stick'; ignoring"});
}

// Prints each key, so a child process can report what reached the game.
class KeyPrinter : public InputListener {
public:
    bool OnKeyDown(const InputEvent& event) override {
        // Standard output is how the child reports back, since the parent process cannot see its
        // event list.
        printf("key %u\n", event.key);
        return true;
    }
};

// Does not use the fixture: PlatformInit and PlatformShutdown bring SDL up and down themselves,
// and running them in a child keeps that state out of the other tests. The event is pushed after
// PlatformInit, as SDL's queue must exist first.
TEST(InputPlatformTest, PlatformUpdatePumpsInput) {
    ChildOptions options;
    options.env.push_back({"SDL_VIDEODRIVER", "dummy"});
    ChildResult result = RunInChild(
        [] {
            PlatformConfig config;
            PlatformInit(config);
            KeyPrinter printer;
            SetInputListener(&printer);
            Push(KeyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LSHIFT));
            PlatformUpdate();
            // Output to a pipe is buffered, so flushing here makes sure the key line is written
            // however the child ends.
            fflush(stdout);
            PlatformShutdown();
        },
        options);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Shift and z give 90 + 131072, so the line to find is "key 131162"; searching for it
    // tolerates other output around it.
    EXPECT_NE(result.out.find("key " + std::to_string(90 | 0x20000)), std::string::npos) << result.out;
}
}  // namespace
