// The receivers around a VOR and an ILS: tuning, bearing, distance and the
// range boundary, TO/FROM with the deviation, the back course and the glide
// slope.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/fixed.h"
#include "flight/flight_model.h"
#include "flight/nav_receiver.h"
#include "render/placement.h"

namespace {

constexpr double kUnitsPerNm = 900000.0;
constexpr double kPi = 3.14159265358979323846;

class StationList : public CNavaidSource {
public:
    INT GetNavaidCount() const override { return static_cast<INT>(stations.size()); }
    NavStation GetNavaid(INT i) const override { return stations[static_cast<size_t>(i)]; }
    std::vector<NavStation> stations;
};

NavStation Vor(float frequency, INT x, INT y, float range)
{
    NavStation s;
    s.x = x;
    s.y = y;
    s.kind = 0;
    s.frequency = frequency;
    s.range = range;
    return s;
}

NavStation Ils(float frequency, float course, INT backCourse, INT glideOffset)
{
    NavStation s;
    s.kind = 2;
    s.frequency = frequency;
    s.range = 20.0f;
    s.course = course;
    s.backCourse = backCourse;
    s.glideSlopeOffset = glideOffset;
    s.glideAngle = 0.05235988f;  // 3 degrees
    return s;
}

class NavReceiverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        list.stations = {Vor(113.90f, 0, 0, 40.0f), Vor(379.0f, 0, 0, 25.0f), Ils(110.30f, 0.5f, 0, 0),
                         Ils(111.10f, 0.0f, 1, 0)};
    }
    void At(double x, double z, double height = 0.0)
    {
        model.m_Body.m_Position.x = x;
        model.m_Body.m_Position.z = z;
        model.m_Body.m_Position.y = height;
    }

    CPlacement owner;
    CFlightModel model{&owner};
    StationList list;
    CNavReceiver nav;
};

TEST_F(NavReceiverTest, TunesTheFirstStationOnTheFrequency)
{
    // A knob's sum: 113 MHz and 18 steps of 0.05.
    EXPECT_EQ(nav.Tune(113.0 + static_cast<float>(18 * 0.05f), &list), 1);
    EXPECT_EQ(nav.m_StationKind, 0);
    EXPECT_DOUBLE_EQ(nav.m_Range, 40.0);
    EXPECT_EQ(nav.Tune(379.0, &list), 1);
    EXPECT_DOUBLE_EQ(nav.m_Range, 25.0);
    EXPECT_EQ(nav.Tune(110.3, &list), 1);
    EXPECT_EQ(nav.m_StationKind, 2);
    EXPECT_DOUBLE_EQ(nav.m_StationCourse, 0.5f);
    EXPECT_DOUBLE_EQ(nav.m_GlideAngle, 0.05235988f);
}

TEST_F(NavReceiverTest, AFrequencyWithoutStationKeepsTheOldStationButGivesNoSignal)
{
    ASSERT_EQ(nav.Tune(110.3, &list), 1);
    EXPECT_EQ(nav.Tune(109.0, &list), 0);
    EXPECT_DOUBLE_EQ(nav.m_Frequency, 109.0);
    EXPECT_DOUBLE_EQ(nav.m_Range, 0.0);
    EXPECT_EQ(nav.m_StationKind, 2);
    EXPECT_DOUBLE_EQ(nav.m_StationCourse, 0.5f);
    At(kUnitsPerNm, 0.0);
    EXPECT_DOUBLE_EQ(nav.CourseDeviation(&model), 0.0);
    EXPECT_EQ(nav.m_ToFrom, -1);
    EXPECT_DOUBLE_EQ(nav.DistanceNmInRange(&model), 0.0);
    EXPECT_EQ(nav.Tune(113.9, nullptr), 0);
    EXPECT_EQ(nav.Tune(0.0, &list), 0);
    EXPECT_DOUBLE_EQ(nav.m_Frequency, 0.0);
}

TEST_F(NavReceiverTest, BearingKeepsItsQuarterTurn)
{
    ASSERT_EQ(nav.Tune(113.9, &list), 1);
    struct Case {
        double x, z, bearing;
    };
    const Case cases[] = {
        {0.0, kUnitsPerNm, kPi / 2},       // due +z: a quarter turn
        {kUnitsPerNm, 0.0, kPi},           // due +x
        {-kUnitsPerNm, 0.0, 0.0},          // due -x
        {0.0, -kUnitsPerNm, 3 * kPi / 2},  // due -z
    };
    for (const Case& c : cases) {
        At(c.x, c.z);
        EXPECT_NEAR(nav.Bearing(&model), c.bearing, 1e-7) << c.x << ", " << c.z;
    }
}

TEST_F(NavReceiverTest, DistanceAndTheRangeBoundary)
{
    ASSERT_EQ(nav.Tune(113.9, &list), 1);
    At(3.0 * kUnitsPerNm, 4.0 * kUnitsPerNm);
    EXPECT_NEAR(nav.DistanceNm(&model), 5.0, 1e-9);
    EXPECT_NEAR(nav.DistanceNmInRange(&model), 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(model.GetDmeDistance(), 0.0);  // NAV1, not this receiver
    model.m_Nav[0] = nav;
    EXPECT_NEAR(model.GetDmeDistance(), 5.0, 1e-9);

    // Exactly at the range: no signal; just inside: a signal.
    nav.m_Range = nav.DistanceNm(&model);
    EXPECT_DOUBLE_EQ(nav.DistanceNmInRange(&model), 0.0);
    nav.CourseDeviation(&model);
    EXPECT_EQ(nav.m_ToFrom, -1);
    nav.m_Range = std::nextafter(nav.m_Range, 100.0);
    EXPECT_GT(nav.DistanceNmInRange(&model), 0.0);
    nav.CourseDeviation(&model);
    EXPECT_NE(nav.m_ToFrom, -1);
}

TEST_F(NavReceiverTest, ToFromAndDeviationAroundAVor)
{
    ASSERT_EQ(nav.Tune(113.9, &list), 1);
    struct Case {
        double x, z, course;
        int toFrom;
        double deviation;
    };
    // The selected course is the OBS reading plus a quarter turn: an
    // aircraft due -x of the station on course 0 flies exactly abeam (TO,
    // with the band's end included).
    const Case cases[] = {
        {0.0, kUnitsPerNm, 0.0, 1, 0.0},
        {0.0, kUnitsPerNm, 0.1, 1, 0.1},
        {0.0, kUnitsPerNm, -0.1, 1, -0.1},
        {-kUnitsPerNm, 0.0, 0.0, 1, kPi / 2},
        {0.0, -kUnitsPerNm, 0.0, 0, 0.0},
        {0.0, -kUnitsPerNm, 0.2, 0, -0.2},
        {0.0, -kUnitsPerNm, -0.2, 0, 0.2},
    };
    for (const Case& c : cases) {
        At(c.x, c.z);
        nav.m_SelectedCourse = c.course;
        EXPECT_NEAR(nav.CourseDeviation(&model), c.deviation, 1e-6) << c.x << ", " << c.z << " course " << c.course;
        EXPECT_EQ(nav.m_ToFrom, c.toFrom) << c.x << ", " << c.z << " course " << c.course;
    }
}

TEST_F(NavReceiverTest, LocaliserWithoutBackCourse)
{
    ASSERT_EQ(nav.Tune(110.3, &list), 1);
    nav.m_SelectedCourse = 2.0;  // a localiser flies its own course
    EXPECT_DOUBLE_EQ(nav.GetCourse(), 0.5f);
    // d = course - atan2(x, z): on the +z side d = 0.5, no signal there.
    At(0.0, kUnitsPerNm);
    EXPECT_DOUBLE_EQ(nav.CourseDeviation(&model), 0.0);
    EXPECT_EQ(nav.m_ToFrom, -1);
    EXPECT_DOUBLE_EQ(nav.GlideSlopeDeviation(&model), 0.0);
    EXPECT_DOUBLE_EQ(nav.GlidePathAltitude(&model), 0.0);
    // The -z side: FROM with the mirrored deviation.
    At(0.0, -kUnitsPerNm);
    EXPECT_NEAR(nav.CourseDeviation(&model), -(0.5f - kPi + 3.1415927), 1e-6);
    EXPECT_EQ(nav.m_ToFrom, 0);
}

TEST_F(NavReceiverTest, GlideSlope)
{
    ASSERT_EQ(nav.Tune(111.1, &list), 1);
    const double glide = static_cast<double>(0.05235988f);
    // On the glide path 2 nm out: no deviation; its altitude is the height.
    const double d = 2.0 * kUnitsPerNm;
    At(0.0, d, d * std::tan(glide));
    EXPECT_NEAR(nav.CourseDeviation(&model), 0.0, 1e-12);
    ASSERT_EQ(nav.m_ToFrom, 1);
    EXPECT_NEAR(nav.GlideSlopeDeviation(&model), 0.0, 1e-7);
    EXPECT_NEAR(nav.GlidePathAltitude(&model), d / std::cos(glide) * std::sin(glide) * 0.000625, 1e-6);
    // Below: positive; above: negative.
    At(0.0, d, d * std::tan(glide) * 0.5);
    EXPECT_GT(nav.GlideSlopeDeviation(&model), 0.0);
    At(0.0, d, d * std::tan(glide) * 2.0);
    EXPECT_LT(nav.GlideSlopeDeviation(&model), 0.0);
    // Directly above the glide-slope point: glide angle - pi/2.
    At(0.0, 0.0, 1000.0);
    nav.m_ToFrom = 1;
    EXPECT_NEAR(nav.GlideSlopeDeviation(&model), glide - 1.57079635, 1e-7);
    // At the point itself there is no direction: no deviation, no NaN.
    At(0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(nav.GlideSlopeDeviation(&model), 0.0);
    EXPECT_DOUBLE_EQ(nav.GlidePathAltitude(&model), 0.0);
}

TEST_F(NavReceiverTest, GlideSlopePointLiesAlongTheCourse)
{
    // 10000 units from the station along course 0 (+z in angle units).
    list.stations = {Ils(111.10f, 0.0f, 1, 10000)};
    ASSERT_EQ(nav.Tune(111.1, &list), 1);
    // High above it: nearly straight up (the fixed-point sine puts the
    // point a few units aside); measured from the station it would be
    // 0.1 rad off vertical.
    At(0.0, 10000.0, 100000.0);
    nav.m_ToFrom = 1;
    EXPECT_NEAR(nav.GlideSlopeDeviation(&model), 0.05235988f - 1.57079635, 2e-3);
}

} // namespace
