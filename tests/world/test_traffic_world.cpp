// Traffic in its world: the part lists of the shipped traffic types on
// their models, the radio reports queued on the airports' stations, and a
// removed aircraft that leaves no pointer behind.
#include <vector>

#include "render/mesh.h"
#include "render/model.h"
#include "world/aircraft_objects.h"
#include "world/object_tree.h"
#include "world/part_filters.h"
#include "tests/world/traffic_fixture.h"

namespace {

// Read afresh at each call of HourEnvironment, so a test moves the time of day just by assigning
// it.
float g_Hour = 12.0f;
CPartFilterEnvironment HourEnvironment()
{
    CPartFilterEnvironment e = DefaultPartFilterEnvironment();
    e.hour = g_Hour;
    return e;
}

// A zero entry is an unused place in the list and matches nothing. With {3, 0, 0, 0}, the value 3
// is listed but 0 is not, so a part whose joint id or slot is 0 never counts as hidden.
bool Lists(const INT (&list)[4], int value)
{
    for (INT v : list)
        if (v != 0 && v == value)
            return true;
    return false;
}

TEST_F(TrafficTest, TheShippedTypesHideTheirListedPartsOnTheirModels)
{
    // Set before the worlds are built, because the host's reader hands this value out as the
    // traffic count. The test needs the type tables and the models, not flying aircraft.
    s_count = 0;
    UseGeneratedProgramFolder();
    auto* saved = g_pfnPartFilterEnvironment;
    g_pfnPartFilterEnvironment = HourEnvironment;
    for (const WCHAR* scenery : {u"New York", u"Lakeside"}) {
        CWorld world(scenery, nullptr, 1);
        ASSERT_GT(world.m_nTrafficTypes, 0);
        for (int t = 0; t < world.m_nTrafficTypes; ++t) {
            const ScnTrafficType& type = world.m_TrafficTypes[t];
            // This aircraft has no flight plan and is in no world. The type record, the model and
            // the height set below are what the filter is given to work with.
            CTrafficAircraft aircraft;
            aircraft.m_nType = OBJECT_TRAFFIC;
            aircraft.m_pTypeRecord = &type;
            aircraft.SetModel(GetModel(CWString(type.model)));
            CMesh* mesh = aircraft.m_pModel->m_pMesh;
            ASSERT_NE(mesh, nullptr) << type.model;
            int always = 0, high = 0, day = 0;
            for (int i = 0; i < mesh->m_nParts; ++i) {
                const CMeshPart& source = mesh->m_pParts[i];
                // The always list names joint ids while the other two name slots. Comparing
                // against the wrong field would count different parts and break the expectation
                // below.
                const bool a = Lists(type.hideAlways, source.m_nJointId);
                const bool b = Lists(type.hideHigh, source.m_nSlot);
                const bool n = Lists(type.hideDay, source.m_nSlot);
                always += a;
                high += b;
                day += n;
                // The heights straddle the limit: a part on the high list still shows at 48000 and
                // is gone at 48001. The hours give one daytime and one night case for the day
                // list.
                for (INT height : {0, 48000, 48001}) {
                    for (float hour : {12.0f, 22.0f}) {
                        aircraft.m_y = height;
                        g_Hour = hour;
                        // The filter receives the part pointer and the offset by address, so both
                        // are set afresh for each combination and nothing carries over from the
                        // one before.
                        CMeshPart* part = &mesh->m_pParts[i];
                        INT offset[3] = {};
                        const bool shown = FilterModelPart(mesh, i, offset, &aircraft, &part) != 0;
                        const bool hidden = a || (b && height > 48000) || (n && IsDaytime(hour));
                        EXPECT_EQ(shown, !hidden) << type.model << " part " << i << " at " << height << ", "
                                                  << hour << " h";
                    }
                }
            }
            // Guards against an empty pass: if a list matched no part of the model, the
            // comparisons above would hold without testing that list.
            EXPECT_GT(always, 0) << type.model;
            EXPECT_GT(high, 0) << type.model << ": the gear";
            EXPECT_GT(day, 0) << type.model << ": the lights";
        }
    }
    g_pfnPartFilterEnvironment = saved;
}

// Walks the queue from its head and keeps that order, so comparing the result with a vector checks
// the sequence of reports as well as their kinds.
std::vector<int> Kinds(CAtcStation* station, CObject3D* aircraft, int flag)
{
    std::vector<int> kinds;
    for (CPointerListNode* node = station->m_Queue.GetHead(); node; node = node->next) {
        const CAtcMessage* m = static_cast<const CAtcMessage*>(node->data);
        if (m->aircraft == aircraft && m->flag == flag)
            kinds.push_back(m->kind);
    }
    return kinds;
}

TEST_F(TrafficTest, ReportsReachTheStationsOnTheAirportsFrequencies)
{
    folder.WriteScenery("two", Scenery(2, false));
    CWorld world(u"two", nullptr, 1);
    // Built without traffic: the stations are there.
    CAtcStation* clearance = FindStationByFrequency(121.45f);
    CAtcStation* tower = FindStationByFrequency(118.1f);
    CAtcStation* ground = FindStationByFrequency(121.7f);
    CAtcStation* multicom = FindStationByFrequency(122.9f);
    ASSERT_TRUE(clearance && tower && ground && multicom);

    CTrafficAircraft* a = FlyOne(world);
    auto flyTo = [&](int i) {
        // Half way along leg i.
        g_TrafficClock = (DWORD)a->m_nStartTime + (a->Waypoint(i)->time + a->Waypoint(i + 1)->time) / 2;
        ASSERT_EQ(a->Update(&world), 1);
        ASSERT_EQ(a->m_nLeg, i);
    };
    flyTo(0);
    // The clearance request, the taxi call to ground, then the tower.
    EXPECT_EQ(Kinds(clearance, a, 0), std::vector<int>{0});
    EXPECT_EQ(Kinds(ground, a, 0), std::vector<int>{24});
    ASSERT_EQ(clearance->m_Queue.GetCount(), 1);
    // The count asserted just before guarantees that the head node exists.
    const CAtcMessage* request = static_cast<const CAtcMessage*>(clearance->m_Queue.GetHead()->data);
    EXPECT_EQ(request->station, clearance) << "the station the request is sent to";
    EXPECT_EQ(request->destination, &world.m_pAirports[1]);
    EXPECT_EQ(a->GetCurrentStation(), tower);
    flyTo(1);
    EXPECT_EQ(Kinds(tower, a, 1), std::vector<int>{2}) << "ready for take-off";

    // Handed to the destination's multicom on the way (the stations' part),
    // it reports downwind, base, final and runway clear.
    const int n = a->WaypointCount();
    // Stops at n - 2 because the body reads waypoint i + 1: with 10 waypoints the last leg is 8,
    // ending at waypoint 9.
    for (int i = 2; i < n - 1; ++i) {
        // The station is switched before the leg is flown, so the reports that follow land in the
        // multicom's queue and not in the tower's.
        if (a->Waypoint(i)->airport == a->GetDestination() && a->Waypoint(i)->runway == -1)
            a->SetCurrentStation(multicom);
        // A leg whose two ends share one time has no inside for the clock to be in, so it is
        // passed over.
        if (a->Waypoint(i + 1)->time > a->Waypoint(i)->time)
            flyTo(i);
    }
    EXPECT_EQ(Kinds(tower, a, 1), std::vector<int>{2}) << "nothing more for the origin's tower";
    EXPECT_EQ(Kinds(multicom, a, 1), (std::vector<int>{7, 6, 5, 13}));

    // Removing the aircraft drops its queued messages.
    world.RemoveObject(a);
    EXPECT_EQ(clearance->m_Queue.GetCount(), 0);
    EXPECT_EQ(multicom->m_Queue.GetCount(), 0);
}

TEST_F(TrafficTest, WithoutAirportStationsTheTrafficFliesSilently)
{
    // Must come before the world is built, since the stations counted below already exist when the
    // constructor returns.
    s_atc = 0;
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    ASSERT_EQ(g_StationMap.GetCount(), 1) << "the tow station only";
    // The stations are checked after 60000 of simulated time in steps of 20.0, so one picked up
    // along the way would show too.
    for (int t = 0; t < 3000; ++t)
        world.m_pTraffic->Update(20.0);
    for (int i = 0; i < world.m_pTraffic->GetCount(); ++i)
        EXPECT_EQ(world.m_pTraffic->Aircraft(i)->GetCurrentStation(), nullptr);
    EXPECT_EQ(FindStationByFrequency(108.11f)->m_Queue.GetCount(), 0);
}

TEST_F(TrafficTest, ARemovedAircraftLeavesNoPointerBehind)
{
    folder.WriteScenery("two", Scenery(2));
    CWorld world(u"two", nullptr, 1);
    world.SetupTrafficAndStations(17);
    CTrafficList& list = *world.m_pTraffic;
    list.Update(20.0);
    CTrafficAircraft* a = list.Aircraft(0);
    CUserAircraft* user = static_cast<CUserAircraft*>(world.m_pUserObject);
    ASSERT_NE(user, nullptr);
    // The user flies on with the aircraft's view (the target swap), the
    // camera follows it, it is the nearest target and the user's target.
    world.m_pUserAircraft = reinterpret_cast<CUserAircraft*>(static_cast<CObject3D*>(a));
    world.m_pCameraObject = a;
    world.m_pNearestTarget = a;
    user->m_pCurrentTarget = a;

    // One past the last waypoint's time, so the flight is over and the next update retires it.
    // With a start of 5000 and a last waypoint at 90000 the clock reads 95001. From that update
    // on, the pointer must not be followed.
    g_TrafficClock = (DWORD)a->m_nStartTime + a->Waypoint(a->WaypointCount() - 1)->time + 1;
    list.Update(0.0);
    // The count is back at the configured 120 because a new aircraft takes the place, so it cannot
    // prove the removal; the pointer checks below do.
    EXPECT_EQ(list.GetCount(), 120) << "replaced";
    EXPECT_EQ(world.m_pUserAircraft, user);
    EXPECT_EQ(world.m_pCameraObject, world.m_pUserObject);
    EXPECT_EQ(world.m_pNearestTarget, nullptr);
    EXPECT_EQ(user->m_pCurrentTarget, nullptr);
    EXPECT_EQ(world.GetUserAircraft(), user);
}

}  // namespace
