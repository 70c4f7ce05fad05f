// The flight model alone: the Cessna 150 loaded from the program folder with
// its 3D model (the contact points come from the model), no world and no
// window, the flight host giving it the keys of the script and the terrain
// height the program's minute lay on. It must end where the same minute
// flown inside the program ended, bit for bit.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/fixed.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "render/model.h"
#include "render/placement.h"
#include "tests/flight_alone/minute_script.h"

namespace {

WORD g_Keys[minute::kKeyCount];
double g_Terrain = 0.0;

TEST(FlightMinute, AloneEqualsInsideTheProgram)
{
    minute::Record program;
    ASSERT_TRUE(minute::Read(minute::RecordPath(), program)) << "the minute inside the program left no record";

    plat::ResetPlatform();
    plat::UseVirtualClock(true);
    BuildFixedPointTables();
    // The program folder, as the program finds it: the module's folder.
    WCHAR path[512] = {};
    GetModuleFileNameW(nullptr, path, 512);
    CWString folder, name;
    SplitPath(path, folder, name);
    g_ProgramFolder = folder;
    FlightHost host = NullFlightHost();
    host.pressedKeys = [] { return g_Keys; };
    host.heldKeys = [] { return g_Keys; };
    host.terrainHeight = [](INT, INT) { return g_Terrain; };
    SetFlightHost(&host);
    ResetKeyDebounce();

    // As the world places its user aircraft: the scenery's start, the
    // aircraft loaded with no terrain yet, its model, its contact points,
    // then turned to the start heading.
    CPlacement aircraft;
    CFlightModel fm(&aircraft);
    fm.m_Body.m_Position.x = program.startX;
    fm.m_Body.m_Position.z = program.startZ;
    ASSERT_TRUE(fm.Load(CWString(u"Cessna 150"), 1));
    ASSERT_NE(fm.m_ModelName[0], 0);
    aircraft.m_pModel = GetModel(CWString(fm.m_ModelName));
    ASSERT_NE(aircraft.m_pModel, nullptr);
    fm.BuildContactPoints();
    fm.m_Body.Integrate(&fm, 0);
    fm.SetAttitude(0, 0, program.startHeading + 3.14159265358979);

    g_Terrain = program.terrain;
    for (int frame = 0; frame < minute::kFrames; ++frame) {
        minute::KeysAt(frame, g_Keys);
        fm.Tick(nullptr, minute::kFrameMs, 1);
        plat::AdvanceClock(minute::kFrameMs);
    }
    SetFlightHost(nullptr);

    const std::vector<double> alone = minute::StateOf(fm);
    ASSERT_EQ(alone.size(), program.final.size());
    for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(minute::Hex(alone[i]), minute::Hex(program.final[i])) << "state value " << i;
    // The aircraft's model and its shadow stay in the model cache, as in the
    // program; the test empties it.
    aircraft.m_pModel = nullptr;
    FreeAllModels();
}

} // namespace
