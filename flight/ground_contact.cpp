// Gear and ground contact: the contact points taken from the 3D model, the
// ground test, rolling and braking friction, the aircraft resting on its
// belly, skids or fixed wheels, touchdown and crash detection, the gear's
// extension and the tow hooks.
#include <cmath>

#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "platform/clock.h"
#include "platform/rand.h"
#include "render/mesh.h"
#include "render/model.h"
#include "render/placement.h"

INT CFlightModel::GetContactHeight() const
{
    return SaturateToInt(m_Body.m_GroundHeight + m_ContactHeight);
}

INT CFlightModel::IsGearDown()
{
    return m_ContactPoints.GetSize() > 0 && m_GearExtension > 0.8;
}

void CFlightModel::BuildContactPoints()
{
    for (int i = 0; i < m_ContactPoints.GetSize(); i++)
        delete m_ContactPoints[i];
    m_ContactPoints.RemoveAll();
    CPlacement* owner = m_Body.m_pOwner;
    if (!owner || !owner->m_pModel || !owner->m_pModel->m_pMesh)
        return;
    const CMesh* mesh = owner->m_pModel->m_pMesh;
    const int n = mesh->m_nPoints < MESH_MAX_POINTS ? mesh->m_nPoints : MESH_MAX_POINTS;
    CMeshPoint ref = {0, 0, 0, 0};
    for (int i = 0; i < n; i++) {
        if (mesh->m_Points[i].type == 1)
            ref = mesh->m_Points[i];
    }
    for (int i = n - 1; i >= 0; i--) {
        const CMeshPoint& p = mesh->m_Points[i];
        if (p.type != 4)
            continue;
        // Model x and z are exchanged: the model's z axis points forward.
        m_ContactPoints.Add(new CForceElement(
            CVector3(static_cast<double>(p.z) - ref.z, static_cast<double>(p.y) - ref.y,
                     static_cast<double>(p.x) - ref.x),
            CVector3(0.0, 1.0, 0.0)));
    }
}

void CFlightModel::UpdateGear()
{
    double extension = 1.0;
    if (m_GearTravelTime != 0.0) {
        extension = static_cast<double>(GetTickCount() - m_GearToggleTick) / m_GearTravelTime;
        if (!(extension == extension))
            extension = 1.0;
    }
    if (extension < 0.0)
        extension = 0.0;
    if (extension > 1.0)
        extension = 1.0;
    if (m_GearDownCommand == 0)
        extension = 1.0 - extension;
    m_GearExtension = extension;
}

void CFlightModel::GroundFriction(double kF, CVector3& forceSum)
{
    if (!m_OnGround || IsGearDown())
        return;
    CForceElement e(CVector3(0.0, 0.0, 0.0), CVector3(-1.0, 0.0, 0.0));
    UpdateElementFrame(e);
    const CVector3& d = e.m_WorldDirection;
    const CVector3& a = m_AirflowDirection;
    const double f = (d.x * a.x + d.y * a.y + d.z * a.z) * m_GroundFriction * kF * -20.0;
    CVector3 t;
    forceSum += d.Scaled(t, f);
}

void CFlightModel::ContactForces(double kF, double kM, CVector3& forceSum, CVector3& momentSum)
{
    // Heights above the ground under the aircraft: over raised terrain the
    // contact points push where the ground is, not at the datum.
    const double ground = m_Body.m_GroundHeight;
    if (!(m_Body.m_Position.y - ground < 1500.0) || !IsGearDown())
        return;
    CPlacement* owner = m_Body.m_pOwner;
    const double ownerHeight = owner ? owner->m_y : m_Body.m_Position.y;
    for (int i = 0; i < m_ContactPoints.GetSize(); i++) {
        CForceElement& p = *m_ContactPoints[i];
        UpdateElementPosition(p);
        const INT h = SaturateToInt(ownerHeight + p.m_Position.y - ground);
        if (h >= 400)
            continue;
        const double b = (plat::rand() - 16384) * 0.0001 + (400 - h) / 4;
        CVector3 t, arm;
        forceSum += p.m_Direction.Scaled(t, b * kF * 5.0);
        p.m_Direction.Cross(arm, p.m_WorldPosition);
        momentSum += arm.Scaled(t, b * kM * 0.03333333333333333);
    }
}

void CFlightModel::RestOnGround(double kF, double kM, INT wasOnGround, CVector3& forceSum, CVector3& momentSum)
{
    m_BodyVelocity.z = 0.0;
    m_Body.m_Orientation.Transform(m_Body.m_Velocity, m_BodyVelocity);
    CForceElement e(CVector3(m_BellyContactX, -0.1, 0.0), CVector3(0.0, GetCurrentMass(), 0.0));
    UpdateElementPosition(e);
    CVector3 t, arm;
    forceSum += e.m_WorldDirection.Scaled(t, kF);
    e.m_WorldDirection.Cross(arm, e.m_WorldPosition);
    momentSum += arm.Scaled(t, kM);
    // The sink rate is that of the frame that reached the ground: measured
    // after the clamp it would only cover the part of the frame above the
    // ground, and a hard landing would pass or crash by chance.
    const double vs = GetVerticalSpeed();
    const double contact = GetContactHeight();
    if (m_Body.m_Position.y <= contact)
        m_Body.m_Position.y = contact;
    if (vs >= -40.0) {
        if (m_Body.m_pOwner)
            m_Body.m_pOwner->OnSimulate(vs * -0.025);
        if (!wasOnGround && IsSoundSource())
            GetFlightHost().playCue(FlightCue::Touch);
    } else {
        Crash(m_Speed * 0.01 - vs * 0.025);
    }
    if (m_Body.m_Velocity.y < 0.0)
        m_Body.m_Velocity.y = 0.0;
}

void CFlightModel::GroundAttitudeLimits()
{
    CVector3 w;
    m_Body.m_Transposed.Transform(w, m_Body.m_AngularVelocity);
    w.x = 0.0;
    if (m_Body.m_Bank > 0.05)
        w.x = -0.05;
    else if (m_Body.m_Bank < -0.05)
        w.x = 0.05;
    if (!m_TailContact) {
        if (m_Body.m_Pitch < m_GroundPitchLimit && w.z < 0.0)
            w.z = 0.0;
    } else {
        if (m_Body.m_Pitch > m_GroundPitchLimit && w.z > 0.0)
            w.z = 0.0;
    }
    m_Body.m_Orientation.Transform(m_Body.m_AngularVelocity, w);
}

void CFlightModel::AttachTowHook(INT front)
{
    delete m_pTowHook;
    m_pTowHook = new CForceElement(CVector3(front ? m_TailArm * -5.0 : 0.0, 0.0, 0.0), CVector3(1.0, 0.0, 0.0));
}

void CFlightModel::AttachTowPlaneHook()
{
    delete m_pTowHook;
    m_pTowHook = new CForceElement(CVector3(m_TailArm * 2.0, 0.0, 0.0), CVector3(-1.0, 0.0, 0.0));
}

void CFlightModel::ReleaseTowHook()
{
    delete m_pTowHook;
    m_pTowHook = nullptr;
    m_HookTension = 0.0;
}

void CFlightModel::HookForce(double kF, double kM, CVector3& forceSum, CVector3& momentSum)
{
    if (!m_pTowHook || !(m_HookTension > 0.0))
        return;
    UpdateElementPosition(*m_pTowHook);
    CVector3 t, arm;
    forceSum += m_pTowHook->m_WorldDirection.Scaled(t, kF * m_HookTension);
    m_pTowHook->m_WorldDirection.Cross(arm, m_pTowHook->m_WorldPosition);
    momentSum += arm.Scaled(t, kM * m_HookTension * 0.2);
}
