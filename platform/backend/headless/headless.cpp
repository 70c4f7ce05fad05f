// The headless front end: no display, the virtual clock, input only from the
// key script and from tests. Every run with the same script repeats exactly.
#include "platform/backend.h"
#include "platform/clock.h"

namespace plat {
namespace {

bool Start(const Options&) {
    UseVirtualClock(true);
    return true;
}

void Stop() {}
void Poll() {}
void Wait(DWORD, bool) {}
void Present() {}

}  // namespace

extern const Backend kHeadlessBackend = {"headless", Start, Stop, Poll, Wait, Present, true};

}  // namespace plat
