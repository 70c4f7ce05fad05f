// Pilot controls: key actions to control changes, the 600 ms debounce, the
// gear key's one toggle per press, and the posts to the main window.
#include <cmath>
#include <gtest/gtest.h>

#include "flight/flight_host.h"
#include "platform/testing.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tests/flight/flight_fixture.h"

namespace {

class PilotControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ResetPlatform();
        ResetKeyDebounce();
        app_ = std::make_unique<CApplication>();
        saved_ = g_ProgramFolder;
        window_ = std::make_unique<CMainWindow>();
        a_.fm = std::make_unique<CFlightModel>(&a_.owner);
        a_.fm->m_ElevatorNeutral = -2.0;
        a_.fm->m_Elevator = -2.0;
        a_.fm->m_ElevatorRange = 10.0;
        a_.fm->m_ElevatorKeyRate = 3.0;
        a_.fm->m_AileronRange = 5.0;
        a_.fm->m_AileronKeyRate = 0.3;
        a_.fm->m_RudderRange = 0.3;
        a_.fm->m_RudderKeyRate = 0.03;
        a_.fm->m_FlapMax = 1.0;
        a_.fm->m_BrakingFriction = 20.0;
        a_.fm->m_RollingFriction = 1.0;
        a_.fm->m_TrimStep = 1.0;
        // A clock well past the debounce of a fresh run.
        plat::AdvanceClock(1000);
    }
    void TearDown() override
    {
        window_.reset();
        app_.reset();
        g_ProgramFolder = saved_;
    }
    // One frame of 20 ms (key step 20 / 56) with the action held down.
    void Press(int action)
    {
        window_->m_Pressed[action] = 1;
        window_->m_Held[action] = 1;
        a_.fm->HandleKeys(nullptr, 20.0 / 56.0);
    }
    // A frame with the action pressed and released before the next one.
    void Tap(int action)
    {
        Press(action);
        window_->m_Held[action] = 0;
        window_->m_Pressed[action] = 0;
    }
    void Release(int action) { window_->m_Held[action] = 0; }
    void Frame() { a_.fm->HandleKeys(nullptr, 20.0 / 56.0); }
    // The messages posted to the main window.
    std::vector<MSG> Posted()
    {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            out.push_back(m);
        return out;
    }

    std::unique_ptr<CApplication> app_;
    std::unique_ptr<CMainWindow> window_;
    CWString saved_;
    TestAircraft a_;
};

} // namespace

TEST_F(PilotControls, ActionsChangeTheirControls)
{
    struct Case {
        int action;
        double (*field)(const CFlightModel&);
        double expected;
    };
    const double s = 20.0 / 56.0;
    const Case cases[] = {
        {38, [](const CFlightModel& f) { return f.m_Elevator; }, -2.0 + 3.0 * s},        // Key Up
        {40, [](const CFlightModel& f) { return f.m_Elevator; }, -2.0 - 3.0 * s},        // Key Down
        {37, [](const CFlightModel& f) { return f.m_Aileron; }, 0.3 * s},                // Key Left
        {39, [](const CFlightModel& f) { return f.m_Aileron; }, -0.3 * s},               // Key Right
        {90, [](const CFlightModel& f) { return f.m_Rudder; }, 0.03 * s},                // Rudder left
        {67, [](const CFlightModel& f) { return f.m_Rudder; }, -0.03 * s},               // Rudder right
        {36, [](const CFlightModel& f) { return f.m_ElevatorNeutral; }, -1.0},           // Trim Up
        {35, [](const CFlightModel& f) { return f.m_ElevatorNeutral; }, -3.0},           // Trim Down
        {70, [](const CFlightModel& f) { return f.m_FlapTarget; }, 0.1},                 // Flaps Down
        {109, [](const CFlightModel& f) { return f.m_CommandedThrottle[0]; }, 5.0},      // Power Up
        {66, [](const CFlightModel& f) { return f.m_GroundFriction; }, 20.0},            // Brakes
        {48, [](const CFlightModel& f) { return f.m_Airbrake; }, 1.0},                   // key 0: brakes and airbrakes
        {77, [](const CFlightModel& f) { return f.m_Airbrake; }, 1.0},                   // Airbrakes
    };
    for (const Case& c : cases) {
        SetUp();
        Press(c.action);
        EXPECT_NEAR(c.field(*a_.fm), c.expected, 1e-12) << "action " << c.action;
        TearDown();
    }
}

TEST_F(PilotControls, ControlsCentreWhenReleasedButNotWhileTheStylusHolds)
{
    Press(38);
    Press(38);
    Release(38);
    Frame();  // the latch: pressed takes held
    const double deflected = a_.fm->m_Elevator;
    EXPECT_GT(deflected, -2.0);
    Frame();
    EXPECT_LT(a_.fm->m_Elevator, deflected);
    a_.fm->m_StylusHeld = 1;
    const double held = a_.fm->m_Elevator;
    Frame();
    EXPECT_EQ(a_.fm->m_Elevator, held);
}

TEST_F(PilotControls, DebouncedActionsActOncePer600Ms)
{
    Tap(76);  // Lights
    EXPECT_EQ(a_.fm->m_Lights, 1);
    plat::AdvanceClock(300);
    Tap(76);
    EXPECT_EQ(a_.fm->m_Lights, 1);
    // Two debounced keys in one frame: only the first in the table acts.
    plat::AdvanceClock(700);
    window_->m_Pressed[79] = 1;
    Tap(76);
    window_->m_Pressed[79] = 0;
    EXPECT_EQ(a_.fm->m_Lights, 0);
    EXPECT_EQ(a_.fm->m_Strobes, 0);
    plat::AdvanceClock(600);
    Tap(79);
    EXPECT_EQ(a_.fm->m_Strobes, 0) << "600 ms is not more than 600";
    plat::AdvanceClock(1);
    Tap(79);
    EXPECT_EQ(a_.fm->m_Strobes, 1);
}

TEST_F(PilotControls, GearTogglesOncePerPressOnlyWithATravelTime)
{
    Press(71);
    EXPECT_EQ(a_.fm->m_GearDownCommand, 0) << "fixed gear";
    a_.fm->m_GearTravelTime = 1000.0;
    Press(71);
    EXPECT_EQ(a_.fm->m_GearDownCommand, 1);
    Press(71);
    EXPECT_EQ(a_.fm->m_GearDownCommand, 1) << "still the same press";
    Release(71);
    Frame();
    Frame();
    Press(71);
    EXPECT_EQ(a_.fm->m_GearDownCommand, 0);
}

TEST_F(PilotControls, TalkAtcAndResetSituationPostToTheMainWindow)
{
    Posted();
    Press(84);  // ATC COMM
    EXPECT_EQ(window_->m_Held[84], 0);
    std::vector<MSG> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(posted[0].wParam, 32790u);

    // Reset Situation posts 0x721 and returns before the latch.
    window_->m_Held[38] = 0;
    window_->m_Pressed[38] = 1;
    Press(81);
    posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, 0x721u);
    EXPECT_EQ(window_->m_Pressed[38], 1) << "not latched";
}

TEST_F(PilotControls, CutOffStopsAndRestartsAtFullThrottle)
{
    a_.fm->m_nEngines = 1;
    Tap(69);
    EXPECT_EQ(a_.fm->m_EngineStopped[0], 1);
    EXPECT_EQ(a_.fm->m_CommandedThrottle[0], 100.0);
    plat::AdvanceClock(700);
    Tap(69);
    EXPECT_EQ(a_.fm->m_EngineStopped[0], 0);
    EXPECT_EQ(a_.fm->m_CommandedThrottle[0], 100.0);
}
