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
//
// The divisions are made in the narrowest width that holds their operands:
// the quotient in 32 bits when B - A and n fit, c(k) in 32 bits for
// 0 <= k <= n <= 46340 (then 2 rem k + n < 2 n^2 + n < 2^32), in 64 bits for
// n < 2^31 and in 128 bits beyond. Every width gives the same truncated
// quotient; the rest of a start is exact modulo 2^64 like the results.
#pragma once

#include <cstdint>

// The slope of a walk from `from` to `to` over n > 0 steps, shared by the
// steppers that start at either end.
struct CEdgeSlope {
    int64_t from;
    int64_t to;
    int64_t n;
    int64_t q;    // (to - from) / n, truncated
    int64_t rem;  // |to - from| - |q| n
    int64_t sign; // -1 when to < from, else 1

    CEdgeSlope(int64_t a, int64_t b, int64_t steps) : from(a), to(b), n(steps)
    {
        const int64_t d = b - a;
        if (static_cast<uint64_t>(d + 0x80000000LL) <= 0xFFFFFFFFULL && steps > 0 &&
            steps <= INT32_MAX)
            q = static_cast<int32_t>(d) / static_cast<int32_t>(steps);
        else
            q = d / steps;
        rem = (d < 0 ? -d : d) - (q < 0 ? -q : q) * steps;
        sign = d < 0 ? -1 : 1;
    }

    // c(k) = floor((2 rem k + n) / (2 n)).
    int64_t Extra(int64_t k) const
    {
        if (k >= 0 && k <= n && n <= 46340)
            return static_cast<uint32_t>(2 * rem * k + n) / static_cast<uint32_t>(2 * n);
        if (k >= 0 && k <= n && n <= INT32_MAX)
            return static_cast<int64_t>(static_cast<uint64_t>(2 * rem * k + n) /
                                        static_cast<uint64_t>(2 * n));
        const __int128 big = static_cast<__int128>(2 * rem) * k + n;
        return static_cast<int64_t>(big / (2 * static_cast<__int128>(n)));
    }
};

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
        Start(CEdgeSlope(from, to, n), direction, k);
    }

    void Start(const CEdgeSlope& s, int direction, int64_t k)
    {
        const int64_t n = s.n;
        rem2 = 2 * s.rem;
        remSteps2 = 2 * (s.rem - n);
        quotient = direction * s.q;
        unit = direction * s.sign;
        const int64_t origin = direction > 0 ? s.from : s.to;
        if (k == 0) {
            value = origin;
            error = rem2 - n;
            return;
        }
        // c(k) extra units after k steps; the error term of step k + 1. Only
        // c(k) needs the wide division: the rest is exact modulo 2^64, as the
        // 64-bit results are.
        const uint64_t c = static_cast<uint64_t>(s.Extra(k));
        const uint64_t aq = s.q < 0 ? 0 - static_cast<uint64_t>(s.q) : static_cast<uint64_t>(s.q);
        const uint64_t moved = aq * static_cast<uint64_t>(k) + c;
        value = static_cast<int64_t>(static_cast<uint64_t>(origin) +
                                     static_cast<uint64_t>(direction * s.sign) * moved);
        error = static_cast<int64_t>(static_cast<uint64_t>(rem2) * static_cast<uint64_t>(k + 1) -
                                     static_cast<uint64_t>(n) - 2 * static_cast<uint64_t>(n) * c);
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
