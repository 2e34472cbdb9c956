// Tests of the error object, the details formatter, the assertion check and
// the error log file.
#include "engine/core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

namespace {

/// The UTF-16LE bytes of a text, built unit by unit.
std::vector<std::uint8_t> LittleEndianBytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t c : text) {
        // Low byte first by arithmetic, so the result does not depend on the byte order of the
        // host. U+20AC becomes AC 20.
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

std::u16string LogText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(path);
    std::u16string text;
    // Testing i + 1 against the size keeps an empty file out of the loop without unsigned
    // wrap-around, and drops an odd last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

// Hands over the exception that Assert throws by pointer. The caller owns the result and must
// delete it; null means that nothing was thrown.
Exception* CatchAssert(bool condition, const char16_t* expression, int line, const char16_t* file) {
    try {
        Assert(condition, expression, line, file);
    } catch (Exception* e) {
        return e;
    }
    return nullptr;
}

}  // namespace

TEST(CWStringHolderTest, EmptyUntilSetAndEmptiedByClear) {
    CWStringHolder holder;
    EXPECT_EQ(holder.Get(), nullptr);
    holder.Set(u"first");
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_EQ(std::u16string(holder.Get()), u"first");
    holder.Set(u"");
    // A holder set to an empty text is not the same as an unset one: Get returns a pointer to an
    // empty string here and null only before Set or after Clear.
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_EQ(std::u16string(holder.Get()), u"");
    holder.Clear();
    EXPECT_EQ(holder.Get(), nullptr);
}

TEST(ExceptionTest, NullTextsTakeTheDefaults) {
    Exception e(nullptr, nullptr, nullptr, 17, nullptr);
    EXPECT_EQ(e.GetDescription(), u"Unknown Error");
    EXPECT_EQ(e.GetSource(), u"Unknown Source");
    EXPECT_EQ(e.GetFile(), u"not specified");
    // Unlike the three texts, the parameters have no default object and stay null, so code that
    // reads them has to check first.
    EXPECT_EQ(e.GetParameters(), nullptr);
    EXPECT_EQ(e.GetLine(), 17);
}

TEST(ExceptionTest, CopiesTextsAndTakesTheHolderOver) {
    std::u16string description = u"what";
    std::u16string source = u"who";
    std::u16string file = u"where.cpp";
    // Allocated with new because the exception takes ownership and deletes it. A holder on the
    // stack, or a second delete by the caller, would break that.
    auto* holder = new CWStringHolder;
    holder->Set(u"details");
    auto* e = new Exception(description.c_str(), source.c_str(), holder, -3, file.c_str());
    // The originals are overwritten after construction, so an exception that kept their pointers
    // would now report the changed texts.
    description.assign(u"changed");
    source.assign(u"changed");
    file.assign(u"changed");
    EXPECT_EQ(e->GetDescription(), u"what");
    EXPECT_EQ(e->GetSource(), u"who");
    EXPECT_EQ(e->GetFile(), u"where.cpp");
    EXPECT_EQ(e->GetLine(), -3);
    EXPECT_EQ(e->GetParameters(), holder);
    delete e;  // frees the holder too (the sanitizer build reports a leak or double free otherwise)
}

TEST(FormatStringTest, FormatsIntoTheHolderAndReturnsIt) {
    CWStringHolder holder;
    EXPECT_EQ(FormatString(&holder, u"%s=%d (%c)", u"x", 42, u'z'), &holder);
    EXPECT_EQ(std::u16string(holder.Get()), u"x=42 (z)");
    // Without a holder there is nowhere to put the result, and the call returns null instead of
    // writing.
    EXPECT_EQ(FormatString(static_cast<CWStringHolder*>(nullptr), u"%d", 1), nullptr);
}

TEST(FormatStringTest, LongResultsAreCutAt1023Characters) {
    struct Case {
        std::size_t length;
        std::size_t expected;
    };
    for (const Case c : {Case{1022, 1022}, Case{1023, 1023}, Case{1024, 1023}, Case{5000, 1023}}) {
        std::u16string text(c.length, u'a');
        // The marked last character shows where the cut falls. At length 1023 the z is at index
        // 1022 and survives; at 1024 it is at index 1023 and is lost, leaving only a's.
        text.back() = u'z';
        CWStringHolder holder;
        FormatString(&holder, u"%s", text);
        const std::u16string result(holder.Get());
        ASSERT_EQ(result.size(), c.expected) << "length " << c.length;
        EXPECT_EQ(result, text.substr(0, c.expected));
    }
}

TEST(AssertTest, TrueConditionHasNoEffect) {
    EXPECT_NO_THROW(Assert(true, u"1 == 1", 10, u"Site.cpp"));
    EXPECT_NO_THROW(BV_ASSERT(2 > 1, "2 > 1"));
}

TEST(AssertTest, FalseConditionThrowsTheSitesDetails) {
    Exception* e = CatchAssert(false, u"lpContent != NULL", 77, u"StringTable.cpp");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Assertion failed. See paramter for assertion logic.");
    EXPECT_EQ(e->GetSource(), u"Assert() function");
    ASSERT_NE(e->GetParameters(), nullptr);
    // The failing site's expression, line and file travel in the parameters, while GetFile and
    // GetLine name the place inside Assert that throws. Code that wants the site has to read the
    // parameters.
    EXPECT_EQ(std::u16string(e->GetParameters()->Get()),
              u"Assertion: \"lpContent != NULL\"<BR>Line No: 77<BR>Filename: StringTable.cpp");
    EXPECT_EQ(e->GetFile(), u"Exception.cpp");
    // Only the sign is checked, so edits that move the throw within Exception.cpp do not break the
    // test.
    EXPECT_GT(e->GetLine(), 0);
    delete e;
}

TEST(AssertTest, EveryAssertionThrowsFromTheSamePlace) {
    // The two sites differ in expression, line and file, yet the exceptions must agree on line and
    // file. Only their parameters tell them apart.
    Exception* a = CatchAssert(false, u"a", 1, u"One.cpp");
    Exception* b = CatchAssert(false, u"b", 2000, u"Two.cpp");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetLine(), b->GetLine());
    EXPECT_EQ(a->GetFile(), b->GetFile());
    EXPECT_NE(std::u16string(a->GetParameters()->Get()), std::u16string(b->GetParameters()->Get()));
    delete a;
    delete b;
}

// The condition and the text passed differ on purpose: the message must show the text as given,
// not the condition turned into a string. The file appears by bare name, without folders.
TEST(AssertTest, MacroPassesItsTextLineAndFile) {
    int line = 0;
    try {
        // BV_ASSERT must stay on the line directly after this one. A line inserted between them
        // makes the expected number wrong.
        line = __LINE__ + 1;
        BV_ASSERT(1 + 1 == 3, "m_nTokenIndex < (int)m_TokenList.size()");
        FAIL() << "no throw";
    } catch (Exception* e) {
        const std::u16string expected = u"Assertion: \"m_nTokenIndex < (int)m_TokenList.size()\"<BR>Line No: " +
                                        platform::FromUtf8(std::to_string(line)) + u"<BR>Filename: ExceptionTest.cpp";
        EXPECT_EQ(std::u16string(e->GetParameters()->Get()), expected);
        delete e;
    }
}

// In contrast to an assertion, the macro records the throwing site itself as the file and attaches
// no holder.
TEST(AssertTest, ThrowMacroHasNoParameters) {
    try {
        BV_THROW(u"Image missing", u"CRenderer");
        FAIL() << "no throw";
    } catch (Exception* e) {
        EXPECT_EQ(e->GetDescription(), u"Image missing");
        EXPECT_EQ(e->GetSource(), u"CRenderer");
        EXPECT_EQ(e->GetParameters(), nullptr);
        EXPECT_EQ(e->GetFile(), u"ExceptionTest.cpp");
        delete e;
    }
}

// The exact bytes of a known exception's log: UTF-16 little-endian units, no
// byte-order mark, no line ends. The euro sign checks the byte order.
TEST(ErrorLogTest, KnownExceptionGivesExactBytes) {
    bvtest::TempDir dir;
    auto* holder = new CWStringHolder;
    holder->Set(u"File: a.pic");
    // The exception lives on the stack but still owns the holder allocated above and frees it when
    // the test ends.
    Exception e(u"Image \u20AC missing", u"CRenderer", holder, 120, u"Renderer.cpp");
    WriteErrorLog(&e);

    std::vector<std::uint8_t> expected;
    // The expected text is split around the euro sign, because the loops below widen ASCII
    // characters only, each to its byte followed by zero.
    const std::string ascii1 = "<p><b>Exception thrown from file: \"Renderer.cpp\" at line no: 120</b></p>"
                               "<p><b>Description:<br></b>Image ";
    const std::string ascii2 = " missing</p><p><b>Source Class:</b><font face=\"Courier\"> CRenderer</font></p>"
                               "<p><b>Parameters:<br></b><font face=\"Courier\">File: a.pic</font></p>";
    for (char c : ascii1) { expected.push_back(static_cast<std::uint8_t>(c)); expected.push_back(0); }
    // U+20AC with its low byte first. Both of its bytes are non-zero, unlike those of the ASCII
    // characters around it.
    expected.push_back(0xAC);
    expected.push_back(0x20);
    for (char c : ascii2) { expected.push_back(static_cast<std::uint8_t>(c)); expected.push_back(0); }

    EXPECT_EQ(bvtest::ReadBytes(dir.file("ErrorLog.html")), expected);
}

TEST(ErrorLogTest, MissingParametersAndDefaultsShowNone) {
    bvtest::TempDir dir;
    Exception e(nullptr, nullptr, nullptr, 0, nullptr);
    WriteErrorLog(&e);
    EXPECT_EQ(LogText(dir.file("ErrorLog.html")),
              u"<p><b>Exception thrown from file: \"not specified\" at line no: 0</b></p>"
              u"<p><b>Description:<br></b>Unknown Error</p>"
              u"<p><b>Source Class:</b><font face=\"Courier\"> Unknown Source</font></p>"
              u"<p><b>Parameters:<br></b><font face=\"Courier\"><none></font></p>");
}

TEST(ErrorLogTest, AssertionLogNamesTheRoutineAndTheSite) {
    bvtest::TempDir dir;
    Exception* e = CatchAssert(false, u"f != NULL", 33, u"TextFile.cpp");
    ASSERT_NE(e, nullptr);
    WriteErrorLog(e);
    const std::u16string text = LogText(dir.file("ErrorLog.html"));
    // The line number comes from the exception, because it belongs to Exception.cpp and moves
    // whenever that file is edited.
    const std::u16string head = u"<p><b>Exception thrown from file: \"Exception.cpp\" at line no: " +
                                platform::FromUtf8(std::to_string(e->GetLine())) + u"</b></p>";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find(u"Assertion: \"f != NULL\"<BR>Line No: 33<BR>Filename: TextFile.cpp</font></p>"),
              std::u16string::npos);
    delete e;
}

TEST(ErrorLogTest, EachLogReplacesTheEarlierOne) {
    bvtest::TempDir dir;
    // The first log is made much longer than the second, so an overwrite without truncation would
    // leave its tail behind and fail the size check.
    Exception first(std::u16string(500, u'x').c_str(), u"First", nullptr, 1, u"a.cpp");
    WriteErrorLog(&first);
    const auto firstSize = bvtest::ReadBytes(dir.file("ErrorLog.html")).size();
    Exception second(u"short", u"Second", nullptr, 2, u"b.cpp");
    WriteErrorLog(&second);
    const std::u16string text = LogText(dir.file("ErrorLog.html"));
    // LogText counts UTF-16 units while firstSize counts bytes, hence the factor of two.
    EXPECT_LT(text.size() * 2, firstSize);
    EXPECT_EQ(text.find(u"First"), std::u16string::npos);
    EXPECT_NE(text.find(u"Second"), std::u16string::npos);
}

TEST(ErrorLogTest, LongLogIsCutAt1023CharactersAndStillWritten) {
    bvtest::TempDir dir;
    auto* holder = new CWStringHolder;
    holder->Set(std::u16string(900, u'p'));
    // Together the description and parameters far exceed the limit. The cut falls inside the 3000
    // d's, so the source and parameter sections and their closing tags never reach the file.
    Exception e(std::u16string(3000, u'd').c_str(), u"Big", holder, 5, u"big.cpp");
    WriteErrorLog(&e);
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(dir.file("ErrorLog.html"));
    // The limit counts characters, so 1023 of them make 2046 bytes.
    ASSERT_EQ(bytes.size(), 1023u * 2);
    const std::u16string head = u"<p><b>Exception thrown from file: \"big.cpp\" at line no: 5</b></p>"
                                u"<p><b>Description:<br></b>";
    std::u16string expected = head + std::u16string(3000, u'd');
    // Cutting head and description alone is enough, since they already pass 1023 characters before
    // the next section would start.
    expected.resize(1023);
    EXPECT_EQ(bytes, LittleEndianBytes(expected));
}

TEST(ErrorLogTest, UnwritableLogIsSilentlySkipped) {
    bvtest::TempDir dir;
    bvtest::MakeDirs(dir.file("ErrorLog.html"));  // a folder in the way
    Exception e(u"x", u"y", nullptr, 1, u"z");
    EXPECT_NO_THROW(WriteErrorLog(&e));
    // A null exception is accepted too, and must not throw from a routine that runs while an error
    // is already being handled.
    EXPECT_NO_THROW(WriteErrorLog(nullptr));
}
