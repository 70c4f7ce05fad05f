// The midpoint circle walk shared by the disc, the circle and the coverage
// lists' disc recorder.
#pragma once

#include <cstdint>

// Walks the first octant of a circle of radius r: visit(dx, dy) for dx from 0
// while dx <= dy, dy starting at r and stepping down by the decision
// d = 3 - 2r. The walk stops early once dx passes reach, where the caller
// knows that nothing further can land on its surface.
template <class Visit>
void WalkMidpointCircle(int64_t r, int64_t reach, Visit visit)
{
    int64_t d = 3 - 2 * r;
    int64_t dx = 0, dy = r;
    while (dx <= dy && dx <= reach) {
        visit(dx, dy);
        if (d < 0) {
            d += 4 * dx + 6;
        } else {
            d += 4 * (dx - dy) + 10;
            --dy;
        }
        ++dx;
    }
}
