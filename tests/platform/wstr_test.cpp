// Wide-string routines, the formatter, the 1252 code page and the generator.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

// Formats into 256 units, so a result longer than 255 fails the check on n. That check does not
// end the test: the string is still built from buf, which relies on the formatter terminating what
// it cut.
std::u16string Format(const WCHAR* fmt, ...) {
    WCHAR buf[256];
    va_list args;
    va_start(args, fmt);
    int n = vswprintf(buf, 256, fmt, args);
    va_end(args);
    EXPECT_GE(n, 0);
    return std::u16string(buf);
}

struct IntCase { const WCHAR* fmt; int value; const WCHAR* expected; };

TEST(Formatter, IntegerConversions) {
    // Every value passes through the variable arguments as an int, and the conversion decides how
    // it is read: %u shows -1 as 4294967295, and %hd keeps the low 16 bits of 65537 (65536 + 1),
    // which leaves 1.
    const IntCase cases[] = {
        {u"%d", 42, u"42"},          {u"%d", -42, u"-42"},
        {u"%5d", 42, u"   42"},      {u"%-5d|", 42, u"42   |"},
        {u"%05d", -42, u"-0042"},    {u"%+d", 42, u"+42"},
        {u"% d", 42, u" 42"},        {u"%.4d", 7, u"0007"},
        {u"%i", 12, u"12"},          {u"%u", -1, u"4294967295"},
        {u"%x", 255, u"ff"},         {u"%X", 255, u"FF"},
        {u"%#x", 255, u"0xff"},      {u"%04X", 10, u"000A"},
        {u"%ld", -5, u"-5"},         {u"%lu", 7, u"7"},
        {u"%04d", 2005, u"2005"},    {u"%02d", 7, u"07"},
        {u"%c", u'A', u"A"},         {u"%3c|", u'z', u"  z|"},
        {u"%c", 0xE9, u"\u00e9"},    {u"%hd", 65537, u"1"},
    };
    for (const IntCase& c : cases) {
        // The format is narrowed unit by unit for the failure message, which works because the
        // formats are plain ASCII.
        EXPECT_EQ(Format(c.fmt, c.value), std::u16string(c.expected)) << "format " << std::string(c.fmt, c.fmt + wcslen(c.fmt));
    }
}

struct FloatCase { const WCHAR* fmt; double value; const WCHAR* expected; };

TEST(Formatter, FloatConversions) {
    // A tie counts only when the double holds it exactly: 118.125 does and goes up to 118.13,
    // while 1.005 is stored slightly below its decimal text and gives 1.00. For %g the exponent
    // after rounding to six significant digits picks the style: 100000 has exponent 5 and stays
    // fixed, 1000000 has 6 and becomes 1e+006, and 9.9999996 rounds up to 10.
    const FloatCase cases[] = {
        {u"%f", 1.5, u"1.500000"},      {u"%.2f", 121.45, u"121.45"},
        {u"%.0f", 359.6, u"360"},
        {u"%8.3f", -3.14159, u"  -3.142"}, {u"%-8.1f|", 2.25, u"2.3     |"},
        {u"%+.1f", 3.0, u"+3.0"},       {u"%08.2f", -1.5, u"-0001.50"},
        {u"%02.0f", 7.0, u"07"},        {u"%.1fnm", 12.34, u"12.3nm"},
        {u"%f", 0.0, u"0.000000"},      {u"%.0f", 0.4, u"0"},
        {u"%#.0f", 3.0, u"3."},         {u"%.2f", 0.004, u"0.00"},
        {u"%.1f", 0.96, u"1.0"},        {u"%.2f", 999.999, u"1000.00"},
        {u"%5.1f|", -0.04, u" -0.0|"},  {u"%.3f", 1e-10, u"0.000"},
        // Exact ties round away from zero, as the phone's run-time does.
        {u"%.2f", 118.125, u"118.13"},  {u"%.0f", 2.5, u"3"},
        {u"%.0f", 0.5, u"1"},           {u"%.0f", -2.5, u"-3"},
        {u"%.1f", 0.25, u"0.3"},        {u"%.2f", 1.005, u"1.00"},
        {u"%02.0f", 10.5, u"11"},       {u"%.2f", 118.375, u"118.38"},
        // Digits beyond the 17th are zeros.
        {u"%.20f", 0.1, u"0.10000000000000001000"},
        {u"%.0f", 1e20, u"100000000000000000000"},
        // Exponents have three digits.
        {u"%e", 12345.678, u"1.234568e+004"}, {u"%.2E", 0.000123, u"1.23E-004"},
        {u"%e", 0.0, u"0.000000e+000"},       {u"%.0e", 9.6, u"1e+001"},
        {u"%#.0e", 2.0, u"2.e+000"},          {u"%12.3e|", -1.5, u" -1.500e+000|"},
        {u"%g", 0.0001, u"0.0001"},     {u"%g", 1e20, u"1e+020"},
        {u"%g", 100000.0, u"100000"},   {u"%g", 1000000.0, u"1e+006"},
        {u"%g", 0.00001234, u"1.234e-005"}, {u"%g", 0.0, u"0"},
        {u"%g", 2.5, u"2.5"},           {u"%.3g", 2.0005, u"2"},
        {u"%#g", 2.0, u"2.00000"},      {u"%G", 1e-10, u"1E-010"},
        {u"%g", 9.9999996, u"10"},      {u"%010.2f", 3.14159, u"0000003.14"},
        {u"%+g", 1.0, u"+1"},           {u"% .1f", 1.0, u" 1.0"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(Format(c.fmt, c.value), std::u16string(c.expected)) << "format " << std::string(c.fmt, c.fmt + wcslen(c.fmt));
    }
}

TEST(Formatter, WideAndNarrowStrings) {
    EXPECT_EQ(Format(u"File %s not found", u"\\a\\b.ob3"), u"File \\a\\b.ob3 not found");
    // %S takes a string of the other width, here narrow, and its bytes go through code page 1252:
    // 0xE9 becomes U+00E9 and 0x80 the euro sign U+20AC.
    EXPECT_EQ(Format(u"[%S]", "ab\xe9\x80"), u"[ab\u00e9\u20ac]");
    EXPECT_EQ(Format(u"%6s|%-4s|", u"ab", u"cd"), u"    ab|cd  |");
    EXPECT_EQ(Format(u"%.2s", u"abcdef"), u"ab");
    // The stars take the width and then the precision from the arguments: the text is cut to three
    // units, then padded to five.
    EXPECT_EQ(Format(u"%*.*s|", 5, 3, u"abcdef"), u"  abc|");
    EXPECT_EQ(Format(u"%-*d|", 4, 9), u"9   |");
    // A negative width argument means left-justified in its absolute value, so this matches the
    // explicit minus flag above.
    EXPECT_EQ(Format(u"%*d|", -4, 9), u"9   |");
    EXPECT_EQ(Format(u"%hs and %ls", "narrow", u"wide"), u"narrow and wide");
    EXPECT_EQ(Format(u"100%%"), u"100%");
    EXPECT_EQ(Format(u"%s\\%s", u"SND", u"MUTE"), u"SND\\MUTE");
    EXPECT_EQ(Format(u"%s, Ready for Takeoff Runway %d%c,%s", u"N123", 27, u'L', u"Tower"),
              u"N123, Ready for Takeoff Runway 27L,Tower");
}

TEST(Formatter, CutsAtCountAndTerminates) {
    WCHAR buf[8];
    for (WCHAR& c : buf) c = u'#';
    // The count includes the terminator: 6 leaves room for five units, and a cut result returns -1
    // instead of a length.
    EXPECT_EQ(swprintf(buf, 6, u"%s", u"abcdefgh"), -1);
    EXPECT_EQ(std::u16string(buf), u"abcde");
    EXPECT_EQ(buf[6], u'#');  // nothing written past count

    EXPECT_EQ(swprintf(buf, 6, u"%d", 12345), 5);  // exactly fits
    EXPECT_EQ(std::u16string(buf), u"12345");
    EXPECT_EQ(swprintf(buf, 6, u"%d", 123456), -1);
    EXPECT_EQ(std::u16string(buf), u"12345");
    // A count of 1 has room for the terminator alone.
    EXPECT_EQ(swprintf(buf, 1, u"abc"), -1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(swprintf(buf, 8, u"%.3f", 1.0), 5);
    // The padding alone overruns the count, so buf ends up with seven units and the terminator.
    EXPECT_EQ(swprintf(buf, 8, u"%100d", 1), -1);
    EXPECT_EQ(wcslen(buf), 7u);
}

TEST(WideString, Routines) {
    WCHAR buf[32];
    wcscpy(buf, u"Hello World");
    EXPECT_EQ(wcslen(buf), 11u);
    EXPECT_EQ(wcscmp(buf, u"Hello World"), 0);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_GT(wcscmp(u"abc", u"ab"), 0);
    EXPECT_EQ(wcsncmp(u"abcx", u"abcy", 3), 0);
    EXPECT_EQ(_wcsicmp(u"CESSNA 150", u"cessna 150"), 0);
    EXPECT_LT(_wcsicmp(u"apple", u"BANANA"), 0);
    // Six units cover the word and its backslash, so the differing last letters are not compared.
    EXPECT_EQ(_wcsnicmp(u"STORE\\x", u"store\\y", 6), 0);
    EXPECT_EQ(_wcsicmp(u"\u00c9T\u00c9", u"\u00e9t\u00e9"), 0);
    EXPECT_EQ(wcschr(buf, u'W'), buf + 6);
    // Searching for the null unit finds the terminator itself, at index 11.
    EXPECT_EQ(wcschr(buf, u'\0'), buf + 11);
    EXPECT_EQ(wcschr(buf, u'z'), nullptr);
    EXPECT_EQ(wcsrchr(buf, u'o'), buf + 7);
    EXPECT_EQ(wcsstr(buf, u"lo W"), buf + 3);
    EXPECT_EQ(wcsstr(buf, u"low"), nullptr);
    // The case routines change buf in place, so the searches that expect mixed case have to come
    // before them.
    EXPECT_EQ(std::u16string(_wcsupr(buf)), u"HELLO WORLD");
    EXPECT_EQ(std::u16string(_wcslwr(buf)), u"hello world");
}

TEST(WideString, Parsing) {
    WCHAR* end = nullptr;
    const WCHAR* text = u"  -123abc";
    EXPECT_EQ(wcstol(text, &end, 10), -123);
    // Two spaces, the sign and three digits make six units; end stops at the first letter.
    EXPECT_EQ(end, text + 6);
    EXPECT_EQ(wcstol(u"0x1F", nullptr, 16), 31);
    // Base 0 takes the base from the prefix: 0x means hexadecimal, and a leading 0 means octal, so
    // 017 is 8 + 7 = 15.
    EXPECT_EQ(wcstol(u"0x1F", nullptr, 0), 31);
    EXPECT_EQ(wcstol(u"017", nullptr, 0), 15);
    // Values out of range clamp to the 32-bit limits instead of wrapping.
    EXPECT_EQ(wcstol(u"99999999999", nullptr, 10), 2147483647);
    EXPECT_EQ(wcstol(u"-99999999999", nullptr, 10), -2147483647 - 1);
    const WCHAR* none = u"abc";
    // With no digits to read, end returns to the start of the text, which is how a caller tells
    // this from a parsed zero.
    EXPECT_EQ(wcstol(none, &end, 10), 0);
    EXPECT_EQ(end, none);

    const WCHAR* number = u" 121.45 MHz";
    EXPECT_DOUBLE_EQ(wcstod(number, &end), 121.45);
    EXPECT_EQ(end, number + 7);
    EXPECT_DOUBLE_EQ(wcstod(u"-2.5e3", nullptr), -2500.0);
    EXPECT_DOUBLE_EQ(wcstod(u"+.5", nullptr), 0.5);
    EXPECT_EQ(wcstod(none, &end), 0.0);
    EXPECT_EQ(end, none);
}

TEST(CodePage1252, AllBytesRoundTrip) {
    char bytes[257];
    // Byte 0 is left out because a length of -1 stops at the first null. Byte b therefore sits at
    // index b - 1, and the 255 bytes plus the terminator give the 256 expected from both
    // conversions.
    for (int i = 1; i < 256; ++i) bytes[i - 1] = static_cast<char>(i);
    bytes[255] = 0;
    WCHAR wide[257];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, wide, 257), 256);
    EXPECT_EQ(wide[0x80 - 1], 0x20AC);
    EXPECT_EQ(wide[0x9F - 1], 0x0178);
    EXPECT_EQ(wide[0x81 - 1], 0x0081);
    EXPECT_EQ(wide[0xE9 - 1], 0x00E9);
    char back[257];
    // Starts as TRUE so that the check below passes only if the call clears it.
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 257, nullptr, &usedDefault), 256);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(std::string(back), std::string(bytes));
    // Byte 0 too, with an explicit length.
    char zero = 0;
    WCHAR unit = 1;
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, &zero, 1, &unit, 1), 1);
    EXPECT_EQ(unit, 0);
}

TEST(CodePage1252, SizesAndUnmappable) {
    // A size of 0 asks for the length needed, three letters plus the terminator, and writes
    // nothing.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    WCHAR small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    char out[4];
    BOOL usedDefault = FALSE;
    // An explicit length of 2 converts just those units and adds no terminator. U+4E2D has no
    // place in code page 1252, so it becomes a question mark and sets the flag.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u4e2d", 2, out, 4, nullptr, &usedDefault), 2);
    EXPECT_EQ(out[1], '?');
    EXPECT_TRUE(usedDefault);
}

TEST(Rand, RunTimeSequence) {
    plat::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(plat::rand(), e);
    // Seeding again with the same value must restart the sequence from its first number.
    plat::srand(1);
    EXPECT_EQ(plat::rand(), 41);
    for (int i = 0; i < 1000; ++i) {
        int r = plat::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, plat::kRandMax);
    }
}

}  // namespace
