// The per-cell membership and slot record of the search's node lists.
#include "engine/pathfind/CellSlots.h"

#include <algorithm>
#include <new>

#include "engine/core/Exception.h"

namespace AStar {

// Keeps list membership as bits and slots in separate arrays, which the constructor sizes to the
// grid, taking negative dimensions as 0. The member bytes start at zero, so every cell is in no
// list; the slots stay uninitialised, since Get reads one only while its bit is set.
CellSlots::CellSlots(int columns, int rows) : m_nColumns(std::max(columns, 0)), m_nRows(std::max(rows, 0)) {
    const std::size_t count = static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows);
    m_lpMembers.reset(new (std::nothrow) std::uint8_t[count]());
    BV_ASSERT(m_lpMembers != nullptr, "m_lpMembers != NULL");
    for (auto& slots : m_lpSlots) {
        slots.reset(new (std::nothrow) int[count]);
        BV_ASSERT(slots != nullptr, "m_lpSlots != NULL");
    }
}

CellSlots::~CellSlots() = default;

void CellSlots::ClearList(int list) {
    // For list 1 the mask is 0xFD: bit 1 is cleared and list 0 keeps its members.
    const std::uint8_t keep = static_cast<std::uint8_t>(~MemberBit(list));
    const int count = GetCellCount();
    for (int cell = 0; cell < count; ++cell) m_lpMembers[cell] = static_cast<std::uint8_t>(m_lpMembers[cell] & keep);
}

}  // namespace AStar
