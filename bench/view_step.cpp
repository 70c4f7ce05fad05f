// The 3D view's whole step over "New York" at 176 x 180: the simulation of
// the user aircraft, the camera, the world drawing, the message lines into
// the frame's DIB; and the program's start to its first frame (the main
// window with its view, world and panel). Headless, on the virtual clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/settings_defaults.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "render/palette.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "world/sim_view.h"
#include "world/world.h"

namespace {

std::string RegistryFile()
{
    return (std::filesystem::temp_directory_path() / ("bench_view_step_" + std::to_string(getpid()))).string();
}

void Prepare(CApplication& app, const std::string& registry)
{
    plat::ResetPlatform();
    plat::SetRegistryFile(registry);
    plat::SetResourceBundle(&g_ProgramResources);
    app.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    BuildFixedPointTables();
}

void BM_ViewStep(benchmark::State& state)
{
    const std::string registry = RegistryFile();
    CApplication app;
    Prepare(app, registry);
    app.WriteSettingInt(SETTING_DYN_NUM, (INT)state.range(0));
    auto view = std::make_unique<CSimView>();
    view->ResetCamera();
    view->ResizeSurface(176, 180);
    view->SetWorld(new CWorld(u"New York", nullptr, 1));
    view->ResetCameraOrientation();
    view->SetViewMode((INT)state.range(1));
    view->StepFrame(1);
    for (auto _ : state) {
        plat::AdvanceClock(20);
        benchmark::DoNotOptimize(view->StepFrame(1));
    }
    state.SetLabel(state.range(1) == VIEW_INT ? "Int" : (state.range(1) == VIEW_EXT ? "Ext" : "Map"));
    CWorld* world = view->GetWorld();
    view->SetWorld(nullptr);
    delete world;
    view.reset();
    std::filesystem::remove(registry);
}
BENCHMARK(BM_ViewStep)->Args({0, VIEW_INT})->Args({0, VIEW_EXT})->Args({0, VIEW_MAP});
// A fixed number of frames, for instruction counts under callgrind, which
// repeat where wall-clock times do not:
//   valgrind --tool=callgrind --toggle-collect='CSimView::StepFrame*'
//            bench_view_step --benchmark_filter=iterations
// (one command line), then divide the instructions collected by 101.
BENCHMARK(BM_ViewStep)->Args({0, VIEW_INT})->Args({0, VIEW_EXT})->Args({0, VIEW_MAP})->Iterations(100);

class CBenchApplication : public CApplication {};

void BM_StartToFirstFrame(benchmark::State& state)
{
    const std::string registry = RegistryFile();
    for (auto _ : state) {
        CBenchApplication app;
        Prepare(app, registry);
        app.CreateMainWindow();
        g_pMainWindow->Tick();
        benchmark::DoNotOptimize(g_pMainWindow->m_View.m_nFrameCount);
        state.PauseTiming();
        app.DestroyMainWindow();
        std::filesystem::remove(registry);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
