// Tests of the formatter: its output against the C library's printf for the
// same well-typed arguments, UTF-16 texts, '*', missing and mismatched
// arguments, and specifiers it does not know.
#include "platform/system/Format.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/Text.h"

using namespace platform;

namespace {

// Gives the expected text: a test renders a value here with snprintf and through Format, then
// compares the two. snprintf cannot check an argument against fmt, so T must be the type that the
// conversion reads. The buffer holds 511 characters, enough for 1e300 under %f with its 301 digits
// before the point.
template <class T>
std::string C(const char* fmt, T value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

// The int comes first because the star in %.*f reads its argument before the conversion reads the
// double.
std::string C2(const char* fmt, int a, double b) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Format works in UTF-16 and snprintf in bytes, so U16 converts a format on the way in and U8 the
// result on the way out.
std::string U8(const std::u16string& s) { return ToUtf8(s); }
std::u16string U16(const char* s) { return FromUtf8(s); }

}  // namespace

// Format sees the modifier as written, while the reference uses ll throughout. Equality therefore
// means that a long long is printed in full even under a short modifier: 12345 under %hhd stays
// 12345.
TEST(FormatPrintf, IntegersMatchPrintf) {
    const char* formats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d", "%+05d", "%-+6d|", "%.3d",
                             "%8.3d", "%-8.3d|", "%08.3d", "%.0d", "%5.0d|", "%ld", "%lld", "%hd", "%I64d",
                             "%zd", "%hhd", "% 05d", "%+ d", "%0-4d|", "%1d"};
    const long long values[] = {0, 1, -1, 42, -42, 12345, -12345, 2147483647, -2147483647LL - 1,
                                9223372036854775807LL, std::numeric_limits<long long>::min()};
    for (const char* f : formats) {
        // Build the printf format with "ll" so the reference takes a long long.
        std::string ref = f;
        const std::size_t conv = ref.find_first_of("di");
        std::string core = ref.substr(0, conv);
        // Longer modifiers stand before the single letters they contain. With l tried first, %lld
        // would lose one l and end up as %llld once ll is put back.
        for (const char* mod : {"I64", "ll", "hh", "l", "h", "z"}) {
            const std::size_t at = core.find(mod);
            if (at != std::string::npos) { core.erase(at, std::string(mod).size()); break; }
        }
        // %I64d has the core %I64, which is cut to % and becomes %lld; %-5d| keeps its flag, width
        // and bar as %-5lld|.
        ref = core + "ll" + ref.substr(conv);
        for (long long v : values) {
            EXPECT_EQ(U8(Format(U16(f), v)), C(ref.c_str(), v)) << f << " " << v;
        }
    }
}

TEST(FormatPrintf, UnsignedMatchPrintf) {
    // Zero with precision 0 is the special case here: %.0u prints nothing, but %#.0o still prints
    // a single 0.
    const char* formats[] = {"%u", "%x", "%X", "%o", "%#x", "%#X", "%#o", "%08x", "%#08x", "%-#8x|", "%.4x",
                             "%#.4x", "%#.0x", "%#.0o", "%.0u", "%10u", "%+u", "% x", "%#5o"};
    const unsigned values[] = {0u, 1u, 7u, 8u, 255u, 0xDEADBEEFu, 4294967295u};
    for (const char* f : formats) {
        for (unsigned v : values) EXPECT_EQ(U8(Format(U16(f), v)), C(f, v)) << f << " " << v;
    }
    // 64-bit values through the 64-bit modifiers.
    const unsigned long long big = 0x123456789ABCDEFull;
    EXPECT_EQ(U8(Format(u"%llx", big)), C("%llx", big));
    EXPECT_EQ(U8(Format(u"%I64X", big)), C("%llX", big));
    EXPECT_EQ(U8(Format(u"%llu", ~0ull)), C("%llu", ~0ull));
}

// Without ll, a negative value that fits in 32 bits is shown modulo 2^32, so -2 gives 4294967296 -
// 2 = 4294967294. With ll the pattern spans 64 bits, and -1 gives sixteen digits.
TEST(FormatPrintf, NegativeIntShownUnsignedIs32Bits) {
    EXPECT_EQ(U8(Format(u"%x", -1)), "ffffffff");
    EXPECT_EQ(U8(Format(u"%u", -2)), "4294967294");
    EXPECT_EQ(U8(Format(u"%llx", -1LL)), "ffffffffffffffff");
    EXPECT_EQ(U8(Format(u"%x", -4294967296LL)), "ffffffff00000000");  // does not fit in 32 bits
}

TEST(FormatPrintf, RealsMatchPrintf) {
    const char* formats[] = {"%f", "%F", "%e", "%E", "%g", "%G", "%.2f", "%10.3f", "%-10.3f|", "%010.3f",
                             "%+f", "% f", "%#.0f", "%.0f", "%.0e", "%#g", "%.10g", "%.0g", "%12.4e",
                             "%+012.3E", "%Lf", "%lf", "%.15g", "%#.3G"};
    // Besides both zeros, the infinities and NaN, the list has rounding cases: 2.5 is a tie under
    // %.0f, and 999999.5 under %g rounds up into the next power of ten and prints 1e+06.
    const double values[] = {0.0, -0.0, 1.0, -1.5, 0.5, 2.5, 3.14159265358979, 1e-5, 123456789.0, 1e300,
                             -2.5e-300, 0.1, 999999.5, HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (const char* f : formats) {
        std::string ref = f;
        const std::size_t at = ref.find('L');
        // With the L left in, snprintf would read a long double where C passes a double. The l of
        // %lf may stay, as it has no effect there.
        if (at != std::string::npos) ref.erase(at, 1);
        for (double v : values) EXPECT_EQ(U8(Format(U16(f), v)), C(ref.c_str(), v)) << f << " " << v;
    }
    EXPECT_EQ(U8(Format(u"%.2f", 0.125f)), C("%.2f", 0.125));  // a float is widened
}

TEST(FormatPrintf, TextsAndCharactersMatchPrintf) {
    const char* formats[] = {"%s", "%10s|", "%-10s|", "%.2s", "%8.3s|", "%-8.3s|", "%.0s|", "%05s", "%S"};
    const char* texts[] = {"", "a", "hello", "hello world"};
    for (const char* f : formats) {
        std::string ref = f;
        // In snprintf %S reads a wide string, but t points to narrow characters.
        if (ref == "%S") ref = "%s";
        for (const char* t : texts) {
            EXPECT_EQ(U8(Format(U16(f), U16(t))), C(ref.c_str(), t)) << f << " " << t;
        }
    }
    for (const char* f : {"%c", "%3c|", "%-3c|"}) {
        EXPECT_EQ(U8(Format(U16(f), 'x')), C(f, 'x')) << f;
    }
    EXPECT_EQ(U8(Format(u"%%|%5%|%d%%", 7)), "%|%|7%");
}

// Arguments are used up in the order width, precision, value. With 6 and 2, abcdef is first cut to
// ab and then padded with four spaces.
TEST(FormatPrintf, StarTakesWidthAndPrecisionFromTheArguments) {
    EXPECT_EQ(U8(Format(u"%*d|", 5, 42)), "   42|");
    EXPECT_EQ(U8(Format(u"%*d|", -5, 42)), "42   |");  // negative width means left-justified
    EXPECT_EQ(U8(Format(u"%.*f", 2, 3.14159)), C2("%.*f", 2, 3.14159));
    EXPECT_EQ(U8(Format(u"%.*f", -1, 3.14159)), "3.141590");  // negative precision is none
    EXPECT_EQ(U8(Format(u"%*.*s|", 6, 2, u"abcdef")), "    ab|");
    EXPECT_EQ(U8(Format(u"%-*s|", 4, u"ab")), "ab  |");
}

TEST(FormatText, StringsAreUtf16) {
    const std::u16string dansk = u"Blåbærgrød";
    EXPECT_EQ(Format(u"[%s]", dansk), u"[Blåbærgrød]");
    // Width counts letters and not UTF-8 bytes: the ten letters of dansk get two spaces, although
    // three of them take two bytes each.
    EXPECT_EQ(Format(u"[%12s]", dansk), u"[  Blåbærgrød]");
    EXPECT_EQ(Format(u"[%.3s]", dansk), u"[Blå]");
    EXPECT_EQ(Format(u"%s and %s", std::u16string_view(u"one"), u"two"), u"one and two");
    EXPECT_EQ(Format(u"%s", u"\U0001F600"), u"\U0001F600");
    EXPECT_EQ(Format(u"%s", "narrow"), u"narrow");                 // a narrow text is UTF-8
    EXPECT_EQ(Format(u"%s", static_cast<const char16_t*>(nullptr)), u"");
    EXPECT_EQ(Format(u"%c%c", u'æ', char16_t(0x20AC)), u"æ€");
    EXPECT_EQ(Format(u"%c", 0x1F600), u"\U0001F600");
}

TEST(FormatText, MissingArgumentsPrintNothing) {
    EXPECT_EQ(Format(u"a%db%sc"), u"abc");
    EXPECT_EQ(Format(u"%d-%d-%d", 1), u"1--");
    EXPECT_EQ(Format(u"%5d|%-5s|"), u"||");
    EXPECT_EQ(Format(u"%*d|", 5), u"|");  // the width took the only argument
    EXPECT_EQ(Format(u"%*d|"), u"|");
    EXPECT_EQ(FormatV(u"%d %s", {}), u" ");
    EXPECT_EQ(Format(u"%d", 1, 2, 3), u"1");  // extra arguments are ignored
}

// A text under a number conversion is not parsed but counts as 0. A real loses its fraction
// towards zero, is held at the largest long long when it is too big, and gives 0 for NaN.
TEST(FormatText, MismatchedKindsConvert) {
    EXPECT_EQ(Format(u"%s", 42), u"42");
    EXPECT_EQ(Format(u"%s", -7LL), u"-7");
    EXPECT_EQ(Format(u"%s", 42u), u"42");
    EXPECT_EQ(Format(u"%s", 2.5), u"2.5");
    EXPECT_EQ(Format(u"%5s|", 42), u"   42|");
    EXPECT_EQ(Format(u"%d", u"12"), u"0");
    EXPECT_EQ(Format(u"%x", u"ff"), u"0");
    EXPECT_EQ(Format(u"%.1f", u"1.5"), u"0.0");
    EXPECT_EQ(Format(u"%d", 3.99), u"3");
    EXPECT_EQ(Format(u"%d", -3.99), u"-3");
    EXPECT_EQ(Format(u"%d", 1e300), u"9223372036854775807");
    EXPECT_EQ(Format(u"%d", std::nan("")), u"0");
    EXPECT_EQ(Format(u"%.1f", 3), u"3.0");
    EXPECT_EQ(Format(u"%d", true), u"1");
    EXPECT_EQ(Format(u"%c", u"xyz"), u"x");
    EXPECT_EQ(Format(u"%*d|", u"abc", 5), u"5|");  // a text width reads as 0
}

TEST(FormatText, UnknownAndUnfinishedSpecifiersStayAsWritten) {
    EXPECT_EQ(Format(u"%y", 1), u"%y");
    EXPECT_EQ(Format(u"%-5y|%d", 1), u"%-5y|1");  // the unknown one consumes nothing
    EXPECT_EQ(Format(u"%n", 1), u"%n");
    EXPECT_EQ(Format(u"100%"), u"100%");
    EXPECT_EQ(Format(u"%5"), u"%5");
    EXPECT_EQ(Format(u"%-", 1), u"%-");
    EXPECT_EQ(Format(u"%1$d", 1), u"%1$d");
    EXPECT_EQ(Format(u"%ll", 1), u"%ll");
    EXPECT_EQ(Format(u"%I32d", 1), u"%I32d");
}

TEST(FormatText, HugeFieldsAreClamped) {
    const std::u16string out = Format(u"%999999999d", 1);
    EXPECT_EQ(out.size(), 4096u);
    EXPECT_EQ(out.back(), u'1');
    EXPECT_EQ(Format(u"%.999999999d", 1).size(), 4096u);
    // The smallest long long has no positive counterpart, so a width of that size has to be
    // clamped without plain negation.
    EXPECT_EQ(Format(u"%*d", std::numeric_limits<long long>::min(), 1).size(), 4096u);
}

// C leaves the look of %p to the implementation, so the expected text comes from snprintf for the
// same pointer, null included.
TEST(FormatText, PointersMatchPrintf) {
    int x = 0;
    const void* p = &x;
    EXPECT_EQ(U8(Format(u"%p", p)), C("%p", p));
    EXPECT_EQ(U8(Format(u"%20p|", p)), C("%20p|", p));
    EXPECT_EQ(U8(Format(u"%-20p|", p)), C("%-20p|", p));
    EXPECT_EQ(U8(Format(u"%p", static_cast<const void*>(nullptr))), C("%p", static_cast<const void*>(nullptr)));
}
