// The ANSI code page Windows-1252; see codepage.h.
#include "platform/codepage.h"

namespace {

// 0x80-0x9F of Windows-1252. The unassigned bytes keep their own value.
const WCHAR kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Both names select the same table, so the converters need no further case for the code page.
bool KnownCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_1252;
}

}  // namespace

namespace plat {

WCHAR AnsiToWide(unsigned char byte) {
    // The table covers just these 32 bytes; the others widen unchanged. The parameter is unsigned,
    // so callers cast a plain char first.
    if (byte >= 0x80 && byte < 0xA0) return kHighBlock[byte - 0x80];
    return byte;
}

int WideToAnsi(WCHAR unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    // Searches the table backwards: 0x20AC is entry 0 and gives 0x80. The int result keeps -1
    // apart from byte 0xFF.
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == unit) return 0x80 + i;
    }
    return -1;
}

}  // namespace plat

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcLength,
                        LPWSTR dst, int dstLength) {
    if (!KnownCodePage(codePage) || !src || dstLength < 0) return 0;
    int n = srcLength;
    // A length of 0 or more is taken as given: zeros inside are converted and no terminator is
    // added.
    if (n < 0) {
        n = 0;
        while (src[n]) ++n;
        ++n;  // the terminator
    }
    // Comes before the test of dst, so a size query may pass null.
    if (dstLength == 0) return n;
    if (!dst || dstLength < n) return 0;
    for (int i = 0; i < n; ++i) dst[i] = plat::AnsiToWide(static_cast<unsigned char>(src[i]));
    return n;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLength,
                        LPSTR dst, int dstLength, LPCSTR defaultChar, BOOL* usedDefault) {
    // Cleared before the checks, so it is also set on the paths that return 0.
    if (usedDefault) *usedDefault = FALSE;
    if (!KnownCodePage(codePage) || !src || dstLength < 0) return 0;
    int n = srcLength;
    if (n < 0) {
        n = 0;
        while (src[n]) ++n;
        ++n;
    }
    if (dstLength == 0) return n;
    // Tested before the loop, so a short buffer is left untouched instead of partly filled.
    if (!dst || dstLength < n) return 0;
    // Just the first char of defaultChar counts.
    const char fallback = defaultChar ? *defaultChar : '?';
    for (int i = 0; i < n; ++i) {
        int byte = plat::WideToAnsi(src[i]);
        if (byte < 0) {
            byte = static_cast<unsigned char>(fallback);
            if (usedDefault) *usedDefault = TRUE;
        }
        dst[i] = static_cast<char>(byte);
    }
    return n;
}
