#pragma once
// TXOMObject: the data object most data classes of the program derive from. On top of the relational
// object it has a mark, a unique identifier text, access to its class's property definitions by name,
// a family of copy operations, moves between framework lists under their locks, validation, and
// persistence as component text, stream or file.

#include <functional>
#include <memory>
#include <string>

#include "framework/om_object.h"
#include "framework/prop_engine.h"

namespace zf {

class TStream;
class TXOMClass;
class TMyHashedStringList;

// A check that Validate runs after each definition's own; false with a message fails.
using TXOMValidateEvent = std::function<bool(TOMProp* prop, std::string& message)>;

class TXOMObject : public TOMObject {
    ZF_CLASS(TXOMObject, TOMObject)
public:
    explicit TXOMObject(TCollection* collection = nullptr);
    ~TXOMObject() override;
    // Traces, joins the list and registers the class with the property engine.
    void AfterConstruction() override;
    // Leaves the list under its lock.
    void BeforeDestruction() override;

    // --- identity and marks ---
    virtual std::string GetUIDText() const;
    // GetUIDText on first use, then kept until ClearUID.
    const std::string& UID();
    // Replaces the kept UID (an empty text makes the next read build it again).
    void SetUID(const std::string& value);
    // Forgets the kept UID; writers of the values GetUIDText reads call it.
    void ClearUID() {
        if (FUID) FUID->clear();
    }
    // A new GUID in the braced form; UID stays as it was.
    virtual void GetNewGUID();
    // GetNewGUID's GUID, made only when first read: an object whose row brings its own GUID makes none.
    void GetNewGUIDWhenRead() { MakeBracedGUIDWhenRead(); }
    virtual int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value) { FStateIndex = value; }
    bool Marked() const { return FMarked; }
    void SetMarked(bool value) { FMarked = value; }
    virtual bool Mark();
    virtual bool UnMark();
    // True while BaseAssign, AsString or FromString runs, so setters can tell a copy from an edit.
    bool InAssign() const { return FInAssign; }
    void SetInAssign(bool value) { FInAssign = value; }

    // --- the list and the relational links, typed ---
    // The holding list when it is a TXOMClass.
    TXOMClass* XOMClass() const;
    TXOMObject* Original() const;
    TXOMObject* Source() const;
    // Sets the cached Source object only; SourceGUID keeps its text.
    void SetSource(TXOMObject* value) { SetCachedLink(olSource, value); }
    TXOMObject* Target() const;
    TXOMObject* Target2() const;

    // --- property definitions ---
    virtual int PropCount();
    // The definition at index, or none; read only.
    virtual TOMProp* Props(int index);
    // The definition of name (ignoring case), or none.
    virtual TOMProp* Prop(const std::string& name);
    virtual TOMProp* GetProperty(const std::string& name) { return Prop(name); }
    // Prop(name), or a definition made on demand with dataType (the object then reads its definitions anew).
    virtual TOMProp* PropDefinition(const std::string& name, TPropDataType dataType);
    virtual void ApplyDefaults();
    virtual void ReadProperties(TOMProps* target, TPropDataTypes dataTypes);
    // Class-typed definitions: mode -1 all, 1 those with DefinedFlag, other modes those without.
    virtual int CountClasses(int mode);
    virtual std::string EntryString();
    virtual std::string SourceEntryString();
    virtual std::string TargetEntryString();
    // Tells the holding list (kind 0 after MoveTo, 2 after Validate, 4 after a Validate of one definition);
    // kind 0 applies the defaults.
    virtual void NotifyPropChange(TObject* sender, TOMProp* prop, bool flag, int kind);

    // --- moves and copies between lists ---
    using TOMObject::CopyTo;
    using TOMObject::HideTo;
    using TOMObject::MoveTo;
    // Without force, an object of list with this GUID is the result and nothing moves. Otherwise the object
    // moves into list under the locks (destination first); none frees it.
    virtual TXOMObject* MoveTo(TOMClass* list, bool force);
    void MoveTo(TOMClass* list) override;
    // Without force, an object of list with this GUID is updated from this one; otherwise a new copy.
    virtual TXOMObject* CopyTo(TOMClass* list, bool force);
    // Without force, an object of list with this GUID is the result unchanged; otherwise a hidden entry.
    virtual TXOMObject* HideTo(TOMClass* list, bool force);

    // --- copying ---
    using TOMObject::Assign;
    // The relational copy, then every stored property (sub-lists' items included).
    void Assign(TOMObject* source) override;
    // The relational copy only.
    virtual void CleanAssign(TOMObject* source);
    // A copy by streaming: everything source stores, GUID and Name included; not Marked.
    virtual void QuickAssign(TXOMObject* source);
    virtual void BaseAssign(TOMObject* source, bool withObjects);
    // The relational copy, then plain values and event handlers; class-typed properties are left.
    virtual void AssignButObjects(TOMObject* source);
    // Assign, keeping this object's GUID.
    virtual void AssignButGUID(TOMObject* source);

    // --- persistence through the object streamer ---
    virtual std::string AsString();
    virtual void FromString(const std::string& text);
    virtual void SaveToStream(TStream* stream);
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);
    // Same class and the same stream bytes.
    virtual bool SameContent(TXOMObject* other);

    // --- validation ---
    // With prop: that definition's check. Without: every definition, then OnValidate; the first failure wins.
    virtual bool Validate(TObject* sender, std::string& message, TOMProp* prop = nullptr);
    const TXOMValidateEvent& OnValidate() const;
    void SetOnValidate(TXOMValidateEvent value);

    // Moving into another list locks the destination list, then the present one; reordering locks the list.
    void SetCollection(TCollection* value);
    void SetIndex(int value);

private:
    // Copies the stored properties of source; class-typed ones only with copyObjects.
    void CopyProperties(TXOMObject* source, bool copyObjects, bool withObjects);
    // The object a class-typed property refers to when source owns it (so copying the reference would
    // make two owners).
    static bool OwnedBy(TObject* obj, TObject* owner);

    std::unique_ptr<TXOMValidateEvent> FOnValidate; // made when set: objects come by the million
    // The class's property definitions with their index by name, made when first asked for.
    struct TPropCache;
    std::unique_ptr<TPropCache> FProps;
    std::unique_ptr<std::string> FUID; // made when first asked for
    int FStateIndex = -1;
    bool FInAssign = false;
    bool FMarked = false;
};

} // namespace zf
