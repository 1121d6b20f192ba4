/*
 * Connects the photo service client to the transfer queue. Authenticate signs in one master client
 * and settles the photo set; each file handler then copies token, account and set from it under
 * the service's lock and uploads with a client of its own, so workers share no HTTP connection.
 * Choosing a set and asking for a retry are left to routines installed from outside. A handler
 * collects the client's log lines during an upload and turns the failures among them into the
 * item's error.
 */
#include "transfer/web/zenfolio/zenfolio_service.h"

#include <utility>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "rtl/string_list.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/installed_routine.h"
#include "transfer/web/profile_values.h"
#include "transfer/web/zenfolio/zenfolio_api.h"

namespace zf {

// Null until InitZenfolioService has run and again after DoneZenfolioService.
TZenfolioService* ZenfolioService = nullptr;

namespace {

// Without a chooser no set can be picked, so PhotoSetStep fails unless the settings already hold
// one; without a retry routine Authenticate gives up after the first refusal.
TInstalledRoutine<TcvElement*(TZenfolio*)> gChooser;
TInstalledRoutine<bool()> gRetry;

} // namespace

void SetZenfolioPhotoSetChooser(TZenfolioPhotoSetChooser chooser) {
    gChooser.Set(std::move(chooser));
}

void SetZenfolioRetryQuestion(TZenfolioRetryQuestion question) {
    gRetry.Set(std::move(question));
}

void InitZenfolioService() {
    // A second call keeps the existing service, with its signed-in client.
    if (ZenfolioService) return;
    ZenfolioService = Create<TZenfolioService>(nullptr);
    ZenfolioService->SetPersistentTransfers(PersistentTransfersSetting());
}

void DoneZenfolioService() {
    FreeAndNil(ZenfolioService);
}

ZF_IMPLEMENT_CLASS(TZenfolioService)

void TZenfolioService::AfterConstruction() {
    TTransferThreadService::AfterConstruction();
    SetTitle(TranslateText("Zenfolio"));
    FClient = nullptr;
}

void TZenfolioService::BeforeDestruction() {
    TTransferThreadService::BeforeDestruction();
    // The workers have ended with the base's tear-down.
    FreeAndNil(FClient);
    // Freed after the client, whose SelectedPhotoSet may point to it.
    FreeAndNil(FStoredSet);
}

// After the swap the parameter holds the previous client, which is freed outside the lock to keep
// the locked stretch short. Passing null just drops the current one.
void TZenfolioService::ReplaceClient(TZenfolio* client) {
    // Workers copy the signed-in client under the service's lock.
    Lock();
    std::swap(FClient, client);
    Unlock();
    if (client) client->Free();
}

// Takes the stored set without asking only if the settings are authenticated, do not want to ask
// and have an "AlbumID"; missing flags default to asking. Otherwise the chooser decides, and its
// null means refusal.
bool TZenfolioService::PhotoSetStep(TcvElement* settings) {
    if (ProfileBool(settings, "Authenticated", false) && !ProfileBool(settings, "AskAlbum", true) &&
        !ProfileText(settings, "AlbumID").empty()) {
        Lock();
        FreeAndNil(FStoredSet);
        FStoredSet = Create<TcvElement>(nullptr);
        // "AlbumID" holds the upload address itself, and that one property is all UploadPhoto
        // needs from a set. Old set and pointer are exchanged within one lock, so a worker cannot
        // copy a freed element.
        FStoredSet->SetProp("UploadUrl", Variant(ProfileText(settings, "AlbumID")));
        FClient->SelectedPhotoSet = FStoredSet;
        Unlock();
        return true;
    }
    FClient->SelectedPhotoSet = nullptr;
    const TZenfolioPhotoSetChooser chooser = gChooser.Get();
    TcvElement* chosen = chooser ? chooser(FClient) : nullptr;
    FClient->SelectedPhotoSet = chosen;
    return chosen != nullptr;
}

// With persistent transfers an existing client keeps its sign-in and only the set is settled
// again. Otherwise a new client is made, and it survives only if sign-in and set both succeed; a
// refusal or an exception removes it.
bool TZenfolioService::Authenticate(TcvElement* settings) {
    bool result = TTransferThreadService::Authenticate(settings);
    if (PersistentTransfers() && FClient) return PhotoSetStep(settings);
    result = false;
    try {
        ReplaceClient(Create<TZenfolio>(nullptr));
        std::string user, password;
        if (AccountStep(settings, "Zenfolio", user, password)) {
            FClient->UserName = user;
            FClient->Password = password;
            if (FClient->Login()) {
                for (;;) {
                    result = PhotoSetStep(settings);
                    if (result) break;
                    // Makes the next round, and later runs with these settings, go to the chooser
                    // instead of a stored set.
                    if (settings) settings->SetProp("AskAlbum", Variant(true));
                    const TZenfolioRetryQuestion retry = gRetry.Get();
                    if (!retry || !retry()) break;
                }
            }
        }
    } catch (...) {
        ReplaceClient(nullptr);
        throw;
    }
    if (!result) ReplaceClient(nullptr);
    return result;
}

void TZenfolioService::AddItem(TTransferItem* item) {
    TTransferThreadService::AddItem(item, TZenfolioFileHandler::StaticClass());
}

ZF_IMPLEMENT_CLASS(TZenfolioFileHandler)

void TZenfolioFileHandler::AfterConstruction() {
    TTransferBaseFileHandler::AfterConstruction();
    FClient = nullptr;
    FPhotoSet = nullptr;
}

// The client's pointer is cleared before the set it refers to is freed.
void TZenfolioFileHandler::BeforeDestruction() {
    TTransferBaseFileHandler::BeforeDestruction();
    if (FClient) FClient->SelectedPhotoSet = nullptr;
    FreeAndNil(FPhotoSet);
    FreeAndNil(FClient);
}

// The copy is made once per handler and reused by later runs. Assign gives the handler its own
// set, so it no longer depends on the master client once the lock is released. The handler's
// client does not sign in: the copied token is enough for UploadPhoto.
void TZenfolioFileHandler::Execute(TxomThreadDataObject* element) {
    if (!FClient) {
        auto* service = dynamic_cast<TZenfolioService*>(element->Service());
        if (service) {
            service->Lock();
            try {
                FClient = Create<TZenfolio>(nullptr);
                if (TZenfolio* master = service->Client()) {
                    FClient->LoggedIn = master->LoggedIn;
                    FClient->Token = master->Token;
                    FClient->UserName = master->UserName;
                    FClient->Password = master->Password;
                    if (master->SelectedPhotoSet && !FClient->SelectedPhotoSet) {
                        FPhotoSet = Create<TcvElement>(nullptr);
                        FPhotoSet->Assign(master->SelectedPhotoSet);
                        FClient->SelectedPhotoSet = FPhotoSet;
                    }
                }
            } catch (...) {
                service->Unlock();
                throw;
            }
            service->Unlock();
        }
    }
    // Set on each run, because the callback captures the element of the current one.
    if (FClient) {
        // A cancelled queue stops the running upload too.
        FClient->Zenfolio()->OnUploadProgress = [element](TObject*, bool& cancel) { cancel = element->Cancelled(); };
    }
    TTransferBaseFileHandler::Execute(element);
}

void TZenfolioFileHandler::TransferFile(TTransferItem* item) {
    TTransferBaseFileHandler::TransferFile(item);
    if (!FClient || !WideFileExists(item->FileName())) return;
    TStringList log;
    // The log is a local list, so the pointer is taken back before this method ends; UploadPhoto
    // catches its own failures, so that line is reached.
    FClient->Log = &log;
    std::string photoId;
    FClient->UploadPhoto(FClient->SelectedPhotoSet, item->FileName(), item->Title(), item->Description(),
                         item->Copyright(), item->Tags()->CommaText(), photoId);
    FClient->Log = nullptr;
    item->SetRemoteID(photoId);
    APIError = FClient->Zenfolio()->APIError;
    // A failed upload or text update is the item's error, so that the queue shows it.
    for (int i = 0; i < log.Count(); ++i) {
        // Only lines with this marker count, so notices about shortened texts do not fail the
        // item. After a failed text update the item has both a remote id and an error.
        const std::string line = log.Strings(i);
        if (line.find(" Error: ") == std::string::npos) continue;
        APIError.Code = "-1";
        APIError.Message += (APIError.Message.empty() ? "" : "\n") + line;
    }
    // Covers an upload that ended without a log line, for example when the set has no upload
    // address.
    if (photoId.empty() && APIError.Message.empty())
        APIError.Message = TranslateText("Zenfolio did not take ") + WideExtractFileName(item->FileName());
}

} // namespace zf
