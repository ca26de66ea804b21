#pragma once
// The boss of world 3 (Cyber). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"
#include "game/bosses/StandInBoss.h"

class BeatInstance;

// The villain riding the machine: its place so far.
struct CyberBossRider {
    Vector4 localPosition;  // relative to the machine's position (w kept 0)
};

// One attack pattern of the level: its beats (not owned) and where its
// anchor beat lay when it registered.
struct CyberBossPattern {
    DynArray<BeatInstance*> members;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
};

// The pattern groups, by an anchor's group number 1..6 less one.
constexpr int kCyberBossPatternGroupCount = 6;

class CyberBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 3;

    CyberBoss() : StandInBoss(kWorldIndex) {}

    // Files a pattern beat with the boss when it is made; the boss holds it
    // without owning it. Until the patterns exist the beats are kept in order.
    void RegisterBeat(BeatInstance* instance) { m_registeredBeats.Append(instance); }
    const DynArray<BeatInstance*>& GetRegisteredBeats() const { return m_registeredBeats; }

    // The pattern calls of the formation leader (type 82). Until the patterns
    // are built each records its name and keeps the phase and index: the
    // phase is the group patterns are drawn from (0..5), the index how many
    // of them have been handed out in it.
    // patternIndex 0, patternPhase + 1.
    void AdvancePhase();
    // patternPhase = phase, patternIndex 0; records "StartPhase 2" or "StartPhase 4" (others "StartPhase").
    void StartPhase(int phase);
    // Sends the villain on its next path.
    void PickNextRiderPath() { Record("PickNextRiderPath"); }
    // The pattern at patternIndex of group patternPhase; null outside the
    // group's patterns, so that a trigger too many reads nothing.
    CyberBossPattern* GetCurrentPattern();
    // patternIndex + 1.
    void NextPattern();
    // The stand-in's patterns: group 0..5 gets one more, handed out in order
    // (null for another group).
    CyberBossPattern* AddPattern(int group);

    int patternPhase = 0;
    int patternIndex = 0;
    bool laneCue = false;  // a lane beat finished its run; the boss never reads it

    Vector4 position;  // world position of the machine (w kept 0)
    CyberBossRider rider;
    bool struck = false;   // a kicked-back beat reached the villain: the hit
    bool fireCue = false;  // a fired beat is on its way: the boss fires

private:
    DynArray<BeatInstance*> m_registeredBeats;  // not owned
    DynArray<CyberBossPattern> m_patterns[kCyberBossPatternGroupCount];
};

// How far ahead of the runner a fired beat arrives.
inline float GetCyberBossFireDistance() { return 6.0f; }
// The machine's height; type-82 beats at or above 67.0 are pattern triggers,
// those below 68.0 anchors, and the lane beats act only above 66.0.
inline float GetCyberBossTrackHeight() { return 68.0f; }
// How far ahead of the runner the machine holds.
inline float GetCyberBossHomeDistance() { return 6.5f; }
// The x offsets from the runner at which the lane beats start and end their run.
inline float GetCyberBossLaneStart() { return -2.0f; }
inline float GetCyberBossLaneEnd() { return 3.35f; }
// The z of lane beats put into place by a pattern call.
inline float GetCyberBossLaneDepth() { return 7.0f; }

// The point a kicked-back beat flies at: the rider's world position plus (-2.5, 2.0, 0).
inline Vector4 GetCyberBossRiderTarget(const CyberBoss& boss) {
    const Vector4& p = boss.position;
    const Vector4& r = boss.rider.localPosition;
    return Vector4(p.x + r.x - 2.5f, p.y + r.y + 2.0f, p.z + r.z, 0.0f);
}
