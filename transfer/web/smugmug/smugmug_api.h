#pragma once
// The SmugMug client (REST 1.2.2): sign-in with e-mail address and password, the albums, categories and
// subcategories of the account, new albums and uploads with title, caption, keywords, the hidden flag, a
// position and the file's MD5. Answers are read by small answer classes on the Flickr client's answer base,
// which also recognises failure answers. Albums, categories and subcategories are framework objects in
// lists, so that the album dialog can sort and show them.
//
// Every call goes over HTTPS as a POST with its values in the body: the password never appears in an
// address. The addresses and the program's API key are settings of section "SmugMug".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/xom_class.h"
#include "transfer/framework/api_error.h"
#include "transfer/web/flickr/flickr_xml.h"

namespace zf {

class TcvHTTPSend;
class TSmugMugService;

// The settings of section "SmugMug" with their built-in defaults.
std::string SmugMugSetting(const std::string& name);

class TSMSubCategory : public TXOMObject {
    ZF_CLASS(TSMSubCategory, TXOMObject)
public:
    explicit TSMSubCategory(TCollection* collection = nullptr) : TXOMObject(collection) {}
    int32_t SubCategoryID = 0;
    std::string SubCategoryName;
    std::string SubCategoryNiceName;
};

class TSMSubCategories : public TXOMClass {
    ZF_CLASS(TSMSubCategories, TXOMClass)
public:
    explicit TSMSubCategories(TPersistent* owner = nullptr, const std::string& name = "");
    TSMSubCategory* Items(int index) const override;
};

class TSMCategory : public TXOMObject {
    ZF_CLASS(TSMCategory, TXOMObject)
public:
    explicit TSMCategory(TCollection* collection = nullptr) : TXOMObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;
    int32_t CategoryID = 0;
    std::string CategoryName;
    std::string CategoryNiceName;
    std::string CategoryType;
    TSMSubCategories* SubCategories = nullptr; // owned
};

class TSMCategories : public TXOMClass {
    ZF_CLASS(TSMCategories, TXOMClass)
public:
    explicit TSMCategories(TPersistent* owner = nullptr, const std::string& name = "");
    TSMCategory* Items(int index) const override;
};

class TSMAlbum : public TXOMObject {
    ZF_CLASS(TSMAlbum, TXOMObject)
public:
    explicit TSMAlbum(TCollection* collection = nullptr) : TXOMObject(collection) {}
    std::string AlbumID;
    int32_t CategoryID = 0;
    int32_t SubCategoryID = 0;
    std::string Category;
    std::string SubCategory;
    std::string Title;
    std::string Description;
};

class TSMAlbums : public TXOMClass {
    ZF_CLASS(TSMAlbums, TXOMClass)
public:
    explicit TSMAlbums(TPersistent* owner = nullptr, const std::string& name = "");
    TSMAlbum* Items(int index) const override;
};

class TSmugMugAuth : public TFlickrXml {
public:
    explicit TSmugMugAuth(TSmugMugService* owner) : Owner(owner) { Reset(); }
    void Parse() override;
    void Reset();
    virtual void CopyTo(TSmugMugAuth& dest) const;
    std::string SessionID, UserID, NickName, DisplayName, PasswordHash, AccountType;
    int32_t FileSizeLimit = -1;
    TSmugMugService* Owner;
};

class TSmugMugImage : public TFlickrXml {
public:
    explicit TSmugMugImage(TSmugMugService* owner) : Owner(owner) {}
    void Parse() override;
    std::string ImageID, Key, URL;
    TSmugMugService* Owner;
};

class TSmugMugAlbums : public TFlickrXml {
public:
    explicit TSmugMugAlbums(TSmugMugService* owner);
    ~TSmugMugAlbums() override;
    void BeginParse() override;
    void Parse() override;
    TSMAlbums* List = nullptr; // owned
    TSmugMugService* Owner;

private:
    TSMAlbum* FCurrent = nullptr;
};

class TSmugMugCategories : public TFlickrXml {
public:
    explicit TSmugMugCategories(TSmugMugService* owner);
    ~TSmugMugCategories() override;
    void BeginParse() override;
    void Parse() override;
    TSMCategories* List = nullptr; // owned
    TSmugMugService* Owner;
};

class TSmugMugSubCategories : public TFlickrXml {
public:
    explicit TSmugMugSubCategories(TSmugMugService* owner);
    ~TSmugMugSubCategories() override;
    void BeginParse() override;
    void Parse() override;
    TSMSubCategories* List = nullptr; // owned
    TSmugMugService* Owner;
};

// The album dialog: the chosen album (in the client's lists, or made by the dialog) and the hidden flag;
// none when cancelled. The dialog unit installs it.
using TSmugMugAlbumChooser = std::function<TSMAlbum*(TSmugMugService* service, bool& hidden)>;
void SetSmugMugAlbumChooser(TSmugMugAlbumChooser chooser);

using TSmugMugPairs = std::vector<std::pair<std::string, std::string>>;

class TSmugMugService : public TFlickrXml {
public:
    TSmugMugService();
    ~TSmugMugService() override;

    // One REST call; raises for a refused call (status 400 or more), no answer or one too large.
    void CallMethod(const std::string& method, std::string& answer, const TSmugMugPairs& pairs);
    bool Login();
    bool GetAlbums();
    bool GetCategories();
    bool GetSubCategories(int32_t categoryID);
    // The new album, added to Albums' list; raises when the service refused it.
    TSMAlbum* CreateAlbum(const std::string& title, const std::string& description, int32_t subCategoryID,
                          int32_t categoryID);
    // Nothing happens without an album (album or SelectedAlbum) or when the file does not exist.
    void UploadImage(const std::string& fileName, TSMAlbum* album, const std::string& title,
                     const std::string& caption, const std::string& keywords, TSmugMugImage* image,
                     double latitude, double longitude, double altitude, std::string& imageID);
    bool SelectAlbum();

    TcvHTTPSend* Http() const { return FHttp.get(); }
    std::unique_ptr<TSmugMugAuth> Auth;
    std::unique_ptr<TSmugMugAlbums> Albums;
    std::unique_ptr<TSmugMugCategories> Categories;
    std::unique_ptr<TSmugMugSubCategories> SubCategories;
    bool Hidden = false;
    std::string APIKey;
    std::string EMail;
    std::string Password;
    TSMAlbum* SelectedAlbum = nullptr; // not owned
    TAPIError LastError;

private:
    // Posts body (its content type set) to url; the answer text, checked for status and size.
    std::string Send(const std::string& url, TStream* body);

    std::unique_ptr<TcvHTTPSend> FHttp;
    size_t FReceived = 0;
};

} // namespace zf
