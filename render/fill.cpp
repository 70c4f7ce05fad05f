// Flat and Gouraud fills of the polygon recorded in the edge tables.
//
// Both write only into the uncovered gaps of each row (with spans on) and
// then record the row's span as covered, so polygons drawn nearest first hide
// those drawn later. Their widths differ and show in the picture: FillFlat
// writes each gap one pixel past its end (never beyond column width - 2),
// FillGouraud writes each gap exactly.
#include <cstring>

#include "render/fill_bytes.h"
#include "render/paint.h"
#include "render/paint_edge_stepper.h"
#include "render/palette.h"
#include "render/span_fill.h"

namespace {

int64_t Limit(int64_t intensity)
{
    const int64_t limit = kMaxIntensity;
    return intensity < -limit ? -limit : (intensity > limit ? limit : intensity);
}

} // namespace

void CPaintSurface::FillFlat(int index)
{
    const uint8_t value = static_cast<uint8_t>(index);
    const int first = polygonTop > 0 ? polygonTop : 0;
    const int last = polygonBottom < height - 1 ? polygonBottom : height - 1;
    const int w = width;
    // Rows first..last lie within 0..height - 1 (at most 319 rows, inside the
    // coverage lists), so of MarkSpan's limits only the column one is left.
    const bool record = spansOn != 0;
    for (int r = first; r <= last; ++r) {
        const CEdgePair& e = edgeTable[r];
        if (e.right == kEdgeEmpty)
            continue;
        const int left = e.left > 0 ? e.left : 0;
        const int right = e.right < w - 1 ? e.right : w - 1;
        if (!(left < right))
            continue;
        // [a, b + 1], held to column width - 2.
        auto fill = [&](int a, int b) {
            if (!(a < b + 2))
                return;
            if (b > w - 3)
                b = w - 3;
            if (b + 1 >= a)
                FillBytes(Row(r) + a, value, static_cast<size_t>(b + 2 - a));
        };
        if (!record) {
            fill(left, right);
            continue;
        }
        if (r < kSpanRows)
            SpanFillGapsAndInsert(&spans.counts[r], spans.bounds[r], left, right,
                                  right < w - 2 ? right : w - 2, fill);
    }
}

void CPaintSurface::FillGouraud(int colourCode)
{
    const int first = polygonTop > 0 ? polygonTop : 0;
    const int last = polygonBottom < height - 1 ? polygonBottom : height - 1;
    for (int r = first; r <= last; ++r) {
        const CEdgePair& e = edgeTable[r];
        if (e.right == kEdgeEmpty)
            continue;
        int64_t xl = e.left, xr = e.right;
        int64_t il = intensityTable[r].left, ir = intensityTable[r].right;
        // Clipped ends take the intensity interpolated there.
        if (xl < 0) {
            if (xr != xl)
                il -= (ir - il) * xl / (xr - xl);
            xl = 0;
        }
        if (xr >= width) {
            if (xr != xl)
                ir = il + (ir - il) * (width - 1 - xl) / (xr - xl);
            xr = width - 1;
        }
        if (!(xl < xr))
            continue;
        uint8_t* row = Row(r);
        const int64_t span = xr - xl;
        auto fill = [&](int a, int b) {
            // The stepped values stay between the two ends, so limiting the
            // ends keeps every pixel inside the shade table.
            const int64_t ia = Limit(a == xl ? il : il + (ir - il) * (a - xl) / span);
            const int64_t ib = Limit(b == xr ? ir : il + (ir - il) * (b - xl) / span);
            const int n = b - a;
            const int32_t* shade = g_ShadeTable + kShadeTableCentre;
            if (n == 0) {
                row[a] = static_cast<uint8_t>(ShadeIndex(shade[ib], colourCode));
                return;
            }
            // From both ends toward the middle; where they meet the right
            // end's value wins.
            CEdgeStepper fromLeft, fromRight;
            fromLeft.Start(ia, ib, n, 1, 0);
            fromRight.Start(ia, ib, n, -1, 0);
            for (int x0 = a, x1 = b; x0 <= x1; ++x0, --x1) {
                row[x0] = static_cast<uint8_t>(ShadeIndex(shade[fromLeft.value], colourCode));
                row[x1] = static_cast<uint8_t>(ShadeIndex(shade[fromRight.value], colourCode));
                fromLeft.Step();
                fromRight.Step();
            }
        };
        if (!spansOn) {
            fill(static_cast<int>(xl), static_cast<int>(xr));
            continue;
        }
        // xl and xr lie within the row here; as in FillFlat only MarkSpan's
        // column limit is left.
        const int left = static_cast<int>(xl), right = static_cast<int>(xr);
        if (r < kSpanRows)
            SpanFillGapsAndInsert(&spans.counts[r], spans.bounds[r], left, right,
                                  right < width - 2 ? right : width - 2, fill);
    }
}
