#pragma once
// The keys and gamepad buttons a menu answers to. Key codes are the
// platform's key symbols; a gamepad button matches a menu function when its
// number is the entry of MenuPadLayout for the pad's mapping type. These are
// the framework's own; the game's input layer has its own pad predicates.

#include <cstdint>

struct InputEvent;

constexpr uint32_t kMenuKeyReturn = 13;
constexpr uint32_t kMenuKeyEscape = 27;
constexpr uint32_t kMenuKeyUp = 273;
constexpr uint32_t kMenuKeyDown = 274;
constexpr uint32_t kMenuKeyRight = 275;
constexpr uint32_t kMenuKeyLeft = 276;

// A key event's code without its modifier flags.
uint32_t MenuKeyCode(const InputEvent& event);

// Menu functions of MenuPadLayout's columns.
enum MenuPadFunction : int {
    kMenuPadUp = 0,
    kMenuPadDown = 1,
    kMenuPadLeft = 2,
    kMenuPadRight = 3,
    kMenuPadAccept = 4,
    kMenuPadBack = 5,
};
constexpr int kMenuPadFunctionCount = 6;
constexpr int kMenuPadMappingCount = 7;

// The button of a function for a mapping type; -1 never matches (also for a
// mapping type outside 0 to 6).
int MenuPadButton(int mappingType, int function);

// The event's pad (by its slot) is connected and enabled and its button is
// the one of that function for the pad's mapping type; false otherwise.
bool IsGamepadMenuUp(const InputEvent& event);
bool IsGamepadMenuDown(const InputEvent& event);
bool IsGamepadMenuLeft(const InputEvent& event);
bool IsGamepadMenuRight(const InputEvent& event);
bool IsGamepadMenuAccept(const InputEvent& event);
bool IsGamepadMenuBack(const InputEvent& event);
