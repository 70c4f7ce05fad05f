// The sailplane circling in the program, on the virtual clock, flown by the
// flight-test bench's pilot (40 degrees of bank on the ailerons, the ball in
// the middle on the rudder, 45 KIAS on the elevator): circling in the core of
// one of the New York scenery's thermals it climbs, in the ring of sinking
// air around the core it sinks faster than in still air, and away from every
// thermal it sinks at its circling sink rate. The lift reaches the glider
// only through the world's drawing of each frame, as in the running program.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "flight/flight_model.h"
#include "platform/rand.h"
#include "tests/shell/shell_fixture.h"
#include "tools/flighttest/bench_aircraft.h"
#include "tools/flighttest/pilot.h"
#include "world/clouds.h"
#include "world/world.h"

namespace {

using flighttest::kFramesPerSecond;
using flighttest::kUnitsPerFoot;

constexpr double kDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
// Put in flight at its best-glide speed; circled at its best-climb speed.
constexpr double kGlideKias = 52.0;
constexpr double kCirclingKias = 45.0;
constexpr double kBankDeg = 40.0;
constexpr double kStartFeet = 3000.0;
// The middle of the strengths a thermal is given (0 to about -131).
constexpr double kMiddleStrength = -65.5;

struct CircleCase {
    const char* name;
    bool inThermal;
    double offset;  // the circle's centre from the thermal's, in radii
    double lowFpm, highFpm;
};

void PrintTo(const CircleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThermalClimbTest : public MainWindowTest, public ::testing::WithParamInterface<CircleCase> {
protected:
    void SetUp() override
    {
        // The scenery's thermals are drawn from the run-time's generator
        // when the world is built.
        plat::srand(1);
        MainWindowTest::SetUp();
        world_ = window_->m_View.GetWorld();
        ASSERT_NE(world_, nullptr);
        world_->LoadUserAircraft(u"Sailplane", 0);
        fm_ = world_->m_pUserFlightModel;
        ASSERT_NE(fm_, nullptr);
        ASSERT_EQ(world_->m_bTowActive, 0);
    }

    // A terrain thermal of middling strength, the widest of them, so that
    // a circle fits into its ring of sinking air.
    CThermal* MiddlingThermal() const
    {
        CThermal* best = nullptr;
        for (int i = 0; i < world_->m_Thermals.GetSize(); i++) {
            CThermal* th = static_cast<CThermal*>(world_->m_Thermals[i]);
            if (!th->m_pOwner && std::fabs(th->m_fStrength - kMiddleStrength) <= 20.0 &&
                (!best || th->m_nRadius > best->m_nRadius))
                best = th;
        }
        return best;
    }

    // Whether (x, z) lies further than `margin` outside every thermal's
    // ring.
    bool ClearOfThermals(double x, double z, double margin) const
    {
        for (int i = 0; i < world_->m_Thermals.GetSize(); i++) {
            const CThermal* th = static_cast<const CThermal*>(world_->m_Thermals[i]);
            if (std::hypot(th->m_x - x, th->m_z - z) < th->m_nOuterRadius + margin)
                return false;
        }
        return true;
    }

    // Wings level where it stands, `feet` above the datum, the airspeed
    // along the nose.
    void PlaceInFlight(double feet, double kias)
    {
        CRigidBody& b = fm_->m_Body;
        b.m_Position.y = feet * kUnitsPerFoot;
        b.m_PreviousAltitude = b.GetAltitudeTenFeet();
        const double speed = kias / 1.2 / fm_->UpdateAirDensity();
        b.m_Velocity = CVector3(b.m_Orientation.At(0, 0) * speed, b.m_Orientation.At(1, 0) * speed,
                                b.m_Orientation.At(2, 0) * speed);
        b.m_AngularVelocity = CVector3();
        fm_->m_OnGround = 0;
        b.Integrate(fm_, 0.0);
    }

    // One 20 ms tick of the program with the pilot's hands on the controls.
    void Frame(flighttest::Pilot& pilot)
    {
        pilot.HoldAirspeed(kCirclingKias);
        pilot.HoldBall();
        fm_->m_StylusHeld = 1;
        plat::RunFor(20);
    }

    void Fly(flighttest::Pilot& pilot, int seconds)
    {
        for (int i = 0; i < seconds * kFramesPerSecond && !fm_->m_Crashed; i++)
            Frame(pilot);
    }

    // Flies one full turn and gives back the centre of the circle: the mean
    // of the positions along it.
    void FlyOneTurn(flighttest::Pilot& pilot, double& cx, double& cz)
    {
        const CVector3& p = fm_->m_Body.m_Position;
        double turned = 0.0, sx = 0.0, sz = 0.0, lastTrack = 0.0;
        double px = p.x, pz = p.z;
        int n = 0;
        while (std::fabs(turned) < kTwoPi && n < 120 * kFramesPerSecond && !fm_->m_Crashed) {
            Frame(pilot);
            const double track = std::atan2(p.z - pz, p.x - px);
            if (n > 0)
                turned += std::remainder(track - lastTrack, kTwoPi);
            lastTrack = track;
            px = p.x;
            pz = p.z;
            sx += p.x;
            sz += p.z;
            n++;
        }
        cx = sx / n;
        cz = sz / n;
    }

    // Moves the glider, as it flies, by (dx, dz) and back to `feet` above
    // the datum.
    void MoveBy(double dx, double dz, double feet)
    {
        CRigidBody& b = fm_->m_Body;
        const double dy = feet * kUnitsPerFoot - b.m_Position.y;
        b.m_Position += CVector3(dx, dy, dz);
        b.m_PreviousPosition += CVector3(dx, dy, dz);
        b.m_PreviousAltitude += dy / 1600.0;
    }

    CWorld* world_ = nullptr;
    CFlightModel* fm_ = nullptr;
};

TEST_P(ThermalClimbTest, CirclingGlider)
{
    const CircleCase c = GetParam();
    CThermal* th = MiddlingThermal();
    ASSERT_NE(th, nullptr) << "no thermal of middling strength in the scenery";
    RecordProperty("thermal_strength", static_cast<int>(th->m_fStrength));
    RecordProperty("thermal_radius_ft", static_cast<int>(th->m_nRadius / flighttest::kUnitsPerNm * flighttest::kFeetPerNm));

    // Rolled into the circle and settled in still air at the start airport,
    // a few miles from the nearest thermal.
    const CVector3& p = fm_->m_Body.m_Position;
    ASSERT_TRUE(ClearOfThermals(p.x, p.z, 500000.0));
    PlaceInFlight(kStartFeet, kGlideKias);
    flighttest::Pilot pilot(*fm_);
    pilot.SetBank(kBankDeg * kDegree);
    Fly(pilot, 30);
    double cx = 0.0, cz = 0.0;
    FlyOneTurn(pilot, cx, cz);
    ASSERT_EQ(fm_->m_Crashed, 0);

    // The same circle moved over the thermal, its centre `offset` radii
    // from the thermal's; or flown on where it is.
    if (c.inThermal)
        MoveBy(th->m_x + c.offset * th->m_nRadius - cx, th->m_z - cz, kStartFeet);
    Fly(pilot, 20);
    const double start = p.y;
    // The share of the frames flown in the core (within one radius of the
    // thermal's centre) and in its ring (out to one and a half).
    double kias = 0.0, bank = 0.0, core = 0.0, ring = 0.0;
    const int frames = 100 * kFramesPerSecond;
    for (int i = 0; i < frames; i++) {
        Frame(pilot);
        ASSERT_EQ(fm_->m_Crashed, 0) << i;
        kias += fm_->GetIndicatedAirspeed() / frames;
        bank += std::fabs(fm_->m_Body.m_Bank) / kDegree / frames;
        const double d = std::hypot(p.x - th->m_x, p.z - th->m_z);
        core += d < th->m_nRadius ? 1.0 / frames : 0.0;
        ring += d >= th->m_nRadius && d < th->m_nOuterRadius ? 1.0 / frames : 0.0;
    }
    const double fpm = (p.y - start) / kUnitsPerFoot * 60.0 / 100.0;
    RecordProperty("fpm", static_cast<int>(fpm));
    RecordProperty("kias", static_cast<int>(std::lround(kias)));
    RecordProperty("bank_deg", static_cast<int>(std::lround(bank)));
    RecordProperty("core_percent", static_cast<int>(std::lround(core * 100.0)));
    RecordProperty("ring_percent", static_cast<int>(std::lround(ring * 100.0)));
    EXPECT_GE(fpm, c.lowFpm);
    EXPECT_LE(fpm, c.highFpm);
    // Flown as meant: the speed and the bank held, the circle where it was
    // put (in the core, in the ring, far from the thermal).
    EXPECT_NEAR(kias, kCirclingKias, 3.0);
    EXPECT_NEAR(bank, kBankDeg, 3.0);
    if (c.inThermal && c.offset == 0.0) {
        EXPECT_GE(core, 0.95);
    } else if (c.inThermal) {
        EXPECT_GE(ring, 0.9);
    } else {
        EXPECT_EQ(core + ring, 0.0);
        EXPECT_TRUE(ClearOfThermals(p.x, p.z, 0.0));
    }
}

// Still air: some 300 ft/min down (the bench's least sink with the wings
// level is about 135 ft/min); the core lifts it several hundred feet a
// minute; the ring's sinking air, a fifth of the core's lift, doubles the
// sink.
INSTANTIATE_TEST_SUITE_P(Sailplane, ThermalClimbTest,
                         ::testing::Values(CircleCase{"AwayFromThermals", false, 0.0, -400.0, -220.0},
                                           CircleCase{"InTheCore", true, 0.0, 300.0, 900.0},
                                           CircleCase{"InTheSinkingRing", true, 1.25, -900.0, -480.0}),
                         [](const ::testing::TestParamInfo<CircleCase>& info) { return info.param.name; });

}  // namespace
