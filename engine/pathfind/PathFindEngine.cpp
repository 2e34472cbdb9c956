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
#include "engine/pathfind/CellSlots.h"
#include "engine/pathfind/NodeList.h"
#include "engine/pathfind/OpenListOrder.h"

namespace AStar {

namespace {

constexpr const char16_t* kSource = u"AStar::PathFindEngine";
constexpr const char16_t* kImageFile = u"Resource\\UI\\black.pic";

/// The numbers of the open and the closed list in the shared cell record.
constexpr int kOpenList = 0;
constexpr int kClosedList = 1;

/// Neighbour order of the search: up, down, left, right.
constexpr int kNeighbourDx[4] = {0, 0, -1, 1};
constexpr int kNeighbourDy[4] = {-1, 1, 0, 0};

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
    if (rows < 1 || columns < 1 || cells > std::numeric_limits<int>::max() / 2)
        throw new Exception(u"Path finder grid must have at least one row and one column.", kSource,
                            FormatString(new CWStringHolder, u"Rows: %d<BR>Columns: %d", rows, columns), __LINE__,
                            BV_WFILE);

    // A second Init replaces the grid and the lists.
    m_lpOpenOrder.reset();
    m_lpOpenList.reset();
    m_lpCloseList.reset();
    m_lpCellSlots.reset();
    m_lpSearchArea.reset();

    const int cellCount = static_cast<int>(cells);
    m_lpSearchArea.reset(new (std::nothrow) int[static_cast<std::size_t>(cellCount)]());
    BV_ASSERT(m_lpSearchArea != nullptr, "m_lpSearchArea != NULL");
    m_fCellSize = cellSize;
    m_nRows = rows;
    m_nColumns = columns;

    m_lpCellSlots = std::make_unique<CellSlots>(columns, rows);
    m_lpOpenList.reset(new (std::nothrow) NodeList(2 * cellCount, *m_lpCellSlots, kOpenList));
    BV_ASSERT(m_lpOpenList != nullptr, "m_lpOpenList != NULL");
    m_lpCloseList.reset(new (std::nothrow) NodeList(2 * cellCount, *m_lpCellSlots, kClosedList));
    BV_ASSERT(m_lpCloseList != nullptr, "m_lpCloseList != NULL");
    m_lpOpenOrder = std::make_unique<OpenListOrder>(m_lpOpenList->GetCapacity());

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

    NodeList& open = *m_lpOpenList;
    NodeList& closed = *m_lpCloseList;
    OpenListOrder& order = *m_lpOpenOrder;
    open.Clear();
    closed.Clear();
    order.Clear();

    Node start;
    start.x = request->m_nStartColumn;
    start.y = request->m_nStartRow;
    const int mask = request->m_nPassableMask;
    if (IsPassable(request->m_nGoalColumn, request->m_nGoalRow, mask) || AdjustGoal(request))
        order.Push(open.Add(start)->index, start.f);
    const int goalColumn = request->m_nGoalColumn;
    const int goalRow = request->m_nGoalRow;

    // The loop below is NodeList::Add and NodeList::Remove written out on
    // local copies of the lists' arrays and counts (stored back at the end),
    // so that nothing is read again from the list objects after each store.
    // One byte per cell tells whether it is closed, open or not seen yet.
    Node* const openNodes = open.m_lpBuffer.get();
    Node* const closedNodes = closed.m_lpBuffer.get();
    std::uint8_t* const members = m_lpCellSlots->m_lpMembers.get();
    int* const openSlots = m_lpCellSlots->m_lpSlots[kOpenList].get();
    int* const closedSlots = m_lpCellSlots->m_lpSlots[kClosedList].get();
    constexpr std::uint8_t kOpenBit = 1u << kOpenList;
    constexpr std::uint8_t kClosedBit = 1u << kClosedList;
    const int capacity = std::min(open.m_nBufferSize, closed.m_nBufferSize);
    int openCount = open.m_nActiveIndex;
    int closedCount = closed.m_nActiveIndex;
    const int* const grid = m_lpSearchArea.get();
    const int columns = m_nColumns;
    const int rows = m_nRows;

    // A full list (never reached: each list holds a cell at most once) is
    // reported after the counts are stored, so the lists stay consistent.
    auto failFull = [&] {
        open.m_nActiveIndex = openCount;
        closed.m_nActiveIndex = closedCount;
        BV_ASSERT(false, "m_nActiveIndex < m_nBufferSize");
    };

    const Node* found = nullptr;
    while (!order.IsEmpty()) {
        // The chosen node is added to the closed list (which would return
        // the cell's closed node if it had one: it never has, as a closed
        // cell gets no open node) ...
        const int best = order.Best(openCount);
        const Node& chosen = openNodes[best];
        const int here = chosen.x + chosen.y * columns;
        Node* current;
        if (members[here] & kClosedBit) {
            current = &closedNodes[closedSlots[here]];
        } else {
            if (closedCount >= capacity) failFull();
            current = &closedNodes[closedCount];
            *current = chosen;
            current->index = closedCount;
            closedSlots[here] = closedCount;
            members[here] |= kClosedBit;
            ++closedCount;
        }
        // ... and leaves the open list, the last open node taking its slot.
        order.RemoveBest(best);
        members[here] &= static_cast<std::uint8_t>(~kOpenBit);
        const int last = --openCount;
        if (best != last) {
            Node& moved = openNodes[best];
            moved = openNodes[last];
            moved.index = best;
            openSlots[moved.x + moved.y * columns] = best;
            order.Moved(last, best, moved.f);
        }

        const int cx = current->x;
        const int cy = current->y;
        if (cx == goalColumn && cy == goalRow) {
            found = current;
            break;
        }
        const int cost = current->g + kStepCost;
        for (int k = 0; k < 4; ++k) {
            const int x = cx + kNeighbourDx[k];
            const int y = cy + kNeighbourDy[k];
            // Negative coordinates become large unsigned values: one test per axis.
            if (static_cast<unsigned>(x) >= static_cast<unsigned>(columns) ||
                static_cast<unsigned>(y) >= static_cast<unsigned>(rows))
                continue;
            const int cell = here + kNeighbourDx[k] + kNeighbourDy[k] * columns;
            // Closed cells are skipped; an open node reached more cheaply
            // takes the current node as parent; a cell not seen yet gets a
            // node when it is passable. Every open node but the start (closed
            // before any neighbour is looked at) stands on a passable cell,
            // so the grid is read only for cells not seen yet.
            const std::uint8_t member = members[cell];
            if (member & kClosedBit) continue;
            if (member & kOpenBit) {
                const int openSlot = openSlots[cell];
                Node& node = openNodes[openSlot];
                if (node.g > cost) {
                    const int oldF = node.f;
                    node.parent = current;
                    node.g = cost;
                    node.f = node.h + cost;
                    order.Lowered(openSlot, oldF, node.f);
                }
                continue;
            }
            const int value = grid[cell];
            if (value != 0 && (value & mask) == 0) continue;
            if (openCount >= capacity) failFull();
            Node& next = openNodes[openCount];
            next.x = x;
            next.y = y;
            next.g = cost;
            next.h = kStepCost * (std::abs(goalRow - y) + std::abs(goalColumn - x));
            next.f = next.g + next.h;
            next.index = openCount;
            next.parent = current;
            openSlots[cell] = openCount;
            members[cell] |= kOpenBit;
            order.Push(openCount, next.f);
            ++openCount;
        }
    }
    open.m_nActiveIndex = openCount;
    closed.m_nActiveIndex = closedCount;

    request->m_Waypoints.clear();
    if (found) {
        const float half = m_fCellSize * 0.5f;
        for (const Node* node = found; node; node = node->parent)
            request->m_Waypoints.push_back({static_cast<float>(node->x) * m_fCellSize + half,
                                            static_cast<float>(node->y) * m_fCellSize + half});
        request->m_nState = PathRequest::kStateFound;
    } else {
        std::vector<platform::GfxVector2>().swap(request->m_Waypoints);
        request->m_nState = PathRequest::kStateNoPath;
    }
}

}  // namespace AStar
