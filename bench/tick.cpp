// One whole 20 ms tick as the program runs it: the main window's timer with
// the flight, the world, the view drawn and copied to the screen, the panel
// and the sound, and the paints that follow, dispatched by the message loop
// over 20 ms of the virtual clock. At the New York start and held over
// Manhattan at 1,000 ft, in the cockpit view and in the map view.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "core/settings_defaults.h"
#include "shell/main_window.h"
#include "world/sim_view.h"

namespace {

using namespace bench_world;

void BM_Tick(benchmark::State& state)
{
    const int place = (int)state.range(0);
    const INT mode = (INT)state.range(1);
    const std::string registry = RegistryFile("bench_tick");
    CApplication app;
    Prepare(app, registry);
    app.CreateMainWindow();
    CMainWindow* window = g_pMainWindow;
    window->m_View.SetViewMode(mode);
    CFlightModel* fm = window->m_View.GetUserFlightModel();
    // A second of ticks first: the panel, the sound and the caches settle.
    for (int i = 0; i < 50; ++i) {
        if (place != kNewYorkStart)
            HoldOverManhattan(fm);
        plat::RunFor(20);
    }
    for (auto _ : state) {
        if (place != kNewYorkStart)
            HoldOverManhattan(fm);
        plat::RunFor(20);
    }
    benchmark::DoNotOptimize(window->m_View.m_nFrameCount);
    state.SetLabel(std::string(PlaceName(place)) + (mode == VIEW_MAP ? ", Map" : ", Int"));
    app.DestroyMainWindow();
    std::filesystem::remove(registry);
}

void TickCases(benchmark::internal::Benchmark* b)
{
    b->Args({kNewYorkStart, VIEW_INT})->Args({kManhattan, VIEW_INT});
    b->Args({kNewYorkStart, VIEW_MAP})->Args({kManhattan, VIEW_MAP});
}
BENCHMARK(BM_Tick)->Apply(TickCases)->Unit(benchmark::kMicrosecond);
// A fixed number of ticks, for instruction counts under callgrind:
//   valgrind --tool=callgrind --toggle-collect='plat::RunFor*'
//            bench_tick --benchmark_filter='BM_Tick/0/0/iterations'
// (one command line; the arguments are the place and the view mode), then
// divide the instructions collected by 150 (the 50 settling ticks and 100).
BENCHMARK(BM_Tick)->Apply(TickCases)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
