// Towing and winch launches: the rope between the glider and the tow plane
// (tension, breaking, the pull on both hooks), the carriage of an aircraft
// that rides on its tow plane, the winch, the release and the end of a tow,
// the placing on a runway threshold and the tow pilot's commands.
#include "world/towing.h"

#include <cmath>
#include <cstdlib>

#include "core/fixed.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "render/mesh.h"
#include "render/model.h"
#include "world/atc_station.h"
#include "world/clouds.h"
#include "world/object3d.h"
#include "world/sim_view.h"
#include "world/world_draw.h"
#include "world/world_host.h"

namespace {

// The rope pulls only beyond its slack length; its tension is the stretch
// over the frame time times the factor, and it breaks above the limit.
constexpr double kSlackLength = 45000.0;
constexpr double kTensionFactor = 30.0;
constexpr double kBreakingTension = 20000.0;
// A carried aircraft's point of the tow plane model scales by this.
constexpr double kCarriageScale = 8.0;

// The winch's drum pulls like its engine: with the cable at rest it pulls
// as much as it can (about one and two thirds of a sailplane's weight),
// less the faster the cable runs in, and nothing once the glider closes on
// the winch at its top speed (knots, counted as the airspeed indicator
// counts them). So the pull follows the glider: a glider climbing steeply
// draws the cable in slowly and is pulled hard, one running at the winch is
// pulled little, and the glider finds its own climb at about its flying
// speed. (A drum that reels in at a fixed rate drags the glider ever faster
// as the cable steepens, and flings it off the top into a zoom and a
// stall.) The cable lets go once the glider is nearly overhead: it points
// down more steeply than 70 degrees from the glider.
constexpr double kWinchPull = 800.0;
constexpr double kWinchTopSpeed = 70.0;
constexpr double kWinchReleaseSine = -0.9396926;
// The winch hook lies this far under the centre of gravity (body units): a
// cable pulling ahead along the ground lifts the nose into the climb, and as
// the cable comes to point down under the glider near the top its pull
// levels the glider, so that it leaves the cable at about its flying speed
// and glides on.
constexpr double kWinchHookDepth = 2.5;

double Length(const CVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void ZeroHooks(CFlightModel* a, CFlightModel* b)
{
    a->m_HookTension = 0.0;
    if (b)
        b->m_HookTension = 0.0;
}

} // namespace

VectorQ15& CWorld::GetModelPointOffset(VectorQ15& out, CObject3D* object, int type)
{
    out = VectorQ15{0, 0, 0};
    if (!object || !object->m_pModel || !object->m_pModel->m_pMesh)
        return out;
    const CMesh* mesh = object->m_pModel->m_pMesh;
    for (int i = 0; i < mesh->m_nPoints; i++) {
        const CMeshPoint& p = mesh->m_Points[i];
        if (p.type == type)
            return TransformVectorQ15T(out, object->m_Matrix, p.x * 16, p.y * 16, p.z * 16);
    }
    return out;
}

void CWorld::UpdateTowRope(CSimView*, int dtMs)
{
    CFlightModel* user = m_pUserFlightModel;
    CFlightModel* tow = m_pTowFlightModel;
    if (!m_bTowActive || !user)
        return;
    if (m_bWinchMode) {
        // The winch: the anchor is the cable's far end; the cable out is
        // what lies between it and the glider, and the drum pulls by how
        // fast the glider draws it in.
        ZeroHooks(user, nullptr);
        const CVector3 anchor(m_WinchAnchor[0], m_WinchAnchor[1], m_WinchAnchor[2]);
        CVector3 d, u;
        SubtractVectorD(anchor, d, user->m_Body.m_Position);
        const double L = Length(d);
        d.Normalized(u);
        if (u.y < kWinchReleaseSine || L < 1.0) {
            m_fRopeTension = 0;
            ReleaseTowRope();
            return;
        }
        if (dtMs <= 0)
            return;
        // The glider's true airspeed toward the winch, in knots (1.2 to a
        // unit of velocity, as CFlightModel::GetTrueAirspeed counts).
        const CVector3& v = user->m_Body.m_Velocity;
        const double inflow = (v.x * u.x + v.y * u.y + v.z * u.z) * 1.2;
        double T = kWinchPull * (1.0 - inflow / kWinchTopSpeed);
        if (T < 0.0)
            T = 0.0;
        else if (T > kWinchPull)
            T = kWinchPull;
        m_fCableLength = static_cast<float>(L);
        m_fRopeTension = static_cast<float>(T);
        if (user->m_pTowHook && T > 0.0) {
            user->m_pTowHook->m_Direction = u;
            user->m_HookTension = T;
        }
        return;
    }
    if (!tow)
        return;
    if (user->m_nAircraftType == 2) {
        // Carried: the aircraft rides on the tow plane's carriage point.
        VectorQ15 point{0, 0, 0};
        if (m_pTowPlane && m_pTowPlane->m_pModel && m_pTowPlane->m_pModel->m_pMesh) {
            const CMesh* mesh = m_pTowPlane->m_pModel->m_pMesh;
            for (int i = 0; i < mesh->m_nPoints; i++) {
                if (mesh->m_Points[i].type == 3) {
                    point = VectorQ15{mesh->m_Points[i].x, mesh->m_Points[i].z, mesh->m_Points[i].y};
                    break;
                }
            }
        }
        CVector3 offset, local(point.x, point.y, point.z), scaled;
        tow->m_Body.m_Orientation.Transform(offset, local);
        offset.Scaled(scaled, kCarriageScale);
        CRigidBody& b = user->m_Body;
        b.m_Position = tow->m_Body.m_Position;
        b.m_Position += scaled;
        b.m_Orientation = tow->m_Body.m_Orientation;
        b.m_Transposed = tow->m_Body.m_Transposed;
        b.Integrate(user, 0.0);
        b.m_Velocity = tow->m_Body.m_Velocity;
        b.m_AngularVelocity = tow->m_Body.m_AngularVelocity;
        b.m_Displacement = tow->m_Body.m_Displacement;
        return;
    }
    ZeroHooks(user, tow);
    CVector3 d, u;
    SubtractVectorD(tow->m_Body.m_Position, d, user->m_Body.m_Position);
    d.Normalized(u);
    const double L = Length(d);
    if (L <= kSlackLength || dtMs <= 0) {
        // A slack rope pulls nothing and sags fully.
        m_fRopeTension = 0;
        return;
    }
    const double T = (L - kSlackLength) / dtMs * kTensionFactor;
    m_fRopeTension = static_cast<float>(T);
    if (T > kBreakingTension) {
        m_fRopeTension = 0;
        ReleaseTowRope();
        return;
    }
    if (user->m_pTowHook) {
        user->m_pTowHook->m_Direction = u;
        user->m_HookTension = T;
        tow->m_HookTension = T;
        if (tow->m_pTowHook) {
            CVector3 back;
            u.Scaled(back, -1.0);
            tow->m_pTowHook->m_Direction = back;
        }
    }
}

void CWorld::AttachWinch(double x, double y, double z)
{
    m_bWinchMode = 1;
    m_fRopeTension = 0;
    // The drum stands on the ground, wherever the caller reckoned it.
    const double ground = GetTerrainHeight(SaturateToInt(x), SaturateToInt(z));
    m_WinchAnchor[0] = x;
    m_WinchAnchor[1] = y > ground ? y : ground;
    m_WinchAnchor[2] = z;
    m_fCableLength = 0;
    if (CFlightModel* user = m_pUserFlightModel) {
        const CVector3 anchor(m_WinchAnchor[0], m_WinchAnchor[1], m_WinchAnchor[2]);
        CVector3 d;
        SubtractVectorD(anchor, d, user->m_Body.m_Position);
        m_fCableLength = static_cast<float>(Length(d));
        // The winch pulls at the hook under the centre of gravity: a hook at
        // the nose turns the glider's nose down as the cable steepens and
        // flies it into the ground before the cable lets go.
        user->AttachTowHook(0);
        if (user->m_pTowHook)
            user->m_pTowHook->m_Position = CVector3(0.0, -kWinchHookDepth, 0.0);
    }
    m_bTowActive = 1;
}

void CWorld::ReleaseTowRope()
{
    // Nothing is attached: a held release key must not turn the tow plane
    // again and again.
    if (!m_bTowActive)
        return;
    m_bTowActive = 0;
    m_fRopeTension = 0;
    if (CFlightModel* tow = m_pTowFlightModel) {
        CAutoPilot& ap = tow->m_AutoPilot;
        const INT next = ap.FindReleaseStep() + 1;
        // After a release step that is the program's last, the program
        // stays where it is.
        if (next < ap.m_Program.GetSize()) {
            ap.m_Program[next]->SetHeading(tow->GetHeading() + kRightAngle);
            ap.GoToStep(next, tow);
        }
        tow->m_HookTension = 0.0;
    }
    if (m_pUserFlightModel)
        m_pUserFlightModel->ReleaseTowHook();
    m_bWinchMode = 0;
}

void CWorld::StopTow()
{
    if (!m_pTowFlightModel)
        return;
    m_bTowActive = 0;
    m_fRopeTension = 0;
    CObject3D* plane = m_pTowPlane;
    m_pTowPlane = nullptr;
    m_pTowFlightModel = nullptr;
    if (m_pUserFlightModel)
        m_pUserFlightModel->ReleaseTowHook();
    if (!plane)
        return;
    // Out of the world at once; the object and its flight model go when the
    // tick that may be running inside them is over.
    RemoveQueuedMessagesFor(plane);
    if (m_pNearestTarget == plane)
        m_pNearestTarget = nullptr;
    if (m_pCameraObject == plane)
        m_pCameraObject = m_pUserObject;
    m_Root.Remove(plane, 0);
    DeleteRetiredTowPlane();
    m_pRetiredTowPlane = plane;
}

void CWorld::DeleteRetiredTowPlane()
{
    delete m_pRetiredTowPlane;
    m_pRetiredTowPlane = nullptr;
}

void CWorld::PlaceOnRunway(const ScnAirport* airport, int runway, int end)
{
    CFlightModel* fm = m_pUserFlightModel;
    if (!fm || !airport || runway < 0 || runway >= airport->runwayCount)
        return;
    CRigidBody& b = fm->m_Body;
    b.m_Bank = b.m_Pitch = b.m_Heading = 0.0;
    fm->SetAttitude(0.0, 0.0, 0.0);
    const double h = static_cast<float>(kHalfTurn - airport->runways[runway].heading * kHalfTurn / 18.0);
    b.m_PreviousPosition = b.m_Position;
    b.m_Orientation = CMatrix3();
    b.m_Orientation.At(2, 2) = -1.0;
    b.m_Orientation.Transposed(b.m_Transposed);
    b.m_Dt = 100.0;
    fm->m_Elevator = 0.0;
    fm->m_GearDownCommand = 0;
    fm->SetAttitude(0.0, 0.0, end == -1 ? h + kRightAngle : h + 4.71238898);
    POINT p;
    INT ground = 0;
    GetPatternPoint(this, p, airport, runway, end, &ground, 0, 0);
    b.m_Position.x = p.x;
    b.m_Position.z = p.y;
    // At rest on its wheels or skid over the threshold.
    b.m_Position.y = ground + fm->m_ContactHeight;
    b.m_PreviousAltitude = b.m_Position.y * 0.000625;
    b.m_Velocity = CVector3();
    b.m_AngularVelocity = CVector3();
    b.Integrate(fm, 0.0);
    if (fm->m_nAircraftType == 0)
        return;
    if (GetWorldHost().readSettingInt(SETTING_GLID_WINCH) == 0 && fm->GetLaunchMode() == 0) {
        LaunchGlider();
        return;
    }
    POINT q;
    INT height = 0;
    GetPatternPoint(this, q, airport, runway, end, &height, 12, 0);
    AttachWinch(q.x, height, q.y);
}

void CWorld::TowPilotSetHeading(INT degrees)
{
    if (!m_pTowFlightModel)
        return;
    if (CPilotStep* step = m_pTowFlightModel->m_AutoPilot.GetCurrentStep()) {
        step->SetHeading(degrees * 0.01745329277777778);
        step->m_AltitudeCheck = 0;
    }
}

void CWorld::TowPilotSetAltitude(INT feet)
{
    if (!m_pTowFlightModel)
        return;
    if (CPilotStep* step = m_pTowFlightModel->m_AutoPilot.GetCurrentStep())
        step->SetAltitude(feet * 0.1);
}

void CWorld::TowPilotFollowMe()
{
    if (!m_pTowFlightModel)
        return;
    CAutoPilot& ap = m_pTowFlightModel->m_AutoPilot;
    ap.ClearProgram();
    ap.AppendStep(new CPursueStep);
}

void CWorld::DrawTowRope(CSimView* view)
{
    CFlightModel* user = m_pUserFlightModel;
    if (!view || !m_bTowActive || !user || !m_pUserObject || user->m_nAircraftType == 2)
        return;
    if (!m_bWinchMode && !m_pTowFlightModel)
        return;
    VectorQ15 hook;
    GetModelPointOffset(hook, m_pUserObject, 2);
    const int64_t ax = static_cast<int64_t>(m_pUserObject->m_x) + hook.x;
    const int64_t ay = static_cast<int64_t>(m_pUserObject->m_y) + hook.y;
    const int64_t az = static_cast<int64_t>(m_pUserObject->m_z) + hook.z;
    int64_t bx, by, bz;
    const CViewCamera& camera = view->m_Camera;
    if (!m_bWinchMode) {
        if (!m_pTowPlane)
            return;
        GetModelPointOffset(hook, m_pTowPlane, 2);
        bx = static_cast<int64_t>(m_pTowPlane->m_x) + hook.x;
        by = static_cast<int64_t>(m_pTowPlane->m_y) + hook.y;
        bz = static_cast<int64_t>(m_pTowPlane->m_z) + hook.z;
        // In the tow plane's wake: the glider lies close behind its axis.
        VectorQ15 along;
        NormalizeVector(along, SaturateToInt(static_cast<double>(bx - ax)), SaturateToInt(static_cast<double>(by - ay)),
                        SaturateToInt(static_cast<double>(bz - az)));
        const VectorQ15& axis = m_pTowPlane->m_XAxis;
        if (DotQ15(along.x, along.y, along.z, axis.x, axis.y, axis.z) > 32600)
            user->m_TurbulenceBump += 6.0;
        auto far = [&camera](int64_t x, int64_t z) {
            return std::llabs(x - camera.m_x) > 80000 || std::llabs(z - camera.m_z) > 80000;
        };
        if (far(ax, az) || far(bx, bz))
            return;
    } else {
        bx = static_cast<int64_t>(m_WinchAnchor[0]);
        by = static_cast<int64_t>(m_WinchAnchor[1]);
        bz = static_cast<int64_t>(m_WinchAnchor[2]);
    }
    // Ten segments sagging by the slack of the rope.
    const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
    const double dz = static_cast<double>(bz - az);
    double sag = 500.0 - 0.025 * m_fRopeTension;
    if (sag < 0.0)
        sag = 0.0;
    INT px = SaturateToInt(ax), py = SaturateToInt(ay), pz = SaturateToInt(az);
    for (int i = 1; i <= 10; i++) {
        const double t = i * 0.1;
        const INT x = SaturateToInt(std::trunc(static_cast<float>(dx) * t + ax));
        const INT z = SaturateToInt(std::trunc(static_cast<float>(dz) * t + az));
        const INT y = SaturateToInt(std::trunc(ay + dy * t - sag * std::sin(kHalfTurn * t)));
        DrawLine3D(&view->m_Surface, &camera, px, py, pz, x, y, z);
        px = x;
        py = y;
        pz = z;
    }
}

void CWorld::ApplyThermals(CSimView*)
{
    CFlightModel* user = m_pUserFlightModel;
    if (!user)
        return;
    user->m_AirVerticalSpeed = 0.0;
    const CVector3& at = user->m_Body.m_Position;
    const int64_t ux = SaturateToInt(at.x), uz = SaturateToInt(at.z);
    const double height = at.y;
    const CTreeBox& near = m_VisibilityBoxes[0];
    for (int i = 0; i < m_Thermals.GetSize(); i++) {
        CThermal* th = static_cast<CThermal*>(m_Thermals[i]);
        if (th->m_x < near.x0 || th->m_x > near.x1 || th->m_z < near.z0 || th->m_z > near.z1) {
            if (th->m_Circlers.GetSize() > 0)
                th->ClearCirclers(this);
            continue;
        }
        th->SpawnCirclers(this);
        // Offsets in 64 bits: a thermal and the aircraft may lie further
        // apart than 32 bits hold.
        const int64_t dx = th->m_x - ux, dz = th->m_z - uz;
        const int64_t R = th->m_nOuterRadius;
        if (dx > -R && dx < R && dz > -R && dz < R) {
            const double d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dz * dz)));
            const double r = th->m_nRadius;
            double f = 0.0;
            if (d < r)
                f = (r - d) / r;
            else if (d < static_cast<double>(R))
                f = -0.2;
            if (height > th->m_nCeiling) {
                const double fade = (150.0 - height + th->m_nCeiling) * 0.006666666666666667;
                f *= fade > 0.0 ? fade : 0.0;
            }
            user->m_AirVerticalSpeed += th->m_fStrength * f;
            if (f < 0.0)
                user->m_TurbulenceBump += 4.0;
        }
        for (int c = 0; c < th->m_Circlers.GetSize(); c++) {
            CCirclingObject* circler = static_cast<CCirclingObject*>(th->m_Circlers[c]);
            circler->m_nCentreX = th->m_x;
            circler->m_nCentreZ = th->m_z;
        }
    }
}
