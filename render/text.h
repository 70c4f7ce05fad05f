// Text of the 3D picture: 7 x 8 glyphs from a 256 x 16 glyph sheet, drawn by
// CPaintSurface::DrawText and CPaintSurface::DrawGlyph (render/paint.h).
//
// The sheet holds two bands of 8 rows with 32 glyphs of 7 columns each;
// glyph g starts at offset (g / 32) x 2048 + (g mod 32) x 7. Glyph row r is
// drawn on surface row y + r, higher on the screen, so each band is stored
// bottom row first. A texel 247 selects the background colour, any other the
// foreground.
#pragma once

#include <cstdint>

enum {
    kGlyphSheetWidth = 256,
    kGlyphSheetHeight = 16,
    kGlyphSheetSize = kGlyphSheetWidth * kGlyphSheetHeight,
    kGlyphWidth = 7,
    kGlyphHeight = 8,
    kGlyphAdvance = 7,
    kGlyphCount = 64,
    kGlyphBackgroundTexel = 247,
    // The resource of type "RES" holding the sheet after a 4-byte header
    // (i16 width, i16 height).
    kGlyphSheetResource = 110,
};

// The glyph of a character: '0'..'9' 0..9, letters 10..35 in either case,
// ':' 36, '%' 37, '-' 38, '/' 39, '=' 40; -1 for a space and everything else
// (they advance without drawing).
int GlyphForCharacter(char c);

// The sheet's texels from resource "RES" 110, checked against its header;
// null when the resource is missing or not a 256 x 16 sheet.
const uint8_t* FindGlyphSheet();
