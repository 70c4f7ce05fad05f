// The autopilot: the user's holds converge, the vertical-speed setting caps
// the climb, NAV steering intercepts a course, and the tow program's steps
// run, jump and end as built.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "flight/flight_host.h"
#include "platform/testing.h"
#include "tests/flight/flight_fixture.h"

namespace {

INT FloatBits(float f)
{
    INT w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// A Cessna settled in cruise at 2000 ft, full power.
void Cruise(TestAircraft& a)
{
    a.PlaceInFlight(2000.0 * kUnitsPerFoot, 75.0);
    a.fm->SetThrottle(100, -1);
    a.Frames(50 * 120);
}

struct HoldCase {
    double turn;   // radians from the heading at engagement
    double climb;  // tens of feet from the altitude at engagement
};

class AutopilotHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(AutopilotHold, HeadingAndAltitudeConvergeWithinTheirBands)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    Cruise(a);
    const HoldCase c = GetParam();
    const double heading = a.fm->GetHeading() + c.turn;
    const double altitude = a.fm->m_Body.GetAltitudeTenFeet() + c.climb;
    a.fm->SetAutopilot(1, heading, altitude);
    a.Frames(50 * 180);
    double worst = 0.0;
    for (int i = 0; i < 50 * 60; i++) {
        a.Frame();
        worst = std::fmax(worst, std::fabs(a.fm->m_Body.GetAltitudeTenFeet() - altitude));
    }
    EXPECT_LT(std::fabs(AngleDifference(a.fm->GetHeading(), heading)), 0.02);
    // The near band: within 10 the hold only stops the climb or the sink.
    EXPECT_LT(worst, 15.0);
    EXPECT_EQ(a.fm->m_Crashed, 0);
    EXPECT_EQ(a.fm->m_AutopilotEngaged, 1);
}

INSTANTIATE_TEST_SUITE_P(Cessna, AutopilotHold,
                         ::testing::Values(HoldCase{0.5, 30.0}, HoldCase{-2.5, -30.0}, HoldCase{1.2, 0.0}));

TEST(AutopilotHold, TheVerticalSpeedSettingCapsTheClimb)
{
    AircraftFolder folder;
    double minutes[2];
    const double settings[2] = {10.0, 4.0};
    for (int k = 0; k < 2; k++) {
        TestAircraft a;
        a.Load(folder.WriteSource("cessna150"));
        Cruise(a);
        a.fm->m_AutoPilot.m_VerticalSpeedSetting = settings[k];
        const double start = a.fm->m_Body.GetAltitudeTenFeet();
        a.fm->SetAutopilot(1, a.fm->GetHeading(), start + 60.0);
        int frames = 0;
        while (a.fm->m_Body.GetAltitudeTenFeet() < start + 45.0 && frames < 50 * 600) {
            a.Frame();
            frames++;
        }
        minutes[k] = frames / 3000.0;
        // 450 ft at no more than the setting (tens of feet per 15 s, so
        // 40 ft/min per unit), with some slack for the oscillation.
        EXPECT_GT(minutes[k], 450.0 / (settings[k] * 40.0) * 0.7) << settings[k];
        EXPECT_LT(frames, 50 * 600) << "never climbed at setting " << settings[k];
    }
    EXPECT_GT(minutes[1], minutes[0] * 1.5);
}

// NAV steering: NAV1 is tuned to a VOR 12 nm away, 20 degrees to one side
// of the nose, and the course selected points back the way the aircraft
// came. Steering by NAV1 the autopilot turns onto the course, cuts in
// toward the course line through the station and then tracks it with the
// needle centred, holding its height all the while.
TEST(AutopilotHold, NavSteeringInterceptsAndTracksAVorCourse)
{
    AircraftFolder folder;
    for (const double side : {0.35, -0.35}) {
        TestAircraft a;
        a.Load(folder.WriteSource("cessna150"));
        Cruise(a);
        const CVector3 at = a.fm->m_Body.m_Position;
        const CVector3 v = a.fm->m_Body.m_Velocity;
        const double c = std::cos(side), s = std::sin(side), n = std::hypot(v.x, v.z);
        CNavReceiver& nav = a.fm->m_Nav[0];
        nav.m_StationX = static_cast<INT>(at.x + (v.x * c + v.z * s) / n * 12.0 * 900000.0);
        nav.m_StationY = static_cast<INT>(at.z + (v.z * c - v.x * s) / n * 12.0 * 900000.0);
        nav.m_Frequency = 113.9;
        nav.m_Range = 40.0;
        nav.m_StationKind = 0;
        const double course = a.fm->GetHeading() + 3.14159265;
        nav.m_SelectedCourse = course;
        const double altitude = a.fm->m_Body.GetAltitudeTenFeet();
        a.fm->SetAutopilot(1, a.fm->GetHeading(), altitude);
        a.fm->m_AutoPilot.m_NavigationHold = 1;
        // Off the line at first: the turn onto the course takes it there.
        a.Frames(50 * 30);
        EXPECT_GT(std::fabs(nav.CourseDeviation(a.fm.get())), 0.1) << side;
        double worst = 0.0;
        for (int i = 0; i < 50 * 210; i++) {
            a.Frame();
            worst = std::fmax(worst, std::fabs(a.fm->m_Body.GetAltitudeTenFeet() - altitude));
        }
        EXPECT_LT(std::fabs(nav.CourseDeviation(a.fm.get())), 0.005) << side;
        EXPECT_LT(std::fabs(AngleDifference(a.fm->GetHeading(), course)), 0.02) << side;
        EXPECT_LT(worst, 15.0) << side;
        EXPECT_EQ(a.fm->m_Crashed, 0);
    }
}

// A flight model alone with a program, the stop of the tow counted.
class AutopilotProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ResetPlatform();
        host_ = NullFlightHost();
        host_.stopTow = [] { ++stops_; };
        host_.releaseTowRope = [] { ++releases_; };
        host_.playCue = [](FlightCue cue) {
            if (cue == FlightCue::Stall)
                ++stalls_;
        };
        SetFlightHost(&host_);
        stops_ = releases_ = stalls_ = 0;
        // Every parameter set of this aircraft has an autopilot.
        for (CAutopilotParameterSet& set : fm_.m_AutopilotSets)
            set.bytes[0] = 1;
        fm_.m_AutoPilot.m_ModeWord = 1;
        fm_.m_AutopilotEngaged = 1;
    }
    void TearDown() override { SetFlightHost(nullptr); }
    CAutoPilot& ap() { return fm_.m_AutoPilot; }

    RecordingOwner owner_;
    CFlightModel fm_{&owner_};
    FlightHost host_{};
    static int stops_, releases_, stalls_;
};

int AutopilotProgram::stops_ = 0;
int AutopilotProgram::releases_ = 0;
int AutopilotProgram::stalls_ = 0;

TEST_F(AutopilotProgram, WithoutAModeWordItSwitchesItselfOffWithTheStallSound)
{
    ap().m_ModeWord = 0;
    EXPECT_EQ(ap().Fly(&fm_, 20.0), 1);
    EXPECT_EQ(fm_.m_AutopilotEngaged, 0);
    EXPECT_EQ(stalls_, 1);
}

TEST_F(AutopilotProgram, TheDefaultCircuitClimbsInLegsReleasesReturnsAndEnds)
{
    ap().BuildProgram(&fm_, 10.0);
    ASSERT_EQ(ap().m_Program.GetSize(), 9);
    EXPECT_EQ(ap().FindReleaseStep(), 6);
    const double climbs[] = {50.0, 150.0, 300.0, 450.0, 600.0};
    for (int i = 0; i < 5; i++) {
        EXPECT_DOUBLE_EQ(ap().m_Program[i + 1]->m_TargetAltitude, 10.0 + climbs[i]);
        EXPECT_EQ(ap().m_Program[i + 1]->m_AltitudeCheck, 1);
        EXPECT_EQ(ap().m_Program[i + 1]->m_KeepHeading, i == 0 ? 1 : 0);
    }
    EXPECT_DOUBLE_EQ(ap().m_Program[7]->m_TargetAltitude, 110.0);
    EXPECT_EQ(ap().m_Program[8]->m_Timed, 1);
    EXPECT_EQ(ap().m_Program[8]->m_nNext, CPilotStep::EndTow);

    // The first Fly begins the profile step, which passes on to the first
    // climb at once.
    EXPECT_EQ(ap().Fly(&fm_, 20.0), 1);
    EXPECT_EQ(ap().m_nCurrentStep, 1);
    // Step 8 waits 60 file-time units: the first check after a millisecond
    // ends the tow, and Fly says the tow plane is gone.
    ap().GoToStep(8, &fm_);
    plat::AdvanceClock(1);
    EXPECT_EQ(ap().Fly(&fm_, 20.0), 0);
    EXPECT_EQ(stops_, 1);
}

TEST_F(AutopilotProgram, TheAircraftFilesProgramBuildsItsStepsAndAJumpBelongsToTheLastStep)
{
    CAutopilotProgram& p = fm_.m_AutopilotPrograms[2];
    const CAutopilotProgramEntry entries[] = {
        {{0, FloatBits(100.0f), 0}},  {{1, FloatBits(200.0f), FloatBits(1.5f)}}, {{2, FloatBits(0.5f), 0}},
        {{5, FloatBits(1.0f), 0}},    {{3, 0, 0}},                                {{4, FloatBits(60.0f), 0}},
        {{9, FloatBits(1.0f), 0}}};
    for (const CAutopilotProgramEntry& e : entries)
        p.Add(e);
    ap().BuildProgram(&fm_, 20.0);
    ASSERT_EQ(ap().m_Program.GetSize(), 6);
    EXPECT_DOUBLE_EQ(ap().m_Program[1]->m_TargetAltitude, 120.0);
    EXPECT_EQ(ap().m_Program[1]->m_KeepHeading, 1);
    EXPECT_DOUBLE_EQ(ap().m_Program[2]->m_TargetAltitude, 220.0);
    EXPECT_DOUBLE_EQ(ap().m_Program[2]->m_TargetHeading, 1.5);
    EXPECT_EQ(ap().m_Program[3]->m_HeadingHold, 1);
    EXPECT_EQ(ap().m_Program[3]->m_nNext, 1);
    EXPECT_EQ(ap().m_Program[2]->m_nNext, CPilotStep::NextInOrder);
    EXPECT_EQ(ap().m_Program[4]->IsReleaseStep(), 1);
    EXPECT_EQ(ap().m_Program[5]->m_Wait, 60);
    EXPECT_EQ(ap().m_Program[5]->m_nNext, CPilotStep::EndTow);
    // The release step releases the rope as it begins.
    ap().GoToStep(4, &fm_);
    EXPECT_EQ(releases_, 1);
}

TEST_F(AutopilotProgram, RunningPastTheEndOrJumpingOutsideEndsTheProgram)
{
    // A program of the profile step alone: its Begin passes the end before
    // anything executes.
    ap().AppendStep(new CProfileStep(0));
    fm_.m_AutoPilot.m_ModeWord = 1;
    EXPECT_EQ(ap().Fly(&fm_, 20.0), 1);
    EXPECT_EQ(fm_.m_AutopilotEngaged, 0);
    EXPECT_EQ(ap().m_nCurrentStep, 1);
    EXPECT_EQ(ap().Fly(&fm_, 20.0), 1) << "an ended program stays ended";

    // A step reached at once jumps far outside.
    ap().ClearProgram();
    fm_.m_AutopilotEngaged = 1;
    CPilotStep* step = new CPilotStep;
    step->SetAltitudeClimb(fm_.m_Body.GetAltitudeTenFeet());
    step->SetNext(99);
    ap().AppendStep(step);
    EXPECT_EQ(ap().Fly(&fm_, 20.0), 1);
    EXPECT_EQ(fm_.m_AutopilotEngaged, 0);
    EXPECT_EQ(ap().GetCurrentStep(), nullptr);
}

TEST_F(AutopilotProgram, AnAltitudeCheckCompletesOnlyStrictlyWithin25)
{
    const double h = fm_.m_Body.GetAltitudeTenFeet();
    for (const double off : {25.0, 24.9}) {
        ap().ClearProgram();
        CPilotStep* a = new CPilotStep;
        a->SetAltitudeClimb(h + off);
        ap().AppendStep(a);
        ap().AppendStep(new CPilotStep);
        ap().Fly(&fm_, 20.0);
        EXPECT_EQ(ap().m_nCurrentStep, off < 25.0 ? 1 : 0) << off;
    }
}

}  // namespace
