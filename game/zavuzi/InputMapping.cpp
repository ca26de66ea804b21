/*
 * Translates platform input by table lookup. Keys and virtual buttons become game button bits
 * directly, while a pointer position is first converted to game space by the input front and then
 * becomes a key code that the key table can map. Pad menu tests work differently: ConfigureGamepad
 * writes an action onto the pad's buttons, and the predicates later read it back from the pad's
 * record. They therefore depend on that set-up having run for the pad.
 */
#include "game/zavuzi/InputMapping.h"

#include "engine/math/FloatCompare.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Gamepad.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputFront.h"

namespace {

// Key symbols as the platform reports them (letters in upper case).
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyH = 72;
constexpr int kKeyJ = 74;
constexpr int kKeyK = 75;
constexpr int kKeyCursorUp = 273;
constexpr int kKeyCursorDown = 274;
constexpr int kKeyCursorRight = 275;
constexpr int kKeyCursorLeft = 276;

struct KeyBits {
    int code;
    uint32_t bits;
};

// One key may set several bits at once, so entries overlap on purpose: Space's 0x141 is Return's
// 0x100 joined with J's 0x41, and cursor up's 0x21010 joins W's 0x20010 with keypad 8's 0x1010.
// Each code appears once, so the order of entries does not matter.
constexpr KeyBits kKeyTable[] = {
    {kKeyReturn, 0x100},
    {kKeyEscape, 0xE00},
    {kKeySpace, 0x141},
    {'A', 0x40020},
    {'D', 0x10008},
    {'E', 0x10},
    {kKeyH, 0x4},
    {kKeyJ, 0x41},
    {kKeyK, 0x4},
    {'Q', 0x10},
    {'S', 0x80002},
    {'W', 0x20010},
    {256, 0x2},     // keypad 0
    {258, 0x2041},  // keypad 2
    {260, 0x4004},  // keypad 4
    {261, 0x20},    // keypad 5
    {262, 0x8008},  // keypad 6
    {264, 0x1010},  // keypad 8
    {kKeyCursorUp, 0x21010},
    {kKeyCursorDown, 0x82002},
    {kKeyCursorRight, 0x18008},
    {kKeyCursorLeft, 0x44004},
    {305, 0x20},  // right Ctrl
    {306, 0x20},  // left Ctrl
};

// By virtual button (GamepadButtonId).
constexpr uint32_t kPadBitTable[kGamepadButtonCount] = {
    0x80101,    // A
    0x10208,    // B
    0x40004,    // X
    0x20000,    // Y
    0,          // LB
    0x20,       // RB
    0x1000000,  // left stick click
    0x4000000,  // right stick click
    0xD00,      // Start
    0x200,      // Back
    0,          // Guide
    0x1010,     // D-pad up
    0x2002,     // D-pad down
    0x4008,     // D-pad left
    0x8008,     // D-pad right
    0x2000000,  // LT
    0x20,       // RT
};

// Menu action by virtual button, for the layouts whose buttons are the
// virtual buttons (1, 2, 4, 5) and for layout 6, which has twelve.
constexpr int32_t kStandardActions[kGamepadButtonCount] = {0, 1, 2, 3, 11, 9, 13, 12, 14, 15, -1, 4, 5, 6, 7, 10, 8};
// Indexed by layout 6's own button numbers, not by GamepadButtonId. Entries 8 to 11 hold the
// actions up, down, left and right, and must stay in step with the stick buttons given in
// ConfigureGamepad.
constexpr int32_t kLayout6Actions[] = {0, 1, 2, 3, 11, 9, 14, 15, 4, 5, 6, 7};
// Stick sector half-width: the diagonals between two directions press nothing.
constexpr float kStickDirectionTolerance = 0.5235988f;  // pi/6

struct PointerRegion {
    float x;  // the corner with the smaller coordinates, game units
    float y;
    int key;
};

constexpr float kPointerRegionSize = 40.0f;
// The squares do not overlap, so at most one matches. The point (640, 20) lies 20 units into the
// second square both ways and gives cursor up. The bottom left corner has no square.
constexpr PointerRegion kPointerRegions[] = {
    {0.0f, 0.0f, kKeyH},
    {620.0f, 0.0f, kKeyCursorUp},
    {1240.0f, 0.0f, kKeyEscape},
    {1240.0f, 340.0f, kKeyCursorRight},
    {1240.0f, 680.0f, kKeySpace},
    {620.0f, 680.0f, kKeyCursorDown},
    {0.0f, 340.0f, kKeyCursorLeft},
};

// d within [0, size], a difference on a bound counting as on it.
bool WithinRegion(float d) {
    bool aboveLow = d >= 0.0f || NearlyEqual(d, 0.0f);
    bool belowHigh = d <= kPointerRegionSize || NearlyEqual(d, kPointerRegionSize);
    return aboveLow && belowHigh;
}

bool PadAction(const InputEvent& event, int32_t action) {
    // The button indexes the pad's array, so it is checked before the record is touched.
    if (event.button < 0 || event.button >= kGamepadButtonCount) return false;
    const Gamepad* pad = GetGamepadAccess().GetGamepad(event.gamepad);
    if (pad == nullptr) return false;
    return pad->buttons[event.button].action == action;
}

}  // namespace

uint32_t MapKeyToButtons(int code) {
    for (const KeyBits& entry : kKeyTable)
        if (entry.code == code) return entry.bits;
    // No entry has code 0, so a miss from PointerToKey also ends up as no buttons.
    return 0;
}

uint32_t GetPadButtonBits(int button) {
    if (button < 0 || button >= kGamepadButtonCount) return 0;
    return kPadBitTable[button];
}

void SetupGamepad(int padSlot) {
    if (Gamepad* pad = GetGamepadAccess().GetGamepad(padSlot)) ConfigureGamepad(*pad);
}

void ConfigureGamepad(Gamepad& pad) {
    const int32_t* actions;
    int actionCount;
    // The layout must be settled first: an unknown one returns before anything on the pad changes,
    // and before the unset table pointer and count could be used.
    switch (pad.layout) {
        case 1:
        case 2:
        case 4:
        case 5:
            pad.SetStickDirectionButtons(0, kPadButtonDpadUp, kPadButtonDpadDown, kPadButtonDpadLeft,
                                         kPadButtonDpadRight);
            actions = kStandardActions;
            actionCount = sizeof kStandardActions / sizeof kStandardActions[0];
            break;
        case 6:
            // Up, down, left, right in that order: pushing the stick up presses button 8, whose
            // action in kLayout6Actions is 4, menu up.
            pad.SetStickDirectionButtons(0, 8, 9, 10, 11);
            actions = kLayout6Actions;
            actionCount = sizeof kLayout6Actions / sizeof kLayout6Actions[0];
            break;
        default:
            return;
    }
    // A half-width of 30 degrees makes each direction 60 degrees wide and leaves a 30 degree gap
    // between neighbours.
    pad.SetStickDirectionMode(0, true, kStickDirectionTolerance);
    // The count comes from the chosen table. With layout 6 only buttons 0 to 11 are written;
    // higher ones keep the action they had.
    for (int button = 0; button < actionCount; ++button) pad.SetButtonAction(button, actions[button]);
}

int PointerToKey(const InputEvent& event) {
    Vector4 point;
    // The front leaves point untouched on failure, so it is read only after success.
    if (!GetInputFront().WindowToGameCoords(&point, event.position)) return 0;
    for (const PointerRegion& region : kPointerRegions)
        if (WithinRegion(point.x - region.x) && WithinRegion(point.y - region.y)) return region.key;
    return 0;
}

bool IsPadMenuAccept(const InputEvent& event) { return PadAction(event, kPadActionAccept); }
bool IsPadMenuBack(const InputEvent& event) { return PadAction(event, kPadActionBack); }
bool IsPadMenuAlt1(const InputEvent& event) { return PadAction(event, kPadActionAlt1); }
bool IsPadMenuAlt2(const InputEvent& event) { return PadAction(event, kPadActionAlt2); }
bool IsPadMenuUp(const InputEvent& event) { return PadAction(event, kPadActionUp); }
bool IsPadMenuDown(const InputEvent& event) { return PadAction(event, kPadActionDown); }
bool IsPadMenuLeft(const InputEvent& event) { return PadAction(event, kPadActionLeft); }
bool IsPadMenuRight(const InputEvent& event) { return PadAction(event, kPadActionRight); }
// The page actions come from the triggers in the standard table; layout 6's table has neither of
// them, only the section actions on buttons 4 and 5.
bool IsPadMenuPageNext(const InputEvent& event) { return PadAction(event, kPadActionPageNext); }
bool IsPadMenuSectionNext(const InputEvent& event) { return PadAction(event, kPadActionSectionNext); }
bool IsPadMenuPagePrev(const InputEvent& event) { return PadAction(event, kPadActionPagePrev); }
bool IsPadMenuSectionPrev(const InputEvent& event) { return PadAction(event, kPadActionSectionPrev); }
// Start is button 8 in the standard table but button 6 in layout 6, which is why the predicates
// compare actions and not button numbers.
bool IsPadMenuStart(const InputEvent& event) { return PadAction(event, kPadActionStart); }

// Pointer regions produce Space, Escape and the cursor keys, so accept, back and the directions
// also work by pointer; J and K have no region.
bool IsKeyMenuAccept(const InputEvent& event) { return event.key == kKeySpace || event.key == kKeyReturn; }
bool IsKeyMenuBack(const InputEvent& event) { return event.key == kKeyEscape; }
bool IsKeyMenuAlt1(const InputEvent& event) { return event.key == kKeyJ; }
bool IsKeyMenuAlt2(const InputEvent& event) { return event.key == kKeyK; }
// W shares game bits with cursor up but does not match here, since menus compare key codes.
bool IsKeyMenuUp(const InputEvent& event) { return event.key == kKeyCursorUp; }
bool IsKeyMenuDown(const InputEvent& event) { return event.key == kKeyCursorDown; }
bool IsKeyMenuLeft(const InputEvent& event) { return event.key == kKeyCursorLeft; }
bool IsKeyMenuRight(const InputEvent& event) { return event.key == kKeyCursorRight; }
