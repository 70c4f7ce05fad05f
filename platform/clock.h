// The clock: GetTickCount and GetSystemTime read one clock.
//
// The real clock paces the desktop run. The virtual clock (headless runs and
// tests) starts at a fixed date and time, 2005-06-15 10:00:00 UTC, with the
// tick count at one hour, as on a phone that has been on for a while; it
// moves only when someone advances it (the idle loop jumps it to the next
// due timer), so every run repeats.
#pragma once

#include "platform/types.h"

// Milliseconds since the phone started; unsigned 32-bit, compared by
// unsigned subtraction.
DWORD GetTickCount();
// The current date and time in UTC.
void GetSystemTime(SYSTEMTIME* time);
// 100 ns intervals since 1601-01-01 UTC. Returns FALSE for a date outside
// the Gregorian calendar (month 1-12, day within the month, hour < 24, ...).
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time);

namespace plat {

// The tick count the virtual clock starts with.
constexpr DWORD kVirtualStartTick = 3600000;

// Switches between the virtual clock and the real one. Every call with true
// starts the virtual clock afresh (the date above, tick one hour), so each
// run or test that asks for it begins alike; call SetVirtualTime after it to
// start elsewhere.
void UseVirtualClock(bool useVirtual);
bool IsVirtualClock();
// Sets the virtual clock: the date and time now and the tick count now. An
// invalid date leaves the date as it was (the tick is still set).
void SetVirtualTime(const SYSTEMTIME& time, DWORD tick);
// Moves the virtual clock forward; ignored on the real clock.
void AdvanceVirtualClock(DWORD ms);

}  // namespace plat
