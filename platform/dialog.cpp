// Modal dialogs: creation from a template, the dialog window's own
// procedure, the modal loop, EndDialog, the dialog manager's keys and the
// scrolling of full-screen dialogs taller than the screen.
#include "platform/dialog.h"

#include <algorithm>
#include <map>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/shell_internal.h"

namespace plat {
namespace {

// Builds a dialog window and its controls from a template, runs a nested message loop for it and
// returns the result. DialogBoxIndirectParamW keeps a DialogState per handle in g_dialogs, sends
// WM_INITDIALOG and then loops; the loop hands messages through ModalFilter to IsDialogMessageW,
// which acts on the dialog's keys and dispatches the rest. EndDialog only marks the state as
// ended, and the window is destroyed once the loop has noticed. WM_NCDESTROY erases the state, so
// code that calls out to handlers fetches it again with StateOf and checks for null.
constexpr WCHAR kDialogClass[] = u"Dialog";

// `controls` and `placements` run in parallel: index i is the same control in both, so they must
// grow together. `result` counts only once `ended` is set.
struct DialogState {
    bool ended = false;
    INT_PTR result = 0;
    std::vector<HWND> controls;     // template order
    std::vector<RECT> placements;   // each control's rectangle before scrolling
    int scroll = 0;
    bool fullScreen = false;
    HWND lastFocus = nullptr;
};

// A map keeps its entries in place, so a nested dialog adding its own does not move the state of
// the outer one.
std::map<uintptr_t, DialogState> g_dialogs;

DialogState* StateOf(HWND h) {
    if (!IsWindow(h)) return nullptr;
    auto it = g_dialogs.find(reinterpret_cast<uintptr_t>(h));
    return it == g_dialogs.end() ? nullptr : &it->second;
}

LRESULT CALLBACK DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(h, DWL_DLGPROC));
    // The procedure is stored only after CreateWindowExW has returned, so messages sent during
    // creation get the default handling.
    if (proc) {
        INT_PTR r = proc(h, msg, wp, lp);
        // The answer to WM_INITDIALOG is itself the result. For other messages a nonzero answer
        // only means "handled", and the result is taken from DWL_MSGRESULT.
        if (msg == WM_INITDIALOG) return r;
        if (r) return GetWindowLongPtrW(h, DWL_MSGRESULT);
    }
    switch (msg) {
        case WM_NCDESTROY: g_dialogs.erase(reinterpret_cast<uintptr_t>(h)); break;
        case WM_CLOSE:
            // Closing becomes a posted IDCANCEL, so the dialog stays open until its procedure
            // calls EndDialog.
            PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

bool EnsureDialogClass() {
    WNDCLASSW wc;
    if (GetClassInfoW(nullptr, kDialogClass, &wc)) return true;
    wc = WNDCLASSW{};
    wc.lpfnWndProc = DialogProc;
    // Gives each window the extra bytes in which DWL_DLGPROC and DWL_MSGRESULT are stored.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kDialogClass;
    return RegisterClassW(&wc) != 0;
}

HWND FirstFocusable(DialogState* s) {
    for (HWND c : s->controls)
        if (CanTakeFocus(c)) return c;
    return nullptr;
}

// Moves the focus to the next (+1) or previous (-1) control that can take it,
// going round at the ends.
void MoveFocus(HWND dialog, DialogState* s, int dir) {
    HWND focus = GetFocus();
    int n = static_cast<int>(s->controls.size());
    if (n == 0) return;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (s->controls[static_cast<size_t>(i)] == focus) at = i;
    for (int step = 1; step <= n; ++step) {
        // The second remainder keeps the index positive: with 5 controls, going back from 0 gives
        // (-1 + 5) % 5 = 4, and going on from 4 gives 0. When no control has the focus, the search
        // starts at the first or the last one.
        int i = at < 0 ? (dir > 0 ? step - 1 : n - step) : ((at + dir * step) % n + n) % n;
        HWND c = s->controls[static_cast<size_t>(i)];
        if (CanTakeFocus(c)) {
            SetFocus(c);
            break;
        }
    }
    ScrollToFocus(dialog);
}

bool InDialog(HWND dialog, HWND h) { return h && (h == dialog || IsChild(dialog, h)); }

bool ModalFilter(MSG* msg, void* ctx) {
    HWND dialog = *static_cast<HWND*>(ctx);
    return IsDialogMessageW(dialog, msg) != FALSE;
}

}  // namespace

// Works from the unscrolled placements, not from where the controls are now, so repeated scrolling
// adds up no error. Dialogs that are not full screen are left alone.
void ScrollToFocus(HWND dialog) {
    DialogState* s = StateOf(dialog);
    if (!s || !s->fullScreen) return;
    HWND focus = GetFocus();
    RECT client;
    GetClientRect(dialog, &client);
    int bottom = 0;
    for (const RECT& r : s->placements) bottom = std::max(bottom, static_cast<int>(r.bottom));
    int scroll = s->scroll;
    if (bottom <= client.bottom) {
        scroll = 0;
    } else {
        for (size_t i = 0; i < s->controls.size(); ++i) {
            if (s->controls[i] != focus) continue;
            const RECT& r = s->placements[i];
            // The label above a control comes into view with it.
            if (r.top - 4 < scroll) scroll = std::max(0, static_cast<int>(r.top) - 4);
            // In a client area 200 high, a control from 240 to 260 needs 264 - 200 = 64 pixels of
            // scroll and then appears at 176 to 196, with a margin of 4 below.
            if (r.bottom + 4 > scroll + client.bottom) scroll = r.bottom + 4 - client.bottom;
        }
        // Stops 4 pixels below the lowest control. If the focus is on none of the controls, the
        // present scroll is kept within this range.
        scroll = std::clamp(scroll, 0, static_cast<int>(bottom + 4 - client.bottom));
    }
    if (scroll == s->scroll) return;
    s->scroll = scroll;
    for (size_t i = 0; i < s->controls.size(); ++i) {
        const RECT& r = s->placements[i];
        // Moves without repainting; everything is invalidated once, after all controls are in
        // place.
        MoveWindow(s->controls[i], r.left, r.top - scroll, r.right - r.left, r.bottom - r.top, FALSE);
    }
    InvalidateRect(dialog, nullptr, TRUE);
    for (HWND c : s->controls) InvalidateRect(c, nullptr, TRUE);
}

// Can be called from WM_INITDIALOG, as the state exists by then. For a window that is not a dialog
// only the resizing is done.
void MakeDialogFullScreen(HWND dialog) {
    DialogState* s = StateOf(dialog);
    RECT work = WorkArea();
    MoveWindow(dialog, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
    if (s) {
        s->fullScreen = true;
        ScrollToFocus(dialog);
    }
}

// The pointer leads into the dialog's state and is good only while the dialog exists; null for
// other windows.
const std::vector<HWND>* DialogControlOrder(HWND dialog) {
    DialogState* s = StateOf(dialog);
    return s ? &s->controls : nullptr;
}

bool IsDialogWindow(HWND hwnd) { return StateOf(hwnd) != nullptr; }

}  // namespace plat

using namespace plat;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc,
                                LPARAM param) {
    if (!t || !EnsureDialogClass()) return -1;
    RegisterBuiltInClasses();
    EnsureShellKeys();
    RECT work = WorkArea();
    int w = std::clamp(DialogUnitsToPixels(t->cx), 0, static_cast<int>(work.right - work.left));
    int h = std::clamp(DialogUnitsToPixels(t->cy), 0, static_cast<int>(work.bottom - work.top));
    // Centred across the work area but placed at its top: 109 units become 163 pixels, which
    // leaves x = 6 in an area 176 wide.
    int x = work.left + (work.right - work.left - w) / 2;
    // Without WS_VISIBLE the dialog stays hidden while WM_INITDIALOG fills it in; ShowWindow shows
    // it afterwards.
    DWORD style = (static_cast<DWORD>(t->style) & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND owner = parent && IsWindow(parent) ? parent : nullptr;
    HWND dialog = CreateWindowExW(0, u"Dialog", t->title ? t->title : u"", style, x, work.top, w, h,
                                  owner, nullptr, instance, nullptr);
    if (!dialog) return -1;
    // Must come before the controls are created, since the loop below adds them to this state.
    g_dialogs[reinterpret_cast<uintptr_t>(dialog)] = DialogState{};
    SetWindowLongPtrW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

    // Controls, in template order; the count is bounded so that a damaged
    // template cannot run away.
    UINT count = t->items ? std::min<UINT>(t->itemCount, 512) : 0;
    // Linked after the loop, because an up-down may stand before its buddy in the template.
    std::vector<std::pair<HWND, UINT>> buddies;
    for (UINT i = 0; i < count; ++i) {
        const DialogItemTemplate& it = t->items[i];
        if (!it.className) continue;
        RECT r{DialogUnitsToPixels(it.x), DialogUnitsToPixels(it.y), 0, 0};
        r.right = r.left + DialogUnitsToPixels(it.cx);
        r.bottom = r.top + DialogUnitsToPixels(it.cy);
        HWND c = CreateWindowExW(0, it.className, it.text ? it.text : u"",
                                 (it.style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(it.id)), instance, nullptr);
        // A control that cannot be made is left out of both lists, which keeps their indexes
        // matched.
        if (!c) continue;
        DialogState* ds = StateOf(dialog);
        if (!ds) return -1;
        ds->controls.push_back(c);
        ds->placements.push_back(r);
        if (it.buddy) buddies.emplace_back(c, it.buddy);
    }
    for (auto& [updown, id] : buddies) SetUpDownBuddy(updown, GetDlgItem(dialog, static_cast<int>(id)));

    // An owner that was already disabled must stay so when this dialog closes.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner) EnableWindow(owner, FALSE);
    DialogState* ds = StateOf(dialog);
    HWND first = ds ? FirstFocusable(ds) : nullptr;
    SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    ds = StateOf(dialog);
    // EndDialog called during WM_INITDIALOG skips both the showing and the loop, and its result is
    // still returned.
    if (ds && !ds->ended) {
        ShowWindow(dialog, SW_SHOW);
        ds = StateOf(dialog);
        if (ds && !IsChild(dialog, GetFocus())) {
            HWND f = FirstFocusable(ds);
            SetFocus(f ? f : dialog);
        }
        ScrollToFocus(dialog);
        ShellForegroundChanged();
        HWND ctx = dialog;
        for (;;) {
            ds = StateOf(dialog);
            if (!ds || ds->ended) break;
            // A false return ends the loop without EndDialog, so the result below is 0.
            if (!RunModalIteration(ModalFilter, &ctx)) break;
            ds = StateOf(dialog);
            // The focus can also change by a tap or a SetFocus call, without MoveFocus; this
            // scrolls the newly focused control into view.
            if (ds && ds->lastFocus != GetFocus()) {
                ds->lastFocus = GetFocus();
                ScrollToFocus(dialog);
            }
        }
    }
    ds = StateOf(dialog);
    // Read before DestroyWindow, which erases the state.
    INT_PTR result = ds && ds->ended ? ds->result : 0;
    // Enabled before the dialog goes, so that the owner can become active again; a disabled window
    // could not.
    if (owner && ownerWasEnabled) EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    ShellForegroundChanged();
    return result;
}

// Does not destroy the window, so a dialog procedure can go on using its controls after calling
// this.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* s = StateOf(dialog);
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    return TRUE;
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
    DialogState* s = StateOf(dialog);
    if (!s || !msg || !InDialog(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = GetFocus();
        switch (msg->wParam) {
            case VK_RETURN:
                // Enter means IDOK whichever control has the focus, even when the dialog has no
                // such button; the handle is then null.
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
                return TRUE;
            case VK_UP:
            case VK_DOWN:
                // A control that wants the arrows gets the key through the normal dispatch below.
                if (!(InDialog(dialog, focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS))) {
                    MoveFocus(dialog, s, msg->wParam == VK_DOWN ? 1 : -1);
                    return TRUE;
                }
                break;
            case VK_LEFT:
            case VK_RIGHT:
                // Without an up-down the key is dispatched, which lets a single-line edit move its
                // caret.
                if (HWND ud = UpDownOfBuddy(focus)) {
                    StepUpDown(ud, msg->wParam == VK_RIGHT ? 1 : -1);
                    return TRUE;
                }
                break;
        }
    }
    // TranslateMessage produces the WM_CHAR that edits rely on. After TRUE the caller must not
    // dispatch the message again.
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextW(c, text ? text : u"") : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!buffer || size <= 0) return 0;
    // Emptied first, so a missing control leaves a valid empty string.
    buffer[0] = 0;
    return c ? static_cast<UINT>(GetWindowTextW(c, buffer, size)) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageW(c, msg, wParam, lParam) : 0;
}
