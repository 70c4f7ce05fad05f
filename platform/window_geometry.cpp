// Showing, hiding, moving and sizing windows, coordinates, and the default
// window procedure.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/window_internal.h"

using namespace plat;

namespace {

// Changes a window's visibility, rectangle and place in the z-order, then has the painting code
// repaint what was uncovered or moved. ShowWindow, MoveWindow and SetWindowPos look the handle up
// and do their work through HideWindow and Place, which notify the window through SendMessageW. A
// window procedure may destroy its window during such a call, so the pointer is fetched again from
// the handle before it is used afterwards. Messages for a window without a procedure end in
// DefWindowProcW.
void HideWindow(Window* w) {
    HWND h = w->handle;
    bool shown = IsShown(w);
    // Both values are taken before the style changes: IsShown is false once WS_VISIBLE is cleared,
    // and the message handler may change the rectangle.
    RECT was = ScreenRect(w);
    SendMessageW(h, WM_SHOWWINDOW, FALSE, 0);
    if ((w = FromHandle(h)) == nullptr) return;
    // Cleared before ExposeScreenRect, which spares visible top-level windows when it blackens the
    // desktop; a window still marked visible would keep its old area.
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (shown) {
        ExposeScreenRect(was, w);
        OnWindowGone(w);
    }
    MarkTitleBarDirty();
}

// Places a window; sends WM_SIZE when its size changed.
void Place(Window* w, int x, int y, int width, int height, bool repaint, UINT sizeType) {
    HWND h = w->handle;
    width = std::max(width, 0);
    height = std::max(height, 0);
    bool shown = IsShown(w);
    RECT was = ScreenRect(w);
    // Compared while w->rect still holds the old rectangle.
    bool resized = width != w->Width() || height != w->Height();
    w->rect = RECT{x, y, x + width, y + height};
    // The new rectangle is already set here. A window moved from x 0..50 to 20..70 thus exposes
    // just the strip 0..20 of the desktop.
    if (shown && repaint) {
        ExposeScreenRect(was, w);
        InvalidateTree(w, true);
    }
    // Maximizing reports its size even when it is unchanged. The message goes last because its
    // handler may destroy the window.
    if (resized || sizeType == SIZE_MAXIMIZED)
        SendMessageW(h, WM_SIZE, sizeType, MAKELPARAM(width, height));
}

}  // namespace

// Returns whether the window's own WS_VISIBLE bit was set before the call, not whether the command
// worked.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (wasVisible) HideWindow(w);
        return wasVisible;
    }
    if (!wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if ((w = FromHandle(hwnd)) == nullptr) return FALSE;
        w->style |= WS_VISIBLE;
        // Must follow the style change, as InvalidateTree ignores a window that is not shown.
        InvalidateTree(w, true);
    }
    if (cmd == SW_MAXIMIZE && !w->IsChild()) {
        RECT work = WorkArea();
        // Set before Place, since a WM_SIZE handler may call MoveWindow, which clears the flag
        // again.
        w->maximized = true;
        Place(w, work.left, work.top, work.right - work.left, work.bottom - work.top, true,
              SIZE_MAXIMIZED);
        if ((w = FromHandle(hwnd)) == nullptr) return wasVisible;
    }
    if (!w->IsChild() && cmd != SW_SHOWNA && !(w->exStyle & WS_EX_NOACTIVATE) && !w->destroying)
        ActivateTopLevel(w);
    MarkTitleBarDirty();
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    w->maximized = false;
    Place(w, x, y, width, height, repaint != FALSE, SIZE_RESTORED);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // Position and size come first, then z-order, then visibility. With SWP_NOSIZE, x 10 and y 20,
    // a 50 by 30 window gets the rectangle 10,20,60,50.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        int nx = (flags & SWP_NOMOVE) ? w->rect.left : x;
        int ny = (flags & SWP_NOMOVE) ? w->rect.top : y;
        int nw = (flags & SWP_NOSIZE) ? w->Width() : cx;
        int nh = (flags & SWP_NOSIZE) ? w->Height() : cy;
        w->maximized = false;
        Place(w, nx, ny, nw, nh, !(flags & SWP_NOREDRAW), SIZE_RESTORED);
        if ((w = FromHandle(hwnd)) == nullptr) return FALSE;
    }
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOP) {
        std::vector<HWND>* list = SiblingList(w);
        if (list && !list->empty() && list->front() != hwnd) {
            list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
            auto pos = list->begin();
            // An ordinary window goes behind the leading topmost siblings: raising B in T1, T2, A,
            // B gives T1, T2, B, A.
            if (!(w->exStyle & WS_EX_TOPMOST))
                while (pos != list->end() && FromHandle(*pos) && (FromHandle(*pos)->exStyle & WS_EX_TOPMOST))
                    ++pos;
            list->insert(pos, hwnd);
            InvalidateTree(w, true);
        }
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenRect(w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = FromHandle(hwnd);
    if (!w || !pt) return FALSE;
    RECT r = ScreenRect(w);
    pt->x += r.left;
    pt->y += r.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = FromHandle(hwnd);
    if (!w || !pt) return FALSE;
    RECT r = ScreenRect(w);
    pt->x -= r.left;
    pt->y -= r.top;
    return TRUE;
}

// Calls the procedure directly, without a queue, so the handler has finished when this returns.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    if (!w->proc) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return w->proc(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            // Answering 0 makes BeginPaint report fErase as TRUE, leaving the background to the
            // caller.
            if (!w->cls->background) return 0;
            RECT r{0, 0, w->Width(), w->Height()};
            FillRect(reinterpret_cast<HDC>(wParam), &r, w->cls->background);
            return 1;
        }
        case WM_SETTEXT: {
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            w->text = text ? text : u"";
            if (!w->IsChild()) MarkTitleBarDirty();
            return TRUE;
        }
        case WM_GETTEXT: {
            auto buffer = reinterpret_cast<LPWSTR>(lParam);
            if (!buffer || wParam == 0) return 0;
            // wParam counts the terminator: room for 4 units turns "Hello" into "Hel" and returns
            // 3. Zero is refused above because subtracting 1 would wrap around.
            size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
            std::copy_n(w->text.data(), n, buffer);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_HOTKEY: return 0;
    }
    return 0;
}
