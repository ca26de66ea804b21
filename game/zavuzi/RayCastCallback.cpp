/*
 * Gathers what a Box2D ray meets and reduces it to one nearest hit plus flags. CastProbe runs
 * BeginCast, the world's ray cast and EndCast in that order; ReportFixture collects candidates in
 * between, and Classify decides how each one counts. The per-cast candidates are cleared for each
 * cast, while the public record and its flags build up over several casts until Reset.
 */
#include "game/zavuzi/RayCastCallback.h"

#include <box2d/box2d.h>

#include <cassert>

#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"

namespace {

// -1 when a < b, 1 when a > b, 0 when equal (NaN compares equal).
int Compare(float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

// Box2D reports fixtures in no promised order, so equal fractions need a fixed rule: the higher
// kind wins, then the smaller position, bounds and normal. At fraction 0.5 each, kind 3 comes
// before kind 1. Both hits need user data and a fixture; full equality returns false, which keeps
// the stored hit.
bool RayHitComesFirst(const RayHit& a, const RayHit& b) {
    if (int c = Compare(a.fraction, b.fraction)) return c < 0;
    if (a.userData->kind != b.userData->kind) return a.userData->kind > b.userData->kind;
    const b2Vec2& pa = a.fixture->GetBody()->GetPosition();
    const b2Vec2& pb = b.fixture->GetBody()->GetPosition();
    const b2AABB& ba = a.fixture->GetAABB(0);
    const b2AABB& bb = b.fixture->GetAABB(0);
    const float keysA[] = {pa.x,       pa.y,      ba.lowerBound.x, ba.lowerBound.y, ba.upperBound.x, ba.upperBound.y,
                           a.normal.x, a.normal.y};
    const float keysB[] = {pb.x,       pb.y,      bb.lowerBound.x, bb.lowerBound.y, bb.upperBound.x, bb.upperBound.y,
                           b.normal.x, b.normal.y};
    for (int i = 0; i < 8; ++i)
        if (int c = Compare(keysA[i], keysB[i])) return c < 0;
    return false;
}

float RayCastCallback::ReportFixture(b2Fixture* reported, const b2Vec2& at, const b2Vec2& surfaceNormal,
                                     float reportedFraction) {
    RayHit hit;
    hit.fixture = reported;
    hit.userData = GetPhysicsUserData(reported);
    hit.point = at;
    hit.normal = surfaceNormal;
    hit.fraction = reportedFraction;
    // To Box2D, -1 means skip this fixture and leave the ray's length alone. Leaving here also
    // keeps null user data out of RayHitComesFirst.
    if (hit.userData == nullptr) return -1.0f;

    int flags = 0;
    Verdict verdict = Classify(hit, &flags);
    for (int i = 0; i < kFlagCount; ++i) {
        if ((flags & (1 << i)) == 0) continue;
        if (m_flagHits[i].fraction < 0.0f || RayHitComesFirst(hit, m_flagHits[i])) m_flagHits[i] = hit;
    }
    switch (verdict) {
        case kIgnore:
            return -1.0f;
        case kPassThrough:
            // Returning 1 sets the ray back to full length, even after a nearer hit had clipped
            // it. Farther fixtures can therefore still be reported, which is why hits are compared
            // below and flags filtered in EndCast.
            return 1.0f;
        case kKeepNearest:
            break;
    }
    if (m_castNearest.fraction < 0.0f || RayHitComesFirst(hit, m_castNearest)) m_castNearest = hit;
    return m_castNearest.fraction;
}

bool RayCastCallback::HasHit() const { return fraction >= 0.0f && fraction < 1.0f; }

void RayCastCallback::Reset() {
    fixture = nullptr;
    point = b2Vec2(0.0f, 0.0f);
    normal = b2Vec2(0.0f, 0.0f);
    fraction = -1.0f;
    hitFlag = false;
    wallFlag = false;
}

void RayCastCallback::BeginCast() {
    m_castNearest = RayHit();
    for (RayHit& hit : m_flagHits) hit = RayHit();
}

void RayCastCallback::EndCast() {
    CastOutcome outcome;
    outcome.nearest = m_castNearest;
    outcome.flags = 0;
    bool haveNearest = m_castNearest.fraction >= 0.0f;
    for (int i = 0; i < kFlagCount; ++i) {
        const RayHit& hit = m_flagHits[i];
        // Flags behind the nearest hit are dropped: with the nearest at 0.4, a flag at 0.6 is lost
        // and one at 0.3 counts. Equality counts, so the nearest fixture can carry a flag itself.
        if (hit.fraction >= 0.0f && (!haveNearest || hit.fraction <= m_castNearest.fraction)) outcome.flags |= 1 << i;
    }
    // m_flagHits is indexed by bit position, so the 2 has to match the bit of kFlagRail.
    outcome.railHit = (outcome.flags & kFlagRail) != 0 ? m_flagHits[2] : RayHit();
    if ((outcome.flags & kFlagHit) != 0) hitFlag = true;
    if ((outcome.flags & kFlagWall) != 0) wallFlag = true;
    // An older record stays unless the new hit is nearer (fractions of
    // different segments compare as they are).
    outcome.recorded = haveNearest && (fraction < 0.0f || m_castNearest.fraction < fraction);
    if (outcome.recorded) {
        fixture = m_castNearest.fixture;
        point = m_castNearest.point;
        normal = m_castNearest.normal;
        fraction = m_castNearest.fraction;
    }
    FinishCast(outcome);
}

bool CastProbe(RayCastCallback* probe, const b2Vec2& from, const b2Vec2& to) {
    PhysicsWorld* physics = GetPhysicsWorld();
    assert(physics != nullptr && "probes are cast while a level is loaded");
    // Covers builds where the assert is compiled out. False means that no cast ran, not that
    // nothing was hit; the probe keeps its earlier record.
    if (physics == nullptr) return false;
    b2Vec2 segment = to - from;
    // Box2D asserts on a ray of length zero; short and broken segments report nothing.
    if (!from.IsValid() || !to.IsValid() || !(segment.LengthSquared() > 0.01f)) return false;
    probe->BeginCast();
    physics->world->RayCast(probe, from, to);
    probe->EndCast();
    return true;
}
