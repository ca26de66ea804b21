/*
 * Gives the math tests approximate comparisons and a few small builders. The comparisons return an
 * AssertionResult, so EXPECT_TRUE prints the actual and expected numbers when they fail. A
 * tolerance is inclusive, so 0 asks for equal values, and a NaN fails the comparison. Matrices are
 * stored column by column, which fixes the index arithmetic here.
 */
#pragma once
// Comparison helpers for the math tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

// The float n units in the last place above x (below for negative n), by bit pattern.
inline float UlpsFrom(float x, int32_t n) {
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Stepping the pattern changes the magnitude: for a negative x, a positive n moves away from
    // zero. x must not be so close to zero that the step crosses it, since the integer would run
    // into an unrelated pattern.
    bits += n;
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

inline ::testing::AssertionResult Near3(const Vector4& actual, const Vector4& expected, float tolerance) {
    // w is left out, so tests that care about it check it separately.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ")";
}

inline ::testing::AssertionResult NearQ(const Quaternion& actual, const Quaternion& expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance && std::fabs(actual.w - expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ", " << expected.w << ")";
}

// q or -q: both stand for the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance) {
    if (NearQ(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    // When both signs fail, the message comes from this second comparison and shows the negated
    // expected value.
    return NearQ(actual, Quaternion(-expected.x, -expected.y, -expected.z, -expected.w), tolerance);
}

inline ::testing::AssertionResult NearM(const Matrix4& actual, const Matrix4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN element fails; a plain > would be false for NaN
        // and let it pass.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " (row " << i % 4 << ", column " << i / 4
                                                 << ") is " << actual.m[i] << ", expected " << expected.m[i];
    }
    return ::testing::AssertionSuccess();
}

// M·(p, 1), x, y, z.
inline Vector4 MulPoint(const Matrix4& m, const Vector4& p) {
    // p.w is ignored and taken as 1, and nothing is divided by the fourth row, so this suits
    // affine matrices.
    return Vector4(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                   m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                   m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3), 0.0f);
}

inline Matrix4 Translation(float x, float y, float z) {
    // A new Matrix4 is taken to be the identity, so the translation column is all that needs
    // writing.
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// As a float this is slightly above pi, so the sine and cosine of its fractions carry small errors
// and rotations built from it need a tolerance.
constexpr float kPi = 3.14159265358979f;
