#pragma once
// Keyboard, mouse and joystick input: turns SDL's events into InputEvents,
// keeps the mouse position, shows, hides and grabs the cursor, and drives the
// gamepad slot from the joystick open in it. Main thread only; exists from
// InitInput (inside PlatformInit) to ShutdownInput (inside PlatformShutdown).

#include <cstdint>

#include "engine/math/Vector4.h"

struct PlatformConfig;
class Gamepad;

// Starts SDL's joystick subsystem and joystick events and resets the input
// state. Fatal "input: failed to initialize SDL" or "input: failed to
// initialize joystick events".
void InitInput(const PlatformConfig& config);
// Closes the gamepad, shows the cursor, releases the grab, stops joysticks.
void ShutdownInput();
// Once per update: reads the sticks, then translates and dispatches up to 128
// pending key, mouse and joystick events. Window events stay queued.
void UpdateInput();

// Window pixels (x, y; z and w 0).
const Vector4* GetMousePosition();
// Stores the position; while grabbed with a non-zero clamp rectangle, clamps it.
void SetMousePosition(const Vector4& position);
// x, y, width, height in window pixels; used only while the mouse is grabbed.
void SetMouseClampRect(const float rect[4]);
// Multiplies relative motion while the mouse is grabbed.
float GetMouseScale();
void SetMouseScale(float scale);
bool IsCursorVisible();
void SetCursorVisible(bool visible);
bool IsMouseGrabbed();
// Grabbing switches pointer acceleration off first.
void SetMouseGrab(bool grabbed);

// Key code of an InputEvent from an SDL key symbol: letters in upper case,
// the shifted punctuation that has its own symbol, else the symbol itself.
// Modifier flags are not included.
uint32_t TranslateKey(int sdlKey, bool shift);
// Puts a key press or release of a key code (as TranslateKey gives it,
// without modifier flags) into SDL's queue, where the next update takes it
// as it takes the keyboard's. False when SDL refuses it.
bool PostKeyEvent(uint32_t key, bool down);

// The button layout for a joystick, from its name and, for an unknown name,
// from its shape; kGamepadLayoutNone when it is not a usable controller.
// Logs a line for an unknown name.
int ChooseGamepadLayout(const char* name, int axes, int buttons, int hats);

// This platform has one gamepad slot.
int GetGamepadSlotCount();
bool IsPrimaryGamepadConnected();
bool IsGamepadConnected(int slot);
// The slot's gamepad when its bit is set in the enable mask and it is
// connected, else null.
Gamepad* GetGamepad(int slot);
uint32_t GetGamepadEnableMask();
// Clearing the bit of a connected slot disconnects it and closes its joystick.
void SetGamepadEnableMask(uint32_t mask);
// Opens and identifies the joysticks of enabled, unconnected slots and
// connects the recognised ones. Returns 0.
int ScanGamepads();
