// The aircraft of a world: an object that owns a flight model. The user's
// aircraft (hit points, crash with debris, target choice), the tow plane of
// an aero-tow and the computer-flown aircraft of the world's aircraft array.
#pragma once

#include "world/effects.h"
#include "world/object3d.h"

// Crashes of the user's aircraft since the program started, whatever world
// it flew in.
extern INT g_UserCrashes;

class CAircraftObject : public CObject3D {
public:
    enum { FullHitPoints = 12 };
    // Note the argument order x, z, y. The flight model is made here, with
    // this object as its owner.
    CAircraftObject(CModel* model, INT x, INT z, INT y);
    ~CAircraftObject() override;

    INT GetOffsetX() override;
    INT GetOffsetY() override;
    INT GetOffsetZ() override;
    int UsesGroundDistance() override { return 0; }
    int IsShotDown() override { return m_ShotDownTick != 0; }
    double GetHeading() override;
    void SetShadowPoint(INT x, INT y, INT z) override;
    void ClearCrashed() override;
    void SetTreeNode(CObjectTreeNode* node) override { m_pNode = node; }
    CObjectTreeNode* GetTreeNode() override { return m_pNode; }
    CModel* GetShadowModel() override;
    void Animate(CWorld* world, double dtMs) override;
    CFlightModel* GetFlightModel() override { return m_pFlightModel; }
    // One gun hit: a puff; the twelfth shoots the aircraft down. Returns 1
    // while hit points remain.
    int OnHit(int) override;
    int Crash(double spread) override;
    void SetSmokeTrail(int on) override { m_bSmokeTrail = on; }
    int GetSmokeTrail() override { return m_bSmokeTrail; }
    virtual void EmitSmokePuff(CWorld* world);
    // Full hit points, no smoke trail, not shot down: a fresh aircraft.
    void ResetDamage();

    CObjectTreeNode* m_pNode = nullptr;
    CFlightModel* m_pFlightModel;  // owned
    INT m_bSmokeTrail = 0;
    DWORD m_LastSmokeTick = 0;
    DWORD m_ShotDownTick = 0;
    INT m_nHitPoints = FullHitPoints;

protected:
    // The smoke trail's puff every 800 ms and the re-filing in the tree.
    void AnimateBase(CWorld* world);
};

class CUserAircraft : public CAircraftObject {
public:
    // No model, at x 0, z -10000, height 30000; no target, not crashed.
    CUserAircraft();

    int IsCrashed() override;
    // Crashed: the debris particle's displacement for parts below 100;
    // parts from the hundredth on are not drawn (0).
    int GetPartOffset(VectorQ15& out, int part) override;
    int PrepareDraw() override;
    void Animate(CWorld* world, double dtMs) override;
    CObject3D* GetTarget(CWorld* world) override;
    CObject3D* NextTarget(CWorld* world, int forced) override;
    // The crash: the crash reload armed, the Ext view, the debris.
    int Crash(double spread) override;

    INT m_nTargetIndex = 0;
    CObject3D* m_pCurrentTarget = nullptr;
    CDebris m_Debris;
    // Crashes of this aircraft during the run.
    INT m_nCrashes = 0;
};

// The computer-flown tow plane of an aero-tow, or an idle one.
class CTowPlane : public CAircraftObject {
public:
    // Ends a tow in progress, loads the aircraft (the empty name: "Cessna
    // 150"), places it 45000 units ahead of the user aircraft, 400 units
    // above the ground, and becomes the world's tow plane. With a flight
    // model to tow, the tow program and the hooks; else the climb program.
    CTowPlane(CWorld* world, CFlightModel* towed, const WCHAR* name);
};

// A computer-flown aircraft of the world's aircraft array.
class CAIAircraft : public CAircraftObject {
public:
    CAIAircraft(CWorld* world, const WCHAR* name);
    // One flight-model step; the world's simulation step calls it.
    virtual void SimulateStep(CSimView* view, double dtMs, int user);

    INT m_nUnused = 0;
};
