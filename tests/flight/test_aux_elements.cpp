// The elements an aircraft file adds to the default layout (sail, keel,
// water rudder, extra weight, hull drag, float, thruster) and the wind
// element the world sets: one small aircraft file per case, holding that
// element, and the force and moment the element gives in one step.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "flight/flight_host.h"
#include "flight/force_elements.h"
#include "platform/rand.h"
#include "tests/flight/flight_fixture.h"

namespace {

// Each row of a table describes one element and carries a function that checks it. The
// parameterised test writes an aircraft file from the row, loads it, places the body by hand and
// passes the loaded element to that function. The checks ask the model for the element's force and
// moment directly, so the aircraft never advances between calls and a check may alter throttle,
// rudder or speed in between. The sail row also shares a global with the wind callback that the
// fixture installs. The wind element is tested separately, by comparing velocities after a whole
// step with and without wind.
constexpr double kDt = 1.0 / 12.0;
constexpr float kMass = 1200.0f;

double Length(const CVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The wind layer the sail case flies in: from the aircraft's heading (east)
// at 20, from -1000 up to `g_LayerTop`.
INT g_LayerTop = 0;
// Only index 0 is a layer; for other indices it returns 0 and leaves the outputs untouched. The
// top is read at each call, so a check can move the layer's edge while it runs.
BOOL WindLayer(int k, INT& bottom, INT& top, double& heading, double& speed)
{
    if (k != 0)
        return 0;
    bottom = -1000;
    top = g_LayerTop;
    heading = 1.5707963;
    speed = 20.0;
    return 1;
}

// Borrows both the aircraft and its element, so it must not outlive the TestAircraft it was built
// from.
struct Flight {
    TestAircraft& a;
    CAuxiliaryElement* e;
    // The element's force and moment over one step of 1/12.
    void Force(CVector3& f, CVector3& m) const
    {
        // Cleared on every call, so a vector reused by a check carries nothing over from the call
        // before.
        f = CVector3();
        m = CVector3();
        a.fm->ElementForce(e, kDt, f, m);
    }
};

// The p values are the element's parameters and their meaning depends on the kind. The check runs
// last, once the aircraft has been placed with this height and velocity.
struct AuxCase {
    const char* name;
    int16_t kind;
    float position[3];
    float direction[3];
    float p[5];
    double height;    // above the ground, world units
    CVector3 velocity;
    std::function<void(Flight&)> check;
};

const AuxCase kCases[] = {
    {"keel, no slip: nothing", CAuxiliaryElement::Keel, {0, 0, 0}, {0, 0, 1}, {3, 0, 0, 0, 0}, 8000,
     CVector3(40, 0, 0),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         EXPECT_LT(Length(F), 1e-9);
     }},
    {"keel, slipping: pushes against the slip", CAuxiliaryElement::Keel, {0, 0, 0}, {0, 0, 1}, {3, 0, 0, 0, 0}, 8000,
     CVector3(40, 0, 8),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         // The slip is +8 along z, so the push must be negative there; the direction is purely z,
         // so nothing may appear along x.
         EXPECT_LT(F.z, 0.0);
         EXPECT_NEAR(F.x, 0.0, 1e-12);
     }},
    {"water rudder: follows the rudder", CAuxiliaryElement::WaterRudder, {-3, 0, 0}, {0, 0, 1}, {4, 0, 0, 0, 0}, 8000,
     CVector3(30, 0, 0),
     [](Flight& f) {
         CVector3 left, right, centred, M;
         f.a.fm->m_Rudder = 0.0;
         f.Force(centred, M);
         f.a.fm->m_Rudder = 0.2;
         f.Force(left, M);
         // M holds the moment of the left-rudder call here; the next Force call overwrites it.
         EXPECT_GT(Length(M), 0.0) << "behind the centre it turns the aircraft";
         f.a.fm->m_Rudder = -0.2;
         f.Force(right, M);
         EXPECT_LT(Length(centred), 1e-9);
         EXPECT_GT(Length(left), 0.0);
         EXPECT_NEAR(left.z, -right.z, 1e-6 * std::fabs(left.z));
     }},
    {"extra weight ahead: its share of the weight and a moment", CAuxiliaryElement::ExtraWeight, {2, 0, 0},
     {0, -1, 0}, {0, 0, 0, 0, 0}, 8000, CVector3(30, 0, 0),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         // With these numbers, 1200 / 12 / 1500 gives a downward change of about 0.0667.
         EXPECT_NEAR(F.y, -kMass * kDt / 1500.0, 1e-9);
         // A vertical force acting 2 ahead of the centre turns the aircraft about z; the sign is
         // left open.
         EXPECT_GT(std::fabs(M.z), 0.0);
     }},
    {"extra weight at the centre: no moment", CAuxiliaryElement::ExtraWeight, {0, 0, 0}, {0, -1, 0},
     {0, 0, 0, 0, 0}, 8000, CVector3(30, 0, 0),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         EXPECT_LT(F.y, 0.0);
         EXPECT_LT(Length(M), 1e-12);
     }},
    {"hull drag: against the motion, with the square of the speed", CAuxiliaryElement::HullDrag, {0, 0, 0},
     {0, 0, 0}, {2, 0, 0, 0, 0}, 8000, CVector3(20, 0, 0),
     [](Flight& f) {
         CVector3 slow, fast, M;
         f.Force(slow, M);
         // Velocity and speed are stored separately, so both have to change together. Going from
         // 20 to 40 doubles the speed and must give four times the drag.
         f.a.fm->m_Body.m_Velocity = CVector3(40, 0, 0);
         f.a.fm->m_Speed = 40.0;
         f.Force(fast, M);
         EXPECT_LT(slow.x, 0.0);
         EXPECT_NEAR(fast.x / slow.x, 4.0, 1e-9);
         f.a.fm->m_Body.m_Velocity = CVector3();
         f.a.fm->m_Speed = 0.0;
         f.Force(slow, M);
         EXPECT_EQ(Length(slow), 0.0);
     }},
    {"float at 400 units: nothing", CAuxiliaryElement::Float, {0, 0, 0}, {0, 1, 0}, {50, 0, 0, 0, 0}, 400,
     CVector3(),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         // Exact equality: at this height even the noise must be absent.
         EXPECT_EQ(Length(F), 0.0);
     }},
    {"float at 397 units: only the noise", CAuxiliaryElement::Float, {0, 0, 0}, {0, 1, 0}, {50, 0, 0, 0, 0}, 397,
     CVector3(),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         // The bound comes to about 0.0019 for this mass and step.
         EXPECT_LE(std::fabs(F.y), 16384 * 0.0016666666666666668 * kDt / kMass + 1e-12);
     }},
    {"float at 396 units, level: pushes up with its strength", CAuxiliaryElement::Float, {0, 0, 0}, {0, 1, 0},
     {50, 0, 0, 0, 0}, 396, CVector3(),
     [](Flight& f) {
         CVector3 F, M;
         f.Force(F, M);
         // The push is 50 / 12 / 1200, about 0.0035, and the noise allowance about 0.0019, so even
         // the lowest accepted value still points up.
         EXPECT_NEAR(F.y, 50 * kDt / kMass, 16384 * 0.0016666666666666668 * kDt / kMass + 1e-12);
     }},
    {"thruster at 20% throttle: nothing; above it ahead, below it astern", CAuxiliaryElement::Thruster, {-1, 0, 0},
     {1, 0, 0}, {0.5f, 0, 0, 0, 0}, 8000, CVector3(10, 0, 0),
     [](Flight& f) {
         CVector3 idle, ahead, astern, M;
         f.a.fm->m_CommandedThrottle[0] = 20.0;
         f.Force(idle, M);
         f.a.fm->m_CommandedThrottle[0] = 100.0;
         f.Force(ahead, M);
         f.a.fm->m_CommandedThrottle[0] = 0.0;
         f.Force(astern, M);
         EXPECT_EQ(Length(idle), 0.0);
         EXPECT_GT(ahead.x, 0.0);
         EXPECT_LT(astern.x, 0.0);
         // Full throttle lies 80 above the neutral 20 and closed throttle 20 below it, hence a
         // ratio of 80 / -20 = -4.
         EXPECT_NEAR(ahead.x / astern.x, -4.0, 1e-9);
     }},
    {"thruster by the trim: the elevator neutral drives it", CAuxiliaryElement::Thruster, {-1, 0, 0}, {1, 0, 0},
     {0.5f, 1, 0, 0, 0}, 8000, CVector3(10, 0, 0),
     [](Flight& f) {
         CVector3 F, M;
         // Full throttle would push ahead if it still counted. The second parameter, 1 here and 0
         // in the row before, hands control to the trim, so the expected force is astern.
         f.a.fm->m_CommandedThrottle[0] = 100.0;
         f.a.fm->m_ElevatorNeutral = -4.0;
         f.Force(F, M);
         EXPECT_NEAR(F.x, 0.5 * -4.0 * kDt / kMass, 1e-12);
     }},
    {"sail: pulls in its layer and keeps its force outside it", CAuxiliaryElement::Sail, {0, 1, 0}, {0, 0, 1},
     {30, 0, 0, 0, 0}, 8000, CVector3(5, 0, 0),
     [](Flight& f) {
         CVector3 in, out, M;
         f.a.fm->m_CommandedThrottle[0] = 100.0;  // the sheet let out
         g_LayerTop = 100000;
         // The element keeps state between calls, so it is run repeatedly inside the layer; only
         // the force of the last call is kept for the comparison.
         for (int i = 0; i < 50; i++)
             f.Force(in, M);
         EXPECT_GT(Length(in), 0.0);
         // The layer now spans -1000 to 0 while the aircraft stays at 8000. The force must equal
         // the last one inside the layer instead of dropping to zero.
         g_LayerTop = 0;  // the aircraft above the layer
         f.Force(out, M);
         EXPECT_NEAR(out.x, in.x, 1e-12);
         EXPECT_NEAR(out.z, in.z, 1e-12);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AuxCase. Failures then show the row's description.
void PrintTo(const AuxCase& c, std::ostream* out)
{
    *out << c.name;
}

class AuxElements : public testing::TestWithParam<AuxCase> {
protected:
    void SetUp() override
    {
        // A fixed seed makes the noise in the float rows repeat from run to run.
        plat::srand(1);
        host_ = NullFlightHost();
        host_.windLayer = WindLayer;
        SetFlightHost(&host_);
    }
    // The host is a member of the fixture, so it is withdrawn before the fixture is destroyed.
    void TearDown() override { SetFlightHost(nullptr); }
    FlightHost host_;
};

// A small aircraft: a mass, a trim and the one element.
AirImage ElementAircraft(const AuxCase& c)
{
    AirImage image;
    image.SetF32(air::Mass, kMass);
    image.SetF32(air::Inertia, 5000.0f);
    image.SetF32(air::BaseDrag, 0.02f);
    image.SetF32(air::VerticalDrag, 0.3f);
    image.SetF32(air::LateralDrag, 1.0f);
    image.SetF32(air::ElevatorNeutral, -2.0f);
    image.SetF32(air::RudderRange, 0.3f);
    AirAuxElement e;
    e.kind = c.kind;
    for (int i = 0; i < 3; i++) {
        e.position[i] = c.position[i];
        e.direction[i] = c.direction[i];
    }
    for (int i = 0; i < 5; i++)
        e.p[i] = c.p[i];
    image.aux.push_back(e);
    return image;
}

TEST_P(AuxElements, GiveTheirForce)
{
    const AuxCase& c = GetParam();
    AircraftFolder folder;
    folder.Write("element", ElementAircraft(c));
    TestAircraft a;
    a.Load("element");
    // Fatal, because the code below takes element 0 and casts it without a check.
    ASSERT_EQ(a.fm->m_AuxElements.GetSize(), 1);
    CRigidBody& b = a.fm->m_Body;
    b.m_Position = CVector3(0.0, c.height, 0.0);
    b.m_AngularVelocity = CVector3();
    // Integrating over zero time moves nothing, but publishes the newly set position to the owner.
    b.Integrate(a.fm.get(), 0.0);
    b.m_Velocity = c.velocity;
    // No step runs before the check, so the stored speed has to be set by hand to match the
    // velocity.
    a.fm->m_Speed = Length(c.velocity);
    Flight f{a, static_cast<CAuxiliaryElement*>(a.fm->m_AuxElements[0])};
    c.check(f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AuxElements, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AuxCase>& info) {
                             // The descriptions contain spaces and punctuation, which GoogleTest
                             // does not accept in test names, so the index is used. Inserting a
                             // row therefore renames the ones after it.
                             return "case" + std::to_string(info.index);
                         });

TEST(WindElement, PushesAlongTheWindOnlyWhileItBlows)
{
    AircraftFolder folder;
    // The file needs one element, so this is a weight at the centre. It is the same in both runs
    // and cancels out of the difference; its empty check is never called.
    AuxCase none{"", CAuxiliaryElement::ExtraWeight, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0}, 0, CVector3(), {}};
    folder.Write("element", ElementAircraft(none));
    CVector3 still, blown;
    // Each run loads a fresh aircraft and differs only in wind speed, so the difference in
    // velocity after one step is the wind's push alone.
    for (int blow = 0; blow < 2; blow++) {
        TestAircraft a;
        a.Load("element");
        a.PlaceInFlight(8000.0, 30.0);
        // From the east (direction record: cos, sin of the heading it comes
        // from): the push is toward the west, along -x.
        a.fm->m_WindElement.m_Direction = CVector3(0.0, 1.0, 0.0);
        a.fm->m_WindSpeed = blow ? 10.0 : 0.0;
        a.fm->Step();
        (blow ? blown : still) = a.fm->m_Body.m_Velocity;
    }
    EXPECT_LT(blown.x - still.x, 0.0);
    EXPECT_NEAR(blown.z - still.z, 0.0, 1e-12);
    EXPECT_NEAR(blown.y - still.y, 0.0, 1e-12);
}

}  // namespace
