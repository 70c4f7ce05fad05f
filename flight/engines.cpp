// Engines and fuel: performance tables, fuel burn, RPM, spool-up, the thrust
// of propellers and jets with thrust vectoring and reaction controls, and the
// rotor thrust of rotor craft.
#include "flight/engines.h"

#include <cmath>

#include "flight/flight_model.h"
#include "flight/flight_numbers.h"

namespace {

// Interpolates one row over the altitude segments that contain h; the last
// matching segment wins. A segment of zero width matches only its own
// altitude and gives its first value.
bool LookUpRow(const EngineTable* t, const float* row, double h, double& value)
{
    const int count = t->count < EngineTable::MaxEntries ? t->count : EngineTable::MaxEntries;
    bool found = false;
    for (int k = 0; k + 1 < count; k++) {
        if (t->altitude[k] <= h && h <= t->altitude[k + 1]) {
            const float dx = t->altitude[k + 1] - t->altitude[k];
            // A zero-width segment is passed over, which also avoids dividing by 0. A repeated
            // altitude thus makes a step: altitudes 0, 100, 100, 200 with values 1.0, 0.8, 0.5,
            // 0.4 give 0.8 and then 0.5 at h = 100, and 0.5 is returned.
            if (dx == 0.0f)
                continue;
            const float dy = row[k + 1] - row[k];
            value = row[k] + dy * (h - t->altitude[k]) / dx;
            found = true;
        }
    }
    return found;
}

bool AboveTable(const EngineTable* t, double h)
{
    const int count = t->count < EngineTable::MaxEntries ? t->count : EngineTable::MaxEntries;
    // Reads the last entry, so callers must first rule out a count of 0 or less.
    return h > t->altitude[count - 1];
}

} // namespace

// Without a table, or below its first altitude, the engine has full power, 1.0; above the last
// altitude it has none.
double EngineTablePower(const EngineTable* table, double h)
{
    if (!table || table->count <= 0)
        return 1.0;
    if (AboveTable(table, h))
        return 0.0;
    double value = 1.0;
    if (!LookUpRow(table, table->power, h, value))
        return 1.0;
    return value;
}

double EngineTableFuelFlow(const EngineTable* table, double h)
{
    if (!table || table->count <= 0)
        return 0.0;
    if (AboveTable(table, h))
        return 0.0;
    double value = 0.0;
    if (!LookUpRow(table, table->fuelFlow, h, value))
        return 0.0;
    return value;
}

double CFlightModel::GetEnginePower(int engine) const
{
    if (engine < 0 || engine >= MaxEngines)
        return 1.0;
    return EngineTablePower(m_pEngineTables[engine], m_Body.GetAltitudeTenFeet());
}

// Returns 0 only when a fuelled aircraft has already run dry; a capacity of 0 means fuel is not
// counted. EngineThrust calls it once for each engine, and each call burns at the mean throttle.
// The step that empties the tank still returns 1, so thrust ends on the next call.
INT CFlightModel::BurnFuel(const EngineTable* table, double dt)
{
    if (m_FuelCapacity <= 0.0)
        return 1;
    if (m_Fuel <= 0.0)
        return 0;
    if (!table || table->count <= 0)
        return 1;
    const double flow = EngineTableFuelFlow(table, m_Body.GetAltitudeTenFeet());
    m_Fuel -= m_MeanThrottle * flow * dt * 1.9444444444444444e-6;
    // The tank empties; it never holds less than nothing.
    if (m_Fuel < 0.0)
        m_Fuel = 0.0;
    return 1;
}

double CFlightModel::GetEngineRpm()
{
    if (m_FuelCapacity > 0.0 && m_Fuel <= 0.0) {
        // Running dry marks every engine as stopped, so this has an effect beyond its result:
        // SpoolEngines then holds their throttles at 0.
        for (INT& stopped : m_EngineStopped)
            stopped = 1;
        return 0.0;
    }
    double rpm = m_IdleRpm + (m_MaxRpm - m_IdleRpm) * m_MeanThrottle * 0.01 + m_Speed * m_WindmillFactor * 0.03333333333333333;
    // Takes back part of the change since the previous RPM so the needle lags. With m_Dt = 0.04, a
    // target of 1600 and a previous 1000 give 1600 - 300 = 1300. The test avoids a division by 0.
    if (m_Body.m_Dt != 0.0)
        rpm = rpm - (rpm - m_PreviousRpm) / m_Body.m_Dt * 0.02;
    return rpm;
}

// Moves each throttle towards its command by the gap, limited to dt, times the spool rate. With
// rate 10 and dt 0.1, a gap of 50 closes by 1.0 in one call. The stop test comes last so that it
// overrides the movement.
void CFlightModel::SpoolEngines(double dt)
{
    for (int i = 0; i < MaxEngines; i++) {
        const double d = m_CommandedThrottle[i] - m_Throttle[i];
        if (d > 0.0)
            m_Throttle[i] += m_SpoolRate * (d < dt ? d : dt);
        else if (d < 0.0)
            m_Throttle[i] += m_SpoolRate * (d > -dt ? d : -dt);
        if (m_EngineStopped[i])
            m_Throttle[i] = 0.0;
    }
}

// Sums the thrust of all engines and returns 1 when one is swivelled with the flaps beyond 0.2. In
// that state the tail, aileron and rudder reaction elements add control moments as well, without
// adding force.
INT CFlightModel::EngineThrust(double dt, double kF, double kM, CVector3& forceSum, CVector3& momentSum)
{
    INT vectoring = 0;
    const int engines = m_nEngines < MaxEngines ? m_nEngines : MaxEngines;
    for (int i = 0; i < engines; i++) {
        double thrust = GetEnginePower(i) * m_Throttle[i] * m_MaxThrust[i];
        // The negated test also turns a NaN thrust into 0.
        if (!(thrust > 0.0))
            thrust = 0.0;
        m_ThrustAltitudeFactor = 1.0;
        if (vectoring && m_pEngines[i]) {
            double margin = 28000.0 - m_Body.m_Position.y;
            if (margin < 0.0)
                margin = 0.0;
            m_ThrustAltitudeFactor = 1.0 + margin * m_pEngines[i]->m_WorldDirection.y * 7.1428571428571436e-06;
        }
        thrust *= m_ThrustAltitudeFactor;
        if (!BurnFuel(m_pEngineTables[i], dt))
            thrust = 0.0;
        m_Thrust[i] = thrust;
        CForceElement* e = m_pEngines[i];
        if (!e)
            continue;
        // Leaves the direction in body axes, so the nozzle angle can be applied there first and
        // the aircraft's orientation afterwards. The other order would swivel the nozzle about a
        // world axis.
        UpdateElementPosition(*e);
        // Blends the nozzle angle by flap position: 0 with flaps up, 1.5 with flaps down and half
        // flaps give 0.75.
        const double angle = m_ThrustAngleFlapsUp[i] + (m_ThrustAngleFlapsDown[i] - m_ThrustAngleFlapsUp[i]) * m_Flaps;
        if (angle != 0.0) {
            CMatrix3 r;
            r.SetRotation(-angle, 0, 1);
            CVector3 turned;
            r.Transform(turned, e->m_WorldDirection);
            e->m_WorldDirection = turned;
            if (m_Flaps > 0.2)
                vectoring = 1;
        }
        CVector3 world;
        m_Body.m_Orientation.Transform(world, e->m_WorldDirection);
        e->m_WorldDirection = world;
        ApplyAlong(*e, thrust, kF, kM, forceSum, momentSum);
    }
    if (vectoring) {
        CVector3 arm, t;
        if (m_pTailReaction) {
            UpdateElementFrame(*m_pTailReaction);
            m_pTailReaction->m_WorldDirection.Cross(arm, m_pTailReaction->m_WorldPosition);
            momentSum += arm.Scaled(t, kM * (m_Elevator - m_ElevatorNeutral) * 10.0 * (1.0 - m_ElevatorReactionReduction));
        }
        if (m_pAileronReaction) {
            UpdateElementFrame(*m_pAileronReaction);
            m_pAileronReaction->m_WorldDirection.Cross(arm, m_pAileronReaction->m_WorldPosition);
            momentSum += arm.Scaled(t, kM * m_Aileron * 3.0 * (1.0 - m_ReactionReduction));
        }
        if (m_pRudderReaction) {
            UpdateElementFrame(*m_pRudderReaction);
            m_pRudderReaction->m_WorldDirection.Cross(arm, m_pRudderReaction->m_WorldPosition);
            momentSum += arm.Scaled(t, kM * m_Rudder * 5.0 * (1.0 - m_ReactionReduction));
        }
    }
    return vectoring;
}

// Spreads the thrust over four points around the hub, so that the differences between them pitch
// and roll the craft. Returns how far the rotors have tilted away from lift, 0 when upright and 1
// at a quarter turn.
double CFlightModel::RotorThrust(double kF, double kM, CVector3& forceSum, CVector3& momentSum)
{
    // Climbing lowers the thrust and sinking raises it, which damps vertical motion.
    const double T0 = m_Throttle[0] * m_MaxThrust[0] - m_Body.m_Velocity.y * 10.0;
    m_Thrust[0] = T0;
    double margin = m_Body.m_GroundHeight + 28000.0 - m_Body.m_Position.y;
    if (margin < 0.0)
        margin = 0.0;
    // Lift gains near the ground: the factor is 1.4 at ground height and falls evenly to 1.0 at
    // 28000 above it.
    m_ThrustAltitudeFactor = 1.0 + margin * 1.4285714285714287e-05;
    double P = 0.0;
    for (int k = 0; k < 4; k++) {
        CForceElement* e = m_pRotors[k];
        const double tilt = m_ThrustAngleFlapsUp[0] + (m_ThrustAngleFlapsDown[0] - m_ThrustAngleFlapsUp[0]) * m_Flaps;
        double u = 1.0;
        P = 0.0;
        if (tilt != 0.0) {
            // Control authority fades as the rotors tilt: an angle of 0.785 leaves u = 0.5, a
            // quarter turn leaves 0.
            u = 1.0 - tilt * 0.6366197629629073;
            P = 1.0 - u;
        }
        if (m_ReactionReduction > 0.0)
            u *= m_ReactionReduction;
        const double a = m_Aileron * u;
        const double el = (m_Elevator - m_ElevatorNeutral) * u;
        const double maxT = m_MaxThrust[0];
        double thrust;
        // Opposite rotors change by equal and opposite amounts, so the total stays the same. With
        // a = 0.1, T0 = 1000 and maxT = 2000, the sides get 1160 and 840. The maxT part keeps some
        // control when T0 is near 0.
        switch (k) {
        case 0: thrust = (1.0 + 1.4 * a) * T0 + maxT * a * 0.1; break;
        case 1: thrust = (1.0 - 1.4 * a) * T0 - maxT * a * 0.1; break;
        case 2: thrust = (1.0 - 1.4 * el) * T0 - maxT * el * 0.1; break;
        default: thrust = (1.0 + 1.4 * el) * T0 + maxT * el * 0.1; break;
        }
        if (!e)
            continue;
        const CVector3 kept = e->m_Direction;
        if (tilt != 0.0) {
            CMatrix3 r;
            r.SetRotation(tilt, 0, 1);
            CVector3 turned;
            r.Transform(turned, e->m_Direction);
            e->m_Direction = turned;
        }
        thrust = thrust * m_ThrustAltitudeFactor * m_AirDensityFactor * GetEnginePower(0);
        UpdateElementFrame(*e);
        // The stored direction can be restored before the force is added, because ApplyAlong reads
        // only the world direction just computed. Keeping the tilted one would add the tilt again
        // on the next step.
        e->m_Direction = kept;
        ApplyAlong(*e, thrust, kF, kM, forceSum, momentSum);
    }
    return P;
}
