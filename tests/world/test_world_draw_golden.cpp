// Golden frames of "New York" from the start position, drawn by the view's
// frame step into a 176 x 180 surface with the virtual clock at its start,
// no traffic and fixed weather: the cockpit (ahead and looking left), the
// tracking view, the outside view, the map and an overcast from below and
// from inside.
#include <gtest/gtest.h>

#include <string>

#include "render/model.h"
#include "tests/support/golden.h"
#include "tests/world/test_view_fixture.h"
#include "world/object3d.h"

namespace {

class WorldDrawGoldenTest : public ViewTest {
protected:
    void ExpectGolden(const std::string& name)
    {
        ASSERT_GT(StepUntilDrawn(), 0);
        EXPECT_TRUE(testsupport::MatchGoldenIndexed("world", "view_" + name, kWidth, kHeight, Picture(), Palette()));
    }
    void SetOvercast(INT base, INT top)
    {
        CWorld* world = view_->GetWorld();
        world->m_Weather.clouds[0] = {base, top};
        world->m_Weather.cover[0] = 1;
    }
};

TEST_F(WorldDrawGoldenTest, Internal)
{
    LoadNewYork();
    view_->SetViewMode(VIEW_INT);
    ExpectGolden("internal");
}

TEST_F(WorldDrawGoldenTest, External)
{
    LoadNewYork();
    view_->m_Camera.m_bFast = 1;
    view_->SetViewMode(VIEW_EXT);
    view_->m_nExtYaw = 12000;
    view_->m_nExtPitch = 1200;
    ExpectGolden("external");
}

TEST_F(WorldDrawGoldenTest, InternalLookingLeft)
{
    // Looking away from ahead, the cockpit's own aircraft is drawn from the
    // eye: the wing above and the turning propeller before the eye, through
    // which the world shows.
    LoadNewYork();
    view_->SetViewMode(VIEW_INT);
    view_->m_nExtYaw = -1200;
    ExpectGolden("internal_left");
}

TEST_F(WorldDrawGoldenTest, TrackingAnAircraft)
{
    // An aircraft standing ahead and to the left of the start: Trk looks at
    // it from the cockpit, past the wing and through the propeller.
    LoadNewYork();
    CWorld* world = view_->GetWorld();
    CObject3D* user = world->GetUserAircraft();
    ASSERT_NE(user, nullptr);
    CObject3D* other = new CObject3D(GetModel(CWString(u"TRF_PROP")), user->m_x - 150000, user->m_z + 60000, 0);
    other->m_y = user->m_y + 20000;
    world->m_Root.Insert(other);
    view_->SetViewMode(VIEW_TRK);
    view_->m_Camera.m_pTracked = other;
    ExpectGolden("tracking");
}

TEST_F(WorldDrawGoldenTest, Map)
{
    LoadNewYork();
    view_->SetViewMode(VIEW_MAP);
    ExpectGolden("map");
}

TEST_F(WorldDrawGoldenTest, BelowAnOvercast)
{
    LoadNewYork();
    SetOvercast(400000, 560000);
    view_->SetViewMode(VIEW_INT);
    ExpectGolden("overcast_below");
}

TEST_F(WorldDrawGoldenTest, InsideAnOvercastFillsTheFog)
{
    LoadNewYork();
    CWorld* world = view_->GetWorld();
    SetOvercast(0, 160000);
    world->m_Weather.clouds[0].base = 1;  // a base of 0 is no layer
    view_->SetViewMode(VIEW_INT);
    // The palette is rebuilt for the fog first: that frame is abandoned.
    const int before = view_->m_nFrameCount;
    view_->StepFrame(0);
    EXPECT_EQ(view_->m_nFrameCount, before);
    EXPECT_EQ(g_PaletteLightLevel, 0.1);
    ExpectGolden("overcast_inside");
}

}  // namespace
