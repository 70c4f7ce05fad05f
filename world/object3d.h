// CObject3D: the base of everything placed in a world (scenery objects,
// runways, buildings, clouds, circlers, effects, aircraft). Positions are
// 32-bit world units; the orientation is three Q15 axis vectors plus the
// matrix built from them; angles count 32768 units to the turn.
#pragma once

#include "core/fixed.h"
#include "core/wstring.h"
#include "platform/types.h"
#include "render/placement.h"

class CModel;
class CWorld;
class CSimView;
class CPaintSurface;
class CFlightModel;
class CObjectTreeNode;
struct ScnObjectPart;

// Object type codes.
enum {
    OBJECT_SCENERY = 0,
    OBJECT_CLOUD = 1,
    OBJECT_RUNWAY = 2,
    OBJECT_BUILDING = 3,
    OBJECT_TRAFFIC = 4,
    OBJECT_USER = 5,
    OBJECT_CIRCLER = 7,
    OBJECT_AI = 8,
    OBJECT_TOWPLANE = 9,
};

class CObject3D : public CPlacement {
public:
    // Note the argument order x, z, y. The model's reference is taken over.
    CObject3D(CModel* model, INT x, INT z, INT y);
    CObject3D();
    ~CObject3D() override;

    // The hooks through which the world, the tree, the drawing and the
    // flight simulation treat every object alike, in slot order.
    virtual INT GetOffsetX() { return 0; }
    virtual INT GetOffsetY() { return 0; }
    virtual INT GetOffsetZ() { return 0; }
    int IsUserAircraft() override;
    virtual int UsesGroundDistance() { return 1; }
    virtual int IsShotDown() { return 0; }
    virtual int IsCrashed() { return 0; }
    virtual double GetHeading() { return 0.0; }
    virtual void SetShadowPoint(INT, INT, INT) {}
    virtual void SetModel(CModel* model);
    virtual int GetPartOffset(VectorQ15& out, int part);
    virtual void ClearCrashed() {}
    virtual int GetType() { return m_nType; }
    virtual int IsTargetable();
    virtual void SetTreeNode(CObjectTreeNode*) {}
    // The node that holds the object, for classes that keep track of it;
    // null means the tree is searched.
    virtual CObjectTreeNode* GetTreeNode() { return nullptr; }
    virtual CWString GetName();
    virtual int GetModelRadius();
    virtual CModel* GetShadowModel() { return nullptr; }
    virtual int PrepareDraw() { return 0; }
    // Non-zero: the object drew itself. projected holds the screen point
    // (x, y) and the depth (z).
    virtual int DrawCustom(CWorld* world, CSimView* view, CPaintSurface* surface,
                           const VectorQ15& projected);
    virtual int IsCollectable() { return 1; }
    virtual int GetCruiseLevel();
    virtual void Animate(CWorld* world, double dtMs);
    virtual CFlightModel* GetFlightModel() { return nullptr; }
    virtual CObject3D* GetTarget(CWorld* world);
    virtual CObject3D* NextTarget(CWorld* world, int direction);
    virtual CObject3D* GetPursuitTarget(CWorld* world, int mode);
    virtual int OnHit(int) { return 0; }
    virtual int GetTeam() { return 0; }

    // Re-files a moved object in the world's tree.
    void Relocate(CWorld* world);

    SHORT m_nType;
    BYTE m_nSizeOverride;
    BYTE m_bVisible;
    float m_fScale;
    ScnObjectPart* m_pParts;  // owned, m_nParts records
    BYTE m_nParts;
    BYTE m_nRepeatU;
    BYTE m_nRepeatV;
    void* m_pAttached;  // not owned: a cloud's thermal, a runway's descriptor
    // The world's animation stamp of the tick that last animated this object.
    UINT m_nAnimateStamp = 0;
};
