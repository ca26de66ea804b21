#pragma once
// The four players' input slots: which gamepad drives each player, the game
// button bits that went down, went up and are held in the current fixed
// step, the gamepad's sticks and a small rumble queue. The input handler
// (GameInputHandler.h) adds bits as events arrive; UpdatePlayerInput turns
// them into the step's bits once per fixed step. Main thread only. Slot
// indices are 0..3 and are not checked.

#include "game/levels/PlayerFacts.h"
#include <cstdint>

class LocalUserProfile;

// Game button bits; keys and pad buttons raise the same ones (InputMapping.h).
enum GameButtonBit : uint32_t {
    kInputJump = 0x1,
    kInputSlide = 0x2,
    kInputKick = 0x4,
    kInputBlock = 0x8,
    kInputUp = 0x10,  // springs
    kInputDance = 0x20,
    kInputLoop = 0x40,
    kInputAccept = 0x100,
    kInputBack = 0x200,
    // The two pause bits always come together; the pause overlay reads them
    // in different situations.
    kInputStart1 = 0x400,
    kInputStart2 = 0x800,
    kInputMenuUp = 0x1000,
    kInputMenuDown = 0x2000,
    kInputMenuLeft = 0x4000,
    kInputMenuRight = 0x8000,
    // The four position buttons of dances and loops.
    kInputFaceRight = 0x10000,
    kInputFaceTop = 0x20000,
    kInputFaceLeft = 0x40000,
    kInputFaceBottom = 0x80000,
    kInputLeftStick = 0x1000000,
    kInputLeftTrigger = 0x2000000,
    kInputRightStick = 0x4000000,
};

constexpr int kRumbleQueueSize = 4;

struct RumbleEntry {
    float strength = 0.0f;  // 0..1
    float delay = 0.0f;     // seconds before it starts
    float duration = 0.0f;  // seconds it lasts once started
};

struct PlayerInputSlot {
    int32_t device = -1;           // platform gamepad slot of this player; -1 keyboard only
    uint32_t pressed = 0;          // bits that went down since the previous step
    uint32_t released = 0;         // bits that went up since the previous step
    uint32_t held = 0;             // bits held at this step's update
    uint32_t pendingPressed = 0;   // went down since the last update
    uint32_t pendingReleased = 0;  // went up since the last update
    uint32_t liveHeld = 0;         // held right now
    // The gamepad's stick blocks: x and y (-1..1, up and right positive),
    // then the two words that follow them in the gamepad record.
    float stickA[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float stickB[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    RumbleEntry rumble[kRumbleQueueSize];  // oldest first
    int32_t rumbleCount = 0;
    bool signedIn = false;  // takes events and is updated
};

// Creates and installs the input handler, hides the cursor when fullscreen,
// enables and configures the gamepads, sets the keyboard active and loads
// the button icons (ButtonIcons.h). Once, at game start.
void InitPlayerInput();
// Releases the button icons and removes and deletes the handler.
void ShutdownPlayerInput();

// Once per fixed step (dt seconds) for each signed-in slot: the step's bits
// from the events since the last call, the sticks, the rumble queue and the
// motors. Allocates nothing.
void UpdatePlayerInput(float dt);

// The slot record itself, for the input handler and tests.
PlayerInputSlot& GetPlayerInputSlot(int slot);
// Adds bits as a press: nothing new when one of them is already held (an
// auto-repeated key adds nothing); a release of them in this step is undone.
void PressSlotButtons(int slot, uint32_t bits);
// Takes bits away as a release; a press of them in this step still shows,
// so a tap within one step is both pressed and released in it.
void ReleaseSlotButtons(int slot, uint32_t bits);

// Queries on the current step; pressed means the step's pressed word.
bool WasAnyButtonPressed(int slot);
bool WasJumpPressed(int slot);
bool IsJumpHeld(int slot);
bool WasSlidePressed(int slot);
bool IsSlideHeld(int slot);
bool WasKickPressed(int slot);
bool IsKickHeld(int slot);
bool IsBlockHeld(int slot);
bool WasUpPressed(int slot);
bool IsUpHeld(int slot);
bool WasDancePressed(int slot);
bool IsDanceHeld(int slot);
bool WasLoopPressed(int slot);
bool WasAcceptPressed(int slot);
bool WasStart1Pressed(int slot);
bool WasStart2Pressed(int slot);
bool WasFaceRightPressed(int slot);
bool WasFaceTopPressed(int slot);
bool WasFaceLeftPressed(int slot);
bool WasFaceBottomPressed(int slot);
// The slot's second stick block, or four zeros when it has no device.
void GetSlotRightStick(float out[4], int slot);

// True when the last input came from the keyboard or the pointer, false
// after a gamepad button; true at start-up. No rumble is queued while true.
bool IsKeyboardInputActive();
void SetKeyboardInputActive(bool active);

// Rumble requests; each is dropped when vibration is off in the options,
// the slot has no device, the keyboard is active or four are queued.
// strength 0..1, duration seconds (at least one step, 1/60 s).
void RumbleSlot(int slot, float strength, float duration);
// 0.25 for 0.125 s after delay seconds.
void RumbleSlotLight(int slot, float delay);
// 0.5 for 0.25 s after delay seconds.
void RumbleSlotStrong(int slot, float delay);
// Empties the queue and sets the slot's gamepad motors to 0.
void StopSlotRumble(int slot);

// Activates the slot's player, clears the six bit words, sets the device
// (-1: none) and signs the slot in. The rumble queue stays.
void SignInSlot(int device, int slot);
void SignInSlotWithoutDevice(int slot);
// The device when signed in, else -1.
int GetSlotDevice(int slot);
// The first signed-in slot with an active player on that device is signed
// out and its player deactivated; nothing when none matches.
void DropPlayerForDevice(int device);
// The platform's local user when the slot is signed in, else null.
LocalUserProfile* GetSlotUserProfile(int slot);
