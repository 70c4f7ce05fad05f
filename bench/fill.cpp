// Fill speed: a 176 x 180 frame of shared-edge triangles in several layers,
// drawn nearest first with coverage spans, flat and Gouraud.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "render/paint.h"
#include "render/palette.h"

namespace {

// Corner positions in pixels and a light value per corner; the light values are read only on the
// Gouraud path.
struct Tri {
    int x[3], y[3], i[3];
};

// Layers of jittered triangle grids, each covering most of the frame; the
// nearer layers hide parts of the farther ones.
std::vector<Tri> MakeScene(int layers)
{
    // The fixed seed gives the same scene on each run, so timings stay comparable.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> jitter(-5, 5), light(-300, 300);
    std::vector<Tri> tris;
    for (int l = 0; l < layers; ++l) {
        // Cells grow and the origin shifts with each layer, so the grids do not line up. Layer 0
        // has 10 columns of 22 pixels from x = -10 and reaches 210; layer 2 has 6 columns of 34
        // from x = 4 and reaches 208, both past the 176 pixel width even after jitter.
        const int cell = 22 + 6 * l, x0 = -10 + 7 * l, y0 = -8 + 5 * l;
        const int cols = 200 / cell + 1, rows = 200 / cell + 1;
        std::vector<int> gx((cols + 1) * (rows + 1)), gy(gx.size()), gi(gx.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) {
                const int k = j * (cols + 1) + i;
                gx[k] = x0 + i * cell + jitter(rng);
                gy[k] = y0 + j * cell + jitter(rng);
                gi[k] = light(rng);
            }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                if ((i + j + l) % 3 == 0)
                    continue; // holes, so farther layers show through
                // The corners run round the cell: with 10 columns, cell 0 has a = 0, b = 1, c =
                // 12, d = 11. Both triangles take the diagonal a-c from the same stored points, so
                // they share that edge exactly.
                const int a = j * (cols + 1) + i, b = a + 1, c = a + cols + 2, d = a + cols + 1;
                tris.push_back({{gx[a], gx[b], gx[c]}, {gy[a], gy[b], gy[c]}, {gi[a], gi[b], gi[c]}});
                tris.push_back({{gx[a], gx[c], gx[d]}, {gy[a], gy[c], gy[d]}, {gi[a], gi[c], gi[d]}});
            }
    }
    return tris;
}

void DrawFrame(CPaintSurface& s, const std::vector<Tri>& tris, bool gouraud)
{
    s.BeginFrame(256);
    int code = 0;
    for (const Tri& t : tris) {
        s.BeginPolygon();
        s.MoveTo(t.x[0], t.y[0]);
        if (gouraud) {
            // Each edge carries the light of its start and of its end, so the closing edge runs
            // from i[2] back to i[0].
            s.EdgeToShaded(t.x[1], t.y[1], t.i[0], t.i[1]);
            s.EdgeToShaded(t.x[2], t.y[2], t.i[1], t.i[2]);
            s.EdgeToShaded(t.x[0], t.y[0], t.i[2], t.i[0]);
            s.FillGouraud(code % 190);
        } else {
            s.EdgeTo(t.x[1], t.y[1]);
            s.EdgeTo(t.x[2], t.y[2]);
            s.EdgeTo(t.x[0], t.y[0]);
            s.FillFlat(10 + code % 200);
        }
        ++code;
    }
    // The background comes last because drawing goes nearest first: it has to fill only what the
    // triangles left open.
    s.Clear(3);
    s.EndFrame();
}

void BM_Frame(benchmark::State& state)
{
    CreateSurfacePalette(1.0f, 32, 1.0);
    const int w = 176, h = 180;
    auto surface = std::make_unique<CPaintSurface>();
    auto* memory = static_cast<uint8_t*>(std::calloc(w * h, 1));
    surface->InitForMemory(memory, w, h);
    surface->spansOn = 1;
    const std::vector<Tri> tris = MakeScene(static_cast<int>(state.range(0)));
    const bool gouraud = state.range(1) != 0;
    for (auto _ : state) {
        DrawFrame(*surface, tris, gouraud);
        benchmark::DoNotOptimize(surface->pixels[w * h / 2]);
    }
    state.counters["triangles"] = static_cast<double>(tris.size());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    surface->Destroy();
}

} // namespace

BENCHMARK(BM_Frame)->ArgsProduct({{1, 3}, {0, 1}})->ArgNames({"layers", "gouraud"});
