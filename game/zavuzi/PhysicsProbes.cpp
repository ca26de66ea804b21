/*
 * Decides what each kind of ray takes from the fixtures it meets. Classify judges one fixture at a
 * time, answering with a verdict and sometimes a flag; where a probe has a FinishCast, that hands
 * the result of the cast on to the player. Kinds are read from the body's user data record, and
 * beats are further told apart by type and, in the probes that hold a player, by layer.
 */
#include "game/zavuzi/PhysicsProbes.h"

#include <box2d/box2d.h>

#include <cmath>

#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"

namespace {

// Valid only for a record of kind kPhysicsBeat: the object is an untyped pointer, so callers must
// check the kind first.
BeatFace* BeatOf(const RayHit& hit) { return static_cast<BeatFace*>(hit.userData->object); }

// The beat type of a beat hit, 0 for any other kind.
int BeatTypeOf(const RayHit& hit) { return hit.userData->kind == kPhysicsBeat ? BeatOf(hit)->GetType() : 0; }

// Player 2 tests bit 0x0004. Category bits are 16 wide, so an index outside 0..15 matches nothing.
bool OnLayer(const RayHit& hit, const PhysicsPlayer* player) {
    int index = player->GetIndex();
    if (index < 0 || index >= 16) return false;
    return (hit.fixture->GetFilterData().categoryBits & (1u << index)) != 0;
}

bool IsTrampoline(int type) { return type == kBeatType27 || type == kBeatType28; }

}  // namespace

RayCastCallback::Verdict LandingProbe::Classify(const RayHit& hit, int* flags) {
    switch (hit.userData->kind) {
        case kPhysicsLevelTile: {
            // Absolute values make an underside count as flat too. A normal of (0, 1) is flat; a
            // 45 degree slope, about (0.71, 0.71), is a wall.
            bool flat = std::fabs(hit.normal.x) < 0.1f && std::fabs(hit.normal.y) > 0.9f;
            *flags = flat ? kFlagHit : kFlagWall;
            return kKeepNearest;
        }
        case kPhysicsRail:
            *flags = kFlagHit;
            return kKeepNearest;
        case kPhysicsBeat: {
            int type = BeatTypeOf(hit);
            // This probe holds no player, so beats count here whatever their layer.
            if (type == kBeatType01) {
                *flags = kFlagWall;
                return kKeepNearest;
            }
            if (IsTrampoline(type)) {
                *flags = kFlagHit;
                return kKeepNearest;
            }
            return kIgnore;
        }
        default:
            return kIgnore;
    }
}

RayCastCallback::Verdict SolidProbe::Classify(const RayHit& hit, int* flags) {
    if (hit.userData->kind != kPhysicsLevelTile) return kIgnore;
    *flags = kFlagHit;
    return kKeepNearest;
}

RayCastCallback::Verdict RailSightProbe::Classify(const RayHit& hit, int* flags) {
    if (hit.userData->kind != kPhysicsRail) return kIgnore;
    *flags = kFlagHit;
    return kKeepNearest;
}

RayCastCallback::Verdict RailProbe::Classify(const RayHit& hit, int*) {
    return hit.userData->kind == kPhysicsRail ? kKeepNearest : kIgnore;
}

void RailProbe::FinishCast(const CastOutcome& outcome) {
    // A negative fraction means nothing was recorded; a hit at fraction 0 still counts.
    if (outcome.nearest.fraction >= 0.0f) m_player->SetRailContact(outcome.nearest.userData->object);
}

RayCastCallback::Verdict ObstacleProbe::Classify(const RayHit& hit, int* flags) {
    uint32_t kind = hit.userData->kind;
    if (kind == kPhysicsLevelTile) {
        *flags = kFlagWall;
        return kIgnore;
    }
    if (kind == kPhysicsBeat) {
        if (BeatTypeOf(hit) == kBeatType01) *flags = kFlagHit;
        return kIgnore;
    }
    // Kinds above the last known one stop the runner as well, while player hit boxes fall through
    // and are ignored.
    if (kind == kPhysicsRail || kind == kPhysicsPlayerBody || kind > kPhysicsPlayerBody) return kKeepNearest;
    return kIgnore;
}

RayCastCallback::Verdict BeatSweepProbe::Classify(const RayHit& hit, int*) {
    if (hit.userData->kind != kPhysicsBeat || !OnLayer(hit, m_player)) return kIgnore;
    BeatSweepHit entry;
    entry.instance = BeatOf(hit);
    // From (0, 0) to (3, 4), a hit at fraction 0.5 lies 2.5 along the sweep.
    entry.distance = (to - from).Length() * hit.fraction;
    // Nearest first; beats at one distance by their place.
    int at = hits.Num();
    // Box2D reports fixtures in no particular order, so each beat is sorted in from the back: with
    // 1 and 4 listed, 2.5 passes the 4 and stops behind the 1. The tie-break on x, then y, keeps
    // the order of equally distant beats independent of the reporting order.
    while (at > 0) {
        const BeatSweepHit& before = hits[at - 1];
        Vector4 p = entry.instance->GetPosition();
        Vector4 q = before.instance->GetPosition();
        bool earlier = entry.distance < before.distance ||
                       (entry.distance == before.distance && (p.x < q.x || (p.x == q.x && p.y < q.y)));
        if (!earlier) break;
        --at;
    }
    hits.Insert(at, entry);
    return kPassThrough;
}

RayCastCallback::Verdict FanProbe::Classify(const RayHit& hit, int*) {
    int type = BeatTypeOf(hit);
    bool fan = type == kBeatType35 || type == kBeatType36 || type == kBeatType37;
    return fan && OnLayer(hit, m_player) ? kKeepNearest : kIgnore;
}

void FanProbe::FinishCast(const CastOutcome& outcome) {
    if (!outcome.recorded) return;
    float box[4];
    m_player->GetAnimBounds(box);
    // The box is relative to the feet: feet at y 10, box bottom 0.5 and a hit at y 8 give a height
    // of 2.5.
    float height = m_player->GetPosition2D().y + box[1] - outcome.nearest.point.y;
    m_player->SetFan(height, BeatTypeOf(outcome.nearest), BeatOf(outcome.nearest));
}

RayCastCallback::Verdict StompProbe::Classify(const RayHit& hit, int* flags) {
    if (hit.fixture->IsSensor()) return kIgnore;
    uint32_t kind = hit.userData->kind;
    if (kind == kPhysicsPlayerHitBox) return kIgnore;
    if (kind == kPhysicsBeat) return IsTrampoline(BeatTypeOf(hit)) && OnLayer(hit, m_player) ? kKeepNearest : kIgnore;
    if (kind == kPhysicsRail) *flags = kFlagRail;
    return kKeepNearest;
}

void StompProbe::FinishCast(const CastOutcome& outcome) {
    // Handled before the early return below, so a rail is noted even when the nearest hit is a
    // tile.
    if ((outcome.flags & kFlagRail) != 0) {
        railFlag = true;
        rail = outcome.railHit.userData->object;
    }
    const RayHit& nearest = outcome.nearest;
    if (nearest.fraction < 0.0f || nearest.userData->kind != kPhysicsBeat) return;
    // Classify lets only trampolines through among beats, so the type here is 27 or 28 and the
    // bounce below is 1 or 2 respectively.
    int type = BeatTypeOf(nearest);
    BeatFace* instance = BeatOf(nearest);
    PhysicsWorld* physics = GetPhysicsWorld();
    ContactRecord record;
    record.instance = instance;
    record.player = m_player;
    int act = m_player->GetActState();
    if (act == kActStateBlocking) {
        record.code = kContactCodeBody;
    } else if (act == kActStateKicking || act == kActStateSlideKicking) {
        record.code = kContactCodeKick;
    } else {
        record.code = kContactCodeOther;
    }
    physics->contacts.Append(record);
    m_player->SetBounce(type == kBeatType27 ? 1 : 2, instance);
}
