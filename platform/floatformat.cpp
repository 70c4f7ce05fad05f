// Floating-point conversions with the phone run-time's rounding; see
// floatformat.h.
#include "platform/floatformat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

// Turns a double into text by way of a decimal digit string, so that rounding works on decimal
// digits and not on the binary value. FormatFloatDigits sets the sign aside, handles infinities
// and NaN, and has ToDecimal produce 17 digits and an exponent. Fixed and Exponent each cut those
// digits with RoundTo and read them back through DigitAt, which supplies zeros outside the stored
// range. The 'g' forms choose between the two layouts and then strip trailing zeros.
constexpr int kDigits = 17;

// A value as significant digits d0 d1 ... times 10^(exponent - index).
struct Decimal {
    std::string digits;  // empty for zero
    int exponent = 0;    // power of ten of the first digit
};

Decimal ToDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0.0) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, magnitude);
    // "d.dddddddddddddddde+XX"
    d.digits += buf[0];
    d.digits.append(buf + 2, kDigits - 1);
    // The text has one digit, a point, 16 digits and 'e', so the exponent's sign stands at index
    // 19, which is kDigits + 2.
    d.exponent = std::atoi(buf + kDigits + 2);
    return d;
}

// Keeps the first count digits, rounding half away from zero on the next one.
Decimal RoundTo(const Decimal& d, long count) {
    if (d.digits.empty() || count >= static_cast<long>(d.digits.size())) return d;
    Decimal r;
    // A negative count means that even the first digit lies below the rounding place, so the
    // result is zero.
    if (count < 0) return r;
    r.exponent = d.exponent;
    r.digits = d.digits.substr(0, static_cast<size_t>(count));
    if (d.digits[static_cast<size_t>(count)] >= '5') {
        // The carry runs leftwards through the nines. With count 0 the loop does not run and a new
        // leading 1 appears: 0.5 at precision 0 has digit '5' and exponent -1, and becomes "1"
        // with exponent 0.
        long i = count - 1;
        for (; i >= 0; --i) {
            if (r.digits[static_cast<size_t>(i)] == '9') {
                r.digits[static_cast<size_t>(i)] = '0';
            } else {
                ++r.digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {  // all nines, or nothing kept: one more leading digit
            r.digits.insert(r.digits.begin(), '1');
            r.exponent += 1;
        }
    }
    while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
    // Zero has a single form, no digits and exponent 0, which the callers test for.
    if (r.digits.empty()) r.exponent = 0;
    return r;
}

// The digit for 10^power.
char DigitAt(const Decimal& d, long power) {
    long index = d.exponent - power;
    if (d.digits.empty() || index < 0 || index >= static_cast<long>(d.digits.size())) return '0';
    return d.digits[static_cast<size_t>(index)];
}

std::string Fixed(const Decimal& value, long precision, bool alternate) {
    // The count is the digits before the point plus the precision. 118.125 has exponent 2, so
    // precision 2 keeps 5 digits. For values below 1 the count shrinks by the leading zeros.
    Decimal d = RoundTo(value, value.exponent + 1 + precision);
    std::string out;
    // Starts at the units place at least, so 0.25 gets its "0" before the point.
    for (long power = d.exponent > 0 ? d.exponent : 0; power >= 0; --power) out += DigitAt(d, power);
    if (precision > 0 || alternate) out += '.';
    for (long power = -1; power >= -precision; --power) out += DigitAt(d, power);
    return out;
}

std::string Exponent(const Decimal& value, long precision, bool alternate, char e) {
    Decimal d = RoundTo(value, precision + 1);
    std::string out;
    out += DigitAt(d, d.exponent);
    if (precision > 0 || alternate) out += '.';
    for (long i = 1; i <= precision; ++i) out += DigitAt(d, d.exponent - i);
    int exponent = d.digits.empty() ? 0 : d.exponent;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%c%03d", e, exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + buf;
}

void StripZeros(std::string& text) {
    size_t dot = text.find('.');
    // Without a point the zeros belong to the integer, so "100" must stay whole.
    if (dot == std::string::npos) return;
    size_t end = text.find_first_of("eE", dot);
    std::string tail = end == std::string::npos ? "" : text.substr(end);
    std::string head = text.substr(0, end);
    while (head.back() == '0') head.pop_back();
    if (head.back() == '.') head.pop_back();
    text = head + tail;
}

}  // namespace

std::string FormatFloatDigits(double value, char conversion, long precision, bool alternate, bool* negative) {
    *negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const bool upper = conversion == 'E' || conversion == 'G';
    // Handled before ToDecimal, which expects a finite number. A NaN never gets a minus sign,
    // whereas negative zero does.
    if (!std::isfinite(magnitude)) {
        *negative = *negative && !std::isnan(value);
        return std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    }
    if (precision < 0) precision = 6;
    const Decimal d = ToDecimal(magnitude);
    switch (conversion) {
    case 'f':
        return Fixed(d, precision, alternate);
    case 'e':
    case 'E':
        return Exponent(d, precision, alternate, conversion);
    default: {
        const long significant = precision == 0 ? 1 : precision;
        const Decimal rounded = RoundTo(d, significant);
        // The layout depends on the exponent after rounding. 999999.5 with precision 6 rounds up
        // to 1000000, whose exponent 6 reaches the limit, so it prints as "1e+006".
        const long exponent = rounded.digits.empty() ? 0 : rounded.exponent;
        std::string text = (exponent < -4 || exponent >= significant)
            ? Exponent(d, significant - 1, alternate, upper ? 'E' : 'e')
            : Fixed(d, significant - 1 - exponent, alternate);
        if (!alternate) StripZeros(text);
        return text;
    }
    }
}

}  // namespace plat
