// Numeric guards of the flight model: float-to-int conversions that cannot
// overflow and an arc cosine that cannot leave its domain.
#pragma once

#include <cmath>

#include "platform/types.h"

constexpr double kRightAngle = 1.57079635;
constexpr double kHalfTurn = 3.1415927;

// Truncates toward zero, saturating at the 32-bit range; a non-number is 0.
inline INT SaturateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return static_cast<INT>(-2147483647 - 1);
    return static_cast<INT>(v);
}

// acos with its argument clamped to -1..1: rounding can push a dot product of
// unit vectors just past 1.
inline double SafeAcos(double x)
{
    if (x > 1.0)
        x = 1.0;
    if (x < -1.0)
        x = -1.0;
    return std::acos(x);
}
