// The tests' plain linear-scan A* search.
#include "ReferencePathFinder.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace pathfindtest {

// Searches a grid with A*: the open node of lowest f moves to the closed list and its four
// neighbours are opened or improved, until the goal is closed or nothing is open. Both lists are
// sized once and never grow, and closed nodes are never removed, so parent pointers into the
// closed list stay valid and lead from goal to start. Scan order decides between equal costs, so
// where nodes sit in the open list is part of the result.
ReferencePathFinder::List::List(int capacity) : m_Nodes(static_cast<std::size_t>(capacity)) {}

ReferencePathFinder::Node* ReferencePathFinder::List::Find(int x, int y) {
    for (int i = 0; i < m_nCount; ++i)
        if (At(i).x == x && At(i).y == y) return &At(i);
    return nullptr;
}

ReferencePathFinder::Node* ReferencePathFinder::List::Add(const Node& node) {
    if (m_nCount >= static_cast<int>(m_Nodes.size())) throw std::runtime_error("reference list full");
    if (Node* existing = Find(node.x, node.y)) return existing;
    Node& copy = At(m_nCount);
    copy = node;
    copy.index = m_nCount;
    ++m_nCount;
    return &copy;
}

// Fills the gap with the last node instead of shifting: A B C D without B becomes A D C. Shifting
// would change which of equal nodes is scanned last, and so the route.
void ReferencePathFinder::List::RemoveCell(int x, int y) {
    Node* hole = Find(x, y);
    if (!hole) return;
    const int slot = hole->index;
    *hole = At(m_nCount - 1);
    hole->index = slot;
    --m_nCount;
}

ReferencePathFinder::ReferencePathFinder(std::vector<int> grid, int rows, int columns, float cellSize)
    : m_Grid(std::move(grid)), m_nRows(rows), m_nColumns(columns), m_fCellSize(cellSize) {}

bool ReferencePathFinder::Passable(int column, int row, int mask) const {
    const int value = m_Grid[static_cast<std::size_t>(column + row * m_nColumns)];
    return value == 0 || (value & mask) != 0;
}

bool ReferencePathFinder::AdjustGoal(int startColumn, int startRow, int& goalColumn, int& goalRow,
                                     int mask) const {
    int x = goalColumn;
    int y = goalRow;
    for (;;) {
        float dx = static_cast<float>(startColumn - x);
        float dy = static_cast<float>(startRow - y);
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
        }
        // Rounds each component to the nearest whole step, halves upward. From (5, 2) toward (0,
        // 0) the direction is about (-0.93, -0.37), so the goal moves by (-1, 0).
        const float fx = std::floor(dx);
        const float fy = std::floor(dy);
        x += static_cast<int>(fx) + (dx - fx >= 0.5f ? 1 : 0);
        y += static_cast<int>(fy) + (dy - fy >= 0.5f ? 1 : 0);
        // A goal equal to the start has length 0, does not move and ends here too.
        if (x == startColumn && y == startRow) return false;
        if (x < 0 || x >= m_nColumns || y < 0 || y >= m_nRows) return false;
        if (Passable(x, y, mask)) {
            goalColumn = x;
            goalRow = y;
            return true;
        }
    }
}

ReferenceResult ReferencePathFinder::Find(int startColumn, int startRow, int goalColumn, int goalRow,
                                          int passableMask) const {
    const int capacity = 2 * m_nRows * m_nColumns;
    List open(capacity);
    List closed(capacity);

    Node start;
    start.x = startColumn;
    start.y = startRow;
    // A blocked goal that cannot be moved leaves the open list empty, and the search ends with
    // state 3.
    if (Passable(goalColumn, goalRow, passableMask) ||
        AdjustGoal(startColumn, startRow, goalColumn, goalRow, passableMask))
        open.Add(start);

    static const int dx[4] = {0, 0, -1, 1};
    static const int dy[4] = {-1, 1, 0, 0};
    const Node* found = nullptr;
    for (;;) {
        Node* best = nullptr;
        int bestF = INT_MAX;
        for (int i = 0; i < open.Count(); ++i) {
            if (open.At(i).f <= bestF) {
                best = &open.At(i);
                bestF = best->f;
            }
        }
        if (!best) break;
        // The copy comes first, because RemoveCell overwrites the slot best points to.
        Node* current = closed.Add(*best);
        open.RemoveCell(current->x, current->y);
        if (current->x == goalColumn && current->y == goalRow) {
            found = current;
            break;
        }
        for (int k = 0; k < 4; ++k) {
            const int x = current->x + dx[k];
            const int y = current->y + dy[k];
            if (x < 0 || x >= m_nColumns || y < 0 || y >= m_nRows) continue;
            if (!Passable(x, y, passableMask)) continue;
            if (closed.Find(x, y)) continue;
            const int cost = current->g + 10;
            Node* node = open.Find(x, y);
            if (!node) {
                Node next;
                next.x = x;
                next.y = y;
                next.g = cost;
                // Each move costs 10, so ten times the row and column distance never exceeds the
                // real cost.
                next.h = 10 * (std::abs(goalRow - y) + std::abs(goalColumn - x));
                next.f = next.g + next.h;
                next.parent = current;
                open.Add(next);
            } else if (node->g > cost) {
                // Improved in place, so the node keeps its position among equals.
                node->parent = current;
                node->g = cost;
                node->f = node->h + cost;
            }
        }
    }

    ReferenceResult result;
    result.goalColumn = goalColumn;
    result.goalRow = goalRow;
    if (found) {
        for (const Node* node = found; node; node = node->parent) {
            // Cell centres: column 2 of 8-pixel cells gives 2 * 8 + 4 = 20.
            result.waypointsX.push_back(static_cast<float>(node->x) * m_fCellSize + m_fCellSize * 0.5f);
            result.waypointsY.push_back(static_cast<float>(node->y) * m_fCellSize + m_fCellSize * 0.5f);
        }
        result.state = 4;
    } else {
        result.state = 3;
    }
    return result;
}

}  // namespace pathfindtest
