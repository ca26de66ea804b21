// The spiral level: the path it makes from the tuning, how the path is
// sampled (whole steps, between steps, outside it), what the beats' queries
// answer with and without a started spiral, how the view transform follows
// the leading player and when it goes back to the identity, and which
// environment scenery it moves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneNode.h"
#include "game/bosses/StandInBoss.h"
#include "game/levels/SpiralPath.h"
#include "game/levels/SpiralQueries.h"
#include "game/levels/play/SpiralChallenge.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/levels/play/ChallengeTestSupport.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

constexpr float kPi = 3.1415927f;

// Only x can change: the tests move the runner along the straight run by setting it. The rest are
// fixed answers and empty setters that the interface demands.
class Runner : public PhysicsPlayer {
public:
    int GetIndex() const override { return 0; }
    int GetActState() const override { return kActStateIdle; }
    b2Vec2 GetPosition2D() const override { return b2Vec2(x, 0.0f); }
    b2Vec2 GetVelocity() const override { return b2Vec2(0.0f, 0.0f); }
    b2Vec2 GetAcceleration() const override { return b2Vec2(0.0f, 0.0f); }
    float GetGravityScale() const override { return 1.0f; }
    void GetAnimBounds(float out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0.0f; }
    bool IsHit() const override { return false; }
    bool IsRespawnIssued() const override { return false; }
    void SetHit(bool) override {}
    void SetBonkFlag(PlayerBonkFlag) override {}
    void SetGrounded(bool) override {}
    void SetRailContact(void*) override {}
    void SetBounce(int, BeatFace*) override {}
    void SetFan(float, int, BeatFace*) override {}

    float x = 0.0f;
};

// With radius 42 around a centre at z = 42, the first point falls on the origin. The queries test
// compares a started SpiralChallenge with this path, so the numbers must agree with the tuning's
// defaults.
DynArray<SpiralPathPoint> DefaultPath() {
    DynArray<SpiralPathPoint> path;
    GenerateSpiralPath(path, 42.0f, 7.0f, Vector4(0.0f, 0.0f, 42.0f, 0.0f));
    return path;
}

bool IsIdentity(const Matrix4& m) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - Matrix4::Identity.m[i]) > 1e-6f) return false;
    return true;
}

// Multiplies as for a column-major matrix, with the translation in m[12] to m[14] and p taken as a
// point: its own w is ignored and the result's w is 0.
Vector4 Apply(const Matrix4& m, const Vector4& p) {
    return Vector4(m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                   m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
                   m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14], 0.0f);
}

class SpiralTest : public testing::Test {
protected:
    void SetUp() override {
        m_tuning = std::make_unique<TuningSnapshot>();
        SetPlayer(0, &m_runner);
        ActivatePlayer(0);
    }
    // The slot points at m_runner, so it is emptied before the fixture and its runner are
    // destroyed.
    void TearDown() override {
        DeactivatePlayer(0);
        SetPlayer(0, nullptr);
        m_tuning.reset();
    }

    Runner m_runner;
    std::unique_ptr<TuningSnapshot> m_tuning;
};

}  // namespace

TEST(SpiralPathTest, ThePathStartsAtTheFullRadiusAndWindsInwardsLinearlyInAngle) {
    DynArray<SpiralPathPoint> path = DefaultPath();
    ASSERT_GT(path.Num(), 100);
    const SpiralPathPoint& first = path[0];
    EXPECT_EQ(first.distance, 0.0f);
    EXPECT_EQ(first.angle, 0.0f);
    EXPECT_EQ(first.radius, 42.0f);
    EXPECT_FLOAT_EQ(first.x, 0.0f);
    EXPECT_FLOAT_EQ(first.y, 0.0f);
    EXPECT_FLOAT_EQ(first.z, 0.0f);
    // Seven loops of 2 pi each, about 43.98 radians. The radius falls in a straight line from 42
    // at angle 0 to 0 here, so half way round it is 21.
    const float total = 14.0f * kPi;
    for (int i = 1; i < path.Num(); ++i) {
        const SpiralPathPoint& p = path[i];
        ASSERT_GT(p.angle, path[i - 1].angle) << i;
        // An exact comparison: the distance has to be the index times the step. Adding the step up
        // point by point would gather rounding errors and fail.
        EXPECT_EQ(p.distance, static_cast<float>(i) * kSpiralStep) << i;
        EXPECT_NEAR(p.radius, (1.0f - p.angle / total) * 42.0f, 1e-3f) << i;
        // The spiral lies in the x-z plane, so the distance is measured from its centre at x = 0,
        // z = 42.
        EXPECT_NEAR(std::hypot(p.x, p.z - 42.0f), p.radius, 1e-3f) << i;
        EXPECT_EQ(p.spare, 0u);
    }
    // The path stops short of the angle at which the radius would reach zero.
    EXPECT_LT(path[path.Num() - 1].angle, total);
    // The first steps lie about one step apart along the curve.
    EXPECT_NEAR(std::hypot(path[1].x - path[0].x, path[1].z - path[0].z), kSpiralStep, 0.02f);

    // No loops, no path; a radius that would never end the path is cut.
    GenerateSpiralPath(path, 42.0f, 0.0f, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    // The path still held the default points before this call, so the generator must also clear
    // what it is given.
    EXPECT_EQ(path.Num(), 0);
    GenerateSpiralPath(path, 1e9f, 7.0f, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(path.Num(), kSpiralMaxPoints);
}

TEST(SpiralPathTest, SamplingTakesWholeStepsAsTheyAreAndInterpolatesBetween) {
    DynArray<SpiralPathPoint> path = DefaultPath();
    const SpiralPathPoint& p3 = path[3];
    const SpiralPathPoint& p4 = path[4];
    const SpiralPathPoint& last = path[path.Num() - 1];
    // Distances before the start give the first point, and those past the end give the last. NaN
    // also has to end at the last point. At 3.5 steps the answer is the plain mean of points 3 and
    // 4.
    const struct {
        float distance;
        SpiralPathPoint expected;
    } cases[] = {
        {3.0f * kSpiralStep, p3},
        {3.5f * kSpiralStep,
         {(p3.distance + p4.distance) / 2, (p3.angle + p4.angle) / 2, (p3.radius + p4.radius) / 2, (p3.x + p4.x) / 2,
          (p3.y + p4.y) / 2, (p3.z + p4.z) / 2, 0u}},
        {-2.0f, path[0]},
        {last.distance + 0.05f, last},
        {1e9f, last},
        {std::numeric_limits<float>::quiet_NaN(), last},
    };
    for (const auto& c : cases) {
        const SpiralPathPoint got = SampleSpiralPath(path, c.distance);
        EXPECT_NEAR(got.angle, c.expected.angle, 1e-5f) << c.distance;
        EXPECT_NEAR(got.radius, c.expected.radius, 1e-4f) << c.distance;
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.distance;
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.distance;
    }
    // An empty path has no end point to fall back on, so the sample comes out as zeros.
    DynArray<SpiralPathPoint> empty;
    EXPECT_EQ(SampleSpiralPath(empty, 1.0f).radius, 0.0f);
}

TEST_F(SpiralTest, QueriesAnswerTheStartedSpiralAndTheFallbackOutsideIt) {
    // x is the distance along the straight run and y the height above it; the query adds that
    // height to the path point, hence the + 2 below.
    const Vector4 at(3.0f * kSpiralStep, 2.0f, 0.0f, 0.0f);
    EXPECT_EQ(GetSpiralPoint(at), Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetSpiralAngle(5.0f), 0.0f);
    EXPECT_TRUE(IsIdentity(GetSpiralTransform()));
    EXPECT_EQ(GetSpiralCentre(), Vector4(0.0f, 0.0f, 42.0f, 0.0f));

    // On the heap so that the last part can delete it while it is started. The same object is
    // started twice, which also shows that End leaves it fit for another Start.
    auto* spiral = new SpiralChallenge(4, 19, nullptr);
    spiral->Start();
    ASSERT_EQ(GetCurrentSpiralChallenge(), spiral);
    const SpiralPathPoint p3 = DefaultPath()[3];
    const Vector4 point = GetSpiralPoint(at);
    EXPECT_NEAR(point.x, p3.x, 1e-4f);
    EXPECT_NEAR(point.y, p3.y + 2.0f, 1e-4f);
    EXPECT_NEAR(point.z, p3.z, 1e-4f);
    EXPECT_NEAR(GetSpiralAngle(3.0f * kSpiralStep), p3.angle, 1e-5f);
    Matrix4 moved = Matrix4::Identity;
    moved.m[12] = 1.5f;
    spiral->SetTransform(moved);
    EXPECT_EQ(GetSpiralTransform().m[12], 1.5f);

    spiral->End();
    EXPECT_EQ(GetCurrentSpiralChallenge(), nullptr);
    // End drops the shared path although the object itself still lives, so the queries fall back
    // to their unstarted answers.
    EXPECT_EQ(GetSpiralPath().Num(), 0);
    EXPECT_EQ(GetSpiralAngle(5.0f), 0.0f);

    // Deleted without its End, it is not left current.
    spiral->Start();
    delete spiral;
    EXPECT_EQ(GetCurrentSpiralChallenge(), nullptr);
    EXPECT_EQ(GetSpiralPoint(at), Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(SpiralTest, TheViewUnrollsThePathUnderTheLeaderAndResetsWhenTheLevelStartsOver) {
    SpiralChallenge spiral(4, 19, nullptr);
    spiral.Start();
    m_runner.x = 20.0f;
    spiral.Step(1.0f / 60.0f);
    // A copy, kept to compare with the live transform after later steps.
    const Matrix4 view = GetSpiralTransform();
    ASSERT_FALSE(IsIdentity(view));
    // With the last row's ends at 0 and 1, the view can turn and shift but brings in no
    // perspective along x.
    EXPECT_EQ(view.m[3], 0.0f);
    EXPECT_EQ(view.m[15], 1.0f);
    // The spiral point under the runner comes out on the straight run.
    const Vector4 onRun = Apply(view, GetSpiralPoint(Vector4(20.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(onRun.x, 20.0f, 1e-3f);
    EXPECT_NEAR(onRun.y, 0.0f, 1e-3f);
    EXPECT_NEAR(onRun.z, 0.0f, 1e-3f);

    // Kept near the centre (radius 1 or less) and without an active player.
    const DynArray<SpiralPathPoint>& path = GetSpiralPath();
    m_runner.x = path[path.Num() - 1].distance;
    spiral.Step(1.0f / 60.0f);
    // Compared byte for byte: the old view must be left alone, not worked out again to something
    // close.
    EXPECT_EQ(std::memcmp(&view, &spiral.GetTransform(), sizeof view), 0);
    // Distance 30 lies well within the path and would give a new view, so an unchanged one can
    // only come from the missing active player.
    m_runner.x = 30.0f;
    DeactivatePlayer(0);
    spiral.Step(1.0f / 60.0f);
    EXPECT_EQ(std::memcmp(&view, &spiral.GetTransform(), sizeof view), 0);
    ActivatePlayer(0);
    m_runner.x = 0.0f;
    spiral.Step(1.0f / 60.0f);
    EXPECT_TRUE(IsIdentity(GetSpiralTransform())) << "not positive";

    // A restart keeps the view only at a boss checkpoint; without a boss there is none.
    const float position[4] = {20.0f, 0.0f, 0.0f, 1.0f};
    auto* boss = new StandInBoss(4);
    spiral.SetBoss(boss);
    // The pass with the checkpoint must come first, since the other one takes the boss away for
    // good. The view is set again in each pass because Restart may have cleared it.
    for (bool checkpoint : {true, false}) {
        if (checkpoint) boss->SaveCheckpoint();
        if (!checkpoint) spiral.SetBoss(nullptr);
        spiral.SetTransform(view);
        spiral.Restart(position);
        EXPECT_EQ(IsIdentity(GetSpiralTransform()), !checkpoint) << checkpoint;
    }
    spiral.SetTransform(view);
    spiral.Finish();
    EXPECT_TRUE(IsIdentity(GetSpiralTransform()));
    spiral.End();
}

class SpiralSceneryTest : public ChallengeLevelTest {};

TEST_F(SpiralSceneryTest, TheSceneryLeavesOutSpecNamesInTheirTwoSpellingsAndKeepsItsBaseMatrix) {
    Open({});
    EnvironmentLibraryDef def;
    // The second argument is the parent's index, counted from 0 in this list: nodes 2 to 5 hang
    // under "far" (1), and nodes 7 and 8 under "near" (6).
    def.scene.nodes = {PlainNode("top", -1),     PlainNode("far", 0),     PlainNode("Spec1", 1),
                       PlainNode("specular", 1), PlainNode("SPECIAL", 1), PlainNode("rock", 1),
                       PlainNode("near", 0),     PlainNode("Specks", 6),  PlainNode("tree", 6)};
    EnvironmentEntryDef far;
    far.world = 4;
    far.level = 19;
    far.node = 1;
    // Same world and level but another variant, so the scenery has to be gathered from both
    // entries.
    EnvironmentEntryDef near = far;
    near.variant = 1;
    near.node = 6;
    def.entries = {far, near};
    InstallEnvironment(def);

    SpiralChallenge spiral(4, 19, nullptr);
    spiral.Setup();
    std::vector<std::string> names;
    for (SceneNode* node : GetSpiralScenery()) names.push_back(node->GetName());
    // Names that begin with "Spec" or "spec" are dropped, while "SPECIAL" stays, so the match
    // minds its case beyond those two spellings. The entries' own nodes are not listed, only what
    // hangs under them.
    EXPECT_EQ(names, (std::vector<std::string>{"SPECIAL", "rock", "tree"}));

    // B x V from the node's first matrix, not compounded frame after frame.
    spiral.Start();
    Matrix4 view = Matrix4::Identity;
    view.m[12] = 3.0f;
    spiral.SetTransform(view);
    SceneNode* special = GetSpiralScenery()[0];
    // Two frames are needed to tell the cases apart: working from the stored base gives 3 both
    // times, while building on the last frame's matrix would give 6 in the second.
    for (int frame = 0; frame < 2; ++frame) {
        spiral.RenderLevelScene(nullptr);
        EXPECT_FLOAT_EQ(special->GetLocalMatrix().m[12], 3.0f) << frame;
    }
    spiral.End();
    EXPECT_EQ(GetSpiralScenery().Num(), 0);
}
