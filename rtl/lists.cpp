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
}

void TList::SetCapacity(int value) {
    if (value < Count()) throw EListError("List capacity (" + std::to_string(value) + ") exceeded.");
    FList.reserve(static_cast<size_t>(value));
}

void* TList::Items(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)];
}

void TList::SetItems(int index, void* item) {
    CheckIndex(index);
    void*& slot = FList[static_cast<size_t>(index)];
    if (slot == item) return;
    void* old = slot;
    slot = item;
    if (old) Notify(old, lnDeleted);
    if (item) Notify(item, lnAdded);
}

int TList::Add(void* item) {
    FList.push_back(item);
    if (item) Notify(item, lnAdded);
    return Count() - 1;
}

void TList::Insert(int index, void* item) {
    if (index < 0 || index > Count()) IndexError(index);
    FList.insert(FList.begin() + index, item);
    if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
    CheckIndex(index);
    void* item = FList[static_cast<size_t>(index)];
    FList.erase(FList.begin() + index);
    if (item) Notify(item, lnDeleted);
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
    Notify(item, lnExtracted);
    return item;
}

int TList::IndexOf(void* item) const {
    auto it = std::find(FList.begin(), FList.end(), item);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    void* item = FList[static_cast<size_t>(curIndex)];
    FList.erase(FList.begin() + curIndex);
    FList.insert(FList.begin() + newIndex, item);
}

void TList::Clear() {
    // Deleting from the end notifies each item once, even when a notification touches the list.
    while (Count() > 0) Delete(Count() - 1);
    FList.shrink_to_fit();
}

void TList::Pack() {
    std::erase(FList, nullptr);
}

void TList::Sort(const TListSortCompare& compare) {
    std::stable_sort(FList.begin(), FList.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Assign(const TList* source) {
    Clear();
    for (void* item : source->FList) Add(item);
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
