// The run-time's pseudo-random generator; see rand.h.
#include "platform/rand.h"

#include <cstdint>

namespace plat {

namespace {
uint32_t g_RandState = 1;
}

int rand() {
    g_RandState = g_RandState * 214013u + 2531011u;
    return static_cast<int>((g_RandState >> 16) & 0x7FFF);
}

void srand(unsigned int seed) {
    g_RandState = seed;
}

}  // namespace plat
