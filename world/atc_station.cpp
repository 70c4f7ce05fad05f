#include "world/atc_station.h"

#include <cmath>

#include "core/array.h"

// 17 buckets (the map's default), association blocks of 10.
CIntPtrMap g_StationMap(10);
const void* g_pStationOwner = nullptr;

INT FrequencyKey(float frequency)
{
    float product = frequency * 100.0f;
    return (INT)std::floor(product + 0.5f);
}

CAtcStation::CAtcStation(float frequency) : m_fFrequency(frequency), m_nLastTransmit(0), m_Queue(10)
{
    const INT key = FrequencyKey(frequency);
    void* old = nullptr;
    if (g_StationMap.Lookup(key, old) && old) {
        g_StationMap.RemoveKey(key);
        delete static_cast<CAtcStation*>(old);
    }
    g_StationMap[key] = this;
}

CAtcStation::~CAtcStation()
{
    while (!m_Queue.IsEmpty())
        delete static_cast<CAtcMessage*>(m_Queue.RemoveHead());
    // A station deleted on its own leaves no dangling entry behind.
    const INT key = FrequencyKey(m_fFrequency);
    void* current = nullptr;
    if (g_StationMap.Lookup(key, current) && current == this)
        g_StationMap.RemoveKey(key);
}

void CAtcStation::QueueMessage(CAtcMessage* message)
{
    m_Queue.AddTail(message);
}

void CAtcStation::RemoveMessagesFor(CObject3D* aircraft)
{
    CPointerListNode* node = m_Queue.GetHead();
    while (node) {
        CPointerListNode* next = node->next;
        CAtcMessage* message = static_cast<CAtcMessage*>(node->data);
        if (message && message->aircraft == aircraft) {
            m_Queue.RemoveAt(node);
            delete message;
        }
        node = next;
    }
}

CAtcStation* FindStationByFrequency(float frequency)
{
    void* station = nullptr;
    if (g_StationMap.Lookup(FrequencyKey(frequency), station))
        return static_cast<CAtcStation*>(station);
    return nullptr;
}

void DeleteAllStations()
{
    // Collected first: each destructor takes its own key out of the map.
    CPointerArray stations;
    POSITION pos = g_StationMap.GetStartPosition();
    while (pos) {
        INT key;
        void* value;
        g_StationMap.GetNextAssoc(pos, key, value);
        stations.Add(value);
    }
    g_StationMap.RemoveAll();
    for (int i = 0; i < stations.GetSize(); ++i)
        delete static_cast<CAtcStation*>(stations[i]);
    g_pStationOwner = nullptr;
}

void DeleteStationsOwnedBy(const void* owner)
{
    if (g_pStationOwner == owner)
        DeleteAllStations();
}

void RemoveQueuedMessagesFor(CObject3D* aircraft)
{
    POSITION pos = g_StationMap.GetStartPosition();
    while (pos) {
        INT key;
        void* value;
        g_StationMap.GetNextAssoc(pos, key, value);
        if (value)
            static_cast<CAtcStation*>(value)->RemoveMessagesFor(aircraft);
    }
}

void CAtcStation::UpdateUserHandoff(CFlightModel*)
{
}

void CAtcStation::UpdateTrafficHandoff(CTrafficRadio*)
{
}

void ProcessAllStations()
{
}
