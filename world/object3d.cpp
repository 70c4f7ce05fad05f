/*
 * Supplies the default behaviour of a placed object, which derived classes override hook by hook.
 * An object holds one model reference and owns its part array; both are given up in the
 * destructor. Questions about the user's aircraft are answered through the world host's current
 * world, which may be null.
 */
#include "world/object3d.h"

#include <cstdlib>

#include "flight/flight_model.h"
#include "platform/rand.h"
#include "render/model.h"
#include "world/aircraft_objects.h"
#include "world/object_tree.h"
#include "world/scenery_file.h"
#include "world/world.h"
#include "world/world_host.h"

CObject3D::CObject3D(CModel* model, INT x, INT z, INT y)
    : CPlacement(model, x, z, y), m_nType(0), m_nSizeOverride(0), m_bVisible(1), m_fScale(1.0f), m_pParts(nullptr),
      m_nParts(0), m_nRepeatU(1), m_nRepeatV(1), m_pAttached(nullptr)
{
}

CObject3D::CObject3D() : CObject3D(nullptr, 0, 0, 0) {}

CObject3D::~CObject3D()
{
    delete[] m_pParts;
    m_pParts = nullptr;
    if (m_pModel)
        ReleaseModel(m_pModel);
    m_pModel = nullptr;
}

int CObject3D::IsUserAircraft()
{
    CWorld* world = GetWorldHost().currentWorld();
    return world && world->m_pUserAircraft == this;
}

void CObject3D::SetModel(CModel* model)
{
    // The old reference is given back before the new one is stored, so the caller hands over a
    // reference of its own, even for the model already held.
    if (m_pModel)
        ReleaseModel(m_pModel);
    m_pModel = model;
}

int CObject3D::GetPartOffset(VectorQ15&, int)
{
    return 1;
}

int CObject3D::IsTargetable()
{
    return m_nType == OBJECT_RUNWAY || m_nType == OBJECT_BUILDING || m_nType == OBJECT_TRAFFIC;
}

CWString CObject3D::GetName()
{
    CWorld* world = GetWorldHost().currentWorld();
    // The user's object takes its name from the flight model; without one it falls back to the 3D
    // model's name like the rest.
    if (world && world->m_pUserObject == this && world->m_pUserFlightModel)
        return world->m_pUserFlightModel->m_Name;
    if (m_pModel)
        return m_pModel->m_Name;
    return CWString();
}

int CObject3D::GetModelRadius()
{
    if (!m_pModel)
        return 0;
    // 0 means no override, and an override counts only while there is a model.
    if (m_nSizeOverride)
        return m_nSizeOverride;
    return m_pModel->GetRadius();
}

int CObject3D::DrawCustom(CWorld*, CSimView*, CPaintSurface*, const VectorQ15&)
{
    return 0;
}

int CObject3D::GetCruiseLevel()
{
    // Integer division makes steps of 50: a rand() of 16000 gives 160000 / 32767 = 4, so 50 * 8 =
    // 400. A rand() of 0 gives 200 and 32767 gives 700.
    return 50 * (plat::rand() * 10 / 32767 + 4);
}

void CObject3D::Animate(CWorld*, double)
{
}

CObject3D* CObject3D::GetTarget(CWorld* world)
{
    return world ? world->m_pUserObject : nullptr;
}

CObject3D* CObject3D::NextTarget(CWorld* world, int)
{
    // Goes through the virtual GetTarget, so a class that overrides only that changes this and
    // GetPursuitTarget too.
    return GetTarget(world);
}

CObject3D* CObject3D::GetPursuitTarget(CWorld* world, int)
{
    return GetTarget(world);
}

void CObject3D::Relocate(CWorld* world)
{
    if (!world)
        return;
    CObjectTreeNode* node = GetTreeNode();
    if (!node)
        node = world->m_Root.FindNodeOf(this);
    // While the node's box still holds the object, the tree is left alone.
    if (node && node->Contains(this))
        return;
    // The 0 keeps the object alive, since it is inserted again from the root, where a box that
    // fits is looked for afresh.
    if (node)
        node->Remove(this, 0);
    world->m_Root.Insert(this);
}
