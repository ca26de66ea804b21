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

class CyberBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 3;

    CyberBoss() : StandInBoss(kWorldIndex) {}

    // Files a pattern beat with the boss when it is made; the boss holds it
    // without owning it. Until the patterns exist the beats are kept in order.
    void RegisterBeat(BeatInstance* instance) { m_registeredBeats.Append(instance); }
    const DynArray<BeatInstance*>& GetRegisteredBeats() const { return m_registeredBeats; }

    Vector4 position;  // world position of the machine (w kept 0)
    CyberBossRider rider;
    bool struck = false;   // a kicked-back beat reached the villain: the hit
    bool fireCue = false;  // a fired beat is on its way: the boss fires

private:
    DynArray<BeatInstance*> m_registeredBeats;  // not owned
};

// How far ahead of the runner a fired beat arrives.
inline float GetCyberBossFireDistance() { return 6.0f; }

// The point a kicked-back beat flies at: the rider's world position plus (-2.5, 2.0, 0).
inline Vector4 GetCyberBossRiderTarget(const CyberBoss& boss) {
    const Vector4& p = boss.position;
    const Vector4& r = boss.rider.localPosition;
    return Vector4(p.x + r.x - 2.5f, p.y + r.y + 2.0f, p.z + r.z, 0.0f);
}
