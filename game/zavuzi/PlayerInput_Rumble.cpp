/*
 * Queues timed rumble entries per player slot and turns them into motor strengths. The RumbleSlot
 * functions only append to the slot's queue; StepRumbleQueue ages that queue and yields one
 * strength, which DriveRumbleMotors splits between the pad's motors. StopSlotRumble is the direct
 * way out: it empties the queue and writes zero to the motors at once.
 */
#include <algorithm>

#include "engine/platform/Gamepad.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/PlayerInput_local.h"

namespace {

constexpr float kMinRumbleDuration = 1.0f / 60.0f;  // one step
constexpr float kLightStrength = 0.25f;
constexpr float kLightDuration = 0.125f;
constexpr float kStrongStrength = 0.5f;
constexpr float kStrongDuration = 0.25f;

void QueueRumble(int slotIndex, float strength, float delay, float duration) {
    PlayerInputSlot& slot = GetPlayerInputSlot(slotIndex);
    if (!GetInputFront().IsVibrationEnabled()) return;
    // A full queue drops the new entry and keeps the older ones; this check also keeps the index
    // below inside the array.
    if (slot.device < 0 || IsKeyboardInputActive() || slot.rumbleCount >= kRumbleQueueSize) return;
    RumbleEntry& entry = slot.rumble[slot.rumbleCount++];
    entry.strength = strength;
    entry.delay = delay;
    entry.duration = duration;
}

void RemoveEntry(PlayerInputSlot& slot, int index) {
    // Shifting down keeps the entries in the order they were added.
    for (int i = index + 1; i < slot.rumbleCount; ++i) slot.rumble[i - 1] = slot.rumble[i];
    --slot.rumbleCount;
}

}  // namespace

float StepRumbleQueue(PlayerInputSlot& slot, float dt) {
    float strength = 0.0f;
    int j = 0;
    // j moves on only past entries that stay: a removal shifts the next entry into place j.
    while (j < slot.rumbleCount) {
        RumbleEntry& entry = slot.rumble[j];
        if (entry.delay > dt) {
            entry.delay -= dt;
            ++j;
            continue;
        }
        // Overlapping entries do not add up; the strongest one sets the result.
        strength = std::max(strength, entry.strength);
        // Starting within this step: the part of the step before the start
        // does not count.
        if (entry.delay > 0.0f) {
            entry.duration -= dt - entry.delay;
            entry.delay = 0.0f;
        }
        if (entry.duration > dt) {
            entry.duration -= dt;
            ++j;
            continue;
        }
        // It ends in this step and still counted above.
        RemoveEntry(slot, j);
    }
    return strength;
}

// On the Xbox layout a strength of 0.75 gives motor 0 0.5 and motor 1 1.0, and 0.25 gives 0 and
// 0.5. The PS3 layout swaps the two motors.
void DriveRumbleMotors(Gamepad& pad, float strength) {
    float motor0;
    float motor1;
    switch (pad.layout) {
        case kGamepadLayoutXbox:
            // Up to 0.5 only the second motor turns; stronger adds the first.
            motor0 = std::max(0.0f, 2.0f * (strength - 0.5f));
            motor1 = std::min(1.0f, 2.0f * strength);
            break;
        case kGamepadLayoutPS3:
            motor0 = std::min(1.0f, 2.0f * strength);
            motor1 = std::max(0.0f, 2.0f * (strength - 0.5f));
            break;
        default:
            motor0 = strength;
            motor1 = strength;
            break;
    }
    GamepadAccess& access = GetGamepadAccess();
    if (pad.rumbleMotorCount >= 1) access.SetRumble(pad, 0, motor0);
    if (pad.rumbleMotorCount >= 2) access.SetRumble(pad, 1, motor1);
}

void RumbleSlot(int slot, float strength, float duration) {
    // Marked even when QueueRumble then drops the entry, for example because the queue is full.
    if (GetInputFront().IsVibrationEnabled()) GetInputFront().MarkRumble();
    QueueRumble(slot, strength, 0.0f, std::max(duration, kMinRumbleDuration));
}

void RumbleSlotLight(int slot, float delay) { QueueRumble(slot, kLightStrength, delay, kLightDuration); }

void RumbleSlotStrong(int slot, float delay) { QueueRumble(slot, kStrongStrength, delay, kStrongDuration); }

void StopSlotRumble(int slotIndex) {
    PlayerInputSlot& slot = GetPlayerInputSlot(slotIndex);
    // Emptied before the pad is looked up, so waiting entries go even when there is no pad.
    slot.rumbleCount = 0;
    GamepadAccess& access = GetGamepadAccess();
    Gamepad* pad = access.GetGamepad(slot.device);
    if (pad == nullptr) return;
    access.SetRumble(*pad, 0, 0.0f);
    if (pad->rumbleMotorCount >= 2) access.SetRumble(*pad, 1, 0.0f);
}
