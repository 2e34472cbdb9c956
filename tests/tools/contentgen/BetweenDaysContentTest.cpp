// The content of the between-days screens: the symbol boards' rules (the
// capture of runs, the file's limits) and that every board the campaign
// reaches can be completed with the items its level files give; the first
// day's tutorial file in its format, waiting only for the shop's events and
// never pausing the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"
#include "tools/contentgen/Campaign.h"
#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/ScreenPictures.h"
#include "tools/contentgen/SymbolBoards.h"
#include "tools/contentgen/Tutorial.h"

namespace {

namespace boards = contentgen::boards;
namespace tutorial = contentgen::tutorial;
namespace campaign = contentgen::campaign;

std::string Read(const std::string& gamePath) {
    std::ifstream in(std::filesystem::path(BV_BIN_DIR) / contentgen::DiskPath(gamePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

boards::Board Row(std::vector<int> cells) {
    boards::Board b;
    b.columns = static_cast<int>(cells.size());
    b.rows = 1;
    b.cells = std::move(cells);
    return b;
}

struct PlaceCase {
    const char* what;
    std::vector<int> before;
    int symbol, column;
    bool placed;
    std::vector<int> after;
};

TEST(SymbolBoardRules, APlacementMustCloseOffARun) {
    const PlaceCase cases[] = {
        {"one target between", {1, 0, -1}, 1, 2, true, {1, 1, 1}},
        {"a run of mixed symbols", {1, 0, 2, 0, -1}, 1, 4, true, {1, 1, 1, 1, 1}},
        {"an empty cell behind", {-1, 0, -1}, 1, 2, false, {-1, 0, -1}},
        {"the board's edge behind", {0, 0, -1}, 1, 2, false, {0, 0, -1}},
        {"an occupied cell", {1, 0, 3}, 1, 2, false, {1, 0, 3}},
        {"runs on both sides", {2, 0, -1, 0, 2}, 2, 2, true, {2, 2, 2, 2, 2}},
        {"a neighbour of its own kind", {1, 1, -1}, 1, 2, false, {1, 1, -1}},
        {"off the board", {1, 0, -1}, 1, 3, false, {1, 0, -1}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        boards::Board b = Row(c.before);
        EXPECT_EQ(boards::Place(b, c.symbol, c.column, 0), c.placed);
        EXPECT_EQ(b.cells, c.after);
    }
}

TEST(SymbolBoardRules, RunsDoNotWrapIntoTheNextRowAndDiagonalsCapture) {
    // 3 by 3: a target at the end of row 0 and an item at the start of row
    // 1 are not one run; the diagonal from (0, 0) to (2, 2) is.
    boards::Board b;
    b.columns = 3;
    b.rows = 3;
    b.cells = {1, -1, 0,
               1, 0, -1,
               -1, -1, -1};
    boards::Board wrapped = b;
    EXPECT_FALSE(boards::Place(wrapped, 1, 1, 0)) << "no run closes to the right of (1, 0)";
    EXPECT_TRUE(boards::Place(b, 1, 2, 2));
    EXPECT_EQ(b.At(1, 1), 1);
    EXPECT_FALSE(boards::IsComplete(b)) << "the target at (2, 0) stays";
    b.cells[2] = 1;
    EXPECT_TRUE(boards::IsComplete(b));
}

struct BadBoard {
    const char* what;
    std::string text;
};

TEST(SymbolBoardFile, TheReaderRefusesWhatTheGameCannotLoad) {
    const std::string tail = " \"Template\\Cloth0.obj\" \"Resource\\Reward0.pic\" \"Resource\\BoardCell.pic\" ";
    const BadBoard cases[] = {
        {"no columns", "0 1 0 0 700 1 0" + tail},
        {"65 rows", "1 65 0 0 700 1 0" + tail + std::string(65 * 2, ' ')},
        {"reward kind 9", "2 1 0 0 700 1 9" + tail + "0 1"},
        {"no target", "2 1 0 0 700 1 0" + tail + "1 -1"},
        {"a cell short", "2 1 0 0 700 1 0" + tail + "0"},
        {"a symbol above 9", "2 1 0 0 700 1 0" + tail + "0 10"},
        {"a reward path of 512", "2 1 0 0 700 1 0 \"" + std::string(512, 'a') + "\" \"a\" \"b\" 0 1"},
        {"a token too many", "2 1 0 0 700 1 0" + tail + "0 1 1"},
    };
    for (const BadBoard& c : cases) {
        SCOPED_TRACE(c.what);
        boards::Board b;
        std::string problem;
        EXPECT_FALSE(boards::ParseBoard(c.text, b, problem));
        EXPECT_FALSE(problem.empty());
    }
    boards::Board good;
    std::string problem;
    EXPECT_TRUE(boards::ParseBoard("2 1 10.5 20 700 1 8" + tail + "0 1", good, problem)) << problem;
    EXPECT_EQ(good.rewardKind, 8);
    EXPECT_FLOAT_EQ(good.originX, 10.5f);
}

// Every board the campaign reaches, read from its file, completed with the
// items the levels since the board before give; with no items none can be.
TEST(SymbolBoardFile, EveryBoardReadsAndIsCompletedWithTheCampaignsItems) {
    const std::vector<int> days = campaign::MiniGameDays();
    ASSERT_EQ(days.size(), static_cast<std::size_t>(boards::kBoardCount));
    int from = 0;
    for (std::size_t n = 0; n < days.size(); ++n) {
        SCOPED_TRACE(boards::BoardFile(static_cast<int>(n)));
        boards::Board b;
        std::string problem;
        ASSERT_TRUE(boards::ParseBoard(Read(boards::BoardFile(static_cast<int>(n))), b, problem)) << problem;
        EXPECT_EQ(b.rewardKind, boards::RewardKind(static_cast<int>(n)));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(BV_BIN_DIR) /
                                                     contentgen::DiskPath(b.rewardTemplate)));
        boards::Items items{};
        for (int d = from; d <= days[n]; ++d)
            for (std::size_t k = 0; k < items.size(); ++k) items[k] += campaign::Levels()[static_cast<std::size_t>(d)].items[k];
        from = days[n] + 1;
        std::vector<boards::Move> moves;
        ASSERT_TRUE(boards::Solve(b, items, moves));
        // Replaying the moves by the rules completes the board.
        for (const boards::Move& m : moves) {
            ASSERT_GT(items[static_cast<std::size_t>(m.symbol)]--, 0);
            ASSERT_TRUE(boards::Place(b, m.symbol, m.column, m.row));
        }
        EXPECT_TRUE(boards::IsComplete(b));
        boards::Board fresh;
        boards::ParseBoard(Read(boards::BoardFile(static_cast<int>(n))), fresh, problem);
        EXPECT_FALSE(boards::Solve(fresh, boards::Items{}, moves));
    }
}

TEST(SymbolBoardFile, TheCheckFailsABoardThatCannotBeCompleted) {
    bvtest::TempDir dir;
    // The target sits in a corner behind an item of its own row: nothing
    // can close it off from the empty side.
    const std::string text = "3 1 300 200 700 1 0 \"Template\\Cloth0.obj\" \"Resource\\Reward0.pic\" "
                             "\"Resource\\BoardCell.pic\" 0 -1 -1";
    ASSERT_TRUE(contentgen::WriteContentFile(dir.path(), contentgen::DiskPath(boards::BoardFile(0)),
                                             contentgen::Bytes(text.begin(), text.end())));
    const boards::Items plenty = {0, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const std::vector<std::string> problems = boards::CheckBoards(dir.path(), {plenty});
    bool unsolvable = false;
    for (const std::string& p : problems) unsolvable |= p.find("cannot be completed") != std::string::npos;
    EXPECT_TRUE(unsolvable);
}

TEST(TutorialFile, TheFirstDaysTutorialReadsAndWaitsForTheShopsEvents) {
    std::vector<tutorial::Page> pages;
    std::string problem;
    ASSERT_TRUE(tutorial::ParseTutorial(Read(tutorial::kTutorialFile), pages, problem)) << problem;
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages.front().event, tutorial::kChosen);
    bool restricted = false;
    for (const tutorial::Page& p : pages) {
        EXPECT_GE(p.event, 0);
        EXPECT_LE(p.event, 9);
        for (const tutorial::Step& s : p.steps) {
            EXPECT_EQ(s.pause, 0) << "a pausing page would stay until the tutorial is closed";
            restricted |= s.left > 0;
        }
    }
    EXPECT_TRUE(restricted) << "the rails page keeps the clicks to the rails";
    for (const tutorial::Step& s : pages.back().steps) EXPECT_LT(s.left, 0);
    std::vector<int> ids;
    for (const contentgen::LanguageText& t : contentgen::LanguageTexts()) ids.push_back(t.id);
    EXPECT_TRUE(tutorial::CheckTutorial(BV_BIN_DIR, ids).empty());
    EXPECT_EQ(campaign::Levels()[0].tutorial, tutorial::kTutorialFile);
}

TEST(TutorialFile, TheCheckFindsShortFilesPausesAndMissingTexts) {
    std::vector<tutorial::Page> pages;
    std::string problem;
    EXPECT_FALSE(tutorial::ParseTutorial("1 0 1  660 320 10 10 0 0 -1 -1 -1 -1 0", pages, problem));
    bvtest::TempDir dir;
    std::vector<tutorial::Page> bad = tutorial::Pages();
    bad[1].steps[0].pause = 1;
    bad[2].steps[0].text = 99999;
    bad.back().steps[0].left = 0;
    const std::string text = tutorial::TutorialText(bad);
    ASSERT_TRUE(contentgen::WriteContentFile(dir.path(), contentgen::DiskPath(tutorial::kTutorialFile),
                                             contentgen::Bytes(text.begin(), text.end())));
    std::vector<int> ids;
    for (const contentgen::LanguageText& t : contentgen::LanguageTexts()) ids.push_back(t.id);
    const std::vector<std::string> problems = tutorial::CheckTutorial(dir.path(), ids);
    EXPECT_EQ(problems.size(), 3u);
}

TEST(NotePage, ThePadHoldsTheNotesOkButtonWhole) {
    // The note page is as large as its picture, and a click reaches the
    // page's controls only inside the page: the OK button, at (167, 440) of
    // the page, must lie within the pad picture.
    const cgtest::DecodedPng pad = cgtest::ReadPng(cgtest::OnDisk(BV_BIN_DIR, contentgen::kNotePad));
    const cgtest::DecodedPng button = cgtest::ReadPng(cgtest::OnDisk(BV_BIN_DIR, "Resource\\UI\\button.pic"));
    ASSERT_TRUE(pad.ok);
    ASSERT_TRUE(button.ok);
    constexpr int kOkX = 167, kOkY = 440, kButtonFrames = 4;
    EXPECT_GT(pad.height, kOkY + button.height) << "the button's lower edge lies outside the page";
    EXPECT_GT(pad.width, kOkX + button.width / kButtonFrames);
    // The fixture dialog's page is 500 by 450 on the same pad.
    EXPECT_GE(pad.width, 500);
    EXPECT_GE(pad.height, 450);
}

}  // namespace

namespace {

// No board has a target in a corner, and every board stands right of the
// item column and above the buttons.
TEST(SymbolBoardFile, NoTargetInACornerAndEveryBoardInItsRoom) {
    for (int n = 0; n < boards::kBoardCount; ++n) {
        SCOPED_TRACE(boards::BoardFile(n));
        boards::Board b;
        std::string problem;
        ASSERT_TRUE(boards::ParseBoard(Read(boards::BoardFile(n)), b, problem)) << problem;
        EXPECT_NE(b.At(0, 0), 0);
        EXPECT_NE(b.At(b.columns - 1, 0), 0);
        EXPECT_NE(b.At(0, b.rows - 1), 0);
        EXPECT_NE(b.At(b.columns - 1, b.rows - 1), 0);
        EXPECT_GE(b.originX, 200.0f);
        EXPECT_LE(b.originX + static_cast<float>(b.columns * boards::kCellSize), 1024.0f);
        EXPECT_LE(b.originY + static_cast<float>(b.rows * boards::kCellSize), 700.0f);
    }
    EXPECT_EQ(boards::BonusKinds(4), 2);
    EXPECT_EQ(boards::BonusKinds(5), 4);
    EXPECT_EQ(boards::BonusKinds(20), 4);
    EXPECT_EQ(boards::BonusKinds(21), 6);
}

TEST(SymbolBoardFile, TheCheckFailsACornerTargetAndItemsNoPlayerOwns) {
    bvtest::TempDir dir;
    // A target in a corner that an item of kind 1 could never take, and a
    // board that kind 7 alone completes, checked with no gift of kind 7.
    const std::string head = " 700 1 0 \"Template\\Cloth0.obj\" \"Resource\\Reward0.pic\" \"Resource\\BoardCell.pic\" ";
    const std::string corner = "3 1 300 200" + head + "0 1 -1";
    const std::string seven = "3 1 300 200" + head + "7 0 -1";
    ASSERT_TRUE(contentgen::WriteContentFile(dir.path(), contentgen::DiskPath(boards::BoardFile(0)),
                                             contentgen::Bytes(corner.begin(), corner.end())));
    ASSERT_TRUE(contentgen::WriteContentFile(dir.path(), contentgen::DiskPath(boards::BoardFile(1)),
                                             contentgen::Bytes(seven.begin(), seven.end())));
    boards::Items ones{};
    ones[1] = 5;
    const std::vector<std::string> problems = boards::CheckBoards(dir.path(), {ones, ones});
    bool corners = false, unsolvable = false;
    for (const std::string& p : problems) {
        corners |= p.find("Othello0") != std::string::npos && p.find("corner") != std::string::npos;
        unsolvable |= p.find("Othello1") != std::string::npos && p.find("cannot be completed") != std::string::npos;
    }
    EXPECT_TRUE(corners);
    EXPECT_TRUE(unsolvable);
}

// The first day: its own small shop, a customer who wants one garment and
// likes it, and a tutorial whose pages all end when the player follows them.
TEST(TutorialFile, TheFirstDayLeadsThroughServingOneCustomer) {
    EXPECT_EQ(campaign::LayoutOf(campaign::Levels()[0]), contentgen::shop::kFirstDayLayout);
    EXPECT_TRUE(campaign::CheckFirstDay(BV_BIN_DIR).empty());
    std::vector<tutorial::Page> pages;
    std::string problem;
    ASSERT_TRUE(tutorial::ParseTutorial(Read(tutorial::kTutorialFile), pages, problem)) << problem;
    for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_NE(pages[i].event, pages[i - 1].event);
    bool escape = false;
    for (const contentgen::LanguageText& t : contentgen::LanguageTexts())
        if (t.id == pages.front().steps.front().text)
            escape = std::string(t.english).find("Escape") != std::string::npos &&
                     std::string(t.danish).find("Escape") != std::string::npos;
    EXPECT_TRUE(escape) << "the first page tells that Escape skips the tutorial";
}

TEST(TutorialFile, TheCheckFindsRepeatedEventsAndAStrayRestriction) {
    bvtest::TempDir dir;
    std::vector<tutorial::Page> bad = tutorial::Pages();
    bad[2].event = bad[1].event;  // would end at once
    bad[3].steps[0].left = 600;   // a restriction on a page no fixture's use ends
    bad[3].steps[0].top = 100;
    bad[3].steps[0].right = 700;
    bad[3].steps[0].bottom = 200;
    bad[4].event = tutorial::kDisliked;  // the first day's customer likes what she tries on
    const std::string text = tutorial::TutorialText(bad);
    ASSERT_TRUE(contentgen::WriteContentFile(dir.path(), contentgen::DiskPath(tutorial::kTutorialFile),
                                             contentgen::Bytes(text.begin(), text.end())));
    std::vector<int> ids;
    for (const contentgen::LanguageText& t : contentgen::LanguageTexts()) ids.push_back(t.id);
    bool repeated = false;
    for (const std::string& p : tutorial::CheckTutorial(dir.path(), ids)) repeated |= p.find("at once") != std::string::npos;
    EXPECT_TRUE(repeated);
    bool stray = false, stuck = false;
    for (const std::string& p : campaign::CheckFirstDay(dir.path())) {
        stray |= p.find("page 3") != std::string::npos;
        stuck |= p.find("does not post") != std::string::npos;
    }
    EXPECT_TRUE(stray);
    EXPECT_TRUE(stuck);
}

}  // namespace
