// BitBlt and StretchBlt (source copy, nearest-neighbour scaling).
//
// Between two 8-bit bitmaps the indices are copied as they are, whatever the
// two colour tables hold, as the phone does. Otherwise each source pixel goes
// through RGB: an 8-bit source through its colour table, an 8-bit
// destination takes the nearest colour-table entry. Source pixels outside the
// source bitmap leave the destination unchanged.
//
// The copies the system makes every frame (an 8-bit DIB to the 32-bit screen,
// 8 to 8 bits, 32 to 32 bits) go row by row when the destination lies wholly
// inside one rectangle of the visible region: an 8-bit source's colours come
// from the screen colour table its raster keeps beside its colour table.
// Everything else goes pixel by pixel, and gives the same pixels.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace plat {
namespace {

bool g_rowCopies = true;

// Far-away coordinates make products beyond 64 bits.
int64_t FloorDiv(__int128 n, __int128 d) {   // d > 0
    __int128 q = n / d;
    if ((n % d) != 0 && n < 0) --q;
    return static_cast<int64_t>(q);
}

// Per destination column (or row) inside the clip box, the source column (or
// row) it takes, or -1 when that lies outside the source. The source
// coordinate moves one way along the axis, so the entries inside the source
// form one run: the -1 entries before and after it are dropped, and *first is
// the destination coordinate of the run's first entry.
bool MapAxis(int64_t dst0, int64_t dstLen, int64_t src0, int64_t srcLen, bool flip, int64_t clipLo,
             int64_t clipHi, int64_t srcLimit, int64_t* first, std::vector<int64_t>* map) {
    const int64_t lo = std::max(dst0, clipLo), hi = std::min(dst0 + dstLen, clipHi);
    if (lo >= hi) return false;
    map->clear();
    map->reserve(size_t(hi - lo));
    for (int64_t d = lo; d < hi; ++d) {
        const int64_t i = d - dst0;
        int64_t k = dstLen == srcLen ? i : FloorDiv((__int128(2) * i + 1) * srcLen, __int128(2) * dstLen);
        if (flip) k = srcLen - 1 - k;
        const int64_t s = src0 + k;
        if (s >= 0 && s < srcLimit) {
            if (map->empty()) *first = d;
            map->push_back(s);
        } else if (!map->empty()) {
            break;
        }
    }
    return !map->empty();
}

// The destination box [col0, col0 + columns) x [row0, row0 + rows) lies
// inside one rectangle of the target's visible region.
bool InsideOneRect(const DrawTarget& dt, int64_t col0, size_t columns, int64_t row0, size_t rows) {
    for (const RECT& r : dt.clip) {
        if (col0 >= r.left && col0 + int64_t(columns) <= r.right && row0 >= r.top &&
            row0 + int64_t(rows) <= r.bottom)
            return true;
    }
    return false;
}

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Row copies for the format pairs the system uses; false for any other pair,
// which goes pixel by pixel. `source` is the source raster with `srcBits` as
// its pixels (a copy of them when source and destination share them).
// `cols` and `rows` map each destination column and row of the box from
// (col0, row0) to a source column and row, all inside the source; with
// `straight` (unscaled, not mirrored) the source columns follow one another.
bool CopyRows(const Raster& dr, const Raster& source, const uint8_t* srcBits, int64_t col0,
              const std::vector<int64_t>& cols, bool straight, int64_t row0,
              const std::vector<int64_t>& rows) {
    enum class Pair { Index, Colour, Rgb } pair;
    if (source.bpp == 8 && dr.bpp == 8)
        pair = Pair::Index;
    else if (source.bpp == 8 && dr.bpp == 32)
        pair = Pair::Colour;
    else if (source.bpp == 32 && dr.bpp == 32)
        pair = Pair::Rgb;
    else
        return false;
    const size_t n = cols.size();
    const int c0 = int(cols.front());
    const uint32_t* colours = source.screenColors.data();
    for (size_t j = 0; j < rows.size(); ++j) {
        const int sy = int(rows[j]);
        const uint8_t* s =
            srcBits + static_cast<ptrdiff_t>(source.bottomUp ? source.height - 1 - sy : sy) * source.pitch;
        uint8_t* d = dr.Row(int(row0 + int64_t(j)));
        switch (pair) {
        case Pair::Index:
            d += col0;
            if (straight) {
                std::memcpy(d, s + c0, n);
            } else {
                for (size_t i = 0; i < n; ++i) d[i] = s[cols[i]];
            }
            break;
        case Pair::Colour:
            d += 4 * col0;
            if (straight) {
                s += c0;
                size_t i = 0;
                // Four indices read at once.
                for (; i + 4 <= n; i += 4) {
                    const uint32_t q = Load32(s + i);
                    uint8_t* o = d + 4 * i;
                    Store32(o, colours[q & 0xFF]);
                    Store32(o + 4, colours[(q >> 8) & 0xFF]);
                    Store32(o + 8, colours[(q >> 16) & 0xFF]);
                    Store32(o + 12, colours[q >> 24]);
                }
                for (; i < n; ++i) Store32(d + 4 * i, colours[s[i]]);
            } else {
                for (size_t i = 0; i < n; ++i) Store32(d + 4 * i, colours[s[cols[i]]]);
            }
            break;
        case Pair::Rgb:
            // The fourth byte of a 32-bit pixel is always written as 0.
            d += 4 * col0;
            if (straight) {
                s += 4 * c0;
                for (size_t i = 0; i < n; ++i) Store32(d + 4 * i, Load32(s + 4 * i) & 0xFFFFFF);
            } else {
                for (size_t i = 0; i < n; ++i) Store32(d + 4 * i, Load32(s + 4 * cols[i]) & 0xFFFFFF);
            }
            break;
        }
    }
    return true;
}

BOOL Blit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    if (rop != SRCCOPY) return FALSE;
    DrawTarget dt, st;
    if (!GetDrawTarget(dst, &dt) || !GetDrawTarget(src, &st)) return FALSE;
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return FALSE;
    int64_t dx0 = x + dt.ox, dy0 = y + dt.oy, sx0 = sx + st.ox, sy0 = sy + st.oy;
    int64_t dw = w, dh = h, sww = sw, shh = sh;
    bool flipX = false, flipY = false;
    // A negative size mirrors: the span runs from the given coordinate
    // (included) back over |size| pixels.
    if (dw < 0) { dx0 += dw + 1; dw = -dw; flipX = !flipX; }
    if (sww < 0) { sx0 += sww + 1; sww = -sww; flipX = !flipX; }
    if (dh < 0) { dy0 += dh + 1; dh = -dh; flipY = !flipY; }
    if (shh < 0) { sy0 += shh + 1; shh = -shh; flipY = !flipY; }

    const Raster& dr = *dt.raster;
    const Raster& sr = *st.raster;
    int64_t col0 = 0, row0 = 0;
    std::vector<int64_t> cols, rows;
    if (!MapAxis(dx0, dw, sx0, sww, flipX, dt.bounds.left, dt.bounds.right, sr.width, &col0, &cols) ||
        !MapAxis(dy0, dh, sy0, shh, flipY, dt.bounds.top, dt.bounds.bottom, sr.height, &row0, &rows))
        return TRUE;

    // Reading and writing the same pixels: take a copy of the source first.
    const uint8_t* srcBits = sr.bits;
    std::vector<uint8_t> copy;
    if (sr.bits == dr.bits) {
        copy.assign(sr.bits, sr.bits + size_t(sr.pitch) * size_t(sr.height));
        srcBits = copy.data();
    }
    if (g_rowCopies && InsideOneRect(dt, col0, cols.size(), row0, rows.size()) &&
        CopyRows(dr, sr, srcBits, col0, cols, dw == sww && !flipX, row0, rows))
        return TRUE;

    Raster source = sr;
    source.bits = const_cast<uint8_t*>(srcBits);

    // How a source value becomes a destination value.
    const bool indexCopy = source.bpp == 8 && dr.bpp == 8;
    const bool sameFormat = source.bpp == dr.bpp;
    std::vector<uint32_t> lut;
    if (source.bpp == 8 && !indexCopy) {
        lut.resize(256);
        for (uint32_t i = 0; i < 256; ++i) lut[i] = dr.FromRgb(source.ToRgb(i));
    }
    std::unordered_map<uint32_t, uint32_t> nearest;
    auto convert = [&](uint32_t v) -> uint32_t {
        if (indexCopy || sameFormat) return v;
        if (!lut.empty()) return lut[v & 0xFF];
        const uint32_t rgb = source.ToRgb(v);
        if (dr.bpp != 8) return dr.FromRgb(rgb);
        auto it = nearest.find(rgb);
        if (it != nearest.end()) return it->second;
        const uint32_t out = dr.FromRgb(rgb);
        nearest.emplace(rgb, out);
        return out;
    };

    for (size_t j = 0; j < rows.size(); ++j) {
        const int dyv = int(row0 + int64_t(j));
        for (size_t i = 0; i < cols.size(); ++i) {
            const int dxv = int(col0 + int64_t(i));
            if (!dt.Visible(dxv, dyv)) continue;
            dr.Set(dxv, dyv, convert(source.Get(int(cols[i]), int(rows[j]))));
        }
    }
    return TRUE;
}

}  // namespace

void UseRowCopies(bool on) { g_rowCopies = on; }

}  // namespace plat

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (width <= 0 || height <= 0) return width == 0 || height == 0;
    return plat::Blit(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    return plat::Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
