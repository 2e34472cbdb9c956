// The generated levels played by the scripted player: each of the listed
// levels, read from the build's generated content, is passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/level/ui/LevelFixture.h"

namespace leveltest {
namespace {

/// The generated levels played: the first and last of each third of the game.
constexpr int kPlayedLevels[] = {0, 14, 15, 29, 30, 44};

class GeneratedLevelsTest : public LevelFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The generated content over the test's own: levels, layouts,
        // templates, sprites and pictures as the game ships them.
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(BV_BIN_DIR)) {
            if (!entry.is_directory()) continue;
            fs::copy(entry.path(), fs::path(m_dir.path()) / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
};

TEST_P(GeneratedLevelsTest, IsPassedByTheScriptedPlayer) {
    const int number = GetParam();
    const std::string file = std::string(BV_BIN_DIR) + "/Level/level" + std::to_string(number) + ".lvl";
    ASSERT_TRUE(bvtest::Exists(file)) << "the generated content has no " << file;
    Load(number);
    if (m_lpGame->IsUpgradeMode()) m_lpGame->LeaveEditMode();
    EXPECT_EQ(PlayLevel(), GameUI::kStatePassedResult)
        << "level " << number << ": earnings " << m_lpGame->GetEarnings() << " of " << m_lpGame->GetGoal();
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedLevelsTest, ::testing::ValuesIn(kPlayedLevels));

}  // namespace
}  // namespace leveltest
