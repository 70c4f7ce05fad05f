// The sphere rasteriser: discs of several radii and members, clipping block
// by block on exact-size surfaces, unshaded and shaded texels, the largest
// radii (the offset table holds 2 x 1024 + 1 entries), and the arc-cosine
// lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/fixed.h"
#include "memory_surface.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/palette.h"
#include "render/sphere.h"

namespace {

constexpr int kBackground = 3;

typedef void (*SphereMember)(CPaintSurface*, int, int, int, int, int, int, int, int, int, int,
                             const uint8_t*);

struct Member {
    SphereMember draw;
    int bw, bh;
};

const Member kMembers[] = {{DrawSphere1, 1, 1}, {DrawSphere2, 2, 1}, {DrawSphere3, 2, 2},
                           {DrawSphere4, 4, 2}, {DrawSphere5, 4, 4}, {DrawSphere6, 8, 4}};

// A latitude and longitude map of (256 >> d) x (128 >> d) texels, all t.
std::vector<uint8_t> Map(int d, uint8_t t)
{
    return std::vector<uint8_t>((256 >> d) * (128 >> d), t);
}

class SphereTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        g_LightVector[0] = 0;
        g_LightVector[1] = 0;
        g_LightVector[2] = 127;
    }
    static void Paint(MemorySurface& s)
    {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.Set(x, y, kBackground);
    }
};

// Each member paints a disc of its radius around the centre plus offset,
// in whole blocks; nothing outside the radius and nothing on the last row
// or column.
TEST_F(SphereTest, MembersPaintDiscsOfTheirRadius)
{
    const std::vector<uint8_t> texture = Map(1, 230);
    const int radii[] = {6, 30, 45, 70, 100, 140};
    for (int m = 0; m < 6; ++m) {
        const Member& member = kMembers[m];
        const int radius = radii[m];
        SCOPED_TRACE(radius);
        MemorySurface s(320, 300, false);
        Paint(s);
        member.draw(s.surface.get(), 0, 127, 0, 127, 0, 0, radius, 5, -3, 1, texture.data());
        const int cx = s->centreX + 5, cy = s->centreY - 3;
        int painted = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (s.At(x, y) == kBackground)
                    continue;
                ++painted;
                ASSERT_EQ(230 - 199, s.At(x, y)); // texels of 209 and above: t - 199
                const double dx = x - cx, dy = y - cy;
                ASSERT_LE(std::sqrt(dx * dx + dy * dy), radius + member.bw + member.bh) << x << ", " << y;
            }
        const double area = M_PI * radius * radius;
        EXPECT_GT(painted, area * 0.85);
        EXPECT_LT(painted, area * 1.15);
    }
    MemorySurface s(40, 40, false);
    Paint(s);
    DrawSphere1(s.surface.get(), 0, 127, 0, 127, 0, 0, 0, 0, 0, 1, texture.data());
    DrawSphere1(s.surface.get(), 0, 127, 0, 127, 0, 0, 1025, 0, 0, 1, texture.data());
    DrawSphere1(s.surface.get(), 0, 127, 0, 127, 0, 0, 10, 0, 0, 1, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(40 * 40, kBackground), s.Pixels());
}

// Shaded texels take the light's shade row: the side facing the light is
// brighter than the far side, every painted pixel on one of the texel's
// shade rows.
TEST_F(SphereTest, ShadedTexelsFollowTheLight)
{
    const uint8_t base = 4; // a colour code below 209
    const std::vector<uint8_t> texture = Map(2, base);
    g_LightVector[0] = -127;
    g_LightVector[2] = 0;
    MemorySurface s(100, 100, false);
    Paint(s);
    DrawSphere1(s.surface.get(), 0, 127, 0, 127, 0, 0, 30, 0, 0, 2, texture.data());
    const int y = s->centreY;
    // The light travels toward -x: the right side faces it.
    const int lit = s.At(s->centreX + 20, y), dark = s.At(s->centreX - 20, y);
    for (int v : {lit, dark})
        EXPECT_EQ(base, (v - 10) % kBaseColours) << v;
    // The level-0 row is the brightest: a lower index means more light.
    EXPECT_LT(lit, dark);
}

// A sphere partly off the surface is clipped block by block; a huge radius
// (up to the largest accepted, 1024) and far offsets stay on the surface
// and inside the tables.
TEST_F(SphereTest, ClippedAndHugeSpheresStayOnTheSurface)
{
    const std::vector<uint8_t> texture = Map(0, 60);
    for (const Member& member : kMembers)
        for (int radius : {37, 512, 513, 1000, 1024})
            for (int offset : {-150, -20, 0, 33, 140, 5000}) {
                MemorySurface s(61, 47, false);
                Paint(s);
                member.draw(s.surface.get(), 30, 90, -40, 100, 10, 60, radius, offset, -offset / 2, 0,
                            texture.data());
                for (int x = 0; x < 61; ++x)
                    ASSERT_EQ(kBackground, s.At(x, 46));
                for (int y = 0; y < 47; ++y)
                    ASSERT_EQ(kBackground, s.At(60, y));
            }
}

// Spheres neither consult nor mark the coverage lists.
TEST_F(SphereTest, CoverageIsIgnored)
{
    const std::vector<uint8_t> texture = Map(3, 220);
    MemorySurface s(50, 50, true);
    Paint(s);
    for (int y = 0; y < 50; ++y)
        s->MarkSpan(y, 0, 48);
    DrawSphere2(s.surface.get(), 0, 127, 0, 127, 0, 0, 10, 0, 0, 3, texture.data());
    EXPECT_EQ(220 - 199, s.At(s->centreX, s->centreY));
    MemorySurface free(50, 50, true);
    DrawSphere2(free.surface.get(), 0, 127, 0, 127, 0, 0, 10, 0, 0, 3, texture.data());
    EXPECT_TRUE(free->IsPixelFree(free->centreY, free->centreX));
}

// The flat form is a plain disc of the part's colour.
TEST_F(SphereTest, FlatSphereIsADot)
{
    MemorySurface a(40, 40, true), b(40, 40, true);
    DrawFlatSphere(a.surface.get(), 1, 2, 3, 4, 5, 6, 8, 3, -2, 230);
    b->DrawDot(b->centreX + 3, b->centreY - 2, 8, 230);
    EXPECT_EQ(a.Pixels(), b.Pixels());
    EXPECT_EQ(240, a.At(a->centreX + 3, a->centreY - 2));
}

TEST_F(SphereTest, AcosLookupLimits)
{
    EXPECT_EQ(g_AcosTable[0], AcosLookup(0));
    EXPECT_EQ(652, AcosLookup(32767));
    EXPECT_EQ(652, AcosLookup(32512));
    EXPECT_EQ(15731, AcosLookup(-32767));
    EXPECT_EQ(15731, AcosLookup(-32512));
    EXPECT_EQ(15731, AcosLookup(INT32_MIN));
    EXPECT_EQ(652, AcosLookup(INT32_MAX));
    EXPECT_NEAR(8192, AcosLookup(1), 70);
}

} // namespace

namespace {

// A sphere part is drawn only with a texture of the size its width implies
// (w x w / 2 for w of 32, 64, 128 or 256); any other texture skips it.
TEST_F(SphereTest, SpherePartNeedsAMapOfItsOwnWidth)
{
    const int savedFocal = g_FocalLength;
    g_FocalLength = 64;
    g_SavedRenderMode = 2;
    std::vector<uint8_t> texels(256 * 128, 230);
    CMesh mesh;
    CMeshPart part = {};
    part.Init(5, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    CMeshVertex v[3] = {{0, 100, 0}, {0, 0, 0}, {100, 0, 0}};
    part.SetVertices(v, 3);
    part.m_nType = MESH_PART_SPHERE;
    part.m_nHeight = 200; // radius: 200 x 64 / 640 = 20 pixels
    part.m_pPixels = texels.data();
    MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    for (int width : {32, 64, 128, 256, 100, 48, 512}) {
        SCOPED_TRACE(width);
        part.m_nWidth = width;
        MemorySurface s(64, 64, false);
        Paint(s);
        mesh.DrawSpherePart(s.surface.get(), &part, identity, 0, 0, 640, part.m_pPixels);
        const bool fits = width == 32 || width == 64 || width == 128 || width == 256;
        EXPECT_EQ(fits ? 230 - 199 : kBackground, s.At(s->centreX, s->centreY));
    }
    part.m_pPixels = nullptr;
    g_FocalLength = savedFocal;
}

} // namespace
