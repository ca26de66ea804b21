#pragma once
// The runner as the physics layer sees it: what the contact listener and the
// probes read of a player and the fields they set. The player implements it;
// the object of its bodies' user data records is this interface.

#include <box2d/b2_math.h>

#include <cstdint>

#include "game/levels/PlayerStateIds.h"

class BeatFace;

// The bonk-kind flags that tell the bonk pause what caused a hit.
enum PlayerBonkFlag : int {
    kBonkPassThrough = 0,
    kBonkProbe = 1,
    kBonkFall = 2,
};

class PhysicsPlayer {
public:
    virtual ~PhysicsPlayer() = default;

    // 0..3: the slot, also the collision layer of the player's bodies and beats.
    virtual int GetIndex() const = 0;
    // A PlayerActStateId.
    virtual int GetActState() const = 0;
    // The move state id (0 Running In, 2 Running, ...); a runner without
    // move states counts as running.
    virtual int GetMoveState() const { return 2; }
    // World units; y grows upwards; the position is the runner's feet.
    virtual b2Vec2 GetPosition2D() const = 0;
    // Units per second.
    virtual b2Vec2 GetVelocity() const = 0;
    // Units per second squared, before the gravity scale.
    virtual b2Vec2 GetAcceleration() const = 0;
    virtual float GetGravityScale() const = 0;
    // The current animation entry's box (x0, y0, x1, y1) relative to the position.
    virtual void GetAnimBounds(float out[4]) const = 0;

    virtual bool IsHit() const = 0;
    virtual bool IsRespawnIssued() const = 0;
    // The player's own hit rule (lives, invincibility) applies.
    virtual void SetHit(bool hit) = 0;
    virtual void SetBonkFlag(PlayerBonkFlag flag) = 0;
    virtual void SetGrounded(bool grounded) = 0;
    // Rail contact set and the rail object (the rail's user data object) kept.
    virtual void SetRailContact(void* rail) = 0;
    // The runner touches a rail this step (a pass under an obstacle then counts no slide-under).
    virtual bool HasRailContact() const { return false; }
    // Set at the level's reset on level 19 of a world up to 5.
    virtual bool IsBossLevel() const { return false; }
    // Bounce type 1 or 2 and the beat bounced on.
    virtual void SetBounce(int type, BeatFace* instance) = 0;
    // Height above the fan beat, the beat type 35..37 and the beat.
    virtual void SetFan(float height, int type, BeatFace* instance) = 0;
    // The runner's x, y moved (the old ones become the previous position); a
    // runner that moves itself may ignore it.
    virtual void SetPosition2D(float x, float y) {
        (void)x;
        (void)y;
    }
    // The checkpoint beat passed at (x, y): what a respawn restores from.
    virtual void SetCheckpoint(float x, float y) {
        (void)x;
        (void)y;
    }
    virtual bool HasCheckpoint() const { return false; }
    virtual b2Vec2 GetCheckpointPosition() const { return b2Vec2(0.0f, 0.0f); }

    // What the beats hand to the runner's states directly. The beats do not
    // own the instances; the states that follow them take their references.
    uint8_t loopTypeNow = 0;  // 0 none, 1 circle loop, 2 square loop
    BeatFace* loopInstance = nullptr;
    uint8_t springType = 0;  // the pending super jump: 0 none, 1 to 3 its strength
    BeatFace* springInstance = nullptr;
    bool boost = false;
    // Set by a bonk trigger: the bonk plays its plain reaction.
    uint8_t plainBonk = 0;
    // Set by a trampoline beat that hits the runner: the bonk pause's variant.
    uint8_t trampolineBonk = 0;
    // An OR of the bits of the keys taken in the run; doors test them.
    uint8_t playerKeyBits = 0;
    // The end cannon: -1 none, 1 entering, 3 shot in flight, 5 target
    // reached; the cannon hands itself over with stage 1.
    int8_t cannonStage = -1;
    BeatFace* cannonInstance = nullptr;
    // The checkpoint passed and not yet shown: the camera takes it over with
    // a reference; the beat manager clears it when the instance goes.
    BeatFace* pendingCheckpoint = nullptr;
};
