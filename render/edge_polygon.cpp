// CPaintSurface::RecordPolygon: the face scanner's closed unshaded outline,
// recorded as BeginPolygon and the pen moves and EdgeTo calls would record
// it, in fewer steps.
//
// Why the tables come out the same:
// - Rows: every point's row widens polygonTop and polygonBottom once (the
//   pen moves repeat rows already widened). A widening takes the minimum
//   and maximum with the row and holds them to 0..height-1; a sequence of
//   them gives the hold of the minimum and maximum of all the rows, so the
//   extremes alone decide.
// - Vertex rows: the EdgeTo rows go into entries that BeginPolygon emptied,
//   each at the first entry at or above it, so they end up ascending (the
//   sixteen smallest when there are more).
// - Crossings: a row keeps the first crossing entered and then the lesser
//   and greater of what comes, so the order of the crossings of one row
//   matters. The edges are walked in EdgeTo's order; one edge enters each of
//   its rows once, so the order within an edge is free. Each edge is walked
//   as WalkEdge walks it (ends ordered by row, then x; the first end covers
//   rows ya .. ya + n / 2, the second the rest), and short edges take the
//   stepper's values directly: after k steps from an end the value is
//   A + sign (k |q| + c(k)), c(k) = floor((2 rem k + n) / (2 n)).
// - An outline wholly above, below or beside the surface: see paint.h.
// - An outline whose box lies wholly inside covered intervals (spans on;
//   asked of outlines of one or two rows on the surface, see BoxCovered):
//   its crossings are not entered either, for no filler could paint or
//   record anything of it. The box is that of the points handed in (the
//   face scanner's clipped path hands in the points its clip added, so they
//   are part of it). Why nothing of it can be drawn:
//   * Every crossing an edge enters lies between its ends' x: after k of n
//     steps the stepper stands at A + sign (k |q| + c(k)), which grows with
//     k from A to B (c(n) = rem), and the second half is the mirror walk
//     from B; a one-row outline enters the lesser x of each edge. So every
//     row's crossings lie within minX..maxX, and only rows minY..maxY held
//     to 0..height-1 (polygonTop..polygonBottom) are entered or filled.
//   * FillFlat, FillGouraud and the integer textured fillers (the flat
//     fallbacks included) hold a row's crossings to 0..width-1 and work
//     only in the gaps of that span, then record the span (the textured
//     ones only when a gap was found) with a cover end within it. A span
//     inside one covered interval has no gap, and its insertion changes no
//     bound (SpanCovers), so they paint and record nothing on any row.
//   * The rows, vertex rows and pen are set as for any outline, and the
//     rows the fillers would read hold no crossing of this outline; the
//     next BeginPolygon empties the same rows either way.
//   With spans off the fillers paint regardless of coverage: no skip then.
#include "render/paint.h"
#include "render/span_fill.h"

namespace {

// EnterCrossing of an unshaded edge.
[[gnu::always_inline]] inline void Enter(CEdgePair& e, int x)
{
    if (e.left < x) {
        e.right = x;
    } else if (e.left > x) {
        e.right = e.left;
        e.left = x;
    }
}

// One half of a walk: rows from..to (either way) with values from `origin`,
// started after k steps of the slope; direction -1 walks from the far end
// back.
[[gnu::always_inline]] inline void WalkHalf(CEdgePair* table, int from, int to, int direction,
                                            int origin, int k, int n, int q, int rem, int sign)
{
    const int rem2 = 2 * rem, remSteps2 = 2 * (rem - n);
    const int quotient = direction * q, unit = direction * sign;
    int value = origin, error = rem2 - n;
    if (k != 0) {
        // c(k) extra units after k steps (2 rem k + n < 2 n^2 + n), and the
        // error term of step k + 1.
        const uint64_t big = 2 * static_cast<uint64_t>(rem) * static_cast<uint64_t>(k) +
                             static_cast<uint64_t>(n);
        const int c = n <= 46340 ? static_cast<int>(static_cast<uint32_t>(big) /
                                                    static_cast<uint32_t>(2 * n))
                                 : static_cast<int>(big / (2 * static_cast<uint64_t>(n)));
        value = origin + unit * ((q < 0 ? -q : q) * k + c);
        error = static_cast<int>(static_cast<int64_t>(rem2) * (k + 1) - n -
                                 2 * static_cast<int64_t>(n) * c);
    }
    for (int r = from;; r += direction) {
        Enter(table[r], value);
        if (r == to)
            break;
        if (error >= 0) {
            value += unit;
            error += remSteps2;
        } else {
            error += rem2;
        }
        value += quotient;
    }
}

// The walk of an ordered edge over n > 2 rows in 32 bits: with every
// coordinate within -2^29..2^29 - 1 the row count and the x difference stay
// below 2^30 and the error terms (within -2n..2n) below 2^31.
[[gnu::noinline]] void WalkLongEdge(CEdgePair* table, int lastRow, int xa, int ya, int xb, int yb)
{
    const int n = yb - ya;
    const int mid = ya + n / 2;
    const int d = xb - xa;
    const int q = d / n;
    const int rem = (d < 0 ? -d : d) - (q < 0 ? -q : q) * n;
    const int sign = d < 0 ? -1 : 1;
    const int firstFrom = ya < 0 ? 0 : ya;
    const int firstTo = mid < lastRow ? mid : lastRow;
    if (firstFrom <= firstTo)
        WalkHalf(table, firstFrom, firstTo, 1, xa, firstFrom - ya, n, q, rem, sign);
    const int secondFrom = yb > lastRow ? lastRow : yb;
    const int secondTo = mid + 1 > 0 ? mid + 1 : 0;
    if (secondFrom >= secondTo)
        WalkHalf(table, secondFrom, secondTo, -1, xb, yb - secondFrom, n, q, rem, sign);
}

// WalkEdge of an unshaded edge with narrow coordinates (as above). Over one
// row the first end's x is entered; over two rows each end's own; over
// three the first end covers two rows, its second value A + sign (|q| + rem)
// with q = d / 2 and rem = |d| mod 2 (c(1) = rem), that is A moved by half
// of d rounded away from zero.
[[gnu::always_inline]] inline void WalkEdge32(CEdgePair* table, int lastRow, int x0, int y0, int x1,
                                              int y1)
{
    int xa = x0, ya = y0, xb = x1, yb = y1;
    if (y0 > y1 || (y0 == y1 && x0 > x1)) {
        xa = x1;
        ya = y1;
        xb = x0;
        yb = y0;
    }
    auto visible = [lastRow](int r) { return r >= 0 && r <= lastRow; };
    switch (yb - ya) {
    case 0:
        if (visible(ya))
            Enter(table[ya], xa);
        return;
    case 1:
        if (visible(ya))
            Enter(table[ya], xa);
        if (visible(yb))
            Enter(table[yb], xb);
        return;
    case 2: {
        const int d = xb - xa;
        const int half = d < 0 ? -((1 - d) >> 1) : (d + 1) >> 1;
        if (visible(ya))
            Enter(table[ya], xa);
        if (visible(ya + 1))
            Enter(table[ya + 1], xa + half);
        if (visible(yb))
            Enter(table[yb], xb);
        return;
    }
    default:
        if (yb < 0 || ya > lastRow)
            return;
        WalkLongEdge(table, lastRow, xa, ya, xb, yb);
    }
}

// SpanCovers(count, bounds, lo, hi) for lo <= hi, with the test of the
// list's order made last: the answer is the same (the tests have no effect
// and are joined by "and"; a count above 128 is not ordered), but a row
// that fails is told so without the walk over all its bounds.
inline bool RowCovered(int count, const int16_t* bounds, int lo, int hi)
{
    if (count == 2)
        return bounds[0] <= lo && hi < bounds[1]; // then bounds[0] < bounds[1]
    if (count < 2 || count > kSpanMaxBounds)
        return false;
    int i = 0;
    while (i < count && bounds[i] <= lo)
        ++i;
    return i < count && (i & 1) && bounds[i] > hi && SpanIsOrdered(count, bounds);
}

// Whether an outline of one or two rows, both on the surface, has its box
// wholly inside covered intervals (CSpanBuffer::CoversBox, inline). The
// columns are not held to the surface: the fillers' spans lie within the
// held ones, which lie within minX..maxX, and an interval that holds these
// holds those. Taller outlines are not asked: the parts hidden whole by
// those drawn before are nearly all far ones, of a row or two, and the
// rows of a taller one cost more to ask than its rare skip saves.
inline bool BoxCovered(const CPaintSurface* s, int minX, int maxX, int minY, int maxY)
{
    // minY >= 0 and maxY < height are tested first: the difference cannot wrap.
    if (minY < 0 || maxY >= s->height || maxY >= kSpanRows || maxY - minY > 1)
        return false;
    const CSpanBuffer& spans = s->spans;
    return RowCovered(spans.counts[minY], spans.bounds[minY], minX, maxX) &&
           (minY == maxY || RowCovered(spans.counts[maxY], spans.bounds[maxY], minX, maxX));
}

// RecordPolygon after BeginPolygon; kCount > 0 fixes the point count at
// compile time (the usual quadrilateral), 0 takes it from count. Returns
// -1 when the points are not narrow and the walks are still to be made.
template <int kCount>
int RecordOutline(CPaintSurface* s, const POINT* points, int count)
{
    if constexpr (kCount > 0)
        count = kCount;
    int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    #pragma GCC unroll 4
    for (int i = 1; i < count; ++i) {
        const int x = points[i].x, y = points[i].y;
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
    }
    const int top = minY < s->polygonTop ? minY : s->polygonTop;
    s->polygonTop = top > 0 ? top : 0;
    const int bottom = maxY > s->polygonBottom ? maxY : s->polygonBottom;
    s->polygonBottom = bottom < s->height - 1 ? bottom : s->height - 1;
    s->currentX = points[0].x;
    s->currentY = points[0].y;

    // The EdgeTo rows are those of points 1 .. count - 1, then 0. A row
    // above kEdgeEmpty finds no entry at or above it and is left out.
    int32_t* rows = s->vertexRows;
    if (kCount == 4 && maxY <= kEdgeEmpty) {
        int a = points[1].y, b = points[2].y, c = points[3].y, d = points[0].y;
        auto order = [](int& lo, int& hi) {
            const int l = lo < hi ? lo : hi, h = lo < hi ? hi : lo;
            lo = l;
            hi = h;
        };
        order(a, b);
        order(c, d);
        order(a, c);
        order(b, d);
        order(b, c);
        rows[0] = a;
        rows[1] = b;
        rows[2] = c;
        rows[3] = d;
    } else {
        int filled = 0;
        for (int i = 1; i <= count; ++i) {
            const int y = points[i == count ? 0 : i].y;
            if (y > kEdgeEmpty)
                continue;
            int p = filled;
            for (; p > 0 && rows[p - 1] > y; --p)
                if (p < kVertexRows)
                    rows[p] = rows[p - 1];
            if (p < kVertexRows)
                rows[p] = y;
            if (filled < kVertexRows)
                ++filled;
        }
    }

    const int lastRow = s->height - 1;
    if (maxY < 0 || minY > lastRow || maxX < 0 || minX >= s->width)
        return 0;
    if (s->spansOn != 0 && BoxCovered(s, minX, maxX, minY, maxY))
        return 0;
    CEdgePair* table = s->edgeTable;
    if (minY == maxY) {
        // One row: every edge enters its lesser x there.
        CEdgePair e = table[minY];
        #pragma GCC unroll 4
        for (int i = 0; i < count; ++i) {
            const int a = points[i].x, b = points[i + 1 == count ? 0 : i + 1].x;
            Enter(e, a < b ? a : b);
        }
        table[minY] = e;
        return 1;
    }
    constexpr int kNarrow = 1 << 29;
    if (minX < -kNarrow || maxX >= kNarrow || minY < -kNarrow || maxY >= kNarrow)
        return -1;
    #pragma GCC unroll 4
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[i + 1 == count ? 0 : i + 1];
        WalkEdge32(table, lastRow, a.x, a.y, b.x, b.y);
    }
    return 1;
}

} // namespace

int CPaintSurface::RecordPolygon(const POINT* points, int count)
{
    BeginPolygon();
    if (count < 1)
        return 0;
    const int verdict = count == 4 ? RecordOutline<4>(this, points, count)
                                   : RecordOutline<0>(this, points, count);
    if (verdict >= 0)
        return verdict;
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[i + 1 == count ? 0 : i + 1];
        WalkEdge(a.x, a.y, b.x, b.y, nullptr, nullptr);
    }
    return 1;
}
