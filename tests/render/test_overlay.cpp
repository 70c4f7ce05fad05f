// Overlay primitives: dots through the shade row, circles clipped and
// respecting coverage, rectangles filling only free pixels and recording
// nothing, and the projection of far points.
#include <gtest/gtest.h>

#include <vector>

#include "core/fixed.h"
#include "memory_surface.h"
#include "render/overlay.h"
#include "render/palette.h"

namespace {

constexpr int kBackground = 4;

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override { CreateSurfacePalette(1.0f, 32, 1.0); }
    static void Paint(MemorySurface& s)
    {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.Set(x, y, kBackground);
    }
};

TEST_F(OverlayTest, DotColours)
{
    MemorySurface s(20, 20, false);
    s->DrawDot(5, 5, 2, 5);
    s->DrawDot(14, 14, 2, 230);
    EXPECT_EQ(g_ShadeTable[448] + 5, s.At(5, 5));
    EXPECT_EQ(240, s.At(14, 14));
}

TEST_F(OverlayTest, CircleOutlineAndClipping)
{
    MemorySurface s(40, 30, false);
    Paint(s);
    s->DrawCircle(-20, 15, 10, 2); // wholly left of the surface
    s->DrawCircle(15, 60, 10, 2);  // wholly above
    EXPECT_EQ(std::vector<uint8_t>(1200, kBackground), s.Pixels());
    s->DrawCircle(20, 15, 8, 2);
    EXPECT_EQ(12, s.At(28, 15));
    EXPECT_EQ(12, s.At(20, 23));
    EXPECT_EQ(12, s.At(12, 15));
    EXPECT_EQ(kBackground, s.At(20, 15));
    // With coverage: covered points are left, free ones written and marked.
    MemorySurface c(40, 30, true);
    Paint(c);
    c->MarkSpan(15, 25, 30);
    c->DrawCircle(20, 15, 8, 2);
    EXPECT_EQ(kBackground, c.At(28, 15));
    EXPECT_EQ(12, c.At(12, 15));
    EXPECT_FALSE(c->IsPixelFree(15, 12));
    // Partly off the surface and huge: only points on it.
    MemorySurface h(30, 20, true);
    h->DrawCircle(0, 0, 25, 3);
    h->DrawCircle(15, 10, 2000000000, 3);
}

// A rectangle over a half-covered region fills only the free part and
// records nothing, so a later polygon may still draw over it.
TEST_F(OverlayTest, RectangleFillsFreePixelsOnly)
{
    MemorySurface s(40, 30, true);
    Paint(s);
    for (int y = 0; y < 30; ++y)
        s->MarkSpan(y, 0, 19);
    s->FillRect(10, 5, 30, 12, 6);
    EXPECT_EQ(kBackground, s.At(15, 8));
    EXPECT_EQ(16, s.At(25, 8));
    EXPECT_EQ(kBackground, s.At(25, 13));
    EXPECT_TRUE(s->IsPixelFree(8, 25));
    MemorySurface off(40, 30, false);
    Paint(off);
    off->FillRect(-10, -10, 100, 100, 6);
    EXPECT_EQ(16, off.At(0, 0));
    EXPECT_EQ(16, off.At(38, 29));
    EXPECT_EQ(kBackground, off.At(39, 29)); // up to, not including, the last column
}

TEST_F(OverlayTest, ProjectPointSafeHalvesFarPoints)
{
    const int saved = g_FocalLength;
    g_FocalLength = 100;
    POINT p;
    ProjectPointSafe(p, 1000, -500, 2000);
    EXPECT_EQ(50, p.x);
    EXPECT_EQ(-25, p.y);
    // Halved 16 times together: the truncations keep the ratio within a
    // pixel.
    ProjectPointSafe(p, 2000000000, 1000000000, 2000000000);
    EXPECT_EQ(100, p.x);
    EXPECT_NEAR(50, p.y, 1);
    ProjectPointSafe(p, INT32_MIN, INT32_MIN, INT32_MIN);
    EXPECT_EQ(100, p.x);
    ProjectPointSafe(p, 5, 5, 0);
    EXPECT_EQ(500, p.x);
    g_FocalLength = saved;
}

} // namespace
