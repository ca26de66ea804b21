#pragma once
// What keys, gamepad buttons and pointer positions mean to the game: the key
// and pad tables that give game button bits (PlayerInput.h), the set-up every
// gamepad gets when it connects, the screen regions a pointer press turns
// into keys, and the menu predicates screens test events with. Main thread
// only.

#include <cstdint>

#include "engine/platform/Events.h"

class Gamepad;

// Menu actions a configured gamepad's virtual buttons carry (-1 none;
// 12, 13 and 15 have no menu meaning).
enum PadMenuAction : int32_t {
    kPadActionNone = -1,
    kPadActionAccept = 0,
    kPadActionBack = 1,
    kPadActionAlt1 = 2,
    kPadActionAlt2 = 3,
    kPadActionUp = 4,
    kPadActionDown = 5,
    kPadActionLeft = 6,
    kPadActionRight = 7,
    kPadActionPageNext = 8,
    kPadActionSectionNext = 9,
    kPadActionPagePrev = 10,
    kPadActionSectionPrev = 11,
    kPadActionStart = 14,
};

// Game button bits of a key code without its modifier bits; 0 for a key
// the game does not use.
uint32_t MapKeyToButtons(int code);
// Game button bits of a virtual button 0..16; 0 outside.
uint32_t GetPadButtonBits(int button);

// Stick directions and menu actions for the connected gamepad of that
// platform slot; nothing when there is none.
void SetupGamepad(int padSlot);
// The same on a record: layouts 1, 2, 4 and 5 press the D-pad with the
// first stick, layout 6 buttons 8 to 11; any other layout is left alone.
void ConfigureGamepad(Gamepad& pad);

// The key a pointer event's window position stands for: one of seven
// 40 x 40 squares along the edges of the game space; 0 outside them and
// outside the game viewport.
int PointerToKey(const InputEvent& event);

// Pad predicates: the menu action of the event's button on the event's
// gamepad; false when that gamepad is gone (a release can arrive with the
// disconnection).
bool IsPadMenuAccept(const InputEvent& event);
bool IsPadMenuBack(const InputEvent& event);
bool IsPadMenuAlt1(const InputEvent& event);
bool IsPadMenuAlt2(const InputEvent& event);
bool IsPadMenuUp(const InputEvent& event);
bool IsPadMenuDown(const InputEvent& event);
bool IsPadMenuLeft(const InputEvent& event);
bool IsPadMenuRight(const InputEvent& event);
bool IsPadMenuPageNext(const InputEvent& event);
bool IsPadMenuSectionNext(const InputEvent& event);
bool IsPadMenuPagePrev(const InputEvent& event);
bool IsPadMenuSectionPrev(const InputEvent& event);
bool IsPadMenuStart(const InputEvent& event);
// Key predicates compare the whole code, so a key with a modifier held
// never matches. Accept is Space or Return, back Escape, the alternatives
// J and K, the directions the cursor keys.
bool IsKeyMenuAccept(const InputEvent& event);
bool IsKeyMenuBack(const InputEvent& event);
bool IsKeyMenuAlt1(const InputEvent& event);
bool IsKeyMenuAlt2(const InputEvent& event);
bool IsKeyMenuUp(const InputEvent& event);
bool IsKeyMenuDown(const InputEvent& event);
bool IsKeyMenuLeft(const InputEvent& event);
bool IsKeyMenuRight(const InputEvent& event);
