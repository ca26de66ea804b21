// General and affine inverses of Matrix4.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/FloatCompare.h"
#include "engine/math/Matrix4.h"

namespace {
// |det| < 2^-19, read from the double's biased exponent.
bool DeterminantTooSmall(double det) {
    // Copying the bits out with memcpy avoids the undefined behaviour of reading a double through
    // an integer pointer.
    uint64_t bits;
    std::memcpy(&bits, &det, sizeof bits);
    // The double's exponent bias is 1023, and 1004 = 1023 - 19 gives the 2^-19 bound that
    // NearlyZero applies to floats. The mask drops the sign, so negative determinants are judged
    // by size too.
    return ((bits >> 52) & 0x7FFu) < 1004u;
}
}  // namespace

void Matrix4::Invert(Matrix4& out, const Matrix4& m) {
    // Widening to double before multiplying keeps more precision in the differences of products
    // below. The lambda reads m on each call, so out, which may be m, must not be written until
    // the last read.
    auto a = [&m](int row, int column) { return static_cast<double>(m(row, column)); };

    // 2x2 minors of rows 0 and 1, and of rows 2 and 3, by column pair.
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    // s0 to s5 stand for the column pairs 01, 02, 03, 12, 13 and 23; c0 to c5 use the same
    // numbering for the lower two rows.
    double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);

    // Laplace expansion over the top two rows: each upper minor meets the lower minor of the two
    // remaining columns, hence indices that add up to 5. A diagonal of 2, 2, 2, 1 has s0 = 4 and
    // c5 = 2, and the other products vanish, so det = 8.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (DeterminantTooSmall(det)) {
        for (float& element : out.m) element = 0.0f;
        return;
    }
    double k = 1.0 / det;

    // Holds the adjugate, the transposed cofactors, not yet divided by det. Columns 0 and 1
    // combine the c minors with rows 1 and 0 of m; columns 2 and 3 combine the s minors with rows
    // 3 and 2. For the diagonal 2, 2, 2, 1, r[0][0] = 2 · 2 = 4, and 4 / 8 gives the expected 0.5.
    double r[4][4];
    r[0][0] = a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3;
    r[0][1] = -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3;
    r[0][2] = a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3;
    r[0][3] = -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3;
    r[1][0] = -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1;
    r[1][1] = a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1;
    r[1][2] = -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1;
    r[1][3] = a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1;
    r[2][0] = a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0;
    r[2][1] = -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0;
    r[2][2] = a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0;
    r[2][3] = -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0;
    r[3][0] = -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0;
    r[3][1] = a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0;
    r[3][2] = -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0;
    r[3][3] = a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0;

    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out(row, column) = static_cast<float>(r[row][column] * k);
}

void Matrix4::InvertAffine(Matrix4& out, const Matrix4& m) {
    float a00 = m(0, 0), a01 = m(0, 1), a02 = m(0, 2);
    float a10 = m(1, 0), a11 = m(1, 1), a12 = m(1, 2);
    float a20 = m(2, 0), a21 = m(2, 1), a22 = m(2, 2);

    // Cofactors of the first column; the determinant expands along it.
    float c00 = a11 * a22 - a12 * a21;
    // The sign of this cofactor is folded into the order of the products. Together the three also
    // form row 0 of the inverse before division, so they are reused below.
    float c10 = a02 * a21 - a01 * a22;
    float c20 = a01 * a12 - a02 * a11;
    float det = a00 * c00 + a10 * c10 + a20 * c20;

    Matrix4 r;
    // The bound applies to the volume scale, not to each axis: a uniform scale of 0.01 has a
    // determinant of about 0.000001, below 2^-19, and takes this branch.
    if (NearlyZero(det)) {
        for (float& element : r.m) element = 0.0f;
        r.m[15] = 1.0f;
        out = r;
        return;
    }
    r(0, 0) = c00 / det;
    r(0, 1) = c10 / det;
    r(0, 2) = c20 / det;
    // The remaining cofactors are needed only once the determinant has passed, so they are
    // computed here, with the transposition already applied.
    r(1, 0) = (a12 * a20 - a10 * a22) / det;
    r(1, 1) = (a00 * a22 - a02 * a20) / det;
    r(1, 2) = (a02 * a10 - a00 * a12) / det;
    r(2, 0) = (a10 * a21 - a11 * a20) / det;
    r(2, 1) = (a01 * a20 - a00 * a21) / det;
    r(2, 2) = (a00 * a11 - a01 * a10) / det;
    float tx = m(0, 3), ty = m(1, 3), tz = m(2, 3);
    // Undoes the translation in the inverted space, so it needs the finished 3x3 part. Scale 2
    // with translation 6 gives 0.5 and -(0.5 · 6) = -3, which maps 6 back to 0.
    for (int row = 0; row < 3; ++row) r(row, 3) = -(r(row, 0) * tx + r(row, 1) * ty + r(row, 2) * tz);
    r(3, 0) = 0.0f;
    r(3, 1) = 0.0f;
    r(3, 2) = 0.0f;
    r(3, 3) = 1.0f;
    out = r;
}
