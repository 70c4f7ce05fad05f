// Flat and Gouraud fills on small exact-size memory surfaces: exact pixels
// with spans on and off, clipping, and a watertight mesh test.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "render/palette.h"
#include "tests/render/memory_surface.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

Points Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

class FillTest : public ::testing::Test {
protected:
    void SetUp() override { CreateSurfacePalette(1.0f, 32, 1.0); }
    // The index a Gouraud pixel of the given intensity gets.
    static int Shaded(int intensity, int code) { return ShadeIndex(ShadeForIntensity(intensity), code); }
};

TEST_F(FillTest, FarPolygonsFillOnlyTheGapsOfNearerOnes)
{
    for (bool gouraud : {false, true}) {
        MemorySurface s(128, 8, true);
        s.Polygon(Rect(50, 2, 80, 5));
        s->FillFlat(7);
        const int code = 5;
        if (gouraud) {
            s.ShadedPolygon(Rect(0, 1, 100, 6), {319, 319, 319, 319});
            s->FillGouraud(code);
        } else {
            s.Polygon(Rect(0, 1, 100, 6));
            s->FillFlat(9);
        }
        const uint8_t far = gouraud ? Shaded(319, code) : 9;
        for (int y = 2; y <= 5; ++y) {
            if (gouraud) {
                // Exactly 0..49 and 81..100; the nearer flat polygon's extra
                // pixel at 81 is painted over.
                EXPECT_EQ(s.Runs(y, far), (Points{{0, 49}, {81, 100}})) << y;
                EXPECT_EQ(s.Runs(y, 7), (Points{{50, 80}})) << y;
            } else {
                // One pixel into the nearer polygon and one past the end.
                EXPECT_EQ(s.Runs(y, far), (Points{{0, 50}, {81, 101}})) << y;
                EXPECT_EQ(s.Runs(y, 7), (Points{{51, 80}})) << y;
            }
        }
        // Rows the nearer polygon does not cover get the whole far row.
        EXPECT_EQ(s.Runs(1, far), (Points{{0, gouraud ? 100 : 101}}));
        EXPECT_EQ(s.Runs(0, far), Points{});
        EXPECT_EQ(s.Runs(7, far), Points{});
    }
}

TEST_F(FillTest, GouraudStepsFromBothEndsOfEachGap)
{
    // A shade table that shows the intensity itself: index 100 + i.
    for (int i = -50; i <= 50; ++i)
        g_ShadeTable[kShadeTableCentre + i] = 100 + i;
    MemorySurface s(16, 4, true);
    s.Polygon(Rect(2, 1, 3, 1));
    s->FillFlat(7); // covers 2..3 of row 1, writes 2..4
    s.ShadedPolygon(Rect(0, 0, 8, 1), {0, 40, 40, 0});
    s->FillGouraud(0);
    // Gap 0..1 from 0 to 40 x 1 / 8; gap 4..8 from 40 x 4 / 8 to 40.
    const uint8_t row1[] = {100, 105, 7, 7, 120, 125, 130, 135, 140, 0};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(s.At(x, 1), row1[x]) << x;
    // An uneven step: the error term adds the remainder from both ends and
    // the two halves meet in the middle.
    MemorySurface t(16, 4, false);
    t.ShadedPolygon(Rect(0, 0, 4, 2), {0, 10, 10, 0});
    t->FillGouraud(0);
    const uint8_t row[] = {100, 103, 105, 107, 110, 0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(t.At(x, 1), row[x]) << x;
}

TEST_F(FillTest, SpansOffPaintsOverAndRecordsNothing)
{
    for (bool gouraud : {false, true}) {
        MemorySurface s(64, 6, false);
        s.Polygon(Rect(10, 1, 30, 4));
        s->FillFlat(7);
        s.ShadedPolygon(Rect(0, 1, 40, 4), {0, 0, 0, 0});
        if (gouraud)
            s->FillGouraud(3);
        else
            s->FillFlat(9);
        const uint8_t v = gouraud ? Shaded(0, 3) : 9;
        for (int y = 1; y <= 4; ++y)
            EXPECT_EQ(s.Runs(y, v), (Points{{0, gouraud ? 40 : 41}})) << y;
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(s->spans.counts[y], 0);
    }
}

TEST_F(FillTest, SamePolygonTwiceIsDrawnOnceWithSpans)
{
    MemorySurface s(32, 8, true);
    s.Polygon(Rect(4, 1, 20, 6));
    s->FillFlat(7);
    s.Polygon(Rect(4, 1, 20, 6));
    s->FillFlat(9);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(s.Runs(y, 9), Points{}) << y;
    EXPECT_EQ(s.Runs(3, 7), (Points{{4, 21}}));
}

TEST_F(FillTest, LeftBorderClipsAndInterpolatesTheIntensity)
{
    MemorySurface s(96, 6, false);
    // Recorded from x = -20 (intensity -100) to x = 60 (intensity 300).
    s.ShadedPolygon(Rect(-20, 1, 60, 4), {-100, 300, 300, -100});
    s->FillGouraud(5);
    for (int y = 1; y <= 4; ++y) {
        EXPECT_EQ(s.At(0, y), Shaded(0, 5)) << y; // interpolated at column 0
        EXPECT_EQ(s.At(60, y), Shaded(300, 5)) << y;
        EXPECT_EQ(s.At(61, y), 0) << y;
    }
    EXPECT_NE(Shaded(0, 5), Shaded(-100, 5));

    MemorySurface f(96, 6, false);
    f.Polygon(Rect(-20, 1, 60, 4));
    f->FillFlat(9);
    EXPECT_EQ(f.Runs(2, 9), (Points{{0, 61}}));
}

TEST_F(FillTest, RightBorderColumnIsNeverWrittenByFlat)
{
    for (bool spans : {false, true}) {
        MemorySurface s(40, 6, spans);
        for (int y = 0; y < 6; ++y)
            s.Set(39, y, 99);
        s.Polygon(Rect(5, 0, 300, 5));
        s->FillFlat(9);
        for (int y = 0; y < 6; ++y) {
            EXPECT_EQ(s.Runs(y, 9), (Points{{5, 38}})) << y;
            EXPECT_EQ(s.At(39, y), 99);
        }
        // Gouraud reaches the last column.
        MemorySurface g(40, 6, spans);
        g.ShadedPolygon(Rect(5, 0, 300, 5), {0, 0, 0, 0});
        g->FillGouraud(2);
        EXPECT_EQ(g.Runs(3, Shaded(0, 2)), (Points{{5, 39}}));
    }
}

TEST_F(FillTest, RowWithOneCrossingColumnIsNotDrawn)
{
    for (bool gouraud : {false, true}) {
        MemorySurface s(32, 12, true);
        // Apex at row 0, column 10; base on row 10.
        s.ShadedPolygon({{10, 0}, {20, 10}, {0, 10}}, {0, 0, 0});
        if (gouraud)
            s->FillGouraud(1);
        else
            s->FillFlat(9);
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(s.At(x, 0), 0) << x;
        EXPECT_NE(s.At(10, 5), 0);
    }
}

// A rectangle tiled by a jittered grid of triangles sharing their edges,
// drawn in a random order with spans on: no gap inside, nothing outside, and
// no pixel written twice except by the flat fill's one pixel past a gap.
void CheckWatertight(bool gouraud, unsigned seed)
{
    const int w = 72, h = 56;
    const int x0 = 3, y0 = 2, cols = 7, rowsOfCells = 6, cell = 9;
    const int x1 = x0 + cols * cell, y1 = y0 + rowsOfCells * cell;
    ASSERT_LE(x1 + 1, w - 3);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> jitter(-3, 3);
    std::vector<std::vector<std::pair<int, int>>> grid(rowsOfCells + 1,
                                                      std::vector<std::pair<int, int>>(cols + 1));
    for (int j = 0; j <= rowsOfCells; ++j) {
        for (int i = 0; i <= cols; ++i) {
            int x = x0 + i * cell, y = y0 + j * cell;
            // Border points move only along the border.
            if (i > 0 && i < cols)
                x += jitter(rng);
            if (j > 0 && j < rowsOfCells)
                y += jitter(rng);
            grid[j][i] = {x, y};
        }
    }
    std::vector<Points> triangles;
    for (int j = 0; j < rowsOfCells; ++j) {
        for (int i = 0; i < cols; ++i) {
            const auto a = grid[j][i], b = grid[j][i + 1], c = grid[j + 1][i + 1],
                       d = grid[j + 1][i];
            if (rng() & 1) {
                triangles.push_back({a, b, c});
                triangles.push_back({a, c, d});
            } else {
                triangles.push_back({a, b, d});
                triangles.push_back({b, c, d});
            }
            // Walk some edges the other way round.
            if (rng() & 1)
                std::reverse(triangles.back().begin(), triangles.back().end());
        }
    }
    std::shuffle(triangles.begin(), triangles.end(), rng);
    ASSERT_LT(triangles.size(), 200u);

    MemorySurface s(w, h, true);
    std::vector<int> writes(w * h, 0);
    std::vector<bool> extraCandidate(w * h, false);
    for (size_t t = 0; t < triangles.size(); ++t) {
        const std::vector<uint8_t> before = s.Pixels();
        const int code = static_cast<int>(t) + 1;
        if (gouraud) {
            s.ShadedPolygon(triangles[t], {319, 319, 319});
            s->FillGouraud(code);
        } else {
            s.Polygon(triangles[t]);
            s->FillFlat(code);
        }
        const std::vector<uint8_t> after = s.Pixels();
        auto changed = [&](int x, int y) {
            return x >= 0 && x < w && before[y * w + x] != after[y * w + x];
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!changed(x, y))
                    continue;
                const int p = y * w + x;
                // A flat gap's extra pixel: right after a run of this
                // polygon's pixels, alone.
                const bool extra = !gouraud && changed(x - 1, y) && !changed(x + 1, y);
                if (writes[p] > 0) {
                    ASSERT_FALSE(gouraud) << "pixel " << x << "," << y << " drawn twice";
                    ASSERT_EQ(writes[p], 1) << "pixel " << x << "," << y << " drawn three times";
                    ASSERT_TRUE(extra || extraCandidate[p])
                        << "pixel " << x << "," << y << " drawn twice by triangle " << t;
                }
                ++writes[p];
                extraCandidate[p] = extra;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (inside) {
                ASSERT_NE(s.At(x, y), 0) << "gap at " << x << "," << y << " seed " << seed;
            } else if (!(x == x1 + 1 && !gouraud && y >= y0 && y <= y1 &&
                         extraCandidate[y * w + x])) {
                ASSERT_EQ(s.At(x, y), 0) << "outside at " << x << "," << y << " seed " << seed;
            }
        }
    }
}

TEST_F(FillTest, SharedEdgesLeaveNoGapAndNoDoubleFill)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        CheckWatertight(false, seed);
        CheckWatertight(true, seed);
    }
}

} // namespace
