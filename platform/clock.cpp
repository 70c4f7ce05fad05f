// The real and the virtual clock; see clock.h.
#include "platform/clock.h"

#include <chrono>
#include <cstdint>

namespace {

constexpr int64_t kTicksPerMs = 10000;  // FILETIME units per millisecond
constexpr int64_t kMsPerDay = 86400000;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDays1601To1970 = 134774;

// Both GetTickCount and GetSystemTime test this flag, so the tick count and the date switch source
// together.
bool g_Virtual = false;
// The virtual clock: milliseconds since 1601 and the tick count, both now.
int64_t g_VirtualMs1601 = 0;
// Wraps to 0 after 2^32 ms (about 49.7 days), while the 64-bit date beside it runs on.
DWORD g_VirtualTick = 0;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the previous year, which puts the leap day
    // at the very end of the counted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down and keep
    // yoe within 0-399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. June 15 gives (153 * 3 + 2) / 5 = 92, plus 14, so 106.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For
    // 2005-06-15, era 5 and doe 1932 give 12949.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same eras and the same year that starts in March.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. Without them the last day of
    // a leap cycle would land in the next year: doe 1460 gives 1459 / 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the shift of January and February into the previous year.
    y += m <= 2;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1-12, since it indexes the table; ValidSystemTime tests it before calling
// here.
int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

// Milliseconds since 1601 of a valid SYSTEMTIME.
int64_t MsFromSystemTime(const SYSTEMTIME& t) {
    int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kDays1601To1970;
    return days * kMsPerDay + ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000LL +
           t.wMilliseconds;
}

// Needs ms >= 0: a negative value would leave a negative remainder and break the time fields.
SYSTEMTIME SystemTimeFromMs(int64_t ms) {
    int64_t days = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days - kDays1601To1970, y, m, d);
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    // Day 0 must give 1, as Sunday is 0. 2005-06-15 is day 147723, and 147724 % 7 = 3, a
    // Wednesday.
    t.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    t.wHour = static_cast<WORD>(rest / 3600000);
    t.wMinute = static_cast<WORD>(rest / 60000 % 60);
    t.wSecond = static_cast<WORD>(rest / 1000 % 60);
    t.wMilliseconds = static_cast<WORD>(rest % 1000);
    return t;
}

// The day of the week is not checked, and MsFromSystemTime does not read it.
bool ValidSystemTime(const SYSTEMTIME& t) {
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 &&
           t.wDay >= 1 && t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 &&
           t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

SYSTEMTIME VirtualStartTime() {
    SYSTEMTIME t{};
    t.wYear = 2005;
    t.wMonth = 6;
    t.wDay = 15;
    t.wHour = 10;
    return t;
}

void ResetVirtualClock() {
    g_VirtualMs1601 = MsFromSystemTime(VirtualStartTime());
    g_VirtualTick = plat::kVirtualStartTick;
}

// Gives the virtual clock its start values during static initialization, before UseVirtualClock is
// first called.
struct VirtualClockInit {
    VirtualClockInit() { ResetVirtualClock(); }
} g_VirtualClockInit;

}  // namespace

DWORD GetTickCount() {
    if (g_Virtual) return g_VirtualTick;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the real tick count wraps just as the virtual one does.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void GetSystemTime(SYSTEMTIME* time) {
    if (!time) return;
    if (g_Virtual) {
        *time = SystemTimeFromMs(g_VirtualMs1601);
        return;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    *time = SystemTimeFromMs(ms + kDays1601To1970 * kMsPerDay);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
    // The year limits in ValidSystemTime also keep the product below from being negative or
    // reaching 2^63.
    if (!time || !fileTime || !ValidSystemTime(*time)) return FALSE;
    uint64_t units = static_cast<uint64_t>(MsFromSystemTime(*time)) * kTicksPerMs;
    fileTime->dwLowDateTime = static_cast<DWORD>(units);
    fileTime->dwHighDateTime = static_cast<DWORD>(units >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time) {
    if (!fileTime || !time) return FALSE;
    uint64_t units = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // Refusing the top bit keeps the value in the signed range that SystemTimeFromMs needs. The
    // division that follows drops any part below a millisecond.
    if (units >= 0x8000000000000000ULL) return FALSE;
    *time = SystemTimeFromMs(static_cast<int64_t>(units / kTicksPerMs));
    return TRUE;
}

namespace plat {

void UseVirtualClock(bool useVirtual) {
    if (useVirtual) ResetVirtualClock();
    g_Virtual = useVirtual;
}

bool IsVirtualClock() {
    return g_Virtual;
}

void SetVirtualTime(const SYSTEMTIME& time, DWORD tick) {
    // Works on the real clock too, but a later UseVirtualClock(true) overwrites both values.
    if (ValidSystemTime(time)) g_VirtualMs1601 = MsFromSystemTime(time);
    g_VirtualTick = tick;
}

void AdvanceVirtualClock(DWORD ms) {
    if (!g_Virtual) return;
    g_VirtualTick += ms;
    g_VirtualMs1601 += ms;
}

}  // namespace plat
