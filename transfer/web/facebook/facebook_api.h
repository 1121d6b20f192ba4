#pragma once
// TFacebook: the client of Facebook. It signs the user in through the desktop's browser (OAuth 2 with the
// two relay pages that keep the returned code), exchanges the code for an access token, asks for the
// publishing permission, and then calls the signed REST interface (XML answers) for albums, uploads, tags,
// deletion and video limits, and the Graph interface (JSON answers) for the user and the permissions.
//
// Every address and the application's id, secret and API key are settings of section "Facebook". The
// application secret only ever enters request signatures and the body of the token exchange: it is never
// part of an address, so it reaches no request line and no log. A request that fails or comes back empty is
// an error (raised, or for uploads recorded in APIError), never an empty success.

#include <cstdint>
#include <functional>
#include <string>

#include "transfer/web/api_public.h"
#include "transfer/web/sign_in.h"

namespace zf {

class TcvElement;
class TxomAreas;

struct TFacebookVideoLimits {
    int32_t Length = 0; // seconds
    int64_t Size = 0;   // bytes
};

class TFacebook;

// The album dialog: shows the client's albums (fetched through it), lets the user pick or create one and
// returns it (an element of the client's Albums), or none when cancelled; connectionFailed tells that the
// album list could not be fetched. The dialog unit installs it.
using TFacebookAlbumChooser = std::function<TcvElement*(TFacebook* facebook, bool& connectionFailed)>;
void SetFacebookAlbumChooser(TFacebookAlbumChooser chooser);

// The settings of section "Facebook" with their built-in defaults.
std::string FacebookSetting(const std::string& name);

// The stored form of an access token in the text property "AccessToken": the scrambled bytes, each widened
// to the character of that code, since a text property keeps only text. The reading side also takes the
// raw scrambled bytes older profiles hold when they came through whole; it answers "" for a form that was
// damaged on its way into a file, so the user signs in again instead of sending garbage.
std::string EncodeStoredToken(const std::string& token);
std::string DecodeStoredToken(const std::string& stored);

class TFacebook : public TAPIComponent {
    ZF_CLASS(TFacebook, TAPIComponent)
public:
    explicit TFacebook(TComponent* owner = nullptr);
    ~TFacebook() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    virtual std::string Signature(TcvElement* params);
    virtual std::string SignedQuery(TcvElement* params);
    // The browser sign-in; False when the user cancels, raises when no token came back.
    virtual bool Login();
    // Into settings (when given and signed in): the token (scrambled), the user and "Authenticated".
    virtual void StoreLogin(TcvElement* settings);

    bool HasToken() const { return !AccessToken.empty(); }
    std::string LoginURL() const;
    // Opens a sign-in page in the browser and asks the user to sign in there (SignInAtPage); raises when the
    // "AppID" setting is empty.
    TSignInAnswer SignInAtFacebook(const std::string& address, const std::string& text,
                                   const std::string& subText) const;
    std::string PermissionURL(const std::string& scope) const;
    bool GetAccessToken(std::string& error);
    bool HasPermission(const std::string& name);
    void RequestPublishPermission();
    TcvElement* GetAlbums();
    TcvElement* CreateAlbum(const std::string& name);
    void UploadPhoto(TcvElement* album, const std::string& fileName, std::string& photoId, TxomAreas* areas,
                     const std::string& keywords, const std::string& caption);
    void UploadVideo(const std::string& fileName, const std::string& title, const std::string& description,
                     std::string& videoId);
    bool DeletePhoto(const std::string& photoId);
    void GetVideoUploadLimits(TFacebookVideoLimits& limits);
    // The album dialog; on OK with an album, SelectedAlbum is it. Raises "Error occured with Facebook
    // connection" when the dialog could not fetch the albums; False without a dialog.
    bool SelectAlbum();

    TcvElement* Albums() const { return FAlbums; }

    std::string SuccessURL;
    std::string LoginGUID;
    std::string CodePageURL;
    std::string AccessToken;
    std::string UserID;
    std::string UserName;
    std::string LastResponse;
    TcvElement* SelectedAlbum = nullptr;
    std::string AppSecret;
    std::string AppID;

private:
    // GET of url; raises (naming what) when no answer or an empty one came back.
    std::string Fetch(const std::string& what, const std::string& url);
    // A signed REST call; the answer is read into reply. Raises on Facebook's error unless recordError, which
    // fills APIError instead (and returns False).
    bool RestCall(const std::string& method, TcvElement* params, TcvElement* reply, bool recordError);
    // A signed multipart post of params and the file to url; the answer is read into reply. False (with
    // APIError filled) when the request failed or Facebook refused it.
    bool PostFile(const std::string& url, TcvElement* params, const std::string& fileName,
                  const std::string& contentType, TcvElement* reply);

    TcvElement* FAlbums = nullptr;
    // The addresses and the API key, read from the settings when the client is made.
    std::string FRESTEndpoint, FVideoEndpoint, FDialogEndpoint, FGraphEndpoint, FAPIKey;
};

// The JSON array of photo tags: the areas with a text at their centres, then the keywords no area names.
std::string BuildTags(TxomAreas* areas, const std::string& keywords);

} // namespace zf
