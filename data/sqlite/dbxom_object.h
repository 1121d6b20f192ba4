#pragma once
// TDBXOMObject: the base of every data object that stands for one row of a query result held by a
// TDBXOMClass. It is created empty for its row and filled from it on first read through the list; it keeps
// the list's count of marked objects in step and hands single column values to and from its row.
// Derived classes read their columns in FillFromDataSet (and, lighter, PreFillFromDataSet) and write them
// in StoreToDataSet.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/xom_object.h"
#include "rtl/variant.h"

namespace zf {

class TComponent;
class TDBXOMClass;
class TDBXOMDataSet;

class TDBXOMObject : public TXOMObject {
    ZF_CLASS(TDBXOMObject, TXOMObject)
public:
    explicit TDBXOMObject(TCollection* collection = nullptr) : TXOMObject(collection) {}
    // One object per row, by the million: small blocks (rtl/small_blocks.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
    void BeforeDestruction() override;

    // --- state of the object against its row ---
    // Filled from its row.
    bool Enumerated() const { return FState & kEnumerated; }
    void SetEnumerated(bool value) { SetState(kEnumerated, value); }
    // PreFillFromDataSet (or a full fill) has run.
    bool PreFilled() const { return FState & kPreFilled; }
    void SetPreFilled(bool value) { SetState(kPreFilled, value); }
    // Belongs to a row of the list's datasets.
    bool Bound() const { return FState & kBound; }
    void SetBound(bool value) { SetState(kBound, value); }
    // The holding list's filling flag; false outside a TDBXOMClass.
    bool Enumerating() const;

    // --- the list ---
    // The holding list when it is a TDBXOMClass; none.
    virtual TDBXOMClass* DBXOMClass() const;
    // Moves the object into another list, taking its mark's count along; the old list forgets the row and
    // the object arrives unbound.
    virtual void SetCollection(TCollection* list);
    TXOMObject* MoveTo(TOMClass* list, bool force) override;
    using TXOMObject::MoveTo;
    // While the list is filtered and its view stands for this object: the position in the view; else the
    // position in the list.
    int Index() const;
    void SetIndex(int value);
    // The position in the list, ignoring any view.
    int AbsoluteIndex() const { return TCollectionItem::Index(); }
    void SetAbsoluteIndex(int value) { TXOMObject::SetIndex(value); }
    // The position of Original in its list; -1 without Original.
    int OriginalIndex() const;

    // --- marks, counted by the list ---
    bool Mark() override;
    bool UnMark() override;
    // Published Marked: writing marks or unmarks.
    void SetMarkedByProperty(bool value);

    // --- values of the row ---
    // Writes value into the row's column through the list; nothing unless filled, and nothing during an
    // assignment or while the list fills.
    virtual void StoreDataValue(const std::string& fieldName, const Variant& value);
    // Unassigned when the list cannot read it.
    virtual void EnumDataValue(const std::string& fieldName, Variant& value);
    virtual void StoreToDataSet(TDBXOMDataSet* dataSet) { (void)dataSet; }
    virtual void PreFillFromDataSet(TDBXOMDataSet* dataSet) { (void)dataSet; }
    // Reads the current row of the dataset's buffer.
    virtual void FillFromDataSet(TDBXOMDataSet* dataSet) { (void)dataSet; }
    // Fills from the current row of any buffered dataset, outside the list's row mapping; anything else is
    // ignored.
    virtual void FillFromDataQuick(TComponent* dataSet);
    virtual void EnsurePreFilled();
    virtual void EnsureFilled();

private:
    enum : uint8_t { kEnumerated = 1, kPreFilled = 2, kBound = 4 };
    void SetState(uint8_t flag, bool value) { FState = static_cast<uint8_t>(value ? FState | flag : FState & ~flag); }
    // One byte, which fits in the tail of the base object: a row object by the million is 8 bytes smaller.
    uint8_t FState = 0;
};

} // namespace zf
