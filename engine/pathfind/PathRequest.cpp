// Path requests: reading the waypoints and leaving the queue on deletion.
#include "engine/pathfind/PathRequest.h"

#include "engine/core/Exception.h"
#include "engine/pathfind/PathFindEngine.h"

namespace AStar {

PathRequest::PathRequest() = default;

PathRequest::~PathRequest() {
    // The engine link is set only while the request sits in the queue.
    if (m_lpEngine) m_lpEngine->Unqueue(this);
}

platform::GfxVector2 PathRequest::GetStep(int index) const {
    BV_ASSERT(index >= 0, "index >= 0");
    BV_ASSERT(index < GetStepsCount(), "index < GetStepsCount()");
    return m_Waypoints[static_cast<std::size_t>(GetStepsCount() - 1 - index)];
}

}  // namespace AStar
