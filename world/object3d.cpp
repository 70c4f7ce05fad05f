/*
 * Gives world objects their position, orientation, model and default behaviour, which derived
 * classes override. Orientation lives in three axis vectors where 32767 stands for 1; turns change
 * the axes and then copy them into the matrix, so code that sets an axis directly must call
 * UpdateMatrix itself. An object that has moved has to be filed again in the world's tree.
 */
#include "world/object3d.h"

#include <cstdlib>

#include "flight/aircraft_objects.h"
#include "flight/flight_model.h"
#include "platform/rand.h"
#include "render/model.h"
#include "world/object_tree.h"
#include "world/scenery_file.h"
#include "world/world.h"

CObject3D::CObject3D(CModel* model, INT x, INT z, INT y)
    : m_Matrix{}, m_nType(0), m_XAxis{}, m_YAxis{}, m_ZAxis{}, m_x(x), m_y(y), m_z(z), m_nSizeOverride(0),
      m_bVisible(1), m_fScale(1.0f), m_pParts(nullptr), m_nParts(0), m_nRepeatU(1), m_nRepeatV(1),
      m_pAttached(nullptr), m_pModel(model)
{
    ResetOrientation();
}

CObject3D::CObject3D()
    : m_Matrix{}, m_nType(0), m_XAxis{}, m_YAxis{}, m_ZAxis{}, m_x(0), m_y(0), m_z(0), m_nSizeOverride(0),
      m_bVisible(1), m_fScale(1.0f), m_pParts(nullptr), m_nParts(0), m_nRepeatU(1), m_nRepeatV(1),
      m_pAttached(nullptr), m_pModel(nullptr)
{
    ResetOrientation();
}

// The object releases the model it was given but leaves m_pAttached alone: thermals, for one, are
// deleted through the world's own list.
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
    CWorld* world = GetCurrentWorld();
    return world && world->m_pUserAircraft == this;
}

// Takes over the caller's reference without adding one. The old model is released first, so
// passing the model already held needs a reference of its own.
void CObject3D::SetModel(CModel* model)
{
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
    CWorld* world = GetCurrentWorld();
    if (world && world->m_pUserObject == this && world->m_pUserFlightModel)
        return world->m_pUserFlightModel->m_Name;
    if (m_pModel)
        return m_pModel->m_Name;
    return CWString();
}

// Without a model the result is 0, even when an override is set.
int CObject3D::GetModelRadius()
{
    if (!m_pModel)
        return 0;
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
    // Gives 200 to 700 in steps of 50: a draw of 16384 makes 5, so 50 * 9 = 450.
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
    return GetTarget(world);
}

CObject3D* CObject3D::GetPursuitTarget(CWorld* world, int)
{
    return GetTarget(world);
}

namespace {

// a' = c a + s b, b' = c b - s a, every product shifted right by 15.
void TurnPair(VectorQ15& a, VectorQ15& b, INT angle)
{
    const INT c = FixedCos(angle), s = FixedSin(angle);
    // Both results are built from the unturned vectors; storing a early would feed its turned
    // value into b.
    VectorQ15 na = {((c * a.x) >> 15) + ((s * b.x) >> 15), ((c * a.y) >> 15) + ((s * b.y) >> 15),
                    ((c * a.z) >> 15) + ((s * b.z) >> 15)};
    VectorQ15 nb = {((c * b.x) >> 15) - ((s * a.x) >> 15), ((c * b.y) >> 15) - ((s * a.y) >> 15),
                    ((c * b.z) >> 15) - ((s * a.z) >> 15)};
    a = na;
    b = nb;
}

}  // namespace

// Turns add to the present orientation and run in the order rz, ry, rx, which matters because
// turns do not commute. A zero angle is skipped, which also avoids the rounding loss of a needless
// turn.
void CObject3D::Rotate(INT rx, INT rz, INT ry)
{
    if (rz)
        TurnPair(m_XAxis, m_YAxis, rz);
    if (ry)
        TurnPair(m_XAxis, m_ZAxis, ry);
    if (rx)
        TurnPair(m_YAxis, m_ZAxis, rx);
    UpdateMatrix();
}

// The rows are stored as Z, Y, X, not in the order of the axis names.
void CObject3D::UpdateMatrix()
{
    const VectorQ15* rows[3] = {&m_ZAxis, &m_YAxis, &m_XAxis};
    for (int r = 0; r < 3; ++r) {
        m_Matrix.m[3 * r] = rows[r]->x;
        m_Matrix.m[3 * r + 1] = rows[r]->y;
        m_Matrix.m[3 * r + 2] = rows[r]->z;
    }
}

void CObject3D::ResetOrientation()
{
    m_XAxis = {32767, 0, 0};
    m_YAxis = {0, 32767, 0};
    m_ZAxis = {0, 0, -32767};
    // Turns nothing; the call is there to copy the fresh axes into the matrix.
    Rotate(0, 0, 0);
}

// An object still inside its node stays put. One that has left it, or has no node yet, is inserted
// from the root. The search from the root runs only when GetTreeNode has no answer; CCloud
// remembers its node.
void CObject3D::Relocate(CWorld* world)
{
    if (!world)
        return;
    CObjectTreeNode* node = GetTreeNode();
    if (!node)
        node = world->m_Root.FindNodeOf(this);
    if (node && node->Contains(this))
        return;
    if (node)
        node->Remove(this, 0);
    world->m_Root.Insert(this);
}
