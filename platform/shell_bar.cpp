// The soft-key bar: bars built from their records, the strip in screen rows
// 200-219 that shows the bar of the window in front, and the shell's keys
// (the soft keys, Back and the keys of an open pop-up).
#include <algorithm>
#include <cstring>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/shell_internal.h"
#include "platform/shell_testing.h"
#include "platform/testing.h"
#include "platform/window_internal.h"
#include "platform/wstr.h"

namespace plat {
namespace {

// Keeps a list of bars, each tied to the window that asked for it, and one strip window that draws
// the bar of the window in front. SHCreateMenuBar reads a bar from a resource record and
// CreateSoftKeyBar builds one from captions and commands; both end in MakeBar, which replaces the
// window's earlier bar. Soft keys and taps are posted to the bar's window, so PressButton runs
// from the message loop and not inside the key hook. Back goes to the bar's parent, is swallowed,
// or acts on the focus window, as the bar's flags say.
struct Button {
    WORD image = I_IMAGENONE;
    UINT command = 0;
    WORD state = TBSTATE_ENABLED;
    WORD style = TBSTYLE_AUTOSIZE;
    WORD subMenu = NOMENU;
    std::u16string caption;
};

// An entry lives as long as its window. The menu belongs to the entry and is destroyed by hand, in
// WM_DESTROY or when the bar's window can't be created, because copies of a Bar share the same
// handle.
struct Bar {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    std::vector<Button> buttons;
    UINT backFlags = 0;  // SHMBOF_* in force for Back
};

constexpr WCHAR kBarClass[] = u"MenuBar";
constexpr WCHAR kStripClass[] = u"SoftKeyStrip";

// Lookups return pointers into this vector, so adding or erasing a bar can leave an earlier Bar*
// dangling.
std::vector<Bar> g_bars;
HWND g_strip = nullptr;
HWND g_stripShows = nullptr;  // the bar the strip drew last
KeyInterceptor g_nextInterceptor = nullptr;

Bar* BarByHandle(HWND h) {
    for (Bar& b : g_bars)
        if (b.hwnd == h) return &b;
    return nullptr;
}

// Climbs only while the window is a child. GetParent of a pop-up window gives its owner, so
// without the style test a dialog would be taken for the window that owns it.
HWND TopOf(HWND h) {
    while (h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = GetParent(h);
    return h;
}

// Drops bars whose window is gone. ForegroundBar calls this first, so don't hold a Bar* across
// another lookup.
void Prune() {
    g_bars.erase(std::remove_if(g_bars.begin(), g_bars.end(), [](const Bar& b) { return !IsWindow(b.hwnd); }),
                 g_bars.end());
}

// The bar of the foreground window (the newest one when it made several).
Bar* ForegroundBar() {
    Prune();
    HWND f = GetForegroundWindow();
    if (!f) return nullptr;
    for (auto it = g_bars.rbegin(); it != g_bars.rend(); ++it)
        if (TopOf(it->parent) == f) return &*it;
    return nullptr;
}

// The strip sits behind every other top-level window: it shows wherever no
// window covers the bottom rows (a full-screen start picture covers it).
void SendToBack(HWND h) {
    Window* w = FromHandle(h);
    std::vector<HWND>* list = w ? SiblingList(w) : nullptr;
    if (!list) return;
    // The end of the sibling list is the back. The handle is taken out before it is appended, so
    // it is listed once.
    list->erase(std::remove(list->begin(), list->end(), h), list->end());
    list->push_back(h);
}

void PaintStrip(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    Bar* b = ForegroundBar();
    // Recorded at paint time so that ShellForegroundChanged can tell whether the strip is out of
    // date. With no bar in front it is null and the strip is drawn without captions.
    g_stripShows = b ? b->hwnd : nullptr;
    std::u16string left, right;
    if (b && !b->buttons.empty()) left = b->buttons[0].caption;
    if (b && b->buttons.size() > 1) right = b->buttons[1].caption;
    DrawSoftKeyBar(dc, r, left, right);
    EndPaint(h, &ps);
}

LRESULT CALLBACK StripProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: PaintStrip(h); return 0;
        // Nothing to erase: DrawSoftKeyBar fills the whole client area.
        case WM_ERASEBKGND: return 1;
        // The strip is 176 wide, so 88 splits it in half: x = 87 is the left key, x = 88 the
        // right.
        case WM_LBUTTONUP: {
            // A tap on a caption presses its soft key.
            if (Bar* b = ForegroundBar())
                PostMessageW(b->hwnd, kMsgSoftKey, GET_X_LPARAM(lp) < 88 ? 0 : 1, 0);
            return 0;
        }
        // The default Back, posted by ShellKey. The focus is looked up when the loop gets here,
        // not when the key was released.
        case kMsgBack: SHSendBackToFocusWindow(WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TBACK)); return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

void PressButton(Bar* b, int index) {
    if (!b || index < 0 || static_cast<size_t>(index) >= b->buttons.size()) return;
    // The button and parent are copied because the pop-up loop or the command can destroy this bar
    // or change g_bars. Don't use b after either of them.
    Button btn = b->buttons[static_cast<size_t>(index)];
    HWND parent = b->parent;
    if (!(btn.state & TBSTATE_ENABLED)) return;
    HMENU popup = btn.subMenu != NOMENU ? GetSubMenu(b->menu, btn.subMenu) : nullptr;
    if (popup) {
        // The button only opens its pop-up; its own command is never sent.
        UINT chosen = TrackSoftKeyMenu(parent, popup, btn.subMenu, index == 1);
        // The pop-up runs a modal loop, so the parent may be gone when it returns. A result of 0
        // means nothing was chosen.
        if (chosen && IsWindow(parent)) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    } else if (btn.subMenu == NOMENU && !(btn.style & TBSTYLE_DROPDOWN)) {
        // Reached only by plain buttons. One that names a sub-menu that wasn't found, or has the
        // drop-down style, sends nothing.
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(btn.command, 0), 0);
    }
    // The command may have opened or closed a window, which changes whose bar the strip must show.
    ShellForegroundChanged();
}

LRESULT CALLBACK BarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case SHCMBM_OVERRIDEKEY:
            if (wp == VK_TBACK)
                if (Bar* b = BarByHandle(h)) {
                    UINT mask = LOWORD(lp), values = HIWORD(lp);
                    // Only bits in the mask change. With flags 1, mask 3 and values 2 the result
                    // is 2; with mask 2 and values 2 it is 3.
                    b->backFlags = (b->backFlags & ~mask) | (values & mask);
                }
            return TRUE;
        // The bar is looked up again because it may have gone since the message was posted;
        // PressButton ignores a null bar.
        case kMsgSoftKey: PressButton(BarByHandle(h), static_cast<int>(wp)); return 0;
        case WM_DESTROY:
            if (Bar* b = BarByHandle(h)) {
                if (b->menu) DestroyMenu(b->menu);
                b->menu = nullptr;
            }
            // Erased by handle, so this doesn't depend on what IsWindow says of a window that is
            // being destroyed.
            g_bars.erase(std::remove_if(g_bars.begin(), g_bars.end(), [h](const Bar& b) { return b.hwnd == h; }),
                         g_bars.end());
            if (IsWindow(g_strip)) InvalidateRect(g_strip, nullptr, TRUE);
            return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// Registers the class on first use; later calls find it and return at once.
bool EnsureClass(const WCHAR* name, WNDPROC proc) {
    WNDCLASSW wc;
    if (GetClassInfoW(nullptr, name, &wc)) return true;
    wc = WNDCLASSW{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

void EnsureStrip() {
    // Also makes a new strip when the old window has been destroyed, so callers can call this
    // freely.
    if (IsWindow(g_strip)) return;
    if (!EnsureClass(kStripClass, StripProc)) return;
    g_strip = CreateWindowExW(WS_EX_NOACTIVATE, kStripClass, u"", WS_POPUP, 0, 220 - kSoftKeyBarHeight, 176,
                              kSoftKeyBarHeight, nullptr, nullptr, nullptr, nullptr);
    if (!g_strip) return;
    // Sent back before it is shown, so it doesn't cover another window first. SW_SHOWNA shows it
    // without activating it.
    SendToBack(g_strip);
    ShowWindow(g_strip, SW_SHOWNA);
}

HWND MakeBar(HWND parent, Bar bar) {
    if (!IsWindow(parent) || !EnsureClass(kBarClass, BarProc)) return nullptr;
    EnsureShellKeys();
    EnsureStrip();
    // A window has one bar: a new one replaces the old.
    Prune();
    // Walks a copy: DestroyWindow reaches BarProc, which erases the entry from g_bars during the
    // loop.
    for (Bar& old : std::vector<Bar>(g_bars))
        if (old.parent == parent) DestroyWindow(old.hwnd);
    HWND h = CreateWindowExW(WS_EX_NOACTIVATE, kBarClass, u"", WS_POPUP, 0, 220 - kSoftKeyBarHeight, 176,
                             kSoftKeyBarHeight, parent, nullptr, nullptr, nullptr);
    if (!h) {
        // No window exists, so no WM_DESTROY will come to free the menu.
        if (bar.menu) DestroyMenu(bar.menu);
        return nullptr;
    }
    bar.hwnd = h;
    bar.parent = parent;
    g_bars.push_back(std::move(bar));
    if (IsWindow(g_strip)) InvalidateRect(g_strip, nullptr, TRUE);
    return h;
}

// Reads a little-endian word; the index counts words, not bytes. Bytes 34 12 (hex) give 0x1234.
// The caller must have checked the size.
WORD ReadWord(const BYTE* p, size_t index) {
    return static_cast<WORD>(p[index * 2] | (p[index * 2 + 1] << 8));
}

// Returns true when the key is used up. Keys the shell doesn't want go to the interceptor that was
// installed before it.
bool ShellKey(UINT vk, bool down) {
    if (PopupMenuActive()) {
        // An open pop-up takes each key press and swallows the releases too, so no half of a key
        // reaches the window below.
        if (down) PopupMenuKey(vk);
        return true;
    }
    ShellForegroundChanged();
    if (vk == VK_TSOFT1 || vk == VK_TSOFT2) {
        Bar* b = ForegroundBar();
        if (down && b) PostMessageW(b->hwnd, kMsgSoftKey, vk == VK_TSOFT1 ? 0 : 1, 0);
        return true;
    }
    if (vk == VK_TBACK) {
        Bar* b = ForegroundBar();
        // Tested before SHMBOF_NODEFAULT, so a bar with both flags still hears of Back. Press and
        // release are both posted; the release carries MOD_KEYUP.
        if (b && (b->backFlags & SHMBOF_NOTIFY)) {
            PostMessageW(b->parent, WM_HOTKEY, 0, MAKELPARAM(down ? 0 : MOD_KEYUP, VK_TBACK));
            return true;
        }
        if (b && (b->backFlags & SHMBOF_NODEFAULT)) return true;
        // The default Back acts on release only, so one press of the key gives one action.
        if (!down && IsWindow(g_strip)) PostMessageW(g_strip, kMsgBack, 0, 0);
        return true;
    }
    return g_nextInterceptor ? g_nextInterceptor(vk, down) : false;
}

}  // namespace

void EnsureShellKeys() {
    KeyInterceptor previous = SetKeyInterceptor(ShellKey);
    // When ShellKey is already installed it gets itself back. Storing that would make it call
    // itself without end.
    if (previous != ShellKey) g_nextInterceptor = previous;
    EnsureStrip();
}

void ShellForegroundChanged() {
    if (!IsWindow(g_strip)) return;
    Bar* b = ForegroundBar();
    HWND shows = b ? b->hwnd : nullptr;
    // Compares bar handles only; a changed caption in the same bar would not cause a redraw.
    if (shows != g_stripShows) InvalidateRect(g_strip, nullptr, TRUE);
}

HWND CreateSoftKeyBar(HWND parent, const std::vector<SoftKeyButtonSpec>& buttons, bool overrideBack) {
    Bar bar;
    for (const SoftKeyButtonSpec& s : buttons) {
        // The defaults leave the button enabled and without a sub-menu, so a press sends its
        // command straight to the parent.
        Button b;
        b.command = s.command;
        b.caption = s.caption;
        bar.buttons.push_back(b);
    }
    if (overrideBack) bar.backFlags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    return MakeBar(parent, std::move(bar));
}

void DrawSoftKeyBar(HDC dc, const RECT& r, const std::u16string& left, const std::u16string& right) {
    HBRUSH back = CreateSolidBrush(RGB(0, 40, 104));
    FillRect(dc, &r, back);
    DeleteObject(back);
    HBRUSH line = CreateSolidBrush(RGB(160, 176, 208));
    RECT rule{r.left, r.top, r.right, r.top + 1};
    FillRect(dc, &rule, line);
    // For a strip of 176 by 20 the divider is column 88, rows 4 to 16. The captions get columns 2
    // to 87 and 89 to 173.
    RECT mid{(r.left + r.right) / 2, r.top + 4, (r.left + r.right) / 2 + 1, r.bottom - 3};
    FillRect(dc, &mid, line);
    DeleteObject(line);
    HGDIOBJ old = SelectObject(dc, ControlBoldFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT lr{r.left + 2, r.top + 1, (r.left + r.right) / 2, r.bottom};
    RECT rr{(r.left + r.right) / 2 + 1, r.top + 1, r.right - 2, r.bottom};
    DrawTextW(dc, left.c_str(), static_cast<int>(left.size()), &lr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawTextW(dc, right.c_str(), static_cast<int>(right.size()), &rr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font is put back, but the text colour and background mode stay changed in the caller's
    // DC.
    SelectObject(dc, old);
}

std::u16string SoftKeyCaption(int index) {
    Bar* b = ForegroundBar();
    if (!b || index < 0 || static_cast<size_t>(index) >= b->buttons.size()) return u"";
    return b->buttons[static_cast<size_t>(index)].caption;
}

HWND ForegroundSoftKeyBar() {
    Bar* b = ForegroundBar();
    return b ? b->hwnd : nullptr;
}

void PressSoftKey(int index) { PressKey(index == 0 ? VK_TSOFT1 : VK_TSOFT2); }

}  // namespace plat

using namespace plat;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info) return FALSE;
    const ResourceEntry* e = FindResourceEntry(MAKEINTRESOURCEW(info->nToolBarId), RT_RCDATA);
    if (!e || !e->data || e->size < 4) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(e->data);
    WORD menuId = ReadWord(p, 0);
    WORD count = ReadWord(p, 1);
    // Two header words, then seven words a button: a count of 2 needs 4 + 28 = 32 bytes. This
    // check covers all the reads below.
    if (static_cast<size_t>(e->size) < 4 + static_cast<size_t>(count) * 14) return FALSE;
    Bar bar;
    for (WORD i = 0; i < count; ++i) {
        // In words: button 0 starts at word 2, button 1 at word 9. The sixth word of a button is
        // not read.
        size_t at = 2 + static_cast<size_t>(i) * 7;
        Button b;
        b.image = ReadWord(p, at);
        b.command = ReadWord(p, at + 1);
        b.state = ReadWord(p, at + 2);
        b.style = ReadWord(p, at + 3);
        if (const WCHAR* text = FindString(ReadWord(p, at + 4))) b.caption = text;
        b.subMenu = ReadWord(p, at + 6);
        bar.buttons.push_back(b);
    }
    // A menu id of 0 means the bar has no menu.
    if (menuId) bar.menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(menuId));
    HWND h = MakeBar(info->hwndParent, std::move(bar));
    info->hwndMB = h;
    return h ? TRUE : FALSE;
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
    if (!info || !IsWindow(info->hDlg)) return FALSE;
    EnsureShellKeys();
    // The size flags count only when the mask says that dwFlags is filled in.
    if ((info->dwMask & SHIDIM_FLAGS) && (info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)))
        MakeDialogFullScreen(info->hDlg);
    return TRUE;
}

void SHSendBackToFocusWindow(UINT, WPARAM, LPARAM) {
    HWND focus = GetFocus();
    if (!focus) return;
    DWORD style = static_cast<DWORD>(GetWindowLongW(focus, GWL_STYLE));
    // Back deletes a character while an editable control holds text. Once it is empty, or if it is
    // read-only, Back falls through and cancels the dialog.
    if (IsEditControl(focus) && !(style & ES_READONLY) && GetWindowTextLengthW(focus) > 0) {
        SendMessageW(focus, WM_CHAR, VK_BACK, 0);
        return;
    }
    HWND top = TopOf(focus);
    if (IsDialogWindow(top)) PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

void SHInitExtraControls() {}

void InitCommonControls() {}
