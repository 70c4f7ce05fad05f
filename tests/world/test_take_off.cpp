// The start of "New York": the Cessna 150 stands at the threshold of its
// start runway heading down it, and at full power it rolls straight along
// the runway without running into anything, up to rotation speed.
#include <cmath>

#include "flight/flight_model.h"
#include "tests/world/test_view_fixture.h"
#include "world/aircraft_objects.h"

namespace {

constexpr double kDegrees = 57.29577951308232;

TEST_F(ViewTest, NewYorkTakeOffRollRunsDownTheStartRunway)
{
    LoadNewYork();
    CWorld* world = view_->GetWorld();
    ASSERT_NE(world, nullptr);
    CFlightModel* fm = world->m_pUserFlightModel;
    ASSERT_NE(fm, nullptr);
    // Runway 31L: the heading of its threshold end, 310 degrees.
    const double heading = std::fmod(fm->GetHeading() * kDegrees + 720.0, 360.0);
    EXPECT_NEAR(heading, 310.0, 0.5);

    fm->m_CommandedThrottle[0] = 100.0;
    const double x0 = fm->m_Body.m_Position.x, z0 = fm->m_Body.m_Position.z;
    EXPECT_EQ(view_->StepFrame(1), 0) << "the first frame does not simulate";
    for (int i = 0; i < 1500 && fm->GetIndicatedAirspeed() < 50.0; ++i) {
        plat::AdvanceClock(20);
        view_->StepFrame(1);
    }
    EXPECT_GE(fm->GetIndicatedAirspeed(), 50.0);
    EXPECT_EQ(fm->m_Crashed, 0) << "nothing stands on the runway";
    const double dx = fm->m_Body.m_Position.x - x0, dz = fm->m_Body.m_Position.z - z0;
    // x east, z north: the compass course of the roll.
    const double course = std::fmod(std::atan2(dx, dz) * kDegrees + 720.0, 360.0);
    EXPECT_GT(std::hypot(dx, dz), 160.0 * 500.0) << "a roll of more than 500 ft";
    EXPECT_NEAR(course, 310.0, 2.0) << "the roll runs straight down the runway";
}

}  // namespace
