// CSpanBuffer: per-row coverage lists that stand in for a depth buffer.
//
// The renderer draws the nearest objects first. For every pixel row it keeps
// the sorted list of column intervals already covered; every filler writes
// only into the gaps between them and then adds what it drew. A row holds at
// most 128 bounds (64 intervals) of 16 bits each: start0, end0, start1, end1,
// ... Each interval is [start, end) (end excluded); bounds are strictly
// ascending and two intervals are at least one free pixel apart.
//
// The gap routines and SpanInsert work on one row (a count and its bounds), so
// that a single free-standing row (the textured fillers' hole list) shares
// them.
#pragma once

#include <cstdint>

enum {
    kSpanRows = 320,      // rows of a buffer
    kSpanMaxBounds = 128, // bounds of a row: at most 64 intervals
};

// The first uncovered run [start, end] (inclusive) of columns inside [lo, hi].
// Returns 1 when a gap was found; position is where SpanNextGap goes on.
// Both gap routines are defined here so that the fillers' row loops keep the
// walk in registers.
inline int SpanFirstGap(int count, const int16_t* bounds, int lo, int hi, int* start, int* end,
                        int* position)
{
    if (lo > hi)
        return 0;
    int i = 0;
    while (i < count && bounds[i] <= lo)
        ++i;
    if (i < count) {
        if ((i & 1) == 0) {
            // lo lies in a gap.
            *start = lo;
            --i;
        } else {
            // lo lies inside the covered interval [b[i-1], b[i]).
            *start = bounds[i];
        }
        if (i + 1 >= count) {
            *end = hi;
        } else {
            const int next = bounds[i + 1] - 1;
            *end = next < hi ? next : hi;
        }
        *position = i + 2;
        return *end >= *start;
    }
    // No bound exceeds lo: the whole range, though a single column after the
    // last interval counts as no gap.
    *start = lo;
    *end = hi;
    *position = count;
    return lo < hi;
}

// The next gap after the one SpanFirstGap (or an earlier SpanNextGap) found.
inline int SpanNextGap(int count, const int16_t* bounds, int lo, int hi, int* start, int* end,
                       int* position)
{
    (void)lo;
    const int p = *position;
    if (p >= count)
        return 0;
    *start = bounds[p];
    if (*start > hi)
        return 0;
    if (p + 1 >= count) {
        *end = hi;
    } else {
        const int next = bounds[p + 1] - 1;
        *end = next < hi ? next : hi;
    }
    *position = p + 2;
    return *end >= *start;
}

// Records the inclusive columns lo..hi as covered: the interval [lo, hi + 1).
// A row already holding 128 bounds takes no new interval (an interval that
// contains lo is still extended).
void SpanInsert(int16_t* count, int16_t* bounds, int lo, int hi);

class CSpanBuffer {
public:
    int16_t bounds[kSpanRows][kSpanMaxBounds];
    int16_t counts[kSpanRows];

    // The storage is part of the owner: set-up and release hold no work.
    void Init(int rows);
    void Free();

    // Empties rows 0..rows-1 (at the start of every frame).
    void ClearCounts(int rows);

    // Records a disc, centre (cx, cy) and radius r, as covered, clipped to
    // columns left..right and rows top <= row < bottom.
    void AddDisc(int cx, int cy, int r, int left, int top, int right, int bottom);

    // Paints the first covered interval of each row first..end-1 in two
    // palette indices split by the straight line through (x0, y0), (x1, y1).
    // The covered lists are not changed.
    void FillTwoTone(uint8_t* pixels, int pitch, int firstRow, int endRow, int colourA,
                     int colourB, int x0, int y0, int x1, int y1, int shift);

    // Whether columns left..right of every row top..bottom lie inside one
    // covered interval of that row (false for rows outside the lists or an
    // empty box): a polygon whose rows and spans lie within the box is
    // painted nowhere and adds no coverage, so it need not be filled.
    bool CoversBox(int top, int bottom, int left, int right) const;

    // One row's list as the gap routines take it.
    int Count(int row) const { return counts[row]; }
    const int16_t* Row(int row) const { return bounds[row]; }
    void Insert(int row, int lo, int hi) { SpanInsert(&counts[row], bounds[row], lo, hi); }
};
