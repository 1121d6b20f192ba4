/*
 * Signs requests to Facebook, sends them through the component's HTTP client and reads the XML or
 * JSON answers into TcvElement trees. A call's parameters travel in a TcvElement: SignedQuery adds
 * the common ones, Signature sorts and hashes them, and RestCall (GET) or PostFile (multipart
 * POST) sends the result. Login fills AccessToken and UserID, which SignedQuery adds to later
 * calls once they are not empty. LoginGUID ties the page opened in the browser to the code fetched
 * afterwards. SelectedAlbum points into the list FAlbums, so code that clears the list must reset
 * the pointer too.
 */
#include "transfer/web/facebook/facebook_api.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "helpers/files/md5_digest.h"
#include "helpers/files/public_functions.h"
#include "helpers/guids.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "rtl/tick.h"
#include "rtl/utf8.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/net/multipart_upload_body.h"
#include "transfer/web/installed_routine.h"
#include "transfer/web/service_settings.h"
#include "transfer/web/sign_in.h"
#include "transfer/framework/xom_areas.h"

namespace zf {

namespace {

// The application's id, secret and API key have no built-in value: the installation's settings hold them.
const std::initializer_list<TServiceSettingDefault> kDefaults = {
    {"RESTEndpoint", "https://api.facebook.com/method/"},
    {"VideoEndpoint", "https://graph-video.facebook.com/restserver.php"},
    {"DialogEndpoint", "https://www.facebook.com/dialog/oauth"},
    {"GraphEndpoint", "https://graph.facebook.com/"},
    {"SuccessURL", "https://www.zuffalo.example/facebook/facebooksuccess.asp"},
    {"CodePageURL", "https://www.zuffalo.example/facebook/facebooksession.asp"},
    {"AppID", ""},
    {"AppSecret", ""},
    {"APIKey", ""},
};

// Both the sign-in page and the later permission page ask for this same list.
constexpr const char* kScope = "user_photos,user_videos,publish_actions";

// Facebook reports a refused REST call as an ordinary XML answer, so the name of the root element
// is what tells an error from a result.
bool IsErrorResponse(TcvElement* reply) {
    return SameText(reply->Name(), "error_response");
}

// The fallback applies only when FileMimeType knows no type for the file and returns an empty
// text.
std::string ContentTypeOf(const std::string& fileName, const std::string& fallback) {
    std::string type = FileMimeType(fileName);
    return type.empty() ? fallback : type;
}

// The first count code points of text.
std::string FirstChars(const std::string& text, size_t count) {
    // Counts a lead byte and then skips its continuation bytes (10xxxxxx), so a cut never splits a
    // character. With "aéb" (61 C3 A9 62) and a count of 2, at goes to 1, then to 2 and past A9 to
    // 3, giving "aé". A text shorter than count comes back whole.
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

} // namespace

std::string FacebookSetting(const std::string& name) {
    return ServiceSetting("Facebook", name, kDefaults);
}

ZF_IMPLEMENT_CLASS(TFacebook)

TFacebook::TFacebook(TComponent* owner) : TAPIComponent(owner) {}
TFacebook::~TFacebook() = default;

// The settings are read once here, so a changed setting reaches only clients made afterwards.
void TFacebook::AfterConstruction() {
    TAPIComponent::AfterConstruction();
    SelectedAlbum = nullptr;
    AppID = FacebookSetting("AppID");
    AppSecret = FacebookSetting("AppSecret");
    AccessToken.clear();
    UserID.clear();
    UserName.clear();
    SuccessURL = FacebookSetting("SuccessURL");
    FRESTEndpoint = FacebookSetting("RESTEndpoint");
    FVideoEndpoint = FacebookSetting("VideoEndpoint");
    FDialogEndpoint = FacebookSetting("DialogEndpoint");
    FGraphEndpoint = FacebookSetting("GraphEndpoint");
    FAPIKey = FacebookSetting("APIKey");
    CodePageURL = FacebookSetting("CodePageURL");
    // One identifier serves the client's whole life. LoginURL sends it as the state and
    // GetAccessToken asks the relay page for the code under it, so changing it between the two
    // would lose the code.
    LoginGUID = NewGUID(true);
    // Created without an owner, so BeforeDestruction has to free it.
    FAlbums = Create<TcvElement>(nullptr);
}

void TFacebook::BeforeDestruction() {
    TAPIComponent::BeforeDestruction();
    // Points into FAlbums, so it is dropped before the list is freed.
    SelectedAlbum = nullptr;
    FreeAndNil(FAlbums);
}

// --- signing ----------------------------------------------------------------------------------------

std::string TFacebook::Signature(TcvElement* params) {
    // Works on copies of the names and values, because the element is emptied and refilled below.
    // The values come back as text, whatever type they had before.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < params->Count(); ++i) {
        TcvElement* child = params->Elements()->Items(i);
        pairs.emplace_back(child->Name(), VarToStr(child->Value()));
    }
    // The order ignores case, and names that differ only in case keep their relative order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
    // The element keeps the sorted order.
    params->Elements()->Clear();
    // Pairs are joined without a separator and the secret goes last. Parameters v=1.0, format=XML
    // and api_key=K give "api_key=Kformat=XMLv=1.0" followed by AppSecret, and the signature is
    // the lower-case MD5 of that.
    std::string text;
    for (const auto& [name, value] : pairs) {
        params->AddProperty(name, Variant(value));
        // An empty value is left out of the hashed text but stays in params, so it is still sent.
        if (!value.empty()) text += name + "=" + value;
    }
    return LowerCase(Md5(text + AppSecret));
}

// Adds the common parameters to the caller's element, not to a copy; PostFile relies on this side
// effect. The values are URL-encoded in the query, while Signature hashes them unencoded.
std::string TFacebook::SignedQuery(TcvElement* params) {
    params->SetProp("api_key", Variant(FAPIKey));
    params->SetProp("v", Variant(std::string("1.0")));
    params->SetProp("format", Variant(std::string("XML")));
    // The tick count in milliseconds gives successive calls a rising number.
    params->SetProp("call_id", Variant(std::to_string(GetTickCount64())));
    if (!AccessToken.empty()) params->SetProp("access_token", Variant(AccessToken));
    if (!UserID.empty()) params->SetProp("uid", Variant(UserID));
    // The query is built before Signature runs, because Signature reorders params. The address
    // thus keeps the caller's order, with "method" first for RestCall, while the hash uses the
    // sorted one.
    std::string query;
    for (int i = 0; i < params->Count(); ++i) {
        TcvElement* child = params->Elements()->Items(i);
        if (!query.empty()) query += "&";
        query += child->Name() + "=" + HTTP()->EncodeURL(VarToStr(child->Value()));
    }
    if (!query.empty()) query += "&";
    return query + "sig=" + Signature(params);
}

// --- requests ---------------------------------------------------------------------------------------

std::string TFacebook::Fetch(const std::string& what, const std::string& url) {
    // The HTTP client is shared by all requests of this object, so what the previous one set, such
    // as a POST's content type, is cleared first.
    HTTP()->Clear();
    TStringStream answer;
    const bool answered = HTTP()->Get(url, &answer);
    // Stored before the checks, so LastResponse shows what came back even when the call raises.
    LastResponse = answer.DataString();
    if (!answered) {
        // ErrorText is preferred; the result string stands in when there is none.
        const std::string reason = HTTP()->ErrorText.empty() ? HTTP()->ResultString : HTTP()->ErrorText;
        throw Exception(what + "\r\n\r\n" + reason);
    }
    if (LastResponse.empty())
        throw Exception(what + "\r\n\r\n" + TranslateText("Facebook sent an empty answer") + "  (" +
                        std::to_string(HTTP()->ResultCode) + ")");
    return LastResponse;
}

bool TFacebook::RestCall(const std::string& method, TcvElement* params, TcvElement* reply, bool recordError) {
    params->SetProp("method", Variant(method));
    // "method" comes first, before the call's own parameters
    if (params->Elements()->IndexOf("method") != 0) {
        // The element is rebuilt to move "method" to the front. The other parameters keep their
        // order and their Variant types.
        std::vector<std::pair<std::string, Variant>> rest;
        for (int i = 0; i < params->Count(); ++i) {
            TcvElement* child = params->Elements()->Items(i);
            if (!SameText(child->Name(), "method")) rest.emplace_back(child->Name(), child->Value());
        }
        params->Elements()->Clear();
        params->AddProperty("method", Variant(method));
        for (auto& [name, value] : rest)
            params->AddProperty(name, value);
    }
    // Signing comes last, since a parameter added or changed afterwards would not be covered by
    // the signature. Signature also leaves params sorted, so "method" may no longer be first once
    // this returns.
    const std::string url = FRESTEndpoint + method + "?" + SignedQuery(params);
    try {
        Fetch(method, url);
    } catch (const Exception& e) {
        // In recording mode a transport failure puts the HTTP result code into APIError.Code,
        // whereas a refusal further down puts Facebook's own error code there. The same number can
        // therefore mean different things.
        if (!recordError) throw;
        APIError.Code = std::to_string(HTTP()->ResultCode);
        APIError.Message = e.Message();
        return false;
    }
    reply->Clear();
    reply->LoadFromXML(LastResponse);
    if (!IsErrorResponse(reply)) return true;
    const std::string message = VarToStr(reply->GetProp("error_msg"));
    const int32_t code = reply->GetProp("error_code").AsInteger();
    if (recordError) {
        APIError.Code = std::to_string(code);
        APIError.Message = message;
        return false;
    }
    throw Exception(method + "\r\n\r\n" + message + "  (" + std::to_string(code) + ")");
}

bool TFacebook::PostFile(const std::string& url, TcvElement* params, const std::string& fileName,
                         const std::string& contentType, TcvElement* reply) {
    // Called only for the common parameters it adds; the returned query is not used, because the
    // fields go into the body.
    SignedQuery(params);
    // "sig" is set after hashing, so the signature does not cover itself. Every parameter must be
    // in place before this line.
    params->SetProp("sig", Variant(Signature(params)));
    // Declared before body, which is given a pointer to it, so the stream is destroyed after the
    // body that reads from it.
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    TMultipartUploadBody body;
    for (int i = 0; i < params->Count(); ++i) {
        TcvElement* child = params->Elements()->Items(i);
        body.AddFormField(child->Name(), VarToStr(child->Value()));
    }
    body.AddFilePart("", WideExtractFileName(fileName), contentType, &file);
    // The fields and the file part have to be added before the body is prepared for sending.
    body.PrepareStreamForDispatch();

    HTTP()->Clear();
    HTTP()->SetContentType(body.RequestContentType());
    TStringStream answer;
    const bool answered = HTTP()->Post(url, &body, &answer);
    LastResponse = answer.DataString();
    // An empty answer counts as a failure even if the request itself succeeded. On this path reply
    // is left untouched.
    if (!answered || LastResponse.empty()) {
        APIError.Code = std::to_string(HTTP()->ResultCode);
        APIError.Message = !answered ? (HTTP()->ErrorText.empty() ? HTTP()->ResultString : HTTP()->ErrorText)
                                     : TranslateText("Facebook sent an empty answer");
        return false;
    }
    reply->Clear();
    reply->LoadFromXML(LastResponse);
    if (IsErrorResponse(reply)) {
        APIError.Code = std::to_string(reply->GetProp("error_code").AsInteger());
        APIError.Message = VarToStr(reply->GetProp("error_msg"));
        return false;
    }
    return true;
}

// --- albums -----------------------------------------------------------------------------------------

TcvElement* TFacebook::GetAlbums() {
    // The list is emptied before the request, so when RestCall raises, the client is left with no
    // albums and no selection rather than old ones.
    FAlbums->Clear();
    SelectedAlbum = nullptr;
    auto params = MakeOwned<TcvElement>(nullptr);
    auto reply = MakeOwned<TcvElement>(nullptr);
    RestCall("photos.getAlbums", params.get(), reply.get(), false);
    for (int i = 0; i < reply->Count(); ++i) {
        TcvElement* child = reply->Elements()->Items(i);
        // Each album is copied, because reply is destroyed on return. Children with other names
        // are skipped.
        if (SameText(child->Name(), "album")) FAlbums->Elements()->Add()->Assign(child);
    }
    // The first album is preselected; with an empty list the selection stays null.
    if (FAlbums->Count() > 0) SelectedAlbum = FAlbums->Elements()->Items(0);
    return FAlbums;
}

// RestCall raises on failure before anything is added, so FAlbums only gains albums Facebook has
// accepted. The returned element belongs to FAlbums, and SelectedAlbum is not changed.
TcvElement* TFacebook::CreateAlbum(const std::string& name) {
    auto params = MakeOwned<TcvElement>(nullptr);
    auto reply = MakeOwned<TcvElement>(nullptr);
    params->SetProp("name", Variant(name));
    RestCall("photos.createAlbum", params.get(), reply.get(), false);
    TcvElement* album = FAlbums->Elements()->Add();
    album->SetName("album");
    for (const char* key : {"aid", "name", "owner", "size"})
        album->SetProp(key, Variant(VarToStr(reply->GetProp(key))));
    return album;
}

namespace {
// One chooser serves all clients; until it is installed, SelectAlbum returns false.
TInstalledRoutine<TcvElement*(TFacebook*, bool&)> gChooser;
} // namespace

void SetFacebookAlbumChooser(TFacebookAlbumChooser chooser) {
    gChooser.Set(std::move(chooser));
}

bool TFacebook::SelectAlbum() {
    SelectedAlbum = nullptr;
    // A local copy of the function, so replacing the installed chooser while the dialog is open
    // does not destroy the one that is running.
    const TFacebookAlbumChooser chooser = gChooser.Get();
    if (!chooser) return false;
    bool connectionFailed = false;
    TcvElement* album = chooser(this, connectionFailed);
    // The dialog's album fetch picks a first album; a cancelled choice must not leave it chosen.
    SelectedAlbum = album;
    if (connectionFailed) throw Exception(TranslateText("Error occured with Facebook connection"));
    return album != nullptr;
}

// --- sign-in ----------------------------------------------------------------------------------------

std::string TFacebook::LoginURL() const {
    // The state is part of the redirect address itself. GetAccessToken must send exactly the same
    // SuccessURL + "?state=" + LoginGUID, since OAuth compares the two and refuses the exchange
    // when they differ.
    return FDialogEndpoint + "?client_id=" + AppID + "&scope=" + kScope +
           "&redirect_uri=" + SuccessURL + "?state=" + LoginGUID;
}

// Uses the Graph endpoint and the caller's scope, but the same redirect address and state as
// LoginURL.
std::string TFacebook::PermissionURL(const std::string& scope) const {
    return FGraphEndpoint + "oauth/authorize?client_id=" + AppID + "&scope=" + scope +
           "&redirect_uri=" + SuccessURL + "?state=" + LoginGUID;
}

TSignInAnswer TFacebook::SignInAtFacebook(const std::string& address, const std::string& text,
                                          const std::string& subText) const {
    // Without the program's application id Facebook only shows an error page.
    if (AppID.empty())
        throw Exception(TranslateText("Facebook sign-in is not set up: the \"AppID\" setting is empty."));
    return SignInAtPage(address, text, subText);
}

bool TFacebook::Login() {
    const TSignInAnswer answer = SignInAtFacebook(
        LoginURL(), TranslateText("Starting web browser to login to Facebook..."),
        TranslateText("Please authenticate in your web browser, then return here and click OK "
                      "to continue..."));
    if (answer != saOK) {
        // The relay forgets the code it kept.
        HTTP()->Clear();
        HTTP()->GetURL(CodePageURL + "?GUID=" + LoginGUID);
        ShowSignInMessage(TranslateText("Facebook sign-in was cancelled."), "");
        return false;
    }
    std::string error;
    // A false result becomes an exception here, so false from Login means only that the user
    // cancelled.
    if (!GetAccessToken(error)) throw Exception(error);
    // Needs the token obtained just before, since the permission query is signed with it. Refusing
    // the permission does not undo the sign-in: Login still returns true.
    RequestPublishPermission();
    return true;
}

bool TFacebook::GetAccessToken(std::string& error) {
    // The old login is wiped first, so a failed exchange leaves HasToken false and the "me"
    // request below carries no uid of an earlier user.
    error.clear();
    AccessToken.clear();
    UserID.clear();
    UserName.clear();
    std::string code;
    try {
        // The relay page's whole answer is taken as the code.
        code = Fetch("oauth", CodePageURL + "?GUID=" + LoginGUID);
    } catch (const Exception&) {
        error = TranslateText("Error retrieving the Facebook Access Token");
        return false;
    }

    // The secret goes in the body of a POST, never into an address.
    TMsFormURLEncodedDataStream form;
    form.AddFormField("client_id", AppID);
    form.AddFormField("redirect_uri", SuccessURL + "?state=" + LoginGUID);
    form.AddFormField("client_secret", AppSecret);
    form.AddFormField("code", code);
    form.PrepareStreamForDispatch();
    HTTP()->Clear();
    HTTP()->SetContentType(form.RequestContentType());
    TStringStream answer;
    const bool answered =
        HTTP()->Post(FGraphEndpoint + "oauth/access_token", &form, &answer);
    LastResponse = answer.DataString();
    // "access_token=" is 13 characters long. An answer "access_token=abc&expires=500" leaves
    // "abc&expires=500" after the prefix, and cutting at the ampersand gives "abc".
    if (!answered || LastResponse.size() < 13 || !SameText(LastResponse.substr(0, 13), "access_token=")) {
        error = TranslateText("Error retrieving the Facebook Access Token");
        return false;
    }
    AccessToken = LastResponse.substr(13);
    const size_t amp = AccessToken.find('&');
    if (amp != std::string::npos) AccessToken.resize(amp);

    auto params = MakeOwned<TcvElement>(nullptr);
    // AccessToken is already set here, so SignedQuery includes it and Facebook can tell who "me"
    // is. A failure of this request raises instead of being returned in error.
    Fetch("me", FGraphEndpoint + "me?" + SignedQuery(params.get()));
    auto reply = MakeOwned<TcvElement>(nullptr);
    reply->LoadFromJSON(LastResponse);
    UserID = VarToStr(reply->GetProp("id"));
    const Variant name = reply->GetProp("name");
    // Only a missing or null name is replaced by "me"; an empty one is kept.
    UserName = VarIsEmpty(name) || VarIsNull(name) ? std::string("me") : VarToStr(name);
    return true;
}

bool TFacebook::HasPermission(const std::string& name) {
    auto params = MakeOwned<TcvElement>(nullptr);
    Fetch("me/permissions", FGraphEndpoint + "me/permissions?" + SignedQuery(params.get()));
    auto reply = MakeOwned<TcvElement>(nullptr);
    reply->LoadFromJSON(LastResponse);
    if (reply->Count() == 0) return false;
    // The list is taken by position, as the first child of the answer, whatever its name. For
    // {"data":[{"permission":"user_photos","status":"granted"}]} that is "data", and its single
    // entry gives true. The first entry with the name decides, and a name not listed counts as not
    // granted.
    TcvElement* list = reply->Elements()->Items(0);
    for (int i = 0; i < list->Count(); ++i) {
        TcvElement* entry = list->Elements()->Items(i);
        if (SameText(VarToStr(entry->GetProp("permission")), name))
            return SameText(VarToStr(entry->GetProp("status")), "granted");
    }
    return false;
}

void TFacebook::RequestPublishPermission() {
    // Asks Facebook again after each OK, so confirming without having granted the permission opens
    // the page once more. The loop ends when user_photos is granted or the user answers with
    // something other than OK.
    while (!HasPermission("user_photos")) {
        const TSignInAnswer answer = SignInAtFacebook(
            PermissionURL(kScope),
            TranslateText("Starting web browser to request for the publishing permission..."),
            TranslateText("Please authenticate, then press OK to continue..."));
        if (answer != saOK) {
            ShowSignInMessage(
                TranslateText("You failed to set the publishing permission."),
                TranslateText("The uploaded photos will be \"pending\" and will not be visible to "
                              "anyone but you."));
            break;
        }
    }
}

// A scrambled byte E9 becomes the character U+00E9, stored as the two bytes C3 A9.
// DecodeStoredToken turns them back into one byte before decoding.
std::string EncodeStoredToken(const std::string& token) {
    return Latin1ToUtf8(Encode(token));
}

std::string DecodeStoredToken(const std::string& stored) {
    std::string narrowed;
    bool widened = IsValidUtf8(stored);
    if (widened)
        for (char32_t c : Utf8CodePoints(stored)) {
            // Widening yields only characters up to U+00FF, so a higher one proves that the text
            // is not in the widened form.
            if (c > 0xFF) {
                widened = false;
                break;
            }
            narrowed += static_cast<char>(c);
        }
    if (widened) {
        std::string token = Decode(narrowed);
        // An empty result means the widened reading did not fit, so the raw bytes are tried as
        // well.
        if (!token.empty()) return token;
    }
    // The raw bytes: texts that were valid UTF-8 by chance survived the text property unchanged.
    return Decode(stored);
}

void TFacebook::StoreLogin(TcvElement* settings) {
    // Without a token nothing is written, so a login already in settings stays as it was.
    if (!settings || !HasToken()) return;
    settings->SetProp("AccessToken", Variant(EncodeStoredToken(AccessToken)));
    settings->SetProp("UserID", Variant(UserID));
    settings->SetProp("UserName", Variant(UserName));
    settings->SetProp("Authenticated", Variant(true));
}

// --- uploads ----------------------------------------------------------------------------------------

std::string BuildTags(TxomAreas* areas, const std::string& keywords) {
    std::vector<std::string> entries;
    auto entry = [](int x, int y, const std::string& text) {
        return "{\"x\":\"" + std::to_string(x) + "\",\"y\":\"" + std::to_string(y) + "\",\"tag_text\":\"" +
               text + "\"}";
    };
    if (areas) {
        for (int i = 0; i < areas->Count(); ++i) {
            TxomArea* area = areas->Items(i);
            // An area without a text has nothing to tag.
            if (Trim(area->Text).empty()) continue;
            const TPoint center = CenterOf(area);
            entries.push_back(entry(center.X, center.Y, area->Text));
        }
    }
    TStringList words;
    words.SetCommaText(keywords);
    for (int i = 0; i < words.Count(); ++i) {
        const std::string& word = words.Strings(i);
        if (Trim(word).empty()) continue;
        if (areas && FindArea(areas, word)) continue;
        // A keyword has no place in the picture, so it is put at 0,0.
        entries.push_back(entry(0, 0, word));
    }
    std::string list;
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ",") + e;
    return "[" + list + "]";
}

void TFacebook::UploadPhoto(TcvElement* album, const std::string& fileName, std::string& photoId,
                            TxomAreas* areas, const std::string& keywords, const std::string& caption) {
    // Cleared first, so an empty photoId after the call tells the caller that the upload failed
    // and APIError holds the reason.
    photoId.clear();
    const std::string contentType =
        SameText(WideExtractFileExt(fileName), ".jpg") ? "image/jpeg" : ContentTypeOf(fileName, "image/jpeg");
    auto params = MakeOwned<TcvElement>(nullptr);
    auto reply = MakeOwned<TcvElement>(nullptr);
    // PostFile does not add the method name as RestCall does, so it has to be set here to be
    // signed and sent.
    params->SetProp("method", Variant(std::string("photos.upload")));
    if (album) params->SetProp("aid", Variant(VarToStr(album->GetProp("aid"))));
    if (!Trim(caption).empty()) params->SetProp("caption", Variant(Trim(caption)));
    if (!PostFile(FRESTEndpoint + "photos.upload", params.get(), fileName, contentType,
                  reply.get()))
        return;
    photoId = VarToStr(reply->GetProp("pid"));
    // Tags are sent only when there are keywords, whatever areas holds.
    if (keywords.empty()) return;
    // The upload left its own parameters in here, including "sig". They must go, or the next
    // signature would be computed over them.
    params->Clear();
    params->SetProp("pid", Variant(photoId));
    params->SetProp("tags", Variant(BuildTags(areas, keywords)));
    // Errors are recorded rather than raised, because the photo is already uploaded: photoId stays
    // valid even if tagging fails.
    RestCall("photos.addTag", params.get(), reply.get(), true);
}

void TFacebook::UploadVideo(const std::string& fileName, const std::string& title,
                            const std::string& description, std::string& videoId) {
    videoId.clear();
    const std::string contentType = ContentTypeOf(fileName, "video/avi");
    auto params = MakeOwned<TcvElement>(nullptr);
    auto reply = MakeOwned<TcvElement>(nullptr);
    params->SetProp("method", Variant(std::string("facebook.video.upload")));
    // Trimmed before cutting, so leading blanks do not use up the 65 characters.
    if (!Trim(title).empty()) params->SetProp("title", Variant(FirstChars(Trim(title), 65)));
    if (!Trim(description).empty()) params->SetProp("description", Variant(Trim(description)));
    if (!PostFile(FVideoEndpoint, params.get(), fileName, contentType, reply.get())) return;
    videoId = VarToStr(reply->GetProp("vid"));
}

bool TFacebook::DeletePhoto(const std::string& photoId) {
    // Without an id there is nothing to delete, and no request is sent.
    if (photoId.empty()) return false;
    auto params = MakeOwned<TcvElement>(nullptr);
    auto reply = MakeOwned<TcvElement>(nullptr);
    params->SetProp("pid", Variant(photoId));
    RestCall("photos.delete", params.get(), reply.get(), false);
    // Success is the text "1" in the root element. A refusal by Facebook does not get this far,
    // since RestCall raises.
    return VarToStr(reply->Value()) == "1";
}

void TFacebook::GetVideoUploadLimits(TFacebookVideoLimits& limits) {
    // Reset first, so the limits are zero rather than stale if the call raises.
    limits = {};
    auto params = MakeOwned<TcvElement>(nullptr);
    auto reply = MakeOwned<TcvElement>(nullptr);
    RestCall("Video.getUploadLimits", params.get(), reply.get(), false);
    limits.Length = reply->GetProp("Length").AsInteger();
    // Read as 64 bits, since a size in bytes can exceed the 2147483647 a 32-bit integer holds.
    limits.Size = reply->GetProp("Size").AsInt64();
}

} // namespace zf
