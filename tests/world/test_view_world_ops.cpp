// The main window's world operations as the view's creation and the
// scenery choice use them: the start builds "New York" (the start situation
// of a fresh folder), and a new world replaces the old one keeping its own
// radio stations.
#include <gtest/gtest.h>

#include "core/settings_defaults.h"
#include "flight/flight_model.h"
#include "tests/shell/shell_fixture.h"
#include "world/atc_station.h"
#include "world/object3d.h"
#include "world/world.h"

namespace {

class ViewWorldOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShell(dir_);
        // The program's resources: the panel's bitmaps.
        plat::SetResourceBundle(&g_ProgramResources);
        app_.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
        app_.WriteSettingString(SETTING_SCEN_FILE, u"Lakeside");
        ASSERT_TRUE(app_.CreateMainWindow());
        window_ = app_.m_pMainWindow;
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { app_.DestroyMainWindow(); }

    TempDir dir_;
    CTestApplication app_;
    CMainWindow* window_ = nullptr;
};

TEST_F(ViewWorldOpsTest, StartBuildsNewYorkWhateverTheLastScenery)
{
    CWorld* world = window_->m_View.GetWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->m_SceneryName == CWString(u"New York"));
    // The start situation leaves the last scenery's setting alone (a start
    // without one stores "New York": the situation tests).
    EXPECT_TRUE(app_.ReadSettingString(SETTING_SCEN_FILE) == CWString(u"Lakeside"));
    EXPECT_EQ(window_->m_View.m_Camera.m_pViewed, world->GetUserAircraft());
    EXPECT_EQ(window_->m_Panel.m_pWorld, world);
}

TEST_F(ViewWorldOpsTest, ReplacementKeepsTheNewWorldsStations)
{
    CWorld* first = window_->m_View.GetWorld();
    window_->SelectScenery(u"New York");
    EXPECT_EQ(window_->m_View.GetWorld(), first) << "the scenery already loaded stays";

    window_->ChangeScenery(u"Lakeside");
    CWorld* second = window_->m_View.GetWorld();
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->m_SceneryName == CWString(u"Lakeside"));
    EXPECT_EQ(g_pStationOwner, second);
    EXPECT_NE(FindStationByFrequency(108.11f), nullptr) << "the tow station of the new world";
    EXPECT_GT(g_StationMap.GetCount(), 1);
    EXPECT_EQ(window_->m_View.m_Camera.m_pViewed, second->GetUserAircraft());
    EXPECT_EQ(window_->m_View.m_Camera.m_pTracked, nullptr);
    // The new world draws and flies.
    EXPECT_GE(window_->m_View.StepFrame(1), 0);
    EXPECT_GT(window_->m_View.m_nFrameCount, 0);
}

TEST_F(ViewWorldOpsTest, RestoringAMissingSituationKeepsNewYork)
{
    CWorld* world = window_->m_View.GetWorld();
    window_->RestoreSituation(u"nothing");
    EXPECT_EQ(window_->m_View.GetWorld(), world);
    window_->SetDayHour(7.25f);
    EXPECT_EQ(window_->m_fHour, 7.25f);
}

TEST_F(ViewWorldOpsTest, TheSlewKeyTogglesSlewMode)
{
    window_->ForceSuspend();
    auto press = [this] {
        window_->OnKeyDown(kSlewToggleAction, 1, 0);
        window_->Tick();
        window_->OnKeyUp(kSlewToggleAction, 1, 0);
        window_->Tick();
        window_->Tick();
    };
    press();
    EXPECT_EQ(window_->m_bSlew, 1);
    // In slew mode the arrows move the aircraft: up is +z.
    CFlightModel* fm = window_->m_View.GetUserFlightModel();
    ASSERT_NE(fm, nullptr);
    const double z = fm->m_Body.m_Position.z;
    window_->OnKeyDown(38, 1, 0);
    window_->Tick();
    window_->OnKeyUp(38, 1, 0);
    EXPECT_EQ(fm->m_Body.m_Position.z, z + 6000);
    press();
    EXPECT_EQ(window_->m_bSlew, 0);
}

}  // namespace
