/*
 * Stores a sequence as a binary tree in one vector, where an entry's position follows from the
 * subtree sizes. InsertAt cuts the tree with Split and rejoins it with Merge, Erase merges the
 * children of the lost node, and Reset builds a whole tree at once. Lookups go down by size or up
 * through parent links, so the root's Parent must be -1 after each change.
 */
#include "framework/position_tree.h"

namespace zf {

uint32_t TPositionTree::NextPriority() {
    // xorshift32: the treap only needs priorities that do not follow the order of insertion.
    FSeed ^= FSeed << 13;
    // A nonzero seed never turns into zero here; a zero would repeat forever and make all
    // priorities equal.
    FSeed ^= FSeed >> 17;
    FSeed ^= FSeed << 5;
    return FSeed;
}

int TPositionTree::NewNode() {
    int id;
    if (!FFree.empty()) {
        id = FFree.back();
        FFree.pop_back();
    } else {
        id = static_cast<int>(FNodes.size());
        FNodes.emplace_back();
    }
    Node(id) = TNode{-1, -1, -1, 1, NextPriority()};
    return id;
}

// Leaves the node's own Parent alone: that is up to whoever attaches the node.
void TPositionTree::Pull(int node) {
    TNode& n = Node(node);
    n.Size = 1 + Size(n.Left) + Size(n.Right);
    if (n.Left >= 0) Node(n.Left).Parent = node;
    if (n.Right >= 0) Node(n.Right).Parent = node;
}

int TPositionTree::Merge(int left, int right) {
    if (left < 0) return right;
    if (right < 0) return left;
    if (Node(left).Priority > Node(right).Priority) {
        const int merged = Merge(Node(left).Right, right);
        Node(left).Right = merged;
        Pull(left);
        return left;
    }
    const int merged = Merge(left, Node(right).Left);
    Node(right).Left = merged;
    Pull(right);
    return right;
}

void TPositionTree::Split(int node, int count, int& left, int& right) {
    if (node < 0) {
        left = right = -1;
        return;
    }
    int a, b;
    const int before = Size(Node(node).Left);
    if (count <= before) {
        Split(Node(node).Left, count, a, b);
        Node(node).Left = b;
        Pull(node);
        left = a;
        right = node;
    } else {
        // With 3 entries on the left, a count of 5 takes those 3 and this node, so 5 - 3 - 1 = 1
        // is still due from the right.
        Split(Node(node).Right, count - before - 1, a, b);
        Node(node).Right = a;
        Pull(node);
        left = node;
        right = b;
    }
}

int TPositionTree::InsertAt(int position) {
    const int id = NewNode();
    int left, right;
    Split(FRoot, position, left, right);
    FRoot = Merge(Merge(left, id), right);
    // The new root may have been a child before the split and still name its old parent.
    Node(FRoot).Parent = -1;
    return id;
}

void TPositionTree::Erase(int id) {
    // The children take the node's place; every ancestor loses one entry.
    const TNode n = Node(id);
    const int merged = Merge(n.Left, n.Right);
    if (merged >= 0) Node(merged).Parent = n.Parent;
    if (n.Parent < 0)
        FRoot = merged;
    else if (Node(n.Parent).Left == id)
        Node(n.Parent).Left = merged;
    else
        Node(n.Parent).Right = merged;
    for (int p = n.Parent; p >= 0; p = Node(p).Parent) --Node(p).Size;
    FFree.push_back(id);
}

int TPositionTree::PositionOf(int id) const {
    // Climbing from a right child adds the parent and its left subtree: 2 entries on the own left
    // and 3 on the parent's give 2 + 3 + 1 = 6.
    int position = Size(Node(id).Left);
    for (int child = id, p = Node(id).Parent; p >= 0; child = p, p = Node(p).Parent)
        if (Node(p).Right == child) position += Size(Node(p).Left) + 1;
    return position;
}

// A position below 0 or past the end runs off the tree and gives -1.
int TPositionTree::At(int position) const {
    int node = FRoot;
    while (node >= 0) {
        const int before = Size(Node(node).Left);
        if (position < before) {
            node = Node(node).Left;
        } else if (position == before) {
            return node;
        } else {
            position -= before + 1;
            node = Node(node).Right;
        }
    }
    return -1;
}

void TPositionTree::Clear() {
    FNodes.clear();
    FFree.clear();
    FRoot = -1;
}

void TPositionTree::Reset(int count) {
    Clear();
    FNodes.resize(static_cast<size_t>(count));
    // The Cartesian tree of the priorities in list order: the right spine on a stack.
    std::vector<int> spine;
    for (int id = 0; id < count; ++id) {
        Node(id).Priority = NextPriority();
        int last = -1;
        // Priorities 5, 3, 8: id 1 becomes the right child of id 0, then id 2 pops both and takes
        // id 0, the last popped, as its left child. Each id is popped at most once, which keeps
        // this linear.
        while (!spine.empty() && Node(spine.back()).Priority < Node(id).Priority) {
            last = spine.back();
            spine.pop_back();
        }
        Node(id).Left = last;
        if (!spine.empty()) Node(spine.back()).Right = id;
        spine.push_back(id);
    }
    FRoot = spine.empty() ? -1 : spine.front();
    // Sizes and parent links children first: a node precedes its children in the reverse of this order.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    if (FRoot >= 0) order.push_back(FRoot);
    for (size_t i = 0; i < order.size(); ++i) {
        const TNode& n = Node(order[i]);
        if (n.Left >= 0) order.push_back(n.Left);
        if (n.Right >= 0) order.push_back(n.Right);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) Pull(*it);
    if (FRoot >= 0) Node(FRoot).Parent = -1;
}

} // namespace zf
