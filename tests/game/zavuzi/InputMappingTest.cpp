// What keys, pad buttons and pointer positions mean: the key and pad bit
// tables, the gamepad set-up, the pointer regions and the menu predicates.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/zavuzi/InputMapping.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"

namespace {

// The code goes into the event whole, modifier bits included. The key predicate test relies on
// this to show that a shifted key is a different code.
InputEvent KeyEvent(uint32_t code) {
    InputEvent event{};
    event.type = kInputKeyDown;
    event.key = code;
    return event;
}

// Takes any slot and button number unchecked, so tests can pass -1 or kGamepadButtonCount to see
// how the predicates treat indices outside the pad.
InputEvent PadEvent(int gamepad, int button) {
    InputEvent event{};
    event.type = kInputGamepadButtonDown;
    event.gamepad = gamepad;
    event.button = button;
    return event;
}

InputEvent PointerAt(float x, float y) {
    InputEvent event{};
    event.type = 13;
    event.position = Vector4(x, y, 0.0f, 0.0f);
    return event;
}

struct Predicate {
    const char* name;
    bool (*test)(const InputEvent&);
};

// Holding joins names in table order, so reordering entries would change the text of an event that
// satisfies two predicates.
const Predicate kKeyPredicates[] = {
    {"accept", IsKeyMenuAccept}, {"back", IsKeyMenuBack}, {"alt1", IsKeyMenuAlt1}, {"alt2", IsKeyMenuAlt2},
    {"up", IsKeyMenuUp},         {"down", IsKeyMenuDown}, {"left", IsKeyMenuLeft}, {"right", IsKeyMenuRight},
};

// Entries stand in the order of the action numbers the gamepad set-up hands out. Button 4, for
// example, gets action 11, and entry 11 here is "section prev".
const Predicate kPadPredicates[] = {
    {"accept", IsPadMenuAccept},
    {"back", IsPadMenuBack},
    {"alt1", IsPadMenuAlt1},
    {"alt2", IsPadMenuAlt2},
    {"up", IsPadMenuUp},
    {"down", IsPadMenuDown},
    {"left", IsPadMenuLeft},
    {"right", IsPadMenuRight},
    {"page next", IsPadMenuPageNext},
    {"section next", IsPadMenuSectionNext},
    {"page prev", IsPadMenuPagePrev},
    {"section prev", IsPadMenuSectionPrev},
};

// The names of the predicates that hold for the event, "" when none does.
template <size_t N>
std::string Holding(const Predicate (&predicates)[N], const InputEvent& event) {
    std::string names;
    // Every predicate is tried, with no stop at the first match. An event that wrongly satisfied
    // two would give "accept back" and fail against the single expected name, so the tests also
    // prove that the predicates exclude each other.
    for (const Predicate& predicate : predicates)
        if (predicate.test(event)) names += names.empty() ? predicate.name : std::string(" ") + predicate.name;
    return names;
}

}  // namespace

TEST(InputMappingTest, KeysGiveTheirBitsAndEveryOtherCodeNone) {
    // Return accepts only; Escape is back and both pause bits; Space is
    // jump, loop and accept.
    struct Case {
        int code;
        uint32_t bits;
    };
    // Keys share bits, so a code's value is an OR of several meanings. Space is J's 0x41 with
    // Return's 0x100, giving 0x141, and 273 is W's 0x20010 with the 0x1010 of 264, giving 0x21010.
    const Case listed[] = {{13, 0x100},    {27, 0xE00},    {32, 0x141},   {'A', 0x40020}, {'D', 0x10008},
                           {'E', 0x10},    {'H', 0x4},     {'J', 0x41},   {'K', 0x4},     {'Q', 0x10},
                           {'S', 0x80002}, {'W', 0x20010}, {256, 0x2},    {258, 0x2041},  {260, 0x4004},
                           {261, 0x20},    {262, 0x8008},  {264, 0x1010}, {273, 0x21010}, {274, 0x82002},
                           {275, 0x18008}, {276, 0x44004}, {305, 0x20},   {306, 0x20}};
    for (const Case& c : listed) EXPECT_EQ(MapKeyToButtons(c.code), c.bits) << "code " << c.code;
    // Lower case never arrives; a code with modifier bits is masked by the caller.
    const int unlisted[] = {0, 'a', 'j', 'B', 257, 259, 263, 272, 277, 304, 307, 0xFFFF, 32 | 0x20000, -1};
    // Most of these sit right beside listed codes, such as 257 between 256 and 258, so a lookup
    // that used a range or was off by one would show up here.
    for (int code : unlisted) EXPECT_EQ(MapKeyToButtons(code), 0u) << "code " << code;
}

TEST(InputMappingTest, PadButtonsGiveTheirBits) {
    // Indexed by button number. Buttons 4 and 10 are valid but carry no bits, which gives the same
    // answer as an index outside the table.
    const uint32_t expected[kGamepadButtonCount] = {0x80101,   0x10208,   0x40004, 0x20000,   0,   0x20,
                                                    0x1000000, 0x4000000, 0xD00,   0x200,     0,   0x1010,
                                                    0x2002,    0x4008,    0x8008,  0x2000000, 0x20};
    for (int button = 0; button < kGamepadButtonCount; ++button)
        EXPECT_EQ(GetPadButtonBits(button), expected[button]) << "button " << button;
    EXPECT_EQ(GetPadButtonBits(-1), 0u);
    EXPECT_EQ(GetPadButtonBits(kGamepadButtonCount), 0u);
}

TEST_F(PlayerInputTest, GamepadsOfLayoutsOneAndFourGetTheDpadOnTheStickAndTheMenuActions) {
    // The action is a separate number from the button: button 4 has action 11 while button 11 has
    // action 4, and button 10 has -1. Code that mixes up the two still works for buttons 0 to 3,
    // where they agree.
    const int32_t actions[kGamepadButtonCount] = {0, 1, 2, 3, 11, 9, 13, 12, 14, 15, -1, 4, 5, 6, 7, 10, 8};
    for (int layout : {kGamepadLayoutXbox, kGamepadLayoutPS3}) {
        Gamepad& pad = m_pads.Connect(0, layout);
        SetupGamepad(0);
        SCOPED_TRACE("layout " + std::to_string(layout));
        const GamepadStick& stick = pad.sticks[0];
        EXPECT_EQ(stick.directionButtons[0], kPadButtonDpadUp);
        EXPECT_EQ(stick.directionButtons[1], kPadButtonDpadDown);
        EXPECT_EQ(stick.directionButtons[2], kPadButtonDpadLeft);
        EXPECT_EQ(stick.directionButtons[3], kPadButtonDpadRight);
        EXPECT_EQ(stick.digitalDirections, 1);
        // Half a right angle's third each way: 0.5235988 radians is 30 degrees, measured from the
        // direction itself. The comparison is exact, so the set-up must use this same float.
        EXPECT_EQ(stick.directionTolerance, 0.5235988f);
        EXPECT_EQ(pad.sticks[1].digitalDirections, 0) << "the second stick stays analog";
        for (int button = 0; button < kGamepadButtonCount; ++button)
            EXPECT_EQ(pad.buttons[button].action, actions[button]) << "button " << button;
        // Frees slot 0, so the next layout is set up on a newly connected pad and not on one that
        // already has its actions.
        m_pads.Unplug(0);
    }
}

TEST_F(PlayerInputTest, AConfiguredStickPressesTheDpadOnlyNearADirection) {
    Gamepad& pad = m_pads.Connect(0, kGamepadLayoutXbox);
    ConfigureGamepad(pad);
    pad.UpdateStick(0, 0.0f, 1.0f);
    EXPECT_EQ(pad.sticks[0].heldDirection, kPadButtonDpadUp);
    // 45 degrees lies outside both 30-degree sectors.
    pad.UpdateStick(0, 0.7f, 0.7f);
    EXPECT_EQ(pad.sticks[0].heldDirection, -1);
    // About 11 degrees off the axis, since atan(0.2 / 1.0) is 11.3, so it falls well inside the
    // 30-degree sector.
    pad.UpdateStick(0, 1.0f, 0.2f);
    EXPECT_EQ(pad.sticks[0].heldDirection, kPadButtonDpadRight);
}

TEST_F(PlayerInputTest, OtherLayoutsAreLeftAloneAndAMissingPadIsNoError) {
    Gamepad& pad = m_pads.Connect(0, 3);
    SetupGamepad(0);
    EXPECT_EQ(pad.sticks[0].directionButtons[0], -1);
    EXPECT_EQ(pad.sticks[0].digitalDirections, 0);
    for (const GamepadButton& button : pad.buttons) EXPECT_EQ(button.action, 0);
    // No assertion follows: returning at all is the result. Slot 1 has no pad in this test and -1
    // is no slot.
    SetupGamepad(1);
    SetupGamepad(-1);
}

TEST_F(PlayerInputTest, PointerPositionsGiveTheKeyOfTheirRegion) {
    // Floats near 40 lie 2^-18 apart, so this is about 7.6e-6 past the edge and still counts as
    // inside. The eight steps of farPast40 come to about 3.1e-5 and do not.
    const float justPast40 = std::nextafter(std::nextafter(40.0f, 41.0f), 41.0f);  // two units in the last place
    float farPast40 = 40.0f;
    for (int i = 0; i < 8; ++i) farPast40 = std::nextafter(farPast40, 41.0f);
    struct Case {
        float x;
        float y;
        int key;
    };
    // The hits lie in squares of 40 units at the corners and edge middles of a 1280 by 720 area,
    // edges included. A square centred on x 640 begins at 620, so 619 misses. The screen's centre
    // and points outside it give 0.
    const Case cases[] = {
        {20.0f, 20.0f, 72},    {640.0f, 20.0f, 273},  {1260.0f, 20.0f, 27},    {1260.0f, 360.0f, 275},
        {1260.0f, 700.0f, 32}, {640.0f, 700.0f, 274}, {20.0f, 360.0f, 276},    {0.0f, 0.0f, 72},
        {40.0f, 40.0f, 72},    {1280.0f, 720.0f, 32}, {justPast40, 20.0f, 72}, {-1.0e-6f, 20.0f, 72},
        {41.0f, 20.0f, 0},     {farPast40, 20.0f, 0}, {20.0f, 41.0f, 0},       {640.0f, 360.0f, 0},
        {619.0f, 20.0f, 0},    {1239.0f, 700.0f, 0},  {-5.0f, 20.0f, 0},       {20.0f, 800.0f, 0},
        {-3.0e-6f, 20.0f, 0},  // more than 2^-19 below the edge
    };
    for (const Case& c : cases) EXPECT_EQ(PointerToKey(PointerAt(c.x, c.y)), c.key) << c.x << ", " << c.y;
}

TEST(InputMappingTest, KeyPredicatesCompareTheWholeCode) {
    struct Case {
        uint32_t code;
        const char* holding;
    };
    // Modifier bits make a code match nothing, unlike the button table, whose caller masks them
    // off first.
    const Case cases[] = {
        {32, "accept"},
        {13, "accept"},
        {27, "back"},
        {'J', "alt1"},
        {'K', "alt2"},
        {273, "up"},
        {274, "down"},
        {276, "left"},
        {275, "right"},
        {32 | kModifierShift, ""},
        {13 | kModifierControl, ""},
        {27 | kModifierAlt, ""},
        {273 | kModifierShift, ""},
        {'j', ""},
        {258, ""},  // keypad 2 moves menus through its bits, not as a predicate
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Holding(kKeyPredicates, KeyEvent(c.code)), c.holding) << "code " << c.code;
}

TEST_F(PlayerInputTest, PadPredicatesReadTheButtonsActionOnTheEventsGamepad) {
    // Buttons 6 to 9 have actions 12 to 15, which no predicate answers to, and button 10 has -1,
    // so all five stay blank.
    const char* expected[kGamepadButtonCount] = {
        "accept", "back", "alt1", "alt2", "section prev", "section next", "",          "",          "",
        "",       "",     "up",   "down", "left",         "right",        "page prev", "page next",
    };
    Gamepad& pad = m_pads.Connect(0, kGamepadLayoutXbox);
    ConfigureGamepad(pad);
    for (int button = 0; button < kGamepadButtonCount; ++button)
        EXPECT_EQ(Holding(kPadPredicates, PadEvent(0, button)), expected[button]) << "button " << button;
    EXPECT_EQ(Holding(kPadPredicates, PadEvent(0, -1)), "") << "connection events carry button -1";
    EXPECT_EQ(Holding(kPadPredicates, PadEvent(0, kGamepadButtonCount)), "");
}

TEST_F(PlayerInputTest, PadPredicatesAnswerFalseOnceTheGamepadIsGone) {
    m_pads.Connect(0, kGamepadLayoutXbox);
    ConfigureGamepad(m_pads.pads[0]);
    InputEvent release = PadEvent(0, kPadButtonBottom);
    // The predicates go by the button's action and not by the event type, so a release satisfies
    // them as a press does.
    release.type = kInputGamepadButtonUp;
    // Checked before the unplug, so that the empty answer below can only come from the missing pad
    // and not from a badly built event.
    ASSERT_TRUE(IsPadMenuAccept(release));
    m_pads.Unplug(0);
    EXPECT_EQ(Holding(kPadPredicates, release), "");
    EXPECT_EQ(Holding(kPadPredicates, PadEvent(3, kPadButtonBottom)), "") << "a gamepad slot never connected";
    EXPECT_EQ(Holding(kPadPredicates, PadEvent(-1, kPadButtonBottom)), "");
}
