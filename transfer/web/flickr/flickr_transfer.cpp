#include "transfer/web/flickr/flickr_transfer.h"

#include "framework/element_tree.h"
#include "framework/queued_broadcast.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/flickr/flickr_downloader.h"
#include "transfer/web/installed_routine.h"

namespace zf {

TFlickrFileService* FlickrFileService = nullptr;

void InitFlickrFileService() {
    if (FlickrFileService) return;
    FlickrFileService = Create<TFlickrFileService>(nullptr);
    FlickrFileService->SetPersistentTransfers(PersistentTransfersSetting());
    FlickrFileService->UseApplicationKey =
        ReadFromRegistry("MailPrefs", "UseCorvantaFlickrKey", Variant(true)).AsBoolean();
}

void DoneFlickrFileService() {
    FreeAndNil(FlickrFileService);
}

namespace {

TInstalledRoutine<bool(std::string&, std::string&, bool&)> gKeyQuestion;
TInstalledRoutine<void()> gGeoOffer;

constexpr const char* kSettingsSection = "Flickr";

bool IsMissing(const Variant& value) {
    return VarIsEmpty(value) || VarIsNull(value);
}

bool BoolOf(TcvElement* element, const char* name, bool fallback) {
    if (!element) return fallback;
    const Variant value = element->GetProp(name);
    return IsMissing(value) ? fallback : value.AsBoolean();
}

std::string TextOf(TcvElement* element, const char* name) {
    if (!element) return "";
    const Variant value = element->GetProp(name);
    return IsMissing(value) ? std::string() : VarToStr(value);
}

double FloatOf(TcvElement* element, const char* name, double fallback) {
    if (!element) return fallback;
    const Variant value = element->GetProp(name);
    return IsMissing(value) ? fallback : value.AsDouble();
}

// The user's own shared secret, kept scrambled.
std::string StoredSharedSecret() {
    TStringStream stored;
    if (!ReadStreamFromRegistry(kSettingsSection, "Shared", &stored)) return "";
    stored.SetPosition(0);
    return DecodeFromStream(&stored);
}

void StoreSharedSecret(const std::string& secret) {
    TStringStream stored;
    EncodeToStream(secret, &stored);
    stored.SetPosition(0);
    WriteStreamToRegistry(kSettingsSection, "Shared", &stored);
}

} // namespace

void SetFlickrKeyQuestion(TFlickrKeyQuestion question) {
    gKeyQuestion.Set(std::move(question));
}

void SetFlickrGeoOffer(std::function<void()> offer) {
    gGeoOffer.Set(std::move(offer));
}

// --- the service ---------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TFlickrFileService)

void TFlickrFileService::AfterConstruction() {
    TTransferThreadService::AfterConstruction();
    SetTitle(TranslateText("Flickr"));
}

void TFlickrFileService::BeforeDestruction() {
    TTransferThreadService::BeforeDestruction();
    FFlickrService.reset();
}

bool TFlickrFileService::PhotoSetStep(TcvElement* settings) {
    if (settings && BoolOf(settings, "Authenticated", false) && !BoolOf(settings, "AskAlbum", true)) {
        const std::string albumID = TextOf(settings, "AlbumID");
        if (!albumID.empty()) {
            auto set = std::make_unique<TFlickrPhotoset>(FFlickrService->Client());
            set->ID = albumID;
            Lock();
            FFlickrService->SelectedSet = std::move(set);
            Unlock();
        }
        return true;
    }
    return FFlickrService->SelectPhotoSet(settings ? BoolOf(settings, "WithAlbum", true) : false,
                                          TextOf(settings, "DialogTitle"));
}

bool TFlickrFileService::Authenticate(TcvElement* settings) {
    bool result = TTransferThreadService::Authenticate(settings);
    if (PersistentTransfers() && FFlickrService) return PhotoSetStep(settings);
    auto replace = [this](std::unique_ptr<TFlickrService> facade) {
        // Workers copy the facade under the service's lock.
        Lock();
        std::swap(FFlickrService, facade);
        Unlock();
    };
    replace(std::make_unique<TFlickrService>());
    try {
        TFlickrService& facade = *FFlickrService;
        facade.Settings->SetValues("GEOLocation", BoolOf(settings, "GEOLocation", false) ? "1" : "0");
        if (UseApplicationKey) {
            facade.ApiKey = FlickrSetting("AppAPIKey");
            facade.SharedSecret = FlickrSetting("AppSharedSecret");
            // Tokens stored before the current key pair belong to another application: dropped once.
            if (!RegistryKeyExists(kSettingsSection, "Token")) {
                WriteToRegistry(kSettingsSection, "V4TokenCleaned", Variant(true));
            } else if (!RegistryKeyExists(kSettingsSection, "V4TokenCleaned")) {
                DeleteFromRegistry(kSettingsSection, "Token");
                WriteToRegistry(kSettingsSection, "V4TokenCleaned", Variant(true));
            }
        } else {
            facade.ApiKey.clear();
        }
        bool asked = true;
        if (facade.ApiKey.empty()) {
            std::string key = VarToStr(ReadFromRegistry(kSettingsSection, "API", Variant("")));
            std::string secret = StoredSharedSecret();
            bool geo = facade.Settings->Values("GEOLocation") == "1";
            const TFlickrKeyQuestion question = gKeyQuestion.Get();
            asked = question && question(key, secret, geo);
            if (asked) {
                facade.Settings->SetValues("GEOLocation", geo ? "1" : "0");
                WriteToRegistry(kSettingsSection, "API", Variant(key));
                StoreSharedSecret(secret);
                facade.ApiKey = key;
                facade.SharedSecret = secret;
            }
        }
        if (asked) {
            if (facade.Settings->Values("GEOLocation") == "1")
                if (const std::function<void()> offer = gGeoOffer.Get()) offer();
            facade.SetPermLevel(2);
            if (BoolOf(settings, "Authenticated", false)) {
                facade.Token = TextOf(settings, "Token");
                facade.SetPermLevel(static_cast<int>(FloatOf(settings, "LoginAuthorization", 2)));
                result = true;
            } else {
                result = facade.FindUser();
            }
            if (result && settings && BoolOf(settings, "AskAlbum", true)) result = PhotoSetStep(settings);
            if (result) facade.SaveOptions(facade.Options);
        }
    } catch (...) {
        replace(nullptr);
        throw;
    }
    if (!result) replace(nullptr);
    return result;
}

bool TFlickrFileService::AuthenticateWithGeo(TcvElement* settings, bool useGeo) {
    auto element = MakeOwned<TcvElement>(nullptr);
    if (settings) element->Assign(settings);
    element->SetProp("GEOLocation", Variant(useGeo));
    return Authenticate(element.get());
}

void TFlickrFileService::AddItem(TTransferItem* item) {
    TTransferThreadService::AddItem(item, TFlickrFileHandler::StaticClass());
}

void TFlickrFileService::AddStructure(TcvElement* structure) {
    TTransferThreadService::AddStructure(structure, TFlickrFileHandler::StaticClass());
}

void TFlickrFileService::AddDownload(const std::string& targetDir, TClass handlerClass) {
    auto* data = Create<TcvElement>(nullptr);
    data->SetProp("TargetDir", Variant(targetDir));
    QueueElement(data, handlerClass ? handlerClass : TFlickrDownloadHandler::StaticClass(),
                 TranslateText("Downloading from Flickr"), true, false, true);
}

// --- the workers ---------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TFlickrBaseHandle)

void TFlickrBaseHandle::BeforeDestruction() {
    TTransferBaseFileHandler::BeforeDestruction();
    FFlickrService.reset();
    FErrors.reset();
}

void TFlickrBaseHandle::Execute(TxomThreadDataObject* element) {
    auto* service = dynamic_cast<TFlickrFileService*>(element->Service());
    if (!FFlickrService && service) {
        service->Lock();
        try {
            if (TFlickrService* global = service->FlickrService()) {
                auto copy = std::make_unique<TFlickrService>();
                copy->ApiKey = global->ApiKey;
                copy->SharedSecret = global->SharedSecret;
                copy->Token = global->Token;
                copy->SetPermLevel(global->PermLevel());
                if (global->User()) {
                    auto user = std::make_unique<TFlickrPeople>(nullptr);
                    user->Assign(*global->User());
                    copy->SetUser(std::move(user));
                }
                copy->Settings->Assign(global->Settings.get());
                copy->Options = global->Options;
                if (global->SelectedSet) {
                    copy->SelectedSet = std::make_unique<TFlickrPhotoset>(nullptr);
                    global->SelectedSet->CopyTo(*copy->SelectedSet);
                }
                FErrors = std::make_unique<TStringList>();
                copy->ErrorLog = FErrors.get();
                FFlickrService = std::move(copy);
            }
        } catch (...) {
            service->Unlock();
            throw;
        }
        service->Unlock();
    }
    TTransferBaseFileHandler::Execute(element);
}

ZF_IMPLEMENT_CLASS(TFlickrFileHandler)

void TFlickrFileHandler::AddToSelectedSet(TFlickrPhoto& photo) {
    TFlickrService& facade = *FFlickrService;
    TFlickrPhotoset& set = *facade.SelectedSet;
    set.Owner = facade.Client();
    auto* service = dynamic_cast<TFlickrFileService*>(Service());
    // The first photo of a new set makes it, once, whichever worker gets there first.
    const bool locked = set.ID.empty() && service;
    if (locked) service->AcquireTransferLock();
    try {
        TFlickrService* global = locked ? service->FlickrService() : nullptr;
        if (locked && global && global->SelectedSet && !global->SelectedSet->ID.empty())
            set.ID = global->SelectedSet->ID;
        facade.AddPhotoToSet(set, photo, true);
        if (locked && global && global->SelectedSet && global->SelectedSet->ID.empty())
            global->SelectedSet->ID = set.ID;
    } catch (...) {
        if (locked) service->ReleaseTransferLock();
        throw;
    }
    if (locked) service->ReleaseTransferLock();
}

void TFlickrFileHandler::TransferFile(TTransferItem* item) {
    TFlickrBaseHandle::TransferFile(item);
    if (!WideFileExists(item->FileName()) || !FFlickrService) return;
    TFlickrService& facade = *FFlickrService;
    if (TFlickr* client = facade.Client()) ClearAPIError(client->LastError);
    TcvElement* settings = item->Settings();
    const bool withMeta = BoolOf(settings, "WithMeta", true);
    const bool withUpload = BoolOf(settings, "WithUpload", true);
    std::string title, description, tags;
    bool useGeo = false;
    double lat = 90, lon = 90;
    if (withMeta) {
        title = item->Title();
        description = item->Description();
        TStringList list;
        list.Assign(item->Tags());
        list.SetDelimiter(' ');
        tags = list.DelimitedText();
        if (BoolOf(settings, "WithGPS", true) && facade.Settings->Values("GEOLocation") == "1") {
            lat = FloatOf(settings, "GPSLat", 90);
            lon = FloatOf(settings, "GPSLon", 90);
            const double alt = FloatOf(settings, "GPSAlt", 0);
            useGeo = lat != 90 || lon != 90 || alt != 0;
        }
    }
    double dateTaken = FloatOf(settings, "Date", 0);
    if (dateTaken == 0) dateTaken = FileStamp(item->FileName());

    std::unique_ptr<TFlickrPhoto> photo;
    bool uploaded = false;
    const int errorsBefore = FErrors ? FErrors->Count() : 0;
    try {
        const std::string oldID = item->RemoteID();
        if (oldID.empty() || withUpload) {
            photo = facade.UploadPhoto(item->FileName(), facade.Options, title, description, tags);
            uploaded = true;
            // The photo on Flickr goes only once its replacement is there.
            if (photo && !oldID.empty() && !facade.DeletePhoto(oldID) && facade.Client())
                ClearAPIError(facade.Client()->LastError);
        } else {
            photo = std::make_unique<TFlickrPhoto>(facade.Client());
            photo->ID = oldID;
            if (withMeta) {
                facade.SetPhotoMeta(*photo, title, description);
                facade.SetPhotoTags(*photo, tags);
            }
        }
    } catch (const Exception& e) {
        APIError.Message = e.Message();
        APIError.Code = std::to_string(e.HelpContext());
        return;
    }
    if (photo) {
        item->SetRemoteID(photo->ID);
        if (uploaded) PhotoUploaded(item, photo->ID);
        if (dateTaken != 0 && withMeta && facade.Client()) {
            try {
                photo->Owner = facade.Client();
                photo->SetDates(0, dateTaken);
            } catch (const Exception& e) {
                if (facade.ErrorLog) facade.ErrorLog->Add("Error: " + e.Message());
            }
        }
        if (facade.SelectedSet && BoolOf(settings, "WithAlbum", true)) AddToSelectedSet(*photo);
        if (useGeo && withMeta) facade.SetGeoLocation(*photo, 16, lon, lat);
    }
    if (TFlickr* client = facade.Client()) APIError = client->LastError;
    // No photo and nothing said why: the calls' errors went to the log, or this worker's sign-in was
    // cancelled or refused and there is no client at all. Either way the item failed.
    if (!photo && APIError.Message.empty()) {
        for (int i = errorsBefore; FErrors && i < FErrors->Count(); ++i)
            APIError.Message += (APIError.Message.empty() ? "" : "\n") + FErrors->Strings(i);
        if (APIError.Message.empty())
            APIError.Message = TranslateText("Not signed in to Flickr: the picture was not sent");
    }
}

bool TFlickrFileHandler::DeleteRemote(TTransferItem* item) {
    bool result = TFlickrBaseHandle::DeleteRemote(item);
    if (!item->RemoteID().empty() && FFlickrService) result = FFlickrService->DeletePhoto(item->RemoteID());
    return result;
}

void TFlickrFileHandler::EndSynchronize() {
    PublicBroadcastAsync(this, "FlickrSynchronizeFinished", nullptr, 0);
}

} // namespace zf
