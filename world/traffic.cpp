// The traffic list: spawning aircraft with random flights, the traffic
// clock and the update of every aircraft with its replacement.
#include "world/traffic.h"

#include <cmath>
#include <cstring>

#include "platform/rand.h"
#include "render/model.h"
#include "world/object_tree.h"
#include "world/world.h"
#include "world/world_host.h"

DWORD g_TrafficClock = 0;

namespace {

// A text field of a record as a string: the field need not hold its zero.
template <size_t N>
CWString FieldText(const char (&field)[N])
{
    char text[N + 1];
    std::memcpy(text, field, N);
    text[N] = 0;
    return CWString(text);
}

// An airport index: rand() x m / 32767, at most m - 1.
int DrawAirport(int m)
{
    const int i = plat::rand() * m / 32767;
    return i < m - 1 ? i : m - 1;
}

// The scenery's pattern with every '#' a random digit and every '$' a
// random letter.
CWString MakeRegistration(const char* pattern)
{
    char text[32];
    int n = 0;
    for (; n < 31 && pattern[n]; ++n) {
        char c = pattern[n];
        if (c == '#') {
            const int d = plat::rand() * 10 / 32767;
            c = (char)('0' + (d < 9 ? d : 9));
        } else if (c == '$') {
            c = (char)('A' + plat::rand() * 25 / 32767);
        }
        text[n] = c;
    }
    text[n] = 0;
    return CWString(text);
}

}  // namespace

CTrafficList::CTrafficList() : m_pWorld(nullptr) {}

CTrafficList::~CTrafficList() = default;

int CTrafficList::Spawn(CWorld* world, int count)
{
    if (!world || world->m_TrafficTypes[0].model[0] == 0)
        return 0;
    m_pWorld = world;
    // Without two airports there is no flight to plan.
    const int airports = world->m_pAirports ? world->m_nAirports : 0;
    if (count < 1 || airports < 2)
        return 1;
    for (int k = 0; k < count; ++k) {
        CTrafficAircraft* aircraft = new CTrafficAircraft();
        aircraft->m_nType = OBJECT_TRAFFIC;
        aircraft->m_nSizeOverride = 0;

        const int n = world->m_nTrafficTypes < SCN_MAX_TRAFFIC_TYPES ? world->m_nTrafficTypes : SCN_MAX_TRAFFIC_TYPES;
        int t = plat::rand() * n / 32767;
        if (t < 1 || n - 1 < 1)
            t = 0;
        else if (t > n - 1)
            t = n - 1;
        const ScnTrafficType& type = world->m_TrafficTypes[t];
        aircraft->SetModel(GetModel(FieldText(type.model)));
        aircraft->m_TypeName = FieldText(type.name);
        aircraft->m_fSpeedFactor = (float)((double)type.speed * 0.4);
        aircraft->m_pTypeRecord = &type;
        aircraft->m_nSizeOverride = (BYTE)(aircraft->GetModelRadius() + 1);

        // The first aircraft of a world are spread over about eleven minutes
        // on both sides of the start; replacements start at the clock.
        if (count != 1)
            aircraft->m_nStartTime = (INT)((int64_t)aircraft->m_nStartTime + (int64_t)(plat::rand() - 16384) * 20);

        int first = 0, second = 0;
        for (int draw = 0; draw < 10 && first == second; ++draw) {
            first = DrawAirport(airports);
            second = DrawAirport(airports);
        }
        if (first == second)
            second = (first + 1) % airports;
        aircraft->PlanFlight(world, &world->m_pAirports[first], &world->m_pAirports[second],
                             200 + plat::rand() * 600 / 32767);
        aircraft->m_Registration = MakeRegistration(world->m_Registration);

        // Filed in the tree where its flight begins, so that it is found
        // where it is drawn; it moves through the tree as it flies.
        const CTrafficWaypoint* start = aircraft->Waypoint(0);
        aircraft->m_x = start->x;
        aircraft->m_y = start->y;
        aircraft->m_z = start->z;
        world->m_Root.Insert(aircraft);
        m_Aircraft.Add(aircraft);
    }
    return 1;
}

void CTrafficList::Update(double dtMs)
{
    const double step = std::fmin(dtMs * 0.5, 200.0) * GetWorldHost().timeCompression();
    const double next = (double)g_TrafficClock + step;
    if (next == next)
        g_TrafficClock = (DWORD)(int64_t)std::fmod(next, 4294967296.0);
    // A replacement is appended, and so placed in the same walk; the index
    // advances after a removal too.
    for (int i = 0; i < m_Aircraft.GetSize(); ++i) {
        CTrafficAircraft* aircraft = Aircraft(i);
        if (aircraft->Update(m_pWorld))
            continue;
        m_Aircraft.RemoveAt(i);
        if (m_pWorld)
            m_pWorld->RemoveObject(aircraft);
        else
            delete aircraft;
        Spawn(m_pWorld, 1);
    }
}

void CTrafficList::RemoveAircraft()
{
    for (int i = 0; i < m_Aircraft.GetSize(); ++i) {
        if (m_pWorld)
            m_pWorld->RemoveObject(Aircraft(i));
        else
            delete Aircraft(i);
    }
    m_Aircraft.RemoveAll();
}

int IsTrafficOnPath(CObject3D* object)
{
    CTrafficAircraft* aircraft = dynamic_cast<CTrafficAircraft*>(object);
    return aircraft ? aircraft->m_bOnPath : 1;
}

const ScnTrafficType* GetTrafficTypeRecord(CObject3D* object)
{
    CTrafficAircraft* aircraft = dynamic_cast<CTrafficAircraft*>(object);
    return aircraft ? aircraft->m_pTypeRecord : nullptr;
}
