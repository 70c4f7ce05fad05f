// Wide-string routines of the phone's run-time library, on UTF-16 text.
//
// They carry the run-time's usual names as global overloads on WCHAR
// (char16_t), so they never clash with the C library's wchar_t versions.
// The formatter follows the phone's conventions: %s takes a wide string,
// %S a narrow one (converted with the ANSI code page).
#pragma once

// The C library's declarations come first, so that std::wcstol, std::vswprintf
// and the rest name only the C library's functions, never these overloads.
#include <cwchar>

#include <cstdarg>
#include <cstddef>

#include "platform/types.h"

size_t wcslen(const WCHAR* s);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
WCHAR* _wcslwr(WCHAR* s);
WCHAR* _wcsupr(WCHAR* s);

// Integer parsing as the run-time does it: leading white space, a sign, an
// optional 0x prefix for base 16 (base 0 picks 8, 10 or 16 from the prefix).
// LONG is 32-bit: out of range values are clamped to its limits.
LONG wcstol(const WCHAR* s, WCHAR** end, int base);
double wcstod(const WCHAR* s, WCHAR** end);

// Writes at most count-1 units and always terminates (when count > 0).
// Returns the number of units written, without the terminator, or -1 when
// the output was cut to fit (or count is 0).
// Conversions: %d %i %u %x %X %o %c %C %s %S %f %e %E %g %G %%, flags
// "-+ #0", width and precision (also as *), and the size prefixes h and l
// (l is 32-bit as on the phone; %hs is narrow and %ls wide, like %S and %s).
// Floating-point numbers round as the phone's run-time does: exact ties away
// from zero, at most 17 significant digits, three-digit exponents.
int vswprintf(WCHAR* buf, size_t count, const WCHAR* fmt, va_list args);
int swprintf(WCHAR* buf, size_t count, const WCHAR* fmt, ...);

namespace plat {

// Simple case mapping used by the case-insensitive routines, the file-name
// resolution and the registry: ASCII and the Latin-1 letters.
WCHAR WToLower(WCHAR c);
WCHAR WToUpper(WCHAR c);

}  // namespace plat
