// Tests of the A* search on small drawn grids: routes, the order among
// equal-cost routes, passable masks, goals that cannot be reached, and the
// walk of a blocked goal toward the start.
#include "engine/pathfind/PathFindEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathFindFixture.h"

namespace {

using AStar::PathRequest;
using pathfindtest::Cell;
using pathfindtest::PathFindTest;

/// A drawn grid: 'S' start, 's' start on an obstacle (8), 'G' goal, 'g' goal
/// on an obstacle (8), '#' obstacle (8), a digit that value, anything else
/// free. Without a goal mark the goal is the start. The last row must be free
/// (the grid's last row cannot be marked).
struct Picture {
    std::vector<std::string> rows;
    Cell start{0, 0};
    Cell goal{-1, -1};
};

Picture Parse(const std::vector<std::string>& rows) {
    Picture picture;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        std::string line = rows[row];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            char& c = line[column];
            if (c == 'S' || c == 's') picture.start = {column, row};
            if (c == 'G' || c == 'g') picture.goal = {column, row};
            if (c == 's' || c == 'g') c = '#';
        }
        picture.rows.push_back(line);
    }
    if (picture.goal.first < 0) picture.goal = picture.start;
    return picture;
}

struct SearchCase {
    const char* name;
    std::vector<std::string> picture;
    int mask;
    bool found;
    std::vector<Cell> steps;  ///< from the start, when found
    Cell finalGoal{-1, -1};   ///< the goal after any move (-1: the drawn goal)
};

class SearchTest : public PathFindTest {
protected:
    void Check(const SearchCase& c) {
        SCOPED_TRACE(c.name);
        const Picture picture = Parse(c.picture);
        auto engine = MakeEngine(8.0f, static_cast<int>(picture.rows.size()),
                                 static_cast<int>(picture.rows.front().size()));
        Draw(*engine, picture.rows);
        auto request = Solve(*engine, picture.start, picture.goal, c.mask);
        if (!c.found) {
            EXPECT_EQ(request->GetState(), PathRequest::kStateNoPath);
            EXPECT_EQ(request->GetStepsCount(), 0);
            return;
        }
        ASSERT_EQ(request->GetState(), PathRequest::kStateFound);
        EXPECT_EQ(Steps(*engine, *request), c.steps);
        const Cell goal = c.finalGoal.first >= 0 ? c.finalGoal : picture.goal;
        EXPECT_EQ(Cell(request->GetGoalColumn(), request->GetGoalRow()), goal);
    }
};

TEST_F(SearchTest, RoutesOnSmallGrids) {
    const SearchCase cases[] = {
        {"start and goal in one cell", {"...", ".S.", "..."}, 0, true, {{1, 1}}},
        {"straight along a row", {"S...G", "....."}, 0, true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"winding corridor",
         {"S#...", ".#.#.", "...#G", "#####", "....."},
         0,
         true,
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}}},
        {"start on an obstacle walks off it", {"s.G", "..."}, 0, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"walled-in goal", {"S.###", "..#G#", "..###", "....."}, 0, false, {}},
        {"walled-in start", {"S#..", "#..G", "...."}, 0, false, {}},
    };
    for (const SearchCase& c : cases) Check(c);
}

TEST_F(SearchTest, AmongEqualCostsTheNodeStoredLastIsExpandedFirst) {
    // Neighbours are appended up, down, left, right; of equal costs the one
    // appended last wins, so the route first takes the sideways steps.
    Check({"open grid", {"S....", ".....", "..G..", "....."}, 0, true, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}});
    Check({"open grid, goal to the lower left",
           {".....", "....S", "..G..", "....."},
           0,
           true,
           {{4, 1}, {3, 1}, {2, 1}, {2, 2}}});
    // "Right" is appended after "up": toward the upper right the route steps
    // sideways first, then goes up along the last column.
    Check({"open grid, goal to the upper right",
           {"....G", ".....", "..S..", "....."},
           0,
           true,
           {{2, 2}, {3, 2}, {4, 2}, {4, 1}, {4, 0}}});
}

TEST_F(SearchTest, PassableMaskOpensCellsSharingABit) {
    const SearchCase cases[] = {
        {"mask 0 keeps every code closed", {"S8G", "888", "..."}, 0, false, {}},
        {"mask without the bit", {"S8G", "888", "..."}, 1, false, {}},
        {"mask with the bit", {"S8G", "888", "..."}, 8, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"mask sharing one bit", {"S8G", "888", "..."}, 12, true, {{0, 0}, {1, 0}, {2, 0}}},
        {"code 3 with mask 2", {"S3G", "333", "..."}, 2, true, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const SearchCase& c : cases) Check(c);
}

TEST_F(SearchTest, BlockedGoalMovesTowardTheStart) {
    const SearchCase cases[] = {
        {"five cells left on the same row: moves left to the first free cell",
         {"..S..##g.", "........."},
         0,
         true,
         {{2, 0}, {3, 0}, {4, 0}},
         {4, 0}},
        {"diagonal walk", {"S.....", "......", "......", "...#..", "....g.", "......"}, 0, true,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {2, 2}},
        // From (5, 2) toward (0, 0): steps (-1, 0), (-1, 0), then (-1, -1),
        // each component rounded up from a half.
        {"off-axis walk rounds each component", {"S.....", "......", "...##g", "......"}, 0, true,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {2, 1}},
        {"blocked goal next to the start", {"..Sg..", "......"}, 0, false, {}},
        {"blocked goal walks onto the start", {"S##g", "...."}, 0, false, {}},
        {"the blocked start cell as goal", {".s.", "..."}, 0, false, {}},
        {"moved goal unreachable", {"S#...", "##...", "....g", "....."}, 0, false, {}},
    };
    for (const SearchCase& c : cases) Check(c);
}

TEST_F(SearchTest, UnreachableGoalOnTheShopGrid) {
    auto engine = MakeEngine(8.0f, 128, 128);
    // A closed ring of obstacles around the goal cell.
    engine->SetArea({600, 600, 640, 608}, false, 8);
    engine->SetArea({600, 632, 640, 640}, false, 8);
    engine->SetArea({600, 600, 600, 640}, false, 8);
    engine->SetArea({640, 600, 640, 640}, false, 8);
    auto request = engine->RequestPath({4.0f, 4.0f}, {620.0f, 620.0f}, 0, false);
    engine->ProcessRequest();
    EXPECT_EQ(request->GetState(), PathRequest::kStateNoPath);
    EXPECT_EQ(request->GetStepsCount(), 0);

    // The next request on the same lists finds its route.
    auto next = Solve(*engine, {0, 0}, {127, 127});
    ASSERT_EQ(next->GetState(), PathRequest::kStateFound);
    EXPECT_EQ(next->GetStepsCount(), 255);
}

}  // namespace
