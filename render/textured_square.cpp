// Billboards: a texture drawn as a square in the picture plane, turned by the
// billboard angle. A 2D affine drawing: no perspective and no light; texels
// take the bright rule (texel + 10) and transparent texels (247) leave holes
// that objects drawn later show through.
//
// The texel row grows up the screen: texel (0, 0) lies on the square's
// lowest memory row at angle 0, the centre pixel shows texel (h, h) with
// h = 2^(shift - 1) - 1.
#include "core/fixed.h"
#include "render/hole_list.h"
#include "render/paint.h"
#include "render/paint_edge_stepper.h"

CHoleList g_HoleList = {};

namespace {

constexpr int kTransparent = 247;

int Limit(int v, int hi)
{
    return v < 0 ? 0 : (v > hi ? hi : v);
}

} // namespace

void CPaintSurface::DrawTexturedSquare(int cx, int cy, int halfSide, int angle, int shift,
                                       const uint8_t* texels)
{
    if (halfSide == 0 || !texels || shift < 1 || shift > 12)
        return;
    // A square beyond any surface's size is held there: the corner products
    // stay in range and the texel steps come out as 0.
    const int hs = halfSide > (1 << 22) ? (1 << 22) : (halfSide < -(1 << 22) ? -(1 << 22) : halfSide);
    const int a = angle << 7;
    const int co = FixedCos(a) >> 8;
    const int si = FixedSin(a) >> 8;
    // The inverse turn, in 1/256 texel per pixel.
    const int kc = ((FixedCos(-a) >> 8) << shift) / hs;
    const int ks = ((FixedSin(-a) >> 8) << shift) / hs;
    const int centre = (1 << (shift - 1)) - 1;
    const int top = (1 << shift) - 1;

    auto corner = [&](int u, int v) {
        return POINT{static_cast<LONG>(cx + ((static_cast<int64_t>(u) * hs) >> 7)),
                     static_cast<LONG>(cy + ((static_cast<int64_t>(v) * hs) >> 7))};
    };
    const POINT q[4] = {corner(si - co, -(co + si)), corner(si + co, si - co),
                        corner(co - si, co + si), corner(-(si + co), co - si)};
    BeginPolygon();
    MoveTo(q[0].x, q[0].y);
    for (int k = 1; k <= 4; ++k)
        EdgeTo(q[k & 3].x, q[k & 3].y);

    // The last row of the polygon is not painted.
    for (int r = polygonTop; r < polygonBottom; ++r) {
        if (r < 0 || r >= height)
            continue;
        const CEdgePair& e = edgeTable[r];
        if (e.left == kEdgeEmpty || e.right == kEdgeEmpty)
            continue;
        const int left = e.left > 0 ? e.left : 0;
        const int right = e.right < lineLength - 1 ? e.right : lineLength - 1;
        if (right < 0 || left >= lineLength)
            continue;
        const int dy = r - cy;
        auto rowAt = [&](int x) { return Limit(((dy * kc) >> 8) + (((x - cx) * ks) >> 8) + centre, top); };
        auto columnAt = [&](int x) {
            return Limit(((dy * -ks) >> 8) + (((x - cx) * kc) >> 8) + centre, top);
        };
        const int tl = rowAt(left), tr = rowAt(right);
        const int sl = columnAt(left), sr = columnAt(right);
        g_HoleList.Clear();
        uint8_t* row = Row(r);

        auto paint = [&](int ga, int gb) {
            const int span = right - left;
            auto at = [&](int x, int vl, int vr) {
                if (x == left)
                    return vl;
                if (x == right || span == 0)
                    return vr;
                return vl + static_cast<int>(static_cast<int64_t>(vr - vl) * (x - left) / span);
            };
            const int ta = at(ga, tl, tr), tb = at(gb, tl, tr);
            const int sa = at(ga, sl, sr), sb = at(gb, sl, sr);
            auto put = [&](int x, int64_t t, int64_t s) {
                const int texel = texels[(t << shift) + s];
                if (texel == kTransparent) {
                    g_HoleList.Insert(x > 0 ? x - 1 : 0, x);
                    return;
                }
                row[x] = static_cast<uint8_t>(texel + 10);
            };
            const int n = gb - ga;
            if (n <= 0) {
                put(gb, tb, sb);
                return;
            }
            CEdgeStepper lt, rt, ls, rs;
            lt.Start(ta, tb, n, 1, 0);
            rt.Start(ta, tb, n, -1, 0);
            ls.Start(sa, sb, n, 1, 0);
            rs.Start(sa, sb, n, -1, 0);
            for (int xl = ga, xr = gb; xl <= xr; ++xl, --xr) {
                put(xl, lt.value, ls.value);
                put(xr, rt.value, rs.value);
                lt.Step();
                rt.Step();
                ls.Step();
                rs.Step();
            }
        };

        if (!spansOn) {
            if (left < right)
                paint(left, right);
        } else {
            const int count = spans.Count(r);
            const int16_t* bounds = spans.Row(r);
            int ga, gb, pos;
            for (int found = SpanFirstGap(count, bounds, left, right, &ga, &gb, &pos); found;
                 found = SpanNextGap(count, bounds, left, right, &ga, &gb, &pos))
                paint(ga, gb);
        }
        // The row's coverage leaves the transparent pixels out.
        int ha, hb, hpos;
        for (int found = SpanFirstGap(g_HoleList.count, g_HoleList.bounds, left, right, &ha, &hb,
                                      &hpos);
             found; found = SpanNextGap(g_HoleList.count, g_HoleList.bounds, left, right, &ha, &hb,
                                        &hpos))
            MarkSpan(r, ha, hb);
    }
}
