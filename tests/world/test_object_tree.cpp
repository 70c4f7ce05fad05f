// The object tree: insertion, splitting, walks that remove objects, the
// rectangle walk over thin and empty boxes, re-filing of moved objects and
// one animation per object per tick.
#include <gtest/gtest.h>

#include <vector>

#include "platform/rand.h"
#include "tests/world/world_fixture.h"
#include "world/aircraft_objects.h"
#include "world/clouds.h"
#include "world/object3d.h"
#include "world/object_tree.h"
#include "world/world.h"

namespace {

// Makes a default object and sets only its x and z, the two coordinates the tree files by. It
// lives on the heap, and no test here deletes what it has put into a tree.
CObject3D* At(INT x, INT z)
{
    CObject3D* o = new CObject3D();
    o->m_x = x;
    o->m_z = z;
    return o;
}

// The test follows one root from 100 objects, which must stay together, to 101, which must split.
// It then files objects on the cut and outside both children.
TEST(ObjectTree, SplitsAboveOneHundredAndFilesTiesInChildA)
{
    CObjectTreeNode root;
    for (int i = 0; i < 100; ++i)
        root.Insert(At(i, i));
    // The box is grown by hand because Split takes its midpoint from it. After this loop it spans
    // 0 to 99 on both axes.
    for (int i = 0; i < root.m_nCount; ++i)
        root.GrowBox(root.m_pObjects[i]);
    root.Split(100, 0);
    EXPECT_EQ(root.m_pChildA, nullptr) << "exactly 100 stay in one node";
    // The 101st object lies inside the grown box, so it raises the count above the limit without
    // moving the midpoint of 49.
    root.Insert(At(50, 50));
    root.GrowBox(root.m_pObjects[100]);
    root.Split(100, 0);
    ASSERT_NE(root.m_pChildA, nullptr);
    // Depth 0 cuts along z at (0 + 99) / 2 = 49: z = 49 goes to child A.
    EXPECT_EQ(root.m_pChildA->m_z1, 49);
    EXPECT_EQ(root.m_pChildB->m_z0, 49);
    // The split hands over the whole list: no object that fits a child stays behind in the root.
    EXPECT_EQ(root.m_nCount, 0);
    // The root is widened only after the split, so the cut stays at 49 and the children keep their
    // own bounds. That is why the far object below ends in the root.
    root.SetFullBox();
    // z = 49 is an edge of both children, so the order in which they are asked decides the node:
    // child A comes first.
    CObject3D* onLine = At(10, 49);
    root.Insert(onLine);
    EXPECT_NE(root.m_pChildA->FindNodeOf(onLine), nullptr);
    CObject3D* outside = At(1000000, 1000000);
    root.Insert(outside);
    EXPECT_EQ(root.FindNodeOf(outside), &root) << "no child contains it: the root itself";
    CObject3D stranger;
    EXPECT_EQ(root.Remove(&stranger, 0), 0) << "an object in no node changes nothing";
}

// The full box runs from -2147483647 to 2147483647. Its width, 4294967294, does not fit a 32-bit
// INT, so a midpoint worked out as start plus half the width would fail, while the right answer is
// 0.
TEST(ObjectTree, SplitMidpointOfTheFullBoxDoesNotOverflow)
{
    CObjectTreeNode root;
    // Even i gives the western point and odd i the eastern one. Of 0 to 100, 51 numbers are even
    // and 50 odd, which are the two child counts expected below.
    for (int i = 0; i < 101; ++i)
        root.Insert(At(i % 2 ? 2000000000 : -2000000000, 0));
    root.SetFullBox();
    root.Split(100, 1);  // odd depth: along x
    ASSERT_NE(root.m_pChildA, nullptr);
    EXPECT_EQ(root.m_pChildA->m_x1, 0);
    EXPECT_EQ(root.m_pChildA->m_nCount, 51);
    EXPECT_EQ(root.m_pChildB->m_nCount, 50);
}

TEST(ObjectTree, GrowthKeepsEveryEntryInOrder)
{
    CObjectTreeNode node;
    // A second list of the same pointers, so that the order can be checked after the node's own
    // array has been replaced.
    std::vector<CObject3D*> objects;
    for (int i = 0; i < 50; ++i) {
        objects.push_back(At(i, 0));
        node.AddObject(objects.back());
    }
    EXPECT_EQ(node.m_nCapacity, 100) << "the 50th object grows the list first";
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(node.m_pObjects[i], objects[i]);
    // Compact reduces 100 places to 60 for 50 entries, so some room is left for later additions.
    node.Compact();
    EXPECT_EQ(node.m_nCapacity, 60);
}

// A walk callback that removes (and destroys) every object it is given
// whose x is odd.
int RemoveOdd(CObject3D* object, void* argument)
{
    // Walk passes its argument on untyped, so this cast must match what the caller handed in: a
    // plain vector here, but a RemovalWalk for RemoveSelf.
    auto* seen = static_cast<std::vector<INT>*>(argument);
    seen->push_back(object->m_x);
    return 0;
}

// A callback receives just the object and one pointer, so the node to remove from and the list of
// visits travel together.
struct RemovalWalk {
    CObjectTreeNode* node;
    std::vector<INT> seen;
};

// Notes x before the removal, since the object must not be read once Remove has been called on it.
int RemoveSelf(CObject3D* object, void* argument)
{
    auto* walk = static_cast<RemovalWalk*>(argument);
    walk->seen.push_back(object->m_x);
    if (object->m_x == 1)
        walk->node->Remove(object, 1);
    return 0;
}

// The walk goes by position. Removing object 1 at position 1 moves object 2 there, and the walk
// continues at position 2, which now holds object 3.
TEST(ObjectTree, SelfRemovalDuringAWalkSkipsOnlyTheNextObject)
{
    CObjectTreeNode root;
    for (int i = 0; i < 4; ++i)
        root.Insert(At(i, 0));
    RemovalWalk walk{&root, {}};
    root.Walk(RemoveSelf, &walk);
    EXPECT_EQ(walk.seen, (std::vector<INT>{0, 1, 3})) << "the object moving into the gap is not visited";
    EXPECT_EQ(root.m_nCount, 3);
    // The second walk shows that object 2 was passed over but not lost.
    std::vector<INT> again;
    root.Walk(RemoveOdd, &again);
    EXPECT_EQ(again, (std::vector<INT>{0, 2, 3}));
}

// The world pointer is really the address of an int counter. This works only while WalkRect hands
// the pointer on without reading through it.
int CountVisit(CWorld* world, CObject3D*)
{
    ++*reinterpret_cast<int*>(world);
    return 0;
}

TEST(ObjectTree, RectangleWalkVisitsThinBoxesButNotEmptyOnes)
{
    // Every object on the line x = 5: the grown box has zero width.
    CObjectTreeNode root;
    for (int i = 0; i < 3; ++i)
        root.Insert(At(5, i));
    // The box becomes x 5 to 5 and z 0 to 2. Zero width must not be taken for empty.
    for (int i = 0; i < 3; ++i)
        root.GrowBox(root.m_pObjects[i]);
    int visits = 0;
    CWorld* counter = reinterpret_cast<CWorld*>(&visits);
    EXPECT_EQ(root.WalkRect({0, 0, 10, 10}, counter, CountVisit), 0);
    EXPECT_EQ(visits, 3);
    visits = 0;
    // The rectangle starts at (5, 2), the far corner of the box. All three objects are visited
    // although two lie at z = 0 and z = 1, because the node's box is tested and not each object.
    root.WalkRect({5, 2, 9, 9}, counter, CountVisit);  // touching at one point
    EXPECT_EQ(visits, 3);
    visits = 0;
    root.WalkRect({6, 0, 9, 9}, counter, CountVisit);
    EXPECT_EQ(visits, 0);
    CObjectTreeNode empty;
    empty.AddObject(At(0, 0));  // the empty box holds an object
    visits = 0;
    empty.WalkRect({-100, -100, 100, 100}, counter, CountVisit);
    EXPECT_EQ(visits, 0);
}

// An object that moves east into the other half of the scenery each time
// it is animated and re-files itself: into a node that the tick's walk has
// not reached yet.
class Mover : public CObject3D {
public:
    // One step takes the mover from -5900000 to 1100000, across the middle of the scenery.
    // Relocate has to follow the change of x, since it files by the new position.
    void Animate(CWorld* world, double) override
    {
        ++m_nAnimations;
        m_x += 7000000;
        Relocate(world);
    }
    int m_nAnimations = 0;
};

class TreeWorldTest : public ::testing::Test {
protected:
    // The scenery file must be on disk before the world is constructed, because the constructor
    // loads it by name. The last house stands at -6000000 + 40000 * 299 = 5960000.
    void SetUp() override
    {
        SceneryData s = MinimalScenery();
        // 300 objects across (-6000000..6000000) in x make a deep tree.
        for (int i = 0; i < 300; ++i)
            s.objects.push_back(MakeObject("HOUSE", -6000000 + 40000 * i, (i % 7) * 1000, 0));
        folder.WriteScenery("tree", s);
        world = std::make_unique<CWorld>(u"tree", nullptr, 1);
    }
    // Members are destroyed in reverse order, so the world goes before the folder it was loaded
    // from.
    WorldFolder folder;
    std::unique_ptr<CWorld> world;
};

// The mover lands in a node the walk reaches later, where it would be animated again if nothing
// recorded that it had had its turn. The second tick shows that this record lasts for one tick
// only.
TEST_F(TreeWorldTest, AMovedObjectIsAnimatedOncePerTick)
{
    Mover* mover = new Mover();
    mover->m_x = -5900000;
    world->m_Root.Insert(mover);
    CObjectTreeNode* before = world->m_Root.FindNodeOf(mover);
    world->Tick(20);
    EXPECT_EQ(mover->m_nAnimations, 1);
    EXPECT_NE(world->m_Root.FindNodeOf(mover), before);
    EXPECT_TRUE(world->m_Root.FindNodeOf(mover)->Contains(mover));
    world->Tick(20);
    EXPECT_EQ(mover->m_nAnimations, 2);
}

TEST_F(TreeWorldTest, CloudsRefileAcrossLeavesAndWrapAroundTheCamera)
{
    world->m_Weather.cover[0] = 3;
    world->CreateCloudLayers();
    ASSERT_EQ(world->m_Clouds.GetSize(), 24) << "cover 3/5 makes 24 clouds";
    CCloud* cloud = static_cast<CCloud*>(world->m_Clouds[0]);
    EXPECT_EQ(cloud->GetType(), OBJECT_CLOUD);
    EXPECT_EQ(cloud->m_y, world->m_Weather.clouds[0].top);
    // One unit past 6000000 from a camera at 0, so the cloud wraps by the full width: 6000001 -
    // 12000000 = -5999999.
    cloud->m_x = 6000001;
    cloud->m_z = 0;
    world->WrapClouds(0, 0, 0);
    EXPECT_EQ(cloud->m_x, -5999999);
    // A cloud keeps its own node pointer, which must agree with a search from the root after each
    // re-filing.
    EXPECT_EQ(cloud->m_pNode, world->m_Root.FindNodeOf(cloud));
    EXPECT_TRUE(cloud->m_pNode->Contains(cloud));
    // Not every cloud needs a thermal. Where there is one, it has to wrap together with its cloud.
    if (CThermal* t = static_cast<CThermal*>(cloud->m_pAttached)) {
        EXPECT_EQ(t->m_x, -5999999);
    }

    // Every cloud thermal belongs to its cloud; clearing takes both.
    for (int i = 0; i < world->m_Thermals.GetSize(); ++i) {
        CThermal* t = static_cast<CThermal*>(world->m_Thermals[i]);
        ASSERT_NE(t->m_pOwner, nullptr);
        EXPECT_EQ(t->m_pOwner->m_pAttached, t);
    }
    world->ClearObjects();
    EXPECT_EQ(world->m_Clouds.GetSize(), 0);
    EXPECT_EQ(world->m_Thermals.GetSize(), 0);
    EXPECT_EQ(world->m_Root.FindNodeOf(cloud), nullptr);

    world->m_Weather.cover[0] = 1;  // overcast: a layer, no cloud objects
    world->CreateCloudLayers();
    EXPECT_EQ(world->m_Clouds.GetSize(), 0);
}

// A wrap frame ticks the world with dt 0 after every cloud examined from the
// first moved one on, so every object is animated that many times more (a
// circler in the near box climbs that many steps): relocating only the moved
// clouds would leave a different world.
TEST_F(TreeWorldTest, AWrapAnimatesEveryObjectOnceForEachCloudFromTheFirstMovedOne)
{
    world->m_Weather.cover[0] = 3;
    world->CreateCloudLayers();
    const int clouds = world->m_Clouds.GetSize();
    ASSERT_EQ(clouds, 24);
    Mover* watcher = new Mover();   // counts its animations; put back before each frame
    world->m_Root.Insert(watcher);
    struct Case {
        int moved;        // the cloud put across the line, -1 none
        int animations;   // of every object in the frame
    };
    for (const Case c : {Case{-1, 0}, Case{0, 24}, Case{5, 19}, Case{23, 1}}) {
        SCOPED_TRACE(c.moved);
        for (int i = 0; i < clouds; ++i) {
            CCloud* cloud = static_cast<CCloud*>(world->m_Clouds[i]);
            cloud->m_x = i == c.moved ? 6000001 : 1000 * i;
            cloud->m_z = 0;
            cloud->Relocate(world.get());
        }
        watcher->m_nAnimations = 0;
        watcher->m_x = 0;
        watcher->Relocate(world.get());
        world->WrapClouds(0, 0, 0);
        EXPECT_EQ(watcher->m_nAnimations, c.animations);
        if (c.moved >= 0) {
            EXPECT_EQ(static_cast<CCloud*>(world->m_Clouds[c.moved])->m_x, -5999999);
        }
    }
}

TEST_F(TreeWorldTest, ThermalsSpawnCirclersUntilTheyHaveSomeAndClearThem)
{
    // This thermal is a local that is not entered in the world, so only the circlers it spawns are
    // filed in the tree.
    CThermal thermal;
    thermal.m_x = 100000;
    thermal.m_z = -50000;
    thermal.m_nCeiling = 500000;
    plat::srand(1);
    int spawns = 0;
    // A single call may spawn nothing, so the test repeats it. The fixed seed makes the number of
    // tries repeatable, and the limit of 100 keeps a failure from looping forever.
    while (thermal.m_Circlers.GetSize() == 0 && spawns < 100) {
        thermal.SpawnCirclers(world.get());
        ++spawns;
    }
    ASSERT_GT(thermal.m_Circlers.GetSize(), 0);
    EXPECT_LE(thermal.m_Circlers.GetSize(), 2);
    const int count = thermal.m_Circlers.GetSize();
    thermal.SpawnCirclers(world.get());
    EXPECT_EQ(thermal.m_Circlers.GetSize(), count) << "a thermal with circlers spawns no more";
    for (int i = 0; i < count; ++i) {
        CCirclingObject* c = static_cast<CCirclingObject*>(thermal.m_Circlers[i]);
        EXPECT_EQ(c->GetType(), OBJECT_CIRCLER);
        EXPECT_EQ(c->m_nCentreX, 100000);
        EXPECT_LE(c->m_nHeight, 500000);
        // The division is between integers: a height of 100000 restarts at 16666.
        EXPECT_EQ(c->m_nRestartHeight, c->m_nHeight / 6);
        EXPECT_NE(world->m_Root.FindNodeOf(c), nullptr);
        // Outside the near visibility box a circler stands still.
        const INT height = c->m_nHeight;
        c->Animate(world.get(), 20);
        EXPECT_EQ(c->m_nHeight, height);
        EXPECT_EQ(c->m_x, 100000);
        // Inside it, it climbs one unit a tick and moves on its circle.
        world->m_VisibilityBoxes[0] = {-1000000, -1000000, 1000000, 1000000};
        c->Animate(world.get(), 20);
        // The box is emptied again after this check, so the next circler also starts outside it.
        EXPECT_EQ(c->m_nHeight, height + 1);
        world->m_VisibilityBoxes[0] = {};
    }
    // The pointer is kept because the thermal's list is empty after the clearing, and the tree
    // must still be searched for this object.
    CObject3D* first = static_cast<CObject3D*>(thermal.m_Circlers[0]);
    thermal.ClearCirclers(world.get());
    EXPECT_EQ(thermal.m_Circlers.GetSize(), 0);
    EXPECT_EQ(world->m_Root.FindNodeOf(first), nullptr);
}

TEST_F(TreeWorldTest, RemovingAnObjectForgetsItAsTarget)
{
    CObject3D* target = new CObject3D();
    target->m_nType = OBJECT_BUILDING;
    world->m_Root.Insert(target);
    world->m_pNearestTarget = target;
    auto* user = static_cast<CUserAircraft*>(world->m_pUserObject);
    ASSERT_NE(user, nullptr);
    user->m_pCurrentTarget = target;
    // The removal goes through the world and not the tree alone, because the world and the user's
    // aircraft each hold a plain pointer to the target that would otherwise outlive it.
    world->RemoveObject(target);
    EXPECT_EQ(world->m_pNearestTarget, nullptr);
    EXPECT_EQ(user->m_pCurrentTarget, nullptr);
    EXPECT_EQ(world->m_Root.FindNodeOf(target), nullptr);
}

}  // namespace
