// Stand-in of the aircraft objects: the user aircraft and the glider launch
// the world builder calls.
#include "world/aircraft_objects.h"

#include "flight/flight_model.h"
#include "world/world.h"
#include "world/world_draw.h"

CUserAircraft::CUserAircraft()
    : CObject3D(nullptr, 0, -10000, 30000), m_pNode(nullptr), m_pFlightModel(new CFlightModel(this)),
      m_nTargetIndex(0), m_pCurrentTarget(nullptr), m_nCrashState(0)
{
}

CUserAircraft::~CUserAircraft()
{
    delete m_pFlightModel;
}

void CWorld::LaunchGlider()
{
}

CModel* CUserAircraft::GetShadowModel()
{
    return IsCrashed() || !m_pFlightModel ? nullptr : m_pFlightModel->GetShadowModel();
}

int CUserAircraft::PrepareDraw()
{
    return IsCrashed() ? 0 : SetGroundClipPlane(nullptr, this, GetDrawCamera());
}

CObject3D* CUserAircraft::GetTarget(CWorld* world)
{
    if (!m_pCurrentTarget)
        NextTarget(world, 0);
    return m_pCurrentTarget;
}

CObject3D* CUserAircraft::NextTarget(CWorld* world, int)
{
    // The world's array of computer-flown aircraft stays empty.
    if (!world)
        return nullptr;
    m_pCurrentTarget = world->m_pTowPlane ? world->m_pTowPlane : world->m_pNearestTarget;
    return m_pCurrentTarget;
}
