// The engine's indexed search against the plain linear-scan search on many
// random grids (fixed seeds): the same state, the same moved goal and the
// same waypoints, in the same order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PathFindFixture.h"
#include "ReferencePathFinder.h"

namespace {

using AStar::PathFindEngine;
using AStar::PathRequest;
using pathfindtest::PathFindTest;
using pathfindtest::ReferencePathFinder;
using pathfindtest::ReferenceResult;

// Runs the same path requests through the engine and through the reference finder and requires
// equal state, goal cell and waypoints. The engine's grid is filled first, then ReferenceOf reads
// it back cell by cell, so both searches see the same values. The reference holds a copy, so a
// test that changes the grid afterwards must build a new one. Random tests draw grid, points and
// masks from one seeded generator, while the furnished floor also states the outcome expected of
// each route.
struct GridShape {
    int rowsMin, rowsMax, columnsMin, columnsMax;
    int requests;
};

class ReferenceEquivalenceTest : public PathFindTest {
protected:
    /// Compares one request between two cells of the engine's current grid;
    /// returns the engine's state and the number of steps.
    std::pair<int, int> CompareRequest(PathFindEngine& engine, const ReferencePathFinder& reference,
                                       pathfindtest::Cell start, pathfindtest::Cell goal) {
        auto request = Solve(engine, start, goal);
        const ReferenceResult expected = reference.Find(start.first, start.second, goal.first, goal.second, 0);
        CompareResult(*request, expected);
        return {request->GetState(), request->GetStepsCount()};
    }

    // Returns void because the ASSERT macros need it. A fatal failure leaves this function alone,
    // so a caller that should stop must test HasFatalFailure().
    static void CompareResult(const PathRequest& request, const ReferenceResult& expected) {
        ASSERT_EQ(request.GetState(), expected.state);
        EXPECT_EQ(request.GetGoalColumn(), expected.goalColumn);
        EXPECT_EQ(request.GetGoalRow(), expected.goalRow);
        // The loop below indexes both waypoint arrays by the engine's step count, so unequal
        // lengths have to end the comparison here.
        ASSERT_EQ(static_cast<std::size_t>(request.GetStepsCount()), expected.waypointsX.size());
        // The stored order runs from the goal back; step i reads it from the far end.
        const int count = request.GetStepsCount();
        for (int step = 0; step < count; ++step) {
            // With 4 steps, step 0 reads stored entry 3, the start, and step 3 reads entry 0, the
            // goal.
            const std::size_t stored = static_cast<std::size_t>(count - 1 - step);
            ASSERT_EQ(request.GetStep(step).x, expected.waypointsX[stored]) << "step " << step;
            ASSERT_EQ(request.GetStep(step).y, expected.waypointsY[stored]) << "step " << step;
        }
    }

    /// The engine's grid as the reference's input.
    static ReferencePathFinder ReferenceOf(const PathFindEngine& engine) {
        const int rows = engine.GetRows();
        const int columns = engine.GetColumns();
        std::vector<int> grid(static_cast<std::size_t>(rows * columns));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                grid[static_cast<std::size_t>(column + row * columns)] = engine.GetCell(column, row);
        return ReferencePathFinder(grid, rows, columns, engine.GetCellSize());
    }

    /// Fills the engine's grid with random rectangles and single cells of
    /// random codes, then compares random requests with the reference.
    void CompareRandomGrid(unsigned seed, const GridShape& shape) {
        // All draws for a seed come from this one generator, so adding, removing or moving a draw
        // changes the ones after it.
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const int rows = pick(shape.rowsMin, shape.rowsMax);
        const int columns = pick(shape.columnsMin, shape.columnsMax);
        const float cellSize = static_cast<float>(pick(1, 12));
        auto engine = MakeEngine(cellSize, rows, columns);
        const int s = static_cast<int>(cellSize);
        const int codes[] = {8, 8, 8, 1, 2, 4, 3};
        const int density = pick(0, 45);  // percent of single blocked cells
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (pick(0, 99) < density) MarkCell(*engine, column, row, codes[pick(0, 6)]);
        const int rectangles = pick(0, 6);
        for (int i = 0; i < rectangles; ++i) {
            // Rectangles may start up to two cells left of or above the grid and may run past its
            // far edges. With 10 columns of 8 pixels, left lies in -16 to 80 and the width in 0 to
            // 40.
            const int left = pick(-2 * s, columns * s);
            const int top = pick(-2 * s, rows * s);
            engine->SetArea({left, top, left + pick(0, columns * s / 2), top + pick(0, rows * s / 2)},
                            pick(0, 4) == 0, codes[pick(0, 6)]);
        }

        const ReferencePathFinder reference = ReferenceOf(*engine);

        // Mask 0 opens no code and is drawn most often, 2 also opens code 3, 6 opens 2, 4 and 3,
        // and -1 shares a bit with every code.
        const int masks[] = {0, 0, 0, 1, 2, 8, 6, -1};
        const float width = static_cast<float>(columns) * cellSize;
        const float height = static_cast<float>(rows) * cellSize;
        // Points reach a tenth of the grid's size beyond each side, so some have to be clamped: 80
        // pixels give -8 to 88.
        auto coordinate = [&](float size) {
            return std::uniform_real_distribution<float>(-0.1f * size, 1.1f * size)(random);
        };
        for (int i = 0; i < shape.requests; ++i) {
            const int mask = masks[pick(0, 7)];
            auto request =
                engine->RequestPath({coordinate(width), coordinate(height)}, {coordinate(width), coordinate(height)},
                                    mask, pick(0, 1) == 0);
            // The cells are read before the search, which may move a blocked goal. The reference
            // has to start from the unmoved goal to show that both move it the same way.
            const int startColumn = request->GetStartColumn();
            const int startRow = request->GetStartRow();
            const int goalColumn = request->GetGoalColumn();
            const int goalRow = request->GetGoalRow();
            engine->ProcessRequest();

            const ReferenceResult expected = reference.Find(startColumn, startRow, goalColumn, goalRow, mask);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " request " << i << ": " << rows << "x" << columns
                                            << " (" << startColumn << "," << startRow << ") -> (" << goalColumn
                                            << "," << goalRow << ") mask " << mask);
            CompareResult(*request, expected);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(ReferenceEquivalenceTest, SmallRandomGrids) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        CompareRandomGrid(seed, {1, 24, 1, 24, 8});
        if (HasFatalFailure()) return;
    }
}

TEST_F(ReferenceEquivalenceTest, MediumRandomGrids) {
    for (unsigned seed = 1001; seed <= 1040; ++seed) {
        CompareRandomGrid(seed, {30, 64, 30, 64, 6});
        if (HasFatalFailure()) return;
    }
}

TEST_F(ReferenceEquivalenceTest, ShopSizedGrids) {
    for (unsigned seed = 2001; seed <= 2003; ++seed) {
        CompareRandomGrid(seed, {128, 128, 128, 128, 3});
        if (HasFatalFailure()) return;
    }
}

// A furnished shop floor: fixture footprints, a walled-in goal (the whole
// reachable floor is searched), a wall cutting the floor in two, and long
// routes between the corners.
TEST_F(ReferenceEquivalenceTest, FurnishedShopFloorWithUnreachableGoals) {
    auto engine = MakeEngine(8.0f, 128, 128);
    std::mt19937 random(3001);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 60; ++i) {
        const int left = pick(0, 1000);
        const int top = pick(0, 1000);
        engine->SetArea({left, top, left + pick(16, 64), top + pick(16, 48)}, false, 8);
    }
    // A ring around cell (100, 20).
    engine->SetArea({776, 136, 832, 144}, true, 0);
    // The inside is cleared before the ring is drawn, since a random footprint could cover the
    // goal. A blocked goal would be moved toward the start, and the flood of the reachable floor
    // would not be tested.
    engine->SetArea({784, 144, 824, 184}, true, 0);
    engine->SetArea({776, 136, 832, 144}, false, 8);
    engine->SetArea({776, 184, 832, 192}, false, 8);
    // Left edge 776 / 8 is column 97 and right edge 832 / 8 column 104, with rows 17 and 24 above
    // and below, so cell (100, 20) is enclosed.
    engine->SetArea({776, 136, 776, 192}, false, 8);
    engine->SetArea({832, 136, 832, 192}, false, 8);
    engine->SetArea({0, 0, 8, 8}, true, 0);
    engine->SetArea({1016, 1000, 1023, 1016}, true, 0);
    const ReferencePathFinder open = ReferenceOf(*engine);
    EXPECT_EQ(CompareRequest(*engine, open, {0, 0}, {100, 20}).first, PathRequest::kStateNoPath);
    const auto across = CompareRequest(*engine, open, {0, 0}, {127, 126});
    EXPECT_EQ(across.first, PathRequest::kStateFound);
    // 127 + 126 moves are the least possible, and the start adds one waypoint: 254. Detours around
    // fixtures can make it longer.
    EXPECT_GE(across.second, 254);
    EXPECT_EQ(CompareRequest(*engine, open, {127, 126}, {0, 0}).first, PathRequest::kStateFound);

    // A wall across the whole floor at row 64.
    engine->SetArea({0, 512, 1023, 520}, false, 8);
    const ReferencePathFinder split = ReferenceOf(*engine);
    EXPECT_EQ(CompareRequest(*engine, split, {0, 0}, {127, 126}).first, PathRequest::kStateNoPath);
    // Row 63 lies just above the wall (512 / 8 = 64), so this route stays within the upper part.
    EXPECT_EQ(CompareRequest(*engine, split, {0, 0}, {127, 63}).first, PathRequest::kStateFound);
}

}  // namespace
