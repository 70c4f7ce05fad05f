// Window timers. A timer is a window and an id (the same id on two windows is
// two timers). WM_TIMER is made only when the queue is empty and only for a
// timer that is due, so a timer never has more than one WM_TIMER pending
// however late the loop is; taking it restarts the interval from now.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/window_internal.h"

namespace plat {
namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    DWORD due;
    uint64_t order;  // creation order breaks ties between timers due together
};

std::vector<Timer> g_timers;
uint64_t g_order = 0;
UINT_PTR g_nextThreadTimerId = 1;

bool Due(DWORD due, DWORD now) { return static_cast<int32_t>(now - due) >= 0; }

bool Live(const Timer& t) { return !t.hwnd || FromHandle(t.hwnd); }

Timer* Find(HWND hwnd, UINT_PTR id) {
    for (Timer& t : g_timers)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

}  // namespace

void RemoveTimersOf(HWND hwnd) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                   g_timers.end());
}

bool NextTimerDue(DWORD* due) {
    DWORD now = GetTickCount();
    bool any = false;
    int32_t best = 0;
    for (const Timer& t : g_timers) {
        if (!Live(t)) continue;
        int32_t wait = static_cast<int32_t>(t.due - now);
        if (!any || wait < best) best = wait;
        any = true;
    }
    if (any) *due = now + static_cast<DWORD>(std::max(best, 0));
    return any;
}

bool TakeDueTimer(HWND filter, MSG* msg, bool remove) {
    DWORD now = GetTickCount();
    Timer* pick = nullptr;
    for (Timer& t : g_timers) {
        if (!Live(t) || !Due(t.due, now)) continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
        if (!pick || static_cast<int32_t>(t.due - pick->due) < 0 ||
            (t.due == pick->due && t.order < pick->order))
            pick = &t;
    }
    if (!pick) return false;
    *msg = MSG{};
    msg->hwnd = pick->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = pick->id;
    msg->lParam = reinterpret_cast<LPARAM>(pick->proc);
    msg->time = now;
    if (remove) pick->due = now + pick->interval;
    return true;
}

bool DispatchTimer(const MSG* msg, LRESULT* result) {
    *result = 0;
    Timer* t = Find(msg->hwnd, msg->wParam);
    if (!t) {
        // A timer killed after its message was taken: nothing more to do,
        // and a pointer in lParam that no timer registered is never called.
        return msg->lParam != 0 || !msg->hwnd;
    }
    if (!t->proc) return false;
    TIMERPROC proc = t->proc;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return true;
}

void ResetTimers() {
    g_timers.clear();
    g_nextThreadTimerId = 1;
}

}  // namespace plat

using namespace plat;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !FromHandle(hwnd)) return 0;
    if (!hwnd) {
        // A timer without a window gets an id of its own unless it names one it has.
        if (id == 0 || !Find(nullptr, id)) {
            while (Find(nullptr, g_nextThreadTimerId)) ++g_nextThreadTimerId;
            id = g_nextThreadTimerId++;
        }
    }
    UINT interval = std::max<UINT>(elapseMs, USER_TIMER_MINIMUM);
    DWORD due = GetTickCount() + interval;
    if (Timer* t = Find(hwnd, id)) {
        t->interval = interval;
        t->proc = proc;
        t->due = due;
    } else {
        g_timers.push_back(Timer{hwnd, id, interval, proc, due, g_order++});
    }
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            g_timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
