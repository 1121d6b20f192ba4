/*
 * Runs the catalog item tree: lookup, in-place editing, type-ahead search, clipboard and dragging.
 * Searches walk the tree through ForEachItem with a small callback; there is no separate index to
 * keep in step. Typed characters gather in FSmartSearchText until the timer hands them to
 * ExecuteSmartSearch. Cutting only marks items and remembers them in FCutItems; a later paste
 * without a handler moves them. FCutItems and FActiveCounters refer to items of the tree, so both
 * are emptied before the items go, and RefreshContent collects the active counters again.
 */
#include "catalog/views/catalog_tree.h"

#include <algorithm>

#include "controls/unit_services.h"
#include "platform/lcl/clipboard.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/scene/kit_timers.h"
#include "vector/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TvxCatalogTree) {
    using C = TvxCatalogTree;
    c.Property("OnPaste", &C::OnPaste, &C::SetOnPaste);
}

namespace {
// Each typed character starts this wait afresh, so it is the longest pause allowed between two
// letters of one search.
constexpr uint32_t kSmartSearchDelay = 600;
enum : uint16_t { vkBack = 8, vkReturn = 13, vkEscape = 27, vkA = 65, vkC = 67, vkV = 86, vkX = 88, vkF2 = 113 };

// Folds byte by byte. The unsigned char parameter matters: std::tolower is undefined for the
// negative values that bytes of multi-byte UTF-8 characters could otherwise give.
std::string Lower(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
} // namespace

TvxCatalogTree::TvxCatalogTree(TComponent* AOwner)
    : TvxTreeView(AOwner), FActiveCounters(Create<TvxCatalogItems>(this)),
      FItemOptions(Create<TvxCatalogItemOptions>()) {}

TvxCatalogTree::~TvxCatalogTree() {
    FActiveCounters->Free();
    FItemOptions->Free();
}

void TvxCatalogTree::AfterConstruction() {
    TvxTreeView::AfterConstruction();
    // Created here rather than in the constructor, and kept switched off until
    // StartSmartSearchTimerFor has some text to search for.
    FSmartSearchTimer = Create<TxomTimer>(this);
    FSmartSearchTimer->SetEnabled(false);
    FSmartSearchTimer->SetInterval(kSmartSearchDelay);
    FSmartSearchTimer->SetOnTimer([this](TObject* s) { SmartSearchTimer(s); });
    SetItemHeight(24);
}

void TvxCatalogTree::BeforeDestruction() {
    // The timer stops first so that no search runs over a tree being taken down; the check covers
    // a tree whose AfterConstruction never got as far as creating it.
    if (FSmartSearchTimer) FSmartSearchTimer->SetEnabled(false);
    FCutItems.clear();
    FActiveCounters->Clear();
    FOnPaste = nullptr;
    TvxTreeView::BeforeDestruction();
}

// Goes depth first, a parent before its children, starting below Parent or at the top level for
// nil. Items of other classes are not passed to Visit, but their children are still walked.
void TvxCatalogTree::ForEachItem(TvxTreeViewItem* Parent, const std::function<bool(TvxCatalogItem*)>& Visit) {
    const int n = Parent ? Parent->Count() : Count();
    for (int i = 0; i < n; ++i) {
        TvxTreeViewItem* item = Parent ? Parent->ItemByIndex(i) : ItemByIndex(i);
        auto* catalogItem = dynamic_cast<TvxCatalogItem*>(item);
        if (catalogItem && !Visit(catalogItem)) return;
        ForEachItem(item, Visit);
    }
}

void TvxCatalogTree::BaseAssign(TvxCatalogTree* Source) {
    if (!Source) return;
    FItemOptions->Assign(Source->FItemOptions);
    SetMultiSelect(Source->MultiSelect());
    SetItemHeight(Source->ItemHeight());
}

void TvxCatalogTree::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxCatalogTree*>(Source);
    if (!source) {
        TvxTreeView::Assign(Source);
        return;
    }
    // Without this test, assigning a tree to itself would clear the very items it is about to
    // copy.
    if (source == this) return;
    Clear();
    BaseAssign(source);
    for (int i = 0; i < source->Count(); ++i)
        if (auto* item = dynamic_cast<TvxCatalogItem*>(source->ItemByIndex(i))) {
            auto* copy = Create<TvxCatalogItem>(this);
            copy->Assign(item);
            AddObject(copy);
        }
    RefreshContent();
}

// Both lists let go of their items before the base class removes them.
void TvxCatalogTree::Clear() {
    FCutItems.clear();
    FActiveCounters->Clear();
    TvxTreeView::Clear();
}

void TvxCatalogTree::SelectNone() { TvxTreeView::SelectNone(); }

void TvxCatalogTree::SelectAll() {
    TvxTreeViewItem* first = FirstItem();
    if (!first) return;
    // Without multi-selection only one item can be selected, so the first one stands for all.
    if (!MultiSelect()) {
        SetSelected(first);
        return;
    }
    SelectRange(first, LastItem());
}

TvxCatalogItem* TvxCatalogTree::EditedItem() {
    TvxCatalogItem* edited = nullptr;
    ForEachItem(nullptr, [&](TvxCatalogItem* item) {
        if (item->Editing()) edited = item;
        return !edited;
    });
    return edited;
}

// The order of the checks sets the priority: an edit in progress takes every key, then come the
// Ctrl shortcuts, F2, Escape for a pending search and typed characters. What is left goes to the
// base class.
void TvxCatalogTree::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (TvxCatalogItem* edited = EditedItem()) {
        // The edited text takes the keys until Enter or Escape.
        if (Key == vkReturn || Key == vkEscape) edited->EndEdit(Key == vkReturn);
        else if (Key == vkBack && !edited->Text().empty()) {
            std::string text = edited->Text();
            // Removes a whole UTF-8 character, not one byte. For "café" (5 bytes) cut starts at 4
            // on the continuation byte A9, steps back to the lead byte C3 at 3, and the text
            // becomes "caf".
            size_t cut = text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            edited->SetText(text.substr(0, cut));
        } else if (KeyChar >= 32)
            edited->SetText(edited->Text() + Utf8Encode(KeyChar));
        Key = 0;
        KeyChar = 0;
        return;
    }
    const bool ctrl = Shift.Contains(ssCtrl);
    if (ctrl && (Key == vkA || Key == vkC || Key == vkX || Key == vkV)) {
        // The selection is gathered into a local list, where 0 asks for all item types. The key
        // counts as used even when the action is not possible.
        TvxCatalogItems selected(this);
        EnumSelectedItems(&selected, 0);
        if (Key == vkA) SelectAll();
        else if (Key == vkC && CanCopy(&selected)) CopyToClipboard(&selected);
        else if (Key == vkX && CanCut(&selected)) CutToClipBoard(&selected);
        else if (Key == vkV) {
            auto* target = dynamic_cast<TvxCatalogItem*>(Selected());
            if (CanPaste(target)) PasteFromClipboard(target);
        }
        Key = 0;
        return;
    }
    if (Key == vkF2) {
        if (auto* item = dynamic_cast<TvxCatalogItem*>(Selected())) item->DoEdit();
        Key = 0;
        return;
    }
    // Escape is taken only while search text is pending; otherwise it falls through to the base
    // class.
    if (Key == vkEscape && !FSmartSearchText.empty()) {
        FSmartSearchTimer->SetEnabled(false);
        FSmartSearchText.clear();
        Key = 0;
        return;
    }
    // Control characters lie below 32 and are not search text; Ctrl and Alt combinations are left
    // for shortcuts.
    if (KeyChar >= 32 && !ctrl && !Shift.Contains(ssAlt)) {
        StartSmartSearchTimerFor(FSmartSearchText + Utf8Encode(KeyChar));
        KeyChar = 0;
        return;
    }
    TvxTreeView::KeyDown(Key, KeyChar, Shift);
}

void TvxCatalogTree::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxTreeView::KeyUp(Key, KeyChar, Shift);
}

void TvxCatalogTree::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxTreeView::MouseMove(Shift, X, Y, Dx, Dy);
    FMouseInside = true;
    FMousePos = {X, Y};
}

void TvxCatalogTree::MouseLeave() {
    TvxTreeView::MouseLeave();
    FMouseInside = false;
}

// The position is only valid while the pointer is inside, so the result is nil before the first
// MouseMove and after MouseLeave.
TvxCatalogItem* TvxCatalogTree::ItemAtMousePos() {
    if (!FMouseInside) return nullptr;
    return dynamic_cast<TvxCatalogItem*>(ItemByPoint(FMousePos.X, FMousePos.Y));
}

void TvxCatalogTree::BeginAutoDrag() {
    auto* item = dynamic_cast<TvxCatalogItem*>(Selected());
    if (!item || !Scene() || FIsDragging) return;
    // The flag turns away a second call while this one is busy. The screenshot belongs to this
    // method and is freed whether the scene call returns or throws.
    FIsDragging = true;
    TvxBitmap* shot = item->MakeScreenshot();
    try {
        Scene()->BeginDragWithBitmap(item, shot);
    } catch (...) {
        FIsDragging = false;
        if (shot) shot->Free();
        throw;
    }
    FIsDragging = false;
    if (shot) shot->Free();
}

// Appends in tree order and does not clear List first.
void TvxCatalogTree::EnumSelectedItems(TList* List, TvxCatalogItemTypes Types) {
    if (!List) return;
    if (Types == 0) Types = AllCatalogItemTypes;
    ForEachItem(nullptr, [&](TvxCatalogItem* item) {
        if (item->IsSelected() && HasItemType(Types, item->ItemType())) List->Add(item);
        return true;
    });
}

// Walks on after a match, since several items may share a GUID. List may be nil when the caller
// only wants to know whether there is one.
bool TvxCatalogTree::EnumItemsWithGUID(const std::string& AGUID, TList* List) {
    bool found = false;
    ForEachItem(nullptr, [&](TvxCatalogItem* item) {
        if (item->GUID() != AGUID) return true;
        found = true;
        if (List) List->Add(item);
        return true;
    });
    return found;
}

// AText is compared with the GUID, not with the item's text; ItemByName is the one that looks at
// the text. An empty AText would match an item without a GUID, which is why ItemByGUID screens it
// out.
TvxCatalogItem* TvxCatalogTree::FindItem(const std::string& AText) {
    TvxCatalogItem* found = nullptr;
    ForEachItem(nullptr, [&](TvxCatalogItem* item) {
        if (item->GUID() == AText) found = item;
        return !found;
    });
    return found;
}

TvxCatalogItem* TvxCatalogTree::ItemByGUID(const std::string& AGUID, TObject*) {
    return AGUID.empty() ? nullptr : FindItem(AGUID);
}

// The match is exact and case-sensitive, covers all levels below AParent and does not consider
// AParent itself.
TvxCatalogItem* TvxCatalogTree::ItemByName(const std::string& AName, TvxCatalogItem* AParent) {
    if (AName.empty()) return nullptr;
    TvxCatalogItem* found = nullptr;
    ForEachItem(AParent, [&](TvxCatalogItem* item) {
        if (item->Text() == AName) found = item;
        return !found;
    });
    return found;
}

// One entry of another class refuses the whole list. CutToClipBoard relies on this check for its
// static_cast.
bool TvxCatalogTree::CanCopy(TList* Items) {
    if (!Items || Items->Count() == 0) return false;
    for (int i = 0; i < Items->Count(); ++i)
        if (!Is<TvxCatalogItem>(static_cast<TObject*>(Items->Items(i)))) return false;
    return true;
}

bool TvxCatalogTree::CanPaste(TvxCatalogItem* Target) {
    if (Target && Target->CatalogTree() != this) return false;
    return Clipboard()->HasFormat(cCatalogItemsFormat);
}

void TvxCatalogTree::CopyToClipboard(TList* Items) {
    if (!CanCopy(Items)) return;
    // A new copy cancels an earlier cut; otherwise the next paste would move the old cut items
    // instead of inserting what was just copied.
    for (const TObjectLink<TvxCatalogItem>& cut : FCutItems)
        if (TvxCatalogItem* item = cut.Get()) item->SetMarkForCut(false);
    FCutItems.clear();
    TvxCatalogItems list(this);
    for (int i = 0; i < Items->Count(); ++i) list.Add(Items->Items(i));
    // The same items go out twice: in the tree's own format for pasting here, and as a plain list
    // of GUIDs for programs that take text.
    Clipboard()->SetFormats({{cCatalogItemsFormat, list.AsString()}, {CF_TEXT_UTF8, list.GUIDList()}});
}

void TvxCatalogTree::CutToClipBoard(TList* Items) {
    if (!CanCut(Items)) return;
    // Must come before the marking, because CopyToClipboard unmarks and forgets whatever is in
    // FCutItems.
    CopyToClipboard(Items);
    for (int i = 0; i < Items->Count(); ++i) {
        auto* item = static_cast<TvxCatalogItem*>(Items->Items(i));
        item->SetMarkForCut(true);
        FCutItems.push_back(item);
    }
}

void TvxCatalogTree::PasteFromClipboard(TvxCatalogItem* Target) {
    std::string text;
    if (!Clipboard()->GetFormat(cCatalogItemsFormat, text)) return;
    TvxCatalogItems pasted(this);
    pasted.FromString(text);
    // With a handler nothing is inserted here. The list is a local, so the handler must not keep a
    // pointer to it.
    if (FOnPaste) {
        FOnPaste(this, &pasted);
        return;
    }
    // Cut items still in the tree move; the others arrive as new items.
    std::vector<TvxCatalogItem*> cut;
    for (const TObjectLink<TvxCatalogItem>& link : FCutItems)
        if (TvxCatalogItem* item = link.Get()) cut.push_back(item);
    // A cut is good for one move: a second paste finds no cut items and inserts copies from the
    // clipboard text.
    FCutItems.clear();
    auto present = [this](TvxCatalogItem* wanted) {
        bool found = false;
        ForEachItem(nullptr, [&](TvxCatalogItem* item) {
            found = item == wanted;
            return !found;
        });
        return found;
    };
    TvxObject* parent = Target ? static_cast<TvxObject*>(Target) : this;
    BeginUpdate();
    try {
        for (TvxCatalogItem* item : cut) {
            if (!present(item) || (Target && item->Contains(Target))) continue;
            item->SetMarkForCut(false);
            if (auto* from = item->Parent()) from->RemoveObject(item);
            parent->AddObject(item);
        }
        // New items are made only when no cut item is left, as after a plain copy or when all the
        // cut ones have been freed since.
        if (cut.empty())
            for (int i = 0; i < pasted.Count(); ++i) {
                auto* copy = Create<TvxCatalogItem>(this);
                copy->Assign(pasted.Items(i));
                parent->AddObject(copy);
            }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    RefreshContent();
}

// AText must not be a reference to FSmartSearchText, which is emptied before AText is read.
void TvxCatalogTree::ExecuteSmartSearch(const std::string& AText) {
    FSmartSearchTimer->SetEnabled(false);
    FSmartSearchText.clear();
    if (AText.empty()) return;
    const std::string wanted = Lower(AText);
    TvxCatalogItem* found = nullptr;
    ForEachItem(nullptr, [&](TvxCatalogItem* item) {
        // With position 0, rfind tests only the start of the text: "ro" finds "Roses" but not
        // "Heroes".
        if (Lower(item->Text()).rfind(wanted, 0) == 0) found = item;
        return !found;
    });
    if (!found) return;
    // Every ancestor is opened so that the selected item is not hidden in a collapsed branch.
    for (TvxObject* p = found->Parent(); p; p = p->Parent())
        if (auto* parent = dynamic_cast<TvxTreeViewItem*>(p)) parent->SetIsExpanded(true);
    SetSelected(found);
}

void TvxCatalogTree::StartSmartSearchTimerFor(const std::string& AText) {
    FSmartSearchText = AText;
    // Switching off and on again restarts the wait from the latest character.
    FSmartSearchTimer->SetEnabled(false);
    FSmartSearchTimer->SetEnabled(true);
}

void TvxCatalogTree::SmartSearchTimer(TObject*) {
    const std::string text = FSmartSearchText; // the search clears the typed text
    ExecuteSmartSearch(text);
}

void TvxCatalogTree::RefreshContent() {
    // Cleared first, so that repeated calls do not list a counter twice.
    FActiveCounters->Clear();
    ForEachItem(nullptr, [&](TvxCatalogItem* item) {
        if (item->Counter() && item->Counter()->Active()) FActiveCounters->Add(item);
        item->DoResize();
        return true;
    });
    Realign();
}

} // namespace zf
