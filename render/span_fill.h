// One row of a filler over a coverage list in a single pass: the gaps that
// SpanFirstGap and SpanNextGap walk, then the insertion SpanInsert makes.
//
// Every list that the insertion leaves is ordered: an even count of at most
// 128 strictly ascending bounds. On such a list the walk and the insertion
// follow from where lo and the new interval's end fall among the bounds,
// found by one scan from the left; any other list goes through the general
// routines.
#pragma once

#include <cstdint>

#include "render/span_buffer.h"

// Whether a list of n bounds is ordered (a negative count is not).
inline bool SpanIsOrdered(int n, const int16_t* bounds)
{
    if (n < 0 || n > kSpanMaxBounds || (n & 1))
        return false;
    for (int j = 1; j < n; ++j)
        if (bounds[j - 1] >= bounds[j])
            return false;
    return true;
}

// Where lo and end fall in a list of n > 0 bounds, when the list is ordered
// (false otherwise): atOrBelow bounds at or below lo, below of them below lo,
// upToEnd at or below end. Needs lo < end.
inline bool SpanLocate(int n, const int16_t* bounds, int lo, int end, int* atOrBelow, int* below,
                       int* upToEnd)
{
    if (n == 2) {
        // One interval, the commonest row: no loops.
        const int s = bounds[0], e = bounds[1];
        if (s >= e)
            return false;
        *atOrBelow = (s <= lo) + (e <= lo);
        *below = (s < lo) + (e < lo);
        *upToEnd = (s <= end) + (e <= end);
        return true;
    }
    if (!SpanIsOrdered(n, bounds))
        return false;
    int i = 0;
    while (i < n && bounds[i] <= lo)
        ++i;
    *atOrBelow = i;
    *below = i > 0 && bounds[i - 1] == lo ? i - 1 : i;
    int q = i;
    while (q < n && bounds[q] <= end)
        ++q;
    *upToEnd = q;
    return true;
}

// SpanInsert of [lo, end) on an ordered list of n > 0 bounds, of which k lie
// below lo and q at or below end (k <= q), with lo and end within 16 bits:
// the union of the covered columns with [lo, end) as maximal intervals, but
// on a full row no new pair, and an interval is extended only when it holds
// lo or at least two bounds lie within [lo, end] (span_buffer.cpp shows why
// the step-by-step insertion gives exactly that).
inline void SpanInsertOrdered(int16_t* count, int16_t* bounds, int n, int k, int q, int lo, int end)
{
    if (n >= kSpanMaxBounds && q - k < 2) {
        if (q - k == 1 && (k & 1) && bounds[k] > lo)
            bounds[k] = static_cast<int16_t>(end);
        return;
    }
    // The intervals k / 2 to (q - 1) / 2 overlap or touch [lo, end).
    const int first = k >> 1;
    const int last = (q - 1) >> 1;
    if (first > last) {
        // Nothing touched (k = q, even): a new pair at k.
        for (int j = n - 1; j >= k; --j)
            bounds[j + 2] = bounds[j];
        bounds[k] = static_cast<int16_t>(lo);
        bounds[k + 1] = static_cast<int16_t>(end);
        *count = static_cast<int16_t>(n + 2);
        return;
    }
    const int s = bounds[2 * first] < lo ? bounds[2 * first] : lo;
    const int e = bounds[2 * last + 1] > end ? bounds[2 * last + 1] : end;
    bounds[2 * first] = static_cast<int16_t>(s);
    bounds[2 * first + 1] = static_cast<int16_t>(e);
    const int dropped = 2 * (last - first);
    if (dropped) {
        for (int j = 2 * last + 2; j < n; ++j)
            bounds[j - dropped] = bounds[j];
        *count = static_cast<int16_t>(n - dropped);
    }
}

// Whether columns lo..hi (lo <= hi) of a row lie inside one of its covered
// intervals, on an ordered list (any other list answers false). Then a filler
// given a span within lo..hi, and a cover end within it, paints nothing and
// records nothing: its gap walk finds no gap and its insertion changes no
// bound.
inline bool SpanCovers(int count, const int16_t* bounds, int lo, int hi)
{
    if (lo > hi || count < 2)
        return false;
    if (count == 2)
        return bounds[0] < bounds[1] && bounds[0] <= lo && hi < bounds[1];
    if (!SpanIsOrdered(count, bounds))
        return false;
    // The first bound beyond lo must end the interval holding lo, beyond hi.
    int i = 0;
    while (i < count && bounds[i] <= lo)
        ++i;
    return i < count && (i & 1) && bounds[i] > hi;
}

// fill(a, b) for every gap [a, b] of columns lo..hi, in the order of
// SpanFirstGap and SpanNextGap, then SpanInsert(count, bounds, lo, coverHi).
template <typename Fill>
inline void SpanFillGapsAndInsert(int16_t* count, int16_t* bounds, int lo, int hi, int coverHi,
                                  Fill&& fill)
{
    const int n = *count;
    if (n == 2) {
        // Columns wholly inside the row's one interval: no gap, and the
        // covering adds nothing (the commonest case of a far part's row).
        const int s = bounds[0], e = bounds[1];
        if (s < e && s <= lo && hi < e && coverHi < e)
            return;
    }
    const int end = coverHi + 1;
    const bool coverable = end > lo && lo >= INT16_MIN && end <= INT16_MAX;
    if (n == 0) {
        if (lo < hi)
            fill(lo, hi);
        if (end > lo)
            SpanInsert(count, bounds, lo, coverHi);
        return;
    }
    int i, below = 0, upToEnd = 0;
    if (coverable ? !SpanLocate(n, bounds, lo, end, &i, &below, &upToEnd)
                  : !SpanIsOrdered(n, bounds)) {
        int a, b, pos;
        for (int found = SpanFirstGap(n, bounds, lo, hi, &a, &b, &pos); found;
             found = SpanNextGap(n, bounds, lo, hi, &a, &b, &pos))
            fill(a, b);
        SpanInsert(count, bounds, lo, coverHi);
        return;
    }
    if (!coverable) {
        // The first bound beyond lo.
        i = 0;
        while (i < n && bounds[i] <= lo)
            ++i;
    }
    if (lo <= hi) {
        // p walks the interval ends.
        int p;
        if (i == n) {
            if (lo < hi)
                fill(lo, hi);
            p = n;
        } else if ((i & 1) == 0) {
            const int next = bounds[i] - 1;
            fill(lo, next < hi ? next : hi);
            p = i + 1;
        } else {
            p = i;
        }
        for (; p < n && bounds[p] <= hi; p += 2) {
            int b = hi;
            if (p + 1 < n && bounds[p + 1] - 1 < hi)
                b = bounds[p + 1] - 1;
            fill(bounds[p], b);
        }
    }
    if (!coverable) {
        SpanInsert(count, bounds, lo, coverHi);
        return;
    }
    SpanInsertOrdered(count, bounds, n, below, upToEnd, lo, end);
}
