/*
 * Checks Hermite path splines: evaluation, tangents, arc-length walks, closest-point search and
 * side offsets, then the variants built from handles, keyed by a scalar, or carrying an
 * orientation per point. The integer part of the parameter t picks a segment and the fraction a
 * place inside it, so three points span t from 0 to 2. Small builders supply straight paths whose
 * speed is constant, which turns expected lengths and parameters into simple arithmetic.
 * Degenerate input such as empty splines, zero tangents, NaN parameters and equal keys has to give
 * defined results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

#include "MathTestUtil.h"
#include "engine/math/KeyedSpline.h"
#include "engine/math/OrientedSpline.h"
#include "engine/math/Spline.h"
#include "engine/math/TwoPointSpline.h"

namespace {

// A spline whose points and tangents are appended as given.
PathSpline MakePath(std::initializer_list<Vector4> points, std::initializer_list<Vector4> tangents) {
    // Points and tangents are filled independently and their counts are not compared, so a caller
    // can build uneven arrays. Only Evaluate and its relatives decide what a missing tangent
    // means.
    PathSpline s;
    for (const Vector4& p : points) s.points.Append(p);
    for (const Vector4& t : tangents) s.tangents.Append(t);
    return s;
}

// From (0, 0, 0) to (length, 0, 0) at constant speed: position = (length·t, 0, 0).
PathSpline StraightLine(float length) {
    // A Hermite segment whose two tangents both equal the chord reduces to linear interpolation,
    // which is what makes the speed constant.
    return MakePath({Vector4(0, 0, 0, 0), Vector4(length, 0, 0, 0)},
                    {Vector4(length, 0, 0, 0), Vector4(length, 0, 0, 0)});
}

// Three points along x at 0, 10 and 20, moving at speed 10 throughout.
PathSpline ThreeStraight() {
    // Neighbouring points are 10 apart and the tangents match that chord, so t = x / 10 everywhere
    // on the path, joints included.
    return MakePath({Vector4(0, 0, 0, 0), Vector4(10, 0, 0, 0), Vector4(20, 0, 0, 0)},
                    {Vector4(10, 0, 0, 0), Vector4(10, 0, 0, 0), Vector4(10, 0, 0, 0)});
}

// The points carry w = 7 while the results must have w = 0, so a blend that included w would be
// caught.
TEST(Spline, HermiteEvaluationAndTangents) {
    PathSpline curve =
        MakePath({Vector4(0, 0, 0, 7), Vector4(4, 2, 0, 7)}, {Vector4(1, 3, 0, 0), Vector4(2, -1, 1, 0)});
    struct Case {
        float t;
        Vector4 position;
        Vector4 tangent;
    } cases[] = {
        {0.0f, Vector4(0, 0, 0, 0), Vector4(1, 3, 0, 0)},
        {1.0f, Vector4(4, 2, 0, 0), Vector4(2, -1, 1, 0)},
        // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; tangent weights
        // -1.5 (chord), -0.25, -0.25.
        {0.5f, Vector4(2 + 0.125f - 0.25f, 1 + 0.375f + 0.125f, -0.125f, 0), Vector4(6 - 0.75f, 3 - 0.5f, -0.25f, 0)},
    };
    for (const Case& c : cases) {
        // At t = 0.5 the x position is 0.5 · 4 + 0.125 · 1 - 0.125 · 2 = 1.875, and the x tangent
        // is 1.5 · 4 - 0.25 · 1 - 0.25 · 2 = 5.25.
        Vector4 p = curve.Evaluate(c.t);
        EXPECT_TRUE(Near3(p, c.position, 1e-6f)) << "t " << c.t;
        EXPECT_EQ(p.w, 0.0f);
        EXPECT_TRUE(Near3(curve.EvaluateTangent(c.t), c.tangent, 1e-6f)) << "t " << c.t;
    }
    // The derivative agrees with a finite difference.
    Vector4 a = curve.Evaluate(0.3f - 1e-3f), b = curve.Evaluate(0.3f + 1e-3f);
    // A central difference: the two samples lie 2e-3 apart around t = 0.3. The tangent is
    // therefore a derivative by t and not a unit direction.
    Vector4 slope((b.x - a.x) / 2e-3f, (b.y - a.y) / 2e-3f, (b.z - a.z) / 2e-3f, 0);
    EXPECT_TRUE(Near3(curve.EvaluateTangent(0.3f), slope, 2e-3f));

    // One point: that point at t = 0, its tangent T0.
    PathSpline single = MakePath({Vector4(3, 4, 5, 0)}, {Vector4(1, 1, 1, 0)});
    EXPECT_TRUE(Near3(single.Evaluate(0.0f), Vector4(3, 4, 5, 0), 0.0f));
    EXPECT_TRUE(Near3(single.EvaluateTangent(0.0f), Vector4(1, 1, 1, 0), 0.0f));
}

// Callers may query a spline before it has points, so the results here are fixed values rather
// than undefined reads. An empty spline acts as if it were the origin at t = 0.
TEST(Spline, DegenerateSplinesStayDefined) {
    PathSpline empty;
    EXPECT_EQ(empty.Evaluate(0.0f), Vector4::Zero);
    EXPECT_EQ(empty.Evaluate(5.0f), Vector4::Zero);
    EXPECT_EQ(empty.EvaluateTangent(1.0f), Vector4::Zero);
    // The last argument of Advance is optional; a null pointer means the caller does not want the
    // distance left over.
    EXPECT_EQ(empty.Advance(0.0f, 5.0f, 0.1f, nullptr), 0.0f);
    EXPECT_EQ(empty.Retreat(1.0f, 5.0f, 0.1f), 0.0f);
    EXPECT_EQ(empty.GetLength(0.0f, 10.0f), 0.0f);
    // Starting both outputs at -5 proves that the search writes them even when there is nothing to
    // search.
    float t = -5.0f, d = -5.0f;
    EXPECT_EQ(empty.ClosestPoint(Vector4(3, 4, 0, 0), &t, &d), Vector4::Zero);
    EXPECT_EQ(t, 0.0f);
    // With no points the answer is the origin, and (3, 4, 0) lies 5 from it.
    EXPECT_FLOAT_EQ(d, 5.0f);

    // Parameters beyond the points and missing tangents read nothing outside the arrays.
    PathSpline line = ThreeStraight();
    EXPECT_TRUE(Near3(line.Evaluate(2.0f), Vector4(20, 0, 0, 0), 0.0f));
    EXPECT_TRUE(std::isfinite(line.Evaluate(1e9f).x));
    // Below 0 the first segment's cubic is continued instead of clamped. At speed 10, t = -0.5
    // gives x = -5.
    EXPECT_TRUE(Near3(line.Evaluate(-0.5f), Vector4(-5, 0, 0, 0), 1e-5f)) << "segment 0 extrapolated";
    EXPECT_TRUE(std::isfinite(line.Evaluate(-3.0f).x));
    // Leaves three points with one tangent. At t = 1 the result must still be the stored point
    // (10, 0, 0) exactly, whatever replaces the missing tangents.
    line.tangents.SetNum(1);
    EXPECT_TRUE(Near3(line.Evaluate(1.0f), Vector4(10, 0, 0, 0), 0.0f));
    // The setters report an index outside the array through their return value and leave the
    // spline as it was. Index 2 is out of range for tangents here because only one is left.
    EXPECT_FALSE(line.SetTangent(2, Vector4(1, 0, 0, 0)));
    EXPECT_FALSE(line.SetPoint(-1, Vector4(1, 0, 0, 0)));
    // SetPoint stores w as well, although evaluation drops it.
    EXPECT_TRUE(line.SetPoint(2, Vector4(1, 2, 3, 4)));
    EXPECT_EQ(line.points[2], Vector4(1, 2, 3, 4));

    // A zero tangent has no side direction: the offset point is the point.
    PathSpline still = MakePath({Vector4(1, 2, 3, 0), Vector4(1, 2, 3, 0)}, {Vector4(), Vector4()});
    // Both the points and the tangents coincide, so the derivative is zero at t = 0.5. Normalising
    // it would produce NaN and spoil the position too.
    EXPECT_TRUE(Near3(still.EvaluateSideOffset(0.5f, 2.0f), Vector4(1, 2, 3, 0), 0.0f));
    // NaN parameters end the walks instead of looping.
    EXPECT_TRUE(std::isnan(ThreeStraight().Advance(NAN, 5.0f, 0.1f, nullptr)));
    // A NaN start makes every ordered comparison false, so a loop written as "stop when t passes
    // the end" would never finish.
    EXPECT_EQ(ThreeStraight().GetLength(NAN, 2.0f), 0.0f);
}

TEST(Spline, ComputeTangentsCloneAndClear) {
    // The odd tangent values act as markers: they survive only if ComputeTangents leaves a
    // two-point spline alone.
    PathSpline two = MakePath({Vector4(0, 0, 0, 0), Vector4(4, 0, 0, 0)}, {Vector4(9, 9, 9, 9), Vector4(8, 8, 8, 8)});
    two.ComputeTangents();
    EXPECT_EQ(two.tangents[0], Vector4(9, 9, 9, 9)) << "two points: unchanged";

    PathSpline three = MakePath({Vector4(0, 0, 0, 0), Vector4(4, 2, 0, 0), Vector4(6, 6, 2, 0)},
                                {Vector4(9, 9, 9, 9), Vector4(9, 9, 9, 9), Vector4(9, 9, 9, 9)});
    // The end tangents are half of their one neighbouring chord, (4, 2, 0) / 2 and (2, 4, 2) / 2.
    // The middle one is half the span between its neighbours, (6, 6, 2) / 2. The old markers, w
    // included, are overwritten.
    three.ComputeTangents();
    EXPECT_EQ(three.tangents[0], Vector4(2, 1, 0, 0));
    EXPECT_EQ(three.tangents[1], Vector4(3, 3, 1, 0)) << "half the chord from first to last";
    EXPECT_EQ(three.tangents[2], Vector4(1, 2, 1, 0));
    EXPECT_EQ(three.tangents.Num(), 3);

    // Clone gives a base Spline with both arrays; OrientedSpline's frames stay behind.
    OrientedSpline oriented;
    oriented.AddPoint(Vector4(1, 0, 0, 0), Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), 2.0f);
    // Raises the capacity far above the single point, so the checks below can tell whether cloning
    // and clearing keep it.
    oriented.points.Reserve(40);
    // Clone hands over ownership of a new object, so the result goes straight into a unique_ptr.
    std::unique_ptr<Spline> copy(oriented.Clone());
    // typeid reports the dynamic type only through a reference to a polymorphic object, hence this
    // binding.
    const Spline& copied = *copy;
    EXPECT_EQ(typeid(copied), typeid(Spline));
    EXPECT_EQ(copy->points.Num(), 1);
    EXPECT_EQ(copy->points.Capacity(), 40);
    EXPECT_EQ(copy->tangents[0], Vector4(1, 0, 0, 0));

    // Calls Clear through the base type on purpose. Only virtual dispatch reaches the derived
    // version that also empties frames; otherwise points and frames would get out of step.
    Spline* base = &oriented;
    base->Clear();
    EXPECT_EQ(oriented.points.Num(), 0);
    EXPECT_EQ(oriented.frames.Num(), 0);
    EXPECT_EQ(oriented.points.Capacity(), 40) << "storage kept";
}

TEST(Spline, AdvanceAndRetreatWalkByArcLength) {
    const PathSpline line = ThreeStraight();  // 10 units per unit of t
    // With 10 units per step of t, going 7 units from 0 ends at 0.7. From 1.5 only 5 units are
    // left before the end, so a request for 20 stops at t = 2 and reports 15. A request at or
    // below the 0.1 tolerance takes no step, though t is still clamped to the end.
    struct Case {
        const char* name;
        float t;
        float distance;
        float expectedT;
        float expectedRemaining;
    } cases[] = {
        {"below the tolerance: t unchanged", 0.5f, 0.05f, 0.5f, 0.05f},
        {"clamped when already past the end", 2.5f, 0.05f, 2.0f, 0.05f},
        {"the final chord overshoots", 0.0f, 7.0f, 0.7f, 0.0f},
        {"across a joint", 0.5f, 10.0f, 1.5f, 0.0f},
        {"past the end", 1.5f, 20.0f, 2.0f, 15.0f},
    };
    for (const Case& c : cases) {
        // A start value of -1 is no valid remainder, so a walk that forgets to write the output
        // fails the check.
        float remaining = -1.0f;
        float t = line.Advance(c.t, c.distance, 0.1f, &remaining);
        EXPECT_NEAR(t, c.expectedT, 1e-4f) << c.name;
        EXPECT_NEAR(remaining, c.expectedRemaining, 1e-3f) << c.name;
    }
    // Stopping within the tolerance reports what was left.
    float remaining = -1.0f;
    float t = line.Advance(0.0f, 5.05f, 0.1f, &remaining);
    // The walk may stop short by up to the tolerance, so t alone is not exact. Length covered plus
    // remainder must still add up to the distance asked for.
    EXPECT_NEAR(line.GetLength(0.0f, t) + remaining, 5.05f, 1e-3f);
    EXPECT_LE(remaining, 0.1f);

    // Retreat mirrors Advance but reports no remainder. From 1.5 there are 15 units behind, so 7
    // units lead to 0.8 and 30 units stop at the start.
    EXPECT_EQ(line.Retreat(0.0f, 5.0f, 0.1f), 0.0f);
    EXPECT_EQ(line.Retreat(1.5f, 0.05f, 0.1f), 1.5f);
    EXPECT_NEAR(line.Retreat(1.5f, 7.0f, 0.1f), 0.8f, 1e-4f);
    EXPECT_EQ(line.Retreat(1.5f, 30.0f, 0.1f), 0.0f);
}

TEST(Spline, LengthAndClosestPoint) {
    EXPECT_NEAR(StraightLine(10).GetLength(0.0f, 1.0f), 10.0f, 1e-4f);
    EXPECT_EQ(StraightLine(10).GetLength(0.5f, 0.5f), 0.0f);
    // Ranges shorter than the 0.001 margin count as empty, even though this one covers about 0.009
    // units.
    EXPECT_EQ(StraightLine(10).GetLength(0.5f, 0.5009f), 0.0f) << "within 0.001 of the start";
    EXPECT_NEAR(ThreeStraight().GetLength(0.0f, 5.0f), 20.0f, 1e-3f) << "end clamped to the last point";
    // Fast curves step 0.5 at most: a 1000-unit line still measures right.
    EXPECT_NEAR(StraightLine(1000).GetLength(0.0f, 1.0f), 1000.0f, 0.1f);

    // A quarter circle of radius 10 (the usual cubic fit, tangents 3·0.5523·r)
    // measures 5π.
    PathSpline arc = MakePath({Vector4(10, 0, 0, 0), Vector4(0, 0, 10, 0)},
                              {Vector4(0, 0, 16.5685f, 0), Vector4(-16.5685f, 0, 0, 0)});
    // A real curve checks the summed chords: straight lines would measure right with any step
    // size.
    EXPECT_NEAR(arc.GetLength(0.0f, 1.0f), 5 * kPi, 0.01f);

    const PathSpline line = ThreeStraight();
    float t = 0.0f, d = 0.0f;
    // The search compares samples and does not refine between them, so the result is near 12 and
    // not the true foot point 12.3. The tolerance of 0.15 allows for where the samples fall.
    Vector4 closest = line.ClosestPoint(Vector4(12.3f, 4, 0, 0), &t, &d);
    // Samples lie about one unit apart: the nearest is x = 12.
    EXPECT_NEAR(closest.x, 12.0f, 0.15f);
    // Point, parameter and distance must describe the same sample. These two checks derive t and d
    // from the returned x instead of from the ideal answer.
    EXPECT_NEAR(t, closest.x / 10, 1e-5f);
    EXPECT_NEAR(d, std::sqrt((12.3f - closest.x) * (12.3f - closest.x) + 16), 1e-4f);
}

TEST(Spline, SideOffsetGoesLeftOfTravel) {
    // Travelling along +x with +y up, left is -z.
    const PathSpline line = ThreeStraight();
    // The direction is up crossed with the tangent: (0, 1, 0) × (1, 0, 0) = (0, 0, -1). A negative
    // offset goes to the other side.
    EXPECT_TRUE(Near3(line.EvaluateSideOffset(0.5f, 2.0f), Vector4(5, 0, -2, 0), 1e-5f));
    EXPECT_TRUE(Near3(line.EvaluateSideOffset(0.5f, -2.0f), Vector4(5, 0, 2, 0), 1e-5f));
    // A climbing tangent shrinks the offset.
    PathSpline climb = MakePath({Vector4(0, 0, 0, 0), Vector4(1, 1, 0, 0)}, {Vector4(1, 1, 0, 0), Vector4(1, 1, 0, 0)});
    // The unit tangent is (0.707, 0.707, 0), and its cross product with up has length 0.707. It is
    // not normalised again, so an offset of 1 moves the point by only 0.707.
    Vector4 p = climb.EvaluateSideOffset(0.5f, 1.0f);
    EXPECT_NEAR(p.z, -std::sqrt(0.5f), 1e-5f) << "the offset is sideways only: z shrinks by the climb";
}

TEST(TwoPointSpline, HandlesAndSegments) {
    // The arguments run start, start handle, end handle, end. Handles are not stored as points:
    // each becomes a tangent of a quarter of its distance, here (4 - 0) · 0.25 = 1 along x and (8
    // - 4) · 0.25 = 1 along y.
    TwoPointSpline s(Vector4(0, 0, 0, 0), Vector4(4, 0, 0, 0), Vector4(8, 4, 0, 0), Vector4(8, 8, 0, 0));
    ASSERT_EQ(s.points.Num(), 2);
    EXPECT_EQ(s.tangents[0], Vector4(1, 0, 0, 0));
    EXPECT_EQ(s.tangents[1], Vector4(0, 1, 0, 0));

    // The new segment starts at the current last point, so only its two handles and its end are
    // passed. The joint's tangent becomes the average of the old one and the one the new handle
    // asks for.
    s.AddSegment(Vector4(8, 12, 0, 0), Vector4(4, 16, 0, 0), Vector4(0, 16, 0, 0));
    ASSERT_EQ(s.points.Num(), 3);
    EXPECT_EQ(s.tangents[1], Vector4(0, 1, 0, 0)) << "average of (0, 1) and (12 - 8)·0.25";
    EXPECT_EQ(s.points[2], Vector4(0, 16, 0, 0));
    EXPECT_EQ(s.tangents[2], Vector4(-1, 0, 0, 0));

    s.AddSegment(Vector4(-4, 16, 0, 0), Vector4(-8, 20, 0, 0), Vector4(-8, 24, 0, 0));
    EXPECT_EQ(s.tangents[2], Vector4(-1, 0, 0, 0));
    // The joint at (-8, 24) arrives with tangent y = 1 and the new handle asks for (32 - 24) ·
    // 0.25 = 2, so the average is 1.5. Unequal values are needed to tell averaging from keeping or
    // replacing.
    s.AddSegment(Vector4(-8, 32, 0, 0), Vector4(-8, 30, 0, 0), Vector4(-8, 34, 0, 0));
    EXPECT_EQ(s.tangents[3], Vector4(0, 1.5f, 0, 0));

    s.Clear();
    // There is no joint to average here, so the call adds only the end point, with the tangent (4
    // - 0) · 0.25 taken from the end handle.
    s.AddSegment(Vector4(1, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(4, 0, 0, 0));
    EXPECT_EQ(s.points.Num(), 1) << "an empty spline takes the end as its first point";
    EXPECT_EQ(s.tangents[0], Vector4(1, 0, 0, 0));
}

TEST(KeyedSpline, KeysToParameters) {
    KeyedSpline s;
    EXPECT_EQ(s.lastKey, 0.0f);
    EXPECT_EQ(s.KeyToParam(5.0f), 0.0f) << "empty";
    // Keys live in the w of the points, so the 99 passed in is lost. Two points are needed before
    // a key can map to anything but 0.
    s.AddPoint(Vector4(0, 0, 0, 99), Vector4(1, 0, 0, 0), 1.0f);
    EXPECT_EQ(s.KeyToParam(5.0f), 0.0f) << "one point";
    s.AddPoint(Vector4(1, 0, 0, 0), Vector4(1, 0, 0, 0), 3.0f);
    s.AddPoint(Vector4(2, 0, 0, 0), Vector4(1, 0, 0, 0), 4.0f);
    s.AddPoint(Vector4(3, 0, 0, 0), Vector4(1, 0, 0, 0), 8.0f);
    EXPECT_EQ(s.points[0].w, 1.0f) << "the key replaces w";
    EXPECT_EQ(s.lastKey, 8.0f);

    // Within a segment the key is interpolated linearly. Key 6 lies halfway between 4 and 8 in
    // segment 2 and gives 2.5; key 0 gives (0 - 1) / (3 - 1) = -0.5. Keys past the end are clamped
    // while keys before the start are not.
    struct Case {
        float key;
        float t;
    } cases[] = {
        {1.0f, 0.0f},  {2.0f, 0.5f}, {3.0f, 1.0f},  {3.5f, 1.5f},
        {6.0f, 2.5f},  {8.0f, 3.0f}, {0.0f, -0.5f},  // below the first key: segment 0, extrapolated
        {20.0f, 3.0f},                               // beyond the last key
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(s.KeyToParam(c.key), c.t) << "key " << c.key;

    EXPECT_FLOAT_EQ(s.AdvanceByKey(0.5f, 1.5f), 1.5f);  // key 2 + 1.5 = 3.5
    // t = 2.5 is key 6; adding 1 gives key 7, and (7 - 4) / (8 - 4) = 0.75 into segment 2.
    EXPECT_FLOAT_EQ(s.AdvanceByKey(2.5f, 1.0f), 2.75f);
    EXPECT_FLOAT_EQ(s.AdvanceByKey(3.0f, 1.0f), 3.0f) << "at the last point";
    // The search never looks back: below the segment's first key it extrapolates.
    EXPECT_FLOAT_EQ(s.AdvanceByKey(2.0f, -1.0f), 1.75f);

    // The points go but lastKey stays, so lastKey cannot be used to tell whether the spline holds
    // anything.
    s.Clear();
    EXPECT_EQ(s.lastKey, 8.0f) << "Clear leaves lastKey";
}

TEST(KeyedSpline, EqualKeysGiveDefinedParameters) {
    // The first two keys are equal, so segment 0 spans no key range and a direct division by 2 - 2
    // would give infinity or NaN.
    KeyedSpline s;
    s.AddPoint(Vector4(0, 0, 0, 0), Vector4(), 2.0f);
    s.AddPoint(Vector4(1, 0, 0, 0), Vector4(), 2.0f);
    s.AddPoint(Vector4(2, 0, 0, 0), Vector4(), 4.0f);
    struct Case {
        float key;
        float t;
    } cases[] = {{2.0f, 0.0f}, {1.0f, 0.0f}, {2.0005f, 0.0f}, {3.0f, 1.5f}};
    // Key 2.0005 still resolves to the start of segment 0, so the segment search accepts keys
    // slightly past a segment's end. Key 3 lies clear of that margin and gives 1 + (3 - 2) / (4 -
    // 2) = 1.5.
    for (const Case& c : cases) {
        float t = s.KeyToParam(c.key);
        EXPECT_TRUE(std::isfinite(t)) << "key " << c.key;
        EXPECT_FLOAT_EQ(t, c.t) << "key " << c.key;
    }
    EXPECT_EQ(s.AdvanceByKey(0.5f, 0.0f), 0.0f) << "a segment without key span maps to its start";
}

TEST(OrientedSpline, FramesAndNearbySearch) {
    OrientedSpline s;
    s.AddPoint(Vector4(0, 0, 0, 0), Vector4(10, 0, 0, 0), Vector4(0, 1, 0, 0), 2.0f);
    s.AddPoint(Vector4(20, 0, 0, 0), Vector4(10, 0, 0, 0), Vector4(0, 0, 1, 0), 4.0f);
    // Inserting in the middle must shift points, tangents and frames together. The checks below
    // look at one shifted point and one new frame.
    ASSERT_TRUE(s.InsertPoint(1, Vector4(10, 0, 0, 0), Vector4(10, 0, 0, 0), Vector4(1, 0, 0, 0), 3.0f));
    // A frame packs the orientation into xyz and the scalar into w.
    EXPECT_EQ(s.frames[1], Vector4(1, 0, 0, 3));
    EXPECT_EQ(s.points[2], Vector4(20, 0, 0, 0));
    EXPECT_FALSE(s.InsertPoint(5, Vector4(), Vector4(), Vector4(), 0.0f)) << "index beyond the count";
    // Three points make 2 the last valid index. Out-of-range edits return false, so callers can
    // test the result instead of the index.
    EXPECT_FALSE(s.RemovePoint(3));
    EXPECT_FALSE(s.SetScalar(-1, 1.0f));

    // The halfway blend of (0, 1, 0) and (1, 0, 0) is (0.5, 0.5, 0), which is then normalised. The
    // scalar is blended without that step: at t = 1.25 it is 3 + 0.25 · (4 - 3).
    EXPECT_TRUE(Near3(s.EvaluateOrientation(0.5f), Vector4(std::sqrt(0.5f), std::sqrt(0.5f), 0, 0), 1e-6f));
    EXPECT_FLOAT_EQ(s.EvaluateScalar(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(s.EvaluateScalar(1.25f), 3.25f);
    ASSERT_TRUE(s.SetScalar(0, 6.0f));
    EXPECT_FLOAT_EQ(s.EvaluateScalar(0.5f), 4.5f);

    // The side value is the signed sideways distance only: the last case is 2 units above the path
    // and still reports 0.
    struct Case {
        const char* name;
        Vector4 point;
        bool found;
        float t;
        float side;
    } cases[] = {
        // Travelling along +x, a positive side offset is toward -z.
        {"left of the path", Vector4(5, 0, -2, 0), true, 0.5f, 2.0f},
        {"right of the path", Vector4(15, 0, 1, 0), true, 1.5f, -1.0f},
        {"beyond the half width plus margin", Vector4(5, 0, 9, 0), false, 0, 0},
        {"above the path, within reach", Vector4(12, 2, 0, 0), true, 1.2f, 0.0f},
    };
    for (const Case& c : cases) {
        // Out-of-range start values expose outputs that were never written. They are checked only
        // on success, since a failed search promises nothing here about them.
        float t = -1.0f, side = 99.0f;
        EXPECT_EQ(s.FindNearby(c.point, 0.5f, &t, &side), c.found) << c.name;
        if (c.found) {
            // The tolerance of 0.06 in t is 0.6 units along the path, because the search finds a
            // sample near the point rather than the exact foot.
            EXPECT_NEAR(t, c.t, 0.06f) << c.name;
            EXPECT_NEAR(side, c.side, 1e-4f) << c.name;
        }
    }
    Vector4 offset = s.EvaluateSideOffset(0.5f, 2.0f);
    float t = 0.0f, side = 0.0f;
    // Feeds the output of EvaluateSideOffset back in, so the two methods cannot drift to opposite
    // sign conventions unnoticed.
    ASSERT_TRUE(s.FindNearby(offset, 0.5f, &t, &side));
    EXPECT_GT(side, 0.0f) << "the side EvaluateSideOffset moves to is positive";

    // After the middle entry goes, the third frame must move to index 1 along with its point, or
    // later lookups would pair the wrong frame with a point.
    ASSERT_TRUE(s.RemovePoint(1));
    EXPECT_EQ(s.points.Num(), 2);
    EXPECT_EQ(s.frames[1], Vector4(0, 0, 1, 4));

    // Opposite orientations blend to nothing: zero, not NaN.
    OrientedSpline flip;
    flip.AddPoint(Vector4(), Vector4(), Vector4(1, 0, 0, 0), 1.0f);
    flip.AddPoint(Vector4(), Vector4(), Vector4(-1, 0, 0, 0), 1.0f);
    // 0.5 · (1, 0, 0) + 0.5 · (-1, 0, 0) has no length, so the normalising step must be skipped.
    EXPECT_EQ(flip.EvaluateOrientation(0.5f), Vector4::Zero);
}

}  // namespace
