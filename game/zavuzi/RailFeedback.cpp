/*
 * Keeps one rumble timer and flag per input slot and starts or stops the sound manager's beat loop
 * along with them. Starting rumbles at once and arms the timer; RepeatRailRumble then renews the
 * rumble until a stop clears the flag. A slot out of range skips the rumble part only, while the
 * beat loop call still goes out.
 */
#include "game/zavuzi/RailFeedback.h"

#include "engine/core/CountdownTimer.h"
#include "game/levels/PlayerFacts.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

struct SlotRumble {
    CountdownTimer timer;
    bool on = false;
};

SlotRumble g_railRumble[kPlayerCount];

bool IsSlot(int slot) { return slot >= 0 && slot < kPlayerCount; }

}  // namespace

void StartRailFeedback(int slot) {
    // The flag keeps a second start from restarting the rumble or its timer.
    if (IsSlot(slot) && !g_railRumble[slot].on) {
        RumbleSlot(slot, Tuning::RumbleRailMagnitude, kRailRumbleDuration);
        g_railRumble[slot].timer.Start(kRailRumbleFirstRepeat);
        g_railRumble[slot].on = true;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->StartBeatLoop();
}

void StopRailFeedback(int slot) {
    if (IsSlot(slot)) {
        StopSlotRumble(slot);
        g_railRumble[slot].on = false;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBeatLoop(false);
}

void StopRailRumble(int slot) {
    if (!IsSlot(slot) || !g_railRumble[slot].on) return;
    StopSlotRumble(slot);
    g_railRumble[slot].on = false;
}

bool IsRailRumbleOn(int slot) { return IsSlot(slot) && g_railRumble[slot].on; }

void RepeatRailRumble(float dt) {
    for (int slot = 0; slot < kPlayerCount; ++slot) {
        SlotRumble& rumble = g_railRumble[slot];
        if (!rumble.on) continue;
        // At dt = 1/60 the restart value is 0.375 + 0.0167 = 0.3917 s, the same as the first wait,
        // so the rumble repeats on the 24th step.
        rumble.timer.Update(dt);
        if (rumble.timer.GetRemaining() > 0.0f) continue;
        RumbleSlot(slot, Tuning::RumbleRailMagnitude, kRailRumbleDuration);
        rumble.timer.Start(kRailRumbleDuration + dt);
    }
}

float GetRailRumbleRemaining(int slot) { return IsSlot(slot) ? g_railRumble[slot].timer.GetRemaining() : 0.0f; }

void ResetRailRumble() {
    for (SlotRumble& rumble : g_railRumble) rumble = SlotRumble();
}

float GetRailPullUpTime() { return Tuning::RailBeatsToPullUp * Tuning::TimingLevelBpm / 60.0f; }

float GetRailDropTime() { return Tuning::RailBeatsToDropDown * Tuning::TimingLevelBpm / 60.0f; }
