// Airports: runway and building objects, localisers, stations, and the
// geometric queries (nearest airport, active runway, pattern points).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "flight/flight_model.h"
#include "render/model.h"
#include "world/atc_station.h"
#include "world/object3d.h"
#include "world/world.h"

namespace {
// Turns airport records into runway and building objects, localizers and radio stations, and
// answers where runway points lie and which runway to use. A runway's length gives its class; two
// to that power scales its pattern distances, and the airport's largest class scales the layout of
// its runways. CreateAirportObjects takes runway ends and localizer positions from
// GetPatternPoint, so they agree. Runway headings are in tens of degrees, and a POINT's y holds
// the world's z.
constexpr double kTenDegrees = 0.17453292777777776;

// Takes the largest class among the runways, but at least 0, so the shift in RunwayCentre is never
// negative.
int AirportScaleExponent(const ScnAirport* a)
{
    int m = -1000;
    for (int j = 0; j < a->runwayCount && j < SCN_MAX_RUNWAYS; ++j) {
        int c = RunwayClass(a->runways[j].length);
        if (c > m)
            m = c;
    }
    return m < 0 ? 0 : m;
}

// The runways of an airport share the scale of its largest one: with exponent 6, a dx of 10 moves
// the centre 640 units.
POINT RunwayCentre(const ScnAirport* a, int j)
{
    const int64_t scale = (int64_t)1 << AirportScaleExponent(a);
    return {(LONG)(a->x + scale * a->runways[j].dx), (LONG)(a->z + scale * a->runways[j].dz)};
}

INT ToAngleUnits(double v)
{
    // NaN and values outside the int range become 0, since casting them would be undefined.
    if (!(v == v) || v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return (INT)v;
}
}  // namespace

// Truncates the base-two logarithm: length 3000 gives 96, whose logarithm 6.58 becomes class 6.
// Very short runways can get a negative class: length 15 gives -1.
int RunwayClass(int length)
{
    // A runway of length 0 or less has no logarithm: it gets class 0.
    if (length <= 0)
        return 0;
    return (int)std::log2(length * 0.032);
}

// The unit vector along the heading is (sn, cs), and to its right (cs, -sn). Side -1 turns the
// pattern by half a turn for the opposite end; reverse swaps only left and right. Leg 0 is the end
// where a landing begins, 1 the far end, 2 the extended centreline, 3 to 5 the left side from
// behind to ahead, 6 to 8 the right side from ahead to behind. An unknown leg gives the centre and
// leaves the height untouched.
POINT& GetPatternPoint(CWorld* world, POINT& out, const ScnAirport* airport, int j, int side, INT* height, int leg,
                       int reverse)
{
    const int e = side == 0 ? 1 : side;
    const int l = reverse ? -e : e;
    const POINT centre = RunwayCentre(airport, j);
    const double X = centre.x, Z = centre.y;
    const double angle = airport->runways[j].heading * kTenDegrees;
    const double sn = std::sin(angle), cs = std::cos(angle);
    const int rc = RunwayClass(airport->runways[j].length);
    const int64_t k = (rc < 0 || rc > 31) ? 0 : ((int64_t)1 << rc);
    const double A = (double)(800 * k * e), B = (double)(5000 * k * e), Cl = (double)(3000 * k * l);
    const double D = (double)(-5000 * k * e), F = (double)(-3000 * k * l), G = (double)(260 * k * l);
    const double P = (double)(3000 * k);
    double x = X, z = Z;
    int raised = -1;  // -1 no height, 0 terrain, 1 terrain + 128000
    switch (leg) {
    case 0: x = X - A * sn; z = Z - A * cs; raised = 0; break;
    case 1: x = X + A * sn; z = Z + A * cs; raised = 0; break;
    case 2: x = X - B * sn; z = Z - B * cs; raised = 1; break;
    case 3: x = X - (Cl * cs + B * sn); z = Z - (B * cs - Cl * sn); raised = 1; break;
    case 4: x = X - P * cs * l; z = Z + P * sn * l; raised = 1; break;
    case 5: x = X - (D * sn + Cl * cs); z = Z - (D * cs - Cl * sn); raised = 1; break;
    case 6: x = X - (F * cs + D * sn); z = Z - (D * cs - F * sn); raised = 1; break;
    case 7: x = X + P * cs * l; z = Z - P * sn * l; raised = 1; break;
    case 8: x = X - (F * cs + B * sn); z = Z - (B * cs - F * sn); raised = 1; break;
    case 9: x = X + G * cs; z = Z - G * sn; raised = 0; break;
    case 10: x = X + A * sn + G * cs; z = Z + A * cs - G * sn; raised = 0; break;
    case 11:
    case 12: {
        // Legs 11 and 12 lie 45000 and 600000 units from leg 0's end, toward the far one. With k
        // 64 that end is 51200 before the centre, so leg 11 is 6200 before it and leg 12 548800
        // beyond it.
        const float t = ((float)(800 * k) - (leg == 11 ? 45000.0f : 600000.0f)) * (float)e;
        x = X - t * sn;
        z = Z - t * cs;
        raised = 0;
        break;
    }
    default: break;
    }
    out.x = ToAngleUnits(x);
    out.y = ToAngleUnits(z);
    if (raised >= 0 && height) {
        INT h = world ? world->GetTerrainHeight(out.x, out.y) : 0;
        *height = raised ? h + 128000 : h;
    }
    return out;
}

void CWorld::MakeRunwayDescriptor(CRunwayDescriptor& out, const ScnAirport* airport, int j)
{
    POINT p;
    out.heading = airport->runways[j].heading;
    GetPatternPoint(this, p, airport, j, 1, nullptr, 0, 0);
    out.x1 = p.x;
    out.z1 = p.y;
    GetPatternPoint(this, p, airport, j, -1, nullptr, 0, 0);
    out.x2 = p.x;
    out.z2 = p.y;
}

void CWorld::CreateAirportObjects(const ScnAirport* a, CPointerArray& localizers)
{
    const int m = AirportScaleExponent(a);
    for (int j = 0; j < a->runwayCount && j < SCN_MAX_RUNWAYS; ++j) {
        const ScnRunway& r = a->runways[j];
        const POINT centre = RunwayCentre(a, j);
        const int rc = RunwayClass(r.length);
        CWString model = r.model[0] ? CWString(r.model) : CWString(u"_PISTA");
        CObject3D* o = new CObject3D(GetModel(model), centre.x, centre.y, 0);
        o->m_nSizeOverride = (BYTE)rc;
        o->m_nType = OBJECT_RUNWAY;
        CRunwayDescriptor* d = new CRunwayDescriptor;
        MakeRunwayDescriptor(*d, a, j);
        o->m_pAttached = d;
        m_RunwayDescriptors.Add(d);
        m_Root.Insert(o);
        // 36 headings times 910.22 make 32768 units for a full turn, so 8192 adds a quarter turn:
        // heading 9 comes to about 16384.
        o->Rotate(0, 0, ToAngleUnits(r.heading * 910.2222222222222 + 8192));

        auto localizer = [&](float frequency, int side, int backCourse, int headingByte) {
            ScnNavaid* n = new ScnNavaid();
            n->kind = NAVAID_LOCALIZER;
            n->frequency = frequency;
            n->glideOffset = (INT)((int64_t)rc * 1040384 * side);
            n->backCourse = backCourse;
            n->range = 20.0f;
            POINT p;
            INT h = 0;
            GetPatternPoint(this, p, a, j, side, &h, 0, 0);
            n->x = p.x;
            n->z = p.y;
            n->glideAngle = 0.11344640f;
            n->course = (float)(headingByte * kTenDegrees);
            n->height = h;
            localizers.Add(n);
        };
        // Equal frequencies at both ends make one localizer with backCourse set; a second one is
        // added only for a different frequency.
        if (r.ils1 != 0.0f)
            localizer(r.ils1, 1, r.ils2 == r.ils1 ? 1 : 0, r.heading);
        if (r.ils2 != 0.0f && r.ils2 != r.ils1)
            localizer(r.ils2, -1, 0, (r.heading + 18) % 36);
    }
    if (a->building[0]) {
        // The building stands at the last runway's centre; an airport
        // without runways has it at its own position.
        POINT at = {a->x, a->z};
        if (a->runwayCount > 0)
            at = RunwayCentre(a, (a->runwayCount > SCN_MAX_RUNWAYS ? SCN_MAX_RUNWAYS : a->runwayCount) - 1);
        CObject3D* b = new CObject3D(GetModel(CWString(a->building)), at.x, at.y, 0);
        b->m_nSizeOverride = (BYTE)m;
        // The building's heading is in radians: 2 pi times 5215.19 is the same full turn of 32768.
        b->Rotate(0, 0, ToAngleUnits(a->buildingHeading * 5215.189098192137 + 8192));
        b->m_nType = OBJECT_BUILDING;
        m_Root.Insert(b);
    }
}

// Compares squared distances from the user aircraft, or from the origin without a flight model;
// the first airport wins ties. The result points into m_pAirports and is null when there are no
// airports.
ScnAirport* CWorld::FindNearestAirport()
{
    if (m_nAirports <= 0 || !m_pAirports)
        return nullptr;
    const double ux = m_pUserFlightModel ? m_pUserFlightModel->m_Body.m_Position.x : 0.0;
    const double uz = m_pUserFlightModel ? m_pUserFlightModel->m_Body.m_Position.z : 0.0;
    ScnAirport* best = nullptr;
    double bestD = 0;
    for (int i = 0; i < m_nAirports; ++i) {
        const double dx = std::trunc(m_pAirports[i].x - ux), dz = std::trunc(m_pAirports[i].z - uz);
        const double d = dx * dx + dz * dz;
        if (!best || d < bestD) {
            best = &m_pAirports[i];
            bestD = d;
        }
    }
    return best;
}

void CWorld::ChooseActiveRunway(const ScnAirport* airport, int* runway, int* end)
{
    int bestRunway = 0, bestEnd = 0;
    const int count = airport ? (airport->runwayCount > SCN_MAX_RUNWAYS ? SCN_MAX_RUNWAYS : airport->runwayCount) : 0;
    const double w = GetWindHeading(100);
    // A wind heading of exactly 1000 skips the wind comparison: the longest runway is chosen and
    // the end stays 0, which GetPatternPoint treats as side 1.
    if (w == 1000.0) {
        int bestLength = 0;
        for (int j = 0; j < count; ++j)
            if (airport->runways[j].length > bestLength) {
                bestLength = airport->runways[j].length;
                bestRunway = j;
            }
    } else {
        // The end whose heading is closest to the direction the wind comes
        // from: landing on it, the pilot has a headwind. The first end wins
        // ties.
        const double w10 = w * 0.1;
        int best = 10000;
        for (int j = 0; j < count; ++j) {
            for (int side = 0; side < 2; ++side) {
                const int heading = side == 0 ? airport->runways[j].heading : (airport->runways[j].heading + 18) % 36;
                // The difference is folded into half a turn: heading 1 with wind 350 gives 1 - 35
                // = -34, then 2. The cast drops fractions, so wind 255 against heading 27 counts
                // as 1.
                int d = (int)(heading - w10);
                if (d > 18)
                    d -= 36;
                if (d < -18)
                    d += 36;
                const int magnitude = d < 0 ? -d : d;
                if (magnitude < best) {
                    best = magnitude;
                    bestRunway = j;
                    bestEnd = side == 0 ? 1 : -1;
                }
            }
        }
    }
    if (runway)
        *runway = bestRunway;
    if (end)
        *end = bestEnd;
}

void CWorld::CreateAirportStations(ScnAirport* a)
{
    if (a->tower != 0.0f)
        new CTowerStation(a, a->tower);
    else if (a->multicom != 0.0f)
        new CMulticomStation(a->multicom, a);
    if (a->ground != 0.0f && a->ground != a->tower)
        new CGroundStation(a, a->ground);
    if (a->approx != 0.0f)
        new CApproachStation(a->approx);
    if (a->depart != 0.0f)
        new CApproachStation(a->depart);
    if (a->atis != 0.0f)
        new CAtisStation(a, a->atis);
    // Without a clearance frequency no station is made, but the record itself is changed to
    // 121.45, so later readers do not find 0.
    if (a->clearance != 0.0f)
        new CDepartureStation(a->clearance);
    else
        a->clearance = 121.45f;
}
