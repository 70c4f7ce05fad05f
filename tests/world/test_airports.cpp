// Airports: the pattern points of a runway, the active runway for the wind,
// the nearest airport and the runway classes.
#include <gtest/gtest.h>

#include <cstring>

#include "flight/flight_model.h"
#include "tests/world/world_fixture.h"
#include "world/world.h"

namespace {

// Exercises runway geometry and airport selection. The first tests call RunwayClass and
// GetPatternPoint on hand-made airport records, with no world behind them. The later ones write a
// scenery to a folder, load it into a CWorld through the AirportWorldTest fixture, and then change
// its weather or the user's position before asking for the active runway or the nearest airport.
TEST(RunwayClass, LogOfScaledLengthAndZeroForNoLength)
{
    EXPECT_EQ(RunwayClass(5000), 7);
    EXPECT_EQ(RunwayClass(16), 0);
    EXPECT_EQ(RunwayClass(15), -1);
    EXPECT_EQ(RunwayClass(1), -4);
    EXPECT_EQ(RunwayClass(0), 0);
    EXPECT_EQ(RunwayClass(-200), 0);
}

TEST(PatternPoints, TableForANorthRunway)
{
    // Heading 0, length 5000: class 7, k = 128. No world: heights are the
    // terrain's 0.
    ScnAirport a = MakeAirport("KAAA", 0, 0);
    a.runwayCount = 1;
    a.runways[0] = MakeRunway(0, 5000);
    struct Case {
        int side, leg, reverse;
        LONG x, z;
        INT height;
    };
    // Most distances are a base times 128: leg 4 lies 3000 * 128 = 384000 to the side, and its
    // height is 1000 * 128 = 128000. Legs 11 and 12 are not whole multiples. Side -1 mirrors z on
    // legs 0 and 2, and reverse mirrors x on leg 4.
    const Case cases[] = {
        {1, 0, 0, 0, -102400, 0},       {-1, 0, 0, 0, 102400, 0},      {0, 1, 0, 0, 102400, 0},
        {1, 2, 0, 0, -640000, 128000},  {1, 3, 0, -384000, -640000, 128000},
        {1, 4, 0, -384000, 0, 128000},  {1, 5, 0, -384000, 640000, 128000},
        {1, 6, 0, 384000, 640000, 128000}, {1, 7, 0, 384000, 0, 128000},
        {1, 8, 0, 384000, -640000, 128000}, {1, 9, 0, 33280, 0, 0},
        {1, 10, 0, 33280, 102400, 0},   {1, 11, 0, 0, -57400, 0},      {1, 12, 0, 0, 497600, 0},
        {1, 4, 1, 384000, 0, 128000},   {-1, 2, 0, 0, 640000, 128000},
    };
    for (const Case& c : cases) {
        POINT p{};
        // Starts at -1 so that an expected height of 0 proves the call wrote it.
        INT height = -1;
        GetPatternPoint(nullptr, p, &a, 0, c.side, &height, c.leg, c.reverse);
        EXPECT_EQ(p.x, c.x) << "leg " << c.leg << " side " << c.side;
        // The POINT carries world z in its y member.
        EXPECT_EQ(p.y, c.z) << "leg " << c.leg << " side " << c.side;
        EXPECT_EQ(height, c.height) << "leg " << c.leg;
    }
    // A runway of negative class has every point on its centre.
    a.runways[0] = MakeRunway(9, 10);
    // Moves the centre off the origin, so that a result of 500 cannot come from an untouched zero
    // point.
    a.x = 500;
    POINT p{};
    GetPatternPoint(nullptr, p, &a, 0, 1, nullptr, 5, 0);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 0);
}

TEST(PatternPoints, AirportScaleComesFromTheLongestRunway)
{
    // Classes 5 and 7: every centre offset is multiplied by 128.
    ScnAirport a = MakeAirport("KAAA", 1000, 2000);
    a.runwayCount = 2;
    a.runways[0] = MakeRunway(0, 1000);  // class 5
    // The offset of 3 is scaled by the airport's 128, giving 384, while the leg uses the runway's
    // own class: 3000 * 32 = 96000. With class 5 for both, the offset would be only 96.
    a.runways[0].dx = 3;
    a.runways[1] = MakeRunway(0, 5000);  // class 7
    POINT p{};
    GetPatternPoint(nullptr, p, &a, 0, 1, nullptr, 4, 0);  // leg 4 of class 5: P = 96000
    EXPECT_EQ(p.x, 1000 + 3 * 128 - 96000);
    EXPECT_EQ(p.y, 2000);
}

class AirportWorldTest : public ::testing::Test {
protected:
    void Build(const SceneryData& s)
    {
        folder.WriteScenery("airports", s);
        world = std::make_unique<CWorld>(u"airports", nullptr, 1);
    }
    void SetWind(double fromDegrees)
    {
        world->m_Weather.windLayers[0] = {0, 1000000};
        // The weather stores the heading in radians, as the direction the wind blows from.
        world->m_Weather.windHeading[0] = (float)(fromDegrees * 3.14159265358979 / 180.0);
        world->m_Weather.windSpeed[0] = 10;
    }
    // Declared before the world, so the world is destroyed first and the folder outlives it.
    WorldFolder folder;
    std::unique_ptr<CWorld> world;
};

TEST_F(AirportWorldTest, ActiveRunwayFacesTheWind)
{
    SceneryData s = MinimalScenery();
    ScnAirport a = MakeAirport("KAAA", 0, 0);
    a.runwayCount = 2;
    a.runways[0] = MakeRunway(4, 7000);
    a.runways[1] = MakeRunway(13, 9000);
    s.airports = {a};
    Build(s);
    const ScnAirport* airport = &world->m_pAirports[0];

    int runway = -1, end = -1;
    // Must run before the first SetWind, since nothing later in the test makes the air calm again.
    world->ChooseActiveRunway(airport, &runway, &end);
    EXPECT_EQ(runway, 1) << "calm: the longest runway";
    EXPECT_EQ(end, 0);

    struct Case {
        double wind;
        int runway, end;
    };
    // Runway 0 points to 40 and 220 degrees, runway 1 to 130 and 310; end 1 is the stated heading
    // and -1 its opposite. Wind from 350 is 40 degrees off 310 but 50 off 40, so runway 1 wins
    // with end -1.
    const Case cases[] = {
        {40, 0, 1}, {220, 0, -1}, {130, 1, 1}, {310, 1, -1}, {90, 1, 1}, {350, 1, -1}, {0, 0, 1},
    };
    for (const Case& c : cases) {
        SetWind(c.wind);
        world->ChooseActiveRunway(airport, &runway, &end);
        EXPECT_EQ(runway, c.runway) << "wind from " << c.wind;
        EXPECT_EQ(end, c.end) << "wind from " << c.wind;
    }
    // The wind layer's top is not part of it.
    EXPECT_EQ(world->GetWindHeading(1000000), 1000.0);
    // The last case left the wind at 0 degrees, so 0.0 here is a real heading, unlike the 1000.0
    // that stands for no wind.
    EXPECT_NEAR(world->GetWindHeading(999999), 0.0, 1e-3);
}

TEST_F(AirportWorldTest, CalmTiesKeepTheFirstRunway)
{
    SceneryData s = MinimalScenery();
    ScnAirport a = MakeAirport("KAAA", 0, 0);
    a.runwayCount = 3;
    a.runways[0] = MakeRunway(4, 3000);
    a.runways[1] = MakeRunway(9, 6000);
    // Equal in length to runway 1, so a later runway must be strictly longer to replace the
    // choice.
    a.runways[2] = MakeRunway(27, 6000);
    s.airports = {a};
    Build(s);
    int runway = -1, end = -1;
    world->ChooseActiveRunway(&world->m_pAirports[0], &runway, &end);
    EXPECT_EQ(runway, 1);
}

TEST_F(AirportWorldTest, NearestAirportAtAnyDistance)
{
    SceneryData s = MinimalScenery();
    // From x = 1500000000 to WEST is 3500000000 units, more than a signed 32-bit integer holds, so
    // the distances need a wider type.
    s.airports = {MakeAirport("WEST", -2000000000, 0), MakeAirport("EAST", 2000000000, 0), MakeAirport("MID", 0, 0)};
    Build(s);
    CFlightModel* fm = world->m_pUserFlightModel;
    ASSERT_NE(fm, nullptr);
    fm->m_Body.m_Position.x = 1500000000.0;
    EXPECT_STREQ(world->FindNearestAirport()->ident, "EAST");
    fm->m_Body.m_Position.x = -1500000000.0;
    EXPECT_STREQ(world->FindNearestAirport()->ident, "WEST");
    fm->m_Body.m_Position.x = 100.0;
    EXPECT_STREQ(world->FindNearestAirport()->ident, "MID");
}

TEST_F(AirportWorldTest, AWorldWithoutAirportsHasNoNearest)
{
    // A scenery always brings an airport; a world emptied of its scenery has
    // none to offer.
    Build(MinimalScenery());
    EXPECT_STREQ(world->FindNearestAirport()->ident, "HOME");
    world->Clear();
    EXPECT_EQ(world->FindNearestAirport(), nullptr);
}

}  // namespace
