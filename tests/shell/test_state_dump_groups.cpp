// The state dump's groups against a known state of the main window: each
// case sets the fields a group reads, builds the dump and parses it back, so
// a name, a unit or a field read in the wrong place shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "flight/flight_model.h"
#include "shell/state_dump.h"
#include "tests/shell/radio_fixture.h"
#include "tests/support/state_file.h"
#include "world/atc_station.h"
#include "world/traffic.h"
#include "world/world.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// World units in one nautical mile: the station's 4.5 nm offset becomes 4,050,000 units, which
// puts its y at 4,030,000.
constexpr double kUnitsPerNm = 900000.0;

class StateDumpGroupsTest : public RadioWorldTest {
protected:
    // Builds and parses a new dump on each call, so the result is a snapshot: set the fields
    // first, and call again after changing them.
    StateDump Dump() const { return ParseStateDump(BuildStateDump(*window_)); }

    // NAV1 on a VOR 4.5 nm north of the user aircraft (the aircraft sits
    // south of it, so a course of pi + a flies toward it, a off to one side).
    void TuneNav1North(double course, double range)
    {
        // The position's second component is height. The first and third are the ground axes,
        // matched by the station's X and Y, so equal X values put the station due north.
        model_->m_Body.m_Position = CVector3(10000.0, 3200.0, -20000.0);
        CNavReceiver& nav1 = model_->m_Nav[0];
        nav1.m_Frequency = 113.1;
        nav1.m_StationX = 10000;
        nav1.m_StationY = -20000 + static_cast<INT>(4.5 * kUnitsPerNm);
        nav1.m_StationKind = 0;
        // In nautical miles, unlike the station's coordinates: at 4.5 nm away, a range of 50
        // receives the station and 4 does not.
        nav1.m_Range = range;
        nav1.m_SelectedCourse = course;
    }
};

// One receiver setup and the text or number expected for it. The deviation is compared as a
// number, because its decimal text need not be exact.
struct NavCase {
    const char* what;
    double course;
    double range;  // nm
    const char* tofrom;
    double deviation;  // radians
    const char* dme;   // nm
};

TEST_F(StateDumpGroupsTest, NavLinesGiveTheReceiversInTheirUnits)
{
    // The same 0.1 offset changes sign with the side of the station: pi + 0.1 gives 0.1 with flag
    // 1, while 0.1 gives -0.1 with flag 0. Out of range, the flag is -1 and both deviation and
    // distance are zero.
    const NavCase cases[] = {
        {"toward the station", kPi + 0.1, 50.0, "1", 0.1, "4.5"},
        {"away from it", 0.1, 50.0, "0", -0.1, "4.5"},
        {"out of its range", kPi + 0.1, 4.0, "-1", 0.0, "0"},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.what);
        TuneNav1North(c.course, c.range);
        // No case expects 7, so a dump that merely copied this field would fail, and the last
        // check of the loop shows that the field was not overwritten.
        model_->m_Nav[0].m_ToFrom = 7;
        model_->m_Nav[1].m_Frequency = 110.55;
        model_->m_Adf.m_Frequency = 350.0;
        model_->m_ComFrequency = 121.5;
        const StateDump v = Dump();
        EXPECT_EQ(v.at("nav1.freq"), "113.1");
        EXPECT_EQ(v.at("nav1.tofrom"), c.tofrom);
        EXPECT_NEAR(std::stod(v.at("nav1.dev")), c.deviation, 1e-6);
        EXPECT_EQ(v.at("dme"), c.dme);
        EXPECT_EQ(v.at("nav2.freq"), "110.55");
        EXPECT_EQ(v.at("adf.freq"), "350");
        EXPECT_EQ(v.at("com.freq"), "121.5");
        EXPECT_EQ(model_->m_Nav[0].m_ToFrom, 7) << "the dump leaves the receiver as it was";
    }
}

TEST_F(StateDumpGroupsTest, RadioLinesGiveTheLineItsAlertAndTheAtisPart)
{
    CAtisStation* atis = nullptr;
    float atisFrequency = 0.0f;
    // A frequency of zero is skipped, and the cast yields null for a station of another class, so
    // the search goes on. It ends before the next airport is read, which leaves atisFrequency
    // matching the station found.
    for (int i = 0; i < world_->m_nAirports && !atis; ++i) {
        atisFrequency = world_->m_pAirports[i].atis;
        if (atisFrequency != 0.0f)
            atis = dynamic_cast<CAtisStation*>(FindStationByFrequency(atisFrequency));
    }
    ASSERT_NE(atis, nullptr) << "an airport of the scenery has an ATIS";
    atis->m_nPart = 2;
    window_->m_View.m_RadioLine = u"Kennedy tower, caf\u00e9\nwind calm";
    window_->m_View.m_bRadioAlert = 1;

    // The part number 2 is expected only while the COM radio is on the station's frequency; on
    // 118.0 the index is -1, though m_nPart is unchanged.
    struct {
        double com;
        const char* index;
    } const cases[] = {{atisFrequency, "2"}, {118.0, "-1"}};
    for (const auto& c : cases) {
        model_->m_ComFrequency = c.com;
        const StateDump v = Dump();
        EXPECT_EQ(v.at("radio.line"), "Kennedy tower, caf\xc3\xa9 wind calm") << "UTF-8, on one line";
        EXPECT_EQ(v.at("radio.alert"), "1");
        EXPECT_EQ(v.at("atis.index"), c.index) << c.com;
    }
    // An empty line must still have its key in the dump, since at() throws on a missing one.
    window_->m_View.m_RadioLine = u"";
    window_->m_View.m_bRadioAlert = 0;
    const StateDump v = Dump();
    EXPECT_EQ(v.at("radio.line"), "");
    EXPECT_EQ(v.at("radio.alert"), "0");
}

TEST_F(StateDumpGroupsTest, TowAndAutopilotLinesGiveTheirFieldsInTheirUnits)
{
    world_->m_bTowActive = 1;
    world_->m_bWinchMode = 1;
    world_->m_fRopeTension = 2.5f;
    model_->m_AutopilotEngaged = 1;
    // Stored in radians and possibly negative; the dump gives degrees from north, so -pi/2 is -90,
    // written as 270.
    model_->m_SelectedHeading = -kPi / 2;
    model_->m_AutoPilot.m_TargetAltitude = 350.0;
    model_->m_AutoPilot.m_VerticalSpeedSetting = 50.0;
    StateDump v = Dump();
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"tow.active", "1"},        {"tow.winch", "1"},           {"tow.tension", "2.5"},
        {"tow.plane", "0"},         {"tow.step", "-1"},           {"autopilot.engaged", "1"},
        {"autopilot.heading", "270"}, {"autopilot.altitude", "350"}, {"autopilot.vs", "50"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.at(name), value) << name;

    // With both flags cleared, tow.plane can become 1 only through the plane itself, not through
    // an active tow.
    world_->m_bTowActive = 0;
    world_->m_bWinchMode = 0;
    world_->CreateTowPlane(u"Socata Rallye", 0);
    ASSERT_NE(world_->m_pTowPlane, nullptr);
    ASSERT_NE(world_->m_pTowFlightModel, nullptr);
    // Step 0 is a real step, distinct from the -1 expected earlier without a tow plane. It is read
    // from the tow plane's own autopilot, not the user's.
    world_->m_pTowFlightModel->m_AutoPilot.m_nCurrentStep = 0;
    v = Dump();
    EXPECT_EQ(v.at("tow.active"), "0");
    EXPECT_EQ(v.at("tow.plane"), "1");
    EXPECT_EQ(v.at("tow.step"), "0");
}

TEST_F(StateDumpGroupsTest, TrafficLinesListEveryAircraftInWorldUnits)
{
    CTrafficList* traffic = world_->m_pTraffic;
    ASSERT_NE(traffic, nullptr);
    ASSERT_GT(traffic->GetCount(), 0);
    CTrafficAircraft* first = traffic->Aircraft(0);
    // Different values, one of them negative, make a swapped or rescaled field show in the single
    // line, which runs registration, x, y, z, leg.
    first->m_Registration = u"N123AB";
    first->m_x = 1000;
    first->m_y = -2000;
    first->m_z = 3000000;
    first->m_nLeg = 4;
    StateDump v = Dump();
    EXPECT_EQ(v.at("traffic.count"), std::to_string(traffic->GetCount()));
    EXPECT_EQ(v.at("traffic.0"), "N123AB 1000 -2000 3000000 4");
    // Indices start at zero, so the last entry is count - 1 and none may carry the count itself.
    EXPECT_EQ(v.count("traffic." + std::to_string(traffic->GetCount() - 1)), 1u);
    EXPECT_EQ(v.count("traffic." + std::to_string(traffic->GetCount())), 0u);

    // A frame counts the traffic it draws anew.
    world_->m_nTrafficDrawn = 100000;
    // This only marks the view for repainting; the frame is drawn while RunFor lets the program
    // run. Without both, the dump would still read the 100000 set above.
    InvalidateRect(window_->m_View.m_hWnd, nullptr, FALSE);
    plat::RunFor(200);
    v = Dump();
    EXPECT_GE(std::stoi(v.at("traffic.drawn")), 0);
    EXPECT_LE(std::stoi(v.at("traffic.drawn")), traffic->GetCount());
}

TEST_F(StateDumpGroupsTest, TimeLinesGiveTheFactorAsStoredAndTheHour)
{
    // Both values are exact in binary, so their text can be compared directly.
    window_->m_TimeCompression = 8.0;
    window_->m_fHour = 17.5f;
    const StateDump v = Dump();
    EXPECT_EQ(v.at("time.compression"), "8");
    EXPECT_EQ(v.at("hour"), "17.5");
}

} // namespace
