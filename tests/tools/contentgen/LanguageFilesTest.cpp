// Tests of the language files as the game reads them: every text the menus
// use is there in both languages, the welcome line, splash list and credits
// follow their rules, every character is in the language's glyph list and
// fonts, and the measured texts fit the room the menus leave them.
#include "tools/contentgen/LanguageFiles.h"

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/Format.h"

#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"
#include "tools/contentgen/FontFiles.h"
#include "tools/contentgen/GlyphLists.h"
#include "tools/contentgen/TextChecks.h"

namespace {

// Reads a language file the way the string table does: after the byte-order
// mark, a number up to a space, blanks, and a text in double quotes.
std::map<int, std::u16string> ReadLanguage(const std::string& path) {
    // Works on UTF-16 units rather than bytes, so positions below count units.
    const std::u16string units = cgtest::Utf16Units(bvtest::ReadBytes(path));
    std::map<int, std::u16string> texts;
    // Unit 0 is the byte-order mark.
    std::size_t p = 1;
    const auto blank = [&](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (true) {
        while (p < units.size() && blank(units[p])) ++p;
        // Blanks after the last text are skipped first, so a trailing line break ends the loop
        // instead of starting another entry.
        if (p >= units.size()) break;
        std::string number;
        while (p < units.size() && units[p] != u' ') number += static_cast<char>(units[p++]);
        while (p < units.size() && blank(units[p])) ++p;
        EXPECT_EQ(units.at(p), u'"') << "after " << number;
        // The text runs to the next double quote. There is no escape, so a text cannot contain
        // one.
        const std::size_t close = units.find(u'"', p + 1);
        EXPECT_NE(close, std::u16string::npos);
        // With quotes at units 3 and 6 this takes the two units from 4. A repeated number keeps
        // its first text because emplace does not overwrite; the map then comes out smaller than
        // the source table, which HoldEveryMenuText detects.
        texts.emplace(std::stoi(number), units.substr(p + 1, close - p - 1));
        p = close + 1;
    }
    return texts;
}

// The parameter of the tests below: a language file and the glyph list that must cover its
// characters.
struct Language {
    const char* file;
    const char* glyphFile;
};
const Language kLanguages[] = {{"eng.lang", "eng.lang.code"}, {"dan.lang", "dan.lang.code"}};

// Text numbers the menus ask for. 902 is also the upper limit of the credits in the test further
// down.
constexpr int kMenuTexts[] = {1,  2,  3,  6,  7,  8,  9,  10, 12, 13, 14, 23, 24, 25, 26, 30,
                              31, 32, 33, 34, 35, 36, 37, 38, 60, 61, 63, 64, 65, 902};

class LanguageFiles : public ::testing::TestWithParam<Language> {
protected:
    // Read again for each test, as gtest builds a new fixture every time. A lookup with [] that
    // inserts an empty text therefore cannot affect another test.
    std::map<int, std::u16string> m_Texts = ReadLanguage(std::string(BV_BIN_DIR) + "/" + GetParam().file);
};

TEST_P(LanguageFiles, HoldEveryMenuText) {
    for (int id : kMenuTexts) {
        // Must come before the [] lookup, which would insert a missing number and spoil the count
        // at the end.
        ASSERT_TRUE(m_Texts.count(id)) << id;
        EXPECT_FALSE(m_Texts[id].empty()) << id;
    }
    EXPECT_EQ(m_Texts.size(), contentgen::LanguageTexts().size()) << "every number once";
}

// The level's screens read these; the number formats among them go through
// the game's formatter with one integer.
TEST_P(LanguageFiles, HoldTheLevelScreensTextsWithTheirFormats) {
    for (int id : {29, 39, 72, 73, 74, 75, 80, 81, 82, 83, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                   121, 122, 123, 126, 127, 131, 132, 133, 134}) {
        ASSERT_TRUE(m_Texts.count(id)) << id;
        EXPECT_FALSE(m_Texts[id].empty()) << id;
        // These texts hold no percent sign at all, so none can be taken for a format.
        EXPECT_EQ(m_Texts[id].find(u'%'), std::u16string::npos) << id;
    }
    // These take one integer. 4321 is a value that is easy to find again in the result.
    for (int id : {124, 125, 128, 129, 130}) {
        ASSERT_TRUE(m_Texts.count(id)) << id;
        const std::u16string shown = platform::Format(m_Texts[id], 4321);
        EXPECT_NE(shown.find(u"4321"), std::u16string::npos) << id;
        // No percent sign may be left after formatting, except in text 125, which shows one
        // literal sign beside its number.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), u'%'), id == 125 ? 1 : 0) << id;
        // Formatted without an argument, the text must not contain 4321. This proves that the
        // digits found above came from the argument and not from the text itself.
        EXPECT_EQ(platform::Format(m_Texts[id]).find(u"4321"), std::u16string::npos) << id;
    }
}

TEST_P(LanguageFiles, WelcomeHoldsOneName) {
    const std::u16string& welcome = m_Texts.at(34);
    const std::size_t at = welcome.find(u"%s");
    ASSERT_NE(at, std::u16string::npos);
    // The first percent sign is the one in %s and no other follows, so the name is the only
    // argument the line asks for.
    EXPECT_EQ(welcome.find(u'%'), at);
    EXPECT_EQ(welcome.find(u'%', at + 1), std::u16string::npos);
}

TEST_P(LanguageFiles, SplashNamesEndWithAnEmptyText) {
    // Stops at the first empty text from 50 on. Reaching 52 means that 50 and 51 are filled;
    // staying below 60 means that the terminator lies inside the range. A missing number throws
    // from at().
    int id = 50;
    while (id < 60 && !m_Texts.at(id).empty()) ++id;
    EXPECT_GE(id, 52) << "a studio card and a title";
    EXPECT_LT(id, 60);
}

TEST_P(LanguageFiles, CreditsAreMarkedUpAndEndBeforeTheConfirmation) {
    int id = 850;
    int headings = 0;
    // Walks the numbers without gaps until a line starts with @, the end mark. Lines before it
    // start with # for a heading, * or |, and a | stands alone.
    for (; id < 902; ++id) {
        const std::u16string& line = m_Texts.at(id);
        ASSERT_FALSE(line.empty()) << id;
        if (line[0] == u'@') break;
        ASSERT_TRUE(line[0] == u'#' || line[0] == u'*' || line[0] == u'|') << id;
        if (line[0] == u'#') ++headings;
        if (line[0] == u'|') {
            EXPECT_EQ(line.size(), 1u) << id;
        }
    }
    // Still below 902 only if the loop left through the end mark.
    EXPECT_LT(id, 902);
    EXPECT_GE(headings, 4);
    bool namesTheFont = false;
    // Looks only at the lines before the end mark, so the font's name has to be in the part that
    // counts as credits.
    for (int i = 850; i < id; ++i) namesTheFont = namesTheFont || m_Texts.at(i).find(u"DejaVu") != std::u16string::npos;
    EXPECT_TRUE(namesTheFont);
}

TEST_P(LanguageFiles, EveryTextIsInTheGlyphList) {
    // Drops the byte-order mark, which would otherwise count as a listed glyph.
    const std::u16string list = cgtest::Utf16Units(bvtest::ReadBytes(std::string(BV_BIN_DIR) + "/" + GetParam().glyphFile)).substr(1);
    for (const auto& [id, text] : m_Texts) {
        if (id >= 50 && id < 60) continue;  // file names
        for (char16_t c : text) {
            // Space and printable ASCII need no entry in the list. The backslash is excluded
            // because it starts markup and would not be drawn as itself.
            const bool drawable = c == u' ' || (c >= u'!' && c <= u'~' && c != u'\\') || list.find(c) != std::u16string::npos;
            EXPECT_TRUE(drawable) << "text " << id << " character U+" << std::hex << static_cast<int>(c);
        }
    }
}

// Runs each TEST_P above once per language, so a failure names the language by its parameter
// index.
INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageFiles, ::testing::ValuesIn(kLanguages));

TEST(LanguageChecks, AllTextsPassOnTheRealFonts) {
    contentgen::FontSet fonts;
    ASSERT_TRUE(contentgen::MeasureFonts(fonts));
    // Adds one failure per problem, so a single run reports them together instead of stopping at
    // the first.
    for (const std::string& problem : contentgen::CheckTexts(fonts)) ADD_FAILURE() << problem;
}

TEST(LanguageChecks, TextWidthsFollowTheFontFiles) {
    contentgen::FontSet fonts;
    ASSERT_TRUE(contentgen::MeasureFonts(fonts));
    // The widths measured from the written .font edges of the Danish big font
    // and its English companion.
    const auto edges = [](const char* file) {
        const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(std::string(BV_BIN_DIR) + "/Font/" + file);
        std::vector<int> e;
        // Reads 101 32-bit edges from byte 256 on, which needs a file of at least 256 + 404 = 660
        // bytes.
        for (int i = 0; i < 101; ++i) e.push_back(cgtest::I32At(bytes, 256 + 4 * static_cast<std::size_t>(i)));
        return e;
    };
    const std::vector<int> english = edges("big_eng.font");
    const std::vector<int> danish = edges("big_dan.font");
    // A glyph's width is the distance between two neighbouring edges: glyph 50 spans e[51] -
    // e[50]. Glyph 0 is measured from 0, so its width is e[1].
    const auto width = [](const std::vector<int>& e, int glyph) { return e[static_cast<std::size_t>(glyph) + 1] - (glyph ? e[static_cast<std::size_t>(glyph)] : 0); };
    // S and ! come from the English companion, where a glyph's number is its code minus that of !,
    // so S is 83 - 33 = 50. The space and the Danish letter come from glyphs 12 and 0 of the
    // Danish font.
    const int expected = width(english, u'S' - u'!') + width(danish, 12) + width(danish, 0) + width(english, u'!' - u'!');
    EXPECT_EQ(fonts.TextWidth(contentgen::FontKind::Big, true, u"S æ!"), expected);
    // -1 means that the text cannot be measured. An empty text gives 0, so callers can tell the
    // two apart.
    EXPECT_EQ(fonts.TextWidth(contentgen::FontKind::Big, false, u"æ"), -1) << "English has no Danish letters";
    EXPECT_EQ(fonts.TextWidth(contentgen::FontKind::Normal, true, u"a\\b"), -1) << "a backslash starts markup";
    EXPECT_EQ(fonts.TextWidth(contentgen::FontKind::Normal, true, u"a\tb"), -1);
    EXPECT_EQ(fonts.TextWidth(contentgen::FontKind::Normal, false, u""), 0);
}

}  // namespace
