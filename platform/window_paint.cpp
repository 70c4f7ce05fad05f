// Painting: visible regions, invalidation, paint and window DCs, and the
// title bar at the top of the screen.
//
// Every window clips its siblings above it and its own children, as on the
// phone; a child is clipped to its parents, so it may lie partly outside them.
// When a window moves, hides or dies, what it covered is invalidated in the
// windows beneath, and the bare desktop there is cleared to black.
#include <algorithm>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/gdi_internal.h"
#include "platform/window_internal.h"
#include "platform/wstr.h"

namespace plat {
namespace {

// Works out which part of a window shows on the screen, keeps one pending update rectangle per
// window and hands out drawing contexts clipped to match. InvalidateRect grows the update area;
// FindInvalidWindow then finds the window, or UpdateWindow sends it WM_PAINT at once. BeginPaint
// takes and clears that area and clips its DC to the overlap with VisibleRegion, and EndPaint
// releases the DC and calls the screen hook. Visible regions are in screen coordinates and update
// areas in client coordinates, so rectangles are shifted by the window's screen origin in between.
constexpr RECT kScreen{0, 0, 176, 220};
// VisibleRegion and ExposeScreenRect both cut this strip out, so window painting and desktop
// clearing leave the bar alone.
constexpr RECT kTitleBar{0, 0, 176, kTitleBarHeight};

bool g_titleDirty = true;
// Minute of the day last drawn, 0 to 1439; -1 matches none of them.
int g_titleMinute = -1;
std::u16string g_titleText;

void (*g_screenHook)(HWND, void*) = nullptr;
void* g_screenHookCtx = nullptr;
// True while the hook runs. A hook that releases a DC comes back to NotifyScreenUpdated, which
// would otherwise call it again without end.
bool g_inScreenHook = false;

RECT Offset(RECT r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Goes depth first: a window, then its children, then its next sibling. A hidden window is passed
// over with its whole subtree, because nothing inside it shows.
HWND FindInvalidIn(const std::vector<HWND>& list) {
    for (HWND h : list) {
        Window* w = FromHandle(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (w->invalid) return h;
        if (HWND inner = FindInvalidIn(w->children)) return inner;
    }
    return nullptr;
}

// Visits the whole list, so windows in front of the exposed area are invalidated too, not just
// those behind it. The excepted window is skipped together with its children.
void InvalidateAllBelow(const std::vector<HWND>& list, const RECT& screenRect, Window* except) {
    for (HWND h : list) {
        Window* w = FromHandle(h);
        if (!w || w == except || !(w->style & WS_VISIBLE)) continue;
        RECT sr = ScreenRect(w);
        RECT cut = Intersect(sr, screenRect);
        // Children are clipped to their parent, so when the parent misses the area its children
        // need no look.
        if (RectEmpty(cut)) continue;
        // For a window at 20,40 the screen area 30,50,60,70 becomes 10,10,40,30 in its client
        // coordinates.
        RECT local = Offset(cut, -sr.left, -sr.top);
        InvalidateRect(h, &local, TRUE);
        InvalidateAllBelow(w->children, screenRect, except);
    }
}

void FillScreenRegion(const std::vector<RECT>& region, COLORREF color) {
    if (region.empty()) return;
    HDC dc = CreateWindowDC(nullptr, POINT{0, 0}, region.data(), static_cast<int>(region.size()));
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT all = kScreen;
    // The fill spans the screen, but the DC is clipped to the region, so just those rectangles
    // change colour.
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseWindowDC(dc);
}

// Collects handles rather than pointers, parents first, because UpdateWindow runs paint handlers
// between entries and those may destroy windows.
void CollectTree(Window* w, std::vector<HWND>* out) {
    out->push_back(w->handle);
    for (HWND c : w->children)
        if (Window* cw = FromHandle(c)) CollectTree(cw, out);
}

}  // namespace

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Without an overlap the edges come out inverted, as in left 20 and right 10 for 0..10 and
    // 20..30; every such case is returned as one zero rectangle.
    if (RectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}

// Gives the bounding box, which may cover ground in neither input. Empty inputs are ignored, since
// a zero rectangle would stretch the box to the origin.
RECT UnionRect(const RECT& a, const RECT& b) {
    if (RectEmpty(a)) return b;
    if (RectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Cutting 50,60,100,120 from 0,0,176,220 leaves 0,0,176,60 above, 0,120,176,220 below, 0,60,50,120
// on the left and 100,60,176,120 on the right.
void SubtractRect(std::vector<RECT>* region, const RECT& cut) {
    if (RectEmpty(cut)) return;
    std::vector<RECT> out;
    out.reserve(region->size() + 4);
    for (const RECT& r : *region) {
        RECT i = Intersect(r, cut);
        if (RectEmpty(i)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below the cut, then left and right of it.
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        // The side pieces span just the rows of the cut, so the pieces never overlap and no pixel
        // is listed twice.
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    region->swap(out);
}

// Starts from the window's rectangle, clipped to the screen and to its ancestors, and then cuts
// away whatever lies in front. The result is empty when the window is hidden or fully covered.
std::vector<RECT> VisibleRegion(Window* w) {
    std::vector<RECT> region;
    if (!w || !IsShown(w)) return region;
    RECT r = Intersect(ScreenRect(w), kScreen);
    for (Window* p = w->IsChild() ? FromHandle(w->parent) : nullptr; p;
         p = p->IsChild() ? FromHandle(p->parent) : nullptr)
        r = Intersect(r, ScreenRect(p));
    if (RectEmpty(r)) return region;
    region.push_back(r);
    SubtractRect(&region, kTitleBar);
    for (HWND c : w->children) {
        Window* cw = FromHandle(c);
        if (cw && (cw->style & WS_VISIBLE)) SubtractRect(&region, ScreenRect(cw));
    }
    // Siblings above this window and above each of its ancestors.
    for (Window* cur = w; cur && !region.empty();
         cur = cur->IsChild() ? FromHandle(cur->parent) : nullptr) {
        // Each level matters: a button in a dialog is hidden by siblings in front of the button
        // and also by windows in front of the dialog.
        std::vector<HWND>* list = SiblingList(cur);
        if (!list) break;
        for (HWND s : *list) {
            // Lists run front to back, so everything after the window itself lies behind it and
            // hides nothing.
            if (s == cur->handle) break;
            Window* sw = FromHandle(s);
            if (sw && (sw->style & WS_VISIBLE)) SubtractRect(&region, ScreenRect(sw));
        }
    }
    return region;
}

void InvalidateTree(Window* w, bool erase) {
    if (!w || !IsShown(w)) return;
    InvalidateRect(w->handle, nullptr, erase);
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = FromHandle(c);
        if (cw && (cw->style & WS_VISIBLE)) InvalidateTree(cw, erase);
    }
}

// Callers change the window's style or rectangle first, because the desktop part is worked out
// from the current state of the windows.
void ExposeScreenRect(const RECT& screenRect, Window* except) {
    RECT r = Intersect(screenRect, kScreen);
    if (RectEmpty(r)) return;
    InvalidateAllBelow(TopLevelWindows(), r, except);
    // The desktop itself: what no shown top-level window covers.
    std::vector<RECT> bare{r};
    SubtractRect(&bare, kTitleBar);
    for (HWND t : TopLevelWindows()) {
        Window* tw = FromHandle(t);
        // A window being destroyed no longer counts as cover, even if its visible bit is still
        // set, so its place can be cleared.
        if (tw && (tw->style & WS_VISIBLE) && !tw->destroying) SubtractRect(&bare, ScreenRect(tw));
    }
    // Windows repaint later through WM_PAINT, but the desktop gets no such message and is filled
    // right away.
    FillScreenRegion(bare, RGB(0, 0, 0));
}

HWND FindInvalidWindow(HWND filter) {
    if (!filter) return FindInvalidIn(TopLevelWindows());
    Window* w = FromHandle(filter);
    if (!w || !IsShown(w)) return nullptr;
    if (w->invalid) return filter;
    return FindInvalidIn(w->children);
}

void MarkTitleBarDirty() { g_titleDirty = true; }

// The title bar: the foreground window's title on the left, the clock on the
// right, white on dark blue. Redrawn when the title or the minute changes.
void DrawTitleBarIfNeeded() {
    Window* fg = FromHandle(GetForegroundWindow());
    std::u16string title = fg ? fg->text : std::u16string();
    SYSTEMTIME now{};
    GetSystemTime(&now);
    int minute = now.wHour * 60 + now.wMinute;
    // The text itself is compared, so a change of foreground window shows up even when the dirty
    // flag was not set.
    if (!g_titleDirty && minute == g_titleMinute && title == g_titleText) return;
    g_titleDirty = false;
    g_titleMinute = minute;
    g_titleText = title;

    HDC dc = CreateWindowDC(nullptr, POINT{0, 0}, &kTitleBar, 1);
    if (!dc) return;
    HBRUSH back = CreateSolidBrush(RGB(0, 40, 104));
    RECT bar = kTitleBar;
    FillRect(dc, &bar, back);
    DeleteObject(back);
    HBRUSH line = CreateSolidBrush(RGB(160, 176, 208));
    RECT rule{0, kTitleBarHeight - 1, 176, kTitleBarHeight};
    FillRect(dc, &rule, line);
    DeleteObject(line);

    LOGFONTW lf{};
    lf.lfHeight = 13;
    lf.lfWeight = FW_BOLD;
    const char16_t face[] = u"Tahoma";
    // std::end lies past the terminator, so the copied face name is zero-terminated.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));

    WCHAR clock[8];
    swprintf(clock, 8, u"%d:%02d", now.wHour, now.wMinute);
    int clockLen = static_cast<int>(wcslen(clock));
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, clock, clockLen, &ext);
    // The clock is right-aligned with a margin of 4. If it is 30 pixels wide it starts at 142,
    // which leaves the title 142 - 6 - 3 = 133 pixels.
    int clockX = 176 - 4 - ext.cx;
    int textY = (kTitleBarHeight - 1 - 13) / 2;
    ExtTextOutW(dc, clockX, textY, 0, nullptr, clock, static_cast<UINT>(clockLen), nullptr);
    // A title too long for the room left of the clock ends at its last whole
    // character that fits, never inside a letter.
    const int titleRoom = clockX - 6 - 3;
    int titleLen = static_cast<int>(title.size());
    while (titleLen > 0 && TextWidth(font, title.c_str(), titleLen) > titleRoom) --titleLen;
    if (titleLen > 0) ExtTextOutW(dc, 3, textY, 0, nullptr, title.c_str(), static_cast<UINT>(titleLen), nullptr);
    // The old font goes back first, since GDI objects must not be deleted while selected into a
    // DC.
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    ReleaseWindowDC(dc);
}

void NotifyScreenUpdated(HWND hwnd) {
    if (!g_screenHook || g_inScreenHook) return;
    g_inScreenHook = true;
    g_screenHook(hwnd, g_screenHookCtx);
    g_inScreenHook = false;
}

void SetScreenUpdateHook(void (*hook)(HWND, void*), void* ctx) {
    g_screenHook = hook;
    g_screenHookCtx = ctx;
}

void ResetPainting() {
    g_titleDirty = true;
    g_titleMinute = -1;
    g_titleText.clear();
    g_screenHook = nullptr;
    g_screenHookCtx = nullptr;
}

}  // namespace plat

using namespace plat;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null handle means all top-level windows with their children, in full; the rectangle is not
    // used.
    if (!hwnd) {
        for (HWND t : std::vector<HWND>(TopLevelWindows())) InvalidateTree(FromHandle(t), erase != FALSE);
        return TRUE;
    }
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // A hidden window records nothing and the call still succeeds; ShowWindow invalidates the
    // whole window when it appears.
    if (!IsShown(w)) return TRUE;
    RECT client{0, 0, w->Width(), w->Height()};
    RECT r = rect ? Intersect(*rect, client) : client;
    if (RectEmpty(r)) return TRUE;
    // The areas merge into one bounding box: 0,0,10,10 and 50,50,60,60 become 0,0,60,60.
    w->update = w->invalid ? UnionRect(w->update, r) : r;
    w->invalid = true;
    // This only switches erasing on, so a later call without erase does not cancel an earlier
    // request.
    if (erase) w->erase = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // Set even when nothing was invalid; UpdateWindow reads it to learn whether the handler dealt
    // with its paint message.
    w->validatedThisPaint = true;
    if (!w->invalid) return TRUE;
    if (rect) {
        // It is all or nothing: with 0,0,100,50 pending, validating 0,0,100,40 removes nothing.
        RECT cover = Intersect(*rect, w->update);
        bool all = cover.left == w->update.left && cover.top == w->update.top &&
                   cover.right == w->update.right && cover.bottom == w->update.bottom;
        if (!all) return TRUE;  // part of the area stays to be painted
    }
    w->invalid = false;
    w->erase = false;
    w->update = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->invalid ? w->update : RECT{0, 0, 0, 0};
    return w->invalid ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = FromHandle(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    RECT paint = w->invalid ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->invalid && w->erase;
    // Cleared before any drawing or erase message, so an invalidation made during painting starts
    // a new area and is not lost.
    w->invalid = false;
    w->erase = false;
    w->update = RECT{0, 0, 0, 0};
    w->validatedThisPaint = true;

    RECT sr = ScreenRect(w);
    std::vector<RECT> clip = VisibleRegion(w);
    RECT paintScreen = Offset(paint, sr.left, sr.top);
    // The visible pieces are cut down to the update area. If nothing was invalid the list is empty
    // and rcPaint is a zero rectangle.
    std::vector<RECT> inPaint;
    for (const RECT& c : clip) {
        RECT i = Intersect(c, paintScreen);
        if (!RectEmpty(i)) inPaint.push_back(i);
    }
    HDC dc = CreateWindowDC(hwnd, POINT{sr.left, sr.top}, inPaint.data(), static_cast<int>(inPaint.size()));
    if (!dc) return nullptr;
    ps->hdc = dc;
    ps->rcPaint = paint;
    ps->fErase = FALSE;
    // The handler gets the clipped DC, so it erases within the update area. A nonzero answer means
    // the background is done.
    if (erase) ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) return FALSE;
    ReleaseWindowDC(ps->hdc);
    NotifyScreenUpdated(hwnd);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return CreateWindowDC(nullptr, POINT{0, 0}, &kScreen, 1);
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    RECT sr = ScreenRect(w);
    // Unlike in BeginPaint, the clip is the whole visible region, and the pending update area
    // stays as it is.
    std::vector<RECT> clip = VisibleRegion(w);
    return CreateWindowDC(hwnd, POINT{sr.left, sr.top}, clip.data(), static_cast<int>(clip.size()));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) return 0;
    ReleaseWindowDC(hdc);
    NotifyScreenUpdated(hwnd);
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // The window and then every invalid window inside it, at once, each once.
    std::vector<HWND> order;
    CollectTree(w, &order);
    for (HWND target : order) {
        Window* t = FromHandle(target);
        // Checked again for each entry, since an earlier handler may have destroyed, hidden or
        // validated this window.
        if (!t || !t->invalid || !IsShown(t)) continue;
        t->validatedThisPaint = false;
        SendMessageW(target, WM_PAINT, 0, 0);
        // A handler that used neither BeginPaint nor ValidateRect would leave the window invalid
        // and be asked to paint again, so its area is cleared here. An area invalidated after
        // BeginPaint is kept.
        if ((t = FromHandle(target)) != nullptr && !t->validatedThisPaint) ValidateRect(target, nullptr);
    }
    DrawTitleBarIfNeeded();
    NotifyScreenUpdated(hwnd);
    return TRUE;
}
