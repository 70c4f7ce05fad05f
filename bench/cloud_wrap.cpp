// The frame in which the camera crosses a cloud wrap line, over "New York"
// with four broken layers (120 clouds): the first cloud of the array moved
// across the line, so that the world is ticked with dt 0 after every cloud
// from it on, as the wrap re-files the moved clouds; beside it a frame in
// which no cloud wraps.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_world.h"
#include "world/clouds.h"
#include "world/sim_view.h"
#include "world/world.h"

namespace {

using namespace bench_world;

void BM_WrapClouds(benchmark::State& state)
{
    const bool crossing = state.range(0) != 0;
    const std::string registry = RegistryFile("bench_cloud_wrap");
    CApplication app;
    Prepare(app, registry);
    auto view = std::make_unique<CSimView>();   // the program folder and the common models
    auto world = std::make_unique<CWorld>(u"New York", nullptr, 1);
    world->ClearObjects();
    for (int i = 0; i < 4; ++i) {
        world->m_Weather.cover[i] = 2;   // broken: 30 clouds a layer
        world->m_Weather.clouds[i].base = 400000 * (i + 1);
        world->m_Weather.clouds[i].top = 400000 * (i + 1) + 50000;
    }
    world->CreateCloudLayers();
    CCloud* first = static_cast<CCloud*>(world->m_Clouds[0]);
    for (auto _ : state) {
        if (crossing)
            first->m_x = 6000001;   // beyond the line on the east: it wraps to the west
        world->WrapClouds(0, 0, 0);
        benchmark::DoNotOptimize(first->m_x);
    }
    state.SetLabel(std::to_string(world->m_Clouds.GetSize()) + " clouds, " +
                   (crossing ? "the first one crossing" : "none crossing"));
    world.reset();
    view.reset();
    std::filesystem::remove(registry);
}
BENCHMARK(BM_WrapClouds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// For callgrind: --toggle-collect='CWorld::WrapClouds*', divided by 100.
BENCHMARK(BM_WrapClouds)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
