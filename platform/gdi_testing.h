// What tests use to read GDI pixels back: the bitmap selected into a memory
// DC, and any bitmap's pixels or palette indices.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace plat {

HBITMAP GetDcBitmap(HDC hdc);
// An 8-bit bitmap's indices (top row first) and its colour table padded to
// 256 entries (0x00RRGGBB).
bool ReadBitmapIndices(HBITMAP bitmap, int* width, int* height, std::vector<uint8_t>* indices,
                       std::vector<uint32_t>* palette);
// Any bitmap as 0x00RRGGBB pixels, top row first.
bool ReadBitmapRgb(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels);
// BitBlt and StretchBlt copy whole rows where they can (the default); off,
// every copy goes pixel by pixel, the reference the row copies are held to.
void UseRowCopies(bool on);
// Number of live (not deleted) objects of the table, for leak checks.
int LiveObjectCount();

}  // namespace plat
