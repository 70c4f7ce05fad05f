// The flight model's queries, commands and numeric guards, and the rigid
// body's integration, each alone.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "flight/engines.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "tests/flight/flight_fixture.h"

TEST(FlightModel, TurnRateIsZeroAtRestAndTakesTheShortWayRound)
{
    TestAircraft a;
    EXPECT_EQ(a.fm->m_Body.m_Dt, 0.0);
    EXPECT_EQ(a.fm->GetTurnRate(), 0.0);
    EXPECT_EQ(a.fm->GetVerticalSpeed(), 0.0);
    // Heading just past the half turn, previous heading just before it.
    a.fm->m_Body.m_Dt = 20.0;
    const double heading = a.fm->GetHeading();
    a.fm->m_PreviousHeading = heading - 6.2831854 + 0.01;
    const double rate = a.fm->GetTurnRate();
    EXPECT_NEAR(rate, -0.01 / 20.0 * -50000.0, 1.0);
}

TEST(FlightModel, EngineTablesSkipZeroWidthSegments)
{
    EngineTable t = {};
    t.count = 4;
    const float altitude[4] = {0.0f, 100.0f, 100.0f, 200.0f};
    const float power[4] = {1.0f, 0.8f, 0.5f, 0.4f};
    const float flow[4] = {6.0f, 5.0f, 3.0f, 2.0f};
    for (int i = 0; i < 4; i++) {
        t.altitude[i] = altitude[i];
        t.power[i] = power[i];
        t.fuelFlow[i] = flow[i];
    }
    EXPECT_NEAR(EngineTablePower(&t, 50.0), 0.9, 1e-6);
    EXPECT_TRUE(std::isfinite(EngineTablePower(&t, 100.0)));
    EXPECT_NEAR(EngineTablePower(&t, 150.0), 0.45, 1e-6);
    EXPECT_EQ(EngineTablePower(&t, 250.0), 0.0);
    EXPECT_EQ(EngineTablePower(&t, -10.0), 1.0);
    EXPECT_EQ(EngineTableFuelFlow(&t, -10.0), 0.0);
    EXPECT_EQ(EngineTableFuelFlow(&t, 250.0), 0.0);
    EngineTable none = {};
    EXPECT_EQ(EngineTablePower(&none, 50.0), 1.0);
}

TEST(FlightModel, FuelRunsOutAtZeroAndStopsTheEngines)
{
    TestAircraft a;
    CFlightModel& fm = *a.fm;
    EXPECT_EQ(fm.GetCurrentMass(), fm.m_EmptyMass) << "no fuel system";
    EngineTable t = {};
    t.count = 2;
    t.altitude[1] = 1000.0f;
    t.fuelFlow[0] = t.fuelFlow[1] = 1.0e6f;
    fm.m_FuelCapacity = 10.0;
    fm.m_Fuel = 0.001;
    fm.m_FuelShare = 20.0;
    fm.m_MeanThrottle = 100.0;
    fm.m_Body.m_Position.y = 1000.0;
    EXPECT_EQ(fm.BurnFuel(&t, 1.0 / 12.0), 1);
    EXPECT_EQ(fm.m_Fuel, 0.0);
    EXPECT_DOUBLE_EQ(fm.GetCurrentMass(), fm.m_EmptyMass * 0.8);
    EXPECT_EQ(fm.BurnFuel(&t, 1.0 / 12.0), 0);
    EXPECT_EQ(fm.GetEngineRpm(), 0.0);
    EXPECT_EQ(fm.AnyEngineRunning(), 0);
}

TEST(FlightModel, ANonFiniteStepChangesNothing)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    a.PlaceInFlight(320000.0, 75.0);
    a.Frame();
    const CVector3 v = a.fm->m_Body.m_Velocity;
    const CVector3 w = a.fm->m_Body.m_AngularVelocity;
    // A non-number in the turbulence makes the wings' lift a non-number,
    // which the sum of the components alone does not catch.
    a.fm->m_Turbulence = std::numeric_limits<double>::quiet_NaN();
    a.fm->Step();
    EXPECT_EQ(a.fm->m_Body.m_Velocity.x, v.x);
    EXPECT_EQ(a.fm->m_Body.m_Velocity.y, v.y);
    EXPECT_EQ(a.fm->m_Body.m_AngularVelocity.z, w.z);
    a.fm->m_Turbulence = 0.0;
    a.Frames(10);
    EXPECT_TRUE(std::isfinite(a.fm->m_Body.m_Position.y));
}

TEST(FlightModel, CarriedAircraftStartsItsEngineOnceAfterRelease)
{
    plat::ResetPlatform();
    TestAircraft a;
    CFlightModel& fm = *a.fm;
    fm.m_nAircraftType = 2;
    fm.m_EngineStopped[0] = 1;
    fm.SetThrottle(95, -1);
    const DWORD start = fm.m_DelayedStartTick;
    EXPECT_EQ(start, GetTickCount() + 4000);
    EXPECT_EQ(fm.m_Body.m_Velocity.y, -2.0);
    plat::AdvanceClock(100);
    fm.SetThrottle(95, -1);
    EXPECT_EQ(fm.m_DelayedStartTick, start);
    EXPECT_EQ(fm.m_Body.m_Velocity.y, -4.0);
    fm.StartEngines(99);
    EXPECT_EQ(fm.m_EngineStopped[0], 1);
    // Running engines: only the throttles.
    TestAircraft b;
    b.fm->m_nAircraftType = 2;
    b.fm->SetThrottle(95, -1);
    EXPECT_EQ(b.fm->m_DelayedStartTick, 0u);
    EXPECT_EQ(b.fm->m_CommandedThrottle[0], 95.0);
}

TEST(FlightModel, CrashOnce)
{
    plat::ResetPlatform();
    TestAircraft a;
    a.fm->Crash(1.0);
    const DWORD tick = a.fm->m_CrashTick;
    plat::AdvanceClock(500);
    a.fm->Crash(2.0);
    EXPECT_EQ(a.fm->m_CrashTick, tick);
    EXPECT_EQ(a.owner.crashes, 1);
    // The aircraft object gets the impact value of the crash.
    EXPECT_EQ(a.owner.lastImpact, 1.0);
    // A crashed aircraft does not move.
    a.fm->m_Body.m_Velocity = CVector3(10.0, 0.0, 0.0);
    const double x = a.fm->m_Body.m_Position.x;
    a.Frame();
    EXPECT_EQ(a.fm->m_Body.m_Position.x, x);
}

TEST(RigidBody, IntegrationPublishesToTheOwner)
{
    TestAircraft a;
    CRigidBody& b = a.fm->m_Body;
    // dt 0: nothing moves, even with a velocity.
    b.m_Velocity = CVector3(5.0, 0.0, 0.0);
    const CVector3 p = b.m_Position;
    b.Integrate(a.fm.get(), 0.0);
    EXPECT_EQ(b.m_Position.x, p.x);
    // A unit element publishes as 32767.
    EXPECT_EQ(a.owner.m_XAxis.x, 32767);
    EXPECT_EQ(a.owner.m_ZAxis.z, -32767);
    // 20 ms at "1x" moves by velocity x 2.0 x 20 x 0.3.
    b.Integrate(a.fm.get(), 20.0);
    EXPECT_DOUBLE_EQ(b.m_Position.x, p.x + 5.0 * 12.0);
    EXPECT_EQ(a.owner.m_x, static_cast<INT>(b.m_Position.x));
    // Upside down the bank lies beyond a right angle.
    a.fm->SetAttitude(3.0, 0.0, 0.0);
    EXPECT_GT(std::fabs(b.m_Bank), 1.57079635);
}

TEST(FlightModel, TheFirstFrameAfterLoadingHasNoTurnRate)
{
    // The first frame skips the step: the rate must still be this frame's
    // heading change, not the distance from heading 0.
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    a.fm->SetAttitude(0.0, 0.0, 1.0);
    a.PlaceInFlight(2000.0 * kUnitsPerFoot, 75.0);
    ASSERT_GT(std::fabs(a.fm->GetHeading()), 0.1);
    for (int i = 0; i < 3; i++) {
        a.Frame();
        EXPECT_LT(std::fabs(a.fm->GetTurnRate()), 5.0) << "frame " << i;
    }
}
