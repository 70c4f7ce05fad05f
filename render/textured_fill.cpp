// Textured span fillers, integer members: the part's texture mapped onto the
// recorded polygon in perspective.
//
// The texel shown at a pixel is the one where the pixel's view ray meets the
// texture plane P0 + s E1 + t E2. Solving that costs divisions, so the exact
// solution is made only at the two ends of pieces of g_RenderQuality pixels
// and the texture coordinates are stepped linearly in between, from both
// ends of the piece at once.
//
// Coordinates are in 1/16 texel and wrap: the texture repeats in both
// directions (g_TextureScale times across E1 and E2). Columns count from the
// P0-P1 line toward P2; rows count backward along E1, so texture row 0 lies
// at P1.
//
// The whole row interval is recorded as covered, transparent texels (247)
// included: they keep what was painted before.
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/paint.h"
#include "render/paint_edge_stepper.h"
#include "render/palette.h"
#include "render/quality.h"

namespace {

enum class Light { Shaded, Bright, Smooth };

constexpr int kTransparent = 247;

int FloorLog2(int v)
{
    int s = 0;
    while (v > 1) {
        v >>= 1;
        ++s;
    }
    return s;
}

// The texture plane in one of the two scales, and everything a solve needs.
struct Plane {
    int32_t p0[3];
    int32_t e1[3];
    int32_t e2[3];
    int32_t rowScale;    // ky x H x 16
    int32_t columnScale; // kx x W x 16
};

// Truncating 32-bit division that cannot trap: INT_MIN / -1 wraps to INT_MIN.
int32_t Divide32(int32_t n, int32_t d)
{
    return d == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n / d;
}

int64_t Divide64(int64_t n, int64_t d)
{
    return d == -1 ? static_cast<int64_t>(0ull - static_cast<uint64_t>(n)) : n / d;
}

int32_t NonNegative(int32_t v)
{
    return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
}

// The fast solve: 32-bit arithmetic with wrapping products, each product
// shifted right by 8 before the subtraction. False on a zero determinant.
bool SolveFast(const Plane& p, int32_t dx, int32_t dy, int32_t f, int32_t* v, int32_t* u)
{
    const int32_t a1 = ((dx * p.e1[2]) >> 8) - ((f * p.e1[0]) >> 8);
    const int32_t a2 = ((dx * p.e2[2]) >> 8) - ((f * p.e2[0]) >> 8);
    const int32_t a0 = ((f * p.p0[0]) >> 8) - ((dx * p.p0[2]) >> 8);
    const int32_t b1 = ((dy * p.e1[2]) >> 8) - ((f * p.e1[1]) >> 8);
    const int32_t b2 = ((dy * p.e2[2]) >> 8) - ((f * p.e2[1]) >> 8);
    const int32_t b0 = ((f * p.p0[1]) >> 8) - ((dy * p.p0[2]) >> 8);
    const int32_t d = ((b1 * a2) >> 8) - ((b2 * a1) >> 8);
    if (d == 0)
        return false;
    const int32_t vn = ((-(b0 * a2)) >> 8) + ((b2 * a0) >> 8);
    const int32_t un = ((a1 * b0) >> 8) - ((b1 * a0) >> 8);
    *v = Divide32(vn * p.rowScale, d);
    *u = NonNegative(Divide32(un * p.columnScale, d));
    return true;
}

// The precise solve: the terms without shifts as 64-bit values (the products
// with f formed in 32 bits and widened), a 64-bit determinant and division,
// the quotients taken as 32-bit values.
bool SolvePrecise(const Plane& p, int32_t dx, int32_t dy, int32_t f, int32_t* v, int32_t* u)
{
    const int64_t x = dx, y = dy;
    const int64_t a1 = x * p.e1[2] - static_cast<int32_t>(f * p.e1[0]);
    const int64_t a2 = x * p.e2[2] - static_cast<int32_t>(f * p.e2[0]);
    const int64_t a0 = static_cast<int32_t>(f * p.p0[0]) - x * p.p0[2];
    const int64_t b1 = y * p.e1[2] - static_cast<int32_t>(f * p.e1[1]);
    const int64_t b2 = y * p.e2[2] - static_cast<int32_t>(f * p.e2[1]);
    const int64_t b0 = static_cast<int32_t>(f * p.p0[1]) - y * p.p0[2];
    // Products of the 64-bit terms wrap as the phone's did at these widths.
    const int64_t d = static_cast<int64_t>(static_cast<uint64_t>(b1) * static_cast<uint64_t>(a2) -
                                           static_cast<uint64_t>(b2) * static_cast<uint64_t>(a1));
    if (d == 0)
        return false;
    const uint64_t vn = static_cast<uint64_t>(a0) * static_cast<uint64_t>(b2) -
                        static_cast<uint64_t>(a2) * static_cast<uint64_t>(b0);
    const uint64_t un = static_cast<uint64_t>(a1) * static_cast<uint64_t>(b0) -
                        static_cast<uint64_t>(b1) * static_cast<uint64_t>(a0);
    const int64_t vq = Divide64(static_cast<int64_t>(vn * static_cast<uint64_t>(static_cast<int64_t>(p.rowScale))), d);
    const int64_t uq = Divide64(static_cast<int64_t>(un * static_cast<uint64_t>(static_cast<int64_t>(p.columnScale))), d);
    *v = static_cast<int32_t>(vq);
    *u = NonNegative(static_cast<int32_t>(uq));
    return true;
}

template <Light kLight>
inline uint8_t TexelToPixel(int t, int shade, int intensity)
{
    if (t > 208)
        return static_cast<uint8_t>(t);
    if constexpr (kLight == Light::Bright)
        return static_cast<uint8_t>(t + 10);
    else if constexpr (kLight == Light::Shaded)
        return static_cast<uint8_t>(g_ShadeClamp[(t + shade) & (kShadeClampSize - 1)]);
    else
        return static_cast<uint8_t>(
            g_ShadeClamp[(ShadeForIntensity(intensity) + t) & (kShadeClampSize - 1)]);
}

struct Texture {
    const uint8_t* texels;
    int shiftW;
    int maskW;
    int maskH;

    int At(int64_t v, int64_t u) const
    {
        const int row = static_cast<int>((v >> 4) & maskH);
        const int column = static_cast<int>((u >> 4) & maskW);
        return texels[(row << shiftW) + column];
    }
};

template <Light kLight>
int Fill(CPaintSurface* s, const VectorQ15* plane, int x, int y, int z, int w, int h, int shade,
         const uint8_t* texels)
{
    Texture tex;
    tex.texels = texels;
    tex.shiftW = FloorLog2(w);
    tex.maskW = (1 << tex.shiftW) - 1;
    tex.maskH = (1 << FloorLog2(h)) - 1;

    // Near objects in plane units, far ones in the coarser position unit.
    Plane p;
    const int32_t pos[3] = {x, y, z};
    int32_t pts[3][3];
    for (int k = 0; k < 3; ++k) {
        const int32_t comps[3] = {plane[k].x, plane[k].y, plane[k].z};
        for (int c = 0; c < 3; ++c)
            pts[k][c] = z < 30000 ? comps[c] + (pos[c] << g_ModelShift)
                                  : pos[c] + (comps[c] >> g_ModelShift);
    }
    for (int c = 0; c < 3; ++c) {
        p.p0[c] = pts[0][c];
        p.e1[c] = pts[1][c] - pts[0][c];
        p.e2[c] = pts[2][c] - pts[0][c];
    }
    p.rowScale = g_TextureScale[1] * h * 16;
    p.columnScale = g_TextureScale[0] * w * 16;

    const int32_t f = g_FocalLength;
    const int quality = g_RenderQuality < 1 ? 1 : g_RenderQuality;
    const bool fast = g_FastTexture != 0;
    const int first = s->polygonTop > 0 ? s->polygonTop : 0;
    const int last = s->polygonBottom < s->height - 1 ? s->polygonBottom : s->height - 1;

    for (int r = first; r <= last; ++r) {
        const CEdgePair& e = s->edgeTable[r];
        if (e.right == kEdgeEmpty)
            continue;
        const int left = e.left > 0 ? e.left : 0;
        const int right = e.right < s->width - 1 ? e.right : s->width - 1;
        if (!(left < right))
            continue;
        int il = 0, ir = 0;
        if constexpr (kLight == Light::Smooth) {
            il = s->intensityTable[r].left;
            ir = s->intensityTable[r].right;
        }
        uint8_t* row = s->Row(r);
        const int32_t dy = r - s->centreY;

        // Paints [a, b]; false when a solve meets a zero determinant.
        auto paint = [&](int a, int b) -> bool {
            if (a >= b)
                return true;
            for (int x0 = a; x0 < b; x0 += quality) {
                const int x1 = x0 + quality < b ? x0 + quality : b;
                int32_t v0, u0, v1, u1;
                const bool ok0 = fast ? SolveFast(p, x0 - s->centreX, dy, f, &v0, &u0)
                                      : SolvePrecise(p, x0 - s->centreX, dy, f, &v0, &u0);
                if (!ok0)
                    return false;
                const bool ok1 = fast ? SolveFast(p, x1 - s->centreX, dy, f, &v1, &u1)
                                      : SolvePrecise(p, x1 - s->centreX, dy, f, &v1, &u1);
                if (!ok1)
                    return false;
                int i0 = 0, i1 = 0;
                if constexpr (kLight == Light::Smooth) {
                    i0 = il + static_cast<int>(static_cast<int64_t>(x0 - left) * (ir - il) / (right - left));
                    i1 = il + static_cast<int>(static_cast<int64_t>(x1 - left) * (ir - il) / (right - left));
                }
                const int n = x1 - x0;
                if (n == 0) {
                    const int t = tex.At(v1, u1);
                    if (t != kTransparent)
                        row[x1] = TexelToPixel<kLight>(t, shade, i1);
                    continue;
                }
                CEdgeStepper lv, lu, rv, ru, li, ri;
                lv.Start(v0, v1, n, 1, 0);
                rv.Start(v0, v1, n, -1, 0);
                lu.Start(u0, u1, n, 1, 0);
                ru.Start(u0, u1, n, -1, 0);
                if constexpr (kLight == Light::Smooth) {
                    li.Start(i0, i1, n, 1, 0);
                    ri.Start(i0, i1, n, -1, 0);
                }
                for (int xl = x0, xr = x1; xl <= xr; ++xl, --xr) {
                    const int tl = tex.At(lv.value, lu.value);
                    if (tl != kTransparent)
                        row[xl] = TexelToPixel<kLight>(tl, shade, static_cast<int>(li.value));
                    const int tr = tex.At(rv.value, ru.value);
                    if (tr != kTransparent)
                        row[xr] = TexelToPixel<kLight>(tr, shade, static_cast<int>(ri.value));
                    lv.Step();
                    rv.Step();
                    lu.Step();
                    ru.Step();
                    if constexpr (kLight == Light::Smooth) {
                        li.Step();
                        ri.Step();
                    }
                }
            }
            return true;
        };

        if (!s->spansOn) {
            if (!paint(left, right))
                return 0;
            continue;
        }
        const int count = s->spans.Count(r);
        const int16_t* bounds = s->spans.Row(r);
        int a, b, pos2;
        int found = SpanFirstGap(count, bounds, left, right, &a, &b, &pos2);
        if (!found)
            continue;
        for (; found; found = SpanNextGap(count, bounds, left, right, &a, &b, &pos2))
            if (!paint(a, b))
                return 0;
        s->MarkSpan(r, left, right);
    }
    return 1;
}

} // namespace

int CPaintSurface::FillTextured(const MatrixQ15&, const VectorQ15* plane, int x, int y, int z,
                                int w, int h, int shade, int colour, int, const uint8_t* texels)
{
    if (!texels || w < 1 || h < 1) {
        FillFlat(colour);
        return 1;
    }
    return Fill<Light::Shaded>(this, plane, x, y, z, w, h, shade, texels);
}

int CPaintSurface::FillTexturedBright(const MatrixQ15&, const VectorQ15* plane, int x, int y,
                                      int z, int w, int h, int colour, int,
                                      const uint8_t* texels)
{
    if (!texels || w < 1 || h < 1) {
        FillFlat(colour);
        return 1;
    }
    return Fill<Light::Bright>(this, plane, x, y, z, w, h, 0, texels);
}

int CPaintSurface::FillTexturedSmooth(const MatrixQ15&, const VectorQ15* plane, int x, int y,
                                      int z, int w, int h, int, int colour, int,
                                      const uint8_t* texels)
{
    if (!texels || w < 1 || h < 1) {
        FillFlat(colour);
        return 1;
    }
    return Fill<Light::Smooth>(this, plane, x, y, z, w, h, 0, texels);
}
