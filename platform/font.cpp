// FreeType faces and glyphs for the GDI's fonts.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

#include "platform/gdi_internal.h"

#ifndef TARVEX_FONT_DIR
// Chooses a font file for a LOGFONTW, opens it at the right pixel size and renders its glyphs as
// black-and-white bitmaps. ResolveFontFace is the way in: it keeps one shared FontFace per file
// and height, and works out the em size, ascent and descent when a pair is first seen. GetGlyph
// then renders each character once and keeps it in the face. NextCodePoint turns UTF-16 text into
// the code points that GetGlyph takes. When no face can be opened, estimated metrics stand in, so
// layout still works.
#define TARVEX_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace plat {
namespace {

FT_Library Library() {
    // Set up once, on first use; a failure is remembered as null, and OpenFace then returns null
    // too.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// Folds ASCII letters only. A shorter face name fails at its terminator, and the final test
// rejects a longer one.
bool FaceIs(const LOGFONTW& lf, const char* name) {
    int i = 0;
    for (; name[i]; ++i) {
        WCHAR c = lf.lfFaceName[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
        char n = name[i];
        if (n >= 'A' && n <= 'Z') n = static_cast<char>(n - 'A' + 'a');
        if (c != static_cast<WCHAR>(n)) return false;
    }
    return lf.lfFaceName[i] == 0;
}

FT_Face OpenFace(const std::string& file) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
        face = nullptr;
        // A missing file falls back to the plain face.
        const std::string plain = std::string(TARVEX_FONT_DIR) + "/DejaVuSans.ttf";
        // If the plain face was itself the file that failed, it is not tried again.
        if (file != plain && FT_New_Face(lib, plain.c_str(), 0, &face) != 0) face = nullptr;
    }
    return face;
}

}  // namespace

FontFace::~FontFace() {
    if (ftFace) FT_Done_Face(static_cast<FT_Face>(ftFace));
}

std::string FontFileFor(const LOGFONTW& lf) {
    // Weights from 600 up take the bold file. Besides the weight, only the face name matters here.
    const bool bold = lf.lfWeight >= 600;
    const bool condensed = FaceIs(lf, "Nina");
    std::string name = condensed ? "DejaVuSansCondensed" : "DejaVuSans";
    if (bold) name += "-Bold";
    return std::string(TARVEX_FONT_DIR) + "/" + name + ".ttf";
}

// *i must be below count on entry and moves by one or two units. The pair D83D DE00 gives 0x1F600.
// An unpaired surrogate gives 0xFFFD and uses up one unit, so the unit after it is decoded by
// itself.
uint32_t NextCodePoint(const WCHAR* text, int count, int* i) {
    const uint32_t u = text[*i];
    ++*i;
    if (u >= 0xD800 && u < 0xDC00) {
        if (*i < count && text[*i] >= 0xDC00 && text[*i] < 0xE000) {
            const uint32_t lo = text[*i];
            ++*i;
            return 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        }
        return 0xFFFD;
    }
    if (u >= 0xDC00 && u < 0xE000) return 0xFFFD;
    return u;
}

const Glyph& FontFace::GetGlyph(uint32_t codePoint) {
    auto it = glyphs.find(codePoint);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    FT_Face face = static_cast<FT_Face>(ftFace);
    if (face) {
        // A character the font lacks gets index 0, the font's missing-glyph shape.
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.left = face->glyph->bitmap_left;
            g.top = face->glyph->bitmap_top;
            // FreeType measures advances in 1/64 pixel; adding 32 rounds to the nearest, so 480
            // (7.5 pixels) becomes 8.
            g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
            g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
                for (int x = 0; x < g.width; ++x) {
                    // Eight pixels share a byte, leftmost in the highest bit: x = 10 is in byte 1,
                    // shifted down by 5. The result holds one byte per pixel.
                    g.bits[size_t(y) * size_t(g.width) + size_t(x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                }
            }
        }
    } else {
        g.advance = std::max(1, pixelSize / 2);
    }
    return glyphs.emplace(codePoint, std::move(g)).first->second;
}

std::shared_ptr<FontFace> ResolveFontFace(const LOGFONTW& lf) {
    // Faces are shared by every font of the same file and size.
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> cache;
    const std::string file = FontFileFor(lf);
    // Height: negative is the character (em) height, positive the cell height
    // (ascent + descent), 0 the default cell of 12 pixels.
    const LONG height = lf.lfHeight == 0 ? 12 : lf.lfHeight;
    const int64_t cell = height > 0 ? height : 0;
    const int64_t requested = height < 0 ? -int64_t(height) : int64_t(height);
    // The sign keeps the two meanings of height apart in the cache: 12 is a cell height, -12 an em
    // height. The cap of 1000 bounds the glyph size.
    const int key = static_cast<int>(std::min<int64_t>(requested, 1000)) * (height > 0 ? 1 : -1);
    auto it = cache.find({file, key});
    if (it != cache.end()) return it->second;

    auto f = std::make_shared<FontFace>();
    FT_Face face = OpenFace(file);
    f->ftFace = face;
    int em = static_cast<int>(std::min<int64_t>(requested, 1000));
    if (face && cell > 0 && face->ascender - face->descender > 0) {
        const int64_t units = int64_t(face->ascender) - int64_t(face->descender);
        // Scales the cell height to an em size, rounded to nearest. With ascender 1900, descender
        // -500 and 2048 units per em, a cell of 12 gives 10.24, so 10.
        em = static_cast<int>((int64_t(key) * face->units_per_EM + units / 2) / units);
    }
    em = std::max(em, 1);
    f->pixelSize = em;
    if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) == 0) {
        if (cell > 0) {
            const int64_t units = int64_t(face->ascender) - int64_t(face->descender);
            f->ascent = units > 0 ? static_cast<int>((key * int64_t(face->ascender) + units / 2) / units) : key;
            // Taken as the remainder, so ascent and descent add up to exactly the requested cell
            // despite rounding.
            f->descent = key - f->ascent;
        } else {
            // These metrics are in 1/64 pixel and are rounded up so that no part of a row is lost;
            // the descender is negative, hence the sign change.
            f->ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
            f->descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        }
    } else {
        // Without a usable face, about four fifths of the em lie above the baseline: 12 splits
        // into 10 and 2.
        f->ascent = (em * 4 + 2) / 5;
        f->descent = em - f->ascent;
    }
    // An entry whose face failed to open is stored as well, so the files are not tried again for
    // that key.
    cache[{file, key}] = f;
    return f;
}

}  // namespace plat
