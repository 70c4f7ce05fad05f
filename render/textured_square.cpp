// Billboards: a texture drawn as a turned square in the picture plane.
//
// STAND-IN, to be replaced by the affine texture drawing: the square's
// outline is recorded as the real drawer records it, and it is filled flat
// with its centre texel by the bright rule (texel + 10); a transparent centre
// (247) draws nothing.
#include "core/fixed.h"
#include "render/paint.h"

void CPaintSurface::DrawTexturedSquare(int cx, int cy, int halfSide, int angle, int shift,
                                       const uint8_t* texels)
{
    if (halfSide == 0 || !texels || shift < 1 || shift > 12)
        return;
    const int a = angle << 7;
    const int co = FixedCos(a) >> 8;
    const int si = FixedSin(a) >> 8;
    const int64_t h = halfSide > (1 << 22) ? (1 << 22) : (halfSide < -(1 << 22) ? -(1 << 22) : halfSide);
    auto corner = [&](int64_t u, int64_t v, int* x, int* y) {
        *x = cx + static_cast<int>((u * h) >> 7);
        *y = cy + static_cast<int>((v * h) >> 7);
    };
    int x[4], y[4];
    corner(si - co, -(co + si), &x[0], &y[0]);
    corner(si + co, si - co, &x[1], &y[1]);
    corner(co - si, co + si, &x[2], &y[2]);
    corner(-(si + co), co - si, &x[3], &y[3]);
    BeginPolygon();
    MoveTo(x[0], y[0]);
    for (int k = 1; k <= 4; ++k)
        EdgeTo(x[k & 3], y[k & 3]);
    const int centre = (1 << (shift - 1)) - 1;
    const uint8_t t = texels[(centre << shift) + centre];
    if (t != 247)
        FillFlat((t + 10) & 255);
}
