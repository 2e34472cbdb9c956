// Tests of the text helpers: UTF-8 and Windows-1252 conversions, case folding,
// comparisons, copying and the text-to-number conversions.
#include "platform/system/Text.h"

#include <cmath>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

// The code points sit on each side of every change of encoded length: U+007F is the last single
// byte, U+0080 needs two (C2 80), U+0800 three, U+10000 four. U+D7FF and U+E000 are the neighbours
// of the surrogate range.
TEST(TextUtf8, RoundTripsEveryPlane) {
    // ASCII, two-, three- and four-byte forms, including the edges of each.
    const std::u16string text = u"A\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0001F600\U0010FFFF";
    const std::string utf8 = ToUtf8(text);
    // The bytes are compared before decoding back, because an encoder and a decoder that shared a
    // mistake would still round-trip.
    EXPECT_EQ(utf8,
              "A\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
              "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(FromUtf8(utf8), text);
}

TEST(TextUtf8, SurrogatePairsBecomeOneCharacter) {
    const std::u16string pair = {0xD83D, 0xDE00};  // U+1F600
    // The pair decodes as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so it gives one four-byte form
    // and not two three-byte ones.
    EXPECT_EQ(ToUtf8(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80"), pair);
}

TEST(TextUtf8, UnpairedSurrogatesBecomeReplacement) {
    struct Case { std::u16string in; std::string out; };
    // In the last case the first high surrogate is replaced alone and the second must still be
    // free to pair with 0xDC00, giving U+10000. The literals are split before "a" because it is a
    // hex digit and would be taken into the \xBD escape.
    const Case cases[] = {
        {{0xD800}, "\xEF\xBF\xBD"},                        // lone high at the end
        {{0xDC00, u'a'}, "\xEF\xBF\xBD" "a"},              // lone low
        {{0xD800, u'a'}, "\xEF\xBF\xBD" "a"},              // high followed by no low
        {{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},    // reversed pair
        {{0xD800, 0xD800, 0xDC00}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.in), c.out);
}

TEST(TextUtf8, MalformedInputBecomesReplacement) {
    struct Case { std::string in; std::u16string out; };
    // A sequence cut short while still valid counts as one replacement: F0 9F 98 gives a single
    // U+FFFD. A byte that can't follow its lead ends the sequence at once: after E0 only A0 to BF
    // may come, so E0 80 AF gives one replacement for E0 and one for each stray byte. ED A0 and F4
    // 90 fail in the same way.
    const Case cases[] = {
        {"\x80", u"\uFFFD"},                             // stray continuation byte
        {"a\xC3", u"a\uFFFD"},                           // truncated at the end
        {"\xC3" "a", u"\uFFFDa"},                        // truncated in the middle
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                   // overlong two-byte form
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},         // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},         // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},                     // truncated four-byte form is one replacement
        {"\xF0\x9F\x98" "A", u"\uFFFDA"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // embedded null kept
    };
    for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.in), c.out) << "input size " << c.in.size();
}

TEST(TextAnsi, HighTableMatchesTheCodePage) {
    // Indexed by byte minus 0x80. The five bytes the code page leaves unassigned (81, 8D, 8F, 90,
    // 9D) map to the code point of the same value, which lets them survive the way back.
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int b = 0x80; b <= 0x9F; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string wide = FromAnsi(byte);
        // Fatal on a wrong size, since the next line reads wide[0].
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(wide[0], expected[b - 0x80]) << "byte " << b;
        EXPECT_EQ(ToAnsi(wide), byte) << "byte " << b;  // every byte survives the round trip
    }
}

TEST(TextAnsi, AllBytesRoundTrip) {
    std::string all;
    // The counter is an int because a byte-sized one could never reach 256. Byte 0 is included, so
    // neither conversion may stop at a null.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::u16string wide = FromAnsi(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x7F], 0x7F);
    EXPECT_EQ(wide[0xA0], 0xA0);
    EXPECT_EQ(wide[0xE6], 0xE6);  // æ
    EXPECT_EQ(wide[0xFF], 0xFF);
    EXPECT_EQ(ToAnsi(wide), all);
}

TEST(TextAnsi, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ToAnsi(u"\u0100"), "?");
    EXPECT_EQ(ToAnsi(u"a\u4E2Db"), "a?b");
    EXPECT_EQ(ToAnsi(u"\U0001F600"), "?");   // a pair is one character
    EXPECT_EQ(ToAnsi(u"\u20AC5"), "\x80" "5");
    EXPECT_EQ(ToAnsi(std::u16string{0xD800}), "?");
}

TEST(TextCase, LowerCoversLatinLetters) {
    struct Case { char16_t in, out; };
    // Most pairs in the Latin-1 range differ by 0x20 (0xC0 to 0xE0), but the same step would turn
    // 0xD7 into the division sign 0xF7. The pairs above 0xFF follow no such step: 0x160 goes up by
    // one, and 0x178 goes down to 0xFF. '@' and '[' border A to Z.
    const Case cases[] = {
        {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'@', u'@'}, {u'[', u'['},
        {0xC0, 0xE0}, {0xC6, 0xE6}, {0xD8, 0xF8}, {0xDE, 0xFE},
        {0xD7, 0xD7},  // multiplication sign is no letter
        {0xDF, 0xDF},  // sharp s has no single upper form
        {0x160, 0x161}, {0x152, 0x153}, {0x17D, 0x17E}, {0x178, 0xFF},
        {0x20AC, 0x20AC},
    };
    for (const Case& c : cases) EXPECT_EQ(ToLower(c.in), c.out) << int(c.in);
    EXPECT_EQ(ToLower(u"Æble ØL Å"), u"æble øl å");
}

// Only the sign of the result is checked. When one text is a prefix of the other, the shorter
// sorts first.
TEST(TextCase, CompareIgnoresCaseAndOrdersLikeLowerCase) {
    EXPECT_EQ(CompareNoCase(u"Hello", u"hELLO"), 0);
    EXPECT_TRUE(EqualsNoCase(u"ÆØÅ", u"æøå"));
    EXPECT_FALSE(EqualsNoCase(u"abc", u"abcd"));
    EXPECT_LT(CompareNoCase(u"abc", u"ABD"), 0);
    EXPECT_GT(CompareNoCase(u"b", u"A"), 0);
    EXPECT_LT(CompareNoCase(u"ab", u"ABC"), 0);
    EXPECT_GT(CompareNoCase(u"abc", u"AB"), 0);
    EXPECT_EQ(CompareNoCase(u"", u""), 0);
    // Letters are compared lowered, as wcsicmp does: '_' (0x5F) sorts before 'a'.
    EXPECT_LT(CompareNoCase(u"_", u"A"), 0);
    EXPECT_TRUE(EqualsNoCaseAscii("Sound.MP3", "sound.mp3"));
    // These bytes are Æ and æ in Windows-1252, a pair the UTF-16 comparison above treats as equal.
    EXPECT_FALSE(EqualsNoCaseAscii("\xC6", "\xE6"));  // ASCII letters only
    EXPECT_FALSE(EqualsNoCaseAscii("a", "ab"));
}

TEST(TextCopy, LengthAndTruncatedCopy) {
    EXPECT_EQ(StrLen(u"abc"), 3u);
    EXPECT_EQ(StrLen(u""), 0u);
    EXPECT_EQ(StrLen(nullptr), 0u);

    char16_t buf[5];
    // The '#' filler shows which units a copy touched.
    for (char16_t& c : buf) c = u'#';
    // Capacity counts the terminator: 4 leaves room for "abc" and the null in buf[3]. The result
    // is the number of characters copied, not the source length.
    EXPECT_EQ(CopyTruncated(buf, 4, u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(buf), u"abc");
    EXPECT_EQ(buf[4], u'#');  // nothing past capacity - 1
    EXPECT_EQ(CopyTruncated(buf, 5, u"xy"), 2u);
    EXPECT_EQ(std::u16string(buf), u"xy");
    // Capacity 1 has room for the terminator alone; capacity 0, tried below, must not write even
    // that.
    EXPECT_EQ(CopyTruncated(buf, 1, u"xy"), 0u);
    EXPECT_EQ(buf[0], 0);
    buf[0] = u'#';
    EXPECT_EQ(CopyTruncated(buf, 0, u"xy"), 0u);
    EXPECT_EQ(buf[0], u'#');
}

TEST(TextNumbers, ToIntReadsTheLeadingNumber) {
    struct Case { std::u16string in; int out; };
    // Out-of-range values clamp to the nearest limit, and the twenty-digit one exceeds 64 bits
    // too, so clamping only after a 64-bit sum would be too late. Digits are decimal, so "0x1F"
    // stops at the x and gives 0. The literal is split after \0 because "\02" would be one octal
    // escape.
    const Case cases[] = {
        {u"12abc", 12}, {u"abc", 0}, {u"  -7", -7}, {u"+15", 15}, {u"\t\n 42 ", 42},
        {u"", 0}, {u"-", 0}, {u"- 5", 0}, {u"0x1F", 0}, {u"007", 7}, {u"3.9", 3},
        {u"2147483647", INT_MAX}, {u"2147483648", INT_MAX}, {u"99999999999999999999", INT_MAX},
        {u"-2147483648", INT_MIN}, {u"-2147483649", INT_MIN}, {u"-99999999999999999999999", INT_MIN},
        {u"\u00A012", 0},  // only the C blanks are skipped
        {std::u16string(u"1\0" u"2", 3), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ToInt(c.in), c.out) << ToUtf8(c.in);
}

TEST(TextNumbers, ToDoubleReadsTheLongestPrefix) {
    struct Case { std::u16string in; double out; };
    // An exponent without digits is left out of the number, so "1e+" reads as 1. The decimal mark
    // is a point whatever the input suggests: "3,5" gives 3. Overflow gives a signed infinity and
    // underflow zero.
    const Case cases[] = {
        {u"2.5", 2.5}, {u"  -0.125xyz", -0.125}, {u"1e3", 1000.0}, {u"1E-2", 0.01},
        {u"1e", 1.0}, {u"1e+", 1.0}, {u".5", 0.5}, {u"5.", 5.0}, {u".", 0.0}, {u"abc", 0.0},
        {u"", 0.0}, {u"+.25e1", 2.5}, {u"3,5", 3.0}, {u"1.5.6", 1.5}, {u"0x10", 0.0},
        {u"1e400", HUGE_VAL}, {u"-1e400", -HUGE_VAL}, {u"1e-400", 0.0},
        {u"0.1", 0.1}, {u"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    // Exact equality is meant: 0.1 must come out as the same double the compiler makes of the
    // literal.
    for (const Case& c : cases) EXPECT_EQ(ToDouble(c.in), c.out) << ToUtf8(c.in);
    EXPECT_TRUE(std::isinf(ToDouble(u"INF")));
    EXPECT_TRUE(std::isinf(ToDouble(u"-Infinity")));
    EXPECT_LT(ToDouble(u"-inf"), 0.0);
    // NaN compares unequal even to itself, so it can't go in the table above.
    EXPECT_TRUE(std::isnan(ToDouble(u"nan")));
    EXPECT_TRUE(std::isnan(ToDouble(u" NaN(123)")));
    EXPECT_EQ(ToDouble(u"in"), 0.0);
}

TEST(TextTokens, AppendTokensSplitsQuotesCommentsAndCutsLongTokens) {
    struct Case {
        std::u16string text;
        std::size_t maxLength;
        std::vector<std::u16string> tokens;
    };
    // A slash opens a comment that runs to the next slash and also ends the token before it;
    // inside quotes, slashes and separators are plain text. An unclosed quote or comment runs to
    // the end. Characters beyond maxLength are dropped, not carried into another token: "abcdef"
    // with 3 gives "abc" and no "def". Empty quotes still yield an empty token, while bare
    // separators yield none.
    const Case cases[] = {
        {u"a b,c;d\te\r\nf", 100, {u"a", u"b", u"c", u"d", u"e", u"f"}},
        {u"one/comment two/two", 100, {u"one", u"two"}},
        {u"\"a b/c;d\" e", 100, {u"a b/c;d", u"e"}},
        {u"\"\" x", 100, {u"", u"x"}},
        {u"\"open to the end", 100, {u"open to the end"}},
        {u"/unclosed comment", 100, {}},
        {u"", 100, {}},
        {u" ,;", 100, {}},
        {u"abcdef nex", 3, {u"abc", u"nex"}},
        {u"\"abcdef\" ne", 3, {u"abc", u"ne"}},
    };
    for (const Case& c : cases) {
        // The list starts non-empty to show that tokens are added after what it already holds.
        std::vector<std::u16string> tokens{u"kept"};
        AppendTokens(c.text, c.maxLength, tokens);
        std::vector<std::u16string> expected{u"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(tokens, expected) << ToUtf8(c.text);
    }
}
