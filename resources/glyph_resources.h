// The renderer's resources of type "RES", drawn at build time by
// tools/glyphgen: 110 the 256 x 16 glyph sheet, 101..103 the propeller blur
// frames of 32 x 32 codes. Each starts with i16 width and i16 height.
#pragma once

#include <cstddef>

inline constexpr size_t kGlyphSheetResourceSize = 4 + 256 * 16;
inline constexpr size_t kPropellerFrameResourceSize = 4 + 32 * 32;

extern const unsigned char g_GlyphSheetResource[kGlyphSheetResourceSize];
extern const unsigned char g_PropellerFrame1Resource[kPropellerFrameResourceSize];
extern const unsigned char g_PropellerFrame2Resource[kPropellerFrameResourceSize];
extern const unsigned char g_PropellerFrame3Resource[kPropellerFrameResourceSize];
