// Overlay primitives: dots, filled discs, circles and rectangles, written as
// palette indices (colour + 10) into the paint surface. With the coverage
// lists on they write only where nothing nearer was drawn; the disc and the
// circle record what they cover, the rectangle records nothing.
#include "render/overlay.h"

#include "core/fixed.h"
#include "render/midpoint_circle.h"
#include "render/paint.h"
#include "render/palette.h"

namespace {

int64_t Magnitude(int64_t v)
{
    return v < 0 ? -v : v;
}

} // namespace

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
    auto span = [&](int64_t row, int64_t half) {
        if (row < 0 || row > height - 2)
            return;
        int64_t s = x - half, e = x + half;
        if (s < 0)
            s = 0;
        if (e > width)
            e = width;
        if (s >= e)
            return;
        uint8_t* p = Row(static_cast<int>(row));
        if (!spansOn) {
            for (int64_t c = s; c < e; ++c)
                p[c] = index;
            return;
        }
        const int count = spans.Count(static_cast<int>(row));
        const int16_t* b = spans.Row(static_cast<int>(row));
        int a, g, pos;
        for (int found = SpanFirstGap(count, b, int(s), int(e), &a, &g, &pos); found;
             found = SpanNextGap(count, b, int(s), int(e), &a, &g, &pos)) {
            for (int c = a; c < g; ++c)
                p[c] = index;
        }
        MarkSpan(static_cast<int>(row), int(s) + 1, int(e));
    };
    // Rows y +- dx move away as dx grows and rows y +- dy are never nearer
    // than those: once y +- dx has left the surface for good the rest of the
    // walk draws nothing, so a huge radius costs no more than the surface.
    const int64_t reach = Magnitude(y) + height + 1;
    WalkMidpointCircle(radius, reach, [&](int64_t dx, int64_t dy) {
        span(y + dx, dy);
        span(y - dx, dy);
        span(y + dy, dx);
        span(y - dy, dx);
    });
}

void CPaintSurface::DrawCircle(int x, int y, int radius, int colour)
{
    if (radius < 0)
        return;
    const int64_t r = radius;
    if (x + r < 0 || x - r >= width || y + r < 0 || y - r >= height)
        return;
    const uint8_t index = static_cast<uint8_t>(colour + 10);
    auto point = [&](int64_t px, int64_t py) {
        if (px < 0 || px >= width || py < 0 || py >= height)
            return;
        const int cx = static_cast<int>(px), cy = static_cast<int>(py);
        if (spansOn) {
            if (!IsPixelFree(cy, cx))
                return;
            Row(cy)[cx] = index;
            MarkSpan(cy, cx, cx);
            return;
        }
        Row(cy)[cx] = index;
    };
    // Every one of the eight points lies dx away from the centre on one
    // axis: once dx passes both reaches nothing more can be on the surface.
    const int64_t reachX = Magnitude(x) + width + 1;
    const int64_t reachY = Magnitude(y) + height + 1;
    const int64_t reach = reachX > reachY ? reachX : reachY;
    WalkMidpointCircle(r, reach, [&](int64_t dx, int64_t dy) {
        point(x + dx, y + dy);
        point(x - dx, y + dy);
        point(x + dx, y - dy);
        point(x - dx, y - dy);
        point(x + dy, y + dx);
        point(x - dy, y + dx);
        point(x + dy, y - dx);
        point(x - dy, y - dx);
    });
}

void CPaintSurface::FillRect(int x0, int y0, int x1, int y1, int colour)
{
    const uint8_t index = static_cast<uint8_t>(colour + 10);
    const int top = y0 > 0 ? y0 : 0;
    const int bottom = y1 < height - 1 ? y1 : height - 1;
    const int left = x0 > 0 ? x0 : 0;
    const int right = x1 < width - 1 ? x1 : width - 1;
    for (int r = top; r <= bottom; ++r) {
        uint8_t* row = Row(r);
        if (!spansOn) {
            for (int c = left; c < right; ++c)
                row[c] = index;
            continue;
        }
        if (left > right)
            continue;
        const int count = spans.Count(r);
        const int16_t* b = spans.Row(r);
        int a, g, pos;
        for (int found = SpanFirstGap(count, b, left, right, &a, &g, &pos); found;
             found = SpanNextGap(count, b, left, right, &a, &g, &pos))
            for (int c = a; c < g; ++c)
                row[c] = index;
    }
}

POINT& ProjectPointSafe(POINT& out, int32_t x, int32_t y, int32_t z)
{
    while (Magnitude(x) > 32768 || Magnitude(y) > 32768 || Magnitude(z) > 32768) {
        x >>= 1;
        y >>= 1;
        z >>= 1;
    }
    return ProjectViewPoint(out, x, y, z);
}
