// One minute of the Cessna 150 from the New York start, flown inside the
// program: the application's hosts, its main window's keys, the world's
// terrain, wind and stations. The record it leaves is what the flight model
// alone must reproduce bit for bit (alone.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "core/datafile.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "tests/flight_alone/minute_script.h"
#include "tests/shell/shell_fixture.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// The flight host the application set, with the terrain heights it answers
// recorded, so the test knows the path lay on one height.
const FlightHost* g_AppHost = nullptr;
double g_Lowest = 0.0, g_Highest = 0.0;
int g_Asked = 0;

double RecordedTerrain(INT x, INT z)
{
    const double h = g_AppHost->terrainHeight(x, z);
    g_Lowest = g_Asked ? std::fmin(g_Lowest, h) : h;
    g_Highest = g_Asked ? std::fmax(g_Highest, h) : h;
    ++g_Asked;
    return h;
}

TEST(FlightMinute, InsideTheProgram)
{
    TempDir dir;
    ResetShell(dir);
    plat::UseVirtualClock(true);
    plat::SetResourceBundle(&g_ProgramResources);
    CTestApplication app;
    app.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    ASSERT_TRUE(app.CreateMainWindow());
    CMainWindow* window = app.m_pMainWindow;
    CWorld* world = window->m_View.GetWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(world->m_SceneryName == CWString(u"New York"));
    CFlightModel* fm = world->m_pUserFlightModel;
    ASSERT_NE(fm, nullptr);
    ASSERT_TRUE(fm->m_Name == CWString(u"Cessna 150"));

    CSceneryFile scenery;
    ASSERT_EQ(scenery.Load(g_ProgramFolder + u"scenery\\New York.scn", 1), 1);
    minute::Record record;
    record.startX = scenery.m_Header.startX;
    record.startZ = scenery.m_Header.startZ;
    record.startHeading = scenery.m_Header.startHeading;

    FlightHost host = GetFlightHost();
    g_AppHost = &GetFlightHost();
    host.terrainHeight = RecordedTerrain;
    SetFlightHost(&host);
    const DWORD start = GetTickCount();
    for (int frame = 0; frame < minute::kFrames; ++frame) {
        minute::KeysAt(frame, window->m_Held);
        minute::KeysAt(frame, window->m_Pressed);
        world->SimulateAircraft(&window->m_View, minute::kFrameMs);
        plat::AdvanceClock(minute::kFrameMs);
    }
    SetFlightHost(g_AppHost);
    EXPECT_EQ(GetTickCount() - start, DWORD(minute::kFrames * minute::kFrameMs));

    ASSERT_GT(g_Asked, 0);
    EXPECT_EQ(g_Lowest, g_Highest) << "the minute was flown over one terrain height";
    record.terrain = g_Lowest;
    EXPECT_EQ(fm->m_Crashed, 0);
    EXPECT_GT(fm->m_Throttle[0], 50.0) << "full power was set";
    record.final = minute::StateOf(*fm);
    ASSERT_TRUE(minute::Write(minute::RecordPath(), record));
    app.DestroyMainWindow();
}

} // namespace
