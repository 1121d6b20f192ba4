/*
 * Signs requests to the Flickr web service, posts them over HTTP and checks what comes back. Calls
 * built on Call go through CallMethod, where MethodURL builds the signed address and
 * CheckTransport and CheckRoot vet the reply, and then hand the text to a TFlickrXml target for
 * parsing. Uploads build their own multipart request but share the same checks. Token and Perms,
 * set up by Authenticate, decide which calls are signed and which are refused before anything is
 * sent. Failures surface as exceptions; those from the two checks also leave their details in
 * LastError.
 */
#include "transfer/web/flickr/flickr_api.h"

#include <algorithm>
#include <charconv>

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/md5_digest.h"
#include "helpers/settings_access.h"
#include "rtl/file_stream.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/net/http_client.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/net/multipart_upload_body.h"
#include "transfer/web/service_settings.h"
#include "transfer/web/sign_in.h"

namespace zf {

namespace {

// Handed to ServiceSetting with every lookup made through FlickrSetting, so a new setting name
// needs its fallback value here.
const std::initializer_list<TServiceSettingDefault> kDefaults = {
    {"RESTEndpoint", "https://api.flickr.com/services/rest/"},
    {"UploadEndpoint", "https://up.flickr.com/services/upload/"},
    {"AuthEndpoint", "https://www.flickr.com/services/auth/"},
    {"GeoSettingsURL", "https://www.flickr.com/account/geo/privacy/"},
};

// Ordered from the weakest right to the strongest. Authenticate indexes this array with its
// permission argument, so the order is part of that method's contract.
const char* const kPermissions[] = {"read", "write", "delete"};

const char* Flag(bool value) {
    return value ? "1" : "0";
}

// The entries sorted byte-wise (a prefix first), joined behind the secret, digested.
std::string SignatureOf(const std::string& secret, std::vector<std::string> entries, bool ignoreCase) {
    // Uploads sort without regard to case and REST calls byte by byte. The stable sort keeps
    // entries that compare equal in the order in which they were passed, so the digest stays
    // repeatable.
    if (ignoreCase)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    else
        std::sort(entries.begin(), entries.end());
    // For a call with no token, secret "S" and key "K", flickr.auth.getFrob gives the entries
    // "methodflickr.auth.getFrob" and "api_keyK". Sorted and joined, the digested text is
    // "Sapi_keyKmethodflickr.auth.getFrob". Names and values are joined with no separator.
    std::string text = secret;
    for (const std::string& entry : entries)
        text += entry;
    return FlickrDigest(text);
}

// An fclOptional call is signed only once Perms is known; before sign-in it goes out with neither
// signature nor token. The other four levels listed are signed in every case, and any level not
// listed is not.
bool IsSignedLevel(TFlickrCallLevel level, const std::string& perms) {
    return level == fclSign || level == fclRead || level == fclDelete || level == fclWrite ||
           (level == fclOptional && !perms.empty());
}

} // namespace

std::string FlickrSetting(const std::string& name) {
    return ServiceSetting("Flickr", name, kDefaults);
}

// Gives the MD5 digest as 32 hexadecimal digits. The digit table passed in fixes them as lower
// case.
std::string FlickrDigest(const std::string& text) {
    TMD5Digest digest;
    MD5String(text, digest);
    std::string out;
    MD5DigestToText(digest, "0123456789abcdef", out);
    return out;
}

// std::to_chars ignores the locale, so the decimal separator is a point even where the user's
// system writes a comma. Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes
// "0.3". Very small values come out with an exponent, such as "1e-05", and 64 characters are ample
// for either form.
std::string FlickrFloatText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

// FAuth receives this object as its owner, and the OnWork handler captures it too. Both are held
// by members of this object, so neither outlives it. The endpoints are read once here, so a
// setting changed later affects only objects created afterwards.
TFlickr::TFlickr(const std::string& apiKey, const std::string& sharedSecret)
    : ApiKey(apiKey), SharedSecret(sharedSecret), FHttp(std::make_unique<TcvHTTPSend>()),
      FAuth(std::make_unique<TFlickrAuth>(this)) {
    FHttp->UserAgent = "Corvanta Flickr Uploader 1.5";
    // An answer larger than any the service gives is cut off while it comes in.
    FHttp->OnWork = [this](TObject*, THTTPWorkMode mode, int32_t count) {
        if (mode != hwmRead) return;
        // Each count is added to the running total, and negative counts are treated as zero so
        // that the cast to an unsigned type cannot wrap. The total covers one request only because
        // CallMethod and UploadStream reset FReceived before posting.
        FReceived += static_cast<size_t>(std::max(count, 0));
        // Setting the flag only asks the client to stop. CheckTransport looks at it afterwards and
        // turns it into an error, even when Post reports success.
        if (FReceived > kMaxFlickrAnswer) FHttp->StopFlag = true;
    };
    // Stays alive until the constructor ends and so spans all three setting reads below.
    TSettingsReads reads;
    FRESTEndpoint = FlickrSetting("RESTEndpoint");
    FUploadEndpoint = FlickrSetting("UploadEndpoint");
    FAuthEndpoint = FlickrSetting("AuthEndpoint");
}

TFlickr::~TFlickr() = default;

// Copies the keys and the sign-in state only when the source is itself a TFlickr; for other
// sources the base class part is all there is. The endpoints and the HTTP client are not copied
// here, and FAuth is assigned by content, so each object keeps its own.
void TFlickr::Assign(const TFlickrXml& source) {
    TFlickrXml::Assign(source);
    const auto* other = dynamic_cast<const TFlickr*>(&source);
    if (!other) return;
    ApiKey = other->ApiKey;
    SharedSecret = other->SharedSecret;
    Frob = other->Frob;
    LoginURL = other->LoginURL;
    Token = other->Token;
    Perms = other->Perms;
    UserNSID = other->UserNSID;
    UserName = other->UserName;
    FullName = other->FullName;
    FAuth->Assign(*other->FAuth);
}

// Forgets who is signed in but leaves Frob and LoginURL alone, since those belong to a sign-in
// still under way. With Perms empty, fclOptional calls fall back to being unsigned.
void TFlickr::ClearSignIn() {
    Token.clear();
    Perms.clear();
    UserNSID.clear();
    UserName.clear();
    FullName.clear();
}

// --- calls ---------------------------------------------------------------------------------------------

std::string TFlickr::MethodURL(const std::string& method, TFlickrCallLevel level, const TFlickrParamArray& params) {
    std::string url = FRESTEndpoint + "?method=" + method + "&api_key=" + ApiKey;
    // The rights are tested locally, so a refused call never reaches the network. fclWrite refuses
    // empty and "read", while fclDelete accepts nothing but "delete": with Perms "write",
    // flickr.photosets.create fails with "(delete required)". fclSign and fclOptional have no such
    // test.
    if (IsSignedLevel(level, Perms)) {
        const char* need = nullptr;
        if (level == fclRead && Perms.empty())
            need = " (read required)";
        else if (level == fclWrite && (Perms.empty() || Perms == "read"))
            need = " (write required)";
        else if (level == fclDelete && Perms != "delete")
            need = " (delete required)";
        // This is a plain Exception rather than EFlickrError, and LastError is not updated,
        // because no answer exists to describe.
        if (need) throw Exception("Not enough permissions to run " + method + need);
        // The frob is exchanged for a token by this one method only, so it is left out of other
        // calls even while it is still set.
        const bool withFrob = method == "flickr.auth.getToken" && !Frob.empty();
        // Whatever is signed must also appear in the address, and the other way round, because the
        // service recomputes the signature from what it receives. The entries hold raw values,
        // while the address further down holds encoded ones: a title "a b" is signed as "titlea b"
        // but escaped in the query. Encoding before signing would break the match.
        std::vector<std::string> entries = {"method" + method, "api_key" + ApiKey};
        if (withFrob) entries.push_back("frob" + Frob);
        if (!Token.empty()) entries.push_back("auth_token" + Token);
        for (const TFlickrParam& param : params)
            entries.push_back(param.Name + param.Value);
        url += "&api_sig=" + SignatureOf(SharedSecret, std::move(entries), false);
        if (!Token.empty()) url += "&auth_token=" + Token;
        if (withFrob) url += "&frob=" + Frob;
    }
    // Parameters with an empty value are still written, as "&name=", which agrees with the bare
    // name that went into the signature.
    for (const TFlickrParam& param : params)
        url += "&" + param.Name + "=" + FHttp->EncodeURL(param.Value);
    return url;
}

// Returns quietly only for an answered request with status 200 that was not stopped. Otherwise it
// fills LastError and throws "code=message". Code "-1" marks failures without a usable HTTP
// status, while a status of 503 gives code "503" and a message starting "Flickr answered 503".
void TFlickr::CheckTransport(bool answered, const std::string& answer) {
    if (answered && FHttp->ResultCode == 200 && !FHttp->StopFlag) return;
    ClearAPIError(LastError);
    // Keeps only the start of the answer, so an oversized reply does not stay in memory through
    // LastError.
    LastError.Response = answer.substr(0, 4096);
    // Tested first because a stopped transfer may be reported as answered or as unanswered; either
    // way the size limit is the real cause.
    if (FHttp->StopFlag) {
        LastError.Code = "-1";
        LastError.Message = "Flickr sent an answer larger than " + std::to_string(kMaxFlickrAnswer) + " bytes";
    } else if (!answered) {
        LastError.Code = "-1";
        LastError.Message = FHttp->ErrorText.empty() ? std::string("Flickr did not answer") : FHttp->ErrorText;
    } else {
        LastError.Code = std::to_string(FHttp->ResultCode);
        LastError.Message = "Flickr answered " + std::to_string(FHttp->ResultCode) + " " + FHttp->ResultString;
    }
    throw EFlickrError(LastError.Code + "=" + LastError.Message);
}

// Skips an optional byte order mark, blanks and an XML declaration, then requires the root element
// rsp. Whether that element reports success or an error is not decided here but left to
// CheckResponse.
void TFlickr::CheckRoot(const std::string& answer) {
    // Only Flickr's own answer counts; a proxy's or a server's HTML page is no answer.
    size_t at = answer.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    auto skipBlanks = [&] {
        while (at < answer.size() && std::isspace(static_cast<unsigned char>(answer[at])))
            ++at;
    };
    skipBlanks();
    if (answer.compare(at, 5, "<?xml") == 0) {
        const size_t end = answer.find("?>", at);
        // A declaration that never closes moves the position to the end of the text, so the root
        // test below fails instead of matching something inside the declaration. The position
        // never passes the end, which std::string::compare requires.
        at = end == std::string::npos ? answer.size() : end + 2;
        skipBlanks();
    }
    // The character after the name must be ">" or a blank, so "<rsp stat=" passes while a longer
    // name such as "<rspx>" does not.
    if (answer.compare(at, 4, "<rsp") == 0 && at + 4 < answer.size() &&
        (answer[at + 4] == '>' || std::isspace(static_cast<unsigned char>(answer[at + 4]))))
        return;
    ClearAPIError(LastError);
    LastError.Response = answer.substr(0, 4096);
    LastError.Code = "-1";
    LastError.Message = answer.empty() ? "Flickr sent an empty answer" : "Flickr sent no Flickr answer";
    throw EFlickrError(LastError.Code + "=" + LastError.Message);
}

// Sends one REST call and returns the raw text in answer. The parameters travel in the address,
// and the POST itself has no body.
void TFlickr::CallMethod(const std::string& method, TFlickrCallLevel level, std::string& answer,
                         const TFlickrParamArray& params) {
    // Built before anything is reset, so a call refused for missing permissions leaves answer and
    // the HTTP client as they were.
    const std::string url = MethodURL(method, level, params);
    answer.clear();
    FHttp->Clear();
    FHttp->SetContentType("application/x-www-form-urlencoded");
    FReceived = 0;
    TStringStream response;
    const bool answered = FHttp->Post(url, static_cast<TStrings*>(nullptr), &response);
    // Copied before the checks, so the caller's string holds whatever arrived even when one of
    // them throws.
    answer = response.DataString();
    CheckTransport(answered, answer);
    CheckRoot(answer);
}

// The target parses the reply, while errors are recorded in this object's LastError whichever
// target is used. Calls whose reply carries no data of interest pass *this as the target.
void TFlickr::Call(const std::string& method, TFlickrCallLevel level, const TFlickrParamArray& params,
                   TFlickrXml& target) {
    std::string answer;
    CallMethod(method, level, answer, params);
    target.CheckResponse(answer, LastError);
}

// --- sign-in -------------------------------------------------------------------------------------------

bool TFlickr::Authenticate(const std::string& token, int permission) {
    const std::string requested = kPermissions[std::clamp(permission, 0, 2)];
    // Must come before the token check: MethodURL adds a non-empty Token by itself, and auth_token
    // would then appear twice in the request.
    ClearSignIn();
    try {
        if (!token.empty()) Call("flickr.auth.checkToken", fclSign, {{"auth_token", token}}, *FAuth);
        // Drops a token that is valid but too weak. With "delete" requested and "write" granted,
        // the sign-in is cleared and the browser path below runs; with "read" requested and
        // "write" granted, the stronger token is kept.
        if (Perms != requested &&
            (((requested == "write" || requested == "delete") && Perms == "read") ||
             (requested == "delete" && Perms == "write")))
            ClearSignIn();
        if (Token.empty()) {
            Frob.clear();
            LoginURL.clear();
            GetLoginURL(requested);
            OpenSignInPage(LoginURL);
            // The question holds the code until the user has approved access in the browser,
            // because the frob can be exchanged for a token only after that.
            if (AskSignInQuestion(TranslateText("Starting the web browser to authenticate this application..."),
                                  TranslateText("Please switch to your browser now and follow the Flickr "
                                                "authentication process there, then return here and click OK "
                                                "to continue...")) == saOK)
                GetToken();
        }
    } catch (...) {
        ClearSignIn();
        throw;
    }
    return !Token.empty();
}

// Fetches a new frob through FAuth and builds the page address around it. The frob stays in this
// object for GetToken, so the two must run in this order.
std::string TFlickr::GetLoginURL(const std::string& perms) {
    try {
        Call("flickr.auth.getFrob", fclSign, {}, *FAuth);
        // Signed by hand, as this is a page address and not a REST method. The names must stay in
        // alphabetical order: api_key, frob, perms.
        const std::string sig =
            FlickrDigest(SharedSecret + "api_key" + ApiKey + "frob" + Frob + "perms" + perms);
        LoginURL = FAuthEndpoint + "?api_key=" + ApiKey + "&perms=" + perms + "&frob=" + Frob + "&api_sig=" + sig;
    } catch (...) {
        LoginURL.clear();
        throw;
    }
    return LoginURL;
}

// Exchanges the frob left by GetLoginURL for a token; MethodURL adds the frob to this call. A
// failure wipes the whole sign-in rather than leaving part of it.
std::string TFlickr::GetToken() {
    try {
        Call("flickr.auth.getToken", fclSign, {}, *FAuth);
    } catch (...) {
        ClearSignIn();
        throw;
    }
    return Token;
}

// --- uploads -------------------------------------------------------------------------------------------

std::unique_ptr<TFlickrPhoto> TFlickr::UploadFile(const std::string& fileName, const std::string& title,
                                                  const std::string& description, const std::string& tags,
                                                  bool isPublic, bool isFriend, bool isFamily, int safetyLevel,
                                                  int contentType, bool hidden) {
    // The file is opened without locking out other programs, and it stays open until UploadStream
    // has returned, since the request reads from it.
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    return UploadStream(&file, WideExtractFileName(fileName), title, description, tags, isPublic, isFriend,
                        isFamily, safetyLevel, contentType, hidden);
}

std::unique_ptr<TFlickrPhoto> TFlickr::UploadStream(TStream* stream, const std::string& fileName,
                                                    const std::string& title, const std::string& description,
                                                    const std::string& tags, bool isPublic, bool isFriend,
                                                    bool isFamily, int safetyLevel, int contentType,
                                                    bool hidden) {
    // Friends or family access overrides public, so a photo limited to them is never sent as
    // public as well.
    if (isFriend || isFamily) isPublic = false;
    // One table feeds both the signature and the form, which keeps the two identical; a new field
    // belongs here and not in a separate AddFormField call. The hidden field uses "2" for hidden
    // and "1" for visible, so Flag does not fit it.
    const std::pair<const char*, std::string> fields[] = {
        {"api_key", ApiKey},
        {"auth_token", Token},
        {"title", title},
        {"description", description},
        {"tags", tags},
        {"is_friend", Flag(isFriend)},
        {"is_public", Flag(isPublic)},
        {"is_family", Flag(isFamily)},
        {"safety_level", std::to_string(safetyLevel)},
        {"content_type", std::to_string(contentType)},
        {"hidden", hidden ? "2" : "1"},
    };
    std::vector<std::string> entries;
    for (const auto& [name, value] : fields)
        entries.push_back(name + value);
    const std::string sig = SignatureOf(SharedSecret, std::move(entries), true);

    TMultipartUploadBody body;
    // The signature itself and the photo data are sent but are not part of the signed text.
    body.AddFormField("api_sig", sig);
    for (const auto& [name, value] : fields)
        body.AddFormField(name, value);
    // Rewinds the caller's stream so that the whole photo is sent, even if the stream was read
    // before.
    stream->SetPosition(0);
    body.AddFilePart("photo", fileName, "", stream);
    body.PrepareStreamForDispatch();

    FHttp->Clear();
    FHttp->SetContentType(body.RequestContentType());
    FReceived = 0;
    TStringStream response;
    const bool answered = FHttp->Post(FUploadEndpoint, &body, &response);
    const std::string answer = response.DataString();
    CheckTransport(answered, answer);
    CheckRoot(answer);
    // A temporary object is enough here, as only the error check matters; the new photo's ID is
    // taken from the raw answer below. The returned photo gets no other details from this method.
    TFlickrXml check;
    check.CheckResponse(answer, LastError);
    auto photo = std::make_unique<TFlickrPhoto>(this);
    photo->ID = ParsePhotoID(answer);
    return photo;
}

// --- the call table ------------------------------------------------------------------------------------

std::unique_ptr<TFlickrPeople> TFlickr::PeopleFindByUsername(const std::string& userName) {
    auto people = std::make_unique<TFlickrPeople>(this);
    Call("flickr.people.findByUsername", fclOptional, {{"username", userName}}, *people);
    return people;
}

// The result is true whenever the method returns, since failures arrive as exceptions. The same
// holds for the other bool calls in this table. ID and Secret must be set beforehand, and the
// answer is parsed into the same photo.
bool TFlickr::PhotosGetInfo(TFlickrPhoto& photo) {
    Call("flickr.photos.getInfo", fclOptional, {{"photo_id", photo.ID}, {"secret", photo.Secret}}, photo);
    return true;
}

std::unique_ptr<TFlickrPhotoList> TFlickr::PhotosGetNotInSet(int perPage, int page) {
    auto list = std::make_unique<TFlickrPhotoList>(this);
    // Zero or negative numbers are sent as empty values instead of being left out: perPage 100
    // with page 0 gives "&per_page=100&page=".
    Call("flickr.photos.getNotInSet", fclOptional,
         {{"per_page", perPage > 0 ? std::to_string(perPage) : ""}, {"page", page > 0 ? std::to_string(page) : ""}},
         *list);
    return list;
}

bool TFlickr::PhotosGetSizes(TFlickrPhoto& photo) {
    // Cleared first and set again only after success, so a failed call leaves no sizes from an
    // earlier one.
    photo.Sizes.reset();
    auto sizes = std::make_unique<TFlickrSizeList>(this);
    Call("flickr.photos.getSizes", fclOptional, {{"photo_id", photo.ID}}, *sizes);
    photo.Sizes = std::move(sizes);
    return true;
}

bool TFlickr::PhotosSetDates(const std::string& photoID, const std::string& datePosted,
                             const std::string& dateTaken, const std::string& granularity) {
    // Empty arguments are left out altogether, unlike in PhotosSetMeta, where an empty title or
    // description is sent as such.
    TFlickrParamArray params = {{"photo_id", photoID}};
    if (!datePosted.empty()) params.push_back({"date_posted", datePosted});
    if (!dateTaken.empty()) params.push_back({"date_taken", dateTaken});
    if (!granularity.empty()) params.push_back({"date_taken_granularity", granularity});
    Call("flickr.photos.setDates", fclOptional, params, *this);
    return true;
}

bool TFlickr::PhotosSetMeta(const std::string& photoID, const std::string& title, const std::string& description) {
    Call("flickr.photos.setMeta", fclOptional,
         {{"photo_id", photoID}, {"title", title}, {"description", description}}, *this);
    return true;
}

bool TFlickr::PhotosSetPerms(const std::string& photoID, bool isPublic, bool isFriend, bool isFamily,
                             int permComment, int permAddMeta) {
    Call("flickr.photos.setPerms", fclOptional,
         {{"photo_id", photoID},
          {"is_public", Flag(isPublic)},
          {"is_friend", Flag(isFriend)},
          {"is_family", Flag(isFamily)},
          {"perm_comment", std::to_string(permComment)},
          {"perm_addmeta", std::to_string(permAddMeta)}},
         *this);
    return true;
}

bool TFlickr::PhotosSetTags(const std::string& photoID, const std::string& tags) {
    Call("flickr.photos.setTags", fclOptional, {{"photo_id", photoID}, {"tags", tags}}, *this);
    return true;
}

bool TFlickr::PhotosDelete(const std::string& photoID) {
    Call("flickr.photos.delete", fclWrite, {{"photo_id", photoID}}, *this);
    return true;
}

// The arguments take the longitude before the latitude. Both are doubles, so the compiler will not
// notice if a caller swaps them.
void TFlickr::PhotosGeoSetLocation(const std::string& photoID, int accuracy, double lon, double lat) {
    Call("flickr.photos.geo.setLocation", fclOptional,
         {{"photo_id", photoID},
          {"lat", FlickrFloatText(lat)},
          {"lon", FlickrFloatText(lon)},
          {"accuracy", std::to_string(accuracy)}},
         *this);
}

std::unique_ptr<TFlickrCollection> TFlickr::CollectionsCreate(const std::string& title,
                                                              const std::string& description,
                                                              const std::string& parentID) {
    auto collection = std::make_unique<TFlickrCollection>(this);
    // Set before the call, because the answer is parsed into the same object and anything it
    // assigns must come last.
    collection->Title = title;
    collection->Description = description;
    Call("flickr.collections.create", fclDelete,
         {{"title", title}, {"description", description}, {"parent_id", parentID}}, *collection);
    return collection;
}

void TFlickr::CollectionsEditSets(const std::string& collectionID, const std::string& photosetIDs) {
    std::string answer;
    CallMethod("flickr.collections.editSets", fclDelete, answer,
               {{"collection_id", collectionID}, {"photoset_ids", photosetIDs}});
}

void TFlickr::CollectionsEditMeta(const std::string& collectionID, const std::string& title,
                                  const std::string& description) {
    std::string answer;
    CallMethod("flickr.collections.editMeta", fclDelete, answer,
               {{"collection_id", collectionID}, {"title", title}, {"description", description}});
}

void TFlickr::CollectionsDelete(const std::string& collectionID, bool recursive) {
    std::string answer;
    CallMethod("flickr.collections.delete", fclDelete, answer,
               {{"collection_id", collectionID}, {"recursive", Flag(recursive)}});
}

Owned<TcvElement> TFlickr::CollectionsGetTree(const std::string& collectionID) {
    std::string answer;
    CallMethod("flickr.collections.getTree", fclDelete, answer, {{"collection_id", collectionID}});
    // Checks the answer for a service error before it is parsed again, as a generic element tree,
    // for the caller to own.
    CheckResponse(answer, LastError);
    auto tree = MakeOwned<TcvElement>(nullptr);
    tree->LoadFromXML(answer);
    return tree;
}

bool TFlickr::CollectionsGetInfo(TFlickrCollection& collection) {
    Call("flickr.collections.getInfo", fclOptional, {{"collection_id", collection.ID}}, collection);
    return true;
}

std::unique_ptr<TFlickrPhotoset> TFlickr::PhotosetsCreate(const std::string& title, const std::string& description,
                                                          const std::string& primaryPhotoID) {
    auto set = std::make_unique<TFlickrPhotoset>(this);
    // Filled from the arguments before the answer is parsed into the same object, as in
    // CollectionsCreate.
    set->Title = title;
    set->Description = description;
    set->Primary = primaryPhotoID;
    Call("flickr.photosets.create", fclDelete,
         {{"title", title}, {"description", description}, {"primary_photo_id", primaryPhotoID}}, *set);
    return set;
}

bool TFlickr::PhotosetsDelete(const std::string& photosetID) {
    Call("flickr.photosets.delete", fclDelete, {{"photoset_id", photosetID}}, *this);
    return true;
}

bool TFlickr::PhotosetsGetInfo(TFlickrPhotoset& photoset) {
    Call("flickr.photosets.getInfo", fclOptional, {{"photoset_id", photoset.ID}}, photoset);
    return true;
}

std::unique_ptr<TFlickrPhotoList> TFlickr::PhotosetsGetPhotos(const std::string& photosetID) {
    auto list = std::make_unique<TFlickrPhotoList>(this);
    Call("flickr.photosets.getPhotos", fclOptional, {{"photoset_id", photosetID}}, *list);
    return list;
}

// Joins the IDs with commas in the order of the list: photos 11 and 12 give "11,12", and an empty
// set gives an empty string.
std::string TFlickr::PhotosetsGetPhotoIDs(const std::string& photosetID) {
    const auto list = PhotosetsGetPhotos(photosetID);
    std::string ids;
    for (const auto& photo : list->Photos)
        ids += (ids.empty() ? "" : ",") + photo->ID;
    return ids;
}

std::unique_ptr<TFlickrPhotosetList> TFlickr::PhotosetsGetList(const std::string& userID) {
    auto list = std::make_unique<TFlickrPhotosetList>(this);
    Call("flickr.photosets.getList", fclOptional, {{"user_id", userID}}, *list);
    return list;
}

bool TFlickr::PhotosetsAddPhoto(const std::string& photosetID, const std::string& photoID) {
    Call("flickr.photosets.addPhoto", fclDelete, {{"photoset_id", photosetID}, {"photo_id", photoID}}, *this);
    return true;
}

bool TFlickr::PhotosetsRemovePhoto(const std::string& photosetID, const std::string& photoID) {
    Call("flickr.photosets.removePhoto", fclDelete, {{"photoset_id", photosetID}, {"photo_id", photoID}}, *this);
    return true;
}

bool TFlickr::PhotosetsSetPrimaryPhoto(const std::string& photosetID, const std::string& photoID) {
    Call("flickr.photosets.setPrimaryPhoto", fclDelete, {{"photoset_id", photosetID}, {"photo_id", photoID}},
         *this);
    return true;
}

void TFlickr::PhotosetsReorderPhotos(const std::string& photosetID, const std::string& photoIDs) {
    Call("flickr.photosets.reorderPhotos", fclDelete, {{"photoset_id", photosetID}, {"photo_ids", photoIDs}},
         *this);
}

} // namespace zf
