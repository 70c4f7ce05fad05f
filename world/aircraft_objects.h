// CUserAircraft — least interface: the user's aircraft object as the world
// builder creates it, holding its flight model and its tree node. The
// aircraft-objects work replaces this stand-in.
#pragma once

#include "world/object3d.h"

class CUserAircraft : public CObject3D {
public:
    // No model, at x 0, z -10000, height 30000; no target, not crashed.
    CUserAircraft();
    ~CUserAircraft() override;

    CFlightModel* GetFlightModel() override { return m_pFlightModel; }
    void SetTreeNode(CObjectTreeNode* node) override { m_pNode = node; }
    CObjectTreeNode* GetTreeNode() override { return m_pNode; }
    // Least interface for the world drawing and the view's Trk mode until
    // the aircraft objects are built: the flight model's shadow, the ground
    // clip plane while low, and the target choice among the world's nearest
    // targetable object and the tow plane.
    CModel* GetShadowModel() override;
    int PrepareDraw() override;
    CObject3D* GetTarget(CWorld* world) override;
    CObject3D* NextTarget(CWorld* world, int forced) override;

    CObjectTreeNode* m_pNode;
    CFlightModel* m_pFlightModel;  // owned
    INT m_nTargetIndex;
    CObject3D* m_pCurrentTarget;
    INT m_nCrashState;
};
