#pragma once
// The Google clients. TGoogleAPI signs a user in to a Google service with OAuth 2 through the desktop's
// browser and a relay page, keeps the tokens in a small file per service in the application-data folder
// (scrambled, never in the clear), reuses them while they are valid, checks them with Google's token
// information call and sends them as a bearer header. TPicasaWebAPI reads the user's album feed, creates
// albums and uploads photos and videos (a media multipart post, then a metadata update).
//
// Every address and the OAuth client id and secret are settings of section "Google". The secret only goes
// in the body of the token exchange.

#include <functional>
#include <string>

#include "rtl/enum_info.h"
#include "transfer/web/api_public.h"

namespace zf {

class TcvElement;
class TStringList;

enum TGoogleService { gsPicasaWeb, gsGoogleDrive };
ZF_ENUM_NAMES(TGoogleService, "gsPicasaWeb", "gsGoogleDrive")

// The settings of section "Google" with their built-in defaults.
std::string GoogleSetting(const std::string& name);
// "GooglePicasaweb" and "GoogleDrive"; the sign-in's extra scope of the service.
std::string GoogleTokenFileStem(TGoogleService service);
std::string GoogleExtraScope(TGoogleService service);

class TGoogleAPI : public TAPIComponent {
    ZF_CLASS(TGoogleAPI, TAPIComponent)
public:
    explicit TGoogleAPI(TComponent* owner = nullptr);
    ~TGoogleAPI() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // A valid token from the file, else a browser sign-in; then the token and the user are checked.
    virtual bool Authenticate();
    virtual void ClearAuthorization();
    virtual void SetAuthorization();

    bool HasTokens() const;
    bool TokenValid();
    // Raises for an empty answer or one that carries Google's error.
    void CheckGoogleError(TcvElement* answer);
    bool GetAuthorizationCode(const std::string& extraScope, std::string& code);
    std::string TimeStampText() const;
    // The scope the sign-in asks for.
    static std::string SignInScope(const std::string& extraScope);
    std::string TokenFileName() const;

    TStringList* Tokens() const { return FTokens; }
    std::string ApplicationSource;
    std::string GoogleAPIUrl;
    std::string Email;
    std::string ClientID;
    std::string ClientSecret;
    std::string ClientReturnURI;
    std::string State;
    TGoogleService GoogleService = gsPicasaWeb;

protected:
    // GET of url into answer, read as JSON; raises when nothing came back.
    void GetJSON(const std::string& url, TcvElement* answer);
    // POST of body (with the client's content type) to url; the answer text. Raises when nothing came back.
    std::string PostText(const std::string& url, TStream* body);

private:
    TStringList* FTokens = nullptr;
};

class TPicasaWebAPI;
// The album dialog: returns the chosen album (an element of the client's Albums) or none when cancelled.
// The dialog unit installs it.
using TPicasaAlbumChooser = std::function<TcvElement*(TPicasaWebAPI* picasa)>;
void SetPicasaAlbumChooser(TPicasaAlbumChooser chooser);

class TPicasaWebAPI : public TGoogleAPI {
    ZF_CLASS(TPicasaWebAPI, TGoogleAPI)
public:
    explicit TPicasaWebAPI(TComponent* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate() override;
    TcvElement* CreateAlbum(const std::string& title, const std::string& summary, const std::string& keywords,
                            int access, const std::string& location);
    void UploadFile(TcvElement* album, const std::string& fileName, std::string& photoId, bool isVideo,
                    double altitude, double longitude, double latitude, const std::string& keywords,
                    const std::string& summary, const std::string& title);
    bool SelectAlbum();

    TcvElement* UserFeed() const { return FUserFeed; }
    TcvElement* Albums() const { return FAlbums; }
    std::string UserID;
    TcvElement* SelectedAlbum = nullptr;

private:
    TcvElement* FUserFeed = nullptr;
    TcvElement* FAlbums = nullptr;
};

} // namespace zf
