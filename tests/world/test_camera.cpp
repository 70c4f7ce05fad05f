// The view camera: what each mode sets, the Ext values kept across Int, the
// map camera's height and panning, the looking-away threshold, the fly-by
// re-placement and the guarded zoom divisions.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "tests/world/test_view_fixture.h"
#include "world/object3d.h"
#include "world/view_camera.h"

namespace {

// Drives the view through its camera modes and checks the camera fields that result. A test
// chooses a mode with SetViewMode, may then overwrite zoom, angles or position, and calls
// UpdateCamera with an aircraft before reading m_Camera. The simple cases pass aircraft_, which
// belongs to no world; those on re-placing, tracking and changing worlds call LoadNewYork and use
// that world's own aircraft.
class CameraTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Away from the origin on each axis, so that a position relative to the aircraft cannot
        // pass for an absolute one.
        aircraft_.m_x = 100000;
        aircraft_.m_y = 50000;
        aircraft_.m_z = -200000;
    }
    CObject3D aircraft_;
};

TEST(CameraBlockTest, KeepsTheFileLayout)
{
    EXPECT_EQ(offsetof(CViewCamera, m_nProjectionScale), 36u);
    EXPECT_EQ(offsetof(CViewCamera, m_TrackedSlot), 56u);
    EXPECT_EQ(offsetof(CViewCamera, m_YAxis), 3312u);
    EXPECT_EQ(offsetof(CViewCamera, m_TrkAngles), 3444u);
    EXPECT_EQ(offsetof(CViewCamera, m_nEyePoint), 3464u);
    // The flag is the last field, and its 4 bytes must end the block exactly. A field added or
    // resized ahead of it shifts these offsets and fails here.
    EXPECT_EQ(offsetof(CViewCamera, m_bExternal) + 4, kCameraBlockSize);
}

TEST_F(CameraTest, EachModeSetsItsScaleExternalFlagAndLookingAway)
{
    struct Case {
        INT mode;
        INT scale;
        INT external;
        INT lookingAway;
    };
    // The divisions are integer ones: 15360 / 100 gives 153 and 120000 / 600 gives 200. VIEW_TRK
    // has nothing to track here, so it is expected to match VIEW_INT.
    const Case cases[] = {
        {VIEW_INT, 15360 / 100, 0, 0}, {VIEW_EXT, 120000 / 600, 1, 0}, {VIEW_RC, 120000 / 600, 1, 0},
        {VIEW_MAP, 256, 1, 0},         {VIEW_TRK, 15360 / 100, 0, 0},  {VIEW_FB, 120000 / 600, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from the same mode, so nothing carries over from the case before.
        view_->SetViewMode(VIEW_INT);
        view_->SetViewMode(c.mode);
        view_->UpdateCamera(&aircraft_);
        EXPECT_EQ(view_->m_Camera.m_nMode, c.mode);
        EXPECT_EQ(view_->m_Camera.m_nProjectionScale, c.scale);
        EXPECT_EQ(view_->m_Camera.m_bExternal, c.external);
        EXPECT_EQ(view_->m_Camera.m_bLookingAway, c.lookingAway);
    }
}

TEST_F(CameraTest, InternalLooksAwayBeyondAYawOrPitchOf256)
{
    struct Case {
        INT yaw, pitch;
        INT lookingAway;
        INT maskedYaw;
    };
    // The yaw is kept to 15 bits, so -1 becomes 32767 and counts as looking away, while 256 itself
    // does not yet. The pitch has the same limit.
    const Case cases[] = {{256, 0, 0, 256}, {257, 0, 1, 257}, {-1, 0, 1, 32767}, {0, 300, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        view_->SetViewMode(VIEW_INT);
        // Set after the mode, because entering VIEW_INT can reset the yaw to 0.
        view_->m_nExtYaw = c.yaw;
        view_->m_nExtPitch = c.pitch;
        view_->UpdateCamera(&aircraft_);
        EXPECT_EQ(view_->m_Camera.m_bLookingAway, c.lookingAway);
        EXPECT_EQ(view_->m_nExtYaw, c.maskedYaw);
    }
}

TEST_F(CameraTest, ExternalValuesComeBackAfterTheCockpit)
{
    view_->SetViewMode(VIEW_EXT);
    view_->m_Camera.m_nZoom = 240;
    view_->m_nExtPitch = 2048;
    view_->m_nExtYaw = -4096;
    view_->SetViewMode(VIEW_INT);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 100);
    EXPECT_EQ(view_->m_nExtYaw, 0);
    view_->SetViewMode(VIEW_EXT);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 240);
    EXPECT_EQ(view_->m_nExtPitch, 2048);
    // The sign must survive as well: masked to 15 bits, -4096 would come back as 28672.
    EXPECT_EQ(view_->m_nExtYaw, -4096);
}

TEST_F(CameraTest, MapCameraHeightAndPanning)
{
    view_->SetViewMode(VIEW_MAP);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 60);
    view_->UpdateCamera(&aircraft_);
    // Zoom 60 x 300000, with the aircraft's own height of 50000 not added.
    EXPECT_EQ(view_->m_Camera.m_y, 18000000);
    EXPECT_EQ(view_->m_Camera.m_x, aircraft_.m_x);
    view_->OnViewButton(VIEW_BUTTON_RIGHT);
    view_->OnViewButton(VIEW_BUTTON_UP);
    view_->UpdateCamera(&aircraft_);
    // One press moves the camera 1024 x 60 x 80 = 4915200 units along its axis, on top of the
    // aircraft's position.
    EXPECT_EQ(view_->m_Camera.m_x, aircraft_.m_x + 1024 * 60 * 80);
    EXPECT_EQ(view_->m_Camera.m_z, aircraft_.m_z + 1024 * 60 * 80);
    // The map zoom is kept when another mode is chosen and back.
    view_->m_Camera.m_nZoom = 80;
    // VIEW_EXT has a zoom of its own, which must not overwrite the map's 80.
    view_->SetViewMode(VIEW_EXT);
    view_->SetViewMode(VIEW_MAP);
    EXPECT_EQ(view_->m_Camera.m_nZoom, 80);
}

TEST_F(CameraTest, MapPanStopsAtItsReachAndNeverWraps)
{
    view_->SetViewMode(VIEW_MAP);
    view_->m_Camera.m_nZoom = kMaxZoom;
    // A pan button held for seconds at full zoom-out: 1024 units a tap.
    for (int i = 0; i < 500; i++) {
        view_->OnViewButton(VIEW_BUTTON_RIGHT);
        view_->OnViewButton(VIEW_BUTTON_DOWN);
    }
    view_->UpdateCamera(&aircraft_);
    // At the reach, to within one angle unit of the pan.
    EXPECT_LE(view_->m_Camera.m_x - aircraft_.m_x, kMaxMapPan);
    EXPECT_GT(view_->m_Camera.m_x - aircraft_.m_x, kMaxMapPan - 80 * kMaxZoom);
    EXPECT_GE(view_->m_Camera.m_z - aircraft_.m_z, -kMaxMapPan);
    EXPECT_LT(view_->m_Camera.m_z - aircraft_.m_z, -kMaxMapPan + 80 * kMaxZoom);
    // One tap back moves it back at once.
    view_->OnViewButton(VIEW_BUTTON_LEFT);
    view_->UpdateCamera(&aircraft_);
    EXPECT_LT(view_->m_Camera.m_x, aircraft_.m_x + kMaxMapPan);
    EXPECT_GT(view_->m_Camera.m_x, aircraft_.m_x);

    // A pan made at a close zoom and then zoomed out (or read from a saved
    // situation) is held at the reach, computed without overflow.
    view_->m_nExtYaw = 2000000000;
    view_->m_nExtPitch = -2000000000;
    view_->UpdateCamera(&aircraft_);
    EXPECT_EQ(view_->m_Camera.m_x, aircraft_.m_x + kMaxMapPan);
    EXPECT_EQ(view_->m_Camera.m_z, aircraft_.m_z - kMaxMapPan);
    // Near the edge of the 32-bit world the position saturates.
    aircraft_.m_x = INT32_MAX - 1000;
    view_->UpdateCamera(&aircraft_);
    EXPECT_EQ(view_->m_Camera.m_x, INT32_MAX);

    // The Ext orbit's angles are not bounded.
    view_->SetViewMode(VIEW_EXT);
    view_->m_nExtYaw = 0;
    for (int i = 0; i < 100; i++)
        view_->OnViewButton(VIEW_BUTTON_RIGHT);
    EXPECT_EQ(view_->m_nExtYaw, 100 * 1024);
}

TEST_F(CameraTest, FastExternalCameraOrbitsAtTheZoomDistance)
{
    view_->m_Camera.m_bFast = 1;
    view_->SetViewMode(VIEW_EXT);
    view_->UpdateCamera(&aircraft_);
    // Yaw and pitch 0: east of the aircraft, 100 x 32767 >> 8 units away,
    // looking back at it.
    EXPECT_EQ(view_->m_Camera.m_x, aircraft_.m_x + ((100 * 32767) >> 8));
    EXPECT_NEAR(view_->m_Camera.m_y, aircraft_.m_y, 100);
    // The axes are fixed-point with 32767 for 1, so beyond 32000 means within about 13 degrees:
    // the x axis points back west at the aircraft and the y axis points up.
    EXPECT_LT(view_->m_Camera.m_XAxis.x, -32000);
    EXPECT_GT(view_->m_Camera.m_YAxis.y, 32000);
}

TEST_F(CameraTest, FlyByIsPlacedAgainOnceTheAircraftIsFarAway)
{
    view_->SetViewMode(VIEW_FB);
    // One unit past the 100000 at which the camera is placed again.
    view_->m_Camera.m_x = aircraft_.m_x - 100001;
    view_->m_Camera.m_y = aircraft_.m_y;
    view_->m_Camera.m_z = aircraft_.m_z;
    view_->UpdateCamera(&aircraft_);
    // Without a world there is no aircraft to place it by: it stays.
    EXPECT_EQ(view_->m_Camera.m_x, aircraft_.m_x - 100001);
    LoadNewYork();
    CObject3D* user = view_->GetWorld()->GetUserAircraft();
    view_->SetViewMode(VIEW_FB);
    view_->m_Camera.m_x = user->m_x - 100001;
    view_->UpdateCamera(user);
    EXPECT_LE(std::abs(view_->m_Camera.m_x - user->m_x), 100000);
    EXPECT_LE(std::abs(view_->m_Camera.m_z - user->m_z), 100000);
}

TEST_F(CameraTest, NeverBelowTheGroundAndZoomDivisionsGuarded)
{
    aircraft_.m_y = -5000;
    for (INT mode : {VIEW_INT, VIEW_EXT, VIEW_RC}) {
        SCOPED_TRACE(mode);
        view_->SetViewMode(mode);
        // Set after SetViewMode, which puts in a zoom of its own; 0 would otherwise reach the
        // scale's division.
        view_->m_Camera.m_nZoom = 0;
        // Camera and aircraft both start below ground, so neither keeping the old height nor
        // copying the aircraft's would pass.
        view_->m_Camera.m_y = -10;
        view_->UpdateCamera(&aircraft_);
        EXPECT_GE(view_->m_Camera.m_y, 0);
        EXPECT_GT(view_->m_Camera.m_nProjectionScale, 0);
    }
}

TEST_F(CameraTest, TrackedObjectIsForgottenWhenItLeavesTheWorld)
{
    LoadNewYork();
    CWorld* world = view_->GetWorld();
    CObject3D* target = new CObject3D(nullptr, world->GetUserAircraft()->m_x + 50000,
                                      world->GetUserAircraft()->m_z, 1000);
    target->m_nType = OBJECT_BUILDING;
    world->m_Root.Insert(target);
    // SetViewMode takes the object to track from here, so this must be set before VIEW_TRK is
    // chosen.
    world->m_pNearestTarget = target;
    view_->SetViewMode(VIEW_TRK);
    ASSERT_EQ(view_->m_Camera.m_pTracked, target);
    view_->UpdateCamera(world->GetUserAircraft());
    EXPECT_EQ(view_->m_Camera.m_pTracked, target);
    EXPECT_EQ(view_->m_Camera.m_nMode, VIEW_TRK);
    EXPECT_EQ(view_->m_Camera.m_bLookingAway, 1);
    world->RemoveObject(target);
    // The camera drops its target in this update, which must come before anything else uses
    // m_pTracked.
    view_->UpdateCamera(world->GetUserAircraft());
    EXPECT_EQ(view_->m_Camera.m_pTracked, nullptr);
    // Looking as in Int from here on, with the angles the tracking left.
    EXPECT_EQ(view_->m_Camera.m_bExternal, 0);
}

TEST_F(CameraTest, ANewWorldResetsTheViewedAndTrackedObjects)
{
    LoadNewYork();
    CWorld* first = view_->GetWorld();
    // Points into the first world, so it would dangle after the delete below if SetWorld kept it.
    view_->m_Camera.m_pTracked = first->GetUserAircraft();
    CWorld* second = new CWorld(u"Lakeside", nullptr, 1);
    view_->SetWorld(second);
    // SetWorld leaves the old world to its caller, who may delete it only once the view has
    // switched.
    delete first;
    EXPECT_EQ(view_->m_Camera.m_pViewed, second->GetUserAircraft());
    EXPECT_EQ(view_->m_Camera.m_pTracked, nullptr);
}

}  // namespace
