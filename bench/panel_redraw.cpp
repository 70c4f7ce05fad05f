// Panel redraw speed: the Cessna 150's panel from the generated program
// folder, redrawn whole (forced, as after a stylus release) and as the main
// window's 500 ms pass does, with the flight state changing each time so
// that the cards turn and the needles move.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cockpit/panel_window.h"
#include "core/datafile.h"
#include "core/fixed.h"
#include "flight/air_file.h"
#include "flight/flight_model.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "ui/window.h"
#include "world/object3d.h"

namespace {

class BenchOwner : public CObject3D {
public:
    int Crash(double) override { return 0; }
};

struct PanelRig {
    CWindow host;
    CPanelWindow panel;
    BenchOwner owner;
    CFlightModel model{&owner};
    CAirFile file;

    PanelRig()
    {
        plat::ResetPlatform();
        g_bWndClassRegistered = 0;
        g_hInstance = GetModuleHandleW(nullptr);
        plat::SetResourceBundle(&g_ProgramResources);
        BuildFixedPointTables();
        // The generated program folder of the build.
        const std::string folder = std::string(TARVEX_BIN_DIR) + "/";
        std::u16string bin;
        for (char c : folder)
            bin += c == '/' ? u'\\' : static_cast<char16_t>(c);
        g_ProgramFolder = bin.c_str();
        host.Create(nullptr, u"Bench", WS_VISIBLE, 0, 0, 176, 200, nullptr, 0);
        ShowWindow(host.m_hWnd, SW_MAXIMIZE);
        panel.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 108, 176, 180, &host, 110);
        CWString path = g_ProgramFolder;
        path += u"aircraft\\Cessna 150.air";
        file.Read(path);
        panel.SetPanel(&model, &file);
        MoveWindow(panel.m_hWnd, 0, 180 - panel.GetCurrentHeight(), 176, panel.GetCurrentHeight(), 1);
        plat::RunUntilIdle();
    }

    void Step(int i)
    {
        model.m_Body.m_Heading = 0.01 * i;
        model.m_Body.m_Bank = 0.3 * ((i % 7) - 3) / 3.0;
        model.m_Body.m_Pitch = 0.02 * ((i % 5) - 2);
        model.m_Body.m_Position.y = 160.0 * (3000 + 7 * (i % 100));
        model.m_Speed = 60.0 + (i % 40);
    }
};

void BM_PanelRedrawForced(benchmark::State& state)
{
    PanelRig rig;
    int i = 0;
    for (auto _ : state) {
        rig.Step(++i);
        rig.panel.RedrawPanel(1);
    }
}
BENCHMARK(BM_PanelRedrawForced);

void BM_PanelRedrawDue(benchmark::State& state)
{
    PanelRig rig;
    int i = 0;
    for (auto _ : state) {
        rig.Step(++i);
        rig.panel.RedrawPanel(0);
    }
}
BENCHMARK(BM_PanelRedrawDue);

} // namespace
