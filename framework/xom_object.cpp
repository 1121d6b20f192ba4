/*
 * Gives a data object its mark, its identity text and a name index over its class's property
 * definitions, and builds copying, moving, validating and streaming on top. Definition look-ups go
 * through PropCount, which fills FProps from the property engine; Props and Prop then read that
 * cache. Assign reaches CopyProperties through BaseAssign and pairs the definitions of both
 * objects by name, while QuickAssign and the persistence methods stream a carrier component that
 * points at the object. Changes of list or index run under the locks of the lists concerned.
 */
#include "framework/xom_object.h"

#include <cstring>

#include "framework/lazy_handler.h"
#include "framework/filer.h"
#include "framework/flag_scope.h"
#include "helpers/guids.h"
#include "framework/hashed_string_list.h"
#include "framework/om_model.h"
#include "framework/om_service.h"
#include "framework/om_unit.h"
#include "framework/trace.h"
#include "framework/xom_class.h"
#include "framework/xom_streamer.h"
#include "rtl/memory_stream.h"
#include "rtl/class_cast.h"

namespace zf {

ZF_PUBLISHED(TXOMObject) {
    // Stored(false) keeps the mark out of component streams, and CopyProperties skips definitions
    // that are not stored, so a copy does not take over the mark of its source.
    c.Property("Marked", &TXOMObject::Marked, &TXOMObject::SetMarked).Stored(false);
}

namespace {

constexpr const char* ObjectChannel = "XOM";

// The name Item with the class TXOMObject gives "Item (TXOMObject)", quotation marks included.
std::string Quoted(const std::string& name, const std::string& className) {
    return "\"" + name + " (" + className + ")\"";
}

// GetOwner is protected; a pointer to it formed in a descendant calls it on any persistent object.
struct TOwnerPeek : TPersistent {
    static TPersistent* OwnerOf(const TPersistent* obj) {
        auto getOwner = &TOwnerPeek::GetOwner;
        return (obj->*getOwner)();
    }
};

} // namespace

// One object's snapshot of its class's definitions. List is only pointed at, not freed here, and
// Index holds the same definition pointers by name. Count tells whether both are current: at -1,
// PropCount must run before either is read.
struct TXOMObject::TPropCache {
    const TOMPropList* List = nullptr;
    std::unique_ptr<TMyHashedStringList> Index;
    int Count = -1; // -1: read the definitions anew
};

TXOMObject::TXOMObject(TCollection* collection) : TOMObject(collection) {}

// The trace and the registration run once the most derived class is complete, so both see its name.
void TXOMObject::AfterConstruction() {
    // The test comes first so that the quoted text is not built while debugging is off.
    if (IsDebugging()) DebugLog(ObjectChannel, "Create Object Start " + Quoted(Name(), ClassName()), 0);
    TOMObject::AfterConstruction();
    PropertyRegistry()->RegisterClass(this, false);
    if (IsDebugging()) DebugLog(ObjectChannel, "Create Object End " + Quoted(Name(), ClassName()), 0);
}

void TXOMObject::BeforeDestruction() {
    // The list is looked up before the base call, which may take the object out of it.
    TXOMListLock lock(XOMClass());
    TOMObject::BeforeDestruction();
}

TXOMObject::~TXOMObject() {
    FProps.reset();
    // Handles an object that still sits in a list at this point. The list is kept in a local
    // because the link is gone after SetCollection(nullptr), and the qualified call goes straight
    // to the base because the lock is already held.
    if (TXOMClass* list = XOMClass()) {
        TXOMListLock lock(list);
        TCollectionItem::SetCollection(nullptr);
    }
}

// --- identity and marks -------------------------------------------------------------------------

std::string TXOMObject::GetUIDText() const { return GUID(); }

// An empty text stands for "not built yet", so a GetUIDText that itself gives an empty text is
// asked again on the next call. The reference is to the kept string: a later SetUID or ClearUID
// changes what the caller sees through it.
const std::string& TXOMObject::UID() {
    if (!FUID) FUID = std::make_unique<std::string>();
    if (FUID->empty()) *FUID = GetUIDText();
    return *FUID;
}

void TXOMObject::SetUID(const std::string& value) {
    if (!FUID) FUID = std::make_unique<std::string>();
    *FUID = value;
}

// Without a service the GUID is made locally, so this does not depend on OMService being set.
void TXOMObject::GetNewGUID() { SetGUID(OMService ? OMService->NewGUID() : NewGUID(false)); }

// The result is the new state of the mark, true here and false from UnMark, not a sign of success.
bool TXOMObject::Mark() {
    SetMarked(true);
    return true;
}

bool TXOMObject::UnMark() {
    SetMarked(false);
    return false;
}

TXOMClass* TXOMObject::XOMClass() const { return ClassCast<TXOMClass>(Collection()); }
// In these typed getters a linked object that is not a TXOMObject comes back as null, just like a
// missing link.
TXOMObject* TXOMObject::Original() const { return dynamic_cast<TXOMObject*>(TOMObject::Original()); }
TXOMObject* TXOMObject::Source() const { return dynamic_cast<TXOMObject*>(TOMObject::Source()); }
TXOMObject* TXOMObject::Target() const { return dynamic_cast<TXOMObject*>(TOMObject::Target()); }
TXOMObject* TXOMObject::Target2() const { return dynamic_cast<TXOMObject*>(TOMObject::Target2()); }

void TXOMObject::SetCollection(TCollection* value) {
    auto* destination = ClassCast<TXOMClass>(value);
    // Read before the move, because XOMClass answers with the new list afterwards and the unlock
    // must name the same pair as the lock. When the object is already in value, the second
    // argument is null, so the same list is not passed twice.
    TXOMClass* present = XOMClass();
    TXOMClass::LockTwo(destination, present != destination ? present : nullptr);
    try {
        TCollectionItem::SetCollection(value);
    } catch (...) {
        TXOMClass::UnLockTwo(destination, present != destination ? present : nullptr);
        throw;
    }
    TXOMClass::UnLockTwo(destination, present != destination ? present : nullptr);
}

void TXOMObject::SetIndex(int value) {
    TXOMListLock lock(XOMClass());
    TCollectionItem::SetIndex(value);
}

// --- property definitions -----------------------------------------------------------------------

int TXOMObject::PropCount() {
    // A Count of 0 is a valid cached answer, for a class without definitions. PropCount is virtual
    // while Props and Prop read FProps unchecked, so an override must still leave the cache
    // filled.
    if (FProps && FProps->Count >= 0) return FProps->Count;
    if (!FProps) FProps = std::make_unique<TPropCache>();
    TPropCache& cache = *FProps;
    // Without a list, Count becomes 0 and the index stays empty: Props then fails its range check
    // and Prop finds nothing, so List is not dereferenced.
    cache.List = PropEngine()->PropList(ClassType());
    cache.Count = cache.List ? static_cast<int>(cache.List->size()) : 0;
    cache.Index = std::make_unique<TMyHashedStringList>(1024, hfTextIndex | hfNameIndex, true);
    if (cache.List)
        for (TOMProp* p : *cache.List) cache.Index->AddObject(p->PropName(), p);
    return cache.Count;
}

TOMProp* TXOMObject::Props(int index) {
    // PropCount also refreshes a stale cache before List is indexed. With 3 definitions, 0 to 2
    // give a definition, while -1 and 3 give null.
    if (index < 0 || index >= PropCount()) return nullptr;
    return (*FProps->List)[static_cast<size_t>(index)];
}

TOMProp* TXOMObject::Prop(const std::string& name) {
    // Called for its effect: it makes or refreshes FProps, which the next line reads.
    PropCount();
    const TMyHashedStringList* index = FProps->Index.get();
    const int at = index->IndexOf(name);
    return at < 0 ? nullptr : static_cast<TOMProp*>(index->Objects(at));
}

// dataType counts only when the definition has to be made; an existing one is returned with the
// type it has.
TOMProp* TXOMObject::PropDefinition(const std::string& name, TPropDataType dataType) {
    TOMProp* p = Prop(name);
    if (!p) {
        p = PropEngine()->DefineProp(this, name, false, dataType);
        FProps->Count = -1; // the class's list grew; the next look-up finds the new definition
    }
    if (p && p->IsBaseProperty()) p->BaseDefinition();
    return p;
}

void TXOMObject::ApplyDefaults() {
    // PropCount is asked again on every turn, so the loop also follows definitions that
    // PropDefinition adds to this object meanwhile.
    for (int i = 0; i < PropCount(); ++i) Props(i)->ApplyDefault(this);
}

void TXOMObject::ReadProperties(TOMProps* target, TPropDataTypes dataTypes) {
    PropEngine()->CopyProps(this, target, dataTypes, false, true);
}

int TXOMObject::CountClasses(int mode) {
    int count = 0;
    for (int i = 0; i < PropCount(); ++i) {
        TOMProp* p = Props(i);
        if (p->DataType() != dtClass && p->DataType() != dtXClass) continue;
        // For mode 1 the left side is true and matches flagged definitions; for other modes it is
        // false and matches the rest. With three class-typed definitions, one of them flagged,
        // mode -1 gives 3, mode 1 gives 1 and mode 0 gives 2.
        if (mode == -1 || (mode == 1) == p->DefinedFlag()) ++count;
    }
    return count;
}

std::string TXOMObject::EntryString() { return GetPropertiesText(ClassType(), this, "..."); }

std::string TXOMObject::SourceEntryString() {
    TXOMObject* source = Source();
    return source ? source->EntryString() : std::string();
}

std::string TXOMObject::TargetEntryString() {
    TXOMObject* target = Target();
    return target ? target->EntryString() : std::string();
}

void TXOMObject::NotifyPropChange(TObject* sender, TOMProp* prop, bool flag, int kind) {
    // The list hears of the change before the defaults are applied. An object outside a TXOMClass
    // tells no list, yet kind 0 still applies its defaults.
    if (TXOMClass* list = XOMClass()) list->NotifyPropEvent(prop, sender, flag, kind, this, list);
    if (kind == 0) ApplyDefaults();
}

// --- moves and copies ---------------------------------------------------------------------------

TXOMObject* TXOMObject::MoveTo(TOMClass* list, bool force) {
    // The entry found may be this very object, when it is already in list. An entry that is not a
    // TXOMObject gives null although nothing was moved or freed.
    if (!force && list)
        if (TOMObject* there = list->FindItem(GUID())) return dynamic_cast<TXOMObject*>(there);
    if (!list || list == TrashBin) {
        // The call must stay qualified: a plain MoveTo(list) would reach the one-argument
        // override, which calls this method again without end.
        TOMObject::MoveTo(list); // frees the object
        return nullptr;
    }
    TOMClass* present = OMClass();
    auto* destination = dynamic_cast<TXOMClass*>(list);
    auto* source = dynamic_cast<TXOMClass*>(present);
    // Within one list the source is dropped, so LockTwo does not get the same list twice and the
    // early unlock below does not release the lock that the notices rely on.
    if (source == destination) source = nullptr;
    TXOMClass::LockTwo(destination, source);
    try {
        // The old list is told while the object is still in it. The base SetCollection then does
        // the move, as the locks that this class's own version would take are already held.
        if (present && present != list) present->ItemChanged(0, this);
        TCollectionItem::SetCollection(list);
    } catch (...) {
        TXOMClass::UnLockTwo(destination, source);
        throw;
    }
    // The destination stays locked until the notices have run, so no other thread takes the object away
    // while they read it.
    if (source) source->UnLockList();
    // The source is unlocked by now, so a failure here releases only the destination. The move
    // itself is not undone.
    try {
        Update(this, 0);
        NotifyPropChange(nullptr, nullptr, false, 0);
    } catch (...) {
        if (destination) destination->UnLockList();
        throw;
    }
    if (destination) destination->UnLockList();
    return this;
}

// With a null list or TrashBin the object is freed, and this form returns nothing to show it;
// callers must not use the object afterwards.
void TXOMObject::MoveTo(TOMClass* list) { MoveTo(list, true); }

TXOMObject* TXOMObject::CopyTo(TOMClass* list, bool force) {
    if (!list) return nullptr;
    if (!force)
        if (TOMObject* there = list->FindItem(GUID())) {
            // The entry is updated in place, so pointers to it stay valid.
            there->Assign(this);
            return dynamic_cast<TXOMObject*>(there);
        }
    // A copy is no new entry: a full list still takes it.
    auto* xlist = dynamic_cast<TXOMClass*>(list);
    TOMObject* item = xlist ? xlist->AddUnchecked() : list->Add();
    item->Assign(this);
    return dynamic_cast<TXOMObject*>(item);
}

TXOMObject* TXOMObject::HideTo(TOMClass* list, bool force) {
    if (!force && list)
        if (TOMObject* there = list->FindItem(GUID())) return dynamic_cast<TXOMObject*>(there);
    return dynamic_cast<TXOMObject*>(TOMObject::HideTo(list));
}

// --- copying ------------------------------------------------------------------------------------

void TXOMObject::Assign(TOMObject* source) {
    TOMObject::Assign(source);
    BaseAssign(source, true);
}

// Must call the base directly: the virtual Assign would go through BaseAssign and come back here
// without end.
void TXOMObject::CleanAssign(TOMObject* source) { TOMObject::Assign(source); }

void TXOMObject::BaseAssign(TOMObject* source, bool withObjects) {
    if (!source || source == this) return;
    // Raised before CleanAssign, so setters reached from either step see InAssign as true.
    TFlagScope inAssign(FInAssign, true);
    CleanAssign(source);
    // A source that is a TOMObject but not a TXOMObject gives its relational part only.
    if (auto* from = dynamic_cast<TXOMObject*>(source)) CopyProperties(from, true, withObjects);
}

void TXOMObject::AssignButObjects(TOMObject* source) {
    if (!source || source == this) return;
    CleanAssign(source);
    if (auto* from = dynamic_cast<TXOMObject*>(source)) CopyProperties(from, false, false);
}

void TXOMObject::AssignButGUID(TOMObject* source) {
    // Kept as a separate copy, because Assign may overwrite the GUID before it is put back.
    std::string guid = GUID();
    Assign(source);
    SetGUID(guid);
}

bool TXOMObject::OwnedBy(TObject* obj, TObject* owner) {
    // Components are asked first, because they are persistents too and would otherwise take the
    // second branch. An object of neither kind counts as not owned, so CopyProperties shares the
    // reference.
    if (auto* component = dynamic_cast<TComponent*>(obj)) return component->Owner() == owner;
    if (auto* persistent = dynamic_cast<TPersistent*>(obj)) return TOwnerPeek::OwnerOf(persistent) == owner;
    return false;
}

void TXOMObject::CopyProperties(TXOMObject* source, bool copyObjects, bool withObjects) {
    for (int i = 0; i < source->PropCount(); ++i) {
        TOMProp* p = source->Props(i);
        // Pairing by name lets the two objects be of different classes; what the target lacks is
        // skipped. Read-only and stored are asked of the source's definition, not the target's.
        TOMProp* t = Prop(p->PropName());
        if (!t || p->ReadOnly() || !p->Stored()) continue;
        try {
            switch (p->ClassicTypeKind()) {
            case 8: // method
                t->SetEventHandler(this, p->GetEventHandler(source));
                break;
            case 7: { // class
                if (!copyObjects || !p->Info() || !t->Info()) break;
                TObject* a = GetObjectProp(this, t->Info());
                TObject* b = GetObjectProp(source, p->Info());
                // A source without an object leaves the target's own one in place instead of
                // clearing it.
                if (!b) break;
                if (a == b) break;
                if (!a) {
                    // A reference is shared; an object that the source owns is not, or two would free it.
                    if (!OwnedBy(b, source)) t->SetValue(this, this, VarFromObject(b));
                } else if (auto* list = dynamic_cast<TXOMClass*>(a)) {
                    // The type tests go from special to general, since lists and data objects are
                    // persistents too and would match the last branch. With withObjects false the
                    // target list stays as it is.
                    if (withObjects) list->Assign(dynamic_cast<TPersistent*>(b));
                } else if (auto* object = dynamic_cast<TXOMObject*>(a)) {
                    // For a TXOMObject this runs the whole copy again one level down, on the inner
                    // object.
                    if (auto* from = dynamic_cast<TOMObject*>(b)) object->Assign(from);
                    else object->TPersistent::Assign(dynamic_cast<TPersistent*>(b));
                } else if (auto* model = dynamic_cast<TOMModel*>(a)) {
                    if (auto* from = dynamic_cast<TOMModel*>(b)) {
                        // A model is copied by writing it to memory and reading it back; the
                        // rewind is needed because writing leaves the position at the end.
                        auto stream = MakeOwned<TMemoryStream>();
                        from->ToStream(stream.get());
                        stream->SetPosition(0);
                        model->FromStream(stream.get());
                    }
                } else if (auto* persistent = dynamic_cast<TPersistent*>(a)) {
                    persistent->Assign(dynamic_cast<TPersistent*>(b));
                }
                break;
            }
            default: t->SetValue(this, this, p->GetValue(source, false)); break;
            }
        } catch (...) {
            // One property that cannot be copied does not stop the others.
        }
    }
}

void TXOMObject::QuickAssign(TXOMObject* source) {
    if (!source || source == this) return;
    auto carrier = MakeOwned<TXOMBaseLoadSaveComponent>(nullptr);
    auto stream = MakeOwned<TMemoryStream>();
    // Streaming reaches the objects through the carrier's published DataObject. While it points at
    // source, the properties are written; once it points at this object, the same bytes are read
    // into it. So the switch must come after the write and before the read.
    carrier->SetDataObject(source);
    WriteComponent(stream.get(), carrier.get());
    stream->SetPosition(0);
    carrier->SetDataObject(this);
    ReadComponent(stream.get(), carrier.get());
}

// --- persistence --------------------------------------------------------------------------------

std::string TXOMObject::AsString() {
    TFlagScope inAssign(FInAssign, true);
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(this));
    return streamer->AsString();
}

void TXOMObject::FromString(const std::string& text) {
    // Held for the whole read, so setters can tell loaded values from edits. LoadFromStream and
    // LoadFromFile do not raise it themselves.
    TFlagScope inAssign(FInAssign, true);
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(this));
    streamer->FromString(text);
}

void TXOMObject::SaveToStream(TStream* stream) {
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(this));
    streamer->SaveToStream(stream);
}

void TXOMObject::LoadFromStream(TStream* stream) {
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(this));
    streamer->LoadFromStream(stream);
}

void TXOMObject::SaveToFile(const std::string& fileName) {
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(this));
    streamer->SaveToFile(fileName, StreamFormatBinary);
}

void TXOMObject::LoadFromFile(const std::string& fileName) {
    Owned<TXOMObjectStreamer> streamer(TXOMObjectStreamer::CreateFor(this));
    streamer->LoadFromFile(fileName, StreamFormatBinary);
}

bool TXOMObject::SameContent(TXOMObject* other) {
    // The class must match exactly; a descendant counts as different.
    if (!other || other->ClassType() != ClassType()) return false;
    auto mine = MakeOwned<TMemoryStream>();
    auto theirs = MakeOwned<TMemoryStream>();
    SaveToStream(mine.get());
    other->SaveToStream(theirs.get());
    // The sizes are compared first because memcmp reads the same number of bytes from both. Empty
    // streams skip it, as they may have no memory to point to.
    return mine->Size() == theirs->Size() &&
           (mine->Size() == 0 || std::memcmp(mine->Memory(), theirs->Memory(), static_cast<size_t>(mine->Size())) == 0);
}

// --- validation ---------------------------------------------------------------------------------

const TXOMValidateEvent& TXOMObject::OnValidate() const { return LazyHandler(FOnValidate); }

void TXOMObject::SetOnValidate(TXOMValidateEvent value) { SetLazyHandler(FOnValidate, std::move(value)); }

bool TXOMObject::Validate(TObject* sender, std::string& message, TOMProp* prop) {
    if (prop) {
        bool valid = prop->IsValid(this, message);
        if (valid) NotifyPropChange(sender, prop, true, 4);
        return valid;
    }
    // With three definitions of which the second fails, the third is not checked, message is left
    // as the second check set it, and the kind 2 notice is not sent.
    for (int i = 0; i < PropCount(); ++i) {
        TOMProp* p = Props(i);
        bool valid = p->IsValid(this, message);
        // The handler runs only for a definition whose own check passed. The second test skips a
        // handler that holds no function, which would throw when called.
        if (valid && FOnValidate && *FOnValidate) valid = (*FOnValidate)(p, message);
        if (!valid) return false;
    }
    NotifyPropChange(sender, nullptr, true, 2);
    return true;
}

} // namespace zf
