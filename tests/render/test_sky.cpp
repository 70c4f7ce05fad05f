// The sky and ground painters: the horizon band at pitch 0, steep pitch and
// bank, rows whose edge lies exactly on the band's limits on an exact-size
// surface, coverage, and the simple painter's split.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/fixed.h"
#include "memory_surface.h"
#include "render/sky.h"

namespace {

constexpr int kSky = 247;
constexpr int kGround = 200; // outside the coded band's values

// Band texel (row, column) = row + 64 x (column & 1): written + 10, so a
// pixel tells its band row and the parity of its column.
std::vector<uint8_t> CodedBand()
{
    std::vector<uint8_t> band(kSkyBandSize);
    for (int r = 0; r < kSkyBandRows; ++r)
        for (int c = 0; c < kSkyBandColumns; ++c)
            band[r * kSkyBandColumns + c] = static_cast<uint8_t>(r + 64 * (c & 1));
    return band;
}

bool IsBand(int v)
{
    return v >= 10 && v < 10 + 128;
}

// A camera turned by pitch (up) and bank, as Q15 view-to-world rows.
std::vector<int32_t> Camera(double pitch, double bank, double heading = 0.0)
{
    const double cp = std::cos(pitch), sp = std::sin(pitch), cb = std::cos(bank), sb = std::sin(bank);
    const double ch = std::cos(heading), sh = std::sin(heading);
    // view -> bank about z -> pitch about x -> heading about y.
    const double b[9] = {cb, -sb, 0, sb, cb, 0, 0, 0, 1};
    const double p[9] = {1, 0, 0, 0, cp, sp, 0, -sp, cp};
    const double h[9] = {ch, 0, sh, 0, 1, 0, -sh, 0, ch};
    auto mul = [](const double* x, const double* y, double* out) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[3 * r + c] = x[3 * r] * y[c] + x[3 * r + 1] * y[3 + c] + x[3 * r + 2] * y[6 + c];
    };
    double pb[9], m[9];
    mul(p, b, pb);
    mul(h, pb, m);
    std::vector<int32_t> out(9);
    for (int i = 0; i < 9; ++i)
        out[i] = (int32_t)std::lround(m[i] * 32767.0);
    return out;
}

class SkyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        saved = g_FocalLength;
        g_FocalLength = 88;
    }
    void TearDown() override { g_FocalLength = saved; }
    int saved = 0;
};

// Level flight: the lowest rows are ground, the highest sky, the rows
// between show the band's rows in order, one band row per picture row
// (both ends of a row have the same elevation), 16 columns repeating.
TEST_F(SkyTest, HorizonBandAtPitchZero)
{
    const std::vector<uint8_t> band = CodedBand();
    const std::vector<int32_t> camera = Camera(0, 0);
    MemorySurface s(176, 180, false);
    s->FillSky(camera.data(), band.data(), kSky, kGround);
    for (int x = 0; x < 175; ++x) {
        EXPECT_EQ(kGround, s.At(x, 0));
        EXPECT_EQ(kSky, s.At(x, 179));
    }
    int previous = -1, bandRows = 0;
    for (int y = 0; y < 180; ++y) {
        const int v = s.At(88, y);
        if (!IsBand(v))
            continue;
        ++bandRows;
        std::set<int> rows;
        for (int x = 1; x < 175; ++x) {
            ASSERT_TRUE(IsBand(s.At(x, y))) << x << ", " << y;
            rows.insert((s.At(x, y) - 10) & 63);
        }
        EXPECT_EQ(1u, rows.size()) << y;
        EXPECT_GE(*rows.begin(), previous);
        previous = *rows.begin();
    }
    // About 1022 elevation units of band at 88 pixels of focal length.
    EXPECT_GT(bandRows, 10);
    EXPECT_LT(bandRows, 40);
    // The horizon (band row 47, elevation 0) sits near the middle row.
    for (int y = 0; y < 180; ++y)
        if (IsBand(s.At(88, y)) && ((s.At(88, y) - 10) & 63) == 47) {
            EXPECT_NEAR(90, y, 3);
            break;
        }
}

// Nose up steeply: all sky; nose down: all ground. Banked a quarter turn
// the horizon stands upright: one side ground, the other sky, in every row.
TEST_F(SkyTest, SteepPitchAndBank)
{
    const std::vector<uint8_t> band = CodedBand();
    for (double pitch : {1.2, -1.2}) {
        MemorySurface s(64, 48, false);
        const std::vector<int32_t> camera = Camera(pitch, 0.3, 0.7);
        s->FillSky(camera.data(), band.data(), kSky, kGround);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(pitch > 0 ? kSky : kGround, s.At(x, y)) << x << ", " << y;
    }
    MemorySurface s(64, 48, false);
    const std::vector<int32_t> camera = Camera(0, M_PI / 2);
    s->FillSky(camera.data(), band.data(), kSky, kGround);
    const int left = s.At(0, 0), right = s.At(63, 0);
    EXPECT_TRUE((left == kSky && right == kGround) || (left == kGround && right == kSky));
    for (int y = 0; y < 48; ++y) {
        EXPECT_EQ(left, s.At(0, y)) << y;
        EXPECT_EQ(right, s.At(63, y)) << y;
        bool sawBand = false;
        for (int x = 0; x < 64; ++x)
            sawBand = sawBand || IsBand(s.At(x, y));
        EXPECT_TRUE(sawBand) << y;
    }
}

// A row whose other edge lies outside while one edge is exactly -767 or
// exactly 255 belongs to the band; its crossing falls on column W and is
// held to the last column, on the surface's last row of an exact-size
// buffer (the sanitizers watch the byte after it).
TEST_F(SkyTest, EdgeExactlyOnTheBandLimitsStaysInTheRow)
{
    const std::vector<uint8_t> band = CodedBand();
    struct Case {
        int32_t l, r;
        int plainColour; // the part outside the band
    };
    const Case cases[] = {{-800, -767, kGround}, {300, 255, kSky}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l);
        MemorySurface s(52, 9, false);
        const int last = 8;
        FillSkyRow(s.surface.get(), last, c.l, 0, c.r, 160, band.data(), kSky, kGround);
        EXPECT_EQ((c.r + 767) >> 4, (s.At(51, last) - 10) & 63);
        for (int x = 0; x < 51; ++x)
            EXPECT_EQ(c.plainColour, s.At(x, last)) << x;
    }
    // The left edge exactly on a limit and the right one beyond it: the
    // band shrinks to column 0 and the row takes the plain colour.
    for (const Case& c : {Case{-767, -800, kGround}, Case{255, 300, kSky}}) {
        MemorySurface s(52, 9, false);
        FillSkyRow(s.surface.get(), 8, c.l, 0, c.r, 160, band.data(), kSky, kGround);
        for (int x = 0; x < 52; ++x)
            EXPECT_EQ(c.plainColour, s.At(x, 8)) << x;
    }
    // Both edges outside on one side: one plain colour; exactly on the
    // limits: one band row.
    MemorySurface s(52, 9, false);
    FillSkyRow(s.surface.get(), 0, -900, 0, -768, 0, band.data(), kSky, kGround);
    FillSkyRow(s.surface.get(), 1, 256, 0, 400, 0, band.data(), kSky, kGround);
    FillSkyRow(s.surface.get(), 2, 255, 0, 255, 0, band.data(), kSky, kGround);
    FillSkyRow(s.surface.get(), 3, -767, 0, -767, 0, band.data(), kSky, kGround);
    for (int x = 0; x < 52; ++x) {
        EXPECT_EQ(kGround, s.At(x, 0));
        EXPECT_EQ(kSky, s.At(x, 1));
        EXPECT_EQ(63, (s.At(x, 2) - 10) & 63);
        EXPECT_EQ(0, (s.At(x, 3) - 10) & 63);
    }
}

// With coverage lists the painters write only the free pixels (the one
// just left of a covered interval included) and record nothing.
TEST_F(SkyTest, CoveredPixelsKeepTheirValues)
{
    const std::vector<uint8_t> band = CodedBand();
    MemorySurface s(40, 30, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            s.Set(x, y, 1);
    for (int y = 0; y < 30; ++y)
        s->MarkSpan(y, 10, 19);
    const std::vector<int32_t> camera = Camera(0.05, 0.2);
    s->FillSky(camera.data(), band.data(), kSky, kGround);
    for (int y = 0; y < 30; ++y) {
        for (int x = 10; x <= 19; ++x)
            ASSERT_EQ(1, s.At(x, y));
        EXPECT_NE(1, s.At(9, y));
        EXPECT_NE(1, s.At(20, y));
        EXPECT_TRUE(s->IsPixelFree(y, 25));
    }
    s->suppress = 1;
    s->ClearSpans();
    s->FillSky(camera.data(), band.data(), 33, 33);
    EXPECT_NE(33 + 0, s.At(12, 12));
}

// The simple painter splits each row at the horizon: L > 0 and R = 0 is
// all colour A, L = R = 0 all colour B; a level camera gives ground below
// the middle and sky above it.
TEST_F(SkyTest, SimplePainterSplitsAtTheHorizon)
{
    MemorySurface s(30, 6, false);
    FillSkySimpleRow(s.surface.get(), 0, 40, 0, kSky, kGround);
    FillSkySimpleRow(s.surface.get(), 1, 0, 0, kSky, kGround);
    FillSkySimpleRow(s.surface.get(), 2, -10, 20, kSky, kGround); // split at 10
    FillSkySimpleRow(s.surface.get(), 3, 20, -10, kSky, kGround); // split at 20
    for (int x = 0; x < 30; ++x) {
        EXPECT_EQ(kSky, s.At(x, 0));
        EXPECT_EQ(kGround, s.At(x, 1));
        EXPECT_EQ(x < 10 ? kGround : kSky, s.At(x, 2)) << x;
        EXPECT_EQ(x < 20 ? kSky : kGround, s.At(x, 3)) << x;
    }
    MemorySurface level(40, 31, false);
    const std::vector<int32_t> camera = Camera(0, 0);
    level->FillSkySimple(camera.data(), kSky, kGround);
    EXPECT_EQ(kGround, level.At(5, 0));
    EXPECT_EQ(kSky, level.At(5, 30));
    EXPECT_EQ(kGround, level.At(5, 14));
    EXPECT_EQ(kSky, level.At(5, 16));
}

} // namespace
