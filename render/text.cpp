// Text in the glyphs of the glyph sheet.
#include "render/text.h"

#include "platform/resources.h"
#include "render/paint.h"

// Turns characters into glyph numbers and copies glyph cells from a sheet of palette bytes to the
// surface, clipped pixel by pixel. DrawText gets each number from GlyphForCharacter and hands it
// to DrawGlyph with the caller's sheet; FindGlyphSheet locates such a sheet in the program's
// resources. Both letter cases share glyphs 10 to 35.
int GlyphForCharacter(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return 10 + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 10 + (c - 'a');
    switch (c) {
    case ':':
        return 36;
    case '%':
        return 37;
    case '-':
        return 38;
    case '/':
        return 39;
    case '=':
        return 40;
    default:
        return -1;
    }
}

int CPaintSurface::DrawGlyph(int glyph, int x, int y, int foreground, int background,
                             const uint8_t* sheet)
{
    if (!sheet || glyph < 0 || glyph >= kGlyphCount)
        return kGlyphAdvance;
    // Cells lie 32 to a sheet row: glyph 37 skips one whole row of cells, then five glyph widths.
    const uint8_t* first = sheet + (glyph / 32) * (kGlyphSheetWidth * kGlyphHeight) +
                           (glyph % 32) * kGlyphWidth;
    for (int r = 0; r < kGlyphHeight; ++r) {
        // Summed in 64 bits so that a position near the int limit is clipped instead of
        // overflowing.
        const int64_t py = static_cast<int64_t>(y) + r;
        if (py < 0 || py >= height)
            continue;
        uint8_t* row = Row(static_cast<int>(py));
        const uint8_t* texels = first + r * kGlyphSheetWidth;
        for (int j = 0; j < kGlyphWidth; ++j) {
            const int64_t px = static_cast<int64_t>(x) + j;
            if (px < 0 || px >= width)
                continue;
            const int colour = texels[j] == kGlyphBackgroundTexel ? background : foreground;
            // This value doubles as the transparent colour: passed as background, it leaves the
            // frame showing around the strokes.
            if (colour == kGlyphBackgroundTexel)
                continue;
            row[px] = static_cast<uint8_t>(colour);
        }
    }
    return kGlyphAdvance;
}

void CPaintSurface::DrawText(const char* text, int x, int y, int foreground, int background,
                             const uint8_t* sheet)
{
    if (!text)
        return;
    int64_t at = x;
    for (const char* c = text; *c; ++c) {
        // Beyond the right of any surface nothing more can be drawn.
        if (at > width)
            break;
        const int glyph = GlyphForCharacter(*c);
        if (glyph >= 0)
            DrawGlyph(glyph, static_cast<int>(at), y, foreground, background, sheet);
        // Characters without a glyph, such as a space, still advance and leave a blank.
        at += kGlyphAdvance;
    }
}

const uint8_t* FindGlyphSheet()
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kGlyphSheetResource), u"RES");
    if (!found)
        return nullptr;
    const DWORD size = SizeofResource(module, found);
    const uint8_t* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    // Four header bytes, width and height as little-endian 16-bit values, precede the texels.
    if (!bytes || size < 4 + static_cast<DWORD>(kGlyphSheetSize))
        return nullptr;
    const int w = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    const int h = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
    if (w != kGlyphSheetWidth || h != kGlyphSheetHeight)
        return nullptr;
    // Points into the loaded resource, so the caller must not free it.
    return bytes + 4;
}
