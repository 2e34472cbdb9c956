// Tests of the text tokenizer: token syntax, conversions, reading past the
// end, appending and clearing, long tokens, and loading ANSI files.
#include "engine/core/Tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

/// The exception thrown by f, or null.
template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

/// Every token the tokenizer hands out, up to the failed assertion past the last.
std::vector<std::u16string> Drain(CTokenizer& tokenizer) {
    // NextString throws once the list is used up, and that throw is what ends this loop. The
    // tokenizer is left at the end of its list, so a later read fails again until Parse or Clear
    // is called.
    std::vector<std::u16string> tokens;
    for (;;) {
        try {
            tokens.push_back(tokenizer.NextString());
        } catch (Exception* e) {
            // A failed assertion throws a heap-allocated Exception by pointer, so the handler has
            // to delete it or the test leaks.
            delete e;
            return tokens;
        }
    }
}

// Parse adds to the tokens already held, so each text gets a fresh tokenizer here; with a shared
// one, the tokens of earlier cases would come first.
std::vector<std::u16string> Tokens(const std::u16string& text) {
    CTokenizer tokenizer;
    tokenizer.Parse(text.c_str());
    return Drain(tokenizer);
}

using Words = std::vector<std::u16string>;

}  // namespace

// Each row is compared as a complete list, so a surplus token fails just as a missing one does. A
// row with an empty list means that the first read already throws.
TEST(TokenizerTest, Syntax) {
    struct Case {
        const char16_t* text;
        Words tokens;
    };
    // A slash outside quotes ends the current token and opens a comment that runs to the next
    // slash: in 1//2 the first slash ends 1, the second closes the empty comment, and 2 starts a
    // new token. A quote has a meaning at the start of a token; further in, it is an ordinary
    // character, so x"y z" splits at the blank into x"y and z". At the end of the text an open
    // quote still yields its token, while an open comment yields nothing.
    const Case cases[] = {
        {u"a,b;c d", {u"a", u"b", u"c", u"d"}},
        {u",;,,;;", {}},
        {u"", {}},
        {u" \t\r\n x \r\n", {u"x"}},
        {u"1 /comment/ 2", {u"1", u"2"}},
        {u"1/comment/2", {u"1", u"2"}},
        {u"1//2", {u"1", u"2"}},               // an empty comment
        {u"a/b//c/d", {u"a", u"d"}},           // the comments /b/ and /c/, one right after the other
        {u"\"x y/z\"", {u"x y/z"}},
        {u"\"\"", {u""}},
        {u"\"a\"\"b\"", {u"a", u"b"}},         // directly one after the other
        {u"\"a b\"c", {u"a b", u"c"}},
        {u"ab\"cd", {u"ab\"cd"}},              // a quote inside a plain token
        {u"x\"y z\"", {u"x\"y", u"z\""}},
        {u"a \"b,c;d\" e", {u"a", u"b,c;d", u"e"}},
        {u"a /open comment", {u"a"}},
        {u"a \"open quote", {u"a", u"open quote"}},
        {u"a\"", {u"a\""}},
        {u"\"", {u""}},                         // a quote left open at once
        {u"-1.5e3;+7,0x10", {u"-1.5e3", u"+7", u"0x10"}},
    };
    // The text of the row is printed with a failure, since the line number is the same for every
    // row.
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << platform::ToUtf8(c.text);
}

// The reads consume the text strictly in order, so a token added to or removed from the string
// shifts every expectation after it.
TEST(TokenizerTest, Conversions) {
    CTokenizer tokenizer;
    tokenizer.Parse(u"12abc abc -7 +3 \"\" 2.5 1e2 x -0.25 \"  42\"");
    // A conversion takes the leading number and ignores what follows, so 12abc gives 12. A token
    // without a number, such as abc, gives 0 and does not throw, which makes it indistinguishable
    // from a real 0.
    EXPECT_EQ(tokenizer.NextInt(), 12);
    EXPECT_EQ(tokenizer.NextInt(), 0);
    EXPECT_EQ(tokenizer.NextInt(), -7);
    EXPECT_EQ(tokenizer.NextInt(), 3);
    EXPECT_EQ(tokenizer.NextInt(), 0);  // the empty token
    EXPECT_FLOAT_EQ(tokenizer.NextFloat(), 2.5f);
    EXPECT_FLOAT_EQ(tokenizer.NextFloat(), 100.0f);
    // The token x converts to 0 and is still consumed: the next read returns -0.25 and does not
    // try x again.
    EXPECT_FLOAT_EQ(tokenizer.NextFloat(), 0.0f);
    EXPECT_FLOAT_EQ(tokenizer.NextFloat(), -0.25f);
    EXPECT_EQ(tokenizer.NextInt(), 42);  // leading blanks are skipped by the conversion
}

TEST(TokenizerTest, ReadingPastTheLastTokenFailsTheAssertion) {
    CTokenizer tokenizer;
    tokenizer.Parse(u"only");
    EXPECT_EQ(tokenizer.NextString(), u"only");
    // One tokenizer serves the three rounds, so this also shows that a failed read leaves it at
    // the end: the string, integer and float reads each fail the same assertion in turn.
    for (int kind = 0; kind < 3; ++kind) {
        auto e = Thrown([&] {
            if (kind == 0) tokenizer.NextString();
            if (kind == 1) tokenizer.NextInt();
            if (kind == 2) tokenizer.NextFloat();
        });
        ASSERT_NE(e, nullptr) << kind;
        EXPECT_EQ(e->GetSource(), u"Assert() function");
        ASSERT_NE(e->GetParameters(), nullptr);
        const std::u16string params = e->GetParameters()->Get();
        // Searching backwards from position 0 can match nowhere but at index 0, so this is a test
        // for a prefix. The text stops before the line number, which may change freely; the
        // condition itself must keep its exact spelling.
        EXPECT_EQ(params.rfind(u"Assertion: \"m_nTokenIndex < (int)m_TokenList.size()\"<BR>Line No: ", 0), 0u)
            << platform::ToUtf8(params);
        EXPECT_NE(params.find(u"<BR>Filename: Tokenizer.cpp"), std::u16string::npos);
    }
}

TEST(TokenizerTest, NullTextFailsTheAssertion) {
    CTokenizer tokenizer;
    auto e = Thrown([&] { tokenizer.Parse(nullptr); });
    ASSERT_NE(e, nullptr);
    // The parameters quote the condition that failed, which tells this assertion apart from the
    // one for reading past the end.
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"\"lpContent != NULL\""), std::u16string::npos);
}

// After a is read the index stands at 1. Parsing c makes the list a, b, c and sets the index back
// to 0, so a is handed out a second time.
TEST(TokenizerTest, ParseAppendsAndRestartsAtTheFirstToken) {
    CTokenizer tokenizer;
    tokenizer.Parse(u"a b");
    EXPECT_EQ(tokenizer.NextString(), u"a");
    tokenizer.Parse(u"c");
    EXPECT_EQ(Drain(tokenizer), (Words{u"a", u"b", u"c"}));

    tokenizer.Parse(u"");  // leaves the list as it was, index back to 0
    EXPECT_EQ(Drain(tokenizer), (Words{u"a", u"b", u"c"}));
}

// One token is read and two are waiting when Clear is called, and the next read then fails at
// once. The tokenizer stays usable: d is afterwards the sole token.
TEST(TokenizerTest, ClearDropsEveryToken) {
    CTokenizer tokenizer;
    tokenizer.Parse(u"a b c");
    tokenizer.NextString();
    tokenizer.Clear();
    EXPECT_EQ(Drain(tokenizer), Words{});
    tokenizer.Parse(u"d");
    EXPECT_EQ(Drain(tokenizer), Words{u"d"});
}

// The two tokens have equal text, so storage shared between them would show the X in the second.
// The last check reads the string after Clear has dropped the list it came from.
TEST(TokenizerTest, StringsAreCopiesOwnedByTheCaller) {
    CTokenizer tokenizer;
    tokenizer.Parse(u"same same");
    std::u16string first = tokenizer.NextString();
    first[0] = u'X';
    EXPECT_EQ(tokenizer.NextString(), u"same");
    tokenizer.Clear();
    EXPECT_EQ(first, u"Xame");
}

// Tokens longer than 2999 characters are cut there; the rest of the token is
// skipped and never becomes a token of its own.
TEST(TokenizerTest, LongTokensAreCutAt2999Characters) {
    struct Case {
        std::u16string token;     // as written in the text
        std::u16string expected;  // as handed out
    };
    const std::u16string plain2999(2999, u'p');
    // Between the quotes stand 2000 + 5 + 3000 = 5005 characters. The five in the middle would end
    // a plain token or open a comment, but inside quotes they are text and count towards the
    // limit.
    std::u16string quotedLong = u"\"" + std::u16string(2000, u'q') + u" /, ;" + std::u16string(3000, u'r') + u"\"";
    // The cut keeps 2000 + 5 + 994 = 2999 characters, so it falls inside the run of r.
    std::u16string quotedCut = std::u16string(2000, u'q') + u" /, ;" + std::u16string(994, u'r');
    const Case cases[] = {
        {plain2999, plain2999},
        {plain2999 + u"x", plain2999},
        {std::u16string(10000, u'z'), std::u16string(2999, u'z')},
        {u"\"" + plain2999 + u"\"", plain2999},
        {quotedLong, quotedCut},
    };
    // The words around the long token show that parsing picks up again after the skipped rest. A
    // remainder handed out as its own token would make the count 4 and not 3.
    for (const Case& c : cases) {
        const Words tokens = Tokens(u"first " + c.token + u" next");
        ASSERT_EQ(tokens.size(), 3u) << c.token.size();
        EXPECT_EQ(tokens[0], u"first");
        EXPECT_EQ(tokens[1], c.expected) << c.token.size();
        EXPECT_EQ(tokens[2], u"next");
    }
    // A long plain token ended by a comment.
    EXPECT_EQ(Tokens(std::u16string(4000, u'c') + u"/skip/5"), (Words{std::u16string(2999, u'c'), u"5"}));
}

TEST(TokenizerTest, LoadFileReadsAnsiTextAndIgnoresTheSection) {
    bvtest::TempDir dir;
    bvtest::MakeDirs(dir.file("Template"));
    // The bytes are single-byte ANSI text: 0xE9 becomes é and 0x80 the euro sign, as in Windows
    // code page 1252. In Latin-1, 0x80 would be a control character, so this byte tells the two
    // apart. The last token ends with the file, without a line break.
    bvtest::WriteText(dir.file("Template/test.tpl"), "/ header comment /\r\nname \"caf\xE9 \x80\" 12, 3.5;\r\n-4");
    CTokenizer tokenizer;
    // The section name does not occur in the file, and reading still starts at its first token.
    tokenizer.LoadFile(u"Template\\test.tpl", u"TUTORIAL");
    EXPECT_EQ(tokenizer.NextString(), u"name");
    EXPECT_EQ(tokenizer.NextString(), u"caf\u00E9 \u20AC");
    EXPECT_EQ(tokenizer.NextInt(), 12);
    EXPECT_FLOAT_EQ(tokenizer.NextFloat(), 3.5f);
    EXPECT_EQ(tokenizer.NextInt(), -4);
    // Five tokens have been read, so a sixth read must fail; neither the header comment nor the
    // separators left a token behind.
    EXPECT_NE(Thrown([&] { tokenizer.NextString(); }), nullptr);
}

TEST(TokenizerTest, LoadFileOfAMissingFileThrows) {
    bvtest::TempDir dir;
    CTokenizer tokenizer;
    auto e = Thrown([&] { tokenizer.LoadFile(u"Level\\missing.lvl"); });
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetParameters(), nullptr);
    // A missing file fails an assertion on the opened file, so the caller gets an exception and
    // not an empty token list.
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"\"f != NULL\""), std::u16string::npos);
}

// The text holds three tokens, as the comment adds none. The string and integer reads bring the
// count from 3 to 1 and the float read to 0, so each kind of read counts as one token.
TEST(TokenizerTest, TokensLeftCountsWhatIsNotHandedOutYet) {
    CTokenizer tokenizer;
    EXPECT_EQ(tokenizer.GetTokensLeft(), 0);
    tokenizer.Parse(u"a 1 /two words/ 2.5");
    EXPECT_EQ(tokenizer.GetTokensLeft(), 3);
    tokenizer.NextString();
    tokenizer.NextInt();
    EXPECT_EQ(tokenizer.GetTokensLeft(), 1);
    tokenizer.NextFloat();
    EXPECT_EQ(tokenizer.GetTokensLeft(), 0);
    tokenizer.Clear();
    EXPECT_EQ(tokenizer.GetTokensLeft(), 0);
}
