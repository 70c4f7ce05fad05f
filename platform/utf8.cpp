// UTF-8 and UTF-16; see utf8.h.
#include "platform/utf8.h"

namespace plat {

namespace {

// Converts text in both directions, using the units 0xDC80 to 0xDCFF to carry bytes that do not
// decode. Both Utf16ToUtf8 overloads go through Convert, which joins surrogate pairs and passes
// code points to AppendUtf8 for encoding in one to four bytes. Utf8ToUtf16 is the inverse and
// checks a whole sequence before it writes anything. The escape range must stay the same on both
// sides, or raw bytes would not come back.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Convert(const WCHAR* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half is consumed with the high one; otherwise a low half within the escape
            // range would also come out as a raw byte.
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += static_cast<char>(u - 0xDC00);  // an escaped raw byte
        } else if (u >= 0xD800 && u < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

// Null gives an empty string, and the text ends at its first zero unit. The other overload goes by
// size and keeps embedded zeros.
std::string Utf16ToUtf8(const WCHAR* text) {
    if (!text) return std::string();
    size_t n = 0;
    while (text[n]) ++n;
    return Convert(text, n);
}

std::string Utf16ToUtf8(const std::u16string& text) {
    return Convert(text.data(), text.size());
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        uint32_t cp = 0;
        size_t extra = 0;
        uint32_t min = 0;
        if (b < 0x80) {
            out += static_cast<WCHAR>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F; extra = 1; min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F; extra = 2; min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07; extra = 3; min = 0x10000;
        } else {
            // A stray continuation byte or a lead byte of 0xF8 and above cannot start a sequence;
            // any value above 3 marks it as bad.
            extra = 99;
        }
        bool ok = extra < 4;
        if (ok) {
            for (size_t k = 1; k <= extra; ++k) {
                if (i + k >= n || (s[i + k] & 0xC0) != 0x80) { ok = false; break; }
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Encoded surrogates
        // are refused too, so they cannot be confused with escapes.
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
        if (!ok) {
            // Only the first byte is escaped, and decoding resumes at the next: E2 41 gives 0xDCE2
            // and then 'A'. ASCII never gets here, so the unit is at least 0xDC80.
            out += static_cast<WCHAR>(0xDC00 + b);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // For 0x1F600 this leaves 0xF600, whose upper and lower ten bits give 0xD83D and
            // 0xDE00.
            cp -= 0x10000;
            out += static_cast<WCHAR>(0xD800 + (cp >> 10));
            out += static_cast<WCHAR>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<WCHAR>(cp);
        }
        i += extra + 1;
    }
    return out;
}

}  // namespace plat
