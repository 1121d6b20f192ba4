#pragma once
// TvxCatalogTree: the tree of catalog items. Typing letters selects the first item whose text starts with
// them (after a short pause, or at once through ExecuteSmartSearch); F2 edits the selected item's text in
// place (Enter keeps it, Escape drops it); Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V select all, copy, cut and paste
// items through the clipboard as catalog item text. Items are found by GUID or by text, depth first.

#include <functional>
#include <string>

#include "catalog/views/catalog_item_list.h"
#include "rtl/object_link.h"
#include "vector/controls/tree_view.h"

namespace zf {

class TxomTimer;

// The items pasted; the handler decides what they become.
using TvxClipboardEvent = std::function<void(TObject* Sender, TvxCatalogItems* ClipboardItems)>;

// The clipboard format of copied catalog items.
inline constexpr const char* cCatalogItemsFormat = "application/x-zuffalo-catalog-items";

class TvxCatalogTree : public TvxTreeView {
    ZF_CLASS(TvxCatalogTree, TvxTreeView)
public:
    explicit TvxCatalogTree(TComponent* AOwner = nullptr);
    ~TvxCatalogTree() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    std::string ItemClass() override { return "TvxCatalogItem"; }
    // Copies the settings of another tree (BaseAssign), then copies of its items.
    void Assign(TPersistent* Source) override;
    void BaseAssign(TvxCatalogTree* Source);
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseLeave() override;
    void Clear() override;
    void SelectNone() override;
    void SelectAll();
    // Drags the selected item, with its picture.
    void BeginAutoDrag() override;

    // Adds the selected items whose kind is in Types (0: AllCatalogItemTypes).
    void EnumSelectedItems(TList* List, TvxCatalogItemTypes Types);
    // Adds every item with the GUID; whether there was one.
    bool EnumItemsWithGUID(const std::string& AGUID, TList* List);
    TvxCatalogItem* FindItem(const std::string& AText);
    // FindItem of the GUID; nil for an empty one. AParent is not looked at.
    TvxCatalogItem* ItemByGUID(const std::string& AGUID, TObject* AParent);
    // The first item with that text below AParent (the whole tree for nil); nil for an empty name.
    TvxCatalogItem* ItemByName(const std::string& AName, TvxCatalogItem* AParent);
    TvxCatalogItem* ItemAtMousePos();
    bool CanCut(TList* Items) { return CanCopy(Items); }
    bool CanCopy(TList* Items);
    bool CanPaste(TvxCatalogItem* Target);
    void CutToClipBoard(TList* Items);
    void CopyToClipboard(TList* Items);
    // Hands the pasted items to OnPaste; without a handler they become children of Target (top-level items
    // for nil). Items cut before are moved rather than copied.
    void PasteFromClipboard(TvxCatalogItem* Target);
    void ExecuteSmartSearch(const std::string& AText);
    void StartSmartSearchTimerFor(const std::string& AText);
    // Lays the items out again and collects the active counters.
    void RefreshContent();

    TvxCatalogItems* ActiveCounters() const { return FActiveCounters; }
    bool IsDragging() const { return FIsDragging; }
    TvxCatalogItemOptions* ItemOptions() const { return FItemOptions; }
    const std::string& SmartSearchText() const { return FSmartSearchText; }
    const TvxClipboardEvent& OnPaste() const { return FOnPaste; }
    void SetOnPaste(TvxClipboardEvent Value) { FOnPaste = std::move(Value); }

private:
    void ForEachItem(TvxTreeViewItem* Parent, const std::function<bool(TvxCatalogItem*)>& Visit);
    TvxCatalogItem* EditedItem();
    void SmartSearchTimer(TObject*);

    TvxCatalogItems* FActiveCounters = nullptr;      // owned
    TvxCatalogItemOptions* FItemOptions = nullptr;   // owned
    TxomTimer* FSmartSearchTimer = nullptr;          // owned
    std::string FSmartSearchText;
    std::vector<TObjectLink<TvxCatalogItem>> FCutItems; // watched: a cut item may be freed before the paste
    bool FIsDragging = false;
    bool FMouseInside = false;
    TvxPoint FMousePos{0, 0};
    TvxClipboardEvent FOnPaste;
};

} // namespace zf
