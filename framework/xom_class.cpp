/*
 * Implements a lockable list of model items and joins it to its helpers: the model and property
 * registry it registers with, the sorter, and a streamer made afresh for each save or load.
 * Destruction sends its event, clears the items and only then unregisters from the model. Two
 * things depend on the items: the cached UID text, which ItemChanged and Clear empty, and the
 * optional UID index, which BeginUIDIndex fills and FindUID then uses in place of a walk. Many
 * methods that change or count items take the list lock; several plain reads leave that to the
 * caller.
 */
#include "framework/xom_class.h"

#include <chrono>
#include <mutex>
#include <unordered_map>
#include <random>
#include <thread>

#include "framework/flag_scope.h"
#include "framework/hashed_string_list.h"
#include "framework/multi_key_sort.h"
#include "framework/named_lock.h"
#include "framework/om_service.h"
#include "framework/om_unit.h"
#include "framework/trace.h"
#include "framework/xom_model.h"
#include "framework/xom_streamer.h"
#include "helpers/hashes.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/class_cast.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TXOMClass)

namespace {

constexpr const char* ClassChannel = "XOM";

// The name of the lists' locks, "<class>.Lock", made once per class and kept for the program's life.
const std::string* LockNameOf(TClass cls) {
    // Remembers the last class per thread, so a run of lists of one class takes the mutex only
    // once.
    thread_local TClass lastClass = nullptr;
    thread_local const std::string* lastName = nullptr;
    if (cls == lastClass) return lastName;
    static std::mutex lock;
    static auto* names = new std::unordered_map<TClass, std::string>; // lists may outlive the statics
    std::lock_guard guard(lock);
    // Elements of an unordered_map keep their address when it grows, so the pointers already
    // handed to locks stay valid.
    lastName = &names->try_emplace(cls, cls->ClassName + ".Lock").first->second;
    lastClass = cls;
    return lastName;
}


} // namespace

TXOMClass::TXOMClass(TClass itemClass, TPersistent* owner, const std::string& name)
    : TOMClass(itemClass, owner, name) {}

void TXOMClass::AfterConstruction() {
    // Made only for a trace: lists are made by the thousand.
    auto text = [this] { return "\"" + Name() + " (" + ClassName() + ")\""; };
    if (IsDebugging()) DebugLog(ClassChannel, "Create Class Start " + text(), 0);
    // The lock exists from the start; only its name waits for the most derived class.
    FLock.SetSharedName(LockNameOf(ClassType()));
    TOMClass::AfterConstruction();
    // Runs after the base class is set up. A list whose owner is not a TXOMModel skips this step
    // and is entered in the property registry only.
    if (auto* model = ClassCast<TXOMModel>(GetOwner())) FModelEntry = model->RegisterClass(this);
    PropertyRegistry()->RegisterClass(this, false);
    if (IsDebugging()) DebugLog(ClassChannel, "Create Class End " + text(), 0);
}

void TXOMClass::BeforeDestruction() {
    NotifyPropEvent(nullptr, this, false, 11, nullptr, this);
    // Set before the items go, so that ItemChanged does not detach each one while the base class
    // is clearing them. The event above is sent first, while the list still has its items.
    FDestroying = true;
    TOMClass::BeforeDestruction(); // clears the items while the list is whole
}

TXOMClass::~TXOMClass() {
    auto text = [this] { return "\"" + Name() + " (" + ClassName() + ")\""; };
    if (IsDebugging()) DebugLog(ClassChannel, "Destroy Class Start " + text(), 0);
    LockList();
    try {
        if (auto* model = ClassCast<TXOMModel>(GetOwner())) model->UnregisterClass(this);
    } catch (...) {
        // A destructor lets nothing pass; the list goes in any case.
    }
    // Reached after a failed unregistration too, since the handler above swallows the error; the
    // lock is not left held.
    UnLockList();
    // Kept until now because ItemChanged looks into the index for each item that leaves.
    EndUIDIndex();
    if (IsDebugging()) DebugLog(ClassChannel, "Destroy Class End " + text(), 0);
}

// --- lock ---------------------------------------------------------------------------------------

void TXOMClass::LockList() {
    if (IsDebugging()) {
        TracedLockList();
        return;
    }
    // UnLockList reads FUseLocking again, so it must not change between the two calls, or Enter
    // and Leave no longer pair up.
    if (FUseLocking) FLock.Enter();
}

void TXOMClass::UnLockList() {
    if (IsDebugging()) {
        TracedUnLockList();
        return;
    }
    if (FUseLocking) FLock.Leave();
}

void TXOMClass::TracedLockList() {
    DebugLog(ClassChannel, "LockList Start \"" + Name() + " (" + ClassName() + ")\"", 0);
    if (FUseLocking) FLock.Enter();
    // Asked again, as tracing may have been switched off while Enter was waiting.
    if (IsDebugging()) DebugLog(ClassChannel, "LockList End \"" + Name() + "\" (" + ClassName() + ")", 0);
}

void TXOMClass::TracedUnLockList() {
    // Built before Leave, so the last message does not read the name once another thread may hold
    // the list.
    std::string text = "\"" + Name() + " (" + ClassName() + ")\"";
    DebugLog(ClassChannel, "UnLockList Start " + text, 0);
    if (FUseLocking) FLock.Leave();
    DebugLog(ClassChannel, "UnLockList End " + text, 0);
}

// Reports success when locking is off, so LockTwo does not keep retrying such a list.
bool TXOMClass::TryLockList() { return !FUseLocking || FLock.TryEnter(); }

void TXOMClass::LockTwo(TXOMClass* destination, TXOMClass* source) {
    // A list given twice, or alone, is locked once. UnLockTwo makes the same choice, so it must
    // get the same two arguments.
    if (!destination || !source || destination == source) {
        if (destination) destination->LockList();
        else if (source) source->LockList();
        return;
    }
    // Seeded from the thread's id, so that competing threads tend to draw different pauses.
    thread_local std::minstd_rand random(static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
    // Only the first list is waited for, and it is let go again when the second is taken; no
    // thread waits for one list while this call holds the other, so two opposite calls cannot
    // block each other for good. Attempts 0 to 7 merely yield, later ones sleep 0 to 199
    // microseconds.
    for (int attempt = 0;; ++attempt) {
        destination->LockList();
        if (source->TryLockList()) return;
        destination->UnLockList();
        // Back off for a random moment, so that two threads waiting for each other's lists fall out of step.
        if (attempt < 8)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
    }
}

void TXOMClass::UnLockTwo(TXOMClass* destination, TXOMClass* source) {
    if (!destination || !source || destination == source) {
        if (destination) destination->UnLockList();
        else if (source) source->UnLockList();
        return;
    }
    source->UnLockList();
    destination->UnLockList();
}

// --- items --------------------------------------------------------------------------------------

TXOMObject* TXOMClass::Items(int index) const { return ClassCast<TXOMObject>(TOMClass::Items(index)); }

void TXOMClass::SetItems(int index, TOMObject* value) { TOMClass::SetItems(index, value); }

TXOMObject* TXOMClass::Add() {
    TXOMListLock lock(this);
    // A negative FMaxCount means no limit, and 0 refuses each new item. Test and insertion share
    // one lock, so two threads cannot both take the last free place.
    if (FMaxCount >= 0 && Count() >= FMaxCount)
        throw EXOMError(EntryString() + ": Maximum number of objects reached.", 100);
    auto* item = ClassCast<TXOMObject>(TOMClass::Add());
    // A new item takes over the mark last set for the whole list.
    if (item) item->SetMarked(FMarked);
    return item;
}

TXOMObject* TXOMClass::AddUnchecked() {
    // Neither the limit nor the list's mark is applied here, so the count may pass FMaxCount.
    TXOMListLock lock(this);
    return ClassCast<TXOMObject>(TOMClass::Add());
}

void TXOMClass::Clear() {
    TXOMListLock lock(this);
    FUID.clear();
    FMarkedUID.clear();
    // While this is set, ItemChanged leaves the detaching of items to the base class.
    TFlagScope destroying(FDestroying, true);
    // Emptied at once: item by item, each leaving item would move the rest of the index.
    if (FUIDIndex) FUIDIndex->Clear();
    TOMClass::Clear();
}

bool TXOMClass::MaxReached() const { return FMaxCount >= 0 && Count() >= FMaxCount; }

void TXOMClass::DeleteItem(const std::string& guid) {
    TXOMListLock lock(this);
    if (TOMObject* item = FindItem(guid)) item->Free();
}

void TXOMClass::DeleteGUID(const std::string& guid) { DeleteItem(guid); }

void TXOMClass::Exchange(int i, int j) {
    if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j) return;
    // Makes i the higher index, on which the two moves below rely. With A B C D and the pair 1 and
    // 3, D moves to 1, giving A D B C; B, pushed to 2, then moves to 3, giving A D C B.
    if (i < j) std::swap(i, j);
    TXOMListLock lock(this);
    Items(i)->SetIndex(j);
    Items(j + 1)->SetIndex(i);
}

void TXOMClass::AddToList(TList* list) {
    if (!list) return;
    for (int i = 0; i < Count(); ++i) list->Add(Items(i));
}

bool TXOMClass::Overlaps(TXOMClass* other) {
    if (!other) return false;
    // Walking the shorter list keeps the number of lookups down: for 3 and 5000 items at most 3
    // are made.
    TXOMClass* shorter = other->Count() < Count() ? other : this;
    TXOMClass* longer = shorter == this ? other : this;
    for (int i = 0; i < shorter->Count(); ++i)
        if (longer->FindItem(shorter->Items(i)->GUID())) return true;
    return false;
}

std::string TXOMClass::ItemText(TXOMObject* item, const std::vector<std::string>& fields) {
    (void)item;
    (void)fields;
    return {};
}

std::string TXOMClass::QuotedGuidList() {
    // Two GUIDs a and b'c give 'a','b''c'. An empty list gives an empty text without quotes.
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += ",";
        // GUIDs come from files and the clipboard: a quote inside one is doubled, so the list embeds in SQL.
        text += '\'';
        for (char c : Items(i)->GUID()) {
            if (c == '\'') text += '\'';
            text += c;
        }
        text += '\'';
    }
    return text;
}

TXOMModel* TXOMClass::XOMModel() const { return ClassCast<TXOMModel>(OMModel()); }

void TXOMClass::RemoveDuplicates(TOMClass* target) { OMService->RemoveDuplicates(this, target); }

// --- marks --------------------------------------------------------------------------------------

void TXOMClass::SetMarked(bool value) {
    // Kept for items still to come: Add copies it to each new one, while SetAllMarked reaches only
    // those already in the list.
    FMarked = value;
    SetAllMarked(value);
}

void TXOMClass::SetAllMarked(bool value) {
    TXOMListLock lock(this);
    for (int i = 0; i < Count(); ++i) Items(i)->SetMarked(value);
}

bool TXOMClass::Mark() {
    SetMarked(true);
    return FMarked;
}

bool TXOMClass::UnMark() {
    SetMarked(false);
    return FMarked;
}

void TXOMClass::MarkAll() {
    TXOMListLock lock(this);
    // FMarked stays as it was, unlike in SetMarked, so items added later do not follow this call.
    for (int i = 0; i < Count(); ++i) Items(i)->Mark();
}

void TXOMClass::UnMarkAll() {
    TXOMListLock lock(this);
    for (int i = 0; i < Count(); ++i) Items(i)->UnMark();
}

int TXOMClass::CountMarked() {
    TXOMListLock lock(this);
    int count = 0;
    for (int i = 0; i < Count(); ++i) count += Items(i)->Marked() ? 1 : 0;
    return count;
}

int TXOMClass::CountUnMarked() {
    TXOMListLock lock(this);
    // CountMarked takes the same lock again, so the lock must let its holder enter twice. Holding
    // it across both counts keeps them from the same state of the list.
    return Count() - CountMarked();
}

TXOMObject* TXOMClass::FirstMarked() const {
    // Takes no lock; where threads share the list, the caller holds it around this call and the
    // use of the item.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Marked()) return Items(i);
    return nullptr;
}

// --- identifiers --------------------------------------------------------------------------------

std::string TXOMClass::BuildUID(bool markedOnly) {
    // The GUIDs are joined in list order before hashing, so the result depends on the order as
    // well as on the members. Items without a GUID add nothing.
    auto stream = MakeOwned<TMemoryStream>();
    for (int i = 0; i < Count(); ++i) {
        TXOMObject* item = Items(i);
        if (markedOnly && !item->Marked()) continue;
        const std::string& guid = item->GUID();
        if (!guid.empty()) stream->Write(guid.data(), static_cast<int64_t>(guid.size()));
    }
    return Latin1ToUtf8(HashStringForStream(stream.get(), 32, false, 0, 0));
}

const std::string& TXOMClass::UID() {
    // An empty text means not yet built. ItemChanged and Clear empty it, and the next call hashes
    // the list again.
    if (FUID.empty()) FUID = BuildUID(false);
    return FUID;
}

const std::string& TXOMClass::MarkedUID() {
    // Built on each call, as SetAllMarked does not itself empty the text when marks change. The
    // reference returned is to the member, so a caller comparing two states must copy the first.
    FMarkedUID = BuildUID(true);
    return FMarkedUID;
}

void TXOMClass::BeginUIDIndex() {
    EndUIDIndex();
    FUIDIndex = new TMyHashedStringList(1024, hfTextIndex, false);
    // Agrees with the exact comparison FindUID makes when there is no index.
    FUIDIndex->SetCaseSensitive(true);
    // Hashed once, after the sort: the sort would hash every key again.
    FUIDIndex->SetHashed(false);
    // A snapshot of the present items: Add does not extend it, so the index has to be begun again
    // before later items can be found through it.
    for (int i = 0; i < Count(); ++i) FUIDIndex->AddObject(Items(i)->UID(), Items(i));
    FUIDIndex->Sort();
    FUIDIndex->SetHashed(true);
}

void TXOMClass::EndUIDIndex() {
    delete FUIDIndex;
    // Without an index FindUID goes back to walking the list.
    FUIDIndex = nullptr;
}

TXOMObject* TXOMClass::FindUID(const std::string& uid) const {
    // While the index exists its answer is final; no walk of the list follows a miss.
    if (FUIDIndex) {
        TObject* item = nullptr;
        FUIDIndex->FindObject(uid, item);
        return static_cast<TXOMObject*>(item);
    }
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->UID() == uid) return Items(i);
    return nullptr;
}

// --- copies, moves, persistence -----------------------------------------------------------------

void TXOMClass::Assign(TPersistent* source) {
    TOMClass::Assign(source);
    // Must come before Clear, which would otherwise empty the very list that is to be copied.
    if (source == this) return;
    // Also drops items the base class may have brought in, so only the copies made below remain.
    Clear();
    auto* from = dynamic_cast<TXOMClass*>(source);
    if (!from) return;
    for (int i = 0; i < from->Count(); ++i) from->Items(i)->CopyTo(this, true);
}

void TXOMClass::CopyTo(TOMClass* list, bool force) {
    int count = Count(); // copying into the list itself must not walk the copies
    for (int i = 0; i < count; ++i) Items(i)->CopyTo(list, force);
}

void TXOMClass::MoveTo(TOMClass* list) {
    if (list != this) OMService->Move(this, list);
}

std::string TXOMClass::AsString() {
    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(this));
    return streamer->AsString();
}

void TXOMClass::FromString(const std::string& text) {
    // The old items go before the text is read, so a read that fails does not bring them back.
    Clear();
    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(this));
    streamer->FromString(text);
}

void TXOMClass::SaveToStream(TStream* stream) {
    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(this));
    streamer->SaveToStream(stream);
}

void TXOMClass::LoadFromStream(TStream* stream) {
    Clear();
    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(this));
    streamer->LoadFromStream(stream);
}

void TXOMClass::SaveToFile(const std::string& fileName) {
    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(this));
    // LoadFromFile names the same format; the two have to be changed together.
    streamer->SaveToFile(fileName, StreamFormatBinary);
}

void TXOMClass::LoadFromFile(const std::string& fileName) {
    Owned<TXOMClassStreamer> streamer(TXOMClassStreamer::CreateFor(this));
    streamer->LoadFromFile(fileName, StreamFormatBinary);
}

// --- property definitions -----------------------------------------------------------------------

int TXOMClass::PropCount() { return PropEngine()->PropCount(ClassType()); }

TOMProp* TXOMClass::Props(int index) { return PropertyRegistry()->GetProp(ClassType(), index); }

TOMProp* TXOMClass::GetProperty(const std::string& name) { return PropEngine()->FindProp(ClassType(), name); }

TOMProp* TXOMClass::AddPropDefinition(const std::string& name, TPropDataType dataType) {
    return PropEngine()->DefineProp(this, name, true, dataType);
}

void TXOMClass::ReadProperties(TOMProps* target, TPropDataTypes dataTypes) {
    PropEngine()->CopyProps(this, target, dataTypes, true, true);
}

std::string TXOMClass::EntryString() { return GetPropertiesText(ClassType(), this, Name()); }

// --- sorting ------------------------------------------------------------------------------------

void TXOMClass::Sort(const std::vector<std::string>& propNames, TXOMSortDirection direction,
                     TXOMSortOptions options) {
    auto sorter = MakeOwned<TXOMQuickSort>();
    sorter->Sort(this, propNames, direction, options);
}

void TXOMClass::SortWith(const TXOMSortCompare& compare, TXOMSortDirection direction, const TXOMListEvent& onAfter,
                         const TXOMListEvent& onBefore) {
    // Outside the try block: if onBefore throws, nothing is sorted and onAfter is not called.
    if (onBefore) onBefore(this);
    try {
        auto sorter = MakeOwned<TXOMQuickSort>();
        sorter->SortWith(this, compare, direction, {});
    } catch (...) {
        // A failed sort still gets its onAfter, so whatever onBefore began can be ended, and the
        // error then goes on to the caller. Should onAfter throw here, its exception replaces the
        // first one.
        if (onAfter) onAfter(this);
        throw;
    }
    if (onAfter) onAfter(this);
}

void TXOMClass::SortKeyText(TXOMObject* item, const std::vector<std::string>& propNames, std::string& text) {
    (void)item;
    (void)propNames;
    // Empties whatever the caller's buffer held, so a key from the previous item cannot carry
    // over.
    text.clear();
}

// --- change hooks -------------------------------------------------------------------------------

void TXOMClass::MarkModelChanged(TObject* sender, TOMObject* item) { TOMClass::MarkModelChanged(sender, item); }

void TXOMClass::ItemUpdated(TObject* a, TOMObject* item, int b) { TOMClass::ItemUpdated(a, item, b); }

void TXOMClass::ItemChanged(int kind, TOMObject* item) {
    TOMClass::ItemChanged(kind, item);
    // Done before the test for a missing item, so a change reported without an item also makes the
    // UID be built again.
    FUID.clear();
    FMarkedUID.clear();
    if (!item) return;
    TXOMListLock lock(this);
    // An item leaving the list leaves the UID index too, so the index never hands out a freed object.
    if (FUIDIndex)
        if (auto* x = ClassCast<TXOMObject>(item)) {
            int index = FUIDIndex->IndexOf(x->UID());
            // Another item may have the same UID, so the entry goes only when it holds this very
            // item.
            if (index >= 0 && FUIDIndex->Objects(index) == item) FUIDIndex->Delete(index);
        }
    // The class-qualified call goes straight to TCollectionItem and bypasses any override of
    // SetCollection. It is skipped during Clear and destruction, and for an item that has already
    // left this list.
    if (!FDestroying && item->Collection() == this) item->TCollectionItem::SetCollection(nullptr);
}

void TXOMClass::NotifyPropEvent(TOMProp* prop, TObject* sender, bool flag, int kind, TObject* value,
                                TXOMClass* list) {
    (void)prop;
    (void)sender;
    (void)flag;
    (void)kind;
    (void)value;
    (void)list;
}

void TXOMClass::HandleModelEvent(const TXOMModelEvent& event) { (void)event; }

void TXOMClass::HandleModelEvent2(const TXOMModelEvent& event) { (void)event; }

} // namespace zf
