// Tests of the path finder's set-up: construction and the one-instance rule,
// Init (grid, lists, the registered image, rejected sizes, a second Init),
// and the marking of obstacle areas.
#include "engine/pathfind/PathFindEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "PathFindFixture.h"

namespace {

using AStar::PathFindEngine;
using pathfindtest::Cell;
using pathfindtest::PathFindTest;
using pathfindtest::ThrownText;

// Matches the part anywhere in the text and is case-sensitive, so a check names only the telling
// fragment of an error and not its whole wording.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// Every cell whose value is not 0.
std::set<Cell> MarkedCells(const PathFindEngine& engine) {
    // A set compares equal whatever order its cells were added in, so expected cells can be listed
    // row by row although pairs sort by column first.
    std::set<Cell> cells;
    for (int row = 0; row < engine.GetRows(); ++row)
        for (int column = 0; column < engine.GetColumns(); ++column)
            if (engine.GetCell(column, row) != 0) cells.insert({column, row});
    return cells;
}

// The inner scope matters: the registration is expected to last exactly as long as the engine
// object, so the check after the closing brace covers the destructor.
TEST_F(PathFindTest, NewEngineHasNoGridAndRegistersItself) {
    EXPECT_FALSE(Singleton<PathFindEngine>::Exists());
    {
        PathFindEngine engine;
        EXPECT_EQ(Singleton<PathFindEngine>::Instance(), &engine);
        EXPECT_EQ(engine.GetRows(), 0);
        EXPECT_EQ(engine.GetColumns(), 0);
        EXPECT_EQ(engine.GetImageIndex(), -1);
        EXPECT_EQ(engine.GetQueueLength(), 0);
        // GetRows and GetColumns answer 0 before Init, but reading a cell asserts because there is
        // no grid to read from.
        EXPECT_TRUE(Contains(ThrownText([&] { engine.GetCell(0, 0); }), "m_lpSearchArea != NULL"));
        EXPECT_TRUE(Contains(ThrownText([&] { PathFindEngine second; }), "Singleton class already exists"));
        // The second constructor threw, and the registration must still point at the first engine
        // afterwards.
        EXPECT_EQ(Singleton<PathFindEngine>::Instance(), &engine);
    }
    EXPECT_FALSE(Singleton<PathFindEngine>::Exists());
}

TEST_F(PathFindTest, InitMakesAFreeGridAndRegistersTheImage) {
    auto engine = MakeEngine(8.0f, 128, 128);
    EXPECT_EQ(engine->GetRows(), 128);
    EXPECT_EQ(engine->GetColumns(), 128);
    EXPECT_FLOAT_EQ(engine->GetCellSize(), 8.0f);
    EXPECT_TRUE(MarkedCells(*engine).empty());
    EXPECT_GE(engine->GetImageIndex(), 0);
    // The lookup uses the registered name with backslashes, while the fixture wrote the same file
    // with forward slashes.
    EXPECT_EQ(engine->GetImageIndex(), m_Renderer.FindImage(u"Resource\\UI\\black.pic"));
    EXPECT_EQ(m_Renderer.GetImageCount(), 1);
}

TEST_F(PathFindTest, InitWithoutTheImageFileStopsWithTheRegistryError) {
    // The fixture's constructor wrote this file, so it has to be removed before Init asks for it.
    std::filesystem::remove(m_Dir.file("Resource/UI/black.pic"));
    PathFindEngine engine;
    EXPECT_TRUE(Contains(ThrownText([&] { engine.Init(8.0f, 4, 4); }), "Cannot load image from file"));
}

TEST_F(PathFindTest, InitRejectsCellSizesBelowOneAndEmptyGrids) {
    // Rows and columns differ (6 and 5), so a mix-up of the two would show, and the marked cell
    // reveals a grid that was replaced or cleared by a rejected Init.
    auto engine = MakeEngine(8.0f, 6, 5);
    MarkCell(*engine, 1, 1, 8);
    struct Case {
        float cellSize;
        int rows;
        int columns;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a plain "less than 1" test would let it through, and
    // infinity passes any lower bound. In the last case both counts are positive, but their
    // product is 2^32, which does not fit in 32 bits.
    const Case cases[] = {
        {0.99f, 4, 4, "cell size"}, {0.0f, 4, 4, "cell size"},  {-8.0f, 4, 4, "cell size"},
        {nan, 4, 4, "cell size"},   {inf, 4, 4, "cell size"},   {8.0f, 0, 4, "at least one row"},
        {8.0f, 4, 0, "at least one row"}, {8.0f, -3, 4, "at least one row"},
        {8.0f, 65536, 65536, "at least one row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cellSize << " " << c.rows << "x" << c.columns);
        EXPECT_TRUE(Contains(ThrownText([&] { engine->Init(c.cellSize, c.rows, c.columns); }), c.message));
        // The engine stays as it was.
        EXPECT_EQ(engine->GetRows(), 6);
        EXPECT_EQ(engine->GetColumns(), 5);
        EXPECT_FLOAT_EQ(engine->GetCellSize(), 8.0f);
        EXPECT_EQ(engine->GetCell(1, 1), 8);
    }
    // A cell size of exactly 1 is accepted.
    engine->Init(1.0f, 3, 3);
    EXPECT_FLOAT_EQ(engine->GetCellSize(), 1.0f);
}

// A request keeps cells, not pixels. The goal at pixel 124 becomes cell 124 / 8 = 15, and the
// start at pixel 4 becomes cell 0. After the second Init the start is still cell 0, although 4 / 4
// would now give 1, and the goal is pulled back to the last column and row of the new grid.
TEST_F(PathFindTest, SecondInitReplacesGridAndKeepsQueuedRequestsInside) {
    auto engine = MakeEngine(8.0f, 16, 16);
    MarkCell(*engine, 3, 3, 8);
    auto request = engine->RequestPath({4.0f, 4.0f}, {124.0f, 124.0f}, 0, false);
    EXPECT_EQ(request->GetGoalColumn(), 15);

    engine->Init(4.0f, 5, 6);
    EXPECT_EQ(engine->GetRows(), 5);
    EXPECT_EQ(engine->GetColumns(), 6);
    EXPECT_FLOAT_EQ(engine->GetCellSize(), 4.0f);
    EXPECT_TRUE(MarkedCells(*engine).empty());
    EXPECT_EQ(m_Renderer.GetImageCount(), 1);  // the same image, registered once

    // The request made for the larger grid is searched inside the new one.
    engine->ProcessRequest();
    ASSERT_EQ(request->GetState(), AStar::PathRequest::kStateFound);
    // Goal column 15 is limited to 5 (6 columns) and goal row 15 to 4 (5 rows).
    EXPECT_EQ(request->GetGoalColumn(), 5);
    EXPECT_EQ(request->GetGoalRow(), 4);
    const auto steps = Steps(*engine, *request);
    EXPECT_EQ(steps.front(), Cell(0, 0));
    EXPECT_EQ(steps.back(), Cell(5, 4));
}

// Edges are divided by the whole cell size: columns run from left / size through right / size,
// rows from top / size up to but not including bottom / size. For {0, 0, 16, 16} and size 8 that
// gives columns 0 to 2 and rows 0 to 1.
TEST_F(PathFindTest, SetAreaMarksColumnsInclusiveAndRowsWithoutTheBottomOne) {
    struct Case {
        const char* name;
        float cellSize;
        platform::Rect rect;
        std::set<Cell> marked;
    };
    // In the truncation case the right edge -7 / 8 becomes 0, not -1, so column 0 is still marked.
    // In the case past the grid both far edges are limited to index 4; since the bottom is
    // exclusive, rows stop at 3. With size 8.9 the divisor is 8, so 16 / 8 reaches column 2, where
    // 16 / 8.9 would stop at 1.
    const Case cases[] = {
        {"two cells square", 8.0f, {0, 0, 16, 16}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {"one cell square", 8.0f, {0, 0, 8, 8}, {{0, 0}, {1, 0}}},
        {"inside one cell", 8.0f, {1, 1, 7, 7}, {}},
        {"negative corner raised to 0", 8.0f, {-20, -20, 8, 16}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"truncation toward zero", 8.0f, {-20, -7, -7, 8}, {{0, 0}}},
        {"past the grid, last row never", 8.0f, {24, 8, 1000, 1000},
         {{3, 1}, {4, 1}, {3, 2}, {4, 2}, {3, 3}, {4, 3}}},
        {"right of the grid", 8.0f, {100, 0, 200, 16}, {}},
        {"cell size taken as a whole number", 8.9f, {0, 0, 16, 16},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeEngine(c.cellSize, 5, 5);
        engine->SetArea(c.rect, false, 8);
        EXPECT_EQ(MarkedCells(*engine), c.marked);
        for (const Cell& cell : c.marked) EXPECT_EQ(engine->GetCell(cell.first, cell.second), 8);
        // Only one engine may exist at a time, so this one must be gone before the next case
        // constructs its own.
        engine.reset();
    }
}

TEST_F(PathFindTest, SetAreaStoresTheValueOrClears) {
    auto engine = MakeEngine(8.0f, 5, 5);
    engine->SetArea({0, 0, 16, 16}, false, 3);
    EXPECT_EQ(engine->GetCell(2, 1), 3);
    // This area covers columns 1 to 3 and rows 1 to 2. It overlaps the first one at (2, 1), where
    // the later value replaces the earlier one, and leaves (0, 0) alone.
    engine->SetArea({8, 8, 24, 24}, false, 40);
    EXPECT_EQ(engine->GetCell(2, 1), 40);
    EXPECT_EQ(engine->GetCell(0, 0), 3);

    // The clear flag writes 0 whatever the value asked for.
    engine->SetArea({0, 0, 32, 32}, true, 77);
    EXPECT_TRUE(MarkedCells(*engine).empty());
}

TEST_F(PathFindTest, GridOperationsBeforeInitAssert) {
    PathFindEngine engine;
    EXPECT_TRUE(Contains(ThrownText([&] { engine.SetArea({0, 0, 16, 16}, false, 8); }), "m_lpSearchArea != NULL"));
    // Queuing a request needs no grid; without one, these pixel positions give cell 0.
    auto request = engine.RequestPath({10.0f, 10.0f}, {50.0f, 50.0f}, 0, false);
    EXPECT_EQ(request->GetStartColumn(), 0);
    EXPECT_EQ(request->GetGoalRow(), 0);
    EXPECT_TRUE(Contains(ThrownText([&] { engine.ProcessRequest(); }), "m_lpSearchArea != NULL"));
    // The assertion fires before the request is taken off the queue or changes state, so it is
    // still waiting there.
    EXPECT_EQ(request->GetState(), AStar::PathRequest::kStateQueued);
    EXPECT_EQ(engine.GetQueueLength(), 1);
    EXPECT_TRUE(Contains(ThrownText([&] { engine.FindPath(request.get()); }), "m_lpSearchArea != NULL"));
}

}  // namespace
