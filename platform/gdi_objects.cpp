// The GDI object table: handles of pens, brushes, fonts, bitmaps, palettes
// and DCs, the stock objects, and deletion that never frees an object while a
// DC still holds it selected.
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace plat {
namespace {

// Owns each registered object through its map entry, so erasing the entry frees the object. The
// key is the number that callers hold as a handle.
struct ObjectTable {
    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
    // Handles are never reused during a run; they start well above zero so
    // that a stray small integer is never taken for a live object.
    uintptr_t next = 0x4000;
    // Holds handles only; the stock objects themselves live in the map like the others. An index
    // that no object is made for stays null.
    HGDIOBJ stock[DEFAULT_PALETTE + 1] = {};
};

// Built on the first call, so it is ready however early a caller needs it. It doesn't create the
// stock objects: RegisterObject comes through here while they are being made.
ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

HGDIOBJ StockBrush(bool hollow, COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->hollow = hollow;
    b->color = color;
    b->stock = true;
    return reinterpret_cast<HGDIOBJ>(RegisterObject(std::move(b)));
}

HGDIOBJ StockPen(int style, COLORREF color) {
    auto p = std::make_unique<PenObject>();
    p->style = style;
    p->color = color;
    p->stock = true;
    return reinterpret_cast<HGDIOBJ>(RegisterObject(std::move(p)));
}

// Registers through RegisterObject, which uses the plain Table() and so can't re-enter this
// function. The WHITE_BRUSH slot doubles as the "already made" mark that TableWithStock tests, so
// it must be filled.
void MakeStockObjects(ObjectTable& t) {
    t.stock[WHITE_BRUSH] = StockBrush(false, RGB(255, 255, 255));
    t.stock[LTGRAY_BRUSH] = StockBrush(false, RGB(192, 192, 192));
    t.stock[GRAY_BRUSH] = StockBrush(false, RGB(128, 128, 128));
    t.stock[DKGRAY_BRUSH] = StockBrush(false, RGB(64, 64, 64));
    t.stock[BLACK_BRUSH] = StockBrush(false, RGB(0, 0, 0));
    t.stock[NULL_BRUSH] = StockBrush(true, 0);
    t.stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    t.stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    t.stock[NULL_PEN] = StockPen(PS_NULL, 0);

    // The system font: the phone's default user-interface face.
    auto f = std::make_unique<FontObject>();
    f->logFont.lfHeight = 12;
    f->logFont.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Tahoma";
    // Copies up to the terminator; the rest of the name stays zero from the member's initialiser,
    // which ends the string.
    for (int i = 0; face[i]; ++i) f->logFont.lfFaceName[i] = face[i];
    f->face = ResolveFontFace(f->logFont);
    f->stock = true;
    t.stock[SYSTEM_FONT] = reinterpret_cast<HGDIOBJ>(RegisterObject(std::move(f)));

    auto pal = std::make_unique<PaletteObject>();
    // Splits 0x00RRGGBB into red, green and blue bytes: 0xA6CAF0 becomes A6, CA, F0.
    for (uint32_t rgb : SystemPalette()) {
        pal->entries.push_back(PALETTEENTRY{BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0});
    }
    pal->stock = true;
    t.stock[DEFAULT_PALETTE] = reinterpret_cast<HGDIOBJ>(RegisterObject(std::move(pal)));
}

ObjectTable& TableWithStock() {
    ObjectTable& t = Table();
    if (!t.stock[WHITE_BRUSH]) MakeStockObjects(t);
    return t;
}

}  // namespace

// Takes ownership and records the handle in the object, which lets later code destroy it from a
// plain pointer. Such pointers survive growth of the map, since only the unique_ptr is stored
// there.
uintptr_t RegisterObject(std::unique_ptr<GdiObject> obj) {
    ObjectTable& t = Table();
    uintptr_t h = t.next++;
    obj->handle = h;
    t.objects[h] = std::move(obj);
    return h;
}

// Finds deleted objects too, as long as a selection keeps them in the table. A null handle finds
// nothing, because numbering starts at 0x4000.
GdiObject* LookupSelected(const void* handle) {
    ObjectTable& t = Table();
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

GdiObject* LookupObject(const void* handle) {
    GdiObject* o = LookupSelected(handle);
    return o && !o->deleted ? o : nullptr;
}

void AddSelection(const void* handle) {
    if (GdiObject* o = LookupSelected(handle)) ++o->selections;
}

// Finishes a deletion that DeleteObject had to put off. A pen held by two DCs and then deleted
// goes from 2 to 1 and stays; the next drop reaches 0 and erases it. Pointers to the object may
// dangle after this call.
void DropSelection(const void* handle) {
    GdiObject* o = LookupSelected(handle);
    if (!o) return;
    // Keeps an unmatched drop from taking the count below zero, where the test for 0 would miss.
    if (o->selections > 0) --o->selections;
    if (o->deleted && o->selections == 0) DestroyObject(o->handle);
}

void DestroyObject(uintptr_t handle) { Table().objects.erase(handle); }

// Counts the defaults as selections, so replacing one later can drop it like any other object. The
// old fields are overwritten without a drop, hence only for a DC that holds nothing yet.
void InitDcDefaults(DcObject* dc) {
    TableWithStock();
    dc->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    dc->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    dc->palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    AddSelection(dc->pen);
    AddSelection(dc->brush);
    AddSelection(dc->font);
    AddSelection(dc->palette);
}

// Leaves out stock objects, and deleted ones that are still waiting for their last drop.
int LiveObjectCount() {
    int n = 0;
    for (auto& [h, o] : Table().objects) {
        if (!o->deleted && !o->stock) ++n;
    }
    return n;
}

}  // namespace plat

using namespace plat;

HGDIOBJ GetStockObject(int which) {
    ObjectTable& t = TableWithStock();
    if (which < 0 || which > DEFAULT_PALETTE) return nullptr;
    return t.stock[which];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) style = PS_SOLID;
    auto p = std::make_unique<PenObject>();
    p->style = style;
    // Width 0 draws one pixel wide, as width 1; very wide pens are limited.
    p->width = width < 1 ? 1 : (width > 16 ? 16 : width);
    // Only a one-pixel pen draws dashes; a wider one draws solid.
    if (style == PS_DASH && p->width > 1) p->style = PS_SOLID;
    // Keeps the three colour bytes and clears the top one: 0x02FF0000 becomes 0x00FF0000.
    p->color = color & 0xFFFFFF;
    return reinterpret_cast<HPEN>(RegisterObject(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->color = color & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(RegisterObject(std::move(b)));
}

// Refuses DCs, and reports success for stock objects while leaving them untouched. A second call
// for the same handle returns FALSE, as LookupObject no longer finds it.
BOOL DeleteObject(HGDIOBJ obj) {
    TableWithStock();
    GdiObject* o = LookupObject(obj);
    if (!o || o->kind == GdiKind::Dc) return FALSE;
    if (o->stock) return TRUE;
    o->deleted = true;
    // While a DC still holds the object, the entry stays and DropSelection erases it later.
    if (o->selections == 0) DestroyObject(o->handle);
    return TRUE;
}

// A null buffer asks for the size needed; one that is too small gets 0 and isn't written to. Kinds
// other than bitmaps and fonts also return 0.
int GetObjectW(HGDIOBJ obj, int size, LPVOID out) {
    GdiObject* o = LookupObject(obj);
    if (!o) return 0;
    if (o->kind == GdiKind::Bitmap) {
        if (!out) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        auto* b = static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->raster.width;
        bm.bmHeight = b->raster.height;
        bm.bmWidthBytes = b->raster.pitch;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->raster.bpp);
        // Hands out the pixel memory itself, not a copy, and only for a DIB.
        bm.bmBits = b->dib ? b->raster.bits : nullptr;
        *static_cast<BITMAP*>(out) = bm;
        return sizeof(BITMAP);
    }
    if (o->kind == GdiKind::Font) {
        if (!out) return sizeof(LOGFONTW);
        if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
        *static_cast<LOGFONTW*>(out) = static_cast<FontObject*>(o)->logFont;
        return sizeof(LOGFONTW);
    }
    return 0;
}
