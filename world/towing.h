// Towing and winch launches — least interface: CWorld::ReleaseTowRope,
// CWorld::StopTow and CWorld::UpdateTowRope are declared in world/world.h
// and defined by the stand-ins in towing.cpp until the towing work fills
// them.
#pragma once

#include "world/world.h"
