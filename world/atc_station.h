// Radio stations: each registers itself under its frequency in the global
// registry g_StationMap. The key of a frequency is the frequency rounded to
// hundredths of a megahertz, times 100; registering a key that another
// station holds destroys the older station.
#pragma once

#include "core/array.h"
#include "core/list.h"
#include "core/map.h"
#include "core/wstring.h"
#include "platform/types.h"

class CObject3D;
class CFlightModel;
class CWorld;
struct ScnAirport;

// Where a spoken message shows: the view's radio line. alert is the
// message's flag (1 a pilot's call, drawn red; 0 a station's, magenta).
class CRadioListener {
public:
    virtual void ShowRadioLine(const CWString& text, INT alert, DWORD time) = 0;

protected:
    ~CRadioListener() = default;
};

// A station speaks at most one message in this many milliseconds.
constexpr DWORD kAtcTransmitPeriodMs = 6001;
// Squared distances (world coordinates shifted right by 16) of the
// hand-offs: about 3.9 and 11.9 nautical miles.
constexpr INT kAtcNearRange = 2916;
constexpr INT kAtcFarRange = 26896;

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
    // The line the station speaks for the message (empty: nothing said);
    // callingNames adds the call sign and the station's name.
    static void ComposeText(const CAtcMessage* message, CWString& out, class CAtcStation* station,
                            int callingNames);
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
    // Speaks the first queued message once kAtcTransmitPeriodMs have passed
    // since the last one: it leaves the queue whether or not anybody is
    // tuned, and shows on the listener's line when the user's COM radio is
    // on this station. Returns the message when it is not deleted here (the
    // caller owns it), else null.
    virtual CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter);
    virtual void QueueMessage(CAtcMessage* message);
    // The call sign of an aircraft and the name the station gives itself.
    virtual void FormatCallsign(CWString& out, CObject3D* aircraft, ScnAirport* fromAirport);
    virtual void FormatStationName(CWString& out, CObject3D* aircraft, ScnAirport* fromAirport);
    virtual int IsTower() { return 0; }
    virtual int IsApproach() { return 0; }
    virtual int IsMulticom() { return 0; }
    virtual int IsDeparture() { return 0; }
    virtual int IsTow() { return 0; }
    // x, y: world coordinates shifted right by 16.
    virtual int IsInRange(const ScnAirport* airport, INT x, INT y, int nearRange);
    virtual int IsAirportRadio() { return 0; }
    // The user aircraft's hand-off while it is tuned to this station, once
    // per flight-model frame: to the destination's tower or approach when
    // near it, to the departure airport's departures when leaving it.
    virtual void UpdateUserHandoff(CFlightModel* model);
    // A traffic aircraft's hand-off, on its current station, at every
    // placed update of the aircraft.
    virtual void UpdateTrafficHandoff(CTrafficRadio* aircraft);
    // Four digits of 0 to 7, at most 7200.
    virtual INT NewSquawkCode();
    // The requests a pilot may make here: their codes and menu texts.
    virtual void BuildRequestMenu(CIntArray& codes, CWStringArray& texts);
    virtual ScnAirport* GetAirport() { return nullptr; }
    virtual const WCHAR* GetTypeName() { return u"ATC"; }

    // True when a message about the aircraft of that kind waits here.
    bool HasQueued(const CObject3D* aircraft, INT kind) const;

    float m_fFrequency;
    DWORD m_nLastTransmit;
    CPointerList m_Queue;  // CAtcMessage*, owned

    // A reply or hand-off appended to the queue.
    void Append(ScnAirport* fromAirport, CObject3D* aircraft, ScnAirport* destination, INT kind);
    // The base processing, then the replies of the table to the message
    // spoken: {request kind, reply kind, how} with how 0 a new message
    // without destination, 1 a new message with the request's destination,
    // 2 a copy of the request through QueueMessage.
    struct ReplyRule {
        INT request, reply, how;
    };
    CAtcMessage* ProcessWithReplies(CRadioListener* listener, int deleteAfter, const ReplyRule* rules, int count);
};

class CTowerStation : public CAtcStation {
public:
    CTowerStation(ScnAirport* airport, float frequency) : CAtcStation(frequency), m_pAirport(airport) {}
    CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter) override;
    void BuildRequestMenu(CIntArray& codes, CWStringArray& texts) override;
    int IsTower() override { return 1; }
    int IsAirportRadio() override { return 1; }
    ScnAirport* GetAirport() override { return m_pAirport; }
    const WCHAR* GetTypeName() override { return u"TWR"; }
    ScnAirport* m_pAirport;
};

class CGroundStation : public CAtcStation {
public:
    CGroundStation(ScnAirport* airport, float frequency) : CAtcStation(frequency), m_pAirport(airport) {}
    void BuildRequestMenu(CIntArray& codes, CWStringArray& texts) override;
    ScnAirport* GetAirport() override { return m_pAirport; }
    const WCHAR* GetTypeName() override { return u"GRND"; }
    ScnAirport* m_pAirport;
};

// The airport's own radio where it has no tower. It names itself after the
// message's from-airport; where a message has none, after the airport it
// was made for (or the user's nearest airport), so a call made before any
// destination is chosen still has a name.
class CMulticomStation : public CAtcStation {
public:
    explicit CMulticomStation(float frequency, ScnAirport* airport = nullptr)
        : CAtcStation(frequency), m_pHomeAirport(airport) {}
    CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter) override;
    void FormatCallsign(CWString& out, CObject3D* aircraft, ScnAirport* fromAirport) override;
    void FormatStationName(CWString& out, CObject3D* aircraft, ScnAirport* fromAirport) override;
    void BuildRequestMenu(CIntArray& codes, CWStringArray& texts) override;
    int IsMulticom() override { return 1; }
    int IsAirportRadio() override { return 1; }
    const WCHAR* GetTypeName() override { return u"MCOMM"; }
    // The airport whose name the station gives for a message.
    ScnAirport* NamedAirport(ScnAirport* fromAirport);
    ScnAirport* m_pHomeAirport;
};

class CApproachStation : public CAtcStation {
public:
    explicit CApproachStation(float frequency) : CAtcStation(frequency) {}
    CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter) override;
    void BuildRequestMenu(CIntArray& codes, CWStringArray& texts) override;
    int IsApproach() override { return 1; }
    const WCHAR* GetTypeName() override { return u"APPRX"; }
};

class CDepartureStation : public CAtcStation {
public:
    explicit CDepartureStation(float frequency) : CAtcStation(frequency) {}
    CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter) override;
    void BuildRequestMenu(CIntArray& codes, CWStringArray& texts) override;
    int IsDeparture() override { return 1; }
    const WCHAR* GetTypeName() override { return u"DEPAT"; }
};

class CAtisStation : public CAtcStation {
public:
    CAtisStation(ScnAirport* airport, float frequency) : CAtcStation(frequency), m_nPart(0), m_pAirport(airport) {}
    // Ignores the queue: every kAtcTransmitPeriodMs the next of the four
    // parts of the broadcast, shown only when tuned; the part advances
    // whether or not anybody listens.
    CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter) override;
    // Composes the six lines from the airport and the world's weather.
    void Compose(CWorld* world);
    ScnAirport* GetAirport() override { return m_pAirport; }
    const WCHAR* GetTypeName() override { return u"ATIS"; }
    INT m_nPart;
    CWString m_Lines[6];
    ScnAirport* m_pAirport;
};

class CTowStation : public CAtcStation {
public:
    explicit CTowStation(float frequency) : CAtcStation(frequency) {}
    // Turns a spoken command into the tow pilot's action; answers nothing
    // and deletes every message.
    CAtcMessage* ProcessMessage(CRadioListener* listener, int deleteAfter) override;
    void BuildRequestMenu(CIntArray& codes, CWStringArray& texts) override;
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

// Once per frame of the view: every station in registry order speaks its
// next message when its time has come.
void ProcessAllStations(CRadioListener* listener);

// The runway in use at the airport (for the world's wind): its number 1 to
// 36 and side letter 'R', 'L' or ' '. No airport: 0 and ' '.
void GetActiveRunwayNumber(const ScnAirport* airport, INT* number, WCHAR* side);
// The number said for a runway end of heading tens of degrees: 1 to 36
// (north is 36, never 0).
INT RunwayNumber(INT headingTens);
// Direction from the airport to the aircraft, radians 0 to 2 pi (east is
// pi / 2); from the message's from-airport; 0 without either.
float BearingFromAirport(const ScnAirport* airport, const CObject3D* aircraft);
float BearingFromAirport(const CAtcMessage* message);
// "North", "East", "South" or "West" of the from-airport.
void GetCompassPoint(const CAtcMessage* message, CWString& out);
// An airport's name or identifier as a wide text (empty for no airport).
CWString AirportName(const ScnAirport* airport);
CWString AirportIdent(const ScnAirport* airport);
