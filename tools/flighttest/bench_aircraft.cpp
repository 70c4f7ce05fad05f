/*
 * Flies one aircraft frame by frame on a virtual clock, with a flight host that answers from a few
 * file-level variables. The constructor installs that host and resets the variables, Load must
 * then succeed, and one of the Place calls sets the start before Frame is called repeatedly. Frame
 * writes the key table and ticks the flight model, which reads keys and runway height back through
 * the host and reports the stall cue to it. As those variables, the clock and the host are shared,
 * two benches must not be alive together.
 */
#include "tools/flighttest/bench_aircraft.h"

#include <cmath>
#include <cstring>

#include "core/datafile.h"
#include "flight/flight_host.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/rand.h"
#include "render/model.h"

namespace flighttest {

namespace {

// The action codes the bench presses, and the size of the key tables.
constexpr int kBrakesAction = 66;
constexpr int kKeyCount = 320;

WORD g_Keys[kKeyCount];
double g_Runway = 0.0;
bool g_StallCue = false;

const FlightHost& BenchHost()
{
    // Static because the flight model's side is given a pointer to it, which must outlive the
    // constructor's call.
    static FlightHost host = [] {
        FlightHost h = NullFlightHost();
        h.pressedKeys = [] { return g_Keys; };
        h.heldKeys = [] { return g_Keys; };
        h.terrainHeight = [](INT, INT) { return g_Runway; };
        h.soundMuted = []() -> BOOL { return 0; };
        h.setLoop = [](FlightLoop loop, BOOL on) {
            if (loop == FlightLoop::Stall)
                g_StallCue = on != 0;
        };
        return h;
    }();
    return host;
}

// Far below any manoeuvre flown in the air.
constexpr double kDeepRunway = -1.0e7;

}  // namespace

BenchAircraft::BenchAircraft()
{
    // Every manoeuvre starts alike: the same clock, the same noise of the
    // contact and turbulence terms.
    plat::UseVirtualClock(true);
    plat::srand(1);
    SetFlightHost(&BenchHost());
    ResetKeyDebounce();
    std::memset(g_Keys, 0, sizeof g_Keys);
    g_Runway = 0.0;
    g_StallCue = false;
    fm = std::make_unique<CFlightModel>(&owner);
}

// The order matters: the shadow model is read before the flight model is destroyed, and the host
// is removed last, so it is still installed during that destruction.
BenchAircraft::~BenchAircraft()
{
    // The flight model holds a reference to its shadow model that nothing
    // else gives back.
    if (fm->m_pShadowModel)
        ReleaseModel(fm->m_pShadowModel);
    fm.reset();
    if (owner.m_pModel)
        ReleaseModel(owner.m_pModel);
    owner.m_pModel = nullptr;
    SetFlightHost(nullptr);
}

bool BenchAircraft::Load(const std::string& name)
{
    const CWString path = g_ProgramFolder + u"aircraft\\" + CWString(name.c_str()) + u".air";
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(path, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    if (!fm->Load(CWString(name.c_str()), 0) || !fm->m_ModelName[0])
        return false;
    owner.m_pModel = GetModel(CWString(fm->m_ModelName));
    if (!owner.m_pModel)
        return false;
    fm->BuildContactPoints();
    fm->m_Body.Integrate(fm.get(), 0.0);
    return true;
}

void BenchAircraft::PlaceOnRunway()
{
    g_Runway = 0.0;
    CRigidBody& b = fm->m_Body;
    b.m_Position = CVector3(0.0, fm->m_ContactHeight, 0.0);
    b.m_Velocity = CVector3();
    b.m_AngularVelocity = CVector3();
    b.Integrate(fm.get(), 0.0);
    fm->m_OnGround = 1;
}

void BenchAircraft::PlaceInFlight(double kias)
{
    Launch(kias, 0.0, kDeepRunway);
}

void BenchAircraft::PlaceOnApproach(double kias, double feet)
{
    // The height is that of the body's origin, so the contact height is added: 50 feet puts it
    // 8000 units above its resting height.
    Launch(kias, fm->m_ContactHeight + feet * kUnitsPerFoot, 0.0);
}

void BenchAircraft::Launch(double kias, double height, double runway)
{
    g_Runway = runway;
    CRigidBody& b = fm->m_Body;
    b.m_Position = CVector3(0.0, height, 0.0);
    b.m_AngularVelocity = CVector3();
    b.Integrate(fm.get(), 0.0);
    // Indicated knots to the body's speed: 60 gives 50, laid along the nose, the first column of
    // the orientation.
    const double speed = kias / 1.2;
    b.m_Velocity = CVector3(b.m_Orientation.At(0, 0) * speed, b.m_Orientation.At(1, 0) * speed,
                            b.m_Orientation.At(2, 0) * speed);
    fm->m_Speed = speed;
    fm->m_OnGround = 0;
    // A first frame publishes the position and the ground under it.
    Frame(false);
    // Undoes the climb or sink of that first frame, so the manoeuvre starts at the height asked
    // for.
    b.m_Position.y = height;
}

void BenchAircraft::Frame(bool hands)
{
    std::memset(g_Keys, 0, sizeof g_Keys);
    if (brakes)
        g_Keys[kBrakesAction] = 1;
    fm->m_StylusHeld = hands ? 1 : 0;
    fm->Tick(nullptr, kFrameMs, 1);
    plat::AdvanceVirtualClock(static_cast<DWORD>(kFrameMs));
}

void BenchAircraft::HoldSeaLevel()
{
    CRigidBody& b = fm->m_Body;
    // The previous altitude moves with the body, so that the vertical speed
    // still reads the frame's climb or sink.
    b.m_PreviousAltitude -= b.GetAltitudeTenFeet();
    b.m_PreviousPosition.y -= b.m_Position.y;
    b.m_Position.y = 0.0;
}

double BenchAircraft::GroundSpeedRatio() const
{
    const CVector3& d = fm->m_Body.m_Displacement;
    const double nmPerFrame = std::sqrt(d.x * d.x + d.z * d.z) / kUnitsPerNm;
    // A displacement of 300 units in a frame is 1/3000 nautical mile, so 60 knots; at 50 KIAS the
    // ratio is 1.2. At 1 KIAS or less the result is 0, which avoids dividing by almost nothing.
    const double knots = nmPerFrame * kFramesPerSecond * 3600.0;
    return Kias() > 1.0 ? knots / Kias() : 0.0;
}

double BenchAircraft::DistanceFeet(double x, double z) const
{
    const double dx = fm->m_Body.m_Position.x - x, dz = fm->m_Body.m_Position.z - z;
    // Goes through nautical miles because 160 units to the foot holds for heights alone.
    return std::sqrt(dx * dx + dz * dz) / kUnitsPerNm * kFeetPerNm;
}

bool BenchAircraft::StallCue() const
{
    return g_StallCue;
}

double PeakLiftAngle(const CFlightModel& fm)
{
    const AirfoilTable* t = fm.m_pAirfoils[0];
    if (!t)
        return 0.0;
    int best = 0;
    const int n = t->count < AirfoilTable::MaxEntries ? t->count : AirfoilTable::MaxEntries;
    for (int k = 1; k < n; k++) {
        // The strict comparison keeps the first of equal peaks, the one at the lowest index.
        if (t->lift[k] > t->lift[best])
            best = k;
    }
    return t->angle[best];
}

}  // namespace flighttest
