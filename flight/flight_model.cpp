// Construction, teardown, queries and commands of the flight model.
#include "flight/flight_model.h"

#include <cmath>
#include <cstring>

#include "flight/engines.h"
#include "flight/flight_host.h"
#include "flight/flight_numbers.h"
#include "platform/clock.h"
#include "render/placement.h"

// Sets up a model with usable defaults before any description is loaded. The owner may be null, in
// which case GetHeading works from the body's own matrix.
CFlightModel::CFlightModel(CPlacement* owner)
{
    m_Body.m_pOwner = owner;
    static const WCHAR* const kSoundNames[SoundNameCount] = {
        u"ENGINE", u"STALL", u"FLAPS", u"CRASH", u"TOUCH", u"GEAR", u"HIT", u"FIRE"};
    for (int i = 0; i < SoundNameCount; i++)
        m_SoundNames[i] = kSoundNames[i];
    m_TowPlaneName = u"RALLYE";
    m_Body.m_Position = CVector3(-28000.0, 600.0, 0.0);
    m_Body.m_Orientation.At(2, 2) = -1.0;
    m_Body.m_Orientation.Transposed(m_Body.m_Transposed);
    BuildDefaultElements();
    m_Body.Integrate(this, 0.0);
    m_Body.m_Orientation.Transposed(m_Body.m_Transposed);
    SelectAutopilotParameters(0);
}

CFlightModel::~CFlightModel()
{
    FreeElements();
}

// Runs both at the start of Load and in the destructor, so freed pointers are set to null and the
// lists emptied; a second call then finds nothing to delete. The shadow model and the guns are
// left alone.
void CFlightModel::FreeElements()
{
    // Load allocates the four tables together, so the first one stands for all.
    if (m_pAirfoils[0]) {
        for (AirfoilTable*& table : m_pAirfoils) {
            delete table;
            table = nullptr;
        }
    }
    for (EngineTable*& table : m_pEngineTables) {
        delete table;
        table = nullptr;
    }
    CForceElement** owned[] = {&m_pTail, &m_pTailReaction, &m_pRudderReaction, &m_pWeight, &m_pRightWing,
                               &m_pLeftWing, &m_pAileronReaction, &m_pRotors[0], &m_pRotors[1], &m_pRotors[2],
                               &m_pRotors[3], &m_pTowHook, &m_pFin, &m_pEngines[0], &m_pEngines[1],
                               &m_pEngines[2], &m_pEngines[3]};
    for (CForceElement** slot : owned) {
        delete *slot;
        *slot = nullptr;
    }
    for (int i = 0; i < m_ContactPoints.GetSize(); i++)
        delete m_ContactPoints[i];
    m_ContactPoints.RemoveAll();
    // The list stores base pointers; the cast deletes each element as the type Load created.
    for (int i = 0; i < m_AuxElements.GetSize(); i++)
        delete static_cast<CAuxiliaryElement*>(m_AuxElements[i]);
    m_AuxElements.RemoveAll();
    for (CAutopilotProgram& program : m_AutopilotPrograms)
        program.RemoveAll();
}

double CFlightModel::GetHeading() const
{
    const CPlacement* owner = m_Body.m_pOwner;
    if (!owner)
        return kRightAngle - std::atan2(m_Body.m_Orientation.At(2, 0), m_Body.m_Orientation.At(0, 0));
    // The quarter turn changes an angle counted from x into one counted from z: an axis along z
    // gives 0, one along x gives 1.5708. Results run from about -1.57 to 4.71, so they can be
    // negative.
    return kRightAngle - std::atan2(static_cast<double>(owner->m_XAxis.z), static_cast<double>(owner->m_XAxis.x));
}

double CFlightModel::GetTurnRate() const
{
    // A body that has not moved since its last placement has no rate; the
    // heading difference is taken the short way round.
    if (m_Body.m_Dt == 0.0)
        return 0.0;
    // With 4.7 now and -1.5 before, d is 6.2 and wraps to about -0.083. Over a Dt of 20 the result
    // is about 208, so a falling heading gives a positive rate.
    double d = GetHeading() - m_PreviousHeading;
    while (d > kHalfTurn)
        d -= 2.0 * kHalfTurn;
    while (d < -kHalfTurn)
        d += 2.0 * kHalfTurn;
    return d / m_Body.m_Dt * -50000.0;
}

double CFlightModel::GetVerticalSpeed() const
{
    if (m_Body.m_Dt == 0.0)
        return 0.0;
    return (m_Body.GetAltitudeTenFeet() - m_Body.m_PreviousAltitude) * (15000.0 / m_Body.m_Dt);
}

CAtcStation* CFlightModel::GetComStation() const
{
    return GetFlightHost().findStation(static_cast<float>(m_ComFrequency));
}

// Here m_EmptyMass acts as the mass with full tanks, and m_FuelShare is the percentage of it that
// is fuel. With 1000, a share of 20 and 25 left of 50, the result is 1000 - 100 = 900. A capacity
// of zero skips the division.
double CFlightModel::GetCurrentMass() const
{
    const double m = m_EmptyMass;
    if (m_FuelCapacity > 0.0)
        return m - m * (m_FuelShare * (m_FuelCapacity - m_Fuel) / m_FuelCapacity) * 0.01;
    return m;
}

INT CFlightModel::AnyEngineRunning() const
{
    for (int i = 0; i < m_nEngines && i < MaxEngines; i++) {
        if (!m_EngineStopped[i])
            return 1;
    }
    return 0;
}

INT CFlightModel::IsSoundSource() const
{
    if (GetFlightHost().soundMuted())
        return 0;
    return m_Body.m_pOwner && m_Body.m_pOwner->IsUserAircraft() ? 1 : 0;
}

double CFlightModel::GetTimeCompression() const
{
    return GetFlightHost().timeCompression();
}

INT CFlightModel::GetSecondName(CWString& out) const
{
    if (m_SecondName.IsEmpty())
        return 0;
    out = m_SecondName;
    return 1;
}

double CFlightModel::GetTotalEnergy() const
{
    const double m = GetCurrentMass();
    const double v = m_Body.m_VelocityScale * m_Speed;
    return m * (v * v) + m_Body.m_Position.y * m;
}

void CFlightModel::SelectAutopilotParameters(int n)
{
    if (n < 0 || n > 2)
        return;
    m_AutoPilot.SetParameters(m_AutopilotSets[n]);
}

void CFlightModel::SetAutopilot(INT enable, double heading, double altitude)
{
    m_SelectedHeading = heading;
    m_AutoPilot.m_TargetAltitude = altitude;
    m_AutoPilot.m_TargetHeading = heading;
    m_AutopilotEngaged = enable;
    m_AutoPilot.m_HeadingHold = enable;
    m_AutoPilot.m_AltitudeHold = enable;
}

void CFlightModel::SetThrottle(INT percent, INT engine)
{
    // A start tick of 0 means that none is pending, so repeated calls do not push the start, four
    // seconds ahead, further back. The velocity change and the rope release happen on each call
    // that passes this test.
    if (percent > 90 && !AnyEngineRunning() && m_nAircraftType == 2) {
        if (m_DelayedStartTick == 0) {
            m_DelayedStartTick = GetTickCount() + 4000;
            m_DelayedStartPercent = 100;
        }
        m_Body.m_Velocity.y -= 2.0;
        GetFlightHost().releaseTowRope();
    }
    // An index of -1 addresses all engines; any other index outside the slots is ignored.
    if (engine != -1) {
        if (engine >= 0 && engine < MaxEngines)
            m_CommandedThrottle[engine] = percent;
        return;
    }
    for (int i = 0; i < m_nEngines && i < MaxEngines; i++)
        m_CommandedThrottle[i] = percent;
}

void CFlightModel::StartEngines(INT percent)
{
    if (percent != 100)
        return;
    for (int i = 0; i < MaxEngines; i++) {
        m_EngineStopped[i] = 0;
        m_CommandedThrottle[i] = 100.0;
    }
}

void CFlightModel::SetHandoffPending()
{
    m_HandoffPending = 1;
    m_HandoffTick = GetTickCount();
}

void CFlightModel::SetComFrequency(double mhz)
{
    m_HandoffPending = 0;
    // Rounds to the nearest hundredth: 118.024 becomes 11802.9, then 11802, then 118.02.
    m_ComFrequency = std::floor(mhz * 100.0 + 0.5) * 0.01;
}

void CFlightModel::Crash(double impact)
{
    // Only the first crash counts until Load clears m_Crashed, so the cue, the wreck and the crash
    // time are not repeated.
    if (m_Crashed)
        return;
    if (IsSoundSource())
        GetFlightHost().playCue(FlightCue::Crash);
    // The aircraft object spreads its wreck by the impact value.
    if (m_Body.m_pOwner)
        m_Body.m_pOwner->Crash(impact);
    m_Crashed = 1;
    m_CrashTick = GetTickCount();
}
