// PNG files: indexed and RGB pictures written and read back as they were.
#include <gtest/gtest.h>

#include "platform/png.h"
#include "tests/support/tempdir.h"

namespace {

// Writes small pictures into a temporary folder and reads them back, expecting the same size,
// indices, palette and colours. An indexed file can also be read as RGB, but an RGB file is
// refused by the indexed reader. Bad input or paths make the calls return false.
TEST(GdiPng, IndexedRoundTripKeepsIndicesAndColours) {
    TempDir dir;
    std::vector<uint8_t> idx(7 * 3);
    std::vector<uint32_t> pal(256);
    // Falls from 255 to 35 over the 21 pixels, so high indices and distinct values are covered.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint8_t(255 - i * 11);
    for (uint32_t i = 0; i < 256; ++i) pal[i] = (i << 16) | ((255 - i) << 8) | (i * 7 & 0xFF);
    pal[10] = pal[11];   // equal colours keep their own indices
    ASSERT_TRUE(plat::WritePngIndexed(dir.File("a.png"), 7, 3, idx.data(), pal.data()));
    int w = 0, h = 0;
    std::vector<uint8_t> gi;
    std::vector<uint32_t> gp;
    ASSERT_TRUE(plat::ReadPngIndexed(dir.File("a.png"), &w, &h, &gi, &gp));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(gi, idx);
    EXPECT_EQ(gp, pal);
    // The same file read as RGB shows the colours.
    std::vector<uint32_t> rgb;
    ASSERT_TRUE(plat::ReadPngRgb(dir.File("a.png"), &w, &h, &rgb));
    for (size_t i = 0; i < idx.size(); ++i) EXPECT_EQ(rgb[i], pal[idx[i]]);
}

TEST(GdiPng, RgbRoundTripAndFailures) {
    TempDir dir;
    std::vector<uint32_t> px = {0x000000, 0xFFFFFF, 0x123456, 0xABCDEF, 0x010203, 0xFF0000};
    ASSERT_TRUE(plat::WritePngRgb(dir.File("b.png"), 3, 2, px.data()));
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(plat::ReadPngRgb(dir.File("b.png"), &w, &h, &back));
    EXPECT_EQ(back, px);
    std::vector<uint8_t> idx;
    std::vector<uint32_t> pal;
    EXPECT_FALSE(plat::ReadPngIndexed(dir.File("b.png"), &w, &h, &idx, &pal));   // not a palette image
    EXPECT_FALSE(plat::ReadPngRgb(dir.File("missing.png"), &w, &h, &back));
    // The signature is right and only what follows is broken, so checking the first 8 bytes is not
    // enough to refuse it.
    dir.Write("bad.png", "\x89PNG\r\n\x1a\n garbage that is no PNG");
    EXPECT_FALSE(plat::ReadPngRgb(dir.File("bad.png"), &w, &h, &back));
    // A width of 0 is refused, and so is a path whose folder does not exist.
    EXPECT_FALSE(plat::WritePngRgb(dir.File("c.png"), 0, 2, px.data()));
    EXPECT_FALSE(plat::WritePngRgb(dir.File("no/such/folder/c.png"), 3, 2, px.data()));
}

}  // namespace
