#pragma once
// TOMClass: the list of relational objects. It owns its items, finds them by GUID and name, and names the
// lists that hold its items' Source, Target and Target2 objects. Additions, updates and removals mark the
// model that owns the list as modified.

#include <string>

#include "framework/om_object.h"
#include "rtl/object_link.h"

namespace zf {

class TOMModel;
class TStrings;

class TOMClass : public TOwnedCollection {
    ZF_CLASS(TOMClass, TOwnedCollection)
public:
    // A list of itemClass items (a TOMObject class) owned, for streaming and its model, by owner.
    TOMClass(TClass itemClass, TPersistent* owner, const std::string& name);
    void BeforeDestruction() override;

    // Made when first read.
    const std::string& GUID() const { return FGUID.Get(); }
    void SetGUID(const std::string& value) { FGUID.Set(value); }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }

    // The item at index (EListError outside 0..Count-1), after ItemAccessed has seen it.
    virtual TOMObject* Items(int index) const;
    virtual void SetItems(int index, TOMObject* value);
    TOMObject* Add() override;
    void Clear() override;

    // --- relation lists ---
    TOMClass* SourceClass() const { return FSourceClass.Get(); }
    TOMClass* TargetClass() const { return FTargetClass.Get(); }
    TOMClass* Target2Class() const { return FTarget2Class.Get(); }
    TOMClass* RelationClass(TOMLink link) const;
    virtual void DefineRelations(TOMClass* sourceClass, TOMClass* targetClass, TOMClass* target2Class);

    // --- change hooks; here each marks the model as modified ---
    virtual void MarkModelChanged(TObject* sender, TOMObject* item);
    virtual void ItemUpdated(TObject* a, TOMObject* item, int b);
    virtual void ItemChanged(int kind, TOMObject* item);

    // The first item, in index order, with that GUID (compared exactly); none when there is none.
    virtual TOMObject* FindItem(const std::string& guid) const;
    // An item with that GUID, looked for from index hint outward, both ways (a list walked in order, or
    // nearly so, finds each next item at once); hint becomes the index found. GUIDs name one item each, so
    // it is the item FindItem finds.
    TOMObject* FindItemFrom(const std::string& guid, int& hint) const;
    // The first item whose Name equals name ignoring case; none when there is none.
    virtual TOMObject* FindByName(const std::string& name) const;
    // The owner when it is a TOMModel.
    virtual TOMModel* OMModel() const;
    // Adds each item's GUID with the item as its object; nothing for none.
    virtual void FillGUIDList(TStrings* list) const;
    // From another TOMClass: Name and the relation lists, not the items nor the GUID.
    void Assign(TPersistent* source) override;

protected:
    // Sees every item that Items hands out; lists that fill items on demand use it.
    virtual void ItemAccessed(TOMObject* item) const { (void)item; }
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    TLazyGUID FGUID;
    std::string FName;
    // Watched: a relation list outlives a class a script frees.
    TObjectLink<TOMClass> FSourceClass;
    TObjectLink<TOMClass> FTargetClass;
    TObjectLink<TOMClass> FTarget2Class;
    // The owner's class when OMModel last looked, and its answer: every item made or freed asks, and the
    // walk up the owner's classes costs more than the rest of the question.
    mutable TClass FOwnerClass = nullptr;
    mutable TOMModel* FModel = nullptr;
};

} // namespace zf
