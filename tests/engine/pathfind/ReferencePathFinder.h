// A deliberately plain A* search for the tests: node arrays searched by
// linear scans, the open node chosen by scanning for the lowest f (the last
// of equals wins), exactly as the path finder's behaviour is defined. The
// engine's indexed search must give the same results on every grid.
#pragma once

#include <vector>

namespace pathfindtest {

/// One search result: state (3 no path, 4 found), the goal cell after any
/// move of a blocked goal, and the waypoints (x, y in pixels) from the goal
/// back to the start.
struct ReferenceResult {
    int state = 0;
    int goalColumn = 0;
    int goalRow = 0;
    std::vector<float> waypointsX;
    std::vector<float> waypointsY;
};

/// Searches a copy of a grid (row-major, rows by columns cell values).
class ReferencePathFinder {
public:
    ReferencePathFinder(std::vector<int> grid, int rows, int columns, float cellSize);

    /// The search from the start cell to the goal cell (both inside the grid).
    ReferenceResult Find(int startColumn, int startRow, int goalColumn, int goalRow, int passableMask) const;

private:
    struct Node {
        int x = 0;
        int y = 0;
        int g = 0;
        int h = 0;
        int f = 0;
        int index = -1;
        const Node* parent = nullptr;
    };

    /// Fixed array; every lookup is a scan from index 0.
    class List {
    public:
        explicit List(int capacity);
        Node* Find(int x, int y);
        Node* Add(const Node& node);
        void RemoveCell(int x, int y);
        int Count() const { return m_nCount; }
        Node& At(int i) { return m_Nodes[static_cast<std::size_t>(i)]; }

    private:
        std::vector<Node> m_Nodes;
        int m_nCount = 0;
    };

    bool Passable(int column, int row, int mask) const;
    bool AdjustGoal(int startColumn, int startRow, int& goalColumn, int& goalRow, int mask) const;

    std::vector<int> m_Grid;
    int m_nRows;
    int m_nColumns;
    float m_fCellSize;
};

}  // namespace pathfindtest
