/*
 * Does the vector and matrix arithmetic, with no state beyond the operands. Rotations are built by
 * SetRotation, combined by Multiply and applied to column vectors by Transform. Results that mix
 * components are worked out in locals before being stored, and the others read each component
 * before overwriting it, so the result object may also be an operand.
 */
#include "core/vecmath.h"

#include <cmath>

CVector3& CVector3::Scaled(CVector3& out, double s) const
{
    out.x = x * s;
    out.y = y * s;
    out.z = z * s;
    return out;
}

CVector3& CVector3::Sum(CVector3& out, const CVector3& w) const
{
    out.x = w.x + x;
    out.y = w.y + y;
    out.z = w.z + z;
    return out;
}

CVector3& CVector3::operator+=(const CVector3& w)
{
    x = w.x + x;
    y = w.y + y;
    z = w.z + z;
    return *this;
}

CVector3& CVector3::Cross(CVector3& out, const CVector3& w) const
{
    const double cx = y * w.z - z * w.y;
    const double cy = z * w.x - x * w.z;
    const double cz = x * w.y - y * w.x;
    out.x = cx;
    out.y = cy;
    out.z = cz;
    return out;
}

CVector3& CVector3::Normalized(CVector3& out) const
{
    const double length = std::sqrt(x * x + y * y + z * z);
    // Only a computed length of exactly 0 takes the fallback, which avoids dividing by zero. The
    // fallback vector has length sqrt(2), not 1.
    if (length != 0.0) {
        const double inverse = 1.0 / length;
        out.x = x * inverse;
        out.y = y * inverse;
        out.z = z * inverse;
    } else {
        out.x = 1.0;
        out.y = 0.0;
        out.z = 1.0;
    }
    return out;
}

CVector3& SubtractVectorD(const CVector3& a, CVector3& out, const CVector3& b)
{
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
    return out;
}

CMatrix3::CMatrix3()
{
    SetIdentity();
}

void CMatrix3::SetIdentity()
{
    for (double& e : m)
        e = 0.0;
    m[0] = 1.0;
    m[4] = 1.0;
    m[8] = 1.0;
}

// The sign convention matters to callers: a quarter turn with i = 0 and j = 1 makes Transform take
// (1, 0, 0) to (0, -1, 0), up to rounding.
void CMatrix3::SetRotation(double angle, int i, int j)
{
    for (double& e : m)
        e = 0.0;
    const double co = std::cos(angle);
    const double si = std::sin(angle);
    At(i, i) = co;
    At(j, j) = co;
    At(i, j) = si;
    At(j, i) = -si;
    // The axis numbers add up to 3, so axes 0 and 2 leave 1. The range check prevents a write
    // outside the matrix for pairs such as 0 and 0, which would give 3.
    const int third = 3 - i - j;
    if (third >= 0 && third <= 2)
        At(third, third) = 1.0;
}

CMatrix3& CMatrix3::Multiply(CMatrix3& out, const CMatrix3& b) const
{
    double product[9];
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            product[r * 3 + k] = At(r, 2) * b.At(2, k) + (At(r, 1) * b.At(1, k) + At(r, 0) * b.At(0, k));
        }
    }
    for (int n = 0; n < 9; ++n)
        out.m[n] = product[n];
    return out;
}

CVector3& CMatrix3::Transform(CVector3& out, const CVector3& v) const
{
    const double ox = m[0] * v.x + m[1] * v.y + m[2] * v.z;
    const double oy = m[3] * v.x + m[4] * v.y + m[5] * v.z;
    const double oz = m[6] * v.x + m[7] * v.y + m[8] * v.z;
    out.x = ox;
    out.y = oy;
    out.z = oz;
    return out;
}

CMatrix3& CMatrix3::Transposed(CMatrix3& out) const
{
    double t[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t[c * 3 + r] = m[r * 3 + c];
    for (int n = 0; n < 9; ++n)
        out.m[n] = t[n];
    return out;
}

double PositiveRemainder(double x, double y)
{
    // fmod keeps the sign of x, so -30 with y = 360 gives -30, and adding y turns it into 330.
    double r = std::fmod(x, y);
    if (r < 0.0)
        r += y;
    return r;
}
