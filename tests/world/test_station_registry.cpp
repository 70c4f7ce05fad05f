// The station registry: frequency keys, replacement of the older station on
// a used key, queued messages dropped for a removed object, and deletion by
// the owning world only.
#include <gtest/gtest.h>

#include "world/atc_station.h"
#include "world/object3d.h"

namespace {

// Checks the global station table through its public functions. Constructing a station is enough
// to enter it under its rounded frequency key, so the tests allocate stations with new and leave
// deletion to the registry. The table outlives a single test, so the fixture zeroes the
// destruction count before each one and empties the table afterwards.
int g_Destroyed = 0;

class CountedStation : public CAtcStation {
public:
    explicit CountedStation(float frequency) : CAtcStation(frequency) {}
    // Counts deletions made through a CAtcStation pointer too, since the base destructor is
    // virtual.
    ~CountedStation() override { ++g_Destroyed; }
};

class StationRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { g_Destroyed = 0; }
    void TearDown() override { DeleteAllStations(); }
};

TEST_F(StationRegistryTest, KeysAreHundredthsOfAMegahertz)
{
    struct Case {
        float frequency;
        INT key;
    };
    // Keys round to the nearest hundredth: 128.195 shares 12820 with 128.20, while 128.19 stays at
    // 12819.
    const Case cases[] = {{128.19f, 12819}, {128.20f, 12820}, {128.195f, 12820}, {128.2f, 12820},
                          {121.45f, 12145}, {108.11f, 10811}, {0.0f, 0},        {379.0f, 37900}};
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyKey(c.frequency), c.key) << c.frequency;
}

TEST_F(StationRegistryTest, ASecondStationOnAKeyDestroysTheFirst)
{
    CAtcStation* first = new CountedStation(128.195f);
    EXPECT_EQ(FindStationByFrequency(128.2f), first);
    CAtcStation* second = new CountedStation(128.2f);
    // From here first dangles, so it must not be dereferenced.
    EXPECT_EQ(g_Destroyed, 1);
    EXPECT_EQ(FindStationByFrequency(128.195f), second);
    EXPECT_EQ(g_StationMap.GetCount(), 1);
    new CountedStation(118.0f);
    EXPECT_EQ(FindStationByFrequency(119.0f), nullptr);
    DeleteAllStations();
    // One station was destroyed by replacement and two by DeleteAllStations.
    EXPECT_EQ(g_Destroyed, 3);
    EXPECT_EQ(g_StationMap.GetCount(), 0);
}

TEST_F(StationRegistryTest, RemovedObjectsLoseTheirQueuedMessages)
{
    CObject3D a, b;
    CAtcStation* tower = new CTowerStation(nullptr, 118.1f);
    CAtcStation* ground = new CGroundStation(nullptr, 121.7f);
    // The messages for a lie on both sides of b's, so removal has to go on past its first match
    // and keep the links around b intact.
    for (CObject3D* who : {&a, &b, &a})
        tower->QueueMessage(new CAtcMessage{nullptr, tower, who, nullptr, 2, 1});
    ground->QueueMessage(new CAtcMessage{nullptr, ground, &a, nullptr, 24, 1});
    RemoveQueuedMessagesFor(&a);
    ASSERT_EQ(tower->m_Queue.GetCount(), 1);
    EXPECT_EQ(static_cast<CAtcMessage*>(tower->m_Queue.GetHead()->data)->aircraft, &b);
    EXPECT_EQ(ground->m_Queue.GetCount(), 0);
}

TEST_F(StationRegistryTest, OnlyTheOwningWorldDeletesTheStations)
{
    // Only the addresses matter here, as two distinct owner identities.
    int worldA = 0, worldB = 0;
    g_pStationOwner = &worldB;
    new CountedStation(118.5f);
    DeleteStationsOwnedBy(&worldA);
    EXPECT_NE(FindStationByFrequency(118.5f), nullptr) << "the old world leaves the new world's stations";
    DeleteStationsOwnedBy(&worldB);
    EXPECT_EQ(FindStationByFrequency(118.5f), nullptr);
    // The owner is cleared along with its stations, so no pointer to the local worldB is left
    // behind.
    EXPECT_EQ(g_pStationOwner, nullptr);
}

TEST_F(StationRegistryTest, ClassesAnswerForTheirKind)
{
    struct Case {
        CAtcStation* station;
        const char16_t* type;
        int tower, multicom, radio;
    };
    // The seven frequencies need distinct keys: a repeated one would destroy an earlier station
    // and leave its pointer in this table dangling.
    const Case cases[] = {
        {new CTowerStation(nullptr, 118.1f), u"TWR", 1, 0, 1},
        {new CMulticomStation(122.8f), u"MCOMM", 0, 1, 1},
        {new CGroundStation(nullptr, 121.7f), u"GRND", 0, 0, 0},
        {new CApproachStation(124.0f), u"APPRX", 0, 0, 0},
        {new CDepartureStation(121.45f), u"DEPAT", 0, 0, 0},
        {new CAtisStation(nullptr, 127.1f), u"ATIS", 0, 0, 0},
        {new CTowStation(108.11f), u"TOW", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Wrapping both sides in strings compares the characters, not the pointers.
        EXPECT_EQ(std::u16string(c.station->GetTypeName()), std::u16string(c.type));
        EXPECT_EQ(c.station->IsTower(), c.tower) << c.station->m_fFrequency;
        EXPECT_EQ(c.station->IsMulticom(), c.multicom) << c.station->m_fFrequency;
        EXPECT_EQ(c.station->IsAirportRadio(), c.radio) << c.station->m_fFrequency;
        EXPECT_EQ(c.station->m_nLastTransmit, 0u);
    }
    EXPECT_EQ(g_StationMap.GetCount(), 7);
}

}  // namespace
