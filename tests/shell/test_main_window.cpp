/*
 * Drives a main window built by the fixture and reads its fields to check the result. Most input
 * is sent as messages, so the window has handled it before the next line runs; the keypad test
 * goes in through the platform instead. Time is the platform's clock, moved by AdvanceClock or
 * RunFor. Tests that call Tick themselves suspend the window first, so that its own timer adds no
 * ticks. DayClockTest needs no window and checks the hour arithmetic alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "shell/keymap.h"
#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"
#include "ui/softkeys.h"
#include "world/aircraft_objects.h"
#include "world/world.h"

namespace {

// SendMessageW returns after the window procedure has run, so a caller can read m_Pressed and
// m_Held at once.
void KeyDown(HWND hwnd, UINT key)
{
    SendMessageW(hwnd, WM_KEYDOWN, key, 1);
}

void KeyUp(HWND hwnd, UINT key)
{
    SendMessageW(hwnd, WM_KEYUP, key, 1);
}

// The low word of a WM_HOTKEY lParam holds the flags and the high word the virtual key: 0 with
// VK_ESCAPE is the press, kHotKeyUpFlag with VK_ESCAPE the release.
void Back(HWND hwnd, bool down)
{
    SendMessageW(hwnd, WM_HOTKEY, 0, MAKELPARAM(down ? 0 : kHotKeyUpFlag, VK_ESCAPE));
}

} // namespace

TEST_F(MainWindowTest, CreationStartsTheTickAndTheSound)
{
    EXPECT_EQ(g_pMainWindow, window_);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
    EXPECT_TRUE(window_->m_Sound.IsRunning());
    EXPECT_GE(TicksIn100Ms(), 4);
    EXPECT_EQ(window_->m_TimeCompression, 2.0);
    EXPECT_EQ(window_->m_fHour, 12.0f);
    EXPECT_EQ(window_->m_nWord55, 55);
    EXPECT_NE(window_->m_View.m_hWnd, nullptr);
    EXPECT_NE(window_->m_Panel.m_hWnd, nullptr);
    // Maximised into the work area; the view fills it above the panel.
    RECT client, view;
    GetClientRect(window_->m_hWnd, &client);
    GetClientRect(window_->m_View.m_hWnd, &view);
    EXPECT_EQ(client.right, 176);
    EXPECT_EQ(client.bottom, 180);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom - window_->m_Panel.GetCurrentHeight());
}

TEST_F(MainWindowTest, PanelShowsTheUserAircraftOfTheWorldItWasCreatedWith)
{
    CWorld* world = window_->m_View.m_pWorld;
    EXPECT_EQ(window_->m_Panel.m_pWorld, world);
    if (!world || !world->m_pUserAircraft)
        GTEST_SKIP() << "no world with a user aircraft in this data folder";
    // Read the field: the panel's own accessor would look the model up itself.
    EXPECT_EQ(window_->m_Panel.m_pFlightModel, world->m_pUserAircraft->GetFlightModel());
    // Two null pointers would also be equal, so the match above counts for something only with
    // this check.
    EXPECT_NE(window_->m_Panel.m_pFlightModel, nullptr);
}

TEST_F(MainWindowTest, SizeGivesThePanelTheBottomRowsAndTheViewTheRest)
{
    window_->m_Panel.m_nCurrentHeight = 60;
    RECT client;
    GetClientRect(window_->m_hWnd, &client);
    // The window keeps its size, so the message is sent by hand to make the layout run again with
    // the new panel height.
    SendMessageW(window_->m_hWnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.right, client.bottom));
    RECT view, panel;
    GetWindowRect(window_->m_View.m_hWnd, &view);
    GetWindowRect(window_->m_Panel.m_hWnd, &panel);
    // GetWindowRect gives screen coordinates, so the client origin is needed in the same terms.
    // With 180 client rows the view takes rows 0 to 119 and the panel 120 to 179.
    POINT origin = {0, 0};
    ClientToScreen(window_->m_hWnd, &origin);
    EXPECT_EQ(view.top, origin.y);
    EXPECT_EQ(view.bottom - view.top, client.bottom - 60);
    EXPECT_EQ(panel.top, origin.y + client.bottom - 60);
    EXPECT_EQ(panel.bottom - panel.top, 60);
    EXPECT_EQ(panel.right - panel.left, client.right);
    EXPECT_EQ(window_->m_nSuspendCount, 0) << "the layout pauses and resumes";
}

// The rows are one continuous sequence on one window, so a step starts from the count the step
// before left. A suspend adds one, a resume takes one off but stops at 0, and a forced suspend
// sets 1 whatever the count was.
TEST_F(MainWindowTest, SuspendNests)
{
    enum Op { Suspend, Resume, Force };
    struct Step {
        Op op;
        int count;
        bool running;  // timer 200 and the sound
    };
    const Step steps[] = {
        {Suspend, 1, false}, {Suspend, 2, false}, {Resume, 1, false}, {Resume, 0, true},
        // A resume with nothing suspended changes nothing.
        {Resume, 0, true},
        {Suspend, 1, false}, {Suspend, 2, false}, {Suspend, 3, false},
        // Forced inside a nested suspend: one resume restarts everything and
        // the extra ones change nothing.
        {Force, 1, false}, {Resume, 0, true}, {Resume, 0, true}, {Resume, 0, true},
        {Force, 1, false}, {Force, 1, false}, {Resume, 0, true},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        if (step.op == Suspend)
            window_->Suspend(1);
        else if (step.op == Resume)
            window_->Suspend(0);
        else
            window_->ForceSuspend();
        EXPECT_EQ(window_->m_nSuspendCount, step.count);
        EXPECT_EQ(window_->m_Sound.IsRunning() != 0, step.running);
        EXPECT_EQ(TicksIn100Ms() > 0, step.running);
    }
}

TEST_F(MainWindowTest, LastResumeLatchesTheKeys)
{
    // '5' is pressed and let go, which leaves action 70 pressed but not held; '9' stays down, so
    // 71 is both. The latch tells them apart: 70 loses its pressed flag and 71 keeps it.
    KeyDown(window_->m_hWnd, '5');
    KeyUp(window_->m_hWnd, '5');
    KeyDown(window_->m_hWnd, '9');
    EXPECT_EQ(window_->m_Pressed[70], 1);
    EXPECT_EQ(window_->m_Held[70], 0);
    window_->Suspend(1);
    window_->Suspend(1);
    window_->Suspend(0);
    EXPECT_EQ(window_->m_Pressed[70], 1) << "a nested resume does not latch";
    window_->Suspend(0);
    EXPECT_EQ(window_->m_Pressed[70], 0);
    EXPECT_EQ(window_->m_Pressed[71], 1);
    EXPECT_EQ(window_->m_Held[71], 1);
}

TEST_F(MainWindowTest, KeysGiveTheActionsOfTheActiveMap)
{
    struct Case {
        UINT key;
        bool backHeld;
        int action;
    };
    // The action is the index into m_Pressed and m_Held. '5' gives 70 alone and 106 with Back, 208
    // gives 66 either way, and 300 and VK_UP come through as their own action.
    const Case cases[] = {
        {'5', false, 70}, {'5', true, 106}, {'7', false, 69}, {'7', true, 82},  {'0', false, 83},
        {'9', true, 71},  {119, false, 90}, {119, true, 66},  {120, false, 67}, {120, true, 77},
        {208, false, 66}, {208, true, 66},  {300, false, 300}, {VK_UP, true, VK_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + (c.backHeld ? " with Back" : ""));
        window_->CreateKeyMaps();
        if (c.backHeld)
            Back(window_->m_hWnd, true);
        KeyDown(window_->m_hWnd, c.key);
        EXPECT_EQ(window_->m_Pressed[c.action], 1);
        EXPECT_EQ(window_->m_Held[c.action], 1);
        KeyUp(window_->m_hWnd, c.key);
        EXPECT_EQ(window_->m_Held[c.action], 0);
        EXPECT_EQ(window_->m_Pressed[c.action], 1) << "pressed stays until the next latch";
        if (c.backHeld)
            Back(window_->m_hWnd, false);
    }
}

// Back differs from an ordinary key: its release clears the pressed flag at once, where other
// actions keep theirs until the next latch.
TEST_F(MainWindowTest, BackHeldSetsAction16AndTheAlternateMap)
{
    Back(window_->m_hWnd, true);
    EXPECT_EQ(window_->m_pActiveKeyMap, window_->m_pAlternateKeyMap);
    EXPECT_EQ(window_->m_Pressed[kBackHeldAction], 1);
    EXPECT_EQ(window_->m_Held[kBackHeldAction], 1);
    Back(window_->m_hWnd, false);
    EXPECT_EQ(window_->m_pActiveKeyMap, window_->m_pNormalKeyMap);
    EXPECT_EQ(window_->m_Pressed[kBackHeldAction], 0);
    EXPECT_EQ(window_->m_Held[kBackHeldAction], 0);
    // Other hot keys do nothing.
    SendMessageW(window_->m_hWnd, WM_HOTKEY, 0, MAKELPARAM(0, VK_F1));
    EXPECT_EQ(window_->m_pActiveKeyMap, window_->m_pNormalKeyMap);
    EXPECT_EQ(window_->m_Held[kBackHeldAction], 0);
}

// A release must clear the action that its own press set. '5' goes down as 70 and comes up while
// the alternate map is active; looking the key up again then would clear 106 and leave 70 held.
TEST_F(MainWindowTest, ReleaseAfterBackChangedTheMapClearsTheActionItsPressSet)
{
    KeyDown(window_->m_hWnd, '5');
    EXPECT_EQ(window_->m_Held[70], 1);
    Back(window_->m_hWnd, true);
    KeyUp(window_->m_hWnd, '5');
    EXPECT_EQ(window_->m_Held[70], 0) << "the flaps must stop";
    EXPECT_EQ(window_->m_Held[106], 0);
    Back(window_->m_hWnd, false);

    // And the other way round: pressed with Back held, released after.
    Back(window_->m_hWnd, true);
    KeyDown(window_->m_hWnd, '5');
    Back(window_->m_hWnd, false);
    KeyUp(window_->m_hWnd, '5');
    EXPECT_EQ(window_->m_Held[106], 0);
    EXPECT_EQ(window_->m_Held[70], 0);
}

TEST_F(MainWindowTest, KeysOutsideTheTableAreIgnored)
{
    // 0x10035 has '5' (0x35) in its low 16 bits, so a key code cut to 16 bits before the range
    // check would set action 70.
    const UINT keys[] = {320, 0x7FFF, 0xFFFF, 0x10035};
    for (UINT key : keys) {
        KeyDown(window_->m_hWnd, key);
        KeyUp(window_->m_hWnd, key);
    }
    for (int i = 0; i < kKeyCodeCount; ++i) {
        EXPECT_EQ(window_->m_Pressed[i], 0) << i;
        EXPECT_EQ(window_->m_Held[i], 0) << i;
    }
}

TEST_F(MainWindowTest, KeypadKeysReachTheMainWindow)
{
    // InjectKey puts the key in at the platform's end and RunUntilIdle delivers it, so this covers
    // the routing that SendMessageW skips.
    plat::InjectKey('9', true);
    plat::RunUntilIdle();
    EXPECT_EQ(window_->m_Held[71], 1);
    plat::InjectKey('9', false);
    plat::RunUntilIdle();
    EXPECT_EQ(window_->m_Held[71], 0);
}

TEST_F(MainWindowTest, DayClockAddsOneFrameTimePerHalfSecondPass)
{
    // With the timer stopped, time and ticks move just where the test moves them.
    window_->ForceSuspend();
    // Zero stands for no pass yet: the next Tick records the time and leaves the hour as it is.
    g_LastDayClockTick = 0;

    window_->Tick();
    EXPECT_EQ(window_->m_fHour, 12.0f) << "the first pass does not advance";
    EXPECT_EQ(g_LastDayClockTick, GetTickCount());

    plat::AdvanceClock(900);
    float hour = window_->m_fHour;
    window_->Tick();
    EXPECT_EQ(window_->m_fHour, AdvanceDayClock(hour, g_LastFrameTime));
    EXPECT_GT(window_->m_fHour, 12.0f);

    // Ticks within 500 ms of the last pass leave the hour alone.
    hour = window_->m_fHour;
    // 49 steps of 10 ms make 490 ms, still short of the half second; the fiftieth, after the loop,
    // reaches 500 and makes the pass.
    for (int i = 0; i < 49; ++i) {
        plat::AdvanceClock(10);
        window_->Tick();
        EXPECT_EQ(window_->m_fHour, hour);
    }
    // The pass at 500 ms adds the frame time, not the time elapsed.
    plat::AdvanceClock(10);
    window_->Tick();
    EXPECT_EQ(window_->m_fHour, AdvanceDayClock(hour, g_LastFrameTime));
    EXPECT_GT(window_->m_fHour, hour);
}

TEST(DayClockTest, OnePassAddsTheFrameTimeUpTo200MsAsAFloatHour)
{
    // At 12 o'clock one float step is about 3.4 ms: a 1 ms frame is lost in
    // the rounding and a 2 ms frame moves the hour by one step.
    EXPECT_EQ(AdvanceDayClock(12.0f, 1), 12.0f);
    // 2 ms is more than half a step (about 1.7 ms), so it rounds up to the next float; 1 ms is
    // less and rounds away.
    EXPECT_EQ(AdvanceDayClock(12.0f, 2), std::nextafter(12.0f, 24.0f));
    EXPECT_EQ(AdvanceDayClock(6.5f, 0), 6.5f);
    EXPECT_FLOAT_EQ(AdvanceDayClock(0.0f, 200), 200.0f / 3600000.0f);
    // A long frame counts as 200 ms.
    EXPECT_EQ(AdvanceDayClock(12.0f, 900), AdvanceDayClock(12.0f, 200));
    EXPECT_EQ(AdvanceDayClock(0.0f, 100000), AdvanceDayClock(0.0f, 200));
    // 18000 passes of 200 ms make an hour; the hour is not wrapped at 24.
    float hour = 23.5f;
    // Between 16 and 32 a float step is about 6.9 ms, so a pass of 200 ms adds 29 whole steps
    // instead of 29.13. Over the loop that loses about 0.0044 hours, hence the tolerance of 0.01.
    for (int i = 0; i < 18000; ++i)
        hour = AdvanceDayClock(hour, 200);
    EXPECT_NEAR(hour, 24.5f, 0.01f);
}

TEST_F(MainWindowTest, SlewModeOnlyDrawsTheView)
{
    window_->ForceSuspend();
    window_->Tick();
    const DWORD lastPass = g_LastDayClockTick;
    window_->m_bSlew = 1;
    // 900 ms is past the half second, so without the slew flag the next tick would make a pass and
    // change both values.
    plat::AdvanceClock(900);
    window_->Tick();
    EXPECT_EQ(g_LastDayClockTick, lastPass);
    EXPECT_EQ(window_->m_fHour, 12.0f);
}

TEST_F(MainWindowTest, ReloadTimerFiresOnceThroughItsProcedure)
{
    struct Case {
        UINT delay;
        DWORD run;
        bool fired;
    };
    // The last two rows show the wait: a 500 ms timer comes due at 500, 1000 and 1500, and 1500 is
    // the first that is more than 1000.
    const Case cases[] = {
        {kReloadDelayMs, 3499, false},
        {kReloadDelayMs, 3500, true},
        {kReloadDelayMs, 8000, true},
        // The procedure waits until more than 1000 ms have passed.
        {500, 1200, false},
        {500, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " run " + std::to_string(c.run));
        window_->timerIds.clear();
        if (c.delay == kReloadDelayMs)
            ScheduleTempReload(window_);
        else
            StartReloadTimer(window_, c.delay);
        plat::RunFor(c.run);
        // The procedure kills its timer when it fires, and restores "temp"
        // then (the running flight latches the keys every frame, so a
        // latched flag cannot show the restore's own pause here).
        EXPECT_EQ(KillTimer(window_->m_hWnd, kReloadTimer) == 0, c.fired);
        for (UINT_PTR id : window_->timerIds)
            EXPECT_NE(id, kReloadTimer) << "timer 100 never reaches OnTimer";
    }
}

TEST_F(MainWindowTest, ReloadMessageRestoresTheCurrentSituation)
{
    // No key is held, so the latch at the end of the restore's own suspend clears this flag; that
    // makes it a trace that the restore ran.
    window_->m_Pressed[70] = 1;
    EXPECT_EQ(SendMessageW(window_->m_hWnd, WM_RELOAD_SITUATION, 0, 0), 0);
    EXPECT_EQ(window_->m_Pressed[70], 0);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(MainWindowTest, MessageLineEmptiesOnceExpired)
{
    CWString line;
    EXPECT_FALSE(window_->GetMessageLine(line));
    window_->m_MessageLine = u"Crash!!!";
    window_->m_MessageExpiry = GetTickCount() + 1000;
    EXPECT_TRUE(window_->GetMessageLine(line));
    EXPECT_EQ(std::u16string(line.GetString()), u"Crash!!!");
    // One ms past the expiry. Asking for the line is also what clears the stored text.
    plat::AdvanceClock(1001);
    EXPECT_FALSE(window_->GetMessageLine(line));
    EXPECT_TRUE(window_->m_MessageLine.IsEmpty());
}

TEST_F(MainWindowTest, ExitCommandQuitsWithZero)
{
    SendMessageW(window_->m_hWnd, WM_COMMAND, 1, 0);
    int code = -1;
    EXPECT_TRUE(plat::QuitPending(&code));
    EXPECT_EQ(code, 0);
}

TEST_F(MainWindowTest, CommandsReachTheirHandlers)
{
    // Sound toggles the mute flag (the other commands: test_commands.cpp).
    SendMessageW(window_->m_hWnd, WM_COMMAND, 1013, 0);
    EXPECT_EQ(window_->m_Sound.m_bMute, 1);
    SendMessageW(window_->m_hWnd, WM_COMMAND, 1013, 0);
    EXPECT_EQ(window_->m_Sound.m_bMute, 0);
    EXPECT_EQ(window_->m_nSuspendCount, 0);
}

TEST_F(MainWindowTest, DestroyingTheWindowStopsEverythingAndFreesTheMaps)
{
    ASSERT_NE(g_pKeyMap, nullptr);
    // Taken now, because the window object is gone after DestroyMainWindow and the handle is still
    // needed for IsWindow.
    HWND hwnd = window_->m_hWnd;
    EXPECT_EQ(app_.DestroyMainWindow(), 0);
    EXPECT_EQ(app_.m_pMainWindow, nullptr);
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    EXPECT_EQ(g_pMainWindow, nullptr);
    EXPECT_EQ(g_pKeyMap, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    window_ = nullptr;
}
