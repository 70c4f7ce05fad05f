// The list box: items with texts and item data, one selection (-1 for none).
// Up and down move the selection and scroll it into view, except in a list
// stepped by an up-down (a spinner list), where left and right step it and
// up and down move the focus.
#include <algorithm>

#include "platform/controls_internal.h"
#include "platform/gdi.h"

namespace plat {
namespace {

// Keeps the rows of each list box with their selected index and first visible row, and answers the
// LB_ messages, keys and taps that change them. ListBoxProc looks the ListState up by handle,
// checks indexes through ValidIndex, changes the state and invalidates the window; Paint then
// draws the rows from `top` down. Selecting by key or message also scrolls the row into view. Keys
// and taps notify the parent of a changed selection when the style has LBS_NOTIFY, whereas
// LB_SETCURSEL changes it silently.
struct Item {
    std::u16string text;
    LONG_PTR data = 0;
};
struct ListState {
    std::vector<Item> items;
    int sel = -1;
    int top = 0;
};

ControlStates<ListState> g_lists;
constexpr int kRowHeight = 14;

// Counts whole rows inside the 1-pixel frame: a client height of 58 gives 56 / 14 = 4. At least
// one is reported, so a very low box still draws and scrolls.
int VisibleRows(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return std::max(1, static_cast<int>((r.bottom - 2) / kRowHeight));
}

// Scrolls no further than needed. With 4 rows shown from top 0, selecting index 6 sets top to 3,
// so rows 3 to 6 are seen; without a selection nothing moves.
void ScrollToSelection(HWND h, ListState* s) {
    if (s->sel < 0) return;
    int rows = VisibleRows(h);
    if (s->sel < s->top) s->top = s->sel;
    if (s->sel >= s->top + rows) s->top = s->sel - rows + 1;
}

// Also rejects a null state and an index of -1 passed as WPARAM, so after a true result the
// callers can index the items directly.
bool ValidIndex(const ListState* s, WPARAM wp) {
    return s && static_cast<LONG_PTR>(wp) >= 0 && static_cast<size_t>(wp) < s->items.size();
}

void Paint(HWND h, ListState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    FillWhite(dc, r);
    bool focus = GetFocus() == h;
    FrameRect1(dc, r, focus ? kFocusColor : kFrameColor);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont());
    SetBkMode(dc, TRANSPARENT);
    RECT inner{1, 1, r.right - 1, r.bottom - 1};
    int rows = VisibleRows(h);
    for (int i = 0; i < rows; ++i) {
        int index = s->top + i;
        if (index < 0 || index >= static_cast<int>(s->items.size())) break;
        RECT row{inner.left, inner.top + i * kRowHeight, inner.right, inner.top + (i + 1) * kRowHeight};
        // Matters only when the box is lower than one row, as VisibleRows reports one even then.
        row.bottom = std::min(row.bottom, inner.bottom);
        bool selected = index == s->sel;
        if (selected) {
            // Without the focus the selected row stays marked, in grey with black text.
            HBRUSH b = CreateSolidBrush(focus ? kFocusColor : RGB(192, 192, 192));
            FillRect(dc, &row, b);
            DeleteObject(b);
        }
        SetTextColor(dc, selected && focus ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const std::u16string& t = s->items[static_cast<size_t>(index)].text;
        RECT tr{row.left + 2, row.top, row.right - 1, row.bottom};
        ExtTextOutW(dc, tr.left, tr.top + 1, ETO_CLIPPED, &tr, t.c_str(), static_cast<UINT>(t.size()), nullptr);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

}  // namespace

int ListBoxItemCount(HWND list) {
    ListState* s = g_lists.Get(list);
    return s ? static_cast<int>(s->items.size()) : 0;
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListState* s = g_lists.Get(h);
    switch (msg) {
        case WM_CREATE: g_lists.Make(h); return 0;
        case WM_NCDESTROY: g_lists.Drop(h); break;
        // In a dialog this decides who gets up and down: a list stepped by an up-down gives them
        // to the focus movement, any other list keeps them for its selection.
        case WM_GETDLGCODE: return UpDownOfBuddy(h) ? 0 : DLGC_WANTARROWS;
        case LB_ADDSTRING: {
            if (!s) return LB_ERR;
            auto text = reinterpret_cast<LPCWSTR>(lp);
            // The text is copied, so the caller's string need not outlive the call; null counts as
            // empty. The result is the new item's index, and the selection stays as it was.
            s->items.push_back(Item{text ? text : u"", 0});
            InvalidateRect(h, nullptr, TRUE);
            return static_cast<LRESULT>(s->items.size() - 1);
        }
        case LB_RESETCONTENT:
            if (!s) return 0;
            s->items.clear();
            // Both indexes referred to the removed items, so they are reset together with them.
            s->sel = -1;
            s->top = 0;
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        case LB_SETITEMDATA:
            if (!ValidIndex(s, wp)) return LB_ERR;
            s->items[wp].data = lp;
            return 0;
        case LB_GETITEMDATA:
            if (!ValidIndex(s, wp)) return LB_ERR;
            return s->items[wp].data;
        case LB_GETCURSEL: return s ? s->sel : LB_ERR;
        case LB_SETCURSEL:
            if (!s) return LB_ERR;
            InvalidateRect(h, nullptr, TRUE);
            if (!ValidIndex(s, wp)) {
                // An index out of range, -1 included, clears the selection, and LB_ERR is returned
                // for it as well.
                s->sel = -1;
                return LB_ERR;
            }
            s->sel = static_cast<int>(wp);
            ScrollToSelection(h, s);
            return s->sel;
        case LB_GETTEXTLEN:
            if (!ValidIndex(s, wp)) return LB_ERR;
            return static_cast<LRESULT>(s->items[wp].text.size());
        case LB_GETTEXT: {
            if (!ValidIndex(s, wp) || !lp) return LB_ERR;
            const std::u16string& t = s->items[wp].text;
            auto out = reinterpret_cast<LPWSTR>(lp);
            // The caller's buffer must have room for the length given by LB_GETTEXTLEN plus the
            // closing zero.
            std::copy(t.begin(), t.end(), out);
            out[t.size()] = 0;
            return static_cast<LRESULT>(t.size());
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(h, nullptr, TRUE);
            if (HWND ud = UpDownOfBuddy(h)) InvalidateRect(ud, nullptr, TRUE);
            return 0;
        case WM_KEYDOWN: {
            if (!s || s->items.empty()) return 0;
            int n = static_cast<int>(s->items.size());
            int sel = s->sel;
            // With no selection (-1), down picks the first row, and so does up. At the ends the
            // selection stops rather than going round.
            if (wp == VK_DOWN) sel = std::min(sel + 1, n - 1);
            else if (wp == VK_UP) sel = sel < 0 ? 0 : std::max(sel - 1, 0);
            else return 0;
            // At the first or last row the key changes nothing, so the parent hears nothing.
            if (sel != s->sel) {
                s->sel = sel;
                ScrollToSelection(h, s);
                InvalidateRect(h, nullptr, TRUE);
                if (GetWindowLongW(h, GWL_STYLE) & LBS_NOTIFY) NotifyParent(h, LBN_SELCHANGE);
            }
            return 0;
        }
        case WM_LBUTTONDOWN: {
            // A tap focuses the list and selects the row under it.
            SetFocus(h);
            if (!s) return 0;
            // Takes off the frame and adds the scrolled rows: with top 2, a tap at y 30 gives row
            // 29 / 14 = 2 and index 4. A tap below the last item leaves the selection alone.
            int row = (GET_Y_LPARAM(lp) - 1) / kRowHeight;
            int index = s->top + (row < 0 ? 0 : row);
            if (index >= 0 && index < static_cast<int>(s->items.size()) && index != s->sel) {
                s->sel = index;
                InvalidateRect(h, nullptr, TRUE);
                if (GetWindowLongW(h, GWL_STYLE) & LBS_NOTIFY) NotifyParent(h, LBN_SELCHANGE);
            }
            return 0;
        }
        case WM_PAINT:
            if (s) {
                Paint(h, s);
                return 0;
            }
            break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace plat
