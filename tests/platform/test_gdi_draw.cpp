// Lines and shapes: mix modes, pens, the polygon fill rule, clipping and a
// golden picture of the primitives in an 8-bit DIB.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/png.h"
#include "tests/platform/gdi_test_util.h"
#include "tests/support/golden.h"

namespace {

// Draws lines, outlines, fills and text into small 8-bit DIBs or the shared screen and checks
// which pixels changed. Many tests lean on exact counts of one palette index, since a missed or
// doubled pixel shows up there at once; XOR mode serves the same end, because a pixel touched
// twice falls back to its old value. Pens and brushes stay selected in a DC until replaced, so the
// tests select a stock object in their place before deleting their own. The last test puts the
// primitives into one picture and compares it with a stored one.
int Count(const std::vector<uint8_t>& v, uint8_t value) {
    int n = 0;
    for (uint8_t x : v) n += x == value;
    return n;
}

TEST(GdiDraw, LineLeavesItsEndPointAndCoversEachStepOnce) {
    struct Case { int x0, y0, x1, y1, pixels; };
    // The count is the longer of the two distances, as the end point is left out: (2,3) to (12,8)
    // goes 10 across and 5 down, so 10 pixels. Both directions are tried, and a line of no length
    // draws nothing.
    const Case cases[] = {{0, 0, 10, 0, 10}, {0, 0, 0, 10, 10}, {2, 3, 12, 8, 10}, {12, 8, 2, 3, 10},
                          {5, 5, 5, 5, 0}, {0, 11, 11, 0, 11}};
    for (const Case& c : cases) {
        // A fresh bitmap for each case keeps the counts from adding up.
        TestDib dib(16, 16, 8, SmallPalette());
        SelectObject(dib.dc, GetStockObject(WHITE_PEN));
        MoveToEx(dib.dc, c.x0, c.y0, nullptr);
        LineTo(dib.dc, c.x1, c.y1);
        const std::vector<uint8_t> px = dib.Indices();
        EXPECT_EQ(Count(px, 1), c.pixels) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        if (c.pixels) {
            EXPECT_EQ(dib.Index(c.x0, c.y0), 1);
            EXPECT_EQ(dib.Index(c.x1, c.y1), 0);
        }
    }
}

TEST(GdiDraw, RgbColoursBecomeNearestIndices) {
    TestDib dib(8, 8, 8, SmallPalette());
    HBRUSH brush = CreateSolidBrush(RGB(250, 10, 10));
    RECT r = {0, 0, 8, 8};
    FillRect(dib.dc, &r, brush);
    // Pure red, index 2, is the nearest entry to (250, 10, 10), and it fills 8 x 8 = 64 pixels.
    EXPECT_EQ(Count(dib.Indices(), 2), 64);
    // SetPixel returns the colour really stored, the palette's full blue, and not the one asked
    // for.
    EXPECT_EQ(SetPixel(dib.dc, 1, 1, RGB(0, 0, 200)), RGB(0, 0, 255));
    EXPECT_EQ(dib.Index(1, 1), 4);
    DeleteObject(brush);
}

// Drawing anything twice with R2_XORPEN gives back the picture.
TEST(GdiDraw, XorTwiceRestores) {
    TestDib dib(48, 40, 8, SmallPalette());
    // 7 and 16 share no factor, so the pattern runs through all 16 indices and XOR is tried on
    // each of them.
    for (int i = 0; i < dib.pitch * 40; ++i) dib.bits[i] = uint8_t((i * 7) % 16);
    const std::vector<uint8_t> before = dib.Indices();
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    SetROP2(dib.dc, R2_XORPEN);
    const POINT star[5] = {{24, 2}, {30, 36}, {6, 14}, {42, 14}, {18, 36}};
    // Selects its own pen and brushes at the start, because each run ends with the null brush
    // selected and the next would otherwise draw unfilled shapes.
    auto draw = [&](int pen) {
        SelectObject(dib.dc, pen ? wide : GetStockObject(WHITE_PEN));
        SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dib.dc, 3, 4, 20, 18);
        Ellipse(dib.dc, 10, 8, 40, 30);
        Polygon(dib.dc, star, 5);
        MoveToEx(dib.dc, 0, 39, nullptr);
        LineTo(dib.dc, 47, 0);
        Polyline(dib.dc, star, 5);
        SelectObject(dib.dc, GetStockObject(NULL_BRUSH));
        Ellipse(dib.dc, 20, 20, 25, 25);
    };
    for (int pen = 0; pen < 2; ++pen) {
        draw(pen);
        // Without this check the test would also pass if nothing were drawn at all.
        EXPECT_NE(dib.Indices(), before);
        draw(pen);
        EXPECT_EQ(dib.Indices(), before) << "pen width " << pen + 1;
    }
    SelectObject(dib.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(GdiDraw, XorOnTheScreenInvertsWithWhite) {
    uint32_t* screen = plat::ScreenPixels();
    const RECT all = {0, 0, 176, 220};
    HDC dc = plat::CreateWindowDC(nullptr, POINT{0, 0}, &all, 1);
    screen[50 * 176 + 50] = 0x123456;
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, 50, 50, nullptr);
    // The end point is left out, so a line from x = 50 to 51 touches exactly one pixel.
    LineTo(dc, 51, 50);
    // On the 32-bit screen XOR works on colours, not indices: 0x123456 becomes 0xEDCBA9.
    EXPECT_EQ(screen[50 * 176 + 50], 0x123456u ^ 0xFFFFFFu);
    MoveToEx(dc, 50, 50, nullptr);
    LineTo(dc, 51, 50);
    EXPECT_EQ(screen[50 * 176 + 50], 0x123456u);
    plat::ReleaseWindowDC(dc);
}

TEST(GdiDraw, PenWidths) {
    for (int width = 1; width <= 2; ++width) {
        TestDib dib(20, 20, 8, SmallPalette());
        HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 255, 255));
        SelectObject(dib.dc, pen);
        MoveToEx(dib.dc, 2, 10, nullptr);
        LineTo(dib.dc, 12, 10);
        // As thick as the pen across the line, from the start point on.
        int across = 0;
        // Counts the pen's thickness in one column well inside the line, away from its ends.
        for (int y = 0; y < 20; ++y) across += dib.Index(6, y) == 1;
        EXPECT_EQ(across, width);
        // The wider pen must not stick out beyond the start point either: x = 1 stays empty and x
        // = 2 is drawn.
        EXPECT_EQ(dib.Index(1, 10), 0);
        EXPECT_EQ(dib.Index(2, 10), 1);
        SelectObject(dib.dc, GetStockObject(NULL_BRUSH));
        TestDib box(20, 20, 8, SmallPalette());
        SelectObject(box.dc, pen);
        SelectObject(box.dc, GetStockObject(NULL_BRUSH));
        Rectangle(box.dc, 2, 2, 12, 12);
        // The outline lies inside the box: 10 x 10 less the untouched middle.
        const int inner = 10 - 2 * width;
        EXPECT_EQ(Count(box.Indices(), 1), 100 - inner * inner);
        // Right and bottom are exclusive: a box to 12 has its last pixel at 11.
        EXPECT_EQ(box.Index(11, 11), 1);
        EXPECT_EQ(box.Index(12, 12), 0);
        // The pen is selected in two DCs and has to be replaced in both before it is deleted.
        SelectObject(box.dc, GetStockObject(BLACK_PEN));
        SelectObject(dib.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(GdiDraw, DashedPenLeavesGaps) {
    TestDib dib(40, 4, 8, SmallPalette());
    HPEN dash = CreatePen(PS_DASH, 1, RGB(255, 255, 255));
    SelectObject(dib.dc, dash);
    MoveToEx(dib.dc, 0, 1, nullptr);
    LineTo(dib.dc, 40, 1);
    const int on = Count(dib.Indices(), 1);
    // The bounds are loose on purpose of the check: some pixels are drawn and some of the 40 are
    // skipped, whatever the exact dash lengths.
    EXPECT_GT(on, 10);
    EXPECT_LT(on, 40);
    SelectObject(dib.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);
}

// Two polygons sharing an edge cover the union exactly once: no gap, no overlap.
TEST(GdiDraw, PolygonsSharingAnEdgeNeitherGapNorOverlap) {
    TestDib dib(64, 64, 8, SmallPalette());
    // No outlines, because both polygons would draw the shared edge and hide what the fill does
    // there.
    SelectObject(dib.dc, GetStockObject(NULL_PEN));
    SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
    SetROP2(dib.dc, R2_XORPEN);   // a pixel filled twice would turn back to 0
    const POINT a[3] = {{3, 2}, {57, 11}, {20, 61}};
    // Shares the edge from (57,11) to (20,61) with the first triangle; together they form the
    // four-sided shape below.
    const POINT b[3] = {{57, 11}, {62, 50}, {20, 61}};
    Polygon(dib.dc, a, 3);
    Polygon(dib.dc, b, 3);
    const POINT quad[4] = {{3, 2}, {57, 11}, {62, 50}, {20, 61}};
    TestDib whole(64, 64, 8, SmallPalette());
    SelectObject(whole.dc, GetStockObject(NULL_PEN));
    SelectObject(whole.dc, GetStockObject(WHITE_BRUSH));
    Polygon(whole.dc, quad, 4);
    // The reference is filled in plain copy mode. A gap or a double fill along the shared edge
    // would leave 0 where it has 1.
    EXPECT_EQ(dib.Indices(), whole.Indices());
    // Guards against two empty pictures comparing equal; the shape's area is about 2360 pixels.
    EXPECT_GT(Count(whole.Indices(), 1), 1000);
    // Even-odd: the middle of a self-crossing star stays empty.
    TestDib star(48, 48, 8, SmallPalette());
    SelectObject(star.dc, GetStockObject(NULL_PEN));
    SelectObject(star.dc, GetStockObject(WHITE_BRUSH));
    const POINT s[5] = {{24, 0}, {38, 46}, {0, 17}, {48, 17}, {10, 46}};
    Polygon(star.dc, s, 5);
    // Going right from (24,25), a ray crosses two edges, near x = 31 and x = 37; an even number
    // means outside. From (24,6) in the top tip it crosses one, so that point is filled.
    EXPECT_EQ(star.Index(24, 25), 0);
    EXPECT_EQ(star.Index(24, 6), 1);
    for (TestDib* d : {&dib, &whole, &star}) SelectObject(d->dc, GetStockObject(BLACK_PEN));
}

// Far-away and huge coordinates are clipped: the calls end, and nothing is
// written outside the bitmap (the sanitizers watch its storage) or outside
// the clip region of a window DC.
TEST(GdiDraw, FarCoordinatesAreClipped) {
    TestDib dib(8, 8, 8, SmallPalette());
    SelectObject(dib.dc, GetStockObject(WHITE_PEN));
    SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. The
    // distance from small to big does not fit one either, so the drawing code needs wider
    // arithmetic for spans.
    const int big = 2147483647, small = -2147483647 - 1;
    MoveToEx(dib.dc, small, small, nullptr);
    LineTo(dib.dc, big, big);
    MoveToEx(dib.dc, small, 4, nullptr);
    LineTo(dib.dc, big, 3);
    Rectangle(dib.dc, small, small, big, big);
    Ellipse(dib.dc, small, small, big, big);
    Ellipse(dib.dc, -1000000, -1000000, 1000000, 1000000);
    const POINT tri[3] = {{small, small}, {big, 0}, {0, big}};
    Polygon(dib.dc, tri, 3);
    RECT r = {small, small, big, big};
    // Covers the whole bitmap in grey, index 8, so the count of 64 below holds whatever the
    // earlier shapes left; the far SetPixel must not disturb it.
    FillRect(dib.dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SetPixel(dib.dc, big, small, RGB(255, 255, 255));
    // Reading outside the bitmap gives CLR_INVALID and not a neighbouring byte.
    EXPECT_EQ(GetPixel(dib.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(Count(dib.Indices(), 8), 64);

    uint32_t* screen = plat::ScreenPixels();
    std::vector<uint32_t> saved(screen, screen + 176 * 220);
    for (int i = 0; i < 176 * 220; ++i) screen[i] = 0x222222;
    const RECT clip = {20, 20, 40, 30};
    HDC dc = plat::CreateWindowDC(nullptr, POINT{20, 20}, &clip, 1);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Rectangle(dc, small, small, big, big);
    MoveToEx(dc, small, 5, nullptr);
    LineTo(dc, big, 5);
    // Reaches from screen -10 to 80 both ways, past the clip rectangle on each side.
    Ellipse(dc, -30, -30, 60, 60);
    Polygon(dc, tri, 3);
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 176; ++x) {
            // What is drawn inside the clip rectangle does not matter here; only the pixels around
            // it must keep the background value.
            if (x >= 20 && x < 40 && y >= 20 && y < 30) continue;
            ASSERT_EQ(screen[y * 176 + x], 0x222222u) << x << "," << y;
        }
    }
    plat::ReleaseWindowDC(dc);
    std::copy(saved.begin(), saved.end(), screen);
}

// Lines, rectangles, ellipses, a polygon, the XOR rubber band and text in a
// 176 x 220 8-bit DIB with the system palette.
TEST(GdiDraw, GoldenPrimitives) {
    PALETTEENTRY sys[256];
    GetSystemPaletteEntries(nullptr, 0, 256, sys);
    std::vector<uint32_t> colors(256);
    // Packs each entry as 0xRRGGBB, the form in which TestDib takes its colours.
    for (int i = 0; i < 256; ++i) colors[i] = (uint32_t(sys[i].peRed) << 16) | (uint32_t(sys[i].peGreen) << 8) | sys[i].peBlue;
    TestDib dib(176, 220, 8, colors);
    HDC dc = dib.dc;
    RECT all = {0, 0, 176, 220};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));

    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    HPEN dash = CreatePen(PS_DASH, 1, RGB(128, 128, 128));
    HBRUSH orange = CreateSolidBrush(RGB(255, 128, 64));
    SelectObject(dc, red);
    // A fan from (10,10): the first line goes straight down to (10,60), the last almost level to
    // (80,11), with the slopes between them on the way.
    for (int i = 0; i < 8; ++i) {
        MoveToEx(dc, 10, 10, nullptr);
        LineTo(dc, 10 + i * 10, 60 - i * 7);
    }
    SelectObject(dc, wide);
    MoveToEx(dc, 100, 10, nullptr);
    LineTo(dc, 166, 40);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, orange);
    Rectangle(dc, 10, 70, 60, 100);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Ellipse(dc, 70, 70, 120, 110);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, dash);
    Rectangle(dc, 125, 70, 168, 110);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    const POINT box[5] = {{10, 140}, {15, 145}, {60, 145}, {60, 135}, {15, 135}};
    Polygon(dc, box, 5);
    // Circles of 6 and 2 pixels, where a rounding change in the ellipse code shows most.
    Ellipse(dc, 70, 125, 76, 131);
    Ellipse(dc, 80, 127, 82, 129);

    // The rubber band: drawn twice at an old point (erased), once at the new one.
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    // The first two passes cancel out under XOR, so only the line to (120,160) with its 4 x 4
    // circle remains.
    for (POINT p : {POINT{150, 150}, POINT{150, 150}, POINT{120, 160}}) {
        MoveToEx(dc, 100, 130, nullptr);
        LineTo(dc, p.x, p.y);
        Ellipse(dc, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    }
    // The mix mode stays with the DC; left at XOR it would also change the rectangle drawn behind
    // the text below.
    SetROP2(dc, R2_COPYPEN);

    LOGFONTW lf{};
    lf.lfHeight = 12;
    lf.lfWeight = FW_NORMAL;
    // 7 characters are the six letters and the terminator. The shorter name copied over it later
    // brings its own terminator, so the leftover letters behind it do not count.
    std::memcpy(lf.lfFaceName, u"Tahoma", 7 * sizeof(WCHAR));
    HFONT tahoma = CreateFontIndirectW(&lf);
    std::memcpy(lf.lfFaceName, u"Nina", 5 * sizeof(WCHAR));
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = 1;
    HFONT ninaBold = CreateFontIndirectW(&lf);
    SelectObject(dc, tahoma);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    ExtTextOutW(dc, 4, 170, 0, nullptr, u"Tahoma 12: Fly 0123", 19, nullptr);
    SelectObject(dc, ninaBold);
    SetTextColor(dc, RGB(0, 0, 255));
    ExtTextOutW(dc, 4, 185, 0, nullptr, u"ID: KJFK", 8, nullptr);
    // From here the text paints its own background, black like the cell under it.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 0, 0));
    RECT cell = {100, 180, 170, 200};
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
    SelectObject(dc, tahoma);
    // A length of -1 means the text ends at its terminator, and DT_VCENTER works only together
    // with DT_SINGLELINE.
    DrawTextW(dc, u"118.30", -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 0, 255));
    RECT para = {4, 196, 172, 220};
    DrawTextW(dc, u"Cleared to land runway 22L, wind calm", -1, &para, DT_WORDBREAK);

    // Stock objects take the places of the created font, pen and brush, so that the deletions
    // below find none of them still in use.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(wide), HGDIOBJ(dash), HGDIOBJ(orange), HGDIOBJ(tahoma), HGDIOBJ(ninaBold)})
        DeleteObject(o);

    int w = 0, h = 0;
    std::vector<uint8_t> idx;
    std::vector<uint32_t> pal;
    // Reads indices and colour table straight from the bitmap, so the comparison gets the palette
    // picture itself and not colours converted from it.
    ASSERT_TRUE(plat::ReadBitmapIndices(dib.bitmap, &w, &h, &idx, &pal));
    EXPECT_TRUE(testsupport::MatchGoldenIndexed("platform", "gdi_primitives", w, h, idx, pal));
}

}  // namespace
