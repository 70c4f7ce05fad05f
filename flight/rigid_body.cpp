// The rigid body's integrator: turns and moves the body by one frame and
// publishes the result to the aircraft's 3D object.
#include "flight/rigid_body.h"

#include <cmath>

#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "render/placement.h"

namespace {

// Advances orientation and position by one time step, then derives bank, pitch and heading from
// the new orientation. Integrate first saves the old position and altitude, and turns and moves
// the body only when dt is above zero. The transposed matrix, the owner's axes and position, and
// the three angles are refreshed on each call. SetAttitude relies on this by calling Integrate
// with a dt of 0. Axes go out through ToQ15, which clamps to 32767 either way, so 1.0 is published
// as 32767.
INT ToQ15(double m)
{
    double v = m * 32768.0;
    // A non-number publishes as 0 rather than an arbitrary integer.
    if (!(v == v))
        return 0;
    if (v > 32767.0)
        v = 32767.0;
    if (v < -32767.0)
        v = -32767.0;
    return static_cast<INT>(v);
}

} // namespace

CRigidBody::CRigidBody() : m_AnimationChannels{}, m_VisibilityRecords{} {}

void CRigidBody::UpdateGroundHeight()
{
    m_GroundHeight = GetFlightHost().terrainHeight(SaturateToInt(m_Position.x), SaturateToInt(m_Position.z));
}

void CRigidBody::Integrate(const CFlightModel* model, double dt)
{
    m_PreviousPosition = m_Position;
    m_PreviousAltitude = GetAltitudeTenFeet();
    // Sampled before the move, so the height belongs to m_PreviousPosition rather than to the
    // position reached below.
    UpdateGroundHeight();
    m_Dt = dt;
    if (dt > 0.0) {
        const CVector3& w = m_AngularVelocity;
        const double length = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        // The turn grows with rate and time: a length of 1 over a dt of 65 gives -0.7 radians.
        const double angle = -(length * 0.7 * dt * 0.015384615384615385);
        CVector3 axis;
        w.Normalized(axis);
        const double c = std::cos(angle / 2.0);
        const double s = std::sin(angle / 2.0);
        const double qw = c, qx = s * axis.x, qy = s * axis.y, qz = s * axis.z;
        CMatrix3 r;
        // Expands the unit quaternion (qw, qx, qy, qz) into a rotation matrix. At an angle of 0, s
        // is 0 and c is 1, which gives the identity.
        r.m[0] = 1.0 - 2.0 * (qy * qy + qz * qz);
        r.m[1] = 2.0 * (qx * qy - qw * qz);
        r.m[2] = 2.0 * (qx * qz + qw * qy);
        r.m[3] = 2.0 * (qx * qy + qw * qz);
        r.m[4] = 1.0 - 2.0 * (qx * qx + qz * qz);
        r.m[5] = 2.0 * (qy * qz - qw * qx);
        r.m[6] = 2.0 * (qx * qz - qw * qy);
        r.m[7] = 2.0 * (qy * qz + qw * qx);
        r.m[8] = 1.0 - 2.0 * (qx * qx + qy * qy);
        r.Multiply(m_Orientation, m_Orientation);
        const double compression = model ? model->GetTimeCompression() : 2.0;
        // Without a model, a dt of 10 gives 2.0 * 10 * 0.3 = 6, so the body moves six times
        // m_Velocity.
        m_VelocityScale = compression * dt * 0.3;
        m_Velocity.Scaled(m_Displacement, m_VelocityScale);
        m_Position += m_Displacement;
    }
    m_Orientation.Transposed(m_Transposed);

    CPlacement* owner = m_pOwner;
    if (owner) {
        const CMatrix3& o = m_Orientation;
        // Each published axis is a column of the orientation, hence the fixed second index.
        owner->m_XAxis = VectorQ15{ToQ15(o.At(0, 0)), ToQ15(o.At(1, 0)), ToQ15(o.At(2, 0))};
        owner->m_YAxis = VectorQ15{ToQ15(o.At(0, 1)), ToQ15(o.At(1, 1)), ToQ15(o.At(2, 1))};
        owner->m_ZAxis = VectorQ15{ToQ15(o.At(0, 2)), ToQ15(o.At(1, 2)), ToQ15(o.At(2, 2))};
        owner->UpdateMatrix();
        owner->m_x = SaturateToInt(m_Position.x);
        owner->m_y = SaturateToInt(m_Position.y);
        owner->m_z = SaturateToInt(m_Position.z);
    }

    // The y components of the body's z and x axes give the bank and the
    // pitch; an aircraft upside down banks beyond a right angle.
    m_Bank = SafeAcos(m_Orientation.At(1, 2)) - kRightAngle;
    // Only the sign matters here. Acos alone keeps the bank within a right angle, so an inverted
    // 30 degrees becomes 150, and -30 becomes 210.
    const double upY = owner ? static_cast<double>(owner->m_YAxis.y) : m_Orientation.At(1, 1);
    if (upY < 0.0)
        m_Bank = kHalfTurn - m_Bank;
    // A nose component of 0.5 along world y gives 90 - 60 = 30 degrees, nose up being positive.
    m_Pitch = kRightAngle - SafeAcos(m_Orientation.At(1, 0));
    if (owner) {
        // Heading is 0 along world z and a quarter turn along x. The Q15 scale cancels in the
        // ratio.
        m_Heading = std::atan2(static_cast<double>(static_cast<float>(owner->m_XAxis.x)),
                               static_cast<double>(static_cast<float>(owner->m_XAxis.z)));
    } else {
        m_Heading = std::atan2(static_cast<double>(static_cast<float>(m_Orientation.At(0, 0))),
                               static_cast<double>(static_cast<float>(m_Orientation.At(2, 0))));
    }
}

void CFlightModel::SetAttitude(double first, double second, double third)
{
    CMatrix3 r;
    r.SetRotation(first, 1, 2);
    m_Body.m_Orientation.Multiply(m_Body.m_Orientation, r);
    r.SetRotation(second, 0, 1);
    m_Body.m_Orientation.Multiply(m_Body.m_Orientation, r);
    r.SetRotation(third, 0, 2);
    m_Body.m_Orientation.Multiply(m_Body.m_Orientation, r);
    m_Body.Integrate(this, 0.0);
    m_Body.m_Orientation.Transposed(m_Body.m_Transposed);
}
