// The message loop on the virtual clock: timers, posted and sent messages,
// quit, painting order, modal iterations and the key script.
#include "test_window_util.h"

#include "platform/clock.h"
#include "platform/input_internal.h"
#include "platform/loop_internal.h"

namespace {

// Adds one helper to the window tests' fixture. The tests drive the loop on a virtual clock and
// then read the message log, so they can expect exact tick counts where real time would allow only
// ranges.
class LoopTest : public WmTest {
protected:
    // One entry per WM_TIMER logged for `h` since the last ClearLog, in order of arrival, so the
    // size is a tick count. Ticks that go to a timer procedure don't show up here.
    std::vector<WPARAM> TimerIds(HWND h) {
        std::vector<WPARAM> ids;
        for (auto& m : Logged(WM_TIMER, h)) ids.push_back(m.wParam);
        return ids;
    }
};

TEST_F(LoopTest, ALateTimerHasOnlyOneMessagePending) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    SetTimer(h, 200, 20, nullptr);
    // Moves the clock without pumping messages, so all the intervals pass before the loop gets to
    // look at the timer.
    plat::AdvanceClock(1000);  // fifty intervals late
    plat::RunUntilIdle();
    EXPECT_EQ(TimerIds(h).size(), 1u);
    ClearLog();
    plat::RunFor(100);
    // The late message came at 1000, so the next ones are due at 1020, 1040, 1060, 1080 and 1100.
    // The tick falling exactly on the end of RunFor counts.
    EXPECT_EQ(TimerIds(h).size(), 5u) << "the interval restarts from the late message";
}

TEST_F(LoopTest, VirtualClockJumpsToTheNextTimer) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    DWORD start = GetTickCount();
    SetTimer(h, 1, 60000, nullptr);
    MSG m;
    // Nothing else is waiting, so the wait itself moves the clock to the timer's due time.
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(GetTickCount() - start, 60000u) << "a minute passes at once";
}

TEST_F(LoopTest, RestartingATimerAndTheSameIdOnTwoWindows) {
    HWND a = Make(u"a", 0, 0, 0, 10, 10);
    HWND b = Make(u"b", 0, 0, 0, 10, 10);
    SetTimer(a, 100, 100, nullptr);
    SetTimer(b, 100, 150, nullptr);
    plat::RunFor(90);
    // Setting the same id on the same window replaces the timer: the tick due at 100 is dropped
    // and the next one is at 190. The timer with id 100 on `b` is separate and keeps its own
    // schedule.
    SetTimer(a, 100, 100, nullptr);  // restart: due 100 ms from now
    plat::RunFor(60);                // b fires at 150
    EXPECT_TRUE(TimerIds(a).empty());
    EXPECT_EQ(TimerIds(b).size(), 1u);
    plat::RunFor(40);  // a fires at 190
    EXPECT_EQ(TimerIds(a).size(), 1u);
    KillTimer(b, 100);
    ClearLog();
    plat::RunFor(1000);
    EXPECT_TRUE(TimerIds(b).empty());
    // From 190 to 1190, `a` ticks at 290, 390 and so on up to 1190, which makes ten.
    EXPECT_EQ(TimerIds(a).size(), 10u);
    EXPECT_FALSE(KillTimer(b, 100));
}

// A timer procedure gets no user pointer, so it reports through globals. The test resets the
// counter before it starts the timer.
int g_procCalls = 0;
UINT_PTR g_procId = 0;
void CALLBACK CountingTimerProc(HWND, UINT msg, UINT_PTR id, DWORD) {
    EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
    ++g_procCalls;
    g_procId = id;
}

TEST_F(LoopTest, TimerProceduresAreCalledInsteadOfTheWindowProcedure) {
    g_procCalls = 0;
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    SetTimer(h, 100, 3500, CountingTimerProc);
    plat::RunFor(3500);
    EXPECT_EQ(g_procCalls, 1);
    EXPECT_EQ(g_procId, 100u);
    EXPECT_TRUE(TimerIds(h).empty());
    // A WM_TIMER posted by hand with a pointer no timer registered calls nothing.
    PostMessageW(h, WM_TIMER, 7, reinterpret_cast<LPARAM>(&CountingTimerProc));
    plat::RunUntilIdle();
    EXPECT_EQ(g_procCalls, 1);
    // A window's timers die with it.
    DestroyWindow(h);
    // Long enough for two more ticks, at 7000 and 10500, had the timer outlived its window.
    plat::RunFor(10000);
    EXPECT_EQ(g_procCalls, 1);
}

TEST_F(LoopTest, PostedMessagesWaitSentOnesRunAtOnce) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    ClearLog();
    PostMessageW(h, WM_USER + 1, 1, 0);
    SendMessageW(h, WM_USER + 2, 2, 0);
    // No loop has run yet, so only the sent message has reached the window procedure.
    ASSERT_EQ(MessageLog().size(), 1u);
    EXPECT_EQ(MessageLog()[0].msg, static_cast<UINT>(WM_USER + 2));
    PostMessageW(h, WM_USER + 3, 3, 0);
    plat::RunUntilIdle();
    ASSERT_EQ(MessageLog().size(), 3u);
    EXPECT_EQ(MessageLog()[1].msg, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(MessageLog()[2].msg, static_cast<UINT>(WM_USER + 3));
}

TEST_F(LoopTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
    HWND h = Make(u"t", WS_VISIBLE, 0, 20, 50, 50);
    SetTimer(h, 5, 10, nullptr);
    // Makes the timer due before the first peek, so that all three kinds of message compete at
    // once.
    plat::AdvanceClock(10);
    PostMessageW(h, WM_USER, 0, 0);
    ClearLog();
    MSG m;
    std::vector<UINT> order;
    for (int i = 0; i < 3 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(m.message);
        // Dispatching matters for the order: WM_PAINT keeps coming back until the window is
        // validated, and would hold back the timer.
        DispatchMessageW(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "DefWindowProcW validated";
}

TEST_F(LoopTest, PeekWithoutRemovingLeavesTheMessage) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    PostMessageW(h, WM_USER, 9, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(LoopTest, QuitEndsGetMessageAfterThePostedMessages) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    // Posted first but delivered last: the quit waits until the queue has no posted messages left.
    PostQuitMessage(3);
    PostMessageW(h, WM_USER, 0, 0);
    MSG m;
    EXPECT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(LoopTest, AnIdleLoopWithNothingDueQuitsInsteadOfHanging) {
    Make(u"t", 0, 0, 0, 10, 10);
    MSG m;
    // With no message, timer or scheduled input, nothing could ever end the wait, so it returns
    // FALSE with exit code 0.
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(LoopTest, TheRunEndsAtItsTime) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    SetTimer(h, 200, 20, nullptr);
    DWORD start = GetTickCount();
    plat::SetRunEnd(start + 60000);
    MSG m;
    int ticks = 0;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        if (m.message == WM_TIMER) ++ticks;
        DispatchMessageW(&m);
    }
    EXPECT_EQ(GetTickCount() - start, 60000u);
    // Ticks fall at 20, 40 and so on up to 59980, which is 2999; the 3000th would be at 60000.
    EXPECT_EQ(ticks, 3000 - 1) << "the tick due exactly at the end loses to the quit";
}

struct ModalState {
    int timers = 0;
    bool done = false;
};

TEST_F(LoopTest, ModalIterationsKeepOtherTimersRunningAndPassTheQuitOn) {
    // Static because a member function of a local struct can't use the test's automatic variables.
    static ModalState s;
    s = ModalState{};
    struct P {
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
            if (++s.timers == 5) PostQuitMessage(4);
        }
    };
    HWND main = Make(u"main", 0, 0, 0, 10, 10);
    SetTimer(main, 200, 20, P::Tick);
    int rounds = 0;
    while (plat::RunModalIteration(nullptr, nullptr)) ++rounds;
    EXPECT_EQ(s.timers, 5);
    int code = 0;
    EXPECT_TRUE(plat::QuitPending(&code)) << "the quit is posted again for the outer loop";
    EXPECT_EQ(code, 4);
}

TEST_F(LoopTest, ModalFilterTakesMessages) {
    HWND h = Make(u"t", 0, 0, 0, 10, 10);
    PostMessageW(h, WM_USER, 1, 0);
    PostMessageW(h, WM_USER, 2, 0);
    PostQuitMessage(0);
    static int s_taken;
    s_taken = 0;
    ClearLog();
    // A filter that returns true consumes the message, so it never reaches the window procedure.
    // The increment runs only for wParam 1, and the quit posted above ends the loop.
    while (plat::RunModalIteration([](MSG* m, void*) { return m->wParam == 1 && ++s_taken; }, nullptr)) {
    }
    EXPECT_EQ(s_taken, 1);
    auto users = Logged(WM_USER, h);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].wParam, 2u);
}

TEST_F(LoopTest, ScheduledKeysReachAWaitingLoop) {
    HWND h = Make(u"t", WS_VISIBLE, 0, 20, 50, 50);
    DWORD start = GetTickCount();
    plat::ScheduleKey(1500, '7', true);
    plat::ScheduleKey(1600, '7', false);
    MSG m;
    // The range admits only WM_KEYDOWN. The clock jumps to the key's time, 1500 ms after
    // scheduling.
    ASSERT_TRUE(GetMessageW(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN));
    EXPECT_EQ(m.hwnd, h);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('7'));
    EXPECT_EQ(GetTickCount() - start, 1500u);
}

TEST(KeyScript, ParsesEveryActionAndNamesTheBadLine) {
    std::vector<plat::ScheduledEvent> ev;
    std::string err;
    const char* text =
        "# a comment\n"
        "1500 down 0x35\n"
        "1600 up 53   # same key\n"
        "\n"
        "1700 key STAR\n"
        "2000 tap 88 100\n"
        "2100 press 1 2\n2200 move -3 4\n2300 release 5 6\n"
        "3000 screenshot out.png\n"
        "9000 quit\n";
    ASSERT_TRUE(plat::ParseKeyScript(text, 1000, &ev, &err)) << err;
    // Nine action lines give ten events, because `key` expands to a down and an up.
    ASSERT_EQ(ev.size(), 10u);
    // Script times are offsets from the base passed in: 1000 + 1500.
    EXPECT_EQ(ev[0].at, 2500u);
    EXPECT_EQ(ev[0].kind, plat::ScheduledEvent::KeyDown);
    EXPECT_EQ(ev[0].vk, 0x35u);
    EXPECT_EQ(ev[1].kind, plat::ScheduledEvent::KeyUp);
    // Decimal 53 equals 0x35, and the comment after it is ignored.
    EXPECT_EQ(ev[1].vk, 0x35u);
    EXPECT_EQ(ev[2].vk, static_cast<UINT>(VK_F8));
    EXPECT_EQ(ev[3].kind, plat::ScheduledEvent::KeyUp);
    EXPECT_EQ(ev[4].kind, plat::ScheduledEvent::Tap);
    EXPECT_EQ(ev[4].x, 88);
    EXPECT_EQ(ev[6].y, 4);
    EXPECT_EQ(ev[8].path, "out.png");
    EXPECT_EQ(ev[9].kind, plat::ScheduledEvent::Quit);

    const char* bad[] = {"x down 5", "100 jump", "100 down 0x0", "100 down 300", "100 tap 5",
                         "100 down 5 extra", "100 screenshot", "-5 down 5", "100 down NOPE",
                         "100 tap 99999 1"};
    for (const char* b : bad) {
        // A valid first line puts the bad one second, so the error must carry the right line
        // number.
        std::string text2 = std::string("10 key 1\n") + b + "\n";
        ev.clear();
        EXPECT_FALSE(plat::ParseKeyScript(text2, 0, &ev, &err)) << b;
        EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    }
}

TEST(KeyScript, NamesTheHsiKeys)
{
    std::vector<plat::ScheduledEvent> ev;
    std::string err;
    ASSERT_TRUE(plat::ParseKeyScript("100 key INS\n200 key DEL\n300 key PRTSC\n", 0, &ev, &err)) << err;
    ASSERT_EQ(ev.size(), 6u);
    // Downs sit at the even indices, each followed by its up.
    EXPECT_EQ(ev[0].vk, 0x2Du);
    EXPECT_EQ(ev[2].vk, 0x2Eu);
    EXPECT_EQ(ev[4].vk, 0x2Cu);
}

}  // namespace
