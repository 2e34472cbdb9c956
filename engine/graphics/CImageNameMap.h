// The image registry's name index: an unbalanced binary search tree from
// image file names (compared ordinally, case-sensitive) to image indices.
#pragma once

#include <string>
#include <string_view>

/// Maps file names to image indices. Nodes are only added; the destructor
/// frees every node, children before parents.
class CImageNameMap {
public:
    /// One node: a copy of the name, the index and the two children.
    struct Node {
        std::u16string szName;
        int nIndex = -1;
        Node* lpLeft = nullptr;
        Node* lpRight = nullptr;
    };

    CImageNameMap() = default;
    virtual ~CImageNameMap();
    CImageNameMap(const CImageNameMap&) = delete;
    CImageNameMap& operator=(const CImageNameMap&) = delete;

    /// Walks from root comparing file with each node's name (less goes left,
    /// greater right); true with *index set when a node holds exactly file.
    static bool Find(const Node* root, std::u16string_view file, int* index);
    /// Hangs a new node holding a copy of file and index at the empty child
    /// the walk from root reaches (less left, otherwise right).
    static void Insert(Node** root, std::u16string_view file, int index);

    /// Find from this map's root.
    bool Find(std::u16string_view file, int* index) const { return Find(m_lpRoot, file, index); }
    /// Insert under this map's root.
    void Insert(std::u16string_view file, int index) { Insert(&m_lpRoot, file, index); }

private:
    Node* m_lpRoot = nullptr;
};
