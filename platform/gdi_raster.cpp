// Pixel storage shared by bitmaps and the screen: reading and writing device
// values and converting them to and from RGB.
#include "platform/gdi_internal.h"

namespace plat {

// Checks no bounds: x and y must lie inside the raster. Pixels are stored low byte first, so 24
// and 32 bits hold blue, green, red; the fourth byte of a 32-bit pixel is ignored.
uint32_t Raster::Get(int x, int y) const {
    const uint8_t* p = Row(y);
    switch (bpp) {
    case 8:
        return p[x];
    case 16:
        return static_cast<uint32_t>(p[2 * x] | (p[2 * x + 1] << 8));
    case 24:
        p += 3 * x;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    default:
        p += 4 * x;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
}

// Can be const because it changes the memory behind `bits`, not the members. It has the same
// bounds rule as Get.
void Raster::Set(int x, int y, uint32_t v) const {
    uint8_t* p = Row(y);
    switch (bpp) {
    case 8:
        p[x] = static_cast<uint8_t>(v);
        break;
    case 16:
        p[2 * x] = static_cast<uint8_t>(v);
        // Clears the bit that 5-5-5 doesn't use: 0xFFFF is stored as 0x7FFF.
        p[2 * x + 1] = static_cast<uint8_t>((v >> 8) & 0x7F);
        break;
    case 24:
        p += 3 * x;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        break;
    default:
        p += 4 * x;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = 0;
        break;
    }
}

uint32_t Raster::ToRgb(uint32_t v) const {
    switch (bpp) {
    case 8:
        // An index past the end of the table reads as black.
        return v < table.size() ? table[v] : 0;
    case 16: {
        uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // Repeats the top bits in the low ones so the full range is reached: 31 gives 255, 16
        // gives 132.
        r = (r << 3) | (r >> 2);
        g = (g << 3) | (g >> 2);
        b = (b << 3) | (b >> 2);
        return (r << 16) | (g << 8) | b;
    }
    default:
        return v & 0xFFFFFF;
    }
}

uint32_t Raster::FromRgb(uint32_t rgb) const {
    switch (bpp) {
    case 8:
        return static_cast<uint32_t>(NearestIndex(table, rgb));
    case 16:
        // Drops the low three bits of each channel: 0xFF8040 gives 31, 16, 8, packed as 0x7E08.
        return (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
    default:
        return rgb & 0xFFFFFF;
    }
}

void Raster::TableChanged() {
    for (size_t i = 0; i < screenColors.size(); ++i) screenColors[i] = i < table.size() ? table[i] & 0xFFFFFF : 0;
}

// Returns 0 for an empty table as well, so the result alone doesn't prove that an entry exists.
// The largest distance, 3 * 255 * 255 = 195075, fits an int and is below the starting value.
int NearestIndex(const std::vector<uint32_t>& table, uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (size_t i = 0; i < table.size(); ++i) {
        const int dr = static_cast<int>((table[i] >> 16) & 0xFF) - r;
        const int dg = static_cast<int>((table[i] >> 8) & 0xFF) - g;
        const int db = static_cast<int>(table[i] & 0xFF) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {   // strictly nearer: ties keep the lowest index
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

}  // namespace plat
