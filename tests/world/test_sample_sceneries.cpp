// The generated sample sceneries build into worlds, and replacing one
// world by another in the main window's order keeps the new world's
// stations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <cmath>

#include "core/datafile.h"
#include "core/frequency.h"
#include "core/fixed.h"
#include "flight/flight_model.h"
#include "render/clip.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "render/palette.h"
#include "tests/render/memory_surface.h"
#include "tests/world/world_fixture.h"
#include "world/atc_station.h"
#include "world/clouds.h"
#include "world/terrain.h"
#include "world/world.h"
#include "world/world_navaids.h"

namespace {

// Builds the worlds "New York" and "Lakeside" from a generated program folder and compares what
// they hold with figures known in advance. SetUp has to run before a CWorld is made, since it
// prepares the fixed-point tables and selects the folder the world loads from; TearDown frees the
// models and clears the folder. The ATC stations live in the global g_StationMap rather than in a
// world, so the order in which worlds are built and deleted decides what a lookup by frequency
// finds. The drawing and runway tests go on to the loaded models, through the terrain renderer and
// through their vertices.
class SampleSceneryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFixedPointTables();
        UseGeneratedProgramFolder();
    }
    void TearDown() override
    {
        FreeAllModels();
        g_ProgramFolder = CWString();
    }
};

// A frequency the panel's knobs reach: whole steps of `step` within the band.
bool OnGrid(double f, double lo, double hi, double step)
{
    // Rounds to the nearest whole step: 110.3 on a grid from 108.0 in steps of 0.05 gives 46, and
    // 108.0 + 46 * 0.05 is 110.3 again. A value between two steps comes back changed and fails
    // FrequenciesEqual.
    const double steps = std::floor((f - lo) / step + 0.5);
    return f >= lo - 1e-6 && f <= hi + 1e-6 && FrequenciesEqual(f, lo + steps * step);
}

TEST_F(SampleSceneryTest, NewYorksFrequenciesLieOnTheKnobsGrids)
{
    CWorld world(u"New York", nullptr, 1);
    const CWorldNavaids navaids(&world);
    ASSERT_EQ(navaids.GetNavaidCount(), world.m_nNavaids);
    for (int i = 0; i < navaids.GetNavaidCount(); ++i) {
        const NavStation n = navaids.GetNavaid(i);
        const double f = n.frequency;
        if (n.kind == NAVAID_NDB)
            EXPECT_TRUE(OnGrid(f, 190.0, 1600.0, 1.0)) << world.m_pNavaids[i].ident << " " << f;
        else
            EXPECT_TRUE(OnGrid(f, 108.0, 117.95, 0.05)) << world.m_pNavaids[i].ident << " " << f;
        // A knob's sum of whole megahertz and steps finds the station.
        CNavReceiver nav;
        // Rounding matters here: 109.1 held as a float lies just below 109.1, so its fraction
        // times 20 is about 1.99997, which a plain cast would cut to 1 and tune 109.05.
        const double whole = std::floor(f);
        const double knob = whole + static_cast<float>(static_cast<int>(std::lround((f - whole) * 20.0)) * 0.05f);
        EXPECT_EQ(nav.Tune(n.kind == NAVAID_NDB ? f : knob, &navaids), 1) << f;
    }
    for (int i = 0; i < world.m_nAirports; ++i) {
        const ScnAirport& a = world.m_pAirports[i];
        for (float f : {a.multicom, a.approx, a.depart, a.tower, a.ground, a.clearance, a.atis}) {
            // 0 marks a frequency the airport does not have, and it would fail the band check.
            if (f != 0.0f)
                EXPECT_TRUE(OnGrid(f, 118.0, 136.95, 0.05)) << a.ident << " " << f;
        }
    }
}

TEST_F(SampleSceneryTest, NewYorkHasItsAirportsNavaidsStationsAndTerrain)
{
    CWorld world(u"New York", nullptr, 1);
    EXPECT_EQ(world.m_nAirports, 5);
    // Six radio navaids and thirteen localisers.
    EXPECT_EQ(world.m_nNavaids, 19);
    int localizers = 0, shared = 0;
    for (int i = 0; i < world.m_nNavaids; ++i) {
        // The comparison adds 1 for each localiser. backCourse is a 0 or 1 flag, so its sum counts
        // the localisers shared by both ends of a runway.
        localizers += world.m_pNavaids[i].kind == NAVAID_LOCALIZER;
        shared += world.m_pNavaids[i].backCourse;
    }
    EXPECT_EQ(localizers, 13);
    EXPECT_EQ(shared, 1);
    // Every station on a frequency of its own: none replaced another.
    EXPECT_EQ(g_StationMap.GetCount(), 25);
    ASSERT_NE(FindStationByFrequency(119.1f), nullptr);
    EXPECT_STREQ(FindStationByFrequency(119.1f)->GetAirport()->ident, "KJFK");
    EXPECT_TRUE(FindStationByFrequency(122.7f)->IsMulticom());
    // 121.45 and 108.11 are found in "Lakeside" too: these two stations do not depend on the
    // scenery chosen.
    EXPECT_TRUE(FindStationByFrequency(121.45f)->IsDeparture());
    EXPECT_TRUE(FindStationByFrequency(108.11f)->IsTow());

    // Ground grid, tiles, relief.
    EXPECT_EQ(world.m_nColumns, 32);
    EXPECT_EQ(world.m_nRows, 32);
    ASSERT_NE(world.m_pHeightMap, nullptr);
    EXPECT_EQ(world.m_pHeightMap->GetWidth() % 4, 0);
    // Positions are nautical miles times 900000, while heights count 160 units to the foot. The
    // hill must therefore lie between 48000 and 80000 units, and Kennedy's 3 << 8 = 768 is just
    // under five feet.
    const INT todtHill = world.GetTerrainHeight((INT)(-7.8 * 900000), (INT)(-10.4 * 900000));
    EXPECT_GT(todtHill, 300 * 160);
    EXPECT_LT(todtHill, 500 * 160);
    EXPECT_EQ(world.GetTerrainHeight((INT)(9.3 * 900000), (INT)(-6.8 * 900000)), 3 << 8) << "JFK at sea level";

    // The start is on the threshold of 31L, at Kennedy.
    const CFlightModel* fm = world.m_pUserFlightModel;
    ASSERT_NE(fm, nullptr);
    EXPECT_STREQ(world.FindNearestAirport()->ident, "KJFK");
    EXPECT_GT(world.m_Stars.GetSize(), 50);
    EXPECT_EQ(world.m_Clouds.GetSize(), 0);

    // CreateCloudLayers works from m_Weather, so the cover is set first. The world started with no
    // cloud objects, so all 30 come from this call.
    world.m_Weather.cover[1] = 2;
    world.CreateCloudLayers();
    EXPECT_EQ(world.m_Clouds.GetSize(), 30);
}

TEST_F(SampleSceneryTest, ReplacingTheWorldKeepsTheNewStations)
{
    CWorld* old = new CWorld(u"New York", nullptr, 1);
    EXPECT_NE(FindStationByFrequency(119.1f), nullptr);
    // The main window builds the new world first, then deletes the old.
    CWorld* fresh = new CWorld(u"Lakeside", nullptr, 1);
    // 119.1 belongs to Kennedy alone, so finding nothing shows that the old stations went while
    // their world still existed.
    EXPECT_EQ(FindStationByFrequency(119.1f), nullptr) << "building deletes every older station";
    // Deleting the old world must leave the map alone, as by now it holds only the new world's
    // stations. Were it emptied here, the lookups below would return null.
    delete old;
    EXPECT_EQ(fresh->m_pHeightMap, nullptr);
    EXPECT_EQ(fresh->m_nAirports, 2);
    ASSERT_NE(FindStationByFrequency(118.5f), nullptr);
    // Compares addresses: the station points into the new world's own airport array, so it must
    // not outlive that world.
    EXPECT_EQ(FindStationByFrequency(118.5f)->GetAirport(), &fresh->m_pAirports[0]);
    EXPECT_NE(FindStationByFrequency(122.8f), nullptr);
    EXPECT_NE(FindStationByFrequency(121.45f), nullptr);
    EXPECT_NE(FindStationByFrequency(108.11f), nullptr);
    EXPECT_EQ(g_StationMap.GetCount(), 6);
    delete fresh;
    EXPECT_EQ(g_StationMap.GetCount(), 0);
}

}  // namespace

namespace {

class TerrainDrawTest : public SampleSceneryTest {};

// Counts pixels that are not 0. Colour index 0 stands for untouched, so a pixel drawn in that
// colour goes uncounted.
int Changed(const MemorySurface& s)
{
    int n = 0;
    for (uint8_t p : s.Pixels())
        n += p != 0;
    return n;
}

TEST_F(TerrainDrawTest, TilesAroundTheCameraAreDrawnAndTheRangeIsClamped)
{
    LoadCommonModels();
    CreateSurfacePalette(1.0f, 32, 1.0);
    // The focal length is global and outlives the test, so it is kept here and put back at the
    // end.
    const INT focal = g_FocalLength;
    g_FocalLength = 64;
    g_RenderMode = MESH_MODE_FULL;
    g_GroundClipPlane.enabled = 0;
    CWorld world(u"New York", nullptr, 1);
    MemorySurface surface(176, 160, true);
    CTerrainCamera camera{};
    camera.surface = surface.surface.get();
    // 1000 ft over Kennedy, looking north.
    camera.x = (INT)(9.3 * 900000);
    camera.y = 160000;
    camera.z = (INT)(-6.8 * 900000);
    // The identity in Q15, where 32767 stands for 1.0.
    camera.rotation = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
    camera.view = camera.rotation;
    const INT mode = g_RenderMode;

    // The range is pulled into 1 to 7 by the draw call itself and written back to the world: 0
    // becomes 1 here, and 9 becomes 7 further down.
    world.m_nTerrainRange = 0;
    surface->BeginFrame(100);
    world.DrawTerrainTiles(camera, 0, nullptr);
    EXPECT_EQ(world.m_nTerrainRange, 1);
    EXPECT_GT(Changed(surface), 0);
    // Drawing may switch the global render mode and texture variant on its way, but has to leave
    // the mode as it was and the variant at 0.
    EXPECT_EQ(g_RenderMode, mode);
    EXPECT_EQ(g_TextureVariant, 0);

    world.m_nTerrainRange = 9;
    world.DrawTerrainTiles(camera, 0, nullptr);
    EXPECT_EQ(world.m_nTerrainRange, 7);

    // The map view from very high draws nothing.
    MemorySurface high(176, 160, true);
    // A fresh surface is needed: the first one already holds tiles, so a count on it could not
    // show that nothing was drawn.
    camera.surface = high.surface.get();
    camera.y = 20000001;
    world.m_bMapView = 1;
    high->BeginFrame(100);
    world.DrawTerrainTiles(camera, 0, nullptr);
    EXPECT_EQ(Changed(high), 0);
    g_FocalLength = focal;
}

}  // namespace

namespace {

// The grey face of a runway model (its first part): its extent along x and
// along z, in file units.
void RunwayExtent(const CMesh* mesh, double& width, double& length)
{
    const CMeshPart& grey = mesh->m_pParts[0];
    // The limits start inside out, so the first vertex sets all four. The part must have at least
    // one vertex for the differences below to mean anything.
    INT lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {INT32_MIN, INT32_MIN};
    for (int i = 0; i < grey.m_nVertexCount; ++i) {
        const INT c[2] = {grey.m_Vertices[i].x, grey.m_Vertices[i].z};
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    width = hi[0] - lo[0];
    length = hi[1] - lo[1];
}

TEST_F(SampleSceneryTest, EveryRunwayIsDrawnAsLongAndAsWideAsItIs)
{
    // The shared model's ends are 800 drawing units from its centre (pattern
    // point 0 of both ends): what a file unit of a loaded model is worth.
    CModel* shared = GetModel(CWString(u"_PISTA"));
    ASSERT_NE(shared, nullptr);
    double sharedWidth = 0.0, sharedLength = 0.0;
    RunwayExtent(shared->m_pMesh, sharedWidth, sharedLength);
    // The two ends lie 2 * 800 = 1600 drawing units apart. If the shared model were 400 file units
    // long, a file unit would be worth 4.
    const double drawingUnitsPerUnit = 1600.0 / sharedLength;
    ReleaseModel(shared);

    // There are 6076.12 feet in a nautical mile, which makes about 148.12 world units to the foot.
    const double unitsPerFoot = 900000.0 / 6076.12;
    int runways = 0;
    for (const char16_t* name : {u"New York", u"Lakeside"}) {
        CWorld world(name, nullptr, 1);
        for (int i = 0; i < world.m_nAirports; ++i) {
            const ScnAirport& a = world.m_pAirports[i];
            for (int j = 0; j < a.runwayCount && j < SCN_MAX_RUNWAYS; ++j) {
                const ScnRunway& r = a.runways[j];
                SCOPED_TRACE(std::string(a.ident) + " runway " + std::to_string(j) + " " + r.model);
                CModel* model = GetModel(CWString(r.model));
                ASSERT_NE(model, nullptr);
                double width = 0.0, length = 0.0;
                RunwayExtent(model->m_pMesh, width, length);
                ReleaseModel(model);
                // The world draws it 2^class times its model.
                const double scale = drawingUnitsPerUnit * std::ldexp(1.0, RunwayClass(r.length));
                // A class gives only powers of two, so the model must make up the rest. A 3000 ft
                // runway has class 6 and is drawn 64 times its model; it should measure about
                // 444360 units, give or take a tenth.
                EXPECT_NEAR(length * scale, r.length * unitsPerFoot, 0.1 * r.length * unitsPerFoot);
                EXPECT_NEAR(width * scale, r.width * unitsPerFoot, 0.1 * r.width * unitsPerFoot);
                ++runways;
            }
        }
    }
    // Without this, sceneries that held no runways would pass with nothing compared.
    EXPECT_GT(runways, 10);
}

}  // namespace
