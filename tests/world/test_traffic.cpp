// The traffic: an hour of traffic clock over two airports, the paths the
// aircraft plan, their placement on the traffic clock, and worlds that get
// no traffic.
#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/rand.h"
#include "tests/world/traffic_fixture.h"
#include "world/object_tree.h"

namespace {

std::string Narrow(const CWString& s)
{
    std::string out;
    for (const WCHAR* p = s.GetString(); *p; ++p)
        out += (char)*p;
    return out;
}

bool Between(INT v, INT a, INT b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

void ExpectTimesInOrder(CTrafficAircraft* a)
{
    ASSERT_GE(a->WaypointCount(), 2);
    EXPECT_EQ(a->Waypoint(0)->time, 0u);
    for (int i = 1; i < a->WaypointCount(); ++i)
        ASSERT_LE(a->Waypoint(i - 1)->time, a->Waypoint(i)->time) << "waypoint " << i;
}

TEST_F(TrafficTest, AnHourOfTrafficHoldsItsCountAndFliesItsPaths)
{
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    world.SetupTrafficAndStations(4321);
    ASSERT_NE(world.m_pTraffic, nullptr);
    CTrafficList& list = *world.m_pTraffic;
    ASSERT_EQ(list.GetCount(), 120);

    const std::regex registration("Tester N[0-9]{3}[A-Z]{2}");
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_TRUE(std::regex_match(Narrow(list.Aircraft(i)->GetName()), registration))
            << Narrow(list.Aircraft(i)->GetName());
        EXPECT_FLOAT_EQ(list.Aircraft(i)->m_fSpeedFactor, 1.0f);
    }

    // 320 ms of traffic time per 20 ms tick at "16x": an hour is 11250 ticks.
    const int ticks = 3600000 / 320;
    int placed = 0;
    for (int t = 0; t < ticks; ++t) {
        list.Update(20.0);
        ASSERT_EQ(list.GetCount(), 120) << "tick " << t;
        for (int i = 0; i < list.GetCount(); ++i) {
            CTrafficAircraft* a = list.Aircraft(i);
            if (a->m_nStartTime == (INT)g_TrafficClock)  // a replacement of this tick
                ExpectTimesInOrder(a);
            if (!a->m_bOnPath)
                continue;
            ++placed;
            ASSERT_GE(a->m_nLeg, 0);
            ASSERT_LT(a->m_nLeg + 1, a->WaypointCount());
            const CTrafficWaypoint& p = *a->Waypoint(a->m_nLeg);
            const CTrafficWaypoint& q = *a->Waypoint(a->m_nLeg + 1);
            ASSERT_TRUE(Between(a->m_x, p.x, q.x) && Between(a->m_y, p.y, q.y) && Between(a->m_z, p.z, q.z))
                << "tick " << t << " aircraft " << i << " leg " << a->m_nLeg;
        }
    }
    EXPECT_EQ(g_TrafficClock, (DWORD)ticks * 320u);
    EXPECT_GT(placed, ticks * 60) << "most of the traffic is under way";

    // Flights are over within the hour: replacements started on the way.
    int replacements = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CTrafficAircraft* a = list.Aircraft(i);
        ExpectTimesInOrder(a);
        replacements += a->m_nStartTime > 327660;
        // Each is filed in a node that holds its position.
        CObjectTreeNode* node = world.m_Root.FindNodeOf(a);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node, a->GetTreeNode());
        EXPECT_TRUE(node->Contains(a));
    }
    EXPECT_GT(replacements, 0);
}

TEST_F(TrafficTest, WorldsWithoutTrafficAndWithoutStations)
{
    // One airport: nothing to fly to, nothing spawns and nothing hangs.
    folder.WriteScenery("one", Scenery(1));
    {
        CWorld world(u"one", nullptr, 1);
        ASSERT_NE(world.m_pTraffic, nullptr);
        EXPECT_EQ(world.m_pTraffic->GetCount(), 0);
        for (int t = 0; t < 1000; ++t)
            world.Tick(20.0);
        EXPECT_EQ(world.m_pTraffic->GetCount(), 0);
        EXPECT_NE(FindStationByFrequency(118.1f), nullptr) << "the airport's stations exist all the same";
    }
    // Dyn\Num 0: no list and no station at all, not even the tow.
    s_count = 0;
    folder.WriteScenery("two", Scenery(2));
    {
        CWorld world(u"two", nullptr, 1);
        EXPECT_EQ(world.m_pTraffic, nullptr);
        EXPECT_EQ(g_StationMap.GetCount(), 0);
        world.Tick(20.0);
    }
    // No traffic type: the list is dropped, the stations are built.
    s_count = 120;
    folder.WriteScenery("untyped", Scenery(2, false));
    {
        CWorld world(u"untyped", nullptr, 1);
        EXPECT_EQ(world.m_pTraffic, nullptr);
        EXPECT_NE(FindStationByFrequency(108.11f), nullptr);
    }
}

TEST_F(TrafficTest, SettingUpAgainRemovesTheOldTraffic)
{
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    struct Count {
        static int Visit(CObject3D* o, void* n)
        {
            *static_cast<int*>(n) += o->GetType() == OBJECT_TRAFFIC;
            return 0;
        }
    };
    world.SetupTrafficAndStations(9);
    world.SetupTrafficAndStations(10);
    int n = 0;
    world.m_Root.Walk(Count::Visit, &n);
    EXPECT_EQ(n, 120);
}

TEST_F(TrafficTest, APathFromTaxiToTaxi)
{
    s_count = 0;
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    CTrafficAircraft* a = FlyOne(world, 1.0f, 250);
    const int n = a->WaypointCount();
    std::vector<int> reports;
    for (int i = 0; i < n; ++i)
        reports.push_back(a->Waypoint(i)->reportLeg);
    const std::vector<int> departure = {9, 10, 1, -1, -1, 8};
    const std::vector<int> arrival = {3, 2, 0, 1, 9, 10};
    ASSERT_GE(n, 15);
    EXPECT_TRUE(std::equal(departure.begin(), departure.end(), reports.begin()));
    EXPECT_TRUE(std::equal(arrival.begin(), arrival.end(), reports.end() - 6));
    // The cruise points: the only ones without a runway, at the cruise
    // height, the first of the origin, the others of the destination.
    int cruise = 0;
    for (int i = 0; i < n; ++i) {
        const CTrafficWaypoint& w = *a->Waypoint(i);
        if (w.runway != -1)
            continue;
        EXPECT_EQ(w.end, 1);
        if (cruise < 2) {
            EXPECT_EQ(w.y, 250 * 1600);
            EXPECT_EQ(w.airport, cruise == 0 ? a->m_pOrigin : a->m_pDestination);
        }
        ++cruise;
    }
    EXPECT_EQ(cruise, 3) << "two cruise points and the entry point";
    EXPECT_EQ(a->Waypoint(0)->airport, &world.m_pAirports[0]);
    EXPECT_EQ(a->Waypoint(n - 1)->airport, &world.m_pAirports[1]);
    ExpectTimesInOrder(a);

    // A speed factor below 0.5 is timed as 0.5.
    CTrafficAircraft* slow = FlyOne(world, 0.2f);
    CTrafficAircraft* half = FlyOne(world, 0.5f);
    CTrafficAircraft* fast = FlyOne(world, 1.0f);
    EXPECT_EQ(slow->Waypoint(n - 1)->time, half->Waypoint(n - 1)->time);
    EXPECT_LT(fast->Waypoint(n - 1)->time, half->Waypoint(n - 1)->time);
    EXPECT_FLOAT_EQ(slow->m_fSpeedFactor, 0.2f);
}

TEST_F(TrafficTest, PlacementFollowsTheClockForwardOnly)
{
    s_count = 0;
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    g_TrafficClock = 1000;
    CTrafficAircraft* a = FlyOne(world);
    ASSERT_EQ(a->m_nStartTime, 1000);

    g_TrafficClock = 999;
    EXPECT_EQ(a->Update(&world), 1) << "waiting for its start";
    EXPECT_EQ(a->m_bOnPath, 0);
    EXPECT_EQ(a->m_nLeg, -1);

    // Exactly on a waypoint's time: the earlier leg.
    g_TrafficClock = 1000 + a->Waypoint(3)->time;
    EXPECT_EQ(a->Update(&world), 1);
    EXPECT_EQ(a->m_bOnPath, 1);
    EXPECT_EQ(a->m_nLeg, 2);
    EXPECT_EQ(a->m_x, a->Waypoint(3)->x);
    EXPECT_EQ(a->m_z, a->Waypoint(3)->z);

    // Past several waypoints at once: placed on the leg reached.
    g_TrafficClock = 1000 + a->Waypoint(7)->time + 1;
    a->Update(&world);
    EXPECT_EQ(a->m_nLeg, 7);
    // Facing along the leg: the x axis points from waypoint 7 to 8.
    const double dx = (double)a->Waypoint(8)->x - a->Waypoint(7)->x;
    const double dz = (double)a->Waypoint(8)->z - a->Waypoint(7)->z;
    EXPECT_GT(a->m_XAxis.x * dx + a->m_XAxis.z * dz, 0.99 * 32767 * std::hypot(dx, dz));

    // Moving far: re-filed in a node that holds it.
    EXPECT_TRUE(a->GetTreeNode()->Contains(a));

    const DWORD end = a->Waypoint(a->WaypointCount() - 1)->time;
    g_TrafficClock = 1000 + end;
    EXPECT_EQ(a->Update(&world), 1) << "the last waypoint's time is still on the path";
    g_TrafficClock = 1000 + end + 1;
    EXPECT_EQ(a->Update(&world), 0);
    EXPECT_EQ(a->m_bOnPath, 0);
}

TEST_F(TrafficTest, TheClockTakesHalfTheTickTimesTheCompressionCappedFirst)
{
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    struct Row {
        double compression, dt;
        DWORD step;
    } rows[] = {{32.0, 20.0, 320}, {2.0, 20.0, 20}, {32.0, 1000.0, 6400}, {2.0, 1000.0, 400}, {1.0, 7.0, 3}};
    for (const Row& r : rows) {
        s_compression = r.compression;
        const DWORD before = g_TrafficClock;
        world.m_pTraffic->Update(r.dt);
        EXPECT_EQ(g_TrafficClock - before, r.step) << r.compression << " x, " << r.dt << " ms";
    }
}

}  // namespace
