// One traffic tick over "New York": the clock, the placement of every
// aircraft with its re-filing in the object tree, the reports and the
// replacement of those that landed; 120 aircraft (the default) and 1,000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/datafile.h"
#include "core/fixed.h"
#include "render/model.h"
#include "world/atc_station.h"
#include "world/traffic.h"
#include "world/world.h"

namespace {

void UseProgramFolder()
{
    // The program and its data sit in bin/, beside this bench's folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    const std::string folder = (exe.parent_path().parent_path() / "bin").string() + "/";
    std::u16string bin;
    for (char c : folder)
        bin += c == '/' ? u'\\' : static_cast<char16_t>(c);
    g_ProgramFolder = bin.c_str();
}

void BM_TrafficUpdate(benchmark::State& state)
{
    BuildFixedPointTables();
    UseProgramFolder();
    {
        CWorld world(u"New York", nullptr, 1);
        world.m_nTrafficCount = (INT)state.range(0);
        world.SetupTrafficAndStations(7);
        // Ten minutes of "1x" first, so that the traffic is under way.
        for (int i = 0; i < 30000; ++i)
            world.m_pTraffic->Update(20.0);
        for (auto _ : state)
            world.m_pTraffic->Update(20.0);
        state.counters["aircraft"] = world.m_pTraffic->GetCount();
    }
    DeleteAllStations();
    FreeAllModels();
}

}  // namespace

BENCHMARK(BM_TrafficUpdate)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);
