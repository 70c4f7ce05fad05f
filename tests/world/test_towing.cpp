// The tow rope, the end of a tow, the winch, the tow pilot's commands and the
// thermal lift, in the start world with a tow plane of the test's own.
#include <cmath>

#include "flight/flight_numbers.h"
#include "platform/testing.h"
#include "tests/world/tow_fixture.h"
#include "world/atc_station.h"
#include "world/clouds.h"

namespace {

// Puts the tow plane `distance` units straight ahead of the glider, at its
// height.
void PlaceAhead(CFlightModel* tow, const CFlightModel* glider, double distance)
{
    tow->m_Body.m_Position = glider->m_Body.m_Position;
    tow->m_Body.m_Position.x += distance;
}

struct RopeCase {
    double distance;
    double tension;  // expected, 0 for no pull
    bool breaks;
};

// Named by its fields, so that the cases' names do not change from run to run.
void PrintTo(const RopeCase& c, std::ostream* os)
{
    *os << c.distance << " units, tension " << c.tension << (c.breaks ? ", breaks" : "");
}

class TowRope : public TowTest, public ::testing::WithParamInterface<RopeCase> {};

TEST_P(TowRope, PullsBeyondTheSlackAndBreaksAboveTheLimit)
{
    LoadGlider();
    TestTowPlane* plane = HitchTowPlane();
    CFlightModel* glider = world_->m_pUserFlightModel;
    CFlightModel* tow = plane->fm;
    CAutoPilot& ap = tow->m_AutoPilot;
    // The program's climb, before its release step.
    ap.GoToStep(1, tow);
    const RopeCase c = GetParam();
    world_->m_fRopeTension = 123.0f;  // the last frame's pull
    PlaceAhead(tow, glider, c.distance);
    world_->UpdateTowRope(view_.get(), 20);
    EXPECT_NEAR(world_->m_fRopeTension, c.tension, 0.01);
    if (c.breaks) {
        EXPECT_EQ(world_->m_bTowActive, 0);
        EXPECT_EQ(glider->m_pTowHook, nullptr);
        // The tow plane turns away on the step after its release step.
        EXPECT_EQ(ap.m_nCurrentStep, ap.FindReleaseStep() + 1);
        return;
    }
    EXPECT_EQ(world_->m_bTowActive, 1);
    EXPECT_DOUBLE_EQ(glider->m_HookTension, c.tension);
    EXPECT_DOUBLE_EQ(tow->m_HookTension, c.tension);
    if (c.tension > 0.0) {
        EXPECT_NEAR(glider->m_pTowHook->m_Direction.x, 1.0, 1e-9);
        EXPECT_NEAR(tow->m_pTowHook->m_Direction.x, -1.0, 1e-9);
    }
    EXPECT_EQ(ap.m_nCurrentStep, 1);
}

// At dt 20 the rope breaks beyond 45000 + 20000 x 20 / 30 units.
INSTANTIATE_TEST_SUITE_P(Distances, TowRope,
                         ::testing::Values(RopeCase{30000.0, 0.0, false}, RopeCase{45000.0, 0.0, false},
                                           RopeCase{50000.0, 7500.0, false}, RopeCase{58300.0, 19950.0, false},
                                           RopeCase{58400.0, 0.0, true}));

TEST_F(TowTest, ReleaseTurnsTheTowPlaneAwayOnceAndAHeldKeyChangesNothingMore)
{
    LoadGlider();
    TestTowPlane* plane = HitchTowPlane();
    CFlightModel* tow = plane->fm;
    CAutoPilot& ap = tow->m_AutoPilot;
    ap.GoToStep(3, tow);
    const double heading = tow->GetHeading();
    world_->ReleaseTowRope();
    const int release = ap.FindReleaseStep();
    ASSERT_EQ(ap.m_nCurrentStep, release + 1);
    EXPECT_NEAR(ap.m_Program[release + 1]->m_TargetHeading, heading + 1.57079635, 1e-9);
    EXPECT_EQ(world_->m_bTowActive, 0);
    EXPECT_EQ(world_->m_pUserFlightModel->m_pTowHook, nullptr);

    // Holding the release key releases again every frame: nothing more.
    ap.m_Program[release + 1]->m_TargetHeading = 0.25;
    ap.GoToStep(release + 2, tow);
    world_->ReleaseTowRope();
    EXPECT_EQ(ap.m_nCurrentStep, release + 2);
    EXPECT_DOUBLE_EQ(ap.m_Program[release + 1]->m_TargetHeading, 0.25);
    EXPECT_EQ(world_->m_pTowPlane, plane) << "the tow plane stays and flies on";
}

TEST_F(TowTest, AReleaseStepThatEndsTheProgramLeavesItThereAndNoReleaseStepMeansTheFirst)
{
    LoadGlider();
    TestTowPlane* plane = HitchTowPlane();
    CAutoPilot& ap = plane->fm->m_AutoPilot;
    ap.ClearProgram();
    ap.AppendStep(new CPilotStep);
    ap.AppendStep(new CReleaseStep);
    ap.GoToStep(0, plane->fm);
    world_->ReleaseTowRope();
    EXPECT_EQ(ap.m_nCurrentStep, 0);
    EXPECT_EQ(ap.m_Program.GetSize(), 2);

    ap.ClearProgram();
    ap.AppendStep(new CPilotStep);
    ap.AppendStep(new CPilotStep);
    ap.GoToStep(1, plane->fm);
    world_->m_bTowActive = 1;
    world_->ReleaseTowRope();
    EXPECT_EQ(ap.m_nCurrentStep, 0);
    EXPECT_EQ(ap.m_Program[0]->m_HeadingHold, 1);
}

TEST_F(TowTest, StopTowUnlinksAtOnceAndDeletesAfterTheTick)
{
    LoadGlider();
    TestTowPlane* plane = HitchTowPlane();
    world_->StopTow();
    EXPECT_EQ(world_->m_bTowActive, 0);
    EXPECT_EQ(world_->m_fRopeTension, 0.0f);
    EXPECT_EQ(world_->m_pTowPlane, nullptr);
    EXPECT_EQ(world_->m_pTowFlightModel, nullptr);
    EXPECT_EQ(world_->m_Root.FindNodeOf(plane), nullptr);
    EXPECT_EQ(TestTowPlane::deletions, 0) << "its tick may still be running";
    Step();
    EXPECT_EQ(TestTowPlane::deletions, 1);
    world_->StopTow();
    EXPECT_EQ(TestTowPlane::deletions, 1);
}

// The glider rides on the tow plane (as an aircraft of type 2 does), so the
// tow plane flies its whole circuit alone on the virtual clock.
TEST_F(TowTest, TheCircuitClimbsReleasesAtSixHundredAboveTheGroundComesBackAndEnds)
{
    LoadGlider();
    world_->m_pUserFlightModel->m_nAircraftType = 2;
    TestTowPlane* plane = HitchTowPlane();
    CFlightModel* tow = plane->fm;
    CFlightModel* glider = world_->m_pUserFlightModel;
    std::vector<int> steps;
    double releaseHeight = -1.0;
    int frames = 0, releaseFrame = -1, crashedSecondAfterRelease = -1;
    while (world_->m_pTowFlightModel && frames < 50 * 1800) {
        if (steps.empty() || steps.back() != tow->m_AutoPilot.m_nCurrentStep)
            steps.push_back(tow->m_AutoPilot.m_nCurrentStep);
        const int active = world_->m_bTowActive;
        Step();
        frames++;
        if (active && !world_->m_bTowActive) {
            releaseHeight = glider->m_Body.GetAltitudeTenFeet() - GroundTenFeet(glider);
            releaseFrame = frames;
        }
        if (releaseFrame >= 0 && frames == releaseFrame + 50)
            crashedSecondAfterRelease = glider->m_Crashed;
        if (world_->m_pTowFlightModel) {
            ASSERT_EQ(tow->m_Crashed, 0) << frames;
        }
        if (world_->m_bTowActive) {
            // Carried on the tow plane with its orientation and velocity.
            ASSERT_EQ(glider->m_Body.m_Velocity.x, tow->m_Body.m_Velocity.x);
        }
    }
    ASSERT_EQ(world_->m_pTowFlightModel, nullptr) << "the tow never ended";
    EXPECT_EQ(TestTowPlane::deletions, 1);
    // The Rallye's own program: its profile, the straight climb to 600, the
    // release (which begins the next step at once, turned away), the way
    // down to 100 and the end of the tow.
    EXPECT_EQ(steps, (std::vector<int>{-1, 1, 3, 4}));
    // Released as the tow plane came within 25 of 600 above the ground.
    EXPECT_GT(releaseHeight, 570.0);
    EXPECT_LT(releaseHeight, 630.0);
    // The released glider flies on.
    EXPECT_EQ(crashedSecondAfterRelease, 0);
}

TEST_F(TowTest, TheWinchMeasuresItsNewCableReelsInAndLetsGoOverhead)
{
    LoadGlider();
    CFlightModel* glider = world_->m_pUserFlightModel;
    // Just off the ground at 55 kt toward the winch, a test pilot on the
    // stick (the launch from the runway is the shell's launch scenario).
    CRigidBody& b = glider->m_Body;
    b.m_Position.y += 100.0 * 160.0;
    const double speed = 55.0 / 1.2;
    b.m_Velocity = CVector3(b.m_Orientation.At(0, 0) * speed, 0.0, b.m_Orientation.At(2, 0) * speed);
    b.Integrate(glider, 0.0);
    const CVector3 at = b.m_Position;
    const double ax = at.x + b.m_Orientation.At(0, 0) * 300000.0;
    const double az = at.z + b.m_Orientation.At(2, 0) * 300000.0;
    world_->AttachWinch(ax, -5000.0, az);
    const double ground = world_->GetTerrainHeight((INT)ax, (INT)az);
    EXPECT_DOUBLE_EQ(world_->m_WinchAnchor[1], ground) << "the drum stands on the ground";
    const double dx = ax - at.x, dy = ground - at.y, dz = az - at.z;
    EXPECT_NEAR(world_->m_fCableLength, std::sqrt(dx * dx + dy * dy + dz * dz), 1.0)
        << "the cable is measured to the new anchor";
    EXPECT_EQ(world_->m_bWinchMode, 1);
    EXPECT_EQ(world_->m_bTowActive, 1);
    ASSERT_NE(glider->m_pTowHook, nullptr);

    const double start = b.GetAltitudeTenFeet() - GroundTenFeet(glider);
    double top = 0.0, pull = 0.0;
    int frames = 0;
    while (world_->m_bTowActive && frames < 50 * 300) {
        // The pilot holds the wings level and the stick fully back.
        glider->m_Elevator = glider->m_ElevatorNeutral - glider->m_ElevatorRange;
        glider->m_Aileron = -b.m_Bank * glider->m_AileronRange;
        Step();
        frames++;
        top = std::fmax(top, b.GetAltitudeTenFeet() - GroundTenFeet(glider));
        pull = std::fmax(pull, (double)world_->m_fRopeTension);
    }
    EXPECT_EQ(world_->m_bTowActive, 0) << "the winch never let go";
    EXPECT_EQ(world_->m_bWinchMode, 0);
    EXPECT_EQ(glider->m_pTowHook, nullptr);
    EXPECT_GT(pull, 0.0);
    EXPECT_LE(pull, 1001.0) << "the clutch slips above its pull";
    EXPECT_GT(top, start + 20.0) << "a winch launch climbs";
    EXPECT_EQ(glider->m_Crashed, 0);
}

TEST_F(TowTest, TowPilotCommandsActOnTheCurrentStepAndNeedATowPlane)
{
    LoadGlider();
    world_->TowPilotSetHeading(90);
    world_->TowPilotSetAltitude(3000);
    world_->TowPilotFollowMe();
    TestTowPlane* plane = HitchTowPlane();
    CAutoPilot& ap = plane->fm->m_AutoPilot;
    // The program's climb step (its step 2 is the release).
    ap.GoToStep(1, plane->fm);
    world_->TowPilotSetHeading(90);
    EXPECT_NEAR(ap.m_Program[1]->m_TargetHeading, 1.5707963, 1e-6);
    EXPECT_EQ(ap.m_Program[1]->m_AltitudeCheck, 0);
    world_->TowPilotSetAltitude(3000);
    EXPECT_DOUBLE_EQ(ap.m_Program[1]->m_TargetAltitude, 300.0);
    world_->TowPilotFollowMe();
    ASSERT_EQ(ap.m_Program.GetSize(), 1);
    EXPECT_NE(dynamic_cast<CPursueStep*>(ap.m_Program[0]), nullptr);
    EXPECT_EQ(ap.m_nCurrentStep, -1);
    Step();
    EXPECT_EQ(ap.m_nCurrentStep, 0);
}

// The tow station's commands reach the tow pilot: a turn to 090 and a climb
// to 5000 ft, spoken 6001 ms apart, change the current step's targets.
TEST_F(TowTest, TheTowStationsCommandsReachTheTowPilot)
{
    struct Listener : CRadioListener {
        void ShowRadioLine(const CWString&, INT, DWORD) override {}
    } listener;
    LoadGlider();
    TestTowPlane* plane = HitchTowPlane();
    CAutoPilot& ap = plane->fm->m_AutoPilot;
    ap.GoToStep(1, plane->fm);
    CTowStation tow(108.11f);
    ASSERT_EQ(FindStationByFrequency(108.11f), &tow);
    tow.QueueMessage(new CAtcMessage{nullptr, &tow, world_->m_pUserObject, nullptr, 29, 1});
    tow.QueueMessage(new CAtcMessage{nullptr, &tow, world_->m_pUserObject, nullptr, 36, 1});
    ProcessAllStations(&listener);
    EXPECT_NEAR(ap.m_Program[1]->m_TargetHeading, 1.5707963, 1e-6);
    plat::AdvanceClock(6001);
    ProcessAllStations(&listener);
    EXPECT_DOUBLE_EQ(ap.m_Program[1]->m_TargetAltitude, 500.0);
    EXPECT_EQ(tow.m_Queue.GetCount(), 0);
}

TEST_F(TowTest, TheRopeLineShakesAGliderInTheWakeAndACarriedAircraftDrawsNone)
{
    LoadGlider();
    HitchTowPlane();
    CFlightModel* glider = world_->m_pUserFlightModel;
    view_->m_Camera.m_x = world_->m_pUserObject->m_x;
    view_->m_Camera.m_y = world_->m_pUserObject->m_y + 2000;
    view_->m_Camera.m_z = world_->m_pUserObject->m_z;
    glider->m_TurbulenceBump = 0.0;
    world_->DrawTowRope(view_.get());
    EXPECT_EQ(glider->m_TurbulenceBump, 6.0) << "straight behind the tow plane";
    glider->m_nAircraftType = 2;
    glider->m_TurbulenceBump = 0.0;
    world_->DrawTowRope(view_.get());
    EXPECT_EQ(glider->m_TurbulenceBump, 0.0);
    // The winch's cable is drawn to the anchor, with no tow plane.
    glider->m_nAircraftType = 1;
    world_->StopTow();
    world_->AttachWinch(world_->m_pUserObject->m_x + 300000.0, 0.0, world_->m_pUserObject->m_z);
    world_->DrawTowRope(view_.get());
    EXPECT_EQ(glider->m_TurbulenceBump, 0.0);
}

TEST_F(TowTest, PlaceOnRunwayRestsAtTheThresholdAndStartsTheWinchOfAWinchGlider)
{
    ASSERT_GT(world_->m_nAirports, 0);
    const ScnAirport* airport = &world_->m_pAirports[0];
    ASSERT_GT(airport->runwayCount, 0);
    for (const WCHAR* name : {u"Cessna 150", u"Sailplane winch"}) {
        LoadGlider(name);
        CFlightModel* fm = world_->m_pUserFlightModel;
        world_->PlaceOnRunway(airport, 0, -1);
        POINT p, q;
        INT ground = 0, winchGround = 0;
        GetPatternPoint(world_, p, airport, 0, -1, &ground, 0, 0);
        EXPECT_DOUBLE_EQ(fm->m_Body.m_Position.x, p.x);
        EXPECT_DOUBLE_EQ(fm->m_Body.m_Position.z, p.y);
        EXPECT_DOUBLE_EQ(fm->m_Body.m_Position.y, ground + fm->m_ContactHeight) << "at rest, not in the ground";
        EXPECT_EQ(fm->m_Body.m_Velocity.x, 0.0);
        if (fm->m_nAircraftType == 0) {
            EXPECT_EQ(world_->m_bTowActive, 0) << "an ordinary aircraft is not launched";
            continue;
        }
        GetPatternPoint(world_, q, airport, 0, -1, &winchGround, 12, 0);
        EXPECT_EQ(world_->m_bWinchMode, 1);
        EXPECT_EQ(world_->m_bTowActive, 1);
        EXPECT_DOUBLE_EQ(world_->m_WinchAnchor[0], q.x);
        EXPECT_DOUBLE_EQ(world_->m_WinchAnchor[2], q.y);
        EXPECT_GE(world_->m_WinchAnchor[1], world_->GetTerrainHeight(q.x, q.y));
        world_->ReleaseTowRope();
        EXPECT_EQ(world_->m_bWinchMode, 0);
    }
}

struct LiftCase {
    double dx;      // offset from the centre, in radii
    double above;   // units above the ceiling (negative: below)
    double factor;  // expected share of the strength
    bool bump;
};

class ThermalLift : public TowTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(ThermalLift, CoreRingFadeAndNothingAboveTheCeiling)
{
    const LiftCase c = GetParam();
    CFlightModel* fm = world_->m_pUserFlightModel;
    CThermal* th = new CThermal;
    th->m_x = SaturateToInt(fm->m_Body.m_Position.x);
    th->m_z = SaturateToInt(fm->m_Body.m_Position.z);
    th->m_nRadius = 100000;
    th->m_nOuterRadius = 150000;
    th->m_fStrength = -100.0f;
    th->m_nCeiling = SaturateToInt(fm->m_Body.m_Position.y - c.above);
    world_->m_Thermals.Add(th);
    world_->m_VisibilityBoxes[0] = {th->m_x - 1000, th->m_z - 1000, th->m_x + 1000, th->m_z + 1000};
    fm->m_Body.m_Position.x += c.dx * th->m_nRadius;
    fm->m_TurbulenceBump = 0.0;
    world_->ApplyThermals(view_.get());
    EXPECT_NEAR(fm->m_AirVerticalSpeed, -100.0 * c.factor, 1e-3);
    EXPECT_EQ(fm->m_TurbulenceBump, c.bump ? 4.0 : 0.0);
    // Outside the near box the thermal lifts nothing.
    world_->m_VisibilityBoxes[0] = {th->m_x + 1000, th->m_z + 1000, th->m_x + 2000, th->m_z + 2000};
    world_->ApplyThermals(view_.get());
    EXPECT_EQ(fm->m_AirVerticalSpeed, 0.0);
    EXPECT_EQ(th->m_Circlers.GetSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThermalLift,
                         ::testing::Values(LiftCase{0.0, -1000.0, 1.0, false}, LiftCase{0.5, -1000.0, 0.5, false},
                                           LiftCase{1.0, -1000.0, -0.2, true}, LiftCase{1.4, -1000.0, -0.2, true},
                                           LiftCase{1.6, -1000.0, 0.0, false}, LiftCase{0.0, 75.0, 0.5, false},
                                           LiftCase{0.0, 150.0, 0.0, false}, LiftCase{0.0, 400.0, 0.0, false}));

}  // namespace
