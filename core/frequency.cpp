// Frequencies rounded to the hundredth before they are compared.
#include "core/frequency.h"

#include <cmath>

bool FrequenciesEqual(double a, double b)
{
    return std::floor(a * 100.0 + 0.5) * 0.01 == std::floor(b * 100.0 + 0.5) * 0.01;
}
