// DIB sections, colour tables and blits between formats.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gdi_test_util.h"

namespace {

// Pins down how bitmaps store their pixels, how blits convert, scale and clip them, and what
// happens to objects deleted while a DC still holds them. A typical test writes raw bytes or
// indices into a DIB's memory, makes one GDI call through its DC and compares the pixels read
// back. GetPixel counts y from the top while a DIB of positive height starts with its bottom line,
// so expected offsets and coordinates often look swapped. The screen buffer and the resource
// bundle are shared by the whole process, and the tests that change them keep the earlier state
// and put it back.
TEST(GdiBitmap, EightBitDibIsBottomUpWithAlignedRows) {
    TestDib dib(5, 3, 8, SmallPalette());
    ASSERT_NE(dib.bitmap, nullptr);
    ASSERT_NE(dib.bits, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(dib.bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    // Rows are padded to a multiple of 4 bytes, so 5 one-byte pixels take 8.
    EXPECT_EQ(bm.bmWidthBytes, 8);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    EXPECT_EQ(bm.bmBits, dib.bits);
    // Memory row 0 is the bottom line.
    dib.bits[0] = 2;                // bottom-left
    // The top line is memory row 2, so its last pixel is at byte 2 * 8 + 4 = 20, yet GetPixel sees
    // it at y = 0.
    dib.bits[2 * 8 + 4] = 3;        // top-right
    EXPECT_EQ(GetPixel(dib.dc, 0, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dib.dc, 4, 0), RGB(0, 255, 0));
}

// A negative height turns the row order round: the first byte in memory is now the top-left pixel.
TEST(GdiBitmap, TopDownDibForNegativeHeight) {
    TestDib dib(4, -2, 8, SmallPalette());
    dib.bits[0] = 4;
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(0, 0, 255));
}

TEST(GdiBitmap, RejectsBadHeaders) {
    struct Case { int w, h, bpp; DWORD compression; };
    // Zero sides, an odd depth, a compressed format and huge sides must fail, and so must a
    // product that is too big: 30000 x 30000 x 4 bytes is 3.6 billion, more than a signed 32-bit
    // size can hold.
    const Case cases[] = {{0, 4, 8, BI_RGB}, {4, 0, 8, BI_RGB}, {4, 4, 7, BI_RGB}, {4, 4, 8, 1},
                          {100000, 4, 8, BI_RGB}, {4, -100000, 8, BI_RGB}, {30000, 30000, 32, BI_RGB}};
    for (const Case& c : cases) {
        std::vector<uint8_t> block(40 + 1024, 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader = BITMAPINFOHEADER{40, c.w, c.h, 1, WORD(c.bpp), c.compression, 0, 0, 0, 0, 0};
        // Starts as a non-null dummy, so the check below proves that the failing call itself
        // cleared the pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << c.w << "x" << c.h << "x" << c.bpp;
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(GdiBitmap, ColourTableGetAndSet) {
    TestDib dib(4, 4, 8, SmallPalette());
    RGBQUAD q[3] = {};
    // Reading starts at entry 1, so q[0] is white (entry 1) and q[1] is red (entry 2).
    ASSERT_EQ(GetDIBColorTable(dib.dc, 1, 3, q), 3u);
    EXPECT_EQ(q[0].rgbRed, 255);
    EXPECT_EQ(q[1].rgbRed, 255);
    EXPECT_EQ(q[1].rgbGreen, 0);
    // RGBQUAD lists blue, green, red, reserved; full green and red make yellow.
    const RGBQUAD yellow = {0, 255, 255, 0};
    // Entries 15 to 19 are asked for, but the count is cut to 1 at the table's end, so the single
    // RGBQUAD passed is enough.
    EXPECT_EQ(SetDIBColorTable(dib.dc, 15, 5, &yellow), 1u);   // only entry 15 exists
    dib.bits[0] = 15;
    EXPECT_EQ(GetPixel(dib.dc, 0, 3), RGB(255, 255, 0));
    // Index 16 is just past the 16 entries, so nothing is set and the count is 0.
    EXPECT_EQ(SetDIBColorTable(dib.dc, 16, 1, &yellow), 0u);
}

// An 8-bit DIB shows its colour table's colours on a 32-bit target, with
// the bottom-up rows in their right places.
TEST(GdiBlit, EightBitToThirtyTwoBitGoesThroughTheColourTable) {
    TestDib src(3, 2, 8, SmallPalette());
    src.bits[0] = 2;          // bottom row: red, green, blue
    src.bits[1] = 3;
    src.bits[2] = 4;
    // The 3-pixel rows are padded to 4 bytes, so the upper row starts at byte 4 and byte 3 is
    // unused.
    src.bits[4] = 1;          // top row: white, grey, black
    src.bits[5] = 8;
    src.bits[6] = 0;
    TestDib dst(3, -2, 32);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 2, src.dc, 0, 0, SRCCOPY));
    const std::vector<uint32_t> expect = {0xFFFFFF, 0x808080, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    EXPECT_EQ(dst.Rgb(), expect);
    // The top-down 32-bit bits hold blue, green, red, 0 per pixel, top row first.
    EXPECT_EQ(dst.bits[12 + 0], 0);
    // A row is 3 pixels of 4 bytes, so byte 12 starts the lower row; its first pixel is red, held
    // in the third byte.
    EXPECT_EQ(dst.bits[12 + 2], 255);
}

TEST(GdiBlit, ToEightBitTakesTheNearestIndexLowestOnTies) {
    // Entries 1 and 2 are the same colour; 3 and 4 are equally far from grey 100.
    TestDib dst(4, 1, 8, {0x000000, 0x102030, 0x102030, 0x5A5A5A, 0x6E6E6E});
    TestDib src(4, 1, 32);
    uint32_t* p = reinterpret_cast<uint32_t*>(src.bits);
    p[0] = 0x102030;
    p[1] = 0x646464;   // 100: 90 and 110 equally near
    p[2] = 0x050505;
    p[3] = 0x6D6D6D;
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    // The duplicate colour picks 1 over 2, the tie at 100 picks 3 over 4, 5 is nearest to black,
    // and 109 is one step from 110.
    EXPECT_EQ(dst.Indices(), (std::vector<uint8_t>{1, 3, 0, 4}));
}

TEST(GdiBlit, EightBitToEightBitCopiesIndicesEvenWithOtherColours) {
    TestDib src(4, 4, 8, SmallPalette());
    // Every target colour is the same, so matching by colour would fold the picture into one
    // index; equal indices afterwards show that the bytes were copied as they are.
    std::vector<uint32_t> other(16, 0x123456);
    TestDib dst(4, 4, 8, other);
    for (int i = 0; i < 16; ++i) src.bits[(i / 4) * 4 + i % 4] = uint8_t(i);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.Indices(), src.Indices());
    TestDib scaled(8, 8, 8, other);
    ASSERT_TRUE(StretchBlt(scaled.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
        // At double size each source pixel covers a 2 x 2 block, hence the halved coordinates.
        for (int x = 0; x < 8; ++x) EXPECT_EQ(scaled.Index(x, y), src.Index(x / 2, y / 2)) << x << "," << y;
    }
}

TEST(GdiBlit, StretchBltIsNearestNeighbour) {
    TestDib src(6, 1, 8, SmallPalette());
    for (int x = 0; x < 6; ++x) src.bits[x] = uint8_t(x);
    TestDib half(3, 1, 8, SmallPalette());
    ASSERT_TRUE(StretchBlt(half.dc, 0, 0, 3, 1, src.dc, 0, 0, 6, 1, SRCCOPY));
    // Each target pixel samples the source at its own centre: target 0 spans source 0 to 2, its
    // centre is 1, and so on to 3 and 5.
    EXPECT_EQ(half.Indices(), (std::vector<uint8_t>{1, 3, 5}));
    TestDib mirrored(6, 1, 8, SmallPalette());
    // A negative width runs leftwards from x = 5, so source column 0 lands on 5 and column 5 on 0.
    ASSERT_TRUE(StretchBlt(mirrored.dc, 5, 0, -6, 1, src.dc, 0, 0, 6, 1, SRCCOPY));
    EXPECT_EQ(mirrored.Indices(), (std::vector<uint8_t>{5, 4, 3, 2, 1, 0}));
}

TEST(GdiBlit, ClipsToBothBitmapsAndHandlesOverlap) {
    TestDib dib(8, 1, 8, SmallPalette());
    for (int x = 0; x < 8; ++x) dib.bits[x] = uint8_t(x + 1);
    // Overlapping copy inside one bitmap moves the original pixels.
    ASSERT_TRUE(BitBlt(dib.dc, 2, 0, 6, 1, dib.dc, 0, 0, SRCCOPY));
    // A plain left-to-right copy would read pixels it had just written and give 1, 2 repeated to
    // the end.
    EXPECT_EQ(dib.Indices(), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 5, 6}));
    // Source pixels beyond the source leave the destination alone; far
    // coordinates neither hang nor write outside.
    TestDib small(2, 1, 8, SmallPalette());
    small.bits[0] = 9;
    small.bits[1] = 10;
    ASSERT_TRUE(BitBlt(dib.dc, 6, 0, 100, 1, small.dc, 0, 0, SRCCOPY));
    // Only x = 6 and 7 have a source pixel, although the call asked for a width of 100.
    EXPECT_EQ(dib.Indices(), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 9, 10}));
    // The target runs from -2000000000 to 100000000, so clipping has to come before the pixel loop
    // for the call to end soon.
    EXPECT_TRUE(StretchBlt(dib.dc, -2000000000, 0, 2100000000, 1, small.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_TRUE(BitBlt(dib.dc, 0, 0, 2147483647, 2147483647, small.dc, -2147483647, 0, SRCCOPY));
}

TEST(GdiBlit, WindowDcIsClippedToItsRegion) {
    uint32_t* screen = plat::ScreenPixels();
    std::vector<uint32_t> before(screen, screen + 176 * 220);
    for (int i = 0; i < 176 * 220; ++i) screen[i] = 0x111111;
    const RECT clip[2] = {{10, 30, 20, 40}, {30, 30, 40, 40}};
    // The DC's origin is screen (10, 30), while the clip rectangles are in screen coordinates.
    HDC dc = plat::CreateWindowDC(nullptr, POINT{10, 30}, clip, 2);
    ASSERT_NE(dc, nullptr);
    TestDib src(40, 20, 8, SmallPalette());
    std::memset(src.bits, 2, size_t(src.pitch) * 20);   // red
    // Covers screen x 5 to 44 and y 25 to 44, which overshoots both clip rectangles and spans the
    // gap between them.
    ASSERT_TRUE(BitBlt(dc, -5, -5, 40, 20, src.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 176; ++x) {
            const bool inside = y >= 30 && y < 40 && ((x >= 10 && x < 20) || (x >= 30 && x < 40));
            ASSERT_EQ(screen[y * 176 + x], inside ? 0xFF0000u : 0x111111u) << x << "," << y;
        }
    }
    plat::ReleaseWindowDC(dc);
    std::copy(before.begin(), before.end(), screen);
}

TEST(GdiBitmap, PackedDibFromResourceBytes) {
    // Header, 2 colours, a 3 x 2 bottom-up picture with 4-byte rows.
    std::vector<uint8_t> data(40 + 8 + 8, 0);
    // Stores a 32-bit value least significant byte first, as the DIB header and colour table
    // expect.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = uint8_t(v >> (8 * i));
    };
    // Offsets in the 40-byte header: size at 0, width 4, height 8, planes 12, bits per pixel 14,
    // colours used 32. The colour table follows at 40 and the pixels at 40 + 2 * 4 = 48.
    put32(0, 40);
    put32(4, 3);
    put32(8, 2);
    data[12] = 1;
    data[14] = 8;
    put32(32, 2);
    put32(40, 0x0000FF00);     // entry 0 green (blue, green, red, 0)
    put32(44, 0x00FF0000);     // entry 1 red
    data[48] = 1;              // bottom-left
    data[52 + 2] = 1;          // top-right
    HBITMAP bmp = plat::CreateBitmapFromPackedDib(data.data(), data.size());
    ASSERT_NE(bmp, nullptr);
    int w = 0, h = 0;
    std::vector<uint8_t> idx;
    std::vector<uint32_t> pal;
    ASSERT_TRUE(plat::ReadBitmapIndices(bmp, &w, &h, &idx, &pal));
    // The indices come back top row first and without padding, so the pixel written at byte 54 is
    // third and the one at byte 48 is fourth.
    EXPECT_EQ(idx, (std::vector<uint8_t>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(pal[0], 0x00FF00u);
    EXPECT_EQ(pal[1], 0xFF0000u);
    DeleteObject(bmp);
    // Truncated pixels, a colour count beyond 256 or a short header fail.
    EXPECT_EQ(plat::CreateBitmapFromPackedDib(data.data(), data.size() - 1), nullptr);
    put32(32, 300);
    EXPECT_EQ(plat::CreateBitmapFromPackedDib(data.data(), data.size()), nullptr);
    EXPECT_EQ(plat::CreateBitmapFromPackedDib(data.data(), 39), nullptr);
}

TEST(GdiObjects, DeletingASelectedObjectIsSafe) {
    // Taken before the block, so the count at the end shows that the deferred deletion did free
    // the pen.
    const int live = plat::LiveObjectCount();
    {
        TestDib dib(4, 4, 8, SmallPalette());
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dib.dc, pen);
        EXPECT_TRUE(DeleteObject(pen));
        // The DC still draws with it; the handle is dead for callers.
        MoveToEx(dib.dc, 0, 0, nullptr);
        LineTo(dib.dc, 4, 0);
        EXPECT_EQ(dib.Index(3, 0), 2);
        EXPECT_EQ(SelectObject(dib.dc, pen), nullptr);
        EXPECT_FALSE(DeleteObject(pen));
        // The DC still reports the dead pen's handle as its previous one; taking it out is what
        // lets it go.
        EXPECT_EQ(SelectObject(dib.dc, old), pen);
        // A bitmap sits in one DC at a time.
        HDC other = CreateCompatibleDC(nullptr);
        EXPECT_EQ(SelectObject(other, dib.bitmap), nullptr);
        DeleteDC(other);
        // Deleting a stock object reports success but leaves it usable.
        EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
        EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    }
    EXPECT_EQ(plat::LiveObjectCount(), live);
}

TEST(GdiPalette, SystemPaletteIsFixed) {
    PALETTEENTRY e[256];
    ASSERT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, e), 256u);
    // OR is 0 only if each part is 0 (black); the AND below is 255 only if each part is 255
    // (white).
    EXPECT_EQ(e[0].peRed | e[0].peGreen | e[0].peBlue, 0);
    EXPECT_EQ(e[255].peRed & e[255].peGreen & e[255].peBlue, 255);
    // From entry 250 only 6 of the 20 wanted entries are left.
    EXPECT_EQ(GetSystemPaletteEntries(nullptr, 250, 20, e), 6u);
    std::vector<uint8_t> block(4 + 4 * 256);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, nullptr);
    TestDib dib(2, 2, 8, SmallPalette());
    HPALETTE old = SelectPalette(dib.dc, pal, FALSE);
    EXPECT_NE(old, nullptr);
    EXPECT_NE(RealizePalette(dib.dc), GDI_ERROR);
    SelectPalette(dib.dc, old, FALSE);
    EXPECT_TRUE(DeleteObject(pal));
}

}  // namespace

#include "platform/resources.h"

namespace {

TEST(GdiBitmap, LoadBitmapFromResources) {
    std::vector<uint8_t> data(40 + 4 * 2 + 4, 0);
    data[0] = 40;
    data[4] = 1;     // 1 x 1
    data[8] = 1;
    data[12] = 1;
    data[14] = 8;
    data[32] = 2;    // two colours
    // Entry 1 starts at byte 44 and red is its third byte, after blue and green.
    data[40 + 4 + 2] = 255;   // entry 1 red
    data[48] = 1;
    const plat::ResourceEntry entries[] = {{nullptr, 2, 133, data.data(), DWORD(data.size())}};
    const plat::ResourceBundle bundle = {nullptr, 0, entries, 1};
    const plat::ResourceBundle* previous = plat::GetResourceBundle();
    plat::SetResourceBundle(&bundle);
    HBITMAP bmp = LoadBitmapW(nullptr, MAKEINTRESOURCEW(133));
    HBITMAP missing = LoadBitmapW(nullptr, MAKEINTRESOURCEW(134));
    // Put back before the first ASSERT, which could leave the test while the bundle still pointed
    // at these local arrays.
    plat::SetResourceBundle(previous);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(missing, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}

}  // namespace
