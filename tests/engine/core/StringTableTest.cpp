// Tests of the localised string table: the language-file syntax, look-ups,
// syntax errors, long number tokens and loading real files.
#include "engine/core/StringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exception.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Feeds short texts and small UTF-16 files to StringTable and checks both the strings that come
// back and the exceptions raised for bad input. Syntax is tested through LoadFromText; the file
// tests write bytes to a temporary folder and go through Load, which must give the same entries
// once the byte order mark is skipped. Thrown catches a failure and ExpectSyntaxError checks its
// full text, position included. This placeholder is what a look-up returns for an undefined
// number, which keeps a missing entry apart from an empty one.
constexpr const char16_t* kMissing = u"<string not loaded>";

/// The exception thrown by f, or null.
template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

// GetString returns a raw pointer; copying it into a string makes EXPECT_EQ compare characters
// instead of addresses.
std::u16string Text(const StringTable& table, int number) { return table.GetString(number); }

/// Checks that e is the syntax error at index for the required character.
void ExpectSyntaxError(const Exception* e, int index, char16_t required) {
    // An ASSERT here leaves only this helper, not the calling test, but it does stop the null
    // pointer from being used below.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(),
              u"String table syntax structure is inconsistent. Cannot continue reading string table entries. Plz "
              u"check the file.");
    EXPECT_EQ(e->GetSource(), u"StringTable*");
    ASSERT_NE(e->GetParameters(), nullptr);
    // For index 7 and a quote this builds "Invalid index: 7<br>Required character: " followed by
    // the quote.
    const std::u16string expected = u"Invalid index: " + platform::FromUtf8(std::to_string(index)) +
                                    u"<br>Required character: " + std::u16string(1, required);
    EXPECT_EQ(std::u16string(e->GetParameters()->Get()), expected);
}

}  // namespace

TEST(StringTableTest, EntriesAndLookups) {
    struct Case {
        const char16_t* text;
        int number;
        const char16_t* expected;
    };
    // A number token ends only at a space. In the "lost" case it therefore takes in the line end
    // and the first quoted word, still reads as 12, and leaves "kept" as the text. After a closing
    // quote no separator is needed: the 2 right behind the first text starts the next entry. When
    // a number occurs twice, the earlier entry is found.
    const Case cases[] = {
        {u"12 \"Hello\"", 12, u"Hello"},
        {u"12  \"Hello\"", 12, u"Hello"},
        {u"12 \r\n\t\"Hello\"", 12, u"Hello"},
        {u"\r\n  12 \"Hello\"\r\n", 12, u"Hello"},
        {u"12\r\n\"lost\" \"kept\"", 12, u"kept"},   // a line end is part of the number token
        {u"12\r\n\"lost\" \"kept\"", 0, kMissing},
        {u"5 \"\"", 5, u""},                        // empty, not the placeholder
        {u"7 \"one\r\ntwo\nthree\"", 7, u"one\r\ntwo\nthree"},
        {u"3 \"first\" 3 \"second\"", 3, u"first"},
        {u"3 \"first\" 3 \"second\"", 4, kMissing},
        {u"abc \"zero\"", 0, u"zero"},            // no leading digits reads as 0
        {u"-3 \"neg\" +4 \"pos\"", -3, u"neg"},
        {u"-3 \"neg\" +4 \"pos\"", 4, u"pos"},
        {u"42x \"partial\"", 42, u"partial"},
        {u"99999999999 \"big\"", 2147483647, u"big"},  // the conversion saturates
        {u"1 \"a,b;c/d'e\"2 \"f\"", 1, u"a,b;c/d'e"},
        {u"1 \"a,b;c/d'e\"2 \"f\"", 2, u"f"},
        {u"8 \"Gr\u00FC\u00DFe \u20AC\"", 8, u"Gr\u00FC\u00DFe \u20AC"},
    };
    for (const Case& c : cases) {
        // Loading adds to a table, so each case gets a new one; entries left from an earlier case
        // would otherwise win the look-up.
        StringTable table;
        table.LoadFromText(c.text);
        EXPECT_EQ(Text(table, c.number), c.expected) << platform::ToUtf8(c.text);
    }
}

TEST(StringTableTest, EmptyAndBlankTextsGiveAnEmptyTable) {
    // Blanks before a number are skipped, so a text with nothing else simply ends without an
    // entry. Once a number has begun, running out of text is an error instead, as the lone "1" in
    // SyntaxErrors shows.
    for (const char16_t* text : {u"", u" ", u"\r\n\t  \r\n"}) {
        StringTable table;
        EXPECT_EQ(Thrown([&] { table.LoadFromText(text); }), nullptr);
        EXPECT_EQ(Text(table, 0), kMissing);
    }
}

TEST(StringTableTest, UndefinedNumberGivesThePlaceholder) {
    StringTable table;
    EXPECT_EQ(Text(table, 0), kMissing);
    table.LoadFromText(u"1 \"one\"");
    EXPECT_EQ(Text(table, 2), kMissing);
    EXPECT_EQ(Text(table, -1), kMissing);
}

TEST(StringTableTest, TextIsOwnedByTheTable) {
    StringTable table;
    std::u16string text = u"10 \"ten\"";
    table.LoadFromText(text);
    // Overwrites the caller's buffer after loading. A table that kept pointers into it would now
    // return x characters. The second look-up must also give the same address, so the pointer
    // stays valid between calls.
    text.assign(text.size(), u'x');
    const char16_t* first = table.GetString(10);
    EXPECT_EQ(std::u16string(first), u"ten");
    EXPECT_EQ(table.GetString(10), first);
}

TEST(StringTableTest, SyntaxErrors) {
    struct Case {
        const char16_t* text;
        int index;
        char16_t required;
    };
    // Indices count characters from 0. When the text runs out, the index equals its length: 1,
    // space, quote, a, b, c gives 6. When a wrong character is found, it is that character's
    // position: the x in the second case is at 2.
    const Case cases[] = {
        {u"12\r\n\"A\"", 7, u'"'},   // no space left: the token runs to the end
        {u"1 x\"", 2, u'"'},         // no opening quote
        {u"1 \"abc", 6, u'"'},       // unterminated text
        {u"1 \"a\" 2", 7, u'"'},     // a number without its text
        {u"1 \"a\"\"b\"", 8, u'"'},   // the token "b" runs to the end: no space after it
        {u"1", 1, u'"'},
    };
    for (const Case& c : cases) {
        StringTable table;
        auto e = Thrown([&] { table.LoadFromText(c.text); });
        SCOPED_TRACE(platform::ToUtf8(c.text));
        ExpectSyntaxError(e.get(), c.index, c.required);
    }
}

TEST(StringTableTest, EntriesBeforeASyntaxErrorStay) {
    StringTable table;
    // The first two entries take 5 characters each and the two line ends 2 each, which makes 14;
    // the unfinished third adds 4, so the error is at 18.
    auto e = Thrown([&] { table.LoadFromText(u"1 \"a\"\r\n2 \"b\"\r\n3 \"c"); });
    ExpectSyntaxError(e.get(), 18, u'"');
    EXPECT_EQ(Text(table, 1), u"a");
    EXPECT_EQ(Text(table, 2), u"b");
    EXPECT_EQ(Text(table, 3), kMissing);
}

TEST(StringTableTest, NullCharacterEndsTheText) {
    StringTable table;
    // The length is given because a view made from the bare literal would stop at the null by
    // itself. The 14 characters are 5 for the entry, 1 for the null and 8 for the rest, which
    // would be a syntax error if it were read.
    table.LoadFromText(std::u16string_view(u"1 \"a\"\0 rubbish", 14));
    EXPECT_EQ(Text(table, 1), u"a");
}

// A number token is read for its value only up to its first 511 characters;
// the rest up to the space is skipped.
TEST(StringTableTest, LongNumberTokensAreReadUpTo511Characters) {
    // 509 zeros and the digits 12 fill exactly 511 characters, so any digit added behind them must
    // leave the value at 12.
    const std::u16string token511 = std::u16string(509, u'0') + u"12";
    struct Case {
        std::u16string token;
        int number;
    };
    const Case cases[] = {
        {token511, 12},
        {token511 + u"345", 12},
        {std::u16string(100000, u'9'), 2147483647},
        {std::u16string(600, u'x') + u"7", 0},
    };
    for (const Case& c : cases) {
        StringTable table;
        // The second entry shows that reading resumes at the right place after the skipped part of
        // a long token.
        table.LoadFromText(c.token + u" \"long\" 5 \"after\"");
        EXPECT_EQ(Text(table, c.number), u"long") << c.token.size();
        EXPECT_EQ(Text(table, 5), u"after") << c.token.size();
    }
    StringTable table;
    table.LoadFromText(token511 + u"345 \"long\"");
    // If the digits past the limit counted, the number would be 12345, so that number must stay
    // undefined.
    EXPECT_EQ(Text(table, 12345), kMissing);
}

TEST(StringTableTest, LoadReadsTheLanguageFileAfterItsByteOrderMark) {
    bvtest::TempDir dir;
    // The last literal is split before the e because a hex escape takes in every hex digit that
    // follows it; joined up, \x9F would swallow the e.
    bvtest::WriteBytes(dir.file("eng.lang"),
                       bvtest::Utf16Le("1 \"Play\"\r\n2 \"Quit\"\r\n3 \"Gr\xC3\xBC\xC3\x9F" "e\"\r\n", true));
    StringTable table;
    table.Load(u"eng.lang");
    EXPECT_EQ(Text(table, 1), u"Play");
    EXPECT_EQ(Text(table, 2), u"Quit");
    EXPECT_EQ(Text(table, 3), u"Gr\u00FC\u00DFe");
}

TEST(StringTableTest, SecondLoadAppendsAndEarlierEntriesWin) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("a.lang"), bvtest::Utf16Le("1 \"first\"", true));
    bvtest::WriteBytes(dir.file("b.lang"), bvtest::Utf16Le("1 \"second\" 2 \"two\"", true));
    StringTable table;
    // Both files define 1 and only the second defines 2, so the result shows that the second load
    // neither clears nor replaces what the first one stored.
    table.Load(u"a.lang");
    table.Load(u"b.lang");
    EXPECT_EQ(Text(table, 1), u"first");
    EXPECT_EQ(Text(table, 2), u"two");
}

TEST(StringTableTest, SyntaxErrorIndexCountsFromAfterTheByteOrderMark) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("bad.lang"), bvtest::Utf16Le("1 x", true));
    StringTable table;
    auto e = Thrown([&] { table.Load(u"bad.lang"); });
    // The x is the third character after the mark, hence index 2; counting the mark would give 3.
    ExpectSyntaxError(e.get(), 2, u'"');
}

TEST(StringTableTest, FileWithOnlyTheByteOrderMarkAndBlanksIsEmpty) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("blank.lang"), bvtest::Utf16Le(" \r\n\t", true));
    StringTable table;
    EXPECT_EQ(Thrown([&] { table.Load(u"blank.lang"); }), nullptr);
    EXPECT_EQ(Text(table, 0), kMissing);
}

TEST(StringTableTest, MissingFileFailsTheReadersAssertion) {
    bvtest::TempDir dir;
    StringTable table;
    auto e = Thrown([&] { table.Load(u"none.lang"); });
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetParameters(), nullptr);
    // Only the failed condition is searched for, so the rest of the assertion's text may change
    // without breaking the test.
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"\"f != NULL\""), std::u16string::npos);
}

TEST(StringTableTest, ProcessWideTableIsCreatedOnceAndStartsEmpty) {
    StringTable* table = GetStringTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GetStringTable(), table);
    // This holds only while nothing in the same process has loaded an entry numbered 0 into the
    // shared table. Tests that load texts should use a table of their own, as the others here do.
    EXPECT_EQ(Text(*table, 0), kMissing);
}
