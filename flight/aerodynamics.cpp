// Force elements and aerodynamics: the default element layouts, the airfoil
// lookups, the local airflow and angle of attack, the air density, the wing
// force and the auxiliary elements an aircraft file adds.
#include <cmath>

#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "platform/rand.h"
#include "render/mesh.h"
#include "render/model.h"
#include "render/placement.h"

namespace {

float AirfoilLookup(const AirfoilTable* table, const float* row, double a)
{
    // Written as a negated range test so that a NaN angle is refused too. A table of one entry has
    // no interval to interpolate in.
    if (!table || !(a >= -10.0 && a <= 10.0) || a < table->angle[0] || table->count <= 1)
        return 0.0f;
    const int count = table->count < AirfoilTable::MaxEntries ? table->count : AirfoilTable::MaxEntries;
    int k = 1;
    // Stops at the first entry above a, so k - 1 is the entry at or below it. An angle equal to
    // the last entry finds no k and yields 0.
    while (k < count && !(a < table->angle[k]))
        k++;
    if (k >= count)
        return 0.0f;
    const float dy = row[k] - row[k - 1];
    const float dx = table->angle[k] - table->angle[k - 1];
    if (dx == 0.0f)
        return row[k - 1];
    return static_cast<float>(row[k - 1] + dy * (a - table->angle[k - 1]) / dx);
}

// Brings the difference of two headings back to within half a turn by one full turn at most, so
// the input must not be further out than that: 4.0 becomes -2.2831854.
double WrapHalfTurn(double a)
{
    if (a > kHalfTurn)
        a -= 6.2831854;
    else if (a < -kHalfTurn)
        a += 6.2831854;
    return a;
}

} // namespace

float AirfoilLift(const AirfoilTable* table, double angle)
{
    return table ? AirfoilLookup(table, table->lift, angle) : 0.0f;
}

float AirfoilDrag(const AirfoilTable* table, double angle)
{
    return table ? AirfoilLookup(table, table->drag, angle) : 0.0f;
}

// For elements whose direction is already given in world axes, such as a pull straight down: only
// the position turns with the aircraft, the direction is copied.
void CFlightModel::UpdateElementPosition(CForceElement& e) const
{
    m_Body.m_Orientation.Transform(e.m_WorldPosition, e.m_Position);
    e.m_WorldDirection = e.m_Direction;
}

// For elements fixed to the airframe: position and direction both turn with it. Call it again
// after any change of m_Direction, since the force code reads the world copies.
void CFlightModel::UpdateElementFrame(CForceElement& e) const
{
    m_Body.m_Orientation.Transform(e.m_WorldPosition, e.m_Position);
    m_Body.m_Orientation.Transform(e.m_WorldDirection, e.m_Direction);
}

// Adds force f along the element's world direction, and its moment about the body origin. kF and
// kM already contain the time step over mass and over inertia, so the sums collect changes of
// motion, not forces. The world vectors must be current.
void CFlightModel::ApplyAlong(const CForceElement& e, double f, double kF, double kM, CVector3& forceSum,
                              CVector3& momentSum) const
{
    CVector3 t;
    forceSum += e.m_WorldDirection.Scaled(t, f * kF);
    CVector3 arm;
    // Direction first, position second, as in the other moment calculations here; swapping them
    // would reverse the moment.
    e.m_WorldDirection.Cross(arm, e.m_WorldPosition);
    momentSum += arm.Scaled(t, f * kM);
}

void CFlightModel::AddEngineElement(int engine, double x, double y, double z)
{
    if (engine < 0 || engine >= MaxEngines)
        return;
    // The model owns its engine elements, so a rebuilt engine replaces the earlier one; deleting a
    // null pointer does nothing.
    delete m_pEngines[engine];
    // Height and lateral position are taken relative to the engine reference values, while x is
    // used as given. Thrust acts along the body's x axis.
    m_pEngines[engine] =
        new CForceElement(CVector3(x, y - m_EngineVerticalRef, z - m_EngineLateralRef), CVector3(1.0, 0.0, 0.0));
}

void CFlightModel::BuildDefaultElements()
{
    const double L = m_WingArm, d = m_Dihedral, i = m_WingIncidence, X = m_WingX, T = m_TailArm;
    const double G = m_CentreOfGravityX, H = m_FinHeight;
    m_AirframeKind = 0;
    m_pWeight = new CForceElement(CVector3(G, 0.0, 0.0), CVector3(0.0, -1.0, 0.0));
    // The wings mirror each other in z, the right one at positive z. The direction has unit length
    // for any dihedral and incidence; with both 0 it is (0, 1, 0) at (X, 0, L).
    m_pRightWing = new CForceElement(CVector3(X, L * std::sin(d), L * std::cos(d)),
                                     CVector3(-std::sin(i), std::cos(d) * std::cos(i), std::sin(d) * std::cos(i)));
    m_pLeftWing = new CForceElement(CVector3(X, L * std::sin(d), -L * std::cos(d)),
                                    CVector3(-std::sin(i), std::cos(d) * std::cos(i), -std::sin(d) * std::cos(i)));
    m_pTail = new CForceElement(CVector3(T, 0.0, 0.0), CVector3(0.0, 1.0, 0.0));
    m_pTailReaction = new CForceElement(CVector3(T, 0.0, 0.0), CVector3(0.0, 1.0, 0.0));
    m_pRudderReaction = new CForceElement(CVector3(T, 0.0, 0.0), CVector3(0.0, 0.0, 1.0));
    m_pAileronReaction = new CForceElement(CVector3(0.0, 0.0, L), CVector3(0.0, 1.0, 0.0));
    for (int e = 0; e < m_nEngines && e < MaxEngines; e++)
        AddEngineElement(e, m_EnginePosition[e].x, m_EnginePosition[e].y, m_EnginePosition[e].z);
    m_pFin = new CForceElement(CVector3(T, H, 0.0), CVector3(0.0, 0.0, 1.0));
}

void CFlightModel::BuildRotorElements()
{
    const double L = m_WingArm, d = m_Dihedral, i = m_WingIncidence, X = m_WingX, T = m_TailArm;
    const double G = m_CentreOfGravityX, H = m_FinHeight, r = m_RotorMastTilt;
    m_AirframeKind = 1;
    m_pWeight = new CForceElement(CVector3(G, 0.0, 0.0), CVector3(0.0, -1.0, 0.0));
    // The mast tilts in the x-y plane only, and all four rotor elements share this direction.
    const CVector3 up(std::sin(r), std::cos(r), 0.0);
    // The four elements form a cross one unit around the mast point. Equal forces on them add up
    // to a push at its centre, while unequal ones produce a rolling or pitching moment.
    m_pRotors[0] = new CForceElement(CVector3(X, 0.0, 1.0), up);
    m_pRotors[1] = new CForceElement(CVector3(X, 0.0, -1.0), up);
    m_pRotors[2] = new CForceElement(CVector3(X + 1.0, 0.0, 0.0), up);
    m_pRotors[3] = new CForceElement(CVector3(X - 1.0, 0.0, 0.0), up);
    m_pTail = new CForceElement(CVector3(T, 0.0, 0.0), CVector3(0.0, 1.0, 0.0));
    m_pFin = new CForceElement(CVector3(T, H, 0.0), CVector3(0.0, 0.0, 1.0));
    for (int e = 0; e < m_nEngines && e < MaxEngines; e++)
        AddEngineElement(e, m_EnginePosition[e].x, m_EnginePosition[e].y, m_EnginePosition[e].z);
    m_pRightWing = new CForceElement(CVector3(X, L * std::sin(d), L * std::cos(d)),
                                     CVector3(-std::sin(i), std::cos(d) * std::cos(i), std::sin(d) * std::cos(i)));
    m_pLeftWing = new CForceElement(CVector3(X, L * std::sin(d), -L * std::cos(d)),
                                    CVector3(-std::sin(i), std::cos(d) * std::cos(i), -std::sin(d) * std::cos(i)));
}

double CFlightModel::UpdateAirDensity()
{
    const double h = m_Body.GetAltitudeTenFeet();
    // The factor falls from 1 at height 0 to 0.5 at 800 and about 0.043 at 18000, then drops to 0,
    // which removes wing lift and drag altogether.
    if (h > 18000.0)
        m_AirDensityFactor = 0.0;
    else
        m_AirDensityFactor = 800.0 / (h + 800.0);
    // Below the datum (a body under sea level) the factor would grow without
    // bound toward a pole: keep it at its sea-level value there.
    if (!(m_AirDensityFactor <= 1.0) && h < 0.0)
        m_AirDensityFactor = 1.0;
    return m_AirDensityFactor;
}

// Returns the angle between the element's own motion and the plane across its direction, and hands
// out speed and unit motion. Motion square to the direction gives 0; motion partly against it
// gives a positive angle: a dot product of -0.0998 yields about 0.1. The element's world vectors
// must be updated first.
double CFlightModel::GetLocalAirflow(const CForceElement& e, double& speed, CVector3& airflow) const
{
    CVector3 rotation;
    // Rotation of the body moves an element in proportion to its distance from the origin, so the
    // two wings meet different airflow in a roll.
    e.m_WorldPosition.Cross(rotation, m_Body.m_AngularVelocity);
    CVector3 t;
    CVector3 v = m_Body.m_Velocity;
    v += rotation.Scaled(t, 10.0);
    v.y += m_UpdraftFactor * m_AirVerticalSpeed;
    speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    v.Normalized(airflow);
    const CVector3& d = e.m_WorldDirection;
    return SafeAcos(airflow.x * d.x + airflow.y * d.y + airflow.z * d.z) - kRightAngle;
}

void CFlightModel::ApplyWingForce(CForceElement& e, const AirfoilTable* table, const AirfoilTable*,
                                  CVector3& forceSum, CVector3& momentSum, double s, double dt, double A,
                                  double& angle, double& liftOut)
{
    // The flap rotation below is meant for this call only. Without restoring the direction at the
    // end, it would add up from step to step.
    const CVector3 kept = e.m_Direction;
    if (m_FlapIncidenceFactor > 0.0 && m_Flaps > 0.0) {
        CMatrix3 r;
        r.SetRotation(-(m_Flaps * m_FlapIncidenceFactor), 0, 1);
        CVector3 turned;
        r.Transform(turned, e.m_Direction);
        e.m_Direction = turned;
    }
    // Must follow the flap rotation, so that the airflow angle and the lift direction both include
    // it.
    UpdateElementFrame(e);
    double V;
    CVector3 u;
    const double a = GetLocalAirflow(e, V, u);
    angle = a;
    // The tables are read with the size of the angle; its sign returns to the lift further down,
    // while drag needs none.
    const double Cd = AirfoilDrag(table, std::fabs(a));
    double Cl = AirfoilLift(table, std::fabs(a));
    // A lift of 0 also means an angle outside the table. The substitute has the sign of the
    // element's z, so the two wings push in opposite directions and the aircraft rolls.
    if (Cl == 0.0 && m_ReactionReduction == 0.0)
        Cl = e.m_Position.z * 5.0;
    // Strengthens the wing whose side s has the same sign as the rudder and leaves the other
    // alone. Both branches raise the lift: a rudder of -0.2 with negative s gives 1.2 times Cl.
    if (m_Rudder > 0.0 && s > 0.0)
        Cl = Cl * (1.0 + m_Rudder);
    else if (m_Rudder < 0.0 && s < 0.0)
        Cl = Cl - m_Rudder * Cl;
    Cl += (plat::rand() - 16383) * m_Turbulence;
    if (a < 0.0)
        Cl = -Cl;
    // Lift grows with V itself, whereas the drag below grows with its square.
    double lift = (1.0 + m_Flaps * m_FlapLiftFactor - m_AirbrakeLiftLoss * m_Airbrake) * Cl * V;
    if (m_ThrottleLiftFactor > 0.0)
        lift += m_ThrottleLiftFactor * m_CommandedThrottle[0];
    // Comes after the throttle share, so that part also fades with height.
    lift = lift * m_AirDensityFactor;
    liftOut = lift;

    const double m = GetCurrentMass();
    const double I = m_MomentOfInertia;
    const double density = m_AirDensityFactor;
    CVector3 arm, t;
    e.m_WorldDirection.Cross(arm, e.m_WorldPosition);
    // The term with A turns the aircraft without adding to forceSum or to liftOut.
    momentSum += arm.Scaled(t, (1.0 / I) * density * V * dt * A + (1.0 / I) * lift * dt);
    forceSum += e.m_WorldDirection.Scaled(t, lift / m * dt);

    // The negative factor turns the drag against the motion u: density 1, Cd 0.02 and V 100 give
    // -100.
    const double D = density * Cd * V * V * -0.5;
    u.Cross(arm, e.m_WorldPosition);
    momentSum += arm.Scaled(t, D / I * dt);
    forceSum += u.Scaled(t, D / m * dt);
    e.m_Direction = kept;
}

void CFlightModel::ElementForce(CForceElement* element, double dt, CVector3& forceSum, CVector3& momentSum)
{
    // The parameter has the base type, but callers must pass an auxiliary element: m_Kind and m_P
    // are read without a check.
    CAuxiliaryElement* e = static_cast<CAuxiliaryElement*>(element);
    const double m = GetCurrentMass();
    const double kF = dt / m;
    const double kM = dt / m_MomentOfInertia;
    CVector3 unitVelocity;
    m_Body.m_Velocity.Normalized(unitVelocity);
    // Reads the world direction at the time of the call, so each case has to run
    // UpdateElementFrame before using it.
    auto velocityAngle = [&]() {
        const CVector3& d = e->m_WorldDirection;
        return SafeAcos(d.x * unitVelocity.x + d.y * unitVelocity.y + d.z * unitVelocity.z) - kRightAngle;
    };
    switch (e->m_Kind) {
    case CAuxiliaryElement::Sail:
        SailForce(*e, dt, kF, kM, forceSum, momentSum);
        break;
    case CAuxiliaryElement::Keel: {
        UpdateElementFrame(*e);
        ApplyAlong(*e, velocityAngle() * e->m_P[0] * m_Speed, kF, kM, forceSum, momentSum);
        break;
    }
    case CAuxiliaryElement::WaterRudder: {
        UpdateElementFrame(*e);
        const double a = velocityAngle() + kRightAngle;
        if (a > -12.5663708 && a < 12.5663708) {
            // A fifth of the flow angle joins the rudder deflection, so the rudder also acts when
            // centred but moving askew. Angle 0.1, rudder 0.3, m_P[0] 2 and speed 80 give 6.4.
            const double k = ((a - kRightAngle) * 0.2 + m_Rudder) * e->m_P[0] * m_Speed * 0.125;
            ApplyAlong(*e, k, kF, kM, forceSum, momentSum);
        }
        break;
    }
    case CAuxiliaryElement::ExtraWeight: {
        // Position only: the pull keeps its world direction however the aircraft is banked.
        UpdateElementPosition(*e);
        CVector3 t, arm;
        forceSum += e->m_WorldDirection.Scaled(t, m * dt / 1500.0);
        e->m_WorldDirection.Cross(arm, e->m_WorldPosition);
        momentSum += arm.Scaled(t, kM * m);
        break;
    }
    // Scales the velocity vector directly, so it needs no element frame and adds no moment.
    case CAuxiliaryElement::HullDrag: {
        const CVector3& n = unitVelocity;
        const double f = (std::fabs(m_BaseDrag) * n.x + std::fabs(n.y * m_VerticalDrag) +
                          std::fabs(n.z * m_LateralDrag)) *
                         (-m_Speed) * e->m_P[0] * kF * 0.2;
        CVector3 t;
        forceSum += m_Body.m_Velocity.Scaled(t, f);
        break;
    }
    case CAuxiliaryElement::Float:
        FloatForce(*e, kF, kM, forceSum, momentSum);
        break;
    case CAuxiliaryElement::Thruster: {
        UpdateElementFrame(*e);
        // m_P[1] selects the control. On the throttle, 20 is neutral and lower settings reverse
        // the thrust: 50 with m_P[0] = 2 gives 60.
        const double T = e->m_P[1] == 0.0 ? (m_CommandedThrottle[0] - 20.0) * e->m_P[0] : e->m_P[0] * m_ElevatorNeutral;
        ApplyAlong(*e, T, kF, kM, forceSum, momentSum);
        break;
    }
    default:
        break;
    }
}

void CFlightModel::SailForce(CAuxiliaryElement& e, double dt, double kF, double kM, CVector3& forceSum,
                             CVector3& momentSum)
{
    CPlacement* owner = m_Body.m_pOwner;
    for (int k = 0; k < 4; k++) {
        INT bottom = 0, top = 0;
        double layerHeading = 0.0, layerSpeed = 0.0;
        const BOOL layer = GetFlightHost().windLayer(k, bottom, top, layerHeading, layerSpeed);
        const INT height = owner ? owner->m_y : static_cast<INT>(m_Body.m_Position.y);
        // Both bounds are exclusive, so a height exactly on a layer's edge is outside it.
        if (layer && bottom < height && height < top) {
            const double apparent = WrapHalfTurn(layerHeading - GetHeading());
            m_ApparentWindAngle = apparent;
            m_SailTrimAngle = WrapHalfTurn(apparent - kHalfTurn);
            // The furthest the sail may swing in this step, growing with the wind: speed 20 and dt
            // 0.05 allow 0.01 radians.
            const double step = static_cast<double>(static_cast<float>(layerSpeed * 0.01)) * dt;
            double d = m_SailTrimAngle - m_SailAngle;
            if (d > step)
                d = step;
            if (d < -step)
                d = -step;
            m_SailAngle += d;
            // The throttle serves as the sheet: 100 lets the sail out to about 0.785 radians, 0
            // holds it amidships. The limit comes after the swing, so hauling in takes effect at
            // once.
            const double sheet = m_CommandedThrottle[0] * 0.00785398175;
            if (m_SailAngle > sheet)
                m_SailAngle = sheet;
            if (m_SailAngle < -sheet)
                m_SailAngle = -sheet;
            TurnSailJoint(static_cast<INT>(e.m_P[1]));
            // The angle between sail and wind picks the force: none when nearly aligned, airfoil
            // lift across the sail from about 2.09 radians up, and a push along the wind in
            // between.
            const double x = std::fabs(m_SailAngle - apparent);
            if (x < 0.01745329277777778) {
                e.m_P[3] = 0.0;
            } else if (x >= 2.0943951333333333) {
                const AirfoilTable* table = e.m_P[2] != 0.0 ? m_pAirfoils[1] : m_pAirfoils[3];
                e.m_P[3] = AirfoilLift(table, kHalfTurn - x) * e.m_P[0] * 0.01;
                e.m_Direction = CVector3(std::fabs(std::sin(m_SailAngle)), 0.0, -std::cos(m_SailAngle));
            } else {
                e.m_P[3] = std::sin(x) * e.m_P[0];
                e.m_Direction = CVector3(std::cos(apparent), 0.0, std::sin(apparent));
            }
            // The branches above may have changed m_Direction, and ApplyAlong reads the world
            // copy.
            UpdateElementFrame(e);
        }
        ApplyAlong(e, e.m_P[3], kF, kM, forceSum, momentSum);
    }
}

void CFlightModel::TurnSailJoint(INT jointId)
{
    CPlacement* owner = m_Body.m_pOwner;
    if (!owner || !owner->m_pModel)
        return;
    CMesh* mesh = owner->m_pModel->m_pMesh;
    if (!mesh)
        return;
    // Fallback scale, used when no animation channel belongs to this joint.
    double value = m_SailAngle * 5215.189098192137;
    const int channels = m_Body.m_nAnimationChannels < CRigidBody::MaxAnimationChannels
                             ? m_Body.m_nAnimationChannels
                             : CRigidBody::MaxAnimationChannels;
    for (int c = 0; c < channels; c++) {
        const BYTE* b = m_Body.m_AnimationChannels[c].bytes;
        // Assembles a little-endian integer byte by byte, so neither alignment nor the host's byte
        // order matters.
        auto word = [b](int o) {
            return static_cast<INT>(static_cast<uint32_t>(b[o]) | (static_cast<uint32_t>(b[o + 1]) << 8) |
                                    (static_cast<uint32_t>(b[o + 2]) << 16) | (static_cast<uint32_t>(b[o + 3]) << 24));
        };
        if (word(0) == jointId) {
            // The channel's two end values replace the fallback: low 0, high 1000 and a sail angle
            // of 0.5 give 500.
            const double low = word(8), high = word(12);
            value = low + (high - low) * m_SailAngle;
            break;
        }
    }
    // Continues after a match, so every joint with this id, up to the limit, gets the value.
    for (int j = 0; j < mesh->m_nJoints && j < MESH_MAX_JOINTS; j++) {
        if (mesh->m_Joints[j].id == jointId)
            mesh->m_Joints[j].value = SaturateToInt(value);
    }
}

void CFlightModel::FloatForce(CAuxiliaryElement& e, double kF, double kM, CVector3& forceSum, CVector3& momentSum)
{
    // The negated comparison also leaves on a NaN height.
    if (!(m_Body.m_Position.y - m_Body.m_GroundHeight < 1500.0))
        return;
    UpdateElementPosition(e);
    CPlacement* owner = m_Body.m_pOwner;
    const double ownerHeight = owner ? owner->m_y : m_Body.m_Position.y;
    // Height of the float above the ground under the aircraft.
    const INT h = SaturateToInt(ownerHeight + e.m_Position.y - m_Body.m_GroundHeight);
    if (h >= 400)
        return;
    // The push grows as the float sinks below 400 and is halved while rising, which damps
    // bouncing: at h = 200 it is 50 going down or level, 25 going up.
    INT b = m_Body.m_Velocity.y <= 0.0 ? (400 - h) / 4 : (400 - h) / 8;
    const double push = b * e.m_P[0] + (plat::rand() - 16384) * 0.0016666666666666668;
    CVector3 t, arm;
    forceSum += e.m_Direction.Scaled(t, push * kF);
    e.m_Direction.Cross(arm, e.m_WorldPosition);
    momentSum += arm.Scaled(t, push * kM * 0.016666666666666666);
    // Borrows the direction for a downward pull that grows with speed. It has to be set upright
    // again afterwards, because the next call takes its upward push from m_Direction.
    e.m_Direction.y = -1.0;
    e.m_Direction.z = 0.0;
    forceSum += e.m_Direction.Scaled(t, m_Speed * kF * 0.3333333333333333);
    e.m_Direction.Cross(arm, e.m_WorldPosition);
    momentSum += arm.Scaled(t, m_Speed * kM * 0.1);
    e.m_Direction.y = 1.0;
    e.m_Direction.z = 0.0;
}
