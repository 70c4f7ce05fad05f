/*
 * Keeps the radio stations in a map by frequency and lets them speak their queued messages, one at
 * a time. ProcessAllStations drives it: a station whose waiting time is over takes the head of its
 * queue, shows the text if the user's radio is tuned to it, and may queue a reply that is spoken
 * on a later turn. Tower, multicom, approach and departure stations differ here in their reply
 * tables, the tow station acts on the world instead, and the ATIS cycles through prepared lines.
 * The map owns the stations and a station owns its messages, so both must be created with new.
 */
#include "world/atc_station.h"

#include <cmath>

#include "core/array.h"
#include "core/frequency.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "world/object3d.h"
#include "world/towing.h"
#include "world/world.h"
#include "world/world_host.h"

// 17 buckets (the map's default), association blocks of 10.
CIntPtrMap g_StationMap(10);
const void* g_pStationOwner = nullptr;

INT FrequencyKey(float frequency)
{
    // Adding a half before the floor absorbs small float errors. Both 122.8 and 122.804 give
    // 12280, so two such frequencies share one station.
    float product = frequency * 100.0f;
    return (INT)std::floor(product + 0.5f);
}

CAtcStation::CAtcStation(float frequency) : m_fFrequency(frequency), m_nLastTransmit(0), m_Queue(10)
{
    const INT key = FrequencyKey(frequency);
    void* old = nullptr;
    if (g_StationMap.Lookup(key, old) && old) {
        // The old entry goes first, so the old station's destructor finds no key to remove. The
        // new station is entered after that.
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
    // The entry is removed only if it still points to this station, since another may have taken
    // the key. The key is worked out again from m_fFrequency, which therefore must not change
    // while the station is registered.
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
        // The next node is read before the current one is removed, because RemoveAt ends the use
        // of that node.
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
    // With the map already empty, the destructors below find nothing to remove.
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

// Messages hold plain aircraft pointers that are read when the text is composed, so this has to
// run before an aircraft is destroyed.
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

void CAtcStation::FormatCallsign(CWString& out, CObject3D* aircraft, ScnAirport*)
{
    out = aircraft ? aircraft->GetName() : CWString();
}

void CAtcStation::FormatStationName(CWString& out, CObject3D*, ScnAirport*)
{
    out = u"";
}

bool CAtcStation::HasQueued(const CObject3D* aircraft, INT kind) const
{
    for (const CPointerListNode* node = m_Queue.GetHead(); node; node = node->next) {
        const CAtcMessage* message = static_cast<const CAtcMessage*>(node->data);
        if (message && message->aircraft == aircraft && message->kind == kind)
            return true;
    }
    return false;
}

void CAtcStation::Append(ScnAirport* fromAirport, CObject3D* aircraft, ScnAirport* destination, INT kind)
{
    m_Queue.AddTail(new CAtcMessage{fromAirport, this, aircraft, destination, kind, 0});
}

CAtcMessage* CAtcStation::ProcessMessage(CRadioListener* listener, int deleteAfter)
{
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 4294963200 to 1000 is
    // 5096 ms, still too soon. An empty queue leaves the time alone, so a message that arrives
    // after a long silence is spoken at the next call.
    if (now - m_nLastTransmit < kAtcTransmitPeriodMs || m_Queue.IsEmpty())
        return nullptr;
    CAtcMessage* message = static_cast<CAtcMessage*>(m_Queue.RemoveHead());
    m_nLastTransmit = now;
    if (!message)
        return nullptr;
    CWorld* world = GetWorldHost().currentWorld();
    CFlightModel* user = world ? world->m_pUserFlightModel : nullptr;
    if (listener && user && FrequenciesEqual(m_fFrequency, user->m_ComFrequency)) {
        CWString text;
        CAtcMessage::ComposeText(message, text, this, 1);
        if (!text.IsEmpty())
            listener->ShowRadioLine(text, message->flag, now);
    }
    if (deleteAfter) {
        delete message;
        return nullptr;
    }
    return message;
}

CAtcMessage* CAtcStation::ProcessWithReplies(CRadioListener* listener, int deleteAfter, const ReplyRule* rules,
                                             int count)
{
    // The base method is named explicitly, since the overrides call this one and a virtual call
    // would loop. It is told to keep the message, whose fields the reply still needs.
    CAtcMessage* message = CAtcStation::ProcessMessage(listener, 0);
    if (!message)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        const ReplyRule& rule = rules[i];
        if (rule.request != message->kind)
            continue;
        if (rule.how == 2) {
            CAtcMessage* copy = new CAtcMessage;
            // The copy keeps both airports and the aircraft; clearing the flag turns the pilot's
            // call into a station's answer.
            copy->Copy(*message);
            copy->kind = rule.reply;
            copy->flag = 0;
            QueueMessage(copy);
        } else {
            m_Queue.AddTail(new CAtcMessage{message->fromAirport, message->station, message->aircraft,
                                            rule.how == 1 ? message->destination : nullptr, rule.reply, 0});
        }
        // The first matching rule wins, so a request gets one reply at most. It joins the end of
        // the queue and waits behind messages already there.
        break;
    }
    if (deleteAfter) {
        delete message;
        return nullptr;
    }
    return message;
}

CAtcMessage* CTowerStation::ProcessMessage(CRadioListener* listener, int deleteAfter)
{
    // Ready for takeoff, for landing, ready to taxi.
    static const ReplyRule rules[] = {{2, 3, 0}, {14, 20, 0}, {24, 26, 2}};
    return ProcessWithReplies(listener, deleteAfter, rules, 3);
}

CAtcMessage* CMulticomStation::ProcessMessage(CRadioListener* listener, int deleteAfter)
{
    static const ReplyRule rules[] = {{14, 21, 0}};
    return ProcessWithReplies(listener, deleteAfter, rules, 1);
}

CAtcMessage* CApproachStation::ProcessMessage(CRadioListener* listener, int deleteAfter)
{
    // Traffic advisories, vectors direct, for landing.
    static const ReplyRule rules[] = {{9, 12, 1}, {10, 22, 1}, {18, 19, 0}};
    return ProcessWithReplies(listener, deleteAfter, rules, 3);
}

CAtcMessage* CDepartureStation::ProcessMessage(CRadioListener* listener, int deleteAfter)
{
    static const ReplyRule rules[] = {{0, 1, 2}};
    return ProcessWithReplies(listener, deleteAfter, rules, 1);
}

CAtcMessage* CTowStation::ProcessMessage(CRadioListener* listener, int)
{
    CAtcMessage* message = CAtcStation::ProcessMessage(listener, 0);
    if (!message)
        return nullptr;
    CWorld* world = GetWorldHost().currentWorld();
    const INT kind = message->kind;
    if (world) {
        static const double kFeet[] = {1000.0, 5000.0, 10000.0, 15000.0};
        // Kinds 27 to 34 are headings in steps of 45 degrees: 30 gives 135 and 34 gives 315. Kinds
        // 35 to 38 pick from the table, so 36 means 5000 feet. The action does not depend on the
        // user's radio.
        if (kind >= 27 && kind <= 34)
            world->TowPilotSetHeading((kind - 27) * 45.0);
        else if (kind >= 35 && kind <= 38)
            world->TowPilotSetAltitude(kFeet[kind - 35]);
        else if (kind == 39)
            world->TowPilotFollowMe();
    }
    delete message;
    return nullptr;
}

CAtcMessage* CAtisStation::ProcessMessage(CRadioListener* listener, int)
{
    const DWORD now = GetTickCount();
    if (now - m_nLastTransmit < kAtcTransmitPeriodMs)
        return nullptr;
    CWorld* world = GetWorldHost().currentWorld();
    CFlightModel* user = world ? world->m_pUserFlightModel : nullptr;
    if (listener && user && FrequenciesEqual(m_fFrequency, user->m_ComFrequency)) {
        // The lines are composed on the first turn at which the user is tuned in, not when the
        // station is created.
        if (m_Lines[2].IsEmpty())
            Compose(world);
        CWString text;
        switch (m_nPart) {
        case 0: text = m_Lines[1] + m_Lines[2]; break;
        case 1: text = m_Lines[3]; break;
        case 2: text = m_Lines[4]; break;
        default: text = m_Lines[0] + m_Lines[5]; break;
        }
        if (!text.IsEmpty())
            listener->ShowRadioLine(text, 0, now);
    }
    // Four parts at 6001 ms make a full round of about 24 seconds, and a user who tunes in late
    // starts with whichever part is due.
    m_nPart = (m_nPart + 1) % 4;
    m_nLastTransmit = now;
    return nullptr;
}

void ProcessAllStations(CRadioListener* listener)
{
    POSITION pos = g_StationMap.GetStartPosition();
    while (pos) {
        INT key;
        void* value;
        // The position moves on before the station is processed. Passing 1 makes the stations
        // delete what they speak, so the ignored result loses no message.
        g_StationMap.GetNextAssoc(pos, key, value);
        if (value)
            static_cast<CAtcStation*>(value)->ProcessMessage(listener, 1);
    }
}
