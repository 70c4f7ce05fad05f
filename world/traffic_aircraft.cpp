// A traffic aircraft: its path from one airport's circuit to another's, its
// placement from the traffic clock and its radio reports.
#include <algorithm>
#include <cmath>

#include "world/traffic.h"
#include "world/world.h"

namespace {

// Pattern legs (the circuit points of a runway).
enum {
    LEG_END0 = 0,      // the end the take-off roll ends at, the landing end
    LEG_END1 = 1,      // the end the take-off starts from
    LEG_CLIMB = 2,     // ahead of the runway at circuit height; final
    LEG_BASE = 3,
    LEG_SIDE_A = 4,    // abeam the runway's centre, one side
    LEG_FAR_BASE = 5,
    LEG_FAR_TURN = 6,
    LEG_SIDE_B = 7,    // abeam, the other side
    LEG_CROSSWIND = 8,
    LEG_TAXI = 9,      // beside the runway's centre
    LEG_HOLD = 10,     // beside the take-off end
};

// Speeds in world units per millisecond of traffic time.
constexpr double kTaxiSpeed = 5.0;
constexpr double kRunwaySpeed = 15.0;
constexpr double kCircuitSpeed = 20.0;
constexpr double kCruiseSpeed = 25.0;

// Radio message kinds a traffic aircraft sends.
enum {
    MSG_CLEARANCE = 0,
    MSG_READY_FOR_TAKEOFF = 2,
    MSG_FINAL = 5,
    MSG_BASE = 6,
    MSG_DOWNWIND = 7,
    MSG_DEPARTING = 8,
    MSG_RUNWAY_CLEAR = 13,
    MSG_READY_TO_TAXI = 24,
    MSG_TAXI_TO_RUNWAY = 25,
};

constexpr double kAngleUnitsPerRadian = 5215.189098192137;

CAtcStation* StationOn(float frequency)
{
    return frequency != 0.0f ? FindStationByFrequency(frequency) : nullptr;
}

float FirstOf(float preferred, float other)
{
    return preferred != 0.0f ? preferred : other;
}

// float(a) + float(b - a) x f, truncated, kept within a and b (single
// precision can round a far coordinate past the ends of its leg).
INT Interpolate(INT a, INT b, float f)
{
    const float v = (float)a + (float)((int64_t)b - a) * f;
    return (INT)std::clamp((double)v, (double)std::min(a, b), (double)std::max(a, b));
}

double SquaredDistance(const POINT& a, const POINT& b)
{
    const double dx = (double)a.x - b.x, dz = (double)a.y - b.y;
    return dx * dx + dz * dz;
}

}  // namespace

CTrafficAircraft::CTrafficAircraft()
    : m_pStation(nullptr), m_pOrigin(nullptr), m_pDestination(nullptr), m_pTypeRecord(nullptr),
      m_nStartTime((INT)g_TrafficClock), m_bOnPath(0), m_nLeg(-1), m_nCruiseLevel(0), m_fSpeedFactor(0.0f),
      m_pNode(nullptr)
{
    m_fScale = 1.3f;
}

CTrafficAircraft::~CTrafficAircraft()
{
    for (int i = 0; i < m_Waypoints.GetSize(); ++i)
        delete Waypoint(i);
    m_Waypoints.RemoveAll();
}

CWString CTrafficAircraft::GetName()
{
    CWString name = m_TypeName + u" ";
    return name + m_Registration.GetString();
}

void CTrafficAircraft::AddWaypoint(INT x, INT z, INT y, double speed, ScnAirport* airport, int runway, int end,
                                   int reportLeg)
{
    CTrafficWaypoint* w = new CTrafficWaypoint{0, x, y, z, airport, (SHORT)runway, (SHORT)reportLeg, (SHORT)end};
    const int n = m_Waypoints.GetSize();
    if (n > 0) {
        const CTrafficWaypoint* previous = Waypoint(n - 1);
        const double dz = (double)z - previous->z, dx = (double)x - previous->x;
        const double d = std::sqrt(dz * dz + dx * dx);
        const double t = (double)previous->time + d / speed / std::max(0.5, (double)m_fSpeedFactor);
        w->time = t >= 4294967295.0 ? 0xFFFFFFFFu : (DWORD)t;
    }
    m_Waypoints.Add(w);
}

void CTrafficAircraft::PlanFlight(CWorld* world, ScnAirport* origin, ScnAirport* destination, int level)
{
    m_nCruiseLevel = level;
    m_pStation = nullptr;

    int rO = 0, eO = 0, rD = 0, eD = 0;
    world->ChooseActiveRunway(origin, &rO, &eO);
    if (eO == 0)
        eO = 1;
    // The arrival circuit is flown for the other end.
    world->ChooseActiveRunway(destination, &rD, &eD);
    eD = eD == 0 ? 1 : -eD;

    // The sides of the two circuits that lie nearest each other: exit from
    // one, enter by the other. The earlier pair wins equal distances.
    auto point = [world](const ScnAirport* a, int r, int e, int leg, int reverse, INT* height) {
        POINT p{};
        GetPatternPoint(world, p, a, r, e, height, leg, reverse);
        return p;
    };
    const int pairs[4][2] = {{LEG_SIDE_A, LEG_SIDE_A}, {LEG_SIDE_B, LEG_SIDE_A}, {LEG_SIDE_B, LEG_SIDE_B},
                             {LEG_SIDE_A, LEG_SIDE_B}};
    double best = 1e30;
    int winner = 0;
    for (int p = 0; p < 4; ++p) {
        const double d = SquaredDistance(point(origin, rO, eO, pairs[p][0], 0, nullptr),
                                         point(destination, rD, eD, pairs[p][1], 0, nullptr));
        if (d < best) {
            best = d;
            winner = p;
        }
    }
    const int exitSide = (winner == 1 || winner == 2) ? LEG_SIDE_B : LEG_SIDE_A;
    const int entrySide = (winner == 2 || winner == 3) ? LEG_SIDE_B : LEG_SIDE_A;

    struct Step {
        int leg;
        double speed;
        int report;
    };
    auto circuit = [&](ScnAirport* a, int r, int e, const Step& s, int reverse) {
        INT h = 0;
        const POINT p = point(a, r, e, s.leg, reverse, &h);
        AddWaypoint(p.x, p.y, h, s.speed, a, r, e, s.report);
    };

    // Departure: taxi to the take-off end, roll, climb out, turn, and
    // either straight on to the exit point or around the far end.
    static const Step kDeparture[] = {
        {LEG_TAXI, kTaxiSpeed, LEG_TAXI},   {LEG_HOLD, kTaxiSpeed, LEG_HOLD},
        {LEG_END1, kTaxiSpeed, LEG_END1},   {LEG_END0, kRunwaySpeed, -1},
        {LEG_CLIMB, kCircuitSpeed, -1},     {LEG_CROSSWIND, kCircuitSpeed, LEG_CROSSWIND},
    };
    for (const Step& s : kDeparture)
        circuit(origin, rO, eO, s, 1);
    if (exitSide == LEG_SIDE_B) {
        for (int leg : {LEG_FAR_TURN, LEG_FAR_BASE, LEG_SIDE_A})
            circuit(origin, rO, eO, {leg, kCircuitSpeed, leg}, 1);
    } else {
        circuit(origin, rO, eO, {LEG_SIDE_A, kCircuitSpeed, LEG_SIDE_A}, 0);
    }
    const CTrafficWaypoint exitPoint = *Waypoint(m_Waypoints.GetSize() - 1);

    INT entryHeight = 0;
    const int entryLeg = entrySide == LEG_SIDE_A ? LEG_SIDE_B : LEG_SIDE_A;
    const POINT entry = point(destination, rD, eD, entryLeg, 1, &entryHeight);

    // Cruise between a tenth and nine tenths of the way at the cruise level.
    for (double f : {0.1, 0.9}) {
        const INT x = (INT)((double)exitPoint.x + ((double)entry.x - exitPoint.x) * f);
        const INT z = (INT)((double)exitPoint.z + ((double)entry.y - exitPoint.z) * f);
        AddWaypoint(x, z, level * 1600, kCruiseSpeed, f < 0.5 ? origin : destination, -1, 1, -1);
    }
    AddWaypoint(entry.x, entry.y, entryHeight, kCruiseSpeed, destination, -1, 1, entryLeg);

    // Arrival: (from side 4 around the far end,) base, final, landing,
    // roll-out and the taxi off the runway.
    if (entrySide == LEG_SIDE_A) {
        circuit(destination, rD, eD, {LEG_FAR_TURN, kCircuitSpeed, LEG_FAR_TURN}, 1);
        circuit(destination, rD, eD, {LEG_FAR_BASE, kCircuitSpeed, LEG_FAR_BASE}, 1);
    }
    static const Step kArrival[] = {
        {LEG_BASE, kCircuitSpeed, LEG_BASE}, {LEG_CLIMB, kCircuitSpeed, LEG_CLIMB},
        {LEG_END0, kCircuitSpeed, LEG_END0}, {LEG_END1, kRunwaySpeed, LEG_END1},
        {LEG_TAXI, kTaxiSpeed, LEG_TAXI},    {LEG_HOLD, kTaxiSpeed, LEG_HOLD},
    };
    for (const Step& s : kArrival)
        circuit(destination, rD, eD, s, 1);

    m_pOrigin = origin;
    m_pDestination = destination;
}

int CTrafficAircraft::Update(CWorld* world)
{
    m_bOnPath = 0;
    const int64_t e = (int64_t)g_TrafficClock - (int64_t)m_nStartTime;
    if (e < 0)
        return 1;
    // Both bounds inclusive, never backwards from the stored leg.
    const int n = m_Waypoints.GetSize();
    int i = m_nLeg > 0 ? m_nLeg : 0;
    for (; i < n - 1; ++i)
        if ((int64_t)Waypoint(i)->time <= e && e <= (int64_t)Waypoint(i + 1)->time)
            break;
    if (i >= n - 1)
        return 0;

    const CTrafficWaypoint& a = *Waypoint(i);
    const CTrafficWaypoint& b = *Waypoint(i + 1);
    // A leg of no length (equal times) is matched only at its time: its
    // start then.
    const float f = b.time == a.time ? 0.0f : (float)(e - a.time) / (float)(b.time - a.time);
    m_x = Interpolate(a.x, b.x, f);
    m_y = Interpolate(a.y, b.y, f);
    m_z = Interpolate(a.z, b.z, f);
    m_bOnPath = 1;

    if (i != m_nLeg) {
        ResetOrientation();
        const float heading = (float)-std::atan2((double)b.z - a.z, (double)b.x - a.x);
        Rotate(0, 0, (INT)(float)((double)heading * kAngleUnitsPerRadian));
        ReportLegChange(a);
    }
    m_nLeg = (SHORT)i;
    Relocate(world);
    if (m_pStation)
        m_pStation->UpdateTrafficHandoff(this);
    return 1;
}

void CTrafficAircraft::Queue(CAtcStation* on, ScnAirport* from, CAtcStation* station, int kind, int flag)
{
    on->QueueMessage(new CAtcMessage{from, station, this, m_pDestination, kind, flag});
}

void CTrafficAircraft::ReportLegChange(const CTrafficWaypoint& w)
{
    ScnAirport* O = m_pOrigin;
    ScnAirport* D = m_pDestination;
    if (!O || !D)
        return;
    // The start of the flight: the clearance request, and the call to ground
    // (or multicom) to taxi.
    if (w.airport == O && w.reportLeg == LEG_TAXI) {
        if (CAtcStation* clearance = StationOn(O->clearance)) {
            Queue(clearance, D, clearance, MSG_CLEARANCE, 0);
            if (CAtcStation* ground = StationOn(FirstOf(O->ground, O->multicom)))
                Queue(ground, O, ground, O->ground != 0.0f ? MSG_READY_TO_TAXI : MSG_TAXI_TO_RUNWAY, 0);
        }
    }
    if (!m_pStation) {
        m_pStation = StationOn(FirstOf(O->tower, O->multicom));
        if (!m_pStation)
            return;
    }
    int kind = -1;
    if (w.airport == O && m_pStation->IsAirportRadio() && w.reportLeg == LEG_HOLD)
        kind = m_pStation->IsMulticom() ? MSG_DEPARTING : MSG_READY_FOR_TAKEOFF;
    if (w.airport == D && m_pStation->IsAirportRadio()) {
        switch (w.reportLeg) {
        case LEG_END1:
            kind = MSG_RUNWAY_CLEAR;
            m_pStation = StationOn(FirstOf(D->ground, D->multicom));
            break;
        case LEG_CLIMB:
            kind = MSG_FINAL;
            break;
        case LEG_BASE:
            kind = MSG_BASE;
            break;
        case LEG_SIDE_A:
        case LEG_FAR_BASE:
            kind = MSG_DOWNWIND;
            break;
        default:
            break;
        }
    }
    if (m_pStation && kind >= 0)
        Queue(m_pStation, w.airport, m_pStation, kind, 1);
}
