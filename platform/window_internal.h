// The window manager's own records, shared by its files (window, paint,
// message, timer, input). Nothing outside the window manager includes this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat {

struct WindowClass {
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    bool alive = true;        // false after WM_NCDESTROY; the record stays so stale pointers are safe
    bool destroying = false;  // DestroyWindow has begun
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    std::vector<HWND> children;  // front (topmost) first
    RECT rect{};  // in the parent's client coordinates; screen coordinates for top-level windows
    std::u16string text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<LONG_PTR> extra;  // one pointer-sized word per 4 bytes of cbWndExtra
    bool maximized = false;

    // Painting: the update area is kept as one rectangle in client coordinates.
    bool invalid = false;
    bool erase = false;
    RECT update{};
    bool validatedThisPaint = false;

    // The focus inside this top-level window, given back when it is activated again.
    HWND lastFocus = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

// The live window of a handle, or null for 0, an unknown or a dead handle.
Window* FromHandle(HWND hwnd);
// Every live top-level window, front first.
const std::vector<HWND>& TopLevelWindows();
// The z-ordered list a window belongs to (its parent's children or the top-level list).
std::vector<HWND>* SiblingList(Window* w);

// Client area of a window in screen coordinates (windows have no frame).
RECT ScreenRect(Window* w);
// True when the window and all its ancestors are visible.
bool IsShown(Window* w);
// The top-level window that holds `w` (itself for a top-level window).
Window* TopLevelOf(Window* w);
// The deepest visible window under a screen point, or null.
HWND HitTest(POINT screenPoint);

// Focus and activation (window_focus.cpp).
void ActivateTopLevel(Window* w);
// Focus and foreground bookkeeping when `w` hides or dies.
void OnWindowGone(Window* w);
void ForgetCapture(Window* w);
void ResetFocus();

// Painting (window_paint.cpp).
void InvalidateTree(Window* w, bool erase);
// Repaint what a window covered on the screen before it moved, hid or died.
void ExposeScreenRect(const RECT& screenRect, Window* except);
// The visible region of a window's client area, in screen coordinates.
std::vector<RECT> VisibleRegion(Window* w);
// Finds a window that needs painting (parents before children, front first).
HWND FindInvalidWindow(HWND filter);
void MarkTitleBarDirty();
void DrawTitleBarIfNeeded();
void NotifyScreenUpdated(HWND hwnd);
void SetScreenUpdateHook(void (*hook)(HWND, void*), void* ctx);
void ResetPainting();

// Messages and timers (message.cpp, timer.cpp).
void RemoveTimersOf(HWND hwnd);
// The earliest due time of any timer; false when there is none.
bool NextTimerDue(DWORD* due);
// A due timer as WM_TIMER; `remove` restarts its interval.
bool TakeDueTimer(HWND filter, MSG* msg, bool remove);
bool DispatchTimer(const MSG* msg, LRESULT* result);
void ResetTimers();
void ResetQueue();
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Rectangle helpers.
bool RectEmpty(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
RECT UnionRect(const RECT& a, const RECT& b);
// Subtracts `cut` from every rectangle of `region`.
void SubtractRect(std::vector<RECT>* region, const RECT& cut);

// Everything of the window manager back to its start (tests).
void ResetWindows();

}  // namespace plat
