// The run-time's wide formatter with the phone's conventions; see wstr.h.
//
// Integers are converted by the C library's narrow formatter from a
// directive rebuilt here (flags, width, precision and the conversion), then
// widened; floating-point numbers follow the run-time's own rounding
// (floatformat.h); strings and characters are padded here. Output that does
// not fit is cut at count-1 units, terminated, and reported by returning -1.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "platform/floatformat.h"
#include "platform/wstr.h"

namespace {

// Formats printf-style directives into a WCHAR buffer of fixed size. vswprintf walks the format
// once: plain units go straight to Output, while a directive is parsed into a Field and its value
// goes to PutNumber, PutFloat or PutText, all writing to the same Output. Output remembers that
// something did not fit, and the loops ask it so they can stop early. Arguments must be fetched in
// the order width, precision, value, and Finish must come last because it writes the terminator.
class Output {
public:
    Output(WCHAR* buf, size_t count) : buf_(buf), count_(count) {}

    void Put(WCHAR c) {
        // One unit is held back for the terminator: a count of 4 takes three units and the fourth
        // sets cut_, which is never cleared.
        if (count_ > 0 && pos_ + 1 < count_) {
            buf_[pos_++] = c;
        } else {
            cut_ = true;
        }
    }
    void Repeat(WCHAR c, long n) {
        // Stopping at the cut keeps a huge width from looping on; a count of zero or less writes
        // nothing.
        for (long i = 0; i < n && !cut_; ++i) Put(c);
    }
    int Finish() {
        // With no room even for a terminator the buffer is not touched, and even an empty result
        // reports -1.
        if (count_ == 0) return -1;
        buf_[pos_] = 0;
        return cut_ ? -1 : static_cast<int>(pos_);
    }
    bool Cut() const { return cut_; }

private:
    WCHAR* buf_;
    size_t count_;
    // Stays below count_ whenever count_ is not zero, so the terminator always has a place.
    size_t pos_ = 0;
    bool cut_ = false;
};

struct Field {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    long width = 0;
    // -1 means no precision was given, which differs from 0: "%.0s" prints nothing.
    long precision = -1;
    char size = 0;  // 'h', 'l' or 0
};

// A string of units, padded to the width; the precision limits its length.
template <typename Unit, typename Convert>
void PutText(Output& out, const Field& field, const Unit* text, Convert convert) {
    long length = 0;
    while (text[length] && (field.precision < 0 || length < field.precision)) ++length;
    // For "%5.2s" and "abc" the length is 2 and the padding 3, giving three spaces and "ab".
    long pad = field.width > length ? field.width - length : 0;
    // The zero flag applies to text as well, so "%05s" with "abc" gives "00abc".
    if (!field.left) out.Repeat(field.zero ? u'0' : u' ', pad);
    for (long i = 0; i < length && !out.Cut(); ++i) out.Put(convert(text[i]));
    if (field.left) out.Repeat(u' ', pad);
}

WCHAR SameUnit(WCHAR c) { return c; }
// The cast keeps bytes from 0x80 up from turning negative where char is signed.
WCHAR FromAnsi(char c) { return plat::AnsiToWide(static_cast<unsigned char>(c)); }

// Builds "%<flags><width>.<precision><conversion>" for the narrow formatter.
std::string NarrowDirective(const Field& field, char conversion) {
    // The size letter is left out because the caller has already narrowed the value and passes a
    // plain int or unsigned.
    std::string s = "%";
    if (field.left) s += '-';
    if (field.plus) s += '+';
    if (field.space) s += ' ';
    if (field.alt) s += '#';
    if (field.zero) s += '0';
    if (field.width > 0) s += std::to_string(field.width);
    // A precision of zero must be written out, since leaving it off would bring back the default.
    if (field.precision >= 0) s += '.' + std::to_string(field.precision);
    s += conversion;
    return s;
}

template <typename T>
void PutNumber(Output& out, const Field& field, char conversion, T value) {
    // T must match the conversion, int for 'd' and unsigned for the others, because the value goes
    // through a variadic call.
    std::string format = NarrowDirective(field, conversion);
    char small[128];
    // snprintf returns the full length even when the buffer is too small, so "%200d" reports 200
    // and is run again with 201 bytes.
    int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        for (int i = 0; i < n && !out.Cut(); ++i) out.Put(static_cast<unsigned char>(small[i]));
        return;
    }
    std::string large(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(large.data(), large.size(), format.c_str(), value);
    for (int i = 0; i < n && !out.Cut(); ++i) out.Put(static_cast<unsigned char>(large[i]));
}

// A floating-point number with the run-time's rounding, signed and padded.
void PutFloat(Output& out, const Field& field, char conversion, double value) {
    bool negative = false;
    std::string digits = plat::FormatFloatDigits(value, conversion, field.precision, field.alt, &negative);
    // The sign is kept apart from the digits so that zeros can go between them. With digits
    // "1.50", a minus sign and "%07.2f", the length is 5 and the padding 2, giving "-001.50".
    std::string sign = negative ? "-" : field.plus ? "+" : field.space ? " " : "";
    const bool finite = std::isfinite(value);
    long length = static_cast<long>(sign.size() + digits.size());
    long pad = field.width > length ? field.width - length : 0;
    // Infinities and NaN are padded with spaces even under the zero flag.
    if (!field.left && !(field.zero && finite)) out.Repeat(u' ', pad);
    for (char c : sign) out.Put(static_cast<WCHAR>(c));
    if (!field.left && field.zero && finite) out.Repeat(u'0', pad);
    for (size_t i = 0; i < digits.size() && !out.Cut(); ++i) out.Put(static_cast<WCHAR>(digits[i]));
    if (field.left) out.Repeat(u' ', pad);
}

// Reads a width or precision: digits, or '*' from the arguments.
long ReadCount(const WCHAR*& p, va_list& args) {
    if (*p == u'*') {
        ++p;
        long n = va_arg(args, int);
        // Keep absurd counts from the arguments within reach.
        if (n > 100000) n = 100000;
        if (n < -100000) n = -100000;
        return n;
    }
    long n = 0;
    while (*p >= u'0' && *p <= u'9') {
        // Further digits are read but no longer counted, so the number cannot overflow: "12345678"
        // gives 123456. No digits at all give 0.
        if (n < 100000) n = n * 10 + (*p - u'0');
        ++p;
    }
    return n;
}

}  // namespace

int vswprintf(WCHAR* buf, size_t count, const WCHAR* fmt, va_list argsIn) {
    Output out(buf, count);
    va_list args;
    // The copy is a local va_list that ReadCount can take by reference, so an argument read for
    // '*' is also used up here.
    va_copy(args, argsIn);
    for (const WCHAR* p = fmt; *p && !out.Cut();) {
        if (*p != u'%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        Field field;
        // Flags may come in any order and repeat. A leading zero is taken here, so "%05d" has the
        // zero flag and width 5.
        for (;; ++p) {
            if (*p == u'-') field.left = true;
            else if (*p == u'+') field.plus = true;
            else if (*p == u' ') field.space = true;
            else if (*p == u'#') field.alt = true;
            else if (*p == u'0') field.zero = true;
            else break;
        }
        field.width = ReadCount(p, args);
        // A negative width from '*' means left alignment in its absolute width.
        if (field.width < 0) {
            field.left = true;
            field.width = -field.width;
        }
        if (*p == u'.') {
            ++p;
            field.precision = ReadCount(p, args);
            if (field.precision < 0) field.precision = -1;
        }
        if (*p == u'h' || *p == u'l') field.size = static_cast<char>(*p++);
        // This has to follow the width, since a negative '*' may only just have set left.
        if (field.left) field.zero = false;
        const WCHAR conversion = *p;
        // A format that ends inside a directive stops here, keeping the output so far.
        if (!conversion) break;
        ++p;
        switch (conversion) {
        case u'd':
        case u'i': {
            int v = va_arg(args, int);
            // Short arguments arrive promoted to int; the cast restores their range, so 65535
            // under "%hd" prints -1.
            if (field.size == 'h') v = static_cast<short>(v);
            PutNumber(out, field, 'd', v);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            unsigned v = va_arg(args, unsigned);
            if (field.size == 'h') v = static_cast<unsigned short>(v);
            PutNumber(out, field, static_cast<char>(conversion), v);
            break;
        }
        case u'f':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            PutFloat(out, field, static_cast<char>(conversion), va_arg(args, double));
            break;
        case u'c':
        case u'C': {
            int v = va_arg(args, int);
            // The default differs by case: 'c' is wide unless marked 'h', and 'C' is narrow unless
            // marked 'l'. Strings follow the same rule.
            bool narrow = conversion == u'C' ? field.size != 'l' : field.size == 'h';
            WCHAR unit[2] = {narrow ? FromAnsi(static_cast<char>(v)) : static_cast<WCHAR>(v), 0};
            Field one = field;
            // A precision would otherwise shorten the one-unit string, and "%.0c" would print
            // nothing.
            one.precision = -1;
            if (unit[0] == 0) {
                // A zero character is still one unit of output.
                long pad = field.width > 1 ? field.width - 1 : 0;
                if (!field.left) out.Repeat(u' ', pad);
                // PutText would take this zero for the end of its string, so it is put directly
                // and counts towards the returned length.
                out.Put(0);
                if (field.left) out.Repeat(u' ', pad);
            } else {
                PutText(out, one, unit, SameUnit);
            }
            break;
        }
        case u's':
        case u'S': {
            bool narrow = conversion == u'S' ? field.size != 'l' : field.size == 'h';
            if (narrow) {
                const char* s = va_arg(args, const char*);
                // A null string prints as "(null)", still subject to width and precision.
                PutText(out, field, s ? s : "(null)", FromAnsi);
            } else {
                const WCHAR* s = va_arg(args, const WCHAR*);
                PutText(out, field, s ? s : u"(null)", SameUnit);
            }
            break;
        }
        default:
            // "%%" and unknown conversions give the character itself.
            out.Put(conversion);
            break;
        }
    }
    va_end(args);
    return out.Finish();
}

int swprintf(WCHAR* buf, size_t count, const WCHAR* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The result is the number of units without the terminator, or -1 when the output was cut.
    int n = vswprintf(buf, count, fmt, args);
    va_end(args);
    return n;
}
