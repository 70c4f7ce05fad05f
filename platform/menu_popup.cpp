// The pop-up list of a soft key: one window per open level, drawn above the
// soft-key bar, driven by the keys while it is open (up and down move over
// the items, Enter or right chooses an item or opens a sub-menu, left or
// Back closes a level, a soft key closes them all).
#include <algorithm>

#include "platform/controls.h"
#include "platform/controls_internal.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/shell_internal.h"
#include "platform/shell_testing.h"

namespace plat {
namespace {

// Shows a menu as a stack of pop-up windows and runs a nested message loop until an item is chosen
// or the list is closed. TrackSoftKeyMenu sets up the shared g_track, opens the first level and
// pumps messages until `done` is set. Keys come in through PopupMenuKey, which posts them to the
// top window, and PopupProc then lets HandleKey move the selection or open and close levels. The
// chosen command is returned to the caller of TrackSoftKeyMenu, and g_track is cleared before
// that.
constexpr WCHAR kPopupClass[] = u"PopupMenu";
constexpr int kItemHeight = 15;
constexpr int kSeparatorHeight = 5;

// One open list. `items` is a copy taken when the level opened, and `selected` indexes it, or is
// -1 when the list has nothing but separators or is empty.
struct Level {
    HMENU menu = nullptr;
    std::vector<MenuItemView> items;
    int selected = -1;
    HWND hwnd = nullptr;
};

// State of the one pop-up that can be open. `chosen` stays 0 unless Enter picks a command, so 0
// also means cancelled. The last entry of `levels` is the innermost list and the one that keys act
// on.
struct Tracking {
    bool active = false;
    bool done = false;
    UINT chosen = 0;
    HWND owner = nullptr;
    bool right = false;
    std::vector<Level> levels;
};

Tracking g_track;

// Greyed items can still be highlighted; HandleKey is what refuses to choose them.
bool Selectable(const MenuItemView& it) { return !(it.flags & MF_SEPARATOR); }

int ItemHeight(const MenuItemView& it) { return (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight; }

void Paint(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    // The level is found by its window. A window not yet, or no longer, in the list gets just the
    // background and frame.
    Level* lv = nullptr;
    for (Level& l : g_track.levels)
        if (l.hwnd == h) lv = &l;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect1(dc, r, RGB(0, 40, 104));
    if (lv) {
        HGDIOBJ oldFont = SelectObject(dc, ControlFont());
        SetBkMode(dc, TRANSPARENT);
        // This 2-pixel margin, with the same at the bottom, is the 4 that OpenLevel starts its
        // height from, and OpenLevel adds it again to find a row. Change them together.
        int y = 2;
        for (size_t i = 0; i < lv->items.size(); ++i) {
            const MenuItemView& it = lv->items[i];
            int ih = ItemHeight(it);
            RECT row{2, y, r.right - 2, y + ih};
            if (it.flags & MF_SEPARATOR) {
                RECT line{4, y + 2, r.right - 4, y + 3};
                HBRUSH b = CreateSolidBrush(RGB(160, 160, 160));
                FillRect(dc, &line, b);
                DeleteObject(b);
            } else {
                bool sel = static_cast<int>(i) == lv->selected;
                if (sel) {
                    HBRUSH b = CreateSolidBrush(RGB(0, 64, 160));
                    FillRect(dc, &row, b);
                    DeleteObject(b);
                }
                // Grey is tested first, so a disabled item keeps its grey text even on the
                // highlight.
                COLORREF ink = (it.flags & (MF_GRAYED | MF_DISABLED)) ? RGB(128, 128, 128)
                               : sel                                 ? RGB(255, 255, 255)
                                                                     : RGB(0, 0, 0);
                SetTextColor(dc, ink);
                if (it.flags & MF_CHECKED) {
                    HPEN pen = CreatePen(PS_SOLID, 1, ink);
                    HGDIOBJ old = SelectObject(dc, pen);
                    int cx = 4, cy = y + 7;
                    // The tick is drawn twice, the second time one pixel lower, to make its
                    // strokes thicker.
                    for (int k = 0; k < 2; ++k) {
                        MoveToEx(dc, cx, cy + k, nullptr);
                        LineTo(dc, cx + 2, cy + 2 + k);
                        LineTo(dc, cx + 7, cy - 3 + k);
                    }
                    // The old pen goes back first, because GDI objects must not be deleted while
                    // selected into a device context.
                    SelectObject(dc, old);
                    DeleteObject(pen);
                }
                // The left inset of 14 clears the check mark, which spans about 4 to 11, and the
                // right inset of 12 leaves room for the sub-menu arrow.
                RECT tr{14, y, r.right - 12, y + ih};
                DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &tr,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                if (it.flags & MF_POPUP) {
                    HBRUSH b = CreateSolidBrush(ink);
                    HGDIOBJ ob = SelectObject(dc, b);
                    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
                    POINT tri[3] = {{r.right - 9, y + 4}, {r.right - 9, y + 11}, {r.right - 5, y + 7}};
                    Polygon(dc, tri, 3);
                    SelectObject(dc, ob);
                    SelectObject(dc, op);
                    DeleteObject(b);
                }
            }
            y += ih;
        }
        SelectObject(dc, oldFont);
    }
    EndPaint(h, &ps);
}

// Removes the level from the list before destroying its window, so code that runs during the
// destruction no longer finds it. Closing the last level ends the tracking with nothing chosen.
void CloseLevel() {
    if (g_track.levels.empty()) return;
    HWND h = g_track.levels.back().hwnd;
    g_track.levels.pop_back();
    if (IsWindow(h)) DestroyWindow(h);
    if (g_track.levels.empty()) g_track.done = true;
}

void OpenLevel(HMENU menu, int index) {
    // Sent before the items are copied, so that check marks and greying the owner sets in reply
    // appear in the list.
    if (IsWindow(g_track.owner))
        SendMessageW(g_track.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
    Level lv;
    lv.menu = menu;
    GetMenuItems(menu, &lv.items);
    for (size_t i = 0; i < lv.items.size(); ++i)
        if (Selectable(lv.items[i])) {
            lv.selected = static_cast<int>(i);
            break;
        }
    // Size: the widest text, the items' heights; placed above the bar, over
    // its soft key, each sub-menu a little further in.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont());
    int width = 80, height = 4;
    for (const MenuItemView& it : lv.items) {
        SIZE sz{0, 0};
        if (!it.text.empty()) GetTextExtentPoint32W(dc, it.text.c_str(), static_cast<int>(it.text.size()), &sz);
        // The 30 covers the two text insets of Paint, 14 and 12, with 4 to spare.
        width = std::max(width, static_cast<int>(sz.cx) + 30);
        height += ItemHeight(it);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    width = std::min(width, 176);
    // The list's bottom edge sits at 200, so a height of at most 180 keeps its top at 20 or below.
    // Three items and a separator take 4 + 45 + 5 = 54, which puts the top at 146.
    height = std::min(height, 180);
    int x = g_track.right ? 176 - width : 0;
    int y = 200 - height;
    if (!g_track.levels.empty()) {
        // A sub-menu opens beside its parent's item, overlapping the parent
        // a little, towards the middle of the screen.
        const Level& parent = g_track.levels.back();
        RECT pr;
        GetWindowRect(parent.hwnd, &pr);
        x = g_track.right ? pr.left - width + 4 : pr.right - 4;
        int rowTop = pr.top + 2;
        for (int i = 0; i < parent.selected && static_cast<size_t>(i) < parent.items.size(); ++i)
            rowTop += ItemHeight(parent.items[static_cast<size_t>(i)]);
        // Taking off the margin lines the first row up with the parent's selected row, unless the
        // list would then pass 200. With the parent's top at 146 and its third plain row selected,
        // rowTop is 178; a two-item sub-menu is 34 high, so y is min(176, 166) = 166.
        y = std::min(rowTop - 2, 200 - height);
        x = std::clamp(x, 0, 176 - width);
    }
    lv.hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, u"", WS_POPUP, x, std::max(y, 20),
                              width, height, nullptr, nullptr, nullptr, nullptr);
    if (!lv.hwnd) {
        // Without a first window no key could ever end the loop, so tracking stops here. If a
        // sub-menu fails to open, its parent just stays in use.
        if (g_track.levels.empty()) g_track.done = true;
        return;
    }
    // The level must be in the list before its window is shown, or Paint would find no items for
    // it. The push may move the other levels in memory, so references to them, such as the one in
    // HandleKey, must not be used after OpenLevel returns.
    g_track.levels.push_back(std::move(lv));
    ShowWindow(g_track.levels.back().hwnd, SW_SHOWNA);
}

void Move(Level& lv, int dir) {
    int n = static_cast<int>(lv.items.size());
    for (int step = 1; step <= n; ++step) {
        // Wraps at both ends: with 4 items, down from 3 gives 4 % 4 = 0, and up from 0 gives -1,
        // which the next line turns into 3. Separators are stepped over, and the n-th step returns
        // to the start, so a lone item stays selected. With no items the loop never reaches the
        // modulo.
        int i = ((lv.selected < 0 ? (dir > 0 ? -1 : 0) : lv.selected) + dir * step) % n;
        if (i < 0) i += n;
        if (Selectable(lv.items[static_cast<size_t>(i)])) {
            lv.selected = i;
            break;
        }
    }
    InvalidateRect(lv.hwnd, nullptr, TRUE);
}

void HandleKey(UINT vk) {
    if (g_track.levels.empty()) return;
    Level& lv = g_track.levels.back();
    switch (vk) {
        case VK_UP: Move(lv, -1); break;
        case VK_DOWN: Move(lv, 1); break;
        case VK_RETURN:
        case VK_RIGHT: {
            if (lv.selected < 0 || static_cast<size_t>(lv.selected) >= lv.items.size()) break;
            MenuItemView it = lv.items[static_cast<size_t>(lv.selected)];
            if (it.flags & (MF_GRAYED | MF_DISABLED)) break;
            if (it.flags & MF_POPUP) {
                if (it.subMenu) OpenLevel(it.subMenu, lv.selected);
            } else if (vk == VK_RETURN) {
                g_track.chosen = it.id;
                g_track.done = true;
            }
            break;
        }
        case VK_LEFT:
            // Left stops at the first level, whereas Back closes that one too and so cancels the
            // pop-up.
            if (g_track.levels.size() > 1) CloseLevel();
            break;
        case VK_TBACK: CloseLevel(); break;
        case VK_TSOFT1:
        case VK_TSOFT2: g_track.done = true; break;
    }
}

LRESULT CALLBACK PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: Paint(h); return 0;
        // Claims the erasing as done, since Paint fills the whole client area itself; a separate
        // erase would only add flicker.
        case WM_ERASEBKGND: return 1;
        case kMsgMenuKey: HandleKey(static_cast<UINT>(wp)); return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

bool PopupMenuActive() { return g_track.active; }

// Posts the key rather than handling it here, so levels open and close from within the tracking
// loop. HandleKey acts on whichever level is innermost when the message arrives, even if another
// was on top when it was posted.
void PopupMenuKey(UINT vk) {
    if (!g_track.levels.empty() && IsWindow(g_track.levels.back().hwnd))
        PostMessageW(g_track.levels.back().hwnd, kMsgMenuKey, vk, 0);
}

UINT TrackSoftKeyMenu(HWND owner, HMENU menu, int index, bool right) {
    // A second pop-up is refused while one is open, because both would share g_track.
    if (g_track.active || !menu) return 0;
    WNDCLASSW wc;
    // The class is registered on first use and found again on later calls.
    if (!GetClassInfoW(nullptr, kPopupClass, &wc)) {
        wc = WNDCLASSW{};
        wc.lpfnWndProc = PopupProc;
        wc.lpszClassName = kPopupClass;
        if (!RegisterClassW(&wc)) return 0;
    }
    EnsureShellKeys();
    g_track = Tracking{};
    g_track.active = true;
    g_track.owner = owner;
    g_track.right = right;
    OpenLevel(menu, index);
    while (!g_track.done) {
        // False means WM_QUIT was taken; RunModalIteration has posted it again for the outer loop,
        // and the pop-up closes with nothing chosen.
        if (!RunModalIteration(nullptr, nullptr)) break;
        // Levels whose window died (the platform was reset) end the pop-up.
        if (!g_track.levels.empty() && !IsWindow(g_track.levels.back().hwnd)) break;
    }
    // Read before g_track is reset below, which would wipe it.
    UINT chosen = g_track.done ? g_track.chosen : 0;
    for (Level& lv : g_track.levels)
        if (IsWindow(lv.hwnd)) DestroyWindow(lv.hwnd);
    g_track = Tracking{};
    return chosen;
}

// Copies the open levels, outermost first; the result is empty when no pop-up is open.
std::vector<OpenPopup> OpenPopupMenus() {
    std::vector<OpenPopup> out;
    for (const Level& lv : g_track.levels) {
        OpenPopup p;
        p.selected = lv.selected;
        for (const MenuItemView& it : lv.items) p.items.push_back(OpenPopupItem{it.text, it.id, it.flags});
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace plat
