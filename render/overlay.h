// The overlay primitives' free-standing helper: the projection of far
// view-space points for dots, markers and labels. The primitives themselves
// are members of CPaintSurface (render/paint.h).
#pragma once

#include <cstdint>

#include "platform/types.h"

// While any component exceeds 32768 in magnitude all three are halved
// together; then x f / z and y f / z with g_FocalLength (a depth of 0 taken
// as 1). The point is relative to the surface centre.
POINT& ProjectPointSafe(POINT& out, int32_t x, int32_t y, int32_t z);
