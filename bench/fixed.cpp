// Per-vertex cost of the Q15 geometry: turning a vertex by the object-to-view
// matrix and projecting it, as the mesh drawer does for every vertex of every
// visible object. Items processed = vertices, so the report shows the rate;
// ns per vertex is its inverse.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/fixed.h"

namespace {

// Fills the vertices from a linear congruential generator with a fixed seed; the unsigned state
// wraps at 32 bits by design. Bits 16 to 30 are taken because the low bits repeat quickly, and
// subtracting 16384 centres them to -16384..16383, about half of 1.0 in Q15. The first state is
// 2644521496, whose bits give 7584, so the first x is -8800.
std::vector<VectorQ15> MakeVertices(int count)
{
    std::vector<VectorQ15> v(count);
    uint32_t s = 12345;
    for (VectorQ15& p : v) {
        s = s * 214013 + 2531011;
        p.x = static_cast<int32_t>((s >> 16) & 0x7FFF) - 16384;
        s = s * 214013 + 2531011;
        p.y = static_cast<int32_t>((s >> 16) & 0x7FFF) - 16384;
        s = s * 214013 + 2531011;
        p.z = static_cast<int32_t>((s >> 16) & 0x7FFF) - 16384;
    }
    return v;
}

constexpr int kVertices = 1024;

void BM_TransformVectorQ15(benchmark::State& state)
{
    BuildFixedPointTables();
    const std::vector<VectorQ15> in = MakeVertices(kVertices);
    std::vector<VectorQ15> out(kVertices);
    MatrixQ15 m;
    MakeEulerMatrixQ15(m, 1234, 2345, 3456);
    for (auto _ : state) {
        for (int i = 0; i < kVertices; ++i)
            TransformVectorQ15(out[i], m, in[i].x, in[i].y, in[i].z);
        // Publishing the buffer's address and then clobbering memory makes the compiler treat the
        // results as read, so it cannot drop the loop's stores.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TransformVectorQ15);

// Uses the same vertices and angles as BM_TransformVectorQ15, so comparing the two rates shows
// what projection adds to the turn.
void BM_ProjectPoint(benchmark::State& state)
{
    BuildFixedPointTables();
    const std::vector<VectorQ15> in = MakeVertices(kVertices);
    std::vector<POINT> out(kVertices);
    MatrixQ15 m;
    MakeEulerMatrixQ15(m, 1234, 2345, 3456);
    for (auto _ : state) {
        for (int i = 0; i < kVertices; ++i)
            ProjectPoint(out[i], m, in[i].x, in[i].y, in[i].z, 100, -200, 40000);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_ProjectPoint);

// Needs no matrix: the generated vertices go in directly, with lengths that vary from one to the
// next.
void BM_NormalizeVector(benchmark::State& state)
{
    BuildFixedPointTables();
    const std::vector<VectorQ15> in = MakeVertices(kVertices);
    std::vector<VectorQ15> out(kVertices);
    for (auto _ : state) {
        for (int i = 0; i < kVertices; ++i)
            NormalizeVector(out[i], in[i].x, in[i].y, in[i].z);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_NormalizeVector);

} // namespace
