// Painter speed on a 176 x 180 surface: a full-screen perspective textured
// face (precise and fast solves), a screen of billboards, the sky with its
// horizon band and the plain horizon, and spheres of each member's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fixed.h"
#include "render/mesh_draw.h"
#include "render/paint.h"
#include "render/palette.h"
#include "render/quality.h"
#include "render/sky.h"
#include "render/sphere.h"

namespace {

// Shared set-up for the painters, run before the timed loop. It also writes the global focal
// length, 88, half the surface width, so each benchmark starts from the same projection whatever
// ran before it.
struct Surface {
    CPaintSurface surface;
    explicit Surface(bool spans)
    {
        BuildFixedPointTables();
        CreateSurfacePalette(1.0f, 32, 1.0);
        auto* memory = static_cast<uint8_t*>(std::malloc(176 * 180));
        std::memset(memory, 0, 176 * 180);
        surface.InitForMemory(memory, 176, 180);
        surface.spansOn = spans ? 1 : 0;
        surface.ClearSpans();
        g_FocalLength = 88;
    }
    ~Surface() { surface.Destroy(); }
};

// Makes a w by h pattern of palette indices from 0 to 199. Each row adds a further shift of 3:
// with w = 64, texel 65 is (455 + 3) % 200 = 58.
std::vector<uint8_t> Texture(int w, int h)
{
    std::vector<uint8_t> t(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i)
        t[i] = static_cast<uint8_t>((i * 7 + i / w * 3) % 200);
    return t;
}

// A ground face receding from the bottom of the picture to the horizon.
void TexturedFace(benchmark::State& state)
{
    Surface s(false);
    g_FastTexture = static_cast<int>(state.range(0));
    g_RenderQuality = 24;
    const std::vector<uint8_t> texels = Texture(64, 64);
    // Three corners of a level face at y = -3000: the near left, the far left and the near right,
    // so the second and third points give its two directions from the first.
    const VectorQ15 plane[3] = {{-60000, -3000, 2000}, {-60000, -3000, 120000}, {60000, -3000, 2000}};
    MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    for (auto _ : state) {
        s.surface.BeginPolygon();
        s.surface.MoveTo(0, 0);
        s.surface.EdgeTo(175, 0);
        s.surface.EdgeTo(175, 88);
        s.surface.EdgeTo(0, 88);
        s.surface.EdgeTo(0, 0);
        benchmark::DoNotOptimize(s.surface.FillTextured(identity, plane, 0, 0, 0, 64, 64, 60, 5, 32,
                                                        texels.data()));
    }
    // Counts the nominal area of the polygon, 176 x 88 = 15488 pixels per iteration, not pixels
    // reported by the painter.
    state.SetItemsProcessed(state.iterations() * 176 * 88);
}
BENCHMARK(TexturedFace)->Arg(0)->Arg(1);

void Billboards(benchmark::State& state)
{
    Surface s(true);
    const std::vector<uint8_t> texels = Texture(64, 64);
    for (auto _ : state) {
        // Coverage left by the previous iteration would hide the new squares, so each screen
        // starts with empty spans.
        s.surface.ClearSpans();
        // Lays out 4 columns and 3 rows: square 5 goes to x = 20 + 45 = 65, y = 30 + 60 = 90.
        for (int i = 0; i < 12; ++i)
            s.surface.DrawTexturedSquare(20 + (i % 4) * 45, 30 + (i / 4) * 60, 24, i * 9, 6, texels.data());
    }
}
BENCHMARK(Billboards);

void Sky(benchmark::State& state)
{
    Surface s(false);
    const std::vector<uint8_t> band = Texture(16, 64);
    const double pitch = 0.1, bank = 0.3;
    const double m[9] = {std::cos(bank), -std::sin(bank), 0, std::sin(bank) * std::cos(pitch),
                         std::cos(bank) * std::cos(pitch), std::sin(pitch), 0, -std::sin(pitch), std::cos(pitch)};
    int32_t camera[9];
    // Scales to Q15 with 32767 as 1.0 and rounds to nearest: sin(0.1) = 0.09983 becomes 3271.
    for (int i = 0; i < 9; ++i)
        camera[i] = static_cast<int32_t>(std::lround(m[i] * 32767));
    for (auto _ : state) {
        if (state.range(0))
            s.surface.FillSkySimple(camera, 247, 19);
        else
            s.surface.FillSky(camera, band.data(), 247, 19);
    }
    state.SetItemsProcessed(state.iterations() * 176 * 180);
}
BENCHMARK(Sky)->Arg(0)->Arg(1);

void Spheres(benchmark::State& state)
{
    Surface s(false);
    const std::vector<uint8_t> texels = Texture(128, 64);
    typedef void (*Member)(CPaintSurface*, int, int, int, int, int, int, int, int, int, int, const uint8_t*);
    // The benchmark argument indexes this table and radii together, so entry m of one must suit
    // entry m of the other: argument 0 runs DrawSphere1 at 40, argument 5 runs DrawSphere6 at 200.
    static const Member members[6] = {DrawSphere1, DrawSphere2, DrawSphere3, DrawSphere4, DrawSphere5, DrawSphere6};
    static const int radii[6] = {40, 60, 80, 110, 150, 200};
    const int m = static_cast<int>(state.range(0));
    for (auto _ : state)
        members[m](&s.surface, 10, 120, 20, 120, 0, 30, radii[m], 0, 0, 1, texels.data());
}
// DenseRange includes both ends; a new table entry needs a larger upper bound here.
BENCHMARK(Spheres)->DenseRange(0, 5);

} // namespace
