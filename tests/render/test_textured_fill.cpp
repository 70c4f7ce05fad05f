// The integer textured span fillers on small exact-size surfaces: the
// texture plane of a face-on quad mapped exactly, a receding quad within one
// texel of the true perspective mapping and exact at the piece ends, the
// texel rules, transparent texels, the two solves, and zero determinants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/fixed.h"
#include "memory_surface.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/palette.h"
#include "render/quality.h"

namespace {

constexpr int kW = 16; // texture columns
constexpr int kH = 8;  // texture rows
constexpr int kBackground = 250; // no texel of the coded texture gives it

// Texel (row, column) = row x 16 + column: every texel below 209, so the
// bright rule writes it + 10 and the pixel tells which texel it shows.
std::vector<uint8_t> CodedTexture()
{
    std::vector<uint8_t> t(kW * kH);
    for (int r = 0; r < kH; ++r)
        for (int c = 0; c < kW; ++c)
            t[r * kW + c] = static_cast<uint8_t>(r * kW + c);
    return t;
}

struct Quad {
    VectorQ15 plane[3]; // P0, P1, P2 relative to the position
    INT x, y, z;        // the position in view space
};

// The pixel's ray against the plane in doubles: (row, column) of the texel
// of the exact mapping, wrapped into the texture.
std::pair<int, int> ReferenceTexel(const Quad& q, const CPaintSurface* s, int x, int r)
{
    const double f = g_FocalLength, dx = x - s->centreX, dy = r - s->centreY;
    double p0[3] = {double(q.plane[0].x) + q.x, double(q.plane[0].y) + q.y, double(q.plane[0].z) + q.z};
    double e1[3] = {double(q.plane[1].x) - q.plane[0].x, double(q.plane[1].y) - q.plane[0].y,
                    double(q.plane[1].z) - q.plane[0].z};
    double e2[3] = {double(q.plane[2].x) - q.plane[0].x, double(q.plane[2].y) - q.plane[0].y,
                    double(q.plane[2].z) - q.plane[0].z};
    const double a1 = dx * e1[2] - f * e1[0], a2 = dx * e2[2] - f * e2[0], a0 = f * p0[0] - dx * p0[2];
    const double b1 = dy * e1[2] - f * e1[1], b2 = dy * e2[2] - f * e2[1], b0 = f * p0[1] - dy * p0[2];
    const double det = a1 * b2 - a2 * b1;
    const double sv = (a0 * b2 - a2 * b0) / det, tv = (a1 * b0 - b1 * a0) / det;
    const int row = ((int)std::floor(-kH * sv) % kH + kH) % kH;
    const int column = ((int)std::floor(kW * std::fabs(tv)) % kW + kW) % kW;
    return {row, column};
}

int CircularDistance(int a, int b, int n)
{
    const int d = std::abs(a - b) % n;
    return d < n - d ? d : n - d;
}

class TexturedFillTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        savedFocal = g_FocalLength;
        savedQuality = g_RenderQuality;
        savedFast = g_FastTexture;
        g_FocalLength = 256;
        g_TextureScale[0] = g_TextureScale[1] = 1;
    }
    void TearDown() override
    {
        g_FocalLength = savedFocal;
        g_RenderQuality = savedQuality;
        g_FastTexture = savedFast;
        g_TextureScale[0] = g_TextureScale[1] = 1;
    }

    // Records the quad's screen outline and fills it with the bright member.
    int Fill(MemorySurface& s, const Quad& q, const std::vector<uint8_t>& texels, bool bright = true,
             int shade = 0)
    {
        std::vector<std::pair<int, int>> outline;
        const VectorQ15 corners[4] = {
            q.plane[0], q.plane[1],
            {q.plane[1].x + q.plane[2].x - q.plane[0].x, q.plane[1].y + q.plane[2].y - q.plane[0].y,
             q.plane[1].z + q.plane[2].z - q.plane[0].z},
            q.plane[2]};
        for (const VectorQ15& c : corners) {
            const int64_t z = (int64_t)c.z + q.z;
            outline.emplace_back((int)(((int64_t)c.x + q.x) * g_FocalLength / z) + s->centreX,
                                 (int)(((int64_t)c.y + q.y) * g_FocalLength / z) + s->centreY);
        }
        s.Polygon(outline);
        MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
        if (bright)
            return s->FillTexturedBright(identity, q.plane, q.x, q.y, q.z, kW, kH, 0, 32, texels.data());
        return s->FillTextured(identity, q.plane, q.x, q.y, q.z, kW, kH, shade, 5, 32, texels.data());
    }

    static void Paint(MemorySurface& s, uint8_t v)
    {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.Set(x, y, v);
    }

    int savedFocal = 0, savedQuality = 0, savedFast = 0;
};

// Face on, at 128 times the focal length: 128 plane units to the pixel,
// each texel two pixels square (large enough for the fast solve's shifts). Columns run from the P0-P1 line
// toward P2; rows run backward along E1, row 0 at P1.
const Quad kFaceOn = {{{-2048, -1024, 0}, {-2048, 1024, 0}, {2048, -1024, 0}}, 0, 0, 32768};

TEST_F(TexturedFillTest, FaceOnQuadShowsEveryTexelExactly)
{
    const std::vector<uint8_t> texels = CodedTexture();
    for (int quality : {24, 5, 1, 500}) {
        SCOPED_TRACE(quality);
        for (int fast : {0, 1}) {
            SCOPED_TRACE(fast);
            g_RenderQuality = quality;
            g_FastTexture = fast;
            MemorySurface s(48, 32, false);
            Paint(s, kBackground);
            EXPECT_EQ(1, Fill(s, kFaceOn, texels));
            int painted = 0;
            for (int r = 0; r < s.height; ++r)
                for (int x = 0; x < s.width; ++x) {
                    if (s.At(x, r) == kBackground)
                        continue;
                    ++painted;
                    const int dx = x - s->centreX, dy = r - s->centreY;
                    // s = (dy + 8) / 16 along E1, t = (dx + 16) / 32 along E2.
                    const int row = (((-(dy + 8)) >> 1) % kH + kH) % kH;
                    const int column = ((dx + 16) >> 1) & (kW - 1);
                    ASSERT_EQ(row * kW + column + 10, s.At(x, r)) << "pixel " << x << ", " << r;
                }
            // 32 x 16 pixels, give or take the outline's own rows and columns.
            EXPECT_GE(painted, 30 * 15);
            EXPECT_LE(painted, 33 * 17);
        }
    }
}

// The lowest rows of the quad (next to P0) show the last texture row and the
// row at P1 shows row 0: the texture's row 0 is at the top of the face.
TEST_F(TexturedFillTest, TextureRowZeroLiesAtP1)
{
    const std::vector<uint8_t> texels = CodedTexture();
    MemorySurface s(48, 32, false);
    Paint(s, kBackground);
    Fill(s, kFaceOn, texels);
    const int x = s->centreX;
    EXPECT_EQ((kH - 1) * kW + 8 + 10, s.At(x, s->centreY - 7)); // just above P0
    EXPECT_EQ(0 * kW + 8 + 10, s.At(x, s->centreY + 7));        // just below P1
}

// A quad leaning away (its top farther than its bottom) and turned: every
// pixel within one texel of the exact perspective mapping, and the piece
// ends exactly on it (up to the solve's truncation).
TEST_F(TexturedFillTest, RecedingQuadFollowsThePerspectiveMapping)
{
    const std::vector<uint8_t> texels = CodedTexture();
    const Quad receding = {{{-2600, -1800, -600}, {-1400, 2000, 3800}, {2400, -1500, 200}}, 150, -80, 32768};
    for (int quality : {24, 7, 500}) {
        SCOPED_TRACE(quality);
        g_RenderQuality = quality;
        MemorySurface s(64, 48, false);
        Paint(s, kBackground);
        ASSERT_EQ(1, Fill(s, receding, texels));
        int painted = 0;
        for (int r = 0; r < s.height; ++r) {
            const CEdgePair e = s->edgeTable[r];
            if (e.right == kEdgeEmpty)
                continue;
            const int left = e.left > 0 ? e.left : 0;
            const int right = e.right < s.width - 1 ? e.right : s.width - 1;
            for (int x = left; x <= right && left < right; ++x) {
                const int v = s.At(x, r);
                ASSERT_NE(kBackground, v) << x << ", " << r << " row " << left << ".." << right;
                ++painted;
                const int row = (v - 10) / kW, column = (v - 10) % kW;
                const auto [rr, rc] = ReferenceTexel(receding, s.surface.get(), x, r);
                const bool end = x == right || (x - left) % quality == 0;
                const int tolerance = end ? 0 : 1;
                // At a piece end the solve is exact but truncated, which may
                // land just across a texel border from the doubles.
                EXPECT_LE(CircularDistance(row, rr, kH), tolerance + (end ? 1 : 0)) << x << ", " << r;
                EXPECT_LE(CircularDistance(column, rc, kW), tolerance + (end ? 1 : 0)) << x << ", " << r;
            }
        }
        EXPECT_GT(painted, 600);
    }
}

// The fast 32-bit solve and the precise one agree within a texel at a
// moderate depth; with kx = 2 the texture shows twice across E2.
TEST_F(TexturedFillTest, FastAndPreciseSolvesAgree)
{
    const std::vector<uint8_t> texels = CodedTexture();
    const Quad quad = {{{-2048, -1024, -300}, {-2048, 1024, 900}, {2048, -1024, 400}}, 0, 0, 32768};
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        g_TextureScale[0] = scale;
        MemorySurface precise(48, 32, false), fast(48, 32, false);
        Paint(precise, kBackground);
        Paint(fast, kBackground);
        g_FastTexture = 0;
        ASSERT_EQ(1, Fill(precise, quad, texels));
        g_FastTexture = 1;
        ASSERT_EQ(1, Fill(fast, quad, texels));
        int compared = 0;
        for (int r = 0; r < 32; ++r)
            for (int x = 0; x < 48; ++x) {
                const int a = precise.At(x, r), b = fast.At(x, r);
                ASSERT_EQ(a == kBackground, b == kBackground);
                if (a == kBackground)
                    continue;
                ++compared;
                EXPECT_LE(CircularDistance((a - 10) / kW, (b - 10) / kW, kH), 1) << x << ", " << r;
                EXPECT_LE(CircularDistance((a - 10) % kW, (b - 10) % kW, kW), 1) << x << ", " << r;
            }
        EXPECT_GT(compared, 300);
        // Along one row the columns pass 0 once per texture width.
        // (The outline's first and last pixels may lie just beyond the
        // plane's edges and are left out.)
        const int r = 16;
        std::vector<int> columns;
        for (int x = 0; x < 48; ++x)
            if (precise.At(x, r) != kBackground)
                columns.push_back((precise.At(x, r) - 10) % kW);
        ASSERT_GT(columns.size(), 10u);
        int wraps = 0, previous = -1;
        for (size_t i = 2; i + 2 < columns.size(); ++i) {
            const int column = columns[i];
            if (previous >= 0 && column < previous)
                ++wraps;
            previous = column;
        }
        EXPECT_EQ(scale - 1, wraps);
    }
}

// Texel rules of the shaded member: below 209 through the shade clamp with
// the part's shade, 209 and above (248 included) as they are, 247 not
// written; the row is covered whole, transparent pixels included.
TEST_F(TexturedFillTest, TexelRulesAndTransparentTexels)
{
    std::vector<uint8_t> texels(kW * kH, 230);
    for (int c = 0; c < kW; ++c) {
        texels[0 * kW + c] = 247;
        texels[1 * kW + c] = 248;
        texels[2 * kW + c] = 40;
    }
    const int shade = ShadeForIntensity(-120);
    MemorySurface s(48, 32, true);
    Paint(s, kBackground);
    ASSERT_EQ(1, Fill(s, kFaceOn, texels, false, shade));
    // Texture row 0 lies just below P1 (one pixel row there), each further
    // texture row two pixel rows below it.
    const int x = s->centreX;
    EXPECT_EQ(kBackground, s.At(x, s->centreY + 7));
    EXPECT_EQ(248, s.At(x, s->centreY + 6));
    EXPECT_EQ(248, s.At(x, s->centreY + 5));
    EXPECT_EQ(ShadeIndex(shade, 40), s.At(x, s->centreY + 4));
    EXPECT_EQ(ShadeIndex(shade, 40), s.At(x, s->centreY + 3));
    EXPECT_EQ(230, s.At(x, s->centreY));
    // The transparent row is still recorded as covered: nothing drawn later
    // shows through it.
    EXPECT_FALSE(s->IsPixelFree(s->centreY + 7, x));
}

// A row is painted only into its uncovered gaps; a gap of one pixel stays
// as it was but is covered with the rest of the row.
TEST_F(TexturedFillTest, GapsAndOnePixelGaps)
{
    const std::vector<uint8_t> texels = CodedTexture();
    MemorySurface s(48, 32, true);
    Paint(s, kBackground);
    const int r = s->centreY;
    s->MarkSpan(r, 10, 19);
    s->MarkSpan(r, 21, 29);
    Fill(s, kFaceOn, texels);
    for (int x = 10; x <= 19; ++x)
        EXPECT_EQ(kBackground, s.At(x, r));
    EXPECT_EQ(kBackground, s.At(20, r)); // the one-pixel gap
    EXPECT_FALSE(s->IsPixelFree(r, 20));
    EXPECT_NE(kBackground, s.At(35, r));
}

// Seen edge-on the determinant is 0: the fill stops with 0 and that row is
// not recorded as covered. Without texels: a flat fill in the colour code.
TEST_F(TexturedFillTest, ZeroDeterminantAndMissingTexels)
{
    const std::vector<uint8_t> texels = CodedTexture();
    // A horizontal plane: the rays of the centre row run parallel to it.
    const Quad edgeOn = {{{-1024, -512, 0}, {-1024, -512, 1024}, {0, -512, 0}}, 0, 0, 16384};
    MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    for (int fast : {0, 1}) {
        g_FastTexture = fast;
        MemorySurface s(48, 32, true);
        Paint(s, kBackground);
        s.Polygon({{10, 8}, {30, 8}, {30, 24}, {10, 24}});
        EXPECT_EQ(0, s->FillTextured(identity, edgeOn.plane, 0, 0, 16384, kW, kH, 0, 5, 32, texels.data()));
        const int centre = s->centreY;
        EXPECT_NE(kBackground, s.At(20, centre - 3));
        EXPECT_FALSE(s->IsPixelFree(centre - 3, 20));
        EXPECT_TRUE(s->IsPixelFree(centre, 20));
        EXPECT_EQ(kBackground, s.At(20, centre + 3));
        EXPECT_TRUE(s->IsPixelFree(centre + 3, 20));
    }
    MemorySurface s(48, 32, false);
    Paint(s, kBackground);
    s.Polygon({{10, 8}, {30, 8}, {30, 20}, {10, 20}});
    EXPECT_EQ(1, s->FillTexturedSmooth(identity, kFaceOn.plane, 0, 0, 256, kW, kH, 0, 77, 32, nullptr));
    EXPECT_EQ(77, s.At(20, 12));
}

// The fast solve wraps in 32 bits as the setting asks; a determinant of -1
// under a numerator of INT_MIN wraps too instead of trapping. With f = 256
// and the plane through depth 0: a1 = 0, a2 = -1, b1 = b2 = 1 and
// a0 = b0 = -2^23, so D = -1 and the row numerator times 16 H ky (ky = 256)
// is INT_MIN: texel (0, 0) everywhere.
TEST_F(TexturedFillTest, FastSolveDividesIntMinByMinusOne)
{
    const std::vector<uint8_t> texels = CodedTexture();
    g_FastTexture = 1;
    g_TextureScale[1] = 256;
    MemorySurface s(48, 32, false);
    Paint(s, kBackground);
    const int cx = s->centreX, cy = s->centreY;
    s.Polygon({{cx, cy - 2}, {cx + 10, cy - 2}, {cx + 10, cy + 2}, {cx, cy + 2}});
    const int32_t p = -(1 << 23);
    const VectorQ15 plane[3] = {{p, p, -100}, {p, p - 1, -100}, {p + 1, p - 1, -100}};
    MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    s->FillTexturedBright(identity, plane, 0, 0, 100, kW, kH, 0, 32, texels.data());
    EXPECT_EQ(0 + 10, s.At(cx, cy));
    EXPECT_EQ(0 + 10, s.At(cx + 5, cy + 1));
}

// Wild planes and positions (wrapping products, divisions by -1) never trap
// and never write outside the surface.
TEST_F(TexturedFillTest, ExtremePlanesStayOnTheSurface)
{
    const std::vector<uint8_t> texels = CodedTexture();
    srand(7);
    auto wild = []() { return (int32_t)(((uint32_t)rand() << 17) ^ ((uint32_t)rand() << 2) ^ (uint32_t)rand()); };
    MemorySurface s(40, 30, true);
    MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    for (int i = 0; i < 300; ++i) {
        g_FastTexture = i & 1;
        g_RenderQuality = 1 + (i % 30);
        s->ClearSpans();
        s.Polygon({{-5, -3}, {45, 2}, {38, 34}, {2, 28}});
        VectorQ15 plane[3];
        for (VectorQ15& p : plane)
            p = {wild() >> (i % 24), wild() >> (i % 20), wild() >> (i % 16)};
        const int z = i % 3 == 0 ? wild() : 1 + (wild() & 0xFFFFF);
        s->FillTextured(identity, plane, wild() >> 8, wild() >> 8, z, kW, kH, 30, 5, 32, texels.data());
        s->FillTexturedSmooth(identity, plane, 1, 2, z, 3, 5, 30, 5, 32, texels.data());
    }
}

} // namespace

namespace {

// Billboards: texel (row, column) = (row x 64 + column) % 200, drawn + 10.
std::vector<uint8_t> BillboardTexture()
{
    std::vector<uint8_t> t(64 * 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            t[r * 64 + c] = static_cast<uint8_t>((r * 3 + c) % 200);
    return t;
}

class TexturedSquareTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    static void Paint(MemorySurface& s, uint8_t v)
    {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.Set(x, y, v);
    }
};

// At angle 0 the square's lowest row and leftmost column show texel (0, 0),
// its centre texel (31, 31); its last row is not painted.
TEST_F(TexturedSquareTest, TexelsOfAnUnturnedSquare)
{
    const std::vector<uint8_t> texels = BillboardTexture();
    MemorySurface s(80, 80, false);
    Paint(s, kBackground);
    s->DrawTexturedSquare(40, 40, 32, 0, 6, texels.data());
    int bottom = -1, top = -1, left = 80;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (s.At(x, y) != kBackground) {
                if (bottom < 0)
                    bottom = y;
                top = y;
                left = x < left ? x : left;
            }
    ASSERT_GE(bottom, 0);
    EXPECT_EQ(0 + 10, s.At(left, bottom));
    EXPECT_EQ((31 * 3 + 31) % 200 + 10, s.At(40, 40));
    EXPECT_EQ(s->polygonBottom - 1, top);
    // A quarter turn turns the texture with the square: the texel rows now
    // run along the picture's columns.
    MemorySurface q(80, 80, false);
    Paint(q, kBackground);
    q->DrawTexturedSquare(40, 40, 32, 64, 6, texels.data());
    EXPECT_EQ((31 * 3 + 31) % 200 + 10, q.At(40, 40));
    const int alongRow = s.At(50, 40) - s.At(40, 40), alongColumnTurned = q.At(40, 50) - q.At(40, 40);
    EXPECT_NE(0, alongRow);
    EXPECT_EQ(alongRow, alongColumnTurned < 0 ? -alongColumnTurned : alongColumnTurned);
    // Half side 0 or no texels: nothing, and the edge table untouched.
    MemorySurface none(20, 20, false);
    Paint(none, kBackground);
    none->DrawTexturedSquare(10, 10, 0, 0, 6, texels.data());
    none->DrawTexturedSquare(10, 10, 5, 0, 6, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(400, kBackground), none.Pixels());
}

// A transparent texel leaves its pixel and keeps it and the pixel left of
// it out of the row's coverage, so a later object can draw there.
TEST_F(TexturedSquareTest, TransparentTexelsLeaveHoles)
{
    std::vector<uint8_t> texels(64 * 64, 30);
    for (int r = 0; r < 64; ++r)
        for (int c = 30; c < 34; ++c)
            texels[r * 64 + c] = 247;
    MemorySurface s(80, 80, true);
    Paint(s, kBackground);
    s->DrawTexturedSquare(40, 40, 32, 0, 6, texels.data());
    int holeStart = -1, holeEnd = -1;
    for (int x = 0; x < 80; ++x)
        if (s.At(x, 40) == kBackground && x > 20 && x < 60) {
            if (holeStart < 0)
                holeStart = x;
            holeEnd = x;
        }
    ASSERT_GT(holeStart, 0);
    EXPECT_EQ(40, s.At(holeStart - 1, 40));
    EXPECT_TRUE(s->IsPixelFree(40, holeStart - 1));
    EXPECT_TRUE(s->IsPixelFree(40, holeEnd));
    EXPECT_FALSE(s->IsPixelFree(40, holeStart - 5));
    EXPECT_FALSE(s->IsPixelFree(40, holeEnd + 3));
}

// Partly beyond the surface: rows wholly left of it are skipped, the rest
// painted at their own rows; nothing lands outside (exact-size surface).
TEST_F(TexturedSquareTest, ClippedSquares)
{
    const std::vector<uint8_t> texels = BillboardTexture();
    for (int angle : {0, 17, 64, 100, 200})
        for (int cx : {-40, -5, 3, 30, 58, 90})
            for (int half : {1, 9, 40, 5000, 1 << 30}) {
                MemorySurface s(61, 47, true);
                s->DrawTexturedSquare(cx, 20, half, angle, 6, texels.data());
                s->DrawTexturedSquare(cx, -half / 2, half, angle, 6, texels.data());
            }
    MemorySurface s(40, 40, false);
    Paint(s, kBackground);
    s->DrawTexturedSquare(-10, 20, 16, 0, 6, texels.data());
    EXPECT_NE(kBackground, s.At(2, 20));
    EXPECT_EQ(kBackground, s.At(10, 20));
}

} // namespace

namespace {

// A billboard is drawn only with a 64 x 64 texture.
TEST_F(TexturedSquareTest, BillboardNeedsA64By64Texture)
{
    std::vector<uint8_t> texels(128 * 128, 40);
    CMesh mesh;
    CMeshPart part = {};
    part.Init(5, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    part.m_nType = MESH_PART_BILLBOARD;
    part.m_pPixels = texels.data();
    for (int size : {64, 32, 128}) {
        SCOPED_TRACE(size);
        part.m_nWidth = part.m_nHeight = size;
        MemorySurface s(64, 64, false);
        Paint(s, kBackground);
        mesh.DrawTexturedFace(s.surface.get(), 32, 32, 10, 0, 6, &part);
        EXPECT_EQ(size == 64 ? 50 : kBackground, s.At(32, 32));
    }
    part.m_pPixels = nullptr;
}

} // namespace
