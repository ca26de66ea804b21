#pragma once
// The base of the probes: a ray-cast callback that a caller builds on its
// own stack, casts along one or more segments with CastProbe and then reads.
//
// Box2D reports the fixtures along a ray in the order of its tree, which
// depends on how the level was built. A cast's outcome here is always the
// one of reporting them nearest first: the record, the flags and the effects
// come from the nearest kept hit (ties at one fraction go by kind and place,
// not by report order) and from the flagging fixtures up to it.

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>

class b2Fixture;
struct PhysicsUserData;

// One fixture as the ray met it.
struct RayHit {
    b2Fixture* fixture = nullptr;
    const PhysicsUserData* userData = nullptr;  // the body's record, never null for a hit handed to a probe
    b2Vec2 point = b2Vec2(0.0f, 0.0f);
    b2Vec2 normal = b2Vec2(0.0f, 0.0f);
    float fraction = -1.0f;  // along the segment cast; -1 for no hit
};

// True when a comes before b along a ray: a smaller fraction, or at one
// fraction the higher kind, then the body and the fixture further left and
// lower down.
bool RayHitComesFirst(const RayHit& a, const RayHit& b);

class RayCastCallback : public b2RayCastCallback {
public:
    ~RayCastCallback() override = default;

    // Box2D's report of one fixture; the probe's Classify decides.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) final;
    // True while a hit is recorded: 0 <= fraction < 1.
    virtual bool HasHit() const;

    // Back to the state of a new probe: no fixture, fraction -1, both flags
    // clear; from and to stay.
    void Reset();
    // CastProbe's brackets around one world cast.
    void BeginCast();
    void EndCast();

    b2Vec2 from = b2Vec2(0.0f, 0.0f);    // start of the last segment, where a caller needs distances
    b2Vec2 to = b2Vec2(0.0f, 0.0f);      // its end
    b2Fixture* fixture = nullptr;        // the recorded hit: the nearest kept fixture, null when none
    b2Vec2 point = b2Vec2(0.0f, 0.0f);   // world point of the recorded hit
    b2Vec2 normal = b2Vec2(0.0f, 0.0f);  // surface normal there, towards the segment's start
    float fraction = -1.0f;              // along its segment; -1 when nothing is recorded
    bool hitFlag = false;
    bool wallFlag = false;

protected:
    enum Verdict {
        kIgnore,       // not for this probe: the ray goes on
        kKeepNearest,  // a candidate for the record: the ray is clipped there
        kPassThrough,  // handled by the probe itself: the ray goes on unclipped
    };
    enum FlagBit { kFlagHit = 1, kFlagWall = 2, kFlagRail = 4 };

    struct CastOutcome {
        RayHit nearest;  // the cast's nearest kept hit (fraction -1 when none)
        bool recorded;   // nearest became the probe's record (an older nearer record stays)
        int flags;       // FlagBits raised by fixtures up to nearest, or along the whole segment without one
        RayHit railHit;  // the nearest fixture that raised kFlagRail
    };

    // What a reported fixture is to this probe; flags gets the FlagBits it raises.
    virtual Verdict Classify(const RayHit& hit, int* flags) = 0;
    // After each cast, once the record and hitFlag / wallFlag are updated.
    virtual void FinishCast(const CastOutcome&) {}

private:
    static constexpr int kFlagCount = 3;
    RayHit m_castNearest;
    RayHit m_flagHits[kFlagCount];
};

// Casts the segment through the current physics world when it is longer
// than 0.1 (and finite); a shorter one reports nothing. True when it was
// cast. Needs a physics world; without one nothing is cast.
bool CastProbe(RayCastCallback* probe, const b2Vec2& from, const b2Vec2& to);
