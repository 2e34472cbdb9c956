// Tests of path requests and the queue: conversion and clamping of points,
// queue order and the one search per processing call, requests deleted while
// queued, an engine deleted before its requests, and reading the steps.
#include "engine/pathfind/PathRequest.h"

#include <gtest/gtest.h>

#include <limits>

#include "PathFindFixture.h"

namespace {

using AStar::PathFindEngine;
using AStar::PathRequest;
using pathfindtest::Cell;
using pathfindtest::PathFindTest;
using pathfindtest::ThrownText;

// Drives requests through the engine's queue and checks what they hold before and after their
// search. RequestPath turns pixel points into cells and queues the request; each ProcessRequest
// call searches the one in front, which then has a result and no engine. Either side may be
// deleted first: a queued request leaves the queue when it goes, and an engine detaches the
// requests it still holds. Step counts include the start cell, so a route of three moves has four
// steps.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(PathFindTest, RequestPathQueuesARequestWithItsCells) {
    auto engine = MakeEngine(8.0f, 6, 10);
    auto request = engine->RequestPath({12.0f, 3.0f}, {70.5f, 47.9f}, 6, false);
    EXPECT_EQ(request->GetState(), PathRequest::kStateQueued);
    EXPECT_EQ(request->GetEngine(), engine.get());
    EXPECT_EQ(request->GetPassableMask(), 6);
    // Cells are the points divided by 8 and cut down: 12 / 8 = 1.5 gives column 1, and the goal's
    // 70.5 / 8 = 8.8 and 47.9 / 8 = 5.99 give (8, 5). MakeEngine takes rows before columns, while
    // Cell holds the column first.
    EXPECT_EQ(Cell(request->GetStartColumn(), request->GetStartRow()), Cell(1, 0));
    EXPECT_EQ(Cell(request->GetGoalColumn(), request->GetGoalRow()), Cell(8, 5));
    EXPECT_EQ(request->GetStepsCount(), 0);
    EXPECT_EQ(engine->GetQueueLength(), 1);
}

TEST_F(PathFindTest, PointsAreHeldInsideTheGrid) {
    auto engine = MakeEngine(8.0f, 6, 10);  // 80 by 48 pixels
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        platform::GfxVector2 point;
        Cell cell;
    };
    // C++ leaves converting NaN or a float beyond int's range undefined, so such points have to be
    // bounded before they become cell numbers.
    const Case cases[] = {
        {{1000.0f, 20.0f}, {9, 2}},   // beyond the right edge: last column
        {{-5.0f, -0.1f}, {0, 0}},     // left of and above the grid
        {{79.9f, 47.9f}, {9, 5}},     // the last cell
        {{80.0f, 48.0f}, {9, 5}},     // just past it
        {{1e30f, -1e30f}, {9, 0}},    // far beyond any int
        {{inf, -inf}, {9, 0}},
        {{nan, nan}, {0, 0}},
        {{-1e30f, 1e30f}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // One point serves as start and goal, so both conversions are checked.
        auto request = engine->RequestPath(c.point, c.point, 0, false);
        EXPECT_EQ(Cell(request->GetStartColumn(), request->GetStartRow()), c.cell);
        EXPECT_EQ(Cell(request->GetGoalColumn(), request->GetGoalRow()), c.cell);
    }
}

TEST_F(PathFindTest, GoalBeyondTheRightEdgeEndsInTheLastColumn) {
    auto engine = MakeEngine(8.0f, 6, 10);
    auto request = engine->RequestPath(Centre(*engine, {2, 3}), {5000.0f, 3 * 8.0f + 4.0f}, 0, false);
    engine->ProcessRequest();
    ASSERT_EQ(request->GetState(), PathRequest::kStateFound);
    const auto steps = Steps(*engine, *request);
    // Columns 2 to 9 of row 3: 5000 / 8 is 625 and is held at 9.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps.back(), Cell(9, 3));
    EXPECT_FLOAT_EQ(request->GetStep(7).x, 9 * 8.0f + 4.0f);
}

TEST_F(PathFindTest, OneRequestIsSearchedPerProcessingCall) {
    auto engine = MakeEngine(8.0f, 6, 10);
    auto first = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {9, 4}), 0, false);
    auto second = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {1, 0}), 0, false);
    EXPECT_EQ(engine->GetQueueLength(), 2);

    engine->ProcessRequest();
    EXPECT_EQ(first->GetState(), PathRequest::kStateFound);
    // A searched request has let go of its engine, while the waiting one still points to it.
    EXPECT_EQ(first->GetEngine(), nullptr);
    EXPECT_EQ(second->GetState(), PathRequest::kStateQueued);
    EXPECT_EQ(second->GetEngine(), engine.get());
    EXPECT_EQ(engine->GetQueueLength(), 1);

    engine->ProcessRequest();
    EXPECT_EQ(second->GetState(), PathRequest::kStateFound);
    EXPECT_EQ(engine->GetQueueLength(), 0);

    engine->ProcessRequest();  // an empty queue: nothing
    EXPECT_EQ(engine->GetQueueLength(), 0);
    // 9 + 4 moves and the start make 14. Read after the second search, it also shows that the
    // first route was kept.
    EXPECT_EQ(first->GetStepsCount(), 14);
}

TEST_F(PathFindTest, AtFrontRequestsAreSearchedFirst) {
    auto engine = MakeEngine(8.0f, 6, 10);
    auto a = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {1, 0}), 0, false);
    auto b = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {2, 0}), 0, false);
    // Queued last, but the final argument puts it ahead of a and b.
    auto c = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {3, 0}), 0, true);
    const PathRequest* order[] = {c.get(), a.get(), b.get()};
    for (const PathRequest* expected : order) {
        engine->ProcessRequest();
        EXPECT_NE(expected->GetState(), PathRequest::kStateQueued);
        for (const PathRequest* other : {a.get(), b.get(), c.get()}) {
            // Requests already searched have no engine any more, so this looks at those still
            // waiting: the call must not have touched them.
            if (other != expected && other->GetEngine()) {
                EXPECT_EQ(other->GetState(), PathRequest::kStateQueued);
            }
        }
    }
    EXPECT_EQ(c->GetStepsCount(), 4);
}

TEST_F(PathFindTest, RequestDeletedWhileQueuedLeavesTheQueue) {
    auto engine = MakeEngine(8.0f, 6, 10);
    auto a = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {1, 0}), 0, false);
    auto b = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {2, 0}), 0, false);
    auto c = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {3, 0}), 0, false);
    // Taken from the middle, so the queue has to close the gap for a and then c to be searched.
    b.reset();
    EXPECT_EQ(engine->GetQueueLength(), 2);

    engine->ProcessRequest();
    EXPECT_EQ(a->GetState(), PathRequest::kStateFound);
    EXPECT_EQ(c->GetState(), PathRequest::kStateQueued);
    engine->ProcessRequest();
    EXPECT_EQ(c->GetState(), PathRequest::kStateFound);
    EXPECT_EQ(engine->GetQueueLength(), 0);

    // Deleting processed requests touches the queue no more.
    a.reset();
    c.reset();
    auto d = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {0, 1}), 0, false);
    EXPECT_EQ(engine->GetQueueLength(), 1);
}

TEST_F(PathFindTest, RequestsOutliveTheirEngine) {
    auto engine = MakeEngine(8.0f, 6, 10);
    auto done = Solve(*engine, {0, 0}, {3, 0});
    auto queued = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {2, 0}), 0, false);
    // One request is appended and one put in front, so both ways of queueing are covered when the
    // engine goes.
    auto front = engine->RequestPath(Centre(*engine, {0, 0}), Centre(*engine, {1, 0}), 0, true);
    engine.reset();

    EXPECT_FALSE(Singleton<PathFindEngine>::Exists());
    // Queued requests are detached: no engine, no waypoints, still waiting.
    for (const PathRequest* request : {queued.get(), front.get()}) {
        EXPECT_EQ(request->GetEngine(), nullptr);
        EXPECT_EQ(request->GetState(), PathRequest::kStateQueued);
        EXPECT_EQ(request->GetStepsCount(), 0);
    }
    // A searched request keeps its route.
    EXPECT_EQ(done->GetState(), PathRequest::kStateFound);
    EXPECT_EQ(done->GetStepsCount(), 4);

    // Deleting them after the engine is safe, and a new engine may be made.
    queued.reset();
    front.reset();
    done.reset();
    auto next = MakeEngine(8.0f, 4, 4);
    EXPECT_EQ(next->GetQueueLength(), 0);
}

TEST_F(PathFindTest, StepsRunFromTheStartCentreToTheGoalCentre) {
    auto engine = MakeEngine(6.5f, 6, 10);
    auto request = Solve(*engine, {1, 2}, {4, 2});
    ASSERT_EQ(request->GetState(), PathRequest::kStateFound);
    ASSERT_EQ(request->GetStepsCount(), 4);
    const platform::GfxVector2 first = request->GetStep(0);
    // Centres with a fractional cell size: 6.5 + 3.25 = 9.75 across and 13 + 3.25 = 16.25 down.
    EXPECT_FLOAT_EQ(first.x, 1 * 6.5f + 3.25f);
    EXPECT_FLOAT_EQ(first.y, 2 * 6.5f + 3.25f);
    const platform::GfxVector2 last = request->GetStep(3);
    EXPECT_FLOAT_EQ(last.x, 4 * 6.5f + 3.25f);
    EXPECT_FLOAT_EQ(last.y, 2 * 6.5f + 3.25f);

    // With four steps the last index is 3. The text thrown names the check that failed, which
    // tells the upper bound from the lower.
    EXPECT_TRUE(Contains(ThrownText([&] { request->GetStep(4); }), "index < GetStepsCount()"));
    EXPECT_TRUE(Contains(ThrownText([&] { request->GetStep(-1); }), "index >= 0"));
    EXPECT_TRUE(Contains(ThrownText([&] { request->GetStep(std::numeric_limits<int>::min()); }), "index >= 0"));
}

TEST_F(PathFindTest, RequestWithoutPathHasNoSteps) {
    auto engine = MakeEngine(8.0f, 6, 10);
    // The two marks close the right and lower side of the start, and moves are never diagonal, so
    // the free goal is out of reach.
    Draw(*engine, {
                      ".#...",
                      "#....",
                  });
    auto request = Solve(*engine, {0, 0}, {4, 4});
    EXPECT_EQ(request->GetState(), PathRequest::kStateNoPath);
    EXPECT_EQ(request->GetStepsCount(), 0);
    EXPECT_TRUE(Contains(ThrownText([&] { request->GetStep(0); }), "index < GetStepsCount()"));
}

}  // namespace
