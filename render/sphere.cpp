// The sphere rasteriser.
//
// STAND-IN, to be replaced by the latitude and longitude mapping with light:
// every member paints a plain disc in one texel of the map's equator (shaded
// by the full light when below 209, as the real members shade), block by
// block of its own size, without the last row and column and without
// touching the coverage lists, as the real members do.
#include "render/sphere.h"

#include "render/paint.h"
#include "render/palette.h"

const int32_t g_SphereRadiusSteps[6] = {1, 40, 60, 80, 110, 150};

namespace {

void DrawDisc(CPaintSurface* s, int radius, int ox, int oy, int d, const uint8_t* texture,
              int bw, int bh)
{
    if (radius > 1024 || radius <= 0 || !texture || d < 0 || d > 3)
        return;
    const int columns = 256 >> d;
    const int rows = 128 >> d;
    const int texel = texture[(rows / 2) * columns];
    const uint8_t colour = static_cast<uint8_t>(
        texel >= 209 ? (texel - 199) & 255 : (texel + g_ShadeTable[kShadeTableCentre]) & 255);
    const int cx = s->centreX + ox, cy = s->centreY + oy;
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    const int y0 = cy - radius > 0 ? cy - radius : 0;
    const int y1 = cy + radius < s->height - bh ? cy + radius : s->height - bh;
    const int x0 = cx - radius > 0 ? cx - radius : 0;
    const int x1 = cx + radius < s->width - bw ? cx + radius : s->width - bw;
    for (int y = y0; y < y1; y += bh) {
        for (int x = x0; x < x1; x += bw) {
            const int64_t tx = x - cx, ty = y - cy;
            if (tx * tx + ty * ty >= r2)
                continue;
            for (int j = 0; j < bh; ++j)
                for (int i = 0; i < bw; ++i)
                    s->Row(y + j)[x + i] = colour;
        }
    }
}

} // namespace

void DrawSphere1(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                 int d, const uint8_t* texture)
{
    DrawDisc(s, radius, ox, oy, d, texture, 1, 1);
}

void DrawSphere2(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                 int d, const uint8_t* texture)
{
    DrawDisc(s, radius, ox, oy, d, texture, 2, 1);
}

void DrawSphere3(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                 int d, const uint8_t* texture)
{
    DrawDisc(s, radius, ox, oy, d, texture, 2, 2);
}

void DrawSphere4(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                 int d, const uint8_t* texture)
{
    DrawDisc(s, radius, ox, oy, d, texture, 4, 2);
}

void DrawSphere5(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                 int d, const uint8_t* texture)
{
    DrawDisc(s, radius, ox, oy, d, texture, 4, 4);
}

void DrawSphere6(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                 int d, const uint8_t* texture)
{
    DrawDisc(s, radius, ox, oy, d, texture, 8, 4);
}

void DrawFlatSphere(CPaintSurface* s, int, int, int, int, int, int, int radius, int ox, int oy,
                    int colour)
{
    s->DrawDot(s->centreX + ox, s->centreY + oy, radius, colour);
}
