// Per-cell bookkeeping shared by the search's node lists: for every grid
// cell, which lists hold a node of it and in which slot.
#pragma once

#include <cstdint>
#include <memory>

namespace AStar {

class PathFindEngine;

/// For each cell of a grid and each of two node lists, whether the list
/// holds a node of the cell and the slot of that node. The membership of a
/// cell in both lists is one byte, so the search's most frequent question
/// (is this neighbour closed, open or new?) reads a small, dense array.
class CellSlots {
public:
    /// The number of lists that can share the record.
    static constexpr int kLists = 2;

    /// A record for a grid of columns by rows cells, every cell in no list.
    CellSlots(int columns, int rows);
    ~CellSlots();
    CellSlots(const CellSlots&) = delete;
    CellSlots& operator=(const CellSlots&) = delete;

    /// The cell number of (x, y), or -1 outside the grid.
    int CellOf(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows) return -1;
        return x + y * m_nColumns;
    }
    /// The cell number of (x, y) for a cell known to lie in the grid.
    int CellOfInside(int x, int y) const { return x + y * m_nColumns; }
    /// The slot of a cell (a valid cell number) in a list (0 or 1), or -1.
    int Get(int cell, int list) const {
        return (m_lpMembers[cell] & MemberBit(list)) ? m_lpSlots[list][cell] : -1;
    }
    /// Records the slot of a cell in a list (-1: the list holds none).
    void Set(int cell, int list, int slot) {
        if (slot >= 0) {
            m_lpMembers[cell] = static_cast<std::uint8_t>(m_lpMembers[cell] | MemberBit(list));
            m_lpSlots[list][cell] = slot;
        } else {
            m_lpMembers[cell] = static_cast<std::uint8_t>(m_lpMembers[cell] & ~MemberBit(list));
        }
    }
    /// Takes every cell out of a list.
    void ClearList(int list);
    /// The number of cells.
    int GetCellCount() const { return m_nColumns * m_nRows; }

private:
    // The search works on the arrays directly (see PathFindEngine::FindPath).
    friend class PathFindEngine;

    static constexpr std::uint8_t MemberBit(int list) { return static_cast<std::uint8_t>(1u << list); }

    int m_nColumns = 0;
    int m_nRows = 0;
    /// Per cell: bit k set when list k holds a node of the cell.
    std::unique_ptr<std::uint8_t[]> m_lpMembers;
    /// Per list and cell: the slot, valid while the cell's bit is set.
    std::unique_ptr<int[]> m_lpSlots[kLists];
};

}  // namespace AStar
