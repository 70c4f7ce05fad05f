// The Cessna 150's panel from the generated program folder at fixed flight
// states, all three pages, as shown on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cockpit/instruments.h"
#include "core/datafile.h"
#include "platform/testing.h"
#include "tests/cockpit/panel_fixture.h"
#include "tests/support/golden.h"

namespace {

constexpr double kDeg = 3.14159265358979 / 180.0;

struct FlightState {
    const char* name;
    double headingDeg, bankDeg, pitch;
    double knots, feet, feetPerMinute, turnRate, rpm;
};

class GoldenPanelTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        height_ = LoadAircraftPanel(u"Cessna 150");
    }

    void Fly(const FlightState& s)
    {
        CFlightModel& fm = *fm_;
        const double h = s.headingDeg * kDeg;
        fm.m_Body.m_Heading = h;
        owner_.m_XAxis = VectorQ15{static_cast<int32_t>(std::lround(std::sin(h) * 32767)), 0,
                                   static_cast<int32_t>(std::lround(std::cos(h) * 32767))};
        fm.m_SelectedHeading = h + 20 * kDeg;
        fm.m_Body.m_Bank = s.bankDeg * kDeg;
        fm.m_Body.m_Pitch = s.pitch;
        fm.m_Body.m_Position.y = s.feet * 160.0;
        fm.m_AirDensityFactor = 1.0;
        fm.m_Speed = s.knots / 1.2;
        fm.m_Body.m_Dt = 20.0;
        // Vertical speed: 40 feet a minute to the unit; turn rate as given.
        fm.m_Body.m_PreviousAltitude = fm.m_Body.GetAltitudeTenFeet() - s.feetPerMinute / 40.0 * 20.0 / 15000.0;
        fm.m_PreviousHeading = fm.GetHeading() + s.turnRate * 20.0 / 50000.0;
        fm.m_IdleRpm = 600.0;
        fm.m_MaxRpm = 2700.0;
        fm.m_WindmillFactor = 0.0;
        fm.m_MeanThrottle = (s.rpm - 600.0) / 21.0;
        fm.m_PreviousRpm = s.rpm;
        fm.m_Nav[0].m_SelectedCourse = 60 * kDeg;
        // The radios: NAV1 on a VOR 12.2 nm away (the DME), the ADF on an
        // NDB to the north-west, NAV2 and COM tuned without a station.
        fm.m_Nav[0].m_Frequency = 113.90;
        fm.m_Nav[0].m_Range = 40.0;
        fm.m_Nav[0].m_StationX = 9000000;
        fm.m_Nav[0].m_StationY = 6300000;
        fm.m_Nav[1].m_Frequency = 110.30;
        fm.m_Adf.m_Frequency = 379.0;
        fm.m_Adf.m_Range = 25.0;
        fm.m_Adf.m_StationX = -4500000;
        fm.m_Adf.m_StationY = 4500000;
        fm.m_ComFrequency = 128.70;
    }

    int height_ = 0;
};

const FlightState kStates[] = {
    {"level", 0.0, 0.0, 0.0, 100.0, 3500.0, 0.0, 0.0, 2300.0},
    {"climbing_right", 135.0, 25.0, 0.12, 75.0, 4200.0, 700.0, -2.618, 2550.0},
    {"descending_left", 290.0, -40.0, -0.1, 120.0, 1850.0, -1000.0, 1.309, 1800.0},
};

TEST_F(GoldenPanelTest, EveryPageAtFixedFlightStates)
{
    ASSERT_EQ(height_, 72);
    ASSERT_EQ(Surface().m_nWidth, 528);
    for (const FlightState& s : kStates) {
        SCOPED_TRACE(s.name);
        for (int page = 0; page < 3; ++page) {
            Fly(s);
            panel_.RedrawPanel(1);
            Settle();
            EXPECT_TRUE(testsupport::MatchGoldenRgb("cockpit", std::string("c150_") + s.name + "_page" +
                                                                   std::to_string(page + 1),
                                                    176, height_, Shown()));
            panel_.NextPage();
            Settle();
        }
    }
}

TEST_F(GoldenPanelTest, LevelFlightShowsTheSkyInTheUpperHalf)
{
    Fly(kStates[0]);
    panel_.RedrawPanel(1);
    CInstrumentPanel& s = Surface();
    // The attitude indicator is the first instrument.
    auto* ai = dynamic_cast<CAttitudeIndicator*>(s.GetInstrument(0));
    ASSERT_NE(ai, nullptr);
    const int r = ai->m_Radius;
    for (int dy = 2; dy < r; dy += 3) {
        EXPECT_EQ(s.PixelRow(ai->m_CentreY - dy)[ai->m_CentreX], s.m_SkyIndex) << dy;
        EXPECT_EQ(s.PixelRow(ai->m_CentreY + dy)[ai->m_CentreX], s.m_GroundIndex) << dy;
    }
    // The bitmap's face is painted level too: what proves the indicator drew
    // its disc where it stands is that the rows above it are left alone (an
    // unconverted row order would draw the disc there, upside down).
    for (int y = 0; y < ai->m_CentreY - r - 1; ++y)
        EXPECT_EQ(s.PixelRow(y)[ai->m_CentreX], s.BackgroundRow(y)[ai->m_CentreX]) << y;
    // On the screen too: RGB(2, 171, 232) above, RGB(84, 76, 76) below.
    const POINT above = Screen(ai->m_CentreX, ai->m_CentreY - r / 2);
    const POINT below = Screen(ai->m_CentreX, ai->m_CentreY + r / 2);
    EXPECT_EQ(plat::ScreenPixel(above.x, above.y), 0x02ABE8u);
    EXPECT_EQ(plat::ScreenPixel(below.x, below.y), 0x544C4Cu);
}

} // namespace
