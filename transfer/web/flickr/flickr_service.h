#pragma once
// TFlickrService: the facade between the Flickr client and the program. It keeps the user's Flickr settings
// (the token, scrambled; the upload options; the API key pair it is handed), makes and signs in its client
// on first use, remembers the user and the photo sets, lets the user pick a set and the upload options in
// the photo-set dialog, and wraps every call: a failure becomes an "Error: " line in ErrorLog and the
// call's neutral result, while the failure answer stays in the client's LastError.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "transfer/web/flickr/flickr_api.h"

namespace zf {

class TStrings;
class TStringList;

struct TFlickrUploadOptions {
    bool IsPublic = true;
    bool IsFamily = false;
    bool IsFriend = false;
    uint8_t SafetyLevel = 0;  // 0..2: "Safe", "Moderate", "Restricted"
    uint8_t ContentType = 0;  // 0..2: "Photo", "Screenshot", "Other"
    bool Hidden = false;
    bool WithPerms = false;
    uint8_t PermComment = 3;
    uint8_t PermAddMeta = 0;
};

class TFlickrService;

// The photo-set dialog: shows sets (when showSets) and options, and on OK answers True with the chosen set
// (nullptr for none; a new set has no ID yet) and the options. The dialog unit installs it; until then
// every choice counts as cancelled.
using TFlickrPhotoSetChooser =
    std::function<bool(TFlickrService* service, TFlickrPhotosetList* sets, bool showSets, const std::string& caption,
                       TFlickrUploadOptions& options, TFlickrPhotoset*& selected)>;
void SetFlickrPhotoSetChooser(TFlickrPhotoSetChooser chooser);

// The stored token of section "Flickr" (scrambled in the settings), "" when none.
std::string StoredFlickrToken();
void StoreFlickrToken(const std::string& token);

class TFlickrService {
public:
    TFlickrService();
    virtual ~TFlickrService();
    TFlickrService(const TFlickrService&) = delete;
    TFlickrService& operator=(const TFlickrService&) = delete;

    virtual void Assign(const TFlickrService& source);

    // The client (made when the key pair is complete), signed in first when authenticate; nullptr when
    // none could be made or the sign-in failed.
    TFlickr* GetFlickr(bool authenticate);
    TFlickr* FlickrObject() { return GetFlickr(NeedsAuthentication); }
    TFlickr* Client() const { return FFlickr.get(); }
    void SetPermLevel(int level);
    int PermLevel() const { return FPermLevel; }
    std::string UserName();
    bool FindUser();
    TFlickrPeople* User() const { return FUser.get(); }
    void SetUser(std::unique_ptr<TFlickrPeople> user) { FUser = std::move(user); }
    TFlickrPhotosetList* PhotoSets() const { return FPhotoSets.get(); }
    void SaveOptions(const TFlickrUploadOptions& options);
    bool SelectPhotoSet(bool showSets, const std::string& caption);

    // The wrapped calls: never raise for a failed call.
    std::unique_ptr<TFlickrPeople> FindByUsername(const std::string& name);
    bool AddPhotoToSet(TFlickrPhotoset& set, TFlickrPhoto& photo, bool ignoreAlreadyInSet);
    bool AddPhotoToSetByID(const std::string& setID, const std::string& photoID, bool ignoreAlreadyInSet);
    std::unique_ptr<TFlickrPhotoset> CreatePhotoset(const std::string& title, const std::string& description,
                                                    const std::string& primaryPhotoID);
    bool GetPhotosetInfo(const std::string& setID, TFlickrPhotoset& set);
    std::unique_ptr<TFlickrPhotoList> GetPhotosetPhotos(const std::string& setID);
    void GetPhotosetPhotoIDs(const std::string& setID, std::string& ids);
    bool DeletePhotoset(const std::string& setID);
    // Takes the photo out of the set; the photo stays on Flickr.
    bool RemovePhotoFromSet(const std::string& setID, const std::string& photoID);
    void ReorderPhotos(const std::string& setID, const std::string& photoIDs);
    void SetPrimaryPhoto(const std::string& setID, const std::string& photoID);
    std::unique_ptr<TFlickrCollection> CreateCollection(const std::string& title, const std::string& description,
                                                        const std::string& parentID);
    bool GetCollectionInfo(const std::string& collectionID, TFlickrCollection& collection);
    void EditCollectionSets(const std::string& collectionID, const std::string& setIDs);
    void EditCollectionMeta(const std::string& collectionID, const std::string& title,
                            const std::string& description);
    void DeleteCollection(const std::string& collectionID, bool recursive);
    Owned<TcvElement> GetCollectionTree(const std::string& collectionID);
    bool GetPhotoInfo(const std::string& photoID, TFlickrPhoto& photo);
    bool PhotoExists(const std::string& photoID);
    bool DeletePhoto(const std::string& photoID);
    std::unique_ptr<TFlickrPhotoList> GetNotInSet(int perPage, int page);
    void SetGeoLocation(TFlickrPhoto& photo, int accuracy, double lon, double lat);
    bool SetPhotoMeta(TFlickrPhoto& photo, const std::string& title, const std::string& description);
    bool SetPhotoTags(TFlickrPhoto& photo, const std::string& tags);
    std::unique_ptr<TFlickrPhoto> UploadPhoto(const std::string& fileName, const TFlickrUploadOptions& options,
                                              const std::string& title, const std::string& description,
                                              const std::string& tags);
    // Not wrapped: raises what the call raises; False without a photo.
    bool SetPhotoPerms(TFlickrPhoto* photo, bool isPublic, bool isFriend, bool isFamily, int permComment,
                       int permAddMeta);
    std::unique_ptr<TFlickrPhotosetList> GetPhotoSets();

    // The set uploads go into; owned.
    std::unique_ptr<TFlickrPhotoset> SelectedSet;
    // name=value lines; "GEOLocation" is "1" when positions are uploaded.
    std::unique_ptr<TStringList> Settings;
    TFlickrUploadOptions Options;
    bool NeedsAuthentication = true;
    std::string Token;
    std::string ApiKey;
    std::string SharedSecret;
    TStrings* ErrorLog = nullptr;  // not owned

private:
    // Runs call with the signed-in client; a failure is logged and gives neutral.
    template <class Result, class Call> Result Wrapped(Result neutral, Call call);
    bool AlreadyInSet(const Exception& e, bool ignoreAlreadyInSet);

    std::unique_ptr<TFlickr> FFlickr;
    int FPermLevel = 0;
    std::unique_ptr<TFlickrPhotosetList> FPhotoSets;
    std::unique_ptr<TFlickrPeople> FUser;
};

} // namespace zf
