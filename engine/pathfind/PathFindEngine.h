// The A* path finder over a grid laid on the shop floor: obstacle marking,
// the queue of path requests and the search that works off one per call.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/pathfind/PathRequest.h"
#include "platform/gfx/Types.h"
#include "platform/system/Geometry.h"

namespace AStar {

class OpenListOrder;

/// The one path finder of the process. Cells hold 0 (free) or an obstacle
/// code; a non-zero cell is passable for a request only when it shares a bit
/// with the request's passable mask. Requests are searched one per
/// ProcessRequest call, from the front of the queue.
class PathFindEngine : public Singleton<PathFindEngine> {
public:
    /// Registers the engine; no grid, no search arrays, empty queue, image index -1.
    /// Throws when an engine exists already.
    PathFindEngine();
    /// Detaches every queued request (engine link cleared, waypoints freed,
    /// the request itself stays with its owner), frees the grid and the search
    /// arrays and clears the registration.
    ~PathFindEngine();
    PathFindEngine(const PathFindEngine&) = delete;
    PathFindEngine& operator=(const PathFindEngine&) = delete;

    /// Makes a grid of rows by columns free cells of cellSize pixels (any
    /// previous grid and search arrays are freed first), creates the search's
    /// per-cell arrays and its open list and registers the image
    /// "Resource\UI\black.pic" with the renderer. Throws on a cell size below
    /// 1 or an empty or oversized grid, leaving the engine as it was.
    void Init(float cellSize, int rows, int columns);
    /// Sets the cells under a pixel rectangle to value, or to 0 when clear is
    /// set. Columns left / s to right / s and rows top / s up to but not
    /// including bottom / s, with s the cell size as an integer, held inside
    /// the grid.
    void SetArea(const platform::Rect& area, bool clear, int value);
    /// Queues a request from start to goal (pixels; each point is held inside
    /// the grid), at the front of the queue when atFront is set, else at the
    /// back. The caller owns the request; deleting it takes it off the queue.
    std::unique_ptr<PathRequest> RequestPath(const platform::GfxVector2& start, const platform::GfxVector2& goal,
                                             int passableMask, bool atFront);
    /// Searches the request at the front of the queue, if any, and drops it
    /// from the queue. Exactly one search per call.
    void ProcessRequest();
    /// The A* search for a request: state 4 with the waypoints from the goal
    /// back to the start, or state 3 with none. A blocked goal is first moved
    /// toward the start to the nearest passable cell on the way.
    void FindPath(PathRequest* request);

    /// Grid size and cell size (0 before Init).
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    float GetCellSize() const { return m_fCellSize; }
    /// The index of the image registered by Init (-1 before).
    int GetImageIndex() const { return m_nImageIndex; }
    /// The value of a cell; asserts that the grid exists and the cell is in it.
    int GetCell(int column, int row) const;
    /// The number of requests waiting in the queue.
    int GetQueueLength() const { return static_cast<int>(m_RequestQueue.size()); }

private:
    friend class PathRequest;

    /// Whether a cell (inside the grid) may be walked with passableMask.
    bool IsPassable(int column, int row, int passableMask) const;
    /// Moves a blocked goal one neighbour cell at a time toward the start
    /// until a passable cell; false when it reaches the start or leaves the grid.
    bool AdjustGoal(PathRequest* request) const;
    /// A pixel coordinate as a cell index held within 0 to count - 1.
    int ToCell(float pixels, int count) const;
    /// Takes a request off the queue (called by its destructor).
    void Unqueue(PathRequest* request);

    /// Rows times columns cells, row-major; null until Init.
    std::unique_ptr<int[]> m_lpSearchArea;
    int m_nRows = 0;
    int m_nColumns = 0;
    float m_fCellSize = 0.0f;
    int m_nImageIndex = -1;
    /// Waiting requests, front first; not owned.
    std::list<PathRequest*> m_RequestQueue;
    /// What the search knows of a cell besides its state.
    struct SearchCell {
        int g = 0;        ///< cost from the start
        int f = 0;        ///< g plus the estimate to the goal
        int parent = -1;  ///< the cell it was reached from (search index); -1 for the start
        int slot = -1;    ///< its slot in the open list while it is open
    };
    /// A slot of the open list: the cell and its coordinates.
    struct OpenSlot {
        int cell = 0;  ///< search index
        int x = 0;
        int y = 0;
    };

    /// The search arrays cover the grid with a border of one cell on every
    /// side, so that a neighbour is never outside them: search index
    /// (column + 1) + (row + 1) * (columns + 2).
    int m_nSearchStride = 0;
    /// Per search cell: kCellNew, kCellOpen, kCellClosed or kCellWall (the
    /// border, and cells found blocked). Reset at the start of each search.
    std::vector<std::uint8_t> m_SearchState;
    /// Per search cell: costs, parent and open slot, valid while its state
    /// is open or closed.
    std::vector<SearchCell> m_SearchCells;
    /// The open list, one slot per cell at most; a removed slot takes the
    /// last one.
    std::vector<OpenSlot> m_OpenSlots;
    /// The choice order of the open list.
    std::unique_ptr<OpenListOrder> m_lpOpenOrder;
};

}  // namespace AStar
