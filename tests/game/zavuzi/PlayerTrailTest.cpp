// The player trail: the cloth laid out in rows under pins between its two
// anchors, the anchors' fall-back to the model node, the flutter that
// spares the pins, the fade, and the player's side (the mode ladder drives
// the fade while an animation plays).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <utility>

#include "engine/core/ByteOrder.h"
#include "engine/math/Vector3Ops.h"
#include "engine/math/VerletPoints.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/PlayerTrail.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/game/zavuzi/PlayerTestKit.h"
#include "tests/game/zavuzi/PlayerTrailTestKit.h"

namespace {

std::deque<int32_t> g_draws;
int g_drawsTaken = 0;

// Hands out the queued draws in order and 0 once they run out. A call on an empty queue is still
// counted, so a draw too many shows in g_drawsTaken even though its value looks harmless.
int32_t ScriptedRand() {
    ++g_drawsTaken;
    int32_t r = g_draws.empty() ? 0 : g_draws.front();
    if (!g_draws.empty()) g_draws.pop_front();
    return r;
}

bool Near3(const Vector4& a, const Vector4& b, float tolerance = 1e-5f) { return Distance3(a, b) <= tolerance; }

// Node at (3, 2, -1); bone 0 one up from it, bone 1 one up from bone 0.
// Anchor A: bone 1 + (0.5, 0, 0.25) = (3.5, 4, -0.75); anchor B: bone 0 +
// (0, -0.5, 0) = (3, 2.5, -1).
const Vector4 kAnchorA(3.5f, 4.0f, -0.75f, 0.0f);
const Vector4 kAnchorB(3.0f, 2.5f, -1.0f, 0.0f);

// Puts the node off the origin and each anchor on a different bone with its own offset, so a
// skipped transform or swapped anchors give a point that no test expects.
class PlayerTrailTest : public SceneModelTest {
protected:
    void SetUp() override {
        SceneModelTest::SetUp();
        g_draws.clear();
        g_drawsTaken = 0;
        m_previousSource = SetGameRandomSource(ScriptedRand);
        m_node = new SceneModelNode("runner", NewInstance(1, 2));
        SceneSkeleton* skeleton = new SceneSkeleton("rig", 2);
        skeleton->AddBone(MoveBy(0.0f, 1.0f, 0.0f), kSceneBoneNoParent);
        skeleton->AddBone(MoveBy(0.0f, 1.0f, 0.0f), 0);
        m_node->SetSkeleton(skeleton);
        // Drops the reference the creation gave, since from here on the tests reach the skeleton
        // only through the node.
        skeleton->Release();
        m_node->SetLocalMatrix(Translation(3.0f, 2.0f, -1.0f));
        m_anchors = TrailAnchors(1, 0, Vector4(0.5f, 0.0f, 0.25f, 0.0f), Vector4(0.0f, -0.5f, 0.0f, 0.0f));
    }
    void TearDown() override {
        m_node->Release();
        // The source is set for the whole game code, so it must go back or later tests would draw
        // from this script.
        SetGameRandomSource(m_previousSource);
        SceneModelTest::TearDown();
    }

    // Where column 0 of a row belongs: row 0 at anchor B, row 4 at anchor A, the others evenly
    // between. Row 2 has t = 0.5 and gives (3.25, 3.25, -0.875).
    static Vector4 RowPin(int row) {
        const float t = static_cast<float>(row) / 4.0f;
        return Add3(Scale3(kAnchorB, 1.0f - t), Scale3(kAnchorA, t));
    }

    GameRandomSource m_previousSource = nullptr;
    SceneModelNode* m_node = nullptr;
    TrailAnchorBlock m_anchors;
};

}  // namespace

TEST_F(PlayerTrailTest, TheClothHangsInRowsFromAnchorBToAnchorAWithRowAndColumnConstraints) {
    PlayerTrail trail;
    trail.Init(m_anchors.bytes);
    const VerletSystem* cloth = trail.GetSimulation();
    ASSERT_NE(cloth, nullptr);
    ASSERT_EQ(cloth->count, kTrailPointCount);
    EXPECT_EQ(cloth->gravity, Vector4(0.0f, -0.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(cloth->damping, 0.05f);
    EXPECT_EQ(cloth->iterations, 4);

    // Laid out twice, the second time somewhere else: the old constraints go.
    trail.Reset(m_node);
    m_node->SetLocalMatrix(Translation(13.0f, 2.0f, -1.0f));
    trail.Reset(m_node);
    // Back to the fixture's place, because RowPin is worked out for the node at (3, 2, -1).
    // Constraints left from the earlier layouts would show up below as repeated pairs.
    m_node->SetLocalMatrix(Translation(3.0f, 2.0f, -1.0f));
    trail.Reset(m_node);

    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 20; ++column) {
            const int i = row * 20 + column;
            // Points are numbered row by row and trail off towards -x. Point 25 is row 1, column
            // 5: its pin is at x = 3.125, so the point lies 1.25 behind it at 1.875.
            const Vector4 expected = Sub3(RowPin(row), Vector4(0.25f * static_cast<float>(column), 0, 0, 0));
            EXPECT_TRUE(Near3(cloth->current[i], expected)) << "point " << i;
            EXPECT_EQ(cloth->current[i].w, column == 0 ? 0.0f : 1.0f) << "only column 0 is pinned, point " << i;
            EXPECT_EQ(cloth->previous[i], cloth->current[i]) << "no velocity after a reset, point " << i;
        }
    }

    // 19 along each row at the spacing, 20 between each row and the one
    // above at the rows' distance, no pair twice.
    const float rowGap = Distance3(kAnchorA, kAnchorB) / 4.0f;
    int along = 0;
    int across = 0;
    // Holds each pair as lower index first, so a constraint from 5 to 4 counts as the same as one
    // from 4 to 5.
    std::set<std::pair<int, int>> pairs;
    for (const VerletConstraint& c : cloth->constraints) {
        const int lo = c.a < c.b ? c.a : c.b;
        const int hi = c.a < c.b ? c.b : c.a;
        EXPECT_TRUE(pairs.insert({lo, hi}).second) << lo << "-" << hi << " twice";
        // Consecutive numbers are neighbours only inside a row: 19 ends row 0 and 20 starts row 1,
        // so a 19-20 tie fails the modulo test and is reported as a stray one.
        if (hi == lo + 1 && hi % 20 != 0) {
            ++along;
            EXPECT_NEAR(c.restLength, 0.25f, 1e-5f);
        } else if (hi == lo + 20) {
            ++across;
            EXPECT_NEAR(c.restLength, rowGap, 1e-5f);
        } else {
            ADD_FAILURE() << "constraint " << lo << "-" << hi << " ties no neighbours";
        }
    }
    EXPECT_EQ(along, 5 * 19);
    EXPECT_EQ(across, 4 * 20);
}

TEST_F(PlayerTrailTest, AnAnchorOnABoneTheModelLacksHangsFromTheNode) {
    struct Case {
        const char* what;
        bool skeleton;
        uint32_t bone;
        Vector4 expected;  // with offset (0.5, -1, 2) and the node at (7, 1, 0)
    };
    // Heights tell the cases apart: the node is at 1 and the offset takes 1 off, so the node gives
    // y = 0, bone 0 gives 1 and bone 1 gives 2. With two bones, index 2 is the first one past the
    // end, and 0xFFFFFFFF would pass a signed comparison as -1. The case without a skeleton must
    // stay last, as the loop takes the skeleton off and never puts it back.
    const Case cases[] = {
        {"bone 1", true, 1, Vector4(7.5f, 2.0f, 2.0f, 0)},
        {"bone 0", true, 0, Vector4(7.5f, 1.0f, 2.0f, 0)},
        {"the bone count", true, 2, Vector4(7.5f, 0.0f, 2.0f, 0)},
        {"the largest index", true, 0xFFFFFFFFu, Vector4(7.5f, 0.0f, 2.0f, 0)},
        {"no skeleton", false, 0, Vector4(7.5f, 0.0f, 2.0f, 0)},
    };
    for (const Case& c : cases) {
        if (!c.skeleton) m_node->SetSkeleton(nullptr);
        // Moved just before: the world transform must be brought up to date first.
        m_node->SetLocalMatrix(Translation(7.0f, 1.0f, 0.0f));
        const Vector4 point = PlayerTrail::GetAnchorPoint(m_node, c.bone, Vector4(0.5f, -1.0f, 2.0f, 0.0f));
        EXPECT_TRUE(Near3(point, c.expected)) << c.what << ": " << point.x << ", " << point.y << ", " << point.z;
        m_node->SetLocalMatrix(Translation(0.0f, 0.0f, 0.0f));
    }
}

// Runs each point with a low, a middle and a high draw, on a new trail each time so that no push
// carries over. An update draws the point first and then one value for each axis, but a pin ends
// the drawing after the first.
TEST_F(PlayerTrailTest, TheFlutterPushesOneFreePointAndNeverAPin) {
    // With dt 0 a cloth at rest stays put: only the flutter moves anything.
    constexpr int32_t kHalf = 1 << 30;  // u = 0.5: no push
    constexpr int32_t kTop = 0x7FFFFFFF;
    for (int k = 0; k < kTrailPointCount; ++k) {
        for (int32_t u : {0, kHalf, kTop}) {
            PlayerTrail trail;
            trail.Init(m_anchors.bytes);
            trail.Reset(m_node);
            const VerletSystem* cloth = trail.GetSimulation();
            Vector4 before[kTrailPointCount];
            std::memcpy(before, cloth->current, sizeof before);
            // The point drawn is the draw modulo the point count.
            g_draws = {1000 + k, u, u, u};
            g_drawsTaken = 0;
            trail.Update(m_node, 0.0f);

            for (int row = 0; row < 5; ++row)
                EXPECT_TRUE(Near3(cloth->current[row * 20], RowPin(row))) << "pin of row " << row << ", k " << k;
            const bool pinned = k % 20 == 0;
            EXPECT_EQ(g_drawsTaken, pinned ? 1 : 4) << "k " << k;
            int moved = 0;
            // Counts the points that left their place by more than the tolerance; a pinned pick or
            // a middle draw must leave this at 0 for the whole cloth, neighbours included.
            for (int i = 0; i < kTrailPointCount; ++i) moved += Near3(cloth->current[i], before[i]) ? 0 : 1;
            if (pinned || u == kHalf) {
                EXPECT_EQ(moved, 0) << "k " << k << ", u draw " << u;
                continue;
            }
            // Each axis pushed by -0.05 at u = 0, by +0.05 as u nears 1; the
            // relaxation takes back only part of it.
            const float dz = cloth->current[k].z - before[k].z;
            EXPECT_GT(Distance3(cloth->current[k], before[k]), 0.01f) << "k " << k;
            EXPECT_TRUE(u == 0 ? dz < -0.01f : dz > 0.01f) << "k " << k << ", dz " << dz;
        }
    }
}

// Reset and Update must both cope with a trail that has no simulation yet. The alpha still reaches
// 8 after Reset, so this plain reset leaves the trail enabled, unlike ResetFaded.
TEST_F(PlayerTrailTest, WithoutASimulationOrANodeOnlyTheFadeRuns) {
    PlayerTrail trail;
    trail.SetEnabled(true, false);
    trail.Reset(m_node);
    trail.Update(m_node, 1.0f / 60.0f);
    EXPECT_EQ(trail.GetAlpha(), 8);
    trail.Init(m_anchors.bytes);
    trail.Update(nullptr, 1.0f / 60.0f);
    EXPECT_EQ(trail.GetAlpha(), 16);
    EXPECT_EQ(g_drawsTaken, 0);
    trail.Release();
    EXPECT_EQ(trail.GetSimulation(), nullptr);
}

TEST(PlayerTrailFade, EightPerUpdateTowardsTheEndTheStateAsks) {
    struct Case {
        const char* what;
        int resetLimit;  // -1: as constructed
        bool startShown;
        bool enabled;
        int updates;
        int expected;
    };
    // Steps of 8 reach 192 in exactly 24 updates. The 255 of a trail never reset is no multiple of
    // 8: 31 updates give 248, and the 32nd has to stop at 255 instead of going on to 256.
    const Case cases[] = {
        {"in after a reset, one short", 192, false, true, 23, 184},
        {"in after a reset", 192, false, true, 24, 192},
        {"in after a reset, held", 192, false, true, 60, 192},
        {"in before any reset, one short", -1, false, true, 31, 248},
        {"in before any reset", -1, false, true, 32, 255},
        {"out from 192, one short", 192, true, false, 23, 8},
        {"out from 192", 192, true, false, 24, 0},
        {"out from 192, held", 192, true, false, 60, 0},
        {"hidden stays hidden", 192, false, false, 5, 0},
    };
    for (const Case& c : cases) {
        PlayerTrail trail;
        if (c.resetLimit >= 0) trail.ResetFaded(nullptr, c.resetLimit);
        EXPECT_FALSE(trail.IsEnabled()) << c.what;
        EXPECT_EQ(trail.GetAlpha(), 0) << c.what;
        if (c.startShown) {
            // Snaps to the limit first, so the fade out starts from full alpha without counting
            // any updates for the way in.
            trail.SetEnabled(true, true);
            EXPECT_EQ(trail.GetAlpha(), trail.GetMaxAlpha()) << c.what << ": snapped in";
        }
        trail.SetEnabled(c.enabled, false);
        for (int i = 0; i < c.updates; ++i) trail.Update(nullptr, 1.0f / 60.0f);
        EXPECT_EQ(trail.GetAlpha(), c.expected) << c.what;
    }

    // A snap goes all the way at once; a reset hides the trail again.
    PlayerTrail trail;
    trail.SetEnabled(true, true);
    EXPECT_EQ(trail.GetAlpha(), 255);
    trail.SetEnabled(false, true);
    EXPECT_EQ(trail.GetAlpha(), 0);
    trail.SetEnabled(true, true);
    trail.ResetFaded(nullptr, 192);
    EXPECT_FALSE(trail.IsEnabled());
    EXPECT_EQ(trail.GetAlpha(), 0);
    EXPECT_EQ(trail.GetMaxAlpha(), 192);
}

namespace {
using PlayerTrailSide = PlayerFixture;
}  // namespace

// Here the player decides: UpdateTrail asks for the trail at mode level 5 and drops it at 4, and
// the level reset has brought the limit down from 255 to 192. That makes both ways 24 updates
// long, and one more at the top must not overshoot.
TEST_F(PlayerTrailSide, TheTopModeFadesTheTrailInAndLeavingItFadesItOut) {
    Player player(0);
    LinkPlayer(&player);
    EXPECT_EQ(player.GetTrail().GetMaxAlpha(), 255);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    EXPECT_EQ(player.GetTrail().GetMaxAlpha(), 192);
    PlayerMode* mode = GetPlayerMode(0);

    mode->level = 5;
    for (int i = 0; i < 24; ++i) player.UpdateTrail(1.0f / 60.0f);
    EXPECT_EQ(player.GetTrail().GetAlpha(), 192);
    player.UpdateTrail(1.0f / 60.0f);
    EXPECT_EQ(player.GetTrail().GetAlpha(), 192);

    mode->level = 4;
    for (int i = 0; i < 23; ++i) player.UpdateTrail(1.0f / 60.0f);
    EXPECT_EQ(player.GetTrail().GetAlpha(), 8);
    player.UpdateTrail(1.0f / 60.0f);
    EXPECT_EQ(player.GetTrail().GetAlpha(), 0);

    // Without an animation the trail is still wanted but does not move on.
    mode->level = 5;
    player.ReleaseCharacter();
    // One update would have raised the alpha to 8 had the trail's own update run, so 0 with the
    // trail enabled shows that only the request got through.
    player.UpdateTrail(1.0f / 60.0f);
    EXPECT_TRUE(player.GetTrail().IsEnabled());
    EXPECT_EQ(player.GetTrail().GetAlpha(), 0);
}
