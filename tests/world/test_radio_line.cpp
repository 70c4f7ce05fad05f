// The radio line of the view in "New York": tuned to KJFK's ATIS, the view
// shows each part of the broadcast in magenta for 4 s of every 6; the pilot's
// call shows in red.
#include <cstring>

#include "flight/flight_model.h"
#include "tests/world/test_view_fixture.h"
#include "world/atc_station.h"
#include "world/world_host.h"

namespace {

CWorld* g_RadioWorld = nullptr;

class RadioLineTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LoadNewYork();
        g_RadioWorld = view_->GetWorld();
        host_ = NullWorldHost();
        host_.currentWorld = [] { return g_RadioWorld; };
        SetWorldHost(&host_);
        CWorld* world = view_->GetWorld();
        if (g_StationMap.GetCount() == 0) {
            // The fixture runs without traffic, which also leaves out the
            // stations: one traffic aircraft brings them.
            world->m_nTrafficCount = 1;
            world->SetupTrafficAndStations(1);
        }
        for (int i = 0; i < world->m_nAirports; ++i)
            if (std::strcmp(world->m_pAirports[i].ident, "KJFK") == 0)
                kjfk_ = &world->m_pAirports[i];
    }
    void TearDown() override
    {
        SetWorldHost(nullptr);
        ViewTest::TearDown();
        g_RadioWorld = nullptr;
    }
    WorldHost host_{};
    ScnAirport* kjfk_ = nullptr;
};

TEST_F(RadioLineTest, AtisShowsFourSecondsOfEverySixInMagenta)
{
    ASSERT_NE(kjfk_, nullptr);
    ASSERT_NE(kjfk_->atis, 0.0f);
    CFlightModel* fm = view_->GetWorld()->m_pUserFlightModel;
    fm->m_ComFrequency = kjfk_->atis;
    std::vector<std::u16string> parts;
    int shown = 0, blank = 0;
    for (int t = 0; t < 24000; t += 100) {
        view_->StepFrame(0);
        if (view_->m_RadioLine.IsEmpty()) {
            ++blank;
        } else {
            ++shown;
            EXPECT_EQ(view_->m_bRadioAlert, 0);
            const std::u16string text(view_->m_RadioLine.GetString());
            if (parts.empty() || parts.back() != text)
                parts.push_back(text);
        }
        plat::AdvanceClock(100);
    }
    // Shown for 4 s after each part, blank for the 2 s before the next.
    EXPECT_NEAR(shown, 160, 6);
    EXPECT_NEAR(blank, 80, 6);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].substr(0, 19), u"John F Kennedy Intl");
    EXPECT_EQ(parts[1].substr(0, 9), u"Weather: ");
    EXPECT_EQ(parts[2].substr(0, 12), u"Temperature:");
    EXPECT_EQ(parts[3].substr(0, 29), u"Landing and Departing Runway:");
}

TEST_F(RadioLineTest, ThePilotsCallIsRedAndTheTowersReplyMagenta)
{
    ASSERT_NE(kjfk_, nullptr);
    CWorld* world = view_->GetWorld();
    world->m_pUserFlightModel->m_ComFrequency = kjfk_->tower;
    CAtcStation* tower = FindStationByFrequency(kjfk_->tower);
    ASSERT_NE(tower, nullptr);
    tower->QueueMessage(new CAtcMessage{kjfk_, tower, world->m_pUserObject, nullptr, 2, 1});
    view_->StepFrame(0);
    EXPECT_EQ(view_->m_bRadioAlert, 1);
    EXPECT_EQ(std::u16string(view_->m_RadioLine.GetString()).substr(0, 2), u"**");
    plat::AdvanceClock(6001);
    view_->StepFrame(0);
    EXPECT_EQ(view_->m_bRadioAlert, 0);
    EXPECT_NE(std::u16string(view_->m_RadioLine.GetString()).find(u"Winds Calm, Ready for Takeoff, Runway"),
              std::u16string::npos);
}

} // namespace
