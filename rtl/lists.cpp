#include "rtl/lists.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zf {

ZF_IMPLEMENT_CLASS(TList)
ZF_IMPLEMENT_CLASS(TObjectList)
ZF_IMPLEMENT_CLASS(TThreadList)

namespace {

[[noreturn]] void IndexError(int index) {
    throw EListError("List index (" + std::to_string(index) + ") out of bounds");
}

TObjectLink<TObject> LinkTo(void* item) {
    return TObjectLink<TObject>(static_cast<TObject*>(item));
}

// Moves the element at `from` to `to` in place, as Move does in the list.
template <class T>
void MoveElement(std::vector<T>& v, int from, int to) {
    T item = v[static_cast<size_t>(from)];
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, item);
}

} // namespace

TList::~TList() {
    // Descendants' Notify no longer runs here (their part is gone): TObjectList clears itself first.
    FList.clear();
}

void TList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
}

void TList::SetCount(int value) {
    if (value < 0) IndexError(value);
    while (Count() > value) Delete(Count() - 1);
    FList.resize(static_cast<size_t>(value), nullptr);
    if (FWatched) FLinks.resize(FList.size());
}

void TList::SetCapacity(int value) {
    if (value < Count()) throw EListError("List capacity (" + std::to_string(value) + ") exceeded.");
    FList.reserve(static_cast<size_t>(value));
    if (FWatched) FLinks.reserve(static_cast<size_t>(value));
}

void TList::WatchItems() {
    if (FWatched) return;
    FLinks.clear();
    FLinks.reserve(FList.capacity());
    for (void* item : FList) FLinks.push_back(LinkTo(item));
    FWatched = true;
}

bool TList::ItemFreed(int index) const {
    CheckIndex(index);
    return FWatched && FList[static_cast<size_t>(index)] && !FLinks[static_cast<size_t>(index)].Get();
}

void* TList::Items(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)];
}

void TList::SetItems(int index, void* item) {
    const bool oldFreed = ItemFreed(index);
    void*& slot = FList[static_cast<size_t>(index)];
    if (slot == item && !oldFreed) return;
    void* old = slot;
    slot = item;
    if (FWatched) FLinks[static_cast<size_t>(index)] = LinkTo(item);
    // A freed object is past any notification: an owning list would free it twice.
    if (old && !oldFreed) Notify(old, lnDeleted);
    if (item) Notify(item, lnAdded);
}

int TList::Add(void* item) {
    if (FWatched) FLinks.push_back(LinkTo(item));
    FList.push_back(item);
    if (item) Notify(item, lnAdded);
    return Count() - 1;
}

void TList::Insert(int index, void* item) {
    if (index < 0 || index > Count()) IndexError(index);
    if (FWatched) FLinks.insert(FLinks.begin() + index, LinkTo(item));
    FList.insert(FList.begin() + index, item);
    if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
    const bool freed = ItemFreed(index);
    void* item = FList[static_cast<size_t>(index)];
    FList.erase(FList.begin() + index);
    if (FWatched) FLinks.erase(FLinks.begin() + index);
    if (item && !freed) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

void* TList::Extract(void* item) {
    int index = IndexOf(item);
    if (index < 0) return nullptr;
    FList.erase(FList.begin() + index);
    if (FWatched) FLinks.erase(FLinks.begin() + index);
    Notify(item, lnExtracted);
    return item;
}

int TList::IndexOf(void* item) const {
    if (!FWatched) {
        auto it = std::find(FList.begin(), FList.end(), item);
        return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
    }
    // A freed item's place may hold the same address as a later object: it is never that object's place.
    for (int i = 0; i < Count(); ++i)
        if (FList[static_cast<size_t>(i)] == item && !ItemFreed(i)) return i;
    return -1;
}

void TList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
    if (FWatched) std::swap(FLinks[static_cast<size_t>(index1)], FLinks[static_cast<size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    MoveElement(FList, curIndex, newIndex);
    if (FWatched) MoveElement(FLinks, curIndex, newIndex);
}

void TList::Clear() {
    // Deleting from the end notifies each item once, even when a notification touches the list.
    while (Count() > 0) Delete(Count() - 1);
    FList.shrink_to_fit();
    FLinks.shrink_to_fit();
}

void TList::Pack() {
    if (!FWatched) {
        std::erase(FList, nullptr);
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i]) {
            FList[kept] = FList[i];
            FLinks[kept++] = FLinks[i];
        }
    FList.resize(kept);
    FLinks.resize(kept);
}

void TList::Sort(const TListSortCompare& compare) {
    auto before = [&](void* a, void* b) { return compare(a, b) < 0; };
    if (!FWatched) {
        std::stable_sort(FList.begin(), FList.end(), before);
        return;
    }
    std::vector<size_t> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(FList[a], FList[b]); });
    std::vector<void*> items;
    std::vector<TObjectLink<TObject>> links;
    items.reserve(order.size());
    links.reserve(order.size());
    for (size_t i : order) {
        items.push_back(FList[i]);
        links.push_back(FLinks[i]);
    }
    FList = std::move(items);
    FLinks = std::move(links);
}

void TList::Assign(const TList* source) {
    Clear();
    // A watched source's freed items are not copied: nothing may take a handle of freed memory.
    for (int i = 0; i < source->Count(); ++i)
        if (!source->ItemFreed(i)) Add(source->FList[static_cast<size_t>(i)]);
}

TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* ptr, TListNotification action) {
    if (FOwnsObjects && action == lnDeleted) static_cast<TObject*>(ptr)->Free();
}

int TObjectList::FindInstanceOf(TClass cls, bool exact, int startAt) const {
    for (int i = std::max(startAt, 0); i < Count(); ++i) {
        TObject* item = Items(i);
        if (!item) continue;
        if (exact ? item->ClassType() == cls : item->InheritsFrom(cls)) return i;
    }
    return -1;
}

TThreadList::TThreadList() : FList(Create<TList>()) {}

TThreadList::~TThreadList() {
    std::lock_guard lock(FLock);
    FList->Free();
}

void TThreadList::Add(void* item) {
    std::lock_guard lock(FLock);
    if (FDuplicates == dupAccept || FList->IndexOf(item) < 0)
        FList->Add(item);
    else if (FDuplicates == dupError)
    {
        char text[64];
        std::snprintf(text, sizeof text, "Duplicates not allowed in this list ($0%jX)",
                      static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(item)));
        throw EListError(text);
    }
}

void TThreadList::Remove(void* item) {
    std::lock_guard lock(FLock);
    FList->Remove(item);
}

void TThreadList::Clear() {
    std::lock_guard lock(FLock);
    FList->Clear();
}

TList* TThreadList::LockList() {
    FLock.lock();
    return FList;
}

void TThreadList::UnlockList() { FLock.unlock(); }

} // namespace zf
