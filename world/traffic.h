// CTrafficList — least interface: the world's traffic list as the world
// builder and the world's tick use it. The traffic work replaces this
// stand-in (it spawns no aircraft).
#pragma once

#include "core/array.h"
#include "platform/types.h"

class CWorld;
class CObject3D;

// Milliseconds of traffic time.
extern DWORD g_TrafficClock;

class CTrafficList {
public:
    CTrafficList();
    ~CTrafficList();
    CTrafficList(const CTrafficList&) = delete;
    CTrafficList& operator=(const CTrafficList&) = delete;

    // 0 when the world's first traffic type has an empty model name, else 1.
    int Spawn(CWorld* world, int count);
    void Update(double dtMs);

    CWorld* m_pWorld;
    CPointerArray m_Aircraft;
};

// Least interface for the world drawing: 1 when the traffic aircraft was
// placed on its path by the last update (0 while it waits, not drawn).
int IsTrafficOnPath(CObject3D* aircraft);
