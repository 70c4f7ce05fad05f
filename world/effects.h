// Effects of the world: gun projectiles and smoke puffs, objects that
// animate themselves on the world's tick and remove themselves when spent,
// and the debris of a crashed user aircraft, particles whose displacements
// move the wreck's parts apart. CWorld::FireGuns is declared with the world
// (world/world.h).
#pragma once

#include "platform/types.h"
#include "world/object3d.h"
#include "world/world.h"

struct CGunRecord;

// Offsets in a 52-byte gun record.
constexpr size_t kGunPeriod = 32;     // u32, ms between shots
constexpr size_t kGunRange = 40;      // i32, the projectile's lifetime in ms
constexpr size_t kGunLastShot = 48;   // u32, GetTickCount of the last shot
// A projectile of a gun whose range is 0 or less lives this long.
constexpr double kDefaultProjectileLife = 5000.0;
// A projectile hits an aircraft nearer than this on every axis.
constexpr INT kHitReach = 5000;

// A gun's shot, flying along its x axis about 100 units a millisecond.
class CProjectile : public CObject3D {
public:
    // Placed and turned as the owner; the record's range is read here, so
    // a record that goes away in flight is never read again.
    CProjectile(CObject3D* owner, const CGunRecord& gun, CWorld* world);

    void SetTreeNode(CObjectTreeNode* node) override { m_pNode = node; }
    CObjectTreeNode* GetTreeNode() override { return m_pNode; }
    // A dot by depth; always 1, so no model is drawn and nothing collides.
    int DrawCustom(CWorld* world, CSimView* view, CPaintSurface* surface, const VectorQ15& projected) override;
    void Animate(CWorld* world, double dtMs) override;

    // Tests the user's flight model, then the computer-flown aircraft's;
    // 1 when the projectile hit (and is gone).
    int HitTest(CWorld* world);
    int TryHit(CWorld* world, CFlightModel* model);

    CObjectTreeNode* m_pNode = nullptr;
    double m_Lifetime;
    // The aircraft that fired, compared by address only: it may be gone.
    const void* m_pOwner;
};

// A puff of smoke that grows for three seconds and shrinks for three.
class CSmokePuff : public CObject3D {
public:
    // At the flight model's aircraft object, inserted into the world's tree.
    CSmokePuff(CFlightModel* model, CWorld* world);
    int DrawCustom(CWorld*, CSimView*, CPaintSurface*, const VectorQ15&) override { return 0; }
    void Animate(CWorld* world, double dtMs) override;

    INT m_nLife;
};

// One part of a wreck: a displacement from the aircraft in world units and
// its speed; it bounces on the height it started at.
struct CDebrisParticle {
    INT x, y, z;
    INT vx, vy, vz;
    double gravity;
    double restitution;
    double spread;
    INT groundRow;

    void Init(INT px, INT py, INT pz, double spreadValue, INT svx, INT svy, INT svz);
    void Move(double dtMs);
};

struct CDebris {
    enum { MaxParticles = 100 };
    CDebrisParticle particles[MaxParticles] = {};
    INT count = 0;

    void Spawn(INT n, INT x, INT y, INT z, double spread, INT vx, INT vy, INT vz);
    void Move(double dtMs);
};
