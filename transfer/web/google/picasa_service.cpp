/*
 * Signs in to Google for upload jobs, settles the target album and uploads one file per job on
 * worker threads. The service owns one master client, and Authenticate has to leave it signed in
 * with an album selected before handlers can upload. A handler copies the account, the tokens and
 * the album from the master under the service's lock, then works only with its own client. A
 * replaced or freed master therefore doesn't disturb a handler that has made its copy.
 */
#include "transfer/web/google/picasa_service.h"

#include <utility>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/settings_access.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/google/google_api.h"
#include "transfer/web/installed_routine.h"
#include "transfer/web/profile_values.h"

namespace zf {

TPicasawebService* PicasawebService = nullptr;

// A second call keeps the existing service. The persistence setting is read only when the service
// is created, so this function doesn't pick up a later change to it.
void InitPicasawebService() {
    if (PicasawebService) return;
    PicasawebService = Create<TPicasawebService>(nullptr);
    PicasawebService->SetPersistentTransfers(PersistentTransfersSetting());
}

// Also resets the pointer, so InitPicasawebService can create a new service afterwards.
void DonePicasawebService() {
    FreeAndNil(PicasawebService);
}

namespace {

TInstalledRoutine<bool(std::string&)> gEmailQuestion;

// The feed's counts arrive as text. Text that isn't a number counts as 0, so such an album is
// treated as full when the job's photo count is known.
int64_t AlbumCount(TcvElement* album, const char* name) {
    return StrToInt64Def(VarToStr(album->GetProp(name)), 0);
}

} // namespace

void SetPicasaEmailQuestion(TPicasaEmailQuestion question) {
    gEmailQuestion.Set(std::move(question));
}

ZF_IMPLEMENT_CLASS(TPicasawebService)

void TPicasawebService::AfterConstruction() {
    TTransferThreadService::AfterConstruction();
    SetTitle(TranslateText("Picasaweb"));
    FPicasa = nullptr;
}

void TPicasawebService::BeforeDestruction() {
    TTransferThreadService::BeforeDestruction();
    FreeAndNil(FPicasa);
}

// After the swap, client holds the previous master, which is freed outside the lock, so workers
// wait only for the pointer exchange. Passing nullptr just drops the master.
void TPicasawebService::ReplaceClient(TPicasaWebAPI* client) {
    // Workers copy the master client under the service's lock.
    Lock();
    std::swap(FPicasa, client);
    Unlock();
    if (client) client->Free();
}

// Skips the dialog only when the profile is authenticated, AskAlbum is off and the stored AlbumID
// is still in the client's album list. A profile without AskAlbum asks.
bool TPicasawebService::ChooseAlbum(TcvElement* settings) {
    if (ProfileBool(settings, "Authenticated", false) && !ProfileBool(settings, "AskAlbum", true)) {
        const std::string albumId = ProfileText(settings, "AlbumID");
        if (!albumId.empty()) {
            TcvElement* albums = FPicasa->Albums();
            for (int i = 0; i < albums->Count(); ++i) {
                TcvElement* album = albums->Elements()->Items(i);
                if (VarToStr(album->GetProp("gphoto:id")) == albumId) {
                    // This points into the client's own album list and isn't a copy, so it is
                    // valid only as long as that client is.
                    FPicasa->SelectedAlbum = album;
                    return true;
                }
            }
        }
    }
    return FPicasa->SelectAlbum();
}

bool TPicasawebService::Authenticate(TcvElement* settings) {
    TTransferThreadService::Authenticate(settings);
    // With persistent transfers a master that is still there counts as signed in, and only the
    // album is chosen again. Cancelling that choice returns false and keeps the master; only an
    // exception leads on to a new sign-in.
    if (PersistentTransfers() && FPicasa) {
        try {
            return ChooseAlbum(settings);
        } catch (const std::exception&) {
            // sign in afresh below
        }
    }
    bool result = false;
    try {
        ReplaceClient(Create<TPicasaWebAPI>(nullptr));
        bool asked = true;
        if (ProfileBool(settings, "Authenticated", false)) {
            FPicasa->Email = ProfileText(settings, "UserName");
        } else {
            // The last accepted address is offered as the starting text, and the question edits it
            // in place. It is saved only when the answer was confirmed and isn't empty.
            std::string address = VarToStr(ReadFromRegistry("Picasa", "EMail", Variant(std::string())));
            const TPicasaEmailQuestion question = gEmailQuestion.Get();
            asked = question && question(address) && !address.empty();
            if (asked) {
                WriteToRegistry("Picasa", "EMail", Variant(address));
                FPicasa->Email = address;
            }
        }
        if (asked && FPicasa->Authenticate()) {
            // Asks again after each album that is too full. When ChooseAlbum returns false, result
            // stays false and the new client is dropped below.
            while (!result && ChooseAlbum(settings)) {
                const int64_t count = ProfileInt(settings, "PhotosToUpload", -1);
                TcvElement* album = FPicasa->SelectedAlbum;
                const int64_t remaining = AlbumCount(album, "gphoto:numphotosremaining");
                const int64_t capacity = remaining + AlbumCount(album, "gphoto:numphotos");
                // A count of -1 means the number of photos is unknown and any album will do. With
                // 988 places remaining, 988 photos pass and 989 bring up the message.
                if (count == -1 || count <= remaining) {
                    result = true;
                    break;
                }
                ShowServiceMessage(
                    TranslateText("Please select a different album."),
                    Format(TranslateText("You're going to upload %d images while the selected album has a "
                                         "limitation of %d remaining images."),
                           {count, remaining}) +
                        "\n\n" +
                        Format(TranslateText("The selected PicasaWeb Album \"%s\" has a capacity for %d images. "
                                             "By uploading your current selected set of images you would "
                                             "exceed the maximum for the selected album."),
                               {VarToStr(album->GetProp("title")), capacity}));
            }
        }
    } catch (...) {
        // FPicasa must not keep a client whose sign-in failed, because the persistent path above
        // would take it for a signed-in one.
        ReplaceClient(nullptr);
        throw;
    }
    if (!result) ReplaceClient(nullptr);
    return result;
}

// Works on a copy, so the count doesn't end up in the caller's settings. Null settings are allowed
// and give an element holding just the count.
bool TPicasawebService::AuthenticateWithCount(TcvElement* settings, int count) {
    auto element = MakeOwned<TcvElement>(nullptr);
    if (settings) element->Assign(settings);
    element->SetProp("PhotosToUpload", Variant(count));
    return Authenticate(element.get());
}

void TPicasawebService::AddItem(TTransferItem* item) {
    TTransferThreadService::AddItem(item, TPicasawebFileHandler::StaticClass());
}

ZF_IMPLEMENT_CLASS(TPicasawebFileHandler)

void TPicasawebFileHandler::AfterConstruction() {
    TTransferBaseFileHandler::AfterConstruction();
    FPicasa = nullptr;
    FAlbum = nullptr;
}

// SelectedAlbum may point at FAlbum, so it is cleared before FAlbum is freed and the client isn't
// left with a dangling pointer.
void TPicasawebFileHandler::BeforeDestruction() {
    TTransferBaseFileHandler::BeforeDestruction();
    if (FPicasa) FPicasa->SelectedAlbum = nullptr;
    FreeAndNil(FAlbum);
    FreeAndNil(FPicasa);
}

void TPicasawebFileHandler::Execute(TxomThreadDataObject* element) {
    // The client is built on the first job and kept for later ones, so a handler goes on with the
    // account and album it copied then.
    if (!FPicasa) {
        auto* service = dynamic_cast<TPicasawebService*>(element->Service());
        if (service) {
            service->Lock();
            try {
                FPicasa = Create<TPicasaWebAPI>(nullptr);
                if (TPicasaWebAPI* master = service->Picasa()) {
                    FPicasa->UserID = master->UserID;
                    FPicasa->Email = master->Email;
                    FPicasa->Tokens()->Assign(master->Tokens());
                    FPicasa->SetAuthorization();
                    if (master->SelectedAlbum && !FPicasa->SelectedAlbum) {
                        FAlbum = Create<TcvElement>(nullptr);
                        FAlbum->Assign(master->SelectedAlbum);
                        FPicasa->SelectedAlbum = FAlbum;
                    }
                }
            } catch (...) {
                service->Unlock();
                throw;
            }
            service->Unlock();
        }
    }
    // Set anew for each job, because the callback captures this call's element.
    if (FPicasa) {
        // A cancelled queue stops the running upload too.
        FPicasa->OnUploadProgress = [element](TObject*, bool& cancel) { cancel = element->Cancelled(); };
    }
    TTransferBaseFileHandler::Execute(element);
}

void TPicasawebFileHandler::TransferFile(TTransferItem* item) {
    TTransferBaseFileHandler::TransferFile(item);
    if (!WideFileExists(item->FileName())) return;
    if (!FPicasa || !FPicasa->SelectedAlbum) throw Exception(TranslateText("No Picasaweb album was chosen."));
    std::string title = item->Title();
    // An item without a title is uploaded under a title taken from its file name.
    if (title.empty()) title = WideExtractFileNameOnly(item->FileName());
    std::string keywords;
    // Joins the tags with commas and no spaces: "sea" and "sun" become "sea,sun".
    for (int i = 0; i < item->Tags()->Count(); ++i) {
        if (i) keywords += ',';
        keywords += item->Tags()->Strings(i);
    }
    TcvElement* settings = item->Settings();
    // Latitude and longitude both at 90 stand for "no position", and the client then writes none.
    // A latitude of 90 with another longitude is still sent.
    const double latitude = ProfileFloat(settings, "GPSLat", 90);
    const double longitude = ProfileFloat(settings, "GPSLon", 90);
    const double altitude = ProfileFloat(settings, "GPSAlt", 0);
    // The client is reused between items, so an error left from the previous upload would
    // otherwise be reported for this one too.
    ClearAPIError(FPicasa->APIError);
    std::string photoId;
    FPicasa->UploadFile(FPicasa->SelectedAlbum, item->FileName(), photoId, item->ItemType() == titVideo, altitude,
                        longitude, latitude, keywords, item->Description(), title);
    item->SetRemoteID(photoId);
    // A refused metadata update leaves the photo in place but still belongs in the queue's log.
    APIError = FPicasa->APIError;
}

} // namespace zf
