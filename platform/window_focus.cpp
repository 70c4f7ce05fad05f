// The foreground window, the keyboard focus and the stylus capture.
//
// A top-level window that is shown becomes the foreground window and takes
// the focus (or gives it back to the control inside it that had it last).
// When it hides or dies, the window below it (its owner first) takes over.
#include <algorithm>

#include "platform/shell_instance.h"
#include "platform/window_internal.h"

namespace plat {
namespace {

HWND g_foreground = nullptr;
HWND g_focus = nullptr;
HWND g_capture = nullptr;

bool Inside(HWND hwnd, Window* root) {
    return hwnd && (hwnd == root->handle || IsChild(root->handle, hwnd));
}

bool CanActivate(Window* w) {
    return w && !w->destroying && !w->IsChild() && IsShown(w) && !(w->exStyle & WS_EX_NOACTIVATE);
}

// Moves a top-level window to the front of the z-order (below the topmost
// windows unless it is one) and repaints it when that uncovered anything.
void BringToFront(Window* w) {
    std::vector<HWND>* list = SiblingList(w);
    if (!list) return;
    auto firstPlace = [&] {
        auto pos = list->begin();
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (pos != list->end() && *pos != w->handle && FromHandle(*pos) &&
                   (FromHandle(*pos)->exStyle & WS_EX_TOPMOST))
                ++pos;
        return pos;
    };
    auto pos = firstPlace();
    if (pos != list->end() && *pos == w->handle) return;
    list->erase(std::remove(list->begin(), list->end(), w->handle), list->end());
    list->insert(firstPlace(), w->handle);
    InvalidateTree(w, true);
}

}  // namespace

void ActivateTopLevel(Window* w) {
    if (!CanActivate(w)) return;
    BringToFront(w);
    HWND h = w->handle;
    if (g_foreground != h) {
        g_foreground = h;
        MarkTitleBarDirty();
    }
    Window* keep = FromHandle(w->lastFocus);
    HWND target = (keep && Inside(keep->handle, w) && IsShown(keep)) ? keep->handle : h;
    if (!Inside(g_focus, w) || !FromHandle(g_focus)) SetFocus(target);
}

void OnWindowGone(Window* w) {
    Window* top = TopLevelOf(w);
    bool wholeTop = top == w;
    if (!wholeTop && Inside(g_focus, w)) {
        // A control going away hands the focus to its nearest surviving parent.
        Window* p = w->IsChild() ? FromHandle(w->parent) : nullptr;
        while (p && p->destroying) p = p->IsChild() ? FromHandle(p->parent) : nullptr;
        SetFocus(p ? p->handle : nullptr);
    }
    if (!wholeTop) return;
    if (g_foreground != w->handle && !Inside(g_focus, w)) return;
    // The foreground window is going: the window below takes over.
    Window* next = nullptr;
    Window* owner = FromHandle(w->owner);
    if (CanActivate(owner) && owner != w) next = owner;
    for (HWND t : TopLevelWindows()) {
        if (next) break;
        Window* o = FromHandle(t);
        if (o != w && CanActivate(o)) next = o;
    }
    if (g_foreground == w->handle) g_foreground = nullptr;
    if (next) {
        ActivateTopLevel(next);
    } else {
        SetFocus(nullptr);
    }
    MarkTitleBarDirty();
}

void ForgetCapture(Window* w) {
    if (Inside(g_capture, w)) g_capture = nullptr;
}

void ResetFocus() {
    g_foreground = g_focus = g_capture = nullptr;
}

}  // namespace plat

using namespace plat;

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = TopLevelOf(FromHandle(hwnd));
    if (!w) return BringInstanceWindowToFront(hwnd) ? TRUE : FALSE;  // another instance's window
    ActivateTopLevel(w);
    return g_foreground == w->handle;
}

HWND GetForegroundWindow() { return FromHandle(g_foreground) ? g_foreground : nullptr; }

HWND GetActiveWindow() { return GetForegroundWindow(); }

HWND SetFocus(HWND hwnd) {
    HWND old = FromHandle(g_focus) ? g_focus : nullptr;
    if (hwnd) {
        Window* w = FromHandle(hwnd);
        if (!w) return nullptr;
        Window* top = TopLevelOf(w);
        if (top && g_foreground != top->handle && CanActivate(top)) {
            g_foreground = top->handle;
            BringToFront(top);
            MarkTitleBarDirty();
        }
        if (top) top->lastFocus = hwnd;
    }
    if (old == hwnd) return old;
    g_focus = hwnd;
    if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && g_focus == hwnd) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return FromHandle(g_focus) ? g_focus : nullptr; }

HWND SetCapture(HWND hwnd) {
    HWND old = GetCapture();
    if (FromHandle(hwnd)) g_capture = hwnd;
    return old;
}

BOOL ReleaseCapture() {
    g_capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return FromHandle(g_capture) ? g_capture : nullptr; }
