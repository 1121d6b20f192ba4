#pragma once
// TXOMClass: the list type of every data class of the program. On top of the relational list it has a
// re-entrant lock of its own that every structural change takes, a maximum number of items, marks,
// identifier texts of the whole list and of its marked items, an index by item UID, copying, moving and
// persistence of all items, and sorting.

#include <functional>
#include <string>
#include <vector>

#include "framework/named_lock.h"
#include "framework/xom_object.h"
#include "rtl/exceptions.h"

namespace zf {

class TList;
class TStream;
class TXOMModel;

// A framework error with a number (100: the list is full).
class EXOMError : public Exception {
public:
    EXOMError(const std::string& message, int errorNumber = 0) : Exception(message), FErrorNumber(errorNumber) {}
    const char* ClassName() const override { return "EXOMError"; }
    int ErrorNumber() const { return FErrorNumber; }
    void SetErrorNumber(int value) { FErrorNumber = value; }

private:
    int FErrorNumber;
};
ZF_DECLARE_EXCEPTION(ERIFailed, Exception)

enum TXOMSortDirection { stAscending, stDescending };
ZF_ENUM_NAMES(TXOMSortDirection, "stAscending", "stDescending")
enum TXOMSortOption { soCaseSensitive };
ZF_ENUM_NAMES(TXOMSortOption, "soCaseSensitive")
using TXOMSortOptions = Set<TXOMSortOption>;
// Negative, zero or positive as item1 sorts before, with or after item2.
using TXOMSortCompare = std::function<int(TXOMObject* item1, TXOMObject* item2)>;
using TXOMListEvent = std::function<void(TXOMClass* list)>;

// An event of the model's broadcasts: a code and an object.
struct TXOMModelEvent {
    int Code = 0;
    TObject* Object = nullptr;
};

class TXOMClass : public TOMClass {
    ZF_CLASS(TXOMClass, TOMClass)
public:
    // A list of itemClass items (a TXOMObject class); owner, when given, is the model it registers with.
    TXOMClass(TClass itemClass, TPersistent* owner = nullptr, const std::string& name = "");
    ~TXOMClass() override;
    // Names the lock after the list's class, registers with the owning model and the property engine.
    void AfterConstruction() override;
    // Tells the listeners (NotifyPropEvent kind 11) and sets Destroying.
    void BeforeDestruction() override;

    // --- lock ---
    // Re-entrant; the lock is created with the list and named after its class ("TXOMClass.Lock").
    virtual void LockList();
    virtual void UnLockList();
    // Locks without waiting; false when another thread holds the lock.
    virtual bool TryLockList();
    // Locks destination, then source (either may be none or the same list). While another thread holds
    // source, destination is released and both are tried again, so that two threads moving objects in
    // opposite directions between two lists never deadlock.
    static void LockTwo(TXOMClass* destination, TXOMClass* source);
    static void UnLockTwo(TXOMClass* destination, TXOMClass* source);
    bool UseLocking() const { return FUseLocking; }
    void SetUseLocking(bool value) { FUseLocking = value; }
    bool Destroying() const { return FDestroying; }
    void SetDestroying(bool value) { FDestroying = value; }

    // --- items ---
    TXOMObject* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    // Appends a new item that takes the list's mark; EXOMError 100 when MaxCount is reached.
    TXOMObject* Add() override;
    // Appends a new item without the MaxCount check: for copies and items read from streams.
    TXOMObject* AddUnchecked();
    void Clear() override;
    int MaxCount() const { return FMaxCount; }
    void SetMaxCount(int value) { FMaxCount = value; }
    virtual bool MaxReached() const;
    virtual void DeleteItem(const std::string& guid);
    virtual void DeleteGUID(const std::string& guid);
    // Moves the item at the larger index to the smaller and the one after the smaller to the larger;
    // bad or equal indexes do nothing.
    virtual void Exchange(int i, int j);
    virtual void AddToList(TList* list);
    // Whether any item's GUID is found in the other list.
    virtual bool Overlaps(TXOMClass* other);
    // 'a','b','c', each GUID quoted for SQL (a quote inside doubled)
    virtual std::string QuotedGuidList();
    // A text made of item's fields, for lists that show their items as text; the base has none.
    virtual std::string ItemText(TXOMObject* item, const std::vector<std::string>& fields);
    // The owning model when it is a TXOMModel.
    TXOMModel* XOMModel() const;
    virtual void RemoveDuplicates(TOMClass* target);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool Copyable() const { return FCopyable; }
    void SetCopyable(bool value) { FCopyable = value; }
    virtual int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value) { FStateIndex = value; }

    // --- marks ---
    bool Marked() const { return FMarked; }
    // Marks the list and every item; later Add items take the mark.
    virtual void SetMarked(bool value);
    virtual void SetAllMarked(bool value);
    virtual bool Mark();
    virtual bool UnMark();
    // Mark or unmark every item, leaving the list's own mark.
    void MarkAll();
    void UnMarkAll();
    virtual int CountMarked();
    virtual int CountUnMarked();
    virtual TXOMObject* FirstMarked() const;

    // --- identifiers ---
    // A 32-character hash of the items' GUIDs (or of the marked items' only).
    virtual std::string BuildUID(bool markedOnly);
    // Cached until the items change.
    const std::string& UID();
    // Recomputed on every read.
    const std::string& MarkedUID();
    // Replace the kept texts until the list changes (UID) or until the next read (MarkedUID).
    void SetUID(const std::string& value) { FUID = value; }
    void SetMarkedUID(const std::string& value) { FMarkedUID = value; }
    // Item UID -> item, sorted; made by BeginUIDIndex, freed by EndUIDIndex.
    virtual void BeginUIDIndex();
    virtual void EndUIDIndex();
    TMyHashedStringList* UIDIndex() const { return FUIDIndex; }
    // The item with that UID through the index (a linear search without one); none when absent.
    TXOMObject* FindUID(const std::string& uid) const;

    // --- copies, moves, persistence ---
    void Assign(TPersistent* source) override;
    virtual void CopyTo(TOMClass* list, bool force);
    virtual void MoveTo(TOMClass* list);
    virtual std::string AsString();
    virtual void FromString(const std::string& text);
    virtual void SaveToStream(TStream* stream);
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);

    // --- property definitions of the list's class ---
    virtual int PropCount();
    // The definition at index, or none; read only.
    virtual TOMProp* Props(int index);
    virtual TOMProp* GetProperty(const std::string& name);
    virtual TOMProp* AddPropDefinition(const std::string& name, TPropDataType dataType);
    virtual void ReadProperties(TOMProps* target, TPropDataTypes dataTypes);
    virtual std::string EntryString();

    // --- sorting ---
    virtual void Sort(const std::vector<std::string>& propNames, TXOMSortDirection direction = stAscending,
                      TXOMSortOptions options = {});
    // onBefore runs first, onAfter last, also when the sort raised.
    virtual void SortWith(const TXOMSortCompare& compare, TXOMSortDirection direction = stAscending,
                          const TXOMListEvent& onAfter = nullptr, const TXOMListEvent& onBefore = nullptr);
    // The sort key of item; empty makes Sort build it from the property values.
    virtual void SortKeyText(TXOMObject* item, const std::vector<std::string>& propNames, std::string& text);

    // --- change hooks ---
    void MarkModelChanged(TObject* sender, TOMObject* item) override;
    void ItemUpdated(TObject* a, TOMObject* item, int b) override;
    // Forgets the identifier texts and takes item out of the list under the lock.
    void ItemChanged(int kind, TOMObject* item) override;
    virtual void NotifyPropEvent(TOMProp* prop, TObject* sender, bool flag, int kind, TObject* value,
                                 TXOMClass* list);
    virtual void HandleModelEvent(const TXOMModelEvent& event);
    virtual void HandleModelEvent2(const TXOMModelEvent& event);
    virtual TObject* AddNotifiers(TObject* x) { return x; }

    // The registration entry of the owning model (set by the model); not owned.
    TObject* ModelEntry() const { return FModelEntry; }
    void SetModelEntry(TObject* value) { FModelEntry = value; }

private:
    [[gnu::noinline, gnu::cold]] void TracedLockList();
    [[gnu::noinline, gnu::cold]] void TracedUnLockList();

    TxomCriticalSection FLock{"TXOMClass.Lock"}; // lists are made by the thousand: not a block of its own
    int FMaxCount = -1;
    bool FVisible = true;
    bool FCopyable = false;
    TObject* FModelEntry = nullptr;
    bool FDestroying = false;
    bool FUseLocking = true;
    std::string FUID;
    std::string FMarkedUID;
    int FStateIndex = -1;
    bool FMarked = false;
    TMyHashedStringList* FUIDIndex = nullptr;
};

// Locks a list for a scope; none locks nothing.
class TXOMListLock {
public:
    explicit TXOMListLock(TXOMClass* list) : FList(list) {
        if (FList) FList->LockList();
    }
    ~TXOMListLock() {
        if (FList) FList->UnLockList();
    }
    TXOMListLock(const TXOMListLock&) = delete;
    TXOMListLock& operator=(const TXOMListLock&) = delete;

private:
    TXOMClass* FList;
};

} // namespace zf
