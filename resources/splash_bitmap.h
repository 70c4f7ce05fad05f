// The start picture, bitmap 130: a packed 176x220 8-bit DIB (header, 256
// colours, rows bottom-up), drawn at build time by tools/splashgen.
#pragma once

#include <cstddef>

inline constexpr int kSplashWidth = 176;
inline constexpr int kSplashHeight = 220;
inline constexpr size_t kSplashBitmapSize = 40 + 256 * 4 + kSplashWidth * kSplashHeight;

extern const unsigned char g_SplashBitmap[kSplashBitmapSize];
