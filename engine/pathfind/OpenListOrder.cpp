// The open list's choice order: one bit set of slots per f value, the lowest
// f's highest slot chosen first.
#include "engine/pathfind/OpenListOrder.h"

#include <algorithm>

#include "engine/core/Exception.h"

namespace AStar {

OpenListOrder::OpenListOrder(int capacity)
    : m_nCapacity(std::max(capacity, 0)),
      m_nWords((m_nCapacity + 63) / 64) {
    m_Sets.reserve(4);
}

OpenListOrder::~OpenListOrder() = default;

void OpenListOrder::Clear() {
    for (SlotSet& set : m_Sets) {
        std::fill_n(set.bits.get(), m_nWords, std::uint64_t{0});
        m_SpareBits.push_back(std::move(set.bits));
    }
    m_Sets.clear();
}

OpenListOrder::SlotSet& OpenListOrder::Make(int f) {
    auto it = m_Sets.begin();
    while (it != m_Sets.end() && it->f < f) ++it;
    SlotSet set;
    set.f = f;
    if (!m_SpareBits.empty()) {
        set.bits = std::move(m_SpareBits.back());
        m_SpareBits.pop_back();
    } else {
        set.bits = std::make_unique<std::uint64_t[]>(static_cast<std::size_t>(m_nWords));
    }
    return *m_Sets.insert(it, std::move(set));
}

void OpenListOrder::Drop(SlotSet* set) {
    m_SpareBits.push_back(std::move(set->bits));
    m_Sets.erase(m_Sets.begin() + (set - m_Sets.data()));
}

// The assertion throws; the second throw only tells the compiler so.
void OpenListOrder::FailSlot() const {
    BV_ASSERT(false, "slot < capacity");
    throw new Exception(nullptr, u"AStar::OpenListOrder", nullptr, __LINE__, BV_WFILE);
}

}  // namespace AStar
