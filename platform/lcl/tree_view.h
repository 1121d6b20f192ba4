#pragma once
// TTreeView: nodes in a tree (Items), each a text with child nodes, shown one row per node whose parents
// are all expanded, indented by level, with a button (+ or -) before each node that has children. A click
// on the button, a double click on the node, or Right / Left (also + / -) expands and collapses it; a click
// on a node or Up / Down select. Expanding and collapsing, and a change of the selection, are asked first
// (OnExpanding, OnCollapsing, OnChanging may refuse) and told after (OnExpanded, OnCollapsed, OnChange).

#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/persistent.h"

namespace zf {

class TTreeNodes;
class TTreeView;

class TTreeNode : public TPersistent {
    ZF_CLASS(TTreeNode, TPersistent)
public:
    explicit TTreeNode(TTreeNodes* Owner = nullptr) : FOwner(Owner) {}
    void BeforeDestruction() override;

    TTreeNodes* Owner() const { return FOwner; }
    TTreeView* TreeView() const;
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    TTreeNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    // EListError for an index out of range.
    TTreeNode* Item(int Index) const;
    bool HasChildren() const { return !FChildren.empty(); }
    // 0 for a root node.
    int Level() const;
    // Among its siblings.
    int Index() const;
    // In the whole tree, counting every node before it (expanded or not).
    int AbsoluteIndex() const;
    int64_t Data() const { return FData; }
    void SetData(int64_t Value) { FData = Value; }

    bool Expanded() const { return FExpanded; }
    // Asks OnExpanding / OnCollapsing; a refused change leaves Expanded as it was. A node without children
    // is never expanded.
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool Value);
    // Every parent expanded.
    bool IsVisible() const;

    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in tree order (children first), expanded or not; nullptr after the last.
    TTreeNode* GetNext() const;
    // The next and previous node shown (every parent expanded).
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;

    // Frees the node with its children (Delete), or only the children.
    void Delete();
    void DeleteChildren();

private:
    friend class TTreeNodes;
    friend class TTreeView;
    std::vector<TTreeNode*>& Siblings() const;
    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    std::vector<TTreeNode*> FChildren;
    std::string FText;
    bool FExpanded = false;
    int64_t FData = 0;
};

// The nodes of a tree view, which owns them.
class TTreeNodes : public TPersistent {
    ZF_CLASS(TTreeNodes, TPersistent)
public:
    explicit TTreeNodes(TTreeView* Owner = nullptr) : FOwner(Owner) {}
    void BeforeDestruction() override;

    TTreeView* Owner() const { return FOwner; }
    // Every node of the tree.
    int Count() const;
    // The node with this AbsoluteIndex; EListError out of range.
    TTreeNode* Item(int Index) const;
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }

    // A new last (Add) or first (AddFirst) sibling of Sibling (a root when Sibling is nullptr), a new last
    // (AddChild) or first (AddChildFirst) child of Parent (a root when nullptr), and a new node just before
    // Sibling (Insert; the last root when nullptr).
    TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
    TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
    void Delete(TTreeNode* Node);
    void Clear();

private:
    friend class TTreeNode;
    friend class TTreeView;
    TTreeNode* AddNode(TTreeNode* Parent, size_t At, const std::string& S);
    // Node must be of this tree: EInvalidOperation otherwise.
    void CheckOwn(const TTreeNode* Node) const;
    TTreeView* FOwner;
    std::vector<TTreeNode*> FRoots;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TCustomControl {
    ZF_CLASS(TTreeView, TCustomControl)
public:
    explicit TTreeView(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;

    TTreeNodes* Items() const { return FItems; }
    // Setting a node of this tree (or nullptr) asks OnChanging, then selects it and fires OnChange.
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    // The first row shown.
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* Value);

    void FullExpand();
    void FullCollapse();
    // The node whose row holds the client point, nullptr where there is none.
    TTreeNode* GetNodeAt(int X, int Y) const;
    // The row of a shown node; empty when its parents are collapsed.
    lcl::TRect NodeRect(const TTreeNode* Node) const;
    // The expand button of a node with children, in client pixels; empty when none is shown.
    lcl::TRect ButtonRect(const TTreeNode* Node) const;
    int RowHeight() const { return 18; }

    TTVChangingEvent OnChanging;
    // Also fired with nullptr when the selected node (or one of its parents) is deleted.
    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;
    bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    // The nodes shown, top to bottom.
    std::vector<TTreeNode*> ShownNodes() const;
    // A node and its children go: the selection and the top row leave them.
    void NodeRemoving(TTreeNode* Node);
    void ScrollIntoView(TTreeNode* Node);
    // Keeps the top row where the rows below it fill the view.
    void ClampTopRow();
    TTreeNodes* FItems;
    TTreeNode* FSelected = nullptr;
    bool FShowButtons = true;
    int FIndent = 16;
    int FTopRow = 0;
};

} // namespace zf
