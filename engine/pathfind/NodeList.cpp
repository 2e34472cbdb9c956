// The A* node lists: append, removal by moving the last node into the hole,
// and per-cell lookup.
#include "engine/pathfind/NodeList.h"

#include <algorithm>
#include <new>

#include "engine/core/Exception.h"

namespace AStar {

NodeList::NodeList(int capacity, CellSlots& cells, int list)
    : m_nBufferSize(std::max(capacity, 0)), m_Cells(cells), m_nList(list) {
    BV_ASSERT(list >= 0 && list < CellSlots::kLists, "list < CellSlots::kLists");
    m_lpBuffer.reset(new (std::nothrow) Node[static_cast<std::size_t>(m_nBufferSize)]);
    BV_ASSERT(m_lpBuffer != nullptr, "m_lpBuffer != NULL");
}

NodeList::~NodeList() = default;

// The assertion throws; the second throw only tells the compiler so.
void NodeList::FailFull() const {
    BV_ASSERT(m_nActiveIndex < m_nBufferSize, "m_nActiveIndex < m_nBufferSize");
    throw new Exception(nullptr, u"AStar::NodeList", nullptr, __LINE__, BV_WFILE);
}

void NodeList::FailOutside() const {
    BV_ASSERT(false, "node inside the grid");
    throw new Exception(nullptr, u"AStar::NodeList", nullptr, __LINE__, BV_WFILE);
}

void NodeList::Clear() {
    // A short list forgets its own cells; a long one clears its bit of every
    // cell at once.
    if (m_nActiveIndex < m_Cells.GetCellCount() / 16) {
        for (int i = 0; i < m_nActiveIndex; ++i)
            m_Cells.Set(m_Cells.CellOfInside(m_lpBuffer[i].x, m_lpBuffer[i].y), m_nList, -1);
    } else {
        m_Cells.ClearList(m_nList);
    }
    m_nActiveIndex = 0;
}

}  // namespace AStar
