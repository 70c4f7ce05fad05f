// BitBlt and StretchBlt (source copy, nearest-neighbour scaling).
//
// Between two 8-bit bitmaps the indices are copied as they are, whatever the
// two colour tables hold, as the phone does. Otherwise each source pixel goes
// through RGB: an 8-bit source through its colour table, an 8-bit
// destination takes the nearest colour-table entry. Source pixels outside the
// source bitmap leave the destination unchanged.
#include <algorithm>
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace plat {
namespace {

// Far-away coordinates make products beyond 64 bits.
int64_t FloorDiv(__int128 n, __int128 d) {   // d > 0
    __int128 q = n / d;
    if ((n % d) != 0 && n < 0) --q;
    return static_cast<int64_t>(q);
}

// Per destination column (or row) inside the clip box, the source column (or
// row) it takes, or -1 when that lies outside the source.
bool MapAxis(int64_t dst0, int64_t dstLen, int64_t src0, int64_t srcLen, bool flip, int64_t clipLo,
             int64_t clipHi, int64_t srcLimit, int64_t* first, std::vector<int64_t>* map) {
    const int64_t lo = std::max(dst0, clipLo), hi = std::min(dst0 + dstLen, clipHi);
    if (lo >= hi) return false;
    *first = lo;
    map->resize(size_t(hi - lo));
    for (int64_t d = lo; d < hi; ++d) {
        const int64_t i = d - dst0;
        int64_t k = dstLen == srcLen ? i : FloorDiv((__int128(2) * i + 1) * srcLen, __int128(2) * dstLen);
        if (flip) k = srcLen - 1 - k;
        const int64_t s = src0 + k;
        (*map)[size_t(d - lo)] = (s >= 0 && s < srcLimit) ? s : -1;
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
    Raster source = sr;
    std::vector<uint8_t> copy;
    if (sr.bits == dr.bits) {
        copy.assign(sr.bits, sr.bits + size_t(sr.pitch) * size_t(sr.height));
        source.bits = copy.data();
    }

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
        if (rows[j] < 0) continue;
        const int dyv = int(row0 + int64_t(j));
        for (size_t i = 0; i < cols.size(); ++i) {
            if (cols[i] < 0) continue;
            const int dxv = int(col0 + int64_t(i));
            if (!dt.Visible(dxv, dyv)) continue;
            dr.Set(dxv, dyv, convert(source.Get(int(cols[i]), int(rows[j]))));
        }
    }
    return TRUE;
}

}  // namespace
}  // namespace plat

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (width <= 0 || height <= 0) return width == 0 || height == 0;
    return plat::Blit(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    return plat::Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
