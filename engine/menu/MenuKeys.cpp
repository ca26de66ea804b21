/*
 * Matches input events to menu functions: the six predicates share one helper, which finds the
 * event's pad, looks up the button for its layout and the function in a table, and compares it
 * with the event's button.
 */
#include "engine/menu/MenuKeys.h"

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"

namespace {

// MenuPadLayout: up, down, left, right, accept, back per mapping type.
constexpr int kMenuPadLayout[kMenuPadMappingCount][kMenuPadFunctionCount] = {
    {-1, -1, -1, -1, -1, -1}, {11, 12, 13, 14, 0, 1}, {11, 12, 13, 14, 0, 1}, {-1, -1, -1, -1, -1, -1},
    {11, 12, 13, 14, 0, 1},   {11, 12, 13, 14, 0, 1}, {8, 9, 10, 11, 0, 1},
};

bool IsPadFunction(const InputEvent& event, int function) {
    const Gamepad* pad = GetGamepad(event.gamepad);
    if (pad == nullptr) return false;
    int button = MenuPadButton(pad->layout, function);
    // Layout 6 gives 8 for up, so only button 8 matches. The sign test keeps a -1 entry from
    // matching an event whose button is itself -1.
    return button >= 0 && event.button == button;
}

}  // namespace

uint32_t MenuKeyCode(const InputEvent& event) {
    // Shift with Return thus compares equal to kMenuKeyReturn; flags other than these three stay
    // in the code.
    return event.key & ~(kModifierShift | kModifierControl | kModifierAlt);
}

int MenuPadButton(int mappingType, int function) {
    if (mappingType < 0 || mappingType >= kMenuPadMappingCount || function < 0 || function >= kMenuPadFunctionCount)
        return -1;
    return kMenuPadLayout[mappingType][function];
}

bool IsGamepadMenuUp(const InputEvent& event) { return IsPadFunction(event, kMenuPadUp); }
bool IsGamepadMenuDown(const InputEvent& event) { return IsPadFunction(event, kMenuPadDown); }
bool IsGamepadMenuLeft(const InputEvent& event) { return IsPadFunction(event, kMenuPadLeft); }
bool IsGamepadMenuRight(const InputEvent& event) { return IsPadFunction(event, kMenuPadRight); }
bool IsGamepadMenuAccept(const InputEvent& event) { return IsPadFunction(event, kMenuPadAccept); }
bool IsGamepadMenuBack(const InputEvent& event) { return IsPadFunction(event, kMenuPadBack); }
