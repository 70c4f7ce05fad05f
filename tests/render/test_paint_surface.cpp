// Paint surface: pixels, lines, the clear, edge recording (also for huge
// projected coordinates), frames and the DIB section.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/fixed.h"
#include "platform/gdi.h"
#include "platform/gdi_internal.h"
#include "render/palette.h"
#include "tests/render/memory_surface.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

TEST(PaintSurface, SetPixelSkipsRowAndColumnZero)
{
    MemorySurface s(8, 8, true);
    s->SetPixel(0, 3, 5);
    s->SetPixel(3, 0, 5);
    s->SetPixel(8, 3, 5);
    s->SetPixel(3, 8, 5);
    s->SetPixel(-1, -1, 5);
    for (uint8_t v : s.Pixels())
        ASSERT_EQ(v, 0);
    s->SetPixel(1, 1, 5);
    s->SetPixel(7, 7, 6);
    EXPECT_EQ(s.At(1, 1), 5);
    EXPECT_EQ(s.At(7, 7), 6);
    s->suppress = 1;
    s->SetPixel(2, 2, 9);
    EXPECT_EQ(s.At(2, 2), 0);
}

// With coverage a dot is drawn front to back as a line is: behind what is
// drawn already it stays hidden, and once drawn it is covered, so that the
// sky or the ground cleared in after it leaves it (a far circler's or a far
// model's dot showed for no frame when the clear painted over it).
TEST(PaintSurface, ADotWithCoverageHidesBehindAndSurvivesTheClearAfterIt)
{
    MemorySurface s(20, 4, true);
    s->MarkSpan(1, 5, 9);
    s->SetPixel(7, 1, 9); // behind what covers 5..9
    s->SetPixel(12, 1, 9);
    EXPECT_EQ(s.At(7, 1), 0);
    EXPECT_EQ(s.At(12, 1), 9);
    EXPECT_FALSE(s->IsPixelFree(1, 12));
    s->Clear(4);
    EXPECT_EQ(s.At(12, 1), 9);
    EXPECT_EQ(s.At(10, 1), 4);
    EXPECT_EQ(s.At(13, 1), 4);
}

TEST(PaintSurface, ClearLeavesTheLastColumnAndFillsOnlyGaps)
{
    MemorySurface off(12, 3, false);
    off->Clear(4);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(off.Runs(y, 4), (Points{{0, 10}}));

    MemorySurface on(20, 3, true);
    on->MarkSpan(1, 5, 9); // covers 5..9
    on->Clear(4);
    EXPECT_EQ(on.Runs(0, 4), (Points{{0, 18}}));
    // Each gap up to, not including, its end: column 4 is left as it was.
    EXPECT_EQ(on.Runs(1, 4), (Points{{0, 3}, {10, 18}}));
    EXPECT_EQ(on->spans.counts[0], 0); // nothing recorded
}

TEST(PaintSurface, MarkSpanClipsToTheSurface)
{
    MemorySurface s(20, 4, true);
    s->MarkSpan(0, -5, 100);
    ASSERT_EQ(s->spans.counts[0], 2);
    EXPECT_EQ(s->spans.bounds[0][0], 0);
    EXPECT_EQ(s->spans.bounds[0][1], 19); // up to width - 2
    s->MarkSpan(-1, 0, 5);
    s->MarkSpan(4, 0, 5);
    EXPECT_EQ(s->IsPixelFree(0, 18), 0);
    EXPECT_EQ(s->IsPixelFree(0, 19), 1);
    s->spansOn = 0;
    s->MarkSpan(1, 0, 5);
    EXPECT_EQ(s->spans.counts[1], 0);
    EXPECT_EQ(s->IsPixelFree(0, 5), 1);
}

TEST(PaintSurface, LineStopsAtNearerPolygonsButNotAtItself)
{
    MemorySurface s(40, 10, true);
    s.Polygon({{10, 0}, {20, 0}, {20, 9}, {10, 9}});
    s->FillFlat(7);
    s->MoveTo(0, 5);
    s->LineTo(35, 5, 3); // written as 3 + 10
    // The polygon's extra pixel at 21 is not covered, so the line takes it.
    EXPECT_EQ(s.Runs(5, 13), (Points{{0, 9}, {21, 35}}));
    EXPECT_EQ(s->currentX, 35);
    EXPECT_EQ(s->currentY, 5);
    // A steep diagonal keeps every pixel of its own walk.
    s->MoveTo(30, 0);
    s->LineTo(33, 9, 4);
    int count = 0;
    for (int y = 0; y < 10; ++y)
        count += static_cast<int>(s.Runs(y, 14).size());
    EXPECT_EQ(count, 9); // rows 0..9 less the one where the first line lies
    EXPECT_EQ(s.At(30, 0), 14);
    EXPECT_EQ(s.At(33, 9), 14);
    // A later line finds the earlier lines covered; the last column is
    // never recorded as covered.
    s->MoveTo(0, 5);
    s->LineTo(39, 5, 6);
    EXPECT_EQ(s.Runs(5, 16), (Points{{36, 39}}));
}

TEST(PaintSurface, LineIsClippedToTheSurface)
{
    MemorySurface s(16, 8, false);
    s->MoveTo(-10, 3);
    s->LineTo(30, 3, 1);
    EXPECT_EQ(s.Runs(3, 11), (Points{{0, 15}}));
    EXPECT_EQ(s->currentX, 16); // the end point moved to the border
    // Huge coordinates: the walk ends (a hang would run into the test
    // runner's time limit) and writes nothing outside.
    s->MoveTo(-2000000000, -1500000000);
    s->LineTo(2000000000, 1500000000, 2);
    s->MoveTo(2100000000, 4);
    s->LineTo(-2100000000, 4, 3);
    s->MoveTo(5, -2100000000);
    s->LineTo(5, 2100000000, 4);
    // Within the clip range, but wholly beside the surface: moving the end
    // to the border lands it far away, and the walk must stay short.
    s->MoveTo(-8191, 8000);
    s->LineTo(-8192, -8000, 5);
    s->MoveTo(8192, -8192);
    s->LineTo(8191, 8192, 5);
    for (uint8_t v : s.Pixels())
        ASSERT_NE(v, 15);
    // Spans are off: the vertical line paints over the horizontal one.
    EXPECT_EQ(s.Runs(4, 13), (Points{{0, 4}, {6, 15}}));
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(s.At(5, y), 14) << y;
    EXPECT_GT(s.Runs(4, 12).size() + s.Runs(3, 12).size() + s.Runs(5, 12).size(), 0u);
}

TEST(PaintSurface, ShadedEdgeLimitsIntensities)
{
    MemorySurface s(32, 16, false);
    s->BeginPolygon();
    s->MoveTo(2, 2);
    s->EdgeToShaded(2, 12, 400, 10);
    EXPECT_EQ(s->intensityTable[2].left, 10);
    EXPECT_EQ(s->intensityTable[12].left, 10);
    EXPECT_EQ(s->intensityTable[7].left, 10);
    s->BeginPolygon();
    s->MoveTo(2, 2);
    s->EdgeToShaded(2, 12, -500, 400);
    EXPECT_EQ(s->intensityTable[7].left, 0);
    s->BeginPolygon();
    s->MoveTo(2, 2);
    s->EdgeToShaded(2, 12, -100, 100);
    EXPECT_EQ(s->intensityTable[2].left, -100);
    EXPECT_EQ(s->intensityTable[12].left, 100);
    EXPECT_EQ(s->intensityTable[7].left, 0);
}

TEST(PaintSurface, BeginPolygonEmptiesTheTouchedRowsAndVertexRows)
{
    MemorySurface s(32, 16, false);
    s.Polygon({{3, 2}, {20, 5}, {8, 11}});
    EXPECT_EQ(s->polygonTop, 2);
    EXPECT_EQ(s->polygonBottom, 11);
    // The end rows of the three edges, ascending.
    EXPECT_EQ(s->vertexRows[0], 2);
    EXPECT_EQ(s->vertexRows[1], 5);
    EXPECT_EQ(s->vertexRows[2], 11);
    EXPECT_EQ(s->vertexRows[3], kEdgeEmpty);
    EXPECT_EQ(s->edgeTable[2].left, 3);
    EXPECT_EQ(s->edgeTable[2].right, kEdgeEmpty); // one crossing
    s->BeginPolygon();
    EXPECT_EQ(s->polygonTop, 16);
    EXPECT_EQ(s->polygonBottom, -1);
    for (int r = 2; r <= 11; ++r)
        EXPECT_EQ(s->edgeTable[r].left, kEdgeEmpty);
    EXPECT_EQ(s->vertexRows[0], kEdgeEmpty);
}

// The edge walk as described, over every row of the edge: both ends at
// once, the end with the smaller row first.
std::map<int, int> ReferenceWalk(int x0, int y0, int x1, int y1)
{
    if (y0 > y1 || (y0 == y1 && x0 > x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    std::map<int, int> rows;
    const int dy = y1 - y0, dx = x1 - x0;
    if (dy == 0) {
        rows[y0] = x0;
        return rows;
    }
    const int q = dx / dy;
    const int rem = (dx < 0 ? -dx : dx) - (q < 0 ? -q : q) * dy;
    const int unit = dx < 0 ? -1 : 1;
    int e = 2 * rem - dy;
    int xa = x0, xb = x1, ra = y0, rb = y1;
    for (;;) {
        rows[ra] = xa;
        if (ra == rb)
            break;
        rows[rb] = xb;
        if (ra + 1 == rb)
            break;
        if (e >= 0) {
            xa += unit;
            xb -= unit;
            e += 2 * (rem - dy);
        } else {
            e += 2 * rem;
        }
        xa += q;
        xb -= q;
        ++ra;
        --rb;
    }
    return rows;
}

TEST(PaintSurface, ClippedEdgeWalkMatchesTheWholeWalk)
{
    MemorySurface s(64, 40, false);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> ys(-3000, 3000), xs(-60000, 60000);
    for (int n = 0; n < 2000; ++n) {
        const int x0 = xs(rng), y0 = ys(rng), x1 = xs(rng), y1 = ys(rng);
        s->BeginPolygon();
        s->MoveTo(x0, y0);
        s->EdgeTo(x1, y1);
        const std::map<int, int> want = ReferenceWalk(x0, y0, x1, y1);
        for (int r = 0; r < 40; ++r) {
            const auto it = want.find(r);
            if (it == want.end())
                ASSERT_EQ(s->edgeTable[r].left, kEdgeEmpty) << n << " row " << r;
            else
                ASSERT_EQ(s->edgeTable[r].left, it->second)
                    << "edge " << x0 << "," << y0 << " - " << x1 << "," << y1 << " row " << r;
        }
        // The same edge walked the other way gives the same crossings.
        s->BeginPolygon();
        s->MoveTo(x1, y1);
        s->EdgeTo(x0, y0);
        for (int r = 0; r < 40; ++r) {
            const auto it = want.find(r);
            ASSERT_EQ(s->edgeTable[r].left, it == want.end() ? kEdgeEmpty : it->second);
        }
    }
}

TEST(PaintSurface, HugeCoordinatesTerminateAndStayInside)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    for (bool spans : {false, true}) {
        MemorySurface s(48, 30, spans);
        // A triangle around the whole surface.
        s.ShadedPolygon({{-2000000000, -2000000000}, {2000000000, -1900000000}, {0, 2100000000}},
                        {0, 0, 0});
        s->FillFlat(9);
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(s.Runs(y, 9), (Points{{0, 46}})) << y;
        s->spansOn = 0;
        s->FillGouraud(4);
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(s.Runs(y, ShadeIndex(ShadeForIntensity(0), 4)), (Points{{0, 47}})) << y;
        // Edges wholly above, below or beside the surface record nothing
        // visible.
        MemorySurface t(48, 30, spans);
        t.Polygon({{-2000000000, 2000000000}, {2000000000, 2100000000}, {5, 40}});
        t.Polygon({{100, -2000000000}, {2000000000, 2000000000}, {200, 5}});
        t->FillFlat(9);
        for (uint8_t v : t.Pixels())
            ASSERT_EQ(v, 0);
    }
    // A disc of huge radius around the surface covers it, in bounded time.
    MemorySurface d(48, 30, true);
    d->FillDisc(20, 10, 2000000000, 5);
    for (int y = 0; y < 29; ++y)
        ASSERT_EQ(d.Runs(y, 15), (Points{{0, 47}})) << y;
    d->FillDisc(-2000000000, 10, 2000000000, 6);
}

TEST(PaintSurface, BeginFrameSetsTheFocalLength)
{
    const int saved = g_FocalLength;
    MemorySurface s(176, 20, true);
    s->MarkSpan(3, 0, 10);
    EXPECT_EQ(s->BeginFrame(256), 1);
    EXPECT_EQ(g_FocalLength, 140);
    EXPECT_EQ(s->spans.counts[3], 0);
    EXPECT_EQ(s->BeginFrame(512), 1); // already begun
    EXPECT_EQ(g_FocalLength, 280);
    EXPECT_EQ(s->BeginFrame(0), 1); // zoom 0 keeps the focal length
    EXPECT_EQ(g_FocalLength, 280);
    EXPECT_EQ(s->EndFrame(), 1);
    EXPECT_EQ(s->frameBegun, 0);
    MemorySurface wide(320, 4, false);
    wide->BeginFrame(256);
    EXPECT_EQ(g_FocalLength, 256);
    CPaintSurface empty{};
    EXPECT_EQ(empty.BeginFrame(256), 0); // no width
    g_FocalLength = saved;
}

TEST(PaintSurface, DibIsBottomUpWithThePaletteAsColourTable)
{
    auto s = std::make_unique<CPaintSurface>();
    ASSERT_EQ(s->InitForWindow(nullptr, 174, 400), 1);
    EXPECT_EQ(s->height, 319);
    EXPECT_EQ(s->width, 176); // rounded up to a multiple of 4
    EXPECT_EQ(s->kind, kSurfaceDib);
    EXPECT_EQ(s->centreX, 88);
    EXPECT_EQ(s->spansOn, 0);
    ASSERT_NE(s->pixels, nullptr);
    s->SetPixel(5, 1, 42);
    int w = 0, h = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> table;
    ASSERT_TRUE(plat::ReadBitmapIndices(s->bitmap, &w, &h, &indices, &table));
    EXPECT_EQ(w, 176);
    EXPECT_EQ(h, 319);
    EXPECT_EQ(indices[(h - 2) * w + 5], 42); // memory row 1 is the second line from the bottom
    const PALETTEENTRY& e = g_PaletteEntries[42];
    EXPECT_EQ(table[42], (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue);

    // Present copies the picture through the colour table.
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(target, 176, 319);
    SelectObject(target, canvas);
    s->Present(target);
    std::vector<uint32_t> rgb;
    ASSERT_TRUE(plat::ReadBitmapRgb(canvas, &w, &h, &rgb));
    EXPECT_EQ(rgb[(h - 2) * w + 5], table[42]);
    DeleteDC(target);
    DeleteObject(canvas);

    // A rebuilt palette becomes the colour table; the picture is cleared.
    CreateSurfacePalette(1.0f, 32, 0.0);
    s->RecreateDib();
    ASSERT_TRUE(plat::ReadBitmapIndices(s->bitmap, &w, &h, &indices, &table));
    EXPECT_EQ(indices[(h - 2) * w + 5], 0);
    const PALETTEENTRY& g = g_PaletteEntries[42];
    EXPECT_EQ(g.peRed, g.peGreen);
    EXPECT_EQ(table[42], (uint32_t(g.peRed) << 16) | (uint32_t(g.peGreen) << 8) | g.peBlue);
    // and the next Present shows the new colours.
    s->SetPixel(5, 1, 42);
    target = CreateCompatibleDC(nullptr);
    canvas = CreateCompatibleBitmap(target, 176, 319);
    SelectObject(target, canvas);
    s->Present(target);
    ASSERT_TRUE(plat::ReadBitmapRgb(canvas, &w, &h, &rgb));
    EXPECT_EQ(rgb[(h - 2) * w + 5], table[42]);
    DeleteDC(target);
    DeleteObject(canvas);
    s->Destroy();
    EXPECT_EQ(s->kind, kSurfaceNone);
    CreateSurfacePalette(1.0f, 32, 1.0);
}

} // namespace
