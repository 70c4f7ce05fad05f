// Stand-in of the guns: no effect objects exist yet, so a gun that fires
// makes nothing.
#include "world/effects.h"

void CWorld::FireGuns(CFlightModel*)
{
}
