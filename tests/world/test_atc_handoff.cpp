// Hand-offs by distance: the user aircraft from the station its COM radio is
// on, and traffic through the radio interface the traffic aircraft give.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rand.h"
#include "tests/world/atc_fixture.h"

namespace {

class FakeTraffic : public CTrafficRadio {
public:
    CAtcStation* GetCurrentStation() override { return current; }
    void SetCurrentStation(CAtcStation* station) override { current = station; }
    ScnAirport* GetOrigin() override { return origin; }
    ScnAirport* GetDestination() override { return destination; }
    CObject3D* GetRadioObject() override { return &object; }
    CAtcStation* current = nullptr;
    ScnAirport* origin = nullptr;
    ScnAirport* destination = nullptr;
    CObject3D object;
};

std::vector<INT> Kinds(const CAtcStation* station)
{
    std::vector<INT> kinds;
    for (const CPointerListNode* n = station->m_Queue.GetHead(); n; n = n->next)
        kinds.push_back(static_cast<const CAtcMessage*>(n->data)->kind);
    return kinds;
}

class HandoffTest : public AtcTest {
protected:
    // A scenery with a third field, KCCC "Charlie" 30 nm north: tower,
    // approach and departures.
    void SetUp() override
    {
        AtcTest::SetUp();
        SceneryData s = Scenery();
        ScnAirport c = MakeAirport("KCCC", 0, 30 * kNm);
        c.tower = 118.6f;
        c.approx = 126.2f;
        c.depart = 124.3f;
        s.airports.push_back(c);
        Build(s);
        charlie_ = &world_->m_pAirports[2];
    }
    ScnAirport* charlie_ = nullptr;
};

TEST_F(HandoffTest, UserIsHandedToTheTowerNearAndApproachFartherOut)
{
    struct Case {
        const char* name;
        float com;
        int x, z;  // nautical miles
        bool withDeparture;
        float queuedOn;  // 0: nothing queued
        INT kind;
    };
    const Case cases[] = {
        {"3 nm from the destination: its tower", 127.4f, 0, 3, false, 127.4f, 16},
        {"already on the tower", 119.1f, 0, 3, false, 0, 0},
        {"8 nm: its approach", 119.1f, 0, 8, false, 119.1f, 15},
        {"already on approach", 127.4f, 0, 8, false, 0, 0},
        {"20 nm without departure: nothing", 119.1f, 0, 20, false, 0, 0},
        {"leaving the departure's tower", 118.6f, 0, 20, true, 118.6f, 17},
        {"a multicom does not send to departures", 122.8f, 0, 20, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAllStations();
        world_->SetupTrafficAndStations(1);
        model_->m_ComFrequency = c.com;
        model_->m_HandoffPending = 0;
        model_->m_pAtcAirports[0] = alpha_;
        model_->m_pAtcAirports[1] = c.withDeparture ? charlie_ : nullptr;
        PlaceUser(c.x * kNm, c.z * kNm);
        CAtcStation* station = FindStationByFrequency(c.com);
        ASSERT_NE(station, nullptr);
        station->UpdateUserHandoff(model_);
        if (c.queuedOn == 0) {
            EXPECT_TRUE(Kinds(station).empty());
            EXPECT_EQ(model_->m_HandoffPending, 0);
            continue;
        }
        EXPECT_EQ(Kinds(station), std::vector<INT>{c.kind});
        EXPECT_EQ(model_->m_HandoffPending, 1);
        // Pending: nothing more until the flag falls.
        station->UpdateUserHandoff(model_);
        EXPECT_EQ(Kinds(station).size(), 1u);
    }
}

TEST_F(HandoffTest, RepeatedHandoffsDoNotPileUp)
{
    // Asked every 4 s while the station speaks one message in 6: the same
    // hand-off is queued once until it has been spoken.
    model_->m_ComFrequency = 127.4;
    model_->m_pAtcAirports[0] = alpha_;
    PlaceUser(0, 3 * kNm);
    CAtcStation* approach = FindStationByFrequency(127.4f);
    approach->QueueMessage(new CAtcMessage{alpha_, approach, user_, alpha_, 9, 1});
    for (int i = 0; i < 30; ++i) {
        model_->m_HandoffPending = 0;
        approach->UpdateUserHandoff(model_);
        EXPECT_LE(approach->m_Queue.GetCount(), 2) << i;
        Fly(4000);
    }
    EXPECT_GT(listener_.lines.size(), 10u);
    EXPECT_EQ(std::count_if(listener_.lines.begin(), listener_.lines.end(),
                            [](const RadioLine& l) { return l.text.find(u"Contact tower on 119.10") != std::u16string::npos; }) > 0,
              true);
}

TEST_F(HandoffTest, TrafficChangesStationsOnItsWay)
{
    CAtcStation* charlieTower = FindStationByFrequency(118.6f);
    CAtcStation* charlieDepartures = FindStationByFrequency(124.3f);
    CAtcStation* alphaApproach = FindStationByFrequency(127.4f);
    CAtcStation* alphaTower = FindStationByFrequency(119.1f);
    FakeTraffic t;
    t.origin = charlie_;
    t.destination = alpha_;
    t.current = charlieTower;

    // Near its origin and far from its destination: nothing yet.
    t.object.m_z = 29 * kNm;
    charlieTower->UpdateTrafficHandoff(&t);
    EXPECT_EQ(t.current, charlieTower);
    EXPECT_TRUE(Kinds(charlieTower).empty());

    // Out of the origin's circle: contact departures, then ask departures.
    t.object.m_z = 20 * kNm;
    plat::srand(7);
    charlieTower->UpdateTrafficHandoff(&t);
    EXPECT_EQ(Kinds(charlieTower), std::vector<INT>{17});
    EXPECT_EQ(t.current, charlieDepartures);
    ASSERT_EQ(Kinds(charlieDepartures).size(), 1u);
    EXPECT_TRUE(Kinds(charlieDepartures)[0] == 9 || Kinds(charlieDepartures)[0] == 10);
    // Once per station change.
    charlieDepartures->UpdateTrafficHandoff(&t);
    EXPECT_EQ(Kinds(charlieDepartures).size(), 1u);

    // Approaching: to the destination's approach.
    t.object.m_z = 8 * kNm;
    charlieDepartures->UpdateTrafficHandoff(&t);
    EXPECT_EQ(Kinds(charlieDepartures).back(), 15);
    EXPECT_EQ(t.current, alphaApproach);
    EXPECT_EQ(Kinds(alphaApproach), std::vector<INT>{18});

    // Near: to the tower, which hears the landing call.
    t.object.m_z = 2 * kNm;
    alphaApproach->UpdateTrafficHandoff(&t);
    EXPECT_EQ(Kinds(alphaApproach), (std::vector<INT>{18, 16}));
    EXPECT_EQ(t.current, alphaTower);
    EXPECT_EQ(Kinds(alphaTower), std::vector<INT>{14});

    // Its messages name the origin's departures, not the destination's.
    model_->m_ComFrequency = 118.6;
    Fly(100);
    ASSERT_EQ(listener_.lines.size(), 1u);
    EXPECT_NE(listener_.lines[0].text.find(u"Contact departures on 124.30"), std::u16string::npos)
        << std::string(listener_.lines[0].text.begin(), listener_.lines[0].text.end());

    // Removed from the world: its queued messages go.
    RemoveQueuedMessagesFor(&t.object);
    EXPECT_TRUE(Kinds(alphaTower).empty());
    EXPECT_TRUE(Kinds(alphaApproach).empty());
}

TEST_F(HandoffTest, TrafficFromAMulticomFieldDoesNotCallDepartures)
{
    FakeTraffic t;
    ScnAirport* bravo = bravo_;
    bravo->depart = 124.3f;  // Charlie's departures
    t.origin = bravo;
    t.destination = charlie_;
    t.current = FindStationByFrequency(122.8f);
    t.object.m_x = 10 * kNm;  // 10 nm from Bravo, 31 from Charlie
    t.current->UpdateTrafficHandoff(&t);
    EXPECT_TRUE(Kinds(FindStationByFrequency(122.8f)).empty());
    EXPECT_EQ(t.current, FindStationByFrequency(124.3f));
    EXPECT_EQ(Kinds(t.current).size(), 1u);
}

TEST_F(HandoffTest, SquawkCodesHaveOctalDigitsAndStayBelow7201)
{
    CAtcStation* tower = FindStationByFrequency(119.1f);
    plat::srand(1);
    for (int i = 0; i < 2000; ++i) {
        const INT code = tower->NewSquawkCode();
        ASSERT_LE(code, 7200);
        for (INT c = code; c; c /= 10)
            ASSERT_LE(c % 10, 7);
    }
}

} // namespace
