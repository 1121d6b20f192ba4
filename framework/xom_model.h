#pragma once
// TXOMModel: the base of every model of the program. On top of the relational model it keeps a registry of
// the lists that belong to it, has a lock of its own around loading and saving, saves and loads itself as a
// component stream, optionally zlib-compressed, and saves through a safe replacement of the target file.
// Loading forgives a wrong guess of the compression: it retries once with the other setting.
//
// Descendants make their lists (TXOMClass with the model as owner, which registers them) in their
// constructor and their initial content in AfterConstruction, which Reset runs again.

#include <cstdint>
#include <mutex>
#include <string>

#include "framework/om_model.h"
#include "framework/prop_engine.h"
#include "framework/xom_class.h"

namespace zf {

class TStream;
class TxomCriticalSection;

// One registered list of a model.
class TModelClass : public TXOMObject {
    ZF_CLASS(TModelClass, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    // The list; not owned.
    TXOMClass* RegisteredList() const { return FRegisteredList; }
    void SetRegisteredList(TXOMClass* value) { FRegisteredList = value; }

private:
    TXOMClass* FRegisteredList = nullptr;
};

// The registry of a model's lists, in registration order.
class TModelClasses : public TXOMClass {
    ZF_CLASS(TModelClasses, TXOMClass)
public:
    using TXOMClass::TXOMClass;

    TModelClass* Items(int index) const override;
    // The first entry of list; none when it is not registered.
    virtual TModelClass* FindClass(TXOMClass* list) const;
    // Clears every registered list, from the last to the first.
    virtual void ClearAll();
    // With clearFirst ClearAll; then runs every list's AfterConstruction again, from the last to the first.
    virtual void ResetAll(bool clearFirst);
    // Sets Destroying of every registered list (not of the registry itself).
    virtual void SetDestroying(bool value);
};

class TXOMModel : public TOMModel {
    ZF_CLASS(TXOMModel, TOMModel)
public:
    explicit TXOMModel(TComponent* owner = nullptr);
    ~TXOMModel() override;
    // The component's own step on the first call only, so that Reset can run the set-up again.
    void AfterConstruction() override;
    // Tells the lists (NotifyClasses 11) and sets Destroying, so that lists going away no longer unregister.
    void BeforeDestruction() override;

    bool Destroying() const { return FDestroying; }
    virtual int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value) { FStateIndex = value; }
    // Published: what descendants report and store. ResultCode has no default, so it is always written.
    int32_t ResultCode() const { return FResultCode; }
    void SetResultCode(int32_t value) { FResultCode = value; }
    const std::string& ResultText() const { return FResultText; }
    void SetResultText(const std::string& value) { FResultText = value; }

    // --- the registry of lists ---
    TModelClasses* RegisteredClasses() const { return FRegisteredClasses; }
    // The entry of list, made on its first registration (TXOMClass's set-up calls it for lists the model
    // owns).
    virtual TModelClass* RegisterClass(TXOMClass* list);
    // Frees the entry of list; nothing while the model is being destroyed.
    virtual void UnregisterClass(TXOMClass* list);
    // Each list's NotifyPropEvent with kind and flag; an exception of one list is dropped. Kind 11: the model
    // is being destroyed.
    virtual void NotifyClasses(int kind, bool flag);
    // The first registered list whose Name equals name ignoring case; none.
    virtual TXOMClass* FindRegisteredClass(const std::string& name);
    // Each list's HandleModelEvent; an exception ends the walk and passes on.
    virtual void BroadcastModelEvent(const TXOMModelEvent& event);
    // Each list's HandleModelEvent2; an exception of one list is dropped.
    virtual void BroadcastModelEvent2(const TXOMModelEvent& event);
    virtual TOMProp* AddPropDefinition(const std::string& name, TPropDataType dataType);

    // --- content ---
    // Clears every registered list.
    virtual void Clear();
    // Clear, not modified, and the set-up (AfterConstruction) again, which gives the initial content again.
    virtual void Reset();
    // From another TXOMModel: a copy through its uncompressed component stream; anything else changes
    // nothing.
    void Assign(TPersistent* source) override;

    // --- streams and files ---
    using TOMModel::FromStream;
    using TOMModel::ToStream;
    // The component stream at the stream's position; compressed, the stream's whole content is then
    // replaced by its zlib stream (header, deflate data, check value, nothing else).
    virtual void ToStream(TStream* stream, bool compressed);
    // Reads the model from the start of the stream, inflating it first when compressed; either way through
    // FromStream(stream), which a model of outside files overrides to check the stream first.
    virtual void FromStream(TStream* stream, bool compressed);
    // Under the model lock. A missing file changes nothing. A file that does not read with the given
    // compression is read once more with the other; when that fails too, the first error passes on and the
    // model keeps its content and Modified (the file is tried on a fresh model of the class first; a class
    // that cannot be made on its own is read in place and its own state read back on failure).
    virtual void Load(const std::string& fileName, bool compressed);
    // Under the model lock, through SafeReplaceFile: content of 32 bytes or less changes nothing on disk.
    // Modified is cleared once the content is written; a failed save raises and leaves it as it was.
    virtual void Save(const std::string& fileName, bool compressed);
    // The XML text form of the uncompressed component stream (framework/component_xml.h), written at the
    // stream's position; read from the stream's position to its end, or from a text. XML that does not
    // convert raises before the model is touched.
    virtual void SaveToXMLStream(TStream* stream);
    virtual void LoadFromXMLStream(TStream* stream);
    void LoadFromXML(const std::string& text);
    // The uncompressed forms.
    void Load(const std::string& fileName) override { Load(fileName, false); }
    void Save(const std::string& fileName) override { Save(fileName, false); }

    // --- lock around loading and saving: re-entrant, named "<class name>.Lock", made on first use ---
    virtual void LockModel();
    virtual void UnLockModel();

private:
    bool FDestroying = false;
    bool FConstructed = false;
    std::once_flag FLockMade;
    Owned<TxomCriticalSection> FLock;
    int FStateIndex = -1;
    int32_t FResultCode = 0;
    std::string FResultText;
    TModelClasses* FRegisteredClasses = nullptr;
};

// Refuses a model stream from outside before anything is made from it: its root must be of the named class
// (of any class for an empty name: the root is read into a model made beforehand) and it may carry no child
// components (they would be made by the class names the stream gives). Reads from the stream's start and
// leaves it there.
void CheckModelStream(TStream* stream, const std::string& rootClassName);

// Holds a model's lock for a scope.
class TXOMModelLock {
public:
    explicit TXOMModelLock(TXOMModel* model) : FModel(model) { FModel->LockModel(); }
    ~TXOMModelLock() { FModel->UnLockModel(); }
    TXOMModelLock(const TXOMModelLock&) = delete;
    TXOMModelLock& operator=(const TXOMModelLock&) = delete;

private:
    TXOMModel* FModel;
};

} // namespace zf
