#pragma once
// TCollection and TCollectionItem: a collection owns its items, numbers them with IDs that are never reused,
// and tells itself (Update, Notify) when they change.

#include <functional>
#include <string>
#include <vector>

#include "rtl/block_list.h"
#include "rtl/id_index.h"
#include "rtl/persistent.h"

namespace zf {

class TCollection;
class TCollectionItem;

// Tells an item which block of its collection's list holds it, so that it finds its index in O(log n).
struct TCollectionItemPlace {
    void operator()(TCollectionItem*& item, TListBlock<TCollectionItem*>* block) const;
};

class TCollectionItem : public TPersistent {
    ZF_CLASS(TCollectionItem, TPersistent)
public:
    using TCreateArg = TCollection*;

    // The collection takes the item in AfterConstruction, once the most derived class is complete.
    explicit TCollectionItem(TCollection* collection = nullptr) : FPendingCollection(collection) {}
    ~TCollectionItem() override;
    void AfterConstruction() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item from its collection into another (or out of any, with nullptr).
    void SetCollection(TCollection* value);
    int ID() const { return FID; }
    int Index() const;
    void SetIndex(int value);
    virtual std::string DisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const std::string& value);
    std::string GetNamePath() const override;

protected:
    // Tells the collection (unless it is updating) that this item, or with allItems every item, changed.
    void Changed(bool allItems);
    TPersistent* GetOwner() const override;

private:
    friend class TCollection;
    friend struct TCollectionItemPlace;
    TCollection* FCollection = nullptr;
    TCollection* FPendingCollection = nullptr;
    TListBlock<TCollectionItem*>* FBlock = nullptr;
    int FID = 0;
};

inline void TCollectionItemPlace::operator()(TCollectionItem*& item, TListBlock<TCollectionItem*>* block) const {
    item->FBlock = block;
}

using TCollectionItemClass = TClass;
enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };
// Negative, zero or positive as item1 sorts before, with or after item2.
using TCollectionSortCompare = std::function<int(TCollectionItem* item1, TCollectionItem* item2)>;

class TCollection : public TPersistent {
    ZF_CLASS(TCollection, TPersistent)
public:
    // itemClass must descend from TCollectionItem; Add makes items of it.
    explicit TCollection(TCollectionItemClass itemClass = TCollectionItem::StaticClass());
    ~TCollection() override;
    void BeforeDestruction() override;

    TCollectionItemClass ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int index) const;
    // Assigns value to the item at index, as the runtime's Items[] setter does.
    void SetItems(int index, TCollectionItem* value);
    // Virtual, so that lists with a lock or clean-up of their own keep them when reached through here (the
    // component reader fills collections this way).
    virtual TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    virtual void Clear();
    void Exchange(int index1, int index2);
    void Move(int index1, int index2);
    void Sort(const TCollectionSortCompare& compare);
    TCollectionItem* FindItemID(int id) const;
    void Assign(TPersistent* source) override;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    std::string GetNamePath() const override;
    // The published property of the owner that holds this collection, found by class information.
    std::string PropName() const;

protected:
    // Changes arrive here: item is nullptr when the whole collection changed.
    virtual void Update(TCollectionItem* item) { (void)item; }
    virtual void Notify(TCollectionItem* item, TCollectionNotification action) {
        (void)item;
        (void)action;
    }
    virtual void SetItemName(TCollectionItem* item) { (void)item; }
    void Changed();
    // Frees items from the last one back, as Clear does, for as long as quiet(item) holds, without the
    // notices of each item's leaving: only for lists that ignore them. tearDown(item) runs while the item is
    // still in the list; then it leaves and destroy(item) frees it. fetch is handed each item a little before
    // it is reached, to ask for memory the walk will read through it (TBlockList::BackFetching). The list
    // tells of the change once.
    template <class Q, class F, class D, class N>
    void ReleaseItemsQuietly(Q quiet, F tearDown, D destroy, N fetch) {
        bool released = false;
        while (!FItems.empty()) {
            TCollectionItem* item = FItems.BackFetching(fetch);
            if (!quiet(item)) break;
            tearDown(item);
            // A tear-down may change the list (a handler below the item): the item is then looked for.
            if (!FItems.empty() && FItems.back() == item) {
                FItems.pop_back();
            } else if (const std::ptrdiff_t at = FItems.Position(item->FBlock, item); at >= 0) {
                FItems.erase(static_cast<size_t>(at));
            }
            if (FIndexed) FByID.Remove(item->FID);
            item->FCollection = nullptr;
            item->FBlock = nullptr;
            destroy(item);
            released = true;
        }
        if (released) Changed();
    }

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void DoClear();

    TCollectionItemClass FItemClass;
    // In blocks: taking an item from anywhere (the front, as a queue does, or the middle) moves one block.
    TBlockList<TCollectionItem*, TCollectionItemPlace> FItems;
    // Every item under its ID, made at the first FindItemID and kept from then on: lists of a million
    // rows that nobody looks up by ID pay nothing for it.
    mutable TIdIndex<TCollectionItem> FByID;
    mutable bool FIndexed = false;
    int FNextID = 0;
    int FUpdateCount = 0;
};

// A collection whose owner is given at creation (for name paths and streaming).
class TOwnedCollection : public TCollection {
    ZF_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* owner, TCollectionItemClass itemClass)
        : TCollection(itemClass), FOwner(owner) {}

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

} // namespace zf
