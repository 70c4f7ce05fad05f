// Fly > Talk ATC: refused with string 267 when nobody listens on the COM
// frequency; otherwise the station's requests, and for a landing
// authorisation the airports nearest first, become the pilot's messages.
#include <gtest/gtest.h>

#include <cstring>

#include "flight/flight_model.h"
#include "platform/msgbox.h"
#include "shell/talk_atc_command.h"
#include "tests/shell/radio_fixture.h"
#include "world/atc_station.h"
#include "world/world.h"

namespace {

// Tunes the aircraft's COM radio to a station, runs the Talk ATC command with scripted keys and
// reads the outcome from that station's message queue. The keys are scheduled before the command
// is sent, because the command runs its dialogs in a loop of its own and comes back when they have
// closed. KJFK, looked up during set-up, supplies the tower, ground, approach and clearance
// frequencies. The tests then compare message kinds, the aircraft's two ATC airport slots and the
// window's suspend count with what the keys should have produced.
class TalkAtcTest : public RadioWorldTest {
protected:
    void SetUp() override
    {
        RadioWorldTest::SetUp();
        // A skip or fatal failure in the base ends just the base's SetUp, so it is tested for here
        // before world_ is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int i = 0; i < world_->m_nAirports; ++i)
            if (std::strcmp(world_->m_pAirports[i].ident, "KJFK") == 0)
                kjfk_ = &world_->m_pAirports[i];
        ASSERT_NE(kjfk_, nullptr);
        plat::ClearRecordedMessageBoxes();
    }

    // Keys pressed inside the dialog's own loop, then Talk ATC.
    void TalkWith(std::initializer_list<UINT> keys)
    {
        // Three keys go down at 50, 100 and 150 and come up at 60, 110 and 160, so one is released
        // before the next is pressed.
        DWORD at = 50;
        for (UINT vk : keys) {
            plat::ScheduleKey(at, vk, true);
            plat::ScheduleKey(at + 10, vk, false);
            at += 50;
        }
        window_->OnCommandId(kTalkAtcCommand);
    }

    // Walks from head to tail and gives back the tail's message, or null for an empty queue. The
    // tests take it for the newest call, which holds as long as messages are appended at the tail.
    static const CAtcMessage* Last(const CAtcStation* station)
    {
        const CPointerListNode* node = station->m_Queue.GetHead();
        const CAtcMessage* last = nullptr;
        for (; node; node = node->next)
            last = static_cast<const CAtcMessage*>(node->data);
        return last;
    }

    ScnAirport* kjfk_ = nullptr;
};

TEST_F(TalkAtcTest, NobodyListeningOnTheComShowsString267AndChangesNothing)
{
    model_->m_ComFrequency = 118.0;
    ASSERT_EQ(FindStationByFrequency(118.0f), nullptr);
    window_->OnCommandId(kTalkAtcCommand);
    const auto& boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Nobody is listening. Select the correct COMM frequency.");
    // The mask keeps the icon bits of the box type; 16 is the Win32 error icon.
    EXPECT_EQ(boxes[0].type & 0xF0u, 16u);
    EXPECT_EQ(model_->m_pAtcAirports[0], nullptr);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
    EXPECT_GE(TicksIn100Ms(), 4) << "the tick runs on afterwards";
}

TEST_F(TalkAtcTest, ARequestToTheTowerIsQueuedAsThePilotsCall)
{
    model_->m_ComFrequency = kjfk_->tower;
    CAtcStation* tower = FindStationByFrequency(kjfk_->tower);
    // The queue may already hold messages, so the count is compared with this one and not with
    // zero.
    const int before = tower->m_Queue.GetCount();
    TalkWith({VK_DOWN, VK_RETURN});  // the second request: Downwind
    EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
    ASSERT_EQ(tower->m_Queue.GetCount(), before + 1);
    const CAtcMessage* m = Last(tower);
    EXPECT_EQ(m->kind, 7);
    EXPECT_EQ(m->flag, 1);
    EXPECT_EQ(m->station, tower);
    EXPECT_EQ(m->aircraft, world_->m_pUserObject);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(TalkAtcTest, TaxiRequestsComeFromTheNearestAirport)
{
    // KJFK has its own ground station: the taxi request is made there.
    model_->m_ComFrequency = kjfk_->ground;
    CAtcStation* ground = FindStationByFrequency(kjfk_->ground);
    TalkWith({VK_RETURN});
    const CAtcMessage* m = Last(ground);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, 24);
    EXPECT_EQ(m->fromAirport, world_->FindNearestAirport());
}

TEST_F(TalkAtcTest, LandingAuthorisationAsksForTheDestinationNearestFirst)
{
    model_->m_ComFrequency = kjfk_->clearance;
    CAtcStation* station = FindStationByFrequency(kjfk_->clearance);
    ASSERT_NE(station, nullptr);
    ASSERT_EQ(std::u16string(station->GetTypeName()), u"DEPAT");
    // Advisories before any destination: "You must request autorization".
    model_->m_ComFrequency = kjfk_->approx;
    CAtcStation* approach = FindStationByFrequency(kjfk_->approx);
    // Has to run before the authorisation below, which sets a destination and so ends the state
    // this case needs.
    TalkWith({VK_RETURN});
    ASSERT_NE(Last(approach), nullptr);
    EXPECT_EQ(Last(approach)->kind, 23);

    model_->m_ComFrequency = kjfk_->clearance;
    // One schedule serves two lists: Return at 50 picks the request, then Down at 100 and Return
    // at 150 pick the airport. With the nearest first, one Down lands on an airport other than the
    // departure.
    TalkWith({VK_RETURN, VK_DOWN, VK_RETURN});  // authorisation, the second airport
    ScnAirport* nearest = world_->FindNearestAirport();
    EXPECT_EQ(model_->m_pAtcAirports[1], nearest) << "the departure is the nearest airport";
    ASSERT_NE(model_->m_pAtcAirports[0], nullptr);
    EXPECT_NE(model_->m_pAtcAirports[0], nearest);
    const CAtcMessage* m = Last(station);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, 0);
    EXPECT_EQ(m->fromAirport, nearest);
    EXPECT_EQ(m->destination, model_->m_pAtcAirports[0]);
}

TEST_F(TalkAtcTest, BackLeavesWithoutARequest)
{
    model_->m_ComFrequency = kjfk_->tower;
    CAtcStation* tower = FindStationByFrequency(kjfk_->tower);
    const int before = tower->m_Queue.GetCount();
    TalkWith({VK_ESCAPE});
    EXPECT_EQ(tower->m_Queue.GetCount(), before);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(TalkAtcTest, TheTowStationListsItsCommands)
{
    model_->m_ComFrequency = 108.11;
    CAtcStation* tow = FindStationByFrequency(108.11f);
    ASSERT_NE(tow, nullptr);
    // Four Downs from the first entry reach the fifth.
    TalkWith({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    const CAtcMessage* m = Last(tow);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, 31) << "Turn heading 180";
}

} // namespace
