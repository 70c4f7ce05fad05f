// The one-pass coverage routines against the step-by-step ones they replace:
// insertion on every small list and on full rows, the fused gap walk and
// insertion of the flat and Gouraud fillers, the byte filler and the depth
// shade table.
// Each reference below is the routine as first written, kept here so that
// any difference in any case shows.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/fill_bytes.h"
#include "render/paint_edge_stepper.h"
#include "render/palette.h"
#include "render/span_fill.h"
#include "tests/render/memory_surface.h"

namespace {

// --- The step-by-step insertion ---------------------------------------------

void RefRemoveBounds(int16_t* count, int16_t* bounds, int k, int n)
{
    // Source and target overlap, which memcpy does not allow. The caller must keep k + n within
    // the count, or the size would wrap to a huge value.
    std::memmove(bounds + k, bounds + k + n, sizeof(int16_t) * (*count - k - n));
    *count -= n;
}

// Works in three stages: drop the bounds that the range swallows in pairs, then either extend the
// interval holding lo or insert a new pair, and last remove pairs that touch. For {10, 31, 40, 51}
// and the range 25 to 45, bounds 31 and 40 go, lo falls inside [10, 51), and nothing more is
// needed.
void RefSpanInsert(int16_t* count, int16_t* bounds, int lo, int hi)
{
    const int end = hi + 1;
    if (end <= lo)
        return;
    if (*count == 0) {
        bounds[0] = static_cast<int16_t>(lo);
        bounds[1] = static_cast<int16_t>(end);
        *count = 2;
        return;
    }
    int p = 0;
    while (p < *count && bounds[p] < lo)
        ++p;
    int q = p;
    while (q < *count && bounds[q] <= end)
        ++q;
    // Rounding down to an even number keeps starts at even positions and ends at odd ones. For
    // {10, 21} and the range 15 to 30, only bound 21 lies within, so nothing is removed and the
    // end is moved later instead.
    const int inside = (q - p) & ~1;
    if (inside)
        RefRemoveBounds(count, bounds, p, inside);
    int i = p;
    // A bound equal to lo is passed too, so a range beginning at an interval's start counts as
    // inside it, and one beginning at its end counts as outside.
    while (i < *count && bounds[i] <= lo)
        ++i;
    // An odd position means lo lies in an interval whose end is bounds[i]. The end may only grow,
    // since a range wholly inside must change nothing.
    if (i & 1) {
        if (bounds[i] < end)
            bounds[i] = static_cast<int16_t>(end);
        return;
    }
    // On a full row the range is dropped even if it just touches the end of an interval, because
    // joining the two would first need room for the new pair.
    if (*count >= kSpanMaxBounds)
        return;
    std::memmove(bounds + i + 2, bounds + i, sizeof(int16_t) * (*count - i));
    bounds[i] = static_cast<int16_t>(lo);
    bounds[i + 1] = static_cast<int16_t>(end);
    *count += 2;
    // Bounds before i - 1 were not disturbed, so the check can begin there. Inserting 21 to 29
    // into {10, 21} gives {10, 21, 21, 30} for a moment; the equal neighbours are removed and {10,
    // 30} remains.
    int k = i - 1 > 0 ? i - 1 : 0;
    while (k + 1 < *count) {
        if (bounds[k] >= bounds[k + 1])
            RefRemoveBounds(count, bounds, k, 2);
        else
            ++k;
    }
}

struct Row {
    int16_t count = 0;
    int16_t bounds[kSpanMaxBounds] = {};

    std::vector<int> Bounds() const { return std::vector<int>(bounds, bounds + count); }
};

// A list of 1..most bounds drawn at random: out of order, odd counts and
// repeated bounds, which no insertion leaves.
Row RandomRow(std::mt19937& rng, std::uniform_int_distribution<int>& value, int most)
{
    Row row;
    row.count = static_cast<int16_t>(std::uniform_int_distribution<int>(1, most)(rng));
    for (int k = 0; k < row.count; ++k)
        row.bounds[k] = static_cast<int16_t>(value(rng));
    return row;
}

// Bit x of the mask stands for column x, and a bound is written wherever two neighbouring columns
// differ. The mask 0x3C3 over 12 columns has bits 0, 1 and 6 to 9 set and becomes {0, 2, 6, 10}.
Row FromColumns(unsigned covered, int columns)
{
    Row row;
    for (int x = 0; x < columns; ++x) {
        const bool on = (covered >> x) & 1;
        const bool before = x > 0 && ((covered >> (x - 1)) & 1);
        if (on && !before)
            row.bounds[row.count++] = static_cast<int16_t>(x);
        if (!on && before)
            row.bounds[row.count++] = static_cast<int16_t>(x);
    }
    // The loop writes an end when it meets the free column after a run, so a run reaching the last
    // column still needs its closing bound.
    if (columns > 0 && ((covered >> (columns - 1)) & 1))
        row.bounds[row.count++] = static_cast<int16_t>(columns);
    return row;
}

// Both insertions on copies of one row; the rows must stay equal.
void ExpectSameInsert(const Row& row, int lo, int hi)
{
    Row ref = row, got = row;
    RefSpanInsert(&ref.count, ref.bounds, lo, hi);
    SpanInsert(&got.count, got.bounds, lo, hi);
    // A failed ASSERT returns from this helper alone, so the loops of the calling test carry on
    // with their next range.
    ASSERT_EQ(got.Bounds(), ref.Bounds()) << "lo " << lo << " hi " << hi << " count " << row.count;
}

TEST(SpanInsertExact, EveryListOfTwelveColumnsAndEveryRange)
{
    const int columns = 12;
    // Twelve columns hold at most six separate intervals, so these 4096 lists stay far below the
    // cap; full rows need the next test.
    for (unsigned covered = 0; covered < (1u << columns); ++covered) {
        const Row row = FromColumns(covered, columns);
        for (int lo = -2; lo <= columns + 2; ++lo)
            for (int hi = lo - 2; hi <= columns + 2; ++hi)
                ExpectSameInsert(row, lo, hi);
    }
}

// Full rows: 64 intervals of random widths and gaps; every range over them.
TEST(SpanInsertExact, FullRowsTakeNoNewPairExactlyAsBefore)
{
    // Steps of at least 1 make the bounds strictly ascending, as real rows are, and include
    // one-column intervals and gaps. After the loop x lies past the last bound, so the ranges also
    // cover the free columns on both sides.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> step(1, 3);
    for (int round = 0; round < 6; ++round) {
        Row row;
        int x = step(rng) - 1;
        while (row.count < kSpanMaxBounds) {
            row.bounds[row.count++] = static_cast<int16_t>(x);
            x += step(rng);
        }
        for (int lo = -2; lo <= x + 2; ++lo)
            for (int hi = lo - 1; hi <= lo + 12 && hi <= x + 2; ++hi)
                ExpectSameInsert(row, lo, hi);
    }
}

// Lists no insertion leaves (out of order, odd counts, repeated bounds) and
// bounds past 16 bits take the general steps and still agree.
TEST(SpanInsertExact, UnorderedListsAndWideRangesAgree)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> value(-5, 60);
    for (int round = 0; round < 20000; ++round) {
        const Row row = RandomRow(rng, value, 20);
        const int lo = value(rng);
        // Integer division cuts toward zero, so the offset runs from -1 to 15 and some of the
        // ranges are empty.
        ExpectSameInsert(row, lo, lo + value(rng) / 4);
    }
    const Row ordered = FromColumns(0x0F0F0u, 20);
    // The row is {4, 8, 12, 16}. With hi at 32767 the end is 32768, one more than int16_t holds:
    // the reference compares in int and narrows only when it stores, and SpanInsert has to give
    // the same stored bounds.
    for (int lo : {-40000, -32768, -32767, 0, 5, 32766, 32767, 40000})
        for (int hi : {-40000, -1, 6, 20, 32766, 32767, 40000})
            ExpectSameInsert(ordered, lo, hi);
}

// Sequences of insertions from an empty row, the way frames build them.
TEST(SpanInsertExact, RandomSequencesAgreeThroughout)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> start(0, 180), length(-1, 30);
    for (int round = 0; round < 400; ++round) {
        // Both rows live through all 200 insertions, each built from its own earlier results, so a
        // difference would show at the insertion that caused it.
        Row ref, got;
        for (int n = 0; n < 200; ++n) {
            const int lo = start(rng), hi = lo + length(rng);
            RefSpanInsert(&ref.count, ref.bounds, lo, hi);
            SpanInsert(&got.count, got.bounds, lo, hi);
            ASSERT_EQ(got.Bounds(), ref.Bounds()) << round << " " << n;
        }
    }
}

// --- The fused gap walk and insertion --------------------------------------

using Gaps = std::vector<std::pair<int, int>>;

TEST(SpanFillGapsAndInsert, WalksTheGapsAndInsertsAsTheSeparateRoutines)
{
    // The reference collects its gaps from the untouched row and inserts afterwards, since columns
    // already recorded would no longer show up as gaps. coverHi is separate from hi because the
    // fillers may paint up to one column and record up to another.
    auto check = [](const Row& row, int lo, int hi, int coverHi) {
        Gaps ref, got;
        int a, b, pos;
        for (int found = SpanFirstGap(row.count, row.bounds, lo, hi, &a, &b, &pos); found;
             found = SpanNextGap(row.count, row.bounds, lo, hi, &a, &b, &pos))
            ref.emplace_back(a, b);
        Row refRow = row, gotRow = row;
        RefSpanInsert(&refRow.count, refRow.bounds, lo, coverHi);
        SpanFillGapsAndInsert(&gotRow.count, gotRow.bounds, lo, hi, coverHi,
                              [&](int x0, int x1) { got.emplace_back(x0, x1); });
        ASSERT_EQ(got, ref) << "lo " << lo << " hi " << hi << " count " << row.count;
        ASSERT_EQ(gotRow.Bounds(), refRow.Bounds()) << "lo " << lo << " hi " << hi;
    };
    const int columns = 11;
    for (unsigned covered = 0; covered < (1u << columns); ++covered) {
        const Row row = FromColumns(covered, columns);
        for (int lo = -1; lo <= columns + 1; ++lo)
            for (int hi = lo - 1; hi <= columns + 1; ++hi)
                for (int coverHi : {hi - 1, hi, hi + 1})
                    check(row, lo, hi, coverHi);
    }
    // Unordered lists and wide ranges go the general way.
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> value(-3, 40);
    for (int round = 0; round < 20000; ++round) {
        const Row row = RandomRow(rng, value, 12);
        const int lo = value(rng), hi = lo + value(rng) / 3;
        check(row, lo, hi, hi);
    }
    // Full rows, where no new pair goes in.
    Row full;
    // Gives 0, 3, 4, 7, 8, 11 and so on up to 255: intervals three columns wide with a single free
    // column between them, which makes ranges that bridge a gap on a full row common.
    for (int k = 0; k < kSpanMaxBounds; ++k)
        full.bounds[full.count++] = static_cast<int16_t>(2 * k + (k & 1));
    for (int lo = -2; lo <= 260; ++lo)
        for (int hi = lo - 1; hi <= lo + 6; ++hi)
            check(full, lo, hi, hi);
    check(FromColumns(0x3C3u, 12), 3, 40000, 40000);
    check(FromColumns(0x3C3u, 12), -40000, 5, 5);
}

// Covered means: inside one interval, so for every span and cover end within
// the columns the fused routine paints and records nothing; on an ordered
// list anything else leaves a free column among them.
TEST(SpanCovers, ExactlyWhenTheColumnsLieInOneInterval)
{
    const int columns = 11;
    for (unsigned covered = 0; covered < (1u << columns); ++covered) {
        const Row row = FromColumns(covered, columns);
        for (int lo = -1; lo <= columns; ++lo) {
            for (int hi = lo; hi <= columns; ++hi) {
                bool allCovered = true;
                // The limits on x come first so that column -1 never reaches the shift, where a
                // negative count is undefined. Columns outside the mask count as free.
                for (int x = lo; x <= hi; ++x)
                    allCovered &= x >= 0 && x < columns && ((covered >> x) & 1);
                const bool says = SpanCovers(row.count, row.bounds, lo, hi);
                ASSERT_EQ(says, allCovered) << covered << " " << lo << " " << hi;
                if (!says)
                    continue;
                // Tries each range within the covered one, with its own last column as the cover
                // end: the callback must never run and the bounds must stay the same.
                for (int a = lo; a <= hi; ++a)
                    for (int b = a; b <= hi; ++b) {
                        Row after = row;
                        bool painted = false;
                        SpanFillGapsAndInsert(&after.count, after.bounds, a, b, b,
                                              [&](int, int) { painted = true; });
                        ASSERT_FALSE(painted);
                        ASSERT_EQ(after.Bounds(), row.Bounds());
                    }
            }
        }
    }
    // Unordered lists never count as covering.
    Row unordered;
    // Columns 1 to 2 lie in the pair [0, 10), and 6 to 7 lie in both pairs, yet the answer must be
    // false because the bounds do not ascend.
    unordered.count = 4;
    const int16_t values[] = {0, 10, 5, 8};
    std::memcpy(unordered.bounds, values, sizeof values);
    EXPECT_FALSE(SpanCovers(unordered.count, unordered.bounds, 1, 2));
    EXPECT_FALSE(SpanCovers(unordered.count, unordered.bounds, 6, 7));
}

// --- The flat filler --------------------------------------------------------

// FillFlat as first written: the gap walk, the fill one pixel past each gap
// and MarkSpan through the step-by-step insertion.
void RefFillFlat(CPaintSurface& s, int index)
{
    const uint8_t value = static_cast<uint8_t>(index);
    const int first = s.polygonTop > 0 ? s.polygonTop : 0;
    const int last = s.polygonBottom < s.height - 1 ? s.polygonBottom : s.height - 1;
    for (int r = first; r <= last; ++r) {
        const CEdgePair& e = s.edgeTable[r];
        if (e.right == kEdgeEmpty)
            continue;
        const int left = e.left > 0 ? e.left : 0;
        const int right = e.right < s.width - 1 ? e.right : s.width - 1;
        // Applied after clipping, so a row reduced to one column is neither painted nor recorded.
        if (!(left < right))
            continue;
        uint8_t* row = s.Row(r);
        auto fill = [&](int a, int b) {
            if (!(a < b + 2))
                return;
            // The run ends at b + 1, so this limit makes width - 2 the last column written. At
            // width 176, a gap ending at 175 is cut to 173 and painting stops at 174.
            if (b > s.width - 3)
                b = s.width - 3;
            // After the limit the run can be empty: at width 176, a gap starting at 175 leaves b +
            // 1 at 174. Without the test, the length would become a huge unsigned number in
            // memset.
            if (b + 1 >= a)
                std::memset(row + a, value, b + 2 - a);
        };
        if (!s.spansOn) {
            fill(left, right);
            continue;
        }
        const int count = s.spans.Count(r);
        const int16_t* bounds = s.spans.Row(r);
        int a, b, pos;
        for (int found = SpanFirstGap(count, bounds, left, right, &a, &b, &pos); found;
             found = SpanNextGap(count, bounds, left, right, &a, &b, &pos))
            fill(a, b);
        // The insertion comes after the walk, or the row's own columns would be taken as covered
        // before they were painted. The extra pixel past right is not recorded, so a later polygon
        // can still paint it.
        RefSpanInsert(&s.spans.counts[r], s.spans.bounds[r], left,
                      right > s.width - 2 ? s.width - 2 : right);
    }
}

int64_t RefLimit(int64_t intensity)
{
    // Keeps the intensity within kMaxIntensity on either side of zero, because the result is used
    // as an offset from the centre of the shade table.
    const int64_t limit = kMaxIntensity;
    return intensity < -limit ? -limit : (intensity > limit ? limit : intensity);
}

// FillGouraud as first written.
void RefFillGouraud(CPaintSurface& s, int colourCode)
{
    const int first = s.polygonTop > 0 ? s.polygonTop : 0;
    const int last = s.polygonBottom < s.height - 1 ? s.polygonBottom : s.height - 1;
    for (int r = first; r <= last; ++r) {
        const CEdgePair& e = s.edgeTable[r];
        if (e.right == kEdgeEmpty)
            continue;
        int64_t xl = e.left, xr = e.right;
        int64_t il = s.intensityTable[r].left, ir = s.intensityTable[r].right;
        if (xl < 0) {
            // xl is negative here, so subtracting moves the intensity forward to column 0. For a
            // row from -10 to 10 with intensities 0 to 100, 0 - 100 * -10 / 20 gives 50. It must
            // run before xl is set to 0.
            if (xr != xl)
                il -= (ir - il) * xl / (xr - xl);
            xl = 0;
        }
        if (xr >= s.width) {
            // Uses the left end as already clipped, so the slope still belongs to the visible
            // part. At width 23, a row from 0 to 44 with intensities 0 to 88 ends at column 22
            // with 44.
            if (xr != xl)
                ir = il + (ir - il) * (s.width - 1 - xl) / (xr - xl);
            xr = s.width - 1;
        }
        // From here on span is at least 1, so the divisions inside fill cannot be by zero.
        if (!(xl < xr))
            continue;
        uint8_t* row = s.Row(r);
        const int64_t span = xr - xl;
        auto fill = [&](int a, int b) {
            // Intensities are worked out from the ends of the clipped row, not of the gap, so a
            // gap is shaded as that part of the whole row would be.
            const int64_t ia = RefLimit(a == xl ? il : il + (ir - il) * (a - xl) / span);
            const int64_t ib = RefLimit(b == xr ? ir : il + (ir - il) * (b - xl) / span);
            const int n = b - a;
            const int32_t* shade = g_ShadeTable + kShadeTableCentre;
            if (n == 0) {
                row[a] = static_cast<uint8_t>(ShadeIndex(shade[ib], colourCode));
                return;
            }
            CEdgeStepper fromLeft, fromRight;
            fromLeft.Start(ia, ib, n, 1, 0);
            fromRight.Start(ia, ib, n, -1, 0);
            // The two steppers work inward from both ends. With an odd number of columns they
            // meet, and the value from the right stepper is written last and stays.
            for (int x0 = a, x1 = b; x0 <= x1; ++x0, --x1) {
                row[x0] = static_cast<uint8_t>(ShadeIndex(shade[fromLeft.value], colourCode));
                row[x1] = static_cast<uint8_t>(ShadeIndex(shade[fromRight.value], colourCode));
                fromLeft.Step();
                fromRight.Step();
            }
        };
        if (!s.spansOn) {
            fill(static_cast<int>(xl), static_cast<int>(xr));
            continue;
        }
        const int count = s.spans.Count(r);
        const int16_t* bounds = s.spans.Row(r);
        int a, b, pos;
        for (int found = SpanFirstGap(count, bounds, static_cast<int>(xl), static_cast<int>(xr),
                                      &a, &b, &pos);
             found; found = SpanNextGap(count, bounds, static_cast<int>(xl),
                                        static_cast<int>(xr), &a, &b, &pos))
            fill(a, b);
        // Painting may reach column width - 1, but recording stops at width - 2, so the last
        // column stays free for later polygons.
        RefSpanInsert(&s.spans.counts[r], s.spans.bounds[r], static_cast<int>(xl),
                      xr > s.width - 2 ? s.width - 2 : static_cast<int>(xr));
    }
}

// Random rows straight into the edge tables, some far outside the surface,
// drawn on two surfaces by the old and the new filler, flat and Gouraud in
// turn; pixels and lists stay equal.
TEST(FillExact, RandomRowsGiveTheSamePixelsAndLists)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    std::mt19937 rng(17);
    // At widths 3 and 4 the limits width - 2 and width - 3 fall on or next to column 0, where
    // clipping is tightest.
    for (int width : {3, 4, 23, 176}) {
        for (bool spans : {true, false}) {
            MemorySurface ref(width, 40, spans), got(width, 40, spans);
            // Positions, lengths and row numbers go beyond the surface on purpose, so the fillers
            // must clip on all four sides. Negative lengths put right before left, and such rows
            // must draw nothing.
            std::uniform_int_distribution<int> x(-20, width + 20), len(-4, width / 2 + 3),
                row(-5, 45), light(-400, 400);
            for (int polygon = 0; polygon < 3000; ++polygon) {
                ref->BeginPolygon();
                got->BeginPolygon();
                int top = row(rng), bottom = row(rng);
                if (top > bottom)
                    std::swap(top, bottom);
                for (int r = 0; r < 40; ++r) {
                    CEdgePair e{kEdgeEmpty, kEdgeEmpty};
                    // About one row in eight inside the polygon is left empty, so the fillers must
                    // skip holes as well as the rows above and below.
                    if (r >= top && r <= bottom && rng() % 8) {
                        e.left = x(rng);
                        e.right = e.left + len(rng);
                    }
                    ref->edgeTable[r] = got->edgeTable[r] = e;
                    // The chained assignment draws the random intensities once and gives both
                    // surfaces the same pair; separate draws would make them differ.
                    ref->intensityTable[r] = got->intensityTable[r] = {light(rng), light(rng)};
                }
                ref->polygonTop = got->polygonTop = top;
                ref->polygonBottom = got->polygonBottom = bottom;
                const int colour = 1 + polygon % 200;
                if (polygon % 3 == 2) {
                    RefFillGouraud(*ref.surface, colour % 19);
                    got->FillGouraud(colour % 19);
                } else {
                    RefFillFlat(*ref.surface, colour);
                    got->FillFlat(colour);
                }
                ASSERT_EQ(got.Pixels(), ref.Pixels()) << width << " " << polygon;
                for (int r = 0; r < 40; ++r) {
                    ASSERT_EQ(got->spans.counts[r], ref->spans.counts[r]) << r;
                    // Compares just the bounds in use, since the places after the count may hold
                    // leftovers that differ between the two routines.
                    ASSERT_EQ(0, std::memcmp(got->spans.bounds[r], ref->spans.bounds[r],
                                             sizeof(int16_t) * got->spans.counts[r]))
                        << r;
                }
                // Covered columns are not painted again, so as the lists fill up fewer pixels
                // change. Clearing them every 300 polygons brings back rows with free columns.
                if (polygon % 300 == 299) {
                    ref->ClearSpans();
                    got->ClearSpans();
                }
            }
        }
    }
}

// A box the lists cover: polygons inside it are neither painted nor
// recorded; one column or row outside and the box is no longer covered.
TEST(CoversBox, PolygonsInsideACoveredBoxChangeNothing)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    MemorySurface s(64, 32, true);
    s.Polygon({{10, 5}, {40, 5}, {40, 20}, {10, 20}});
    s->FillFlat(7);
    // Rows 5..20 hold [10, 41).
    ASSERT_TRUE(s->spans.CoversBox(5, 20, 10, 40));
    EXPECT_FALSE(s->spans.CoversBox(5, 20, 9, 40));
    EXPECT_FALSE(s->spans.CoversBox(5, 20, 10, 41));
    EXPECT_FALSE(s->spans.CoversBox(4, 20, 10, 40));
    EXPECT_FALSE(s->spans.CoversBox(5, 21, 10, 40));
    EXPECT_FALSE(s->spans.CoversBox(20, 5, 10, 40));
    EXPECT_FALSE(s->spans.CoversBox(-1, 5, 10, 40));
    const std::vector<uint8_t> before = s.Pixels();
    std::vector<int> counts(s->spans.counts, s->spans.counts + 32);
    std::mt19937 rng(2);
    // Both distributions include their limits, so every corner stays within the covered box and no
    // polygon can reach a free column.
    std::uniform_int_distribution<int> x(10, 40), y(5, 20);
    for (int polygon = 0; polygon < 200; ++polygon) {
        const std::vector<std::pair<int, int>> points = {
            {x(rng), y(rng)}, {x(rng), y(rng)}, {x(rng), y(rng)}};
        if (polygon & 1) {
            s.Polygon(points);
            s->FillFlat(9);
        } else {
            s.ShadedPolygon(points, {100, -100, 300});
            s->FillGouraud(4);
        }
        ASSERT_EQ(s.Pixels(), before) << polygon;
        ASSERT_EQ(std::vector<int>(s->spans.counts, s->spans.counts + 32), counts);
        for (int r = 5; r <= 20; ++r)
            ASSERT_EQ(s->spans.bounds[r][0], 10);
    }
}

// --- Bytes and tables -------------------------------------------------------

TEST(FillBytes, WritesExactlyTheRun)
{
    std::vector<uint8_t> buffer(300);
    // Seventeen offsets pass through every alignment up to 16 bytes. The furthest run ends before
    // index 256, leaving at least 40 untouched bytes on each side to reveal a write outside it.
    for (size_t offset = 0; offset < 17; ++offset) {
        for (size_t n = 0; n <= 200; ++n) {
            std::fill(buffer.begin(), buffer.end(), 0);
            FillBytes(buffer.data() + 40 + offset, 0xA5, n);
            for (size_t k = 0; k < buffer.size(); ++k) {
                const bool inside = k >= 40 + offset && k < 40 + offset + n;
                ASSERT_EQ(buffer[k], inside ? 0xA5 : 0) << offset << " " << n << " " << k;
            }
        }
    }
}

TEST(DepthShadeTable, RunsGiveEveryEntryOfTheFormula)
{
    for (int scale : {256, 0, 1, 255, 257, 512, -256, 100000}) {
        for (int minimum = -4; minimum <= 14; ++minimum) {
            BuildDepthShadeTable(scale, minimum);
            const int limit = minimum < 10 ? minimum : 10;
            for (int i = 0; i < kShadeTableSize; ++i) {
                // For scale 256 and entry 400 the first shift gives 80, then 880 >> 8 gives 3, and
                // the entry must be 10 + 19 * 3 = 67. Entry 0 gives 20, which is cut to level 10
                // and becomes 200.
                const int value = (((scale * 480 - scale * i) >> 8) * 11) >> 8;
                int level = value < 10 ? value : 10;
                // The floor is applied after the cap, and limit is itself at most 10, so a minimum
                // of 14 gives level 10 throughout. A negative minimum ends up as level 0.
                if (level < limit)
                    level = limit;
                if (level < 0)
                    level = 0;
                ASSERT_EQ(g_ShadeTable[i], 10 + 19 * level)
                    << "scale " << scale << " minimum " << minimum << " entry " << i;
            }
        }
    }
    // g_ShadeTable is global, so without this call the table for scale 100000 and minimum 14 would
    // stay in place for whatever runs next in the same program.
    BuildDepthShadeTable(256, 0);
}

} // namespace
