// Fonts rendered with FreeType: the phone's faces ("Nina", "Tahoma",
// "Arial" and any other) map onto the DejaVu fonts, rendered monochrome and
// hinted so that text is crisp in 8-bit bitmaps and the same on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace plat {

struct Glyph {
    int width = 0;
    int rows = 0;
    int left = 0;      // from the pen position to the first column
    int top = 0;       // from the baseline up to the first row
    int advance = 0;   // whole pixels
    std::vector<uint8_t> bits;   // width x rows, 1 where the glyph is set
};

// One face file at one pixel size, with its glyph cache.
struct FontFace {
    ~FontFace();
    void* ftFace = nullptr;   // FT_Face, null when the font could not be opened
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;

    const Glyph& GetGlyph(uint32_t codePoint);
};

// The font file a logical font uses: "Nina" the condensed face, every other
// name the regular one; weights from 600 up the bold variants.
std::string FontFileFor(const LOGFONTW& lf);

// Decodes one code point from UTF-16 text; a lone surrogate is U+FFFD.
uint32_t NextCodePoint(const WCHAR* text, int count, int* i);

}  // namespace plat
