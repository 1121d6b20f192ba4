/*
 * Keeps a tree of text nodes and draws it as a scrolling list of rows. Nodes own their children,
 * the node collection owns the roots and does the adding and deleting, and the view holds the
 * selection, the top row and the input handling. No row list is stored: ShownNodes rebuilds it
 * from the expanded flags, and the top row is an index into it, so code that changes what is shown
 * has to bring that index back into range. Deletion tells the view first, while the parent links
 * still lead from the selection up to the node.
 */
#include "platform/lcl/tree_view.h"

#include <algorithm>

#include "platform/lcl/comctrls_shared.h"
#include "platform/lcl/keys.h"

namespace zf {

namespace {
// An odd size puts the middle at 4.5, the centre of a pixel, where a one pixel wide Cairo line
// comes out sharp.
constexpr int ButtonSize = 9;
} // namespace

// ---------------------------------------------------------------------------------------------------------
// TTreeNode
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TTreeNode) {
    c.Property("Text", &TTreeNode::Text, &TTreeNode::SetText);
    c.Property("Expanded", &TTreeNode::Expanded, &TTreeNode::SetExpanded);
    c.Property("Selected", &TTreeNode::Selected, &TTreeNode::SetSelected);
    c.Property("Count", &TTreeNode::Count);
    c.Property("Level", &TTreeNode::Level);
    c.Property("Index", &TTreeNode::Index);
    c.Property("AbsoluteIndex", &TTreeNode::AbsoluteIndex);
    c.Property("HasChildren", &TTreeNode::HasChildren);
}

// Frees the whole subtree, since each child does the same in turn. The view hears nothing of it
// here: TTreeNodes::Delete deals with the selection before it frees a node.
void TTreeNode::BeforeDestruction() {
    for (TTreeNode* child : FChildren)
        child->Free();
    FChildren.clear();
    TPersistent::BeforeDestruction();
}

TTreeView* TTreeNode::TreeView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

void TTreeNode::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    if (TTreeView* view = TreeView()) view->Invalidate();
}

TTreeNode* TTreeNode::Item(int Index) const {
    CheckListIndex(Index, Count());
    return FChildren[static_cast<size_t>(Index)];
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

// A root has no parent and finds its siblings in the collection's root list, so FOwner must be
// set. The reference is to the live list, and Delete erases through it.
std::vector<TTreeNode*>& TTreeNode::Siblings() const {
    return FParent ? FParent->FChildren : FOwner->FRoots;
}

int TTreeNode::Index() const {
    const auto& s = Siblings();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Counts in the order of GetNext, collapsed nodes included: with roots A and B and two children
// under A, B has index 3.
int TTreeNode::AbsoluteIndex() const {
    int index = 0;
    for (const TTreeNode* n = FOwner->GetFirstNode(); n && n != this; n = n->GetNext())
        ++index;
    return index;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& s = Siblings();
    size_t i = static_cast<size_t>(Index()) + 1;
    return i < s.size() ? s[i] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    int i = Index();
    return i > 0 ? Siblings()[static_cast<size_t>(i - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

// The same walk as GetNext, except that the children of a collapsed node are skipped. The climb
// does not check whether the parents are open, so the result is the next row only when starting
// from a shown node.
TTreeNode* TTreeNode::GetNextVisible() const {
    if (FExpanded && !FChildren.empty()) return FChildren.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return FParent;
    while (prev->FExpanded && !prev->FChildren.empty())
        prev = prev->FChildren.back();
    return prev;
}

bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

void TTreeNode::SetExpanded(bool Value) {
    // A node without children has nothing to show: it stays collapsed, and nobody is asked.
    if (FExpanded == Value || (Value && FChildren.empty())) return;
    TTreeView* view = TreeView();
    bool allow = true;
    // Either handler can refuse by clearing allow, and is asked before anything has changed.
    if (view && Value && view->OnExpanding) view->OnExpanding(view, this, allow);
    if (view && !Value && view->OnCollapsing) view->OnCollapsing(view, this, allow);
    if (!allow) return;
    FExpanded = Value;
    if (!view) return;
    // A collapsed node takes the selection from a child it hides.
    if (!Value && view->FSelected && view->FSelected != this && !view->FSelected->IsVisible())
        for (TTreeNode* p = view->FSelected->FParent; p; p = p->FParent)
            if (p == this) {
                view->SetSelected(this);
                break;
            }
    // The old row number is looked up in the new list of shown nodes and clamped. With 8 rows in
    // view and a top row of 10, going from 20 shown nodes to 12 moves the top to 12 - 8 = 4.
    view->SetTopItem(view->TopItem());
    view->Invalidate();
    if (Value && view->OnExpanded) view->OnExpanded(view, this);
    if (!Value && view->OnCollapsed) view->OnCollapsed(view, this);
}

void TTreeNode::Expand(bool Recurse) {
    SetExpanded(true);
    // The list is copied after SetExpanded, so children added by an OnExpanding handler are
    // included, and nodes added by handlers further down do not disturb the loop.
    if (Recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(FChildren))
            child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    // The children close first, so a selection that gets hidden moves up level by level towards
    // this node.
    if (Recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(FChildren))
            child->Collapse(true);
    SetExpanded(false);
}

bool TTreeNode::Selected() const {
    TTreeView* view = TreeView();
    return view && view->Selected() == this;
}

void TTreeNode::SetSelected(bool Value) {
    TTreeView* view = TreeView();
    if (!view) return;
    if (Value)
        view->SetSelected(this);
    else if (view->Selected() == this)
        view->SetSelected(nullptr);
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren() {
    while (!FChildren.empty())
        FOwner->Delete(FChildren.back());
}

// ---------------------------------------------------------------------------------------------------------
// TTreeNodes
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TTreeNodes) {
    c.Property("Count", &TTreeNodes::Count);
}

void TTreeNodes::BeforeDestruction() {
    for (TTreeNode* root : FRoots)
        root->Free();
    FRoots.clear();
    TPersistent::BeforeDestruction();
}

int TTreeNodes::Count() const {
    int count = 0;
    for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int Index) const {
    // Walks from the first node in GetNext order, so the cost grows with Index. A negative index
    // starts at null and ends in the same error as one past the end.
    TTreeNode* n = Index >= 0 ? GetFirstNode() : nullptr;
    for (int i = 0; n && i < Index; ++i)
        n = n->GetNext();
    if (!n) ListIndexError(Index);
    return n;
}

void TTreeNodes::CheckOwn(const TTreeNode* Node) const {
    // Null passes, because callers use it for the root level or for no selection.
    if (Node && Node->FOwner != this) throw EInvalidOperation("The node belongs to another tree view");
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Parent, size_t At, const std::string& S) {
    auto* node = Create<TTreeNode>(this);
    node->FParent = Parent;
    node->FText = S;
    auto& list = Parent ? Parent->FChildren : FRoots;
    // Callers pass SIZE_MAX to append, as At is cut down to the list's size.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(At, list.size())), node);
    if (FOwner) FOwner->Invalidate();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) {
    // Sibling only picks the level: the new node goes last in that list, not next to Sibling, and
    // null means the root level.
    CheckOwn(Sibling);
    return AddNode(Sibling ? Sibling->FParent : nullptr, SIZE_MAX, S);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
    CheckOwn(Sibling);
    return AddNode(Sibling ? Sibling->FParent : nullptr, 0, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
    CheckOwn(Parent);
    return AddNode(Parent, SIZE_MAX, S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
    CheckOwn(Parent);
    return AddNode(Parent, 0, S);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
    CheckOwn(Sibling);
    if (!Sibling) return AddNode(nullptr, SIZE_MAX, S);
    return AddNode(Sibling->FParent, static_cast<size_t>(Sibling->Index()), S);
}

void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node) return;
    CheckOwn(Node);
    // Has to come before the unlinking and freeing, because NodeRemoving climbs from the selection
    // to see whether it lies in the subtree that goes. OnChange may run here, with the node still
    // in its list.
    if (FOwner) FOwner->NodeRemoving(Node);
    auto& list = Node->Siblings();
    list.erase(std::find(list.begin(), list.end(), Node));
    Node->Free();
    if (FOwner) {
        FOwner->ClampTopRow();
        FOwner->Invalidate();
    }
}

void TTreeNodes::Clear() {
    while (!FRoots.empty())
        Delete(FRoots.back());
}

// ---------------------------------------------------------------------------------------------------------
// TTreeView
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TTreeView) {
    c.Property("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons);
    c.Property("Indent", &TTreeView::Indent, &TTreeView::SetIndent);
}

TTreeView::TTreeView(TComponent* AOwner) : TCustomControl(AOwner), FItems(Create<TTreeNodes>(this)) {
    SetTabStop(true);
    SetBounds(0, 0, 200, 150);
}

void TTreeView::BeforeDestruction() {
    // Set directly, so OnChange does not fire during destruction and no pointer to a freed node is
    // left behind.
    FSelected = nullptr;
    FreeAndNil(FItems);
    TCustomControl::BeforeDestruction();
}

void TTreeView::SetSelected(TTreeNode* Value) {
    FItems->CheckOwn(Value);
    if (Value == FSelected) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, Value, allow);
    if (!allow) return;
    FSelected = Value;
    if (Value) {
        // A node chosen by the program is shown: its parents open.
        for (TTreeNode* p = Value->FParent; p; p = p->FParent)
            if (!p->FExpanded) p->FExpanded = true;
        // Must come after the parents are opened, as ScrollIntoView ignores a node that is not
        // among the shown ones. It does not repaint by itself; the Invalidate below covers the new
        // top row.
        ScrollIntoView(Value);
    }
    Invalidate();
    if (OnChange) OnChange(this, Value);
}

void TTreeView::SetShowButtons(bool Value) {
    if (FShowButtons == Value) return;
    FShowButtons = Value;
    Invalidate();
}

void TTreeView::SetIndent(int Value) {
    Value = std::max(Value, 1);
    if (FIndent == Value) return;
    FIndent = Value;
    Invalidate();
}

std::vector<TTreeNode*> TTreeView::ShownNodes() const {
    std::vector<TTreeNode*> shown;
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible())
        shown.push_back(n);
    return shown;
}

TTreeNode* TTreeView::TopItem() const {
    std::vector<TTreeNode*> shown = ShownNodes();
    return FTopRow < static_cast<int>(shown.size()) ? shown[static_cast<size_t>(FTopRow)] : nullptr;
}

void TTreeView::SetTopItem(TTreeNode* Value) {
    std::vector<TTreeNode*> shown = ShownNodes();
    int rows = std::max(ClientHeight() / RowHeight(), 1);
    auto it = std::find(shown.begin(), shown.end(), Value);
    int row = it == shown.end() ? 0 : static_cast<int>(it - shown.begin());
    // Stops at the last full page: 10 shown nodes with room for 4 allow a top row of at most 6. A
    // Value that is not shown counts as row 0.
    row = std::clamp(row, 0, std::max(static_cast<int>(shown.size()) - rows, 0));
    if (row == FTopRow) return;
    FTopRow = row;
    Invalidate();
}

void TTreeView::ScrollIntoView(TTreeNode* Node) {
    std::vector<TTreeNode*> shown = ShownNodes();
    auto it = std::find(shown.begin(), shown.end(), Node);
    if (it == shown.end()) return;
    int row = static_cast<int>(it - shown.begin()), rows = std::max(ClientHeight() / RowHeight(), 1);
    // Scrolls no further than needed: a row above the view becomes the top one, a row below it the
    // bottom one. Row 9 with room for 4 gives 9 - 4 + 1 = 6.
    if (row < FTopRow)
        FTopRow = row;
    else if (row >= FTopRow + rows)
        FTopRow = row - rows + 1;
}

void TTreeView::FullExpand() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
        n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
        n->Collapse(true);
}

void TTreeView::NodeRemoving(TTreeNode* Node) {
    // Climbing from the selection meets Node when it is the selected node or one of its ancestors,
    // the two cases in which the selection would be freed.
    for (TTreeNode* p = FSelected; p; p = p->FParent)
        if (p == Node) {
            FSelected = nullptr;
            if (OnChange) OnChange(this, nullptr);
            break;
        }
}

void TTreeView::ClampTopRow() {
    int rows = std::max(ClientHeight() / RowHeight(), 1);
    FTopRow = std::clamp(FTopRow, 0, std::max(static_cast<int>(ShownNodes().size()) - rows, 0));
}

lcl::TRect TTreeView::NodeRect(const TTreeNode* Node) const {
    std::vector<TTreeNode*> shown = ShownNodes();
    auto it = std::find(shown.begin(), shown.end(), Node);
    if (it == shown.end()) return {};
    int top = (static_cast<int>(it - shown.begin()) - FTopRow) * RowHeight();
    return {0, top, ClientWidth(), top + RowHeight()};
}

lcl::TRect TTreeView::ButtonRect(const TTreeNode* Node) const {
    if (!FShowButtons || !Node || !Node->HasChildren()) return {};
    lcl::TRect row = NodeRect(Node);
    if (row.IsEmpty()) return {};
    // With an indent of 20, level 2 gives 4 + 2 * 20 = 44. Paint places the text from the same
    // margin and indent, so the two have to change together.
    int left = 4 + Node->Level() * FIndent, top = row.Top + (RowHeight() - ButtonSize) / 2;
    return {left, top, left + ButtonSize, top + ButtonSize};
}

TTreeNode* TTreeView::GetNodeAt(int X, int Y) const {
    // A negative Y has to be refused before the division, which rounds toward zero and would put a
    // point just above the client in the top row.
    if (X < 0 || Y < 0 || X >= ClientWidth()) return nullptr;
    std::vector<TTreeNode*> shown = ShownNodes();
    size_t row = static_cast<size_t>(FTopRow + Y / RowHeight());
    return row < shown.size() ? shown[row] : nullptr;
}

void TTreeView::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight(), rh = RowHeight();
    paint::Fill(cr, 0, 0, w, h, 1.0);
    std::vector<TTreeNode*> shown = ShownNodes();
    // Draws each row in view whatever Rect says, and the last one may be cut off by the lower
    // edge.
    for (size_t row = static_cast<size_t>(FTopRow), y = 0; row < shown.size() && static_cast<int>(y) < h;
         ++row, y += static_cast<size_t>(rh)) {
        TTreeNode* node = shown[row];
        double textX = 4 + node->Level() * FIndent + (FShowButtons ? ButtonSize + 4 : 0);
        if (node == FSelected) {
            cairo_set_source_rgb(cr, 0.75, 0.85, 1.0);
            cairo_rectangle(cr, textX - 2, static_cast<double>(y), paint::TextWidth(cr, node->Text()) + 4, rh);
            cairo_fill(cr);
        }
        if (lcl::TRect b = ButtonRect(node); !b.IsEmpty()) {
            paint::Fill(cr, b.Left, b.Top, b.Width(), b.Height(), 1.0);
            paint::Frame(cr, b.Left, b.Top, b.Width(), b.Height(), 0.45);
            cairo_set_source_rgb(cr, 0, 0, 0);
            double cx = b.Left + b.Width() / 2.0, cy = b.Top + b.Height() / 2.0;
            cairo_move_to(cr, b.Left + 2, cy);
            cairo_line_to(cr, b.Right - 2, cy);
            if (!node->Expanded()) {
                cairo_move_to(cr, cx, b.Top + 2);
                cairo_line_to(cr, cx, b.Bottom - 2);
            }
            cairo_stroke(cr);
        }
        paint::Text(cr, node->Text(), textX, static_cast<double>(y) + rh / 2.0);
    }
    paint::Frame(cr, 0, 0, w, h, 0.55);
    TCustomControl::Paint(cr, Rect);
}

void TTreeView::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!Enabled()) return;
    if (CanFocus()) SetFocus();
    if (Button != lcl::mbLeft) return;
    TTreeNode* node = GetNodeAt(X, Y);
    if (!node) return;
    lcl::TRect b = ButtonRect(node);
    // The button's row around it takes the click too: a little slack for a small target.
    if (!b.IsEmpty() && X >= b.Left - 2 && X < b.Right + 2) {
        // Only X was compared, since GetNodeAt has already settled the row. Returning here keeps a
        // click on the button from selecting the node.
        node->SetExpanded(!node->Expanded());
        return;
    }
    if (Shift.Contains(lcl::ssDouble)) {
        if (node->HasChildren()) node->SetExpanded(!node->Expanded());
        if (OnDblClick) OnDblClick(this);
        return;
    }
    SetSelected(node);
    if (OnClick) OnClick(this);
}

void TTreeView::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    TTreeNode* node = FSelected;
    if (!node) {
        // With nothing selected, only Down and Home act, and both pick the first node; other keys
        // pass on with Key unchanged.
        if (Key != VK_DOWN && Key != VK_HOME) return;
        if (TTreeNode* first = FItems->GetFirstNode()) SetSelected(first);
        Key = 0;
        return;
    }
    switch (Key) {
    case VK_UP:
        if (TTreeNode* prev = node->GetPrevVisible()) SetSelected(prev);
        break;
    case VK_DOWN:
        if (TTreeNode* next = node->GetNextVisible()) SetSelected(next);
        break;
    case VK_RIGHT:
        // Right opens a closed node first and steps to its first child on the next press. Left
        // mirrors this: it closes an open node, then goes to the parent.
        if (!node->HasChildren()) break;
        if (!node->Expanded())
            node->SetExpanded(true);
        else
            SetSelected(node->GetFirstChild());
        break;
    case VK_LEFT:
        if (node->Expanded() && node->HasChildren())
            node->SetExpanded(false);
        else if (node->Parent())
            SetSelected(node->Parent());
        break;
    case VK_ADD: node->SetExpanded(true); break;
    case VK_SUBTRACT: node->SetExpanded(false); break;
    default: return;
    }
    // Zero marks the key as used, even when there was nowhere to move; keys without a case have
    // returned before this.
    Key = 0;
}

bool TTreeView::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    std::vector<TTreeNode*> shown = ShownNodes();
    // A delta of 120 moves three rows: from top row 5, a delta of -120 gives 5 + 3 = 8. The clamp
    // keeps the index inside the list, and SetTopItem then limits it to the last full page.
    int row = std::clamp(FTopRow - WheelDelta / 120 * 3, 0, std::max(static_cast<int>(shown.size()) - 1, 0));
    SetTopItem(shown.empty() ? nullptr : shown[static_cast<size_t>(row)]);
    return true;
}

} // namespace zf
