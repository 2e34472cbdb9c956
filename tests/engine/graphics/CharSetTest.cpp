// Tests of the glyph list: ASCII mode without a list, the list's glyph order,
// the "<language>.code" name, what counts as a glyph in the file, and the
// one-instance registration.
#include "engine/graphics/CharSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TextFile.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

// The fixture is built anew for each test, so each starts with an unloaded glyph list. The set
// registers itself as the single instance, so a test must not create another one beside m_charSet.
// It is declared after the directory and therefore destroyed before it.
class CharSetTest : public ::testing::Test {
protected:
    bvtest::TempDir m_dir;
    CharSet m_charSet;
};

}  // namespace

TEST_F(CharSetTest, WithoutAListTheFontsHoldPrintableAsciiInCodeOrder) {
    m_charSet.Load(u"eng.lang");  // no eng.lang.code
    EXPECT_TRUE(m_charSet.IsAsciiMode());
    EXPECT_EQ(m_charSet.GetCount(), 0);

    struct Case {
        char16_t ch;
        bool supported;
        int index;
    };
    // The index is the character code minus 33: A is 65 and gives 32, ~ is 126 and gives 93. The
    // subtraction is not limited to the printable range, so a tab (9) gives -24 and code 127 gives
    // 94. IsSupported has to be asked first wherever the index is used to look something up.
    const Case cases[] = {
        {u'!', true, 0}, {u'A', true, 32}, {u'~', true, 93}, {u'0', true, 15},
        {u' ', false, -1}, {u'\t', false, -24}, {u'\x7F', false, 94}, {u'\u00E9', false, 0xE9 - 33},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_charSet.IsSupported(c.ch), c.supported) << static_cast<int>(c.ch);
        EXPECT_EQ(m_charSet.GetIndex(c.ch, false), c.index) << static_cast<int>(c.ch);
        // The second argument forces the ASCII index; without a list that is the index in use
        // already, so both calls agree.
        EXPECT_EQ(m_charSet.GetIndex(c.ch, true), c.index) << static_cast<int>(c.ch);
    }
}

TEST_F(CharSetTest, AListNamesTheLanguageGlyphsInOrder) {
    bvtest::WriteBytes(m_dir.file("dan.lang.code"), bvtest::Utf16Le("\xC3\xA6\xC3\xB8\xC3\xA5", true));  // æ ø å
    // The list is looked up under the language name with .code added, here dan.lang.code.
    m_charSet.Load(u"dan.lang");
    EXPECT_FALSE(m_charSet.IsAsciiMode());
    EXPECT_EQ(m_charSet.GetCount(), 3);

    EXPECT_TRUE(m_charSet.IsSupported(u'\u00F8'));
    EXPECT_EQ(m_charSet.GetIndex(u'\u00E6', false), 0);
    EXPECT_EQ(m_charSet.GetIndex(u'\u00F8', false), 1);
    EXPECT_EQ(m_charSet.GetIndex(u'\u00E5', false), 2);
    // Printable ASCII stays supported; outside the list it has glyph 0 unless forced to ASCII.
    EXPECT_TRUE(m_charSet.IsSupported(u'A'));
    // The answer 0 is also the true index of æ, the first glyph, so an index of 0 does not tell
    // whether the character is in the list.
    EXPECT_EQ(m_charSet.GetIndex(u'A', false), 0);
    EXPECT_EQ(m_charSet.GetIndex(u'A', true), 32);
    EXPECT_FALSE(m_charSet.IsSupported(u'\u00E9'));
    EXPECT_FALSE(m_charSet.IsSupported(u' '));
}

TEST_F(CharSetTest, EveryCharacterOfTheFileIsAGlyphUpToANul) {
    // A space, carriage return and line feed are glyphs like any other; a NUL ends the list.
    std::vector<std::uint8_t> bytes = bvtest::Utf16Le("a b\r\nc", true);
    // Two zero bytes make one UTF-16 NUL. The z appended behind it must not be read.
    bytes.push_back(0);
    bytes.push_back(0);
    const std::vector<std::uint8_t> after = bvtest::Utf16Le("z", false);
    bytes.insert(bytes.end(), after.begin(), after.end());
    bvtest::WriteBytes(m_dir.file("x.lang.code"), bytes);

    m_charSet.Load(u"x.lang");
    // The six glyphs are a, space, b, carriage return, line feed and c, with the indices 0 to 5.
    EXPECT_EQ(m_charSet.GetCount(), 6);
    EXPECT_TRUE(m_charSet.IsSupported(u' '));
    EXPECT_EQ(m_charSet.GetIndex(u' ', false), 1);
    EXPECT_EQ(m_charSet.GetIndex(u'\r', false), 3);
    EXPECT_EQ(m_charSet.GetIndex(u'\n', false), 4);
    EXPECT_EQ(m_charSet.GetIndex(u'c', false), 5);
    EXPECT_EQ(m_charSet.GetIndex(u'z', false), 0);  // past the NUL: not in the list
    // The tab is neither in the list nor printable ASCII, whereas the space above is supported
    // purely because the list names it.
    EXPECT_FALSE(m_charSet.IsSupported(u'\t'));
}

TEST_F(CharSetTest, TheFirstOccurrenceGivesTheIndex) {
    // The list reads ø, q, ø. The repeated ø keeps its place at index 2, but a lookup stops at
    // index 0.
    bvtest::WriteBytes(m_dir.file("d.code"), bvtest::Utf16Le("\xC3\xB8q\xC3\xB8", true));
    m_charSet.Load(u"d");
    EXPECT_EQ(m_charSet.GetIndex(u'\u00F8', false), 0);
    EXPECT_EQ(m_charSet.GetIndex(u'q', false), 1);
}

TEST_F(CharSetTest, AMissingListLaterSwitchesToAsciiAndKeepsTheOldList) {
    bvtest::WriteBytes(m_dir.file("dan.lang.code"), bvtest::Utf16Le("\xC3\xB8", true));
    m_charSet.Load(u"dan.lang");
    ASSERT_FALSE(m_charSet.IsAsciiMode());

    // The failed lookup of the file changes the mode and nothing else. IsSupported still finds ø
    // in the kept list, while GetIndex now counts in ASCII and gives 248 - 33 = 215.
    m_charSet.Load(u"none.lang");
    EXPECT_TRUE(m_charSet.IsAsciiMode());
    EXPECT_EQ(m_charSet.GetCount(), 1);
    EXPECT_TRUE(m_charSet.IsSupported(u'\u00F8'));
    EXPECT_EQ(m_charSet.GetIndex(u'\u00F8', false), 0xF8 - 33);
}

TEST_F(CharSetTest, AListTooLargeToReadIsRefusedAndTheOldListStays) {
    bvtest::WriteBytes(m_dir.file("dan.lang.code"), bvtest::Utf16Le("\xC3\xB8\xC3\xA6", true));
    m_charSet.Load(u"dan.lang");
    ASSERT_EQ(m_charSet.GetCount(), 2);

    // One byte over the text-file limit: the reader refuses it before reading.
    bvtest::WriteBytes(m_dir.file("big.lang.code"), std::vector<std::uint8_t>(kMaxTextFileBytes + 1, 0x41));
    // The load has to fail before it touches the mode or the list; the checks after it compare the
    // mode, the count and a glyph's position with the state before the call.
    const auto e = Thrown([&] { m_charSet.Load(u"big.lang"); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Text file is larger than a text file can be");

    EXPECT_FALSE(m_charSet.IsAsciiMode());
    EXPECT_EQ(m_charSet.GetCount(), 2);
    EXPECT_EQ(m_charSet.GetIndex(u'\u00E6', false), 1);
    EXPECT_TRUE(m_charSet.IsSupported(u'\u00F8'));
}

TEST_F(CharSetTest, AnEmptyListSupportsOnlyAscii) {
    // A file without glyphs is not the same as a missing file: the set stays out of ASCII mode, so
    // A gets glyph 0 here and not 32.
    bvtest::WriteBytes(m_dir.file("e.lang.code"), bvtest::Utf16Le("", true));
    m_charSet.Load(u"e.lang");
    EXPECT_FALSE(m_charSet.IsAsciiMode());
    EXPECT_EQ(m_charSet.GetCount(), 0);
    EXPECT_TRUE(m_charSet.IsSupported(u'A'));
    EXPECT_EQ(m_charSet.GetIndex(u'A', false), 0);
}

TEST_F(CharSetTest, IsOneInstanceRegisteredWhileItLives) {
    EXPECT_EQ(Singleton<CharSet>::Instance(), &m_charSet);
    // The constructor throws while m_charSet is alive. The second object is then never complete,
    // so its destructor does not run.
    const auto e = Thrown([] { CharSet second; });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(),
              u"Singleton class already exists. No two singleton classes could be instantiated");
}
