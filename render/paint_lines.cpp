// The pen, single pixels and lines.
#include <cstdint>

#include "render/paint.h"
#include "render/paint_edge_stepper.h"

void CPaintSurface::MoveTo(int x, int y)
{
    currentX = x;
    currentY = y;
    if (!suppress)
        WidenRows(y);
}

void CPaintSurface::SetPixel(int x, int y, int index)
{
    // Column 0 and row 0 are never written.
    if (suppress || x <= 0 || x >= width || y <= 0 || y >= height)
        return;
    // Drawn front to back, as a line is: a dot behind what is drawn already
    // stays hidden, and once drawn it is covered, so that the sky and the
    // ground filled after it do not paint over it.
    if (!IsPixelFree(y, x))
        return;
    Row(y)[x] = static_cast<uint8_t>(index);
    MarkSpan(y, x, x);
}

int CPaintSurface::IsPixelFree(int y, int x) const
{
    if (!spansOn || y < 0 || y >= kSpanRows)
        return 1;
    const int count = spans.Count(y);
    const int16_t* b = spans.Row(y);
    int atOrBelow = 0;
    while (atOrBelow < count && b[atOrBelow] <= x)
        ++atOrBelow;
    return (atOrBelow & 1) == 0;
}

void CPaintSurface::ClipLine(int* x0, int* y0, int x1, int y1) const
{
    constexpr int limit = 8192;
    auto inRange = [](int v) { return v >= -limit && v <= limit; };
    if (!inRange(*x0) || !inRange(*y0) || !inRange(x1) || !inRange(y1))
        return;
    // Only the first point moves, along the segment; an axis along which
    // the segment does not change is left alone.
    // Products in 64 bits: a point moved along a segment that lies wholly
    // beside the surface can land far away, and its second move multiplies
    // that distance.
    auto saturate = [](int64_t v) {
        return static_cast<int>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    };
    auto moveX = [&](int edge) {
        if (x1 != *x0)
            *y0 = saturate(*y0 + static_cast<int64_t>(y1 - *y0) * (edge - *x0) / (x1 - *x0));
        *x0 = edge;
    };
    auto moveY = [&](int edge) {
        if (y1 != *y0)
            *x0 = saturate(*x0 + static_cast<int64_t>(x1 - *x0) * (edge - *y0) / (y1 - *y0));
        *y0 = edge;
    };
    if (x1 != *x0) {
        if (*x0 < 0)
            moveX(0);
        else if (*x0 > width)
            moveX(width);
    }
    if (y1 != *y0) {
        if (*y0 < 0)
            moveY(0);
        else if (*y0 > height)
            moveY(height);
    }
}

namespace {

// Cuts the segment a-b to the rectangle [lo, hi] on both axes, moving both
// ends (64-bit parametric clipping). Returns false when nothing of it lies
// inside.
bool CutSegment(int64_t& ax, int64_t& ay, int64_t& bx, int64_t& by, int64_t loX, int64_t loY,
                int64_t hiX, int64_t hiY)
{
    // t runs 0..1 from a to b as num / den; keep the widest range inside.
    long double t0 = 0.0L, t1 = 1.0L;
    const long double dx = static_cast<long double>(bx - ax);
    const long double dy = static_cast<long double>(by - ay);
    auto clip = [&](long double p, long double q) {
        // p t <= q
        if (p == 0)
            return q >= 0;
        const long double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
        return true;
    };
    if (!clip(-dx, static_cast<long double>(ax - loX)) ||
        !clip(dx, static_cast<long double>(hiX - ax)) ||
        !clip(-dy, static_cast<long double>(ay - loY)) ||
        !clip(dy, static_cast<long double>(hiY - ay)))
        return false;
    const int64_t nax = ax + static_cast<int64_t>(t0 * dx);
    const int64_t nay = ay + static_cast<int64_t>(t0 * dy);
    const int64_t nbx = ax + static_cast<int64_t>(t1 * dx);
    const int64_t nby = ay + static_cast<int64_t>(t1 * dy);
    auto limit = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    ax = limit(nax, loX, hiX);
    ay = limit(nay, loY, hiY);
    bx = limit(nbx, loX, hiX);
    by = limit(nby, loY, hiY);
    return true;
}

} // namespace

void CPaintSurface::LineTo(int x, int y, int colour)
{
    int ex = x, ey = y;
    int sx = currentX, sy = currentY;
    constexpr int limit = 8192;
    auto inRange = [](int v) { return v >= -limit && v <= limit; };
    bool visible = true;
    if (!inRange(ex) || !inRange(ey) || !inRange(sx) || !inRange(sy)) {
        // Far beyond the surface: cut the segment to it on both axes first,
        // so that the walk below stays short.
        int64_t ax = sx, ay = sy, bx = ex, by = ey;
        visible = CutSegment(ax, ay, bx, by, -1, -1, width, height);
        if (visible) {
            sx = static_cast<int>(ax);
            sy = static_cast<int>(ay);
            ex = static_cast<int>(bx);
            ey = static_cast<int>(by);
        }
    }
    if (visible) {
        ClipLine(&ex, &ey, sx, sy);
        // The moved end may still lie far beside the surface (a segment
        // wholly outside it is extended to the border): cut again.
        constexpr int near = 16384;
        auto isNear = [](int v) { return v >= -near && v <= near; };
        if (!isNear(ex) || !isNear(ey) || !isNear(sx) || !isNear(sy)) {
            int64_t ax = sx, ay = sy, bx = ex, by = ey;
            visible = CutSegment(ax, ay, bx, by, -1, -1, width, height);
            sx = static_cast<int>(ax);
            sy = static_cast<int>(ay);
            ex = static_cast<int>(bx);
            ey = static_cast<int>(by);
        }
    }
    if (visible) {
        const uint8_t index = static_cast<uint8_t>(colour + 10);
        // Stepped from both ends toward the middle along the major axis.
        const int64_t dx = static_cast<int64_t>(ex) - sx;
        const int64_t dy = static_cast<int64_t>(ey) - sy;
        const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
        const int64_t n = alongX ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
        const int64_t majorStep = alongX ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
        auto walk = [&](auto&& visit) {
            if (n == 0) {
                visit(sx, sy);
                return;
            }
            CEdgeStepper first, second;
            const int64_t fromMinor = alongX ? sy : sx;
            const int64_t toMinor = alongX ? ey : ex;
            first.Start(fromMinor, toMinor, n, 1, 0);
            second.Start(fromMinor, toMinor, n, -1, 0);
            int64_t lo = alongX ? sx : sy;
            int64_t hi = alongX ? ex : ey;
            for (int64_t k = 0;; ++k) {
                if (alongX)
                    visit(lo, first.value);
                else
                    visit(first.value, lo);
                if (2 * k == n)
                    break;
                if (alongX)
                    visit(hi, second.value);
                else
                    visit(second.value, hi);
                if (2 * k + 1 == n)
                    break;
                first.Step();
                second.Step();
                lo += majorStep;
                hi -= majorStep;
            }
        };
        walk([&](int64_t px, int64_t py) {
            if (px >= 0 && px < width && py >= 0 && py < height &&
                IsPixelFree(static_cast<int>(py), static_cast<int>(px)))
                Row(static_cast<int>(py))[px] = index;
        });
        // Recorded only now, so that the line never hides its own pixels.
        if (spansOn) {
            walk([&](int64_t px, int64_t py) {
                if (px >= 0 && px < width && py >= 0 && py < height)
                    MarkSpan(static_cast<int>(py), static_cast<int>(px), static_cast<int>(px));
            });
        }
    }
    currentX = ex;
    currentY = ey;
    if (!suppress)
        WidenRows(ey);
}
