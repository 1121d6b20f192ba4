/*
 * Keeps a tree of nested items and turns it into one vertical run of rows inside a scroll box.
 * Adding, removing, moving or expanding items ends in a realign, where GetContentBounds sorts,
 * numbers the reachable items in FReachable and places them recursively; UpdateSelection then
 * draws marks from those numbers. Selection lives twice, as a flag in the item and as the list
 * FSelection in the tree, and the code must keep both in step. Mouse and keyboard handling sits in
 * the tree, which finds the item by point or by global index and passes it to SetSelected. Style
 * parts such as the button, check box and selection mark exist only between ApplyStyle and
 * FreeStyle, so code outside tests their pointers.
 */
#include "vector/controls/tree_view.h"

#include <algorithm>

#include "rtl/string_utils.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/list_box.h"
#include "vector/controls/panels.h"
#include "vector/controls/published.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/animations.h"
#include "vector/scene/background.h"

namespace zf {

ZF_PUBLISHED(TvxTreeViewItem) {
    using C = TvxTreeViewItem;
    c.Property("IsExpanded", &C::IsExpanded, &C::SetIsExpanded).Default(false);
    c.Property("IsChecked", &C::IsChecked, &C::SetIsChecked).Default(false);
    c.Property("IsSelected", &C::IsSelected, &C::SetIsSelected).Default(false);
    // Published through the stored flag, because CanSelect() also mixes in Enabled() and runs the
    // OnCanSelect handler.
    c.Property("CanSelect", &C::StoredCanSelect, &C::SetCanSelect).Default(true);
    c.Property("ShowExpandButton", &C::ShowExpandButton, &C::SetShowExpandButton).Default(true);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("Resource", &C::Resource, &C::SetResource);
    c.Property("OnCanCollapse", &C::OnCanCollapse, &C::SetOnCanCollapse);
    c.Property("OnCanExpand", &C::OnCanExpand, &C::SetOnCanExpand);
    c.Property("OnCanSelect", &C::OnCanSelect, &C::SetOnCanSelect);
    c.Property("OnExpandedChanged", &C::OnExpandedChanged, &C::SetOnExpandedChanged);
}
ZF_PUBLISHED(TvxTreeView) {
    using C = TvxTreeView;
    c.Property("AllowDrag", &C::AllowDrag, &C::SetAllowDrag).Default(false);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0.0f);
    c.Property("AutoItemWidth", &C::AutoItemWidth, &C::SetAutoItemWidth).Default(true);
    c.Property("HideSelectionUnfocused", &C::HideSelectionUnfocused, &C::SetHideSelectionUnfocused).Default(true);
    c.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
    c.Property("ShowCheckboxes", &C::ShowCheckboxes, &C::SetShowCheckboxes).Default(false);
    c.Property("Sorted", &C::Sorted, &C::SetSorted).Default(false);
    c.Property("Resource", &C::Resource, &C::SetResource);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnChangeCheck", &C::OnChangeCheck, &C::SetOnChangeCheck);
    c.Property("OnCompare", &C::OnCompare, &C::SetOnCompare);
    c.Property("OnDragChange", &C::OnDragChange, &C::SetOnDragChange);
}

namespace {
// Shift to the right per depth. PlaceItem adds it to X for children and takes it off the automatic
// width once per level, so the right edges stay aligned.
constexpr float IndentStep = 19;

// Visits direct item children only and skips style parts and other objects. The count is read anew
// on each round, so a callback that removes children would make the loop pass over some.
void ForEachItemChild(TvxObject* Parent, const std::function<void(TvxTreeViewItem*)>& Do) {
    for (int i = 0; i < Parent->ChildrenCount(); ++i)
        if (auto* item = dynamic_cast<TvxTreeViewItem*>(Parent->Children(i))) Do(item);
}

// Descends into collapsed items too, so they are right when expanded later. Items without an
// applied style have no check box yet and take the setting in their own ApplyStyle.
void ShowCheckBoxesBelow(TvxObject* Parent, bool Show) {
    ForEachItemChild(Parent, [Show](TvxTreeViewItem* item) {
        if (item->CheckBox()) item->CheckBox()->SetVisible(Show);
        ShowCheckBoxesBelow(item, Show);
    });
}

// Hides every level below a collapsed item but leaves the bounds alone; PlaceItem shows the
// children again once their parent is expanded.
void HideSubtree(TvxTreeViewItem* Item) {
    ForEachItemChild(Item, [](TvxTreeViewItem* child) {
        child->SetVisible(false);
        child->SetOpacity(0);
        HideSubtree(child);
    });
}

bool PointIn(TvxVisualObject* o, const TvxPoint& Absolute) { return o->AbsolutePointInObject(Absolute.X, Absolute.Y); }

// The item at the scene point among the visible item children of Parent and their expanded children.
TvxTreeViewItem* ItemAt(TvxObject* Parent, const TvxPoint& Absolute) {
    for (int i = 0; i < Parent->ChildrenCount(); ++i) {
        auto* item = dynamic_cast<TvxTreeViewItem*>(Parent->Children(i));
        if (!item || !item->Visible()) continue;
        // Children are placed below their parent's own rectangle, so a miss here says nothing
        // about them and the search must still go down.
        if (PointIn(item, Absolute)) return item;
        if (item->IsExpanded() && item->Count() > 0)
            if (TvxTreeViewItem* found = ItemAt(item, Absolute)) return found;
    }
    return nullptr;
}
} // namespace

// --- TvxTreeViewItem --------------------------------------------------------------------------------------

TvxTreeViewItem::TvxTreeViewItem(TComponent* AOwner) : TvxTextControl(AOwner) {
    // The real place comes from PlaceItem at the next layout; until then the item lies far out.
    FPosition->SetPoint({5000, 5000});
    SetAutoTranslate(true);
    FTextAlign = vxTextAlignNear;
    SetHeight(19);
    // The tree receives the mouse and the keys itself and looks up the item with ItemByPoint, so
    // items take neither hits nor focus.
    SetHitTest(false);
    SetCanFocused(false);
}

int TvxTreeViewItem::Count() {
    int n = 0;
    ForEachItemChild(this, [&n](TvxTreeViewItem*) { ++n; });
    return n;
}

// Index counts item children only, so it can differ from the position in Children() when style
// parts are present. An index out of range gives nullptr.
TvxTreeViewItem* TvxTreeViewItem::ItemByIndex(int Index) {
    TvxTreeViewItem* found = nullptr;
    int n = 0;
    ForEachItemChild(this, [&](TvxTreeViewItem* item) {
        if (n++ == Index) found = item;
    });
    return found;
}

// The point is in this item's coordinates. Only descendants are searched, so the item never
// returns itself.
TvxTreeViewItem* TvxTreeViewItem::ItemByPoint(float X, float Y) { return ItemAt(this, LocalToAbsolute({X, Y})); }

// Carries the last item seen along the walk and hands it out on reaching Item. The first child, or
// an item that is not a child here, gives nullptr.
TvxTreeViewItem* TvxTreeViewItem::PrevSiblingFor(TvxTreeViewItem* Item) {
    TvxTreeViewItem* previous = nullptr;
    TvxTreeViewItem* answer = nullptr;
    bool found = false;
    ForEachItemChild(this, [&](TvxTreeViewItem* child) {
        if (found) return;
        if (child == Item) {
            answer = previous;
            found = true;
        }
        previous = child;
    });
    return answer;
}

// The match is tested after the answer, so the item following Item is taken and not Item itself.
// The last child gives nullptr.
TvxTreeViewItem* TvxTreeViewItem::NextSiblingFor(TvxTreeViewItem* Item) {
    TvxTreeViewItem* answer = nullptr;
    bool seen = false, done = false;
    ForEachItemChild(this, [&](TvxTreeViewItem* child) {
        if (done) return;
        if (seen) {
            answer = child;
            done = true;
        }
        if (child == Item) seen = true;
    });
    return answer;
}

TvxTreeViewItem* TvxTreeViewItem::ParentItem() const { return dynamic_cast<TvxTreeViewItem*>(Parent()); }
// Siblings are found through the parent item; an item that lies directly in the content has none
// and gets nullptr.
TvxTreeViewItem* TvxTreeViewItem::PrevSibling() { return ParentItem() ? ParentItem()->PrevSiblingFor(this) : nullptr; }
TvxTreeViewItem* TvxTreeViewItem::NextSibling() { return ParentItem() ? ParentItem()->NextSiblingFor(this) : nullptr; }

// Gives nullptr for an item that is not in a tree; the setters below then change only the item's
// own state.
TvxTreeView* TvxTreeViewItem::TreeView() const {
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* tree = dynamic_cast<TvxTreeView*>(p)) return tree;
    return nullptr;
}

// Counts the parents up to the content or the tree: an item directly in the content has level 0,
// its child level 1.
int TvxTreeViewItem::Level() const {
    int level = 0;
    for (TvxObject* p = Parent(); p && !dynamic_cast<TvxTreeView*>(p) && !dynamic_cast<TvxContent*>(p);
         p = p->Parent())
        ++level;
    return level;
}

// An item contains itself, and nullptr is contained in nothing. Drag and drop relies on the first
// rule to refuse dropping an item on itself.
bool TvxTreeViewItem::Contains(TvxTreeViewItem* Item) const {
    for (TvxObject* p = Item; p; p = p->Parent())
        if (p == this) return true;
    return false;
}

// The handler receives the answer by reference and has the last word, so it can also allow a
// disabled item.
bool TvxTreeViewItem::CanSelect() {
    bool answer = Enabled() && FCanSelect;
    DoCanSelect(answer);
    return answer;
}

void TvxTreeViewItem::DoCanSelect(bool& ACanSelect) {
    if (FOnCanSelect) FOnCanSelect(this, ACanSelect);
}

bool TvxTreeViewItem::DoCanExpand() {
    bool answer = true;
    if (FOnCanExpand) FOnCanExpand(this, answer);
    return answer;
}

bool TvxTreeViewItem::DoCanCollapse() {
    bool answer = true;
    if (FOnCanCollapse) FOnCanCollapse(this, answer);
    return answer;
}

void TvxTreeViewItem::DoExpandedChanged() {
    if (FOnExpandedChanged) FOnExpandedChanged(this);
}

// An item without item children shows no button, whatever the property says. This therefore runs
// again whenever children come or go.
void TvxTreeViewItem::UpdateButtonVisibility() {
    if (FButton) FButton->SetVisible(FShowExpandButton && Count() > 0);
}

void TvxTreeViewItem::SetShowExpandButton(bool Value) {
    if (FShowExpandButton == Value) return;
    FShowExpandButton = Value;
    UpdateButtonVisibility();
}

void TvxTreeViewItem::SetIsExpanded(bool Value) {
    if (FIsExpanded == Value) return;
    // While loading, the value is taken without asking the handlers, and the change event and
    // animation below are left out too.
    if (!IsLoading() && !(Value ? DoCanExpand() : DoCanCollapse())) return;
    FIsExpanded = Value;
    if (!IsLoading()) {
        DoExpandedChanged();
        UpdateButtonVisibility();
        if (FButton && FButton->Visible()) {
            // The animations to be triggered come with the button's style, so a pending style is
            // built first.
            if (FButton->StylePending()) FButton->ApplyResource();
            FButton->StartTriggerAnimation(this, "IsExpanded");
        }
    }
    // Expanding changes which items are reachable and where the later rows lie, so the whole tree
    // is laid out and not just this item.
    if (TvxTreeView* tree = TreeView()) tree->Realign();
}

void TvxTreeViewItem::SetIsSelected(bool Value) {
    if (FIsSelected == Value) return;
    // The flag must be set before the tree is told, since UpdateSelection reads it from each
    // reachable item. The test above also ends nested calls with the same value.
    FIsSelected = Value;
    if (TvxTreeView* tree = TreeView()) {
        // The list holds the selected items only, so Selected and CountSelected count what shows selected.
        if (Value && !tree->IsListed(this)) tree->FSelection.push_back(this);
        else if (!Value) tree->Unlist(this);
        tree->UpdateSelection();
        tree->ItemSelectionChanged(this);
    }
}

void TvxTreeViewItem::SetIsChecked(bool Value) {
    if (FIsChecked == Value) return;
    FIsChecked = Value;
    // Without an applied style only the flag changes; ApplyStyle copies it to the box later.
    if (FCheckBox) FCheckBox->SetIsChecked(Value);
}

void TvxTreeViewItem::SetIndex(int NewIndex) {
    TvxTextControl::SetIndex(NewIndex);
    if (TvxTreeView* tree = TreeView()) {
        // A new position among the siblings shifts the global indexes of the items after it, so
        // they are renumbered before the layout.
        tree->UpdateGlobalIndexes();
        tree->Realign();
    }
}

void TvxTreeViewItem::AddObject(TvxObject* AObject) {
    TvxTextControl::AddObject(AObject);
    if (!dynamic_cast<TvxTreeViewItem*>(AObject)) return;
    UpdateButtonVisibility();
    // During an update on this item the tree is not told, so a batch of additions does not
    // renumber and realign once per child.
    if (TvxTreeView* tree = TreeView(); tree && !IsUpdating()) tree->ItemsChanged();
}

void TvxTreeViewItem::RemoveObject(TvxObject* AObject) {
    auto* item = dynamic_cast<TvxTreeViewItem*>(AObject);
    TvxTreeView* tree = item ? TreeView() : nullptr;
    // Must run before the base class detaches the item: deselecting it reaches the tree through
    // the parents, which are gone afterwards. The tree pointer is kept for the same call chain.
    if (tree) tree->ItemLeaving(item);
    TvxTextControl::RemoveObject(AObject);
    if (!item) return;
    UpdateButtonVisibility();
    if (tree && !IsUpdating()) tree->ItemsChanged();
}

void TvxTreeViewItem::DesignClick() {
    TvxTextControl::DesignClick();
    SetIsExpanded(!FIsExpanded);
}

void TvxTreeViewItem::BeginDrag() { BeginAutoDrag(); }
void TvxTreeViewItem::StopDrag() { DragEnd(); }

void TvxTreeViewItem::DragEnd() {
    TvxTextControl::DragEnd();
    DragLeave();
    // Clears the highlighted target also when the drag ends without a drop.
    if (TvxTreeView* tree = TreeView()) tree->SetDropTarget(nullptr);
}

bool TvxTreeViewItem::EnterChildren(TvxVisualObject* AObject) {
    TvxTextControl::EnterChildren(AObject);
    // Entering a control inside the item selects the item, so the selection follows the focus.
    if (TvxTreeView* tree = TreeView()) tree->SetSelected(this);
    return true;
}

void TvxTreeViewItem::Paint() {
    TvxTextControl::Paint();
    if (SceneDesignTime() && !Locked() && !FInPaintTo) vxPaintItemDesignOutline(this);
}

void TvxTreeViewItem::Realign() {
    TvxTreeView* tree = TreeView();
    // Within an update of the tree the item's own layout is skipped as well.
    if (tree && tree->IsUpdating()) return;
    TvxTextControl::Realign();
}

void TvxTreeViewItem::ButtonStyleApplied() {
    if (!FButton) return;
    std::vector<TvxObject*> all;
    // Collects the animations at any depth of the button. New style objects bring new animations,
    // so this has to run after each build of the button's style.
    FButton->AddObjectsToList(all);
    for (TvxObject* o : all)
        if (auto* ani = dynamic_cast<TvxAnimation*>(o)) ani->SetDelay(0.0001);
}

void TvxTreeViewItem::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    FButton = dynamic_cast<TvxCustomButton*>(FindResource("button"));
    if (FButton) {
        FButton->SetOnClick([this](TObject*) { SetIsExpanded(!FIsExpanded); });
        FButton->SetOnApplyResource([this](TObject*) { ButtonStyleApplied(); });
        // A button whose style is already in place was built before the handler was connected, so
        // the work is done here directly.
        if (!FButton->StylePending()) ButtonStyleApplied();
        UpdateButtonVisibility();
        if (FButton->Visible()) {
            if (FButton->StylePending()) FButton->ApplyResource();
            // Brings the fresh button to the item's current state, since the style knows nothing
            // of an earlier expansion.
            FButton->StartTriggerAnimation(this, "IsExpanded");
        }
    }
    FCheckBox = dynamic_cast<TvxCheckBox*>(FindResource("check"));
    if (FCheckBox) {
        // The state is copied before OnChange is connected below, so filling a new box does not
        // select the item or raise OnChangeCheck.
        FCheckBox->SetIsChecked(FIsChecked);
        TvxTreeView* tree = TreeView();
        FCheckBox->SetVisible(tree && tree->ShowCheckboxes());
        FCheckBox->SetOnChange([this](TObject*) {
            // The box already holds the new value, so the flag is written directly and not through
            // SetIsChecked. Focus and selection move first; the tree's OnChangeCheck handler then
            // finds this item selected.
            FIsChecked = FCheckBox->IsChecked();
            if (TvxTreeView* t = TreeView()) {
                t->SetFocus();
                t->SetSelected(this);
                if (t->OnChangeCheck()) t->OnChangeCheck()(this);
            }
        });
    }
}

void TvxTreeViewItem::FreeStyle() {
    // The parts belong to the style, so the pointers are dropped before the base class releases
    // it.
    FButton = nullptr;
    FCheckBox = nullptr;
    TvxTextControl::FreeStyle();
}

// --- TvxTreeView ------------------------------------------------------------------------------------------

TvxTreeView::TvxTreeView(TComponent* AOwner) : TvxScrollBox(AOwner) {
    FReachable.reserve(100);
    SetCanFocused(true);
    SetAutoCapture(true);
    SetWidth(100);
    SetHeight(100);
}

void TvxTreeView::BeforeDestruction() {
    // The lists and pointers are emptied before the base class tears down, so nothing called from
    // there meets items that are going away. SetDropTarget also withdraws the free notification.
    FSelection.clear();
    FReachable.clear();
    FSelectionClones.clear();
    FSelectionPart = nullptr;
    FLastSelected = FFirstSelected = nullptr;
    SetDropTarget(nullptr);
    TvxScrollBox::BeforeDestruction();
}

void TvxTreeView::AddObject(TvxObject* AObject) {
    // Items and selection items belong in the scrolled content; other objects, and everything
    // added before the content exists, go to the scroll box itself.
    if (FContent && (dynamic_cast<TvxTreeViewItem*>(AObject) || dynamic_cast<TvxSelectionItem*>(AObject)))
        FContent->AddObject(AObject);
    else TvxScrollBox::AddObject(AObject);
}

// Counts all children of the content, not only items, so ItemByIndex can give nullptr for an index
// within range.
int TvxTreeView::Count() { return FContent ? FContent->ChildrenCount() : 0; }

TvxTreeViewItem* TvxTreeView::ItemByIndex(int Index) {
    if (Index < 0 || Index >= Count()) return nullptr;
    return dynamic_cast<TvxTreeViewItem*>(FContent->Children(Index));
}

// Looks up the flat list of UpdateGlobalIndexes. Items below a collapsed parent are not in it, and
// an index out of range gives nullptr.
TvxTreeViewItem* TvxTreeView::ItemByGlobalIndex(int Index) {
    return Index >= 0 && Index < GlobalCount() ? FReachable[static_cast<size_t>(Index)] : nullptr;
}

TvxTreeViewItem* TvxTreeView::ItemByPoint(float X, float Y) {
    if (!FContent) return nullptr;
    const TvxPoint p = LocalToAbsolute({X, Y});
    const TvxRect mine = UpdateRect();
    for (int i = 0; i < FContent->ChildrenCount(); ++i) {
        auto* item = dynamic_cast<TvxTreeViewItem*>(FContent->Children(i));
        TvxRect common;
        // Top-level items whose update rectangle misses the tree's own are passed over together
        // with their children.
        if (!item || !item->Visible() || !vxIntersectRect(common, item->UpdateRect(), mine)) continue;
        if (PointIn(item, p)) return item;
        if (item->IsExpanded() && item->Count() > 0)
            if (TvxTreeViewItem* found = ItemAt(item, p)) return found;
    }
    return nullptr;
}

// Numbers the items in display order, parents before children. With A expanded over A1 and A2 and
// followed by B, the indexes are 0, 1, 2, 3; with A collapsed, B becomes 1 while A1 and A2 keep
// their former numbers and are no longer listed.
void TvxTreeView::UpdateGlobalIndexes() {
    FReachable.clear();
    std::function<void(TvxTreeViewItem*)> visit = [&](TvxTreeViewItem* item) {
        item->SetGlobalIndex(static_cast<int>(FReachable.size()));
        FReachable.push_back(item);
        if (item->IsExpanded()) ForEachItemChild(item, visit);
    };
    if (FContent) ForEachItemChild(FContent, visit);
}

void TvxTreeView::ItemsChanged() {
    // Within an update nothing is done per item; Clear, for example, rebuilds the indexes itself
    // at its end.
    if (IsUpdating() || IsDestroying()) return;
    UpdateGlobalIndexes();
    Realign();
}

bool TvxTreeView::IsListed(TvxTreeViewItem* Item) const {
    return std::find(FSelection.begin(), FSelection.end(), Item) != FSelection.end();
}

void TvxTreeView::Unlist(TvxTreeViewItem* Item) {
    FSelection.erase(std::remove(FSelection.begin(), FSelection.end(), Item), FSelection.end());
}

void TvxTreeView::ItemLeaving(TvxTreeViewItem* Item) {
    if (IsDestroying()) return;
    // When called from RemoveObject the item is still attached, so this also takes it off the list
    // and redraws the marks. From ContentRemoveObject it no longer finds the tree and only lowers
    // the flag.
    Item->SetIsSelected(false);
    // The whole subtree leaves: nothing here may keep pointing into it.
    std::vector<TvxObject*> all;
    Item->AddObjectsToList(all);
    for (TvxObject* o : all) {
        auto* leaving = dynamic_cast<TvxTreeViewItem*>(o);
        if (!leaving) continue;
        Unlist(leaving);
        // Erasing closes the gap without renumbering, so the positions of later items and their
        // GlobalIndex differ until the next UpdateGlobalIndexes.
        FReachable.erase(std::remove(FReachable.begin(), FReachable.end(), leaving), FReachable.end());
        if (FLastSelected == leaving) FLastSelected = nullptr;
        if (FFirstSelected == leaving) FFirstSelected = nullptr;
        if (FDropTargetItem == leaving) SetDropTarget(nullptr);
    }
}

void TvxTreeView::ContentAddObject(TvxObject* AObject) {
    TvxScrollBox::ContentAddObject(AObject);
    if (dynamic_cast<TvxTreeViewItem*>(AObject)) ItemsChanged();
}

void TvxTreeView::ContentRemoveObject(TvxObject* AObject) {
    TvxScrollBox::ContentRemoveObject(AObject);
    if (auto* item = dynamic_cast<TvxTreeViewItem*>(AObject)) {
        // The item has left the content already; its own setter no longer reaches this tree.
        ItemLeaving(item);
        if (item->IsSelected()) item->FIsSelected = false;
        ItemsChanged();
    }
}

// Orders only the direct children of the content; deeper levels keep their order. The children
// really change places, so global indexes must be rebuilt afterwards.
void TvxTreeView::SortItems() {
    if (!FSorted || !FContent) return;
    FContent->SortChildren([this](TvxObject* a, TvxObject* b) {
        auto* i1 = dynamic_cast<TvxTreeViewItem*>(a);
        auto* i2 = dynamic_cast<TvxTreeViewItem*>(b);
        // Objects that are not items compare as equal to everything.
        if (!i1 || !i2) return 0;
        return FOnCompare ? FOnCompare(i1, i2) : AnsiCompareText(i1->Text(), i2->Text());
    });
}

// Places one item and its expanded subtree. X and Y are a running pen in content coordinates, and
// Right collects the farthest right edge. On return X is as before, while Y stands below the whole
// subtree, ready for the next sibling.
void TvxTreeView::PlaceItem(TvxTreeViewItem* Item, const TvxRect& V, float& X, float& Y, float& Right) {
    auto* parent = dynamic_cast<TvxVisualObject*>(Item->Parent());
    if (!parent) return;
    // Items are nested in their parent item, so the pen position is converted from the content to
    // the parent's coordinates.
    const TvxPoint p = parent->AbsoluteToLocal(FContent->LocalToAbsolute({X, Y}));
    TvxBounds* pad = Item->Padding();
    // A width of 0 means filling the view. In a view 200 wide without padding, a level 2 item
    // starts at X 38 and gets 200 - 38 = 162, so it ends at 200 like the others.
    const float w = FItemWidth != 0 ? FItemWidth
                                    : (V.Right - V.Left) - pad->Left() - pad->Right() - IndentStep * Item->Level();
    const float h = FItemHeight != 0 ? FItemHeight : Item->Height();
    Item->SetBounds(p.X + pad->Left(), p.Y + pad->Top(), w, h);
    Item->UpdateButtonVisibility();
    // Uses the height the item really has after SetBounds. A height of 19 with padding 2 above and
    // 2 below moves the pen by 23.
    Y += Item->Height() + pad->Top() + pad->Bottom();
    Right = std::max(Right, FContent->AbsoluteToLocal(Item->LocalToAbsolute({Item->Width(), 0})).X);
    if (Item->Count() == 0) return;
    if (!Item->IsExpanded()) {
        // A collapsed subtree takes no space: the pen does not move, and the children must be
        // hidden or they would stay at their former places.
        HideSubtree(Item);
        return;
    }
    X += IndentStep;
    ForEachItemChild(Item, [&](TvxTreeViewItem* child) {
        child->SetVisible(true);
        child->SetOpacity(1);
        PlaceItem(child, V, X, Y, Right);
        // With a fixed width the parent grows to cover its children. The child's X is relative to
        // the parent, so a child at 19 with width 100 widens a parent of 100 to 119. Grandchildren
        // have widened the child already, so the growth passes upwards.
        if (FItemWidth != 0)
            Item->SetWidth(std::max(Item->Width(), child->Position()->X() + child->Width()));
    });
    X -= IndentStep;
}

TvxRect TvxTreeView::GetContentBounds() {
    UpdateGlobalIndexes();
    FCountExpanded = 0;
    TvxRect result = LocalRect();
    // The indexes are fresh even on this early way out, but nothing is placed while updating or
    // without a style.
    if (IsUpdating() || !FStyleContent) return result;
    const TvxRect v = FStyleContent->LocalRect();
    if (!FAutoItemWidth) {
        float bar = 0;
        // Without a vertical bar part, 16 is reserved in its place. A view 200 wide with that bar
        // and padding of 2 on both sides gives items 180 wide.
        if (ShowScrollBars()) bar = FVScrollBar ? FVScrollBar->Width() : 16;
        FItemWidth = (v.Right - v.Left) - bar - Padding()->Left() - Padding()->Right();
    }
    // Starting from the view's right edge keeps the content at least as wide as the view.
    float x = 0, y = 0, right = v.Right;
    if (FContent) {
        SortItems();
        // Sorting may have changed the order, which makes the indexes from the start of the method
        // stale.
        UpdateGlobalIndexes();
        ForEachItemChild(FContent, [&](TvxTreeViewItem* item) { PlaceItem(item, v, x, y, right); });
    }
    result = {v.Left, v.Top, right, v.Top + y};
    // An empty tree still reports a height of 1, so the rectangle is never empty vertically.
    if (y == 0) result.Bottom = v.Top + 1;
    // Comes last because the marks are computed from the positions just set.
    UpdateSelection();
    return result;
}

// Draws one mark for each unbroken run of selected rows. Selected indexes 2, 3 and 5 give two
// rectangles, one joined over 2 and 3 and one for 5. Selected items below a collapsed parent are
// not in FReachable and get no mark.
void TvxTreeView::UpdateSelection() {
    if (!FSelectionPart || IsDestroying()) return;
    auto* parent = dynamic_cast<TvxVisualObject*>(FSelectionPart->Parent());
    if (!parent) return;
    std::vector<TvxRect> rects;
    // With -2 the first test looks for index -1, which no reachable item has, so the first
    // selected row starts a new rectangle.
    int previous = -2;
    for (TvxTreeViewItem* item : FReachable) {
        if (!item->IsSelected()) continue;
        // The marks are children of the selection part's parent, so the rectangles are taken in
        // its coordinates and not in those of the content.
        const TvxPoint p = parent->AbsoluteToLocal(item->LocalToAbsolute({0, 0}));
        const TvxRect r{p.X, p.Y, p.X + item->Width(), p.Y + item->Height()};
        if (item->GlobalIndex() == previous + 1 && !rects.empty()) rects.back() = vxUnionRect(rects.back(), r);
        else rects.push_back(r);
        previous = item->GlobalIndex();
    }
    // Marks are kept for reuse: missing ones are cloned and surplus ones only hidden below. After
    // three runs, a single run leaves two hidden clones.
    while (FSelectionClones.size() < rects.size()) {
        auto* clone = dynamic_cast<TvxVisualObject*>(FSelectionPart->Clone(this));
        if (!clone) return;
        FSelectionClones.push_back(clone);
        parent->AddObject(clone);
    }
    const bool show = !FHideSelectionUnfocused || IsFocused();
    for (size_t k = 0; k < FSelectionClones.size(); ++k) {
        TvxVisualObject* clone = FSelectionClones[k];
        clone->SetVisible(k < rects.size() && show);
        if (k < rects.size() && show) {
            const TvxRect& r = rects[k];
            clone->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        }
    }
}

// The item listed first, which in a multiple selection is the one that has been selected longest.
TvxTreeViewItem* TvxTreeView::GetSelected() { return FSelection.empty() ? nullptr : FSelection.front(); }

void TvxTreeView::SelectNone() {
    FFirstSelected = nullptr;
    std::vector<TvxTreeViewItem*> listed;
    // The list is moved out first, because each SetIsSelected(false) erases from FSelection and
    // would upset a loop over it.
    listed.swap(FSelection);
    for (TvxTreeViewItem* item : listed) item->SetIsSelected(false);
    FSelection.clear();
}

void TvxTreeView::ScrollToItem(TvxTreeViewItem* Item) {
    if (!FContent || !FStyleContent || !FVScrollBar) return;
    // Parents may just have been expanded, so the positions must be brought up to date before
    // measuring.
    Realign();
    const TvxPoint p = FStyleContent->AbsoluteToLocal(Item->LocalToAbsolute({0, 0}));
    // A negative Y is the part above the view: at -30 a scroll value of 100 becomes 70.
    if (p.Y < 0) FVScrollBar->SetValue(FVScrollBar->Value() + p.Y);
    const float bottom = p.Y + Item->Padding()->Top() + Item->Padding()->Bottom() + Item->Height();
    // Scrolls by just the part that sticks out below: a bottom at 209 in a view 200 high adds 9.
    if (bottom > FStyleContent->Height()) FVScrollBar->SetValue(FVScrollBar->Value() + bottom - FStyleContent->Height());
}

// Makes Item the selection, or extends or toggles under the keys in FInputShift when several items
// may be selected. The keys stay empty while nothing is selected, so the first choice is always a
// plain one. nullptr clears the selection, and OnChange runs on each call, even when the same item
// is chosen again.
void TvxTreeView::SetSelected(TvxTreeViewItem* Item) {
    TShiftState keys;
    if (!FSelection.empty()) {
        if (!FMultiSelect) SelectNone();
        else {
            keys = FInputShift;
            if (!keys.Contains(ssCtrl) && !keys.Contains(ssShift)) SelectNone();
        }
    }
    if (Item) {
        if (!FFirstSelected) FFirstSelected = Item;
        if (keys.Contains(ssShift) && FLastSelected) {
            const int lo = std::min(FLastSelected->GlobalIndex(), Item->GlobalIndex());
            const int hi = std::max(FLastSelected->GlobalIndex(), Item->GlobalIndex());
            for (int i = lo; i <= hi; ++i) {
                TvxTreeViewItem* between = ItemByGlobalIndex(i);
                if (!between || between == Item || IsListed(between)) continue;
                // The flag and the list are set directly, so the marks are redrawn once for the
                // whole range and not for each item.
                between->FIsSelected = true;
                FSelection.push_back(between);
                ItemAddedToSelection(between);
            }
            UpdateSelection();
        }
        // The next Shift range starts from here.
        FLastSelected = Item;
        if (!IsListed(Item)) {
            // Listed before the flag is set, so SetIsSelected finds it in the list and does not
            // add it twice.
            FSelection.push_back(Item);
            ItemAddedToSelection(Item);
            // An item below a collapsed parent has no current place; its parents must open before
            // ScrollToItem can measure it.
            for (TvxTreeViewItem* p = Item->ParentItem(); p; p = p->ParentItem()) p->SetIsExpanded(true);
            ScrollToItem(Item);
            Item->SetIsSelected(true);
            if (FItemWidth != 0) ScrollIntoView(Item);
        } else if (!keys.Contains(ssShift)) {
            // A second choice under Ctrl takes the item out; a Shift range keeps the item it ends on.
            Unlist(Item);
            Item->SetIsSelected(false);
        }
    } else {
        SelectNone();
    }
    DoChange();
}

void TvxTreeView::DoChange() {
    if (FOnChange) FOnChange(this);
}

// Selects the reachable items between the two, in either order, and deselects those outside.
// Indexes 5 and 2 select 2 to 5. If either item is nullptr, nothing changes.
void TvxTreeView::SelectRange(TvxTreeViewItem* Item1, TvxTreeViewItem* Item2) {
    if (!Item1 || !Item2) return;
    const int lo = std::min(Item1->GlobalIndex(), Item2->GlobalIndex());
    const int hi = std::max(Item1->GlobalIndex(), Item2->GlobalIndex());
    // Works on a copy, since handlers run by SetIsSelected may cause FReachable to be rebuilt.
    const std::vector<TvxTreeViewItem*> reachable = FReachable;
    for (TvxTreeViewItem* item : reachable) item->SetIsSelected(item->GlobalIndex() >= lo && item->GlobalIndex() <= hi);
}

void TvxTreeView::ExpandAll() {
    BeginUpdate();
    // Only the direct children of the content are expanded; deeper items keep their state. The
    // update around the loop holds back the layout per item.
    ForEachItemChild(FContent, [](TvxTreeViewItem* item) { item->SetIsExpanded(true); });
    EndUpdate();
}

void TvxTreeView::CollapseAll() {
    BeginUpdate();
    ForEachItemChild(FContent, [](TvxTreeViewItem* item) { item->SetIsExpanded(false); });
    EndUpdate();
}

// The item's rectangle in content coordinates, so it does not depend on the item's depth. nullptr
// gives an empty rectangle.
TvxRect TvxTreeView::ItemContentRect(TvxTreeViewItem* Item) {
    if (!Item || !FContent) return {};
    const TvxPoint p = FContent->AbsoluteToLocal(Item->LocalToAbsolute({0, 0}));
    return {p.X, p.Y, p.X + Item->Width(), p.Y + Item->Height()};
}

// Passes over items that refuse selection, which may run their OnCanSelect handlers. Gives nullptr
// if none accepts.
TvxTreeViewItem* TvxTreeView::FirstItem() {
    for (TvxTreeViewItem* item : FReachable)
        if (item->CanSelect()) return item;
    return nullptr;
}

TvxTreeViewItem* TvxTreeView::LastItem() {
    for (auto it = FReachable.rbegin(); it != FReachable.rend(); ++it)
        if ((*it)->CanSelect()) return *it;
    return nullptr;
}

// Gives Item itself if no selectable item lies before it, so the caller's selection stays. With 5
// items a stored index of 900 is cut to 5 and the search starts at 4.
TvxTreeViewItem* TvxTreeView::PreviousItem(TvxTreeViewItem* Item) {
    if (!Item) return Item;
    // A global index a script stored may lie far outside the items.
    for (int i = std::clamp(Item->GlobalIndex(), 0, GlobalCount()) - 1; i >= 0; --i)
        if (TvxTreeViewItem* item = ItemByGlobalIndex(i); item && item->CanSelect()) return item;
    return Item;
}

// The lower limit is -1 so that a search from an index far below starts at 0. From the last item
// the loop does not run and Item is returned.
TvxTreeViewItem* TvxTreeView::NextItem(TvxTreeViewItem* Item) {
    if (!Item) return Item;
    for (int i = std::clamp(Item->GlobalIndex(), -1, GlobalCount()) + 1; i < GlobalCount(); ++i)
        if (TvxTreeViewItem* item = ItemByGlobalIndex(i); item && item->CanSelect()) return item;
    return Item;
}

// SetSelected has no parameter for the keys and reads FInputShift, which is valid only during
// Work. The former value comes back also after an exception, so calls may be nested.
void TvxTreeView::WithInputShift(TShiftState Shift, const std::function<void()>& Work) {
    const TShiftState saved = FInputShift;
    FInputShift = Shift;
    try {
        Work();
    } catch (...) {
        FInputShift = saved;
        throw;
    }
    FInputShift = saved;
}

void TvxTreeView::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxScrollBox::KeyDown(Key, KeyChar, Shift);
    TvxTreeViewItem* selected = Selected();
    if (Count() == 0 || !selected) return;
    // With a modifier held the key is left to others and not used up.
    if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
    TvxTreeViewItem* target = nullptr;
    switch (Key) {
    case 35: target = LastItem(); break;
    case 36: target = FirstItem(); break;
    case 38: target = PreviousItem(selected); break;
    case 40: target = NextItem(selected); break;
    case 107: selected->SetIsExpanded(true); break;
    case 109: selected->SetIsExpanded(false); break;
    // Other keys return before Key is cleared, so they remain available to the caller.
    default: return;
    }
    // The empty shift state makes a move by key replace the selection, also in a multiple
    // selection.
    if (target) WithInputShift({}, [&] { SetSelected(target); });
    Key = 0;
}

void TvxTreeView::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FMouseDown = true;
    TvxTreeViewItem* item = ItemByPoint(X, Y);
    // An item that refuses selection leaves the present selection as it is.
    if (!item || !item->CanSelect()) return;
    WithInputShift(Shift, [&] {
        if (FMultiSelect) {
            // Toggles this item alone; the others keep their state.
            if (Shift.Contains(ssCtrl)) item->SetIsSelected(!item->IsSelected());
            else if (Shift.Contains(ssShift)) {
                // The range runs from the item selected first to the one clicked. With nothing
                // selected SelectRange does nothing, and the next call selects the item alone.
                // That call also records it as the last selected and reports the change.
                SelectRange(Selected(), item);
                SetSelected(item);
            } else {
                SelectRange(item, item);
                SetSelected(item);
            }
        } else if (item != Selected()) {
            SetSelected(item);
        } else if (FAllowDrag && FScene) {
            TvxBitmap* shot = MakeScreenshot();
            try {
                FScene->BeginDragWithBitmap(item, shot);
            } catch (...) {
                if (shot) shot->Free();
                throw;
            }
            // The screenshot is owned here and freed on both ways out.
            if (shot) shot->Free();
        }
    });
}

void TvxTreeView::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
}

// Holds at most one free notification, on the current target, so the pointer is cleared if that
// item is freed during a drag.
void TvxTreeView::SetDropTarget(TvxTreeViewItem* Item) {
    if (FDropTargetItem == Item) return;
    if (FDropTargetItem) FDropTargetItem->RemoveFreeNotify(this);
    FDropTargetItem = Item;
    if (Item) Item->AddFreeNotify(this, [this](TvxObject*) { FDropTargetItem = nullptr; });
}

void TvxTreeView::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    const TvxPoint local = AbsoluteToLocal(Point);
    TvxTreeViewItem* item = ItemByPoint(local.X, local.Y);
    auto* source = dynamic_cast<TvxTreeViewItem*>(Data.Source);
    // An item dropped on itself or below itself would make a cycle of parents.
    if (item && source && source->Contains(item)) item = nullptr;
    // Still over the same item: DragEnter must not be repeated for each movement.
    if (item && item == FDropTargetItem) {
        Accept = true;
    } else if (item) {
        // The former target is left before the new one is entered, so only one item at a time is
        // highlighted.
        if (FDropTargetItem) FDropTargetItem->DragLeave();
        SetDropTarget(item);
        item->DragEnter(Data, item->AbsoluteToLocal(Point));
        Accept = true;
    } else {
        if (FDropTargetItem) FDropTargetItem->DragLeave();
        SetDropTarget(nullptr);
        Accept = false;
    }
    // The handler is asked only about an accepted place: it can refuse one, but not allow one
    // refused above.
    if (Accept && OnDragOver()) OnDragOver()(this, Data, Point, Accept);
}

void TvxTreeView::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxScrollBox::DragDrop(Data, Point);
    if (FDropTargetItem) {
        // The highlight goes first, also when the drop is refused below.
        FDropTargetItem->DragLeave();
        SetDropTarget(nullptr);
    }
    auto* source = dynamic_cast<TvxTreeViewItem*>(Data.Source);
    if (!source) return;
    const TvxPoint local = AbsoluteToLocal(Point);
    TvxTreeViewItem* item = ItemByPoint(local.X, local.Y);
    if (item && source->Contains(item)) return; // refused: the item would become its own ancestor
    // The handler runs before the move, so it still sees the source at its former place. A target
    // of nullptr means the top level.
    if (FOnDragChange) FOnDragChange(source, item, true);
    if (item) {
        // Opened so that the dropped item can be seen at its new place.
        if (!item->IsExpanded()) item->SetIsExpanded(true);
        item->AddObject(source);
    } else {
        AddObject(source);
    }
    Realign();
}

void TvxTreeView::EnterFocus() {
    TvxScrollBox::EnterFocus();
    // Needed only when the marks depend on the focus; otherwise they look the same with and
    // without it.
    if (FHideSelectionUnfocused && !FSelection.empty() && !IsDestroying()) UpdateSelection();
}

void TvxTreeView::KillFocus() {
    TvxScrollBox::KillFocus();
    if (FHideSelectionUnfocused && !FSelection.empty() && !IsDestroying()) UpdateSelection();
}

void TvxTreeView::ApplyStyle() {
    TvxScrollBox::ApplyStyle();
    // The clones were made from the former style's part, so they are forgotten and made anew from
    // the new part.
    FSelectionClones.clear();
    TvxObject* selection = FindResource("selection");
    FSelectionPart = selection ? selection->Visual() : nullptr;
    // The part serves only as a pattern for the clones and is never shown itself.
    if (FSelectionPart) FSelectionPart->SetVisible(false);
    UpdateSelection();
}

void TvxTreeView::FreeStyle() {
    FSelectionPart = nullptr;
    FSelectionClones.clear();
    TvxScrollBox::FreeStyle();
}

void TvxTreeView::HScrollChange(TObject* Sender) {
    TvxScrollBox::HScrollChange(Sender);
    // Scrolling moves the items against the parent of the marks, so the rectangles have to be
    // computed again.
    UpdateSelection();
}

void TvxTreeView::VScrollChange(TObject* Sender) {
    TvxScrollBox::VScrollChange(Sender);
    UpdateSelection();
}

void TvxTreeView::Clear() {
    FFirstSelected = FLastSelected = nullptr;
    // Holds back the renumbering and layout that each freed item would cause; the catch below
    // keeps the update count balanced.
    BeginUpdate();
    try {
        if (FContent)
            for (int i = FContent->ChildrenCount() - 1; i >= 0; --i)
                if (auto* item = dynamic_cast<TvxTreeViewItem*>(FContent->Children(i))) item->Free();
        FVScrollPos = FHScrollPos = 0;
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The removals did not rebuild anything during the update, so the lists and marks are brought
    // up to date here.
    FSelection.clear();
    UpdateGlobalIndexes();
    UpdateSelection();
}

void TvxTreeView::SetAllowDrag(bool Value) {
    if (FAllowDrag == Value) return;
    FAllowDrag = Value;
    // The tree starts drags itself in MouseDown, hence the manual mode. Turning the property off
    // leaves both settings as they are.
    if (Value) {
        SetDragDisableHighlight(true);
        SetDragMode(vxDragManual);
    }
}

void TvxTreeView::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    // 0 lets each item keep its own height.
    FItemHeight = Value;
    Realign();
}

void TvxTreeView::SetItemWidth(float Value) {
    if (FItemWidth == Value) return;
    // 0 makes items fill the view. With AutoItemWidth off, the next layout replaces this value
    // with one computed from the view.
    FItemWidth = Value;
    Realign();
}

void TvxTreeView::SetAutoItemWidth(bool Value) {
    if (FAutoItemWidth == Value) return;
    FAutoItemWidth = Value;
    Realign();
}

void TvxTreeView::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Turning sorting off does not bring back the earlier order, because sorting moves the
    // children themselves.
    FSorted = Value;
    Realign();
}

void TvxTreeView::SetShowCheckboxes(bool Value) {
    if (FShowCheckboxes == Value) return;
    FShowCheckboxes = Value;
    // Only visibility changes, so no layout is needed.
    if (FContent) ShowCheckBoxesBelow(FContent, Value);
}

} // namespace zf
