/*
 * Signs in to SmugMug, settles the target album and uploads the queued pictures on workers.
 * Authenticate makes a client, logs in and lets AlbumStep set its SelectedAlbum; a new sign-in
 * that fails leaves the service without a client. A handler copies that client and its album on
 * its first job, under the service's lock, so replacing the service's client later does not
 * disturb an upload that is already running.
 */
#include "transfer/web/smugmug/smugmug_service.h"

#include <utility>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "rtl/string_list.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/profile_values.h"
#include "transfer/web/smugmug/smugmug_api.h"

namespace zf {

TSmugMugFileService* SmugMugFileService = nullptr;

// A repeated call keeps the existing service, so the persistence setting is read only when the
// service is made.
void InitSmugMugFileService() {
    if (SmugMugFileService) return;
    SmugMugFileService = Create<TSmugMugFileService>(nullptr);
    SmugMugFileService->SetPersistentTransfers(PersistentTransfersSetting());
}

void DoneSmugMugFileService() {
    FreeAndNil(SmugMugFileService);
}

ZF_IMPLEMENT_CLASS(TSmugMugFileService)

void TSmugMugFileService::AfterConstruction() {
    TTransferThreadService::AfterConstruction();
    SetTitle(TranslateText("SmugMug"));
    FClient = nullptr;
}

void TSmugMugFileService::BeforeDestruction() {
    TTransferThreadService::BeforeDestruction();
    // The workers have ended with the base's tear-down, and its lock with them.
    delete FClient;
    FClient = nullptr;
    // Freed after the client, whose SelectedAlbum may point at this album without owning it.
    FreeAndNil(FStoredAlbum);
}

void TSmugMugFileService::ReplaceClient(TSmugMugService* client) {
    // Workers copy the signed-in client under the service's lock.
    Lock();
    // After the swap the parameter holds the previous client, so the delete happens outside the
    // lock. Passing null just drops the current client.
    std::swap(FClient, client);
    Unlock();
    delete client;
}

// Skips the question only if the profile is authenticated, AskAlbum is off and an AlbumID is
// stored; a missing AskAlbum counts as on. FClient must be set.
bool TSmugMugFileService::AlbumStep(TcvElement* settings) {
    if (ProfileBool(settings, "Authenticated", false) && !ProfileBool(settings, "AskAlbum", true) &&
        !ProfileText(settings, "AlbumID").empty()) {
        Lock();
        FreeAndNil(FStoredAlbum);
        FStoredAlbum = Create<TSMAlbum>(nullptr);
        FStoredAlbum->AlbumID = ProfileText(settings, "AlbumID");
        FClient->SelectedAlbum = FStoredAlbum;
        Unlock();
        return true;
    }
    return FClient->SelectAlbum();
}

bool TSmugMugFileService::Authenticate(TcvElement* settings) {
    bool result = TTransferThreadService::Authenticate(settings);
    // An earlier client is reused without a new login and only the album is settled again. If that
    // fails, the client stays.
    if (PersistentTransfers() && FClient) return AlbumStep(settings);
    result = false;
    try {
        ReplaceClient(new TSmugMugService());
        FClient->APIKey = SmugMugSetting("APIKey");
        std::string user, password;
        if (AccountStep(settings, "SmugMug", user, password)) {
            FClient->EMail = user;
            FClient->Password = password;
            if (FClient->Login()) result = AlbumStep(settings);
        }
    } catch (...) {
        ReplaceClient(nullptr);
        throw;
    }
    if (!result) ReplaceClient(nullptr);
    return result;
}

void TSmugMugFileService::AddItem(TTransferItem* item) {
    TTransferThreadService::AddItem(item, TSmugMugFileHandler::StaticClass());
}

ZF_IMPLEMENT_CLASS(TSmugMugFileHandler)

void TSmugMugFileHandler::AfterConstruction() {
    TTransferBaseFileHandler::AfterConstruction();
    FClient = nullptr;
    FAlbum = nullptr;
}

void TSmugMugFileHandler::BeforeDestruction() {
    TTransferBaseFileHandler::BeforeDestruction();
    // Cleared first, so that the client never holds a pointer to the freed copy.
    if (FClient) FClient->SelectedAlbum = nullptr;
    FreeAndNil(FAlbum);
    delete FClient;
    FClient = nullptr;
}

void TSmugMugFileHandler::Execute(TxomThreadDataObject* element) {
    // Later jobs of this handler keep the client and album copied here.
    if (!FClient) {
        auto* service = dynamic_cast<TSmugMugFileService*>(element->Service());
        if (service) {
            service->Lock();
            try {
                FClient = new TSmugMugService();
                if (TSmugMugService* master = service->Client()) {
                    FClient->APIKey = master->APIKey;
                    FClient->EMail = master->EMail;
                    FClient->Password = master->Password;
                    FClient->Hidden = master->Hidden;
                    master->Auth->CopyTo(*FClient->Auth);
                    if (master->SelectedAlbum && !FClient->SelectedAlbum) {
                        FAlbum = Create<TSMAlbum>(nullptr);
                        // A copy of its own, because AlbumStep can free the service's stored album
                        // while this worker is still uploading.
                        FAlbum->Assign(master->SelectedAlbum);
                        FClient->SelectedAlbum = FAlbum;
                    }
                }
            } catch (...) {
                service->Unlock();
                throw;
            }
            service->Unlock();
        }
    }
    TTransferBaseFileHandler::Execute(element);
}

void TSmugMugFileHandler::TransferFile(TTransferItem* item) {
    TTransferBaseFileHandler::TransferFile(item);
    // Checked before the album, so a missing file ends quietly even when no album was chosen.
    if (!WideFileExists(item->FileName())) return;
    if (!FClient || !FClient->SelectedAlbum) throw Exception(TranslateText("No SmugMug album was chosen."));
    TSmugMugImage image(FClient);
    std::string keywords;
    // Each tag is quoted and joined by semicolons: the tags sea and old town give "sea";"old
    // town".
    for (int i = 0; i < item->Tags()->Count(); ++i)
        keywords += (i ? ";\"" : "\"") + item->Tags()->Strings(i) + "\"";
    TcvElement* settings = item->Settings();
    std::string imageID;
    // The defaults mean no position: the client sends no latitude or longitude of 90 and no
    // altitude of 0.
    FClient->UploadImage(item->FileName(), FClient->SelectedAlbum, item->Title(), item->Description(), keywords,
                         &image, ProfileFloat(settings, "GPSLat", 90), ProfileFloat(settings, "GPSLon", 90),
                         ProfileFloat(settings, "GPSAlt", 0), imageID);
    item->SetRemoteID(imageID);
    APIError = FClient->LastError;
}

} // namespace zf
