// Worlds with traffic: two airports far apart, so far that single precision
// rounds the coordinates of the second (one with a tower, a ground station
// and the shared clearance station, one with multicom only), a traffic type
// of a test model, and a host that sets the time compression and the Dyn
// settings.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/settings_defaults.h"
#include "tests/world/world_fixture.h"
#include "world/atc_station.h"
#include "world/traffic.h"
#include "world/world.h"
#include "world/world_host.h"

class TrafficTest : public ::testing::Test {
protected:
    static inline double s_compression = 32.0;
    static inline int s_count = 120;
    static inline int s_atc = 1;

    TrafficTest()
    {
        s_compression = 32.0;
        s_count = 120;
        s_atc = 1;
        m_host = NullWorldHost();
        m_host.timeCompression = [] { return s_compression; };
        m_host.readSettingInt = [](const CIntSetting& setting) -> INT {
            if (&setting == &SETTING_DYN_NUM)
                return s_count;
            if (&setting == &SETTING_DYN_ATC)
                return s_atc;
            return setting.defaultValue;
        };
        SetWorldHost(&m_host);
        folder.WriteModel("TRFTEST", 2);
    }
    ~TrafficTest() override
    {
        SetWorldHost(nullptr);
        DeleteAllStations();
        g_TrafficClock = 0;
    }

    // airports: 1 or 2 of the two; types: whether the scenery names a
    // traffic type.
    static SceneryData Scenery(int airports, bool types = true)
    {
        SceneryData s = MinimalScenery();
        if (types) {
            ScnTrafficType& t = s.header.trafficTypes[0];
            std::strcpy(t.model, "TRFTEST");
            std::strcpy(t.name, "Tester");
            t.speed = 2.5f;
            s.header.trafficTypeCount = 1;
        }
        ScnAirport a = MakeAirport("KAAA", 0, 0);
        a.runwayCount = 1;
        a.runways[0] = MakeRunway(9, 5000);
        a.tower = 118.1f;
        a.ground = 121.7f;
        ScnAirport b = MakeAirport("KBBB", 30000001, 9000001);
        b.runwayCount = 1;
        b.runways[0] = MakeRunway(36, 3000);
        b.multicom = 122.9f;
        // In place of the minimal scenery's own airport.
        s.airports.clear();
        if (airports > 0)
            s.airports.push_back(a);
        if (airports > 1)
            s.airports.push_back(b);
        return s;
    }

    // One traffic aircraft of the world's first airport to its second,
    // filed in the tree; its start is the clock.
    static CTrafficAircraft* FlyOne(CWorld& world, float speedFactor = 1.0f, int level = 300)
    {
        CTrafficAircraft* a = new CTrafficAircraft();
        a->m_nType = OBJECT_TRAFFIC;
        a->m_fSpeedFactor = speedFactor;
        a->PlanFlight(&world, &world.m_pAirports[0], &world.m_pAirports[1], level);
        world.m_Root.Insert(a);
        return a;
    }

    WorldFolder folder;
    WorldHost m_host;
};
