#pragma once
// TList (a list of untyped pointers), TObjectList (objects, optionally owned) and TThreadList (a TList behind
// a lock), with the runtime's index errors and notifications.

#include <functional>
#include <mutex>
#include <vector>

#include "rtl/object.h"
#include "rtl/object_link.h"

namespace zf {

enum TListNotification { lnAdded, lnExtracted, lnDeleted };
enum TDuplicates { dupIgnore, dupAccept, dupError };
ZF_ENUM_NAMES(TDuplicates, "dupIgnore", "dupAccept", "dupError")

// Negative, zero or positive as item1 sorts before, with or after item2.
using TListSortCompare = std::function<int(void* item1, void* item2)>;

class TList : public TObject {
    ZF_CLASS(TList, TObject)
public:
    ~TList() override;

    int Count() const { return static_cast<int>(FList.size()); }
    // Growing adds nil items; shrinking deletes the items past the new count.
    void SetCount(int value);
    int Capacity() const { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int value);

    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; returns its former index or -1.
    int Remove(void* item);
    // Removes the first occurrence without the deletion notification; returns the item or nullptr.
    void* Extract(void* item);
    int IndexOf(void* item) const;
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    void Clear();
    // Removes the nil items.
    void Pack();
    void Sort(const TListSortCompare& compare);
    void Assign(const TList* source);

    const std::vector<void*>& List() const { return FList; }

    // From now on the list keeps each item's handle beside it (its items must be objects): an item freed
    // while listed reads as freed (ItemFreed), IndexOf and Remove never answer its place, and deleting it
    // tells no one. Lists that never ask pay nothing.
    void WatchItems();
    // Whether the item at index was an object that is gone now; false for a nil item or an unwatched list.
    bool ItemFreed(int index) const;

protected:
    virtual void Notify(void* ptr, TListNotification action) {
        (void)ptr;
        (void)action;
    }
    void CheckIndex(int index) const;

private:
    std::vector<void*> FList;
    // In step with FList while watched, empty otherwise.
    std::vector<TObjectLink<TObject>> FLinks;
    bool FWatched = false;
};

class TObjectList : public TList {
    ZF_CLASS(TObjectList, TList)
public:
    TObjectList() = default;
    explicit TObjectList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TObjectList() override;

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
    void SetItems(int index, TObject* item) { TList::SetItems(index, item); }
    TObject* First() const { return Items(0); }
    TObject* Last() const { return Items(Count() - 1); }
    int Add(TObject* item) { return TList::Add(item); }
    void Insert(int index, TObject* item) { TList::Insert(index, item); }
    int Remove(TObject* item) { return TList::Remove(item); }
    TObject* Extract(TObject* item) { return static_cast<TObject*>(TList::Extract(item)); }
    int IndexOf(TObject* item) const { return TList::IndexOf(item); }
    // The index of the first item of exactly (exact) or at least (not exact) class cls, from startAt on.
    int FindInstanceOf(TClass cls, bool exact = true, int startAt = 0) const;

protected:
    // Frees deleted items when the list owns them.
    void Notify(void* ptr, TListNotification action) override;

private:
    bool FOwnsObjects = true;
};

class TThreadList : public TObject {
    ZF_CLASS(TThreadList, TObject)
public:
    TThreadList();
    ~TThreadList() override;

    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }

    // Adds unless the item is present and duplicates are ignored; raises EListError when they are errors.
    void Add(void* item);
    void Remove(void* item);
    void Clear();
    // Takes the lock and hands out the list; every LockList needs its UnlockList.
    TList* LockList();
    void UnlockList();

private:
    std::recursive_mutex FLock;
    TList* FList;
    TDuplicates FDuplicates = dupIgnore;
};

} // namespace zf
