// The world-1 boss's curves and poses, and the ballistics its beats read,
// against numbers worked out by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "game/bosses/WatersBoss.h"
#include "game/bosses/WatersBossMotion.h"

namespace {

void ExpectQuaternion(const Quaternion& q, float x, float y, float z, float w, const char* what) {
    EXPECT_NEAR(q.x, x, 1e-4f) << what;
    EXPECT_NEAR(q.y, y, 1e-4f) << what;
    EXPECT_NEAR(q.z, z, 1e-4f) << what;
    EXPECT_NEAR(q.w, w, 1e-4f) << what;
}

}  // namespace

TEST(WatersBossMotionTest, TheSwimPoseKeepsItsSignAndTheBlendDoesNotTurnItToTheShorterArc) {
    EXPECT_NEAR(WatersSwimAngle() * 180.0f / kWatersPi, 156.8014f, 1e-3f);
    ExpectQuaternion(WatersSwimPose(), -0.0427286f, -0.9786454f, -0.0087704f, -0.2008745f, "swim pose");

    // The rise turns from a 10 degree tilt to the swim pose: w changes sign
    // on the way, where a shorter-arc blend would keep it positive.
    const Quaternion tilt = WatersProduct(WatersRotationY(0.0f), WatersRotationZ(WatersDegrees(-10.0f)));
    ExpectQuaternion(WatersBlend(tilt, WatersSwimPose(), 0.25f), -0.0144006f, -0.3298277f, -0.0910768f, 0.9395272f,
                     "a quarter");
    ExpectQuaternion(WatersBlend(tilt, WatersSwimPose(), 0.5f), -0.0337661f, -0.7733709f, -0.0758053f, 0.6284989f,
                     "half");
    // Opposite quaternions meet at zero: the guard keeps it zero, not a NaN.
    const Quaternion q(0.0f, 0.6f, 0.0f, 0.8f);
    const Quaternion opposite(0.0f, -0.6f, 0.0f, -0.8f);
    ExpectQuaternion(WatersBlend(q, opposite, 0.5f), 0.0f, 0.0f, 0.0f, 0.0f, "opposites");
}

TEST(WatersBossMotionTest, TheEaseIsFlatAtBothEndsAndHalfWayAtTheMiddle) {
    const struct {
        float p, e;
    } points[] = {{0.0f, 0.0f}, {0.25f, 0.1464466f}, {1.0f / 3.0f, 0.25f},
                  {0.5f, 0.5f}, {0.75f, 0.8535534f}, {1.0f, 1.0f}};
    for (const auto& point : points) EXPECT_NEAR(WatersEase(point.p), point.e, 1e-6f) << point.p;
}

TEST(WatersBossMotionTest, TheRailTrailLiesOnItsCircleAndPast4Point5DeepAtTheBodysX) {
    const struct {
        float z, x;
    } points[] = {
        {0.0f, 100.0f - 4.5f}, {2.25f, 100.0f - 3.8971143f}, {-2.25f, 100.0f - 3.8971143f}, {4.5f, 100.0f},
        {4.8f, 100.0f},  // no point of the circle this deep
        {6.0f, 100.0f},
    };
    for (const auto& point : points) {
        float x = WatersRailTrailX(100.0f, point.z);
        EXPECT_TRUE(std::isfinite(x)) << point.z;
        EXPECT_NEAR(x, point.x, 1e-4f) << point.z;
    }
}

TEST(WatersBossMotionTest, TheBallisticsGettersGiveTheLevelsThrownBeatsTheirFlight) {
    WatersBoss boss;
    boss.position = Vector4(40.0f, -11.0f, 6.0f, 0.0f);
    boss.launchHeight = -13.5f;
    Vector4 launch = GetWatersBossLaunchPoint(boss);
    EXPECT_EQ(launch, Vector4(40.0f, -10.0f, 0.0f, 0.0f));

    // t = 14 (or 12.5 low) / (4.26667 + 10.66667); vy = (14.222218 t^2 / 2 - 3) / t.
    const struct {
        bool low;
        float vy;
    } flights[] = {{false, 3.4666625f}, {true, 2.3683771f}};
    for (const auto& flight : flights) {
        Vector4 v = GetWatersBossLaunchVelocity(boss, flight.low);
        EXPECT_FLOAT_EQ(v.x, -4.26667f) << flight.low;
        EXPECT_NEAR(v.y, flight.vy, 1e-5f) << flight.low;
        EXPECT_EQ(v.z, 0.0f) << flight.low;
        EXPECT_EQ(v.w, 0.0f) << flight.low;
    }
    EXPECT_FLOAT_EQ(GetWatersBossBeatFallSpeed(), 14.222218f);
    EXPECT_EQ(GetWatersBossSurfaceHeight(), -11.0f);
    EXPECT_EQ(GetWatersBossSinkHeight(), -14.0f);
    EXPECT_EQ(GetWatersBossDropHeight(), -16.0f);
    EXPECT_EQ(GetWatersBossLaunchDepth(), 6.0f);

    SetWatersBossTargetOffset(boss, Vector4(44.0f, -9.0f, 6.0f, 1.0f));
    EXPECT_EQ(boss.shootOffset, Vector4(4.0f, 2.0f, 0.0f, 0.0f));
}
