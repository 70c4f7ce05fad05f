// The instrument panel's bitmaps, drawn at build time by tools/panelgen as
// packed 8-bit DIBs (header, 256 colours, rows bottom-up): 132 the heading
// tape (256 x 16, one turn across its width, north at column 0 and east at
// column 64), 133 to 135 the course indicator's TO, FROM and OFF flags
// (14 x 7).
#pragma once

#include <cstddef>

inline constexpr int kCompassTapeWidth = 256;
inline constexpr int kCompassTapeHeight = 16;
inline constexpr int kCourseFlagWidth = 14;
inline constexpr int kCourseFlagHeight = 7;
inline constexpr size_t kCompassTapeBitmapSize = 40 + 256 * 4 + kCompassTapeWidth * kCompassTapeHeight;
// Rows of 14 pixels are padded to 16 bytes.
inline constexpr size_t kCourseFlagBitmapSize = 40 + 256 * 4 + 16 * kCourseFlagHeight;

extern const unsigned char g_CompassTapeBitmap[kCompassTapeBitmapSize];
extern const unsigned char g_FlagToBitmap[kCourseFlagBitmapSize];
extern const unsigned char g_FlagFromBitmap[kCourseFlagBitmapSize];
extern const unsigned char g_FlagOffBitmap[kCourseFlagBitmapSize];
