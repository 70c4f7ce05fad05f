// Glider launches through the main window on the virtual clock: choosing
// the sailplane at the New York start launches it behind the Rallye (the
// glider flown hands-off), choosing "Sailplane winch" launches it on the
// winch; both leave the runway and climb.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "flight/flight_model.h"
#include "platform/files.h"
#include "platform/rand.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/program_folder.h"
#include "world/world.h"

namespace {

class LaunchTest : public MainWindowTest {
protected:
    // The run-time's generator as a fresh program has it: the flight models
    // draw their turbulence and ground noise from it, and the tow behind a
    // glider flown by nobody goes differently with other draws.
    void SetUp() override
    {
        plat::srand(1);
        MainWindowTest::SetUp();
    }
    // Choosing an aircraft saves "temp": the process's situation folder is
    // given back as the build wrote it.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ResetGeneratedSituations((std::filesystem::path(plat::DataDir()) / "stn").string());
    }
    // Height above the ground in feet, as the glider's altimeter over the
    // field reads it.
    double Agl(const CFlightModel* fm) const
    {
        const CVector3& p = fm->m_Body.m_Position;
        return (fm->m_Body.GetAltitudeTenFeet() -
                window_->m_View.GetWorld()->GetTerrainHeight((INT)p.x, (INT)p.z) / 1600.0) *
               10.0;
    }
    static double FeetPerMinute(const CFlightModel* fm) { return fm->GetVerticalSpeed() / 1.5 * 60.0; }
    static constexpr double kDegreesPerRadian = 57.29577951308232;
};

// The towing band on the glider's instruments: from 100 to 300 ft above the
// field it climbs 300..700 ft/min at 55..70 KIAS behind the tow plane; then
// K releases the rope.
TEST_F(LaunchTest, TheSailplaneIsAeroTowedAndClimbsInTheTowingBand)
{
    window_->SelectAircraft(u"Sailplane");
    CWorld* world = window_->m_View.GetWorld();
    ASSERT_NE(world, nullptr);
    CFlightModel* glider = world->m_pUserFlightModel;
    CFlightModel* tow = world->m_pTowFlightModel;
    ASSERT_NE(tow, nullptr) << "no tow plane";
    EXPECT_TRUE(tow->m_Name == CWString(u"Socata Rallye"));
    EXPECT_EQ(world->m_bTowActive, 1);
    EXPECT_EQ(world->m_bWinchMode, 0);
    std::vector<double> fpm, kias;
    for (int s = 0; s < 200 && Agl(glider) < 300.0; ++s) {
        plat::RunFor(1000);
        ASSERT_EQ(glider->m_Crashed, 0) << s;
        ASSERT_EQ(world->m_pTowFlightModel, tow) << s;
        ASSERT_EQ(tow->m_Crashed, 0) << s;
        ASSERT_EQ(world->m_bTowActive, 1) << "the rope let go at " << s;
        if (Agl(glider) >= 100.0) {
            fpm.push_back(FeetPerMinute(glider));
            kias.push_back(glider->GetIndicatedAirspeed());
        }
    }
    ASSERT_GE(Agl(glider), 300.0) << "the glider never climbed to 300 ft on tow";
    ASSERT_FALSE(fpm.empty());
    double meanFpm = 0.0, meanKias = 0.0;
    for (size_t i = 0; i < fpm.size(); ++i) {
        meanFpm += fpm[i] / fpm.size();
        meanKias += kias[i] / kias.size();
    }
    EXPECT_GE(meanFpm, 300.0);
    EXPECT_LE(meanFpm, 700.0);
    EXPECT_GE(meanKias, 55.0);
    EXPECT_LE(meanKias, 70.0);
    RecordProperty("tow_climb_fpm", static_cast<int>(meanFpm));
    RecordProperty("tow_kias", static_cast<int>(meanKias));

    // K lets the rope go early: the tow plane turns away and flies on, the
    // glider glides on.
    const int step = tow->m_AutoPilot.m_nCurrentStep;
    plat::InjectKey('K', true);
    plat::RunFor(100);
    plat::InjectKey('K', false);
    EXPECT_EQ(world->m_bTowActive, 0);
    EXPECT_EQ(glider->m_pTowHook, nullptr);
    ASSERT_EQ(world->m_pTowFlightModel, tow) << "the tow plane flies on";
    EXPECT_EQ(tow->m_AutoPilot.m_nCurrentStep, tow->m_AutoPilot.FindReleaseStep() + 1);
    EXPECT_NE(tow->m_AutoPilot.m_nCurrentStep, step);
    plat::RunFor(5000);
    EXPECT_EQ(glider->m_Crashed, 0);
    EXPECT_EQ(tow->m_Crashed, 0);
}

// The winch glider starts on the winch, no tow plane, and, nobody at its
// controls, climbs steeply on the cable at its flying speed until the cable
// lets go near the top; it leaves the cable about level, near its flying
// speed, and then glides on at about its trim speed for minutes without
// stalling: no zoom into a stall and a dive into the ground.
TEST_F(LaunchTest, TheWinchSailplaneLaunchesOnTheWinchAndClimbs)
{
    window_->SelectAircraft(u"Sailplane winch");
    CWorld* world = window_->m_View.GetWorld();
    ASSERT_NE(world, nullptr);
    CFlightModel* glider = world->m_pUserFlightModel;
    EXPECT_EQ(world->m_pTowFlightModel, nullptr);
    EXPECT_EQ(world->m_bWinchMode, 1);
    EXPECT_EQ(world->m_bTowActive, 1);
    double top = 0.0, steepest = 0.0, cableKias = 0.0;
    int seconds = 0, climbing = 0;
    while (world->m_bTowActive && seconds < 120) {
        plat::RunFor(1000);
        seconds++;
        ASSERT_EQ(glider->m_Crashed, 0) << seconds;
        top = std::fmax(top, Agl(glider));
        steepest = std::fmax(steepest, glider->m_Body.m_Pitch * kDegreesPerRadian);
        if (world->m_bTowActive && Agl(glider) > 100.0) {
            cableKias += glider->GetIndicatedAirspeed();
            climbing++;
        }
    }
    EXPECT_EQ(world->m_bTowActive, 0) << "the winch never let go";
    EXPECT_EQ(world->m_bWinchMode, 0);
    EXPECT_GT(top, 300.0) << "a winch launch climbs";
    EXPECT_LE(seconds, 60) << "a winch launch takes a minute or less";
    ASSERT_GT(climbing, 0);
    cableKias /= climbing;
    EXPECT_GE(cableKias, 50.0);
    EXPECT_LE(cableKias, 65.0);
    EXPECT_GT(steepest, 15.0) << "a steep climb, not a run at the winch";
    const double release = Agl(glider), releaseKias = glider->GetIndicatedAirspeed();
    EXPECT_GE(release, 600.0);
    EXPECT_LE(release, 1300.0);
    EXPECT_GE(releaseKias, 45.0);
    EXPECT_LE(releaseKias, 65.0);
    EXPECT_LT(std::fabs(glider->m_Body.m_Pitch * kDegreesPerRadian), 10.0) << "it leaves the cable about level";
    RecordProperty("winch_seconds", seconds);
    RecordProperty("winch_kias", static_cast<int>(cableKias));
    RecordProperty("winch_release_ft", static_cast<int>(release));
    RecordProperty("winch_release_kias", static_cast<int>(releaseKias));

    // Three minutes hands-off after the release: well above the stall (34
    // KIAS) and below a dive all the while, about its trim speed over the
    // last minute, and still well above the ground.
    double lastMinuteKias = 0.0;
    for (int s = 1; s <= 180; ++s) {
        plat::RunFor(1000);
        ASSERT_EQ(glider->m_Crashed, 0) << s << " s after the release";
        const double kias = glider->GetIndicatedAirspeed();
        ASSERT_GE(kias, 38.0) << s << " s after the release";
        ASSERT_LE(kias, 70.0) << s << " s after the release";
        if (s > 120)
            lastMinuteKias += kias / 60.0;
    }
    EXPECT_GE(lastMinuteKias, 45.0);
    EXPECT_LE(lastMinuteKias, 58.0);
    EXPECT_GT(Agl(glider), 200.0);
    RecordProperty("glide_kias", static_cast<int>(lastMinuteKias));
    RecordProperty("glide_ft_after_three_minutes", static_cast<int>(Agl(glider)));
}

// The whole aero-tow, nobody at the glider's controls: the pair climbs
// straight ahead, the tow plane's release step lets the rope go at 600 tens
// of feet above the field, the tow plane turns away, comes back down to
// 100 above the field and is removed; the glider glides on all the while.
TEST_F(LaunchTest, TheAeroTowReleasesAtItsHeightAndTheTowPlaneGoesHome)
{
    window_->SelectAircraft(u"Sailplane");
    CWorld* world = window_->m_View.GetWorld();
    ASSERT_NE(world, nullptr);
    CFlightModel* glider = world->m_pUserFlightModel;
    CFlightModel* tow = world->m_pTowFlightModel;
    ASSERT_NE(tow, nullptr);
    const int release = tow->m_AutoPilot.FindReleaseStep();
    ASSERT_GE(release, 0);
    const double field = world->GetTerrainHeight((INT)tow->m_Body.m_Position.x, (INT)tow->m_Body.m_Position.z);
    int s = 0;
    for (; s < 1800 && world->m_bTowActive; ++s) {
        plat::RunFor(1000);
        ASSERT_EQ(glider->m_Crashed, 0) << s;
        ASSERT_EQ(tow->m_Crashed, 0) << s;
    }
    ASSERT_EQ(world->m_bTowActive, 0) << "still on tow after " << s << " s";
    // Let go by the tow plane's own release step, not by a broken rope: the
    // program has gone on to the step after it.
    ASSERT_EQ(world->m_pTowFlightModel, tow);
    EXPECT_EQ(tow->m_AutoPilot.m_nCurrentStep, release + 1);
    EXPECT_EQ(glider->m_pTowHook, nullptr);
    // The release height in the world's units above the field: the step is
    // done within 25 of its 600 tens of feet (160 units a foot), and the
    // glider is within a rope's length of the tow plane.
    const double towAbove = tow->m_Body.m_Position.y - field;
    EXPECT_GE(towAbove, 920000.0);
    EXPECT_LE(towAbove, 965000.0);
    EXPECT_NEAR(glider->m_Body.m_Position.y - field, towAbove, 45000.0);
    RecordProperty("release_seconds", s);

    int home = 0;
    for (; home < 1800 && world->m_pTowFlightModel; ++home) {
        plat::RunFor(1000);
        ASSERT_EQ(glider->m_Crashed, 0) << home;
    }
    EXPECT_EQ(world->m_pTowFlightModel, nullptr) << "the tow plane never went home";
    EXPECT_EQ(world->m_pTowPlane, nullptr);
    RecordProperty("tow_plane_removed_seconds", s + home);
    // Gliding all the while: a few hundred feet a minute down, well above
    // the ground when the tow plane lands.
    EXPECT_GT(Agl(glider), 1000.0);
    EXPECT_GT(glider->GetIndicatedAirspeed(), 38.0);
    plat::RunFor(10000);
    EXPECT_EQ(glider->m_Crashed, 0);
}

}  // namespace
