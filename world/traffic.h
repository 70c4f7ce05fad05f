// Computer-flown traffic: aircraft without a flight model that follow a
// precomputed, timed path from one airport to another (taxi out, take-off,
// part of the departure circuit, cruise, part of the arrival circuit,
// landing, taxi in), placed from the traffic clock, talking to the
// airports' radio stations at some of their waypoints. When a path is over
// the aircraft is removed and a new one with a new random flight takes its
// place, so the number of traffic aircraft holds.
#pragma once

#include "core/array.h"
#include "core/wstring.h"
#include "platform/types.h"
#include "world/atc_station.h"
#include "world/object3d.h"

class CWorld;
class CObjectTreeNode;
class CTrafficList;
struct ScnAirport;
struct ScnTrafficType;

// Milliseconds of traffic time. The world set-up zeroes it before the first
// spawn; only CTrafficList::Update advances it.
extern DWORD g_TrafficClock;

// One point of a path; the speed given with a waypoint applies to the leg
// that ends there.
struct CTrafficWaypoint {
    DWORD time;  // milliseconds from the aircraft's start; 0 for the first
    INT x;
    INT y;  // height
    INT z;
    ScnAirport* airport;
    SHORT runway;     // -1 for cruise points
    SHORT reportLeg;  // the pattern leg whose report is given on leaving; -1 none
    SHORT end;        // runway end the pattern was built for; 1 for cruise points
};

class CTrafficAircraft : public CObject3D, public CTrafficRadio {
public:
    // No path, leg -1, start time at the clock, scale 1.3.
    CTrafficAircraft();
    ~CTrafficAircraft() override;

    // Type name, one blank, registration: the call sign the stations use.
    CWString GetName() override;
    int GetCruiseLevel() override { return m_nCruiseLevel; }
    // The node that holds the aircraft, so that moving it re-files it
    // without searching the tree.
    void SetTreeNode(CObjectTreeNode* node) override { m_pNode = node; }
    CObjectTreeNode* GetTreeNode() override { return m_pNode; }

    CAtcStation* GetCurrentStation() override { return m_pStation; }
    void SetCurrentStation(CAtcStation* station) override { m_pStation = station; }
    ScnAirport* GetOrigin() override { return m_pOrigin; }
    ScnAirport* GetDestination() override { return m_pDestination; }
    CObject3D* GetRadioObject() override { return this; }

    // Builds the whole path from origin to destination at the cruise level
    // (200 to 800; the cruise height is level x 1600).
    void PlanFlight(CWorld* world, ScnAirport* origin, ScnAirport* destination, int level);
    // Appends one waypoint; note the order x, z, y. Speeds are world units
    // per millisecond of traffic time.
    void AddWaypoint(INT x, INT z, INT y, double speed, ScnAirport* airport, int runway, int end, int reportLeg);
    // Places the aircraft on its path for the clock; 0 when the path is
    // over, else 1 (also while it waits for its start).
    int Update(CWorld* world);

    CTrafficWaypoint* Waypoint(int i) { return static_cast<CTrafficWaypoint*>(m_Waypoints[i]); }
    int WaypointCount() const { return m_Waypoints.GetSize(); }

    CAtcStation* m_pStation;
    ScnAirport* m_pOrigin;
    ScnAirport* m_pDestination;
    const ScnTrafficType* m_pTypeRecord;
    INT m_nStartTime;  // traffic-clock time at which the path begins
    SHORT m_bOnPath;   // 1 when the last update placed the aircraft
    SHORT m_nLeg;      // the waypoint that begins the current leg; -1 before
    CPointerArray m_Waypoints;  // CTrafficWaypoint*, owned
    INT m_nCruiseLevel;
    float m_fSpeedFactor;
    CWString m_Registration;
    CWString m_TypeName;
    CObjectTreeNode* m_pNode;

private:
    void ReportLegChange(const CTrafficWaypoint& w);
    void Queue(CAtcStation* on, ScnAirport* from, CAtcStation* station, int kind, int flag);
};

// The world's traffic. The list does not own the aircraft: the world's
// object tree does.
class CTrafficList {
public:
    CTrafficList();
    ~CTrafficList();
    CTrafficList(const CTrafficList&) = delete;
    CTrafficList& operator=(const CTrafficList&) = delete;

    // Adds count aircraft with random flights; 0 only when the world's first
    // traffic type has an empty model name (nothing is added then), else 1.
    // A world with fewer than two airports gets no aircraft.
    int Spawn(CWorld* world, int count);
    // Advances the clock (half the tick, at most 200 ms, times the time
    // compression) and places every aircraft; an aircraft whose path is
    // over is removed from the world and replaced.
    void Update(double dtMs);
    // Removes every aircraft of the list from the world (the world is set
    // up again: its old traffic goes with the list).
    void RemoveAircraft();

    int GetCount() const { return m_Aircraft.GetSize(); }
    CTrafficAircraft* Aircraft(int i) { return static_cast<CTrafficAircraft*>(m_Aircraft[i]); }

    CPointerArray m_Aircraft;  // CTrafficAircraft*
    CWorld* m_pWorld;
};

// 1 when the traffic aircraft was placed on its path by the last update (0
// while it waits: not drawn). An object of the traffic type that is not a
// traffic aircraft counts as placed.
int IsTrafficOnPath(CObject3D* aircraft);
// The type record of a traffic aircraft (its part rules), else null.
const ScnTrafficType* GetTrafficTypeRecord(CObject3D* object);
