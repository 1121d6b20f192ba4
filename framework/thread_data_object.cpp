/*
 * Carries queued work from the queueing thread to a worker: an element holds the data of one piece
 * of work, and a list counts such elements and hands them out. An element can put off making its
 * tree until Data is asked for, and it hooks the tree's destroy notification so that FData does
 * not point at freed memory. Progress values and texts go to the progress controller under the
 * queue's GUID when they have changed. TakeFirst moves an element from waiting to running without
 * freeing it, and RemoveRunning later ends its count. Both hold the list's lock, while QueueSize
 * reads an atomic.
 */
#include "framework/thread_data_object.h"

#include <cmath>

#include "framework/element_tree.h"
#include "framework/filer.h"
#include "framework/flag_scope.h"
#include "framework/progress.h"
#include "framework/queue_file_lengths.h"
#include "framework/trace.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"
#include "rtl/small_blocks.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr const char* DataObjectChannel = "xomThreadService";

} // namespace

ZF_PUBLISHED(TxomThreadDataObject) {
    c.Property("Caption", &TxomThreadDataObject::Caption, &TxomThreadDataObject::SetCaption).Kind(tkWString);
    c.Property("HasData", &TxomThreadDataObject::HasData, &TxomThreadDataObject::SetHasData);
}

ZF_IMPLEMENT_CLASS(TxomThreadDataObjects)

// --- TxomThreadDataObject -----------------------------------------------------------------------

TxomThreadDataObject::TxomThreadDataObject(TCollection* collection) : TXOMObject(collection) {}

// Pairs with operator delete, which must get the same size back. The destructor is virtual, so
// deleting through a base pointer still passes the size of the real class.
void* TxomThreadDataObject::operator new(std::size_t size) {
    return AllocateSmallBlock(size);
}

void TxomThreadDataObject::operator delete(void* memory, std::size_t size) {
    FreeSmallBlock(memory, size);
}

TxomThreadDataObject::~TxomThreadDataObject() {
    FreeData();
    if (FDataOwned) FreeAndNil(FDataOwned);
}

// Both events run before the inherited step, while the element is still whole. The service relies
// on OnDestroyed to drop a pending element from its list.
void TxomThreadDataObject::BeforeDestruction() {
    if (FOnDestroying) FOnDestroying(this);
    if (FOnDestroyed) FOnDestroyed(this);
    inherited::BeforeDestruction();
}

// Const to callers, yet the first call after SetEmptyData makes the tree, which is why FData and
// FEmptyData are mutable.
TObject* TxomThreadDataObject::Data() const {
    if (FEmptyData) {
        // One worker uses an element at a time, so the tree is made by one thread.
        FEmptyData = false;
        FData = Create<TcvElement>(nullptr);
        HookData();
    }
    return FData;
}

TcvElement* TxomThreadDataObject::DataElement() const {
    return dynamic_cast<TcvElement*>(Data());
}

// The old tree loses its hook first. If it kept it, freeing that tree later would set FData to
// null although FData already holds the new value.
void TxomThreadDataObject::SetData(TObject* value) {
    UnhookData();
    FEmptyData = false;
    FData = value;
    HookData();
}

void TxomThreadDataObject::SetEmptyData() {
    UnhookData();
    FData = nullptr;
    FEmptyData = true;
}

// The callback captures this, so UnhookData has to run before the element lets go of a tree that
// lives on. Data that is no TcvElement gets no hook.
void TxomThreadDataObject::HookData() const {
    if (TcvElement* element = dynamic_cast<TcvElement*>(FData)) {
        element->SetOnDestroyed([this](TcvElement*) {
            if (IsDebugging()) DebugLog(DataObjectChannel, "Unexpected destroying of a data reference", 0);
            FData = nullptr;
        });
    }
}

void TxomThreadDataObject::UnhookData() {
    if (TcvElement* element = dynamic_cast<TcvElement*>(FData)) element->SetOnDestroyed(nullptr);
}

// The hook comes off before Free, or this intended destruction would be traced as an unexpected
// one. FData is already null while the data's destructor runs.
void TxomThreadDataObject::FreeData() {
    FEmptyData = false;
    if (!FData) return;
    UnhookData();
    TObject* data = FData;
    FData = nullptr;
    data->Free();
}

std::string TxomThreadDataObject::GetQueueID() const {
    return FQueue ? FQueue->GUID() : std::string();
}

void TxomThreadDataObject::Assign(TOMObject* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TxomThreadDataObject*>(source);
    if (!other) return;
    FreeData();
    // A source whose tree is not made yet stays that way: the flag is copied and no tree is built
    // on either side.
    if (other->FEmptyData) {
        SetEmptyData();
    } else if (other->FData) {
        auto* copy = Create<TcvElement>(nullptr);
        // Data that is not an element tree cannot be copied here, so the new element then gets an
        // empty tree.
        if (TcvElement* from = other->DataElement()) copy->Assign(from);
        SetData(copy);
    }
    FHandlerClass = other->FHandlerClass;
    FService = other->FService;
    FQueue = other->FQueue;
    // DataOwned stays with the source: copying the reference would free the object twice.
}

void TxomThreadDataObject::SetProgress(float percentage) {
    const std::string id = GetQueueID();
    if (id.empty()) return;
    // Compares whole tenths: 12.34 and 12.39 both give 123, so the second is not sent, while 12.5
    // gives 125 and is. The start value -1 lets a first 0 through.
    const float tenths = std::trunc(percentage * 10.0f);
    if (tenths == FLastProgress) return;
    FLastProgress = tenths;
    ProgressController()->UpdateProgress(id, percentage);
}

void TxomThreadDataObject::SetProgressText(const std::string& text) {
    const std::string id = GetQueueID();
    if (id.empty() || text == FLastProgressText) return;
    FLastProgressText = text;
    ProgressController()->UpdateProgressText(id, text);
}

void TxomThreadDataObject::UpdateProgress(const std::string& text, float percentage) {
    SetProgress(percentage);
    SetProgressText(text);
}

void TxomThreadDataObject::SetText(const std::string& text) {
    const std::string id = GetQueueID();
    if (id.empty() || text == FLastText) return;
    FLastText = text;
    ProgressController()->UpdateText(id, text);
}

bool TxomThreadDataObject::ProgressClosed() {
    const std::string id = GetQueueID();
    return !id.empty() && !ProgressController()->ProgressItemExists(id);
}

void TxomThreadDataObject::SetAutoClose(bool value) {
    const std::string id = GetQueueID();
    if (!id.empty()) ProgressController()->SetAutoClose(id, value);
}

void TxomThreadDataObject::ShowProgressItem() {
    const std::string id = GetQueueID();
    if (!id.empty()) ProgressController()->RevealProgress(id);
}

void TxomThreadDataObject::CloseProgressItem() {
    const std::string id = GetQueueID();
    if (!id.empty()) ProgressController()->CloseProgress(id);
}

void TxomThreadDataObject::WriteValueData(TStream* stream) {
    TMemoryStream data;
    // DataElement makes a tree that was put off, so an empty one is written as a tree too. Data of
    // another class leaves the block at length 0.
    if (TcvElement* element = DataElement()) element->SaveToStream(&data);
    WriteQueueLength(stream, static_cast<int32_t>(data.Size()));
    if (data.Size() > 0) {
        data.SetPosition(0);
        stream->CopyFrom(&data, data.Size());
    }
    // The length counts the line end: a class name of 8 characters is written as 10 bytes.
    const std::string classText = FHandlerClass ? FHandlerClass->ClassName + "\r\n" : std::string();
    WriteQueueLength(stream, static_cast<int32_t>(classText.size()));
    if (!classText.empty()) stream->WriteBuffer(classText.data(), static_cast<int64_t>(classText.size()));
}

void TxomThreadDataObject::ReadValueData(TStream* stream) {
    const int32_t dataLength = ReadQueueLength(stream);
    if (dataLength > 0) {
        TMemoryStream data;
        data.CopyFrom(stream, dataLength);
        data.SetPosition(0);
        // The new tree is read completely before the old data is freed, so a failing read leaves
        // the element as it was.
        auto* element = Create<TcvElement>(nullptr);
        try {
            element->LoadFromStream(&data);
        } catch (...) {
            element->Free();
            throw;
        }
        FreeData();
        SetData(element);
    } else {
        FreeData();
    }
    const int32_t classLength = ReadQueueLength(stream);
    // An element without a handler class keeps the data just read: dropping it would lose the work.
    if (classLength <= 0) return;
    std::string classText(static_cast<size_t>(classLength), '\0');
    stream->ReadBuffer(classText.data(), classLength);
    const size_t lineEnd = classText.find_first_of("\r\n");
    if (lineEnd != std::string::npos) classText.resize(lineEnd);
    // A name that GetClass does not find leaves the handler class unchanged.
    if (TClass cls = GetClass(classText)) FHandlerClass = cls;
}

void TxomThreadDataObject::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "ValueData", [this](TStream* stream) { ReadValueData(stream); },
        [this](TStream* stream) { WriteValueData(stream); }, true);
}

// --- TxomThreadDataObjects ----------------------------------------------------------------------

TxomThreadDataObjects::TxomThreadDataObjects(TClass itemClass, TPersistent* owner, const std::string& name)
    : TXOMClass(itemClass ? itemClass : TxomThreadDataObject::StaticClass(), owner, name),
      FErrorLog(Create<TxomLogItems>(nullptr, Trim(name))) {
    SetUseLocking(true);
    FErrorLog->SetLogName(Trim(name));
    FErrorLog->SetFileName(DefaultLogFolder() + Trim(name) + "_" + FormatDateTime("yyyymmdd_hhnnss", Now()) +
                           ".log");
}

TxomThreadDataObjects::~TxomThreadDataObjects() {
    {
        // Cutting the queue link makes GetQueueID return an empty string, so progress calls from
        // elements still running do nothing once the list is gone.
        TXOMListLock guard(this);
        // Running elements stay with their workers and are no longer reported to any queue.
        for (TxomThreadDataObject* element : FRunningElements)
            element->SetQueue(nullptr);
        FRunningElements.clear();
        TXOMClass::Clear();
    }
    FErrorLog->Free();
}

TxomThreadDataObject* TxomThreadDataObjects::Items(int index) const {
    return static_cast<TxomThreadDataObject*>(TXOMClass::Items(index));
}

void TxomThreadDataObjects::SetTotal(int value) {
    TXOMListLock guard(this);
    FTotal = value;
}

void TxomThreadDataObjects::IncTotal() {
    TXOMListLock guard(this);
    ++FTotal;
}

// Counts waiting and running together. With 3 waiting, TakeFirst extracts one under FTaking and
// the count stays 3; RemoveRunning then makes it 2.
void TxomThreadDataObjects::Notify(TCollectionItem* item, TCollectionNotification action) {
    TXOMClass::Notify(item, action);
    if (action == cnAdded) FSize.fetch_add(1, std::memory_order_release);
    if (action == cnExtracting && !FTaking) FSize.fetch_sub(1, std::memory_order_release);
}

void TxomThreadDataObjects::Clear() {
    TXOMListLock guard(this);
    TXOMClass::Clear();
    // Running elements are in no collection, so Notify does not see them go and their share is
    // taken off here. Their later RemoveRunning finds nothing and does not subtract again.
    FSize.fetch_sub(static_cast<int>(FRunningElements.size()), std::memory_order_release);
    FRunningElements.clear();
    FTotal = 0;
    FLastProgress = -1.0f;
}

void TxomThreadDataObjects::DeleteLast() {
    TXOMListLock guard(this);
    if (Count() > 0) Items(Count() - 1)->Free();
}

// Reports a change once: with Total 8 and 3 left, 5 are done, which gives 62.5 and stores 625.
// Asking again without a change gives -1.0.
float TxomThreadDataObjects::GetProgress() {
    TXOMListLock guard(this);
    if (!FShowProgress) return -1.0f;
    const int remaining = QueueSize();
    int done = FTotal - remaining;
    // More elements can be left than Total counts, for instance after Total was set back to 0, and
    // the percentage must not go negative.
    if (done < 0) done = 0;
    const float percent = FTotal == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(FTotal) * 100.0f;
    if (std::trunc(percent * 10.0f) != std::trunc(FLastProgress)) {
        FLastProgress = std::trunc(percent * 10.0f);
        return percent;
    }
    return -1.0f;
}

TxomThreadDataObject* TxomThreadDataObjects::TakeFirst() {
    TXOMListLock guard(this);
    if (Count() == 0) return nullptr;
    TxomThreadDataObject* element = Items(0);
    FRunningElements.push_back(element);
    // Out of this list only, whose lock is held. It leaves the waiting elements for the running ones: the
    // count stays as it is.
    TFlagScope taking(FTaking, true);
    element->TCollectionItem::SetCollection(nullptr);
    return element;
}

// The count drops just when the element was found, so a second call, or one after Clear, changes
// nothing.
bool TxomThreadDataObjects::RemoveRunning(TxomThreadDataObject* element) {
    TXOMListLock guard(this);
    for (auto it = FRunningElements.begin(); it != FRunningElements.end(); ++it) {
        if (*it == element) {
            FRunningElements.erase(it);
            FSize.fetch_sub(1, std::memory_order_release);
            return true;
        }
    }
    return false;
}

} // namespace zf
