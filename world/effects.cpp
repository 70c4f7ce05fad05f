// The guns, their projectiles, smoke puffs and crash debris.
#include "world/effects.h"

#include <cstring>

#include "flight/flight_model.h"
#include "flight/flight_numbers.h"
#include "platform/clock.h"
#include "platform/rand.h"
#include "render/mesh.h"
#include "render/model.h"
#include "render/paint.h"
#include "world/aircraft_objects.h"
#include "world/sim_view.h"

namespace {

constexpr INT kProjectileColour = 18;
constexpr INT kSmokeLife = 6000;
constexpr INT kSmokeTurn = 3001;
// Over about 3000 ms this changes the scale by 0.9.
constexpr double kSmokeRate = 0.0003;

DWORD GunWord(const CGunRecord& gun, size_t offset)
{
    // The record is a plain byte array, so the word is copied out rather than read through a cast
    // pointer, which could break alignment and aliasing rules.
    DWORD v;
    std::memcpy(&v, gun.bytes + offset, 4);
    return v;
}

} // namespace

void CWorld::FireGuns(CFlightModel* model)
{
    if (!model)
        return;
    CObject3D* owner = static_cast<CObject3D*>(model->m_Body.m_pOwner);
    for (int i = 0; i < model->m_Guns.GetSize(); ++i) {
        CGunRecord& gun = model->m_Guns[i];
        // Unsigned subtraction stays right when the tick counter wraps: a last shot at 0xFFFFFF00
        // and a time of 0x100 give 512 ms. A gun whose period has only just been reached still
        // waits.
        if (GetTickCount() - GunWord(gun, kGunLastShot) <= GunWord(gun, kGunPeriod))
            continue;
        const DWORD now = GetTickCount();
        // The time goes back into the record itself, and does so even when there is no owner to
        // fire from.
        std::memcpy(gun.bytes + kGunLastShot, &now, 4);
        if (owner)
            m_Root.Insert(new CProjectile(owner, gun, this));
    }
}

CProjectile::CProjectile(CObject3D* owner, const CGunRecord& gun, CWorld*) : m_pOwner(owner)
{
    m_XAxis = owner->m_XAxis;
    m_x = owner->m_x;
    m_y = owner->m_y;
    m_z = owner->m_z;
    // Read as signed, so a stored 0xFFFFFFFF is -1 and falls back to the default life.
    const INT range = static_cast<INT>(GunWord(gun, kGunRange));
    m_Lifetime = range > 0 ? static_cast<double>(range) : kDefaultProjectileLife;
}

void CProjectile::Animate(CWorld* world, double dtMs)
{
    // The axis is a fraction of 32768, so the shift undoes its scale: 20 ms gives s = 2000, and an
    // axis component of 32767 moves the shot 1999 units.
    const INT s = SaturateToInt(dtMs * 100.0);
    m_x += (m_XAxis.x * s) >> 15;
    m_y += (m_XAxis.y * s) >> 15;
    m_z += (m_XAxis.z * s) >> 15;
    m_Lifetime -= dtMs;
    // A hit has already removed this projectile, so nothing here may touch it afterwards. Testing
    // before the lifetime check lets a shot still hit on its last tick.
    if (HitTest(world))
        return;
    if (m_Lifetime <= 0.0)
        world->RemoveObject(this);
    else
        Relocate(world);
}

int CProjectile::HitTest(CWorld* world)
{
    if (!world)
        return 0;
    // The first hit ends the search, so one shot strikes at most one aircraft, the user's before
    // any other.
    if (TryHit(world, world->m_pUserFlightModel))
        return 1;
    for (int i = 0; i < world->m_AIAircraft.GetSize(); ++i) {
        CAircraftObject* a = static_cast<CAircraftObject*>(world->m_AIAircraft[i]);
        if (a && TryHit(world, a->GetFlightModel()))
            return 1;
    }
    return 0;
}

int CProjectile::TryHit(CWorld* world, CFlightModel* model)
{
    if (!model || !model->m_Body.m_pOwner)
        return 0;
    CObject3D* target = static_cast<CObject3D*>(model->m_Body.m_pOwner);
    // A shot starts at its owner's position, so without this check it would hit the aircraft that
    // fired it.
    if (target == m_pOwner)
        return 0;
    const int64_t dx = (int64_t)target->m_x - m_x, dy = (int64_t)target->m_y - m_y, dz = (int64_t)target->m_z - m_z;
    // A box test with open bounds: 4999 on every axis hits, 5000 on any one misses.
    if (dx <= -kHitReach || dx >= kHitReach || dy <= -kHitReach || dy >= kHitReach || dz <= -kHitReach ||
        dz >= kHitReach)
        return 0;
    target->OnHit(0);
    world->RemoveObject(this);
    return 1;
}

int CProjectile::DrawCustom(CWorld*, CSimView*, CPaintSurface* surface, const VectorQ15& projected)
{
    // The drawing hands over the view position's depth with the projection
    // already made; the radius goes by the depth.
    INT z = projected.z;
    // Behind the viewer no dot is drawn, but 1 still keeps the model from being drawn.
    if (z < 0)
        return 1;
    if (z == 0)
        z = 1;
    const INT radius = z < 10000 ? 3 : z < 100000 ? 2 : z < 400000 ? 1 : 0;
    if (radius && surface)
        surface->DrawDot(projected.x, projected.y, radius, kProjectileColour);
    return 1;
}

CSmokePuff::CSmokePuff(CFlightModel* model, CWorld* world) : CObject3D(g_SmokeModel, 0, 0, 0), m_nLife(kSmokeLife)
{
    // Without a model or an owner the puff stays at the origin.
    if (const CPlacement* owner = model ? model->m_Body.m_pOwner : nullptr) {
        m_x = owner->m_x;
        m_y = owner->m_y;
        m_z = owner->m_z;
    }
    m_fScale = 1.2f;
    // The puff inserts itself, so the caller must not insert it again.
    if (world)
        world->m_Root.Insert(this);
}

void CSmokePuff::Animate(CWorld* world, double dtMs)
{
    m_nLife = SaturateToInt(m_nLife - dtMs);
    // Life counts down from 6000, so the second branch runs first: scale falls from 1.2 to about
    // 0.3, then climbs back until life drops below zero.
    if (m_nLife < kSmokeTurn)
        m_fScale = static_cast<float>(m_fScale + dtMs * kSmokeRate);
    else
        m_fScale = static_cast<float>(m_fScale - dtMs * kSmokeRate);
    if (m_nLife < 0 && world)
        world->RemoveObject(this);
}

void CDebrisParticle::Init(INT px, INT py, INT pz, double spreadValue, INT svx, INT, INT svz)
{
    // A spread of exactly 2.0 drops the aircraft's own speed; other values pass on a fifth of it.
    // This is decided before the cap at 8.
    const double f = spreadValue == 2.0 ? 0.0 : 0.2;
    if (spreadValue >= 8.0)
        spreadValue = 8.0;
    x = px;
    y = py;
    z = pz;
    vx = SaturateToInt((plat::rand() - 16384) * spreadValue * 0.01 + svx * f);
    // The draw isn't centred as the sideways ones are, so parts start level or upwards.
    vy = SaturateToInt(plat::rand() * spreadValue * 0.01);
    vz = SaturateToInt((plat::rand() - 16384) * spreadValue * 0.01 + svz * f);
    gravity = 10.0;
    restitution = 0.6;
    spread = spreadValue;
    groundRow = py;
}

void CDebrisParticle::Move(double dtMs)
{
    const double s = dtMs * 0.01;
    x = SaturateToInt(x + vx * s);
    y = SaturateToInt(y + vy * s);
    z = SaturateToInt(z + vz * s);
    // Landing puts the part back on its starting height and keeps 0.6 of each speed, with the
    // vertical one turned upwards: -500 becomes 300.
    if (y < groundRow) {
        y = groundRow;
        vx = SaturateToInt(restitution * vx);
        const double up = restitution * vy;
        vy = SaturateToInt(up < 0 ? -up : up);
        vz = SaturateToInt(restitution * vz);
    }
    // Takes 150 off on each call, after any bounce, so that 300 ends the call as 150.
    vy = SaturateToInt(vy - gravity * 15.0);
}

void CDebris::Spawn(INT n, INT x, INT y, INT z, double spread, INT vx, INT vy, INT vz)
{
    // Fills from the first slot, so a new spawn replaces the earlier debris; n is held between 0
    // and 100.
    count = n < 0 ? 0 : n > MaxParticles ? MaxParticles : n;
    for (INT i = 0; i < count; ++i)
        particles[i].Init(x, y, z, spread, vx, vy, vz);
}

void CDebris::Move(double dtMs)
{
    for (INT i = 0; i < count; ++i)
        particles[i].Move(dtMs);
}
