// The GDI's private side: the screen surface, the object table, the pixel
// storage shared by bitmaps and the screen, the window DCs the window manager
// asks for (the test API that reads pixels back is in gdi_testing.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_testing.h"

namespace plat {

// The one screen surface: 176 x 220 pixels, 0x00RRGGBB, row 0 at the top.
uint32_t* ScreenPixels();
int ScreenWidth();
int ScreenHeight();

// A DC that draws onto the screen for a window: logical (0, 0) is the
// screen point `screenOrigin`; drawing is clipped to the clip rectangles
// (screen coordinates). A null window with the whole screen as its one
// rectangle is the screen DC.
HDC CreateWindowDC(HWND hwnd, POINT screenOrigin, const RECT* clipRects, int clipCount);
void ReleaseWindowDC(HDC hdc);

// Pixel storage: rows of `pitch` bytes, 8, 16 (5-5-5), 24 or 32 bits per
// pixel. A device value is what one pixel holds: the index for 8 bits,
// 0x00RRGGBB for 24 and 32 bits, the 5-5-5 word for 16 bits.
struct Raster {
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bpp = 32;
    int pitch = 0;
    bool bottomUp = false;           // memory row 0 is the bottom line
    std::vector<uint32_t> table;     // colour table of an 8-bit raster, 0x00RRGGBB
    // The colour table as 32-bit screen values, all 256 indices (0 past the
    // table's end): what a row copy from this raster to a 32-bit target
    // looks up. Whoever changes `table` calls TableChanged.
    std::array<uint32_t, 256> screenColors{};

    uint8_t* Row(int y) const {
        return bits + static_cast<ptrdiff_t>(bottomUp ? height - 1 - y : y) * pitch;
    }
    uint32_t Get(int x, int y) const;
    void Set(int x, int y, uint32_t value) const;
    uint32_t ToRgb(uint32_t value) const;        // device value -> 0x00RRGGBB
    uint32_t FromRgb(uint32_t rgb) const;        // 0x00RRGGBB -> device value
    bool Indexed() const { return bpp == 8; }
    void TableChanged();
};

// The nearest entry of a colour table (squared distance, lowest index on ties).
int NearestIndex(const std::vector<uint32_t>& table, uint32_t rgb);
inline uint32_t RgbFromColorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorrefFromRgb(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

enum class GdiKind { Pen, Brush, Font, Bitmap, Palette, Dc };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    uintptr_t handle = 0;
    bool stock = false;
    bool deleted = false;   // dead for callers; freed once no DC selects it
    int selections = 0;     // how many DCs hold it selected
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    bool hollow = false;
    COLORREF color = 0;
};

struct FontFace;   // text.cpp

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTW logFont{};
    std::shared_ptr<FontFace> face;   // resolved at creation
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    Raster raster;
    std::vector<uint8_t> storage;
    bool dib = false;
    HDC selectedInto = nullptr;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct DcObject : GdiObject {
    DcObject() : GdiObject(GdiKind::Dc) {}
    bool window = false;              // draws onto the screen
    HWND hwnd = nullptr;
    POINT origin{0, 0};               // screen position of logical (0, 0)
    std::vector<RECT> clip;           // window DCs: visible region, screen coordinates
    HBITMAP bitmap = nullptr;         // memory DCs: the selected bitmap
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0};
};

// Object table. Lookups return null for dead handles or the wrong kind.
uintptr_t RegisterObject(std::unique_ptr<GdiObject> obj);
GdiObject* LookupObject(const void* handle);
template <class T>
T* Lookup(const void* handle, GdiKind kind) {
    GdiObject* o = LookupObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline DcObject* LookupDc(HDC h) { return Lookup<DcObject>(h, GdiKind::Dc); }
inline BitmapObject* LookupBitmap(HBITMAP h) { return Lookup<BitmapObject>(h, GdiKind::Bitmap); }
// An object selected into a DC stays reachable by the DC after DeleteObject.
GdiObject* LookupSelected(const void* handle);
void AddSelection(const void* handle);
void DropSelection(const void* handle);   // frees a deleted object at its last drop
void DestroyObject(uintptr_t handle);

// A freshly made DC's default objects (black pen, white brush, system font).
void InitDcDefaults(DcObject* dc);

// Where a DC's drawing lands: the raster, the logical-to-raster offset and
// the clip rectangles in raster coordinates with their bounding box.
struct DrawTarget {
    const Raster* raster = nullptr;
    int64_t ox = 0;
    int64_t oy = 0;
    std::vector<RECT> clip;
    RECT bounds{0, 0, 0, 0};
    bool Visible(int x, int y) const;     // raster coordinates
};
bool GetDrawTarget(HDC hdc, DrawTarget* out);
const Raster& ScreenRaster();

// Bitmaps.
HBITMAP CreateDibFromHeader(const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount,
                            void** bits);
// A packed bitmap: an information header, the colour table and the pixels,
// as a resource stores it. Sizes and counts are checked against `size`.
HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size);

// The fixed 256-entry system palette, 0x00RRGGBB.
const std::vector<uint32_t>& SystemPalette();

// Text.
struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int aveWidth = 0;
    int maxWidth = 0;
};
TextMetrics FontMetrics(HFONT font);
int TextWidth(HFONT font, const WCHAR* text, int count);
// Draws the text with its cell's top-left corner at (x, y), logical
// coordinates, in the DC's text colour, clipped to `clip` (logical) when given.
void DrawTextRun(HDC hdc, int x, int y, const WCHAR* text, int count, const RECT* clip);
std::shared_ptr<FontFace> ResolveFontFace(const LOGFONTW& lf);

}  // namespace plat
