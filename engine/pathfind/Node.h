// One cell visited by the A* search: its place, its costs, where it sits in
// the node list that holds it and the node it was reached from.
#pragma once

namespace AStar {

/// A search node. A step to a neighbour cell costs 10.
struct Node {
    int x = 0;                ///< column
    int y = 0;                ///< row
    int g = 0;                ///< cost from the start
    int h = 0;                ///< estimate to the goal
    int f = 0;                ///< g + h
    int index = -1;           ///< position in the list that holds it
    Node* parent = nullptr;   ///< the node it was reached from (in the closed list); null for the start
};

}  // namespace AStar
