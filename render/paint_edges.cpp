// Polygon edge recording: the edge and intensity tables that the fillers
// read.
//
// A convex polygon crosses each row at most twice, so each row keeps a left
// and a right x. An edge is walked from both ends at once, the end with the
// smaller row toward larger rows and the other back toward it, meeting in
// the middle (the middle row of an even walk is entered once, from the first
// end). The ends are ordered by row (then by x), so an edge shared by two
// polygons gives both the same crossings whichever way each walks it.
//
// Projected coordinates can be huge when a vertex lies close to the eye; the
// walk is clipped to the surface's rows, its steppers started exactly at the
// first visible row, so a frame never spends time on invisible rows and the
// visible crossings are those of the whole walk.
#include <type_traits>

#include "render/paint.h"
#include "render/paint_edge_stepper.h"
#include "render/palette.h"

namespace {

// The end row of an edge goes into the ascending vertex rows at the first
// entry at or above it; the sixteenth entry drops off.
void InsertVertexRow(int32_t* rows, int y)
{
    for (int p = 0; p < kVertexRows; ++p) {
        if (rows[p] >= y) {
            for (int q = kVertexRows - 1; q > p; --q)
                rows[q] = rows[q - 1];
            rows[p] = y;
            return;
        }
    }
}

} // namespace

void CPaintSurface::BeginPolygon()
{
    for (int32_t& v : vertexRows)
        v = kEdgeEmpty;
    if (polygonTop <= polygonBottom) {
        const int top = polygonTop < 0 ? 0 : polygonTop;
        const int bottom = polygonBottom >= kEdgeTableRows ? kEdgeTableRows - 1 : polygonBottom;
        for (int r = top; r <= bottom; ++r) {
            edgeTable[r] = {kEdgeEmpty, kEdgeEmpty};
            intensityTable[r] = {kEdgeEmpty, kEdgeEmpty};
        }
    }
    polygonTop = height;
    polygonBottom = -1;
}

void CPaintSurface::WidenRows(int y)
{
    const int top = polygonTop < y ? polygonTop : y;
    polygonTop = top > 0 ? top : 0;
    const int bottom = polygonBottom > y ? polygonBottom : y;
    polygonBottom = bottom < height - 1 ? bottom : height - 1;
}

void CPaintSurface::EnterCrossing(int row, int x, int intensity, bool shaded)
{
    CEdgePair& e = edgeTable[row];
    if (e.left < x) {
        e.right = x;
        if (shaded)
            intensityTable[row].right = intensity;
    } else if (e.left > x) {
        e.right = e.left;
        e.left = x;
        if (shaded) {
            CEdgePair& i = intensityTable[row];
            i.right = i.left;
            i.left = intensity;
        }
    }
}

void CPaintSurface::WalkEdge(int x0, int y0, int x1, int y1, const int* i0, const int* i1)
{
    const bool shaded = i0 != nullptr;
    int xa = x0, ya = y0, xb = x1, yb = y1;
    int ia = shaded ? *i0 : 0, ib = shaded ? *i1 : 0;
    if (y0 > y1 || (y0 == y1 && x0 > x1)) {
        xa = x1;
        ya = y1;
        xb = x0;
        yb = y0;
        ia = shaded ? *i1 : 0;
        ib = shaded ? *i0 : 0;
    }
    const int lastRow = height - 1;
    const int64_t n = static_cast<int64_t>(yb) - ya;
    if (n == 0) {
        if (ya >= 0 && ya <= lastRow)
            EnterCrossing(ya, xa, ia, shaded);
        return;
    }
    if (yb < 0 || ya > lastRow)
        return;
    // The first end covers rows ya..mid, the second mid+1..yb.
    const int64_t mid = ya + n / 2;
    // Both ends step the same slopes.
    const CEdgeSlope xSlope(xa, xb, n);
    const CEdgeSlope iSlope = shaded ? CEdgeSlope(ia, ib, n) : CEdgeSlope(0, 0, 1);

    // Each half is walked by the same loop, with the intensity stepper
    // compiled in only for shaded edges.
    auto walk = [&](auto shadedTag, int from, int to, int direction) {
        constexpr bool kShaded = decltype(shadedTag)::value;
        CEdgeStepper x{}, i{};
        const int64_t k = direction > 0 ? from - ya : yb - from;
        x.Start(xSlope, direction, k);
        if constexpr (kShaded)
            i.Start(iSlope, direction, k);
        for (int r = from;; r += direction) {
            EnterCrossing(r, static_cast<int>(x.value), static_cast<int>(i.value), kShaded);
            if (r == to)
                break;
            x.Step();
            if constexpr (kShaded)
                i.Step();
        }
    };
    auto walkHalf = [&](int from, int to, int direction) {
        if (shaded)
            walk(std::true_type{}, from, to, direction);
        else
            walk(std::false_type{}, from, to, direction);
    };
    // First end, toward larger rows from its first visible row.
    const int64_t firstFrom = ya < 0 ? 0 : ya;
    const int64_t firstTo = mid < lastRow ? mid : lastRow;
    if (firstFrom <= firstTo)
        walkHalf(static_cast<int>(firstFrom), static_cast<int>(firstTo), 1);
    // Second end, back toward smaller rows from its first visible row.
    const int64_t secondFrom = yb > lastRow ? lastRow : yb;
    const int64_t secondTo = mid + 1 > 0 ? mid + 1 : 0;
    if (secondFrom >= secondTo)
        walkHalf(static_cast<int>(secondFrom), static_cast<int>(secondTo), -1);
}

void CPaintSurface::EdgeTo(int x, int y)
{
    WidenRows(y);
    const int x0 = currentX, y0 = currentY;
    currentX = x;
    currentY = y;
    InsertVertexRow(vertexRows, y);
    WalkEdge(x0, y0, x, y, nullptr, nullptr);
}

void CPaintSurface::EdgeToShaded(int x, int y, int startIntensity, int endIntensity)
{
    // Intensities must lie in -319..319: one end outside takes the other's
    // value, both outside become 0.
    const bool startOk = startIntensity >= -kMaxIntensity && startIntensity <= kMaxIntensity;
    const bool endOk = endIntensity >= -kMaxIntensity && endIntensity <= kMaxIntensity;
    if (!startOk && !endOk) {
        startIntensity = endIntensity = 0;
    } else if (!startOk) {
        startIntensity = endIntensity;
    } else if (!endOk) {
        endIntensity = startIntensity;
    }
    WidenRows(y);
    const int x0 = currentX, y0 = currentY;
    currentX = x;
    currentY = y;
    InsertVertexRow(vertexRows, y);
    WalkEdge(x0, y0, x, y, &startIntensity, &endIntensity);
}
