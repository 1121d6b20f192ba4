/*
 * Implements the relational object and the two helpers it rests on: a GUID text made when first
 * read, and a reference that turns to none when its object is freed. Names, links and the destroy
 * handler take memory only once set. A link is a GUID text plus a cached object; Link answers from
 * the cache, or else searches the relation list named by the holding TOMClass. The object also
 * tells that list when it is created, updated or destroyed, which is how the model learns of
 * changes.
 */
#include "framework/om_object.h"

#include <cstdint>
#include <new>
#include <utility>

#include "framework/lazy_handler.h"
#include "helpers/guids.h"
#include "framework/om_class.h"
#include "framework/om_unit.h"
#include "rtl/class_cast.h"
#include "rtl/small_blocks.h"

namespace zf {

ZF_PUBLISHED(TOMObject) {
    c.Property("GUID", &TOMObject::GUID, &TOMObject::SetGUID);
    c.Property("Name", &TOMObject::Name, &TOMObject::SetName).Kind(tkWString);
}

// --- TLazyGUID ----------------------------------------------------------------------------------

namespace {

// The texts objects carry (GUIDs, names) live in small blocks, as the objects do.
template <class T> std::string* NewObjectText(T&& value) {
    void* memory = AllocateSmallBlock(sizeof(std::string));
    // Constructing the string may throw, and placement new does not give back this block, so it is
    // freed here before the exception goes on.
    try {
        return new (memory) std::string(std::forward<T>(value));
    } catch (...) {
        FreeSmallBlock(memory, sizeof(std::string));
        throw;
    }
}

void DropObjectText(std::string* text) {
    // Memory from AllocateSmallBlock cannot go to delete: the string is destroyed by hand and the
    // block returned with the size it was asked for.
    text->~basic_string();
    FreeSmallBlock(text, sizeof(std::string));
}

std::mutex& GUIDLock(const void* owner) {
    static std::mutex locks[16];
    // Sixteen locks serve all GUIDs, picked by address: 0x1230 shifted by 4 is 0x123, or 291, and
    // 291 % 16 gives lock 3. Objects that share a lock merely wait for each other.
    return locks[(reinterpret_cast<uintptr_t>(owner) >> 4) % 16];
}

} // namespace

template <class T> std::string* TLazyGUID::NewText(T&& value) {
    return NewObjectText(std::forward<T>(value));
}

void TLazyGUID::Drop(std::string* text) { DropObjectText(text); }

const std::string& TLazyGUID::Make() const {
    std::lock_guard guard(GUIDLock(this));
    std::string* mark = FText.load(std::memory_order_relaxed);
    // Another thread may have made the text while this one waited for the lock. Without this
    // second look both would make one, and the first would leak with references to it already
    // handed out.
    if (HasText(mark)) return *mark;
    // What FText holds before there is a text is a mark, not a pointer. The braced mark passes
    // false and gets the braced form; otherwise true asks for the compact one.
    std::string* text = NewText(CreateGUIDString(reinterpret_cast<uintptr_t>(mark) != cBracedMark));
    // Release order publishes the finished string together with its pointer.
    FText.store(text, std::memory_order_release);
    return *text;
}

template <class T> void TLazyGUID::Store(T&& value) {
    std::lock_guard guard(GUIDLock(this));
    // An existing text is overwritten in place, so references returned earlier by Make stay valid
    // and show the new value.
    if (std::string* text = FText.load(std::memory_order_relaxed); HasText(text)) {
        *text = std::forward<T>(value);
        return;
    }
    FText.store(NewText(std::forward<T>(value)), std::memory_order_release);
}

void TLazyGUID::Set(const std::string& value) { Store(value); }
void TLazyGUID::Set(std::string&& value) { Store(std::move(value)); }

void TLazyGUID::MakeBracedWhenRead() {
    // Only the compact mark changes; a text made or set meanwhile stays.
    std::string* compact = reinterpret_cast<std::string*>(cCompactMark);
    FText.compare_exchange_strong(compact, reinterpret_cast<std::string*>(cBracedMark), std::memory_order_relaxed);
}

// --- TOMObjectRef -------------------------------------------------------------------------------

TOMObject* TOMObjectRef::Get() const {
    if (FHandle == 0) return nullptr;
    try {
        return static_cast<TOMObject*>(ObjectFromHandle(FHandle));
    } catch (const EInvalidCast&) {
        // Zeroing the handle lets the next Get return at once instead of raising and catching the
        // exception again.
        FHandle = 0; // the object was freed
        return nullptr;
    }
}

void TOMObjectRef::Set(TOMObject* obj) { FHandle = ObjectHandle(obj); }

// --- TOMObject ----------------------------------------------------------------------------------

TOMObject::TOMObject(TCollection* collection)
    : TCollectionItem(collection), FTimeStamp(OMGetLocalTime()) {}

TOMObject::~TOMObject() {
    // Runs in the base destructor: the descendant's part is already gone, and virtual calls from
    // the handler reach TOMObject's own versions.
    if (FOnDestroy && *FOnDestroy) (*FOnDestroy)(this);
}

const TNotifyEvent& TOMObject::OnDestroy() const { return LazyHandler(FOnDestroy); }

void TOMObject::SetOnDestroy(TNotifyEvent value) { SetLazyHandler(FOnDestroy, std::move(value)); }

void TOMObject::AfterConstruction() {
    TCollectionItem::AfterConstruction(); // joins the collection
    if (TOMClass* list = OMClass()) list->MarkModelChanged(nullptr, this);
}

void TOMObject::BeforeDestruction() {
    // The list is told before the base class starts its part of the destruction. TOMClass::Notify
    // reacts only to additions, so this call is what marks the model when an item goes.
    if (TOMClass* list = OMClass()) list->ItemChanged(0, this);
    TCollectionItem::BeforeDestruction();
}

const std::string& TOMObject::Name() const {
    static const std::string none;
    return FName ? *FName : none;
}

void TOMObject::SetName(const std::string& value) {
    // A text once made is kept, even when the name becomes empty. An empty name on an object
    // without one allocates nothing.
    if (FName)
        *FName = value;
    else if (!value.empty())
        FName.reset(NewObjectText(value));
}

void TOMObject::TNameDelete::operator()(std::string* name) const { DropObjectText(name); }

void TOMObject::SetOriginal(TOMObject* value) {
    // Being one's own original is kept as a flag and the handle is cleared. A null value clears
    // both, so Original() then reads as none.
    FOriginalIsSelf = value == this;
    FOriginal.Set(FOriginalIsSelf ? nullptr : value);
}

std::string TOMObject::GetText() const { return Name(); }

void TOMObject::SetText(const std::string& value) { SetName(value); }

TOMObject::TLinks& TOMObject::Links() {
    if (!FLinks) FLinks = std::make_unique<TLinks>();
    return *FLinks;
}

const std::string& TOMObject::LinkGUID(TOMLink link) const {
    static const std::string none;
    return FLinks ? FLinks->GUID[link] : none;
}

void TOMObject::SetCachedLink(TOMLink link, TOMObject* value) {
    // Clearing the cache of an object without links must not make the links block.
    if (FLinks || value) Links().Cache[link].Set(value);
}

void TOMObject::SetSourceGUID(const std::string& value) {
    // Setting the same text again keeps the cached object, which saves a new search. The other two
    // setters do likewise.
    if (value == LinkGUID(olSource)) return;
    Links().GUID[olSource] = value;
    // Links() on the line above has made FLinks, so it can be used directly. The old object
    // belongs to the old text and must be forgotten.
    FLinks->Cache[olSource].Set(nullptr);
}

void TOMObject::SetTargetGUID(const std::string& value) {
    if (value == LinkGUID(olTarget)) return;
    Links().GUID[olTarget] = value;
    FLinks->Cache[olTarget].Set(nullptr);
}

void TOMObject::SetTarget2GUID(const std::string& value) {
    if (value == LinkGUID(olTarget2)) return;
    Links().GUID[olTarget2] = value;
    FLinks->Cache[olTarget2].Set(nullptr);
}

void TOMObject::SetLinkGUID(TOMLink link, const std::string& value) {
    switch (link) {
    // Goes through the virtual setters, so a descendant's override sees the change here too.
    case olSource: SetSourceGUID(value); break;
    case olTarget: SetTargetGUID(value); break;
    case olTarget2: SetTarget2GUID(value); break;
    }
}

TOMObject* TOMObject::Link(TOMLink link) const {
    if (!FLinks) return nullptr;
    // The cache comes before the text, so an object given by SetCachedLink is returned even when
    // the GUID text is empty.
    if (TOMObject* cached = FLinks->Cache[link].Get()) return cached;
    if (FLinks->GUID[link].empty()) return nullptr;
    TOMClass* list = OMClass();
    TOMClass* relation = list ? list->RelationClass(link) : nullptr;
    if (!relation) return nullptr;
    // A GUID that no object carries stays unresolved and is looked up again next time.
    TOMObject* found = relation->FindItem(FLinks->GUID[link]);
    FLinks->Cache[link].Set(found);
    return found;
}

void TOMObject::ExchangeLinks(TOMLink a, TOMLink b) {
    if (!FLinks) return;
    std::swap(FLinks->GUID[a], FLinks->GUID[b]);
    std::swap(FLinks->Cache[a], FLinks->Cache[b]);
}

TOMClass* TOMObject::OMClass() const { return ClassCast<TOMClass>(Collection()); }

void TOMObject::Assign(TOMObject* source) {
    if (!source) return;
    SetGUID(source->GUID());
    if (source->FLinks)
        Links() = *source->FLinks;
    else if (FLinks)
        *FLinks = TLinks();
    // A source that is its own original becomes the original of the copy; otherwise both share the
    // same one.
    SetOriginal(source->Original());
    SetName(source->Name());
}

void TOMObject::Define(TOMObject* source, TOMObject* target, TOMObject* target2) {
    TOMObject* ends[3] = {source, target, target2};
    // With nothing to link and no links block, there is nothing to clear.
    if (!source && !target && !target2 && !FLinks) return;
    for (int link = olSource; link <= olTarget2; ++link) {
        Links().Cache[link].Set(ends[link]);
        // Reading GUID() makes the end's text if it has none. The text is written directly, so
        // overrides of the link setters do not run.
        FLinks->GUID[link] = ends[link] ? ends[link]->GUID() : std::string();
    }
}

void TOMObject::Update(TObject* a, int b) {
    FUpdateTime = OMGetLocalTime();
    if (TOMClass* list = OMClass()) list->ItemUpdated(a, this, b);
}

void TOMObject::MoveTo(TOMClass* list) {
    if (!list) list = TrashBin;
    // A null list frees the object even when TrashBin is null too, as both sides are then equal.
    // The object is gone after Free, so nothing may touch it and the caller must drop its pointer.
    if (list == TrashBin) {
        Free();
        return;
    }
    SetCollection(list);
}

TOMObject* TOMObject::CopyTo(TOMClass* list) {
    if (!list) return nullptr;
    TOMObject* item = list->Add();
    item->Assign(this);
    return item;
}

TOMObject* TOMObject::HideTo(TOMClass* list) {
    if (!list) return nullptr;
    TOMObject* item = list->Add();
    item->SetGUID(GUID());
    // Add may return an item that already has links; its texts are then overwritten, with empty
    // ones if this object has none. When neither has links, no block is made. Cached objects are
    // not copied, so the new item looks them up itself.
    for (int link = olSource; link <= olTarget2; ++link)
        if (FLinks || item->FLinks) item->Links().GUID[link] = LinkGUID(static_cast<TOMLink>(link));
    item->SetOriginal(Original());
    return item;
}

} // namespace zf
