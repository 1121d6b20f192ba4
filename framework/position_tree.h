#pragma once
// TPositionTree: the order of a list's entries as a treap keyed by position, so that an entry's position
// and the entry at a position are found in O(log n) while entries come and go anywhere in the list. An
// entry is a small integer id that stays with it while it lives; the ids of erased entries are reused.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zf {

class TPositionTree {
public:
    int Count() const { return Size(FRoot); }
    // Ids are below this.
    int Capacity() const { return static_cast<int>(FNodes.size()); }
    // A new entry at position (0..Count); its id.
    int InsertAt(int position);
    void Erase(int id);
    int PositionOf(int id) const;
    int At(int position) const;
    void Clear();
    // count entries with the ids 0..count-1 in order, in linear time.
    void Reset(int count);

private:
    struct TNode {
        int Left = -1;
        int Right = -1;
        int Parent = -1;
        int Size = 1;
        uint32_t Priority = 0;
    };
    int Size(int node) const { return node < 0 ? 0 : FNodes[static_cast<size_t>(node)].Size; }
    TNode& Node(int id) { return FNodes[static_cast<size_t>(id)]; }
    const TNode& Node(int id) const { return FNodes[static_cast<size_t>(id)]; }
    uint32_t NextPriority();
    int NewNode();
    // Size from the children, and the children's parent link.
    void Pull(int node);
    int Merge(int left, int right);
    // The first count entries of the subtree go to left, the rest to right.
    void Split(int node, int count, int& left, int& right);

    std::vector<TNode> FNodes;
    std::vector<int> FFree;
    int FRoot = -1;
    uint32_t FSeed = 2463534242u;
};

} // namespace zf
