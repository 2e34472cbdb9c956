// The launcher's text reader and tokenizer: the token syntax it shares with
// the game's data files, UTF-16 reading with only a real byte-order mark
// dropped, bounded copies into caller buffers, and getters past the last token.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "launcher/LauncherTextFile.h"
#include "launcher/LauncherTokenizer.h"
#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks how launcher text becomes tokens, from the bytes of a file to the values the getters
// return. Tokens runs a string through a fresh CLauncherTokenizer and collects tokens until
// NextString yields nothing, which serves the table of syntax cases. The later tests call the
// tokenizer directly, because they depend on its state: a list of tokens and a read position that
// each getter moves on. The file tests write bytes into a temporary folder and compare
// ReadLauncherTextFile with what LoadFile makes of the same file.
std::vector<std::u16string> Tokens(std::u16string_view text) {
    CLauncherTokenizer tokenizer;
    tokenizer.Parse(text);
    std::vector<std::u16string> out;
    while (std::optional<std::u16string> token = tokenizer.NextString()) out.push_back(*token);
    return out;
}

struct SyntaxCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> tokens;
};

void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }

class TokenSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(TokenSyntax, SplitsAsTheFilesExpect) { EXPECT_EQ(Tokens(GetParam().text), GetParam().tokens); }

// A slash opens a comment even in the middle of a word, so 1/comment/2 gives two tokens, while a
// quote opens a string only at the start of a token: ab"c stays whole. An unclosed comment drops
// the rest of the text, an unclosed quote keeps it as one token. NulSeparates passes the length 3
// because the literal would otherwise end at its null.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenSyntax,
    ::testing::Values(
        SyntaxCase{"Separators", u"a,b;c d", {u"a", u"b", u"c", u"d"}},
        SyntaxCase{"OnlySeparators", u",;,;", {}},
        SyntaxCase{"TabsAndLines", u"\ta\r\nb\n", {u"a", u"b"}},
        SyntaxCase{"NulSeparates", std::u16string(u"a\0b", 3), {u"a", u"b"}},
        SyntaxCase{"SpacedComment", u"1 /comment/ 2", {u"1", u"2"}},
        SyntaxCase{"TightComment", u"1/comment/2", {u"1", u"2"}},
        SyntaxCase{"EmptyComments", u"a//b", {u"a", u"b"}},
        SyntaxCase{"QuotedKeepsSeparators", u"\"x y/z\"", {u"x y/z"}},
        SyntaxCase{"EmptyQuotes", u"\"\"", {u""}},
        SyntaxCase{"AdjacentQuotes", u"\"a\"\"b\"", {u"a", u"b"}},
        SyntaxCase{"QuoteInsidePlain", u"ab\"c d", {u"ab\"c", u"d"}},
        SyntaxCase{"OpenComment", u"a b /never closed", {u"a", u"b"}},
        SyntaxCase{"OpenQuote", u"a \"rest of, the text", {u"a", u"rest of, the text"}},
        SyntaxCase{"BackslashIsPlain", u"SOFTWARE\\BrevanaVendaro", {u"SOFTWARE\\BrevanaVendaro"}}),
    [](const ::testing::TestParamInfo<SyntaxCase>& p) { return std::string(p.param.name); });

TEST(LauncherTokenizer, NumbersReadLikeTheStandardConversions) {
    CLauncherTokenizer tokenizer;
    // Each getter uses up one whole token, whatever part of it was a number: 12abc gives 12 and
    // the leftover abc is not read again. Text without a leading number gives 0, so a caller
    // cannot tell it from a real zero.
    tokenizer.Parse(u"12abc abc -7 +3 2.5 \"\"");
    EXPECT_EQ(tokenizer.NextInt(), 12);
    EXPECT_EQ(tokenizer.NextInt(), 0);
    EXPECT_EQ(tokenizer.NextInt(), -7);
    EXPECT_EQ(tokenizer.NextInt(), 3);
    EXPECT_FLOAT_EQ(tokenizer.NextFloat(), 2.5f);
    EXPECT_EQ(tokenizer.NextInt(), 0);
}

TEST(LauncherTokenizer, GettersPastTheLastTokenReturnNothing) {
    CLauncherTokenizer tokenizer;
    tokenizer.Parse(u"only");
    EXPECT_TRUE(tokenizer.HasMoreTokens());
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"only"));
    EXPECT_FALSE(tokenizer.HasMoreTokens());
    EXPECT_EQ(tokenizer.NextString(), std::nullopt);
    EXPECT_EQ(tokenizer.NextInt(), 0);
    EXPECT_EQ(tokenizer.NextFloat(), 0.0f);
    // The buffer starts with old text to show that a failed call empties it as well as returning
    // null, so a caller that ignores the result does not read the previous token.
    char16_t buffer[8] = u"stale";
    EXPECT_EQ(tokenizer.NextString(buffer, 8), nullptr);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST(LauncherTokenizer, CopiesIntoCallerBuffersAreBounded) {
    CLauncherTokenizer tokenizer;
    tokenizer.Parse(u"abcdefghij xy");
    char16_t small[5];
    // The size counts the terminating null: five places hold abcd. The cut-off efghij is dropped
    // with its token, so the next call gets xy, which fits its three places exactly.
    EXPECT_EQ(tokenizer.NextString(small, 5), small);
    EXPECT_EQ(std::u16string(small), u"abcd");
    char16_t exact[3];
    EXPECT_EQ(std::u16string(tokenizer.NextString(exact, 3)), u"xy");
}

TEST(LauncherTokenizer, LongTokensAreCutAndTheRestSkipped) {
    // The surplus must be skipped up to the separator. If it were kept, the 4000 letters would
    // come out as several tokens and everything behind them would shift.
    const std::u16string longToken(4000, u'x');
    const std::vector<std::u16string> tokens = Tokens(longToken + u" next");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), CLauncherTokenizer::kMaxTokenLength);
    EXPECT_EQ(tokens[1], u"next");
}

TEST(LauncherTokenizer, ParseAppendsAndRestartsClearEmpties) {
    CLauncherTokenizer tokenizer;
    tokenizer.Parse(u"a b");
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"a"));
    // Parse adds to the list and moves the read position back to the start, even for empty text.
    // After this call a is read a second time, and after c is added the list is a, b, c from the
    // beginning. Clear is what empties it between two texts.
    tokenizer.Parse(u"");
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"a"));  // list kept, index back at 0
    tokenizer.Parse(u"c");
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"a"));
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"b"));
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"c"));
    tokenizer.Clear();
    EXPECT_FALSE(tokenizer.HasMoreTokens());
}

struct FileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::u16string text;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LauncherTextFileRead : public ::testing::TestWithParam<FileCase> {};

TEST_P(LauncherTextFileRead, DropsOnlyARealByteOrderMark) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("file.ini"), GetParam().bytes);
    const std::optional<std::u16string> text = ReadLauncherTextFile(u"file.ini");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, GetParam().text);
}

// Units are little-endian, so the bytes FF FE form the mark 0xFEFF and are dropped, while FE FF
// form 0xFFFE, which stays as text. A last byte without a partner is ignored. The expected text of
// the swapped case is split into two literals because the hex escape would otherwise take the
// letter a as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherTextFileRead,
    ::testing::Values(FileCase{"WithMark", {0xFF, 0xFE, 'a', 0, 'b', 0}, u"ab"},
                      FileCase{"WithoutMarkKeepsFirst", {'a', 0, 'b', 0}, u"ab"},
                      FileCase{"SwappedMarkIsText", {0xFE, 0xFF, 'a', 0}, u"\xFFFE" u"a"},
                      FileCase{"TrailingOddByte", {0xFF, 0xFE, 'a', 0, 'b'}, u"a"},
                      FileCase{"Empty", {}, u""},
                      FileCase{"OnlyMark", {0xFF, 0xFE}, u""},
                      FileCase{"SingleByte", {'a'}, u""},
                      FileCase{"NonAscii", {0xFF, 0xFE, 0xE6, 0x00, 0x3A, 0x04}, u"\u00E6\u043A"}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST(LauncherTextFile, MissingFileYieldsNothingAndTheTokenizerNoTokens) {
    bvtest::TempDir dir;
    EXPECT_FALSE(ReadLauncherTextFile(u"absent.ini").has_value());
    CLauncherTokenizer tokenizer;
    // LoadFile reports the missing file and leaves the token list empty, so a caller that reads on
    // gets the same results as past the last token.
    EXPECT_FALSE(tokenizer.LoadFile(u"absent.ini"));
    EXPECT_FALSE(tokenizer.HasMoreTokens());
}

TEST(LauncherTextFile, FilesLargerThanTheLimitAreNotRead) {
    // A file of several megabytes is not console.ini: it is refused before it
    // is held, the way a missing one is; one at the limit still reads.
    bvtest::TempDir dir;
    // The limit is inclusive, so the cases sit exactly on it, one byte above it and far beyond it.
    const struct {
        std::size_t bytes;
        bool read;
    } cases[] = {{kMaxLauncherTextBytes, true}, {kMaxLauncherTextBytes + 1, false}, {8 * kMaxLauncherTextBytes, false}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(c.bytes, 0);
        // Setting every other byte to a and leaving zeros between gives little-endian text without
        // a mark, so half as many characters as bytes are expected.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) bytes[i] = 'a';
        bvtest::WriteBytes(dir.file("console.ini"), bytes);
        const std::optional<std::u16string> text = ReadLauncherTextFile(u"console.ini");
        EXPECT_EQ(text.has_value(), c.read) << c.bytes;
        if (text) {
            EXPECT_EQ(text->size(), c.bytes / 2);
        }
        CLauncherTokenizer tokenizer;
        EXPECT_EQ(tokenizer.LoadFile(u"console.ini"), c.read) << c.bytes;
    }
}

TEST(LauncherTextFile, TokenizerLoadsAUtf16File) {
    bvtest::TempDir dir;
    // The two bytes C3 A6 are one character in UTF-8 and must come back as the single unit 00E6.
    // The note between slashes leaves no token, so that word directly follows the number.
    bvtest::WriteBytes(dir.file("console.ini"), bvtest::Utf16Le("eng \"SOFTWARE\\X\" 2 / note / L\xC3\xA6s", true));
    CLauncherTokenizer tokenizer;
    ASSERT_TRUE(tokenizer.LoadFile(u"console.ini"));
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"eng"));
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"SOFTWARE\\X"));
    EXPECT_EQ(tokenizer.NextInt(), 2);
    EXPECT_EQ(tokenizer.NextString(), std::optional<std::u16string>(u"L\u00E6s"));
    EXPECT_FALSE(tokenizer.HasMoreTokens());
}

}  // namespace
