// Floating-point conversions of the phone's run-time formatter.
//
// The run-time converts a double to 17 significant decimal digits and then
// rounds that digit string half away from zero at the precision asked for,
// so exact ties round up in magnitude (118.125 with "%.2f" gives "118.13",
// 2.5 with "%.0f" gives "3"), digits beyond the 17th are zeros, and
// exponents have at least three digits ("1.5e+003").
#pragma once

#include <string>

namespace plat {

// The text of value for conversion 'f', 'e', 'E', 'g' or 'G' with the given
// precision (-1: the default 6) and '#' flag, without sign or padding.
// *negative tells whether a minus sign belongs in front.
std::string FormatFloatDigits(double value, char conversion, long precision, bool alternate, bool* negative);

}  // namespace plat
