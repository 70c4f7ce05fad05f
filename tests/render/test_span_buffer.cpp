// Coverage lists: insertion, merging, gap search and the 128-bound cap.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/span_buffer.h"

namespace {

// Checks the coverage rows of a span buffer, where a row is an ascending list of bounds read in
// pairs as half-open intervals. Inserted ranges come with an inclusive last column, so inserting
// 10 to 20 stores 10 and 21. The insertion and gap tests copy lists into a small local row and
// compare what comes out, while the buffer tests go through CSpanBuffer and look at its counts,
// bounds or painted pixels.
struct Row {
    int16_t count = 0;
    int16_t bounds[kSpanMaxBounds] = {};

    explicit Row(std::vector<int> b = {})
    {
        // Nothing checks the length here, so a list may hold at most kSpanMaxBounds values.
        for (int v : b)
            bounds[count++] = static_cast<int16_t>(v);
    }
    std::vector<int> Bounds() const { return std::vector<int>(bounds, bounds + count); }
};

struct InsertCase {
    const char* what;
    std::vector<int> before;
    int lo, hi;
    std::vector<int> after;
};

TEST(SpanInsert, InsertsMergesAndClosesGaps)
{
    const InsertCase cases[] = {
        {"into an empty row", {}, 10, 20, {10, 21}},
        {"touching the end merges", {10, 21}, 21, 30, {10, 31}},
        {"apart stays apart", {10, 31}, 40, 50, {10, 31, 40, 51}},
        {"bridging two intervals", {10, 31, 40, 51}, 25, 45, {10, 51}},
        {"before, one pixel apart", {10, 31}, 5, 8, {5, 9, 10, 31}},
        {"filling a one-pixel gap", {5, 9, 10, 31}, 9, 9, {5, 31}},
        {"touching the start merges", {10, 31}, 5, 9, {5, 31}},
        {"wholly inside changes nothing", {10, 31}, 12, 20, {10, 31}},
        {"swallowing intervals", {10, 12, 20, 22, 30, 32}, 5, 40, {5, 41}},
        {"extending from inside", {10, 21, 40, 51}, 15, 30, {10, 31, 40, 51}},
        {"an empty range records nothing", {10, 21}, 30, 29, {10, 21}},
        {"a single column", {}, 0, 0, {0, 1}},
    };
    for (const InsertCase& c : cases) {
        Row row(c.before);
        SpanInsert(&row.count, row.bounds, c.lo, c.hi);
        EXPECT_EQ(row.Bounds(), c.after) << c.what;
    }
}

// The last interval of the full row is [252, 254), so 256 falls outside it without touching and
// needs a new pair, which a full row refuses. Starting at 253 lies inside that interval, so only
// its end moves, from 254 to 301, and the count stays 128.
TEST(SpanInsert, FullRowTakesNoNewIntervalButStillExtends)
{
    std::vector<int> full;
    for (int i = 0; i < 64; ++i) {
        full.push_back(i * 4);
        full.push_back(i * 4 + 2);
    }
    Row row(full);
    SpanInsert(&row.count, row.bounds, 1000, 1001); // in the gap after the last
    EXPECT_EQ(row.Bounds(), full);
    SpanInsert(&row.count, row.bounds, 256, 256); // also after the last interval
    EXPECT_EQ(row.count, 128);

    // Extending the interval that contains the new start still works.
    SpanInsert(&row.count, row.bounds, 253, 300);
    std::vector<int> extended(full.begin(), full.end() - 1);
    extended.push_back(301);
    EXPECT_EQ(row.Bounds(), extended);

    // Bridging two intervals frees two bounds, so a later interval fits.
    Row bridged(full);
    // The range 1 to 5 ends at bound 6, so bounds 2 and 4 disappear and [0, 6) remains. That
    // leaves 126 bounds, room for exactly one more pair.
    SpanInsert(&bridged.count, bridged.bounds, 1, 5); // joins [0,2) and [4,6)
    EXPECT_EQ(bridged.count, 126);
    SpanInsert(&bridged.count, bridged.bounds, 1000, 1001);
    EXPECT_EQ(bridged.count, 128);
    EXPECT_EQ(bridged.bounds[126], 1000);
}

TEST(SpanInsert, RandomInsertsKeepTheRowEqualToTheCoveredColumns)
{
    std::mt19937 rng(11);
    // A length of -1 or -2 gives an empty range, which must leave both the row and the covered
    // columns as they were. The largest hi is 312, inside the 320 columns.
    std::uniform_int_distribution<int> start(0, 300), length(-2, 12);
    for (int round = 0; round < 50; ++round) {
        Row row;
        std::vector<bool> covered(320, false);
        // An insertion adds at most one pair, so 60 of them reach at most 120 bounds. The cap is
        // never met, and no column may go missing for that reason.
        for (int n = 0; n < 60; ++n) {
            const int lo = start(rng), hi = lo + length(rng);
            SpanInsert(&row.count, row.bounds, lo, hi);
            for (int x = lo; x <= hi; ++x)
                covered[x] = true;
            ASSERT_EQ(row.count % 2, 0);
            for (int k = 1; k < row.count; ++k)
                ASSERT_LT(row.bounds[k - 1], row.bounds[k]) << "bounds ascending";
            for (int x = 0; x < 320; ++x) {
                // A column is covered when an odd number of bounds lie at or below it. With {10,
                // 31}, column 10 has one and is covered, while column 31 has two and is free.
                int atOrBelow = 0;
                while (atOrBelow < row.count && row.bounds[atOrBelow] <= x)
                    ++atOrBelow;
                ASSERT_EQ((atOrBelow & 1) == 1, covered[x]) << "column " << x;
            }
        }
    }
}

struct GapCase {
    const char* what;
    std::vector<int> bounds;
    int lo, hi;
    std::vector<std::pair<int, int>> gaps;
};

std::vector<std::pair<int, int>> Gaps(const Row& row, int lo, int hi)
{
    std::vector<std::pair<int, int>> out;
    int a, b, pos;
    // The walk keeps its place in pos, so SpanFirstGap must run before SpanNextGap, and the row
    // must not change in between.
    for (int found = SpanFirstGap(row.count, row.bounds, lo, hi, &a, &b, &pos); found;
         found = SpanNextGap(row.count, row.bounds, lo, hi, &a, &b, &pos))
        out.emplace_back(a, b);
    return out;
}

TEST(SpanGaps, FirstAndNextGapWalkTheFreeRuns)
{
    // A range of one free column reports no gap, as with 21 to 21 after [10, 21), yet a single
    // free column between two intervals does, as {9, 9} shows.
    const GapCase cases[] = {
        {"empty row, whole range", {}, 0, 175, {{0, 175}}},
        {"empty row, one column is no gap", {}, 7, 7, {}},
        {"reversed range", {}, 9, 7, {}},
        {"before and after an interval", {10, 21}, 0, 175, {{0, 9}, {21, 175}}},
        {"starting inside an interval", {10, 21, 40, 51}, 15, 100, {{21, 39}, {51, 100}}},
        {"ending inside an interval", {10, 21, 40, 51}, 0, 45, {{0, 9}, {21, 39}}},
        {"wholly covered", {10, 21}, 12, 20, {}},
        {"one column after the last interval", {10, 21}, 21, 21, {}},
        {"one free column between", {5, 9, 10, 31}, 0, 40, {{0, 4}, {9, 9}, {31, 40}}},
        {"range after everything", {10, 21}, 30, 40, {{30, 40}}},
    };
    for (const GapCase& c : cases) {
        Row row(c.bounds);
        EXPECT_EQ(Gaps(row, c.lo, c.hi), c.gaps) << c.what;
    }
}

TEST(SpanBuffer, AddDiscRecordsClippedRows)
{
    static CSpanBuffer buffer;
    buffer.ClearCounts(kSpanRows);
    buffer.AddDisc(10, 10, 3, 0, 0, 100, 12);
    // Centre row: [cx - r, cx + r] inclusive.
    ASSERT_EQ(buffer.counts[10], 2);
    EXPECT_EQ(buffer.bounds[10][0], 7);
    EXPECT_EQ(buffer.bounds[10][1], 14);
    // Rows at or past the bottom limit are left alone; rows above the disc
    // too.
    EXPECT_EQ(buffer.counts[12], 0);
    EXPECT_EQ(buffer.counts[13], 0);
    EXPECT_EQ(buffer.counts[6], 0);
    EXPECT_GT(buffer.counts[7], 0);
    // A negative radius records nothing.
    buffer.ClearCounts(kSpanRows);
    buffer.AddDisc(10, 10, -1, 0, 0, 100, 100);
    for (int r = 0; r < kSpanRows; ++r)
        ASSERT_EQ(buffer.counts[r], 0);
}

TEST(SpanBuffer, TwoToneWithHorizontalLine)
{
    static CSpanBuffer buffer;
    buffer.ClearCounts(kSpanRows);
    const int w = 16, h = 8;
    std::vector<uint8_t> pixels(w * h, 0);
    for (int r = 0; r < h; ++r)
        buffer.Insert(r, 2, 9); // columns 2..9
    buffer.Insert(7, 12, 13);   // a second interval is never painted
    buffer.FillTwoTone(pixels.data(), w, 0, h, 50, 60, 0, 4, 15, 4, 0);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const int want = (c >= 2 && c <= 9) ? (r < 4 ? 50 : 60) : 0;
            ASSERT_EQ(pixels[r * w + c], want) << "row " << r << " column " << c;
        }
    }
}

TEST(SpanBuffer, TwoToneSplitsRowsAtTheLine)
{
    static CSpanBuffer buffer;
    buffer.ClearCounts(kSpanRows);
    const int w = 20, h = 10;
    std::vector<uint8_t> pixels(w * h, 0);
    for (int r = 0; r < h; ++r)
        buffer.Insert(r, 0, 19);
    // A diagonal from (0, 0) to (10, 10): xb > xa, so right of the line is A.
    buffer.FillTwoTone(pixels.data(), w, 0, h, 1, 2, 0, 0, 10, 10, 0);
    // A column on the line belongs to the first colour: in row 3, columns 0 to 2 hold 2 and
    // columns 3 to 19 hold 1.
    for (int r = 1; r < h; ++r) {
        for (int c = 0; c < 20; ++c)
            ASSERT_EQ(pixels[r * w + c], c >= r ? 1 : 2) << r << "," << c;
    }
}

} // namespace
