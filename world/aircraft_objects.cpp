// The aircraft objects: damage, smoke and crash of the user aircraft, its
// target choice, the tow plane and the computer-flown aircraft, and the
// world operations that make them.
#include "world/aircraft_objects.h"

#include "core/file_names.h"
#include "flight/autopilot.h"
#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "platform/clock.h"
#include "render/mesh.h"
#include "render/model.h"
#include "world/sim_view.h"
#include "world/world.h"
#include "world/world_draw.h"
#include "world/world_host.h"

namespace {

constexpr DWORD kSmokeIntervalMs = 800;
constexpr double kGroundCrashSpread = 2.0;
constexpr INT kCrashExtPitch = 2048;
constexpr INT kCrashZoom = 300;
constexpr INT kTowPlaneLead = 45000;
constexpr double kTowPlaneHeight = 400.0;
constexpr const WCHAR* kIdleTowPlane = u"Cessna 150";
constexpr const WCHAR* kDefaultTowPlane = u"Socata Rallye";
// GLID\OTHER as the glider launch reads it: empty unless the user chose a
// tow plane, so that the glider's own tow plane is used.
constexpr CStringSetting kLaunchTowPlane = {u"GLID", u"OTHER", u""};

// Loads an aircraft into an object's flight model without panel or sounds:
// its model and scale, level attitude, gear up, 45000 units ahead of the
// user aircraft and 400 above the ground there, at rest.
void PlaceComputerAircraft(CWorld* world, CAircraftObject* object, const WCHAR* name)
{
    const CObject3D* user = world->m_pUserObject;
    const INT ux = user ? user->m_x : 0, uz = user ? user->m_z : 0;
    const INT ax = user ? user->m_XAxis.x : 32767, az = user ? user->m_XAxis.z : 0;
    const INT x = ux + static_cast<INT>((static_cast<int64_t>(ax) * kTowPlaneLead) >> 15);
    const INT z = uz + static_cast<INT>((static_cast<int64_t>(az) * kTowPlaneLead) >> 15);
    CFlightModel* fm = object->m_pFlightModel;
    if (!fm)
        return;
    fm->Load(CWString(IsSafeFileName(name) ? name : kIdleTowPlane), 0);
    if (fm->m_ModelName[0])
        object->SetModel(GetModel(CWString(fm->m_ModelName)));
    object->m_fScale = static_cast<float>((fm->m_SizeValue + 1.0) * 0.3);
    fm->m_Body.m_Bank = fm->m_Body.m_Pitch = fm->m_Body.m_Heading = 0.0;
    fm->SetAttitude(0.0, 0.0, 0.0);
    fm->m_FrameTime = 100.0;
    fm->m_Elevator = 0.0;
    fm->m_GearDownCommand = 0;
    CVector3& p = fm->m_Body.m_Position;
    p.x = x;
    p.z = z;
    // Above the ground under it, not above sea level: the ground of a
    // scenery may lie far above 400 units.
    p.y = world->GetTerrainHeight(x, z) + kTowPlaneHeight;
    fm->m_Body.m_PreviousAltitude = p.y * 0.000625;
    fm->m_Body.m_Velocity = CVector3();
    fm->m_Body.m_AngularVelocity = CVector3();
    fm->m_Body.Integrate(fm, 0.0);
}

} // namespace

INT g_UserCrashes = 0;

CAircraftObject::CAircraftObject(CModel* model, INT x, INT z, INT y)
    : CObject3D(model, x, z, y), m_pFlightModel(new CFlightModel(this))
{
}

CAircraftObject::~CAircraftObject()
{
    delete m_pFlightModel;
}

INT CAircraftObject::GetOffsetX()
{
    return m_pFlightModel ? m_pFlightModel->m_ModelOffsets[0] : 0;
}

INT CAircraftObject::GetOffsetY()
{
    return m_pFlightModel ? m_pFlightModel->m_ModelOffsets[1] : 0;
}

INT CAircraftObject::GetOffsetZ()
{
    return m_pFlightModel ? m_pFlightModel->m_ModelOffsets[2] : 0;
}

double CAircraftObject::GetHeading()
{
    return m_pFlightModel ? m_pFlightModel->GetHeading() : 0.0;
}

void CAircraftObject::SetShadowPoint(INT x, INT y, INT z)
{
    if (!m_pFlightModel)
        return;
    m_pFlightModel->m_ShadowPoint[0] = x;
    m_pFlightModel->m_ShadowPoint[1] = y;
    m_pFlightModel->m_ShadowPoint[2] = z;
}

void CAircraftObject::ClearCrashed()
{
    if (m_pFlightModel)
        m_pFlightModel->m_Crashed = 0;
}

CModel* CAircraftObject::GetShadowModel()
{
    return IsCrashed() || !m_pFlightModel ? nullptr : m_pFlightModel->GetShadowModel();
}

void CAircraftObject::AnimateBase(CWorld* world)
{
    if (GetSmokeTrail() && GetTickCount() - m_LastSmokeTick > kSmokeIntervalMs) {
        EmitSmokePuff(world);
        m_LastSmokeTick = GetTickCount();
    }
    Relocate(world);
}

void CAircraftObject::Animate(CWorld* world, double)
{
    AnimateBase(world);
}

int CAircraftObject::OnHit(int)
{
    if (m_nHitPoints <= 0)
        return 0;
    m_nHitPoints -= 1;
    EmitSmokePuff(GetWorldHost().currentWorld());
    if (m_nHitPoints > 0)
        return 1;
    if (m_pFlightModel)
        m_pFlightModel->m_ShotDown = 1;
    m_ShotDownTick = GetTickCount();
    // A tick count of 0 still means shot down.
    if (m_ShotDownTick == 0)
        m_ShotDownTick = 1;
    SetSmokeTrail(1);
    return 0;
}

int CAircraftObject::Crash(double)
{
    if (m_pFlightModel)
        m_pFlightModel->m_Crashed = 1;
    return 1;
}

void CAircraftObject::EmitSmokePuff(CWorld* world)
{
    if (!world || !m_pFlightModel)
        return;
    if (g_SmokeModel && g_SmokeModel->m_pMesh)
        g_SmokeModel->m_pMesh->m_nGroups = 0;
    new CSmokePuff(m_pFlightModel, world);
}

void CAircraftObject::ResetDamage()
{
    m_nHitPoints = FullHitPoints;
    m_ShotDownTick = 0;
    m_bSmokeTrail = 0;
    if (m_pFlightModel)
        m_pFlightModel->m_ShotDown = 0;
}

CUserAircraft::CUserAircraft() : CAircraftObject(nullptr, 0, -10000, 30000) {}

int CUserAircraft::IsCrashed()
{
    return m_pFlightModel && m_pFlightModel->m_Crashed;
}

int CUserAircraft::GetPartOffset(VectorQ15& out, int part)
{
    if (!IsCrashed())
        return 1;
    if (part < 0 || part >= CDebris::MaxParticles)
        return 0;
    const CDebrisParticle& p = m_Debris.particles[part];
    out = {p.x, p.y, p.z};
    return 1;
}

int CUserAircraft::PrepareDraw()
{
    return IsCrashed() ? 0 : SetGroundClipPlane(nullptr, this, GetDrawCamera());
}

void CUserAircraft::Animate(CWorld* world, double dtMs)
{
    AnimateBase(world);
    // A shot-down aircraft crashes once, when it touches the ground; the
    // flight model's crash keeps it from crashing again.
    if (m_nHitPoints < 1 && m_pFlightModel && m_pFlightModel->m_OnGround && !IsCrashed())
        m_pFlightModel->Crash(kGroundCrashSpread);
    if (IsCrashed())
        m_Debris.Move(dtMs);
    AnimateBase(world);
}

int CUserAircraft::Crash(double spread)
{
    CAircraftObject::Crash(spread);
    ++m_nCrashes;
    ++g_UserCrashes;
    const WorldHost& host = GetWorldHost();
    host.scheduleTempReload();
    if (CSimView* view = host.view()) {
        view->SetViewMode(VIEW_EXT);
        view->m_nExtPitch = kCrashExtPitch;
        view->m_Camera.m_nZoom = kCrashZoom;
    }
    CVector3 v;
    if (m_pFlightModel)
        m_pFlightModel->m_Body.m_Velocity.Scaled(v, m_pFlightModel->m_Body.m_VelocityScale);
    INT n = m_pModel && m_pModel->m_pMesh ? m_pModel->m_pMesh->m_nParts : 0;
    if (n > CDebris::MaxParticles)
        n = CDebris::MaxParticles;
    // The particles hold displacements from the aircraft: they start at
    // the aircraft, each part where it is on the airframe.
    m_Debris.Spawn(n, 0, 0, 0, spread, SaturateToInt(v.x), SaturateToInt(v.y), SaturateToInt(v.z));
    return 1;
}

CObject3D* CUserAircraft::GetTarget(CWorld* world)
{
    if (!m_pCurrentTarget)
        NextTarget(world, 0);
    return m_pCurrentTarget;
}

CObject3D* CUserAircraft::NextTarget(CWorld* world, int forced)
{
    if (!world)
        return nullptr;
    const int count = world->m_AIAircraft.GetSize();
    if (count == 0) {
        m_pCurrentTarget = world->m_pTowPlane ? world->m_pTowPlane : world->m_pNearestTarget;
        return m_pCurrentTarget;
    }
    CObject3D* candidate = nullptr;
    for (int pass = 0; pass < count; ++pass) {
        m_nTargetIndex = (m_nTargetIndex + 1) % count;
        if (m_nTargetIndex < 0)
            m_nTargetIndex = 0;
        candidate = static_cast<CObject3D*>(world->m_AIAircraft[m_nTargetIndex]);
        if (forced || candidate->GetTeam() != GetTeam() || candidate->IsShotDown())
            break;
    }
    m_pCurrentTarget = candidate;
    return m_pCurrentTarget;
}

CTowPlane::CTowPlane(CWorld* world, CFlightModel* towed, const WCHAR* name) : CAircraftObject(nullptr, 0, 0, 0)
{
    const WorldHost& host = GetWorldHost();
    host.suspend(1);
    world->StopTow();
    const WCHAR* aircraft = name && name[0] ? name : kIdleTowPlane;
    world->m_pTowPlane = this;
    world->m_pTowFlightModel = m_pFlightModel;
    world->m_fRopeTension = 0.0f;
    m_nType = OBJECT_TOWPLANE;
    PlaceComputerAircraft(world, this, aircraft);
    world->m_Root.Insert(this);
    CFlightModel* fm = m_pFlightModel;
    if (fm && towed) {
        fm->m_Body.m_Orientation = towed->m_Body.m_Orientation;
        fm->m_Body.m_Orientation.Transposed(fm->m_Body.m_Transposed);
        fm->m_Body.Integrate(fm, 0.0);
    }
    const double ground = world->GetTerrainHeight(m_x, m_z) / 1600.0;
    if (fm && towed) {
        fm->m_AutoPilot.BuildProgram(fm, ground);
        fm->m_AutopilotEngaged = 1;
        if (towed->m_nAircraftType == 2) {
            towed->m_GearDownCommand = 1;
            towed->m_GearExtension = 1.0;
        } else {
            fm->AttachTowPlaneHook();
            // The rope pulls at the glider's nose hook: riding above the
            // tow plane it is pulled nose-down, below it nose-up, and so it
            // keeps its place on the rope. At the centre of gravity nothing
            // would hold it there: the least difference of speed between
            // the two lets it climb or sink away from the tow plane.
            towed->AttachTowHook(1);
        }
        world->m_bTowActive = 1;
    } else if (fm) {
        fm->m_AutoPilot.BuildClimbProgram(fm, ground);
        fm->m_AutopilotEngaged = 1;
    }
    host.suspend(0);
}

CAIAircraft::CAIAircraft(CWorld* world, const WCHAR* name) : CAircraftObject(nullptr, 0, 0, 0)
{
    const WorldHost& host = GetWorldHost();
    host.suspend(1);
    m_nType = OBJECT_AI;
    PlaceComputerAircraft(world, this, name && name[0] ? name : kIdleTowPlane);
    world->m_Root.Insert(this);
    world->m_AIAircraft.Add(this);
    host.suspend(0);
}

void CAIAircraft::SimulateStep(CSimView* view, double dtMs, int user)
{
    if (m_pFlightModel)
        m_pFlightModel->Tick(view, dtMs, user);
}

void CWorld::CreateTowPlane(const WCHAR* name, int tow)
{
    // The constructor makes itself the world's tow plane.
    new CTowPlane(this, tow ? m_pUserFlightModel : nullptr, name);
}

CAIAircraft* CWorld::AddAIAircraft(const WCHAR* name)
{
    return new CAIAircraft(this, name);
}

void CWorld::LaunchGlider()
{
    CFlightModel* user = m_pUserFlightModel;
    if (!user || !m_pUserObject)
        return;
    const WorldHost& host = GetWorldHost();
    if ((host.readSettingInt(SETTING_GLID_WINCH) != 0 || user->GetLaunchMode() != 0) && user->m_nAircraftType != 2) {
        // The anchor 600000 units ahead along the aircraft's x axis, on the
        // ground: each product from operands within 15 bits.
        const CObject3D* u = m_pUserObject;
        const INT ax = u->m_x + ((u->m_XAxis.x >> 1) * (600000 >> 5) >> 9);
        const INT az = u->m_z + ((u->m_XAxis.z >> 1) * (600000 >> 5) >> 9);
        AttachWinch(static_cast<double>(ax), 0.0, static_cast<double>(az));
        return;
    }
    CWString name = host.readSettingString(kLaunchTowPlane);
    // A setting that is not a file name is not used.
    if (!IsSafeFileName(name))
        name = u"";
    if (name.IsEmpty())
        name = user->m_TowPlaneName;
    if (name.IsEmpty())
        name = kDefaultTowPlane;
    CreateTowPlane(name, 1);
}
