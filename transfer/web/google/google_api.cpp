#include "transfer/web/google/google_api.h"

#include <cmath>

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/files/file_contents.h"
#include "helpers/files/public_functions.h"
#include "helpers/guids.h"
#include "helpers/html_coding.h"
#include "helpers/iso_dates.h"
#include "helpers/time_zones.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/web/installed_routine.h"
#include "transfer/web/service_settings.h"
#include "transfer/web/sign_in.h"

namespace zf {

namespace {

// The OAuth client id and secret have no built-in value: the installation's settings hold them. The
// Picasa data endpoint is reached over https, so the bearer token never crosses the network in the clear.
const std::initializer_list<TServiceSettingDefault> kDefaults = {
    {"SignInEndpoint", "https://accounts.google.com/"},
    {"TokenEndpoint", "https://accounts.google.com/"},
    {"APIEndpoint", "https://www.googleapis.com/"},
    {"PicasaEndpoint", "https://picasaweb.google.com/data/"},
    {"ClientReturnURI", "https://www.zuffalo.example/googleapi/googleapisuccess.asp"},
    {"CodePageURL", "https://www.zuffalo.example/googleapi/googleapisession.asp"},
    {"ClientID", ""},
    {"ClientSecret", ""},
};

constexpr const char* kAtom = "http://www.w3.org/2005/Atom";
constexpr const char* kMedia = "http://search.yahoo.com/mrss/";
constexpr const char* kGPhoto = "http://schemas.google.com/photos/2007";
constexpr const char* kKindScheme = "http://schemas.google.com/g/2005#kind";
constexpr const char* kAlbumKind = "http://schemas.google.com/photos/2007#album";
constexpr const char* kPhotoKind = "http://schemas.google.com/photos/2007#photo";
constexpr const char* kAtomXML = "application/atom+xml;charset=UTF-8";

std::string XmlText(TcvElement* element) {
    std::string text;
    element->SaveAsXML(text);
    return text;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

TcvElement* AddChild(TcvElement* parent, const std::string& name, const std::string& value) {
    TcvElement* child = parent->AddProperty(name, Variant(value));
    return child;
}

// An element "entry" without type attributes and with the namespaces given.
zf::Owned<TcvElement> NewEntry(std::initializer_list<std::pair<const char*, const char*>> namespaces) {
    auto entry = MakeOwned<TcvElement>(nullptr);
    entry->SetName("entry");
    entry->SetTypedXML(false);
    for (const auto& [name, uri] : namespaces)
        entry->SetAttr(name, Variant(std::string(uri)));
    return entry;
}

TInstalledRoutine<TcvElement*(TPicasaWebAPI*)> gChooser;

} // namespace

std::string GoogleSetting(const std::string& name) {
    return ServiceSetting("Google", name, kDefaults);
}

std::string GoogleTokenFileStem(TGoogleService service) {
    return service == gsGoogleDrive ? "GoogleDrive" : "GooglePicasaweb";
}

std::string GoogleExtraScope(TGoogleService service) {
    return service == gsGoogleDrive ? "https://www.googleapis.com/auth/drive"
                                    : "https://picasaweb.google.com/data/";
}

// --- TGoogleAPI -------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TGoogleAPI)

TGoogleAPI::TGoogleAPI(TComponent* owner) : TAPIComponent(owner) {}
TGoogleAPI::~TGoogleAPI() = default;

void TGoogleAPI::AfterConstruction() {
    TAPIComponent::AfterConstruction();
    GoogleService = gsPicasaWeb;
    Email.clear();
    ApplicationSource = "CVASYS-CVA-0.01";
    GoogleAPIUrl = GoogleSetting("APIEndpoint");
    ClientID = GoogleSetting("ClientID");
    ClientSecret = GoogleSetting("ClientSecret");
    ClientReturnURI = GoogleSetting("ClientReturnURI");
    FTokens = Create<TStringList>();
}

void TGoogleAPI::BeforeDestruction() {
    TAPIComponent::BeforeDestruction();
    FreeAndNil(FTokens);
}

bool TGoogleAPI::HasTokens() const {
    return FTokens->Count() > 0;
}

std::string TGoogleAPI::TokenFileName() const {
    return DefaultAppDataDir() + GoogleTokenFileStem(GoogleService) + ".dat";
}

void TGoogleAPI::ClearAuthorization() {
    TStringList* headers = HTTP()->CustomHeaders();
    for (const char* name : {"GData-Version", "Authorization"}) {
        const int at = headers->IndexOfName(name);
        if (at >= 0) headers->Delete(at);
    }
}

void TGoogleAPI::SetAuthorization() {
    HTTP()->CustomHeaders()->SetValues("Authorization", "Bearer " + FTokens->Values("access_token"));
}

std::string TGoogleAPI::SignInScope(const std::string& extraScope) {
    return extraScope.empty() ? std::string("profile email") : extraScope + " profile email";
}

bool TGoogleAPI::TokenValid() {
    if (FTokens->Values("access_token").empty()) return false;
    double zone;
    TDateTime expiry = ISODateStringToDateTime(FTokens->Values("_acquired"), zone);
    const std::string expiresIn = FTokens->Values("expires_in");
    if (expiresIn.empty()) return true;
    expiry += StrToFloat(expiresIn, TFormatSettings::Invariant()) / 3600.0 / 24.0;
    return Now() < expiry;
}

void TGoogleAPI::GetJSON(const std::string& url, TcvElement* answer) {
    HTTP()->Clear();
    TStringStream body;
    const bool answered = HTTP()->Get(url, &body);
    if (!answered) throw Exception(HTTP()->ErrorText.empty() ? HTTP()->ResultString : HTTP()->ErrorText);
    answer->Clear();
    if (body.DataString().empty()) return; // CheckGoogleError reports it
    answer->LoadFromJSON(body.DataString());
}

std::string TGoogleAPI::PostText(const std::string& url, TStream* body) {
    TStringStream answer;
    const bool answered = HTTP()->Post(url, body, &answer);
    if (!answered) throw Exception(HTTP()->ErrorText.empty() ? HTTP()->ResultString : HTTP()->ErrorText);
    return answer.DataString();
}

void TGoogleAPI::CheckGoogleError(TcvElement* answer) {
    if (answer->Count() == 0) throw Exception("unexpected result from Google API");
    TcvElement* first = answer->Elements()->Items(0);
    if (!first->FindProp("errors") && !first->Elements()->FindNamed("errors")) return;
    const Variant message = answer->GetProp("error.message");
    const Variant code = answer->GetProp("error.code");
    throw Exception(
        (VarIsEmpty(message) || VarIsNull(message) ? std::string("unknown error") : VarToStr(message)) +
        "  (" + std::to_string(VarIsEmpty(code) || VarIsNull(code) ? 0 : code.AsInteger()) + ")");
}

bool TGoogleAPI::GetAuthorizationCode(const std::string& extraScope, std::string& code) {
    code.clear();
    const std::string url =
        GoogleSetting("SignInEndpoint") + "o/oauth2/auth?response_type=code&client_id=" + ClientID +
        "&redirect_uri=" + ClientReturnURI + "&scope=" + URLEncode(SignInScope(extraScope)) +
        "&state=" + State + "&login_hint=" + URLEncode(Email);
    OpenSignInPage(url);
    const TSignInAnswer answer = AskSignInQuestion(
        TranslateText("Starting web browser to login to Google..."),
        TranslateText(
            "Please authenticate in your web browser, then return here and click OK to continue..."));
    HTTP()->Clear();
    std::string relay;
    HTTP()->Get(GoogleSetting("CodePageURL") + "?state=" + State, relay);
    if (answer == saOK) code = relay;
    return !code.empty();
}

std::string TGoogleAPI::TimeStampText() const {
    return std::to_string(static_cast<int64_t>(std::llround(DateTimeToUnixStamp(Now()))) * 1000);
}

bool TGoogleAPI::Authenticate() {
    State = NewGUID(true);
    FTokens->Clear();
    const std::string tokenFile = TokenFileName();
    if (WideFileExists(tokenFile)) {
        TFileStream stored(tokenFile, fmOpenRead | fmShareDenyWrite);
        FTokens->SetText(DecodeFromStream(&stored));
    }
    if (!TokenValid()) {
        FTokens->Clear();
        std::string code;
        if (!GetAuthorizationCode(GoogleExtraScope(GoogleService), code)) return false;
        // The form's values are percent-encoded, and the secret travels in the body only.
        TMsFormURLEncodedDataStream form;
        form.AddFormField("code", code);
        form.AddFormField("client_id", ClientID);
        form.AddFormField("client_secret", ClientSecret);
        form.AddFormField("redirect_uri", ClientReturnURI);
        form.AddFormField("grant_type", "authorization_code");
        form.PrepareStreamForDispatch();
        HTTP()->Clear();
        HTTP()->SetContentType("application/x-www-form-urlencoded");
        const std::string text = PostText(GoogleSetting("TokenEndpoint") + "o/oauth2/token", &form);
        auto answer = MakeOwned<TcvElement>(nullptr);
        if (text.empty()) throw Exception("unexpected result from Google API");
        answer->LoadFromJSON(text);
        // Local time in ISO form, so that a change of the user's date settings leaves the file readable.
        answer->SetProp("_acquired", Variant(DateTimeToISODateString(Now(), DefaultTimeZone)));
        for (int i = 0; i < answer->Count(); ++i) {
            TcvElement* property = answer->Elements()->Items(i);
            FTokens->SetValues(property->Name(), VarToStr(property->Value()));
        }
        HTTP()->CustomHeaders()->SetValues("GData-Version", "2");
    }
    const std::string token = FTokens->Values("access_token");
    if (token.empty()) return false;

    auto answer = MakeOwned<TcvElement>(nullptr);
    GetJSON(GoogleSetting("APIEndpoint") + "oauth2/v1/tokeninfo?access_token=" + URLEncode(token),
            answer.get());
    CheckGoogleError(answer.get());
    if (!SameText(VarToStr(answer->GetProp("audience")), ClientID))
        throw Exception("Your Google access token failed to validate.");
    GetJSON(GoogleSetting("APIEndpoint") + "oauth2/v1/userinfo?access_token=" + URLEncode(token),
            answer.get());
    CheckGoogleError(answer.get());

    SetAuthorization();
    const std::string folder = WideExtractFilePath(tokenFile);
    if (WideDirectoryExists(folder) || WideForceDirectories(folder)) {
        TFileStream stored(tokenFile, fmCreate, 0600);
        EncodeToStream(FTokens->Text(), &stored);
    }
    return true;
}

// --- TPicasaWebAPI ----------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TPicasaWebAPI)

TPicasaWebAPI::TPicasaWebAPI(TComponent* owner) : TGoogleAPI(owner) {}

void TPicasaWebAPI::AfterConstruction() {
    TGoogleAPI::AfterConstruction();
    GoogleService = gsPicasaWeb;
    GoogleAPIUrl = GoogleSetting("PicasaEndpoint");
    SelectedAlbum = nullptr;
    FUserFeed = Create<TcvElement>(nullptr);
    FAlbums = Create<TcvElement>(nullptr);
    ApplicationSource = "CVASYS-CVA-1.10";
}

void TPicasaWebAPI::BeforeDestruction() {
    TGoogleAPI::BeforeDestruction();
    SelectedAlbum = nullptr;
    FreeAndNil(FUserFeed);
    FreeAndNil(FAlbums);
}

bool TPicasaWebAPI::Authenticate() {
    if (!TGoogleAPI::Authenticate()) return false;
    HTTP()->Clear();
    TStringStream feed;
    if (!HTTP()->Get(GoogleAPIUrl + "feed/api/user/default", &feed) || feed.DataString().empty())
        throw Exception("unexpected result from Google API");
    FUserFeed->Clear();
    FUserFeed->LoadFromXML(feed.DataString());
    UserID = VarToStr(FUserFeed->GetProp("gphoto:user"));
    for (int i = 0; i < FUserFeed->Count(); ++i) {
        TcvElement* child = FUserFeed->Elements()->Items(i);
        if (SameText(child->Name(), "entry")) FAlbums->Elements()->Add()->Assign(child);
    }
    return true;
}

TcvElement* TPicasaWebAPI::CreateAlbum(const std::string& title, const std::string& summary,
                                       const std::string& keywords, int access, const std::string& location) {
    static const char* const kAccess[] = {"public", "private", "protected"};
    auto entry = NewEntry({{"xmlns", kAtom}, {"xmlns:media", kMedia}, {"xmlns:gphoto", kGPhoto}});
    AddChild(entry.get(), "title", title)->SetAttr("type", Variant(std::string("text")));
    AddChild(entry.get(), "published", DateTimeToISODateString(Now(), DefaultTimeZone));
    AddChild(entry.get(), "summary", summary)->SetAttr("type", Variant(std::string("text")));
    AddChild(entry.get(), "gphoto:location", location);
    AddChild(entry.get(), "gphoto:access", kAccess[access < 0 || access > 2 ? 0 : access]);
    AddChild(entry.get(), "gphoto:commentingEnabled", "true");
    AddChild(entry.get(), "gphoto:timestamp", TimeStampText());
    TcvElement* group = AddChild(entry.get(), "media:group", "");
    AddChild(group, "media:keywords", keywords);
    TcvElement* category = AddChild(entry.get(), "category", "");
    category->SetAttr("scheme", Variant(std::string(kKindScheme)));
    category->SetAttr("term", Variant(std::string(kAlbumKind)));

    TStringStream body(XmlText(entry.get()));
    HTTP()->Clear();
    HTTP()->SetContentType(kAtomXML);
    const std::string answer = PostText(GoogleAPIUrl + "feed/api/user/" + UserID, &body);
    if (answer.empty()) throw Exception("unexpected result from Google API");
    auto read = MakeOwned<TcvElement>(nullptr);
    read->LoadFromXML(answer);
    TcvElement* album = FAlbums->Elements()->Add();
    album->Assign(read.get());
    FUserFeed->Elements()->Add()->Assign(album);
    return album;
}

void TPicasaWebAPI::UploadFile(TcvElement* album, const std::string& fileName, std::string& photoId,
                               bool isVideo, double /*altitude*/, double longitude, double latitude,
                               const std::string& keywords, const std::string& summary,
                               const std::string& title) {
    photoId.clear();
    const std::string contentType =
        SameText(WideExtractFileExt(fileName), ".jpg") ? std::string("image/jpeg") : FileMimeType(fileName);

    auto metadata = NewEntry({{"xmlns", kAtom},
                              {"xmlns:media", kMedia},
                              {"xmlns:gphoto", kGPhoto},
                              {"xmlns:geo", "http://www.w3.org/2003/01/geo/wgs84_pos#"},
                              {"xmlns:gml", "http://www.opengis.net/gml"},
                              {"xmlns:georss", "http://www.georss.org/georss"}});
    AddChild(metadata.get(), "title", title);
    AddChild(metadata.get(), "summary", summary);
    TcvElement* group = AddChild(metadata.get(), "media:group", "");
    if (!keywords.empty()) AddChild(group, "media:keywords", keywords);
    const bool video = isVideo || StartsText("video/", contentType);
    AddChild(group, "media:content", "")->SetAttr("medium", Variant(std::string(video ? "video" : "image")));
    if (latitude != 90 || longitude != 90) {
        const TFormatSettings& point = TFormatSettings::Invariant();
        TcvElement* where = AddChild(metadata.get(), "georss:where", "");
        TcvElement* pos = AddChild(where, "gml:Point", "");
        AddChild(pos, "gml:pos", FloatToStr(latitude, point) + " " + FloatToStr(longitude, point));
    }
    TcvElement* category = AddChild(metadata.get(), "category", "");
    category->SetAttr("scheme", Variant(std::string(kKindScheme)));
    category->SetAttr("term", Variant(std::string(kPhotoKind)));

    const std::string uploadEntry = std::string("<entry xmlns='") + kAtom + "'>" + "  <title>" +
                                    EscapeXml(WideExtractFileName(fileName)) + "</title>" +
                                    "  <summary></summary>" + "  <category scheme=\"" + kKindScheme +
                                    "\"    term=\"" + kPhotoKind + "\"/>" + "</entry>";
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    TMsMultiPartFormDataStream body;
    body.SetMultiContentType("multipart/related");
    body.SetBoundary("END_OF_PART");
    body.AddRawText("Media multipart posting\r\n");
    TStringStream entryStream(uploadEntry);
    body.AddStreamPart(std::string("Content-Type: ") + kAtomXML, &entryStream);
    body.AddStreamPart("Content-Type: " + contentType, &file);
    body.PrepareStreamForDispatch();

    const std::string albumId = VarToStr(album ? album->GetProp("gphoto:id") : Variant());
    HTTP()->CustomHeaders()->SetValues("MIME-version", "1.0");
    std::string answer;
    try {
        HTTP()->SetContentType(body.RequestContentType());
        answer = PostText(GoogleAPIUrl + "feed/api/user/" + UserID + "/albumid/" + albumId, &body);
        if (answer.empty()) throw Exception("unexpected result from Google API");
    } catch (const Exception& e) {
        const int at = HTTP()->CustomHeaders()->IndexOfName("MIME-version");
        if (at >= 0) HTTP()->CustomHeaders()->Delete(at);
        APIError.Code = std::to_string(e.HelpContext());
        APIError.Message = e.Message();
        throw;
    }
    const int at = HTTP()->CustomHeaders()->IndexOfName("MIME-version");
    if (at >= 0) HTTP()->CustomHeaders()->Delete(at);

    auto read = MakeOwned<TcvElement>(nullptr);
    read->LoadFromXML(answer);
    photoId = VarToStr(read->GetProp("gphoto:id"));
    const std::string version = VarToStr(read->GetProp("gphoto:version"));

    try {
        TStringStream update(XmlText(metadata.get()));
        HTTP()->SetContentType(kAtomXML);
        TStringStream reply;
        const std::string url = GoogleAPIUrl + "entry/api/user/" + UserID + "/albumid/" + albumId +
                                "/photoid/" + photoId + "/" + version;
        HTTP()->Put(url, &update, &reply);
        if (HTTP()->ResultCode == 0 || HTTP()->ResultCode >= 400)
            throw Exception(HTTP()->ErrorText.empty()
                                ? std::to_string(HTTP()->ResultCode) + " " + HTTP()->ResultString
                                : HTTP()->ErrorText);
    } catch (const Exception& e) {
        APIError.Code = std::to_string(e.HelpContext());
        APIError.Message = e.Message();
    }
}

void SetPicasaAlbumChooser(TPicasaAlbumChooser chooser) {
    gChooser.Set(std::move(chooser));
}

bool TPicasaWebAPI::SelectAlbum() {
    SelectedAlbum = nullptr;
    const TPicasaAlbumChooser chooser = gChooser.Get();
    TcvElement* album = chooser ? chooser(this) : nullptr;
    if (!album) return false;
    SelectedAlbum = album;
    return true;
}

} // namespace zf
