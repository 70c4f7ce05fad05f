// Ground contact and crash: resting on the gear springs or on the fixed-gear
// wheel model, braking, touchdown and the crash by vertical speed, also over
// raised terrain.
#include <cmath>
#include <gtest/gtest.h>

#include "flight/flight_host.h"
#include "platform/rand.h"
#include "tests/flight/flight_fixture.h"

namespace {

// A retractable-gear aircraft: three contact points 10 units below the
// reference, a mass whose springs rest where b = m^2 / (7500 n).
AirImage GearAircraft()
{
    AirImage image;
    image.SetF32(air::Mass, 600.0f);
    image.SetF32(air::Inertia, 8000.0f);
    image.SetF32(air::GearTravel, 1000.0f);
    image.SetF32(air::ContactHeight, 200.0f);
    image.SetF32(air::WingArm, 1.0f);
    image.SetF32(air::TailArm, 5.0f);
    image.SetF32(air::ElevatorRange, 10.0f);
    image.SetF32(air::AileronRange, 5.0f);
    image.SetF32(air::RudderRange, 0.3f);
    image.SetF32(air::BaseDrag, 0.02f);
    image.SetF32(air::LateralDrag, 1.0f);
    image.SetF32(air::VerticalDrag, 0.2f);
    image.SetF32(air::BellyContact, -0.3f);
    return image;
}

void AddGear(TestAircraft& a)
{
    const double points[3][3] = {{3.0, -10.0, 0.0}, {-1.0, -10.0, 2.0}, {-1.0, -10.0, -2.0}};
    for (const auto& p : points)
        a.fm->m_ContactPoints.Add(new CForceElement(CVector3(p[0], p[1], p[2]), CVector3(0.0, 1.0, 0.0)));
    a.fm->m_GearDownCommand = 1;
    a.fm->m_GearToggleTick = 0;
}

double g_Ground = 0.0;
double RaisedGround(INT, INT)
{
    return g_Ground;
}

class GroundContact : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        g_Ground = GetParam();
        host_ = NullFlightHost();
        host_.terrainHeight = RaisedGround;
        SetFlightHost(&host_);
    }
    void TearDown() override { SetFlightHost(nullptr); }
    FlightHost host_;
};

} // namespace

TEST_P(GroundContact, FixedGearRestsStillOnItsWheelModel)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    EXPECT_EQ(a.fm->m_GearTravelTime, 0.0);
    a.fm->m_Body.m_Position = CVector3(0.0, g_Ground + a.fm->m_ContactHeight, 0.0);
    a.fm->m_Body.Integrate(a.fm.get(), 0.0);
    a.Frames(50 * 20);
    EXPECT_EQ(a.fm->IsGearDown(), 0);
    EXPECT_EQ(a.fm->m_OnGround, 1);
    EXPECT_NEAR(a.HeightAboveGround(), a.fm->m_ContactHeight, 1.0);
    EXPECT_LT(a.fm->m_Speed, 0.5);
    EXPECT_LT(std::fabs(a.fm->m_Body.m_Pitch), 0.02);
    EXPECT_LT(std::fabs(a.fm->m_Body.m_Bank), 0.02);
    EXPECT_EQ(a.owner.crashes, 0);
}

TEST_P(GroundContact, RetractableGearRestsOnItsSprings)
{
    // The contact force's noise, the same whatever ran before.
    plat::srand(1);
    AircraftFolder folder;
    folder.Write("gear", GearAircraft());
    TestAircraft a;
    a.Load("gear");
    AddGear(a);
    // b = 600^2 / (7500 x 3) = 16: the points rest where (400 - h) / 4 = 16,
    // h = 336 above the ground, so the reference rests 346 above it.
    a.fm->m_Body.m_Position = CVector3(0.0, g_Ground + 346.0, 0.0);
    a.fm->m_Body.Integrate(a.fm.get(), 0.0);
    a.Frames(50 * 30);
    EXPECT_EQ(a.fm->IsGearDown(), 1);
    double low = 1e9, high = -1e9;
    for (int i = 0; i < 50 * 10; i++) {
        a.Frame();
        low = std::min(low, a.HeightAboveGround());
        high = std::max(high, a.HeightAboveGround());
    }
    EXPECT_NEAR((low + high) / 2.0, 346.0, 12.0);
    // The springs have no damper: the noise of the contact force keeps a
    // bounce of a fraction of a foot going, which never grows into a hop.
    EXPECT_LT(high - low, 0.4 * kUnitsPerFoot);
    EXPECT_EQ(a.owner.crashes, 0);
}

INSTANTIATE_TEST_SUITE_P(FlatAndRaised, GroundContact, ::testing::Values(0.0, 2000.0));

TEST(GroundContact, BrakesStopTheRollSoonerThanRollingFriction)
{
    AircraftFolder folder;
    const std::string name = folder.WriteSource("cessna150");
    int stopped[2] = {-1, -1};
    for (int brake = 0; brake < 2; brake++) {
        TestAircraft a;
        a.Load(name);
        a.PlaceOnGround();
        a.fm->m_Body.m_Velocity = CVector3(30.0, 0.0, 0.0);
        a.brakes = brake != 0;
        for (int i = 0; i < 50 * 300 && stopped[brake] < 0; i++) {
            a.Frame();
            if (i > 5 && a.Ias() < 2.0)
                stopped[brake] = i;
        }
        EXPECT_EQ(a.owner.crashes, 0);
    }
    ASSERT_GE(stopped[1], 0);
    EXPECT_LT(stopped[1], 50 * 15);
    EXPECT_TRUE(stopped[0] < 0 || stopped[0] > 4 * stopped[1]) << stopped[0] << " " << stopped[1];
}

TEST(GroundContact, TouchdownsBySinkRate)
{
    // vs = 1.5 x feet per second; below -40 (about 1600 ft/min) is a crash,
    // whatever part of its last frame the aircraft spent above the ground.
    struct Case {
        double sinkVelocity;  // velocity units, down: vs = 5.625 x this
        int crashes;
    };
    const Case cases[] = {{1.0, 0}, {5.0, 0}, {6.5, 0}, {7.5, 1}, {12.0, 1}};
    const double phases[] = {4.0, 40.0, 70.0};
    AircraftFolder folder;
    const std::string name = folder.WriteSource("cessna150");
    for (const Case& c : cases) {
        for (double above : phases) {
            TestAircraft a;
            a.Load(name);
            a.PlaceInFlight(a.fm->m_ContactHeight + above, 20.0);
            a.fm->m_Body.m_Velocity.y = -c.sinkVelocity;
            a.Frames(50 * 5);
            EXPECT_EQ(a.owner.crashes, c.crashes) << c.sinkVelocity << " from " << above;
            EXPECT_EQ(a.fm->m_Crashed, c.crashes) << c.sinkVelocity << " from " << above;
            if (!c.crashes) {
                EXPECT_GT(a.owner.touches, 0) << c.sinkVelocity;
                EXPECT_NEAR(a.HeightAboveGround(), a.fm->m_ContactHeight, 1.0);
            }
        }
    }
}
