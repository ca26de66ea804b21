/*
 * Pins down the exact edges of two float comparisons, one against zero and one between two values.
 * The tables place inputs on both sides of each threshold, built by bit pattern or nextafter
 * because decimal literals cannot hit the neighbouring float reliably. A pair counts as equal when
 * either the difference is below 2^-19 or the values lie within four representable steps on the
 * same side of zero.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "MathTestUtil.h"
#include "engine/math/FloatCompare.h"

namespace {

struct ZeroCase {
    const char* name;
    float value;
    bool expected;
};

TEST(NearlyZero, BoundaryAtTwoToMinusNineteen) {
    // 2^-19 is about 1.9073e-6, so 1.9e-06 falls below it and 2e-06 above. The comparison is
    // strict: the limit itself is not nearly zero. NaN fails because an ordered comparison with it
    // is false.
    const float limit = std::ldexp(1.0f, -19);
    const ZeroCase cases[] = {
        {"+0", 0.0f, true},
        {"-0", -0.0f, true},
        {"smallest denormal", std::numeric_limits<float>::denorm_min(), true},
        {"negative denormal", -std::numeric_limits<float>::denorm_min(), true},
        {"just below 2^-19", std::nextafter(limit, 0.0f), true},
        {"2^-19", limit, false},
        {"-2^-19", -limit, false},
        {"-(just below 2^-19)", -std::nextafter(limit, 0.0f), true},
        {"1.9e-06", 1.9e-06f, true},
        {"2e-06", 2e-06f, false},
        {"1", 1.0f, false},
        {"infinity", std::numeric_limits<float>::infinity(), false},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const ZeroCase& c : cases) EXPECT_EQ(NearlyZero(c.value), c.expected) << c.name;
}

struct EqualCase {
    const char* name;
    float a;
    float b;
    bool expected;
};

TEST(NearlyEqual, FourUnitsInTheLastPlaceOfOneSign) {
    // Near 1000 neighbouring floats are 2^-14 apart, far more than 2^-19, so there the step count
    // decides. Near 1 they are 2^-23 apart, so 2^-19 is 16 steps and also exactly the excluded
    // limit. Values of opposite sign can match through the difference test alone, as 1e-7 and
    // -1e-7 do.
    const EqualCase cases[] = {
        {"-0 and +0", -0.0f, 0.0f, true},
        {"+0 and -0", 0.0f, -0.0f, true},
        {"1000 and 4 ulps above", 1000.0f, UlpsFrom(1000.0f, 4), true},
        {"1000 and 5 ulps above", 1000.0f, UlpsFrom(1000.0f, 5), false},
        {"1000 and 4 ulps below", 1000.0f, UlpsFrom(1000.0f, -4), true},
        {"1000 and 5 ulps below", 1000.0f, UlpsFrom(1000.0f, -5), false},
        {"-1000 and 4 ulps further out", -1000.0f, UlpsFrom(-1000.0f, 4), true},
        {"-1000 and 5 ulps further out", -1000.0f, UlpsFrom(-1000.0f, 5), false},
        // Near 1 the difference test decides: 8 ulps apart is still below 2^-19.
        {"1 and 1 + 2^-20", 1.0f, 1.0f + std::ldexp(1.0f, -20), true},
        {"1 and 1 + 2^-19", 1.0f, 1.0f + std::ldexp(1.0f, -19), false},
        {"tiny values of opposite sign", 1e-7f, -1e-7f, true},
        {"1000 and -1000", 1000.0f, -1000.0f, false},
        {"largest floats of opposite sign", FLT_MAX, -FLT_MAX, false},
        {"largest float and 4 ulps below", FLT_MAX, UlpsFrom(FLT_MAX, -4), true},
        {"1 and 2", 1.0f, 2.0f, false},
    };
    for (const EqualCase& c : cases) EXPECT_EQ(NearlyEqual(c.a, c.b), c.expected) << c.name;
}

}  // namespace
