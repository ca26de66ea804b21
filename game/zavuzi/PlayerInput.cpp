/*
 * Turns button events into a stable picture of input for each fixed step. Events edit the pending
 * and live words through PressSlotButtons and ReleaseSlotButtons; UpdatePlayerInput moves them
 * into the pressed, held and released words, which the queries read. It must therefore run before
 * the step's queries and only once per step, because a second call with no new events would empty
 * the pressed word. Signing in clears the words and opens a slot to updates.
 */
#include "game/zavuzi/PlayerInput.h"

#include <cstring>

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformServices.h"
#include "game/levels/PlayerFacts.h"
#include "game/zavuzi/ButtonIcons.h"
#include "game/zavuzi/GameInputHandler.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput_local.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr uint32_t kAllGamepadSlots = 15;

PlayerInputSlot g_slots[kPlayerCount];
bool g_keyboardActive = true;
GameInputHandler* g_inputHandler = nullptr;

// x and y, then the record's next two words as they are (the dead zone and
// the first direction button); gameplay reads only x and y.
void CopyStickBlock(const GamepadStick& stick, float out[4]) {
    out[0] = stick.x;
    out[1] = stick.y;
    // memcpy keeps the bit pattern; assigning an integer word to a float would convert its value.
    std::memcpy(&out[2], &stick.deadZone, sizeof out[2]);
    std::memcpy(&out[3], &stick.directionButtons[0], sizeof out[3]);
}

// Clearing the pending words too keeps events from before a sign-in out of the new player's first
// step.
void ClearBits(PlayerInputSlot& slot) {
    slot.pendingPressed = 0;
    slot.liveHeld = 0;
    slot.pendingReleased = 0;
    slot.pressed = 0;
    slot.held = 0;
    slot.released = 0;
}

bool Pressed(int slot, uint32_t bit) { return (g_slots[slot].pressed & bit) != 0; }
bool Held(int slot, uint32_t bit) { return (g_slots[slot].held & bit) != 0; }

}  // namespace

void InitPlayerInput() {
    g_inputHandler = new GameInputHandler();
    SetInputListener(g_inputHandler);
    if (!GetInputFront().IsWindowed()) SetCursorVisible(false);
    SetGamepadEnableMask(kAllGamepadSlots);
    for (int pad = 0; pad < GetGamepadSlotCount(); ++pad)
        if (IsGamepadConnected(pad)) SetupGamepad(pad);
    ScanGamepads();
    g_keyboardActive = true;
    LoadButtonIcons();
}

void ShutdownPlayerInput() {
    ReleaseButtonIcons();
    // The listener goes first, so no event is sent to the handler once it is deleted.
    SetInputListener(nullptr);
    delete g_inputHandler;
    g_inputHandler = nullptr;
}

void UpdatePlayerInput(float dt) {
    GamepadAccess& access = GetGamepadAccess();
    for (PlayerInputSlot& slot : g_slots) {
        if (!slot.signedIn) continue;
        // Jump (0x1) kept down over two steps gives pressed 1 and held 1 in the first, then
        // pressed 0 and held 1 in the second, since only the pending words are emptied.
        slot.held = slot.liveHeld;
        slot.pressed = slot.pendingPressed;
        slot.pendingPressed = 0;
        slot.released = slot.pendingReleased;
        slot.pendingReleased = 0;
        Gamepad* pad = slot.device >= 0 ? access.GetGamepad(slot.device) : nullptr;
        if (pad != nullptr) {
            CopyStickBlock(pad->sticks[0], slot.stickA);
            CopyStickBlock(pad->sticks[1], slot.stickB);
        }
        // Stepped outside the pad test, so the queue also advances for a slot whose pad is null.
        float strength = StepRumbleQueue(slot, dt);
        if (pad != nullptr) DriveRumbleMotors(*pad, strength);
    }
}

PlayerInputSlot& GetPlayerInputSlot(int slot) { return g_slots[slot]; }

void PressSlotButtons(int slotIndex, uint32_t bits) {
    PlayerInputSlot& slot = g_slots[slotIndex];
    // The bits are taken as a group: with 0x400 already held, a press of 0xC00 adds neither bit.
    if ((slot.liveHeld & bits) == 0) {
        slot.pendingPressed |= bits;
        slot.liveHeld |= bits;
    }
    // A release followed by a press before the update therefore shows as pressed and held, not as
    // released.
    slot.pendingReleased &= ~bits;
}

void ReleaseSlotButtons(int slotIndex, uint32_t bits) {
    PlayerInputSlot& slot = g_slots[slotIndex];
    // Recorded without looking at liveHeld, so a release of a bit that was not held is reported
    // too.
    slot.pendingReleased |= bits;
    // A press in this step stays: a tap shorter than a step still counts as
    // pressed (and released) in the step that reads it.
    slot.liveHeld &= ~bits;
}

bool WasAnyButtonPressed(int slot) { return g_slots[slot].pressed != 0; }
bool WasJumpPressed(int slot) { return Pressed(slot, kInputJump); }
bool IsJumpHeld(int slot) { return Held(slot, kInputJump); }
bool WasSlidePressed(int slot) { return Pressed(slot, kInputSlide); }
bool IsSlideHeld(int slot) { return Held(slot, kInputSlide); }
bool WasKickPressed(int slot) { return Pressed(slot, kInputKick); }
bool IsKickHeld(int slot) { return Held(slot, kInputKick); }
bool IsBlockHeld(int slot) { return Held(slot, kInputBlock); }
bool WasUpPressed(int slot) { return Pressed(slot, kInputUp); }
bool IsUpHeld(int slot) { return Held(slot, kInputUp); }
bool WasDancePressed(int slot) { return Pressed(slot, kInputDance); }
bool IsDanceHeld(int slot) { return Held(slot, kInputDance); }
bool WasLoopPressed(int slot) { return Pressed(slot, kInputLoop); }
bool WasAcceptPressed(int slot) { return Pressed(slot, kInputAccept); }
bool WasStart1Pressed(int slot) { return Pressed(slot, kInputStart1); }
bool WasStart2Pressed(int slot) { return Pressed(slot, kInputStart2); }
bool WasFaceRightPressed(int slot) { return Pressed(slot, kInputFaceRight); }
bool WasFaceTopPressed(int slot) { return Pressed(slot, kInputFaceTop); }
bool WasFaceLeftPressed(int slot) { return Pressed(slot, kInputFaceLeft); }
bool WasFaceBottomPressed(int slot) { return Pressed(slot, kInputFaceBottom); }

void GetSlotRightStick(float out[4], int slot) {
    const PlayerInputSlot& record = g_slots[slot];
    // The stored block keeps its last values when the pad is gone, so the device is tested here
    // and a keyboard-only slot reads zeros.
    for (int i = 0; i < 4; ++i) out[i] = record.device >= 0 ? record.stickB[i] : 0.0f;
}

bool IsKeyboardInputActive() { return g_keyboardActive; }
void SetKeyboardInputActive(bool active) { g_keyboardActive = active; }

void SignInSlot(int device, int slotIndex) {
    ActivatePlayer(slotIndex);
    PlayerInputSlot& slot = g_slots[slotIndex];
    ClearBits(slot);
    slot.device = device;
    slot.signedIn = true;
}

void SignInSlotWithoutDevice(int slot) { SignInSlot(-1, slot); }

// The record keeps its device number after signing out, so the flag has to be tested first.
int GetSlotDevice(int slot) { return g_slots[slot].signedIn ? g_slots[slot].device : -1; }

void DropPlayerForDevice(int device) {
    for (int i = 0; i < kPlayerCount; ++i) {
        PlayerInputSlot& slot = g_slots[i];
        if (!slot.signedIn || !IsPlayerActive(i) || slot.device != device) continue;
        DeactivatePlayer(i);
        slot.signedIn = false;
        return;
    }
}

LocalUserProfile* GetSlotUserProfile(int slot) {
    // The index only decides whether there is a user; signed-in slots all ask for the same one.
    return g_slots[slot].signedIn ? PlatformServices::GetLocalUser() : nullptr;
}

namespace {

// The save game's storage and the achievements belong to slot 0's profile.
[[maybe_unused]] const bool kProfileFactsTold = [] {
    // Runs during static initialisation, not from InitPlayerInput.
    EditPlayerFacts().getUserProfile = GetSlotUserProfile;
    return true;
}();

}  // namespace
