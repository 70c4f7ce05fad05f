/*
 * Fills the cosine, arc cosine and square-root tables and does the matrix, normalizing and angle
 * work that is not inline. BuildFixedPointTables must run first: until then the tables hold zeros,
 * and the Euler matrix, the table normalizers and VectorToAngles read them. The Exact variants and
 * FaceNormal127 work in doubles and need no table. The table normalizers scale the vector until
 * its squared length is a usable divisor, then look up the root of each component's share.
 */
#include "core/fixed.h"

#include <cmath>

#include "core/splash.h"

int32_t g_CosTable[257];
int32_t g_AcosTable[128];
int32_t g_SqrtTable[512];
int32_t g_FocalLength = 320;

namespace {

bool g_FixedTablesBuilt = false;

// 2 pi in single precision, divided by 32768: one angle unit in radians.
constexpr double kRadiansPerAngleUnit = 0.00019174760131835937;
// 1 / (2 pi): radians to turns.
constexpr double kTurnsPerRadian = 0.15915494074072684;
// Radians to angle units.
constexpr double kAngleUnitsPerRadian = 5215.189098192137;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

double ClampDouble(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Truncation toward zero that saturates instead of leaving the int range
// (and gives 0 for NaN).
int32_t SaturateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// The shift rounds down, so 32767 x 32767 gives 32766 and a product of -1 stays -1; chained
// products drift slightly downward.
int32_t Product15(int32_t a, int32_t b)
{
    return (a * b) >> 15;
}

// One component of NormalizeVector: u scaled into 10..15 bits with the
// squared length D scaled alongside, then the square-root table of u^2 / D.
// The scaled D is kept in 64 bits: ten doublings of a small component
// multiply it by 2^20, which wraps 32 bits for any D of 2048 or more.
int32_t NormalizedComponent(int32_t u, int32_t sumOfSquares)
{
    int32_t scaled = u;
    int64_t d = sumOfSquares;
    while (fixed_detail::Magnitude(scaled) > 32767) {
        scaled >>= 1;
        d >>= 2;
    }
    while (scaled != 0 && fixed_detail::Magnitude(scaled) < 1024) {
        scaled *= 2;
        d *= 4;
    }
    int32_t magnitude;
    if (d == 0) {
        magnitude = 32767;
    } else {
        // The squared length was already divided by 32768, so this quotient is the component's
        // share of it in Q15. For (1000, 0, 0) NormalizeVector passes 32000 and 31250: 1024000000
        // / 31250 = 32768, capped to 32767, entry 511, result 32734.
        int64_t r = static_cast<int64_t>(scaled) * scaled / d;
        if (r > 32767)
            r = 32767;
        if (r < 0)
            r = 0;
        // A share below 64 reads entry 0, so a component under about 4.4% of the length becomes 0;
        // the next step up is 1448.
        magnitude = g_SqrtTable[r >> 6];
    }
    return u < 0 ? -magnitude : magnitude;
}

int32_t LightComponent(int32_t u, int32_t sq)
{
    // Here sq is the squared length over 128, so a full share is 128 x 128 = 16384, the middle of
    // the table. With u = 1000 on an axis: 1000000 / 7812 = 128, entry 256, and 23169 >> 8 = 90.
    const int32_t r = (u * u / sq) * 128;
    const int32_t index = r >= 1 ? (r > 32767 ? 32767 : r) >> 6 : 0;
    const int32_t magnitude = g_SqrtTable[index] >> 8;
    return u < 0 ? -magnitude : magnitude;
}

int32_t SphereComponent(int32_t u, uint32_t sq)
{
    const uint32_t uu = static_cast<uint32_t>(u) * static_cast<uint32_t>(u);
    // Here sq is the squared length over 256, so a full share reaches the table's end: 1000000 /
    // 3906 = 256, shifted to 32768, capped to 32767, entry 511, and 32734 >> 8 = 127.
    uint32_t r = (uu / sq) << 7;
    if (r > 32767)
        r = 32767;
    const uint32_t index = r > 63 ? r >> 6 : 0;
    const int32_t magnitude = g_SqrtTable[index] >> 8;
    return u < 0 ? -magnitude : magnitude;
}

struct DoubleVector {
    double x;
    double y;
    double z;
};

DoubleVector IntToDoubleVector(const VectorQ15& v)
{
    return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}

DoubleVector CrossDoubleScaled(const DoubleVector& a, const DoubleVector& b)
{
    return {(a.y * b.z - a.z * b.y) / 256.0, (a.z * b.x - a.x * b.z) / 256.0, (a.x * b.y - a.y * b.x) / 256.0};
}

// Length 127, each component limited to -127..127; a zero vector stays zero.
DoubleVector NormalizeDouble127(const DoubleVector& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0))
        return {0.0, 0.0, 0.0};
    const double scale = 127.0 / length;
    return {ClampDouble(v.x * scale, -127.0, 127.0), ClampDouble(v.y * scale, -127.0, 127.0),
            ClampDouble(v.z * scale, -127.0, 127.0)};
}

VectorQ15& DoubleToIntVector(VectorQ15& out, const DoubleVector& v)
{
    out.x = SaturateToInt(v.x);
    out.y = SaturateToInt(v.y);
    out.z = SaturateToInt(v.z);
    return out;
}

} // namespace

void BuildFixedPointTables()
{
    if (g_FixedTablesBuilt)
        return;
    g_FixedTablesBuilt = true;

    for (int i = 0; i < 257; ++i) {
        SetSplashProgress(i * 10 / 257.0);
        const double c = std::cos(i * 32 * kRadiansPerAngleUnit) * 32767.0;
        g_CosTable[i] = Clamp(SaturateToInt(c), -32767, 32767);
    }
    for (int i = 0; i < 128; ++i) {
        SetSplashProgress(10 + i * 0.078125);
        // Entry 0 is a quarter turn, 0.25 x 32767 = 8191.75 cut to 8191; AsinLookup subtracts the
        // entry from 8191 and so gives exactly 0 for 0.
        const double a = std::acos(i / 128.0) * kTurnsPerRadian * 32767.0;
        g_AcosTable[i] = SaturateToInt(ClampDouble(a, -32767.0, 32767.0));
    }
    for (int i = 0; i < 512; ++i) {
        SetSplashProgress(20 + i * 0.01953125);
        const double s = std::sqrt(i / 512.0) * 32767.0;
        g_SqrtTable[i] = Clamp(SaturateToInt(s), 0, 32767);
    }
}

// A column vector is turned by e3 about y first, then by e2 about x, then by e1 about z. A
// positive e3 puts -sin in m[2] and sin in m[6]. At angle 0 FixedSin reads entry 255, which is
// 201, so zero angles give a matrix close to the identity, not equal to it.
MatrixQ15& MakeEulerMatrixQ15(MatrixQ15& out, int32_t e1, int32_t e2, int32_t e3)
{
    const int32_t si1 = FixedSin(e1), co1 = FixedCos(e1);
    const int32_t si2 = FixedSin(e2), co2 = FixedCos(e2);
    const int32_t si3 = FixedSin(e3), co3 = FixedCos(e3);
    int32_t* m = out.m;
    m[0] = Product15(Product15(si2, si1), si3) + Product15(co3, co1);
    m[1] = -Product15(co2, si1);
    m[2] = Product15(Product15(si1, co3), si2) - Product15(si3, co1);
    m[3] = Product15(co3, si1) - Product15(Product15(si2, co1), si3);
    m[4] = Product15(co2, co1);
    m[5] = -(Product15(si3, si1) + Product15(Product15(si2, co1), co3));
    m[6] = Product15(co2, si3);
    m[7] = si2;
    m[8] = Product15(co2, co3);
    return out;
}

MatrixQ15& MultiplyMatrixQ15(MatrixQ15& out, const MatrixQ15& a, const MatrixQ15& b)
{
    // Collected apart from out, so that out may be a or b.
    int32_t r[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r[row * 3 + col] = Product15(a.m[row * 3 + 0], b.m[0 * 3 + col]) +
                               Product15(a.m[row * 3 + 1], b.m[1 * 3 + col]) +
                               Product15(a.m[row * 3 + 2], b.m[2 * 3 + col]);
    for (int n = 0; n < 9; ++n)
        out.m[n] = r[n];
    return out;
}

// Pairing rows of both inputs transposes A on the fly; for a rotation that undoes A before B is
// applied.
MatrixQ15& MultiplyMatrixQ15T(MatrixQ15& out, const MatrixQ15& a, const MatrixQ15& b)
{
    int32_t r[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r[row * 3 + col] = Product15(b.m[row * 3 + 0], a.m[col * 3 + 0]) +
                               Product15(b.m[row * 3 + 1], a.m[col * 3 + 1]) +
                               Product15(b.m[row * 3 + 2], a.m[col * 3 + 2]);
    for (int n = 0; n < 9; ++n)
        out.m[n] = r[n];
    return out;
}

MatrixQ15& TransposeMatrixQ15(MatrixQ15& out, const MatrixQ15& in)
{
    int32_t t[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            t[col * 3 + row] = in.m[row * 3 + col];
    for (int n = 0; n < 9; ++n)
        out.m[n] = t[n];
    return out;
}

VectorQ15& NormalizeVector(VectorQ15& out, int32_t x, int32_t y, int32_t z)
{
    using fixed_detail::Magnitude;
    while (Magnitude(x) > 32767 || Magnitude(y) > 32767 || Magnitude(z) > 32767) {
        x >>= 1;
        y >>= 1;
        z >>= 1;
    }
    int32_t d = ScaledProductQ15(x, x) + ScaledProductQ15(y, y) + ScaledProductQ15(z, z);
    // Below this bound every component is under 16384, so the next doubling cannot pass 32767. The
    // zero test is needed because a zero vector would never leave the loop.
    while (d < 8192) {
        if (x == 0 && y == 0 && z == 0) {
            out = {0, 0, 0};
            return out;
        }
        x *= 2;
        y *= 2;
        z *= 2;
        d = ScaledProductQ15(x, x) + ScaledProductQ15(y, y) + ScaledProductQ15(z, z);
    }
    out.x = NormalizedComponent(x, d);
    out.y = NormalizedComponent(y, d);
    out.z = NormalizedComponent(z, d);
    return out;
}

VectorQ15& NormalizeVectorExact(VectorQ15& out, int32_t x, int32_t y, int32_t z)
{
    const double dx = x, dy = y, dz = z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(length > 0.0)) {
        out = {0, 0, 0};
        return out;
    }
    // The constant is 1 / 32767, so k is 32767 / length: (3, 4, 0) has k = 6553.4 and gives
    // (19660, 26213, 0).
    const double k = 1.0 / (length * 3.051850947599719e-5);
    out.x = SaturateToInt(dx * k);
    out.y = SaturateToInt(dy * k);
    out.z = SaturateToInt(dz * k);
    return out;
}

VectorQ15& NormalizeVectorQ15(VectorQ15& out, int32_t x, int32_t y, int32_t z)
{
    // Each pass below 64 multiplies by 16; a vector that wraps to zero ends
    // as the zero vector, so the loop always ends.
    for (;;) {
        const int32_t sq = ((x * x) >> 7) + ((y * y) >> 7) + ((z * z) >> 7);
        // (3, 4, 0) gets here after two scalings: (768, 1024, 0) has sq 12800, and the quotients
        // 46 and 81 give (54, 71, 0).
        if (sq >= 64) {
            out.x = LightComponent(x, sq);
            out.y = LightComponent(y, sq);
            out.z = LightComponent(z, sq);
            return out;
        }
        if (x == 0 && y == 0 && z == 0) {
            out = {0, 0, 0};
            return out;
        }
        x *= 16;
        y *= 16;
        z *= 16;
    }
}

VectorQ15& NormalizeVectorQ15U(VectorQ15& out, int32_t x, int32_t y, int32_t z)
{
    // Doubling a zero vector would never reach the threshold: it stays zero.
    for (;;) {
        if (x == 0 && y == 0 && z == 0) {
            out = {0, 0, 0};
            return out;
        }
        const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y), uz = static_cast<uint32_t>(z);
        const uint32_t sq = ((ux * ux) >> 8) + ((uy * uy) >> 8) + ((uz * uz) >> 8);
        if (sq >= 32) {
            out.x = SphereComponent(x, sq);
            out.y = SphereComponent(y, sq);
            out.z = SphereComponent(z, sq);
            return out;
        }
        x *= 2;
        y *= 2;
        z *= 2;
    }
}

VectorQ15& VectorToAngles(VectorQ15& out, int32_t x, int32_t y, int32_t z)
{
    VectorQ15 n;
    NormalizeVector(n, x, y, z);
    const int32_t pitch = AsinLookup(n.y);
    // The pitch of a unit vector stays within 7539 units, where the cosine is
    // above 4000: the guard only keeps the division total.
    int32_t halfCos = FixedCos(pitch) >> 1;
    if (halfCos == 0)
        halfCos = 1;
    // x over the cosine of the pitch is the sine of the heading, here in Q15. Table steps can push
    // it past 1.0, hence the clamp.
    const int32_t t = Clamp((n.x * 16384) / halfCos, -32767, 32767);
    int32_t heading = AsinLookup(t);
    // The arc sine covers only the front half turn; a negative z mirrors the heading behind it.
    // (0, 0, -1000) gives 16384, half a turn. Headings run from -7539 to 23923 and are not
    // wrapped.
    if (n.z < 0)
        heading = 16384 - heading;
    out.x = pitch;
    out.y = heading;
    out.z = n.z;
    return out;
}

VectorQ15& VectorToAnglesExact(VectorQ15& out, int32_t x, int32_t y, int32_t z)
{
    VectorQ15 n;
    NormalizeVectorExact(n, x, y, z);
    // Dividing by 32768 keeps the argument at 32767 / 32768 or less, so the pitch stays within
    // 8151 units and its cosine above zero.
    const int32_t pitch = SaturateToInt(std::asin(n.y * 3.0517578125e-5) * kAngleUnitsPerRadian);
    double divisor = std::cos(pitch * 6.283185307179586 / 32768.0) * 16384.0;
    if (divisor == 0.0)
        divisor = 1.0;
    const double t = ClampDouble(static_cast<float>(n.x * 16384) / divisor, -32767.0, 32767.0);
    int32_t heading = SaturateToInt(std::asin(t * 3.0517578125e-5) * kAngleUnitsPerRadian);
    if (n.z < 0)
        heading = 16384 - heading;
    out.x = pitch;
    out.y = heading;
    out.z = n.z;
    return out;
}

// Doubles keep the products of long edges from wrapping. The order of the edges sets the side: a =
// (256, 0, 0) and b = (0, 1, 0) give (0, 0, 127), swapped they give (0, 0, -127).
VectorQ15& FaceNormal127(VectorQ15& out, const VectorQ15& a, const VectorQ15& b)
{
    const DoubleVector normal = NormalizeDouble127(CrossDoubleScaled(IntToDoubleVector(a), IntToDoubleVector(b)));
    return DoubleToIntVector(out, normal);
}
