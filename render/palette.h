// The 256-entry palette of the paint surface, the colour codes that models
// and textures carry, and the tables that turn a code plus a light intensity
// into a palette index.
//
// Palette layout: 0 and 2..9 system colours, 1 black; 10..218 eleven shade
// levels L = 0..10 of the 19 base colours (index 10 + 19 L + b); 219..237 a
// twelfth row at 0.862; 238..245 base colours 0..7 exactly; 247 the special
// colour; 250..253 a pale ramp; 246, 248, 249, 254, 255 system colours.
//
// Colour codes of a part: 0..209 shaded (19 darkens by one level), 247 never
// drawn, 248 black, 210..255 the level-0 row (code - 199), 256 and above a
// direct palette index (code - 256).
#pragma once

#include <cstdint>

#include "platform/gdi.h"

enum {
    kPaletteSize = 256,
    kBaseColours = 19,
    kShadeLevels = 11,
    kShadeTableSize = 640, // index 0..639, centre 320
    kShadeTableCentre = 320,
    kShadeClampSize = 512,
    kMaxIntensity = 319, // a lit face's intensity lies in -319..319
    kColourNeverDrawn = 247,
    kColourBlack = 248,
};

// The colours of the palette in use; the DIB colour table is copied from it.
extern PALETTEENTRY g_PaletteEntries[kPaletteSize];
// Per intensity + 320 the shade-row base 10 + 19 L of a lit face.
extern int32_t g_ShadeTable[kShadeTableSize];
// A shade-row base plus a colour code (masked to 0..255) to a palette index
// that never leaves the eleven shade levels.
extern int32_t g_ShadeClamp[kShadeClampSize];
// Inputs of the next palette build.
extern double g_PaletteBrightness; // 1.0
extern int32_t g_PaletteContrast;  // 32
extern double g_LightLevel;        // 1.0
// The light level of the palette in use.
extern double g_PaletteLightLevel;
// The GDI palette made from g_PaletteEntries (the previous one is deleted
// first).
extern HPALETTE g_hPalette;
// The light direction in view space (length about 127).
extern int32_t g_LightVector[3];

// Builds the palette (BuildPalette) and makes it the GDI palette g_hPalette;
// g_PaletteLightLevel := lightLevel.
void CreateSurfacePalette(float brightness, int contrast, double lightLevel);
// Fills g_PaletteEntries, g_ShadeTable and g_ShadeClamp and returns a new
// logical palette of 256 entries (the caller frees it).
LOGPALETTE* BuildPalette(int contrast, double brightness, double lightLevel);
// Moves every entry toward its grey by factor (1.0 keeps it, 0.0 is grey),
// in the palette and in g_PaletteEntries.
void AdjustPaletteSaturation(LOGPALETTE* palette, double factor);
// Fills g_ShadeTable with levels limited to minimumLevel..10.
void BuildDepthShadeTable(int scale, int minimumLevel);
void SetPaletteBrightness(float brightness);

// A lit face's intensity limited to the table's -319..319.
inline int ClampIntensity(int intensity)
{
    return intensity < -kMaxIntensity ? -kMaxIntensity
                                      : (intensity > kMaxIntensity ? kMaxIntensity : intensity);
}

// The shade-row base of an intensity (limited to -319..319 first, since a
// file normal may have any length).
inline int ShadeForIntensity(int intensity)
{
    return g_ShadeTable[kShadeTableCentre + ClampIntensity(intensity)];
}

// The palette index of a shaded texel or colour code 0..255 on a shade row.
inline int ShadeIndex(int shadeBase, int code)
{
    return g_ShadeClamp[(shadeBase + code) & 255] & 255;
}

// The palette index that a part of colour code `code` is filled with, lit by
// `intensity` (unless unlit). Code 247 is never drawn: callers skip it.
// Defined here: the mesh drawer asks it once per part.
inline int ColourCodeToIndex(int code, int intensity, int unlit)
{
    if (code < 210)
        return unlit ? (code + 10) & 255 : ShadeIndex(ShadeForIntensity(intensity), code);
    if (code == kColourBlack)
        return 1;
    if (code < 256)
        return code - 199;
    return (code - 256) & 255;
}
