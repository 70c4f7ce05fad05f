// Stand-ins of the tow rope: no rope exists yet, so there is nothing to
// release, stop or update.
#include "world/towing.h"

void CWorld::ReleaseTowRope()
{
}

void CWorld::StopTow()
{
    m_bTowActive = 0;
}

void CWorld::UpdateTowRope(CSimView*, int)
{
}

// Stand-ins of the tow pilot's commands: no tow plane flies them yet.
void CWorld::TowPilotSetHeading(double)
{
}

void CWorld::TowPilotSetAltitude(double)
{
}

void CWorld::TowPilotFollowMe()
{
}

// Stand-ins of the thermal lift and the rope's line in the world drawing:
// no thermal lifts the aircraft and no rope is drawn yet.
void CWorld::ApplyThermals(CSimView*)
{
}

void CWorld::DrawTowRope(CSimView*)
{
}

// Stand-in of the winch launch until the towing work builds it: no cable is
// attached.
void CWorld::AttachWinch(double, double, double)
{
}
