// Palettes and the system palette.
//
// The screen is a true-colour surface, so logical palettes only carry
// colours: selecting and realising one changes nothing that is drawn. The
// system palette is a fixed table:
//   0..9     black, dark red, dark green, dark yellow, dark blue,
//            dark magenta, dark cyan, light grey, pale green, pale blue
//   10..225  a 6 x 6 x 6 colour cube (levels 0, 51, 102, 153, 204, 255;
//            blue varies fastest)
//   226..245 twenty greys from 12 to 240 in steps of about 12
//   246..255 cream, medium grey, dark grey, red, green, yellow, blue,
//            magenta, cyan, white
#include "platform/gdi_internal.h"

namespace plat {

const std::vector<uint32_t>& SystemPalette() {
    static const std::vector<uint32_t> palette = [] {
        std::vector<uint32_t> p(256, 0);
        const uint32_t low[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                  0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
        const uint32_t high[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                   0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (int i = 0; i < 10; ++i) {
            p[i] = low[i];
            p[246 + i] = high[i];
        }
        int k = 10;
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    p[k++] = (uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | uint32_t(b * 51);
                }
            }
        }
        for (int i = 0; i < 20; ++i) {
            uint32_t v = static_cast<uint32_t>(12 + i * 228 / 19);
            p[226 + i] = (v << 16) | (v << 8) | v;
        }
        return p;
    }();
    return palette;
}

}  // namespace plat

using namespace plat;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256) return nullptr;
    auto p = std::make_unique<PaletteObject>();
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(RegisterObject(std::move(p)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !Lookup<PaletteObject>(palette, GdiKind::Palette)) return nullptr;
    HPALETTE previous = dc->palette;
    AddSelection(palette);
    dc->palette = palette;
    DropSelection(previous);
    return previous;
}

UINT RealizePalette(HDC hdc) {
    return LookupDc(hdc) ? 0 : GDI_ERROR;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
    const std::vector<uint32_t>& p = SystemPalette();
    if (!entries) return 256;
    if (start >= 256) return 0;
    if (count > 256 - start) count = 256 - start;
    for (UINT i = 0; i < count; ++i) {
        uint32_t rgb = p[start + i];
        entries[i] = PALETTEENTRY{BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0};
    }
    return count;
}
