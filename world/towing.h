// Towing, winch launches and thermal lift: the operations are CWorld's,
// declared in world/world.h and defined in towing.cpp.
#pragma once

#include "world/world.h"
