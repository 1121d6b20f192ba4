#pragma once
// TFlickr: the client of the Flickr web API. It signs a user in by the frob method in the desktop's browser,
// builds and signs every REST call (api_sig: MD5 of the shared secret followed by the sorted name-value
// entries), uploads pictures as multipart posts and checks every answer: a failure answer raises
// EFlickrError "code=message" with LastError filled, and so does a request that failed, came back with
// another status than 200, or brought something other than an XML "rsp" answer.
//
// The addresses (REST, upload, sign-in page) are settings of section "Flickr"; the API key and the shared
// secret are handed in by the caller (the facade reads them from the settings). The shared secret only
// enters signatures: it is never sent, and no address carries it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/element_tree.h"
#include "rtl/object.h"
#include "transfer/web/flickr/flickr_xml.h"

namespace zf {

class TStream;
class TcvHTTPSend;

struct TFlickrParam {
    std::string Name;
    std::string Value;
};
using TFlickrParamArray = std::vector<TFlickrParam>;

enum TFlickrCallLevel { fclNone = 0, fclSign = 1, fclOptional = 2, fclRead = 3, fclDelete = 4, fclWrite = 5 };

// The settings of section "Flickr" with their built-in defaults (the service's addresses).
std::string FlickrSetting(const std::string& name);
// The MD5 of text as 32 lower-case hexadecimal digits.
std::string FlickrDigest(const std::string& text);
// A number in the general format with up to 15 significant digits and "." whatever the locale.
std::string FlickrFloatText(double value);

class TFlickr : public TFlickrXml {
public:
    TFlickr(const std::string& apiKey, const std::string& sharedSecret);
    ~TFlickr() override;
    void Assign(const TFlickrXml& source) override;

    // One REST call; the answer text comes back in answer. Raises for a missing permission (Exception,
    // before any request) and for a request that did not bring an answer (EFlickrError).
    virtual void CallMethod(const std::string& method, TFlickrCallLevel level, std::string& answer,
                            const TFlickrParamArray& params);
    // The URL CallMethod would send (signing included), for the same arguments.
    std::string MethodURL(const std::string& method, TFlickrCallLevel level, const TFlickrParamArray& params);
    // Permission 0 read, 1 write, 2 delete. True when signed in afterwards.
    bool Authenticate(const std::string& token, int permission);
    std::string GetLoginURL(const std::string& perms);
    std::string GetToken();

    std::unique_ptr<TFlickrPhoto> UploadFile(const std::string& fileName, const std::string& title,
                                             const std::string& description, const std::string& tags,
                                             bool isPublic, bool isFriend, bool isFamily, int safetyLevel,
                                             int contentType, bool hidden);
    std::unique_ptr<TFlickrPhoto> UploadStream(TStream* stream, const std::string& fileName,
                                               const std::string& title, const std::string& description,
                                               const std::string& tags, bool isPublic, bool isFriend,
                                               bool isFamily, int safetyLevel, int contentType, bool hidden);

    std::unique_ptr<TFlickrPeople> PeopleFindByUsername(const std::string& userName);
    bool PhotosGetInfo(TFlickrPhoto& photo);
    std::unique_ptr<TFlickrPhotoList> PhotosGetNotInSet(int perPage, int page);
    bool PhotosGetSizes(TFlickrPhoto& photo);
    bool PhotosSetDates(const std::string& photoID, const std::string& datePosted, const std::string& dateTaken,
                        const std::string& granularity);
    bool PhotosSetMeta(const std::string& photoID, const std::string& title, const std::string& description);
    bool PhotosSetPerms(const std::string& photoID, bool isPublic, bool isFriend, bool isFamily, int permComment,
                        int permAddMeta);
    bool PhotosSetTags(const std::string& photoID, const std::string& tags);
    bool PhotosDelete(const std::string& photoID);
    void PhotosGeoSetLocation(const std::string& photoID, int accuracy, double lon, double lat);
    std::unique_ptr<TFlickrCollection> CollectionsCreate(const std::string& title, const std::string& description,
                                                         const std::string& parentID);
    void CollectionsEditSets(const std::string& collectionID, const std::string& photosetIDs);
    void CollectionsEditMeta(const std::string& collectionID, const std::string& title,
                             const std::string& description);
    void CollectionsDelete(const std::string& collectionID, bool recursive);
    Owned<TcvElement> CollectionsGetTree(const std::string& collectionID);
    bool CollectionsGetInfo(TFlickrCollection& collection);
    std::unique_ptr<TFlickrPhotoset> PhotosetsCreate(const std::string& title, const std::string& description,
                                                     const std::string& primaryPhotoID);
    bool PhotosetsDelete(const std::string& photosetID);
    bool PhotosetsGetInfo(TFlickrPhotoset& photoset);
    std::unique_ptr<TFlickrPhotoList> PhotosetsGetPhotos(const std::string& photosetID);
    std::string PhotosetsGetPhotoIDs(const std::string& photosetID);
    std::unique_ptr<TFlickrPhotosetList> PhotosetsGetList(const std::string& userID);
    bool PhotosetsAddPhoto(const std::string& photosetID, const std::string& photoID);
    bool PhotosetsRemovePhoto(const std::string& photosetID, const std::string& photoID);
    bool PhotosetsSetPrimaryPhoto(const std::string& photosetID, const std::string& photoID);
    void PhotosetsReorderPhotos(const std::string& photosetID, const std::string& photoIDs);

    // Signs out: the token, the permission and the user.
    void ClearSignIn();
    TcvHTTPSend* Http() const { return FHttp.get(); }

    std::string ApiKey;
    std::string SharedSecret;
    std::string Frob;
    std::string LoginURL;
    std::string Token;
    std::string Perms;
    std::string UserNSID;
    std::string UserName;
    std::string FullName;
    TAPIError LastError;

private:
    // A call whose answer is parsed into target.
    void Call(const std::string& method, TFlickrCallLevel level, const TFlickrParamArray& params,
              TFlickrXml& target);
    // Raises EFlickrError (LastError filled) unless the last request was answered with status 200.
    void CheckTransport(bool answered, const std::string& answer);
    void CheckRoot(const std::string& answer);

    std::unique_ptr<TcvHTTPSend> FHttp;
    std::unique_ptr<TFlickrAuth> FAuth;
    std::string FRESTEndpoint, FUploadEndpoint, FAuthEndpoint;
    size_t FReceived = 0;
};

} // namespace zf
