// Integer geometry of the renderer, the world and the instruments.
//
// Angles count 32768 units to the turn (8192 to the quarter turn); bits 13 and
// 14 give the quadrant and higher bits are ignored by the lookups. Q15 numbers
// hold 1.0 as 32767; a product of two Q15 values is shifted right by 15.
// Arithmetic wraps in 32 bits and right shifts of negative values are
// arithmetic, as on the phone.
//
// The per-vertex routines (rotation, projection, the lookups) are inline and
// free of data-dependent branches where that costs nothing; the rest live in
// fixed.cpp.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct VectorQ15 {
    int32_t x;
    int32_t y;
    int32_t z;
};

// Nine Q15 elements, row-major: row r holds m[3r] .. m[3r + 2].
struct MatrixQ15 {
    int32_t m[9];
};

// Quarter-wave cosine in steps of 32 angle units; entry 256 is built but the
// lookups never reach it.
extern int32_t g_CosTable[257];
// Arc cosine of i / 128 in angle units.
extern int32_t g_AcosTable[128];
// sqrt(i / 512) in Q15.
extern int32_t g_SqrtTable[512];
// Focal length of the projection, in pixels.
extern int32_t g_FocalLength;

// Builds the three tables once per run (later calls return at once), moving
// the splash progress bar from 0 to 30 as it goes.
void BuildFixedPointTables();

namespace fixed_detail {
// |v| without the overflow of abs(INT_MIN).
inline uint32_t Magnitude(int32_t v)
{
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// (v XOR -negative) + negative: v, or -v when negative is 1.
inline int32_t ApplySign(int32_t v, int32_t negative)
{
    return (v ^ -negative) + negative;
}

// Quotient of the projections: the divisor is never 0 here, and a divisor of
// -1 negates (wrapping) so that INT_MIN / -1 cannot trap.
inline int32_t DivideQuotient(int32_t numerator, int32_t divisor)
{
    return divisor == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(numerator)) : numerator / divisor;
}
} // namespace fixed_detail

inline int32_t FixedCos(int32_t a)
{
    const int32_t f = a & 8191;
    const int32_t q = (a >> 13) & 3;
    const int32_t idx = f >> 5;
    const int32_t ridx = (8191 - f) >> 5;
    // Quadrants 0..3: T[idx], -T[ridx], -T[idx], T[ridx].
    const int32_t v = g_CosTable[(q & 1) ? ridx : idx];
    return fixed_detail::ApplySign(v, ((q + 1) >> 1) & 1);
}

inline int32_t FixedSin(int32_t a)
{
    const int32_t f = a & 8191;
    const int32_t q = (a >> 13) & 3;
    const int32_t idx = f >> 5;
    const int32_t ridx = (8191 - f) >> 5;
    // Quadrants 0..3: T[ridx], T[idx], -T[ridx], -T[idx].
    const int32_t v = g_CosTable[(q & 1) ? idx : ridx];
    return fixed_detail::ApplySign(v, q >> 1);
}

// Arc sine of a Q15 sine in angle units, in 128 steps.
inline int32_t AsinLookup(int32_t v)
{
    uint32_t k = fixed_detail::Magnitude(v) >> 2;
    if (k > 8191)
        k = 8191;
    const int32_t a = 8191 - g_AcosTable[k >> 6];
    return v < 0 ? -a : a;
}

// About p q / 32768 without overflow: operands above 15 bits are shifted down
// first, and the shift of the product shrinks by as much.
inline int32_t ScaledProductQ15(int32_t p, int32_t q)
{
    int s = 15;
    while (fixed_detail::Magnitude(p) > 32767) {
        p >>= 1;
        --s;
    }
    while (fixed_detail::Magnitude(q) > 32767) {
        q >>= 1;
        --s;
    }
    const int32_t pq = p * q;
    if (s >= 0)
        return pq >> s;
    return pq < 0 ? -1 : 0;
}

MatrixQ15& MakeEulerMatrixQ15(MatrixQ15& out, int32_t e1, int32_t e2, int32_t e3);
// out = A B
MatrixQ15& MultiplyMatrixQ15(MatrixQ15& out, const MatrixQ15& a, const MatrixQ15& b);
// out = B times the transpose of A
MatrixQ15& MultiplyMatrixQ15T(MatrixQ15& out, const MatrixQ15& a, const MatrixQ15& b);
MatrixQ15& TransposeMatrixQ15(MatrixQ15& out, const MatrixQ15& in);

// out = (M v) >> 15, each row summed in 32 bits before the shift.
inline VectorQ15& TransformVectorQ15(VectorQ15& out, const MatrixQ15& m, int32_t x, int32_t y, int32_t z)
{
    const int32_t* e = m.m;
    out.x = (e[0] * x + e[1] * y + e[2] * z) >> 15;
    out.y = (e[3] * x + e[4] * y + e[5] * z) >> 15;
    out.z = (e[6] * x + e[7] * y + e[8] * z) >> 15;
    return out;
}

// out = (transpose(M) v) >> 15
inline VectorQ15& TransformVectorQ15T(VectorQ15& out, const MatrixQ15& m, int32_t x, int32_t y, int32_t z)
{
    const int32_t* e = m.m;
    out.x = (e[0] * x + e[3] * y + e[6] * z) >> 15;
    out.y = (e[1] * x + e[4] * y + e[7] * z) >> 15;
    out.z = (e[2] * x + e[5] * y + e[8] * z) >> 15;
    return out;
}

// Turns v by M, adds the translation and projects with g_FocalLength; a depth
// of 0 is taken as 1.
inline POINT& ProjectPoint(POINT& out, const MatrixQ15& m, int32_t x, int32_t y, int32_t z,
                           int32_t tx, int32_t ty, int32_t tz)
{
    const int32_t* e = m.m;
    const int32_t cx = tx + ((e[0] * x + e[1] * y + e[2] * z) >> 15);
    const int32_t cy = ty + ((e[3] * x + e[4] * y + e[5] * z) >> 15);
    int32_t cz = tz + ((e[6] * x + e[7] * y + e[8] * z) >> 15);
    cz += (cz == 0);
    const int32_t f = g_FocalLength;
    out.x = fixed_detail::DivideQuotient(cx * f, cz);
    out.y = fixed_detail::DivideQuotient(cy * f, cz);
    return out;
}

// Projects a point already in view space; a depth of 0 is taken as 1.
inline POINT& ProjectViewPoint(POINT& out, int32_t x, int32_t y, int32_t z)
{
    z += (z == 0);
    const int32_t f = g_FocalLength;
    out.x = fixed_detail::DivideQuotient(x * f, z);
    out.y = fixed_detail::DivideQuotient(y * f, z);
    return out;
}

inline int32_t DotQ15(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz)
{
    return ScaledProductQ15(ax, bx) + ScaledProductQ15(ay, by) + ScaledProductQ15(az, bz);
}

inline VectorQ15& CrossQ15(VectorQ15& out, int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz)
{
    out.x = ScaledProductQ15(ay, bz) - ScaledProductQ15(az, by);
    out.y = ScaledProductQ15(az, bx) - ScaledProductQ15(ax, bz);
    out.z = ScaledProductQ15(ax, by) - ScaledProductQ15(ay, bx);
    return out;
}

// Cross product of two vectors of length 127 (Q7), out may be a or b.
inline VectorQ15& CrossQ7(VectorQ15& out, const VectorQ15& a, const VectorQ15& b)
{
    const int32_t x = ((a.y * b.z) >> 7) - ((b.y * a.z) >> 7);
    const int32_t y = ((b.x * a.z) >> 7) - ((a.x * b.z) >> 7);
    const int32_t z = ((a.x * b.y) >> 7) - ((b.x * a.y) >> 7);
    out.x = x;
    out.y = y;
    out.z = z;
    return out;
}

// Unit vector of length 32767 by table; (0, 0, 0) stays (0, 0, 0).
VectorQ15& NormalizeVector(VectorQ15& out, int32_t x, int32_t y, int32_t z);
// Unit vector of length 32767 in doubles, truncated; (0, 0, 0) stays (0, 0, 0).
VectorQ15& NormalizeVectorExact(VectorQ15& out, int32_t x, int32_t y, int32_t z);
// Light and shading directions: length about 90.5 (90 on an axis).
VectorQ15& NormalizeVectorQ15(VectorQ15& out, int32_t x, int32_t y, int32_t z);
// Sphere axes: length 127 on an axis; (0, 0, 0) stays (0, 0, 0).
VectorQ15& NormalizeVectorQ15U(VectorQ15& out, int32_t x, int32_t y, int32_t z);
// out = (pitch, heading, z of the unit vector), angles in angle units.
VectorQ15& VectorToAngles(VectorQ15& out, int32_t x, int32_t y, int32_t z);
VectorQ15& VectorToAnglesExact(VectorQ15& out, int32_t x, int32_t y, int32_t z);
// Normal of a model face from two edge vectors, length 127; a degenerate face
// (parallel or zero edges) gives (0, 0, 0).
VectorQ15& FaceNormal127(VectorQ15& out, const VectorQ15& a, const VectorQ15& b);
