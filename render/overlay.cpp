// Dots and filled discs of the overlay primitives.
//
// STAND-IN, to be replaced with the rest of the overlay primitives (circles,
// rectangles, text, projection): the disc already follows the midpoint rules
// and the coverage discipline of the fillers.
#include "render/paint.h"
#include "render/palette.h"

void CPaintSurface::DrawDot(int x, int y, int radius, int colour)
{
    // A shaded colour takes the shade row of table entry 448.
    if (colour < 209)
        colour = g_ShadeTable[448] + colour - 10;
    FillDisc(x, y, radius, colour);
}

void CPaintSurface::FillDisc(int x, int y, int radius, int colour)
{
    if (radius < 0)
        return;
    const uint8_t index = static_cast<uint8_t>(colour + 10);
    auto span = [&](int row, int64_t half) {
        if (row < 0 || row > height - 2)
            return;
        int64_t s = x - half, e = x + half;
        if (s < 0)
            s = 0;
        if (e > width)
            e = width;
        if (s >= e)
            return;
        uint8_t* p = Row(row);
        if (!spansOn) {
            for (int64_t c = s; c < e; ++c)
                p[c] = index;
            return;
        }
        const int count = spans.Count(row);
        const int16_t* b = spans.Row(row);
        int a, g, pos;
        for (int found = SpanFirstGap(count, b, int(s), int(e), &a, &g, &pos); found;
             found = SpanNextGap(count, b, int(s), int(e), &a, &g, &pos)) {
            for (int c = a; c < g; ++c)
                p[c] = index;
        }
        MarkSpan(row, int(s) + 1, int(e));
    };
    int64_t d = 3 - 2 * static_cast<int64_t>(radius);
    int64_t dx = 0, dy = radius;
    // Rows y +- dx move away as dx grows and rows y +- dy are never nearer
    // than those: once y +- dx has left the surface for good the rest of the
    // walk draws nothing, so a huge radius costs no more than the surface.
    const int64_t reach = (y < 0 ? -static_cast<int64_t>(y) : static_cast<int64_t>(y)) + height + 1;
    while (dx <= dy && dx <= reach) {
        span(static_cast<int>(y + dx), dy);
        span(static_cast<int>(y - dx), dy);
        span(static_cast<int>(y + dy), dx);
        span(static_cast<int>(y - dy), dx);
        if (d < 0) {
            d += 4 * dx + 6;
        } else {
            d += 4 * (dx - dy) + 10;
            --dy;
        }
        ++dx;
    }
}
