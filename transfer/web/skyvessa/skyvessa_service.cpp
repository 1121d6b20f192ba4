/*
 * Puts Skyvessa uploads on the transfer queue. Authenticate leaves a client in FClient only after
 * a successful sign-in, and the handlers take its application id, e-mail and password under the
 * service's lock to build clients of their own. TransferFile then runs once for an item in a fixed
 * order: sign-in, album folder, upload, publication, custom data. The last two need the folder
 * path and the file name that the earlier steps yield. Refusals are passed on through APIError
 * with the code "100".
 */
#include "transfer/web/skyvessa/skyvessa_service.h"

#include <utility>

#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/queued_broadcast.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "rtl/string_list.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/profile_values.h"
#include "transfer/web/skyvessa/skyvessa_api.h"

namespace zf {

TSkyvessaService* SkyvessaService = nullptr;

void InitSkyvessaService() {
    // A second call keeps the existing service and its client.
    if (SkyvessaService) return;
    SkyvessaService = Create<TSkyvessaService>(nullptr);
    SkyvessaService->SetPersistentTransfers(PersistentTransfersSetting());
}

void DoneSkyvessaService() {
    FreeAndNil(SkyvessaService);
}

ZF_IMPLEMENT_CLASS(TSkyvessaService)

void TSkyvessaService::AfterConstruction() {
    TTransferThreadService::AfterConstruction();
    SetTitle(TranslateText("Skyvessa"));
    FClient = nullptr;
    AppID.clear();
}

void TSkyvessaService::BeforeDestruction() {
    TTransferThreadService::BeforeDestruction();
    // The workers have ended with the base's tear-down.
    FreeAndNil(FClient);
}

void TSkyvessaService::ReplaceClient(TSkyvessa* client) {
    // Workers copy the signed-in client under the service's lock.
    Lock();
    // After the swap the parameter holds the former client, which is freed once the lock is
    // released. A worker that copies under the lock therefore sees either the old client or the
    // new one, never one being freed. Passing null just removes the client.
    std::swap(FClient, client);
    Unlock();
    if (client) client->Free();
}

bool TSkyvessaService::FolderStep(TcvElement* settings) {
    // The folder choice is skipped only if the profile is marked as authenticated, does not want
    // to be asked and already names an album; a profile without "AskAlbum" counts as wanting to be
    // asked.
    if (ProfileBool(settings, "Authenticated", false) && !ProfileBool(settings, "AskAlbum", true) &&
        !ProfileText(settings, "AlbumID").empty())
        return true;
    return FClient->SelectFolder();
}

bool TSkyvessaService::Authenticate(TcvElement* settings) {
    bool result = TTransferThreadService::Authenticate(settings);
    // A kept client is used again without asking for the account or signing in; only the folder
    // step runs.
    if (PersistentTransfers() && FClient) return FolderStep(settings);
    result = false;
    try {
        // The new client is installed before the sign-in because FolderStep works on FClient. Each
        // way out that is not a success, by exception or by a false result, has to remove it
        // again.
        ReplaceClient(Create<TSkyvessa>(nullptr));
        FClient->SetAppID(AppID);
        std::string user, password;
        if (AccountStep(settings, "Skyvessa", user, password)) {
            FClient->UserEMail = user;
            FClient->Password = password;
            if (FClient->Login()) result = FolderStep(settings);
        }
        if (result) {
            // Only a folder created here is published; one that exists keeps its visibility. The
            // outcome of these calls does not change the result.
            const std::string name = FClient->AppID();
            if (!FClient->FolderExists("", name) && FClient->CreateFolder("", name))
                FClient->SetFolderPublic("", name, true);
        }
    } catch (...) {
        ReplaceClient(nullptr);
        throw;
    }
    if (!result) ReplaceClient(nullptr);
    return result;
}

void TSkyvessaService::AddItem(TTransferItem* item) {
    TTransferThreadService::AddItem(item, TSkyvessaFileHandler::StaticClass());
}

ZF_IMPLEMENT_CLASS(TSkyvessaFileHandler)

void TSkyvessaFileHandler::AfterConstruction() {
    TTransferBaseFileHandler::AfterConstruction();
    FClient = nullptr;
}

void TSkyvessaFileHandler::BeforeDestruction() {
    TTransferBaseFileHandler::BeforeDestruction();
    FreeAndNil(FClient);
}

void TSkyvessaFileHandler::Execute(TxomThreadDataObject* element) {
    // The client is built once and kept for later runs of this handler. With another kind of
    // service it stays null, and TransferFile then does nothing.
    if (!FClient) {
        auto* service = dynamic_cast<TSkyvessaService*>(element->Service());
        if (service) {
            service->Lock();
            try {
                FClient = Create<TSkyvessa>(nullptr);
                if (TSkyvessa* master = service->Client()) {
                    FClient->SetAppID(master->AppID());
                    FClient->UserEMail = master->UserEMail;
                    FClient->Password = master->Password;
                }
            } catch (...) {
                service->Unlock();
                throw;
            }
            service->Unlock();
        }
    }
    // Set anew on each run, because the callback captures the element of this run.
    if (FClient) {
        // A cancelled queue stops the running upload too.
        FClient->API()->OnUploadProgress = [element](TObject*, bool& cancel) { cancel = element->Cancelled(); };
    }
    TTransferBaseFileHandler::Execute(element);
}

void TSkyvessaFileHandler::Refused(const std::string& what) {
    // Needs a client. With the client's text "login refused" the message becomes "Skyvessa refused
    // the sign-in: login refused".
    APIError.Code = "100";
    APIError.Message = FClient->ErrorText().empty() ? what : what + ": " + FClient->ErrorText();
}

void TSkyvessaFileHandler::TransferFile(TTransferItem* item) {
    TTransferBaseFileHandler::TransferFile(item);
    ClearAPIError(APIError);
    if (!FClient || !WideFileExists(item->FileName())) return;
    // A refused sign-in, folder or upload is the item's error, so that the queue shows it.
    if (!FClient->Login()) return Refused(TranslateText("Skyvessa refused the sign-in"));
    // For the id "A" this is "\A\"; the album "Trip" makes it "\A\Trip\" below.
    std::string folder = SkyvessaAppFolder(FClient->AppID());
    const std::string album = ProfileText(item->Settings(), "AlbumName");
    if (!album.empty()) {
        if (!FClient->FolderExists(folder, album)) {
            if (!FClient->CreateFolder(folder, album))
                return Refused(TranslateText("Skyvessa refused the folder ") + album);
            FClient->SetFolderPublic(folder, album, true);
        }
        folder += album;
        if (folder.back() != '\\') folder += '\\';
    }
    std::string remoteName;
    if (!FClient->UploadFile(folder, item->FileName(), "", remoteName))
        return Refused(TranslateText("Skyvessa refused the upload of ") + WideExtractFileName(item->FileName()));
    // From here on the name given by the service counts, which can differ from the local one.
    FClient->SetFilePublic(folder, remoteName, true);
    item->SetRemoteID(remoteName);
    auto data = MakeOwned<TcvElement>(nullptr);
    data->SetProp("Title", Variant(item->Title()));
    data->SetProp("Description", Variant(item->Description()));
    data->SetProp("Copyright", Variant(item->Copyright()));
    data->SetProp("Tags", Variant(item->Tags()->CommaText()));
    FClient->AddCustomData(folder, remoteName, data.get());
    // The picture is already stored and its remote id set, so a text left after AddCustomData
    // marks the item without undoing the upload.
    APIError.Code = FClient->ErrorText().empty() ? std::string() : std::string("100");
    APIError.Message = FClient->ErrorText();
}

void TSkyvessaFileHandler::SynchronizeStructure(TcvElement* structure) {
    TTransferBaseFileHandler::SynchronizeStructure(structure);
    Owned<TxomProgress> progress(Create<TxomProgress>(nullptr));
    progress->SetCaption(TranslateText("Synchronize to Skyvessa"));
    const Variant total = structure->GetAttr("TotalImageCount");
    progress->SetMax(VarIsEmpty(total) || VarIsNull(total) ? 0 : total.AsInteger());
    progress->SetPos(0);
    progress->SetCanCancel(true);
    BeginSynchronize();
    struct End {
        TSkyvessaFileHandler* Handler;
        // Runs on each way out of the method, also by exception, and before the progress is
        // released.
        ~End() { Handler->EndSynchronize(); }
    } end{this};
    // The storage keeps no album structure: nothing is sent for the entries.
}

void TSkyvessaFileHandler::BeginSynchronize() {}

void TSkyvessaFileHandler::EndSynchronize() {
    PublicBroadcastAsync(this, "SkyvessaSynchronizeFinished", nullptr, 0);
}

} // namespace zf
