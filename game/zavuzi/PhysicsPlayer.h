#pragma once
// The runner as the physics layer sees it: what the contact listener and the
// probes read of a player and the fields they set. The player implements it;
// the object of its bodies' user data records is this interface.

#include <box2d/b2_math.h>

class BeatInstance;

enum PlayerActStateId : int {
    kActStateIdle = 0,
    kActStateSliding = 1,
    kActStateKicking = 2,
    kActStateBlocking = 3,
    kActStateSlideKicking = 4,
};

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
    // Bounce type 1 or 2 and the beat bounced on.
    virtual void SetBounce(int type, BeatInstance* instance) = 0;
    // Height above the fan beat, the beat type 35..37 and the beat.
    virtual void SetFan(float height, int type, BeatInstance* instance) = 0;
};
