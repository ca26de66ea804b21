// Rails from splines: where the samples go, which of them the chain keeps,
// and what becomes of paths too short for a rail.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "tests/support/CapturedLog.h"

namespace {

std::vector<b2Vec2> Sampled(const std::vector<b2Vec2>& knots) {
    PathSpline spline = MakeSpline(knots);
    DynArray<b2Vec2> vertices;
    SampleRailPath(spline, &vertices);
    return std::vector<b2Vec2>(vertices.begin(), vertices.end());
}

// Distance from p to the polyline.
float DistanceToChain(const std::vector<b2Vec2>& chain, const b2Vec2& p) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        b2Vec2 d = chain[i + 1] - chain[i];
        float t = std::max(0.0f, std::min(1.0f, b2Dot(p - chain[i], d) / d.LengthSquared()));
        best = std::min(best, b2Distance(p, chain[i] + t * d));
    }
    return best;
}

std::vector<b2Vec2> Arc(float radius, int knots) {
    std::vector<b2Vec2> points;
    for (int i = 0; i < knots; ++i) {
        float a = 0.5f * b2_pi * static_cast<float>(i) / static_cast<float>(knots - 1);
        points.push_back(b2Vec2(radius * std::sin(a), radius - radius * std::cos(a)));
    }
    return points;
}

}  // namespace

TEST(RailPath, CollinearSamplesMergeIntoOneEdge) {
    std::vector<b2Vec2> chain = Sampled({b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(20, 0)});
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_NEAR(chain[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(chain[1].x, 20.0f, 1e-5f);
}

// Knots much closer together than one unit of arc each get a sample, far
// more than the arc length alone would ask for; bending at each, they all stay.
TEST(RailPath, EveryKnotGetsASample) {
    std::vector<b2Vec2> knots;
    for (int i = 0; i <= 400; ++i) knots.push_back(b2Vec2(0.05f * static_cast<float>(i), (i % 2) * 0.05f));
    std::vector<b2Vec2> chain = Sampled(knots);
    ASSERT_EQ(chain.size(), knots.size());
    for (size_t i = 0; i < knots.size(); ++i) EXPECT_LT(b2Distance(chain[i], knots[i]), 1e-4f) << "knot " << i;
}

// A bend of the path keeps a vertex wherever it turns by more than about
// 2.4 degrees from one sample to the next; gentler bends are merged away
// while the chain stays close to the path.
TEST(RailPath, BendsKeepVerticesAndGentleCurvesMerge) {
    struct Case {
        float degrees;
        bool kept;
    } bends[] = {{1.5f, false}, {4.0f, true}, {30.0f, true}};
    for (const Case& c : bends) {
        float a = c.degrees * b2_pi / 180.0f;
        std::vector<b2Vec2> chain =
            Sampled({b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(10 + 10 * std::cos(a), 10 * std::sin(a))});
        EXPECT_EQ(chain.size() > 2, c.kept) << c.degrees << " degrees: " << chain.size() << " vertices";
    }

    // Radius 100: about 0.6 degrees per unit of arc, so most samples go.
    PathSpline gentle = MakeSpline(Arc(100.0f, 10));
    DynArray<b2Vec2> chain;
    SampleRailPath(gentle, &chain);
    std::vector<b2Vec2> vertices(chain.begin(), chain.end());
    EXPECT_GT(vertices.size(), 5u);
    EXPECT_LT(vertices.size(), 40u) << "a 157-unit arc sampled every unit";
    for (float t = 0.0f; t <= 9.0f; t += 0.05f) {
        Vector4 p = gentle.Evaluate(t);
        EXPECT_LT(DistanceToChain(vertices, b2Vec2(p.x, p.y)), 0.1f) << "t " << t;
    }

    // Radius 3: about 19 degrees per unit, so every sample stays.
    std::vector<b2Vec2> tight = Sampled(Arc(3.0f, 7));
    EXPECT_GT(tight.size(), 5u);
    for (size_t i = 0; i + 1 < tight.size(); ++i) EXPECT_LT(b2Distance(tight[i], tight[i + 1]), 1.01f) << i;
}

// Samples within 0.005 of the one kept before them are dropped: no edge is
// shorter, and the rail body is built without Box2D objecting.
TEST_F(PhysicsTest, NearSamplesAreDropped) {
    std::vector<b2Vec2> knots = {b2Vec2(0, 0),           b2Vec2(0.002f, 0.003f), b2Vec2(2, 0),
                                 b2Vec2(2.001f, 0.004f), b2Vec2(4, 1),           b2Vec2(4.003f, 1)};
    PathSpline path = MakeSpline(knots);
    DynArray<b2Vec2> samples;
    SampleRailPath(path, &samples);
    ASSERT_GE(samples.Num(), 2);
    for (int i = 0; i + 1 < samples.Num(); ++i) EXPECT_GE(b2Distance(samples[i], samples[i + 1]), 0.005f) << i;

    PhysicsUserData railData{kPhysicsRail, &path};
    b2Body* rail = m_physics->CreateSplineChain(&path, &railData);
    ASSERT_NE(rail, nullptr);
    DynArray<b2Vec2> vertices;
    GetRailVertices(rail, &vertices);
    ASSERT_EQ(vertices.Num(), samples.Num());
    for (int i = 0; i < samples.Num(); ++i) {
        EXPECT_EQ(vertices[i].x, samples[i].x) << i;
        EXPECT_EQ(vertices[i].y, samples[i].y) << i;
    }
    ScriptedPlayer player(0);
    player.position = b2Vec2(2.0f, -0.5f);
    player.CreateBodies(m_physics);
    m_physics->Step(1.0f / 60.0f);
    EXPECT_TRUE(player.railContact);
}

// A path that gives fewer than two vertices gets no rail body and one log line.
TEST_F(PhysicsTest, RailOfFewerThanTwoVerticesIsLeftOut) {
    CapturedLog log;
    PathSpline empty;
    PathSpline single = MakeSpline({b2Vec2(1, 1)});
    PathSpline tooShort = MakeSpline({b2Vec2(1, 1), b2Vec2(1.003f, 1)});
    struct Case {
        const Spline* spline;
        const char* line;
    } cases[] = {
        {&empty, "physics: rail of 1 vertices left out"},
        {&single, "physics: rail of 1 vertices left out"},
        {&tooShort, "physics: rail of 1 vertices left out"},
        {nullptr, "physics: rail of 0 vertices left out"},
    };
    PhysicsUserData railData{kPhysicsRail, nullptr};
    for (const Case& c : cases) {
        log.Lines().clear();
        EXPECT_EQ(m_physics->CreateSplineChain(c.spline, &railData), nullptr);
        EXPECT_EQ(log.Text(), std::string(c.line) + "\n");
    }
    EXPECT_EQ(m_physics->world->GetBodyCount(), 0);
}
