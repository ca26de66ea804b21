#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MathTestUtil.h"
#include "engine/math/VerletPoints.h"

namespace {

TEST(VerletSystem, ConstructionCapacityAndRefusals) {
    VerletSystem v(2);
    EXPECT_EQ(v.capacity, 2);
    EXPECT_EQ(v.count, 0);
    EXPECT_EQ(v.damping, 0.01f);
    EXPECT_EQ(v.jitter, 0.0f);
    EXPECT_EQ(v.iterations, 4);
    EXPECT_EQ(v.gravity, Vector4::Zero);
    EXPECT_EQ(v.previous, v.current + 2);

    EXPECT_TRUE(v.AddPoint(Vector4(1, 2, 3, 7)));
    EXPECT_EQ(v.current[0], Vector4(1, 2, 3, 1));
    EXPECT_EQ(v.previous[0], Vector4(1, 2, 3, 1));
    EXPECT_TRUE(v.AddPoint(Vector4(4, 2, 3, 0)));
    EXPECT_FALSE(v.AddPoint(Vector4(9, 9, 9, 0))) << "beyond the capacity";
    EXPECT_EQ(v.count, 2);

    struct Case {
        int a, b;
        bool accepted;
    } cases[] = {{0, 1, true}, {1, 0, true}, {0, 2, false}, {-1, 0, false}, {1, 99, false}};
    for (const Case& c : cases) EXPECT_EQ(v.AddDistanceConstraint(c.a, c.b), c.accepted) << c.a << ", " << c.b;
    ASSERT_EQ(v.constraints.Num(), 2);
    EXPECT_EQ(v.constraints[0].restLength, 3.0f);

    // Out-of-range pins and moves are ignored.
    v.PinPoint(5);
    v.MovePoint(-1, Vector4(0, 0, 0, 0));
    v.ClearConstraints();
    EXPECT_EQ(v.constraints.Num(), 0);

    v.Release();
    EXPECT_EQ(v.storage, nullptr);
    EXPECT_EQ(v.constraints.Capacity(), 0);
    EXPECT_FALSE(v.AddPoint(Vector4()));
    v.Step(0.1f);  // nothing left to move

    VerletSystem none(-3);
    EXPECT_FALSE(none.AddPoint(Vector4()));
}

TEST(VerletSystem, IntegrationKeepsVelocityAndDamps) {
    // No damping, no gravity: a move becomes a velocity that stays.
    VerletSystem v(1);
    v.SetDamping(0.0f);
    v.AddPoint(Vector4(0, 0, 0, 0));
    v.MovePoint(0, Vector4(1, 0, 0, 0));
    for (int step = 2; step <= 4; ++step) {
        v.Step(0.1f);
        EXPECT_FLOAT_EQ(v.current[0].x, static_cast<float>(step));
        EXPECT_EQ(v.current[0].w, 1.0f);
    }

    // Damping 1 removes all velocity: current plus gravity·dt².
    VerletSystem damped(1);
    damped.SetDamping(1.0f);
    damped.SetGravity(Vector4(0, -10, 0, 0));
    damped.AddPoint(Vector4(0, 0, 0, 0));
    damped.MovePoint(0, Vector4(5, 0, 0, 0));
    damped.Step(0.1f);
    EXPECT_TRUE(Near3(damped.current[0], Vector4(5, -0.1f, 0, 0), 1e-6f));

    // A pinned point placed by its owner falls by gravity·dt² in one step.
    VerletSystem pinned(1);
    pinned.SetGravity(Vector4(0, -10, 0, 0));
    pinned.AddPoint(Vector4(0, 0, 0, 0));
    pinned.PinPoint(0);
    pinned.MovePoint(0, Vector4(2, 3, 4, 0));
    EXPECT_EQ(pinned.previous[0], Vector4(2, 3, 4, 0));
    pinned.Step(0.1f);
    EXPECT_TRUE(Near3(pinned.current[0], Vector4(2, 2.9f, 4, 0), 1e-6f));
    EXPECT_EQ(pinned.current[0].w, 0.0f);

    pinned.MovePoint(0, Vector4(1, 1, 1, 0));
    pinned.ResetVelocities();
    EXPECT_EQ(pinned.previous[0], pinned.current[0]);
}

TEST(VerletSystem, ConstraintsRelaxTowardTheirRestLength) {
    // A free point tied to a pinned one closes half the error per pass.
    VerletSystem v(2);
    v.AddPoint(Vector4(0, 0, 0, 0));
    v.AddPoint(Vector4(2, 0, 0, 0));
    v.AddDistanceConstraint(0, 1);
    v.PinPoint(0);
    v.MovePoint(1, Vector4(4, 0, 0, 0));
    v.RelaxConstraints();
    EXPECT_FLOAT_EQ(v.current[1].x, 3.0f);
    EXPECT_EQ(v.current[0].x, 0.0f) << "pinned points never move";
    v.Relax();  // four more passes
    EXPECT_FLOAT_EQ(v.current[1].x, 2.0f + 1.0f / 16.0f);

    // Two free points each move half the error.
    VerletSystem pair(2);
    pair.AddPoint(Vector4(0, 0, 0, 0));
    pair.AddPoint(Vector4(0, 2, 0, 0));
    pair.AddDistanceConstraint(0, 1);
    pair.current[1].y = 4.0f;
    pair.RelaxConstraints();
    EXPECT_FLOAT_EQ(pair.current[0].y, 1.0f);
    EXPECT_FLOAT_EQ(pair.current[1].y, 3.0f);

    // Corrections run in array order, each seeing the ones before: the end
    // of a chain 0-1-2 is stretched; (1, 2) drags point 1 out to 2, then
    // (0, 1) already sees it there and pulls it back to 1.5.
    VerletSystem chain(3);
    for (float x : {0.0f, 1.0f, 2.0f}) chain.AddPoint(Vector4(x, 0, 0, 0));
    chain.AddDistanceConstraint(1, 2);
    chain.AddDistanceConstraint(0, 1);
    chain.PinPoint(0);
    chain.current[2].x = 4.0f;
    chain.RelaxConstraints();
    EXPECT_FLOAT_EQ(chain.current[1].x, 1.5f);
    EXPECT_FLOAT_EQ(chain.current[2].x, 3.0f);

    // Coincident points (length 0) divide by 0.01 instead of 0 and stay put.
    VerletSystem same(2);
    same.AddPoint(Vector4(1, 1, 1, 0));
    same.AddPoint(Vector4(1, 1, 1, 0));
    same.AddDistanceConstraint(0, 1);
    same.constraints[0].restLength = 0.5f;
    same.RelaxConstraints();
    EXPECT_EQ(same.current[0], Vector4(1, 1, 1, 1));
    EXPECT_EQ(same.current[1], Vector4(1, 1, 1, 1));
}

TEST(VerletSystem, JitterDrawsThreeNumbersPerFreePoint) {
    VerletSystem v(2);
    v.SetDamping(0.0f);
    v.AddPoint(Vector4(0, 0, 0, 0));
    v.AddPoint(Vector4(5, 5, 5, 0));
    v.PinPoint(1);
    v.SetJitter(0.5f);

    srandom(1234);
    v.Integrate(0.1f);
    srandom(1234);
    const double scale = 1.0 / 2147483648.0;
    float dz = 0.5f * static_cast<float>(2.0 * (random() * scale) - 1.0);
    float dy = 0.5f * static_cast<float>(2.0 * (random() * scale) - 1.0);
    float dx = 0.5f * static_cast<float>(2.0 * (random() * scale) - 1.0);
    long next = random();
    EXPECT_TRUE(Near3(v.current[0], Vector4(dx, dy, dz, 0), 0.0f)) << "z, y, x in draw order";
    EXPECT_EQ(v.current[1], Vector4(5, 5, 5, 0)) << "pinned points get no jitter";

    // Jitter below 2^-19 draws nothing.
    srandom(1234);
    random();
    random();
    random();
    v.SetJitter(1e-6f);
    v.Integrate(0.1f);
    EXPECT_EQ(random(), next);
}

}  // namespace
