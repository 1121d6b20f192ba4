#include "data/sqlite/dbxom_object.h"

#include "data/sqlite/dbxom_class.h"
#include "rtl/small_blocks.h"

namespace zf {

void* TDBXOMObject::operator new(std::size_t size) { return AllocateSmallBlock(size); }
// Delete through the virtual destructor passes the size of the real derived type, so a block goes
// back with the size it was taken with.
void TDBXOMObject::operator delete(void* memory, std::size_t size) { FreeSmallBlock(memory, size); }

ZF_PUBLISHED(TDBXOMObject) {
    c.Property("OriginalIndex", &TDBXOMObject::OriginalIndex);
    // Written through SetMarkedByProperty, since setting the mark directly would bypass the list's
    // count.
    c.Property("Marked", &TDBXOMObject::Marked, &TDBXOMObject::SetMarkedByProperty).Stored(false);
}

namespace {

// The list of object when it is a TDBXOMClass that is not going away.
TDBXOMClass* LiveList(TCollection* list) {
    // A list being destroyed is treated as no list, so that objects do not update counts in it on
    // their way out.
    auto* dbxom = dynamic_cast<TDBXOMClass*>(list);
    return dbxom && !dbxom->Destroying() ? dbxom : nullptr;
}

} // namespace

TDBXOMClass* TDBXOMObject::DBXOMClass() const { return dynamic_cast<TDBXOMClass*>(Collection()); }

bool TDBXOMObject::Enumerating() const {
    TDBXOMClass* list = DBXOMClass();
    return list && list->Filling();
}

void TDBXOMObject::BeforeDestruction() {
    // Done before the base runs, while the object still knows its list.
    if (Marked())
        if (TDBXOMClass* list = LiveList(Collection())) list->DecMarked();
    TXOMObject::BeforeDestruction();
}

void TDBXOMObject::SetCollection(TCollection* list) {
    TCollection* old = Collection();
    if (list == old) return;
    if (TDBXOMClass* from = LiveList(old)) {
        // The old list is told while the object still belongs to it; after the base call
        // Collection() is the new one.
        from->ItemChanged(0, this);
        if (Marked()) from->DecMarked();
    }
    TXOMObject::SetCollection(list);
    // Its row stayed behind in the old list.
    SetBound(false);
    if (TDBXOMClass* to = LiveList(list)) {
        to->ForgetUIDs();
        if (Marked()) to->IncMarked();
    }
}

TXOMObject* TDBXOMObject::MoveTo(TOMClass* list, bool force) {
    TDBXOMClass* from = LiveList(Collection());
    // Read before the move, because the base call may free this object; afterwards no member is
    // touched until result proves to be this.
    bool marked = Marked();
    TXOMObject* result = TXOMObject::MoveTo(list, force);
    // Freed (no list), found an object already there, or stayed: no count moves.
    if (result != this || static_cast<TCollection*>(list) == static_cast<TCollection*>(from)) return result;
    if (from && marked) from->DecMarked();
    SetBound(false);
    if (TDBXOMClass* to = LiveList(list)) {
        to->ForgetUIDs();
        if (marked) to->IncMarked();
    }
    return result;
}

int TDBXOMObject::Index() const {
    TDBXOMClass* list = DBXOMClass();
    if (list && list->Filtered() && list->View())
        if (TDBXOMObject* standIn = list->View()->FindOriginal(const_cast<TDBXOMObject*>(this)))
            return standIn->AbsoluteIndex();
    return AbsoluteIndex();
}

void TDBXOMObject::SetIndex(int value) {
    TDBXOMClass* list = DBXOMClass();
    if (list && list->Filtered() && list->View())
        if (TDBXOMObject* standIn = list->View()->FindOriginal(this)) {
            SetAbsoluteIndex(AbsoluteIndex() + (value - standIn->AbsoluteIndex()));
            standIn->SetIndex(value);
            return;
        }
    TXOMObject::SetIndex(value);
}

int TDBXOMObject::OriginalIndex() const {
    TXOMObject* original = Original();
    // The plain collection position, not one mapped to a filtered view.
    return original ? original->TCollectionItem::Index() : -1;
}

// Marking twice must not count twice: the count drops first when the object was marked already.
bool TDBXOMObject::Mark() {
    TDBXOMClass* list = DBXOMClass();
    if (Marked() && list) list->DecMarked();
    bool result = TXOMObject::Mark();
    // Asks Marked() again instead of trusting result, so the count follows the state the base
    // really left.
    if (Marked() && list) list->IncMarked();
    if (list && list->Filtered() && list->View())
        if (TDBXOMObject* standIn = list->View()->FindOriginal(this)) return standIn->Mark();
    return result;
}

bool TDBXOMObject::UnMark() {
    TDBXOMClass* list = DBXOMClass();
    // As in Mark: the count drops first and comes back if the base leaves the object marked.
    if (Marked() && list) list->DecMarked();
    bool result = TXOMObject::UnMark();
    if (Marked() && list) list->IncMarked();
    if (list && list->Filtered() && list->View())
        if (TDBXOMObject* standIn = list->View()->FindOriginal(this)) return standIn->UnMark();
    return result;
}

void TDBXOMObject::SetMarkedByProperty(bool value) {
    if (value)
        Mark();
    else
        UnMark();
}

void TDBXOMObject::StoreDataValue(const std::string& fieldName, const Variant& value) {
    // FillFromDataQuick sets Enumerated after the read, so on a first fill setters called by
    // FillFromDataSet write nothing back to the row.
    if (!Enumerated() || InAssign()) return;
    if (TDBXOMClass* list = DBXOMClass()) list->StoreDataValue(this, fieldName, value);
}

void TDBXOMObject::EnumDataValue(const std::string& fieldName, Variant& value) {
    // Cleared first, so that no old content of value passes for a column value.
    value = Unassigned();
    if (TDBXOMClass* list = DBXOMClass()) list->EnumDataValue(this, fieldName, value);
}

void TDBXOMObject::FillFromDataQuick(TComponent* dataSet) {
    auto* buffered = dynamic_cast<TBufDataSet*>(dataSet);
    if (!buffered) return;
    // A temporary wrapper gives FillFromDataSet the type it expects. The guards below run in
    // reverse order, also on an exception: the filling flag returns to its earlier value, then the
    // borrowed buffer is detached, and then the wrapper goes.
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    rows->SetDataSet(buffered);
    TDBXOMClass* list = DBXOMClass();
    struct TGiveBack {
        TDBXOMDataSet* Rows;
        ~TGiveBack() { Rows->SetDataSet(nullptr); }
    } giveBack{rows.get()};
    struct TFilling {
        TDBXOMClass* List;
        bool Saved;
        ~TFilling() {
            if (List) List->SetFilling(Saved);
        }
    } filling{list, list && list->Filling()};
    if (list) list->SetFilling(true);
    FillFromDataSet(rows.get());
    // Reached when the read succeeded; if it throws, both flags stay as they were.
    SetEnumerated(true);
    SetBound(true);
}

void TDBXOMObject::EnsurePreFilled() {
    if (PreFilled()) return;
    // The true asks the list for the light fill, the false in EnsureFilled for the full one.
    // Outside a TDBXOMClass nothing is filled and the flag stays unset.
    if (TDBXOMClass* list = DBXOMClass()) list->FillItem(this, true);
}

void TDBXOMObject::EnsureFilled() {
    if (Enumerated()) return;
    if (TDBXOMClass* list = DBXOMClass()) list->FillItem(this, false);
}

} // namespace zf
