// A world of two airports with the stations its build registers, the world
// host answering it as the current world at a set hour, and a listener that
// records the radio lines with their colour and time.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "tests/world/world_fixture.h"
#include "world/atc_station.h"
#include "world/object3d.h"
#include "world/world.h"
#include "world/world_host.h"

// World units of one nautical mile in the sample data.
constexpr int kNm = 900000;

struct RadioLine {
    DWORD at;  // ms after the test's start
    std::u16string text;
    INT alert;
};

class RecordingListener : public CRadioListener {
public:
    void ShowRadioLine(const CWString& text, INT alert, DWORD time) override
    {
        lines.push_back({time - start, std::u16string(text.GetString()), alert});
    }
    DWORD start = 0;
    std::vector<RadioLine> lines;
};

class AtcTest : public ::testing::Test {
protected:
    static inline CWorld* s_World = nullptr;
    static inline float s_Hour = 12.0f;

    void SetUp() override
    {
        plat::ResetPlatform();
        host_ = NullWorldHost();
        host_.currentWorld = [] { return s_World; };
        host_.hour = [] { return s_Hour; };
        SetWorldHost(&host_);
        s_Hour = 12.0f;
        Build(Scenery());
        listener_.start = GetTickCount();
    }
    void TearDown() override
    {
        world_.reset();
        s_World = nullptr;
        DeleteAllStations();
        SetWorldHost(nullptr);
    }

    // "KAAA" Alpha Field at the origin: tower, own ground, approach,
    // departures, ATIS, authorisations; runway 9R. "KBBB" Bravo 20 nm east:
    // multicom only, runway 18 without side.
    static SceneryData Scenery()
    {
        SceneryData s = MinimalScenery();
        ScnAirport a = MakeAirport("KAAA", 0, 0);
        std::snprintf(a.name, sizeof a.name, "Alpha Field");
        a.runwayCount = 1;
        a.runways[0] = MakeRunway(9, 5000);
        a.runways[0].side = 1;
        a.tower = 119.1f;
        a.ground = 121.9f;
        a.approx = 127.4f;
        a.depart = 135.9f;
        a.atis = 128.7f;
        a.clearance = 135.05f;
        ScnAirport b = MakeAirport("KBBB", 20 * kNm, 0);
        std::snprintf(b.name, sizeof b.name, "Bravo");
        b.runwayCount = 1;
        b.runways[0] = MakeRunway(18, 3000);
        b.multicom = 122.8f;
        s.airports = {a, b};
        return s;
    }

    void Build(const SceneryData& s)
    {
        world_.reset();
        s_World = nullptr;
        folder_.WriteScenery("atc", s);
        world_ = std::make_unique<CWorld>(u"atc", nullptr, 1);
        s_World = world_.get();
        model_ = world_->m_pUserFlightModel;
        user_ = world_->m_pUserObject;
        alpha_ = &world_->m_pAirports[0];
        bravo_ = world_->m_nAirports > 1 ? &world_->m_pAirports[1] : nullptr;
        PlaceUser(0, 0);
    }

    void PlaceUser(int x, int z)
    {
        user_->m_x = x;
        user_->m_z = z;
        model_->m_Body.m_Position.x = x;
        model_->m_Body.m_Position.z = z;
    }

    // The user's request on the station of frequency, as the dialog queues it.
    CAtcStation* Request(float frequency, INT kind, ScnAirport* from, ScnAirport* destination)
    {
        CAtcStation* station = FindStationByFrequency(frequency);
        EXPECT_NE(station, nullptr) << frequency;
        if (station)
            station->QueueMessage(new CAtcMessage{from, station, user_, destination, kind, 1});
        return station;
    }

    // Frames of step ms for ms milliseconds, the stations processed in each.
    void Fly(DWORD ms, DWORD step = 50)
    {
        for (DWORD t = 0; t < ms; t += step) {
            ProcessAllStations(&listener_);
            plat::AdvanceClock(step);
        }
    }

    std::u16string Call() const { return u"**" + std::u16string(user_->GetName().GetString()); }

    WorldHost host_{};
    WorldFolder folder_;
    std::unique_ptr<CWorld> world_;
    CFlightModel* model_ = nullptr;
    CObject3D* user_ = nullptr;
    ScnAirport* alpha_ = nullptr;
    ScnAirport* bravo_ = nullptr;
    RecordingListener listener_;
};
