// The runner's movement against the level: each step casts at most two stomp
// probes, and the after-step probes at most three.

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <cmath>

#include "engine/math/Matrix3.h"
#include "game/levels/DebugPlot.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/Player.h"

namespace {

// Minus a quarter turn in radians, applied about y in SetUpVector between the runner's axes and
// the model's.
constexpr float kModelTurn = -1.5707964f;
constexpr float kPi = 3.14159265f;
constexpr float kSlopeProbeAhead = 0.5f;
// Compared with a height difference divided by kSlopeProbeAhead, so with 0.5 ahead a rail must
// differ by more than 0.05 units to count as sloped.
constexpr float kSlopeThreshold = 0.1f;
// Used both above and below the runner, so a rail probe is 1.5 units long.
constexpr float kRailReach = 0.75f;
// A hit this far or more below a fixture's top is running into it, less is a landing.
constexpr float kLandingStepHeight = 0.5f;
// A wall normal whose x is at least this stops the runner without a hit test.
constexpr float kSteepNormalX = 0.25f;

// The upper y of the fixture's box in the world.
float FixtureTop(const b2Fixture* fixture) {
    // Child 0 only, which is the whole shape for a circle, box or polygon but just one segment of
    // a chain.
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
    return box.upperBound.y;
}

Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return Vector4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// The old position has to be saved before x and y are overwritten. The z stays as it is, and the
// transform is rebuilt last, from the new position.
void Player::Commit(float x, float y) {
    m_previousPosition = m_position;
    m_position.x = x;
    m_position.y = y;
    if (Tuning::DebugEnable) GetDebugPlot()->AddPlayerPoint(x, y);
    UpdateTransform();
}

// Clears what the last step found. It has to run before the physics step, because the movement
// steps only set many of these fields when they meet something; a slope, for instance, stays 0
// unless a probe changes it.
void Player::BeginStep() {
    m_railContact = false;
    m_railObject = nullptr;
    m_railSlope = 0;
    m_grounded = false;
    springType = 0;
    springInstance = nullptr;
    loopTypeNow = 0;
    m_bounceType = 0;
    m_bounceInstance = nullptr;
    boost = false;
    ClearFan();
}

// The gravity scale acts on both axes. With scale 0.5, acceleration -20 and dt 0.1, the vertical
// speed changes by -1.
void Player::ApplyAcceleration(float dt) {
    m_velocity.x += m_gravityScale * m_acceleration.x * dt;
    m_velocity.y += m_gravityScale * m_acceleration.y * dt;
}

// One step of free movement. A first probe sweeps from the old position to the target and settles
// ceilings, rails and walls, each of which may end the step early; a second, vertical one then
// snaps the feet to the ground. Each path ends in exactly one Commit, so the previous position is
// one step old.
void Player::Move(float dt) {
    const float px = m_position.x;
    const float py = m_position.y;
    const float tx = px + m_velocity.x * dt;
    const float ty = py + m_velocity.y * dt;
    float ny = ty;
    // Without a current box there is nothing to measure the ground snap with, so the runner moves
    // freely and collides with nothing.
    if (m_animator.GetCurrentEntry() == nullptr || !m_animator.HasCurrentBox()) {
        Commit(tx, ty);
        return;
    }
    bool risingIntoRail = false;
    // A ray needs a length; a runner that stands still goes straight to the ground snap.
    if (tx != px || ty != py) {
        StompProbe probe(this);
        CastProbe(&probe, b2Vec2(px, py), b2Vec2(tx, ty));
        if (probe.HasHit()) {
            if (m_velocity.y > 0.0f) {
                m_railContact = probe.railFlag;
                m_railObject = probe.rail;
                risingIntoRail = probe.railFlag;
                if (!probe.railFlag) {
                    // Rising into the underside of a solid.
                    m_grounded = true;
                    m_velocity.y = 0.0f;
                    SetHit(true);
                    Commit(tx, probe.point.y);
                    return;
                }
            } else {
                // Falling or level: the runner lands at the height of the hit, though x still goes
                // the full way to the target.
                m_grounded = true;
                m_velocity.y = 0.0f;
                ny = probe.point.y;
                m_railContact = probe.railFlag;
                m_railObject = probe.rail;
                // Rails and steep faces end the step here, so neither is replaced by what the
                // ground snap would find.
                if (probe.railFlag || probe.normal.x >= kSteepNormalX) {
                    Commit(tx, ny);
                    return;
                }
                // With a fixture top at 3.0, a hit at 2.4 is 0.6 below it and counts as running
                // into the side; a hit at 2.8 is only 0.2 below and goes on to the snap, which can
                // lift the runner onto the top.
                if (FixtureTop(probe.fixture) - probe.point.y >= kLandingStepHeight) {
                    SetHit(true);
                    Commit(tx, ny);
                    return;
                }
            }
        }
    }
    // Ground snap: from above the box's vertical centre down to the feet.
    const PhysicsRect& box = m_animator.GetCurrentBoxRect();
    // The start of the ray is the box centre above the target, measured from ny. With a box from 0
    // to 2 and a landing 0.2 above ty, d is 1 - 0.2 = 0.8. A short distance is doubled, so 0.3
    // becomes 0.6.
    float d = (box.y0 + box.y1) * 0.5f + ty - ny;
    if (std::fabs(d) < 0.5f) d *= 2.0f;
    StompProbe snap(this);
    CastProbe(&snap, b2Vec2(tx, ny + d), b2Vec2(tx, ny));
    // A rising runner ignores the hit; otherwise the snap would pull a jump back to the ground at
    // its first step.
    if (snap.HasHit() && m_velocity.y <= 0.0f) {
        ny = snap.point.y;
        m_velocity.y = 0.0f;
        m_grounded = true;
    }
    // A rail met while rising stays recorded: the snap starts above it.
    if (!risingIntoRail) {
        m_railContact = snap.railFlag;
        m_railObject = snap.rail;
    }
    Commit(tx, ny);
}

// Moves along the top of a rail. The first probe finds the height and contact, the second, shifted
// ahead, the slope. Without a hit the runner keeps the height its velocity gives and stays
// ungrounded.
void Player::RailRunStep(float dt) {
    const float x1 = m_position.x + m_velocity.x * dt;
    const float y1 = m_position.y + m_velocity.y * dt;
    float w = 0.0f;
    float h = 0.0f;
    if (m_animator.GetCurrentEntry() != nullptr) {
        const PhysicsRect& box = m_animator.GetCurrentBoxRect();
        w = box.x1 - box.x0;
        h = box.y1 - box.y0;
    }
    float newY = y1;
    StompProbe probe(this);
    // The ray runs diagonally through the box's extent: for a box 1 wide and 2 high it goes from
    // (x1, y1 + 2) to (x1 - 1, y1 - 2).
    CastProbe(&probe, b2Vec2(x1, y1 + h), b2Vec2(x1 - w, y1 - h));
    if (probe.HasHit()) {
        m_grounded = true;
        m_velocity.y = 0.0f;
        newY = probe.point.y;
        if (probe.railFlag) {
            m_railContact = true;
            // Running on a rail records the contact alone; Move and RailHangStep also keep the
            // rail object.
            m_railObject = nullptr;
        }
    }
    StompProbe slope(this);
    CastProbe(&slope, b2Vec2(x1 + kSlopeProbeAhead, y1 + h), b2Vec2(x1 - w + kSlopeProbeAhead, y1 - h));
    if (slope.HasHit()) {
        // Measured against the unsnapped height y1. A hit 0.1 above it gives 0.2, past the
        // threshold, and stores -1; values from -0.1 to 0.1 leave the 0 of BeginStep.
        const float s = (slope.point.y - y1) / kSlopeProbeAhead;
        if (s > kSlopeThreshold) {
            m_railSlope = -1;
        } else if (s < -kSlopeThreshold) {
            m_railSlope = 1;
        }
    }
    Commit(x1, newY);
}

// Casts upwards through the target position, from below the rail. Any hit sets the height, but
// only a rail gives contact and a slope; m_grounded is left alone.
void Player::RailHangStep(float dt) {
    const float x1 = m_position.x + m_velocity.x * dt;
    const float y1 = m_position.y + m_velocity.y * dt;
    float newY = y1;
    StompProbe probe(this);
    CastProbe(&probe, b2Vec2(x1, y1 - kRailReach), b2Vec2(x1, y1 + kRailReach));
    m_railContact = probe.railFlag;
    if (probe.HasHit()) {
        m_railObject = probe.rail;
        newY = probe.point.y;
    } else {
        m_railObject = nullptr;
    }
    if (probe.railFlag) {
        // Hanging below the rail, the slope reads the other way round.
        StompProbe slope(this);
        CastProbe(&slope, b2Vec2(x1 + kSlopeProbeAhead, y1 - kRailReach),
                  b2Vec2(x1 + kSlopeProbeAhead, y1 + kRailReach));
        if (slope.HasHit()) {
            const float s = (slope.point.y - y1) / kSlopeProbeAhead;
            if (s > kSlopeThreshold) {
                m_railSlope = 1;
            } else if (s < -kSlopeThreshold) {
                m_railSlope = -1;
            }
        }
    }
    Commit(x1, newY);
}

// Holds the runner at the rail's height while it climbs; progress is expected from 0 to 1. A miss
// keeps the current height, as vertical speed is zeroed first.
void Player::RailPullUpStep(float dt, float progress) {
    m_velocity.y = 0.0f;
    const float x1 = m_position.x + m_velocity.x * dt;
    const float y = m_position.y;
    float newY = y;
    StompProbe probe(this);
    CastProbe(&probe, b2Vec2(x1, y - kRailReach), b2Vec2(x1, y + kRailReach));
    if (probe.HasHit()) newY = probe.point.y;
    // The sine eases from 0 at progress 0 through 0.5 at the middle to 1 at the end. It passes 0.9
    // at a progress of about 0.8, and from then on the runner counts as grounded.
    if (0.5f * std::sin(progress * kPi - kPi * 0.5f) + 0.5f > 0.9f) m_grounded = true;
    Commit(x1, newY);
}

// The mirror of the pull-up: the ray goes from above downwards, so it meets the upper side of the
// rail first.
void Player::RailDropStep(float dt) {
    m_velocity.y = 0.0f;
    const float x1 = m_position.x + m_velocity.x * dt;
    const float y = m_position.y;
    StompProbe probe(this);
    CastProbe(&probe, b2Vec2(x1, y + kRailReach), b2Vec2(x1, y - kRailReach));
    Commit(x1, probe.HasHit() ? probe.point.y : y);
}

// Takes position, angle and normal from the loop at the same progress. The angle must be stored
// before SetUpVector, which derives the forward axis from m_rotation, and SetUpVector comes last
// because it overwrites the world matrix that UpdateTransform leaves.
void Player::LoopStep(float progress) {
    if (loopInstance == nullptr) return;
    const Vector4 point = loopInstance->GetLoopPoint(progress);
    // Commit without touching the previous z.
    m_previousPosition.x = m_position.x;
    m_previousPosition.y = m_position.y;
    m_position.x = point.x;
    m_position.y = point.y;
    if (Tuning::DebugEnable) GetDebugPlot()->AddPlayerPoint(point.x, point.y);
    UpdateTransform();
    m_rotation = loopInstance->GetLoopAngle(progress);
    UpdateTransform();
    SetUpVector(loopInstance->GetLoopNormal(progress));
}

// Builds the world matrix from an up vector of unit length and the current angle, then passes a
// turned copy to the animator.
void Player::SetUpVector(const Vector4& up) {
    Vector4 forward(std::cos(m_rotation), std::sin(m_rotation), 0.0f, 0.0f);
    Vector4 side = Cross3(forward, up);
    if (std::fabs(Dot3(up, forward)) > 0.1f) {
        const float length = std::sqrt(Dot3(side, side));
        // When up and forward are parallel the cross product is zero; it is then left as it is, as
        // dividing by its length would give NaN.
        if (length > 0.0f) side = Vector4(side.x / length, side.y / length, side.z / length, 0.0f);
        forward = Cross3(side, up);
    }
    m_worldMatrix.SetColumn(0, Vector4(forward.x, forward.y, forward.z, 0.0f));
    m_worldMatrix.SetColumn(1, Vector4(up.x, up.y, up.z, 0.0f));
    m_worldMatrix.SetColumn(2, Vector4(side.x, side.y, side.z, 0.0f));
    m_worldMatrix.SetColumn(3, Vector4(m_position.x, m_position.y, m_position.z, 1.0f));

    Matrix4 turn;
    Matrix4::SetRotationY(turn, kModelTurn);
    Matrix4 model;
    Matrix4::Multiply(model, m_worldMatrix, turn);
    // The position is written in after the product, so the turn affects only the axes.
    model.m[12] = m_position.x;
    model.m[13] = m_position.y;
    model.m[14] = m_position.z;
    Matrix3::Orthonormalize(model);
    m_animator.SetTransform(model);
}

// Runs after the physics step, when the position is final, and before the beat contacts are
// dispatched, which use what it appends to the hits.
void Player::ProbeAfterStep() {
    // No animation has been chosen yet, so there are no bounds to probe from.
    if (m_animationId == -1) return;
    // Counts the steps since the last rail contact: 0 on contact, then 1, 2 and so on up to
    // kMaxStepsWithoutRail, where it stays. A value of -1 counts up to 0, and anything lower is
    // brought to 0.
    if (m_railContact) {
        m_stepsWithoutRailContact = 0;
    } else if (m_stepsWithoutRailContact >= kMaxStepsWithoutRail) {
        m_stepsWithoutRailContact = kMaxStepsWithoutRail;
    } else if (m_stepsWithoutRailContact < -1) {
        m_stepsWithoutRailContact = 0;
    } else {
        ++m_stepsWithoutRailContact;
    }

    float box[4];
    GetAnimBounds(box);
    b2Vec2 centre(0.0f, 0.0f);
    if (m_animator.GetCurrentEntry() != nullptr) centre = m_animator.GetCurrentBoxCentre();
    const float x = m_position.x;
    const float y = m_position.y;
    // Looks for a fan below only while none has given a value of 0 or more. The ray starts at the
    // lower edge of the box and ends three times the height of fan kind 1 below the position.
    if (m_fanValue < 0.0f) {
        FanProbe fan(this);
        CastProbe(&fan, b2Vec2(x, y + box[1]), b2Vec2(x, y - 3.0f * Tuning::FanWrinsMaxHeight));
    }

    PhysicsWorld* physics = GetPhysicsWorld();
    // With y = 2, a centre 1 above it and a box 2 high, the edges are at 2 and 4. A miss threshold
    // of 0.5 then sweeps from 2 to 1.5 and from 4 to 4.5.
    const float halfHeight = (box[3] - box[1]) * 0.5f;
    const float bottom = y + centre.y - halfHeight;
    const float top = y + centre.y + halfHeight;
    const b2Vec2 sweeps[2][2] = {
        {b2Vec2(x, bottom), b2Vec2(x, bottom - Tuning::BeatsMissThreshold)},
        {b2Vec2(x, top), b2Vec2(x, top + Tuning::BeatsMissThreshold)},
    };
    for (const auto& sweep : sweeps) {
        // The same probe object serves both sweeps, so its hits are emptied first; otherwise the
        // second pass would go through those of the first again.
        m_sweep.Reset();
        m_sweep.hits.Empty();
        m_sweep.from = sweep[0];
        m_sweep.to = sweep[1];
        CastProbe(&m_sweep, sweep[0], sweep[1]);
        if (physics == nullptr) continue;
        for (const BeatSweepHit& hit : m_sweep.hits) {
            bool known = false;
            // A beat that is already in contact is not also appended as a hit from the sweep.
            for (const ContactRecord& contact : physics->contacts) known = known || contact.instance == hit.instance;
            if (known) continue;
            ContactRecord record;
            record.instance = hit.instance;
            record.player = this;
            record.distance = hit.distance;
            physics->hits.Append(record);
        }
    }
}

float Player::GetFanMaxHeight(int kind) {
    switch (kind) {
        case 1:
            return Tuning::FanWrinsMaxHeight;
        case 2:
            return Tuning::FanQuibsMaxHeight;
        case 3:
            return Tuning::FanBossMaxHeight;
        default:
            // Unknown kinds have no lift height.
            return 0.0f;
    }
}
