// The 3D view's whole step at 176 x 180: the simulation of the user
// aircraft, the camera, the world drawing, the message lines into the
// frame's DIB. Over "New York" at its start in the three view modes, held
// over Manhattan at 1,000 ft, and there over a synthetic city with ten times
// the objects, so the cost's growth with the scene shows; beside them the
// floor, a memset of one frame. And the program's real start to its first
// frame on the screen. Headless, on the virtual clock.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_world.h"
#include "core/datafile.h"
#include "core/settings_defaults.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "world/sim_view.h"
#include "world/world.h"

namespace {

using namespace bench_world;

void BM_ViewStep(benchmark::State& state)
{
    const int place = (int)state.range(0);
    const INT mode = (INT)state.range(1);
    const std::string registry = RegistryFile("bench_view_step");
    CApplication app;
    Prepare(app, registry);
    app.WriteSettingInt(SETTING_DYN_NUM, 0);
    std::filesystem::path city;
    auto view = std::make_unique<CSimView>();
    if (place == kCity) {
        city = MakeCityFolder();
        if (city.empty()) {
            state.SkipWithError("cannot write the city beside the program folder");
            return;
        }
        g_ProgramFolder = ProgramFolderName(city);
    }
    view->ResetCamera();
    view->ResizeSurface(176, 180);
    view->SetWorld(new CWorld(place == kCity ? u"City" : u"New York", nullptr, 1));
    view->ResetCameraOrientation();
    view->SetViewMode(mode);
    CFlightModel* fm = view->GetUserFlightModel();
    if (place != kNewYorkStart)
        HoldOverManhattan(fm);
    view->StepFrame(1);
    for (auto _ : state) {
        plat::AdvanceClock(20);
        if (place != kNewYorkStart)
            HoldOverManhattan(fm);
        benchmark::DoNotOptimize(view->StepFrame(1));
    }
    state.SetLabel(std::string(PlaceName(place)) + ", " +
                   (mode == VIEW_INT ? "Int" : (mode == VIEW_EXT ? "Ext" : "Map")));
    CWorld* world = view->GetWorld();
    view->SetWorld(nullptr);
    delete world;
    view.reset();
    std::filesystem::remove(registry);
    if (!city.empty())
        std::filesystem::remove_all(city);
}

void ViewStepCases(benchmark::internal::Benchmark* b)
{
    b->Args({kNewYorkStart, VIEW_INT})->Args({kNewYorkStart, VIEW_EXT})->Args({kNewYorkStart, VIEW_MAP});
    b->Args({kManhattan, VIEW_INT})->Args({kCity, VIEW_INT});
}
BENCHMARK(BM_ViewStep)->Apply(ViewStepCases);
// A fixed number of frames, for instruction counts under callgrind, which
// repeat where wall-clock times do not:
//   valgrind --tool=callgrind --toggle-collect='CSimView::StepFrame*'
//            bench_view_step --benchmark_filter='BM_ViewStep/0/0/iterations'
// (one command line; the arguments are the place and the view mode), then
// divide the instructions collected by 101.
BENCHMARK(BM_ViewStep)->Apply(ViewStepCases)->Iterations(100);

// The floor under every frame: writing each of its 176 x 180 bytes once.
void BM_FrameMemset(benchmark::State& state)
{
    std::vector<uint8_t> frame(176 * 180);
    uint8_t value = 0;
    for (auto _ : state) {
        std::memset(frame.data(), ++value, frame.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()));
}
BENCHMARK(BM_FrameMemset);

// The program's start as WinMain makes it: the splash, the settings and the
// program folder's data loaded with the main window, then the loop until the
// first frame is on the screen.
void BM_StartToFirstFrame(benchmark::State& state)
{
    const std::string registry = RegistryFile("bench_view_step");
    for (auto _ : state) {
        CApplication app;
        Prepare(app, registry);
        {
            CSplashWindow splash;
            splash.Create(nullptr, u"About", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                          GetSystemMetrics(SM_CYSCREEN), nullptr, 0);
            UpdateWindow(splash.m_hWnd);
            app.PumpMessages();
            app.InitApplication();
            app.CreateMainWindow();
            splash.DestroyHandle();
        }
        for (int i = 0; i < 100 && g_pMainWindow->m_View.m_nFrameCount == 0; ++i)
            plat::RunFor(20);
        benchmark::DoNotOptimize(g_pMainWindow->m_View.m_nFrameCount);
        state.PauseTiming();
        app.DestroyMainWindow();
        g_pSplashWindow = nullptr;
        std::filesystem::remove(registry);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
