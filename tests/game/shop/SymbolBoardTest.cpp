// The mini-game's symbol board: reading board files and refusing those the
// game cannot play, placements and their captures in the eight directions,
// and the solved test.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "game/shop/SymbolBoard.h"
#include "platform/system/Text.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shop/BoardFiles.h"

namespace {

using shoptest::BoardFile;

/// The symbol pictures' size.
constexpr int kCell = 40;

// Boards go through a real file on their way into m_board, so the reader is tested along with the
// rules. Cells hold image indexes; Cells() turns them back into rows of characters, which lets a
// test state a board as text before and after a move. Symbol 0 is the target, and a board is
// solved once no 0 is left on it.
class SymbolBoardTest : public bvtest::RecordingRendererFixture {
protected:
    void SetUp() override {
        RecordingRendererFixture::SetUp();
        StartRenderer(1024, 768);
        // The board in the first test takes its title, "Garden", from this text.
        GetStringTable()->LoadFromText(u"150 \"Garden\"\r\n");
        bvtest::MakeDirs(m_dir.file("Resource"));
        bvtest::MakeDirs(m_dir.file("Template"));
        for (int i = 0; i <= 9; ++i)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/item" + std::to_string(i) + ".pic"), kCell, kCell,
                                              0xFF000000u | static_cast<std::uint32_t>(i * 20)));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/reward.pic"), 48, 48, 0xFFFFFFFFu));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/cell.pic"), kCell, kCell, 0xFF808080u));
    }

    /// Writes board as "Template/Othello0.tpl" and loads it into m_board.
    void Load(const BoardFile& board) {
        // Written with a forward slash and loaded with a backslash, both naming the same file.
        // Every call overwrites the previous board file. An exception from the load passes on to
        // the caller, which the test of refused boards depends on.
        bvtest::WriteText(m_dir.file("Template/Othello0.tpl"), shoptest::BoardText(board));
        m_board.Load(u"Template\\Othello0.tpl");
    }
    /// The image index of symbol n.
    int Symbol(int n) const { return m_renderer->FindImage(u"Resource\\item" + platform::FromUtf8(std::to_string(n)) + u".pic"); }
    /// The board's cells as rows of characters: '.' empty, else the symbol's digit.
    std::vector<std::string> Cells() const {
        // Built on each call, because the image indexes are known only once pictures are loaded.
        // Empty cells are recognised by -1 before the lookup, and an image that belongs to no
        // symbol shows as '?' instead of passing for a valid cell.
        std::map<int, char> digits;
        for (int n = 0; n <= 9; ++n) digits[Symbol(n)] = static_cast<char>('0' + n);
        std::vector<std::string> rows;
        for (int r = 0; r < m_board.m_nRows; ++r) {
            std::string row;
            for (int c = 0; c < m_board.m_nColumns; ++c) {
                // GetCell takes the column first, while the rows of text are indexed by row first.
                const int cell = m_board.GetCell(c, r);
                row += cell == -1 ? '.' : (digits.count(cell) ? digits[cell] : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }
    /// Loads a board of those cells (at origin (300, 200)).
    void LoadCells(const std::vector<std::string>& cells) {
        BoardFile b;
        b.rows = static_cast<int>(cells.size());
        // The width comes from the first row, so all rows must have the same length and there must
        // be at least one.
        b.columns = static_cast<int>(cells.at(0).size());
        b.cells = cells;
        Load(b);
    }
    /// Places symbol at the middle of cell (column, row).
    bool PlaceAt(int symbol, int column, int row) {
        // Cell (2, 0), for example, becomes the point (400, 220). This holds only for boards at
        // (300, 200) with symbol pictures of 40 pixels.
        return m_board.Place(Symbol(symbol), 300 + column * kCell + kCell / 2, 200 + row * kCell + kCell / 2);
    }

    // Kept through all loads of one test, so a refused Load can be checked against the board
    // loaded before it.
    SymbolBoard m_board;
};

// A new board is all zeros and empty. Width and height differ here, so swapped columns and rows
// would show, and the origin has fractions to prove that it is not cut to whole pixels.
TEST_F(SymbolBoardTest, AGoodBoardIsReadWithItsPicturesTargetAndReward) {
    EXPECT_EQ(m_board.m_nColumns, 0);
    EXPECT_EQ(m_board.m_nCellWidth, 0);
    EXPECT_EQ(m_board.m_nTargetImage, 0);
    EXPECT_FALSE(m_board.m_lpSymbolPlatform);

    BoardFile b;
    b.columns = 5;
    b.rows = 2;
    b.originX = 310.75f;
    b.originY = 99.5f;
    b.rewardKind = 8;
    b.rewardTemplate = "Template\\" + std::string(498, 'g') + ".obj";  // 511 characters still fit
    b.cells = {"3.0.1", "..20."};
    Load(b);
    EXPECT_EQ(m_board.m_nColumns, 5);
    EXPECT_EQ(m_board.m_nRows, 2);
    EXPECT_FLOAT_EQ(m_board.m_fOriginX, 310.75f);
    EXPECT_FLOAT_EQ(m_board.m_fOriginY, 99.5f);
    EXPECT_EQ(m_board.m_szTitle, u"Garden");
    EXPECT_EQ(m_board.m_nDisplayNumber, 7);
    EXPECT_EQ(m_board.m_nRewardKind, 8);
    EXPECT_EQ(platform::ToUtf8(m_board.m_szRewardTemplate), b.rewardTemplate);
    EXPECT_EQ(m_board.m_nRewardImage, m_renderer->FindImage(u"Resource\\reward.pic"));
    EXPECT_EQ(m_board.m_nCellImage, m_renderer->FindImage(u"Resource\\cell.pic"));
    EXPECT_GE(m_board.m_nCellImage, 0);
    EXPECT_EQ(m_board.m_nTargetImage, Symbol(0));
    EXPECT_EQ(m_board.m_nCellWidth, kCell);
    EXPECT_EQ(m_board.m_nCellHeight, kCell);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"3.0.1", "..20."}));
    // The same -1 stands for an empty cell, so a caller cannot tell the two apart by this value.
    EXPECT_EQ(m_board.GetCell(5, 0), -1) << "off the board";
    EXPECT_FALSE(m_board.IsComplete());
}

// Load must check everything before it changes the board: each refused file follows a good one,
// whose size, cells and reward have to survive.
TEST_F(SymbolBoardTest, ABoardThatCannotBePlayedIsRefusedAndNothingIsKept) {
    struct Case {
        const char* what;
        BoardFile board;
        const char16_t* description;  ///< null: the tokenizer's own error
    };
    std::vector<Case> cases;
    // Starts from a BoardFile that would be accepted and applies one change, so that change is the
    // only possible reason for the refusal.
    auto add = [&](const char* what, auto change, const char16_t* description) {
        BoardFile b;
        change(b);
        cases.push_back({what, b, description});
    };
    const char16_t* side = u"A board's columns or rows lie outside 1 to 64";
    add("no columns", [](BoardFile& b) { b.columns = 0; }, side);
    add("65 columns", [](BoardFile& b) { b.columns = 65; }, side);
    // Multiplied even by two columns this would overflow a 32-bit int, so the range has to be
    // checked before any cell count is worked out.
    add("a huge row count", [](BoardFile& b) { b.rows = 2000000000; }, side);
    add("negative rows", [](BoardFile& b) { b.rows = -3; }, side);
    const char16_t* origin = u"A board's origin lies outside -100000 to 100000";
    add("an origin far right", [](BoardFile& b) { b.originX = 1e30f; }, origin);
    add("an origin far up", [](BoardFile& b) { b.originY = -100001.0f; }, origin);
    add("an origin at the float's largest", [](BoardFile& b) { b.originY = std::numeric_limits<float>::max(); },
        origin);
    // Without a 0 the board would count as solved before the first move.
    add("no target", [](BoardFile& b) { b.cells = {"....", ".12.", "...."}; }, u"A board has no target cell");
    add("no symbol at all", [](BoardFile& b) { b.cells = {"....", "....", "...."}; }, u"A board has no target cell");
    add("reward kind -1", [](BoardFile& b) { b.rewardKind = -1; }, u"A board's reward kind lies outside 0 to 8");
    add("reward kind 9", [](BoardFile& b) { b.rewardKind = 9; }, u"A board's reward kind lies outside 0 to 8");
    add("a reward path of 512 characters", [](BoardFile& b) { b.rewardTemplate = std::string(512, 'r'); },
        u"A board's reward template path is too long");
    const char16_t* outside = u"A board's picture or template is not a content path";
    add("a reward template outside", [](BoardFile& b) { b.rewardTemplate = "..\\reward.obj"; }, outside);
    add("no reward template", [](BoardFile& b) { b.rewardTemplate = ""; }, outside);
    add("a reward picture outside", [](BoardFile& b) { b.rewardPicture = "/tmp/reward.pic"; }, outside);
    add("a cell picture outside", [](BoardFile& b) { b.cellPicture = "C:\\cell.pic"; }, outside);
    add("a short file", [](BoardFile& b) { b.cells = {"....", ".10."}; }, nullptr);
    add("a missing symbol picture", [](BoardFile& b) { b.cells = {"...0", ".19.", "...."}; }, nullptr);
    // SetUp has just written this picture, and the case with symbol 9 needs it gone. The good
    // board below uses only 0, 1 and 2, so it still loads.
    std::filesystem::remove(m_dir.file("Resource/item9.pic"));

    // A good board first: a refused one leaves it as it was.
    LoadCells({"10", "..", "02"});
    const std::vector<std::string> before = Cells();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool thrown = false;
        // Load throws a pointer, and whoever catches it owns the exception. The description must
        // be read before the delete.
        try {
            Load(c.board);
        } catch (Exception* e) {
            thrown = true;
            if (c.description) {
                EXPECT_EQ(e->GetDescription(), c.description);
            }
            delete e;
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(m_board.m_nColumns, 2);
        EXPECT_EQ(m_board.m_nRows, 3);
        EXPECT_EQ(Cells(), before);
        // The good board has BoardFile's default kind, 2. The cases with -1 and 9 would show here
        // if a value were stored before being checked.
        EXPECT_EQ(m_board.m_nRewardKind, 2);
    }
    // Without any board the file is missing.
    bool thrown = false;
    try {
        m_board.Load(u"Template\\Othello99.tpl");
    } catch (Exception* e) {
        thrown = true;
        delete e;
    }
    EXPECT_TRUE(thrown);
}

// From the chosen cell, each of the eight directions is followed over other symbols. A run that
// ends at the placed symbol is turned; one that meets an empty cell or the edge stays. If no
// direction captures anything, Place returns false and the cell stays empty.
TEST_F(SymbolBoardTest, APlacementCapturesEveryClosedRunAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        int symbol, column, row;
        bool placed;
        std::vector<std::string> after;  ///< empty: as before
    };
    // The wrapping cases would succeed if cells were walked as one flat array. With four columns,
    // the cell at (2, 0) has index 2; stepping right meets the 2 at index 3 and then the 1 at
    // index 4, which really starts the next row. The extra rows with a 0 are there because a board
    // without a target is refused.
    const Case cases[] = {
        {"one enclosed symbol", {"12.", "000"}, 1, 2, 0, true, {"111", "000"}},
        {"an empty cell behind the neighbour", {".2..", "0..."}, 1, 0, 0, false, {}},
        {"other symbols with the edge behind them", {"1230", "...."}, 1, 3, 1, false, {}},
        {"a run of several other symbols, closed", {"1230."}, 1, 4, 0, true, {"11111"}},
        {"runs on both sides", {"12.21", "0...."}, 1, 2, 0, true, {"11111", "0...."}},
        {"the first direction closed, the second open to the edge", {"12.22", "0...."}, 1, 2, 0, true, {"11122", "0...."}},
        {"the first direction open to an empty cell, the second closed", {".2.01"}, 1, 2, 0, true, {".2111"}},
        {"up, down and four diagonals", {"1.1.1", ".202.", "10.01", ".202.", "1.1.1"}, 1, 2, 2, true,
         {"1.1.1", ".111.", "11111", ".111.", "1.1.1"}},
        {"a run to the right does not wrap into the next row", {"...2", "1...", "0..."}, 1, 2, 0, false, {}},
        {"a run to the left does not wrap into the row above", {"...1", "2...", "0..."}, 1, 1, 1, false, {}},
        {"a diagonal does not wrap", {"1.02", "....", "...."}, 1, 2, 1, false, {}},
        {"an occupied cell, though it would capture", {"1202"}, 1, 2, 0, false, {}},
        {"the same symbol next to it captures nothing", {"11.0"}, 1, 2, 0, false, {}},
        {"a run open to the edge is not converted", {"0.2222"}, 1, 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadCells(c.before);
        EXPECT_EQ(PlaceAt(c.symbol, c.column, c.row), c.placed);
        EXPECT_EQ(Cells(), c.after.empty() ? c.before : c.after);
    }
}

// The origin is subtracted and the rest divided by 40, dropping the fraction. For x 261 that is
// -39 / 40 = 0, for 260 it is -40 / 40 = -1. So the board also answers to points up to 39 pixels
// left of or above it, which rounding down would turn away.
TEST_F(SymbolBoardTest, PointsAreCellsByDivisionTowardZero) {
    struct Case {
        int x, y;
        bool placed;
    };
    // The board at (300, 200) with 40-pixel cells; the cell to fill is (0, 0).
    const Case cases[] = {
        {300, 200, true},  {339, 239, true}, {261, 220, true},  // less than a cell left: still column 0
        {260, 220, false},                                      // a whole cell left: column -1
        {320, 161, true},  {320, 160, false}, {340, 220, false},  // column 1 is taken
        {300 + 3 * kCell, 220, false},                           // past the last column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // In this board a 1 in cell (0, 0) closes the 2 against the 1 behind it, so a hit always
        // gives "111".
        LoadCells({".21", "0.."});
        EXPECT_EQ(m_board.Place(Symbol(1), c.x, c.y), c.placed);
        EXPECT_EQ(Cells()[0], c.placed ? "111" : ".21");
    }
}

// Captures is more than a question: it turns the closed runs and reports whether there were any,
// while filling the starting cell is left to Place. Its arguments are the row and then the column,
// the reverse of GetCell.
TEST_F(SymbolBoardTest, CapturesTurnsTheRunsButNotTheStartingCell) {
    LoadCells({"1.2.1", "0...."});
    EXPECT_FALSE(m_board.Captures(Symbol(1), 0, 3)) << "an empty cell on the way";
    // Captures alone does not place.
    LoadCells({"12.21", "0...."});
    EXPECT_TRUE(m_board.Captures(Symbol(1), 0, 2));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"11.11", "0...."}));
}

// Solved means that no target is left, not that the board is full: the middle row is still empty
// at the end. The refused 0 in the centre shows that a failed move changes nothing on the way.
TEST_F(SymbolBoardTest, TheBoardIsSolvedWhenTheLastTargetIsCaptured) {
    LoadCells({"10.", "...", "10."});
    EXPECT_FALSE(m_board.IsComplete());
    ASSERT_TRUE(PlaceAt(1, 2, 0));
    EXPECT_FALSE(m_board.IsComplete()) << "one target is left";
    EXPECT_FALSE(PlaceAt(0, 1, 1)) << "no run to close";
    ASSERT_TRUE(PlaceAt(1, 2, 2));
    EXPECT_TRUE(m_board.IsComplete());
    EXPECT_EQ(Cells(), (std::vector<std::string>{"111", "...", "111"}));
}

}  // namespace

namespace {

/// Boards of 50-pixel cells at (300, 200), rows top to bottom, as a player
/// meets the placement rule: the board, the move (a cell, or a screen point),
/// what the board holds afterwards and whether it is solved.
class SymbolBoardMoveTest : public SymbolBoardTest {
protected:
    static constexpr int kBig = 50;
    // The base writes 40-pixel pictures first and these replace them before any board is loaded.
    // Only the symbols grow; the cell picture keeps its 40 pixels, so these tests also show that
    // the cell size follows the symbols.
    void SetUp() override {
        SymbolBoardTest::SetUp();
        for (int i = 0; i <= 9; ++i)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/item" + std::to_string(i) + ".pic"), kBig, kBig,
                                              0xFF000000u | static_cast<std::uint32_t>(i * 20)));
    }
    // Column 4 gives x 525, and 225 / 50 = 4. PlaceAt with its 40-pixel steps would give 480 and
    // so column 3, which is why these tests cannot use it.
    bool PlaceInCell(int symbol, int column, int row) {
        return m_board.Place(Symbol(symbol), 300 + column * kBig + kBig / 2, 200 + row * kBig + kBig / 2);
    }
};

TEST_F(SymbolBoardMoveTest, EachMoveOfTheTableGivesItsBoard) {
    struct Move {
        int symbol;
        int column, row;  ///< the cell, or with point set the screen point
        bool point;
        bool placed;
    };
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<Move> moves;
        std::vector<std::string> after;
        bool solved;
    };
    // A run stops at the first symbol of its own kind: in "1010." the new 1 turns column 3 and is
    // closed by column 2, so the 0 in column 1 stays and the board is not solved. In "20." a 1
    // finds only the edge behind the 2, while a 2 closes the 0 at once.
    const Case cases[] = {
        {"closed by the new item", {"10."}, {{1, 2, 0, false, true}}, {"111"}, true},
        {"nothing closes the target", {".0."}, {{1, 2, 0, false, false}}, {".0."}, false},
        {"an occupied cell", {"1002"}, {{1, 3, 0, false, false}}, {"1002"}, false},
        {"the edge closes nothing", {"00."}, {{1, 2, 0, false, false}}, {"00."}, false},
        {"no wrap from a row's start to the row above", {".10", "..."}, {{1, 0, 1, false, false}}, {".10", "..."},
         false},
        {"no wrap from a row's end to the next row", {"...", "01."}, {{1, 2, 0, false, false}}, {"...", "01."},
         false},
        {"a run of two", {"120."}, {{1, 3, 0, false, true}}, {"1111"}, true},
        {"only the closed run", {"1010."}, {{1, 4, 0, false, true}}, {"10111"}, false},
        {"refused for one item, placed with the other", {"20."},
         {{1, 2, 0, false, false}, {2, 2, 0, false, true}}, {"222"}, true},
        {"eight directions", {"1.1.1", ".000.", "10.01", ".000.", "1.1.1"}, {{1, 2, 2, false, true}},
         {"1.1.1", ".111.", "11111", ".111.", "1.1.1"}, true},
        {"a point less than a cell left of the board is column 0", {".01"}, {{1, 280, 225, true, true}}, {"111"},
         true},
        {"a point a cell left of the board is off it", {".01"}, {{1, 250, 225, true, false}}, {".01"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadCells(c.before);
        // The moves of a case run one after another on the same board, so a refused move must
        // leave it fit for the next.
        for (const Move& m : c.moves) {
            // With point set, the two fields are pixels and go to Place unchanged: x 280 gives -20
            // / 50 = 0, which is column 0, and x 250 gives -1, off the board.
            const bool placed = m.point ? m_board.Place(Symbol(m.symbol), m.column, m.row)
                                        : PlaceInCell(m.symbol, m.column, m.row);
            EXPECT_EQ(placed, m.placed);
        }
        EXPECT_EQ(Cells(), c.after);
        EXPECT_EQ(m_board.IsComplete(), c.solved);
    }
}

}  // namespace
