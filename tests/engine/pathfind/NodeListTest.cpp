// Tests of the search's node lists: append, per-cell lookup, the refusal of a
// second node for a cell, removal by moving the last node into the hole, two
// lists sharing one cell record, and the full-list assertion.
#include "engine/pathfind/NodeList.h"

#include <gtest/gtest.h>

#include "PathFindFixture.h"

namespace {

using AStar::Node;
using AStar::NodeList;
using pathfindtest::ThrownText;

// Sets g equal to f and leaves h, index and parent at their defaults; the list assigns the index
// when it stores its copy.
Node MakeNode(int x, int y, int f) {
    Node node;
    node.x = x;
    node.y = y;
    node.f = f;
    node.g = f;
    return node;
}

TEST(NodeListTest, StartsEmptyWithBlankNodes) {
    AStar::CellSlots listCells(3, 2);
    NodeList list(6, listCells, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 6);
    // At can be read up to the capacity, not just the count, so unused slots are checked too.
    // Index -1 marks a node that is in no slot.
    for (int i = 0; i < 6; ++i) {
        const Node& node = list.At(i);
        EXPECT_EQ(node.x, 0);
        EXPECT_EQ(node.y, 0);
        EXPECT_EQ(node.g, 0);
        EXPECT_EQ(node.h, 0);
        EXPECT_EQ(node.f, 0);
        EXPECT_EQ(node.index, -1);
        EXPECT_EQ(node.parent, nullptr);
    }
    EXPECT_EQ(list.Find(0, 0), nullptr);
}

// Add returns a pointer to the stored copy, and that copy's index is its slot number.
TEST(NodeListTest, AddCopiesIntoTheNextSlotAndKeepsOneNodePerCell) {
    AStar::CellSlots listCells(3, 2);
    NodeList list(6, listCells, 0);
    Node* a = list.Add(MakeNode(2, 1, 30));
    Node* b = list.Add(MakeNode(0, 1, 40));
    ASSERT_EQ(a, &list.At(0));
    ASSERT_EQ(b, &list.At(1));
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(list.Find(2, 1), a);
    EXPECT_EQ(list.Find(0, 1), b);

    // A second node for the same cell returns the stored one unchanged.
    Node* again = list.Add(MakeNode(2, 1, 99));
    EXPECT_EQ(again, a);
    // The refused node had f 99; the cost stays 30, so a caller that wants to lower a cost must
    // change the stored node itself.
    EXPECT_EQ(a->f, 30);
    EXPECT_EQ(list.GetCount(), 2);
}

// The last three cells lie left of, right of and below the 3 by 2 record. Find answers null for
// them, whereas Add asserts on a cell outside.
TEST(NodeListTest, FindMissesAbsentAndOutsideCells) {
    AStar::CellSlots listCells(3, 2);
    NodeList list(6, listCells, 0);
    list.Add(MakeNode(1, 1, 0));
    EXPECT_EQ(list.Find(1, 0), nullptr);
    EXPECT_EQ(list.Find(-1, 1), nullptr);
    EXPECT_EQ(list.Find(3, 1), nullptr);
    EXPECT_EQ(list.Find(1, 2), nullptr);
}

// Remove returns the slot the last node came from, which is also the new count, or -1 when the
// cell is not in the list. A result equal to the removed slot means nothing moved. Node pointers
// do not survive this: after the first removal, slot 1 holds the node that was in slot 3.
TEST(NodeListTest, RemoveMovesTheLastNodeIntoTheHole) {
    AStar::CellSlots listCells(4, 2);
    NodeList list(8, listCells, 0);
    list.Add(MakeNode(0, 0, 10));
    list.Add(MakeNode(1, 0, 20));
    list.Add(MakeNode(2, 0, 30));
    list.Add(MakeNode(3, 0, 40));

    EXPECT_EQ(list.Remove(1, 0), 3);  // the last slot moved
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.At(1).x, 3);
    EXPECT_EQ(list.At(1).f, 40);
    EXPECT_EQ(list.At(1).index, 1);
    // The cell record has to follow the move, or Find would still lead to the vacated slot 3.
    EXPECT_EQ(list.Find(3, 0), &list.At(1));
    EXPECT_EQ(list.Find(1, 0), nullptr);

    // Removing the last node moves nothing.
    EXPECT_EQ(list.Remove(2, 0), 2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.At(0).x, 0);
    EXPECT_EQ(list.At(1).x, 3);

    EXPECT_EQ(list.Remove(2, 0), -1);  // gone already
    EXPECT_EQ(list.GetCount(), 2);

    // The next node is appended after the remaining ones.
    Node* next = list.Add(MakeNode(1, 1, 5));
    EXPECT_EQ(next, &list.At(2));
}

TEST(NodeListTest, ClearForgetsEveryCell) {
    AStar::CellSlots listCells(4, 2);
    NodeList list(8, listCells, 0);
    list.Add(MakeNode(0, 0, 10));
    list.Add(MakeNode(3, 1, 20));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Find(0, 0), nullptr);
    EXPECT_EQ(list.Find(3, 1), nullptr);
    // If Clear left the cell's record behind, Add would treat this as a duplicate instead of
    // storing it in slot 0.
    EXPECT_EQ(list.Add(MakeNode(3, 1, 7)), &list.At(0));
}

// The last constructor argument, 0 or 1, selects which of a cell's entries the list uses, so lists
// sharing a record need different numbers.
TEST(NodeListTest, ListsSharingTheCellRecordStayIndependent) {
    AStar::CellSlots cells(3, 3);
    NodeList open(9, cells, 0);
    NodeList closed(9, cells, 1);
    open.Add(MakeNode(0, 0, 1));
    open.Add(MakeNode(1, 1, 2));
    Node* copy = closed.Add(open.At(1));  // a cell in both lists at once
    EXPECT_EQ(copy, &closed.At(0));
    // The source node had index 1 in the open list; the copy gets its own slot number in the
    // closed list.
    EXPECT_EQ(copy->index, 0);
    EXPECT_EQ(open.Find(1, 1), &open.At(1));
    EXPECT_EQ(closed.Find(1, 1), copy);
    EXPECT_EQ(closed.Find(0, 0), nullptr);

    open.Remove(1, 1);
    EXPECT_EQ(open.Find(1, 1), nullptr);
    EXPECT_EQ(closed.Find(1, 1), copy);
    // Clearing one list may erase only its own entries, so the open list must still find (0, 0).
    closed.Clear();
    EXPECT_EQ(closed.Find(1, 1), nullptr);
    EXPECT_EQ(open.Find(0, 0), &open.At(0));
}

TEST(NodeListTest, FullListAndOutsideNodeAssert) {
    AStar::CellSlots listCells(2, 2);
    // Capacity 2 is less than the 4 cells, so the list fills while cells are still free. The third
    // node is for an unused cell, because a duplicate would return the stored node.
    NodeList list(2, listCells, 0);
    list.Add(MakeNode(0, 0, 0));
    list.Add(MakeNode(1, 0, 0));
    EXPECT_NE(ThrownText([&] { list.Add(MakeNode(0, 1, 0)); }).find("m_nActiveIndex < m_nBufferSize"),
              std::string::npos);

    AStar::CellSlots otherCells(2, 2);
    NodeList other(4, otherCells, 0);
    // Column 2 is outside a record 2 columns wide. This list has room, so the failure comes from
    // the cell, and the count must stay 0.
    EXPECT_NE(ThrownText([&] { other.Add(MakeNode(2, 0, 0)); }).find("Assertion failed"), std::string::npos);
    EXPECT_EQ(other.GetCount(), 0);
}

}  // namespace
