// Conversion between 8-bit text and UTF-16 with the phone's ANSI code page,
// Windows-1252. Bytes 0x00-0x7F and 0xA0-0xFF are their own code points; the
// 0x80-0x9F block holds the typographic characters of 1252, and its five
// unassigned bytes (0x81 0x8D 0x8F 0x90 0x9D) map to the same code point, so
// every byte survives a round trip.
#pragma once

#include "platform/types.h"

#define CP_ACP 0
#define CP_1252 1252

// Source length -1 converts through the terminator (which is counted).
// A destination size of 0 returns the units needed. Returns 0 when the
// destination is too small or the code page is unknown.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength,
                        LPWSTR dst, int dstLength);
// Characters without a byte in 1252 become the default character ('?' when
// none is given), and *usedDefault is set.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength,
                        LPSTR dst, int dstLength, LPCSTR defaultChar, BOOL* usedDefault);

namespace plat {

// One byte of 1252 as a UTF-16 unit, and back (-1 when the unit has no byte).
WCHAR AnsiToWide(unsigned char byte);
int WideToAnsi(WCHAR unit);

}  // namespace plat
