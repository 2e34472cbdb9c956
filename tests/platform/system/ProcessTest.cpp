// Starting programs detached: by path with an argument vector (never through
// a shell), the failures reported to the caller, and documents opened through
// the desktop's opener found on PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/Process.h"
#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

namespace {

/// Writes an executable shell script (the script's own interpreter runs it;
/// the starter passes its arguments as they are).
void WriteScript(const std::string& path, const std::string& body) {
    bvtest::WriteText(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class ProcessTest : public ::testing::Test {
protected:
    bvtest::TempDir m_Dir;
};

TEST_F(ProcessTest, StartsAProgramWithItsArgumentsAsTheyAre) {
    // Each argument on a line of its own; then the marker that says the program ended.
    WriteScript(m_Dir.file("game"), "for a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n"
                                    "echo \"$PPID $(cut -d' ' -f6 /proc/$$/stat)\" > \"$0.proc\"\n"
                                    "touch \"$0.done\"\n");
    std::u16string error;
    const std::vector<std::u16string> arguments = {u"plain", u"two words", u"$(touch injected)", u"; echo x", u""};
    ASSERT_TRUE(platform::StartDetachedProcess(u"game", arguments, &error)) << platform::ToUtf8(error);
    ASSERT_TRUE(bvtest::WaitForFile(m_Dir.file("game.done"), 10000));
    EXPECT_EQ(ReadText(m_Dir.file("game.args")), "plain\ntwo words\n$(touch injected)\n; echo x\n\n");
    EXPECT_FALSE(bvtest::Exists(m_Dir.file("injected")));
    // Detached: not our child, and in a session of its own.
    const std::string proc = ReadText(m_Dir.file("game.proc"));
    const long parent = std::strtol(proc.c_str(), nullptr, 10);
    EXPECT_NE(parent, static_cast<long>(getpid()));
    const long session = std::strtol(proc.c_str() + proc.find(' '), nullptr, 10);
    EXPECT_NE(session, static_cast<long>(getsid(0)));
}

TEST_F(ProcessTest, PathsResolveIgnoringCaseAndBackslashes) {
    bvtest::MakeDirs(m_Dir.file("Bin"));
    WriteScript(m_Dir.file("Bin/Game"), "touch \"$(dirname \"$0\")/ran\"\n");
    ASSERT_TRUE(platform::StartDetachedProcess(u"bin\\game", {}, nullptr));
    EXPECT_TRUE(bvtest::WaitForFile(m_Dir.file("Bin/ran"), 10000));
    // An absolute path works the same.
    ASSERT_TRUE(platform::StartDetachedProcess(platform::FromUtf8(m_Dir.file("Bin/Game")), {}, nullptr));
}

TEST_F(ProcessTest, FailuresAreReportedWithTheirReason) {
    bvtest::WriteText(m_Dir.file("plain.txt"), "not a program");
    bvtest::MakeDirs(m_Dir.file("folder"));
    WriteScript(m_Dir.file("badinterpreter"), "");
    bvtest::WriteText(m_Dir.file("badinterpreter"), "#!/no/such/interpreter\n");
    chmod(m_Dir.file("badinterpreter").c_str(), 0755);
    struct Case {
        const char16_t* path;
        const char* reason;
    } cases[] = {{u"absent", "No such file"},
                 {u"plain.txt", "Permission denied"},
                 {u"folder", "directory"},
                 {u"badinterpreter", "No such file"},
                 {u"", "No program"}};
    for (const Case& c : cases) {
        std::u16string error;
        EXPECT_FALSE(platform::StartDetachedProcess(c.path, {}, &error)) << platform::ToUtf8(c.path);
        EXPECT_NE(platform::ToUtf8(error).find(c.reason), std::string::npos) << platform::ToUtf8(error);
        EXPECT_FALSE(platform::StartDetachedProcess(c.path, {}, nullptr));
    }
}

TEST_F(ProcessTest, DocumentsGoToTheOpenerOnPath) {
    bvtest::MakeDirs(m_Dir.file("tools"));
    WriteScript(m_Dir.file("tools/xdg-open"),
                "d=\"$(dirname \"$0\")\"; echo \"$1\" > \"$d/opened.tmp\"; mv \"$d/opened.tmp\" \"$d/opened\"\n");
    bvtest::WriteText(m_Dir.file("ReadMe.txt"), "read me");
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (m_Dir.file("tools") + ":/usr/bin:/bin").c_str(), 1);

    std::u16string error;
    ASSERT_TRUE(platform::OpenDocument(u"readme.TXT", &error)) << platform::ToUtf8(error);
    ASSERT_TRUE(bvtest::WaitForFile(m_Dir.file("tools/opened"), 10000));
    // An existing file reaches the opener as its absolute path.
    const std::string opened = ReadText(m_Dir.file("tools/opened"));
    EXPECT_EQ(opened, m_Dir.file("ReadMe.txt") + "\n");
    std::remove(m_Dir.file("tools/opened").c_str());

    ASSERT_TRUE(platform::OpenDocument(u"https://example.invalid/page", &error));
    ASSERT_TRUE(bvtest::WaitForFile(m_Dir.file("tools/opened"), 10000));
    EXPECT_EQ(ReadText(m_Dir.file("tools/opened")), "https://example.invalid/page\n");

    EXPECT_FALSE(platform::OpenDocument(u"", &error));
    setenv("PATH", m_Dir.file("empty-folder").c_str(), 1);
    EXPECT_FALSE(platform::OpenDocument(u"ReadMe.txt", &error));
    EXPECT_NE(platform::ToUtf8(error).find("xdg-open"), std::string::npos);
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
