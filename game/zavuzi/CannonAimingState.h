#pragma once
// The end cannon sweeping up and down while the player aims: a sweep from
// "Cannon - Angle Min" to "Cannon - Angle Max" lasts "Cannon - Beats Per
// Sweep" beats of 0.375 s whatever the level's tempo, with the sweep sound
// looping; jump fires. Keeps id 25.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatFace;
class SoundCue;

class CannonAimingState : public PlayerMoveState {
public:
    // cannon and base: the player's cannon and cannon base beats (not owned, either may be null).
    CannonAimingState(Player* player, BeatFace* cannon, BeatFace* cannonBase)
        : PlayerMoveState(player), m_cannon(cannon), m_cannonBase(cannonBase) {}

    // The jump button's popup by the cannon and the sweep sound.
    bool Enter() override;
    void Update(float dt) override;
    // Jump fires: the cannon beat is told, then the shot at the current angle.
    StateMachineState* Next() override;
    // Fades the sweep sound out.
    void Exit() override;

    // Radians.
    float GetAngle() const { return m_angle; }
    // 0..1 along the sweep.
    float GetSweep() const { return m_sweep; }
    // The looping sweep sound; null without a sound manager or after Exit.
    SoundCue* GetSweepCue() const { return m_sweepCue; }

private:
    float m_angle = 0.0f;
    float m_sweep = 0.0f;
    float m_direction = 1.0f;
    BeatFace* m_cannon = nullptr;
    BeatFace* m_cannonBase = nullptr;
    SoundCue* m_sweepCue = nullptr;  // the sound manager's
};
