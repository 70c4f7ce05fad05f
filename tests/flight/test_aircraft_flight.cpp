// The three aircraft fly like what they are: take-off, climb, cruise, stall
// and glide, each measured on the indicated airspeed at the view's 20 ms
// frame time.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "flight/force_elements.h"
#include "tests/flight/flight_fixture.h"

namespace {

// Knots from the indicated airspeed; feet per minute from the vertical
// speed (1.5 x feet per second).
double FeetPerMinute(double vs)
{
    return vs / 1.5 * 60.0;
}

struct TakeOff {
    double liftOffIas = 0.0;
    int liftOffFrame = -1;
};

// Full power from rest, hands off; at `rotateIas` the pilot pulls the
// elevator half back and, once off the ground, lets it go back to the trim.
TakeOff FlyTakeOff(TestAircraft& a, double rotateIas, int frames)
{
    TakeOff t;
    a.PlaceOnGround();
    a.fm->SetThrottle(100, -1);
    for (int i = 0; i < frames; i++) {
        if (t.liftOffFrame >= 0)
            a.fm->m_Elevator = a.fm->m_ElevatorNeutral;
        else if (a.Ias() >= rotateIas)
            a.fm->m_Elevator = a.fm->m_ElevatorNeutral - 0.5 * a.fm->m_ElevatorRange;
        a.Frame();
        if (t.liftOffFrame < 0 && !a.fm->m_OnGround &&
            a.HeightAboveGround() > a.fm->m_ContactHeight + 10.0 * kUnitsPerFoot) {
            t.liftOffFrame = i;
            t.liftOffIas = a.Ias();
        }
    }
    return t;
}

} // namespace

TEST(AircraftFlight, CessnaTakesOffInsideItsSpeedBandAndClimbs)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    const TakeOff t = FlyTakeOff(a, 50.0, 50 * 90);
    ASSERT_GE(t.liftOffFrame, 0) << "never left the ground";
    EXPECT_GT(t.liftOffIas, 45.0);
    EXPECT_LT(t.liftOffIas, 65.0);
    // The ground roll of a light trainer: well under a minute.
    EXPECT_LT(t.liftOffFrame, 50 * 40);
    EXPECT_EQ(a.owner.crashes, 0);
    EXPECT_EQ(a.fm->m_Crashed, 0);
    // Climbing near its best-rate speed at some hundreds of feet a minute.
    const double h0 = a.fm->m_Body.m_Position.y;
    a.Frames(50 * 30);
    const double fpm = (a.fm->m_Body.m_Position.y - h0) / kUnitsPerFoot * 2.0;
    EXPECT_GT(fpm, 400.0);
    EXPECT_LT(fpm, 1200.0);
    EXPECT_GT(a.Ias(), 55.0);
    EXPECT_LT(a.Ias(), 80.0);
}

TEST(AircraftFlight, RallyeTakesOffAndClimbsHarderThanTheTrainer)
{
    AircraftFolder folder;
    TestAircraft rallye, cessna;
    rallye.Load(folder.WriteSource("rallye"));
    cessna.Load(folder.WriteSource("cessna150"));
    const TakeOff r = FlyTakeOff(rallye, 50.0, 50 * 60);
    const TakeOff c = FlyTakeOff(cessna, 50.0, 50 * 60);
    ASSERT_GE(r.liftOffFrame, 0);
    EXPECT_GT(r.liftOffIas, 45.0);
    EXPECT_LT(r.liftOffIas, 65.0);
    EXPECT_EQ(rallye.owner.crashes, 0);
    // The tow plane's 180 hp: a shorter roll and more height after a minute.
    EXPECT_LT(r.liftOffFrame, c.liftOffFrame);
    EXPECT_GT(rallye.fm->m_Body.m_Position.y, cessna.fm->m_Body.m_Position.y);
    // Its autopilot sets 0 and 2 carry a mode word, so the tow program flies.
    EXPECT_NE(rallye.fm->m_AutoPilot.m_ModeWord, 0);
    rallye.fm->SelectAutopilotParameters(2);
    EXPECT_NE(rallye.fm->m_AutoPilot.m_ModeWord, 0);
}

TEST(AircraftFlight, HandsOffCessnaClimbsAtItsTrimSpeedAndHoldsItsHeading)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    a.PlaceInFlight(2000.0 * kUnitsPerFoot, 75.0);
    a.fm->SetThrottle(80, -1);
    // Let the trim settle: a few minutes of hands-off flight.
    a.Frames(50 * 240);
    const double heading0 = a.fm->GetHeading();
    double low = 1e9, high = -1e9, sum = 0.0, ias = 0.0;
    const int frames = 50 * 60;
    for (int i = 0; i < frames; i++) {
        a.Frame();
        const double vs = a.fm->GetVerticalSpeed();
        low = std::min(low, vs);
        high = std::max(high, vs);
        sum += vs;
        ias += a.Ias() / frames;
        EXPECT_EQ(a.fm->m_StallWarning, 0) << "frame " << i;
    }
    // At 80% power the trim's speed climbs slowly. The slow pitching of the
    // climb (the trim's speed against its height) is lightly damped: after
    // four minutes it still swings the climb by a few hundred feet a minute.
    EXPECT_GT(FeetPerMinute(sum / frames), 0.0);
    EXPECT_LT(FeetPerMinute(sum / frames), 800.0);
    EXPECT_LT(FeetPerMinute(high - low), 600.0);
    EXPECT_LT(std::fabs(a.fm->GetHeading() - heading0), 0.02);
    // Between the stall warning and the best-rate climb.
    EXPECT_GT(ias, 55.0);
    EXPECT_LT(ias, 75.0);
}

TEST(AircraftFlight, CessnaStallsAtItsStallAngleAndRecovers)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("cessna150"));
    a.PlaceInFlight(4000.0 * kUnitsPerFoot, 70.0);
    a.fm->SetThrottle(0, -1);
    // The pilot pulls slowly back at idle until the warning sounds.
    int warnedAt = -1;
    double warnedIas = 0.0;
    for (int i = 0; i < 50 * 60 && warnedAt < 0; i++) {
        a.fm->m_Elevator = a.fm->m_ElevatorNeutral - std::min(8.0, i * 0.001);
        a.Frame();
        if (a.fm->m_StallWarning) {
            warnedAt = i;
            warnedIas = a.Ias();
            EXPECT_GT(a.fm->m_RightWingAngle, a.fm->m_StallAngle);
        } else if (a.fm->m_Speed > 2.0) {
            EXPECT_LE(a.fm->m_RightWingAngle, a.fm->m_StallAngle + 1e-9);
        }
    }
    ASSERT_GE(warnedAt, 0);
    // A trainer's horn sounds in the fifties, some knots above its stall.
    EXPECT_GT(warnedIas, 45.0);
    EXPECT_LT(warnedIas, 60.0);

    // Beyond the table's last angle the wing gives no table lift: each wing
    // then has 5 x its arm, of opposite signs, and the aircraft rolls.
    const AirfoilTable* table = a.fm->m_pAirfoils[0];
    const float last = table->angle[table->count - 1];
    EXPECT_EQ(AirfoilLift(table, last + 0.01), 0.0f);
    EXPECT_GT(AirfoilLift(table, last - 0.03), 0.0f);
    // The trainer's elevator cannot pull the wing that far: the air comes
    // from below for one frame (a gust, a spin).
    const CVector3 kept = a.fm->m_Body.m_Velocity;
    const double v = std::sqrt(kept.x * kept.x + kept.y * kept.y + kept.z * kept.z);
    a.fm->m_Body.m_Velocity = CVector3(kept.x / v * std::cos(0.6) * v, -std::sin(0.6) * v, kept.z / v * std::cos(0.6) * v);
    a.Frame();
    EXPECT_GT(a.fm->m_RightWingAngle, last);
    EXPECT_GT(a.fm->m_LeftWingAngle, last);
    EXPECT_LT(a.fm->m_RightWingLift * a.fm->m_LeftWingLift, 0.0);
    a.fm->m_Body.m_Velocity = kept;

    // Recovery: stick to neutral, full power; flying level again well above
    // the ground within half a minute, without a crash.
    const double h0 = a.fm->m_Body.m_Position.y;
    a.fm->m_Elevator = a.fm->m_ElevatorNeutral;
    a.fm->SetThrottle(100, -1);
    int recovered = -1;
    for (int i = 0; i < 50 * 30; i++) {
        a.fm->m_Elevator = a.fm->m_ElevatorNeutral;
        a.fm->m_Aileron = std::max(-a.fm->m_AileronRange,
                                   std::min(a.fm->m_AileronRange, a.fm->m_Body.m_Bank * 20.0));
        a.Frame();
        if (std::getenv("TRACE_STALL") && i % 50 == 0)
            std::printf("i=%d ias=%.1f vs=%.1f pitch=%.3f bank=%.3f aoa=%.3f/%.3f h=%.0f\n", i, a.Ias(), a.fm->GetVerticalSpeed(),
                        a.fm->m_Body.m_Pitch, a.fm->m_Body.m_Bank, a.fm->m_RightWingAngle, a.fm->m_LeftWingAngle,
                        a.fm->m_Body.m_Position.y / 160);
        if (recovered < 0 && !a.fm->m_StallWarning && a.fm->GetVerticalSpeed() > -5.0 && a.Ias() > 50.0 &&
            std::fabs(a.fm->m_Body.m_Bank) < 0.3)
            recovered = i;
    }
    EXPECT_GE(recovered, 0);
    EXPECT_EQ(a.fm->m_Crashed, 0);
    EXPECT_LT((h0 - a.fm->m_Body.m_Position.y) / kUnitsPerFoot, 1500.0);
}

TEST(AircraftFlight, GliderGlidesInsideItsBand)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("sailplane"));
    EXPECT_EQ(a.fm->IsGlider(), 1);
    EXPECT_EQ(a.fm->m_nAircraftType, 1);
    EXPECT_EQ(a.fm->GetLaunchMode(), 0);
    a.PlaceInFlight(5000.0 * kUnitsPerFoot, 40.0);
    a.Frames(50 * 60);
    // Three minutes of hands-off glide: distance over the height lost, both
    // in feet, the height taken with the kinetic energy (v^2 / 2 over the
    // weight's acceleration, 12 units of travel a frame per velocity unit)
    // so that the long slow pitching of a clean glider does not count.
    const double g = a.fm->GetCurrentMass() * (1.0 / 144.0) * 70.0 / 1500.0;
    auto energyHeight = [&]() {
        const double v = a.fm->m_Body.m_Velocity.x * a.fm->m_Body.m_Velocity.x +
                         a.fm->m_Body.m_Velocity.y * a.fm->m_Body.m_Velocity.y +
                         a.fm->m_Body.m_Velocity.z * a.fm->m_Body.m_Velocity.z;
        return a.fm->m_Body.m_Position.y + 12.0 * (v / 2.0) / g;
    };
    const CVector3 p0 = a.fm->m_Body.m_Position;
    const double e0 = energyHeight();
    double ias = 0.0;
    const int frames = 50 * 180;
    for (int i = 0; i < frames; i++) {
        a.Frame();
        ias += a.Ias();
    }
    const CVector3& p1 = a.fm->m_Body.m_Position;
    const double dx = p1.x - p0.x, dz = p1.z - p0.z;
    const double distanceFt = std::sqrt(dx * dx + dz * dz) / kUnitsPerNm * kFeetPerNm;
    const double heightFt = (e0 - energyHeight()) / kUnitsPerFoot;
    ASSERT_GT(heightFt, 0.0);
    EXPECT_GT(distanceFt / heightFt, 30.0);
    EXPECT_LT(distanceFt / heightFt, 60.0);
    EXPECT_GT(ias / frames, 40.0);
    EXPECT_LT(ias / frames, 65.0);
    // The airbrakes steepen the glide.
    a.fm->m_Airbrake = 1.0;
    const CVector3 q0 = a.fm->m_Body.m_Position;
    a.Frames(50 * 60);
    const CVector3& q1 = a.fm->m_Body.m_Position;
    const double bx = q1.x - q0.x, bz = q1.z - q0.z;
    const double brakedRatio =
        std::sqrt(bx * bx + bz * bz) / kUnitsPerNm * kFeetPerNm / ((q0.y - q1.y) / kUnitsPerFoot);
    EXPECT_LT(brakedRatio, distanceFt / heightFt * 0.6);
}

TEST(AircraftFlight, OnlyTheRallyeCarriesAGun)
{
    AircraftFolder folder;
    TestAircraft rallye, cessna, sailplane;
    rallye.Load(folder.WriteSource("rallye"));
    cessna.Load(folder.WriteSource("cessna150"));
    sailplane.Load(folder.WriteSource("sailplane"));
    ASSERT_EQ(rallye.fm->m_Guns.GetSize(), 1);
    DWORD period = 0;
    INT range = 0;
    std::memcpy(&period, rallye.fm->m_Guns[0].bytes + 32, 4);
    std::memcpy(&range, rallye.fm->m_Guns[0].bytes + 40, 4);
    EXPECT_EQ(period, 100u);
    EXPECT_EQ(range, 1500);
    EXPECT_EQ(cessna.fm->m_Guns.GetSize(), 0) << "a trainer";
    EXPECT_EQ(sailplane.fm->m_Guns.GetSize(), 0);
}
