// Stand-in of the traffic list.
#include "world/traffic.h"

#include "world/world.h"

DWORD g_TrafficClock = 0;

CTrafficList::CTrafficList() : m_pWorld(nullptr) {}

CTrafficList::~CTrafficList() = default;

int CTrafficList::Spawn(CWorld* world, int)
{
    if (!world || world->m_TrafficTypes[0].model[0] == 0)
        return 0;
    m_pWorld = world;
    return 1;
}

void CTrafficList::Update(double)
{
}

// Stand-in: the list spawns no aircraft, so any traffic object is drawn.
int IsTrafficOnPath(CObject3D*)
{
    return 1;
}
