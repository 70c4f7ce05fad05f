// The flight state record: its size, its round trip and what reading it
// brings up to date.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

#include "core/stream.h"
#include "flight/flight_state.h"
#include "platform/testing.h"
#include "tests/flight/flight_fixture.h"

namespace {

// Writes the model's state into a memory stream and copies it out with an explicit length, so zero
// bytes inside the record do not cut it short.
std::string Record(CFlightModel& fm)
{
    CMemoryStream s;
    // ASSERT_EQ needs a void function, so a failed write is reported here and the helper still
    // returns.
    EXPECT_EQ(fm.WriteState(s), 1);
    return std::string(reinterpret_cast<const char*>(s.m_pBuffer), s.m_nSize);
}

double DoubleAt(const std::string& r, size_t offset)
{
    double v;
    std::memcpy(&v, r.data() + offset, 8);
    return v;
}

} // namespace

TEST(FlightState, RoundTripKeepsTheStateAndRefreshesWhatIsDerived)
{
    plat::ResetPlatform();
    TestAircraft a;
    a.PlaceInFlight(160000.0, 30.0);
    a.Frames(10);
    a.fm->m_PreviousRpm = 1234.0;
    a.fm->m_Nav[2].m_Frequency = 110.5;
    a.fm->m_Adf.m_StationKind = 1;
    a.fm->m_Lights = 1;
    a.fm->m_CommandedThrottle[3] = 40.0;
    a.fm->m_ComFrequency = 121.456;
    const std::string first = Record(*a.fm);
    ASSERT_EQ(first.size(), kFlightStateSize);
    // Offsets are bytes into the record: the position starts at 48 with y 8 bytes in, and receiver
    // 2 starts at 96 + 2 * 64 = 224, its frequency at 232.
    EXPECT_EQ(DoubleAt(first, 48 + 8), a.fm->m_Body.m_Position.y);
    EXPECT_EQ(DoubleAt(first, 96 + 2 * 64 + 8), 110.5);
    EXPECT_EQ(DoubleAt(first, 624), 1234.0);

    TestAircraft b;
    CMemoryStream in;
    in.Write(first.data(), static_cast<DWORD>(first.size()));
    // Writing leaves the stream at its end, so it is rewound before reading.
    in.Seek(0, STREAM_BEGIN);
    b.fm->ReadState(in);
    EXPECT_EQ(b.fm->m_PreviousRpm, 0.0);
    EXPECT_EQ(b.fm->m_Body.m_Dt, 0.0);
    // Reading rounds to hundredths: 121.456 gives floor(12146.1) = 12146, so 121.46. The
    // comparison is exact, so the order of operations matters.
    EXPECT_EQ(b.fm->m_ComFrequency, std::floor(121.456 * 100.0 + 0.5) * 0.01);
    EXPECT_EQ(b.fm->m_Body.m_PreviousPosition.y, b.fm->m_Body.m_Position.y);
    EXPECT_EQ(b.owner.m_y, static_cast<INT>(a.fm->m_Body.m_Position.y));

    // Written again: the same bytes except the fields read brings up to date.
    const std::string second = Record(*b.fm);
    ASSERT_EQ(second.size(), kFlightStateSize);
    const struct {
        size_t offset, size;
    } derived[] = {{72, 24}, {416, 8}, {424, 8}, {600, 24}, {624, 8}, {808, 8}};
    std::string x = first, y = second;
    // Blanking the same ranges in both copies leaves every other byte to be compared; 624 is the
    // previous RPM and 808 the COM frequency.
    for (const auto& d : derived) {
        std::memset(&x[d.offset], 0, d.size);
        std::memset(&y[d.offset], 0, d.size);
    }
    EXPECT_EQ(x, y);
}

TEST(FlightState, FiniteCheckLooksAtEveryDoubleAndNoInteger)
{
    TestAircraft a;
    const std::string r = Record(*a.fm);
    EXPECT_EQ(FlightStateIsFinite(reinterpret_cast<const BYTE*>(r.data())), 1);
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    // Position, a receiver's course, the last thrust, the COM frequency.
    for (size_t offset : {size_t(56), size_t(96 + 64 * 4 + 32), size_t(800), size_t(808)}) {
        for (double v : bad) {
            // A fresh copy each time leaves one bad value alone in the record, so each offset is
            // proved separately.
            std::string c = r;
            std::memcpy(&c[offset], &v, 8);
            EXPECT_EQ(FlightStateIsFinite(reinterpret_cast<const BYTE*>(c.data())), 0) << offset;
        }
    }
    // Integer fields may hold any bits.
    std::string c = r;
    // Eight 0xFF bytes read as a double are a NaN, so this fails if the check strays into these
    // integers.
    std::memset(&c[696], 0xFF, 16);
    EXPECT_EQ(FlightStateIsFinite(reinterpret_cast<const BYTE*>(c.data())), 1);
}
