// Small helpers for the GDI tests: 8-bit and 32-bit DIB sections in their
// own memory DCs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_internal.h"

// Builds a device-independent bitmap, selects it into a memory DC of its own and keeps the pointer
// to its pixels, so a test can draw through the DC or poke bytes directly. The readers go through
// the platform's bitmap functions instead of that pointer and return a fresh copy of the whole
// picture. The destructor undoes the setup in reverse. SmallPalette supplies a colour table for
// the constructor.
struct TestDib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    // colors: 0x00RRGGBB; height > 0 makes a bottom-up bitmap.
    TestDib(int w, int h, int bpp, const std::vector<uint32_t>& colors = {}) : width(w), height(h < 0 ? -h : h) {
        // BITMAPINFO declares a single colour entry, so the block adds room for 256, the limit of
        // the copy loop below.
        std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = 40;
        info->bmiHeader.biWidth = w;
        info->bmiHeader.biHeight = h;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
        info->bmiHeader.biCompression = BI_RGB;
        info->bmiHeader.biClrUsed = static_cast<DWORD>(colors.size());
        for (size_t i = 0; i < colors.size() && i < 256; ++i) {
            // RGBQUAD stores blue first: 0xFF0000 becomes {0, 0, 0xFF, 0}, which is red.
            info->bmiColors[i] = RGBQUAD{BYTE(colors[i]), BYTE(colors[i] >> 8), BYTE(colors[i] >> 16), 0};
        }
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        // Rows are padded to four bytes: 5 pixels at 8 bits give (40 + 31) / 32 = 2, so 8 bytes.
        pitch = ((w * bpp + 31) / 32) * 4;
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~TestDib() {
        // The bitmap must leave the DC before it is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    TestDib(const TestDib&) = delete;
    TestDib& operator=(const TestDib&) = delete;

    std::vector<uint8_t> Indices() const {
        int w = 0, h = 0;
        std::vector<uint8_t> out;
        plat::ReadBitmapIndices(bitmap, &w, &h, &out, nullptr);
        return out;
    }
    std::vector<uint32_t> Rgb() const {
        int w = 0, h = 0;
        std::vector<uint32_t> out;
        plat::ReadBitmapRgb(bitmap, &w, &h, &out);
        return out;
    }
    // Steps by width, not pitch, because it relies on rows coming back without padding.
    uint8_t Index(int x, int y) const { return Indices()[size_t(y) * size_t(width) + size_t(x)]; }
};

// A 16-colour table: black, white, red, green, blue, then greys.
inline std::vector<uint32_t> SmallPalette() {
    std::vector<uint32_t> p = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 5; i < 16; ++i) {
        uint32_t v = uint32_t(i * 16);
        p.push_back((v << 16) | (v << 8) | v);
    }
    return p;
}
