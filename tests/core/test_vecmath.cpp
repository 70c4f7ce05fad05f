/*
 * Checks the double-precision vectors, the 3x3 rotation matrices and the positive remainder.
 * Operations write to an out argument, so several cases pass an operand as the output to prove
 * that inputs are read before they are overwritten. Exact comparisons are used where the doubles
 * come out exactly, and tolerances where sines, cosines or roots round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/vecmath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectMatrixNear(const CMatrix3& a, const CMatrix3& b, double tolerance = 1e-12)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

} // namespace

TEST(VecMath, VectorOperations)
{
    CVector3 a(1.0, 2.0, 3.0), b(-4.0, 0.5, 2.0), out;
    a.Scaled(out, 2.0);
    EXPECT_EQ(out.x, 2.0);
    EXPECT_EQ(out.z, 6.0);
    a.Sum(out, b);
    EXPECT_EQ(out.x, -3.0);
    EXPECT_EQ(out.y, 2.5);
    // The output is the second argument here, and the result is a - b: 1 - (-4) = 5 and 3 - 2 = 1.
    SubtractVectorD(a, out, b);
    EXPECT_EQ(out.x, 5.0);
    EXPECT_EQ(out.z, 1.0);

    // The cross product is perpendicular to both and anti-commutes.
    CVector3 c, d;
    // c is (2.5, -14, 8.5), so its product with a is 2.5 - 28 + 25.5 = 0.
    a.Cross(c, b);
    EXPECT_DOUBLE_EQ(c.x * a.x + c.y * a.y + c.z * a.z, 0.0);
    EXPECT_DOUBLE_EQ(c.x * b.x + c.y * b.y + c.z * b.z, 0.0);
    b.Cross(d, a);
    EXPECT_EQ(c.x, -d.x);
    EXPECT_EQ(c.y, -d.y);
    EXPECT_EQ(c.z, -d.z);
    CVector3 x(1, 0, 0), y(0, 1, 0);
    x.Cross(x, y); // out may be the vector itself
    EXPECT_EQ(x.z, 1.0);
    EXPECT_EQ(x.x, 0.0);

    a += b;
    EXPECT_EQ(a.x, -3.0);
    EXPECT_EQ(a.z, 5.0);
}

TEST(VecMath, NormalizedIncludingZero)
{
    CVector3 out;
    CVector3(3.0, 0.0, 4.0).Normalized(out);
    EXPECT_DOUBLE_EQ(out.x, 0.6);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_DOUBLE_EQ(out.z, 0.8);
    // A zero vector has no direction, and the result is the fixed value (1, 0, 1), which is not of
    // unit length.
    CVector3().Normalized(out);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 1.0);
}

TEST(VecMath, RotationsComposeAndTransposeInverts)
{
    CMatrix3 r;
    r.SetRotation(kPi / 2, 0, 1);
    CMatrix3 expected;
    // With axes 0 and 1 the sine lands in m[1] and its negative in m[3]. The cosine of a quarter
    // turn is not exactly 0 in doubles, hence the tolerance.
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        expected.m[i] = rows[i];
    ExpectMatrixNear(r, expected);

    // Rotations in one plane add their angles.
    CMatrix3 a, b, ab, sum;
    a.SetRotation(0.3, 2, 0);
    b.SetRotation(0.5, 2, 0);
    a.Multiply(ab, b);
    sum.SetRotation(0.8, 2, 0);
    ExpectMatrixNear(ab, sum);

    // A rotation times its transpose is the identity, in either plane order.
    CMatrix3 m, t, p;
    a.SetRotation(0.7, 1, 2);
    b.SetRotation(-1.1, 0, 2);
    a.Multiply(m, b);
    m.Transposed(t);
    m.Multiply(p, t);
    ExpectMatrixNear(p, CMatrix3());

    // Out equal to the left operand still gives the product.
    CMatrix3 left = a;
    // Zero tolerance: the aliased product must match m in each element. Below, the output is the
    // right operand instead.
    left.Multiply(left, b);
    ExpectMatrixNear(left, m, 0.0);
    CMatrix3 right = b;
    a.Multiply(right, right);
    ExpectMatrixNear(right, m, 0.0);

    // Transforming by m and then by its transpose returns v, and the length stays sqrt(1 + 4 + 9).
    CVector3 v(1.0, 2.0, 3.0), w, back;
    m.Transform(w, v);
    t.Transform(back, w);
    EXPECT_NEAR(back.x, 1.0, 1e-12);
    EXPECT_NEAR(back.y, 2.0, 1e-12);
    EXPECT_NEAR(back.z, 3.0, 1e-12);
    EXPECT_NEAR(std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z), std::sqrt(14.0), 1e-12);
}

// The result lies from 0 up to but not including the divisor, also for negative input: -30 becomes
// 330, and 720 becomes 0 rather than 360.
TEST(VecMath, PositiveRemainder)
{
    EXPECT_DOUBLE_EQ(PositiveRemainder(-30.0, 360.0), 330.0);
    EXPECT_DOUBLE_EQ(PositiveRemainder(370.0, 360.0), 10.0);
    EXPECT_DOUBLE_EQ(PositiveRemainder(720.0, 360.0), 0.0);
    EXPECT_DOUBLE_EQ(PositiveRemainder(-4.0, 2.0 * kPi), 2.0 * kPi - 4.0);
}
