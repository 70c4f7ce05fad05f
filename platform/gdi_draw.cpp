// Lines and shapes: pixels, lines, polylines, polygons, rectangles, ellipses
// and FillRect.
//
// Every shape is first rasterised into a mask over the part of the target it
// can touch (its bounding box clipped to the DC's clip box), pen pixels over
// brush pixels, and only then written. So each pixel is written once per
// call whatever the coordinates: XOR drawing twice restores, huge or
// negative coordinates cost no more than the visible part, and nothing is
// ever written outside the target's clip rectangles.
//
// Conventions: a line's end point is not drawn; shapes cover columns left to
// right - 1 and rows top to bottom - 1, with the outline inside that box;
// polygons fill the pixels whose centres lie inside (even-odd rule), so two
// polygons sharing an edge neither leave a gap nor overlap.
#include <algorithm>
#include <cmath>

#include "platform/gdi_internal.h"

namespace plat {
namespace {

// Products of two coordinate differences can pass 64 bits: each may be near 2^32, and the formulas
// double them.
typedef __int128 Wide;

// C++ division cuts towards zero, so a negative inexact quotient is lowered by one: -7 / 2 gives
// -3 and becomes -4.
int64_t FloorDiv(Wide n, Wide d) {   // d > 0
    Wide q = n / d;
    if ((n % d) != 0 && n < 0) --q;
    return static_cast<int64_t>(q);
}
int64_t CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

// Dashes are 5 pixels drawn and 3 left out.
constexpr int kDashOn = 5;
constexpr int kDashPeriod = 8;

// A cell is 0 for untouched, 1 for brush and 2 for pen. Coordinates are those of the raster, not
// relative to the box. Init must have returned true before the other methods are used.
struct Mask {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // box, ends excluded
    std::vector<uint8_t> cells;

    // Clips the shape's box to the target's bounds, which also limits the memory used however
    // large the shape is. False means no pixel can be visible.
    bool Init(const DrawTarget& t, int64_t bx0, int64_t by0, int64_t bx1, int64_t by1) {
        x0 = std::max<int64_t>(bx0, t.bounds.left);
        y0 = std::max<int64_t>(by0, t.bounds.top);
        x1 = std::min<int64_t>(bx1, t.bounds.right);
        y1 = std::min<int64_t>(by1, t.bounds.bottom);
        if (x0 >= x1 || y0 >= y1) return false;
        cells.assign(size_t((x1 - x0) * (y1 - y0)), 0);
        return true;
    }
    bool Inside(int64_t x, int64_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    uint8_t& At(int64_t x, int64_t y) { return cells[size_t((y - y0) * (x1 - x0) + (x - x0))]; }
    // Pixels outside the box are dropped, so strokes may run over its edge.
    void Pen(int64_t x, int64_t y) {
        if (Inside(x, y)) At(x, y) = 2;
    }
    void BrushSpan(int64_t y, int64_t xa, int64_t xb) {   // xb excluded
        if (y < y0 || y >= y1) return;
        xa = std::max(xa, x0);
        xb = std::min(xb, x1);
        for (int64_t x = xa; x < xb; ++x) {
            uint8_t& c = At(x, y);
            // Leaves pen cells alone, so the outline wins in whichever order the two are drawn.
            if (c == 0) c = 1;
        }
    }
};

// The state of one drawing call: Begin resolves the DC, the caller fills a Mask, and Flush writes
// it. A caller may clear pen or brush in between to leave out the outline or the fill.
struct Drawing {
    DcObject* dc = nullptr;
    DrawTarget target;
    const PenObject* pen = nullptr;     // null: no outline
    const BrushObject* brush = nullptr; // null: no fill
    int width = 1;

    bool Begin(HDC hdc) {
        dc = LookupDc(hdc);
        if (!dc || !GetDrawTarget(hdc, &target)) return false;
        // LookupSelected also finds a pen that was deleted while selected, which must still draw.
        auto* p = static_cast<const PenObject*>(LookupSelected(dc->pen));
        pen = p && p->style != PS_NULL ? p : nullptr;
        auto* b = static_cast<const BrushObject*>(LookupSelected(dc->brush));
        brush = b && !b->hollow ? b : nullptr;
        width = pen ? pen->width : 1;
        return true;
    }
    // The coordinate is widened before the origin is added, so values near the int limits do not
    // overflow.
    int64_t X(int64_t x) const { return x + target.ox; }
    int64_t Y(int64_t y) const { return y + target.oy; }

    void Flush(const Mask& m, int rop) const {
        const Raster& r = *target.raster;
        const uint32_t penValue = pen ? r.FromRgb(RgbFromColorref(pen->color)) : 0;
        const uint32_t brushValue = brush ? r.FromRgb(RgbFromColorref(brush->color)) : 0;
        // The bits that hold colour at each depth: an 8-bit index, 15 bits at depth 16, 24 bits
        // otherwise. XOR and NOT results are cut to them.
        const uint32_t all = r.bpp == 8 ? 0xFF : (r.bpp == 16 ? 0x7FFF : 0xFFFFFF);
        const size_t w = size_t(m.x1 - m.x0);
        for (int64_t y = m.y0; y < m.y1; ++y) {
            const uint8_t* row = m.cells.data() + size_t(y - m.y0) * w;
            for (int64_t x = m.x0; x < m.x1; ++x) {
                const uint8_t c = row[x - m.x0];
                // The mask covers one box, while the clip may be several rectangles with gaps, so
                // each pixel is tested.
                if (c == 0 || !target.Visible(int(x), int(y))) continue;
                const uint32_t v = c == 2 ? penValue : brushValue;
                switch (rop) {
                case R2_XORPEN:
                    // On an 8-bit bitmap, index 0x12 with pen index 0x0F becomes 0x1D, and a
                    // second pass brings 0x12 back.
                    r.Set(int(x), int(y), (r.Get(int(x), int(y)) ^ v) & all);
                    break;
                case R2_NOT:
                    r.Set(int(x), int(y), ~r.Get(int(x), int(y)) & all);
                    break;
                default:
                    r.Set(int(x), int(y), v);
                    break;
                }
            }
        }
    }
};

// A pen stroke from (x0, y0) to (x1, y1), raster coordinates, end excluded.
void StrokeLine(Mask& m, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, bool dashed) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    // With the end point left out, a line that ends where it starts has no pixels.
    if (n == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // The pen covers offsets lo to hi around the line. Width 3 gives -1 to 1; width 2 gives 0 to
    // 1, the extra pixel going right and down.
    const int lo = -(width - 1) / 2, hi = lo + width - 1;
    // Only the steps whose major coordinate can reach the box are walked.
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    // Widened by the pen's reach, so a line just outside the box still shows the part of its
    // thickness that falls inside.
    const int64_t boxLo = (xMajor ? m.x0 : m.y0) - hi, boxHi = (xMajor ? m.x1 : m.y1) - lo;  // excl.
    int64_t tFirst, tLast;   // t in [tFirst, tLast]
    if (step > 0) {
        // A one-pixel line from x = -1000 to 1000 over a box of columns 0 to 175 walks just t =
        // 1000 to 1175.
        tFirst = std::max<int64_t>(0, boxLo - major0);
        tLast = std::min<int64_t>(n - 1, boxHi - 1 - major0);
    } else {
        tFirst = std::max<int64_t>(0, major0 - (boxHi - 1));
        tLast = std::min<int64_t>(n - 1, major0 - boxLo);
    }
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t minor0 = xMajor ? y0 : x0;
    for (int64_t t = tFirst; t <= tLast; ++t) {
        // t counts from the start of the line and not from its visible part, so clipping does not
        // shift the dashes.
        if (dashed && (t % kDashPeriod) >= kDashOn) continue;
        const int64_t major = major0 + step * t;
        // Rounds to the nearest pixel, halves upward. From (0,0) to (4,2), n is 4 and t = 0 to 3
        // gives y = 0, 1, 1, 2.
        const int64_t minor = minor0 + FloorDiv(Wide(2) * t * minorDelta + n, Wide(2) * n);
        const int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
        for (int oy = lo; oy <= hi; ++oy) {
            for (int ox = lo; ox <= hi; ++ox) m.Pen(px + ox, py + oy);
        }
    }
}

template <class P>
void BoundsOf(const P* pts, int count, const Drawing& d, int64_t* b) {
    b[0] = b[2] = d.X(pts[0].x);
    b[1] = b[3] = d.Y(pts[0].y);
    for (int i = 1; i < count; ++i) {
        b[0] = std::min(b[0], d.X(pts[i].x));
        b[2] = std::max(b[2], d.X(pts[i].x));
        b[1] = std::min(b[1], d.Y(pts[i].y));
        b[3] = std::max(b[3], d.Y(pts[i].y));
    }
}

// Shared by LineTo, Polyline and Polygon. False means a DC that cannot be drawn on, no points or
// fewer than two; a path that is merely out of sight still returns true.
bool StrokePath(HDC hdc, const POINT* pts, int count, bool closed, bool fill) {
    Drawing d;
    if (!d.Begin(hdc) || !pts || count < 2) return false;
    if (!fill) d.brush = nullptr;
    if (!d.pen && !d.brush) return true;
    int64_t b[4];
    BoundsOf(pts, count, d, b);
    Mask m;
    // The pen reaches beyond the points, so the box grows by its width on each side, plus one
    // because the bounds include their last pixel.
    if (!m.Init(d.target, b[0] - d.width, b[1] - d.width, b[2] + d.width + 1, b[3] + d.width + 1))
        return true;
    if (d.brush) {
        // Even-odd fill of the pixel centres inside the polygon.
        std::vector<int64_t> cross;
        // For each row, collects the columns where edges cross the line through the pixel centres,
        // then fills between pairs of them.
        for (int64_t y = m.y0; y < m.y1; ++y) {
            cross.clear();
            for (int i = 0; i < count; ++i) {
                const POINT& p = pts[i];
                const POINT& q = pts[(i + 1) % count];
                int64_t xa = d.X(p.x), ya = d.Y(p.y), xb = d.X(q.x), yb = d.Y(q.y);
                if (ya == yb) continue;
                // Edges are turned to run downwards. The divisor is then positive, and an edge
                // shared by two polygons gives the same crossing in both directions.
                if (ya > yb) {
                    std::swap(xa, xb);
                    std::swap(ya, yb);
                }
                // Compares the row's centre, y + 0.5, with the edge in doubled coordinates to stay
                // in integers. An edge from y = 2 to 5 takes rows 2, 3 and 4, so a vertex between
                // two edges is not counted twice.
                if (2 * y + 1 < 2 * ya || 2 * y + 1 >= 2 * yb) continue;
                const Wide D = yb - ya;
                const Wide N = Wide(2 * y + 1 - 2 * ya) * (xb - xa);
                // The first column whose centre is at or right of the crossing. For the edge (0,0)
                // to (4,2) in row 0, D is 2 and N is 4, so ceil((0 - 2 + 4) / 4) = 1: the edge
                // passes x = 1.0 and column 0, centred at 0.5, lies left of it.
                cross.push_back(CeilDiv(2 * D * xa - D + N, 2 * D));
            }
            // Crossings arrive in the order of the edges; pairing them needs them from left to
            // right.
            std::sort(cross.begin(), cross.end());
            for (size_t k = 0; k + 1 < cross.size(); k += 2) m.BrushSpan(y, cross[k], cross[k + 1]);
        }
    }
    if (d.pen) {
        // A closed path has one more segment, from the last point back to the first, which the
        // modulo below provides.
        const int segments = closed ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
            const POINT& p = pts[i];
            const POINT& q = pts[(i + 1) % count];
            StrokeLine(m, d.X(p.x), d.Y(p.y), d.X(q.x), d.Y(q.y), d.width, d.pen->style == PS_DASH);
        }
    }
    // All segments are in one mask by now, so a corner shared by two of them is inverted once
    // under XOR.
    d.Flush(m, d.dc->rop2);
    return true;
}

// Puts the edges in order, so Rectangle and Ellipse accept corners given the wrong way round.
void Normalise(int64_t& a, int64_t& b) {
    if (a > b) std::swap(a, b);
}

}  // namespace
}  // namespace plat

using namespace plat;

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DrawTarget t;
    if (!GetDrawTarget(hdc, &t)) return CLR_INVALID;
    const int64_t rx = x + t.ox, ry = y + t.oy;
    if (rx < t.bounds.left || rx >= t.bounds.right || ry < t.bounds.top || ry >= t.bounds.bottom ||
        !t.Visible(int(rx), int(ry)))
        return CLR_INVALID;
    // Written directly, without the DC's mix mode. The result is read back from the stored value,
    // so on an 8-bit bitmap it is the colour-table entry that was chosen, not the colour asked
    // for.
    const uint32_t v = t.raster->FromRgb(RgbFromColorref(color));
    t.raster->Set(int(rx), int(ry), v);
    return ColorrefFromRgb(t.raster->ToRgb(v));
}

// Reading is clipped like writing: a pixel outside the clip rectangles gives CLR_INVALID.
COLORREF GetPixel(HDC hdc, int x, int y) {
    DrawTarget t;
    if (!GetDrawTarget(hdc, &t)) return CLR_INVALID;
    const int64_t rx = x + t.ox, ry = y + t.oy;
    if (rx < t.bounds.left || rx >= t.bounds.right || ry < t.bounds.top || ry >= t.bounds.bottom ||
        !t.Visible(int(rx), int(ry)))
        return CLR_INVALID;
    return ColorrefFromRgb(t.raster->ToRgb(t.raster->Get(int(rx), int(ry))));
}

// The position is kept in the DC's own coordinates; the origin is added when a line is drawn.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    const POINT pts[2] = {dc->position, POINT{x, y}};
    // The position moves even if nothing can be drawn. The next LineTo starts on the end pixel
    // left out here, so joined lines cover it once.
    dc->position = pts[1];
    StrokePath(hdc, pts, 2, false, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    return StrokePath(hdc, points, count, false, false) ? TRUE : FALSE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    return StrokePath(hdc, points, count, true, true) ? TRUE : FALSE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Drawing d;
    if (!d.Begin(hdc)) return FALSE;
    int64_t l = d.X(left), r = d.X(right), t = d.Y(top), b = d.Y(bottom);
    Normalise(l, r);
    Normalise(t, b);
    if (l == r || t == b || (!d.pen && !d.brush)) return TRUE;
    Mask m;
    if (!m.Init(d.target, l, t, r, b)) return TRUE;
    if (d.brush) {
        // The fill covers the whole box and the outline then takes over its cells.
        for (int64_t y = m.y0; y < m.y1; ++y) m.BrushSpan(y, l, r);
    }
    if (d.pen) {
        // The outline runs inside the box, clockwise from the top-left corner;
        // a dashed pen counts its pattern along it.
        const int64_t w = d.width;
        const bool dashed = d.pen->style == PS_DASH;
        for (int64_t y = m.y0; y < m.y1; ++y) {
            for (int64_t x = m.x0; x < m.x1; ++x) {
                const bool ring = x < l + w || x >= r - w || y < t + w || y >= b - w;
                if (!ring) {
                    // Jumps over the interior: in a box of columns 0 to 99 with a one-pixel pen, x
                    // goes from 1 to 98 and the loop's increment lands on 99, the right edge.
                    x = std::max(x, r - w - 1);
                    continue;
                }
                if (dashed) {
                    // Distance clockwise from the top-left corner. A 10 x 6 box has W = 9 and H =
                    // 5: the top row counts 0 to 9, the right side goes on to 14, the bottom to
                    // 23, and the left side climbs to 27.
                    const int64_t W = r - l - 1, H = b - t - 1;
                    int64_t pos;
                    if (y == t) pos = x - l;
                    else if (x == r - 1) pos = W + (y - t);
                    else if (y == b - 1) pos = W + H + (r - 1 - x);
                    else pos = 2 * W + H + (b - 1 - y);
                    if (pos % kDashPeriod >= kDashOn) continue;
                }
                m.Pen(x, y);
            }
        }
    }
    d.Flush(m, d.dc->rop2);
    return TRUE;
}

// Finds the columns each row covers, fills them with the brush, and gives the pen those pixels
// that lie close to the outside.
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Drawing d;
    if (!d.Begin(hdc)) return FALSE;
    int64_t l = d.X(left), r = d.X(right), t = d.Y(top), b = d.Y(bottom);
    Normalise(l, r);
    Normalise(t, b);
    if (l == r || t == b || (!d.pen && !d.brush)) return TRUE;
    Mask m;
    if (!m.Init(d.target, l, t, r, b)) return TRUE;
    // The pixels whose centres lie inside the ellipse inscribed in the box.
    const double cx = (double(l) + double(r)) / 2, cy = (double(t) + double(b)) / 2;
    const double ax = (double(r) - double(l)) / 2, ay = (double(b) - double(t)) / 2;
    // The columns of one row whose centres lie inside. In a 10 x 10 box at the origin, row 0 has v
    // = -0.9 and a half width of about 2.18 around 5, which gives columns 3 to 6.
    auto span = [&](int64_t y, int64_t* xa, int64_t* xb) {   // xb excluded
        if (y < t || y >= b) return false;
        const double v = (double(y) + 0.5 - cy) / ay;
        const double q = 1.0 - v * v;
        // The row's centre is beyond the curve, and the square root needs a value that is not
        // negative.
        if (q < 0) return false;
        const double hw = ax * std::sqrt(q);
        *xa = std::max<int64_t>(l, int64_t(std::ceil(cx - hw - 0.5)));
        *xb = std::min<int64_t>(r, int64_t(std::floor(cx + hw - 0.5)) + 1);
        return *xa < *xb;
    };
    const int w = d.width;
    // Spans are kept for w rows above and below the visible ones, because the outline test looks
    // that far. They are not clipped, so the edge of the clip box is not taken for the edge of the
    // ellipse.
    std::vector<int64_t> spanLo, spanHi;   // rows m.y0 - w .. m.y1 + w
    for (int64_t y = m.y0 - w; y < m.y1 + w; ++y) {
        int64_t xa = 0, xb = 0;
        // An empty span makes inside() false for the whole row.
        if (!span(y, &xa, &xb)) xa = xb = 0;
        spanLo.push_back(xa);
        spanHi.push_back(xb);
    }
    auto inside = [&](int64_t x, int64_t y) {
        const size_t i = size_t(y - (m.y0 - w));
        return x >= spanLo[i] && x < spanHi[i];
    };
    for (int64_t y = m.y0; y < m.y1; ++y) {
        const size_t i = size_t(y - (m.y0 - w));
        if (spanLo[i] >= spanHi[i]) continue;
        if (d.brush) m.BrushSpan(y, spanLo[i], spanHi[i]);
        if (!d.pen) continue;
        // Limits the costly test below to visible columns.
        const int64_t xa = std::max(spanLo[i], m.x0), xb = std::min(spanHi[i], m.x1);
        for (int64_t x = xa; x < xb; ++x) {
            bool edge = false;
            // A pixel belongs to the outline if a pixel within w steps, counted horizontally plus
            // vertically, is outside. For w = 1 these are the four direct neighbours, so the
            // outline stays inside the shape.
            for (int oy = -w; oy <= w && !edge; ++oy) {
                const int reach = w - (oy < 0 ? -oy : oy);
                for (int ox = -reach; ox <= reach && !edge; ++ox) edge = !inside(x + ox, y + oy);
            }
            if (edge) m.Pen(x, y);
        }
    }
    d.Flush(m, d.dc->rop2);
    return TRUE;
}

// Uses the brush passed in, which need not be selected, and no pen. Returns 0 for a missing
// rectangle, an unusable DC or a bad brush.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Drawing d;
    if (!rect || !d.Begin(hdc)) return 0;
    auto* b = Lookup<BrushObject>(brush, GdiKind::Brush);
    if (!b) return 0;
    if (b->hollow) return 1;
    d.brush = b;
    d.pen = nullptr;
    const int64_t l = d.X(rect->left), r = d.X(rect->right), t = d.Y(rect->top), bt = d.Y(rect->bottom);
    // The edges are not put in order here: an empty or reversed rectangle paints nothing and still
    // counts as success.
    if (l >= r || t >= bt) return 1;
    Mask m;
    if (!m.Init(d.target, l, t, r, bt)) return 1;
    for (int64_t y = m.y0; y < m.y1; ++y) m.BrushSpan(y, l, r);
    // FillRect copies the brush whatever the DC's mix mode.
    d.Flush(m, R2_COPYPEN);
    return 1;
}
