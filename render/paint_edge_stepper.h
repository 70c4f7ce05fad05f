// The two-ended Bresenham stepper of the edge walks, lines and fills.
//
// A value runs from A to B over n steps: per step it moves by the whole
// quotient q of (B - A) / n and one unit more in the direction of B - A
// whenever the error term, started at 2 rem - n and advanced by 2 rem or
// 2 (rem - n), is not negative. Walked from the far end, the same error
// sequence moves the value the other way, so the two halves of a walk are
// mirror images.
//
// The stepper can start at any step k: the value after k steps is
// A + sign (k |q| + c(k)) with c(k) = floor((2 rem k + n) / (2 n)), so a walk
// clipped to the visible rows gives exactly the values the whole walk would
// have given there.
#pragma once

#include <cstdint>

struct CEdgeStepper {
    int64_t value;
    int64_t error;
    int64_t quotient; // signed whole step
    int64_t unit;     // -1, 0 or 1: the extra step's direction
    int64_t rem2;     // 2 rem
    int64_t remSteps2; // 2 (rem - n)

    // From `from` toward `to` over n > 0 steps (direction +1), or from `to`
    // back toward `from` (direction -1), already advanced by k steps.
    void Start(int64_t from, int64_t to, int64_t n, int direction, int64_t k)
    {
        const int64_t d = to - from;
        const int64_t q = d / n;
        const int64_t rem = (d < 0 ? -d : d) - (q < 0 ? -q : q) * n;
        const int64_t sign = d < 0 ? -1 : 1;
        rem2 = 2 * rem;
        remSteps2 = 2 * (rem - n);
        quotient = direction * q;
        unit = direction * sign;
        const int64_t origin = direction > 0 ? from : to;
        if (k == 0) {
            value = origin;
            error = rem2 - n;
            return;
        }
        // c(k) extra units after k steps; the error term of step k + 1.
        const __int128 big = static_cast<__int128>(rem2) * k + n;
        const __int128 c = big / (2 * static_cast<__int128>(n));
        const __int128 moved = static_cast<__int128>(q < 0 ? -q : q) * k + c;
        value = origin + static_cast<int64_t>(direction * sign * moved);
        error = static_cast<int64_t>(static_cast<__int128>(rem2) * (k + 1) - n -
                                     2 * static_cast<__int128>(n) * c);
    }

    void Step()
    {
        if (error >= 0) {
            value += unit;
            error += remSteps2;
        } else {
            error += rem2;
        }
        value += quotient;
    }
};
