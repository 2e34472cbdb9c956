// The A* path finder: grid set-up, obstacle marking, the request queue, the
// search and the walk of a blocked goal toward the start.
//
// The open and closed lists keep the layout of plain arrays (append at the
// end, removal by moving the last node into the hole) because the choice
// among equal-cost nodes depends on it. A per-cell record of list membership
// and slots, and bit sets of the open list's slots by cost, make every
// membership test and every choice a lookup instead of a scan, with the same
// choices a scan would make.
#include "engine/pathfind/PathFindEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/pathfind/OpenListOrder.h"

namespace AStar {

namespace {

constexpr const char16_t* kSource = u"AStar::PathFindEngine";
constexpr const char16_t* kImageFile = u"Resource\\UI\\black.pic";

/// The states of a search cell.
constexpr std::uint8_t kCellNew = 0;     ///< not seen yet in this search
constexpr std::uint8_t kCellOpen = 1;    ///< in the open list
constexpr std::uint8_t kCellClosed = 2;  ///< expanded
constexpr std::uint8_t kCellWall = 3;    ///< outside the grid, or not passable for this search

/// The cost of one step to a neighbour cell.
constexpr int kStepCost = 10;

/// floor(v) + 1 when the fraction of v is 0.5 or more, else floor(v).
int RoundHalfUp(float v) {
    const float whole = std::floor(v);
    return static_cast<int>(whole) + (v - whole >= 0.5f ? 1 : 0);
}

/// Scales (x, y) to unit length; a zero vector stays zero.
void Normalize(float& x, float& y) {
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
}

}  // namespace

PathFindEngine::PathFindEngine() = default;

PathFindEngine::~PathFindEngine() {
    for (PathRequest* request : m_RequestQueue) {
        request->m_lpEngine = nullptr;
        std::vector<platform::GfxVector2>().swap(request->m_Waypoints);
    }
    m_RequestQueue.clear();
}

void PathFindEngine::Init(float cellSize, int rows, int columns) {
    if (!(cellSize >= 1.0f) || !std::isfinite(cellSize))
        throw new Exception(u"Path finder cell size must be at least 1 pixel.", kSource,
                            FormatString(new CWStringHolder, u"Cell size: %f", cellSize), __LINE__, BV_WFILE);
    const std::int64_t cells = static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(columns);
    // The search numbers the cells of the grid with a border as int.
    const std::int64_t searchCells = (static_cast<std::int64_t>(rows) + 2) * (static_cast<std::int64_t>(columns) + 2);
    if (rows < 1 || columns < 1 || cells > std::numeric_limits<int>::max() / 2 ||
        searchCells > std::numeric_limits<int>::max())
        throw new Exception(u"Path finder grid must have at least one row and one column.", kSource,
                            FormatString(new CWStringHolder, u"Rows: %d<BR>Columns: %d", rows, columns), __LINE__,
                            BV_WFILE);

    // A second Init replaces the grid and the lists.
    m_lpOpenOrder.reset();
    std::vector<std::uint8_t>().swap(m_SearchState);
    std::vector<SearchCell>().swap(m_SearchCells);
    std::vector<OpenSlot>().swap(m_OpenSlots);
    m_lpSearchArea.reset();

    const int cellCount = static_cast<int>(cells);
    m_lpSearchArea.reset(new (std::nothrow) int[static_cast<std::size_t>(cellCount)]());
    BV_ASSERT(m_lpSearchArea != nullptr, "m_lpSearchArea != NULL");
    m_fCellSize = cellSize;
    m_nRows = rows;
    m_nColumns = columns;

    // The border cells are walls for good; a search resets the inside only.
    m_nSearchStride = columns + 2;
    m_SearchState.assign(static_cast<std::size_t>(searchCells), kCellWall);
    m_SearchCells.resize(static_cast<std::size_t>(searchCells));
    m_OpenSlots.resize(static_cast<std::size_t>(cellCount));
    m_lpOpenOrder = std::make_unique<OpenListOrder>(cellCount);

    m_nImageIndex = CSingleton::GetRenderer()->LoadImage(kImageFile, false);
}

int PathFindEngine::GetCell(int column, int row) const {
    if (!m_lpSearchArea) BV_ASSERT(m_lpSearchArea != nullptr, "m_lpSearchArea != NULL");
    BV_ASSERT(column >= 0 && column < m_nColumns && row >= 0 && row < m_nRows, "cell inside the grid");
    return m_lpSearchArea[column + row * m_nColumns];
}

bool PathFindEngine::IsPassable(int column, int row, int passableMask) const {
    if (!m_lpSearchArea) BV_ASSERT(m_lpSearchArea != nullptr, "m_lpSearchArea != NULL");
    const int value = m_lpSearchArea[column + row * m_nColumns];
    return value == 0 || (value & passableMask) != 0;
}

void PathFindEngine::SetArea(const platform::Rect& area, bool clear, int value) {
    if (!m_lpSearchArea) BV_ASSERT(m_lpSearchArea != nullptr, "m_lpSearchArea != NULL");
    const int size = static_cast<int>(std::min(m_fCellSize, 1.0e9f));
    int firstColumn = area.left / size;
    int lastColumn = area.right / size;
    int firstRow = area.top / size;
    int lastRow = area.bottom / size;
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    lastColumn = std::min(lastColumn, m_nColumns - 1);
    lastRow = std::min(lastRow, m_nRows - 1);

    // The right-hand column is marked, the bottom row is not.
    const int newValue = clear ? 0 : value;
    for (int row = firstRow; row < lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            m_lpSearchArea[column + row * m_nColumns] = newValue;
}

int PathFindEngine::ToCell(float pixels, int count) const {
    // Held inside the grid before the conversion, so that no point (however
    // far off, or not a number) yields a cell outside it.
    const float cell = std::floor(pixels * (1.0f / m_fCellSize));
    if (!(cell >= 0.0f)) return 0;
    if (cell >= static_cast<float>(count)) return std::max(count - 1, 0);
    return static_cast<int>(cell);
}

std::unique_ptr<PathRequest> PathFindEngine::RequestPath(const platform::GfxVector2& start,
                                                         const platform::GfxVector2& goal, int passableMask,
                                                         bool atFront) {
    std::unique_ptr<PathRequest> lpPath(new (std::nothrow) PathRequest());
    BV_ASSERT(lpPath != nullptr, "lpPath != NULL");
    lpPath->m_nStartColumn = ToCell(start.x, m_nColumns);
    lpPath->m_nStartRow = ToCell(start.y, m_nRows);
    lpPath->m_nGoalColumn = ToCell(goal.x, m_nColumns);
    lpPath->m_nGoalRow = ToCell(goal.y, m_nRows);
    lpPath->m_nPassableMask = passableMask;
    lpPath->m_lpEngine = this;
    lpPath->m_nState = PathRequest::kStateQueued;
    if (atFront)
        m_RequestQueue.push_front(lpPath.get());
    else
        m_RequestQueue.push_back(lpPath.get());
    return lpPath;
}

void PathFindEngine::ProcessRequest() {
    if (m_RequestQueue.empty()) return;
    PathRequest* request = m_RequestQueue.front();
    FindPath(request);
    request->m_lpEngine = nullptr;
    m_RequestQueue.pop_front();
}

void PathFindEngine::Unqueue(PathRequest* request) { m_RequestQueue.remove(request); }

bool PathFindEngine::AdjustGoal(PathRequest* request) const {
    const int startColumn = request->m_nStartColumn;
    const int startRow = request->m_nStartRow;
    int goalColumn = request->m_nGoalColumn;
    int goalRow = request->m_nGoalRow;
    for (;;) {
        float dx = static_cast<float>(startColumn - goalColumn);
        float dy = static_cast<float>(startRow - goalRow);
        Normalize(dx, dy);
        goalColumn += RoundHalfUp(dx);
        goalRow += RoundHalfUp(dy);
        if (goalColumn == startColumn && goalRow == startRow) return false;
        if (goalColumn < 0 || goalColumn >= m_nColumns || goalRow < 0 || goalRow >= m_nRows) return false;
        if (IsPassable(goalColumn, goalRow, request->m_nPassableMask)) {
            request->m_nGoalColumn = goalColumn;
            request->m_nGoalRow = goalRow;
            return true;
        }
    }
}

void PathFindEngine::FindPath(PathRequest* request) {
    if (!m_lpSearchArea) BV_ASSERT(m_lpSearchArea != nullptr, "m_lpSearchArea != NULL");
    BV_ASSERT(request != nullptr, "request != NULL");

    // Cells were held inside the grid when the request was made; a grid made
    // smaller since then must not let them point outside it.
    request->m_nStartColumn = std::clamp(request->m_nStartColumn, 0, m_nColumns - 1);
    request->m_nStartRow = std::clamp(request->m_nStartRow, 0, m_nRows - 1);
    request->m_nGoalColumn = std::clamp(request->m_nGoalColumn, 0, m_nColumns - 1);
    request->m_nGoalRow = std::clamp(request->m_nGoalRow, 0, m_nRows - 1);

    // Every cell inside the grid starts not seen.
    const int columns = m_nColumns;
    const int rows = m_nRows;
    const int stride = m_nSearchStride;
    std::uint8_t* const state = m_SearchState.data();
    for (int row = 0; row < rows; ++row) std::fill_n(state + (row + 1) * stride + 1, columns, kCellNew);
    SearchCell* const cells = m_SearchCells.data();
    OpenSlot* const open = m_OpenSlots.data();
    OpenListOrder& order = *m_lpOpenOrder;
    order.Clear();
    int openCount = 0;

    const int mask = request->m_nPassableMask;
    if (IsPassable(request->m_nGoalColumn, request->m_nGoalRow, mask) || AdjustGoal(request)) {
        // The start carries no estimate: f is 0.
        const int x = request->m_nStartColumn;
        const int y = request->m_nStartRow;
        const int cell = (x + 1) + (y + 1) * stride;
        cells[cell] = {0, 0, -1, 0};
        state[cell] = kCellOpen;
        open[0] = {cell, x, y};
        order.Push(0, 0);
        openCount = 1;
    }
    const int goalColumn = request->m_nGoalColumn;
    const int goalRow = request->m_nGoalRow;
    const int* const grid = m_lpSearchArea.get();

    // The open list's slots behave as a list whose removed slot takes its
    // last node, and the order chooses among them as a scan of that list
    // would, so the search expands the cells in the same order as one that
    // scans its open list.
    int found = -1;
    while (!order.IsEmpty()) {
        // Every open slot is filed in the order, so the choice, its removal
        // and the move of the last slot into it are one step.
        const int last = openCount - 1;
        const int best = order.TakeBest(openCount, cells[open[last].cell].f);
        const OpenSlot chosen = open[best];
        state[chosen.cell] = kCellClosed;
        openCount = last;
        if (best != last) {
            open[best] = open[last];
            cells[open[best].cell].slot = best;
        }

        const int cx = chosen.x;
        const int cy = chosen.y;
        if (cx == goalColumn && cy == goalRow) {
            found = chosen.cell;
            break;
        }
        const int cost = cells[chosen.cell].g + kStepCost;
        const int gridHere = cx + cy * columns;
        // The border makes every neighbour a cell of the search arrays;
        // closed cells and walls are skipped; an open cell reached more
        // cheaply takes the current cell as parent; a cell not seen yet is
        // opened when passable, else it becomes a wall for this search.
        // Written out per direction (step in the search arrays, step in the
        // grid, column and row change) so that the offsets are constants;
        // forced inline, as not every compiler inlines four copies itself.
        auto visit = [&](int step, int gridStep, int dx, int dy) __attribute__((always_inline)) {
            const int cell = chosen.cell + step;
            const std::uint8_t cellState = state[cell];
            if (cellState == kCellOpen) {
                SearchCell& node = cells[cell];
                if (node.g > cost) {
                    const int oldF = node.f;
                    node.f = node.f - node.g + cost;
                    node.g = cost;
                    node.parent = chosen.cell;
                    order.Lowered(node.slot, oldF, node.f);
                }
                return;
            }
            if (cellState != kCellNew) return;
            const int value = grid[gridHere + gridStep];
            if (value != 0 && (value & mask) == 0) {
                state[cell] = kCellWall;
                return;
            }
            const int x = cx + dx;
            const int y = cy + dy;
            const int h = kStepCost * (std::abs(goalRow - y) + std::abs(goalColumn - x));
            cells[cell] = {cost, cost + h, chosen.cell, openCount};
            state[cell] = kCellOpen;
            open[openCount] = {cell, x, y};
            order.Push(openCount, cost + h);
            ++openCount;
        };
        // Up, down, left, right.
        visit(-stride, -columns, 0, -1);
        visit(stride, columns, 0, 1);
        visit(-1, -1, -1, 0);
        visit(1, 1, 1, 0);
    }

    request->m_Waypoints.clear();
    if (found >= 0) {
        const float half = m_fCellSize * 0.5f;
        for (int cell = found; cell >= 0; cell = cells[cell].parent) {
            const int x = cell % stride - 1;
            const int y = cell / stride - 1;
            request->m_Waypoints.push_back(
                {static_cast<float>(x) * m_fCellSize + half, static_cast<float>(y) * m_fCellSize + half});
        }
        request->m_nState = PathRequest::kStateFound;
    } else {
        std::vector<platform::GfxVector2>().swap(request->m_Waypoints);
        request->m_nState = PathRequest::kStateNoPath;
    }
}

}  // namespace AStar
