// The test API of the window manager.
#include "platform/testing.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/gdi_internal.h"
#include "platform/input_internal.h"
#include "platform/loop_internal.h"
#include "platform/window_internal.h"

namespace plat {

// Drives the window manager from a test: it resets the state, queues or schedules input, runs the
// message loop and looks at windows and pixels. Injected input is only queued, so a test must run
// the loop before it takes effect. RunUntilIdle handles what is ready now, while RunFor also moves
// the virtual clock on.
void ResetPlatform() {
    ResetFocus();
    ResetTimers();
    ResetQueue();
    ResetInput();
    ClearSchedule();
    ResetPainting();
    ResetWindows();
    SetActiveBackend(FindBackend("headless"));
    UseVirtualClock(false);
    UseVirtualClock(true);
    for (int i = 0; i < ScreenWidth() * ScreenHeight(); ++i) ScreenPixels()[i] = 0;
}

void AdvanceClock(DWORD ms) { AdvanceVirtualClock(ms); }

int RunUntilIdle(int limit) {
    int count = 0;
    MSG m;
    while (count < limit) {
        if (!PeekCore(&m, nullptr, 0, 0, false)) {
            Idle();
            // Idle may have queued something, so the loop ends only if the queue is still empty
            // after it.
            if (!PeekCore(&m, nullptr, 0, 0, false)) break;
        }
        // WM_QUIT was only peeked at, so it stays queued and QuitPending can still find it.
        if (m.message == WM_QUIT) break;
        PeekCore(&m, nullptr, 0, 0, true);
        TranslateMessage(&m);
        DispatchMessageW(&m);
        ++count;
    }
    return count;
}

bool RunFor(DWORD ms, int* exitCode) {
    DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG m;
        if (PeekCore(&m, nullptr, 0, 0, true)) {
            // Here WM_QUIT has been removed from the queue, so the exit code is handed out now or
            // lost.
            if (m.message == WM_QUIT) {
                if (exitCode) *exitCode = static_cast<int>(m.wParam);
                return false;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
            continue;
        }
        Idle();
        if (!QueueEmpty()) continue;
        DWORD now = GetTickCount();
        // The signed difference stays right when the tick count wraps: end 5 and now 0xFFFFFFFB
        // give 10.
        int32_t left = static_cast<int32_t>(end - now);
        if (left <= 0) return true;
        DWORD at;
        int32_t step = left;
        if (NextWakeTime(&at)) {
            int32_t until = static_cast<int32_t>(at - now);
            // Stops at the next wake time: with 100 ms left and a wake in 30 ms the step is 30.
            // One already due gives 1, so the clock always moves and the loop ends.
            if (until < step) step = until < 1 ? 1 : until;
        }
        AdvanceVirtualClock(static_cast<DWORD>(step));
    }
}

bool QuitPending(int* exitCode) {
    MSG m;
    if (!PeekCore(&m, nullptr, WM_QUIT, WM_QUIT, false)) return false;
    if (exitCode) *exitCode = static_cast<int>(m.wParam);
    return true;
}

void InjectKey(UINT vk, bool down) { QueueKeyEvent(vk, down); }

void PressKey(UINT vk) {
    QueueKeyEvent(vk, true);
    QueueKeyEvent(vk, false);
}

void StylusDown(int x, int y) { QueueStylusEvent(StylusAction::Down, x, y); }
void StylusMove(int x, int y) { QueueStylusEvent(StylusAction::Move, x, y); }
void StylusUp(int x, int y) { QueueStylusEvent(StylusAction::Up, x, y); }

void Tap(int x, int y) {
    StylusDown(x, y);
    StylusUp(x, y);
}

void ScheduleKey(DWORD delayMs, UINT vk, bool down) {
    ScheduledEvent e;
    e.at = GetTickCount() + delayMs;
    e.kind = down ? ScheduledEvent::KeyDown : ScheduledEvent::KeyUp;
    e.vk = vk;
    Schedule(e);
}

void ScheduleTap(DWORD delayMs, int x, int y) {
    ScheduledEvent e;
    e.at = GetTickCount() + delayMs;
    e.kind = ScheduledEvent::Tap;
    e.x = x;
    e.y = y;
    Schedule(e);
}

HWND FindWindowByTitle(const WCHAR* title) { return FindWindowW(nullptr, title); }
HWND FindWindowByClass(const WCHAR* className) { return FindWindowW(className, nullptr); }

// Searches depth first: a child's own subtree is searched before its next sibling, so with
// duplicate ids the first in that order wins.
HWND FindControl(HWND parent, int id) {
    Window* p = FromHandle(parent);
    if (!p) return nullptr;
    for (HWND c : p->children) {
        Window* w = FromHandle(c);
        if (!w) continue;
        if (w->id == id) return c;
        if (HWND inner = FindControl(c, id)) return inner;
    }
    return nullptr;
}

const uint32_t* ScreenPixelsForTest() { return ScreenPixels(); }

uint32_t ScreenPixel(int x, int y) {
    // Points off the screen read as 0, the same value ResetPlatform clears the screen to.
    if (x < 0 || y < 0 || x >= ScreenWidth() || y >= ScreenHeight()) return 0;
    return ScreenPixels()[y * ScreenWidth() + x];
}

bool SaveScreenPng(const std::string& path) { return SaveScreenshot(path); }

}  // namespace plat
