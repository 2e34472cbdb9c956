// A route asked of the path finder: the cells it runs between, its state and,
// once found, its waypoints.
#pragma once

#include <vector>

#include "platform/gfx/Types.h"

namespace AStar {

class PathFindEngine;

/// One path request, made by PathFindEngine::RequestPath and owned by the
/// caller. It waits in the engine's queue (state 1) until the engine's
/// per-frame processing searches it (state 3 or 4).
class PathRequest {
public:
    static constexpr int kStateQueued = 1;
    static constexpr int kStateNoPath = 3;
    static constexpr int kStateFound = 4;

    /// A request not yet queued: no engine, state 0, no waypoints.
    PathRequest();
    /// Takes a request that is still queued out of its engine's queue.
    ~PathRequest();
    PathRequest(const PathRequest&) = delete;
    PathRequest& operator=(const PathRequest&) = delete;

    /// The waypoint with that index counted from the start: step 0 is the
    /// centre of the start cell, the last the centre of the goal cell.
    /// Asserts 0 <= index < GetStepsCount().
    platform::GfxVector2 GetStep(int index) const;
    /// The number of waypoints (0 unless a path was found).
    int GetStepsCount() const { return static_cast<int>(m_Waypoints.size()); }

    /// kStateQueued, kStateNoPath or kStateFound (0 before it is queued).
    int GetState() const { return m_nState; }
    /// The engine whose queue holds the request; null once processed or detached.
    PathFindEngine* GetEngine() const { return m_lpEngine; }
    /// Start and goal cells (the goal as moved by a blocked-goal search).
    int GetStartColumn() const { return m_nStartColumn; }
    int GetStartRow() const { return m_nStartRow; }
    int GetGoalColumn() const { return m_nGoalColumn; }
    int GetGoalRow() const { return m_nGoalRow; }
    /// Obstacle bits the request may walk over.
    int GetPassableMask() const { return m_nPassableMask; }

private:
    friend class PathFindEngine;

    PathFindEngine* m_lpEngine = nullptr;
    int m_nState = 0;
    int m_nStartColumn = 0;
    int m_nStartRow = 0;
    int m_nGoalColumn = 0;
    int m_nGoalRow = 0;
    int m_nPassableMask = 0;
    /// Cell centres in pixels, stored from the goal back to the start.
    std::vector<platform::GfxVector2> m_Waypoints;
};

}  // namespace AStar
