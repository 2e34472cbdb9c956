// The generator gives the same bytes on every run, and a second run over an
// unchanged content set rewrites nothing.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"
#include "tools/contentgen/CursorFiles.h"
#include "tools/contentgen/FontFiles.h"
#include "tools/contentgen/GlyphLists.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/MenuPictures.h"
#include "tools/contentgen/MusicFiles.h"
#include "tools/contentgen/ShopFiles.h"
#include "tools/contentgen/SoundFiles.h"
#include "tools/contentgen/SplashPictures.h"
#include "tools/contentgen/UiFiles.h"

namespace fs = std::filesystem;

namespace {

// Runs the writers in this order and stops at the first that fails, so a false result can leave a
// partly written set behind.
bool WriteAll(const std::string& root) {
    return contentgen::WriteLanguageFiles(root) && contentgen::WriteGlyphLists(root) &&
           contentgen::WriteFontFiles(root) && contentgen::WriteCursorFiles(root) && contentgen::WriteUiFiles(root) &&
           contentgen::WriteMenuPictures(root) && contentgen::WriteSplashPictures(root) &&
           contentgen::WriteSoundFiles(root) && contentgen::WriteMusicFiles(root) && contentgen::WriteShopFiles(root);
}

}  // namespace

TEST(ContentDeterminism, TwoRunsGiveTheSameFilesAndBytes) {
    bvtest::TempDir dir;
    ASSERT_TRUE(WriteAll(dir.file("first")));
    ASSERT_TRUE(WriteAll(dir.file("second")));
    const std::vector<std::string> files = cgtest::FilesBelow(dir.file("first"));
    // Comparing the whole lists finds a file that only one of the runs wrote. The byte comparison
    // below goes by the first run's names alone and would miss an extra file in the second.
    EXPECT_EQ(files, cgtest::FilesBelow(dir.file("second")));
    // Two empty folders would also be equal; the minimum rules that out.
    EXPECT_GE(files.size(), 15u);
    for (const std::string& f : files)
        EXPECT_EQ(bvtest::ReadBytes(dir.file("first/" + f)), bvtest::ReadBytes(dir.file("second/" + f))) << f;
}

TEST(ContentDeterminism, RerunLeavesUnchangedFilesAlone) {
    bvtest::TempDir dir;
    ASSERT_TRUE(WriteAll(dir.path()));
    std::vector<std::pair<std::string, fs::file_time_type>> before;
    // An hour back is far enough that a rewritten file, stamped with the present time, cannot pass
    // for an untouched one even where file times are coarse.
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& f : cgtest::FilesBelow(dir.path())) {
        fs::last_write_time(dir.file(f), old);
        before.emplace_back(f, old);
    }
    // Writes into the same folder again, now over files whose content already matches.
    ASSERT_TRUE(WriteAll(dir.path()));
    for (const auto& [f, time] : before) EXPECT_EQ(fs::last_write_time(dir.file(f)), time) << f;
    // The loop above looks only at names known before the rerun, so added files show up just in
    // this count.
    EXPECT_EQ(cgtest::FilesBelow(dir.path()).size(), before.size()) << "no temporary file left behind";
}
