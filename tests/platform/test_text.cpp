// Text: fonts, measurement and the DrawTextW placement flags on a memory DC.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gdi_test_util.h"

namespace {

// The caller owns the font and must select it out of any DC before deleting it.
HFONT MakeFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator,
    // also for a longer name.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

// The box around every pixel of index `value`: left, top, right, bottom
// (ends excluded); all zero when there is none.
RECT InkBox(const TestDib& dib, uint8_t value) {
    // The box starts inside out, with left and top at their largest and right and bottom at zero,
    // so the first matching pixel sets all four sides. A lone pixel at (3, 4) gives {3, 4, 4, 5}.
    RECT r = {dib.width, dib.height, 0, 0};
    const std::vector<uint8_t> px = dib.Indices();
    for (int y = 0; y < dib.height; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            if (px[size_t(y) * size_t(dib.width) + size_t(x)] != value) continue;
            r.left = std::min<LONG>(r.left, x);
            r.top = std::min<LONG>(r.top, y);
            r.right = std::max<LONG>(r.right, x + 1);
            r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    }
    // Any match makes right at least 1, so zero means that none was found and the inverted start
    // values must not be returned.
    if (r.right == 0) r = RECT{0, 0, 0, 0};
    return r;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = MakeFont(u"Tahoma", 12);
        SelectObject(dib.dc, font);
        SetTextColor(dib.dc, RGB(255, 255, 255));
        SetBkMode(dib.dc, TRANSPARENT);
    }
    void TearDown() override {
        // GDI does not delete a font properly while it is selected into a DC, so a stock font
        // takes its place first. The tests follow the same order with their own fonts.
        SelectObject(dib.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    // Eight bits per pixel, so colours are checked as palette indexes: in these tests 1 is white
    // text, 2 is red text, 4 is the blue background and 0 is an untouched pixel.
    TestDib dib{120, 60, 8, SmallPalette()};
    HFONT font = nullptr;
};

TEST_F(TextTest, CellHeightAndCharacterHeight) {
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dib.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 12);   // positive height: the cell
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 12);
    HFONT em = MakeFont(u"Tahoma", -12);
    SelectObject(dib.dc, em);
    ASSERT_TRUE(GetTextMetricsW(dib.dc, &tm));
    EXPECT_GT(tm.tmHeight, 12);   // negative height: the characters, so a taller cell
    SelectObject(dib.dc, font);
    DeleteObject(em);
}

TEST_F(TextTest, ExtentMatchesTheInk) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dib.dc, u"Hello", 5, &size));
    EXPECT_EQ(size.cy, 12);
    EXPECT_GT(size.cx, 15);
    ASSERT_TRUE(ExtTextOutW(dib.dc, 10, 5, 0, nullptr, u"Hello", 5, nullptr));
    const RECT ink = InkBox(dib, 1);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + size.cx);
    // The last glyph may leave a few empty columns before its advance width ends, so the ink may
    // stop up to three pixels short of the extent.
    EXPECT_GE(ink.right, 10 + size.cx - 3);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
    // A longer text measures as the sum of its parts.
    SIZE a{}, b{}, ab{};
    GetTextExtentPoint32W(dib.dc, u"Nav", 3, &a);
    GetTextExtentPoint32W(dib.dc, u" 1", 2, &b);
    GetTextExtentPoint32W(dib.dc, u"Nav 1", 5, &ab);
    // Holds only if no spacing adjustment is made between "Nav" and " 1".
    EXPECT_EQ(ab.cx, a.cx + b.cx);
}

TEST_F(TextTest, RendersTheSameTwiceAndMonochrome) {
    SetTextColor(dib.dc, RGB(255, 0, 0));
    ExtTextOutW(dib.dc, 2, 2, 0, nullptr, u"Aerivo 123", 10, nullptr);
    const std::vector<uint8_t> first = dib.Indices();
    for (uint8_t v : first) ASSERT_TRUE(v == 0 || v == 2);   // no shades in between
    // Clears the whole buffer, using the pitch so that row padding is included. Without it the
    // first drawing would still be there and the comparison would prove nothing.
    std::memset(dib.bits, 0, size_t(dib.pitch) * size_t(dib.height));
    ExtTextOutW(dib.dc, 2, 2, 0, nullptr, u"Aerivo 123", 10, nullptr);
    EXPECT_EQ(dib.Indices(), first);
    // A second font object with the same description must give the same pixels, so the result
    // cannot depend on the object used.
    HFONT again = MakeFont(u"Tahoma", 12);
    SelectObject(dib.dc, again);
    std::memset(dib.bits, 0, size_t(dib.pitch) * size_t(dib.height));
    ExtTextOutW(dib.dc, 2, 2, 0, nullptr, u"Aerivo 123", 10, nullptr);
    EXPECT_EQ(dib.Indices(), first);
    SelectObject(dib.dc, font);
    DeleteObject(again);
}

TEST_F(TextTest, FacesWeightsAndFallback) {
    SIZE normal{}, bold{}, nina{}, other{};
    GetTextExtentPoint32W(dib.dc, u"Runways", 7, &normal);
    HFONT b = MakeFont(u"Tahoma", 12, FW_BOLD);
    HFONT n = MakeFont(u"Nina", 12);
    HFONT o = MakeFont(u"No Such Face", 12);
    SelectObject(dib.dc, b);
    GetTextExtentPoint32W(dib.dc, u"Runways", 7, &bold);
    SelectObject(dib.dc, n);
    GetTextExtentPoint32W(dib.dc, u"Runways", 7, &nina);
    SelectObject(dib.dc, o);
    GetTextExtentPoint32W(dib.dc, u"Runways", 7, &other);
    EXPECT_GT(bold.cx, normal.cx);
    EXPECT_LT(nina.cx, normal.cx);   // the condensed face
    // An unknown face falls back to something that measures like Tahoma.
    EXPECT_EQ(other.cx, normal.cx);
    SelectObject(dib.dc, font);
    for (HFONT f : {b, n, o}) DeleteObject(f);
}

// The heights the system asks for, from the map labels' 4 pixels up, and
// text that is empty or holds surrogates, draw and measure sanely.
TEST_F(TextTest, OddHeightsAndTexts) {
    // The last value is the smallest 32-bit integer, written as a subtraction because its
    // magnitude does not fit an int literal. Negating it overflows, so the usual step from a
    // negative height to a size needs care. 200 is taller than the 60-pixel bitmap.
    const LONG heights[] = {4, 8, 10, 12, -12, 0, 200, -2147483647 - 1};
    for (LONG h : heights) {
        HFONT f = MakeFont(u"Arial", h, FW_THIN);
        SelectObject(dib.dc, f);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32W(dib.dc, u"VOR", 3, &size)) << h;
        EXPECT_GT(size.cx, 0) << h;
        EXPECT_GT(size.cy, 0) << h;
        // Only a positive height is the cell height and can be compared directly. Zero asks for a
        // default size, and a negative value measures the characters without the extra space of
        // the cell.
        if (h > 0) {
            EXPECT_EQ(size.cy, h);
        }
        // The count is in UTF-16 units: four for "VOR ", two for the surrogate pair, one for the
        // space and one for the lone high surrogate make eight.
        EXPECT_TRUE(ExtTextOutW(dib.dc, 0, 0, 0, nullptr, u"VOR \xD83D\xDE00 \xD800", 8, nullptr));
        SelectObject(dib.dc, font);
        DeleteObject(f);
    }
    SIZE empty{};
    ASSERT_TRUE(GetTextExtentPoint32W(dib.dc, u"", 0, &empty));
    EXPECT_EQ(empty.cx, 0);
    RECT r = {0, 0, 50, 20};
    // Empty text still counts as one line of the 12-pixel font, although its measured width is
    // zero.
    EXPECT_EQ(DrawTextW(dib.dc, u"", -1, &r, DT_WORDBREAK), 12);
    // A null string must be accepted even with a count of 5, so the count must not lead to a read.
    EXPECT_TRUE(ExtTextOutW(dib.dc, 0, 0, 0, nullptr, nullptr, 5, nullptr));
}

TEST_F(TextTest, OpaqueBackgroundAndEtoOptions) {
    SetBkMode(dib.dc, OPAQUE);
    SetBkColor(dib.dc, RGB(0, 0, 255));
    SIZE size{};
    GetTextExtentPoint32W(dib.dc, u"Ok", 2, &size);
    ExtTextOutW(dib.dc, 4, 4, 0, nullptr, u"Ok", 2, nullptr);
    // In OPAQUE mode the background fills the whole text cell, so the blue box equals the measured
    // extent moved to (4, 4).
    const RECT blue = InkBox(dib, 4);
    EXPECT_EQ(blue.left, 4);
    EXPECT_EQ(blue.top, 4);
    EXPECT_EQ(blue.right, 4 + size.cx);
    EXPECT_EQ(blue.bottom, 4 + size.cy);
    // ETO_OPAQUE fills its rectangle; ETO_CLIPPED keeps the text inside it.
    std::memset(dib.bits, 0, size_t(dib.pitch) * size_t(dib.height));
    // Back to TRANSPARENT, so that any blue found below comes from ETO_OPAQUE and not from the
    // text background.
    SetBkMode(dib.dc, TRANSPARENT);
    RECT r = {30, 30, 40, 36};
    // The text cell spans rows 28 to 40 while the rectangle spans 30 to 36, so clipping is needed
    // both above and below.
    ExtTextOutW(dib.dc, 30, 28, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWW", 4, nullptr);
    const RECT white = InkBox(dib, 1);
    EXPECT_GE(white.left, 30);
    EXPECT_LE(white.right, 40);
    EXPECT_GE(white.top, 30);
    EXPECT_LE(white.bottom, 36);
    const RECT fill = InkBox(dib, 4);
    EXPECT_EQ(fill.left, 30);
    EXPECT_EQ(fill.top, 30);
}

// DrawTextW placement by the flag values the system uses.
TEST_F(TextTest, DrawTextAlignment) {
    struct Case { UINT flags; const char* what; };
    const Case cases[] = {{DT_LEFT | DT_SINGLELINE, "left"},
                          {DT_CENTER | DT_SINGLELINE, "centre"},
                          {34, "right, single line"},
                          {37, "centre, vertical centre, single line"},
                          {DT_BOTTOM | DT_SINGLELINE, "bottom"}};
    const RECT box = {10, 10, 110, 50};
    SIZE size{};
    GetTextExtentPoint32W(dib.dc, u"Nav 1", 5, &size);
    for (const Case& c : cases) {
        std::memset(dib.bits, 0, size_t(dib.pitch) * size_t(dib.height));
        RECT r = box;
        SetBkMode(dib.dc, OPAQUE);
        SetBkColor(dib.dc, RGB(0, 0, 255));   // the text cell shows as blue
        const int height = DrawTextW(dib.dc, u"Nav 1", -1, &r, c.flags);
        const RECT cell = InkBox(dib, 4);
        EXPECT_GT(height, 0) << c.what;
        EXPECT_EQ(cell.right - cell.left, size.cx) << c.what;
        EXPECT_EQ(cell.bottom - cell.top, size.cy) << c.what;
        // Left and top are the defaults, as DT_LEFT and DT_TOP are zero and cannot be tested as
        // bits. With a cell 12 high in the box from 10 to 50, vertical centring gives (10 + 50 -
        // 12) / 2 = 24 and bottom gives 50 - 12 = 38.
        int x = box.left, y = box.top;
        if (c.flags & DT_CENTER) x = (box.left + box.right - size.cx) / 2;
        if (c.flags & DT_RIGHT) x = box.right - size.cx;
        if (c.flags & DT_VCENTER) y = (box.top + box.bottom - size.cy) / 2;
        if (c.flags & DT_BOTTOM) y = box.bottom - size.cy;
        EXPECT_EQ(cell.left, x) << c.what;
        EXPECT_EQ(cell.top, y) << c.what;
    }
}

TEST_F(TextTest, DrawTextWordBreakAndCalcRect) {
    const char16_t* text = u"Cleared for take off runway two two";
    // The width of 60 is the wrapping limit; the bottom starts at zero because DT_CALCRECT fills
    // it in.
    RECT calc = {0, 0, 60, 0};
    const int height = DrawTextW(dib.dc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(height, 3 * 12);
    EXPECT_EQ(calc.bottom, height);
    EXPECT_LE(calc.right, 60);
    EXPECT_EQ(InkBox(dib, 1).right, 0);   // DT_CALCRECT draws nothing
    RECT r = {0, 0, 60, 60};
    DrawTextW(dib.dc, text, -1, &r, DT_WORDBREAK);
    const RECT ink = InkBox(dib, 1);
    EXPECT_LE(ink.right, 60);
    // Two lines end at row 24, so ink below that shows that a third line was drawn.
    EXPECT_GT(ink.bottom, 24);
    EXPECT_LE(ink.bottom, height);
    // Without DT_WORDBREAK it stays on one line, clipped to the box.
    std::memset(dib.bits, 0, size_t(dib.pitch) * size_t(dib.height));
    RECT one = {0, 0, 60, 60};
    EXPECT_EQ(DrawTextW(dib.dc, text, -1, &one, DT_LEFT), 12);
    EXPECT_LE(InkBox(dib, 1).right, 60);
    EXPECT_LE(InkBox(dib, 1).bottom, 12);
    // DT_NOCLIP lets it run past the box.
    std::memset(dib.bits, 0, size_t(dib.pitch) * size_t(dib.height));
    // The same box is used again, so DT_NOCLIP alone accounts for ink to the right of 60; the
    // bitmap is 120 wide and leaves room for it.
    DrawTextW(dib.dc, text, -1, &one, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(InkBox(dib, 1).right, 60);
}

}  // namespace
