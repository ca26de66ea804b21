#pragma once
// The eight probes: what each accepts of the fixtures along its ray, what it
// keeps and which flags and player fields it sets. Build one on the stack,
// set from and to where distances are needed, CastProbe it once or more and
// read HasHit, the record and the flags.
//
// A beat is on a player's layer when its fixture's category holds the bit
// 1 << the player's index. Only the sweep list allocates.

#include "engine/core/DynArray.h"
#include "game/zavuzi/RayCastCallback.h"

class BeatFace;
class PhysicsPlayer;

// Ground and walls ahead of a fall: tiles, rails and beats of types 1, 27
// and 28, the nearest recorded. hitFlag: a flat tile (|normal x| < 0.1 and
// |normal y| > 0.9), a rail, beat type 27 or 28. wallFlag: any other tile
// side, beat type 1. HasHit is hitFlag.
class LandingProbe : public RayCastCallback {
public:
    bool HasHit() const override { return hitFlag; }

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
};

// Level tiles only, the nearest recorded; hitFlag when one was met.
class SolidProbe : public RayCastCallback {
public:
    bool HasHit() const override { return hitFlag; }

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
};

// Rails only, the nearest recorded; hitFlag when one was met.
class RailSightProbe : public RayCastCallback {
public:
    bool HasHit() const override { return hitFlag; }

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
};

// Rails only, the nearest recorded; the player gets rail contact and the
// nearest rail met.
class RailProbe : public RayCastCallback {
public:
    explicit RailProbe(PhysicsPlayer* player) : m_player(player) {}

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
    void FinishCast(const CastOutcome& outcome) override;

private:
    PhysicsPlayer* m_player;  // not owned
};

// What stops a runner in its bonk pause: rails, player bodies and unknown
// kinds, the nearest recorded. Tiles set wallFlag and beats of type 1 set
// hitFlag, but neither is recorded.
class ObstacleProbe : public RayCastCallback {
protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
};

// One beat met by a sweep.
struct BeatSweepHit {
    BeatFace* instance;  // not owned
    float distance;      // along the sweep: |to - from| x fraction
};

// Every beat on the player's layer that the segment crosses, nearest first;
// nothing is recorded. Set from and to before each cast. HasHit: the list
// is not empty.
class BeatSweepProbe : public RayCastCallback {
public:
    explicit BeatSweepProbe(PhysicsPlayer* player) : m_player(player) {}

    bool HasHit() const override { return !hits.IsEmpty(); }

    DynArray<BeatSweepHit> hits;

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;

private:
    PhysicsPlayer* m_player;  // not owned
};

// Fan beats (types 35 to 37) on the player's layer, the nearest recorded;
// a newly recorded fan goes to the player with the height of the player's
// box bottom above the hit point.
class FanProbe : public RayCastCallback {
public:
    explicit FanProbe(PhysicsPlayer* player) : m_player(player) {}

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
    void FinishCast(const CastOutcome& outcome) override;

private:
    PhysicsPlayer* m_player;  // not owned
};

// The movement probe: every kind but player hit boxes, beats only when they
// are trampolines (types 27 and 28) on the player's layer, sensors never;
// the nearest recorded. A trampoline as the nearest hit adds a contact
// record to the physics world (code by the act state) and sets the
// player's bounce; a rail up to the nearest hit sets railFlag and rail.
class StompProbe : public RayCastCallback {
public:
    explicit StompProbe(PhysicsPlayer* player) : m_player(player) {}

    bool railFlag = false;
    void* rail = nullptr;  // the nearest rail's user data object

protected:
    Verdict Classify(const RayHit& hit, int* flags) override;
    void FinishCast(const CastOutcome& outcome) override;

private:
    PhysicsPlayer* m_player;  // not owned
};
