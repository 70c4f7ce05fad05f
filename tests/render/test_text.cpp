// Text: the glyph sheet compiled into the resources, glyph numbers, the
// sheet's orientation (a glyph's row r on surface row y + r), transparent
// and opaque backgrounds, clipping at the surface's borders.
#include <gtest/gtest.h>

#include <vector>

#include "memory_surface.h"
#include "render/text.h"

namespace {

constexpr int kInk = 5;
constexpr int kPaper = 9;
constexpr int kBackground = 2;

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet = FindGlyphSheet();
        ASSERT_NE(nullptr, sheet);
    }
    static void Paint(MemorySurface& s)
    {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.Set(x, y, kBackground);
    }
    // Ink pixels of a glyph cell drawn at (x, y), by glyph row.
    static std::vector<int> InkPerRow(const MemorySurface& s, int x, int y)
    {
        std::vector<int> rows(8, 0);
        for (int r = 0; r < 8; ++r)
            for (int j = 0; j < 7; ++j)
                rows[r] += s.At(x + j, y + r) == kInk;
        return rows;
    }
    const uint8_t* sheet = nullptr;
};

TEST_F(TextTest, GlyphNumbersOfCharacters)
{
    const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'a', 10}, {'Z', 35}, {'z', 35},
                                          {':', 36}, {'%', 37}, {'-', 38}, {'/', 39}, {'=', 40},
                                          {' ', -1}, {'.', -1}, {'\x80', -1}};
    for (const auto& [c, g] : cases)
        EXPECT_EQ(g, GlyphForCharacter(c)) << int(c);
}

// "T": its bar is the glyph's top row, drawn on the highest surface row of
// the cell (y + 7, memory rows grow up the screen); its stem below.
TEST_F(TextTest, GlyphRowsGrowUpTheScreen)
{
    MemorySurface s(30, 20, false);
    Paint(s);
    EXPECT_EQ(7, s->DrawGlyph(GlyphForCharacter('T'), 3, 4, kInk, 247, sheet));
    const std::vector<int> ink = InkPerRow(s, 3, 4);
    EXPECT_EQ(0, ink[0]); // the cell's bottom row is blank
    EXPECT_EQ(1, ink[1]);
    EXPECT_EQ(5, ink[7]);
    // Glyph 32 and up live in the second band, 8 sheet rows further on.
    // ':' (glyph 36) lives in the second band: its upper dot one row below
    // the top of its cell.
    EXPECT_NE(247, sheet[(8 + 6) * 256 + (36 - 32) * 7 + 2]);
    EXPECT_EQ(247, sheet[(8 + 7) * 256 + (36 - 32) * 7 + 2]);
}

// "a-1" draws glyphs 10, 38 and 1 seven pixels apart; a space leaves a
// blank cell; 247 as the background leaves the pixels unchanged, any other
// background paints the cell.
TEST_F(TextTest, TextAdvancesSevenPixelsAGlyph)
{
    MemorySurface text(60, 12, false), glyphs(60, 12, false);
    Paint(text);
    Paint(glyphs);
    text->DrawText("a-1 b", 2, 1, kInk, 247, sheet);
    glyphs->DrawGlyph(10, 2, 1, kInk, 247, sheet);
    glyphs->DrawGlyph(38, 9, 1, kInk, 247, sheet);
    glyphs->DrawGlyph(1, 16, 1, kInk, 247, sheet);
    glyphs->DrawGlyph(11, 30, 1, kInk, 247, sheet);
    EXPECT_EQ(glyphs.Pixels(), text.Pixels());
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(kBackground, text.At(23 + j, 1 + r));

    MemorySurface opaque(20, 10, false);
    Paint(opaque);
    opaque->DrawText("-", 0, 0, kInk, kPaper, sheet);
    int ink = 0, paper = 0;
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 7; ++j) {
            ink += opaque.At(j, r) == kInk;
            paper += opaque.At(j, r) == kPaper;
        }
    EXPECT_EQ(5, ink);
    EXPECT_EQ(56 - 5, paper);
    // Ink of 247 leaves the glyph's own pixels unchanged.
    MemorySurface hollow(20, 10, false);
    Paint(hollow);
    hollow->DrawText("-", 0, 0, 247, kPaper, sheet);
    EXPECT_EQ(kBackground, hollow.At(2, 4));
    EXPECT_EQ(kPaper, hollow.At(2, 0));
}

// Texels beyond the surface are skipped; nothing is drawn without a sheet
// or for an empty text.
TEST_F(TextTest, ClippedAtTheBorders)
{
    MemorySurface s(10, 6, false);
    Paint(s);
    for (int x : {-12, -4, 6, 9, 30})
        for (int y : {-9, -3, 2, 5})
            s->DrawText("88", x, y, kInk, kPaper, sheet);
    s->DrawText("", 0, 0, kInk, kPaper, sheet);
    MemorySurface none(10, 6, false);
    Paint(none);
    none->DrawText("8", 0, 0, kInk, kPaper, nullptr);
    none->DrawText("", 0, 0, kInk, kPaper, sheet);
    EXPECT_EQ(std::vector<uint8_t>(60, kBackground), none.Pixels());
}

} // namespace
