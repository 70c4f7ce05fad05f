// The phone run-time's 15-bit pseudo-random generator. It lives in the
// platform's namespace so that it never replaces the C library's rand for
// the libraries beneath us; every run with the same seed repeats.
#pragma once

namespace plat {

constexpr int kRandMax = 0x7FFF;

// state = state * 214013 + 2531011; returns (state >> 16) & 0x7FFF.
int rand();
// The state starts at 1 when the program starts.
void srand(unsigned int seed);

}  // namespace plat
