// Effects of the world: projectiles, smoke puffs and crash debris, made by
// the guns, the smoke trail and a crash. CWorld::FireGuns is declared with
// the world (world/world.h).
#pragma once

#include "world/world.h"
