// The virtual clock and the date conversions.
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// Checks that the virtual clock drives GetTickCount and GetSystemTime from one settable time, and
// that SYSTEMTIME and FILETIME convert both ways. The clock choice is global and outlasts a test,
// so the fixture switches to virtual time before each of its tests and back to real time
// afterwards. The plain tests either ask for the real clock themselves or need no clock.
class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override { plat::UseVirtualClock(true); }
    void TearDown() override { plat::UseVirtualClock(false); }
};

TEST_F(VirtualClock, StartsAtFixedDateWithOneHourTick) {
    EXPECT_TRUE(plat::IsVirtualClock());
    EXPECT_EQ(GetTickCount(), 3600000u);
    SYSTEMTIME t;
    GetSystemTime(&t);
    EXPECT_EQ(t.wYear, 2005);
    EXPECT_EQ(t.wMonth, 6);
    EXPECT_EQ(t.wDay, 15);
    EXPECT_EQ(t.wDayOfWeek, 3);  // a Wednesday
    EXPECT_EQ(t.wHour, 10);
    EXPECT_EQ(t.wMinute, 0);
    EXPECT_EQ(GetTickCount(), 3600000u);  // reading never moves it
}

TEST_F(VirtualClock, AdvancesTickAndDateTogether) {
    // SYSTEMTIME puts the day of week before the day, so this is 31 December with the weekday left
    // 0. Half a second before midnight plus 1000 ms gives 00:00:00.500 in the next year, and the
    // tick, 256 below the wrap, ends at 744.
    SYSTEMTIME start{2004, 12, 0, 31, 23, 59, 59, 500, };
    plat::SetVirtualTime(start, 0xFFFFFF00u);
    plat::AdvanceVirtualClock(1000);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u + 1000u);  // wraps as a 32-bit count
    SYSTEMTIME t;
    GetSystemTime(&t);
    EXPECT_EQ(t.wYear, 2005);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wSecond, 0);
    EXPECT_EQ(t.wMilliseconds, 500);
    EXPECT_EQ(t.wDayOfWeek, 6);  // a Saturday

    // Asking for the virtual clock again starts it afresh.
    plat::UseVirtualClock(true);
    EXPECT_EQ(GetTickCount(), plat::kVirtualStartTick);
    GetSystemTime(&t);
    EXPECT_EQ(t.wYear, 2005);
    EXPECT_EQ(t.wMonth, 6);
}

TEST(Clock, RealClockIsNotMovedByAdvance) {
    plat::UseVirtualClock(false);
    EXPECT_FALSE(plat::IsVirtualClock());
    DWORD before = GetTickCount();
    plat::AdvanceVirtualClock(100000000);
    // Real time may pass between the readings, so the bound is loose, yet still a thousandth of
    // the requested advance.
    EXPECT_LT(GetTickCount() - before, 100000u);
    SYSTEMTIME t;
    GetSystemTime(&t);
    EXPECT_GE(t.wYear, 2020);
}

TEST(Clock, FileTimeConversions) {
    SYSTEMTIME epoch{1601, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    EXPECT_EQ(ft.dwLowDateTime, 0u);
    EXPECT_EQ(ft.dwHighDateTime, 0u);

    // 1970-01-01 is 116444736000000000 units after 1601.
    SYSTEMTIME unix{1970, 1, 4, 1, 0, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&unix, &ft));
    uint64_t units = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    EXPECT_EQ(units, 116444736000000000ULL);

    SYSTEMTIME leap{2008, 2, 0, 29, 13, 14, 15, 16};
    ASSERT_TRUE(SystemTimeToFileTime(&leap, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2008);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wHour, 13);
    EXPECT_EQ(back.wMinute, 14);
    EXPECT_EQ(back.wSecond, 15);
    EXPECT_EQ(back.wMilliseconds, 16);
    // The weekday went in as 0, so this value is worked out from the date.
    EXPECT_EQ(back.wDayOfWeek, 5);  // a Friday

    // In turn: 29 February outside a leap year, month 13, hour 24, and a date before FILETIME's
    // first year, 1601.
    const SYSTEMTIME invalid[] = {
        {2007, 2, 0, 29, 0, 0, 0, 0}, {2005, 13, 0, 1, 0, 0, 0, 0},
        {2005, 6, 0, 15, 24, 0, 0, 0}, {1600, 12, 0, 31, 0, 0, 0, 0},
    };
    for (const SYSTEMTIME& t : invalid) EXPECT_FALSE(SystemTimeToFileTime(&t, &ft));
}

}  // namespace
