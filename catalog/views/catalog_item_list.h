#pragma once
// TvxCatalogItems: a list of catalog items, as the tree hands them to the clipboard and to its callers. The
// items it reads from text (FromString) are its own and go with it or its next Clear; items added otherwise
// are only referred to. Every item is watched: one freed elsewhere leaves the list. Kind sets are bit sets
// over TvxCatalogItemType.

#include <string>
#include <vector>

#include "catalog/views/catalog_item.h"
#include "rtl/lists.h"
#include "vector/scene/list_watch.h"

namespace zf {

class TvxCatalogItems : public TList, public IListItemCheck {
    ZF_CLASS(TvxCatalogItems, TList)
public:
    // AObject: what the list is made for (the tree, say); it does not own the list.
    explicit TvxCatalogItems(TObject* AObject = nullptr) : FFor(AObject) {}
    ~TvxCatalogItems() override;
    using TCreateArg = TObject*;

    // Raises the list's index error out of range and EInvalidCast for an entry of another class.
    TvxCatalogItem* Items(int Index) const;
    void SetItems(int Index, TvxCatalogItem* Value) { TList::SetItems(Index, Value); }
    void Clear();

    // The items as component text, one "object TvxCatalogItem" block each (their sub items left out).
    std::string AsString() const;
    // Clears the list, then reads an item from each block; a malformed text raises EParserError and leaves
    // the list empty.
    void FromString(const std::string& AText);
    // The items' GUIDs, one a line.
    std::string GUIDList() const;
    int CountTypes(TvxCatalogItemTypes Types) const;
    // Removes the items of those kinds (or of the other kinds); answers how many went.
    int DeleteTypes(TvxCatalogItemTypes Types);
    int KeepTypes(TvxCatalogItemTypes Types);
    TObject* MadeFor() const { return FFor; }

protected:
    void Notify(void* Item, TListNotification Action) override { FWatch.Notify(Item, Action); }
    // Only kit objects, which the list can watch; reading one that is no catalog item through Items raises
    // EInvalidCast.
    void CheckNewItem(TObject* Item) const override { TvxListWatch::CheckNewItem(Item); }

private:
    int RemoveWhere(TvxCatalogItemTypes Types, bool InSet);
    void FreeOwned();

    TObject* FFor = nullptr;
    std::vector<TvxCatalogItem*> FOwned;
    TvxListWatch FWatch{this, [this](TvxObject* Gone) {
                            std::erase(FOwned, Gone);
                            while (IndexOf(Gone) >= 0) Delete(IndexOf(Gone));
                        }};
};

} // namespace zf
