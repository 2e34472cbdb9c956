// The fixed-capacity node arrays of the A* search (the open and the closed
// list), with a per-cell slot record so that finding a cell's node is one
// lookup.
#pragma once

#include <memory>

#include "engine/pathfind/CellSlots.h"
#include "engine/pathfind/Node.h"

namespace AStar {

class PathFindEngine;

/// A fixed array of nodes allocated once. Nodes are appended at the end;
/// removing one moves the last node into its slot; nothing else moves a
/// node, so pointers to nodes stay valid until they are removed or the list
/// is emptied. Each grid cell has at most one node in a list.
class NodeList {
public:
    /// Allocates capacity nodes (every node zero with list index -1); the
    /// list starts empty. It records its nodes' slots in cells under the
    /// list number list (0 or 1); cells must outlive the list, and two lists
    /// sharing cells need different numbers.
    NodeList(int capacity, CellSlots& cells, int list);
    ~NodeList();
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    /// The node of cell (x, y), or null when the list holds none (or the
    /// cell is outside the grid).
    Node* Find(int x, int y) {
        const int slot = SlotOfCell(x, y);
        return slot >= 0 ? &m_lpBuffer[slot] : nullptr;
    }
    const Node* Find(int x, int y) const {
        const int slot = SlotOfCell(x, y);
        return slot >= 0 ? &m_lpBuffer[slot] : nullptr;
    }
    /// Appends a copy of node (its list index set to its slot) and returns
    /// the copy; when the list already holds a node of that cell, returns
    /// that node unchanged. Asserts that the list is not full and the node's
    /// cell lies in the grid.
    Node* Add(const Node& node) {
        if (m_nActiveIndex >= m_nBufferSize) FailFull();
        const int cell = m_Cells.CellOf(node.x, node.y);
        if (cell < 0) FailOutside();
        const int existing = m_Cells.Get(cell, m_nList);
        if (existing >= 0) return &m_lpBuffer[existing];
        Node& copy = m_lpBuffer[m_nActiveIndex];
        copy = node;
        copy.index = m_nActiveIndex;
        m_Cells.Set(cell, m_nList, m_nActiveIndex);
        ++m_nActiveIndex;
        return &copy;
    }
    /// Removes the node of cell (x, y), if any: the last node is copied into
    /// its slot and takes that slot's list index. Returns the slot the last
    /// node came from (the count before removal minus 1), or -1 when the cell
    /// had no node.
    int Remove(int x, int y) {
        const int cell = m_Cells.CellOf(x, y);
        if (cell < 0) return -1;
        const int slot = m_Cells.Get(cell, m_nList);
        if (slot < 0) return -1;
        const int last = m_nActiveIndex - 1;
        m_Cells.Set(cell, m_nList, -1);
        if (slot != last) {
            Node& moved = m_lpBuffer[slot];
            moved = m_lpBuffer[last];
            moved.index = slot;
            // Nodes in the list lie in the grid (Add checks it).
            m_Cells.Set(m_Cells.CellOfInside(moved.x, moved.y), m_nList, slot);
        }
        --m_nActiveIndex;
        return last;
    }
    /// Empties the list.
    void Clear();

    /// The node in slot index (0 to GetCount() - 1).
    Node& At(int index) { return m_lpBuffer[index]; }
    const Node& At(int index) const { return m_lpBuffer[index]; }
    /// The number of nodes in use.
    int GetCount() const { return m_nActiveIndex; }
    /// The number of nodes the list can hold.
    int GetCapacity() const { return m_nBufferSize; }

private:
    // The search works on the arrays directly (see PathFindEngine::FindPath).
    friend class PathFindEngine;

    /// The assertions of Add: a full list, a node outside the grid.
    [[noreturn]] void FailFull() const;
    [[noreturn]] void FailOutside() const;
    /// The slot of the node of cell (x, y), or -1.
    int SlotOfCell(int x, int y) const {
        const int cell = m_Cells.CellOf(x, y);
        return cell >= 0 ? m_Cells.Get(cell, m_nList) : -1;
    }

    std::unique_ptr<Node[]> m_lpBuffer;
    int m_nBufferSize = 0;
    int m_nActiveIndex = 0;
    CellSlots& m_Cells;
    int m_nList = 0;
};

}  // namespace AStar
