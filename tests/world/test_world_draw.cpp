// The world drawing's parts: the depth order, the gathering boxes and the
// nearest target, part overrides and size bytes out of range, the ground
// clip plane, 3D lines, the light factor and the wind handed to the flight
// model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "flight/flight_model.h"
#include "render/clip.h"
#include "render/mesh.h"
#include "render/model.h"
#include "tests/world/test_view_fixture.h"
#include "world/object3d.h"
#include "world/scenery_file.h"

namespace {

// An object that measures its distance in 3D (as aircraft do) or not.
class CDistanceObject : public CObject3D {
public:
    CDistanceObject(INT x, INT z, INT y, bool aircraft) : CObject3D(nullptr, x, z, y), m_bAircraft(aircraft) {}
    int UsesGroundDistance() override { return m_bAircraft ? 0 : 1; }
    bool m_bAircraft;
};

TEST(DrawOrderTest, AircraftPairsByFullDistanceOthersByGroundDistance)
{
    g_SortCamera[0] = g_SortCamera[1] = g_SortCamera[2] = 0;
    CDistanceObject high(100, 0, 1000, true), low(300, 0, 0, true), building(200, 0, 0, false);
    CObject3D* a = &high;
    CObject3D* b = &low;
    CObject3D* c = &building;
    EXPECT_EQ(CompareDrawDistance(&a, &b), 1) << "1000 up is farther than 300 along";
    EXPECT_EQ(CompareDrawDistance(&a, &c), -1) << "with a building only the ground distance counts";
    EXPECT_EQ(CompareDrawDistance(&c, &b), -1);
    EXPECT_EQ(CompareDrawDistance(&a, &a), 0);
}

TEST(DrawOrderTest, SortIsNearestFirstAndCopesWithTheMixedOrder)
{
    g_SortCamera[0] = g_SortCamera[1] = g_SortCamera[2] = 0;
    // high < building < low by their pair rules, yet low < high in 3D: no
    // strict weak ordering, and the sort must still end with a permutation.
    std::vector<CDistanceObject*> owned;
    for (int i = 0; i < 60; ++i)
        owned.push_back(new CDistanceObject((i * 7919) % 5000, (i * 104729) % 3000, (i % 3) * 4000, i % 2 == 0));
    std::vector<CObject3D*> list(owned.begin(), owned.end());
    SortDrawList(list.data(), (int)list.size());
    std::vector<CObject3D*> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    std::vector<CObject3D*> original(owned.begin(), owned.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
    // A consistent set (no aircraft) comes out ascending.
    std::vector<CObject3D*> g;
    for (int i = 0; i < 20; ++i)
        g.push_back(new CDistanceObject((i * 37) % 11 * 1000, (i * 13) % 7 * 1000, 0, false));
    SortDrawList(g.data(), (int)g.size());
    for (size_t i = 1; i < g.size(); ++i)
        EXPECT_LE(CompareDrawDistance(&g[i - 1], &g[i]), 0);
    for (CDistanceObject* o : owned)
        delete o;
    for (CObject3D* o : g)
        delete o;
}

class WorldDrawTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LoadNewYork();
        world_ = view_->GetWorld();
        user_ = world_->GetUserAircraft();
    }
    CObject3D* AddObject(const WCHAR* model, INT dx, INT dz, INT y)
    {
        CObject3D* o = new CObject3D(model ? GetModel(model) : nullptr, user_->m_x + dx, user_->m_z + dz, y);
        world_->m_Root.Insert(o);
        return o;
    }
    CWorld* world_ = nullptr;
    CObject3D* user_ = nullptr;
};

TEST_F(WorldDrawTest, BoxEdgesAreInsideAndTheNearestTargetIsNeverTheUser)
{
    view_->StepFrame(0);
    const CTreeBox& nearBox = world_->m_VisibilityBoxes[0];
    CObject3D* edge = new CObject3D(nullptr, nearBox.x1, nearBox.z0, 0);
    edge->m_nType = OBJECT_BUILDING;
    world_->m_nDrawCounts[0] = world_->m_nDrawCounts[1] = 0;
    world_->m_nNearestDistance = 0x7FFFFFFF;
    world_->m_pNearestTarget = nullptr;
    CWorld::GatherDrawObject(world_, edge);
    ASSERT_EQ(world_->m_nDrawCounts[0], 1);
    EXPECT_EQ(world_->m_DrawLists[0][0], edge);
    // Gathering outside a frame finds no target (no camera).
    EXPECT_EQ(world_->m_pNearestTarget, nullptr);
    delete edge;

    // During a frame: the user's own aircraft never becomes the target.
    user_->m_nType = OBJECT_BUILDING;
    view_->StepFrame(0);
    EXPECT_NE(world_->m_pNearestTarget, user_);
    user_->m_nType = OBJECT_USER;
}

TEST_F(WorldDrawTest, OverridesAndSizeBytesOutOfRangeStayInBounds)
{
    view_->SetViewMode(VIEW_EXT);
    view_->m_Camera.m_bFast = 1;
    CObject3D* o = AddObject(u"HOUSE", 3000, 0, 0);
    CMesh* mesh = o->m_pModel->m_pMesh;
    const INT parts = mesh->m_nParts;
    // More override records than the mesh has parts, each claiming 200
    // vertices; a size byte of 200 as the model's exponent.
    o->m_nParts = 255;
    o->m_pParts = new ScnObjectPart[255];
    std::memset(static_cast<void*>(o->m_pParts), 0, sizeof(ScnObjectPart) * 255);
    for (int i = 0; i < 255; ++i)
        o->m_pParts[i].vertexCount = 200;
    o->m_nSizeOverride = 200;
    for (int i = 0; i < 3; ++i)
        view_->StepFrame(0);
    EXPECT_EQ(mesh->m_nParts, parts) << "the model keeps its own part count";
    for (int i = 0; i < parts; ++i)
        EXPECT_LE(mesh->m_pParts[i].m_nVertexCount, MESH_MAX_VERTICES);
    world_->RemoveObject(o);
}

TEST_F(WorldDrawTest, GroundClipPlaneOnlyBelow8200)
{
    CObject3D o(nullptr, 0, 0, 8199);
    EXPECT_EQ(SetGroundClipPlane(world_, &o, &view_->m_Camera), 1);
    EXPECT_EQ(g_GroundClipPlane.enabled, 1);
    EXPECT_EQ(g_GroundClipPlane.normal[1], view_->m_Camera.m_Matrix.m[4]);
    EXPECT_EQ(g_GroundClipPlane.distance, (int64_t)8199 * 32767);
    o.m_y = 8200;
    EXPECT_EQ(SetGroundClipPlane(world_, &o, &view_->m_Camera), 0);
    EXPECT_EQ(g_GroundClipPlane.enabled, 0);
}

TEST_F(WorldDrawTest, LinesBeyondReachAreNotDrawn)
{
    view_->StepFrame(0);
    CPaintSurface& s = view_->m_Surface;
    const CViewCamera& c = view_->m_Camera;
    const std::vector<uint8_t> before = Picture();
    // 120000 or more along x or height: nothing, whatever the z.
    DrawLine3D(&s, &c, c.m_x + 120000, c.m_y, c.m_z, c.m_x + 1000, c.m_y, c.m_z + 3000);
    DrawLine3D(&s, &c, c.m_x, c.m_y - 120000, c.m_z, c.m_x, c.m_y, c.m_z + 3000);
    EXPECT_EQ(Picture(), before);
    // A line straight ahead is drawn in colour 9.
    const VectorQ15& ahead = c.m_XAxis;
    DrawLine3D(&s, &c, c.m_x + ahead.x / 8 - c.m_ZAxis.x / 16, c.m_y, c.m_z + ahead.z / 8 - c.m_ZAxis.z / 16,
               c.m_x + ahead.x / 8 + c.m_ZAxis.x / 16, c.m_y, c.m_z + ahead.z / 8 + c.m_ZAxis.z / 16);
    int drawn = 0;
    for (uint8_t p : Picture())
        drawn += p == 19;
    EXPECT_GT(drawn, 10);
}

TEST_F(WorldDrawTest, LightFactorFallsAbove40000Feet)
{
    CViewCamera& c = view_->m_Camera;
    struct Case {
        INT height;
        double factor;
    };
    const Case cases[] = {{6400000, 1.0}, {9600000, 0.4}, {11200000, 0.1}, {20000000, 0.1}};
    for (const Case& k : cases) {
        c.m_y = k.height;
        EXPECT_NEAR(world_->GetLightFactor(c), k.factor, 1e-9) << k.height;
    }
}

TEST_F(WorldDrawTest, WindOfTheLayerAroundTheCameraReachesTheFlightModel)
{
    CFlightModel* fm = world_->m_pUserFlightModel;
    CWeatherBlock& w = world_->m_Weather;
    w.windLayers[0] = {0, 1000000};
    w.windDirection[0] = {0.0, 1.0, 0.0};  // from the east: blows toward -x
    w.windSpeed[0] = 12.0f;
    w.turbulence[0] = 3.0f;
    // A slope facing east (its normal toward +x) under the aircraft.
    world_->m_TerrainNormal = {16384, 28377, 0};
    view_->m_Camera.m_y = 100;
    fm->m_Body.m_Position.y = 100;
    fm->m_TurbulenceBump = 2.0;
    fm->m_AirVerticalSpeed = 0.0;
    world_->ApplyWind(view_->m_Camera);
    EXPECT_EQ(fm->m_WindSpeed, 12.0);
    EXPECT_EQ(fm->m_WindElement.m_Direction.y, 1.0);
    EXPECT_NEAR(fm->m_Turbulence, 5.0 * 4e-5, 1e-12);
    // The wind blows into the slope: lift, 0.5 x 12 x 5.
    EXPECT_NEAR(fm->m_AirVerticalSpeed, 30.0, 1e-3);

    view_->m_Camera.m_y = 2000000;
    world_->ApplyWind(view_->m_Camera);
    EXPECT_EQ(fm->m_WindSpeed, 0.0);
    EXPECT_NEAR(fm->m_Turbulence, 2.0 * 4e-5, 1e-12) << "still the bump of the frame";
}

}  // namespace

namespace {

TEST_F(WorldDrawTest, StarsShowByDayAbove60000Feet)
{
    CFlightModel* fm = world_->m_pUserFlightModel;
    auto starsAt = [&](double height) {
        fm->m_Body.m_Position.y = height;
        fm->m_Body.Integrate(fm, 0.0);
        view_->SetViewMode(VIEW_INT);
        view_->m_nExtPitch = 4096;  // looking up
        StepUntilDrawn();
        int stars = 0;
        for (uint8_t p : Picture())
            stars += p == 220;
        return stars;
    };
    EXPECT_EQ(starsAt(9000000.0), 0) << "light factor 0.4375: still day";
    EXPECT_GT(starsAt(9700000.0), 0) << "light factor below 0.4";
}

}  // namespace
