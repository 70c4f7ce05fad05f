// The sky and ground painters.
//
// Four corner rays of the view are turned into world space and converted
// into elevation and heading; each row's two edge values are stepped from
// the corners with integer midpoint steppers, two rows at a time (the first
// row upward, the last row downward), and the row is painted from them:
// colour A where the view looks above the band, colour B below it, and in
// FillSky the band image across the horizon.
#include "core/fixed.h"
#include "render/fill_bytes.h"
#include "render/paint.h"
#include "render/paint_edge_stepper.h"
#include "render/sky.h"

namespace {

struct CornerAngles {
    int32_t elevation;
    int32_t heading;
};

CornerAngles CornerRay(const int32_t* camera, int32_t x, int32_t y)
{
    VectorQ15 n;
    NormalizeVector(n, x, y, 4096);
    const int64_t wx = (static_cast<int64_t>(camera[0]) * n.x + static_cast<int64_t>(camera[1]) * n.y +
                        static_cast<int64_t>(camera[2]) * n.z) >> 15;
    const int64_t wy = (static_cast<int64_t>(camera[3]) * n.x + static_cast<int64_t>(camera[4]) * n.y +
                        static_cast<int64_t>(camera[5]) * n.z) >> 15;
    const int64_t wz = (static_cast<int64_t>(camera[6]) * n.x + static_cast<int64_t>(camera[7]) * n.y +
                        static_cast<int64_t>(camera[8]) * n.z) >> 15;
    VectorQ15 angles;
    VectorToAngles(angles, static_cast<int32_t>(wx), static_cast<int32_t>(wy), static_cast<int32_t>(wz));
    return {angles.x, angles.y};
}

void Unwrap(int32_t& a, int32_t& b)
{
    if (a - b > 24576)
        b += 32768;
    else if (b - a > 24576)
        a += 32768;
}

// A value stepped from one corner to the other over n rows; n = 0 stays.
struct RowStepper {
    CEdgeStepper s = {};
    bool still = true;
    void Start(int32_t from, int32_t to, int n, int direction)
    {
        still = n <= 0;
        if (still)
            s.value = direction > 0 ? from : to;
        else
            s.Start(from, to, n, direction, 0);
    }
    int32_t Value() const { return static_cast<int32_t>(s.value); }
    void Step()
    {
        if (!still)
            s.Step();
    }
};

struct EdgeValues {
    int32_t l, hl, r, hr;
};

// The four corners (elevation and heading at first row/first column, last
// row/first column, first row/last column, last row/last column) and the
// two-ended row walk calling paint(row, values).
template <typename Paint>
void WalkRows(CPaintSurface* s, const int32_t* camera, int32_t a, int32_t b, bool unwrap,
              Paint paint)
{
    CornerAngles c00 = CornerRay(camera, -a, -b); // first row, first column
    CornerAngles c10 = CornerRay(camera, -a, b);  // last row, first column
    CornerAngles c01 = CornerRay(camera, a, -b);  // first row, last column
    CornerAngles c11 = CornerRay(camera, a, b);   // last row, last column
    if (unwrap) {
        Unwrap(c00.heading, c01.heading);
        Unwrap(c10.heading, c11.heading);
        Unwrap(c00.heading, c10.heading);
        Unwrap(c01.heading, c11.heading);
    }
    const int n = s->height - 1;
    RowStepper fl, fhl, fr, fhr, bl, bhl, br, bhr;
    fl.Start(c00.elevation, c10.elevation, n, 1);
    fhl.Start(c00.heading, c10.heading, n, 1);
    fr.Start(c01.elevation, c11.elevation, n, 1);
    fhr.Start(c01.heading, c11.heading, n, 1);
    bl.Start(c00.elevation, c10.elevation, n, -1);
    bhl.Start(c00.heading, c10.heading, n, -1);
    br.Start(c01.elevation, c11.elevation, n, -1);
    bhr.Start(c01.heading, c11.heading, n, -1);
    for (int i = 0, j = n; i <= j; ++i, --j) {
        paint(i, EdgeValues{fl.Value(), fhl.Value(), fr.Value(), fhr.Value()});
        paint(j, EdgeValues{bl.Value(), bhl.Value(), br.Value(), bhr.Value()});
        fl.Step();
        fhl.Step();
        fr.Step();
        fhr.Step();
        bl.Step();
        bhl.Step();
        br.Step();
        bhr.Step();
    }
}

// [start, end) of row r in one colour, only where nothing is covered.
void FillRange(CPaintSurface* s, int r, int start, int end, int colour)
{
    if (start < 0)
        start = 0;
    if (end > s->width)
        end = s->width;
    if (start >= end)
        return;
    uint8_t* row = s->Row(r);
    const uint8_t index = static_cast<uint8_t>(colour);
    if (!s->spansOn) {
        FillBytes(row + start, index, static_cast<size_t>(end - start));
        return;
    }
    const int count = s->spans.Count(r);
    const int16_t* bounds = s->spans.Row(r);
    int a, b, pos;
    for (int found = SpanFirstGap(count, bounds, start, end - 1, &a, &b, &pos); found;
         found = SpanNextGap(count, bounds, start, end - 1, &a, &b, &pos))
        FillBytes(row + a, index, static_cast<size_t>(b - a + 1));
}

int32_t Interpolate(int32_t vMin, int32_t vMax, int x, int xMin, int xMax)
{
    if (x == xMin)
        return vMin;
    if (x == xMax || xMax == xMin)
        return vMax;
    return vMin + static_cast<int32_t>(static_cast<int64_t>(vMax - vMin) * (x - xMin) / (xMax - xMin));
}

uint8_t BandPixel(const uint8_t* band, int64_t row, int64_t column)
{
    const int r = row < 0 ? 0 : (row > kSkyBandRows - 1 ? kSkyBandRows - 1 : static_cast<int>(row));
    const int t = band[r * kSkyBandColumns + (column & (kSkyBandColumns - 1))];
    return static_cast<uint8_t>(t < 209 ? t + 10 : t);
}

int32_t Focal()
{
    return g_FocalLength != 0 ? g_FocalLength : 1;
}

} // namespace

void FillSkyRow(CPaintSurface* s, int r, int32_t l, int32_t hl, int32_t rr, int32_t hr,
                const uint8_t* band, int colourA, int colourB)
{
    if (!s || !band || r < 0 || r >= s->height || s->width <= 0)
        return;
    const EdgeValues v{l, hl, rr, hr};
    const int w = s->width;
    const int64_t L = v.l, R = v.r;
    if ((L < kSkyBandLow && R < kSkyBandLow) || (L > kSkyBandHigh && R > kSkyBandHigh)) {
        FillRange(s, r, 0, w, L > kSkyBandLow ? colourA : colourB);
        return;
    }
    // Where the row enters and leaves the band. An edge exactly on the
    // band's limit gives a crossing at column W, one past the row: the band
    // ends are held to the row's last column.
    int64_t xStart = 0, xEnd = w - 1;
    int32_t eStart = v.l, eEnd = v.r;
    if (L < kSkyBandLow) {
        xStart = w * (kSkyBandLow - L) / (R - L);
        eStart = kSkyBandLow;
    } else if (L > kSkyBandHigh) {
        xStart = w * (kSkyBandHigh - L) / (R - L);
        eStart = kSkyBandHigh;
    }
    if (R < kSkyBandLow) {
        xEnd = w * (kSkyBandLow - L) / (R - L);
        eEnd = kSkyBandLow;
    } else if (R > kSkyBandHigh) {
        xEnd = w * (kSkyBandHigh - L) / (R - L);
        eEnd = kSkyBandHigh;
    }
    const bool heldAtEnd = xStart > w - 1 || xEnd > w - 1;
    xStart = xStart < 0 ? 0 : (xStart > w - 1 ? w - 1 : xStart);
    xEnd = xEnd < 0 ? 0 : (xEnd > w - 1 ? w - 1 : xEnd);
    const int64_t dh = static_cast<int64_t>(v.hr) - v.hl;
    const int32_t hStart = xStart == 0 ? v.hl : static_cast<int32_t>(v.hl + dh * xStart / w);
    const int32_t hEnd = xEnd == w ? v.hr : static_cast<int32_t>(v.hl + dh * xEnd / w);
    const int xMin = static_cast<int>(xStart < xEnd ? xStart : xEnd);
    const int xMax = static_cast<int>(xStart < xEnd ? xEnd : xStart);

    if (L > kSkyBandHigh)
        FillRange(s, r, 0, xMin, colourA);
    else if (L < kSkyBandLow)
        FillRange(s, r, 0, xMin, colourB);
    if (R > kSkyBandHigh)
        FillRange(s, r, xMax, w, colourA);
    else if (R < kSkyBandLow)
        FillRange(s, r, xMax, w, colourB);

    const int32_t rowMin = (eStart - kSkyBandLow) >> 4, rowMax = (eEnd - kSkyBandLow) >> 4;
    const int32_t colMin = hStart >> 4, colMax = hEnd >> 4;
    uint8_t* row = s->Row(r);
    auto paint = [&](int g0, int g1) {
        const int32_t r0 = Interpolate(rowMin, rowMax, g0, xMin, xMax);
        const int32_t r1 = Interpolate(rowMin, rowMax, g1, xMin, xMax);
        const int32_t c0 = Interpolate(colMin, colMax, g0, xMin, xMax);
        const int32_t c1 = Interpolate(colMin, colMax, g1, xMin, xMax);
        const int n = g1 - g0;
        if (n <= 0) {
            row[g1] = BandPixel(band, r1, c1);
            return;
        }
        CEdgeStepper fr, br, fc, bc;
        fr.Start(r0, r1, n, 1, 0);
        br.Start(r0, r1, n, -1, 0);
        fc.Start(c0, c1, n, 1, 0);
        bc.Start(c0, c1, n, -1, 0);
        for (int xl = g0, xr = g1; xl <= xr; ++xl, --xr) {
            row[xl] = BandPixel(band, fr.value, fc.value);
            row[xr] = BandPixel(band, br.value, bc.value);
            fr.Step();
            br.Step();
            fc.Step();
            bc.Step();
        }
    };
    if (!s->spansOn) {
        // A band held at the last column still paints that column.
        if (xMin < xMax || heldAtEnd)
            paint(xMin, xMax);
        return;
    }
    const int count = s->spans.Count(r);
    const int16_t* bounds = s->spans.Row(r);
    int a, b, pos;
    for (int found = SpanFirstGap(count, bounds, xMin, xMax, &a, &b, &pos); found;
         found = SpanNextGap(count, bounds, xMin, xMax, &a, &b, &pos))
        paint(a, b);
}

void CPaintSurface::FillSky(const int32_t* camera, const uint8_t* band, int colourA, int colourB)
{
    if (suppress || height <= 0 || width <= 0 || !band)
        return;
    const int32_t f = Focal();
    const int32_t a = (centreX * 4096) / f;
    const int32_t b = (centreY * 4096) / f;
    WalkRows(this, camera, a, b, true, [&](int r, const EdgeValues& v) {
        FillSkyRow(this, r, v.l, v.hl, v.r, v.hr, band, colourA, colourB);
    });
}

void CPaintSurface::FillSkySimple(const int32_t* camera, int colourA, int colourB)
{
    if (height <= 0 || width <= 0)
        return;
    int32_t f8 = g_FocalLength >> 3;
    if (f8 == 0)
        f8 = 1;
    const int32_t a = (centreX * 512) / f8;
    const int32_t b = (centreY * 512) / f8;
    WalkRows(this, camera, a, b, false, [&](int r, const EdgeValues& v) {
        FillSkySimpleRow(this, r, v.l, v.r, colourA, colourB);
    });
}

void FillSkySimpleRow(CPaintSurface* s, int r, int32_t l, int32_t rr, int colourA, int colourB)
{
    if (!s || r < 0 || r >= s->height || s->width <= 0)
        return;
    const int64_t w = s->width;
    const int64_t L = l, R = rr;
    if ((L < 0 && R < 0) || (L > 0 && R > 0) || L == R) {
        FillRange(s, r, 0, static_cast<int>(w), L > 0 ? colourA : colourB);
        return;
    }
    int64_t x = -(w * L) / (R - L);
    if (L == 0)
        x = 0;
    else if (R == 0)
        x = w;
    const int split = static_cast<int>(x < 0 ? 0 : (x > w ? w : x));
    FillRange(s, r, 0, split, L > 0 ? colourA : colourB);
    FillRange(s, r, split, static_cast<int>(w), L > 0 ? colourB : colourA);
}
