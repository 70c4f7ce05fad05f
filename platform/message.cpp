// The message queue and the loop: posted messages first, then device input,
// then the quit, then WM_PAINT for an invalid window, then WM_TIMER for a due
// timer. When nothing waits the loop is idle: it draws the title bar, shows
// the screen, runs due screenshots and then waits. On the virtual clock the
// wait moves the clock straight to the next due timer, the next scripted
// event or the end of the run; when nothing at all can happen any more, the
// loop posts WM_QUIT itself, so an idle wait never hangs.
#include <deque>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input_internal.h"
#include "platform/loop_internal.h"
#include "platform/shell_instance.h"
#include "platform/window_internal.h"

namespace plat {
namespace {

std::deque<MSG> g_queue;
bool g_quitPending = false;
int g_quitCode = 0;
DWORD g_lastMessageTime = 0;

bool g_haveRunEnd = false;
bool g_runEndPosted = false;
DWORD g_runEnd = 0;

void (*g_quitObserver)() = nullptr;

bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

bool ForWindow(HWND target, HWND filter) {
    return !filter || target == filter || IsChild(filter, target);
}

void CheckRunEnd() {
    if (g_haveRunEnd && !g_runEndPosted && static_cast<int32_t>(GetTickCount() - g_runEnd) >= 0) {
        g_runEndPosted = true;
        PostQuitMessage(0);
    }
}

void PollSources() {
    if (const Backend* b = ActiveBackend()) b->poll();
    RunDueScheduledEvents(false);
    CheckRunEnd();
    PollInstance();
}

bool TakePosted(MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        if (it->hwnd && !FromHandle(it->hwnd)) {  // its window died
            it = g_queue.erase(it);
            continue;
        }
        if ((!filter || (it->hwnd && ForWindow(it->hwnd, filter))) && InRange(it->message, lo, hi)) {
            *msg = *it;
            if (remove) g_queue.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

}  // namespace

bool PeekCore(MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
    PollSources();
    if (TakePosted(msg, filter, lo, hi, remove)) return true;
    // Device input becomes messages only when nothing posted waits.
    while (g_queue.empty() && HaveDeviceEvents()) {
        ConvertNextDeviceEvent();
        if (TakePosted(msg, filter, lo, hi, remove)) return true;
    }
    if (g_quitPending && InRange(WM_QUIT, lo, hi)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(static_cast<LONG_PTR>(g_quitCode));
        msg->time = GetTickCount();
        if (remove) {
            g_quitPending = false;
            if (g_quitObserver) {
                void (*observer)() = g_quitObserver;
                g_quitObserver = nullptr;
                observer();
            }
        }
        return true;
    }
    if (InRange(WM_PAINT, lo, hi)) {
        if (HWND h = FindInvalidWindow(filter)) {
            *msg = MSG{};
            msg->hwnd = h;
            msg->message = WM_PAINT;
            msg->time = GetTickCount();
            return true;
        }
    }
    if (InRange(WM_TIMER, lo, hi) && TakeDueTimer(filter, msg, remove)) return true;
    return false;
}

void Idle() {
    DrawTitleBarIfNeeded();
    if (const Backend* b = ActiveBackend()) b->present();
    RunDueScheduledEvents(true);
}

bool NextWakeTime(DWORD* at) {
    bool any = false;
    DWORD best = 0;
    DWORD now = GetTickCount();
    auto consider = [&](DWORD t) {
        if (!any || static_cast<int32_t>(t - now) < static_cast<int32_t>(best - now)) best = t;
        any = true;
    };
    DWORD t;
    if (NextTimerDue(&t)) consider(t);
    if (NextScheduledTime(&t)) consider(t);
    if (g_haveRunEnd && !g_runEndPosted) consider(g_runEnd);
    if (any) *at = best;
    return any;
}

void WaitForWork() {
    DWORD now = GetTickCount();
    DWORD at = 0;
    bool any = NextWakeTime(&at);
    int32_t wait = any ? static_cast<int32_t>(at - now) : 0;
    if (wait < 0) wait = 0;
    const Backend* b = ActiveBackend();
    if (IsVirtualClock()) {
        if (!any) {
            PostQuitMessage(0);  // nothing can ever happen again
            return;
        }
        // Something due that the caller's filter leaves waiting: still move on.
        AdvanceVirtualClock(static_cast<DWORD>(wait > 0 ? wait : 1));
        return;
    }
    if (b) b->wait(static_cast<DWORD>(wait), !any);
}

void SetRunEnd(DWORD tick) {
    g_haveRunEnd = true;
    g_runEndPosted = false;
    g_runEnd = tick;
}

void SetQuitObserver(void (*observer)()) { g_quitObserver = observer; }

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageW(hwnd, message, wParam, lParam);
}

bool QueueEmpty() { return g_queue.empty() && !HaveDeviceEvents(); }

void ResetQueue() {
    g_queue.clear();
    g_quitPending = false;
    g_quitCode = 0;
    g_haveRunEnd = false;
    g_runEndPosted = false;
    g_quitObserver = nullptr;
}

bool RunModalIteration(bool (*filter)(MSG* msg, void* ctx), void* ctx) {
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return false;
    }
    if (filter && filter(&m, ctx)) return true;
    TranslateMessage(&m);
    DispatchMessageW(&m);
    return true;
}

}  // namespace plat

using namespace plat;

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG m;
    if (!PeekCore(&m, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) {
        Idle();
        return FALSE;
    }
    g_lastMessageTime = m.time;
    if (msg) *msg = m;
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MSG m;
    while (!PeekCore(&m, hwnd, filterMin, filterMax, true)) {
        Idle();
        if (PeekCore(&m, hwnd, filterMin, filterMax, true)) break;
        WaitForWork();
    }
    g_lastMessageTime = m.time;
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    MSG m;
    if (PeekCore(&m, nullptr, 0, 0, false)) return TRUE;
    Idle();
    if (!PeekCore(&m, nullptr, 0, 0, false)) WaitForWork();
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !FromHandle(hwnd)) return FALSE;
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    g_queue.push_back(m);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(wParam));
        return TRUE;
    }
    return PostMessageW(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    g_quitPending = true;
    g_quitCode = exitCode;
}

DWORD GetMessageTime() { return g_lastMessageTime; }

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    WCHAR ch = 0;
    if ((vk >= '0' && vk <= '9')) ch = static_cast<WCHAR>(vk);
    else if (vk >= 'A' && vk <= 'Z') ch = static_cast<WCHAR>(vk - 'A' + 'a');
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) ch = static_cast<WCHAR>('0' + vk - VK_NUMPAD0);
    else if (vk == VK_F8) ch = u'*';
    else if (vk == VK_F9) ch = u'#';
    else if (vk == VK_SPACE) ch = u' ';
    else if (vk == VK_RETURN) ch = u'\r';
    if (!ch) return FALSE;
    // The character comes right after its key, before anything queued later.
    MSG c = *msg;
    c.message = WM_CHAR;
    c.wParam = ch;
    g_queue.push_front(c);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER) {
        LRESULT r = 0;
        if (DispatchTimer(msg, &r)) return r;
    }
    Window* w = FromHandle(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) {
        w->validatedThisPaint = false;
        LRESULT r = SendMessageW(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
        // A handler that neither painted nor validated would be asked again
        // for ever; its window counts as painted.
        if ((w = FromHandle(msg->hwnd)) != nullptr && !w->validatedThisPaint) ValidateRect(msg->hwnd, nullptr);
        return r;
    }
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
