// Bitmaps: DIB sections (8-bit with a colour table, 16, 24 and 32 bits,
// bottom-up for a positive height), compatible bitmaps, colour tables and
// packed bitmaps as resources store them.
#include <cstring>

#include "platform/gdi_internal.h"

namespace plat {
namespace {

// Caps each side so that width * bpp stays far inside int: 16384 * 32 is 524288.
constexpr int kMaxSide = 16384;
constexpr size_t kMaxBytes = size_t(64) << 20;

// Builds the value byte by byte, so p needs no alignment; the bytes 28 00 00 00 (hex) give 40.
uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Every bitmap made here goes through this function, which checks size and depth, allocates zeroed
// pixels and registers the object. On failure it returns null and leaves *bits null. The colour
// table is copied, and only for 8 bits.
HBITMAP MakeBitmap(int width, int height, int bpp, bool bottomUp, bool dib,
                   const std::vector<uint32_t>& table, void** bits) {
    if (bits) *bits = nullptr;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    // Rows are padded to whole 32-bit words: 5 pixels at 8 bits are 40 bits, rounded up to 2
    // words, so the pitch is 8 bytes.
    const int pitch = ((width * bpp + 31) / 32) * 4;
    const size_t bytes = size_t(pitch) * size_t(height);
    // Both sides can be within kMaxSide and still fail here: 16384 x 16384 at 8 bits would need
    // 256 MB against the limit of 64 MB.
    if (bytes > kMaxBytes) return nullptr;
    auto b = std::make_unique<BitmapObject>();
    b->storage.assign(bytes, 0);
    // The raster points into storage, which must not be resized afterwards, or this pointer and
    // the one handed to the caller would dangle.
    b->raster.bits = b->storage.data();
    b->raster.width = width;
    b->raster.height = height;
    b->raster.bpp = bpp;
    b->raster.pitch = pitch;
    b->raster.bottomUp = bottomUp;
    if (bpp == 8) {
        b->raster.table = table;
        // Fills screenColors from the table just assigned; row copies to a 32-bit target read that
        // array, not the table.
        b->raster.TableChanged();
    }
    b->dib = dib;
    if (bits) *bits = b->raster.bits;
    return reinterpret_cast<HBITMAP>(RegisterObject(std::move(b)));
}

// The bitmap selected into a memory DC, or null for a dead handle, a window DC or a stock bitmap.
// The dib flag is not tested, so a compatible bitmap qualifies too.
BitmapObject* DcDibBitmap(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || dc->window) return nullptr;
    // LookupSelected still finds a bitmap that was deleted while this DC holds it.
    GdiObject* o = LookupSelected(dc->bitmap);
    if (!o || o->kind != GdiKind::Bitmap || o->stock) return nullptr;
    return static_cast<BitmapObject*>(o);
}

}  // namespace

// For 8 bits, colors must hold colorCount readable entries; for other depths it is never read.
// Width and depth are left to MakeBitmap to check.
HBITMAP CreateDibFromHeader(const BITMAPINFOHEADER& h, const RGBQUAD* colors, int colorCount,
                            void** bits) {
    if (bits) *bits = nullptr;
    if (h.biSize < 40 || h.biSize > 124 || h.biPlanes != 1 || h.biCompression != BI_RGB) return nullptr;
    // INT32_MIN has no positive counterpart in 32 bits, so negating it below would overflow.
    if (h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    std::vector<uint32_t> table;
    if (h.biBitCount == 8) {
        table.resize(static_cast<size_t>(colorCount));
        for (int i = 0; i < colorCount; ++i) {
            table[i] = (uint32_t(colors[i].rgbRed) << 16) | (uint32_t(colors[i].rgbGreen) << 8) |
                       colors[i].rgbBlue;
        }
    }
    const bool bottomUp = h.biHeight > 0;
    const int height = bottomUp ? h.biHeight : -h.biHeight;
    return MakeBitmap(h.biWidth, height, h.biBitCount, bottomUp, true, table, bits);
}

// Parses header, colour table and pixels in that order, checking the remaining size before each
// read. The result owns a copy, so data may be released afterwards.
HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || size < 40) return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = ReadLe32(p);
    h.biWidth = static_cast<LONG>(ReadLe32(p + 4));
    h.biHeight = static_cast<LONG>(ReadLe32(p + 8));
    h.biPlanes = ReadLe16(p + 12);
    h.biBitCount = ReadLe16(p + 14);
    h.biCompression = ReadLe32(p + 16);
    h.biClrUsed = ReadLe32(p + 32);
    if (h.biSize < 40 || h.biSize > size) return nullptr;
    // The colour table: 8-bit bitmaps use it; deeper ones may carry an
    // optional table that is only skipped.
    size_t colors = h.biClrUsed;
    if (h.biBitCount == 8 && colors == 0) colors = 256;
    // This limit applies at every depth, and it also keeps colors * 4 small before the size
    // comparison.
    if (colors > 256) return nullptr;
    size_t offset = h.biSize;
    // offset is at most size here, so the subtraction cannot wrap. A 40-byte header with 256
    // colours puts the pixels at offset 1064.
    if (size - offset < colors * 4) return nullptr;
    std::vector<RGBQUAD> table(colors);
    for (size_t i = 0; i < colors; ++i) {
        const uint8_t* q = p + offset + 4 * i;
        table[i] = RGBQUAD{q[0], q[1], q[2], 0};
    }
    offset += colors * 4;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDibFromHeader(h, table.data(), static_cast<int>(colors), &bits);
    if (!bitmap) return nullptr;
    BitmapObject* b = LookupBitmap(bitmap);
    const size_t bytes = b->storage.size();
    // The bitmap is already registered, so it has to be deleted before giving up. Surplus bytes
    // after the pixels are ignored.
    if (size - offset < bytes) {
        DeleteObject(bitmap);
        return nullptr;
    }
    // One copy is enough: the stored rows have the same 4-byte padding, and their order is kept
    // because the raster's bottomUp flag came from the sign of the height.
    std::memcpy(bits, p + offset, bytes);
    return bitmap;
}

// Returns the indices top line first and without row padding, whatever the bitmap's own layout. On
// failure the outputs are left untouched; palette may be null.
bool ReadBitmapIndices(HBITMAP bitmap, int* width, int* height, std::vector<uint8_t>* indices,
                       std::vector<uint32_t>* palette) {
    GdiObject* o = LookupSelected(bitmap);
    if (!o || o->kind != GdiKind::Bitmap) return false;
    const Raster& r = static_cast<BitmapObject*>(o)->raster;
    if (r.bpp != 8) return false;
    *width = r.width;
    *height = r.height;
    indices->resize(size_t(r.width) * size_t(r.height));
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(indices->data() + size_t(y) * size_t(r.width), r.Row(y), size_t(r.width));
    }
    if (palette) {
        *palette = r.table;
        // A shorter table is padded with black, so any 8-bit index can be looked up in the result.
        palette->resize(256, 0);
    }
    return true;
}

// Like ReadBitmapIndices but for every depth: each pixel is converted to 0x00RRGGBB, 8-bit ones
// through the colour table.
bool ReadBitmapRgb(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels) {
    GdiObject* o = LookupSelected(bitmap);
    if (!o || o->kind != GdiKind::Bitmap) return false;
    const Raster& r = static_cast<BitmapObject*>(o)->raster;
    *width = r.width;
    *height = r.height;
    pixels->resize(size_t(r.width) * size_t(r.height));
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            (*pixels)[size_t(y) * size_t(r.width) + size_t(x)] = r.ToRgb(r.Get(x, y));
        }
    }
    return true;
}

}  // namespace plat

using namespace plat;

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // biSize is checked before it is used to locate the colour table.
    if (h.biSize < 40 || h.biSize > 124) return nullptr;
    int colors = 0;
    // A count of 0 or above 256 is taken as 256, so the caller's structure must then really hold
    // 256 entries. Deeper formats pass 0 and their table is not read.
    if (h.biBitCount == 8) colors = (h.biClrUsed == 0 || h.biClrUsed > 256) ? 256 : int(h.biClrUsed);
    // The colour table follows the header, whose size the caller states.
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(
        reinterpret_cast<const uint8_t*>(info) + h.biSize);
    return CreateDibFromHeader(h, table, colors, bits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return nullptr;
    // Compatible with a memory DC holding a DIB section: the same format and
    // colour table. Otherwise the screen's format, 32 bits.
    if (BitmapObject* src = DcDibBitmap(hdc)) {
        // The new bitmap gets its own copy of the table, so later colour changes in one do not
        // reach the other.
        return MakeBitmap(width, height, src->raster.bpp, src->raster.bottomUp, false,
                          src->raster.table, nullptr);
    }
    return MakeBitmap(width, height, 32, false, false, {}, nullptr);
}

// Replaces entries of the existing table without growing it, and returns how many were written.
// Pixels keep their indices and so change colour.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    BitmapObject* b = DcDibBitmap(hdc);
    if (!b || !colors || b->raster.bpp != 8) return 0;
    std::vector<uint32_t>& t = b->raster.table;
    if (start >= t.size()) return 0;
    // With 16 entries, start 10 and count 20, only 6 are written. The check above keeps this
    // subtraction from wrapping.
    if (count > t.size() - start) count = static_cast<UINT>(t.size() - start);
    for (UINT i = 0; i < count; ++i) {
        t[start + i] = (uint32_t(colors[i].rgbRed) << 16) | (uint32_t(colors[i].rgbGreen) << 8) |
                       colors[i].rgbBlue;
    }
    // Without this call, row copies to a 32-bit target would go on using the old colours.
    b->raster.TableChanged();
    return count;
}

// Clamps the range as SetDIBColorTable does; entries of colors beyond the returned count are not
// written.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    BitmapObject* b = DcDibBitmap(hdc);
    if (!b || !colors || b->raster.bpp != 8) return 0;
    const std::vector<uint32_t>& t = b->raster.table;
    if (start >= t.size()) return 0;
    if (count > t.size() - start) count = static_cast<UINT>(t.size() - start);
    for (UINT i = 0; i < count; ++i) {
        uint32_t c = t[start + i];
        // RGBQUAD starts with blue, the lowest byte of the table value: 0x00112233 gives blue
        // 0x33, green 0x22 and red 0x11.
        colors[i] = RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
    }
    return count;
}
