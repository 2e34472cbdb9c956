// The game program started for real, headless, in a private copy of its
// folder: clean ends (F4 through the platform's input, the desktop's close
// request), and the error paths (a broken language file writes the error log
// and exits non-zero; no language file at all ends with the message).
#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/core/DataFolders.h"
#include "game/app/Resources.h"
#include "game/level/PlayerProfile.h"
#include "game/level/PlayerProfiles.h"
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
        bvtest::CopyFile(std::string(BV_TEST_DIR) + "/bv-game-journey", Game("bv-game-journey"));
    }

    std::string Game(const std::string& name) const { return m_dir.file("game/" + name); }

    std::vector<std::string> Env() const {
        return {"XDG_CONFIG_HOME=" + m_dir.file("config"), "XDG_DATA_HOME=" + m_dir.file("data"),
                "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    }

    /// The child's environment for a long scripted run. Under the address
    /// sanitizer, the leak scan at the end of such a run stops on a
    /// dynamic-TLS record it cannot read (one of the system libraries'
    /// thread-local blocks; "Tracer caught signal 11") before it looks at a
    /// single allocation. Memory errors are still caught; leaks are checked
    /// in the screens' and levels' own test processes, and the program's in
    /// the first-run test.
    std::vector<std::string> ScriptEnv() const {
        std::vector<std::string> env = Env();
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
        return env;
    }

    /// Runs a scripted program of the test's folder with args and env, and
    /// expects it to end cleanly within limitMs: its script done, nowhere
    /// stuck, no check failed, no error log, and each of checks passed.
    /// Returns what it printed.
    std::string RunScripted(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& env, std::initializer_list<const char*> checks,
                            int limitMs = 420000) {
        bvtest::ChildProcess child(Game(program), args, env, m_dir.path());
        if (!child.Wait(limitMs)) {
            ADD_FAILURE() << program << " did not end\n" << child.Stdout();
            return "";
        }
        EXPECT_EQ(child.ExitCode(), 0) << child.Stderr();
        const std::string out = child.Stdout();
        EXPECT_NE(out.find("script done"), std::string::npos) << out;
        EXPECT_EQ(out.find("stuck at"), std::string::npos) << out;
        EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
        EXPECT_NE(out.find("entry returned 0, initialised 1"), std::string::npos) << out;
        EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));
        for (const char* check : checks)
            EXPECT_NE(out.find(std::string("check ") + check + ": ok"), std::string::npos) << check << "\n" << out;
        return out;
    }

    bvtest::TempDir m_dir;
};

/// The tokens of a content file in the game's syntax: words, quoted texts
/// (quotes dropped) and "/ ... /" comments (skipped).
std::vector<std::string> ContentTokens(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::u16string> words;
    platform::AppendTokens(platform::FromAnsi(text), text.size(), words);
    std::vector<std::string> tokens;
    for (const std::u16string& word : words) tokens.push_back(platform::ToAnsi(word));
    return tokens;
}

/// The parts of a level file a saved game follows.
struct LevelGifts {
    int money = 0;
    bool miniGame = false;
    std::int32_t items[PlayerProfile::kItemKindCount] = {};
};

LevelGifts ReadLevelGifts(const std::string& gameFolder, int level) {
    const std::vector<std::string> t = ContentTokens(gameFolder + "/Level/level" + std::to_string(level) + ".lvl");
    LevelGifts gifts;
    if (t.size() < 28) {
        ADD_FAILURE() << "level " << level << " has " << t.size() << " tokens";
        return gifts;
    }
    // layout, four spawn values, goal, expert, day, bonus, kinds, upgrade,
    // flag, money gift, reset, mini-game, text, ten item gifts.
    gifts.money = std::stoi(t[12]);
    gifts.miniGame = std::stoi(t[14]) != 0;
    for (int k = 0; k < PlayerProfile::kItemKindCount; ++k) gifts.items[k] = std::stoi(t[16 + static_cast<std::size_t>(k)]);
    return gifts;
}

/// A board file's reward: the garment slot and the template.
std::pair<int, std::string> ReadBoardReward(const std::string& gameFolder, int board) {
    const std::vector<std::string> t = ContentTokens(gameFolder + "/Template/Othello" + std::to_string(board) + ".tpl");
    if (t.size() < 8) {
        ADD_FAILURE() << "board " << board << " has " << t.size() << " tokens";
        return {0, ""};
    }
    return {std::stoi(t[6]), t[7]};
}

/// The pass reward of a level without the expert bonus, and the bonus on top.
constexpr int kPassReward = 250;
constexpr int kExpertReward = 150;

/// A player's saved game standing at mission level, as a steady player of
/// the campaign would hold it: every money gift and pass reward of the
/// levels before, every item they gave, one board won after each of them
/// that leads to the symbol board, and the garments those boards gave in
/// their slots. (The items such a player spent on the boards are not taken
/// off: the boards' search in the script needs only the day's own gifts.)
PlayerProfile SavedGameAt(const std::string& gameFolder, int level) {
    PlayerProfile p;
    p.Reset();
    p.m_nLevel = level;
    p.m_bShowMiniGameHelp = false;
    p.m_nMoney = 0;
    for (int l = 0; l < level; ++l) {
        const LevelGifts gifts = ReadLevelGifts(gameFolder, l);
        p.m_nMoney += gifts.money + kPassReward;
        for (int k = 0; k < PlayerProfile::kItemKindCount; ++k) p.m_nItemCount[k] += gifts.items[k];
        if (gifts.miniGame) {
            const auto [slot, garment] = ReadBoardReward(gameFolder, p.m_nBoardIndex);
            const std::u16string name = platform::FromUtf8(garment);
            std::copy(name.begin(), name.end(), p.m_szClothTemplate[slot]);
            p.m_szClothTemplate[slot][name.size()] = 0;
            ++p.m_nBoardIndex;
        }
    }
    return p;
}

/// Points the game's data folder at the test's (the child's) and runs f:
/// the profile file is written and read with the game's own classes.
template <class F>
void InTheChildsDataFolder(const bvtest::TempDir& dir, F f) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
    RegisterGameResources();
    InitDataFolders();
    f();
    if (old)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    InitDataFolders();
}

void WriteSavedGame(const bvtest::TempDir& dir, const PlayerProfile& saved) {
    InTheChildsDataFolder(dir, [&] {
        PlayerProfiles profiles;
        profiles.AddProfile(u"Ann");
        PlayerProfile& p = *profiles.GetProfile(0);
        const std::int32_t id = p.m_nId;
        p = saved;
        std::copy_n(u"Ann", 4, p.m_szName);
        p.m_nId = id;
        profiles.m_nCurrentProfile = 0;
        profiles.Save();
    });
}

PlayerProfile ReadSavedGame(const bvtest::TempDir& dir) {
    PlayerProfile read;
    InTheChildsDataFolder(dir, [&] {
        PlayerProfiles profiles;
        profiles.Load();
        EXPECT_EQ(profiles.GetCount(), 1);
        read = *profiles.GetProfile(profiles.m_nCurrentProfile);
    });
    return read;
}

int Total(const std::int32_t (&items)[PlayerProfile::kItemKindCount]) {
    int n = 0;
    for (const std::int32_t c : items) n += c;
    return n;
}

/// The first number after prefix in the script's output, or -1.
int NumberAfter(const std::string& out, const std::string& prefix) {
    const std::size_t at = out.find(prefix);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + prefix.size());
}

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

TEST_F(ProgramTest, ADamagedProfileFileIsKeptAsideAndTheFirstRunStartsOverIt) {
    // A save cut short: two profiles announced, half of the first written.
    const std::string folder = m_dir.file("data/Orvanel/BrevanaVendaroJQX");
    bvtest::MakeDirs(folder);
    std::vector<std::uint8_t> damaged = {'G', 'F', 'X', 'P', 'L', 'Y', 'P', 'F'};
    for (std::uint32_t field : {0x6Eu, 3u, 0x6Eu, 2u, 0x73u, 40u}) {
        for (int i = 0; i < 4; ++i) damaged.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
    }
    for (char c : std::string("Ann")) damaged.insert(damaged.end(), {static_cast<std::uint8_t>(c), 0});
    bvtest::WriteBytes(folder + "/profile.dat", damaged);

    // The program starts with no profile: the script names one on the new
    // profile page, goes through the menus and quits.
    bvtest::MakeDirs(m_dir.file("aside"));
    bvtest::ChildProcess game(Game("bv-game-script"), {m_dir.file("aside")}, Env(), m_dir.path());
    ASSERT_TRUE(game.Wait(120000)) << game.Stdout();
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    const std::string out = game.Stdout();
    EXPECT_NE(out.find("step name the profile after"), std::string::npos) << out;
    EXPECT_NE(out.find("script done"), std::string::npos) << out;
    EXPECT_EQ(out.find("stuck at"), std::string::npos) << out;
    EXPECT_NE(out.find("entry returned 0, initialised 1"), std::string::npos) << out;
    EXPECT_FALSE(bvtest::Exists(Game("ErrorLog.html")));

    // The damaged bytes are kept; the file in its place holds the new player.
    EXPECT_EQ(bvtest::ReadBytes(folder + "/profile.dat.bad"), damaged);
    EXPECT_FALSE(bvtest::Exists(folder + "/profile.dat.bad.2"));
    InTheChildsDataFolder(m_dir, [&] {
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_EQ(profiles.GetCount(), 1);
        EXPECT_EQ(platform::ToUtf8(profiles.GetProfile(0)->m_szName), "Ann");
    });
    EXPECT_FALSE(bvtest::Exists(folder + "/profile.dat.bad.2"));
}

TEST_F(ProgramTest, ANewPlayerPlaysTheFirstMissionFromTheMapToTheResultAndBack) {
    bvtest::MakeDirs(m_dir.file("aside"));
    // Every check the script made of its frames: the map before and after,
    // the tutorial's pages, the day's HUD and clock, the result page.
    const std::string out =
        RunScripted("bv-game-campaign", {m_dir.file("aside")}, ScriptEnv(),
                    {"the map shows the profile at mission 0", "a shop opening and a mission to come look different",
                     "the HUD is up during the day", "the clock's dial is drawn", "the result page is drawn over the shop",
                     "every page of the first day's tutorial was shown", "tutorial page 0 shows its text on screen",
                     "the passed caption shows", "the profile stands at mission 1",
                     "the second mission's marker now shows it current", "a mission still to come looks as before"});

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

TEST_F(ProgramTest, ASavedPlayerUpgradesTheShopPlaysTheDayAndSolvesTheBoardAtMissionTen) {
    constexpr int kMission = 10;
    const std::string game = m_dir.file("game");
    const PlayerProfile before = SavedGameAt(game, kMission);
    const LevelGifts today = ReadLevelGifts(game, kMission);
    ASSERT_TRUE(today.miniGame);
    ASSERT_GT(before.m_nBoardIndex, 0);
    WriteSavedGame(m_dir, before);

    bvtest::MakeDirs(m_dir.file("aside"));
    const std::string out =
        RunScripted("bv-game-journey", {m_dir.file("aside"), "upgrade"}, ScriptEnv(),
                    {"the map shows the profile at mission 10", "the figure stands on mission 10", "the figure is drawn on mission 10",
          "the current mission's marker differs from the next one's", "the note page is drawn",
          "the note's text is written", "the level is paused under the note", "the overlay's Finish button is drawn",
          "the overlay shows the money", "the HUD is not up in the upgrade mode", "the fixture's dialog is drawn",
          "the dialog shows the upgrade's picture", "the dialog's price names the cost", "the buy button is enabled",
          "the money fell by the upgrade's cost", "the upgraded fixture stands in the old one's place",
          "the overlay shows the money left", "the HUD and its clock are up during the day",
          "the result page is drawn over the shop", "the passed caption shows", "the board shown is the profile's next",
          "the board's target, empty and item cells are drawn unlike", "the owned items' pictures are drawn",
          "the board can be solved with the items owned", "the board is solved by the clicks",
          "the solved message is drawn", "the map shows the profile at mission 11", "the figure stands on mission 11",
          "the profile moved one mission on", "one more board won"});

    // What the upgrade bought and the board took, as the script saw them.
    std::smatch bought;
    ASSERT_TRUE(std::regex_search(out, bought, std::regex("bought (\\S+) at (-?[0-9.]+) (-?[0-9.]+)"))) << out;
    const int cost = NumberAfter(out, " costing ");
    ASSERT_GT(cost, 0) << out;
    const int moves = NumberAfter(out, " nodes, ");
    ASSERT_GT(moves, 0) << out;

    // The profile file, read back by the game's own loader once the program
    // had ended.
    const PlayerProfile after = ReadSavedGame(m_dir);
    EXPECT_EQ(after.m_nLevel, kMission + 1);
    EXPECT_EQ(after.m_nBoardIndex, before.m_nBoardIndex + 1);
    const auto [slot, garment] = ReadBoardReward(game, before.m_nBoardIndex);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, PlayerProfile::kClothSlotCount);
    EXPECT_EQ(platform::ToUtf8(after.m_szClothTemplate[slot]), garment) << "slot " << slot;
    for (int s = 0; s < PlayerProfile::kClothSlotCount; ++s) {
        if (s != slot) {
            EXPECT_EQ(platform::ToUtf8(after.m_szClothTemplate[s]), platform::ToUtf8(before.m_szClothTemplate[s])) << s;
        }
    }
    // The money: the day's gift less the upgrade, and the pass reward (with
    // the expert bonus or without).
    const int plain = before.m_nMoney + today.money - cost + kPassReward;
    EXPECT_TRUE(after.m_nMoney == plain || after.m_nMoney == plain + kExpertReward) << after.m_nMoney << " " << plain;
    // The items: the day's gifts and its bonus items added, one spent per
    // placement.
    EXPECT_LE(Total(after.m_nItemCount), Total(before.m_nItemCount) + Total(today.items) + 3 - moves);
    EXPECT_GE(Total(after.m_nItemCount), Total(before.m_nItemCount) + Total(today.items) - moves);
    // The upgraded fixture is stored among the shop's items where the old one stood.
    bool stored = false;
    for (const ProfileShopItem& item : after.m_ShopItems)
        stored = stored || (platform::ToUtf8(item.m_szTemplate) == bought[1].str() &&
                            std::abs(item.m_fX - std::stof(bought[2].str())) < 0.2f &&
                            std::abs(item.m_fY - std::stof(bought[3].str())) < 0.2f);
    EXPECT_TRUE(stored) << bought[0].str() << " among " << after.m_ShopItems.size() << " items\n" << out;
    EXPECT_EQ(bvtest::ReadBytes(m_dir.file("aside/profile.dat.after")),
              bvtest::ReadBytes(m_dir.file("data/Orvanel/BrevanaVendaroJQX/profile.dat")));
}

TEST_F(ProgramTest, ASavedPlayerPlaysTheLastMissionAndReturnsToTheMainMenu) {
    constexpr int kMission = 44;
    const std::string game = m_dir.file("game");
    const PlayerProfile before = SavedGameAt(game, kMission);
    WriteSavedGame(m_dir, before);

    bvtest::MakeDirs(m_dir.file("aside"));
    const std::string out =
        RunScripted("bv-game-journey", {m_dir.file("aside"), "last"}, ScriptEnv(),
                    {"the map shows the profile at mission 44", "the figure stands on mission 44", "the figure is drawn on mission 44",
          "the HUD and its clock are up during the day", "the result page is drawn over the shop",
          "the passed caption shows", "the main menu, not the map, follows the last mission", "the menu's Play is drawn",
          "the profile has passed every mission"});

    const PlayerProfile after = ReadSavedGame(m_dir);
    EXPECT_EQ(after.m_nLevel, PlayerProfile::kLevelsPassedAll);
    EXPECT_EQ(after.m_nBoardIndex, before.m_nBoardIndex);
    const int plain = before.m_nMoney + kPassReward;
    EXPECT_TRUE(after.m_nMoney == plain || after.m_nMoney == plain + kExpertReward) << after.m_nMoney << " " << plain;
}

}  // namespace
