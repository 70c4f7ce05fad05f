// Clouds, thermals and the birds and gliders that circle in them.
#pragma once

#include "core/array.h"
#include "platform/types.h"
#include "world/object3d.h"

class CWorld;

class CCloud : public CObject3D {
public:
    CCloud(CModel* model, INT x, INT z, INT y) : CObject3D(model, x, z, y), m_pNode(nullptr) {}
    void SetTreeNode(CObjectTreeNode* node) override { m_pNode = node; }
    CObjectTreeNode* GetTreeNode() override { return m_pNode; }
    // A cloud that moved re-files itself in the tree.
    void Animate(CWorld* world, double) override { Relocate(world); }

    CObjectTreeNode* m_pNode;
};

class CThermal {
public:
    CThermal();
    ~CThermal() = default;
    CThermal(const CThermal&) = delete;
    CThermal& operator=(const CThermal&) = delete;

    // Strength, radius and outer radius from three random numbers.
    void SetRandomLift();
    void SpawnCirclers(CWorld* world);
    void ClearCirclers(CWorld* world);

    CPointerArray m_Circlers;  // CCirclingObject*, owned by the tree
    CObject3D* m_pOwner;       // the cloud carrying it; null over terrain
    INT m_x, m_z;
    INT m_nCeiling;
    float m_fStrength;
    INT m_nRadius;
    INT m_nOuterRadius;
};

class CCirclingObject : public CObject3D {
public:
    CCirclingObject();
    int DrawCustom(CWorld* world, CSimView* view, CPaintSurface* surface, const VectorQ15& projected) override;
    void Animate(CWorld* world, double dtMs) override;

    INT m_nCentreX;
    INT m_nHeight;
    INT m_nCentreZ;
    INT m_nRadius;
    INT m_nPhase;
    INT m_nAngularSpeed;
    INT m_nClimb;
    INT m_nCeiling;
    INT m_nRestartHeight;
};
