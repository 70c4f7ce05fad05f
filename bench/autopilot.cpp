// The autopilot and the thermal lift: one Fly step of a tow plane's program
// step with the heading and altitude holds, and the thermal lift of a frame
// over 5,000 terrain thermals, a few of them inside the near box.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_world.h"
#include "flight/flight_model.h"
#include "platform/rand.h"
#include "world/clouds.h"
#include "world/object3d.h"
#include "world/sim_view.h"
#include "world/world.h"

namespace {

using namespace bench_world;

void BM_AutopilotFly(benchmark::State& state)
{
    CObject3D owner;
    CFlightModel fm(&owner);
    CAutoPilot& ap = fm.m_AutoPilot;
    ap.m_ModeWord = 1;
    ap.m_G[0] = ap.m_G[1] = ap.m_G[2] = 0.2;
    ap.m_H[0] = ap.m_H[1] = ap.m_H[2] = -0.2;
    fm.m_Body.m_Position = CVector3(0.0, 320000.0, 0.0);
    fm.m_Body.m_Velocity = CVector3(75.0, 0.0, 0.0);
    fm.m_Speed = 75.0;
    fm.m_Body.Integrate(&fm, 20.0);
    CPilotStep* step = new CPilotStep;
    step->SetAltitudeClimb(fm.m_Body.GetAltitudeTenFeet() + 300.0);
    step->SetHeading(1.0);
    ap.AppendStep(step);
    fm.m_AutopilotEngaged = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(ap.Fly(&fm, 20.0));
}
BENCHMARK(BM_AutopilotFly)->Unit(benchmark::kNanosecond);

void BM_ApplyThermals(benchmark::State& state)
{
    const std::string registry = RegistryFile("bench_autopilot");
    CApplication app;
    Prepare(app, registry);
    auto view = std::make_unique<CSimView>();  // the program folder and the common models
    auto world = std::make_unique<CWorld>(u"New York", nullptr, 1);
    world->DeleteThermals();
    plat::srand(7);
    // Spread over a 20 nm square; the near box around the aircraft holds a
    // handful of them.
    for (int i = 0; i < 5000; ++i) {
        CThermal* th = new CThermal;
        th->m_x = (plat::rand() - 16384) * 550;
        th->m_z = (plat::rand() - 16384) * 550;
        th->SetRandomLift();
        world->m_Thermals.Add(th);
    }
    CFlightModel* fm = world->m_pUserFlightModel;
    const INT x = (INT)fm->m_Body.m_Position.x, z = (INT)fm->m_Body.m_Position.z;
    world->m_VisibilityBoxes[0] = {x - 200000, z - 200000, x + 200000, z + 200000};
    for (auto _ : state) {
        world->ApplyThermals(view.get());
        benchmark::DoNotOptimize(fm->m_AirVerticalSpeed);
    }
    state.SetLabel(std::to_string(world->m_Thermals.GetSize()) + " thermals");
    world.reset();
    view.reset();
    std::filesystem::remove(registry);
}
BENCHMARK(BM_ApplyThermals)->Unit(benchmark::kMicrosecond);

}  // namespace
