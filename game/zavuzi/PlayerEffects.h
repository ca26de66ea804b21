#pragma once
// How a runner's particle effects follow it each frame: the five mode
// effects (its aura at mode levels 1 to 5), the state-effect slot (an effect
// a move state hands over, or the dust of grinding a rail) and the dust
// clouds its feet kick up at each touchdown. The player fills a frame view
// and its effect state and calls these once per frame; they own nothing.
// Main thread only.

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

class EffectInstance;

// Distance per step from which the runner counts as moving.
constexpr float kPlayerMovingDistance = 0.17748198f;
// The height above the runner's y below which a foot counts as down.
constexpr float kFootDownHeight = 0.1f;
// The main model's foot bones: foot A, then foot B.
constexpr int kFootABone = 12;
constexpr int kFootBBone = 5;

// What the effects read of the player for one frame.
struct PlayerEffectsFrame {
    Matrix4 world;  // rotation and position of the runner
    Vector4 position;
    Vector4 previousPosition;
    int moveState = 0;
    int actState = 0;
    int animationId = -1;
    int character = 0;
    bool hit = false;
    bool grounded = false;
    bool railContact = false;
    // The feet's bone matrices; null for a bone the model lacks (that foot kicks up no dust).
    const Matrix4* footA = nullptr;
    const Matrix4* footB = nullptr;
};

// The player's own effect fields, copied in and out around an update.
struct PlayerEffectsState {
    EffectInstance* stateEffect = nullptr;  // owned by the player, or null
    bool footARaised = true;
    bool footBRaised = true;
    bool railDustOn = false;  // the slot holds the rail dust made here
};

// Where the dust clouds come from and go.
class PlayerDustSource {
public:
    virtual ~PlayerDustSource() = default;
    // A new instance of effect id (GameEffectId: run or rail dust) for the
    // caller, emitting; null when there is none.
    virtual EffectInstance* CreateDust(uint32_t effectId) = 0;
    // Takes over a spawned dust cloud until it has died out.
    virtual void ReleaseDust(EffectInstance* effect) = 0;
};

// The dust of mode level 1's effects, spawned clouds left to effect pool 0.
PlayerDustSource& GetModeDustSource(int playerIndex);

// Each existing mode effect (the array holds levels 1 to 5; null entries are
// skipped) for dt seconds: a hit clears the unfinished ones; a moving runner
// past the run-in keeps them on its world matrix (raised for character 5,
// squashed while sliding, flipped while hanging from a rail) and restarts a
// finished one; otherwise they are updated and stop emitting.
void UpdateModeEffects(EffectInstance* const modeEffects[5], const PlayerEffectsFrame& frame, float dt);

// The state effect, the rail dust and the foot dust for dt seconds: a state
// effect follows the world matrix and is released when it has finished; an
// empty slot on a rail gets rail dust, which stops emitting when the rail
// contact ends; a grounded, animated runner past the run-in spawns one cloud
// per foot each time the foot comes down.
void UpdateStateAndDustEffects(PlayerEffectsState& state, const PlayerEffectsFrame& frame, PlayerDustSource& dust,
                               float dt);

// A non-null effect replaces the slot's (the old one is stopped and released);
// null does nothing.
void ReplaceStateEffect(PlayerEffectsState& state, EffectInstance* effect);
