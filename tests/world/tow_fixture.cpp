/*
 * Puts a glider and a tow plane on the ground of the start world, joins them by their hooks and
 * runs the simulation in fixed frames. SetUp points both host tables at that world. LoadGlider
 * goes before HitchTowPlane, which copies the user aircraft's heading and measures from its
 * position. Step then moves the virtual clock and the world together.
 */
#include "tests/world/tow_fixture.h"

#include "platform/testing.h"

int TestTowPlane::deletions = 0;

namespace {
CWorld* g_TowWorld = nullptr;
}  // namespace

void TowTest::SetUp()
{
    ViewTest::SetUp();
    LoadNewYork();
    world_ = view_->GetWorld();
    g_TowWorld = world_;
    worldHost_ = GetWorldHost();
    // The lambda captures nothing, so it finds the world through the file's variable.
    worldHost_.currentWorld = []() { return g_TowWorld; };
    SetWorldHost(&worldHost_);
    flightHost_ = NullFlightHost();
    FillFlightHostFromWorld(flightHost_);
    SetFlightHost(&flightHost_);
    TestTowPlane::deletions = 0;
}

void TowTest::TearDown()
{
    // The hosts go first: their tables are members of this fixture and lead to the world that the
    // base class deletes.
    SetFlightHost(nullptr);
    SetWorldHost(nullptr);
    g_TowWorld = nullptr;
    ViewTest::TearDown();
}

void TowTest::LoadGlider(const WCHAR* name)
{
    world_->LoadUserAircraft(name, 0);
    CFlightModel* fm = world_->m_pUserFlightModel;
    CRigidBody& b = fm->m_Body;
    b.m_Position.y = world_->GetTerrainHeight((INT)b.m_Position.x, (INT)b.m_Position.z) + fm->m_ContactHeight;
    b.m_Velocity = CVector3();
    b.m_AngularVelocity = CVector3();
    // Matching the previous altitude to the new one keeps the placement from looking like a climb
    // or a drop.
    b.m_PreviousAltitude = b.GetAltitudeTenFeet();
    b.Integrate(fm, 0.0);
}

TestTowPlane* TowTest::HitchTowPlane()
{
    CFlightModel* user = world_->m_pUserFlightModel;
    TestTowPlane* plane = new TestTowPlane;
    CFlightModel* fm = plane->fm;
    fm->Load(CWString(u"Socata Rallye"), 0);
    plane->SetModel(GetModel(CWString(fm->m_ModelName)));
    plane->m_fScale = (float)((fm->m_SizeValue + 1.0) * 0.3);
    fm->BuildContactPoints();
    CRigidBody& b = fm->m_Body;
    b.m_Orientation = user->m_Body.m_Orientation;
    b.m_Orientation.Transposed(b.m_Transposed);
    b.m_Dt = 100.0;
    // 45000 units ahead of the glider along its nose, on the ground.
    const CVector3& at = user->m_Body.m_Position;
    // The first column of the orientation is the nose direction: a level nose along x adds 45000
    // to x and nothing to z.
    b.m_Position.x = at.x + user->m_Body.m_Orientation.At(0, 0) * 45000.0;
    b.m_Position.z = at.z + user->m_Body.m_Orientation.At(2, 0) * 45000.0;
    b.m_Position.y = world_->GetTerrainHeight((INT)b.m_Position.x, (INT)b.m_Position.z) + fm->m_ContactHeight;
    b.m_PreviousAltitude = b.GetAltitudeTenFeet();
    b.m_Velocity = CVector3();
    b.m_AngularVelocity = CVector3();
    b.Integrate(fm, 0.0);
    world_->m_Root.Insert(plane);
    world_->m_pTowPlane = plane;
    world_->m_pTowFlightModel = fm;
    // Dividing by 1600 turns height units into tens of feet: 160000 gives 100, which is 1000 feet.
    fm->m_AutoPilot.BuildProgram(fm, world_->GetTerrainHeight(plane->m_x, plane->m_z) / 1600.0);
    fm->m_AutopilotEngaged = 1;
    fm->AttachTowPlaneHook();
    user->AttachTowHook(0);
    world_->m_bTowActive = 1;
    return plane;
}

void TowTest::Step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        plat::AdvanceClock(20);
        world_->SimulateAircraft(view_.get(), 20);
    }
}

double TowTest::GroundTenFeet(const CFlightModel* fm) const
{
    const CVector3& p = fm->m_Body.m_Position;
    return world_->GetTerrainHeight((INT)p.x, (INT)p.z) / 1600.0;
}
