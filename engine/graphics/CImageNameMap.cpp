// The image name index: an unbalanced binary search tree of file names.
#include "engine/graphics/CImageNameMap.h"

#include <vector>

CImageNameMap::~CImageNameMap() {
    // Post-order without recursion: an unbalanced tree can be as deep as it has nodes.
    std::vector<Node*> pending;
    std::vector<Node*> order;
    if (m_lpRoot) pending.push_back(m_lpRoot);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        if (node->lpLeft) pending.push_back(node->lpLeft);
        if (node->lpRight) pending.push_back(node->lpRight);
    }
    // Every node comes after its parent in order, so walking it backwards frees children first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) delete *it;
    m_lpRoot = nullptr;
}

bool CImageNameMap::Find(const Node* root, std::u16string_view file, int* index) {
    const Node* node = root;
    while (node) {
        const int order = file.compare(node->szName);
        if (order == 0) {
            if (index) *index = node->nIndex;
            return true;
        }
        node = order < 0 ? node->lpLeft : node->lpRight;
    }
    return false;
}

void CImageNameMap::Insert(Node** root, std::u16string_view file, int index) {
    Node** slot = root;
    while (*slot) slot = file.compare((*slot)->szName) < 0 ? &(*slot)->lpLeft : &(*slot)->lpRight;
    Node* node = new Node;
    node->szName.assign(file);
    node->nIndex = index;
    *slot = node;
}
