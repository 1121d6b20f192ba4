/*
 * Wraps the TFlickr client for the rest of the program: it keeps the keys, the token and the
 * upload options, creates and signs in the client, and turns failures into neutral results. Most
 * operations are one lambda passed to Wrapped, which fetches the client through FlickrObject, runs
 * the call and, on an Exception, writes to ErrorLog and returns the neutral value. GetFlickr is
 * where the client is made, signed in and dropped, and where a changed token is stored. The
 * constructor reads the settings that SaveOptions and StoreFlickrToken write, so their names must
 * stay in step. Set and photo objects point back to the client as their Owner, which Assign has to
 * renew.
 */
#include "transfer/web/flickr/flickr_service.h"

#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/web/installed_routine.h"

namespace zf {

namespace {

// Holds the one routine that lets the user pick a set. It is installed from outside through
// SetFlickrPhotoSetChooser, so this code needs no knowledge of any dialog.
TInstalledRoutine<bool(TFlickrService*, TFlickrPhotosetList*, bool, const std::string&, TFlickrUploadOptions&,
                       TFlickrPhotoset*&)>
    gChooser;

constexpr const char* kFacadeSection = "Flickr";

bool ReadBool(const char* name, bool fallback) {
    return ReadFromRegistry(kFacadeSection, name, Variant(fallback)).AsBoolean();
}

// Limits the value before narrowing it: 300 becomes 255 and -1 becomes 0, where a bare cast would
// turn them into 44 and 255.
uint8_t ReadSmall(const char* name, int fallback) {
    const int value = ReadFromRegistry(kFacadeSection, name, Variant(fallback)).AsInteger();
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

void SetFlickrPhotoSetChooser(TFlickrPhotoSetChooser chooser) {
    gChooser.Set(std::move(chooser));
}

// A missing entry gives "", which GetFlickr treats as having no token to try. The stream is
// rewound so that decoding starts at its first byte.
std::string StoredFlickrToken() {
    TStringStream stored;
    if (!ReadStreamFromRegistry(kFacadeSection, "Token", &stored)) return "";
    stored.SetPosition(0);
    return DecodeFromStream(&stored);
}

// The counterpart of StoredFlickrToken: both must use the same section, name and encoding, or a
// saved sign-in can no longer be read.
void StoreFlickrToken(const std::string& token) {
    TStringStream stored;
    EncodeToStream(token, &stored);
    stored.SetPosition(0);
    WriteStreamToRegistry(kFacadeSection, "Token", &stored);
}

// --- wrapped calls -------------------------------------------------------------------------------------

template <class Result, class Call> Result TFlickrService::Wrapped(Result neutral, Call call) {
    try {
        TFlickr* client = FlickrObject();
        if (!client) return neutral;
        return call(*client);
    } catch (const Exception& e) {
        if (ErrorLog) ErrorLog->Add("Error: " + e.Message());
        return neutral;
    }
}

TFlickrService::TFlickrService() : Settings(std::make_unique<TStringList>()) {
    NeedsAuthentication = true;
    // Every worker's job makes a facade: its ten reads share one look at the settings.
    TSettingsReads reads;
    Token = StoredFlickrToken();
    Options.IsPublic = ReadBool("AuthPublic", true);
    Options.IsFriend = ReadBool("AuthFriend", false);
    Options.IsFamily = ReadBool("AuthFamily", false);
    Options.SafetyLevel = ReadSmall("AuthSafetyLevel", 0);
    Options.ContentType = ReadSmall("AuthContentType", 0);
    Options.Hidden = ReadBool("AuthHidden", false);
    Options.WithPerms = ReadBool("AuthWithPerms", false);
    Options.PermComment = ReadSmall("AuthPermComment", 3);
    Options.PermAddMeta = ReadSmall("AuthPermAddMeta", 0);
    // Public excludes the other two: stored settings with both public and family on are loaded as
    // public only.
    if (Options.IsPublic) {
        Options.IsFriend = false;
        Options.IsFamily = false;
    }
    if (Options.IsFriend || Options.IsFamily) Options.IsPublic = false;
}

TFlickrService::~TFlickrService() = default;

// Makes this facade a working copy with a client of its own; the client object is never shared
// between the two. The keys have to be copied before the client is made, because GetFlickr builds
// it from ApiKey and SharedSecret.
void TFlickrService::Assign(const TFlickrService& source) {
    if (source.SelectedSet) {
        if (!SelectedSet) SelectedSet = std::make_unique<TFlickrPhotoset>(FFlickr.get());
        SelectedSet->Assign(*source.SelectedSet);
    } else {
        SelectedSet.reset();
    }
    Settings->Assign(source.Settings.get());
    Options = source.Options;
    NeedsAuthentication = source.NeedsAuthentication;
    Token = source.Token;
    FPermLevel = source.FPermLevel;
    ApiKey = source.ApiKey;
    SharedSecret = source.SharedSecret;
    ErrorLog = source.ErrorLog;
    if (source.FFlickr) {
        // Made without signing in: the copy takes the source's sign-in as it stands.
        if (!FFlickr) GetFlickr(false);
        if (FFlickr) FFlickr->Assign(*source.FFlickr);
    } else {
        FFlickr.reset();
    }
    // The client may have been created or dropped above, after the set was given its owner, so the
    // pointer is set again at the end.
    if (SelectedSet) SelectedSet->Owner = FFlickr.get();
}

// Returns the client, creating it on first use, or null when a key is blank or the sign-in is
// refused. With authenticate false nothing is checked and no token is touched. An exception from
// Authenticate passes to the caller.
TFlickr* TFlickrService::GetFlickr(bool authenticate) {
    if (!FFlickr && !Trim(ApiKey).empty() && !Trim(SharedSecret).empty())
        FFlickr = std::make_unique<TFlickr>(Trim(ApiKey), Trim(SharedSecret));
    if (FFlickr && authenticate) {
        bool ok = FFlickr->Authenticate(Token, FPermLevel);
        // A stored token may no longer be accepted, so it is dropped and a fresh sign-in is tried
        // once. With no token the first attempt was already a fresh one and is not repeated.
        if (!ok && !Token.empty()) {
            Token.clear();
            ok = FFlickr->Authenticate("", FPermLevel);
        }
        // Both ways failed: the stored token is deleted so the next start does not try it again,
        // and the client goes, so the next call builds a new one.
        if (!ok) {
            DeleteFromRegistry(kFacadeSection, "Token");
            FFlickr.reset();
            return nullptr;
        }
        // Only a token that differs from the known one is written, so an ordinary sign-in with the
        // stored token leaves the settings alone.
        if (FFlickr->Token != Token) {
            Token = FFlickr->Token;
            StoreFlickrToken(Token);
        }
        NeedsAuthentication = false;
    }
    return FFlickr.get();
}

// A sign-in made for the old level may not cover the new one, so it is marked as due again.
// GetFlickr passes the level to Authenticate and clears the mark on success.
void TFlickrService::SetPermLevel(int level) {
    FPermLevel = level;
    NeedsAuthentication = true;
}

std::string TFlickrService::UserName() {
    return Wrapped(std::string(), [](TFlickr& c) { return c.UserName; });
}

// Looks up the signed-in user's own record and keeps it in FUser, where GetPhotoSets takes the
// NSID from. A failed lookup also discards the record held before.
bool TFlickrService::FindUser() {
    FUser = Wrapped(std::unique_ptr<TFlickrPeople>(), [](TFlickr& c) { return c.PeopleFindByUsername(c.UserName); });
    return FUser != nullptr;
}

// Stores the options passed in, not the Options member, which stays unchanged. The small numbers
// are widened to 32 bits because the constructor reads them back as integers.
void TFlickrService::SaveOptions(const TFlickrUploadOptions& options) {
    WriteToRegistry(kFacadeSection, "AuthPublic", Variant(options.IsPublic));
    WriteToRegistry(kFacadeSection, "AuthFriend", Variant(options.IsFriend));
    WriteToRegistry(kFacadeSection, "AuthFamily", Variant(options.IsFamily));
    WriteToRegistry(kFacadeSection, "AuthSafetyLevel", Variant(static_cast<int32_t>(options.SafetyLevel)));
    WriteToRegistry(kFacadeSection, "AuthContentType", Variant(static_cast<int32_t>(options.ContentType)));
    WriteToRegistry(kFacadeSection, "AuthHidden", Variant(options.Hidden));
    WriteToRegistry(kFacadeSection, "AuthWithPerms", Variant(options.WithPerms));
    WriteToRegistry(kFacadeSection, "AuthPermComment", Variant(static_cast<int32_t>(options.PermComment)));
    WriteToRegistry(kFacadeSection, "AuthPermAddMeta", Variant(static_cast<int32_t>(options.PermAddMeta)));
}

// Lets the installed chooser pick a set and edit the upload options. The old selection is dropped
// first, so any return of false leaves no set selected.
bool TFlickrService::SelectPhotoSet(bool showSets, const std::string& caption) {
    SelectedSet.reset();
    FPhotoSets = GetPhotoSets();
    // The chooser is always given a list, an empty one if the sets could not be read.
    if (!FPhotoSets) FPhotoSets = std::make_unique<TFlickrPhotosetList>(FFlickr.get());
    const TFlickrPhotoSetChooser chooser = gChooser.Get();
    if (!chooser) return false;
    // The chooser works on a copy, so a cancelled choice leaves Options as they were.
    TFlickrUploadOptions options = Options;
    TFlickrPhotoset* selected = nullptr;
    if (!chooser(this, FPhotoSets.get(), showSets, caption, options, selected)) return false;
    // Acceptance without a set is valid: the options are taken over and SelectedSet stays empty. A
    // chosen set is copied into an object of its own, since FPhotoSets is replaced at the next
    // call.
    if (selected) {
        SelectedSet = std::make_unique<TFlickrPhotoset>(FFlickr.get());
        selected->CopyTo(*SelectedSet);
    }
    Options = options;
    return true;
}

// Decides whether a failed add counts as done. The match is on the message text; when it applies,
// the client's LastError is cleared too, so that a call reported as successful leaves no error
// behind.
bool TFlickrService::AlreadyInSet(const Exception& e, bool ignoreAlreadyInSet) {
    if (!ignoreAlreadyInSet || !ContainsText(e.Message(), "photo already in set")) return false;
    if (FFlickr) ClearAPIError(FFlickr->LastError);
    return true;
}

std::unique_ptr<TFlickrPeople> TFlickrService::FindByUsername(const std::string& name) {
    return Wrapped(std::unique_ptr<TFlickrPeople>(), [&](TFlickr& c) { return c.PeopleFindByUsername(name); });
}

// Catches for itself instead of using Wrapped, because an exception can mean success here. A set
// without an ID does not exist on Flickr yet.
bool TFlickrService::AddPhotoToSet(TFlickrPhotoset& set, TFlickrPhoto& photo, bool ignoreAlreadyInSet) {
    try {
        TFlickr* client = FlickrObject();
        if (!client) return false;
        if (!set.ID.empty()) {
            client->PhotosetsAddPhoto(set.ID, photo.ID);
        } else {
            // Title and description as the set holds them: a new set has nothing to ask Flickr for.
            set.ID = client->PhotosetsCreate(set.Title, set.Description, photo.ID)->ID;
        }
        return true;
    } catch (const Exception& e) {
        if (AlreadyInSet(e, ignoreAlreadyInSet)) return true;
        if (ErrorLog) ErrorLog->Add("Error: " + e.Message());
        return false;
    }
}

// Works on an existing set only; unlike AddPhotoToSet it creates nothing when the ID is empty.
bool TFlickrService::AddPhotoToSetByID(const std::string& setID, const std::string& photoID,
                                       bool ignoreAlreadyInSet) {
    try {
        TFlickr* client = FlickrObject();
        return client && client->PhotosetsAddPhoto(setID, photoID);
    } catch (const Exception& e) {
        if (AlreadyInSet(e, ignoreAlreadyInSet)) return true;
        if (ErrorLog) ErrorLog->Add("Error: " + e.Message());
        return false;
    }
}

std::unique_ptr<TFlickrPhotoset> TFlickrService::CreatePhotoset(const std::string& title,
                                                                const std::string& description,
                                                                const std::string& primaryPhotoID) {
    return Wrapped(std::unique_ptr<TFlickrPhotoset>(),
                   [&](TFlickr& c) { return c.PhotosetsCreate(title, description, primaryPhotoID); });
}

bool TFlickrService::GetPhotosetInfo(const std::string& setID, TFlickrPhotoset& set) {
    // The ID travels inside the object, the only argument of the call, and stays set even when the
    // call fails. GetCollectionInfo and GetPhotoInfo work the same way.
    set.ID = setID;
    return Wrapped(false, [&](TFlickr& c) { return c.PhotosetsGetInfo(set); });
}

std::unique_ptr<TFlickrPhotoList> TFlickrService::GetPhotosetPhotos(const std::string& setID) {
    return Wrapped(std::unique_ptr<TFlickrPhotoList>(), [&](TFlickr& c) { return c.PhotosetsGetPhotos(setID); });
}

// A failed call leaves ids empty rather than holding the caller's earlier text, so empty does not
// prove that the set has no photos.
void TFlickrService::GetPhotosetPhotoIDs(const std::string& setID, std::string& ids) {
    ids.clear();
    ids = Wrapped(std::string(), [&](TFlickr& c) { return c.PhotosetsGetPhotoIDs(setID); });
}

bool TFlickrService::DeletePhotoset(const std::string& setID) {
    return Wrapped(false, [&](TFlickr& c) { return c.PhotosetsDelete(setID); });
}

bool TFlickrService::RemovePhotoFromSet(const std::string& setID, const std::string& photoID) {
    return Wrapped(false, [&](TFlickr& c) { return c.PhotosetsRemovePhoto(setID, photoID); });
}

// The client's call returns nothing, so the lambda gives true just to suit Wrapped. The result is
// dropped, and a failure shows only in ErrorLog. The other void operations on collections and
// locations follow this pattern.
void TFlickrService::ReorderPhotos(const std::string& setID, const std::string& photoIDs) {
    Wrapped(false, [&](TFlickr& c) {
        c.PhotosetsReorderPhotos(setID, photoIDs);
        return true;
    });
}

void TFlickrService::SetPrimaryPhoto(const std::string& setID, const std::string& photoID) {
    Wrapped(false, [&](TFlickr& c) { return c.PhotosetsSetPrimaryPhoto(setID, photoID); });
}

std::unique_ptr<TFlickrCollection> TFlickrService::CreateCollection(const std::string& title,
                                                                    const std::string& description,
                                                                    const std::string& parentID) {
    return Wrapped(std::unique_ptr<TFlickrCollection>(),
                   [&](TFlickr& c) { return c.CollectionsCreate(title, description, parentID); });
}

bool TFlickrService::GetCollectionInfo(const std::string& collectionID, TFlickrCollection& collection) {
    collection.ID = collectionID;
    return Wrapped(false, [&](TFlickr& c) { return c.CollectionsGetInfo(collection); });
}

void TFlickrService::EditCollectionSets(const std::string& collectionID, const std::string& setIDs) {
    Wrapped(false, [&](TFlickr& c) {
        c.CollectionsEditSets(collectionID, setIDs);
        return true;
    });
}

void TFlickrService::EditCollectionMeta(const std::string& collectionID, const std::string& title,
                                        const std::string& description) {
    Wrapped(false, [&](TFlickr& c) {
        c.CollectionsEditMeta(collectionID, title, description);
        return true;
    });
}

void TFlickrService::DeleteCollection(const std::string& collectionID, bool recursive) {
    Wrapped(false, [&](TFlickr& c) {
        c.CollectionsDelete(collectionID, recursive);
        return true;
    });
}

// The caller owns the returned tree; it is empty when the call failed.
Owned<TcvElement> TFlickrService::GetCollectionTree(const std::string& collectionID) {
    return Wrapped(Owned<TcvElement>(), [&](TFlickr& c) { return c.CollectionsGetTree(collectionID); });
}

bool TFlickrService::GetPhotoInfo(const std::string& photoID, TFlickrPhoto& photo) {
    photo.ID = photoID;
    return Wrapped(false, [&](TFlickr& c) { return c.PhotosGetInfo(photo); });
}

// Asks for the photo's info and discards it. False covers every failed call, a lost connection
// included, and not just an unknown ID.
bool TFlickrService::PhotoExists(const std::string& photoID) {
    TFlickrPhoto photo(FFlickr.get());
    return GetPhotoInfo(photoID, photo);
}

bool TFlickrService::DeletePhoto(const std::string& photoID) {
    return Wrapped(false, [&](TFlickr& c) { return c.PhotosDelete(photoID); });
}

// Fetches a single page and leaves paging to the caller. Null means the call failed, while a page
// without photos is a valid empty list.
std::unique_ptr<TFlickrPhotoList> TFlickrService::GetNotInSet(int perPage, int page) {
    return Wrapped(std::unique_ptr<TFlickrPhotoList>(),
                   [&](TFlickr& c) { return c.PhotosGetNotInSet(perPage, page); });
}

// Longitude comes before latitude here, as in the client's call; both are plain doubles, so the
// compiler would not notice a swap.
void TFlickrService::SetGeoLocation(TFlickrPhoto& photo, int accuracy, double lon, double lat) {
    Wrapped(false, [&](TFlickr& c) {
        c.PhotosGeoSetLocation(photo.ID, accuracy, lon, lat);
        return true;
    });
}

bool TFlickrService::SetPhotoMeta(TFlickrPhoto& photo, const std::string& title, const std::string& description) {
    return Wrapped(false, [&](TFlickr& c) { return c.PhotosSetMeta(photo.ID, title, description); });
}

bool TFlickrService::SetPhotoTags(TFlickrPhoto& photo, const std::string& tags) {
    return Wrapped(false, [&](TFlickr& c) {
        // SetTags sends its request through the photo's owner, so the photo is tied to the current
        // client first and stays tied to it afterwards.
        photo.Owner = &c;
        return photo.SetTags(tags);
    });
}

std::unique_ptr<TFlickrPhoto> TFlickrService::UploadPhoto(const std::string& fileName,
                                                          const TFlickrUploadOptions& options,
                                                          const std::string& title, const std::string& description,
                                                          const std::string& tags) {
    return Wrapped(std::unique_ptr<TFlickrPhoto>(), [&](TFlickr& c) {
        // The options count safety level and content type from 0, the upload call from 1: a stored
        // 0 is sent as 1.
        auto photo = c.UploadFile(fileName, title, description, tags, options.IsPublic, options.IsFriend,
                                  options.IsFamily, options.SafetyLevel + 1, options.ContentType + 1, options.Hidden);
        if (photo && options.WithPerms) {
            // The photo is on Flickr: a refused permission call must not lose its id.
            try {
                SetPhotoPerms(photo.get(), options.IsPublic, options.IsFriend, options.IsFamily, options.PermComment,
                              options.PermAddMeta);
            } catch (const Exception& e) {
                if (ErrorLog) ErrorLog->Add("Error: " + e.Message());
            }
        }
        return photo;
    });
}

// Not wrapped: an exception reaches the caller, and UploadPhoto relies on that to log it and still
// return the uploaded photo. The request goes through the client that owns the photo.
bool TFlickrService::SetPhotoPerms(TFlickrPhoto* photo, bool isPublic, bool isFriend, bool isFamily,
                                   int permComment, int permAddMeta) {
    if (!photo) return false;
    return photo->SetPerms(isPublic, isFriend, isFamily, permComment, permAddMeta);
}

// Finds the user on first need and reuses the record afterwards. Null means that no user was found
// or the call failed; callers such as Download and SelectPhotoSet handle it as having no sets.
std::unique_ptr<TFlickrPhotosetList> TFlickrService::GetPhotoSets() {
    if (!FUser) FindUser();
    if (!FUser) return nullptr;
    const std::string nsid = FUser->NSID;
    return Wrapped(std::unique_ptr<TFlickrPhotosetList>(), [&](TFlickr& c) { return c.PhotosetsGetList(nsid); });
}

} // namespace zf
