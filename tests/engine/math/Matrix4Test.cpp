/*
 * Exercises 4x4 and 3x3 matrix operations: inverses, products, Euler angles, rotation from a
 * direction, blending and orthonormalization. Most checks compare a result with one built by
 * another route, such as a product with its inverse against the identity, or a combined rotation
 * against single-axis products. Outputs are often seeded with marker values first, which tells
 * elements that a function writes from those it leaves alone. Singular and collapsed inputs must
 * yield defined values, not NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Matrix3.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"

namespace {

Matrix4 Diagonal4(float a, float b, float c, float d) {
    // The off-diagonal elements are left at the zeros of a new identity matrix.
    Matrix4 m;
    m(0, 0) = a;
    m(1, 1) = b;
    m(2, 2) = c;
    m(3, 3) = d;
    return m;
}

Matrix4 Zeros() {
    Matrix4 m;
    for (float& e : m.m) e = 0.0f;
    return m;
}

// Rotation about a tilted axis, scale and translation: a general affine matrix.
Matrix4 SampleAffine() {
    // The scale is on the right, so it stretches the rotation's columns and leaves them
    // perpendicular. Writing the translation last keeps it free of both.
    Matrix4 rotation, scale = Diagonal4(2.0f, 0.5f, 3.0f, 1.0f), m;
    Matrix4::SetRotationXYZ(rotation, 0.4f, -1.1f, 2.3f);
    Matrix4::Multiply(m, rotation, scale);
    m.m[12] = 5.0f;
    m.m[13] = -2.0f;
    m.m[14] = 0.75f;
    return m;
}

TEST(Matrix4, InvertCases) {
    const Matrix4 general(2, 0.5f, -1, 0.25f, 0, 3, 1, -0.5f, 1, -2, 4, 0.75f, 0.5f, 1, -3, 2);
    Matrix4 inverse;
    Matrix4 product;

    Matrix4::Invert(inverse, Translation(3, -4, 5));
    EXPECT_TRUE(NearM(inverse, Translation(-3, 4, -5), 0.0f)) << "translation";

    // Not affine: row 3 is not (0, 0, 0, 1), and the inverse is still exact.
    Matrix4::Invert(inverse, general);
    Matrix4::Multiply(product, general, inverse);
    EXPECT_TRUE(NearM(product, Matrix4::Identity, 1e-5f)) << "general";

    // The threshold is |det| < 2^-19.
    const float limit = std::ldexp(1.0f, -19);
    // A determinant below the limit gives a matrix of zeros, element 15 included, which callers
    // can tell from any true inverse.
    Matrix4::Invert(inverse, Diagonal4(1e-6f, 1, 1, 1));
    EXPECT_TRUE(NearM(inverse, Zeros(), 0.0f)) << "det 1e-6";
    Matrix4::Invert(inverse, Diagonal4(std::nextafter(limit, 0.0f), 1, 1, 1));
    EXPECT_TRUE(NearM(inverse, Zeros(), 0.0f)) << "det just below 2^-19";
    Matrix4::Invert(inverse, Diagonal4(limit, 1, 1, 1));
    // The limit itself is still inverted, and because it is a power of two the reciprocal 2^19 is
    // exact.
    EXPECT_EQ(inverse(0, 0), std::ldexp(1.0f, 19)) << "det 2^-19";
    Matrix4::Invert(inverse, Diagonal4(-limit, 1, 1, 1));
    // The magnitude of the determinant is what counts: a negative one of the same size is inverted
    // and keeps its sign.
    EXPECT_EQ(inverse(0, 0), -std::ldexp(1.0f, 19)) << "det -2^-19";

    // The output may be the input.
    Matrix4 inPlace = general;
    Matrix4::Invert(inPlace, inPlace);
    Matrix4::Invert(inverse, general);
    // Tolerance 0 on purpose: writing in place must not change a single element, as it would if
    // later terms read inputs already overwritten.
    EXPECT_TRUE(NearM(inPlace, inverse, 0.0f)) << "in place";
}

TEST(Matrix4, AffineAndRigidInverses) {
    const Matrix4 affine = SampleAffine();
    Matrix4 inverse, product;
    Matrix4::InvertAffine(inverse, affine);
    Matrix4::Multiply(product, inverse, affine);
    EXPECT_TRUE(NearM(product, Matrix4::Identity, 2e-6f));
    // Elements 3, 7, 11 and 15 form the bottom row. They are compared exactly, since any rounding
    // residue there would spoil the affine form.
    EXPECT_EQ(inverse.m[3], 0.0f);
    EXPECT_EQ(inverse.m[7], 0.0f);
    EXPECT_EQ(inverse.m[11], 0.0f);
    EXPECT_EQ(inverse.m[15], 1.0f);

    // Singular 3x3 (column 1 is zero): only element 15 survives.
    Matrix4 singular = Translation(1, 2, 3);
    singular(0, 1) = 0.0f;
    singular(1, 1) = 0.0f;
    singular(2, 1) = 0.0f;
    Matrix4 expected = Zeros();
    expected.m[15] = 1.0f;
    // The input has a translation of (1, 2, 3) and inverse still holds the previous result, so the
    // zeros show that the translation is cleared too.
    Matrix4::InvertAffine(inverse, singular);
    EXPECT_TRUE(NearM(inverse, expected, 0.0f));

    Matrix4 rigid;
    Matrix4::SetRotationZYX(rigid, 0.2f, 1.3f, -0.6f);
    rigid.m[12] = 7.0f;
    rigid.m[13] = 8.0f;
    rigid.m[14] = -9.0f;
    // For a pure rotation the transpose is the inverse, so this route needs no determinant. The
    // input must therefore be free of scale and skew.
    Matrix4::InvertRigid(inverse, rigid);
    Matrix4::Multiply(product, inverse, rigid);
    EXPECT_TRUE(NearM(product, Matrix4::Identity, 5e-6f));

    // Scale is not undone: the transpose of diag(2, 2, 2) is itself.
    Matrix4::InvertRigid(inverse, Diagonal4(2, 2, 2, 1));
    EXPECT_TRUE(NearM(inverse, Diagonal4(2, 2, 2, 1), 0.0f));
}

TEST(Matrix4, MultiplyOrderAndAffineRowThree) {
    Matrix4 rotation, moved;
    Matrix4::SetRotationZ(rotation, kPi / 2);
    // T·R: rotate first, then move.
    Matrix4::Multiply(moved, Translation(10, 0, 0), rotation);
    // (1, 0, 0) turns to (0, 1, 0) and then moves to (10, 1, 0). The opposite order would move to
    // (11, 0, 0) first and end at (0, 11, 0).
    EXPECT_TRUE(Near3(MulPoint(moved, Vector4(1, 0, 0, 0)), Vector4(10, 1, 0, 0), 1e-6f));

    Matrix4 out;
    // The bottom row gets four distinct markers; MultiplyAffine must leave them. A caller
    // therefore has to supply an output whose bottom row is already (0, 0, 0, 1) if it needs a
    // complete matrix.
    out(3, 0) = 1.0f;
    out(3, 1) = 2.0f;
    out(3, 2) = 3.0f;
    out(3, 3) = 4.0f;
    Matrix4::MultiplyAffine(out, Translation(10, 0, 0), rotation);
    EXPECT_EQ(out(3, 0), 1.0f);
    EXPECT_EQ(out(3, 1), 2.0f);
    EXPECT_EQ(out(3, 2), 3.0f);
    EXPECT_EQ(out(3, 3), 4.0f);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(out(row, column), moved(row, column));

    // Outputs may alias inputs.
    Matrix4 a = SampleAffine(), expected;
    Matrix4::Multiply(expected, a, rotation);
    // Here the output is also the left operand; exact agreement with the separate output shows
    // that the operands are read before they are overwritten.
    Matrix4::Multiply(a, a, rotation);
    EXPECT_TRUE(NearM(a, expected, 0.0f));

    Matrix4 transposed;
    Matrix4::Transpose(transposed, SampleAffine());
    EXPECT_EQ(transposed(3, 0), SampleAffine()(0, 3));
    EXPECT_EQ(transposed(1, 2), SampleAffine()(2, 1));
}

TEST(Matrix4, EulerBuildersAndExtraction) {
    Matrix4 rx, ry, rz, ab, expected, built;
    Matrix4::SetRotationX(rx, 0.3f);
    Matrix4::SetRotationY(ry, -0.7f);
    Matrix4::SetRotationZ(rz, 1.1f);
    // The letters in a builder's name give the product from left to right, so XYZ is Rx·Ry·Rz and
    // a point is turned about z first. The angle arguments stay in x, y, z order for all three
    // builders.
    Matrix4::Multiply(ab, rx, ry);
    Matrix4::Multiply(expected, ab, rz);
    Matrix4::SetRotationXYZ(built, 0.3f, -0.7f, 1.1f);
    EXPECT_TRUE(NearM(built, expected, 1e-6f)) << "XYZ";
    Matrix4::Multiply(ab, rz, ry);
    Matrix4::Multiply(expected, ab, rx);
    Matrix4::SetRotationZYX(built, 0.3f, -0.7f, 1.1f);
    EXPECT_TRUE(NearM(built, expected, 1e-6f)) << "ZYX";
    Matrix4::Multiply(ab, rz, rx);
    Matrix4::Multiply(expected, ab, ry);
    Matrix4::SetRotationZXY(built, 0.3f, -0.7f, 1.1f);
    EXPECT_TRUE(NearM(built, expected, 1e-6f)) << "ZXY";

    // Right-handed: a quarter turn about z takes x to y.
    Matrix4::SetRotationZ(rz, kPi / 2);
    EXPECT_TRUE(Near3(MulPoint(rz, Vector4(1, 0, 0, 0)), Vector4(0, 1, 0, 0), 1e-6f));

    struct Case {
        const char* name;
        float x, y, z;
        Vector4 expected;
    } cases[] = {
        {"general", 0.3f, -0.7f, 1.1f, Vector4(0.3f, -0.7f, 1.1f, 0)},
        {"negative angles", -2.0f, 0.4f, -0.2f, Vector4(-2.0f, 0.4f, -0.2f, 0)},
        {"gimbal lock at +pi/2", 0.4f, kPi / 2, 0.3f, Vector4(0.7f, 1.5707964f, 0.0f, 0)},
        {"gimbal lock at -pi/2", 0.4f, -kPi / 2, 0.3f, Vector4(0.1f, -1.5707964f, 0.0f, 0)},
    };
    // At y = pi/2 the x and z axes line up and the matrix depends on x + z alone: 0.4 + 0.3 = 0.7.
    // At -pi/2 it depends on x - z = 0.1. Extraction sets z to 0 and gives the whole turn to x.
    for (const Case& c : cases) {
        Matrix4 m;
        Matrix4::SetRotationXYZ(m, c.x, c.y, c.z);
        Vector4 angles(9, 9, 9, 42);
        Matrix4::GetEulerXYZ(angles, m);
        EXPECT_TRUE(Near3(angles, c.expected, 2e-6f)) << c.name;
        EXPECT_EQ(angles.w, 42.0f) << c.name << ": w is not written";
        // Angles in gimbal lock are not unique, so the matrix rebuilt from them is the real test
        // of the extraction.
        Matrix4 rebuilt;
        Matrix4::SetRotationXYZ(rebuilt, angles.x, angles.y, angles.z);
        EXPECT_TRUE(NearM(rebuilt, m, 2e-6f)) << c.name;
    }
    Vector4 locked;
    Matrix4 m;
    Matrix4::SetRotationXYZ(m, 0.4f, kPi / 2, 0.3f);
    Matrix4::GetEulerXYZ(locked, m);
    // Compared exactly here: the locked branch must return the float nearest to pi/2 and a true
    // zero, not values that are merely close.
    EXPECT_EQ(locked.y, 1.5707964f);
    EXPECT_EQ(locked.z, 0.0f);
}

TEST(Matrix4, RotationFromDirection) {
    const Vector4 directions[] = {Vector4(0, 0, 5, 0), Vector4(3, -1, 2, 0), Vector4(0, -2, 0, 0),
                                  // The fixed permutation is parallel to these two.
                                  Vector4(1, -1, 1, 0), Vector4(-2, 2, -2, 0)};
    for (const Vector4& d : directions) {
        Matrix4 m;
        Matrix4::SetRotationFromDirection(m, d);
        // The directions are not unit length, so column 2 has to be the normalized input: (0, 0,
        // 5) becomes (0, 0, 1).
        float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        EXPECT_TRUE(Near3(m.GetColumn(2), Vector4(d.x / length, d.y / length, d.z / length, 0), 1e-6f));
        EXPECT_TRUE(m.IsOrthonormal()) << d.x << " " << d.y << " " << d.z;
        // Right-handed: x × y = z.
        Vector4 x = m.GetColumn(0), y = m.GetColumn(1);
        Vector4 cross(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x, 0);
        EXPECT_TRUE(Near3(cross, m.GetColumn(2), 1e-6f));
        EXPECT_EQ(m.m[15], 1.0f);
    }
    // No direction: the identity instead of NaN.
    Matrix4 m = Zeros();
    Matrix4::SetRotationFromDirection(m, Vector4::Zero);
    EXPECT_TRUE(NearM(m, Matrix4::Identity, 0.0f));
}

TEST(Matrix4, ScaleAndOrthogonalityTests) {
    Matrix4 rotation;
    Matrix4::SetRotationXYZ(rotation, 0.5f, 0.25f, -1.5f);
    Matrix4 scaled;
    // With the scale on the right the columns have lengths 2, 3 and 4 but stay perpendicular, so
    // the matrix is orthogonal here without being orthonormal.
    Matrix4::Multiply(scaled, rotation, Diagonal4(2, 3, 4, 1));
    Matrix4 skewed;
    // Column 1 becomes (0.5, 1, 0). Its length is about 1.118, which counts as scale, and its dot
    // product with column 0 is 0.5, so it is not orthogonal either.
    skewed(0, 1) = 0.5f;

    struct Case {
        const char* name;
        Matrix4 m;
        bool hasScale, orthogonal, orthonormal;
    } cases[] = {
        {"identity", Matrix4::Identity, false, true, true},
        {"rotation", rotation, false, true, true},
        {"rotation with scale", scaled, true, true, false},
        {"skewed", skewed, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.HasScale(), c.hasScale) << c.name;
        EXPECT_EQ(c.m.IsOrthogonal(), c.orthogonal) << c.name;
        EXPECT_EQ(c.m.IsOrthonormal(), c.orthonormal) << c.name;
    }
    Vector4 scale;
    // The scale is read from column lengths, which matches the factors because they were applied
    // on the right.
    Matrix4::GetScale(scale, scaled);
    EXPECT_TRUE(Near3(scale, Vector4(2, 3, 4, 0), 2e-6f));
    EXPECT_EQ(scale.w, 0.0f);
}

TEST(Matrix4, ProjectPointDividesByW) {
    Matrix4 m;
    m(3, 2) = -1.0f;  // w' = -z
    m(3, 3) = 0.0f;
    Vector4 out(0, 0, 0, 42);
    // With z = -2 the fourth row gives w' = 2, so (4, 2, -2) is divided to (2, 1, -1). The marker
    // 42 shows that the output's w is not written.
    m.ProjectPoint(out, Vector4(4, 2, -2, 1));
    EXPECT_TRUE(Near3(out, Vector4(2, 1, -1, 0), 0.0f));
    EXPECT_EQ(out.w, 42.0f);
}

TEST(Matrix4, BlendsInterpolateRotationTranslationAndScale) {
    Matrix4 a = Translation(0, 0, 0);
    Matrix4 b;
    Matrix4::SetRotationZ(b, kPi / 2);
    b.m[12] = 4.0f;
    b.m[13] = -2.0f;
    // Halfway means half the angle, 45 degrees, with the translation averaged to (2, -1).
    // Averaging the matrices element by element would shrink the x column to (0.5, 0.5, 0), of
    // length about 0.707.
    Matrix4 half;
    Matrix4::SetRotationZ(half, kPi / 4);
    half.m[12] = 2.0f;
    half.m[13] = -1.0f;

    Matrix4 out;
    Matrix4::BlendRigid(out, a, b, 0.5f);
    EXPECT_TRUE(NearM(out, half, 1e-6f));

    Matrix4 scaledA, scaledB, expected;
    Matrix4::Multiply(scaledA, a, Diagonal4(2, 2, 2, 1));
    Matrix4::Multiply(scaledB, b, Diagonal4(4, 1, 2, 1));
    // Scales are averaged per axis, apart from the rotation: (2, 2, 2) and (4, 1, 2) give (3, 1.5,
    // 2). Scaling on the right does not touch the translation.
    Matrix4::Multiply(expected, half, Diagonal4(3, 1.5f, 2, 1));
    Matrix4::Blend(out, scaledA, scaledB, 0.5f);
    EXPECT_TRUE(NearM(out, expected, 2e-6f));

    // A collapsed axis blends as zero scale instead of NaN.
    Matrix4 flat = Diagonal4(1, 0, 1, 1);
    // Column 1 has length 0, so dividing it by its length to separate rotation from scale would be
    // 0 / 0. Every element must stay finite.
    Matrix4::Blend(out, flat, flat, 0.5f);
    for (float e : out.m) EXPECT_TRUE(std::isfinite(e));
    EXPECT_EQ(out(1, 1), 0.0f);
}

TEST(Matrix3, MultiplyTransposeAndOrthonormalize) {
    Matrix4 ra, rb, product;
    Matrix4::SetRotationXYZ(ra, 0.3f, 0.2f, 0.1f);
    Matrix4::SetRotationXYZ(rb, -1.0f, 0.5f, 2.0f);
    Matrix4::Multiply(product, ra, rb);

    Matrix3 a, b, c;
    Matrix4 raT, rbT;
    Matrix4::Transpose(raT, ra);
    Matrix4::Transpose(rbT, rb);
    Matrix3::FromMatrix4Transposed(a, raT);  // transposing twice gives ra's columns
    Matrix3::FromMatrix4Transposed(b, rbT);
    // A marker in the spare fourth component: Multiply writes x, y and z of this column and has to
    // leave w alone.
    c.columns[0].w = 7.0f;
    Matrix3::Multiply(c, a, b);
    for (int column = 0; column < 3; ++column) EXPECT_TRUE(Near3(c.columns[column], product.GetColumn(column), 1e-6f));
    EXPECT_EQ(c.columns[0].w, 7.0f);

    Matrix3 skewed;
    // The fourth components start at 5 so that the zero checked afterwards must have been written
    // by Orthonormalize.
    skewed.columns[0] = Vector4(2, 0.3f, 0, 5);
    skewed.columns[1] = Vector4(0.4f, 3, 0.2f, 5);
    skewed.columns[2] = Vector4(0, 0.1f, 4, 5);
    Matrix3::Orthonormalize(skewed);
    Matrix4 check;
    // The columns are copied into a 4x4 matrix because the orthonormality check used here belongs
    // to Matrix4.
    for (int column = 0; column < 3; ++column) check.SetColumn(column, skewed.columns[column]);
    EXPECT_TRUE(check.IsOrthonormal());
    // Column 2 is the reference axis: it keeps its direction and is divided by its length,
    // sqrt(0.1² + 4²) = sqrt(16.01), while the other columns adapt to it.
    EXPECT_TRUE(Near3(skewed.columns[2], Vector4(0, 0.1f / std::sqrt(16.01f), 4 / std::sqrt(16.01f), 0), 1e-6f));
    EXPECT_EQ(skewed.columns[0].w, 0.0f);

    // Collapsed columns come out as zero, not NaN.
    Matrix4 degenerate = Zeros();
    // The same operation also accepts a Matrix4. Element 15 stays 0 as well, so it does not
    // restore the bottom row to that of an affine matrix.
    Matrix3::Orthonormalize(degenerate);
    for (float e : degenerate.m) EXPECT_EQ(e, 0.0f);
}

}  // namespace
