// Wide-string routines on UTF-16 text; see wstr.h.
#include "platform/wstr.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace plat {

// Measures, copies, compares, searches, case-maps and parses zero-terminated UTF-16 text, one
// 16-bit unit at a time. Case-insensitive comparison and the in-place case changes rest on the two
// mapping functions here, and the writable search overloads forward to the const ones. The number
// parsers share the digit and space tests and report through end where they stopped. Text pointers
// must not be null.
WCHAR WToLower(WCHAR c) {
    if (c >= u'A' && c <= u'Z') return static_cast<WCHAR>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<WCHAR>(c + 32);
    if (c == 0x178) return 0xFF;
    return c;
}

WCHAR WToUpper(WCHAR c) {
    if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - 32);
    // 0xF7 is the division sign, which sits among the letters. 0xDF lies below this range and
    // stays unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<WCHAR>(c - 32);
    if (c == 0xFF) return 0x178;
    return c;
}

}  // namespace plat

size_t wcslen(const WCHAR* s) {
    const WCHAR* p = s;
    while (*p) ++p;
    return static_cast<size_t>(p - s);
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
    WCHAR* d = dst;
    // The terminator is copied too, so dst needs wcslen(src) + 1 units.
    while ((*d++ = *src++) != 0) {}
    return dst;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
    // Testing a alone is enough: if b ends first, the units differ and the loop stops.
    while (*a && *a == *b) { ++a; ++b; }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i] || !a[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    return _wcsnicmp(a, b, SIZE_MAX);
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int ca = plat::WToLower(a[i]);
        int cb = plat::WToLower(b[i]);
        // Lower case decides the order, so an underscore (95) sorts before every ASCII letter, Z
        // included.
        if (ca != cb || !ca) return ca - cb;
    }
    return 0;
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        // Tested before the terminator, so searching for 0 returns the end of the text.
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}

WCHAR* wcschr(WCHAR* s, WCHAR c) {
    // The cast selects the const overload; without it the function would call itself forever.
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c));
}

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (!*s) return found;
    }
}

WCHAR* wcsrchr(WCHAR* s, WCHAR c) {
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c));
}

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
    // An empty search text matches at the start.
    if (!*find) return s;
    size_t n = wcslen(find);
    for (; *s; ++s) {
        if (*s == *find && wcsncmp(s, find, n) == 0) return s;
    }
    return nullptr;
}

WCHAR* wcsstr(WCHAR* s, const WCHAR* find) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), find));
}

WCHAR* _wcslwr(WCHAR* s) {
    for (WCHAR* p = s; *p; ++p) *p = plat::WToLower(*p);
    return s;
}

WCHAR* _wcsupr(WCHAR* s) {
    for (WCHAR* p = s; *p; ++p) *p = plat::WToUpper(*p);
    return s;
}

static bool IsWideSpace(WCHAR c) {
    return c == u' ' || (c >= 9 && c <= 13);
}

static int DigitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Larger than every valid base, so it ends the digit loop in wcstol.
    return 99;
}

LONG wcstol(const WCHAR* s, WCHAR** end, int base) {
    const WCHAR* p = s;
    while (IsWideSpace(*p)) ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = (*p++ == u'-');
    // The prefix counts only if a hex digit follows: "0xg" gives 0 and stops at the x.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
        DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = (p[0] == u'0') ? 8 : 10;
    }
    if (base < 2 || base > 36) {
        if (end) *end = const_cast<WCHAR*>(s);
        return 0;
    }
    // The negative side reaches one further, so -2147483648 is not an overflow.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    bool any = false, overflow = false;
    for (int d; (d = DigitValue(*p)) < base; ++p) {
        any = true;
        // After an overflow the digits are still consumed, so end lands behind the whole number.
        // Stopping the sum there also keeps the 64-bit value in range.
        if (!overflow) {
            value = value * base + d;
            if (value > limit) overflow = true;
        }
    }
    // Without a digit end goes back to the very start, before any spaces or sign.
    if (end) *end = const_cast<WCHAR*>(any ? p : s);
    if (!any) return 0;
    if (overflow) value = limit;
    return static_cast<LONG>(negative ? -value : value);
}

double wcstod(const WCHAR* s, WCHAR** end) {
    const WCHAR* p = s;
    while (IsWideSpace(*p)) ++p;
    // Copy the plausible number characters to a narrow buffer; anything
    // outside ASCII ends the number.
    char narrow[128];
    size_t n = 0;
    bool negative = false;
    // std::from_chars rejects a leading plus, so the sign is read here and applied to the result.
    if (*p == u'+' || *p == u'-') negative = (*p++ == u'-');
    const WCHAR* digits = p;
    while (n + 1 < sizeof narrow && *p && *p < 128 &&
           (DigitValue(*p) < 36 || *p == u'.' || *p == u'+' || *p == u'-')) {
        narrow[n++] = static_cast<char>(*p++);
    }
    narrow[n] = 0;
    double value = 0.0;
    auto result = std::from_chars(narrow, narrow + n, value, std::chars_format::general);
    if (result.ptr == narrow) {
        if (end) *end = const_cast<WCHAR*>(s);
        return 0.0;
    }
    // from_chars leaves value untouched in this case, so the exponent's sign decides: 1e-400 gives
    // zero, 1e400 infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as strtod does.
        bool tiny = false;
        for (const char* q = narrow; q < result.ptr; ++q) {
            if (*q == 'e' || *q == 'E') { tiny = q[1] == '-'; break; }
        }
        value = tiny ? 0.0 : HUGE_VAL;
    }
    // Each narrow character stands for one unit, so offsets carry over: in "-2.5kg" three
    // characters after the sign put end at the k.
    if (end) *end = const_cast<WCHAR*>(digits + (result.ptr - narrow));
    return negative ? -value : value;
}
