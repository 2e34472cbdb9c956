// Tests of the glyph lists: byte-order mark and contents of "eng.lang.code"
// and "dan.lang.code", and their agreement with the texts of the language
// files (a character the texts use but no list holds would not be drawn).
#include "tools/contentgen/GlyphLists.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"
#include "tools/contentgen/LanguageFiles.h"

namespace {

class GlyphListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(contentgen::WriteGlyphLists(m_Dir.path()));
        ASSERT_TRUE(contentgen::WriteLanguageFiles(m_Dir.path()));
    }

    // A file's UTF-16 units after checking and dropping its byte-order mark.
    std::u16string Units(const std::string& name) const {
        const std::u16string all = cgtest::Utf16Units(bvtest::ReadBytes(m_Dir.file(name)));
        EXPECT_FALSE(all.empty());
        if (all.empty()) return {};
        EXPECT_EQ(all[0], u'\xFEFF') << name;
        return all.substr(1);
    }

    bvtest::TempDir m_Dir;
};

// The characters the game draws from a font: everything but the line breaks
// and the space, which moves the pen.
std::set<char16_t> DrawnCharacters(const std::u16string& text) {
    std::set<char16_t> drawn;
    for (char16_t c : text)
        if (c != u'\r' && c != u'\n' && c != u' ') drawn.insert(c);
    return drawn;
}

}  // namespace

TEST_F(GlyphListsTest, EnglishListIsPrintableAsciiInCodeOrder) {
    const std::u16string glyphs = Units("eng.lang.code");
    ASSERT_EQ(glyphs.size(), 94u);
    for (std::size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(glyphs[i], static_cast<char16_t>(33 + i)) << i;
    EXPECT_EQ(glyphs, contentgen::EnglishGlyphs());
}

TEST_F(GlyphListsTest, DanishListHoldsOnlyItsOwnLettersAboveAscii) {
    const std::u16string glyphs = Units("dan.lang.code");
    EXPECT_EQ(glyphs, contentgen::DanishGlyphs());
    ASSERT_GT(glyphs.size(), 12u);  // glyph 12 sets the space width
    EXPECT_LE(glyphs.size(), 100u);  // a font holds at most 100 glyphs
    const std::set<char16_t> distinct(glyphs.begin(), glyphs.end());
    EXPECT_EQ(distinct.size(), glyphs.size()) << "a character listed twice wastes a glyph";
    for (char16_t c : glyphs) {
        EXPECT_GT(c, 127) << "characters up to 127 come from the English fonts";
        EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF);
    }
    for (char16_t letter : std::u16string(u"æøåÆØÅ")) EXPECT_TRUE(distinct.count(letter)) << int(letter);
}

TEST_F(GlyphListsTest, EveryCharacterOfTheTextsHasAGlyph) {
    // eng.lang draws with the English list alone; dan.lang draws up to 127
    // from the English fonts and the rest from the Danish list.
    const std::u16string english = contentgen::EnglishGlyphs();
    const std::u16string danish = contentgen::DanishGlyphs();
    for (char16_t c : DrawnCharacters(Units("eng.lang")))
        EXPECT_NE(english.find(c), std::u16string::npos) << "eng.lang uses U+" << std::hex << int(c);
    for (char16_t c : DrawnCharacters(Units("dan.lang"))) {
        if (c <= 127)
            EXPECT_NE(english.find(c), std::u16string::npos) << "dan.lang uses U+" << std::hex << int(c);
        else
            EXPECT_NE(danish.find(c), std::u16string::npos) << "dan.lang uses U+" << std::hex << int(c);
    }
}

TEST(GlyphLists, UnwritableFolderFails) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("blocker"), "a file where the folder should be");
    EXPECT_FALSE(contentgen::WriteGlyphLists(dir.file("blocker")));
}
