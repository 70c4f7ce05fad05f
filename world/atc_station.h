// Radio stations: each registers itself under its frequency in the global
// registry g_StationMap. The key of a frequency is the frequency rounded to
// hundredths of a megahertz, times 100; registering a key that another
// station holds destroys the older station.
#pragma once

#include "core/list.h"
#include "core/map.h"
#include "core/wstring.h"
#include "platform/types.h"

class CObject3D;
class CFlightModel;
struct ScnAirport;

// What a station's hand-off needs of a computer-flown aircraft: the station
// it talks to (none at the start of a flight), the airport it left and the
// one it flies to, and the object its messages name. The traffic aircraft
// implement it.
class CTrafficRadio {
public:
    virtual class CAtcStation* GetCurrentStation() = 0;
    virtual void SetCurrentStation(class CAtcStation* station) = 0;
    virtual ScnAirport* GetOrigin() = 0;
    virtual ScnAirport* GetDestination() = 0;
    virtual CObject3D* GetRadioObject() = 0;

protected:
    ~CTrafficRadio() = default;
};

// A radio message: queued at a station, owned by its queue.
struct CAtcMessage {
    ScnAirport* fromAirport;
    class CAtcStation* station;
    CObject3D* aircraft;
    ScnAirport* destination;
    INT kind;  // 0..39
    INT flag;  // 1 spoken by a pilot
    void Copy(const CAtcMessage& other) { *this = other; }
};

class CAtcStation {
public:
    explicit CAtcStation(float frequency);
    virtual ~CAtcStation();
    CAtcStation(const CAtcStation&) = delete;
    CAtcStation& operator=(const CAtcStation&) = delete;

    virtual int Slot0() { return 0; }
    // Removes and deletes every queued message about the aircraft.
    virtual void RemoveMessagesFor(CObject3D* aircraft);
    virtual void QueueMessage(CAtcMessage* message);
    virtual int IsTower() { return 0; }
    virtual int IsApproach() { return 0; }
    virtual int IsMulticom() { return 0; }
    virtual int IsDeparture() { return 0; }
    virtual int IsTow() { return 0; }
    virtual int IsAirportRadio() { return 0; }
    virtual ScnAirport* GetAirport() { return nullptr; }
    virtual const WCHAR* GetTypeName() { return u"ATC"; }
    // The user aircraft's hand-off while it is tuned to this station, once
    // per flight-model frame. Stand-in until the stations talk: nothing is
    // handed off yet.
    virtual void UpdateUserHandoff(CFlightModel* model);
    // A traffic aircraft's hand-off, on its current station, at every
    // placed update of the aircraft. Stand-in until the stations talk.
    virtual void UpdateTrafficHandoff(CTrafficRadio* aircraft);

    float m_fFrequency;
    DWORD m_nLastTransmit;
    CPointerList m_Queue;  // CAtcMessage*, owned
};

class CTowerStation : public CAtcStation {
public:
    CTowerStation(ScnAirport* airport, float frequency) : CAtcStation(frequency), m_pAirport(airport) {}
    int IsTower() override { return 1; }
    int IsAirportRadio() override { return 1; }
    ScnAirport* GetAirport() override { return m_pAirport; }
    const WCHAR* GetTypeName() override { return u"TWR"; }
    ScnAirport* m_pAirport;
};

class CGroundStation : public CAtcStation {
public:
    CGroundStation(ScnAirport* airport, float frequency) : CAtcStation(frequency), m_pAirport(airport) {}
    ScnAirport* GetAirport() override { return m_pAirport; }
    const WCHAR* GetTypeName() override { return u"GRND"; }
    ScnAirport* m_pAirport;
};

class CMulticomStation : public CAtcStation {
public:
    explicit CMulticomStation(float frequency) : CAtcStation(frequency) {}
    int IsMulticom() override { return 1; }
    int IsAirportRadio() override { return 1; }
    const WCHAR* GetTypeName() override { return u"MCOMM"; }
};

class CApproachStation : public CAtcStation {
public:
    explicit CApproachStation(float frequency) : CAtcStation(frequency) {}
    int IsApproach() override { return 1; }
    const WCHAR* GetTypeName() override { return u"APPRX"; }
};

class CDepartureStation : public CAtcStation {
public:
    explicit CDepartureStation(float frequency) : CAtcStation(frequency) {}
    int IsDeparture() override { return 1; }
    const WCHAR* GetTypeName() override { return u"DEPAT"; }
};

class CAtisStation : public CAtcStation {
public:
    CAtisStation(ScnAirport* airport, float frequency) : CAtcStation(frequency), m_nPart(0), m_pAirport(airport) {}
    ScnAirport* GetAirport() override { return m_pAirport; }
    const WCHAR* GetTypeName() override { return u"ATIS"; }
    INT m_nPart;
    CWString m_Lines[6];
    ScnAirport* m_pAirport;
};

class CTowStation : public CAtcStation {
public:
    explicit CTowStation(float frequency) : CAtcStation(frequency) {}
    int IsTow() override { return 1; }
    const WCHAR* GetTypeName() override { return u"TOW"; }
};

// Frequency key to station.
extern CIntPtrMap g_StationMap;
// The world whose build registered the current stations (null: none). A
// world's Clear deletes the stations only when they are its own, so that an
// old world deleted after its successor was built leaves the new stations.
extern const void* g_pStationOwner;

// floor(f x 100 + 0.5), the product in single precision.
INT FrequencyKey(float frequency);
CAtcStation* FindStationByFrequency(float frequency);
// Destroys every registered station and empties the registry.
void DeleteAllStations();
// DeleteAllStations when the registered stations belong to owner.
void DeleteStationsOwnedBy(const void* owner);
void RemoveQueuedMessagesFor(CObject3D* aircraft);

// Least interface for the view's frame: every station works through its
// message queue once per frame. Stand-in: the queues are not processed yet.
void ProcessAllStations();
