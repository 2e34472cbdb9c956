// Saves that a kill interrupts: a saver process (bv-profile-saver) writes the
// profiles in a loop through the game's own save, each save a different,
// complete content, and is killed with SIGKILL at a random moment, again and
// again. After each kill the profile file must be complete, the game's loader
// must read it without falling back, and it must hold the content of the
// last save the saver finished or of the one it was writing; the temporary
// file of a save cut short must be gone once the loader has run.
//
// 200 kills by default; BV_PROFILE_KILLS=<n> sets the number for a longer run
// by hand (the figures are printed at the end).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/DataFolders.h"
#include "game/level/PlayerProfiles.h"
#include "tests/game/level/saver/SaveContent.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

/// The counters of the last "B" and "E" lines the saver printed (-1 for none).
struct Progress {
    std::int32_t begun = -1;
    std::int32_t ended = -1;
};

Progress ReadProgress(const std::string& out) {
    Progress p;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        if (end == std::string::npos) break;  // a line cut short is no line
        const std::string line = out.substr(at, end - at);
        if (line.size() > 2 && line[0] == 'B') p.begun = std::atoi(line.c_str() + 2);
        if (line.size() > 2 && line[0] == 'E') p.ended = std::atoi(line.c_str() + 2);
        at = end + 1;
    }
    return p;
}

int TemporaryFiles(const std::string& folder) {
    int n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("profile.dat.tmp", 0) == 0) ++n;
    return n;
}

int KillCount() {
    const char* text = std::getenv("BV_PROFILE_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST(ProfileKill, EveryKilledSaveLeavesTheOldOrTheNewCompleteFile) {
    bvtest::TempDir dir;
    platform::SetStringResources(savecontent::kResources);
    InitDataFolders();
    const std::string data = platform::ToUtf8(GetDataFolder());
    const std::string file = data + "/profile.dat";
    const std::string saver = std::string(BV_TEST_DIR) + "/bv-profile-saver";
    const std::vector<std::string> env = {std::string("XDG_DATA_HOME=") + std::getenv("XDG_DATA_HOME")};

    // The first file, counter 0, written by the same save.
    std::int32_t onDisk = 0;
    std::int32_t next = 1;
    {
        PlayerProfiles profiles;
        savecontent::Fill(profiles, onDisk);
        profiles.Save();
    }

    const int kills = KillCount();
    std::mt19937 random(std::random_device{}());
    // A save takes a few milliseconds (two flushes to the disk); the kill
    // falls within the first 25 ms of saving, inside one of the first saves.
    std::uniform_int_distribution<int> delayUs(0, 25000);
    int midSave = 0, leftTemporary = 0, newerThanReported = 0, olderThanBegun = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        const std::int32_t first = next;
        Progress progress;
        std::string output;
        {
            bvtest::ChildProcess child(saver, {std::to_string(first)}, env, dir.path());
            // The delay runs from the first save's start.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (child.Stdout().find('B') == std::string::npos && child.Running() &&
                   std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_TRUE(child.Running()) << "the saver ended by itself: " << child.Stderr();
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            child.Signal(SIGKILL);
            ASSERT_TRUE(child.Wait(10000));
            ASSERT_EQ(child.TermSignal(), SIGKILL) << child.Stderr();
            progress = ReadProgress(child.Stdout());
            output = child.Stdout();
        }
        ASSERT_GE(progress.begun, first);
        const std::int32_t lastComplete = progress.ended >= first ? progress.ended : onDisk;
        if (progress.begun != progress.ended) ++midSave;
        if (TemporaryFiles(data) > 0) ++leftTemporary;

        // The file the game finds now: read by its own loader, without the
        // damaged-file fall-back, and one of the two contents it may hold.
        ASSERT_TRUE(bvtest::Exists(file)) << "kill " << kill;
        const std::vector<std::uint8_t> before = bvtest::ReadBytes(file);
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_FALSE(bvtest::Exists(data + "/profile.dat.bad")) << "kill " << kill << ": the file was damaged";
        ASSERT_EQ(bvtest::ReadBytes(file), before) << "kill " << kill << ": the loader rewrote the file";
        const std::int32_t counter = savecontent::CounterOf(profiles);
        ASSERT_TRUE(counter == lastComplete || counter == progress.begun)
            << "kill " << kill << ": counter " << counter << ", last complete save " << lastComplete
            << ", save under way " << progress.begun << "\n" << output;
        ASSERT_EQ(savecontent::Mismatch(profiles, counter), "") << "kill " << kill << ", counter " << counter;
        if (counter == progress.begun && progress.begun != progress.ended) ++newerThanReported;
        if (counter != progress.begun) ++olderThanBegun;
        // The loader removed what the killed save left behind.
        ASSERT_EQ(TemporaryFiles(data), 0) << "kill " << kill;
        onDisk = counter;
        next = progress.begun + 1;  // the next saver's counters are all new
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills in %.1f s, %d files checked, none lost; %d kills during a save (%d left its temporary "
                "file, %d had renamed it, %d found the previous file)\n",
                kills, seconds, kills, midSave, leftTemporary, newerThanReported, olderThanBegun);
    RecordProperty("kills", kills);
    RecordProperty("mid_save", midSave);
}

}  // namespace
