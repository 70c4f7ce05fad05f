// Device contexts: the screen surface, the window DCs the window manager
// hands out, memory DCs, object selection and the drawing attributes.
#include <algorithm>

#include "platform/gdi_internal.h"

namespace plat {
namespace {

constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 220;
// The one screen surface, 0x00RRGGBB per pixel. Window DCs draw into it through ScreenRaster, and
// ScreenPixels hands out the same memory.
uint32_t g_screen[kScreenWidth * kScreenHeight];

// The 1 x 1 bitmap a new memory DC holds until the caller selects its own.
HBITMAP DefaultBitmap() {
    // Created on first use and shared by all memory DCs. Being stock, it is exempt from the rule
    // that a bitmap sits in one DC at a time.
    static HBITMAP bitmap = [] {
        auto b = std::make_unique<BitmapObject>();
        b->storage.assign(4, 0);
        b->raster.bits = b->storage.data();
        b->raster.width = 1;
        b->raster.height = 1;
        b->raster.bpp = 32;
        b->raster.pitch = 4;
        b->stock = true;
        return reinterpret_cast<HBITMAP>(RegisterObject(std::move(b)));
    }();
    return bitmap;
}

// Lets go of all a DC holds; it must run before the DC is destroyed, or its objects would stay
// counted as selected.
void ReleaseSelections(DcObject* dc) {
    if (GdiObject* o = LookupSelected(dc->bitmap)) {
        // Frees the bitmap for selection into another DC. This comes before DropSelection, which
        // may destroy a bitmap that was already deleted.
        if (o->kind == GdiKind::Bitmap && !o->stock) static_cast<BitmapObject*>(o)->selectedInto = nullptr;
    }
    HGDIOBJ held[] = {dc->bitmap, dc->pen, dc->brush, dc->font, dc->palette};
    for (HGDIOBJ h : held) {
        if (h) DropSelection(h);
    }
}

}  // namespace

uint32_t* ScreenPixels() { return g_screen; }
int ScreenWidth() { return kScreenWidth; }
int ScreenHeight() { return kScreenHeight; }

// Describes the screen memory as a raster, top row first, so drawing code treats the screen and
// bitmaps alike.
const Raster& ScreenRaster() {
    static const Raster raster = [] {
        Raster r;
        r.bits = reinterpret_cast<uint8_t*>(g_screen);
        r.width = kScreenWidth;
        r.height = kScreenHeight;
        r.bpp = 32;
        r.pitch = kScreenWidth * 4;
        return r;
    }();
    return raster;
}

// The clip rectangles are in screen coordinates, while drawing coordinates are shifted by
// screenOrigin. With no rectangles, or none on the screen, the DC is still created but
// GetDrawTarget fails for it.
HDC CreateWindowDC(HWND hwnd, POINT screenOrigin, const RECT* clipRects, int clipCount) {
    auto dc = std::make_unique<DcObject>();
    dc->window = true;
    dc->hwnd = hwnd;
    dc->origin = screenOrigin;
    for (int i = 0; clipRects && i < clipCount; ++i) {
        RECT r = clipRects[i];
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, kScreenWidth);
        r.bottom = std::min<LONG>(r.bottom, kScreenHeight);
        // A rectangle wholly off the screen turns inside out when clamped and is dropped: columns
        // 180 to 200 become 180 to 176.
        if (r.left < r.right && r.top < r.bottom) dc->clip.push_back(r);
    }
    InitDcDefaults(dc.get());
    return reinterpret_cast<HDC>(RegisterObject(std::move(dc)));
}

void ReleaseWindowDC(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !dc->window) return;
    ReleaseSelections(dc);
    DestroyObject(dc->handle);
}

// Needed besides the bounds test because the bounds of several rectangles also cover the gaps
// between them.
bool DrawTarget::Visible(int x, int y) const {
    for (const RECT& r : clip) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

// Resolves a DC to the raster, origin and clip rectangles that drawing works with. The raster
// pointer refers to the selected bitmap itself, so a target is good for one call and must not
// outlive the selection.
bool GetDrawTarget(HDC hdc, DrawTarget* out) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return false;
    out->clip.clear();
    if (dc->window) {
        out->raster = &ScreenRaster();
        out->ox = dc->origin.x;
        out->oy = dc->origin.y;
        out->clip = dc->clip;
    } else {
        // LookupSelected still finds a bitmap that was deleted while selected, so the DC can go on
        // drawing into it.
        GdiObject* o = LookupSelected(dc->bitmap);
        if (!o || o->kind != GdiKind::Bitmap) return false;
        const Raster& r = static_cast<BitmapObject*>(o)->raster;
        out->raster = &r;
        out->ox = 0;
        out->oy = 0;
        out->clip.push_back(RECT{0, 0, r.width, r.height});
    }
    if (out->clip.empty()) return false;
    // The bounds are the smallest box around all clip rectangles: columns 0 to 10 and 50 to 60
    // give 0 to 60, and Visible sorts out the middle.
    RECT b = out->clip[0];
    for (const RECT& r : out->clip) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    out->bounds = b;
    return true;
}

// Null for a window DC, which draws on the screen and holds no bitmap.
HBITMAP GetDcBitmap(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    return dc && !dc->window ? dc->bitmap : nullptr;
}

}  // namespace plat

using namespace plat;

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<DcObject>();
    InitDcDefaults(dc.get());
    dc->bitmap = DefaultBitmap();
    // Counted like any selection, because SelectObject and ReleaseSelections later drop it again.
    AddSelection(dc->bitmap);
    return reinterpret_cast<HDC>(RegisterObject(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    // A window's DC goes back through ReleaseDC.
    if (!dc || dc->window) return FALSE;
    ReleaseSelections(dc);
    DestroyObject(dc->handle);
    return TRUE;
}

HWND WindowFromDC(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    return dc ? dc->hwnd : nullptr;
}

// The object's kind decides which slot it replaces. Returns the previous handle of that slot, or
// null with the DC unchanged when the selection is refused. Palettes end in the default case and
// are refused.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DcObject* dc = LookupDc(hdc);
    GdiObject* o = LookupObject(obj);
    if (!dc || !o) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (o->kind) {
    case GdiKind::Pen:
        previous = dc->pen;
        dc->pen = static_cast<HPEN>(obj);
        break;
    case GdiKind::Brush:
        previous = dc->brush;
        dc->brush = static_cast<HBRUSH>(obj);
        break;
    case GdiKind::Font:
        previous = dc->font;
        dc->font = static_cast<HFONT>(obj);
        break;
    case GdiKind::Bitmap: {
        // Only a memory DC holds a bitmap, and a bitmap sits in one DC at a time.
        if (dc->window) return nullptr;
        auto* b = static_cast<BitmapObject*>(o);
        // Selecting the current bitmap again changes nothing, and returning here leaves the
        // selection count as it is.
        if (obj == dc->bitmap) return obj;
        if (!b->stock && b->selectedInto) return nullptr;
        previous = dc->bitmap;
        if (GdiObject* p = LookupSelected(previous)) {
            auto* pb = static_cast<BitmapObject*>(p);
            // Done while the object surely exists; DropSelection at the end may free it.
            if (!pb->stock) pb->selectedInto = nullptr;
        }
        if (!b->stock) b->selectedInto = hdc;
        dc->bitmap = static_cast<HBITMAP>(obj);
        break;
    }
    default:
        return nullptr;
    }
    // The new object is counted before the old one is dropped, so selecting the same pen, brush or
    // font again cannot bring its count to zero in between.
    AddSelection(obj);
    // The previous object may have been deleted while selected: it goes now,
    // and its handle (already dead for callers) is still what is returned.
    DropSelection(previous);
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->textColor;
    // Stored colours have a zero top byte, so a returned previous colour cannot be mistaken for
    // CLR_INVALID.
    dc->textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return previous;
}

// Both modes are non-zero, which leaves 0 free to report a bad DC or mode; the old mode then
// stays.
int SetBkMode(HDC hdc, int mode) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int SetROP2(HDC hdc, int mode) {
    DcObject* dc = LookupDc(hdc);
    // These are the mixes Mask drawing knows in Drawing::Flush; another mode is refused and the
    // current one kept.
    if (!dc || (mode != R2_COPYPEN && mode != R2_XORPEN && mode != R2_NOT)) return 0;
    int previous = dc->rop2;
    dc->rop2 = mode;
    return previous;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}
