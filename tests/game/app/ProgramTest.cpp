// The game program started for real, headless, in a private copy of its
// folder: clean ends (F4 through the platform's input, the desktop's close
// request), and the error paths (a broken language file writes the error log
// and exits non-zero; no language file at all ends with the message).
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/Registry.h"
#include "platform/system/Text.h"

#include "tests/support/TestSupport.h"

namespace {

// A program folder of its own for each test: the program and its content.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The programs' folder with all its content, less what a run leaves there.
        namespace fs = std::filesystem;
        fs::copy(BV_BIN_DIR, m_dir.file("game"), fs::copy_options::recursive);
        for (const char* left : {"keys.dat", "ErrorLog.html"}) fs::remove(Game(left));
        bvtest::CopyFile(std::string(BV_TEST_DIR) + "/bv-game-driver", Game("bv-game-driver"));
        bvtest::CopyFile(std::string(BV_TEST_DIR) + "/bv-game-script", Game("bv-game-script"));
        bvtest::CopyFile(std::string(BV_TEST_DIR) + "/bv-game-campaign", Game("bv-game-campaign"));
    }

    std::string Game(const std::string& name) const { return m_dir.file("game/" + name); }

    std::vector<std::string> Env() const {
        return {"XDG_CONFIG_HOME=" + m_dir.file("config"), "XDG_DATA_HOME=" + m_dir.file("data"),
                "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    }

    bvtest::TempDir m_dir;
};

TEST_F(ProgramTest, F4EndsTheProgramCleanly) {
    // Started from another folder: the program makes its own folder current.
    bvtest::ChildProcess game(Game("bv-game-driver"), {}, Env(), m_dir.path());
    ASSERT_TRUE(game.Wait(30000)) << game.Stderr();
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    EXPECT_NE(game.Stdout().find("pressed 115"), std::string::npos) << game.Stdout();
    EXPECT_NE(game.Stdout().find("entry returned 0, initialised 1"), std::string::npos) << game.Stdout();
    // Start-up ran: key bindings beside the program, settings in the store,
    // the data folder in the user's data folder.
    EXPECT_EQ(bvtest::ReadBytes(Game("keys.dat")).size(), 44u);
    EXPECT_TRUE(bvtest::Exists(m_dir.file("data/Orvanel/BrevanaVendaroJQX")));
    EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));
}

TEST_F(ProgramTest, CloseRequestEndsTheProgramCleanly) {
    bvtest::ChildProcess game(Game("brevana-vendaro"), {}, Env(), m_dir.path());
    ASSERT_TRUE(bvtest::WaitForFile(Game("keys.dat"), 30000)) << game.Stderr();
    // The desktop's request to end the program (SIGTERM) closes its window,
    // whose destruction posts the quit message.
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait(30000));
    EXPECT_EQ(game.TermSignal(), 0);
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));
}

TEST_F(ProgramTest, BrokenLanguageFileWritesTheErrorLogAndExitsNonZero) {
    // The default language is dan.lang; an entry without its opening quote is
    // a syntax error that ends the program through the entry.
    bvtest::WriteBytes(Game("dan.lang"), bvtest::Utf16Le("1 \"fine\"\r\n2 broken\"\r\n", true));
    bvtest::ChildProcess game(Game("brevana-vendaro"), {}, Env(), m_dir.path());
    ASSERT_TRUE(game.Wait(30000));
    EXPECT_EQ(game.ExitCode(), 1) << game.Stderr();
    const auto log = bvtest::ReadBytes(Game("ErrorLog.html"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[0], 0xFF) << "the log has no byte-order mark";
    std::string text;
    for (std::size_t i = 0; i + 1 < log.size(); i += 2) text += static_cast<char>(log[i]);
    EXPECT_NE(text.find("String table syntax structure is inconsistent."), std::string::npos) << text;
    EXPECT_NE(text.find("<p><b>Exception thrown from file: "), std::string::npos) << text;
}

TEST_F(ProgramTest, NoLanguageFileEndsWithTheMessage) {
    std::remove(Game("eng.lang").c_str());
    std::remove(Game("dan.lang").c_str());
    bvtest::ChildProcess game(Game("brevana-vendaro"), {}, Env(), m_dir.path());
    ASSERT_TRUE(game.Wait(30000));
    EXPECT_EQ(game.ExitCode(), 255);
    EXPECT_NE(game.Stderr().find("No language file loaded. The game is not quitting."), std::string::npos)
        << game.Stderr();
    EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));
}

TEST_F(ProgramTest, AFirstRunPlayedThroughTheMenusSavesTheProfileAndTheSettingsOnly) {
    // No profile file and no settings at first.
    bvtest::MakeDirs(m_dir.file("aside"));
    bvtest::ChildProcess game(Game("bv-game-script"), {m_dir.file("aside")}, Env(), m_dir.path());
    ASSERT_TRUE(game.Wait(120000)) << game.Stdout();
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    const std::string out = game.Stdout();
    EXPECT_NE(out.find("script done"), std::string::npos) << out;
    EXPECT_EQ(out.find("stuck at"), std::string::npos) << out;
    EXPECT_NE(out.find("entry returned 0, initialised 1"), std::string::npos) << out;
    EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));

    // One profile "Ann" and the empty high-score table.
    const std::string profile = m_dir.file("data/Orvanel/BrevanaVendaroJQX/profile.dat");
    const auto bytes = bvtest::ReadBytes(profile);
    EXPECT_EQ(bytes.size(), 622u);
    // Quitting wrote nothing.
    EXPECT_EQ(bytes, bvtest::ReadBytes(m_dir.file("aside/profile.dat.before")));
    // The test's own store lies elsewhere: read the game's.
    setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
    const std::string store = platform::RegistryFileFor(u"SOFTWARE\\BrevanaVendaro");
    EXPECT_EQ(bvtest::ReadBytes(store), bvtest::ReadBytes(m_dir.file("aside/settings.before")));
    platform::KeyHandle key{};
    ASSERT_EQ(platform::RegOpenKey(u"SOFTWARE\\BrevanaVendaro", false, key), 0);
    const char16_t* names[] = {u"ScrWidth",    u"ScrHeight",   u"BitDepth",      u"MusicVolumn", u"SoundVolumn",
                               u"MusicOn",     u"SoundOn",     u"FirstRun",      u"Autosaved",   u"GameSpeed",
                               u"SmoothImage", u"Verbose",     u"TextureDetail", u"WorldDetail", u"ShadowDetail",
                               u"MeshDetail",  u"Language",    u"Video",         u"EditorHelp"};
    for (const char16_t* name : names) {
        std::uint32_t size = 0;
        EXPECT_EQ(platform::RegQueryValue(key, name, nullptr, nullptr, &size), 0) << platform::ToUtf8(name);
    }
    struct Expected {
        const char16_t* name;
        std::uint32_t value;
    };
    for (const Expected& e : {Expected{u"ScrWidth", 800}, Expected{u"ScrHeight", 600}, Expected{u"BitDepth", 16},
                              Expected{u"SoundVolumn", 99}, Expected{u"MusicVolumn", 100}}) {
        std::uint32_t value = 0, size = sizeof(value);
        EXPECT_EQ(platform::RegQueryValue(key, e.name, nullptr, &value, &size), 0);
        EXPECT_EQ(value, e.value) << platform::ToUtf8(e.name);
    }
    platform::RegCloseKey(key);
}

TEST_F(ProgramTest, ANewPlayerPlaysTheFirstMissionFromTheMapToTheResultAndBack) {
    bvtest::MakeDirs(m_dir.file("aside"));
    std::vector<std::string> env = Env();
    // Under the address sanitizer, the leak scan at the end of this run stops
    // on a dynamic-TLS record it cannot read (one of the system libraries'
    // thread-local blocks; "Tracer caught signal 11") before it looks at a
    // single allocation. Memory errors are still caught here; the level's
    // leaks are checked in the level tests' own processes, and the program's
    // in the first-run test.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    bvtest::ChildProcess game(Game("bv-game-campaign"), {m_dir.file("aside")}, env, m_dir.path());
    ASSERT_TRUE(game.Wait(400000)) << game.Stdout();
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    const std::string out = game.Stdout();
    EXPECT_NE(out.find("script done"), std::string::npos) << out;
    EXPECT_EQ(out.find("stuck at"), std::string::npos) << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("entry returned 0, initialised 1"), std::string::npos) << out;
    EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));
    // Every check the script made of its frames ran: the map before and
    // after, the day's HUD and clock, the result page.
    for (const char* check : {"the map shows the profile at mission 0", "a shop opening and a mission to come look different",
                              "the HUD is up during the day", "the clock's dial is drawn",
                              "the result page is drawn over the shop", "every page of the first day's tutorial was shown",
                              "tutorial page 0 shows its text on screen", "the passed caption shows",
                              "the profile stands at mission 1", "the second mission's marker now shows it current",
                              "a mission still to come looks as before"})
        EXPECT_NE(out.find(std::string("check ") + check + ": ok"), std::string::npos) << check << "\n" << out;

    // The profile file, read back by the game's own loader once the program
    // had ended: the next mission, and the first mission's gift of 300 with
    // the reward of a pass (250, or 400 with the expert bonus).
    const bool plain = out.find("saved profile: Ann, level 1, money 550") != std::string::npos;
    const bool expert = out.find("saved profile: Ann, level 1, money 700") != std::string::npos;
    EXPECT_TRUE(plain || expert) << out;
    // The file was written by the result's confirmation, not before: what
    // the map saw before the mission differs from what it saw after.
    EXPECT_NE(bvtest::ReadBytes(m_dir.file("aside/profile.dat.before")),
              bvtest::ReadBytes(m_dir.file("aside/profile.dat.after")));
    EXPECT_EQ(bvtest::ReadBytes(m_dir.file("aside/profile.dat.after")),
              bvtest::ReadBytes(m_dir.file("data/Orvanel/BrevanaVendaroJQX/profile.dat")));
}

}  // namespace
