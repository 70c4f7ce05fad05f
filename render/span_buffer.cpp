// Coverage lists: interval insertion on one row, and the attitude
// indicator's disc recorder and two-tone filler.
#include "render/span_buffer.h"

#include <cstring>

#include "render/midpoint_circle.h"
#include "render/span_fill.h"

namespace {

void RemoveBounds(int16_t* count, int16_t* bounds, int k, int n)
{
    std::memmove(bounds + k, bounds + k + n, sizeof(int16_t) * (*count - k - n));
    *count -= n;
}

// Drops every adjacent pair of bounds, at any position, of which both lie
// within [lo, hi]: intervals wholly inside the new one and gaps wholly inside
// it. The bounds within [lo, hi] are one run of the ascending list; pairs go
// from its left, so of an odd run its last bound stays. Returns where the run
// began.
int SpanRemoveInside(int16_t* count, int16_t* bounds, int lo, int hi)
{
    int p = 0;
    while (p < *count && bounds[p] < lo)
        ++p;
    int q = p;
    while (q < *count && bounds[q] <= hi)
        ++q;
    const int inside = (q - p) & ~1;
    if (inside)
        RemoveBounds(count, bounds, p, inside);
    return p;
}

// Drops every adjacent pair that is not ascending, which merges an interval
// with a neighbour it touches or overlaps. Pairs before `first` are known to
// be ascending.
void SpanMergeTouching(int16_t* count, int16_t* bounds, int first)
{
    int k = first > 0 ? first : 0;
    while (k + 1 < *count) {
        if (bounds[k] >= bounds[k + 1])
            RemoveBounds(count, bounds, k, 2);
        else
            ++k;
    }
}

// The insertion step by step, for any list: pairs inside the new interval
// go, then the interval extends the one holding lo or goes in as a new pair,
// and every pair out of order after it merges.
void SpanInsertGeneral(int16_t* count, int16_t* bounds, int lo, int end)
{
    int i = SpanRemoveInside(count, bounds, lo, end);
    while (i < *count && bounds[i] <= lo)
        ++i;
    if (i & 1) {
        // lo lies inside a covered interval: extend it.
        if (bounds[i] < end)
            bounds[i] = static_cast<int16_t>(end);
        return;
    }
    if (*count >= kSpanMaxBounds)
        return; // the row is full: the interval is not recorded
    std::memmove(bounds + i + 2, bounds + i, sizeof(int16_t) * (*count - i));
    bounds[i] = static_cast<int16_t>(lo);
    bounds[i + 1] = static_cast<int16_t>(end);
    *count += 2;
    // Only the pairs next to the new bounds can be out of order.
    SpanMergeTouching(count, bounds, i - 1);
}

} // namespace

// Why SpanInsertOrdered (render/span_fill.h) gives what the general steps
// give on an ordered list with lo and end within 16 bits. The bounds within
// [lo, end] are one run: starts and ends of intervals that overlap or touch
// [lo, end). Dropping its pairs from the left joins every interval and gap
// inside; what is left is at most one bound, and the interval holding or
// touching lo is then extended to end, or a new pair goes in and the pairs
// out of order next to it (an end equal to the next start) merge. Either way
// the row becomes the union of the covered columns with [lo, end) as
// maximal intervals. Only a full row differs: with fewer than two bounds in
// the run nothing is dropped, so no room is made, and the row stays as it
// is unless lo lies inside an interval (the run's one bound is that
// interval's end, beyond lo), which is extended.
void SpanInsert(int16_t* count, int16_t* bounds, int lo, int hi)
{
    const int end = hi + 1;
    if (end <= lo)
        return;
    const int n = *count;
    if (n == 0) {
        bounds[0] = static_cast<int16_t>(lo);
        bounds[1] = static_cast<int16_t>(end);
        *count = 2;
        return;
    }
    int atOrBelow, below, upToEnd;
    if (lo < INT16_MIN || end > INT16_MAX ||
        !SpanLocate(n, bounds, lo, end, &atOrBelow, &below, &upToEnd)) {
        SpanInsertGeneral(count, bounds, lo, end);
        return;
    }
    SpanInsertOrdered(count, bounds, n, below, upToEnd, lo, end);
}

void CSpanBuffer::Init(int rows)
{
    (void)rows;
}

void CSpanBuffer::Free() {}

void CSpanBuffer::ClearCounts(int rows)
{
    if (rows > kSpanRows)
        rows = kSpanRows;
    for (int r = 0; r < rows; ++r)
        counts[r] = 0;
}

bool CSpanBuffer::CoversBox(int top, int bottom, int left, int right) const
{
    if (top < 0 || bottom >= kSpanRows || top > bottom)
        return false;
    for (int r = top; r <= bottom; ++r)
        if (!SpanCovers(counts[r], bounds[r], left, right))
            return false;
    return true;
}

void CSpanBuffer::AddDisc(int cx, int cy, int r, int left, int top, int right, int bottom)
{
    if (r < 0)
        return;
    if (top < 0)
        top = 0;
    if (bottom > kSpanRows)
        bottom = kSpanRows;
    auto add = [&](int64_t row, int64_t half) {
        if (row < top || row >= bottom)
            return;
        const int64_t s = cx - half > left ? cx - half : left;
        const int64_t e = cx + half < right ? cx + half : right;
        if (s < e)
            Insert(static_cast<int>(row), static_cast<int>(s), static_cast<int>(e));
    };
    WalkMidpointCircle(r, INT64_MAX, [&](int64_t dx, int64_t dy) {
        add(cy + dx, dy);
        add(cy - dx, dy);
        add(cy - dy, dx);
        add(cy + dy, dx);
    });
}

void CSpanBuffer::FillTwoTone(uint8_t* pixels, int pitch, int firstRow, int endRow, int colourA,
                              int colourB, int x0, int y0, int x1, int y1, int shift)
{
    int xa = x0, ya = y0, xb = x1, yb = y1;
    if (y0 > y1) {
        xa = x1;
        ya = y1;
        xb = x0;
        yb = y0;
    }
    if (firstRow < 0)
        firstRow = 0;
    if (endRow > kSpanRows)
        endRow = kSpanRows;
    const uint8_t a = static_cast<uint8_t>(colourA);
    const uint8_t b = static_cast<uint8_t>(colourB);
    auto paint = [&](uint8_t* row, int from, int to, uint8_t colour) {
        for (int c = from; c < to; ++c)
            row[c] = colour;
    };
    for (int r = firstRow; r < endRow; ++r) {
        if (counts[r] < 2)
            continue;
        const int s = bounds[r][0] << shift;
        const int e = bounds[r][1] << shift;
        int x = 1000;
        if (ya != yb)
            x = static_cast<int>(xa + static_cast<int64_t>(xb - xa) * (r - ya) / (yb - ya));
        uint8_t* row = pixels + static_cast<intptr_t>(pitch) * r;
        if (r <= ya)
            paint(row, s, e, a);
        if (r >= yb)
            paint(row, s, e, b);
        // Which colour lies right of the line.
        const uint8_t rightColour = xb <= xa ? b : a;
        const uint8_t leftColour = xb <= xa ? a : b;
        if (s < x && x < e) {
            paint(row, x, e, rightColour);
            paint(row, s, x, leftColour);
        }
        if (ya < r && r < yb && (x <= s || x >= e))
            paint(row, s, e, x <= s ? rightColour : leftColour);
    }
}
