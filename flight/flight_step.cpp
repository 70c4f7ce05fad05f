// The flight model's frame: keys or autopilot, engines, one force evaluation
// at the fixed step of 1/12, integration over the frame time, and the sound
// cues. Only the integration and the control, spool, gear and flap motions
// use the frame time.
#include <cmath>

#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "platform/clock.h"

namespace {

constexpr double kStep = 0.08333333333333333;

// One time stamp for the gun sound of every flight model.
DWORD g_LastFireSound = 0;

bool Finite(const CVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CFlightModel::Tick(CFlightView* view, double dt, INT user)
{
    if (m_Crashed)
        return;
    if (dt >= 200.0)
        dt = 200.0;
    bool fly = true;
    if (user) {
        HandleKeys(view, dt * 0.017857142857142856);
        fly = m_AutopilotEngaged != 0;
    } else {
        m_AutopilotEngaged = 1;
    }
    if (fly) {
        if (!m_AutoPilot.Fly(this, dt))
            return;
        GetFlightHost().panelChanged();
    }
    const DWORD now = GetTickCount();
    if (now - m_HandoffTick > 4000)
        m_HandoffPending = 0;
    if (m_DelayedStartTick != 0 && m_DelayedStartTick < GetTickCount()) {
        m_DelayedStartTick = 0;
        StartEngines(m_DelayedStartPercent);
        m_DelayedStartPercent = 0;
    }
    m_AileronRatio = m_AileronRange != 0.0 ? m_Aileron / m_AileronRange : 0.0;
    m_RudderRatio = m_RudderRange != 0.0 ? m_Rudder / m_RudderRange : 0.0;
    m_ElevatorRatio = m_ElevatorRange != 0.0 ? (m_Elevator - m_ElevatorNeutral) / m_ElevatorRange : 0.0;
    SpoolEngines(dt);
    m_FrameTime = dt;
    if (!m_SkipStep)
        Step();
    m_SkipStep = 0;
    // The turn rate is the heading change over this integration, also on a
    // frame whose step is skipped (the first after loading) and for the
    // simple model, which never simulates.
    m_PreviousHeading = GetHeading();
    m_Body.Integrate(this, dt);

    const BOOL source = IsSoundSource();
    if (source) {
        // The mixer limits the rate; an engine whose maximum RPM equals its
        // idle RPM plays its sample at the sample's own speed, 256.
        INT rate = 400;
        if (m_AirframeKind == 0) {
            const double span = m_MaxRpm - m_IdleRpm;
            rate = span != 0.0 ? SaturateToInt(GetEngineRpm() * 300.0 / span + 128.0) : 256;
        }
        GetFlightHost().setLoopRate(FlightLoop::Engine, rate);
        if (GetEngineRpm() == 0.0)
            GetFlightHost().setLoop(FlightLoop::Engine, 0);
    }
    if (m_GunsFiring) {
        GetFlightHost().fireGuns(this);
        if (source && GetTickCount() - g_LastFireSound > 100) {
            GetFlightHost().playCue(FlightCue::Fire);
            g_LastFireSound = GetTickCount();
        }
    }
    if (CAtcStation* station = GetComStation())
        GetFlightHost().userHandoff(station, this);
    if (source)
        GetFlightHost().setLoopRate(FlightLoop::Vario, SaturateToInt(GetVerticalSpeed() * 1.5 + 128.0));
    UpdateGear();
    if (m_FlapLiftFactor != 0.0 || m_FlapDrag != 0.0) {
        const double d = m_FlapTarget - m_Flaps;
        double s = 0.0;
        if (d > 0.0) {
            s = d < 0.02 * dt ? d : 0.02 * dt;
            m_Flaps += s;
            if (source)
                GetFlightHost().setLoop(FlightLoop::Flaps, 1);
        } else if (d < 0.0) {
            s = d > -0.02 * dt ? d : -0.02 * dt;
            m_Flaps += s;
            if (source)
                GetFlightHost().setLoop(FlightLoop::Flaps, 1);
        }
        if (std::fabs(s) < 0.001 && source)
            GetFlightHost().setLoop(FlightLoop::Flaps, 0);
    }
}

void CFlightModel::Step()
{
    CVector3& F = m_Body.m_ForceSum;
    CVector3& M = m_Body.m_MomentSum;
    F = CVector3();
    M = CVector3();
    const CVector3& v = m_Body.m_Velocity;
    m_Speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    UpdateAirDensity();
    for (int i = 0; i < m_AuxElements.GetSize(); i++)
        ElementForce(m_AuxElements[i], kStep, F, M);
    if (m_SimpleModel) {
        CVector3 t;
        m_Body.m_Velocity += F.Scaled(t, 5.833333333333333);
        CVector3 damped;
        m_Body.m_AngularVelocity.Scaled(damped, 1.0 - m_AirDensityFactor * 0.09259259259259259);
        damped += M.Scaled(t, 0.8333333333333333);
        if (Finite(damped))
            m_Body.m_AngularVelocity = damped;
        return;
    }
    Simulate(kStep, F, M);
}

void CFlightModel::Simulate(double dt, CVector3& F, CVector3& M)
{
    m_PreviousHeading = GetHeading();
    double P = 1.0;
    const double m = GetCurrentMass();
    const double kF = dt / m;
    const double kM = dt / m_MomentOfInertia;
    const double density = m_AirDensityFactor;

    // 2. Elevator within its range about the trim.
    if (m_Elevator < m_ElevatorNeutral - m_ElevatorRange)
        m_Elevator = m_ElevatorNeutral - m_ElevatorRange;
    if (m_Elevator > m_ElevatorNeutral + m_ElevatorRange)
        m_Elevator = m_ElevatorNeutral + m_ElevatorRange;
    // 3. Ground test.
    const INT onGround = m_Body.m_Position.y <= GetContactHeight() ? 1 : 0;
    const INT wasOnGround = m_OnGround;
    m_OnGround = onGround;
    // 4. Airflow.
    m_Body.m_Velocity.Normalized(m_AirflowDirection);
    CVector3 w;
    m_Body.m_Transposed.Transform(w, m_AirflowDirection);
    // 5. Weight shift.
    double f = 1.0;
    if (m_LaunchMode != 0) {
        if (m_pWeight)
            m_pWeight->m_Position.z = m_Aileron * -0.025;
        f = 0.0;
    }
    // 6. Shot down: full deflection.
    if (m_ShotDown) {
        m_Aileron = m_AileronRange;
        m_Elevator = m_ElevatorRange;
        m_Rudder = m_RudderRange;
    }
    // 7. Weight sets the sums.
    if (m_pWeight) {
        UpdateElementPosition(*m_pWeight);
        m_pWeight->m_WorldDirection.Scaled(F, m * dt / 1500.0);
        CVector3 arm;
        m_pWeight->m_WorldDirection.Cross(arm, m_pWeight->m_WorldPosition);
        arm.Scaled(M, kM * m);
    }
    // 8. Tow hook.
    HookForce(kF, kM, F, M);
    // 9. Rotors.
    if (m_AirframeKind != 0)
        P = RotorThrust(kF, kM, F, M);
    // 10. Wings.
    if (m_pRightWing)
        ApplyWingForce(*m_pRightWing, m_pAirfoils[0], m_pAirfoils[2], F, M, 1.0, dt,
                       m_Aileron * density * f * P, m_RightWingAngle, m_RightWingLift);
    if (m_pLeftWing)
        ApplyWingForce(*m_pLeftWing, m_pAirfoils[1], m_pAirfoils[3], F, M, -1.0, dt,
                       m_Aileron * density * (-f) * P, m_LeftWingAngle, m_LeftWingLift);
    // 11. Stall warning.
    m_StallWarning = (!onGround && m_RightWingAngle > m_StallAngle && m_Speed > 2.0) ? 1 : 0;
    if (IsSoundSource())
        GetFlightHost().setLoop(FlightLoop::Stall, m_StallWarning);
    m_MeanWingAngle = (m_LeftWingAngle + m_RightWingAngle) / 2.0;
    // 12. Engines.
    INT vectoring = 0;
    if (m_AirframeKind == 0 && m_nEngines > 0)
        vectoring = EngineThrust(dt, kF, kM, F, M);
    // 13. Tail, wind, fin.
    if (m_pTail) {
        UpdateElementFrame(*m_pTail);
        double V;
        CVector3 u;
        const double a = GetLocalAirflow(*m_pTail, V, u);
        const bool stalled = std::fabs(a) > 0.35;
        double q = V != 0.0 ? 30.0 / V : 2.0;
        if (!(q >= 0.8))
            q = 0.8;
        if (q > 2.0)
            q = 2.0;
        const double e = stalled ? 0.0 : q * m_Elevator;
        double tail = (e * P + m_TailLiftSlope * a) * V * density;
        if (stalled)
            tail *= vectoring ? 0.02 : 0.3;
        m_TailForce = tail;
        ApplyAlong(*m_pTail, tail, kF, kM, F, M);
    }
    if (m_WindSpeed != 0.0) {
        // The world hands over the layer's direction record (cos, sin of the
        // heading the wind comes from); the wind pushes horizontally toward
        // the opposite heading, north being +z and east +x.
        CForceElement wind(m_WindElement.m_Position, CVector3());
        UpdateElementPosition(wind);
        wind.m_WorldDirection = CVector3(-m_WindElement.m_Direction.y, 0.0, -m_WindElement.m_Direction.x);
        m_WindElement.m_WorldPosition = wind.m_WorldPosition;
        ApplyAlong(wind, m_WindSpeed, kF, kM, F, M);
    }
    if (m_pFin) {
        UpdateElementFrame(*m_pFin);
        const CVector3& d = m_pFin->m_WorldDirection;
        const CVector3& a = m_AirflowDirection;
        const double theta = SafeAcos(d.x * a.x + d.y * a.y + d.z * a.z);
        if (theta > -12.5663708 && theta < 12.5663708) {
            const double b = theta - kRightAngle;
            double k;
            if (m_AirframeKind == 0)
                k = (m_Rudder * f * density + b) * m_Speed * m_FinSlope;
            else
                k = (m_Rudder * f * density * 20.0 + m_Speed * b) * m_FinSlope;
            k *= density;
            ApplyAlong(*m_pFin, k, kF, kM, F, M);
        }
    }
    // 14. Drag and ground friction.
    double Cd = m_FlapDrag * (m_Flaps > 0.0 ? m_Flaps : 0.0) + m_BaseDrag + m_AirbrakeDrag * m_Airbrake;
    if (m_GearDownCommand == 0)
        Cd += m_GearUpDrag;
    Cd = std::fabs(Cd);
    m_DragFactor = (w.x * Cd + std::fabs(w.y * m_VerticalDrag) + std::fabs(w.z * m_LateralDrag)) * (-m_Speed) *
                   density * kF * 0.2;
    GroundFriction(kF, F);
    CVector3 t;
    F += m_Body.m_Velocity.Scaled(t, m_DragFactor);
    // 15. Contacts.
    ContactForces(kF, kM, F, M);
    // 16. Guard: a step whose sums are out of range changes nothing.
    if (std::fabs(F.x + F.y + F.z) > 1e20 || !Finite(F) || !Finite(M)) {
        m_OnGround = wasOnGround;
        return;
    }
    // 17, 18. Velocity.
    m_Body.m_Velocity += F.Scaled(t, dt * 70.0);
    m_Body.m_Transposed.Transform(m_BodyVelocity, m_Body.m_Velocity);
    m_SideVelocity = m_BodyVelocity.z;
    const bool resting = onGround && !IsGearDown();
    // 19. On the belly, skids or fixed wheels.
    if (resting)
        RestOnGround(kF, kM, wasOnGround, F, M);
    // 20. Angular velocity.
    CVector3 omega;
    m_Body.m_AngularVelocity.Scaled(omega, 1.0 - dt * 1.1111111111111112 * density);
    omega += M.Scaled(t, dt * 10.0);
    if (Finite(omega))
        m_Body.m_AngularVelocity = omega;
    // 21. Ground attitude limits.
    if (resting)
        GroundAttitudeLimits();
    m_OnGround = onGround;
    // 22. Mean throttle.
    double sum = 0.0;
    const int engines = m_nEngines < MaxEngines ? m_nEngines : MaxEngines;
    for (int i = 0; i < engines; i++)
        sum += m_Throttle[i];
    m_MeanThrottle = sum > 0.0 && engines > 0 ? sum / engines : 0.0;
    m_PreviousRpm = GetEngineRpm();
}
