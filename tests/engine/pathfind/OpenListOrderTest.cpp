// Tests of the open list's choice order: lowest f first and, among equal f,
// the node stored in the highest slot, including nodes moved into a hole.
// Random operation sequences are checked against a scan of the list.
#include "engine/pathfind/OpenListOrder.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/pathfind/NodeList.h"

namespace {

using AStar::Node;
using AStar::NodeList;
using AStar::OpenListOrder;

/// The slot a scan from 0 picks when it takes every f <= the best so far.
int ScanChoice(const NodeList& list) {
    int best = -1;
    int bestF = INT_MAX;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.At(i).f <= bestF) {
            best = i;
            bestF = list.At(i).f;
        }
    }
    return best;
}

/// Appends a node and tells the order.
void Append(NodeList& list, OpenListOrder& order, int x, int y, int f) {
    Node node;
    node.x = x;
    node.y = y;
    node.f = f;
    order.Push(list.Add(node)->index, f);
}

/// Takes out the chosen node as the search does; returns its cell column.
int TakeBest(NodeList& list, OpenListOrder& order) {
    const int best = order.Best(list.GetCount());
    const int x = list.At(best).x;
    const int y = list.At(best).y;
    order.RemoveBest(best);
    const int last = list.Remove(x, y);
    if (last != best) order.Moved(last, best, list.At(best).f);
    return x;
}

TEST(OpenListOrderTest, EqualCostsGoToTheHighestSlotEvenAfterAMoveIntoAHole) {
    AStar::CellSlots listCells(4, 1);
    NodeList list(8, listCells, 0);
    OpenListOrder order(list.GetCapacity());
    EXPECT_EQ(order.Best(list.GetCount()), -1);
    Append(list, order, 0, 0, 5);  // slot 0: A
    Append(list, order, 1, 0, 1);  // slot 1: B
    Append(list, order, 2, 0, 5);  // slot 2: C
    Append(list, order, 3, 0, 5);  // slot 3: D

    // B is corderest; D then moves into slot 1, behind C in slot 2.
    EXPECT_EQ(TakeBest(list, order), 1);
    EXPECT_EQ(TakeBest(list, order), 2);
    EXPECT_EQ(TakeBest(list, order), 3);
    EXPECT_EQ(TakeBest(list, order), 0);
    EXPECT_TRUE(order.IsEmpty());
}

TEST(OpenListOrderTest, LoweredCostIsChosenFirst) {
    AStar::CellSlots listCells(4, 1);
    NodeList list(8, listCells, 0);
    OpenListOrder order(list.GetCapacity());
    Append(list, order, 0, 0, 30);
    Append(list, order, 1, 0, 20);
    Append(list, order, 2, 0, 40);
    list.At(2).f = 10;
    order.Lowered(2, 40, 10);
    EXPECT_EQ(order.Best(list.GetCount()), 2);
    list.At(0).f = 20;  // equal to slot 1 now, lower slot: still behind it
    order.Lowered(0, 30, 20);
    EXPECT_EQ(TakeBest(list, order), 2);
    EXPECT_EQ(TakeBest(list, order), 1);
    EXPECT_EQ(TakeBest(list, order), 0);
}

TEST(OpenListOrderTest, MatchesAScanOverRandomOperations) {
    constexpr int kColumns = 64;
    constexpr int kRows = 64;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        AStar::CellSlots listCells(kColumns, kRows);
        NodeList list(2 * kColumns * kRows, listCells, 0);  // 128 words of slots
        OpenListOrder order(list.GetCapacity());
        // Few distinct costs, so that ties are common, but more than a search
        // ever has at once.
        std::uniform_int_distribution<int> cost(0, 6);
        std::uniform_int_distribution<int> op(0, 9);
        int nextCell = 0;
        for (int step = 0; step < 3000 && nextCell < kColumns * kRows; ++step) {
            const int kind = op(random);
            if (kind < 5 || list.GetCount() == 0) {
                Append(list, order, nextCell % kColumns, nextCell / kColumns, 10 * cost(random));
                ++nextCell;
            } else if (kind < 7) {
                const int slot = std::uniform_int_distribution<int>(0, list.GetCount() - 1)(random);
                if (list.At(slot).f >= 10) {
                    const int oldF = list.At(slot).f;
                    list.At(slot).f -= 10 * std::uniform_int_distribution<int>(1, oldF / 10)(random);
                    order.Lowered(slot, oldF, list.At(slot).f);
                }
            } else {
                ASSERT_EQ(order.Best(list.GetCount()), ScanChoice(list)) << "seed " << seed << " step " << step;
                TakeBest(list, order);
            }
            ASSERT_EQ(order.Best(list.GetCount()), ScanChoice(list)) << "seed " << seed << " step " << step;
        }
        order.Clear();
        EXPECT_TRUE(order.IsEmpty());
    }
}

}  // namespace
