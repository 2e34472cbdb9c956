// Whole-file text reading: UTF-16 with and without a byte-order mark, ANSI
// (Windows-1252) up to the first zero byte, empty and odd-sized files, and the
// assertion for a missing file.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TextFile.h"
#include "tests/support/TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// Reads the file and takes ownership of the returned array.
std::u16string Read(const char16_t* path, bool ansi) {
    std::unique_ptr<char16_t[]> text(ReadTextFile(path, ansi));
    return std::u16string(text.get());
}

struct TextCase {
    const char* name;
    Bytes bytes;
    bool ansi;
    std::u16string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ReadTextFileCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadTextFileCases, ReadsTheExpectedText) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("text.txt"), GetParam().bytes);
    EXPECT_EQ(Read(u"text.txt", GetParam().ansi), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    TextFile, ReadTextFileCases,
    ::testing::Values(
        TextCase{"Utf16WithBomDropsTheMark", bvtest::Utf16Le("Hej \xC3\xA5", true), false, u"Hej \u00E5"},
        // Without a byte-order mark the first character is text, and is kept.
        TextCase{"Utf16WithoutBomKeepsFirstUnit", bvtest::Utf16Le("1 \"a\"", false), false, u"1 \"a\""},
        TextCase{"Utf16OnlyTheMark", Bytes{0xFF, 0xFE}, false, u""},
        TextCase{"Utf16Empty", Bytes{}, false, u""},
        TextCase{"Utf16SingleByte", Bytes{0x41}, false, u""},
        TextCase{"Utf16TrailingOddByteIgnored", Bytes{0xFF, 0xFE, 0x41, 0x00, 0x42}, false, u"A"},
        TextCase{"Utf16ReversedMarkIsText", Bytes{0xFE, 0xFF, 0x41, 0x00}, false, u"\uFFFEA"},
        TextCase{"AnsiEmpty", Bytes{}, true, u""},
        TextCase{"AnsiSingleByte", Bytes{'x'}, true, u"x"},
        TextCase{"AnsiIsWindows1252", Bytes{'a', 0x80, 0xE9, 0x9F, 0xFF}, true, u"a\u20AC\u00E9\u0178\u00FF"},
        TextCase{"AnsiStopsAtZeroByte", Bytes{'a', 'b', 0x00, 'c', 'd'}, true, u"ab"},
        TextCase{"AnsiLeadingZeroByte", Bytes{0x00, 'c'}, true, u""},
        // A UTF-16 file read in ANSI mode stops at the first high byte of zero.
        TextCase{"AnsiModeOnUtf16", bvtest::Utf16Le("AB", false), true, u"A"}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

TEST(TextFile, LongUtf16FileIsReadWhole) {
    bvtest::TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
    bvtest::WriteBytes(dir.file("long.lang"), bvtest::Utf16Le(text, true));
    const std::u16string read = Read(u"long.lang", false);
    ASSERT_EQ(read.size(), 5000u);
    EXPECT_EQ(read[0], u'a');
    EXPECT_EQ(read[4999], static_cast<char16_t>(u'a' + 4999 % 26));
}

// A text file is read whole, so its size is bounded: up to the limit it reads
// in both modes, one byte more is refused before anything is read.
TEST(TextFile, SizeIsBoundedByTheTextFileLimit) {
    bvtest::TempDir dir;
    Bytes bytes(kMaxTextFileBytes, 'a');
    bvtest::WriteBytes(dir.file("limit.txt"), bytes);
    EXPECT_EQ(Read(u"limit.txt", true).size(), kMaxTextFileBytes);
    EXPECT_EQ(Read(u"limit.txt", false).size(), kMaxTextFileBytes / 2);

    bytes.push_back('a');
    bvtest::WriteBytes(dir.file("over.txt"), bytes);
    for (const bool ansi : {true, false}) {
        try {
            ReadTextFile(u"over.txt", ansi);
            ADD_FAILURE() << "no exception, ansi " << ansi;
        } catch (Exception* e) {
            std::unique_ptr<Exception> owned(e);
            EXPECT_EQ(e->GetDescription(), u"Text file is larger than a text file can be");
            EXPECT_EQ(e->GetSource(), u"ReadTextFile");
        }
    }
}

TEST(TextFile, PathWithBackslashesAndOtherCaseResolves) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("sprite/hero.spt"), "frames 4");
    EXPECT_EQ(Read(u"Sprite\\HERO.SPT", true), u"frames 4");
}

TEST(TextFile, MissingFileFailsTheOpenAssertion) {
    bvtest::TempDir dir;
    try {
        ReadTextFile(u"missing.lang", false);
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->GetDescription(), u"Assertion failed. See paramter for assertion logic.");
        ASSERT_NE(e->GetParameters(), nullptr);
        ASSERT_NE(e->GetParameters()->Get(), nullptr);
        EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"f != NULL"), std::u16string::npos);
    }
}

TEST(TextFile, NullPathFailsTheOpenAssertion) {
    bvtest::TempDir dir;
    try {
        ReadTextFile(nullptr, true);
        FAIL() << "no exception";
    } catch (Exception* e) {
        delete e;
    }
}

TEST(TextFile, FolderIsNotReadAsAFile) {
    bvtest::TempDir dir;
    bvtest::MakeDirs(dir.file("eng.lang"));
    try {
        ReadTextFile(u"eng.lang", false);
        FAIL() << "no exception";
    } catch (Exception* e) {
        delete e;
    }
}

}  // namespace
