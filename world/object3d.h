// CObject3D: the base of everything placed in a world (scenery objects,
// runways, buildings, clouds, circlers, effects, aircraft). Positions are
// 32-bit world units; the orientation is three Q15 axis vectors plus the
// matrix built from them; angles count 32768 units to the turn.
#pragma once

#include "core/fixed.h"
#include "core/wstring.h"
#include "platform/types.h"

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

class CObject3D {
public:
    // Note the argument order x, z, y. The model's reference is taken over.
    CObject3D(CModel* model, INT x, INT z, INT y);
    CObject3D();
    virtual ~CObject3D();
    CObject3D(const CObject3D&) = delete;
    CObject3D& operator=(const CObject3D&) = delete;

    // The hooks through which the world, the tree, the drawing and the
    // flight simulation treat every object alike, in slot order.
    virtual INT GetOffsetX() { return 0; }
    virtual INT GetOffsetY() { return 0; }
    virtual INT GetOffsetZ() { return 0; }
    virtual int IsUserAircraft();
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
    virtual int Crash() { return 0; }
    virtual void OnSimulate(double) {}
    virtual void SetSmokeTrail(int) {}
    virtual int GetSmokeTrail() { return 0; }
    virtual int GetTeam() { return 0; }

    // Turns the object about its own axes: rz first, then ry, then rx.
    void Rotate(INT rx, INT rz, INT ry);
    void UpdateMatrix();
    void ResetOrientation();
    // Re-files a moved object in the world's tree.
    void Relocate(CWorld* world);

    // Row 0 the z axis, row 1 the y axis, row 2 the x axis.
    MatrixQ15 m_Matrix;
    SHORT m_nType;
    VectorQ15 m_XAxis;
    VectorQ15 m_YAxis;
    VectorQ15 m_ZAxis;
    INT m_x;
    INT m_y;
    INT m_z;
    BYTE m_nSizeOverride;
    BYTE m_bVisible;
    float m_fScale;
    ScnObjectPart* m_pParts;  // owned, m_nParts records
    BYTE m_nParts;
    BYTE m_nRepeatU;
    BYTE m_nRepeatV;
    void* m_pAttached;  // not owned: a cloud's thermal, a runway's descriptor
    CModel* m_pModel;
    // The world's animation stamp of the tick that last animated this object.
    UINT m_nAnimateStamp = 0;
};

// The current world, reached through the main window; null while there is
// none (and in tests without a main window, unless one was set).
CWorld* GetCurrentWorld();
// Holds the main tick while a world is built: on = 1 raises the pause
// counter, 0 lowers it.
void SuspendMainTick(int on);
