// Input: keys and stylus events from the backends, the key script and tests
// become WM_KEYDOWN / WM_KEYUP at the focused window and stylus messages at
// the window under the point (or the one holding the capture).
//
// Device events wait in their own queue and are turned into messages one at
// a time, only when no posted message waits, so the window that gets an
// event is decided after everything before it has been handled (a stylus up
// goes to the window that took the capture on the down).
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input_internal.h"
#include "platform/window_internal.h"

namespace plat {
namespace {

struct DeviceEvent {
    enum Kind { Key, Stylus } kind;
    UINT vk;
    bool down;
    StylusAction action;
    POINT pt;
};

std::deque<DeviceEvent> g_events;
KeyInterceptor g_interceptor = nullptr;
bool g_keyDown[256] = {};

// The last stylus down, for double taps.
HWND g_lastDownWindow = nullptr;
DWORD g_lastDownTime = 0;
POINT g_lastDownPoint{0, 0};
bool g_haveLastDown = false;
bool g_stylusDown = false;

constexpr DWORD kDoubleTapMs = 500;
constexpr int kDoubleTapDistance = 4;

LPARAM ClientPoint(HWND hwnd, POINT screen) {
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(static_cast<SHORT>(p.x), static_cast<SHORT>(p.y));
}

void ConvertKey(UINT vk, bool down) {
    if (g_interceptor && g_interceptor(vk, down)) return;
    // The soft keys belong to the soft-key bar and Back to the shell; without
    // them nothing gets these keys.
    if (vk == VK_F1 || vk == VK_F2 || vk == VK_ESCAPE) return;
    DeliverKey(vk, down);
}

void ConvertStylus(StylusAction action, POINT pt) {
    HWND capture = GetCapture();
    DWORD now = GetTickCount();
    switch (action) {
        case StylusAction::Down: {
            g_stylusDown = true;
            HWND target = capture ? capture : HitTest(pt);
            if (!target || !IsWindowEnabled(target)) return;
            Window* w = FromHandle(target);
            bool dbl = g_haveLastDown && target == g_lastDownWindow && w && w->cls &&
                       (w->cls->style & CS_DBLCLKS) && now - g_lastDownTime <= kDoubleTapMs &&
                       std::abs(pt.x - g_lastDownPoint.x) <= kDoubleTapDistance &&
                       std::abs(pt.y - g_lastDownPoint.y) <= kDoubleTapDistance;
            if (dbl) {
                g_haveLastDown = false;  // a third tap starts again
            } else {
                g_haveLastDown = true;
                g_lastDownWindow = target;
                g_lastDownTime = now;
                g_lastDownPoint = pt;
            }
            PostInput(target, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(target, pt));
            return;
        }
        case StylusAction::Move:
            if (capture) PostInput(capture, WM_MOUSEMOVE, g_stylusDown ? MK_LBUTTON : 0, ClientPoint(capture, pt));
            return;
        case StylusAction::Up: {
            g_stylusDown = false;
            HWND target = capture ? capture : HitTest(pt);
            if (!target || !IsWindowEnabled(target)) return;
            PostInput(target, WM_LBUTTONUP, 0, ClientPoint(target, pt));
            return;
        }
    }
}

}  // namespace

KeyInterceptor SetKeyInterceptor(KeyInterceptor interceptor) {
    KeyInterceptor old = g_interceptor;
    g_interceptor = interceptor;
    return old;
}

void DeliverKey(UINT vk, bool down) {
    HWND target = GetFocus();
    if (!target) target = GetForegroundWindow();
    bool was = vk < 256 && g_keyDown[vk];
    if (vk < 256) g_keyDown[vk] = down;
    if (!target) return;
    LPARAM lp = 1;  // repeat count
    if (down) {
        if (was) lp |= 1 << 30;
        PostInput(target, WM_KEYDOWN, vk, lp);
    } else {
        lp |= static_cast<LPARAM>(0xC0000000u);
        PostInput(target, WM_KEYUP, vk, lp);
    }
}

void QueueKeyEvent(UINT vk, bool down) {
    g_events.push_back(DeviceEvent{DeviceEvent::Key, vk, down, StylusAction::Down, POINT{0, 0}});
}

void QueueStylusEvent(StylusAction action, int x, int y) {
    g_events.push_back(DeviceEvent{DeviceEvent::Stylus, 0, false, action, POINT{x, y}});
}

bool HaveDeviceEvents() { return !g_events.empty(); }

void ConvertNextDeviceEvent() {
    if (g_events.empty()) return;
    // Taken off the queue first: an interceptor may run a modal loop that
    // converts the events after this one.
    DeviceEvent e = g_events.front();
    g_events.pop_front();
    if (e.kind == DeviceEvent::Key) ConvertKey(e.vk, e.down);
    else ConvertStylus(e.action, e.pt);
}

void ResetInput() {
    g_events.clear();
    g_interceptor = nullptr;
    for (bool& k : g_keyDown) k = false;
    g_haveLastDown = false;
    g_lastDownWindow = nullptr;
    g_stylusDown = false;
}

}  // namespace plat
