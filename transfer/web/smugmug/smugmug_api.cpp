/*
 * Talks to SmugMug by form posts and turns its XML answers into album, category and image objects.
 * CallMethod and UploadImage both pass through Send, which insists on HTTPS, limits the answer's
 * size and raises on transport and HTTP errors. A refusal inside a proper answer goes to LastError
 * instead, except in CreateAlbum, which raises. Login comes first, because the later calls send
 * the session id it leaves in Auth. An upload also needs an album, given directly or chosen before
 * through SelectAlbum.
 */
#include "transfer/web/smugmug/smugmug_api.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "framework/element_tree.h"
#include "framework/wide_file.h"
#include "helpers/files/md5_digest.h"
#include "rtl/file_stream.h"
#include "rtl/int_text.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/net/http_client.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/web/flickr/flickr_api.h"
#include "transfer/web/installed_routine.h"
#include "transfer/web/service_settings.h"

namespace zf {

namespace {

const std::initializer_list<TServiceSettingDefault> kDefaults = {
    {"APIEndpoint", "https://api.smugmug.com/services/api/rest/1.2.2/"},
    {"UploadEndpoint", "https://upload.smugmug.com/photos/xmladd.mg"},
    {"APIKey", ""},
    // A certificate file to trust besides the system's, for a service behind an inspecting proxy.
    {"CAFile", ""},
};

// Shared by all clients in the program. The routine gets the client and its hidden flag, which it
// may change, and returns null when nothing was chosen.
TInstalledRoutine<TSMAlbum*(TSmugMugService*, bool&)> gChooser;

// Credentials and the session travel only over a verified TLS connection.
void CheckSecureAddress(const std::string& url) {
    if (LowerCase(url.substr(0, 8)) != "https://")
        throw Exception("SmugMug is only reached over HTTPS, not at " + url);
}

// Digests the stream from its current position to its end, in pieces of 64 KiB so that a large
// picture is not held in memory. The stream is left at its end, and the caller must rewind it
// before sending. The text is lower-case hexadecimal.
std::string FileMD5(TStream* stream) {
    MD5Context context;
    MD5Init(context);
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const int32_t got = stream->Read(buffer.data(), static_cast<int32_t>(buffer.size()));
        if (got <= 0) break;
        MD5Update(context, buffer.data(), static_cast<size_t>(got));
    }
    TMD5Digest digest;
    MD5Final(context, digest);
    std::string text;
    MD5DigestToText(digest, "0123456789abcdef", text);
    return text;
}

} // namespace

std::string SmugMugSetting(const std::string& name) {
    return ServiceSetting("SmugMug", name, kDefaults);
}

void SetSmugMugAlbumChooser(TSmugMugAlbumChooser chooser) {
    gChooser.Set(std::move(chooser));
}

// --- the data objects ----------------------------------------------------------------------------------

ZF_PUBLISHED(TSMSubCategory) {
    using T = TSMSubCategory;
    c.Property("SubCategoryID", &T::SubCategoryID, &T::SubCategoryID);
    c.Property("SubCategoryName", &T::SubCategoryName, &T::SubCategoryName).Kind(tkWString);
    c.Property("SubCategoryNiceName", &T::SubCategoryNiceName, &T::SubCategoryNiceName).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TSMSubCategories)
ZF_PUBLISHED(TSMCategory) {
    using T = TSMCategory;
    c.Property("CategoryID", &T::CategoryID, &T::CategoryID);
    c.Property("CategoryName", &T::CategoryName, &T::CategoryName).Kind(tkWString);
    c.Property("CategoryNiceName", &T::CategoryNiceName, &T::CategoryNiceName).Kind(tkWString);
    c.Property("CategoryType", &T::CategoryType, &T::CategoryType);
}
ZF_IMPLEMENT_CLASS(TSMCategories)
ZF_PUBLISHED(TSMAlbum) {
    using T = TSMAlbum;
    c.Property("AlbumID", &T::AlbumID, &T::AlbumID);
    c.Property("Title", &T::Title, &T::Title).Kind(tkWString);
    c.Property("Description", &T::Description, &T::Description).Kind(tkWString);
    c.Property("Category", &T::Category, &T::Category).Kind(tkWString);
    c.Property("CategoryID", &T::CategoryID, &T::CategoryID);
    c.Property("SubCategory", &T::SubCategory, &T::SubCategory).Kind(tkWString);
    c.Property("SubCategoryID", &T::SubCategoryID, &T::SubCategoryID);
}
ZF_IMPLEMENT_CLASS(TSMAlbums)

TSMSubCategories::TSMSubCategories(TPersistent* owner, const std::string& name)
    : TXOMClass(TSMSubCategory::StaticClass(), owner, name) {}
TSMSubCategory* TSMSubCategories::Items(int index) const {
    // The cast holds because the constructor names TSMSubCategory as the list's item class.
    // TSMCategories and TSMAlbums rely on the same pairing, so constructor and cast must change
    // together.
    return static_cast<TSMSubCategory*>(TXOMClass::Items(index));
}

void TSMCategory::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // The list is created without an owner, so the category itself frees it in BeforeDestruction.
    // It starts empty, and parsing categories does not fill it.
    SubCategories = Create<TSMSubCategories>(nullptr);
}
void TSMCategory::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(SubCategories);
}

TSMCategories::TSMCategories(TPersistent* owner, const std::string& name)
    : TXOMClass(TSMCategory::StaticClass(), owner, name) {}
TSMCategory* TSMCategories::Items(int index) const {
    return static_cast<TSMCategory*>(TXOMClass::Items(index));
}

TSMAlbums::TSMAlbums(TPersistent* owner, const std::string& name) : TXOMClass(TSMAlbum::StaticClass(), owner, name) {}
TSMAlbum* TSMAlbums::Items(int index) const {
    return static_cast<TSMAlbum*>(TXOMClass::Items(index));
}

// --- the answers ---------------------------------------------------------------------------------------

void TSmugMugAuth::Reset() {
    SessionID.clear();
    UserID.clear();
    NickName.clear();
    DisplayName.clear();
    PasswordHash.clear();
    AccountType.clear();
    // The value -1 stands until an answer brings a limit, so an unknown limit differs from a limit
    // of 0.
    FileSizeLimit = -1;
}

// Copies the account values only, not the state of the parser. A field added to the class has to
// be added here and in Reset as well.
void TSmugMugAuth::CopyTo(TSmugMugAuth& dest) const {
    dest.SessionID = SessionID;
    dest.UserID = UserID;
    dest.NickName = NickName;
    dest.DisplayName = DisplayName;
    dest.PasswordHash = PasswordHash;
    dest.AccountType = AccountType;
    dest.FileSizeLimit = FileSizeLimit;
}

void TSmugMugAuth::Parse() {
    // The same value can come in two forms: as an attribute, such as NickName on a User element,
    // or as the text of an element of its own, also called NickName. The first three branches read
    // attributes, the last one reads texts. Whichever comes later in the answer wins.
    if (IsStartWithAttributes("Session")) {
        AttrText("id", SessionID);
    } else if (IsStartWithAttributes("Login")) {
        AttrText("PasswordHash", PasswordHash);
        AttrText("AccountType", AccountType);
        AttrInt("FileSizeLimit", FileSizeLimit);
    } else if (IsStartWithAttributes("User")) {
        AttrText("id", UserID);
        AttrText("NickName", NickName);
        AttrText("DisplayName", DisplayName);
    } else if (!Part().StartTag) {
        const std::string& name = Part().Name;
        const std::string& value = Part().Content;
        if (name == "SessionID") SessionID = value;
        else if (name == "UserID") UserID = value;
        else if (name == "NickName") NickName = value;
        else if (name == "DisplayName") DisplayName = value;
        else if (name == "PasswordHash") PasswordHash = value;
        else if (name == "AccountType") AccountType = value;
        else if (name == "FileSizeLimit") FileSizeLimit = StrToInt(value);
    }
}

void TSmugMugImage::Parse() {
    if (IsStart("Image")) {
        // Cleared at each Image element, so an object used for several uploads does not keep a key
        // or address that the new answer lacks. If an answer held several images, the last would
        // remain.
        ImageID.clear();
        Key.clear();
        URL.clear();
        AttrText("id", ImageID);
        AttrText("Key", Key);
        AttrText("URL", URL);
    } else if (IsContent("ImageID")) {
        ImageID = Part().Content;
    }
}

namespace {

// Returns an empty text unless the attribute fills it, so callers can assign the result without a
// check.
std::string Attr(const TFlickrXml& xml, const char* name) {
    std::string value;
    xml.AttrText(name, value);
    return value;
}

int32_t StrictId(const TFlickrXml& xml) {
    // There is no fallback value: the id's text goes to StrToInt even when the attribute is
    // missing.
    return StrToInt(Attr(xml, "id"));
}

} // namespace

TSmugMugAlbums::TSmugMugAlbums(TSmugMugService* owner) : List(Create<TSMAlbums>(nullptr)), Owner(owner) {}
TSmugMugAlbums::~TSmugMugAlbums() {
    // The list has no owner, so the parser frees it. Albums handed out from it are not the
    // caller's to free.
    List->Free();
}
void TSmugMugAlbums::BeginParse() {
    List->Clear();
    // FCurrent points into the list just cleared, so both are reset together. For the same reason
    // an album taken from an earlier answer must not be used after a new one is parsed.
    FCurrent = nullptr;
}
void TSmugMugAlbums::Parse() {
    // The answer is read as a flat run of parts. An Album element opens a new entry, and the
    // Category and SubCategory elements that follow are stored in it until the next Album. Those
    // that come before the first album have no entry to go to and are skipped.
    if (IsStart("Album")) {
        FCurrent = static_cast<TSMAlbum*>(List->Add());
        FCurrent->AlbumID = Attr(*this, "id");
        FCurrent->Title = Attr(*this, "Title");
    } else if (FCurrent && IsStart("Category")) {
        FCurrent->CategoryID = StrictId(*this);
        FCurrent->Category = Attr(*this, "Name");
    } else if (FCurrent && IsStart("SubCategory")) {
        FCurrent->SubCategoryID = StrictId(*this);
        FCurrent->SubCategory = Attr(*this, "Name");
    } else if (FCurrent && IsContent("AlbumID")) {
        FCurrent->SetName(Part().Content);
    }
}

TSmugMugCategories::TSmugMugCategories(TSmugMugService* owner)
    : List(Create<TSMCategories>(nullptr)), Owner(owner) {}
TSmugMugCategories::~TSmugMugCategories() {
    List->Free();
}
void TSmugMugCategories::BeginParse() {
    List->Clear();
}
void TSmugMugCategories::Parse() {
    if (!IsStart("Category")) return;
    auto* category = static_cast<TSMCategory*>(List->Add());
    category->CategoryID = StrictId(*this);
    category->CategoryName = Attr(*this, "Name");
    category->CategoryNiceName = Attr(*this, "NiceName");
    // The nice name is optional: a category with only the name "Family" gets "Family" for both.
    // Subcategories are treated alike.
    if (category->CategoryNiceName.empty()) category->CategoryNiceName = category->CategoryName;
    category->CategoryType = Attr(*this, "Type");
}

TSmugMugSubCategories::TSmugMugSubCategories(TSmugMugService* owner)
    : List(Create<TSMSubCategories>(nullptr)), Owner(owner) {}
TSmugMugSubCategories::~TSmugMugSubCategories() {
    List->Free();
}
void TSmugMugSubCategories::BeginParse() {
    // The list holds the subcategories of one request only; asking for another category replaces
    // them.
    List->Clear();
}
void TSmugMugSubCategories::Parse() {
    if (!IsStart("SubCategory")) return;
    auto* sub = static_cast<TSMSubCategory*>(List->Add());
    sub->SubCategoryID = StrictId(*this);
    sub->SubCategoryName = Attr(*this, "Name");
    sub->SubCategoryNiceName = Attr(*this, "NiceName");
    if (sub->SubCategoryNiceName.empty()) sub->SubCategoryNiceName = sub->SubCategoryName;
}

// --- the client ----------------------------------------------------------------------------------------

TSmugMugService::TSmugMugService()
    : Auth(std::make_unique<TSmugMugAuth>(this)), Albums(std::make_unique<TSmugMugAlbums>(this)),
      Categories(std::make_unique<TSmugMugCategories>(this)),
      SubCategories(std::make_unique<TSmugMugSubCategories>(this)), FHttp(std::make_unique<TcvHTTPSend>()) {
    FHttp->UserAgent = "Corvanta SmugMug Uploader 1.50";
    // Read once, when the client is made, so a changed setting needs a new client. The two
    // endpoint addresses are read again for each request.
    FHttp->CertCAFile = SmugMugSetting("CAFile");
    // An answer larger than any the service gives is cut off while it comes in.
    FHttp->OnWork = [this](TObject*, THTTPWorkMode mode, int32_t count) {
        // Only incoming bytes count, so a large upload does not use up the answer's limit.
        if (mode != hwmRead) return;
        // A negative count would turn into a huge number in the unsigned sum and stop the request
        // at once, so it is taken as 0.
        FReceived += static_cast<size_t>(std::max(count, 0));
        if (FReceived > kMaxFlickrAnswer) FHttp->StopFlag = true;
    };
}

TSmugMugService::~TSmugMugService() = default;

std::string TSmugMugService::Send(const std::string& url, TStream* body) {
    CheckSecureAddress(url);
    // The limit holds for one answer, so counting starts again with each request.
    FReceived = 0;
    TStringStream response;
    const bool answered = FHttp->Post(url, body, &response);
    std::string answer = response.DataString();
    // Tested before the other failures, because a post that was stopped may also look unanswered
    // and would then be reported with a less exact message.
    if (FHttp->StopFlag)
        throw Exception("SmugMug sent an answer larger than " + std::to_string(kMaxFlickrAnswer) + " bytes");
    // A result code of 0 means that no HTTP status arrived. The connection's own error text is
    // preferred, if there is one.
    if (!answered || FHttp->ResultCode == 0)
        throw Exception(FHttp->ErrorText.empty() ? std::string("SmugMug did not answer") : FHttp->ErrorText);
    // A status of 404, for example, raises "Server returned error 404", a line break and the body.
    // Lower codes return the body to the caller as an answer.
    if (FHttp->ResultCode >= 400)
        throw Exception("Server returned error " + std::to_string(FHttp->ResultCode) + "\r\n" + answer);
    return answer;
}

void TSmugMugService::CallMethod(const std::string& method, std::string& answer, const TSmugMugPairs& pairs) {
    answer.clear();
    TMsFormURLEncodedDataStream body;
    body.AddFormField("method", method);
    for (const auto& [name, value] : pairs)
        body.AddFormField(name, value);
    // The body is closed after its last field and before its content type is asked for. The one
    // FHttp serves all requests, so it is cleared before it gets the new content type.
    body.PrepareStreamForDispatch();
    FHttp->Clear();
    FHttp->SetContentType(body.RequestContentType());
    answer = Send(SmugMugSetting("APIEndpoint"), &body);
}

bool TSmugMugService::Login() {
    // Emptied before the call, so that a sign-in that raises or is refused does not leave the
    // session of an earlier account in use.
    Auth->Reset();
    std::string answer;
    CallMethod("smugmug.login.withPassword", answer, {{"APIKey", APIKey}, {"EmailAddress", EMail}, {"Password", Password}});
    Auth->CheckResponse(answer, LastError);
    return LastError.Response.empty();
}

// Returns false when the service refuses, with the reason in LastError, but raises when the
// request itself fails. The other two Get methods do the same, and all three need the session from
// Login.
bool TSmugMugService::GetAlbums() {
    std::string answer;
    CallMethod("smugmug.albums.get", answer, {{"SessionID", Auth->SessionID}});
    Albums->CheckResponse(answer, LastError);
    return LastError.Response.empty();
}

bool TSmugMugService::GetCategories() {
    std::string answer;
    CallMethod("smugmug.categories.get", answer, {{"SessionID", Auth->SessionID}});
    Categories->CheckResponse(answer, LastError);
    return LastError.Response.empty();
}

bool TSmugMugService::GetSubCategories(int32_t categoryID) {
    std::string answer;
    CallMethod("smugmug.subcategories.get", answer,
               {{"SessionID", Auth->SessionID}, {"CategoryID", std::to_string(categoryID)}});
    SubCategories->CheckResponse(answer, LastError);
    return LastError.Response.empty();
}

// Mind the order of the ids: the subcategory comes before the category. The answer is loaded as a
// tree instead of going through a parser with CheckResponse, so refusals raise here and LastError
// is not touched.
TSMAlbum* TSmugMugService::CreateAlbum(const std::string& title, const std::string& description,
                                       int32_t subCategoryID, int32_t categoryID) {
    std::string sent = title;
    // Only an ASCII letter is raised, so "trip" is sent as "Trip", while a title starting with a
    // digit or an accented letter goes out unchanged. The list entry made below keeps the title as
    // it was given.
    if (!sent.empty() && sent[0] >= 'a' && sent[0] <= 'z') sent[0] = static_cast<char>(sent[0] - 'a' + 'A');
    std::string answer;
    CallMethod("smugmug.albums.create", answer,
               {{"SessionID", Auth->SessionID},
                {"Title", sent},
                {"Description", description},
                {"CategoryID", std::to_string(categoryID)},
                {"SubCategoryID", std::to_string(subCategoryID)}});
    if (answer.size() > kMaxFlickrAnswer) throw Exception("SmugMug sent an answer that is too large");
    auto root = MakeOwned<TcvElement>(nullptr);
    root->LoadFromXML(answer);
    const std::string stat = VarToStr(root->GetAttr("stat"));
    // The message is the status word itself. An answer without the attribute fails here too.
    if (stat != "ok") throw Exception(stat);
    TcvElement* created = root->FindProp("Album");
    const std::string id = created ? VarToStr(created->GetAttr("id")) : std::string();
    // Only an album SmugMug made joins the list: an entry without an id could take no upload.
    if (id.empty()) throw Exception("SmugMug made no album");
    // The entry belongs to Albums and lasts until the list is cleared by the next GetAlbums.
    auto* album = static_cast<TSMAlbum*>(Albums->List->Add());
    album->AlbumID = id;
    album->Title = title;
    album->Description = description;
    return album;
}

void TSmugMugService::UploadImage(const std::string& fileName, TSMAlbum* album, const std::string& title,
                                  const std::string& caption, const std::string& keywords, TSmugMugImage* image,
                                  double latitude, double longitude, double altitude, std::string& imageID) {
    // Set first, so the caller finds an empty id on each early return and after an exception.
    imageID.clear();
    if (!album) album = SelectedAlbum;
    // Without an album or a local file nothing is sent, and LastError keeps its former content.
    if (!album || !WideFileExists(fileName)) return;
    std::unique_ptr<TSmugMugImage> own;
    // The answer needs an object to parse it; a caller that wants only the id may pass null, and a
    // temporary one is used.
    if (!image) {
        own = std::make_unique<TSmugMugImage>(this);
        image = own.get();
    }
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    const std::string digest = FileMD5(&file);
    // The digest has read the file to its end. Without the rewind the file part would not start at
    // the first byte.
    file.SetPosition(0);

    TMsMultiPartFormDataStream body;
    // The size and the digest describe the picture alone, not the whole form around it.
    body.AddFormField("ByteCount", std::to_string(file.Size()));
    body.AddFormField("SessionID", Auth->SessionID);
    body.AddFormField("MD5Sum", digest);
    body.AddFormField("AlbumID", album->AlbumID);
    body.AddFormField("ResponseType", "REST");
    body.AddFormField("Title", title);
    body.AddFormField("Caption", caption);
    body.AddFormField("Keywords", keywords);
    body.AddFormField("Hidden", Hidden ? "true" : "false");
    // Here 90 stands for a latitude or longitude that is not given, and 0 for an altitude that is
    // not given. For latitude 48.5, longitude 90 and altitude 0 only Latitude is sent.
    if (latitude != 90) body.AddFormField("Latitude", FlickrFloatText(latitude));
    if (longitude != 90) body.AddFormField("Longitude", FlickrFloatText(longitude));
    if (altitude != 0) body.AddFormField("Altitude", FlickrFloatText(altitude));
    body.AddFormField("name", "corvanta_upload");
    // The part takes its bytes from the open file, which is declared before the body and so stays
    // open until the body is gone.
    body.AddFilePart("filename", WideExtractFileName(fileName), "", &file);
    body.PrepareStreamForDispatch();
    FHttp->Clear();
    FHttp->SetContentType(body.RequestContentType());
    const std::string answer = Send(SmugMugSetting("UploadEndpoint"), &body);
    // A failed request has already raised in Send, so the image object is changed only by an
    // answer that arrived.
    image->CheckResponse(answer, LastError);
    imageID = image->ImageID;
}

bool TSmugMugService::SelectAlbum() {
    const TSmugMugAlbumChooser chooser = gChooser.Get();
    if (!chooser) return false;
    // The chooser works on a copy, so a cancelled choice leaves both Hidden and SelectedAlbum as
    // they were. Without an installed chooser the result is false as well.
    bool hidden = Hidden;
    TSMAlbum* album = chooser(this, hidden);
    if (!album) return false;
    // UploadImage falls back on this album when it is called with null.
    SelectedAlbum = album;
    Hidden = hidden;
    return true;
}

} // namespace zf
