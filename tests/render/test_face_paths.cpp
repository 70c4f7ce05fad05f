// The face scanner's quick paths against the long forms they replace: the
// stepper's narrow divisions, the outline recorder against the pen moves and
// EdgeTo calls, the quick turn and projection against the 64-bit turn with
// its holds to 32 bits, and the whole scan of a part against both together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/fixed.h"
#include "render/clip.h"
#include "render/face_scan.h"
#include "render/face_turn.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/mesh_math.h"
#include "render/paint_edge_stepper.h"
#include "tests/render/memory_surface.h"

namespace {

// The stepper start in 128 bits throughout.
struct ReferenceStart {
    // The pixel at step k is origin plus k quotients plus c extra units; error tells how far the
    // next extra unit is. rem2 and remSteps2 are the doubled amounts that a step adds to the error
    // without and with an extra unit.
    int64_t value, error, quotient, unit, rem2, remSteps2;
    ReferenceStart(int64_t from, int64_t to, int64_t n, int direction, int64_t k)
    {
        // The widest case below, INT64_MIN / 2 to INT64_MAX / 2, spans exactly INT64_MAX, so this
        // difference still fits 64 bits.
        const int64_t d = to - from;
        const int64_t q = d / n;
        // The division truncates towards zero, so the remainder is taken from magnitudes and lies
        // in 0..n - 1 for either sign. From 5 to -9 in 4 steps: d = -14, q = -3, rem = 14 - 12 =
        // 2.
        const int64_t rem = (d < 0 ? -d : d) - (q < 0 ? -q : q) * n;
        const int64_t sign = d < 0 ? -1 : 1;
        rem2 = 2 * rem;
        remSteps2 = 2 * (rem - n);
        quotient = direction * q;
        unit = direction * sign;
        // A negative direction walks the same line from its far end, so the origin is to, while
        // quotient and unit change sign.
        const int64_t origin = direction > 0 ? from : to;
        // Adding n before dividing by 2n rounds rem * k / n to the nearest whole unit. The product
        // needs 128 bits: with n = 2^35 it can come near 2^71.
        const __int128 big = static_cast<__int128>(rem2) * k + n;
        const __int128 c = big / (2 * static_cast<__int128>(n));
        const __int128 moved = static_cast<__int128>(q < 0 ? -q : q) * k + c;
        // From 0 to 7 in 3 steps, q = 2 and rem2 = 2. At k = 2, c = (2 * 2 + 3) / 6 = 1 and moved
        // = 2 * 2 + 1 = 5, the rounding of 14 / 3.
        value = k == 0 ? origin : origin + static_cast<int64_t>(direction * sign * moved);
        // This is the error after k steps, ready for the step to k + 1. In the same example it is
        // 2 - 3 = -1 at k = 0, 2 * 2 - 3 - 0 = 1 at k = 1, so an extra unit is due, and 2 * 3 - 3
        // - 6 = -3 at k = 2.
        error = k == 0 ? rem2 - n
                       : static_cast<int64_t>(static_cast<__int128>(rem2) * (k + 1) - n -
                                              2 * static_cast<__int128>(n) * c);
    }
};

TEST(FacePaths, StepperStartsAsInWideArithmetic)
{
    struct Case {
        int64_t from, to, n;
    };
    // Around the limits of the narrow divisions: the quotient's 32 bits, the
    // extra units' 32 bits (n <= 46340) and 64 bits (n < 2^31).
    const std::vector<Case> cases = {
        {0, 7, 3},
        {5, -9, 4},
        {-2147483648LL, 2147483647LL, 3},
        {2147483647LL, -2147483648LL, 7},
        {0, 2147483648LL, 5},
        {0, -2147483649LL, 5},
        {-40, 1000000, 46340},
        {-40, 1000000, 46341},
        {0, 46400LL * 3 + 46399, 46400},
        {5, 5 - (46342LL * 2 + 46341), 46342},
        {0, (1LL << 32) * 3 + (1LL << 32) - 1, 1LL << 32},
        {123456789, -987654321, 2147483647LL},
        {123456789, -987654321, 2147483648LL},
        {-(1LL << 40), 1LL << 41, 1LL << 35},
        {INT64_MIN / 2, INT64_MAX / 2, 3},
    };
    std::mt19937_64 rng(11);
    auto check = [&](const Case& c) {
        // Both ends of the edge, its middle and the first steps. With n = 1 the fixed 2 lies past
        // the end, and the formulas must still agree there.
        std::vector<int64_t> ks = {0, 1, 2, c.n / 2, c.n - 1, c.n};
        // The modulus is n + 1 so that the end point k = n can be drawn too.
        for (int i = 0; i < 4; ++i)
            ks.push_back(static_cast<int64_t>(rng() % static_cast<uint64_t>(c.n + 1)));
        for (int direction : {1, -1})
            for (int64_t k : ks) {
                // The stepper starts zeroed, so a field that Start leaves unset compares as 0 and
                // not as leftover stack contents.
                CEdgeStepper s{};
                s.Start(c.from, c.to, c.n, direction, k);
                const ReferenceStart r(c.from, c.to, c.n, direction, k);
                ASSERT_EQ(s.value, r.value) << c.from << " " << c.to << " " << c.n << " k " << k;
                ASSERT_EQ(s.error, r.error) << c.from << " " << c.to << " " << c.n << " k " << k;
                ASSERT_EQ(s.quotient, r.quotient);
                ASSERT_EQ(s.unit, r.unit);
                ASSERT_EQ(s.rem2, r.rem2);
                ASSERT_EQ(s.remSteps2, r.remSteps2);
            }
    };
    // A failing ASSERT leaves only the lambda, so the remaining cases are still checked and
    // reported.
    for (const Case& c : cases)
        check(c);
    for (int i = 0; i < 20000; ++i) {
        // The number of bits is drawn first, so short edges come up as often as long ones; a plain
        // draw up to 2^40 would give almost none of the short ones.
        const int bits = 1 + static_cast<int>(rng() % 40);
        const int64_t span = 1LL << bits;
        // Yields -span..span - 1. Braced initialisers are evaluated left to right, so the two
        // calls in the check below draw from before to.
        auto value = [&] { return static_cast<int64_t>(rng() % (2 * span)) - span; };
        const int64_t n = 1 + static_cast<int64_t>(rng() % static_cast<uint64_t>(span));
        check({value(), value(), n});
    }
}

// A snapshot of what the recording leaves: the tables over every row, the
// vertex rows, the touched rows and the pen.
struct EdgeState {
    // Left and right alternate, so row r of a table sits at indices 2r and 2r + 1. That helps to
    // find the row when a comparison fails.
    std::vector<int32_t> edges, intensities, vertexRows;
    int top, bottom, x, y;
    // The defaulted comparison covers each member, so a field added here is compared without
    // further code.
    bool operator==(const EdgeState&) const = default;
};

EdgeState StateOf(const CPaintSurface* s)
{
    EdgeState e;
    // Goes over the full table and not just the surface's height, so a write to a row outside the
    // drawn ones shows up as well.
    for (int r = 0; r < kEdgeTableRows; ++r) {
        e.edges.push_back(s->edgeTable[r].left);
        e.edges.push_back(s->edgeTable[r].right);
        e.intensities.push_back(s->intensityTable[r].left);
        e.intensities.push_back(s->intensityTable[r].right);
    }
    e.vertexRows.assign(s->vertexRows, s->vertexRows + kVertexRows);
    e.top = s->polygonTop;
    e.bottom = s->polygonBottom;
    e.x = s->currentX;
    e.y = s->currentY;
    return e;
}

// Could any filler draw a pixel of the recorded rows? A row needs two
// crossings with something of the span inside the columns.
bool Fillable(const CPaintSurface* s)
{
    for (int r = 0; r < s->height; ++r) {
        const CEdgePair& e = s->edgeTable[r];
        // An empty right entry means that the row has fewer than the two crossings a span needs.
        if (e.right == kEdgeEmpty)
            continue;
        // Clips the span to columns 0..width - 1. On a surface 48 wide, -10..1 becomes 0..1 and
        // counts, while 47..90 becomes 47..47 and does not, since the test below wants left
        // strictly less than right.
        const int left = e.left > 0 ? e.left : 0;
        const int right = e.right < s->width - 1 ? e.right : s->width - 1;
        if (left < right)
            return true;
    }
    return false;
}

// Compares RecordPolygon with the pen on two surfaces that start alike
// (each after a first polygon, so that BeginPolygon has rows to empty).
void CompareOutline(MemorySurface& quick, MemorySurface& pen, const std::vector<POINT>& points,
                    const std::vector<POINT>& before)
{
    PenOutline(quick.surface.get(), before);
    PenOutline(pen.surface.get(), before);
    // Without this check a difference left by an earlier outline would be blamed on RecordPolygon.
    ASSERT_EQ(StateOf(quick.surface.get()), StateOf(pen.surface.get()));
    // Returns 1 when the crossings were entered and 0 when the outline was found to lie beside the
    // surface; the two results are held to different standards below.
    const int verdict = quick->RecordPolygon(points.data(), static_cast<int>(points.size()));
    PenOutline(pen.surface.get(), points);
    EdgeState a = StateOf(quick.surface.get()), b = StateOf(pen.surface.get());
    if (verdict == 1) {
        ASSERT_EQ(a, b);
        return;
    }
    ASSERT_EQ(verdict, 0);
    // Wholly beside the surface: no crossing entered, and the pen's could
    // not be filled; all else alike, and alike again once the next polygon
    // begins.
    ASSERT_FALSE(Fillable(pen.surface.get()));
    // The quick surface must hold nothing drawable either, or a caller that filled in spite of the
    // 0 would paint leftovers of the previous polygon.
    ASSERT_FALSE(Fillable(quick.surface.get()));
    // Takes the edge entries out of the comparison, leaving intensities, vertex rows, touched rows
    // and pen position to match exactly.
    a.edges = b.edges;
    ASSERT_EQ(a, b);
    // The edge tables may differ up to here. BeginPolygon must bring both back to the same state,
    // which depends on the touched rows having been recorded even for a 0.
    quick->BeginPolygon();
    pen->BeginPolygon();
    ASSERT_EQ(StateOf(quick.surface.get()), StateOf(pen.surface.get()));
}

TEST(FacePaths, OutlineRecordsAsThePenAndEdgeTo)
{
    // Both surfaces live through all the outlines, so rows that one polygon fails to clean up can
    // surface in a later comparison.
    MemorySurface quick(48, 40, false), pen(48, 40, false);
    std::mt19937 rng(5);
    // Spreads around the surface: a few pixels (one- and two-row outlines),
    // the whole surface, far beyond it, and the projection's limits.
    const std::vector<int> spreads = {2, 4, 60, 3000, 1 << 20, 1 << 28, 2000000000};
    for (int i = 0; i < 30000; ++i) {
        const int spread = spreads[i % spreads.size()];
        std::uniform_int_distribution<int> d(-spread, spread);
        const int cx = std::uniform_int_distribution<int>(-60, 110)(rng);
        const int cy = std::uniform_int_distribution<int>(-50, 90)(rng);
        // A third of the outlines have four points; the others have 1 to 20, which includes single
        // points, two-point lines and more vertices than the vertex rows keep.
        const int count = i % 3 == 0 ? 4 : std::uniform_int_distribution<int>(1, 20)(rng);
        auto make = [&](int n) {
            std::vector<POINT> p(n);
            for (POINT& q : p) {
                // The sum is formed in 64 bits and held to 32. With the present spreads it stays
                // within 2000000110, so the hold matters only if a larger spread is added.
                q.x = static_cast<LONG>(std::clamp<int64_t>(int64_t{cx} + d(rng), INT32_MIN, INT32_MAX));
                q.y = static_cast<LONG>(std::clamp<int64_t>(int64_t{cy} + d(rng), INT32_MIN, INT32_MAX));
            }
            return p;
        };
        SCOPED_TRACE(i);
        CompareOutline(quick, pen, make(count), make(4));
        // An ASSERT inside CompareOutline returns from that helper alone, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
    // Rows above kEdgeEmpty never enter the vertex rows; more than sixteen
    // rows keep the smallest.
    std::vector<POINT> tall;
    // Even points have the rows 30, 28, ... 12 and odd ones rows near the top of the 32-bit range,
    // so consecutive points are joined by very tall edges that cross the surface's bottom.
    for (int k = 0; k < 20; ++k)
        tall.push_back({k * 3, k % 2 ? 0x7FFFFFF0 - k : 30 - k});
    CompareOutline(quick, pen, tall, {{1, 1}, {5, 9}, {9, 2}});
}

TEST(FacePaths, OutlineOnSurfacesWithoutRows)
{
    // With a height of 0 Fillable has no row to look at and answers false, so either verdict is
    // accepted as long as the recorded states agree.
    MemorySurface quick(16, 0, false), pen(16, 0, false);
    CompareOutline(quick, pen, {{-3, -2}, {20, 5}, {4, 9}}, {{1, -1}, {3, 1}});
}

// The general path of the face scanner as it was: the 64-bit turn held to
// 32 bits, the translation held too, z = 0 taken as 1 and the 64-bit
// projection.
POINT ReferencePoint(const CPaintSurface* s, const MatrixQ15& m, const CMeshVertex& v, INT x, INT y,
                     INT z, INT ox, INT oy, INT oz)
{
    // Vertex and offset are added in 64 bits, because their 32-bit sum could overflow before the
    // turn.
    VectorQ15 p = Rotate64(m, int64_t{v.x} + ox, int64_t{v.y} + oy, int64_t{v.z} + oz);
    p.x = Saturate32(int64_t{p.x} + x);
    p.y = Saturate32(int64_t{p.y} + y);
    p.z = Saturate32(int64_t{p.z} + z);
    const int64_t zz = p.z == 0 ? 1 : p.z;
    const int64_t f = g_FocalLength, limit = 1 << 28;
    // Multiplies before dividing and truncates towards zero: x = 100, z = 1000 and f = 64 give
    // 6400 / 1000 = 6, and x = -100 gives -6. A depth behind the eye keeps its sign and so mirrors
    // the point.
    int64_t sx = int64_t{p.x} * f / zz, sy = int64_t{p.y} * f / zz;
    // The limit applies to the offset from the centre, before the centre is added, which leaves
    // that sum room within 32 bits.
    sx = std::clamp(sx, -limit, limit);
    sy = std::clamp(sy, -limit, limit);
    return {static_cast<LONG>(sx + s->centreX), static_cast<LONG>(sy + s->centreY)};
}

MatrixQ15 Rotation(std::mt19937& rng)
{
    std::uniform_int_distribution<int> angle(0, 32767);
    MatrixQ15 m;
    MakeEulerMatrixQ15(m, angle(rng), angle(rng), angle(rng));
    return m;
}

class FaceTurnTest : public ::testing::Test {
protected:
    // Focal length and ground clip plane are globals shared with other tests, so both are saved
    // here. The plane is switched off so that the scans depend only on the values each test sets.
    void SetUp() override
    {
        BuildFixedPointTables();
        savedFocal = g_FocalLength;
        savedClip = g_GroundClipPlane.enabled;
        g_GroundClipPlane.enabled = 0;
    }
    // Runs after a failed ASSERT as well, so a broken test does not pass its focal length on to
    // the next one.
    void TearDown() override
    {
        g_FocalLength = savedFocal;
        g_GroundClipPlane.enabled = savedClip;
    }
    int savedFocal = 0, savedClip = 0;
};

TEST_F(FaceTurnTest, QuickTurnGivesTheGeneralPathsPoints)
{
    MemorySurface s(176, 180, false);
    std::mt19937 rng(3);
    // The list lengths 7 and 3 have no common factor, so stepping both by i pairs each focal
    // length with each spread within 21 rounds.
    const std::vector<int> focals = {64, 88, 320, 1 << 20, -(1 << 20), -7, 1};
    const std::vector<int> spreads = {1000, 1 << 20, (1 << 27) - 1};
    for (int i = 0; i < 4000; ++i) {
        // Must be set before MakeFaceView, since a view is good only for the focal length it was
        // made with.
        g_FocalLength = focals[i % focals.size()];
        const int spread = spreads[i % spreads.size()];
        std::uniform_int_distribution<int> coordinate(-spread, spread - 1);
        std::uniform_int_distribution<int> position(-(1 << 30), (1 << 30) - 1);
        std::uniform_int_distribution<int> small(-100000, 100000);
        const MatrixQ15 m = Rotation(rng);
        const bool far = i % 2 == 0;
        const INT x = far ? position(rng) : small(rng), y = far ? position(rng) : small(rng);
        // A position of 0 in every fifth round puts the depths on both sides of the eye, where
        // signs change and small divisors occur.
        const INT z = i % 5 == 0 ? 0 : (far ? position(rng) : small(rng));
        const CFaceView view = MakeFaceView(s.surface.get(), m, x, y, z);
        // Ensures that the inputs qualify for the quick path; the positions drawn above span its
        // full range of -2^30..2^30 - 1.
        ASSERT_TRUE(view.narrow);
        CMeshPart part;
        part.Init(1, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
        const int n = 1 + i % MESH_MAX_VERTICES;
        for (int k = 0; k < n; ++k) {
            part.m_Vertices[k] = {coordinate(rng), coordinate(rng), coordinate(rng)};
            // Repeats are handed out from the kept points.
            if (k > 0 && k % 3 == 0)
                part.m_Vertices[k] = part.m_Vertices[k - 2];
        }
        // Halving keeps each offset within 2^26, and its sum with a vertex coordinate below 2^28,
        // so the quick turn has to accept the face.
        const INT ox = coordinate(rng) / 2, oy = coordinate(rng) / 2, oz = coordinate(rng) / 2;
        VectorQ15 turned[MESH_MAX_VERTICES];
        ASSERT_TRUE(TurnFacePoints(view, &part, n, ox, oy, oz, turned));
        for (int k = 0; k < n; ++k) {
            const CMeshVertex& v = part.m_Vertices[k];
            VectorQ15 p = Rotate64(m, int64_t{v.x} + ox, int64_t{v.y} + oy, int64_t{v.z} + oz);
            ASSERT_EQ(turned[k].x, Saturate32(int64_t{p.x} + x)) << i << " vertex " << k;
            ASSERT_EQ(turned[k].y, Saturate32(int64_t{p.y} + y)) << i << " vertex " << k;
            ASSERT_EQ(turned[k].z, Saturate32(int64_t{p.z} + z)) << i << " vertex " << k;
        }
        // The same face is projected twice, so a result that depended on something the first call
        // left behind would show.
        for (int pass = 0; pass < 2; ++pass) {
            POINT out[MESH_MAX_VERTICES];
            ASSERT_TRUE(TurnAndProjectFace(s.surface.get(), view, &part, n, ox, oy, oz, out));
            for (int k = 0; k < n; ++k) {
                const POINT want =
                    ReferencePoint(s.surface.get(), m, part.m_Vertices[k], x, y, z, ox, oy, oz);
                ASSERT_EQ(out[k].x, want.x) << i << " vertex " << k;
                ASSERT_EQ(out[k].y, want.y) << i << " vertex " << k;
            }
        }
    }
}

TEST_F(FaceTurnTest, QuotientsNextToIntegersTruncateAsIntegers)
{
    // Points whose projection lies just short of (or just past) an integer:
    // x f = m z - 1 (or + 1) for the whole range of z.
    MemorySurface s(176, 180, false);
    // 32768 is exactly 1.0 in Q15, so the turn returns the vertex unchanged. With 32767 the points
    // would shrink a little and no longer sit next to whole quotients.
    const MatrixQ15 identity = {{32768, 0, 0, 0, 32768, 0, 0, 0, 32768}};
    std::mt19937 rng(9);
    for (int f : {1, 3, 64, 320, 1 << 20}) {
        g_FocalLength = f;
        const CFaceView view = MakeFaceView(s.surface.get(), identity, 0, 0, 0);
        for (int i = 0; i < 20000; ++i) {
            const int32_t zz = std::uniform_int_distribution<int32_t>(2, (1 << 27) - 1)(rng);
            const int64_t m = std::uniform_int_distribution<int64_t>(-(int64_t{1} << 26), int64_t{1} << 26)(rng);
            // With f = 1, m = 5 and zz = 1000 the target is 4999 or 5001, whose quotients must
            // truncate to 4 and 5. For larger f the division below drops up to f - 1 more, so the
            // distance is drawn from 1..f. The product stays within 2^53.
            const int64_t target = m * zz + (i % 2 ? 1 : -1) * std::uniform_int_distribution<int>(1, f)(rng);
            const int64_t vx = target / f;
            // Draws whose coordinate leaves the range -2^27..2^27 - 1 are passed over, so the
            // number of points checked differs between focal lengths.
            if (vx < -(1 << 27) || vx >= (1 << 27))
                continue;
            CMeshPart part;
            part.Init(1, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
            // The y coordinate is the negated x, so each point tests truncation towards zero for
            // both signs.
            part.m_Vertices[0] = {static_cast<INT>(vx), static_cast<INT>(-vx), zz};
            POINT out[1];
            ASSERT_TRUE(TurnAndProjectFace(s.surface.get(), view, &part, 1, 0, 0, 0, out));
            const POINT want = ReferencePoint(s.surface.get(), identity, part.m_Vertices[0], 0, 0, 0, 0, 0, 0);
            ASSERT_EQ(out[0].x, want.x) << vx << " / " << zz;
            ASSERT_EQ(out[0].y, want.y) << vx << " / " << zz;
        }
    }
}

TEST_F(FaceTurnTest, QuickTurnDeclinesOutsideItsRanges)
{
    MemorySurface s(64, 64, false);
    g_FocalLength = 64;
    const MatrixQ15 rotation = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    // 40000 is more than 1.0 in Q15, which no entry of a rotation can be.
    const MatrixQ15 wide = {{40000, 30000, 0, 0, 32767, 0, 0, 0, 32767}};
    CMeshPart part;
    part.Init(1, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    part.m_Vertices[0] = {100, 100, 1000};
    POINT out[1];
    struct Case {
        const MatrixQ15* m;
        INT x, y, z, ox, vx, focal;
        bool taken;
    };
    // The first row is taken, and most others move one value to a limit or just past it. An offset
    // may be -2^27 but not 2^27, and offset plus vertex may reach -2^28 or 2^28 - 1 but go no
    // further. In the row with 2147483647 the sum overflows 32 bits and must be declined, not
    // wrapped.
    const std::vector<Case> cases = {
        {&rotation, 0, 0, 0, 0, 100, 64, true},
        {&wide, 0, 0, 0, 0, 100, 64, false},
        {&rotation, 1 << 30, 0, 0, 0, 100, 64, false},
        {&rotation, 0, 0, -(1 << 30) - 1, 0, 100, 64, false},
        {&rotation, 0, 0, 0, 1 << 27, 100, 64, false},
        {&rotation, 0, 0, 0, -(1 << 27), 100, 64, true},
        {&rotation, 0, 0, 0, 0, 1 << 28, 64, false},
        {&rotation, 0, 0, 0, 0, (1 << 28) - 1, 64, true},
        {&rotation, 0, 0, 0, -(1 << 27), -(1 << 28) + (1 << 27), 64, true},
        {&rotation, 0, 0, 0, -(1 << 27), -(1 << 28) + (1 << 27) - 1, 64, false},
        {&rotation, 0, 0, 0, (1 << 27) - 1, 2147483647, 64, false},
        {&rotation, 0, 0, 0, 0, 100, (1 << 20) + 1, false},
    };
    for (const Case& c : cases) {
        g_FocalLength = c.focal;
        part.m_Vertices[0].x = c.vx;
        const CFaceView view = MakeFaceView(s.surface.get(), *c.m, c.x, c.y, c.z);
        // EXPECT and not ASSERT, so one wrong limit does not hide the others.
        EXPECT_EQ(TurnAndProjectFace(s.surface.get(), view, &part, 1, c.ox, 0, 0, out), c.taken)
            << c.x << " " << c.z << " " << c.ox << " " << c.vx << " " << c.focal;
        VectorQ15 turned[1];
        // The only other focal length belongs to the case declined for the projection's sake, so
        // the turn without projection is not asked there.
        if (c.focal == 64) {
            EXPECT_EQ(TurnFacePoints(view, &part, 1, c.ox, 0, 0, turned), c.taken) << c.x << " " << c.vx;
        }
    }
    // A focal length changed after the view was made is not taken either.
    g_FocalLength = 64;
    part.m_Vertices[0].x = 100;
    const CFaceView view = MakeFaceView(s.surface.get(), rotation, 0, 0, 0);
    // 65 is within the accepted range by itself, so the refusal can come only from the mismatch
    // with the view.
    g_FocalLength = 65;
    EXPECT_FALSE(TurnAndProjectFace(s.surface.get(), view, &part, 1, 0, 0, 0, out));
}

TEST_F(FaceTurnTest, ScannedPartsRecordAsThePenDid)
{
    // Whole scans through the view, for ground-like parts near and far
    // around the view, against the general path's points and the pen.
    MemorySurface quick(176, 180, false), pen(176, 180, false);
    std::mt19937 rng(21);
    for (int i = 0; i < 6000; ++i) {
        g_FocalLength = i % 3 ? 88 : 320;
        const MatrixQ15 m = Rotation(rng);
        std::uniform_int_distribution<int> position(-(1 << 22), 1 << 22);
        // The shift shrinks the range from 2^22 down to 2^15 over eight rounds, so parts lie near
        // the axis as well as far from it.
        const INT x = position(rng) >> (i % 8), y = position(rng) >> (i % 8);
        // Every fourth part stands close to the eye, in front or behind; the others have their
        // origin in front of it or level with it.
        const INT z = i % 4 == 0 ? std::uniform_int_distribution<int>(-5000, 5000)(rng)
                                 : std::abs(position(rng));
        const int size = 1 << std::uniform_int_distribution<int>(4, 22)(rng);
        std::uniform_int_distribution<int> coordinate(-size, size);
        CMeshPart part;
        part.Init(1, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
        const int n = i % 2 ? 4 : 3 + i % 6;
        // Heights are an eighth of the other extents, which makes the parts flat like ground.
        for (int k = 0; k < n; ++k)
            part.m_Vertices[k] = {coordinate(rng), coordinate(rng) / 8, coordinate(rng)};
        // The scan is not handed a number of points, so the part itself has to carry it.
        part.m_nVertexCount = static_cast<BYTE>(n);
        const INT oy = i % 3 == 0 ? coordinate(rng) : 0, oz = i % 5 == 0 ? coordinate(rng) : 0;

        std::vector<POINT> points;
        for (int k = 0; k < n; ++k)
            points.push_back(ReferencePoint(pen.surface.get(), m, part.m_Vertices[k], x, y, z, 0, oy, oz));
        const CFaceView view = MakeFaceView(quick.surface.get(), m, x, y, z);
        const int verdict = ScanFacePolygon(quick.surface.get(), view, &part, 0, oy, oz);
        PenOutline(pen.surface.get(), points);
        EdgeState a = StateOf(quick.surface.get()), b = StateOf(pen.surface.get());
        // As in CompareOutline, a part found to lie beside the surface has no crossings entered,
        // so only the remaining state has to match.
        if (verdict == 0) {
            ASSERT_FALSE(Fillable(pen.surface.get())) << i;
            a.edges = b.edges;
        }
        ASSERT_EQ(a, b) << i;
        // Needed after a 0, when the edge tables differ: both surfaces must enter the next round
        // alike, and a row left behind would fail a later comparison.
        quick->BeginPolygon();
        pen->BeginPolygon();
    }
}

TEST_F(FaceTurnTest, ClippedScansThroughTheViewRecordAsWithoutIt)
{
    // Near parts, clipped to the widened pyramid: the quick turn of the
    // points against the general one, through the whole clipped scan.
    MemorySurface quick(176, 180, false), general(176, 180, false);
    std::mt19937 rng(33);
    g_FocalLength = 88;
    int recorded = 0;
    for (int i = 0; i < 6000; ++i) {
        const MatrixQ15 m = Rotation(rng);
        std::uniform_int_distribution<int> position(-30000, 30000);
        // The depth is kept within 3750 while parts reach up to 2^20, so many of them pass through
        // the eye's plane and need clipping.
        const INT x = position(rng), y = position(rng), z = position(rng) / 8;
        const int size = 1 << std::uniform_int_distribution<int>(6, 20)(rng);
        std::uniform_int_distribution<int> coordinate(-size, size);
        CMeshPart part;
        part.Init(1, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
        const int n = 3 + i % 6;
        for (int k = 0; k < n; ++k)
            part.m_Vertices[k] = {coordinate(rng), coordinate(rng), coordinate(rng)};
        part.m_nVertexCount = static_cast<BYTE>(n);
        const INT ox = i % 2 ? coordinate(rng) : 0, oy = coordinate(rng) / 4, oz = 0;
        const CFaceView view = MakeFaceView(quick.surface.get(), m, x, y, z);
        const int a = ScanFaceClippedPolygon(quick.surface.get(), view, &part, ox, oy, oz);
        // This overload takes matrix and position directly instead of a view, and serves as the
        // reference.
        const int b = ScanFaceClippedPolygon(general.surface.get(), m, &part, x, y, z, ox, oy, oz);
        ASSERT_EQ(a, b) << i;
        // Compared whole whatever the verdict, since both scans follow the same clipping and must
        // leave the same edges even when they record nothing.
        ASSERT_EQ(StateOf(quick.surface.get()), StateOf(general.surface.get())) << i;
        recorded += a;
    }
    // Guards against a hollow pass: if nearly all parts were clipped away, the comparisons above
    // would agree without testing much.
    EXPECT_GT(recorded, 500);
}

} // namespace
