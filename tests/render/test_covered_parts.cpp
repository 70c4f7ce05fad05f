// Outlines hidden whole behind what is already covered: RecordPolygon leaves
// out their crossings and tells the mesh drawer not to fill them, and that
// must change nothing. Each case records an outline on two surfaces that
// start alike, by RecordPolygon (filled only when it says so) and by the pen
// moves and EdgeTo calls (always filled), and compares the pixels, the
// coverage lists, the rows, vertex rows and pen, and the tables once the
// next polygon begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/fixed.h"
#include "memory_surface.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/palette.h"
#include "render/quality.h"

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 40;

// Everything a filler or a later polygon reads, but the crossings.
struct State {
    int top, bottom, penX, penY;
    std::vector<int32_t> vertexRows;
    bool operator==(const State&) const = default;
};

State StateOf(const CPaintSurface* s)
{
    return {s->polygonTop, s->polygonBottom, s->currentX, s->currentY,
            std::vector<int32_t>(s->vertexRows, s->vertexRows + kVertexRows)};
}

std::vector<int32_t> Tables(const CPaintSurface* s)
{
    std::vector<int32_t> t;
    for (int r = 0; r < kEdgeTableRows; ++r) {
        t.push_back(s->edgeTable[r].left);
        t.push_back(s->edgeTable[r].right);
        t.push_back(s->intensityTable[r].left);
        t.push_back(s->intensityTable[r].right);
    }
    return t;
}

std::vector<int16_t> Coverage(const CPaintSurface* s)
{
    std::vector<int16_t> c;
    for (int r = 0; r < s->height; ++r) {
        c.push_back(s->spans.counts[r]);
        c.insert(c.end(), s->spans.bounds[r], s->spans.bounds[r] + s->spans.counts[r]);
    }
    return c;
}

enum class Filler { Flat, Textured, Bright };

class CoveredParts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        savedFocal = g_FocalLength;
        g_FocalLength = 256;
        g_TextureScale[0] = g_TextureScale[1] = 1;
        for (int i = 0; i < 16 * 8; ++i)
            texture[i] = static_cast<uint8_t>(i % 5 == 0 ? 247 : i); // 247: transparent
    }
    void TearDown() override { g_FocalLength = savedFocal; }

    void Fill(CPaintSurface* s, Filler kind, int colour)
    {
        // A face-on plane in front of the eye.
        const VectorQ15 plane[3] = {{-900, -700, 0}, {-900, 800, 0}, {1000, -700, 0}};
        const MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
        switch (kind) {
        case Filler::Flat:
            s->FillFlat(colour);
            break;
        case Filler::Textured:
            s->FillTextured(identity, plane, 0, 0, 2000, 16, 8, 3, colour, 32, texture);
            break;
        case Filler::Bright:
            s->FillTexturedBright(identity, plane, 0, 0, 2000, 16, 8, colour, 32, texture);
            break;
        }
    }

    // One outline on both surfaces; returns whether RecordPolygon left out
    // an outline that reaches the surface.
    bool Compare(MemorySurface& quick, MemorySurface& pen, const std::vector<POINT>& points,
                 Filler kind, int colour)
    {
        const int verdict = quick->RecordPolygon(points.data(), static_cast<int>(points.size()));
        PenOutline(pen.surface.get(), points);
        EXPECT_EQ(StateOf(quick.surface.get()), StateOf(pen.surface.get()));
        if (verdict) {
            EXPECT_EQ(Tables(quick.surface.get()), Tables(pen.surface.get()));
            Fill(quick.surface.get(), kind, colour);
        }
        Fill(pen.surface.get(), kind, colour);
        EXPECT_EQ(quick.Pixels(), pen.Pixels());
        EXPECT_EQ(Coverage(quick.surface.get()), Coverage(pen.surface.get()));
        quick->BeginPolygon();
        pen->BeginPolygon();
        EXPECT_EQ(Tables(quick.surface.get()), Tables(pen.surface.get()));
        int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const POINT& p : points) {
            minX = std::min<int>(minX, p.x);
            maxX = std::max<int>(maxX, p.x);
            minY = std::min<int>(minY, p.y);
            maxY = std::max<int>(maxY, p.y);
        }
        const bool reaches = maxX >= 0 && minX < kWidth && maxY >= 0 && minY < kHeight;
        return verdict == 0 && reaches;
    }

    int savedFocal = 0;
    uint8_t texture[16 * 8];
};

// Random coverage on both surfaces: a few wide intervals per row (so that
// small outlines fall wholly inside), and now and then many narrow ones.
void Cover(MemorySurface& a, MemorySurface& b, std::mt19937& rng)
{
    a->ClearSpans();
    b->ClearSpans();
    std::uniform_int_distribution<int> column(0, kWidth - 1);
    for (int r = 0; r < kHeight; ++r) {
        const int n = std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? 20 : 2;
        for (int k = 0; k < n; ++k) {
            int lo = column(rng), hi = column(rng);
            if (lo > hi)
                std::swap(lo, hi);
            if (n > 2)
                hi = std::min(lo + 2, kWidth - 1);
            a->spans.Insert(r, lo, hi);
            b->spans.Insert(r, lo, hi);
        }
    }
}

std::vector<POINT> Outline(std::mt19937& rng, int spreadX, int spreadY)
{
    const int cx = std::uniform_int_distribution<int>(-4, kWidth + 3)(rng);
    const int cy = std::uniform_int_distribution<int>(-3, kHeight + 2)(rng);
    const int count = std::uniform_int_distribution<int>(0, 2)(rng) == 0
                          ? std::uniform_int_distribution<int>(1, 7)(rng)
                          : 4;
    std::uniform_int_distribution<int> dx(0, spreadX), dy(0, spreadY);
    std::vector<POINT> p(count);
    for (POINT& q : p)
        q = {cx + dx(rng), cy + dy(rng)};
    return p;
}

TEST_F(CoveredParts, HiddenOutlinesDrawAndRecordNothing)
{
    MemorySurface quick(kWidth, kHeight, true), pen(kWidth, kHeight, true);
    std::mt19937 rng(3);
    // One and two rows (the outlines that are asked), three, and taller.
    const int spreadsY[] = {0, 1, 1, 2, 6};
    const Filler kinds[] = {Filler::Flat, Filler::Textured, Filler::Bright};
    int hidden = 0;
    for (int i = 0; i < 20000; ++i) {
        if (i % 50 == 0)
            Cover(quick, pen, rng);
        SCOPED_TRACE(i);
        const std::vector<POINT> points =
            Outline(rng, std::uniform_int_distribution<int>(0, 12)(rng), spreadsY[i % 5]);
        hidden += Compare(quick, pen, points, kinds[i % 3], 20 + i % 100);
        if (HasFailure())
            return;
    }
    // The cases above must include many hidden outlines.
    EXPECT_GT(hidden, 1000);
}

TEST_F(CoveredParts, NothingIsLeftOutWithoutCoverage)
{
    // With the spans off the fillers paint whatever is covered: every outline
    // that reaches the surface is walked and filled.
    MemorySurface quick(kWidth, kHeight, true), pen(kWidth, kHeight, true);
    std::mt19937 rng(8);
    Cover(quick, pen, rng);
    quick->spansOn = pen->spansOn = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        const std::vector<POINT> points = Outline(rng, i % 5, i % 2);
        EXPECT_FALSE(Compare(quick, pen, points, Filler::Flat, 30));
        if (HasFailure())
            return;
    }
}

TEST_F(CoveredParts, UnorderedListsHideNothing)
{
    // A row whose bounds are not ascending is never taken as covering: the
    // fillers' general routines decide what it hides.
    MemorySurface quick(kWidth, kHeight, true), pen(kWidth, kHeight, true);
    const std::vector<std::vector<int16_t>> rows = {
        {30, 40, 2, 20},        // pairs out of order
        {2, 20, 20, 40},        // touching bounds
        {2, 20, 25},            // an odd count
        {2, 40, 10, 12, 41, 44}, // an interval inside another
    };
    for (const std::vector<int16_t>& row : rows) {
        for (MemorySurface* s : {&quick, &pen}) {
            (*s)->ClearSpans();
            (*s)->spans.counts[5] = static_cast<int16_t>(row.size());
            for (size_t k = 0; k < row.size(); ++k)
                (*s)->spans.bounds[5][k] = row[k];
        }
        EXPECT_FALSE(Compare(quick, pen, {{11, 5}, {14, 5}, {13, 5}}, Filler::Flat, 40));
    }
}

} // namespace
