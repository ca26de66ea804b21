// The trajectory probes: where their segments end along a predicted fall,
// where they stop, and falls that never get there.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestKit.h"
#include "game/levels/ProbeTrace.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/TrajectoryProbes.h"

namespace {

constexpr float kGravity = -85.333336f;
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;

// From rest under kGravity, after n steps of 1/60 s: y falls by g n (n - 1) / 7200.
float DropAfter(int steps) { return kGravity * static_cast<float>(steps * (steps - 1)) / 7200.0f; }

// A floor tile whose top lies depth below the origin, wide enough for any fall here.
void AddFloor(PhysicsWorld* physics, PhysicsUserData* data, float depth) {
    const PhysicsBox box{20.0f, -depth - 0.5f, 40.0f, 0.5f};
    physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, data);
}

std::vector<DebugPoint> TracePoints() {
    std::vector<DebugPoint> points;
    if (ProbeTrace* plot = GetProbeTrace())
        for (int i = 0; i < plot->probePoints.count; ++i) points.push_back(plot->probePoints.points[i]);
    return points;
}

}  // namespace

// Steps of 1/60 s from rest: 13 to fall 1.6, 24 to fall 6.4 (the drops
// 1.85 and 6.54), moving on at the run speed meanwhile.
TEST_F(PhysicsTest, PredictedFallStepsDownToItsTargets) {
    ScriptedPlayer player(0);
    player.position = b2Vec2(2.0f, 10.0f);
    player.velocity = b2Vec2(99.0f, 0.0f);  // the fall moves at the run speed, not the player's
    PredictedFall fall(player);
    struct Case {
        float target;
        int steps;
    } cases[] = {{10.0f, 0}, {12.0f, 0}, {8.4f, 13}, {3.6f, 24}};
    for (const Case& c : cases) {
        ASSERT_TRUE(fall.FallTo(c.target));
        EXPECT_NEAR(fall.position.y, 10.0f + DropAfter(c.steps), 1e-4f) << "target " << c.target;
        EXPECT_NEAR(fall.position.x, 2.0f + static_cast<float>(c.steps) * kRunSpeed / 60.0f, 1e-4f);
    }
    // The run speed is the level's tuning as it stands: a tuning file's
    // tempo and speed, not the built-in ones.
    Tuning::TimingLevelBpm = 120.0f;
    Tuning::TimingLevelSpeedX = 5.0f;
    EXPECT_FLOAT_EQ(PredictedFall(player).u, 10.0f);
    // Rising first: vy 16 goes up for 11 steps before it comes down.
    player.velocity = b2Vec2(0.0f, 16.0f);
    player.gravityScale = 0.5f;
    PredictedFall jump(player);
    EXPECT_FLOAT_EQ(jump.g, kGravity * 0.5f);
    ASSERT_TRUE(jump.FallTo(10.0f - 1.6f));
    EXPECT_LE(jump.position.y, 8.4f);
    EXPECT_GT(jump.position.y - jump.vy / 60.0f, 8.4f - 1.0f);
}

// ProbeLanding with reach -7.2 over empty space: two segments, ending after
// the steps that fall 1.6 and 6.4, traced every u / 30 while debugging; a
// floor within the first ends it there, one within the second is found
// there, one beyond both is not.
TEST_F(PhysicsTest, ProbeLandingCastsTwoSegments) {
    Tuning::DebugEnable = true;
    ScriptedPlayer player(0);
    LandingProbe probe;
    ProbeLanding(&probe, player, -7.2f);
    EXPECT_FALSE(probe.hitFlag);
    EXPECT_FALSE(probe.wallFlag);
    std::vector<DebugPoint> trace = TracePoints();
    // Segment 0 ends at x 13 u / 60 = 2.31, segment 1 at 24 u / 60 = 4.27:
    // points every 0.356 give 7 and then 6.
    ASSERT_EQ(trace.size(), 13u);
    const float spacing = kRunSpeed / 30.0f;
    const b2Vec2 end0(13.0f * kRunSpeed / 60.0f, DropAfter(13)), end1(24.0f * kRunSpeed / 60.0f, DropAfter(24));
    for (size_t i = 0; i < trace.size(); ++i) {
        bool first = i < 7;
        b2Vec2 a = first ? b2Vec2(0.0f, 0.0f) : end0, b = first ? end0 : end1;
        float x = a.x + static_cast<float>(first ? i : i - 7) * spacing;
        EXPECT_NEAR(trace[i].x, x, 1e-4f) << i;
        EXPECT_NEAR(trace[i].y, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x), 1e-4f) << i;
    }

    struct Case {
        float floorDepth;
        bool found;
        size_t tracePoints;  // the segments cast
    } cases[] = {{1.0f, true, 7}, {5.0f, true, 13}, {6.3f, true, 13}, {7.0f, false, 13}};
    for (const Case& c : cases) {
        m_physics = CreatePhysicsWorld();
        DestroyProbeTrace();
        PhysicsUserData floor{kPhysicsLevelTile, nullptr};
        AddFloor(m_physics, &floor, c.floorDepth);
        LandingProbe landing;
        ProbeLanding(&landing, player, -7.2f);
        EXPECT_EQ(landing.hitFlag, c.found) << "floor " << c.floorDepth << " below";
        if (c.found) {
            EXPECT_NEAR(landing.point.y, -c.floorDepth, 1e-4f);
        }
        EXPECT_EQ(TracePoints().size(), c.tracePoints) << "floor " << c.floorDepth << " below";
    }
}

// ProbeGround with depth -64: four segments ending 1/12, 3/12, 6/12 and all
// of the depth below the player (after 22, 38, 53 and 74 steps); the last
// segment cast is in from and to, and ground is where it was found.
TEST_F(PhysicsTest, ProbeGroundCastsFourSegments) {
    ScriptedPlayer player(0);
    player.position = b2Vec2(0.0f, 70.0f);
    auto at = [](int steps) { return b2Vec2(static_cast<float>(steps) * kRunSpeed / 60.0f, 70.0f + DropAfter(steps)); };
    struct Case {
        float floorDepth;  // below the player; 0 for none
        int fromSteps, toSteps;
    } cases[] = {{0.0f, 53, 74}, {3.0f, 0, 22}, {10.0f, 22, 38}, {20.0f, 38, 53}, {40.0f, 53, 74}};
    for (const Case& c : cases) {
        m_physics = CreatePhysicsWorld();
        PhysicsUserData floor{kPhysicsLevelTile, nullptr};
        if (c.floorDepth > 0.0f) AddFloor(m_physics, &floor, c.floorDepth - 70.0f);
        LandingProbe probe;
        ProbeGround(&probe, player, -64.0f);
        EXPECT_EQ(probe.hitFlag, c.floorDepth > 0.0f) << "floor " << c.floorDepth << " below";
        if (c.floorDepth > 0.0f) {
            EXPECT_NEAR(probe.point.y, 70.0f - c.floorDepth, 1e-3f);
        }
        EXPECT_NEAR(probe.from.x, at(c.fromSteps).x, 1e-3f) << "floor " << c.floorDepth;
        EXPECT_NEAR(probe.from.y, at(c.fromSteps).y, 1e-3f) << "floor " << c.floorDepth;
        EXPECT_NEAR(probe.to.x, at(c.toSteps).x, 1e-3f) << "floor " << c.floorDepth;
        EXPECT_NEAR(probe.to.y, at(c.toSteps).y, 1e-3f) << "floor " << c.floorDepth;
    }
}

// A runner that rises for ever or hovers never gets to a segment's end: the
// probes give up after a bounded number of steps and report nothing, not
// even the floor right below.
TEST_F(PhysicsTest, FallsThatNeverGetThereReportNothing) {
    Tuning::DebugEnable = true;
    PhysicsUserData floor{kPhysicsLevelTile, nullptr};
    AddFloor(m_physics, &floor, 1.0f);
    struct Case {
        b2Vec2 velocity, acceleration;
    } cases[] = {
        {b2Vec2(0, 0), b2Vec2(0, 0)},
        {b2Vec2(0, 5), b2Vec2(0, 0)},
        {b2Vec2(0, 0), b2Vec2(0, 1)},
        {b2Vec2(0, -0.1f), b2Vec2(0, 0)},  // 1.6 down would take 16 s
    };
    for (const Case& c : cases) {
        ScriptedPlayer player(0);
        player.velocity = c.velocity;
        player.acceleration = c.acceleration;
        PredictedFall fall(player);
        EXPECT_FALSE(fall.FallTo(-1.6f));
        LandingProbe landing, ground;
        ProbeLanding(&landing, player, -7.2f);
        ProbeGround(&ground, player, -64.0f);
        for (const LandingProbe* probe : {&landing, &ground}) {
            EXPECT_FALSE(probe->hitFlag || probe->wallFlag) << "vy " << c.velocity.y << ", g " << c.acceleration.y;
            EXPECT_EQ(probe->fraction, -1.0f);
        }
    }
    EXPECT_TRUE(TracePoints().empty()) << "no segment was cast";
}

// The probe points' ring keeps the last 128.
TEST_F(PhysicsTest, ProbeTraceKeepsItsLastPoints) {
    Tuning::DebugEnable = true;
    ScriptedPlayer player(0);
    for (int i = 0; i < 20; ++i) {
        player.position.x = static_cast<float>(i) * 100.0f;
        LandingProbe probe;
        ProbeLanding(&probe, player, -7.2f);
    }
    const PointRing& ring = GetProbeTrace()->probePoints;
    EXPECT_EQ(ring.count, 128);
    EXPECT_EQ(ring.points.Num(), 128);
    // 20 calls of 13 points: the newest is the last point of the last call.
    EXPECT_EQ(ring.head, (127 + 20 * 13) % 128);
    EXPECT_NEAR(ring.points[ring.head].x, 1900.0f + 13.0f * kRunSpeed / 60.0f + 5.0f * kRunSpeed / 30.0f, 1e-3f);
}
