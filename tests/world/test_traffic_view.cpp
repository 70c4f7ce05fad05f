// The view over traffic: an aircraft tracked by the Trk view and flown from
// by the target swap lands and is replaced; the frames go on with the
// user's own aircraft and nothing reads the removed one.
#include "flight/flight_model.h"
#include "render/model.h"
#include "tests/world/test_view_fixture.h"
#include "world/aircraft_objects.h"
#include "world/object_tree.h"
#include "world/traffic.h"
#include "world/view_camera.h"

namespace {

class TrafficViewTest : public ViewTest {
protected:
    void TearDown() override
    {
        ViewTest::TearDown();
        g_TrafficClock = 0;
    }
};

TEST_F(TrafficViewTest, FramesGoOnWhenTheTrackedAndSwappedAircraftLands)
{
    app_->WriteSettingInt(SETTING_DYN_NUM, 120);
    LoadNewYork();
    CWorld* world = view_->GetWorld();
    world->SetupTrafficAndStations(3);
    world->Tick(20.0);
    ASSERT_NE(world->m_pTraffic, nullptr);
    CTrafficAircraft* a = world->m_pTraffic->Aircraft(0);

    world->m_pNearestTarget = a;
    view_->SetViewMode(VIEW_TRK);
    ASSERT_EQ(view_->m_Camera.m_pTracked, a);
    // The target swap: the user's view and sounds go with the aircraft.
    world->m_pUserAircraft = reinterpret_cast<CUserAircraft*>(static_cast<CObject3D*>(a));
    view_->StepFrame(1);
    EXPECT_EQ(view_->m_Camera.m_pViewed, a);

    g_TrafficClock = (DWORD)a->m_nStartTime + a->Waypoint(a->WaypointCount() - 1)->time + 1;
    world->Tick(0.0);
    view_->StepFrame(1);
    EXPECT_EQ(world->GetUserAircraft(), world->m_pUserObject);
    EXPECT_EQ(view_->m_Camera.m_pViewed, world->m_pUserObject);
    CObject3D* tracked = view_->m_Camera.m_pTracked;
    EXPECT_TRUE(tracked == nullptr || world->m_Root.FindNodeOf(tracked) != nullptr)
        << "forgotten, or a live aircraft of the world";
    EXPECT_EQ(world->m_pTraffic->GetCount(), 120);
}

// A traffic aircraft standing where the user's aircraft stands: on the
// ground it is passed through; in the air the same overlap is a crash, as
// with any other object.
TEST_F(TrafficViewTest, TrafficOverTheUserCrashesItOnlyInTheAir)
{
    LoadNewYork();
    CWorld* world = view_->GetWorld();
    CObject3D* user = world->m_pUserObject;
    CFlightModel* fm = world->m_pUserFlightModel;
    ASSERT_NE(fm, nullptr);
    CObject3D* traffic = new CObject3D(GetModel(u"TRF_JET"), user->m_x, user->m_z, user->m_y);
    traffic->m_nType = OBJECT_TRAFFIC;
    world->m_Root.Insert(traffic);
    view_->SetViewMode(VIEW_EXT);

    for (const int onGround : {1, 0}) {
        SCOPED_TRACE(onGround ? "on the ground" : "in the air");
        fm->m_Crashed = 0;
        fm->m_OnGround = onGround;
        view_->StepFrame(0);
        EXPECT_EQ(fm->m_Crashed, onGround ? 0 : 1);
    }
    fm->m_Crashed = 0;
}

}  // namespace
