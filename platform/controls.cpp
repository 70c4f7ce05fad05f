// The built-in control classes: registration, fonts, static text, buttons,
// check boxes, the progress bar and the up-down control.
#include "platform/controls.h"

#include <algorithm>

#include "platform/controls_internal.h"
#include "platform/gdi.h"
#include "platform/wstr.h"

namespace plat {
namespace {

struct ButtonState {
    int check = BST_UNCHECKED;
};
// The position is clamped whenever the range or the position is set, so painting can rely on it.
// The low end may be greater than the high end.
struct ProgressState {
    int low = 0;
    int high = 100;
    int pos = 0;
};
// The buddy is the control that this one steps. It is a plain link: dropping the state leaves the
// buddy window alone.
struct UpDownState {
    int low = 0;
    int high = 100;
    int pos = 0;
    HWND buddy = nullptr;
};

// State per window, keyed by handle: made on WM_CREATE and dropped on WM_NCDESTROY. Outside that
// span Get may give null, so its users test the result.
ControlStates<ButtonState> g_buttons;
ControlStates<ProgressState> g_progress;
ControlStates<UpDownState> g_updowns;

HFONT MakeFont(int weight) {
    LOGFONTW lf{};
    lf.lfHeight = 12;
    lf.lfWeight = weight;
    const WCHAR face[] = u"Tahoma";
    // std::end lies past the terminator of the literal, so the copied face name is terminated too.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

bool HasFocus(HWND h) { return GetFocus() == h; }

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

// The rectangle is a copy, so DrawTextW can't change the caller's. DT_NOPREFIX draws '&' as
// itself. The old font is put back, but the text color and background mode stay changed in the DC.
void DrawText1(HDC dc, const std::u16string& text, RECT r, UINT format, COLORREF color, bool bold = false) {
    HGDIOBJ old = SelectObject(dc, bold ? ControlBoldFont() : ControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
    SelectObject(dc, old);
}

struct ClassInfo {
    const WCHAR* name;
    WNDPROC proc;
};
// RegisterBuiltInClass searches this table and RegisterBuiltInClasses walks it, so a new built-in
// class needs just a row here.
const ClassInfo kClasses[] = {
    {WC_STATICW, StaticProc},       {WC_BUTTONW, ButtonProc},        {WC_EDITW, EditProc},
    {WC_LISTBOXW, ListBoxProc},     {PROGRESS_CLASSW, ProgressProc}, {UPDOWN_CLASSW, UpDownProc},
};

// Ignores case, as window class names do. False when the name can't be read.
bool ClassIs(HWND h, const WCHAR* name) {
    WCHAR buf[40];
    if (!GetClassNameW(h, buf, 40)) return false;
    return _wcsicmp(buf, name) == 0;
}

}  // namespace

bool RegisterBuiltInClass(LPCWSTR className) {
    if (!className) return false;
    for (const ClassInfo& c : kClasses) {
        if (_wcsicmp(c.name, className) != 0) continue;
        WNDCLASSW existing;
        // An existing class counts as success, which makes repeated calls harmless.
        if (GetClassInfoW(nullptr, c.name, &existing)) return true;
        WNDCLASSW wc{};
        wc.lpfnWndProc = c.proc;
        // Uses the table's own string, which lives as long as the program, and not the caller's
        // pointer.
        wc.lpszClassName = c.name;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        return RegisterClassW(&wc) != 0;
    }
    return false;
}

void RegisterBuiltInClasses() {
    for (const ClassInfo& c : kClasses) RegisterBuiltInClass(c.name);
}

// Created on the first call and shared from then on, so callers must not delete it. DrawText1
// selects it and then restores the old font.
HFONT ControlFont() {
    static HFONT font = MakeFont(FW_NORMAL);
    return font;
}

HFONT ControlBoldFont() {
    static HFONT font = MakeFont(FW_BOLD);
    return font;
}

// SendMessageW returns after the parent has handled the message, and the parent may query the
// control meanwhile. Callers therefore update their state first, as ButtonProc does with the check
// mark.
void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

std::u16string WindowText(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    // One unit more than the length leaves room for the terminator. The later resize cuts it off
    // and follows the count really copied.
    std::u16string s(static_cast<size_t>(std::max(n, 0)) + 1, u'\0');
    int got = GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(got, 0)));
    return s;
}

void FillWhite(HDC dc, const RECT& r) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// Draws four strips one pixel thick inside the rectangle. Right and bottom are exclusive, so for a
// right edge of 50 the strip covers x = 49.
void FrameRect1(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    RECT t{r.left, r.top, r.right, r.top + 1}, bo{r.left, r.bottom - 1, r.right, r.bottom};
    RECT l{r.left, r.top, r.left + 1, r.bottom}, ri{r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &t, b);
    FillRect(dc, &bo, b);
    FillRect(dc, &l, b);
    FillRect(dc, &ri, b);
    DeleteObject(b);
}

bool IsEditControl(HWND hwnd) { return IsWindow(hwnd) && ClassIs(hwnd, WC_EDITW); }
bool IsListBoxControl(HWND hwnd) { return IsWindow(hwnd) && ClassIs(hwnd, WC_LISTBOXW); }
bool IsUpDownControl(HWND hwnd) { return IsWindow(hwnd) && ClassIs(hwnd, UPDOWN_CLASSW); }

// Static text, progress bars and up-downs are left out; an up-down is worked through its buddy,
// which holds the focus.
bool CanTakeFocus(HWND hwnd) {
    if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return false;
    return ClassIs(hwnd, WC_EDITW) || ClassIs(hwnd, WC_BUTTONW) || ClassIs(hwnd, WC_LISTBOXW);
}

// Looks among the children of the buddy's parent, so an up-down under another parent is not found.
// Windows of other classes have no entry in g_updowns and are skipped. The first match in sibling
// order wins.
HWND UpDownOfBuddy(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!hwnd || !parent) return nullptr;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        UpDownState* s = g_updowns.Get(c);
        if (s && s->buddy == hwnd && IsWindow(c)) return c;
    }
    return nullptr;
}

void SetUpDownBuddy(HWND updown, HWND buddy) {
    // Does nothing until the up-down has had WM_CREATE, since its state doesn't exist before. A
    // null buddy removes the link.
    if (UpDownState* s = g_updowns.Get(updown)) s->buddy = buddy;
}

// Takes one of two paths: a list box buddy moves its selection, and otherwise the up-down's own
// position moves within its range. Both end by storing the position and telling the parent.
void StepUpDown(HWND updown, int delta) {
    UpDownState* s = g_updowns.Get(updown);
    if (!s) return;
    int pos = s->pos + delta;
    if (IsListBoxControl(s->buddy)) {
        // A list stepped by an up-down moves through its own items.
        int sel = static_cast<int>(SendMessageW(s->buddy, LB_GETCURSEL, 0, 0));
        int count = ListBoxItemCount(s->buddy);
        // The list path neither wraps nor uses the up-down's range. With 5 items and item 4
        // selected, +1 is clamped back to 4 and no LB_SETCURSEL is sent. An empty list gives 0.
        pos = std::clamp(sel + delta, 0, std::max(count - 1, 0));
        if (count > 0 && pos != sel) SendMessageW(s->buddy, LB_SETCURSEL, static_cast<WPARAM>(pos), 0);
    } else {
        // Ordering the ends lets a reversed range work. With 0 to 9, a step from 9 to 10 becomes 0
        // with UDS_WRAP and stays at 9 without it.
        int lo = std::min(s->low, s->high), hi = std::max(s->low, s->high);
        if (pos < lo) pos = (StyleOf(updown) & UDS_WRAP) ? hi : lo;
        if (pos > hi) pos = (StyleOf(updown) & UDS_WRAP) ? lo : hi;
    }
    // Stored before the parent hears of it, so a UDM_GETPOS from its handler reads the new
    // position.
    s->pos = pos;
    InvalidateRect(updown, nullptr, TRUE);
    // The parent is told even when the position did not change. The message carries 16 bits, so -1
    // arrives as 0xFFFF. The state is not touched after the send, because the handler may destroy
    // the control.
    HWND parent = GetParent(updown);
    if (parent)
        SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)),
                     reinterpret_cast<LPARAM>(updown));
}

// ---- Static text ---------------------------------------------------------------
LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            FillWhite(dc, r);
            DWORD style = StyleOf(h);
            // SS_RIGHT is tested first, so it wins if both alignment bits are set.
            UINT fmt = DT_WORDBREAK | ((style & SS_RIGHT) ? DT_RIGHT : (style & SS_CENTER) ? DT_CENTER : DT_LEFT);
            DrawText1(dc, WindowText(h), r, fmt, RGB(0, 0, 0));
            EndPaint(h, &ps);
            return 0;
        }
        case WM_SETTEXT: {
            // The default procedure handles the new text first; the repaint then reads it through
            // WindowText.
            LRESULT r = DefWindowProcW(h, msg, wp, lp);
            InvalidateRect(h, nullptr, TRUE);
            return r;
        }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---- Buttons and check boxes ----------------------------------------------------
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Button types are numbers and not flags: BS_AUTOCHECKBOX (3) contains the bits of types 1 and
    // 2. They must be masked and compared whole.
    DWORD type = StyleOf(h) & BS_TYPEMASK;
    bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
    switch (msg) {
        case WM_CREATE: g_buttons.Make(h); break;
        case WM_NCDESTROY: g_buttons.Drop(h); break;
        case BM_GETCHECK: {
            ButtonState* s = g_buttons.Get(h);
            return s ? s->check : 0;
        }
        case BM_SETCHECK:
            // Any nonzero wParam checks the box. No BN_CLICKED is sent, so a parent can set the
            // mark from its own click handler without a loop.
            if (ButtonState* s = g_buttons.Get(h)) s->check = wp ? BST_CHECKED : BST_UNCHECKED;
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        // Focus and enabled state choose the colors in WM_PAINT, so each change needs a repaint.
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcW(h, msg, wp, lp);
            InvalidateRect(h, nullptr, TRUE);
            return r;
        }
        case WM_KEYDOWN:
            // The action on a button: left, right or space toggle a check box
            // and press a push button (Enter belongs to the dialog: IDOK).
            if (wp == VK_LEFT || wp == VK_RIGHT || wp == VK_SPACE) {
                // Just the automatic type flips itself; a BS_CHECKBOX merely reports the click and
                // leaves its mark to BM_SETCHECK. The ! gives 0 or 1, which match BST_UNCHECKED
                // and BST_CHECKED.
                if (type == BS_AUTOCHECKBOX)
                    if (ButtonState* s = g_buttons.Get(h)) s->check = !s->check;
                InvalidateRect(h, nullptr, TRUE);
                NotifyParent(h, BN_CLICKED);
            }
            // Other keys end here as well and do not reach DefWindowProcW.
            return 0;
        // Pressing just takes the focus; the click itself is reported on release.
        case WM_LBUTTONDOWN: SetFocus(h); return 0;
        case WM_LBUTTONUP:
            if (type == BS_AUTOCHECKBOX)
                if (ButtonState* s = g_buttons.Get(h)) s->check = !s->check;
            InvalidateRect(h, nullptr, TRUE);
            NotifyParent(h, BN_CLICKED);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            FillWhite(dc, r);
            bool focus = HasFocus(h);
            COLORREF ink = IsWindowEnabled(h) ? RGB(0, 0, 0) : RGB(128, 128, 128);
            if (check) {
                int box = 9;
                // Centers the box vertically: a height of 21 gives (21 - 9) / 2 = 6.
                int top = (r.bottom - box) / 2;
                RECT b{1, top, 1 + box, top + box};
                FrameRect1(dc, b, focus ? kFocusColor : kFrameColor);
                ButtonState* s = g_buttons.Get(h);
                if (s && s->check) {
                    HPEN pen = CreatePen(PS_SOLID, 1, ink);
                    HGDIOBJ old = SelectObject(dc, pen);
                    // The mark is drawn twice, the second time one pixel lower, to make its stroke
                    // thicker.
                    MoveToEx(dc, b.left + 2, b.top + 4, nullptr);
                    LineTo(dc, b.left + 4, b.top + 6);
                    LineTo(dc, b.left + 8, b.top + 1);
                    MoveToEx(dc, b.left + 2, b.top + 5, nullptr);
                    LineTo(dc, b.left + 4, b.top + 7);
                    LineTo(dc, b.left + 8, b.top + 2);
                    // The pen must leave the DC before it is deleted.
                    SelectObject(dc, old);
                    DeleteObject(pen);
                }
                RECT t{b.right + 4, 0, r.right, r.bottom};
                DrawText1(dc, WindowText(h), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, focus ? kFocusColor : ink, focus);
            } else {
                // A focused push button is filled with the focus color over the white, and its
                // text turns white to stay readable.
                if (focus) {
                    HBRUSH fill = CreateSolidBrush(kFocusColor);
                    FillRect(dc, &r, fill);
                    DeleteObject(fill);
                }
                FrameRect1(dc, r, focus ? kFocusColor : kFrameColor);
                DrawText1(dc, WindowText(h), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                          focus ? RGB(255, 255, 255) : ink);
            }
            EndPaint(h, &ps);
            return 0;
        }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---- Progress bar ---------------------------------------------------------------
LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: g_progress.Make(h); break;
        case WM_NCDESTROY: g_progress.Drop(h); break;
        case PBM_SETRANGE32: {
            ProgressState* s = g_progress.Get(h);
            if (!s) return 0;
            // The old range is packed into 16 bits per end, so larger limits come back cut off,
            // although the new ones are stored in full.
            LRESULT old = MAKELONG(s->low, s->high);
            s->low = static_cast<int>(wp);
            s->high = static_cast<int>(lp);
            // The old position may lie outside the new range: 80 becomes 50 when the range shrinks
            // to 0-50.
            s->pos = std::clamp(s->pos, std::min(s->low, s->high), std::max(s->low, s->high));
            InvalidateRect(h, nullptr, TRUE);
            return old;
        }
        case PBM_SETPOS: {
            ProgressState* s = g_progress.Get(h);
            if (!s) return 0;
            int old = s->pos;
            s->pos = std::clamp(static_cast<int>(wp), std::min(s->low, s->high), std::max(s->low, s->high));
            // Repeating the same position causes no repaint. No erase is asked for, because
            // WM_PAINT fills the whole client area itself.
            if (s->pos != old) InvalidateRect(h, nullptr, FALSE);
            return old;
        }
        case PBM_GETPOS: {
            ProgressState* s = g_progress.Get(h);
            return s ? s->pos : 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            FillWhite(dc, r);
            FrameRect1(dc, r, kFrameColor);
            ProgressState* s = g_progress.Get(h);
            // Equal ends would divide by zero, and a width of 2 or less leaves no room inside the
            // frame.
            if (s && s->high != s->low && r.right > 2) {
                // Widened before subtracting, since the distance between two 32-bit limits may not
                // fit in an int.
                long long span = static_cast<long long>(s->high) - s->low;
                long long done = static_cast<long long>(s->pos) - s->low;
                // For range 0-100, position 25 and a width of 102, this is 25 * 100 / 100 = 25
                // pixels. In a reversed range both differences are negative, so the share still
                // comes out positive.
                int w = static_cast<int>(done * (r.right - 2) / span);
                RECT bar{1, 1, 1 + std::clamp(w, 0, static_cast<int>(r.right) - 2), r.bottom - 1};
                HBRUSH b = CreateSolidBrush(kFocusColor);
                FillRect(dc, &bar, b);
                DeleteObject(b);
            }
            EndPaint(h, &ps);
            return 0;
        }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---- Up-down --------------------------------------------------------------------
LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: g_updowns.Make(h); break;
        case WM_NCDESTROY: g_updowns.Drop(h); break;
        case UDM_SETRANGE: {
            UpDownState* s = g_updowns.Get(h);
            if (!s) return 0;
            // The low word holds the high end and the high word the low end. Both are signed
            // 16-bit values, so 0xFFFF means -1 and must pass through SHORT.
            s->high = static_cast<SHORT>(LOWORD(lp));
            s->low = static_cast<SHORT>(HIWORD(lp));
            s->pos = std::clamp(s->pos, std::min(s->low, s->high), std::max(s->low, s->high));
            return 0;
        }
        case UDM_GETRANGE: {
            UpDownState* s = g_updowns.Get(h);
            // Same word order as UDM_SETRANGE. The cast to DWORD stops a negative low end from
            // spreading its sign into a wider LRESULT.
            return s ? static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(s->high, s->low))) : 0;
        }
        case UDM_SETPOS: {
            UpDownState* s = g_updowns.Get(h);
            if (!s) return 0;
            int old = s->pos;
            // Sets the position without sending WM_HSCROLL, unlike StepUpDown, so a parent can
            // call it while handling that message.
            s->pos = std::clamp(static_cast<int>(static_cast<SHORT>(LOWORD(lp))), std::min(s->low, s->high),
                                std::max(s->low, s->high));
            InvalidateRect(h, nullptr, TRUE);
            return old;
        }
        case UDM_GETPOS: {
            UpDownState* s = g_updowns.Get(h);
            // Returned as an unsigned word: -1 reads as 65535, and the caller casts it to SHORT to
            // get the sign back.
            return s ? static_cast<WORD>(s->pos) : 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            FillWhite(dc, r);
            UpDownState* s = g_updowns.Get(h);
            // Lights up when the buddy has the focus. The test for a buddy matters: with no link
            // and no focus, two null handles would compare equal.
            bool active = s && s->buddy && GetFocus() == s->buddy;
            HBRUSH b = CreateSolidBrush(active ? kFocusColor : kFrameColor);
            // Without an outline pen, the arrows are made of the brush color alone.
            HPEN pen = static_cast<HPEN>(GetStockObject(NULL_PEN));
            HGDIOBJ oldB = SelectObject(dc, b), oldP = SelectObject(dc, pen);
            // The arrows shrink with the control, but half never falls below 1. At 20 by 16, mid
            // is 8 and half is min(7, 5) = 5, so the left arrow runs from its tip at (1, 8) to a
            // base at x = 9.
            int mid = r.bottom / 2, half = std::max(1, std::min<int>(r.bottom / 2 - 1, r.right / 4));
            int w = r.right / 2;
            POINT left[3] = {{1, mid}, {w - 1, mid - half}, {w - 1, mid + half + 1}};
            POINT right[3] = {{r.right - 1, mid}, {w + 1, mid - half}, {w + 1, mid + half + 1}};
            Polygon(dc, left, 3);
            Polygon(dc, right, 3);
            // The brush is taken out of the DC before it is deleted; the pen is a stock object and
            // is not deleted.
            SelectObject(dc, oldB);
            SelectObject(dc, oldP);
            DeleteObject(b);
            EndPaint(h, &ps);
            return 0;
        }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace plat
