// Guns, projectiles, smoke puffs and debris, and the aircraft objects'
// damage, crash and tow plane, in a world of the generated "New York".
#include <gtest/gtest.h>

#include <cstring>

#include "core/fixed.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "core/datafile.h"
#include "platform/rand.h"
#include "render/mesh.h"
#include "render/model.h"
#include "tests/world/world_fixture.h"
#include "world/aircraft_objects.h"
#include "world/effects.h"
#include "world/world.h"

namespace {

// Builds a gun whose only set fields are the two raw 4-byte values copied in at the record's byte
// offsets; everything else stays zero. A range of 0 makes a projectile take
// kDefaultProjectileLife, which the reach test relies on.
CGunRecord MakeGun(DWORD period, INT range)
{
    CGunRecord gun = {};
    std::memcpy(gun.bytes + kGunPeriod, &period, 4);
    std::memcpy(gun.bytes + kGunRange, &range, 4);
    return gun;
}

// Sums the 0 or 1 that wanted gives for each object walked from the root. Visit is static because
// Walk takes a plain function pointer, so the predicate and the running count travel through the
// void pointer. It returns 0 each time so that the walk goes on past the first match.
int CountObjects(CWorld& world, int (*wanted)(CObject3D*))
{
    struct Walk {
        int (*wanted)(CObject3D*);
        int n;
        static int Visit(CObject3D* o, void* a)
        {
            Walk* w = static_cast<Walk*>(a);
            w->n += w->wanted(o);
            return 0;
        }
    } walk{wanted, 0};
    world.m_Root.Walk(Walk::Visit, &walk);
    return walk.n;
}

int IsProjectile(CObject3D* o)
{
    return dynamic_cast<CProjectile*>(o) != nullptr;
}

int IsPuff(CObject3D* o)
{
    return dynamic_cast<CSmokePuff*>(o) != nullptr;
}

// Gives each test a fresh world. The platform, the fixed-point tables, the program folder and the
// models are set up before the world, whose objects use them. TearDown goes the other way: the
// world is destroyed while the models its objects point at still exist, and then the global folder
// is cleared for the next test.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ResetPlatform();
        BuildFixedPointTables();
        UseGeneratedProgramFolder();
        LoadCommonModels();
        world_ = std::make_unique<CWorld>(u"New York", u"Cessna 150", 0);
    }
    void TearDown() override
    {
        world_.reset();
        FreeAllModels();
        g_ProgramFolder = CWString();
    }
    // The cast is unchecked, so it holds only while m_pUserObject is the user's aircraft object,
    // whatever m_pUserAircraft currently points at.
    CUserAircraft* User() { return static_cast<CUserAircraft*>(world_->m_pUserObject); }

    std::unique_ptr<CWorld> world_;
};

TEST_F(EffectsTest, AProjectileHitsInsideTheReachOnEveryAxisOnly)
{
    CAIAircraft* target = world_->AddAIAircraft(u"Cessna 150");
    ASSERT_EQ(world_->m_AIAircraft.GetSize(), 1);
    const CGunRecord gun = MakeGun(100, 0);
    const struct {
        // Offsets from target to projectile. A hit needs the absolute distance on every axis to be
        // under 5000: 4999 hits, while 5000 and -5000 miss even with the other two axes at 0.
        INT dx, dy, dz;
        int hit;
    } cases[] = {{4999, 0, 0, 1}, {5000, 0, 0, 0}, {-4999, 4999, -4999, 1}, {0, -5000, 0, 0}, {0, 0, 5000, 0}};
    for (const auto& c : cases) {
        CProjectile* p = new CProjectile(User(), gun, world_.get());
        world_->m_Root.Insert(p);
        p->m_x = target->m_x - c.dx;
        p->m_y = target->m_y - c.dy;
        p->m_z = target->m_z - c.dz;
        const INT before = target->m_nHitPoints;
        EXPECT_EQ(p->HitTest(world_.get()), c.hit) << c.dx << " " << c.dy << " " << c.dz;
        // A hit costs one hit point and a miss none, so c.hit doubles as the damage. Only a missed
        // projectile is removed below; after a hit the test does not touch p again.
        EXPECT_EQ(target->m_nHitPoints, before - c.hit);
        if (!c.hit)
            world_->RemoveObject(p);
    }
    // Its own shot never hits the aircraft that fired it.
    CProjectile* own = new CProjectile(User(), gun, world_.get());
    world_->m_Root.Insert(own);
    EXPECT_EQ(own->TryHit(world_.get(), world_->m_pUserFlightModel), 0);
    EXPECT_EQ(own->m_Lifetime, kDefaultProjectileLife);
}

TEST_F(EffectsTest, GunsFireOncePerPeriodAndProjectilesFlyTheirRange)
{
    CFlightModel* fm = world_->m_pUserFlightModel;
    fm->m_Guns.Add(MakeGun(100, 30));
    // Two calls with the clock standing still must yield one projectile, since the second falls
    // inside the gun's 100 ms period. Moving the clock by 101 then takes it just past the period.
    world_->FireGuns(fm);
    world_->FireGuns(fm);
    EXPECT_EQ(CountObjects(*world_, IsProjectile), 1);
    plat::AdvanceClock(101);
    world_->FireGuns(fm);
    EXPECT_EQ(CountObjects(*world_, IsProjectile), 2);
    // The record may go in flight: the projectile read its range at once.
    fm->m_Guns.RemoveAll();
    // The first 20 ms tick leaves 10 of the 30 ms of life, so both projectiles are still in the
    // tree.
    world_->Tick(20.0);
    EXPECT_EQ(CountObjects(*world_, IsProjectile), 2);
    // 30 ms of life: gone within the next ticks (a projectile re-filed in
    // the tree may let another of its node wait one tick).
    for (int i = 0; i < 3; ++i)
        world_->Tick(20.0);
    EXPECT_EQ(CountObjects(*world_, IsProjectile), 0);
}

TEST_F(EffectsTest, TheTwelfthHitShootsDownAndASmokeTrailFollows)
{
    CUserAircraft* user = User();
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(user->OnHit(0), 1);
    EXPECT_EQ(user->IsShotDown(), 0);
    EXPECT_EQ(user->OnHit(0), 0);
    EXPECT_EQ(user->IsShotDown(), 1);
    EXPECT_EQ(world_->m_pUserFlightModel->m_ShotDown, 1);
    EXPECT_EQ(user->GetSmokeTrail(), 1);
    EXPECT_EQ(user->OnHit(0), 0);
    EXPECT_EQ(user->m_nHitPoints, 0);
    // Reloading the aircraft makes it whole again.
    world_->LoadUserAircraft(u"Cessna 150", 0);
    // The user pointer taken before the reload is still used here, so LoadUserAircraft must reset
    // the existing aircraft object and not replace it.
    EXPECT_EQ(user->m_nHitPoints, CAircraftObject::FullHitPoints);
    EXPECT_EQ(user->IsShotDown(), 0);
    EXPECT_EQ(user->GetSmokeTrail(), 0);
    EXPECT_EQ(world_->m_pUserFlightModel->m_ShotDown, 0);
}

TEST_F(EffectsTest, AShotDownAircraftOnTheGroundCrashesOnce)
{
    CUserAircraft* user = User();
    for (int i = 0; i < 12; ++i)
        user->OnHit(0);
    world_->m_pUserFlightModel->m_OnGround = 1;
    // Clock and tick advance together, 200 ms in all. The crash condition holds over many ticks,
    // yet the crash count must stop at 1.
    for (int i = 0; i < 10; ++i) {
        plat::AdvanceClock(20);
        world_->Tick(20.0);
    }
    EXPECT_EQ(user->m_nCrashes, 1);
    EXPECT_EQ(user->IsCrashed(), 1);
    EXPECT_GT(CountObjects(*world_, IsPuff), 0);
}

TEST_F(EffectsTest, TheCrashScattersTheWreckFromTheAircraft)
{
    CUserAircraft* user = User();
    world_->m_pUserFlightModel->Crash(2.0);
    ASSERT_EQ(user->m_nCrashes, 1);
    const INT parts = user->m_pModel->m_pMesh->m_nParts;
    // One debris particle for each mesh part, up to 100: a mesh of 60 parts gives 60, one of 140
    // gives 100. That is why part 100 has no offset further down.
    EXPECT_EQ(user->m_Debris.count, parts < 100 ? parts : 100);
    for (int i = 0; i < 5; ++i)
        world_->Tick(20.0);
    VectorQ15 offset = {};
    ASSERT_EQ(user->GetPartOffset(offset, 0), 1);
    // Displacements from the aircraft: small, and never below where the
    // parts started.
    EXPECT_LT(std::abs(offset.x), 20000);
    EXPECT_GE(offset.y, 0);
    EXPECT_EQ(user->GetPartOffset(offset, 100), 0) << "parts from the hundredth on are hidden";
    // No second crash.
    world_->m_pUserFlightModel->Crash(2.0);
    EXPECT_EQ(user->m_nCrashes, 1);
}

TEST_F(EffectsTest, SmokePuffsTurnAt3001AndGoOnTheTickTheirLifeDropsBelow0)
{
    // The test never inserts the puff itself, unlike the projectiles above, yet finds it in the
    // tree later.
    CSmokePuff* puff = new CSmokePuff(world_->m_pUserFlightModel, world_.get());
    EXPECT_EQ(puff->m_x, User()->m_x);
    EXPECT_EQ(puff->m_fScale, 1.2f);
    puff->m_nLife = 3002;
    puff->Animate(world_.get(), 1.0);  // 3001: still shrinking
    EXPECT_LT(puff->m_fScale, 1.2f);
    const float low = puff->m_fScale;
    puff->Animate(world_.get(), 1.0);  // 3000: growing
    EXPECT_GT(puff->m_fScale, low);
    puff->m_nLife = 1;
    puff->Animate(world_.get(), 1.0);  // 0: one more tick
    EXPECT_EQ(CountObjects(*world_, IsPuff), 1);
    puff->Animate(world_.get(), 1.0);  // -1: gone
    EXPECT_EQ(CountObjects(*world_, IsPuff), 0);
}

// Reseeding with the same value before each Init makes the random draws equal, so any difference
// between two particles comes from the arguments alone.
TEST(Debris, SpreadDecidesTheVelocityShareAndTheBounceGoesUp)
{
    plat::srand(1);
    CDebrisParticle a = {};
    a.Init(0, 0, 0, 2.0, 100000, 0, 100000);
    plat::srand(1);
    CDebrisParticle b = {};
    b.Init(0, 0, 0, 2.0, 0, 0, 0);
    EXPECT_EQ(a.vx, b.vx) << "spread 2.0 ignores the aircraft's velocity";
    plat::srand(1);
    CDebrisParticle c = {};
    c.Init(0, 0, 0, 10.0, 1000, 0, 0);
    // A spread of 10.0 is capped at 8.0, where a particle takes a fifth of the aircraft's
    // velocity: 1000 adds 200 to vx.
    EXPECT_EQ(c.spread, 8.0);
    plat::srand(1);
    CDebrisParticle d = {};
    d.Init(0, 0, 0, 10.0, 0, 0, 0);
    EXPECT_EQ(c.vx - d.vx, 200);
    // Falling below its start: back up with 0.6 of the speed, and gravity
    // takes 150 whatever the tick's length.
    CDebrisParticle e = {};
    e.Init(0, 0, 0, 2.0, 0, 0, 0);
    e.vy = -1000;
    e.Move(100.0);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.vy, 600 - 150);
    e.Move(0.0);
    // The zero-length tick moves nothing but still costs 150: 450 becomes 300.
    EXPECT_EQ(e.vy, 600 - 300);
}

TEST_F(EffectsTest, TheTowPlaneStartsAboveTheGroundAndIsTheGlidersOwn)
{
    world_->LoadUserAircraft(u"Sailplane", 0);
    world_->LaunchGlider();
    ASSERT_NE(world_->m_pTowFlightModel, nullptr);
    CFlightModel* tow = world_->m_pTowFlightModel;
    EXPECT_TRUE(tow->m_Name == CWString(u"Socata Rallye"));
    const INT ground = world_->GetTerrainHeight(world_->m_pTowPlane->m_x, world_->m_pTowPlane->m_z);
    // The 400 is measured from the terrain under the tow plane's own position, not under the
    // glider.
    EXPECT_EQ(tow->m_Body.m_Position.y, ground + 400.0);
    EXPECT_EQ(world_->m_bTowActive, 1);
}

TEST_F(EffectsTest, TheUserAircraftFieldNeverNamesARemovedObject)
{
    world_->CreateTowPlane(u"", 0);
    CObject3D* tow = world_->m_pTowPlane;
    ASSERT_NE(tow, nullptr);
    EXPECT_TRUE(world_->m_pTowFlightModel->m_Name == CWString(u"Cessna 150"));
    // The target swap puts the tow plane in the user's place; removing it
    // gives the place back.
    world_->m_pUserAircraft = tow;
    world_->RemoveObject(tow);
    // After the removal tow is no longer dereferenced; only the world's own pointers are checked.
    EXPECT_EQ(world_->m_pUserAircraft, world_->m_pUserObject);
    EXPECT_EQ(world_->m_pTowFlightModel, nullptr);
}

} // namespace
