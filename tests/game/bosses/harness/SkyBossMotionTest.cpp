// The Sky boss's motion against values worked out by hand: the entrance
// path and its heading, the rotation built from a frame, the hit's tilt and
// glide, and the defeated villain's bounces.

#include <cmath>

#include "engine/math/Quaternion.h"
#include "game/bosses/SkyBoss.h"
#include "game/sound/SoundId.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/bossharness/ScriptedRunner.h"
#include "tests/bossharness/SkyBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;

Vector4 Rotated(const Quaternion& q, const Vector4& v) {
    Vector4 out;
    q.Rotate(out, v);
    return out;
}

void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

Vector4 Normalised(float x, float y, float z) {
    float length = std::sqrt(x * x + y * y + z * z);
    return Vector4(x / length, y / length, z / length, 0.0f);
}

}  // namespace

// The path runs from point 0 to point 4 over the last four bars; t = (step -
// 89) / 90. Its tangents are half the neighbours' difference (one-sided at
// the ends): T0 = (-32, 0, 0), T1 = (-64, -4, 0), T2 = (-40, -6, -20).
TEST_F(BossHarnessTest, SkyEntranceFollowsThePathFromTheNinetyFirstStepFacingAlongIt) {
    BossHarness harness(kSkyBossKind);
    SkyBoss& boss = harness.GetBossAs<SkyBoss>();
    struct Expect {
        int step;  // the step just made
        Vector4 position;
        Vector4 heading;  // the body's x axis; zero: not checked
    } const expects[] = {
        {89, Vector4(0.0f, 0.0f, 0.0f, 0.0f), Vector4()},  // still for 1.5 s
        // t 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; the derivative
        // there is -1.5 (P0 - P1) - 0.25 (T0 + T1) = (-72, 1, 0).
        {134, Vector4(84.0f, 32.5f, 112.0f, 0.0f), Normalised(-72.0f, 1.0f, 0.0f)},
        {179, Vector4(48.0f, 32.0f, 112.0f, 0.0f), Normalised(-64.0f, -4.0f, 0.0f)},
        {269, Vector4(-16.0f, 24.0f, 112.0f, 0.0f), Normalised(-40.0f, -6.0f, -20.0f)},
        {449, Vector4(-48.0f, 12.0f, 32.0f, 0.0f), Vector4(-1.0f, 0.0f, 0.0f, 0.0f)},  // the last step faces -x
    };
    for (const Expect& e : expects) {
        StepTo(harness, e.step + 1);
        std::string what = "step " + std::to_string(e.step);
        ASSERT_EQ(boss.GetStateId(), kSkyEntrance) << what;
        ExpectNear(boss.position, e.position, 0.02f, what);
        EXPECT_EQ(boss.planePosition, boss.position) << what;
        EXPECT_EQ(boss.planeRotation, boss.rotation) << what;
        // The heading is the chord to the next step's point: near the tangent.
        if (e.heading.x != 0.0f) ExpectNear(Rotated(boss.rotation, Vector4(1, 0, 0, 0)), e.heading, 0.02f, what);
    }
    StepTo(harness, 451);
    EXPECT_EQ(boss.GetStateId(), kSkyTrailing) << "450 steps of entrance";

    // A step of no time faces -x wherever the body is on the path.
    BossHarness again(kSkyBossKind);
    StepTo(again, 200);
    again.GetBoss().Update(0.0f);
    ExpectNear(Rotated(again.GetBossAs<SkyBoss>().rotation, Vector4(1, 0, 0, 0)), Vector4(-1, 0, 0, 0), 1e-5f, "dt 0");
}

TEST_F(BossHarnessTest, SkyEntranceStepEventsPlayOnlyWithinItsFiveBars) {
    // At 160 BPM the entrance ends before steps 450 and 495; at 100 BPM its
    // five bars last 720 steps and both come: the fade down and the sound.
    BossHarness harness(kSkyBossKind);
    GetGameBeatClock()->SetTempo(100.0f, 4.0f);
    harness.GetBoss().Finish();  // the entrance again, timed on the slower clock
    int soundStep = -1;
    const std::string sound = std::to_string(SoundIdToEvent(SkyBoss::kEntranceSound)) + "@0.500";
    for (int step = 0; step < 720 && soundStep < 0; ++step) {
        std::string line;
        harness.Step(&line);
        if (step == 450) {
            EXPECT_EQ(harness.GetBossAs<SkyBoss>().GetLoop().GetEnvelope().to, 0.2f);
        }
        if (line.find("sounds " + sound) != std::string::npos) soundStep = step;
    }
    EXPECT_EQ(soundStep, 495);
}

TEST(SkyBossFrame, TheRotationTurnsXOntoTheDirectionAndYTowardsTheUpVectorAndIsNormalised) {
    const float half = std::sin(22.5f * kDegree);
    const float halfCos = std::cos(22.5f * kDegree);
    struct Case {
        Vector4 forward, up;
        Quaternion expected;
    } const cases[] = {
        {Vector4(2, 0, 0, 0), Vector4(0, 3, 0, 0), Quaternion(0, 0, 0, 1)},
        // U is not at a right angle: U' = (0, 1, 1) / sqrt 2, 45 degrees about x.
        {Vector4(1, 0, 0, 0), Vector4(0, 1, 1, 0), Quaternion(half, 0, 0, halfCos)},
        // Facing -x upright: half a turn about y.
        {Vector4(-1, 0, 0, 0), Vector4(0, 1, 0, 0), Quaternion(0, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        Quaternion q = SkyBossRotationFromFrame(c.forward, c.up);
        float sign = q.x * c.expected.x + q.y * c.expected.y + q.z * c.expected.z + q.w * c.expected.w < 0 ? -1 : 1;
        EXPECT_NEAR(sign * q.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(sign * q.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(sign * q.z, c.expected.z, 1e-5f);
        EXPECT_NEAR(sign * q.w, c.expected.w, 1e-5f);
    }
}

TEST(SkyBossCrash, TheVolumeFallsWithTheDistanceAheadAndIsFullCloseByOrBehind) {
    const struct {
        float distance, volume;
    } cases[] = {{4.0f, 0.5f}, {9.0f, 1.0f / 3.0f}, {1.0f, 1.0f},         {0.25f, 1.0f},
                 {0.0f, 1.0f}, {-3.0f, 1.0f},       {std::nanf(""), 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SkyBossCrashVolume(c.distance), c.volume) << c.distance;
}

// The dive's strike at step 740 (the body at 124.29, the runner at 131.912
// on the hit's first step) tilts the body in place, then glides it from 14
// behind that runner to 14 behind where the runner will be 4.5 s later.
TEST_F(BossHarnessTest, SkyHitTiltsInPlaceThenGlidesBackToTheTrailingPlace) {
    BossHarness harness(kSkyBossKind);
    SkyBoss& boss = harness.GetBossAs<SkyBoss>();
    BossScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(kSkyBossKind.defeatScript, &error)) << error;
    ASSERT_TRUE(harness.Run(script, kSkyFirstHitStep + 1, nullptr, &error)) << error;
    const Vector4 struckAt = boss.position;
    const float runnerX = harness.GetRunner().x;
    const float speed = ScriptedRunner::RunSpeed();
    struct Expect {
        int updates;  // of the hit state
        float angle;  // degrees about z, of the kept identity
    } const expects[] = {
        {1, -15.0f * 4.0f / 45.0f},
        {11, -15.0f * 4.0f * 11.0f / 45.0f},
        {22, -15.0f * (1.0f - 4.0f * (22.0f / 45.0f - 0.25f))},
        {30, -15.0f * (1.0f - 4.0f * (22.0f / 45.0f - 0.25f))},  // held past the half
        {46, 0.0f},                                              // restored on the 46th
    };
    for (const Expect& e : expects) {
        ASSERT_TRUE(harness.Run(script, kSkyFirstHitStep + e.updates - harness.GetStep(), nullptr, &error));
        std::string what = std::to_string(e.updates) + " updates";
        EXPECT_NEAR(boss.rotation.z, std::sin(e.angle * kDegree / 2.0f), 1e-5f) << what;
        EXPECT_NEAR(boss.rotation.w, std::cos(e.angle * kDegree / 2.0f), 1e-5f) << what;
        EXPECT_EQ(boss.planeRotation, boss.rotation) << what;
        if (e.updates < 46) {
            EXPECT_EQ(boss.position, struckAt) << what;
        }
    }
    // The glide: the 47th update is its first of 226.
    const float start = runnerX - 14.0f;
    const float end = runnerX + 4.5f * speed - 14.0f;
    for (int glide : {1, 100, 225}) {
        ASSERT_TRUE(harness.Run(script, kSkyFirstHitStep + 46 + glide - harness.GetStep(), nullptr, &error));
        EXPECT_NEAR(boss.position.x, start + (end - start) * glide / 225.0f, 0.05f) << glide;
        EXPECT_EQ(boss.position.y, SkyBoss::kCruiseHeight);
        EXPECT_EQ(boss.GetStateId(), kSkyTrailing);
    }
}

TEST_F(BossHarnessTest, SkyDefeatedBodyBouncesAtFourAndThePlaneLeavesAfterThreeSeconds) {
    BossHarness harness(kSkyBossKind);
    SkyBoss& boss = harness.GetBossAs<SkyBoss>();
    BossScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(kSkyBossKind.defeatScript, &error)) << error;
    ASSERT_TRUE(harness.Run(script, kSkyDefeatStep, nullptr, &error)) << error;
    const Vector4 planeAt = boss.planePosition;
    const float speed = ScriptedRunner::RunSpeed();
    const std::string crashes[] = {std::to_string(SoundIdToEvent(39)), std::to_string(SoundIdToEvent(40)),
                                   std::to_string(SoundIdToEvent(41)), std::to_string(SoundIdToEvent(42))};
    int bounces = 0;
    int sounded = 0;
    float lastY = 1e9f;
    float lastX = boss.position.x;
    for (int step = 0; step < 1200; ++step) {
        std::string line;
        harness.Step(&line);
        const Vector4& body = boss.position;
        ASSERT_GE(body.y, 4.0f) << step;
        EXPECT_NEAR(body.x - lastX, 2.0f * speed / 60.0f, 1e-3f) << step;
        lastX = body.x;
        bool crashed = false;
        for (const std::string& c : crashes)
            if (line.find(" " + c + "@") != std::string::npos) crashed = true;
        if (body.y == 4.0f && lastY != 4.0f) {
            ++bounces;
            float ahead = body.x - harness.GetRunner().x;
            EXPECT_EQ(crashed, ahead <= 12.0f) << step;
            if (crashed) {
                ++sounded;
                char volume[16];
                std::snprintf(volume, sizeof(volume), "@%.3f", ahead > 1.0f ? 1.0f / std::sqrt(ahead) : 1.0f);
                EXPECT_NE(line.find(volume), std::string::npos) << line;
            }
        } else {
            EXPECT_FALSE(crashed) << step;
        }
        lastY = body.y;
        // The plane waits 3 s, then flies off turned and tilted.
        if (step < 180) {
            EXPECT_EQ(boss.planePosition, planeAt) << step;
        } else if (step == 180) {
            Vector4 expected(planeAt.x + 2.0f * speed * 0.8365163f / 60.0f,
                             planeAt.y - 2.0f * speed * 0.2588190f / 60.0f,
                             planeAt.z + 2.0f * speed * 0.4829629f / 60.0f, 0.0f);
            ExpectNear(boss.planePosition, expected, 1e-4f, "the plane's first step away");
        }
    }
    EXPECT_GT(bounces, 20) << "as long as the level runs";
    EXPECT_EQ(sounded, 5);
    EXPECT_EQ(boss.GetStateId(), kSkyDefeated);
}
