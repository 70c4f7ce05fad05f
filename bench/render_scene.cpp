// One frame of the golden scene at 176 x 180 (the view's work area): the
// objects nearest first with the coverage lists on, the ground tiles, the
// sky. The models come from the program folder beside the executable.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "render/palette.h"
#include "tests/render/golden_scene.h"

namespace {

golden_scene::Scene* LoadScene()
{
    static golden_scene::Scene* scene = [] {
        BuildFixedPointTables();
        CreateSurfacePalette(1.0f, 32, 1.0);
        auto* s = new golden_scene::Scene;
        const std::string folder = TARVEX_BIN_DIR;
        if (!s->Load(folder)) {
            delete s;
            return (golden_scene::Scene*)nullptr;
        }
        return s;
    }();
    return scene;
}

void BM_RenderScene(benchmark::State& state)
{
    golden_scene::Scene* scene = LoadScene();
    if (!scene) {
        state.SkipWithError("no models beside the executable: build tarvex_data");
        return;
    }
    const golden_scene::Camera& camera = golden_scene::Cameras()[state.range(0)];
    state.SetLabel(camera.name);
    auto* memory = static_cast<uint8_t*>(std::malloc(176 * 180));
    std::memset(memory, 0, 176 * 180);
    auto* surface = new CPaintSurface;
    surface->InitForMemory(memory, 176, 180);
    for (auto _ : state) {
        scene->Draw(surface, camera);
        benchmark::DoNotOptimize(memory[176 * 90 + 88]);
    }
    state.SetItemsProcessed(state.iterations());
    surface->Destroy();
    delete surface;
}

}  // namespace

BENCHMARK(BM_RenderScene)->DenseRange(0, 3);
