/*
 * Signs in on one master client, has the album chosen there, and then uploads each queued item
 * from a worker whose own client carries the master's token, user and album. Authenticate has to
 * succeed before items are queued: a handler copies the master when its first job runs and keeps
 * that copy, and without a master it gets a client with no token. The service's lock covers both
 * the copying and the swapping of the master pointer.
 */
#include "transfer/web/facebook/facebook_service.h"

#include <utility>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/facebook/facebook_api.h"

namespace zf {

TFacebookService* FacebookService = nullptr;

void InitFacebookService() {
    if (FacebookService) return;
    FacebookService = Create<TFacebookService>(nullptr);
    FacebookService->SetPersistentTransfers(PersistentTransfersSetting());
}

void DoneFacebookService() {
    FreeAndNil(FacebookService);
}

namespace {

// An absent or null property gives missing, so the caller decides what absence means.
bool BoolProp(TcvElement* settings, const std::string& name, bool missing) {
    const Variant value = settings->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? missing : value.AsBoolean();
}

std::string TextProp(TcvElement* settings, const std::string& name) {
    const Variant value = settings->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : VarToStr(value);
}

} // namespace

ZF_IMPLEMENT_CLASS(TFacebookService)

void TFacebookService::AfterConstruction() {
    TTransferThreadService::AfterConstruction();
    SetTitle(TranslateText("Facebook"));
    FFacebook = nullptr;
}

void TFacebookService::BeforeDestruction() {
    TTransferThreadService::BeforeDestruction();
    FreeAndNil(FFacebook);
}

bool TFacebookService::ChooseAlbum(TcvElement* settings) {
    // The stored album is taken only when all three settings agree: Authenticated true, AskAlbum
    // false and AlbumID "123" skip the dialog, while a missing AskAlbum counts as true and leads
    // to SelectAlbum.
    if (settings && BoolProp(settings, "Authenticated", false) && !BoolProp(settings, "AskAlbum", true) &&
        !TextProp(settings, "AlbumID").empty()) {
        TcvElement* album = FFacebook->Albums()->Elements()->Add();
        album->SetName("album");
        album->SetProp("aid", Variant(TextProp(settings, "AlbumID")));
        FFacebook->SelectedAlbum = album;
        return true;
    }
    return FFacebook->SelectAlbum();
}

void TFacebookService::ReplaceClient(TFacebook* client) {
    // Workers copy the master client under the service's lock.
    Lock();
    // After the swap, client holds the former master, which is freed once the lock is released; a
    // null argument just drops the current one.
    std::swap(FFacebook, client);
    Unlock();
    if (client) client->Free();
}

bool TFacebookService::Authenticate(TcvElement* settings) {
    TTransferThreadService::Authenticate(settings);
    // Cleared ahead of the early return, so a reused client does not report a new sign-in.
    FSignedIn = false;
    // A kept client is reused whatever token the settings hold, and only the album is chosen
    // again; an exception there falls through to a new client.
    if (PersistentTransfers() && FFacebook) {
        try {
            return ChooseAlbum(settings);
        } catch (const std::exception&) {
            // sign in afresh below
        }
    }
    bool result = false;
    try {
        ReplaceClient(Create<TFacebook>(nullptr));
        // An empty token, whether from null settings or a stored form that cannot be decoded,
        // leads to the browser sign-in below even if Authenticated is true.
        const std::string token = settings ? DecodeStoredToken(TextProp(settings, "AccessToken")) : std::string();
        if (settings && BoolProp(settings, "Authenticated", false) && !token.empty()) {
            FFacebook->AccessToken = token;
            FFacebook->UserID = TextProp(settings, "UserID");
            FFacebook->UserName = TextProp(settings, "UserName");
        } else {
            FSignedIn = FFacebook->Login();
            if (FSignedIn) FFacebook->StoreLogin(settings);
        }
        if (FFacebook->HasToken()) result = ChooseAlbum(settings);
    } catch (...) {
        // Login or the album choice may throw midway; dropping the client first leaves Facebook()
        // null for the caller that catches.
        ReplaceClient(nullptr);
        throw;
    }
    if (!result) ReplaceClient(nullptr);
    return result;
}

void TFacebookService::AddItem(TTransferItem* item) {
    TTransferThreadService::AddItem(item, TFacebookFileHandler::StaticClass());
}

ZF_IMPLEMENT_CLASS(TFacebookFileHandler)

void TFacebookFileHandler::AfterConstruction() {
    TTransferBaseFileHandler::AfterConstruction();
    FFacebook = nullptr;
}

void TFacebookFileHandler::BeforeDestruction() {
    TTransferBaseFileHandler::BeforeDestruction();
    FreeAndNil(FFacebook);
}

void TFacebookFileHandler::Execute(TxomThreadDataObject* element) {
    if (!FFacebook) {
        auto* service = dynamic_cast<TFacebookService*>(element->Service());
        if (service) {
            // Held over the whole copy, since ReplaceClient could otherwise free the master while
            // its fields are read.
            service->Lock();
            try {
                FFacebook = Create<TFacebook>(nullptr);
                if (TFacebook* master = service->Facebook()) {
                    FFacebook->AccessToken = master->AccessToken;
                    FFacebook->UserID = master->UserID;
                    FFacebook->UserName = master->UserName;
                    if (master->SelectedAlbum && !FFacebook->SelectedAlbum) {
                        TcvElement* album = FFacebook->Albums()->Elements()->Add();
                        // Copies the album into this client's own list, so SelectedAlbum does not
                        // point into the master's tree, which may be freed while the worker goes
                        // on.
                        album->Assign(master->SelectedAlbum);
                        FFacebook->SelectedAlbum = album;
                    }
                }
            } catch (...) {
                service->Unlock();
                throw;
            }
            service->Unlock();
        }
    }
    if (FFacebook) {
        // A cancelled queue stops the running upload too.
        FFacebook->OnUploadProgress = [element](TObject*, bool& cancel) { cancel = element->Cancelled(); };
    }
    TTransferBaseFileHandler::Execute(element);
}

void TFacebookFileHandler::TransferFile(TTransferItem* item) {
    TTransferBaseFileHandler::TransferFile(item);
    if (!FFacebook || !WideFileExists(item->FileName())) return;
    // The client can serve several jobs, and an error left by the one before would otherwise be
    // reported for this item.
    ClearAPIError(FFacebook->APIError);
    if (item->ItemType() == titPhoto) {
        std::string photoId;
        FFacebook->UploadPhoto(FFacebook->SelectedAlbum, item->FileName(), photoId, item->Areas(),
                               item->Tags()->CommaText(), item->Description());
        item->SetRemoteID(photoId);
    } else {
        TFacebookVideoLimits limits;
        FFacebook->GetVideoUploadLimits(limits);
        // Checked before the video is sent; a file of exactly the limit passes, so with a limit of
        // 100 bytes 100 goes up and 101 throws.
        if (SizeOfFile(item->FileName()) > limits.Size)
            throw Exception(
                Format(TranslateText("The video file %s is larger in file size than the Facebook limit "
                                     "of %d"),
                       {item->FileName(), limits.Size}));
        std::string videoId;
        FFacebook->UploadVideo(item->FileName(), item->Title(), item->Description(), videoId);
        item->SetRemoteID(videoId);
    }
    APIError = FFacebook->APIError;
}

bool TFacebookFileHandler::DeleteRemote(TTransferItem* item) {
    const bool result = TTransferBaseFileHandler::DeleteRemote(item);
    if (FFacebook) FFacebook->DeletePhoto(item->RemoteID());
    return result;
}

} // namespace zf
