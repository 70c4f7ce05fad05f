// Window classes and windows: creation, destruction, window words, text and
// the tree of parents, children and z-order.
#include <algorithm>
#include <map>

#include "platform/controls.h"
#include "platform/shell_instance.h"
#include "platform/window_internal.h"
#include "platform/wstr.h"

namespace plat {
namespace {

// Keeps the registry of window classes and windows and answers questions about them. Creation
// looks up a class, files a record under a new handle, links it into its parent's child list or
// the top-level list, then sends WM_CREATE and WM_SIZE before showing it. Destruction sends its
// messages down the tree, unlinks each window and marks its record dead. Window procedures run in
// the middle of both and may destroy windows, so code looks handles up again through FromHandle
// after sending a message. Both kinds of list run front to back, which hit testing and searches
// rely on.
std::vector<std::shared_ptr<WindowClass>> g_classes;
// Every window ever made this run, by handle value; dead ones stay as records
// so that a stale pointer never points at freed memory (handles are never reused).
std::map<uintptr_t, std::unique_ptr<Window>> g_windows;
std::vector<HWND> g_topLevel;  // front first
// Neither counter is put back by ResetWindows, so a handle kept from before a reset does not match
// a window made after it.
uintptr_t g_nextHandle = 0x10000;
ATOM g_nextAtom = 0xC000;

bool SameName(const std::u16string& a, LPCWSTR b) {
    return b != nullptr && _wcsicmp(a.c_str(), b) == 0;
}

std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
    if (name == nullptr) return nullptr;
    for (auto& c : g_classes)
        if (SameName(c->name, name)) return c;
    return nullptr;
}

// Inserts a window at the front of its sibling list, below the topmost windows
// when it is not topmost itself.
void InsertFront(std::vector<HWND>* list, Window* w) {
    // Example: with topmost T1 and T2 ahead of A, a plain window B goes in after T2, giving T1,
    // T2, B, A. A topmost window goes to the very front.
    auto pos = list->begin();
    if (!(w->exStyle & WS_EX_TOPMOST)) {
        while (pos != list->end()) {
            Window* o = FromHandle(*pos);
            if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
            ++pos;
        }
    }
    list->insert(pos, w->handle);
}

// Works from the parent's record even if that parent is already dead, because SiblingList does not
// test whether it is alive.
void Unlink(Window* w) {
    std::vector<HWND>* list = SiblingList(w);
    if (list) list->erase(std::remove(list->begin(), list->end(), w->handle), list->end());
}

// Expects the caller to have set destroying and released the capture for w; it does both itself
// for the children it recurses into. The order is WM_DESTROY to the parent, then whole child
// trees, then WM_NCDESTROY to the parent.
void DestroyTree(Window* w) {
    HWND h = w->handle;
    SendMessageW(h, WM_DESTROY, 0, 0);
    // Children die after the parent has seen WM_DESTROY; copy the list, since
    // a handler may destroy siblings of its own.
    if ((w = FromHandle(h)) != nullptr) {
        std::vector<HWND> kids = w->children;
        for (HWND k : kids) {
            Window* c = FromHandle(k);
            // A child whose destruction is already under way further up the call stack is skipped,
            // so it does not get its messages twice.
            if (c && !c->destroying) {
                c->destroying = true;
                ForgetCapture(c);
                DestroyTree(c);
            }
        }
    }
    SendMessageW(h, WM_NCDESTROY, 0, 0);
    // The handlers have run since w was last fetched, so the record is looked up afresh.
    auto it = g_windows.find(reinterpret_cast<uintptr_t>(h));
    if (it == g_windows.end()) return;
    w = it->second.get();
    RemoveTimersOf(h);
    Unlink(w);
    // The record stays (handles are never reused) but lets go of what it held.
    w->alive = false;
    // Swapping with an empty temporary gives the memory back, which clear() need not do. This
    // matters because dead records stay in the map.
    std::vector<HWND>().swap(w->children);
    std::u16string().swap(w->text);
    std::vector<LONG_PTR>().swap(w->extra);
}

// Index of an extra word (byte offset, steps of 4), or -1.
int ExtraSlot(Window* w, int index) {
    // Offset 8 gives slot 2, while 6 is refused as it is not a multiple of 4. With 12 extra bytes
    // there are three slots, so offset 12 is out of range.
    if (index < 0 || index % 4 != 0) return -1;
    size_t slot = static_cast<size_t>(index / 4);
    return slot < w->extra.size() ? static_cast<int>(slot) : -1;
}

}  // namespace

// A window in the middle of being destroyed is still returned, since alive drops only after
// WM_NCDESTROY. Callers that must not touch such a window test destroying as well.
Window* FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = g_windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == g_windows.end() || !it->second->alive) return nullptr;
    return it->second.get();
}

const std::vector<HWND>& TopLevelWindows() { return g_topLevel; }

// Null means the window is a child whose parent has no record. The pointer refers to the live
// list, so adding or removing windows invalidates iterators into it.
std::vector<HWND>* SiblingList(Window* w) {
    if (w->IsChild()) {
        auto it = g_windows.find(reinterpret_cast<uintptr_t>(w->parent));
        return it == g_windows.end() ? nullptr : &it->second->children;
    }
    return &g_topLevel;
}

// A child's rect is relative to its parent, so each ancestor's corner is added up to the top-level
// window, whose rect is already in screen coordinates. A child at left 10, top 30 in a window at
// 0, 20 ends up at 10, 50.
RECT ScreenRect(Window* w) {
    RECT r = w->rect;
    for (Window* p = w->IsChild() ? FromHandle(w->parent) : nullptr; p;
         p = p->IsChild() ? FromHandle(p->parent) : nullptr) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

// A child counts as shown only if it and every ancestor have WS_VISIBLE; a missing ancestor makes
// it hidden. Owners are not considered.
bool IsShown(Window* w) {
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->IsChild()) return true;
        w = FromHandle(w->parent);
    }
    return false;
}

// Null in gives null out. If a parent is gone, the climb ends at the last window reached, which is
// then still a child.
Window* TopLevelOf(Window* w) {
    while (w && w->IsChild()) {
        Window* p = FromHandle(w->parent);
        if (!p) break;
        w = p;
    }
    return w;
}

static HWND HitTestIn(const std::vector<HWND>& list, POINT pt) {
    // The list is front first, so the first window that contains the point wins. Children are
    // tried only inside a parent that was hit, so parts sticking out of the parent cannot be hit.
    for (HWND h : list) {
        Window* w = FromHandle(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r = ScreenRect(w);
        // Right and bottom edges are exclusive: a window from 0 to 176 contains x = 175 but not
        // 176.
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
        HWND inner = HitTestIn(w->children, pt);
        return inner ? inner : h;
    }
    return nullptr;
}

HWND HitTest(POINT pt) {
    // Rows 0 to 19 belong to the title bar, even where a window's rectangle reaches under it.
    if (pt.y < kTitleBarHeight) return nullptr;
    return HitTestIn(g_topLevel, pt);
}

RECT WorkArea() { return RECT{0, kTitleBarHeight, 176, 220 - kSoftKeyBarHeight}; }

// Frees the records without sending any messages, so every Window pointer held elsewhere becomes
// invalid. The focus and capture handles are kept apart and cleared by ResetFocus.
void ResetWindows() {
    g_windows.clear();
    g_topLevel.clear();
    g_classes.clear();
}

}  // namespace plat

using namespace plat;

ATOM RegisterClassW(const WNDCLASSW* wc) {
    // Names are compared without regard to case, so "Edit" and "EDIT" count as duplicates and the
    // second registration returns 0.
    if (!wc || !wc->lpszClassName || !wc->lpszClassName[0] || FindClass(wc->lpszClassName))
        return 0;
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cbWndExtra = std::clamp(wc->cbWndExtra, 0, 1024);
    c->instance = wc->hInstance;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    g_classes.push_back(c);
    return g_nextAtom++;
}

// Windows of the class may still exist: each holds a shared pointer to the class record, which
// lives on until the last of them lets go.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    for (auto it = g_classes.begin(); it != g_classes.end(); ++it) {
        if (SameName((*it)->name, className)) {
            g_classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc) {
    auto c = FindClass(className);
    if (!c || !wc) return FALSE;
    *wc = WNDCLASSW{};
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbWndExtra = c->cbWndExtra;
    wc->hInstance = c->instance;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // Points into the class record rather than at a copy, so it is valid only as long as that
    // record lives.
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
    auto cls = FindClass(className);
    // The built-in control classes exist from the start, as on the phone.
    if (!cls && RegisterBuiltInClass(className)) cls = FindClass(className);
    if (!cls) return nullptr;
    Window* parentWin = nullptr;
    if (parent) {
        parentWin = FromHandle(parent);
        // A parent that is being destroyed takes no new windows, since its list of children may
        // already have been copied for destruction.
        if (!parentWin || parentWin->destroying) return nullptr;
    }
    if ((style & WS_CHILD) && !parentWin) return nullptr;
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    // CW_USEDEFAULT is the most negative int, so it must be replaced before the negative sizes
    // below are raised to 0; otherwise a default width would become 0.
    if (width == CW_USEDEFAULT) width = 176;
    if (height == CW_USEDEFAULT) height = 220;
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    auto rec = std::make_unique<Window>();
    Window* w = rec.get();
    w->handle = reinterpret_cast<HWND>(g_nextHandle++);
    w->cls = cls;
    w->proc = cls->proc;
    // WS_VISIBLE is held back so that the window stays hidden while WM_CREATE and WM_SIZE run;
    // ShowWindow is called for it at the end.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    w->instance = instance;
    // Rounds up to whole slots: 12 bytes give 3 and 5 bytes give 2. Each slot is a full LONG_PTR,
    // so a pointer fits although offsets step by 4.
    w->extra.assign(static_cast<size_t>((cls->cbWndExtra + 3) / 4), 0);
    w->rect = RECT{x, y, x + width, y + height};
    if (title) w->text = title;
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = reinterpret_cast<LONG_PTR>(menuOrId);
    } else if (parentWin) {
        // The owner is always taken from the top of the parent's tree, so a dialog opened from a
        // control belongs to the window around that control.
        Window* top = TopLevelOf(parentWin);
        w->owner = top ? top->handle : nullptr;
    }
    HWND h = w->handle;
    // The record must be in the map before the first message, as handlers find it by handle.
    // Moving the unique_ptr leaves w pointing at the same object.
    g_windows[reinterpret_cast<uintptr_t>(h)] = std::move(rec);
    if (w->IsChild()) InsertFront(&parentWin->children, w);
    else InsertFront(&g_topLevel, w);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    // Handlers see the style as the caller asked for it, WS_VISIBLE included, along with the
    // position and size after defaults were filled in.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A handler refuses creation by returning -1. The window is already linked by then, so it goes
    // through the normal destruction.
    if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!(w = FromHandle(h)) || w->destroying) return nullptr;
    // The size is read from the record, since the WM_CREATE handler may have changed it.
    SendMessageW(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Width(), w->Height()));
    if ((w = FromHandle(h)) == nullptr || w->destroying) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return FromHandle(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    // Stops a handler that calls DestroyWindow on its own window during WM_DESTROY from starting
    // the destruction again.
    if (!w || w->destroying) return FALSE;
    // Owned windows (dialogs of this window) go first.
    if (!w->IsChild()) {
        // Collected first, because each destruction removes entries from g_topLevel and would
        // upset the loop over it.
        std::vector<HWND> owned;
        for (HWND t : g_topLevel) {
            Window* o = FromHandle(t);
            if (o && o->owner == hwnd) owned.push_back(t);
        }
        for (HWND o : owned) DestroyWindow(o);
        // Handlers of the owned windows may have destroyed this one in the meantime.
        if ((w = FromHandle(hwnd)) == nullptr || w->destroying) return FALSE;
    }
    // Set before OnWindowGone, which passes over windows with this flag when it looks for one to
    // take the focus.
    w->destroying = true;
    // Visibility and position are noted before any handler runs and while the parents can still be
    // followed.
    bool shown = IsShown(w);
    RECT was = ScreenRect(w);
    ForgetCapture(w);
    // Runs before the tree is torn down, so the control losing the focus is still alive to receive
    // WM_KILLFOCUS.
    OnWindowGone(w);
    DestroyTree(w);
    if (shown) ExposeScreenRect(was, nullptr);
    MarkTitleBarDirty();
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_ID: return w->id;
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        case GWL_USERDATA: return w->userData;
    }
    // The named words have negative indexes and extra words start at 0, so the two cannot clash. A
    // bad index returns 0, just like a stored zero.
    int slot = ExtraSlot(w, index);
    return slot < 0 ? 0 : w->extra[static_cast<size_t>(slot)];
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            // A null procedure is ignored and the present one stays, though the old value is
            // returned as usual.
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
        case GWL_ID: w->id = value; return old;
        case GWL_STYLE: {
            // Visibility changes go through ShowWindow; the rest is taken as given.
            DWORD visible = w->style & WS_VISIBLE;
            w->style = (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE)) | visible;
            return old;
        }
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
        case GWL_USERDATA: w->userData = value; return old;
    }
    int slot = ExtraSlot(w, index);
    if (slot < 0) return 0;
    w->extra[static_cast<size_t>(slot)] = value;
    return old;
}

// Cuts the value down to a LONG, so words that hold pointers should be read through
// GetWindowLongPtrW.
LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && IsShown(w);
}

// Looks at the window's own bit only; a disabled parent does not make its children report as
// disabled.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else w->style |= WS_DISABLED;
    // True only when the state changes: disabling a disabled window compares 1 with 1 and sends
    // nothing.
    if (wasDisabled != !enable) {
        // The focus leaves the window or its descendants before WM_ENABLE is sent, so its handler
        // already sees the new focus.
        if (!enable && GetFocus() && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) SetFocus(nullptr);
        SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

// Matches at any depth, but a window is not its own child, and an owned window is not a child of
// its owner.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!FromHandle(parent)) return FALSE;
    while (w && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = FromHandle(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    // For a window that is not a child this gives its owner, or null once the owner is dead.
    return w->IsChild() ? w->parent : (FromHandle(w->owner) ? w->owner : nullptr);
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (relation == GW_CHILD) {
        for (HWND c : w->children)
            if (FromHandle(c)) return c;
        return nullptr;
    }
    if (relation == GW_OWNER) return w->IsChild() ? nullptr : (FromHandle(w->owner) ? w->owner : nullptr);
    std::vector<HWND>* list = SiblingList(w);
    if (!list) return nullptr;
    auto it = std::find(list->begin(), list->end(), hwnd);
    if (it == list->end()) return nullptr;
    if (relation == GW_HWNDNEXT) {
        for (++it; it != list->end(); ++it)
            if (FromHandle(*it)) return *it;
    } else if (relation == GW_HWNDPREV) {
        while (it != list->begin()) {
            --it;
            if (FromHandle(*it)) return *it;
        }
    }
    return nullptr;
}

HWND GetDlgItem(HWND parent, int id) {
    Window* p = FromHandle(parent);
    if (!p) return nullptr;
    // Searches direct children only, front to back, so with duplicate ids the frontmost one is
    // returned.
    for (HWND c : p->children) {
        Window* w = FromHandle(c);
        if (w && w->id == id) return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    for (HWND h : g_topLevel) {
        Window* w = FromHandle(h);
        if (!w || w->destroying) continue;
        // A null class name or title matches everything. The class ignores case, while the title
        // must match exactly.
        if (className && !SameName(w->cls->name, className)) continue;
        if (title && w->text != std::u16string(title)) continue;
        return h;
    }
    // A window of another running instance of the program (shell_instance.h).
    return FindInstanceWindow(className, title);
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    Window* w = FromHandle(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // Leaves room for the terminator: "Button" in a buffer of 5 becomes "Butt" and returns 4.
    int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
    std::copy_n(w->cls->name.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!FromHandle(hwnd)) return FALSE;
    // Text goes through the window procedure rather than straight to the record, so a class can
    // handle its text in its own way.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (!FromHandle(hwnd) || !buffer || size <= 0) return 0;
    // Leaves an empty string if the procedure does not fill the buffer.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!FromHandle(hwnd)) return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return 176;
        case SM_CYSCREEN: return 220;
    }
    return 0;
}
