/*
 * Keeps a list of TOMObject items, searches it by GUID or name, and passes changes on to the
 * owning model. An item reports its own creation, update and destruction through the three change
 * hooks, which find the model with OMModel and set its modified flag. The relation lists set by
 * DefineRelations are what TOMObject::Link searches to turn a GUID text into an object.
 */
#include "framework/om_class.h"

#include "helpers/guids.h"
#include "framework/om_model.h"
#include "rtl/class_cast.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TOMClass) {
    c.Property("GUID", &TOMClass::GUID, &TOMClass::SetGUID);
    c.Property("Name", &TOMClass::Name, &TOMClass::SetName).Kind(tkWString);
}

TOMClass::TOMClass(TClass itemClass, TPersistent* owner, const std::string& name)
    : TOwnedCollection(owner, itemClass), FName(name) {}

void TOMClass::BeforeDestruction() {
    Clear(); // a descendant's clearing runs while it is still whole
    TOwnedCollection::BeforeDestruction();
}

TOMObject* TOMClass::Items(int index) const {
    // The cast is unchecked: it relies on the item class given to the constructor being a
    // TOMObject class.
    auto* item = static_cast<TOMObject*>(TCollection::Items(index));
    ItemAccessed(item);
    return item;
}

void TOMClass::SetItems(int index, TOMObject* value) { TCollection::SetItems(index, value); }

TOMObject* TOMClass::Add() { return static_cast<TOMObject*>(TCollection::Add()); }

void TOMClass::Clear() { TCollection::Clear(); }

TOMClass* TOMClass::RelationClass(TOMLink link) const {
    switch (link) {
    case olSource: return FSourceClass.Get();
    case olTarget: return FTargetClass.Get();
    case olTarget2: return FTarget2Class.Get();
    }
    return nullptr;
}

void TOMClass::DefineRelations(TOMClass* sourceClass, TOMClass* targetClass, TOMClass* target2Class) {
    FSourceClass = sourceClass;
    FTargetClass = targetClass;
    FTarget2Class = target2Class;
}

void TOMClass::MarkModelChanged(TObject* sender, TOMObject* item) {
    (void)sender;
    (void)item;
    if (TOMModel* model = OMModel()) model->SetModified(true);
}

void TOMClass::ItemUpdated(TObject* a, TOMObject* item, int b) {
    (void)a;
    (void)item;
    (void)b;
    if (TOMModel* model = OMModel()) model->SetModified(true);
}

void TOMClass::ItemChanged(int kind, TOMObject* item) {
    (void)kind;
    (void)item;
    if (TOMModel* model = OMModel()) model->SetModified(true);
}

void TOMClass::Notify(TCollectionItem* item, TCollectionNotification action) {
    TOwnedCollection::Notify(item, action);
    // Only additions are handled here. A freed item reports itself from
    // TOMObject::BeforeDestruction through ItemChanged.
    if (action == cnAdded) MarkModelChanged(this, ClassCast<TOMObject>(item));
}

TOMObject* TOMClass::FindItem(const std::string& guid) const {
    for (int i = 0; i < Count(); ++i) {
        TOMObject* item = Items(i);
        // Reading GUID() makes a text for an item that has none yet, so a search also fills in the
        // GUIDs of the items it passes.
        if (item->GUID() == guid) return item;
    }
    return nullptr;
}

TOMObject* TOMClass::FindItemFrom(const std::string& guid, int& hint) const {
    const int count = Count();
    // A hint outside the list, such as -1 or one left from a longer list, starts the search at 0.
    const int start = hint >= 0 && hint < count ? hint : 0;
    // Outward from the hint, both ways: workers finishing items a little out of order look one place back
    // as cheaply as one ahead (a walk on and round past the end passed nearly the whole list).
    TOMObject* item = nullptr;
    const auto found = [&](int i) {
        if (i < 0 || i >= count) return false;
        item = Items(i);
        if (item->GUID() != guid) return false;
        hint = i;
        return true;
    };
    // With 5 items and hint 3 the order is 3, 4, 2, 1, 0: indexes past one end are rejected by
    // found while the other side goes on, and the loop stops at distance 4, when both sides are
    // outside. Distance 0 is tried once, not twice. A miss leaves hint unchanged.
    for (int distance = 0; start + distance < count || start - distance >= 0; ++distance)
        if (found(start + distance) || (distance > 0 && found(start - distance))) return item;
    return nullptr;
}

TOMObject* TOMClass::FindByName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        TOMObject* item = Items(i);
        if (AnsiSameText(item->Name(), name)) return item;
    }
    return nullptr;
}

TOMModel* TOMClass::OMModel() const {
    TPersistent* owner = GetOwner();
    if (!owner) return nullptr;
    // Keyed on the class as well as the object: an owner still being made reports its classes so far.
    const TClass cls = owner->ClassType();
    // A null answer depends on the owner's class alone, so it holds for another owner of that
    // class. A model found is also compared with the owner itself, since two owners of one class
    // are different models.
    if (cls != FOwnerClass || (FModel && FModel != owner)) {
        FModel = ClassCast<TOMModel>(owner);
        FOwnerClass = cls;
    }
    return FModel;
}

void TOMClass::FillGUIDList(TStrings* list) const {
    if (!list) return;
    for (int i = 0; i < Count(); ++i) {
        TOMObject* item = Items(i);
        list->AddObject(item->GUID(), item);
    }
}

void TOMClass::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TOMClass*>(source);
    // Sources of other kinds are left to the inherited Assign.
    if (!other) {
        TOwnedCollection::Assign(source);
        return;
    }
    FName = other->FName;
    FSourceClass = other->FSourceClass;
    FTargetClass = other->FTargetClass;
    FTarget2Class = other->FTarget2Class;
}

} // namespace zf
