/*
 * Keeps a collection and its items in step. An item joins or leaves through SetCollection, which
 * calls InsertItem and RemoveItem; these two maintain the list, the item's links back to it and
 * the ID index together. Freeing an item also takes it out, because its destructor calls
 * SetCollection(nullptr), and clearing relies on that. Changes are reported through Update, which
 * is held back while FUpdateCount is above zero, so each BeginUpdate needs its EndUpdate.
 */
#include "rtl/collection.h"

#include <algorithm>
#include <utility>

namespace zf {

ZF_IMPLEMENT_CLASS(TCollectionItem)
ZF_IMPLEMENT_CLASS(TCollection)
ZF_IMPLEMENT_CLASS(TOwnedCollection)

// --- TCollectionItem ----------------------------------------------------------------------------

void TCollectionItem::AfterConstruction() {
    TPersistent::AfterConstruction();
    // The pending pointer is cleared as it is read, so it serves for this one insertion.
    SetCollection(std::exchange(FPendingCollection, nullptr));
}

// The derived parts of the item are already destroyed here, so a Notify override reached from this
// call can use only the TCollectionItem part.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* value) {
    // Without this return, setting the same collection again would move the item to the end and
    // give it a new ID.
    if (value == FCollection) return;
    if (FCollection) FCollection->RemoveItem(this);
    // InsertItem may refuse the item, which then belongs to no collection.
    if (value) value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    return static_cast<int>(FCollection->FItems.Position(FBlock, const_cast<TCollectionItem*>(this)));
}

void TCollectionItem::SetIndex(int value) {
    int current = Index();
    if (current < 0 || current == value) return;
    auto& items = FCollection->FItems;
    if (value < 0 || value >= FCollection->Count())
        throw EListError("List index (" + std::to_string(value) + ") out of bounds");
    // value is the final position, counted after the item is taken out. Moving A to 2 in A B C D
    // leaves B C D, then gives B C A D. The last valid value equals the shortened size, so the
    // insert appends.
    items.erase(static_cast<size_t>(current));
    items.insert(static_cast<size_t>(value), this);
    // Reported for the whole list, since the items in between changed their index too.
    Changed(true);
}

void TCollectionItem::SetDisplayName(const std::string& value) {
    (void)value;
    Changed(false);
}

void TCollectionItem::Changed(bool allItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

std::string TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// --- TCollection --------------------------------------------------------------------------------

TCollection::TCollection(TCollectionItemClass itemClass) : FItemClass(itemClass) {
    // Checked once here, so that the static_cast in Add holds for whatever FItemClass makes.
    if (!itemClass || !itemClass->InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidCast("A collection's items must descend from TCollectionItem");
}

void TCollection::BeforeDestruction() {
    TPersistent::BeforeDestruction();
    // Items go while the most derived class can still hear of it; no change notifications meanwhile.
    FUpdateCount = 1;
    DoClear();
    FUpdateCount = 0;
}

TCollection::~TCollection() {
    // Finds the list already empty if BeforeDestruction has run. The raised count keeps RemoveItem
    // from calling Update during destruction.
    FUpdateCount = 1;
    DoClear();
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    return FItems[static_cast<size_t>(index)];
}

void TCollection::SetItems(int index, TCollectionItem* value) { Items(index)->Assign(value); }

TCollectionItem* TCollection::Add() {
    // Nothing is inserted here: the new item enters the list itself in AfterConstruction.
    TObject* made = CreateInstance(FItemClass, this);
    return static_cast<TCollectionItem*>(made);
}

TCollectionItem* TCollection::Insert(int index) {
    TCollectionItem* item = Add();
    // The item is first appended, with its ID and cnAdded notice, and only then moved, so a
    // cnAdded handler sees it at the end.
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    // Sent while the item is still whole and listed. Free then leads to cnExtracting through
    // RemoveItem. Clear frees items without this notice, so its items report cnExtracting only.
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear() {
    if (Count() == 0) return;
    BeginUpdate();
    try {
        DoClear();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::DoClear() {
    while (Count() > 0) FItems[FItems.size() - 1]->Free();
    // The next FindItemID builds the index again. FNextID is left alone, so IDs continue after a
    // clear.
    FByID.Clear();
    FIndexed = false;
}

void TCollection::Exchange(int index1, int index2) {
    // Called for the range check: a bad index throws before anything is swapped.
    Items(index1);
    Items(index2);
    FItems.swap(static_cast<size_t>(index1), static_cast<size_t>(index2));
}

void TCollection::Move(int index1, int index2) { Items(index1)->SetIndex(index2); }

void TCollection::Sort(const TCollectionSortCompare& compare) {
    BeginUpdate();
    // Sorted in a copy: a compare that throws leaves the items where they were.
    std::vector<TCollectionItem*> items;
    items.reserve(FItems.size());
    FItems.ForEach([&](TCollectionItem* item) { items.push_back(item); });
    // Stable, so items that compare as equal keep their present order.
    std::stable_sort(items.begin(), items.end(),
                     [&](TCollectionItem* a, TCollectionItem* b) { return compare(a, b) < 0; });
    FItems.Assign(std::move(items));
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
    // Built on the first lookup; from then on InsertItem and RemoveItem keep it current.
    if (!FIndexed) {
        FItems.ForEach([this](TCollectionItem* item) { FByID.Put(item->FID, item); });
        FIndexed = true;
    }
    return FByID.Find(id);
}

void TCollection::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Clear nests its own update inside this one, so the count goes 0, 1, 2, 1 and Update is not
    // called until the last EndUpdate.
    BeginUpdate();
    try {
        Clear();
        for (int i = 0; i < other->Count(); ++i) Add()->Assign(other->Items(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

std::string TCollection::PropName() const {
    TPersistent* owner = GetOwner();
    if (!owner) return {};
    // Calls the getter of each published object property on the owner and compares pointers. A
    // collection that the owner does not publish gets an empty name.
    for (PPropInfo p : GetPropList(owner->ClassType()))
        if (p->Kind == tkClass && p->GetObject && p->GetObject(owner) == this) return p->Name;
    return {};
}

std::string TCollection::GetNamePath() const {
    TPersistent* owner = GetOwner();
    std::string prop = PropName();
    // A collection published as Columns by an owner named Grid gives "Grid.Columns", and its third
    // item "Grid.Columns[2]".
    if (owner && !prop.empty()) return owner->GetNamePath() + "." + prop;
    return ClassName();
}

void TCollection::InsertItem(TCollectionItem* item) {
    if (!item->InheritsFrom(FItemClass)) return; // the runtime keeps foreign items out silently
    FItems.push_back(item);
    // The links and the ID are set before SetItemName and Notify, so that overrides can already
    // ask the item for its Index and ID.
    item->FCollection = this;
    item->FID = FNextID++;
    if (FIndexed) FByID.Put(item->FID, item);
    SetItemName(item);
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    // Sent first, while the item still has its collection, index and ID.
    Notify(item, cnExtracting);
    // A collection is mostly emptied from its end (Clear frees the last item first): that item is looked at
    // before its block is searched.
    const size_t count = FItems.size();
    const std::ptrdiff_t at = count > 0 && FItems[count - 1] == item ? static_cast<std::ptrdiff_t>(count - 1)
                                                                     : FItems.Position(item->FBlock, item);
    if (at >= 0) FItems.erase(static_cast<size_t>(at));
    if (FIndexed) FByID.Remove(item->FID);
    item->FCollection = nullptr;
    item->FBlock = nullptr;
    // Comes last, so that Update sees the list without the item.
    Changed();
}

} // namespace zf
