// Radio frequencies compared as the radios tune them: two frequencies are
// one when they round to the same hundredth of a megahertz (or of a
// kilohertz for the ADF), so knob sums such as 113.9 reached by steps of
// 0.05 find the station on 113.90.
#pragma once

#include <cmath>

inline bool FrequenciesEqual(double a, double b)
{
    return std::floor(a * 100.0 + 0.5) * 0.01 == std::floor(b * 100.0 + 0.5) * 0.01;
}
