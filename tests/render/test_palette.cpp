// Palette build, shade tables and colour codes.
#include <gtest/gtest.h>

#include "render/palette.h"

namespace {

class PaletteTest : public ::testing::Test {
protected:
    void TearDown() override { CreateSurfacePalette(1.0f, 32, 1.0); }
};

TEST_F(PaletteTest, ColourCodesMapToIndices)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    struct Case {
        int code, intensity, unlit, index;
    } cases[] = {
        {19 * 3 + 5, 252, 0, 72},  // level 0 plus three levels
        {18, -319, 0, 218},        // turned fully away: level 10
        {37, -319, 0, 218},        // one level darker is clamped back
        {5, 0, 1, 15},             // unlit: code + 10
        {205, 0, 1, 215},
        {300, 0, 0, 44},           // direct palette index
        {248, 0, 0, 1},            // black
        {230, 0, 0, 31},           // the level-0 row
        {210, 0, 0, 11},
        // A file normal of any length: the intensity is limited to the table.
        {5, 100000, 0, 15},
        {5, -100000, 0, 205},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourCodeToIndex(c.code, c.intensity, c.unlit), c.index)
            << "code " << c.code << " intensity " << c.intensity;
}

TEST_F(PaletteTest, ShadeTableCoversIndex639)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    EXPECT_EQ(g_ShadeTable[0], 10 + 19 * 10);
    EXPECT_EQ(g_ShadeTable[320], 10 + 19 * 6);
    EXPECT_EQ(g_ShadeTable[639], 10);
    EXPECT_EQ(ShadeForIntensity(319), g_ShadeTable[639]);
    // Distance shading never gets lighter than its minimum level.
    BuildDepthShadeTable(256, 4);
    EXPECT_EQ(g_ShadeTable[639], 10 + 19 * 4);
    EXPECT_EQ(g_ShadeTable[0], 10 + 19 * 10);
    BuildDepthShadeTable(256, 25);
    EXPECT_EQ(g_ShadeTable[639], 10 + 19 * 10);
    EXPECT_EQ(g_ShadeClamp[218], 218);
    EXPECT_EQ(g_ShadeClamp[219], 200);
    EXPECT_EQ(g_ShadeClamp[237], 218);
    EXPECT_EQ(g_ShadeClamp[511], ((511 - 10) % 19) + 200);
}

TEST_F(PaletteTest, ContrastSetsTheLevelSpread)
{
    CreateSurfacePalette(1.0f, 128, 1.0);
    for (int b = 0; b < 19; ++b) {
        EXPECT_EQ(g_PaletteEntries[10 + b].peRed, g_PaletteEntries[200 + b].peRed) << b;
        EXPECT_EQ(g_PaletteEntries[10 + b].peGreen, g_PaletteEntries[200 + b].peGreen) << b;
        EXPECT_EQ(g_PaletteEntries[10 + b].peBlue, g_PaletteEntries[200 + b].peBlue) << b;
    }
    // Contrast 32 darkens the higher levels: white at level 10 is
    // 255 x (1 - 0.75 x 10 / 11).
    CreateSurfacePalette(1.0f, 32, 1.0);
    EXPECT_EQ(g_PaletteEntries[11].peRed, 255);
    EXPECT_EQ(g_PaletteEntries[10 + 190 + 1].peRed, 81);
    EXPECT_GT(g_PaletteEntries[10 + 19 * 5 + 1].peRed, g_PaletteEntries[10 + 19 * 6 + 1].peRed);
    // Fixed rows: 0.862 of the base, the exact base colours, black, the
    // special colour and the pale ramp.
    EXPECT_EQ(g_PaletteEntries[219 + 2].peRed, static_cast<int>(230 * 0.862));
    EXPECT_EQ(g_PaletteEntries[238 + 4].peBlue, 239);
    EXPECT_EQ(g_PaletteEntries[1].peRed + g_PaletteEntries[1].peGreen + g_PaletteEntries[1].peBlue, 0);
    EXPECT_EQ(g_PaletteEntries[247].peRed, 208);
    EXPECT_EQ(g_PaletteEntries[253].peRed, 212);
    // Brightness scales the shaded rows and saturates at 255.
    CreateSurfacePalette(2.0f, 32, 1.0);
    EXPECT_EQ(g_PaletteEntries[10 + 2].peRed, 255);
    EXPECT_EQ(g_PaletteEntries[10 + 2].peGreen, 54);
}

TEST_F(PaletteTest, LightLevelMovesColoursTowardGrey)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    const PALETTEENTRY red = g_PaletteEntries[10 + 2];
    EXPECT_EQ(red.peRed, 230);
    EXPECT_EQ(red.peGreen, 27);
    EXPECT_EQ(g_PaletteLightLevel, 1.0);

    CreateSurfacePalette(1.0f, 32, 0.0);
    EXPECT_EQ(g_PaletteLightLevel, 0.0);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = g_PaletteEntries[i];
        EXPECT_EQ(e.peRed, e.peGreen) << i;
        EXPECT_EQ(e.peGreen, e.peBlue) << i;
    }
    EXPECT_EQ(g_PaletteEntries[10 + 2].peRed, (230 + 27 + 10) / 3);

    CreateSurfacePalette(1.0f, 32, 0.5);
    const PALETTEENTRY half = g_PaletteEntries[10 + 2];
    EXPECT_EQ(half.peRed, static_cast<int>((230 - 89.0f) * 0.5f + 89.0f));
    EXPECT_GT(half.peGreen, 27);
}

} // namespace
