#include "transfer/framework/transfer_service.h"

#include <algorithm>

#include "framework/element_tree.h"
#include "framework/named_lock.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/number_ranges.h"
#include "helpers/settings_access.h"
#include "rtl/exceptions.h"
#include "rtl/thread.h"
#include "transfer/framework/transfer_item.h"

namespace zf {

int TransferThreadCount() {
    const int processors = static_cast<int>(TThread::ProcessorCount());
    const Variant stored = ReadFromRegistry("MailPrefs", "TransferThreads", processors + 1);
    return ConstrainInt(stored.AsInteger(), 1, 64);
}

bool PersistentTransfersSetting() {
    return ReadFromRegistry("MailPrefs", "PersistentTransfers", true).AsBoolean();
}

ZF_IMPLEMENT_CLASS(TTransferThreadService)

void TTransferThreadService::AfterConstruction() {
    TxomThreadService::AfterConstruction();
    SetUseCoInitialize(true);
    FTransferLock = Create<TxomCriticalSection>("TransferService Lock");
    FPersistentTransfers = true;
    FSharedElements = Create<TcvElement>(nullptr);
    SetMaxThreads(TransferThreadCount());
    SetTitle(TranslateText("Transfer"));
    SetErrorHandling(sehLocalLoggingAndContinue);
    SetListenToRequests(true);
    SetCanCancel(true);
}

void TTransferThreadService::BeforeDestruction() {
    TxomThreadService::BeforeDestruction();
    FreeAndNil(FSharedElements);
    FreeAndNil(FTransferLock);
}

void TTransferThreadService::LockElements() {
    FSharedElements->Elements()->LockList();
}
void TTransferThreadService::UnlockElements() {
    FSharedElements->Elements()->UnLockList();
}

bool TTransferThreadService::Authenticate(TcvElement*) {
    return false;
}

TTransferItem* TTransferThreadService::CreateItem() {
    return Create<TTransferItem>(nullptr);
}

void TTransferThreadService::AddItem(TTransferItem* item, TClass handlerClass) {
    if (item->FileName().empty())
        throw Exception(TranslateText("No filename specified for the transfer service"));
    auto* data = Create<TcvElement>(nullptr);
    try {
        data->SetProp("ItemData", Variant(item->SaveToText()));
    } catch (...) {
        data->Free();
        throw;
    }
    QueueElement(data, handlerClass, Title(), true, false, true);
}

void TTransferThreadService::AddStructure(TcvElement* structure, TClass handlerClass) {
    std::string xml;
    structure->SaveAsXML(xml);
    auto* data = Create<TcvElement>(nullptr);
    data->SetProp("StructureData", Variant(xml));
    QueueElement(data, handlerClass, Title(), true, false, true);
}

TcvElement* TTransferThreadService::FindElement(const std::string& name) {
    LockElements();
    TcvElement* found = FSharedElements->FindProp(name);
    UnlockElements();
    return found;
}

namespace {
// Contexts live apart from the other shared elements, so that no name of theirs is taken for one.
std::string ContextName(const std::string& contextID) {
    return "Context:" + contextID;
}
} // namespace

void TTransferThreadService::RegisterContext(const std::string& contextID, TObject* profile) {
    LockElements();
    TcvElement* context = FSharedElements->FindProp(ContextName(contextID));
    if (!context) context = FSharedElements->AddProp(ContextName(contextID), Variant(contextID));
    context->SetData(profile);
    UnlockElements();
}

void TTransferThreadService::UnregisterContext(const std::string& contextID) {
    LockElements();
    FSharedElements->DelProp(ContextName(contextID));
    UnlockElements();
}

TcvElement* TTransferThreadService::FindContext(const std::string& contextID) {
    return contextID.empty() ? nullptr : FindElement(ContextName(contextID));
}

void TTransferThreadService::AcquireTransferLock() {
    FTransferLock->Acquire();
}
void TTransferThreadService::ReleaseTransferLock() {
    FTransferLock->Release();
}

namespace {

// The item text of a queued job; empty for a structure job or foreign data.
std::string ItemTextOf(TxomThreadDataObject* element) {
    TcvElement* data = element ? element->DataElement() : nullptr;
    if (!data) return {};
    const Variant value = data->GetProp("ItemData");
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : VarToStr(value);
}

void DeleteTemporaryFile(TTransferItem* item) {
    if (item->DeleteFileAfterTransfer() && !item->FileName().empty() && WideFileExists(item->FileName()))
        WideDeleteFile(item->FileName());
}

} // namespace

void TTransferThreadService::DoElementCancelled(TxomThreadDataObject* element) {
    const std::string text = ItemTextOf(element);
    if (!text.empty()) {
        try {
            auto item = MakeOwned<TTransferItem>(nullptr);
            item->LoadFromText(text);
            DeleteTemporaryFile(item.get());
        } catch (const std::exception&) {
            // an unreadable job has no file to give back
        }
    }
    TxomThreadService::DoElementCancelled(element);
}

ZF_IMPLEMENT_CLASS(TTransferBaseFileHandler)

void TTransferBaseFileHandler::AfterConstruction() {
    TxomThreadItemHandler::AfterConstruction();
    SetCached(tihcNone);
}

void TTransferBaseFileHandler::Execute(TxomThreadDataObject* element) {
    TxomThreadItemHandler::Execute(element);
    FTransferService = dynamic_cast<TTransferThreadService*>(element->Service());
    FElement = element;
    struct Forget {
        TxomThreadDataObject*& ref;
        ~Forget() { ref = nullptr; }
    } forget{FElement};
    try {
        RunJob(element);
    } catch (const std::exception& e) {
        // A failed upload goes to the queue's log like a refused one, rather than only to the trace.
        if (!Thread()) throw;
        Error(e.what());
        return;
    }
    if (!APIError.Message.empty() && Thread()) Error(APIError.Message);
}

void TTransferBaseFileHandler::RunJob(TxomThreadDataObject* element) {
    const std::string itemText = ItemTextOf(element);
    if (!itemText.empty()) {
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->LoadFromText(itemText);
        bool transfer = false;
        try {
            transfer = CanTransfer(item.get()) && Prepare(item.get());
            if (transfer) {
                try {
                    TransferFile(item.get());
                } catch (...) {
                    AfterTransfer(item.get());
                    throw;
                }
                AfterTransfer(item.get());
            }
        } catch (...) {
            if (transfer) DeleteTemporaryFile(item.get());
            throw;
        }
        if (transfer) DeleteTemporaryFile(item.get());
    }

    if (TcvElement* data = element->DataElement()) {
        const Variant structureText = data->GetProp("StructureData");
        if (!VarIsEmpty(structureText) && !VarIsNull(structureText) && !VarToStr(structureText).empty()) {
            auto structure = MakeOwned<TcvElement>(nullptr);
            structure->LoadFromXML(VarToStr(structureText));
            SynchronizeStructure(structure.get());
        }
    }
}

bool TTransferBaseFileHandler::CanTransfer(TTransferItem*) {
    return true;
}
bool TTransferBaseFileHandler::Prepare(TTransferItem*) {
    return true;
}
void TTransferBaseFileHandler::TransferFile(TTransferItem*) {}
void TTransferBaseFileHandler::AfterTransfer(TTransferItem*) {}

void TTransferBaseFileHandler::SynchronizeStructure(TcvElement* structure) {
    const Variant id = structure->GetAttr("ProfileID");
    FProfileID = VarIsEmpty(id) || VarIsNull(id) ? std::string() : VarToStr(id);
}

bool TTransferBaseFileHandler::DeleteRemote(TTransferItem*) {
    return true;
}

} // namespace zf
