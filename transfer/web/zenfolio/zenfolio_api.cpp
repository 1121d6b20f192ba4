/*
 * Builds the requests for the photo service, posts them and turns the answers into element trees.
 * A call writes its parameters into a SOAP envelope or a form body, posts it through the
 * component's HTTP client and hands the answer to LoadAnswer, which checks size, status and fault
 * before the caller uses the result. That HTTP client is shared state: its result code belongs to
 * the last request, and the token header set at sign-in serves the later calls, so
 * AuthenticatePlain comes first. TZenfolio builds on these calls to keep an account with its tree
 * and to send a picture followed by its texts.
 */
#include "transfer/web/zenfolio/zenfolio_api.h"

#include <utility>

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "transfer/web/service_settings.h"

namespace zf {

namespace {

// The fallbacks that ZenfolioSetting hands to ServiceSetting. Being a namespace-scope list, it
// keeps its backing array for as long as the list itself exists, so calls made much later can
// still read it.
const std::initializer_list<TServiceSettingDefault> kDefaults = {
    {"APIBase", "https://api.zenfolio.example/api/1.6"},
    {"Namespace", "http://www.zenfolio.example/api/1.6"},
    // A certificate file to trust besides the system's, for a service behind an inspecting proxy.
    {"CAFile", ""},
};

// 4 * 1024 * 1024 is 4194304 bytes. The HTTP client gets it as its read limit and CheckAnswerSize
// names it in the error text, so both follow from this one value.
constexpr size_t kMaxZenfolioAnswer = 4 * 1024 * 1024;

// One element as XML text without type marks or header: its value escaped.
std::string ElementXml(TcvElement* element) {
    // Both switches stay set on the element after the call, which matters for the updater that
    // UpdatePhoto receives from its caller.
    element->SetTypedXML(false);
    element->SetSaveWithHeader(false);
    std::string text;
    element->SaveAsXML(text);
    // Trailing line breaks go because the callers append their own "\r\n".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The element writer produces the line instead of plain string joining, so a value such as "Tom &
// Ann" cannot break the envelope. Indent and line end fit the layout of Envelope, and callers
// simply concatenate several such lines.
std::string ValueLine(const std::string& name, const std::string& value) {
    auto element = MakeOwned<TcvElement>(nullptr);
    element->SetName(name);
    element->SetValue(Variant(value));
    return "      " + ElementXml(element.get()) + "\r\n";
}

// The first element named name at any depth below element (element itself included).
TcvElement* FindDeep(TcvElement* element, const std::string& name) {
    // Parents are tested before their children and children in order, so of several matches the
    // earliest in the document wins. The name must match exactly, case included, and element must
    // not be null.
    if (element->Name() == name) return element;
    for (int i = 0; i < element->Count(); ++i)
        if (TcvElement* found = FindDeep(element->Elements()->Items(i), name)) return found;
    return nullptr;
}

// A null element counts as empty text. The result is a copy, which TZenfolio::LoadGroup relies on:
// it reads the id from the same element that the answer then overwrites.
std::string Text(TcvElement* element, const std::string& name) {
    return element ? VarToStr(element->GetProp(name)) : std::string();
}

// The method name travels as an ordinary property. FormCall puts it into the address and leaves it
// out of the body, so no service parameter can itself be called "method".
Owned<TcvElement> Params(const std::string& method) {
    auto params = MakeOwned<TcvElement>(nullptr);
    params->SetProp("method", Variant(method));
    return params;
}

} // namespace

std::string ZenfolioSetting(const std::string& name) {
    return ServiceSetting("Zenfolio", name, kDefaults);
}

// A code missing from the table, such as 306 or 429, falls through to the last line, so the caller
// gets a usable text for any number.
std::string ZenfolioReasonPhrase(int code) {
    static const struct {
        int Code;
        const char* Text;
    } kPhrases[] = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"},
        {206, "Partial Content"}, {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"},
        {303, "See Other"}, {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Time-out"}, {409, "Conflict"}, {410, "Gone"},
        {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Request Entity Too Large"},
        {414, "Request-URI Too Large"}, {415, "Unsupported Media Type"},
        {416, "Requested range not satisfiable"}, {417, "Expectation Failed"}, {500, "Internal Server Error"},
        {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Time-out"},
        {505, "HTTP Version not supported"},
    };
    for (const auto& phrase : kPhrases)
        if (phrase.Code == code) return phrase.Text;
    return "Unknown status";
}

// --- the calls ------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TZenfolioAPI)

TZenfolioAPI::TZenfolioAPI(TComponent* owner) : TAPIComponent(owner) {}

// The certificate file and the size limit are set once per component, so a changed "CAFile"
// reaches only components constructed afterwards. "APIBase" and "Namespace" are asked for again
// with each request.
void TZenfolioAPI::AfterConstruction() {
    TAPIComponent::AfterConstruction();
    LoginName.clear();
    Password.clear();
    HTTP()->CertCAFile = ZenfolioSetting("CAFile");
    HTTP()->MaxResponseSize = kMaxZenfolioAnswer;
}

std::string TZenfolioAPI::BuildURL(const std::string& subPath) const {
    const std::string base = ZenfolioSetting("APIBase");
    // The token and the password only travel over a verified TLS connection.
    if (LowerCase(base.substr(0, 8)) != "https://")
        throw Exception("Zenfolio is only reached over HTTPS, not at " + base);
    // The slash is added here, so neither the setting nor subPath should bring its own.
    return subPath.empty() ? base : base + "/" + subPath;
}

std::string TZenfolioAPI::Namespace() const {
    return ZenfolioSetting("Namespace");
}

// Both arguments go in as they are, so anything needing escaping must have passed through
// ElementXml before. The namespace is declared as the default on the method element, and the
// parameter lines inside inherit it without a prefix.
std::string TZenfolioAPI::Envelope(const std::string& method, const std::string& parameterLines) const {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
           "  <soap:Body>\r\n"
           "    <" + method + " xmlns=\"" + Namespace() + "\">\r\n" +
           parameterLines +
           "    </" + method + ">\r\n"
           "  </soap:Body>\r\n"
           "</soap:Envelope>\r\n";
}

// Turns the children of params into a form body. LoadGroup with id 12 posts
// groupId=12&level=0&includeChildren=true to zfapi.asmx/LoadGroup. Only the values are encoded, so
// the names must be plain. The status is not looked at here: the caller passes the answer to
// LoadAnswer before it makes another request.
void TZenfolioAPI::FormCall(TcvElement* params, std::string& answer) {
    std::string body;
    for (int i = 0; i < params->Count(); ++i) {
        TcvElement* child = params->Elements()->Items(i);
        if (child->Name() == "method") continue;
        if (!body.empty()) body += "&";
        body += child->Name() + "=" + HTTP()->EncodeURL(VarToStr(child->Value()));
    }
    // The reset comes before the content type, so that it cannot undo the type chosen for this
    // request.
    HTTP()->Clear();
    HTTP()->SetContentType("application/x-www-form-urlencoded");
    TStringStream data(body);
    TStringStream response;
    HTTP()->Post(BuildURL("zfapi.asmx/" + VarToStr(params->GetProp("method"))), &data, &response);
    answer = response.DataString();
}

// Posts a finished envelope to the one SOAP address; the service learns the method from the
// SOAPAction header and the body. The action must therefore be the method name given to Envelope,
// which is why callers write the name twice. As with FormCall, the status is left to LoadAnswer.
void TZenfolioAPI::SoapCall(const std::string& envelope, const std::string& action, std::string& answer) {
    HTTP()->CustomHeaders()->SetValues("SOAPAction", Namespace() + "/" + action);
    HTTP()->Clear();
    HTTP()->SetContentType("text/xml; charset=utf-8");
    TStringStream data(envelope);
    TStringStream response;
    HTTP()->Post(BuildURL("zfapi.asmx"), &data, &response);
    answer = response.DataString();
    if (LowerCase(answer.substr(0, 5)) != "<?xml") answer.erase(0, 3);
}

void TZenfolioAPI::CheckResult(int status, TcvElement* answer) {
    // Integer division keeps the whole 200 to 299 range: 299 / 100 is 2, while 300 / 100 is 3.
    if (status / 100 != 2)
        throw Exception("The Zenfolio Server responded with error code " + std::to_string(status) + "\r\n\r\n" +
                        ZenfolioReasonPhrase(status));
    // A null answer means that only the status is to be judged. With a tree, a fault element that
    // holds no text does not raise.
    if (TcvElement* fault = answer ? FindDeep(answer, "faultstring") : nullptr) {
        const std::string text = VarToStr(fault->Value());
        if (!text.empty()) throw Exception(text);
    }
}

void TZenfolioAPI::CheckAnswerSize() {
    // The client stopped reading at the bound.
    if (HTTP()->ResponseTooLarge)
        throw Exception("Zenfolio sent an answer larger than " + std::to_string(kMaxZenfolioAnswer) + " bytes");
}

// Must follow directly on the request whose answer it gets, since status and size flag come from
// the HTTP client's last exchange. Size is checked before parsing because a cut-off answer is not
// complete XML. The fault test needs the parsed tree and so comes last; when it raises, target
// already holds the answer.
void TZenfolioAPI::LoadAnswer(const std::string& answer, TcvElement* target) {
    const int status = HTTP()->ResultCode;
    CheckAnswerSize();
    // A refused call need not answer XML: the status says what went wrong.
    if (status / 100 != 2) CheckResult(status, nullptr);
    target->LoadFromXML(answer);
    CheckResult(status, target);
}

void TZenfolioAPI::AuthenticatePlain(const std::string& loginName, const std::string& password, std::string& token) {
    LoginName = loginName;
    Password = password;
    token.clear();
    // Drops the token of an earlier sign-in before the new one is sent. It has to precede
    // SoapCall, which puts SOAPAction into the same header list.
    HTTP()->CustomHeaders()->Clear();
    std::string answer;
    SoapCall(Envelope("AuthenticatePlain", ValueLine("loginName", LoginName) + ValueLine("password", Password)),
             "AuthenticatePlain", answer);
    auto read = MakeOwned<TcvElement>(nullptr);
    LoadAnswer(answer, read.get());
    if (TcvElement* result = FindDeep(read.get(), "AuthenticatePlainResult")) token = VarToStr(result->Value());
    // From here on the requests of this component carry the token; the Load and Create methods
    // pass no credentials of their own.
    HTTP()->CustomHeaders()->SetValues("X-Zenfolio-Token", token);
}

void TZenfolioAPI::LoadPublicProfile(const std::string& loginName, TcvElement* target) {
    auto params = Params("LoadPublicProfile");
    params->SetProp("loginName", Variant(loginName));
    std::string answer;
    FormCall(params.get(), answer);
    LoadAnswer(answer, target);
}

void TZenfolioAPI::LoadGroupHierarchy(const std::string& loginName, TcvElement* target) {
    auto params = Params("LoadGroupHierarchy");
    params->SetProp("loginName", Variant(loginName));
    std::string answer;
    FormCall(params.get(), answer);
    LoadAnswer(answer, target);
}

// Reads into a separate tree and assigns it to target only once LoadAnswer has passed. A failed
// call raises and leaves target as it was, so a node already shown in the group tree keeps its
// content. LoadPhotoSet works the same way. The result is true whenever the method returns at all.
bool TZenfolioAPI::LoadGroup(const std::string& groupId, TcvElement* target) {
    auto params = Params("LoadGroup");
    params->SetProp("groupId", Variant(groupId));
    params->SetProp("level", Variant(std::string("0")));
    params->SetProp("includeChildren", Variant(std::string("true")));
    std::string answer;
    FormCall(params.get(), answer);
    auto read = MakeOwned<TcvElement>(nullptr);
    LoadAnswer(answer, read.get());
    target->Assign(read.get());
    return true;
}

bool TZenfolioAPI::LoadPhotoSet(const std::string& photoSetId, TcvElement* target) {
    auto params = Params("LoadPhotoSet");
    params->SetProp("photoSetId", Variant(photoSetId));
    params->SetProp("level", Variant(std::string("0")));
    params->SetProp("includePhotos", Variant(std::string("false")));
    std::string answer;
    FormCall(params.get(), answer);
    auto read = MakeOwned<TcvElement>(nullptr);
    LoadAnswer(answer, read.get());
    target->Assign(read.get());
    return true;
}

// Asks the service for a new set below group and mirrors it as a node in the group's "Elements".
// The node lives in that tree, so the caller gets a pointer into it rather than an object of its
// own. A null result means that the group had no "Elements" to hold a node; a refused request
// raises instead. Any type other than 1 is sent as "Gallery".
TcvElement* TZenfolioAPI::CreatePhotoSet(TcvElement* group, int type, const std::string& title) {
    TcvElement* elements = group->FindProp("Elements");
    TcvElement* node = nullptr;
    if (elements) {
        node = elements->Elements()->Add();
        node->SetName("PhotoSet");
        node->SetProp("Type", Variant(std::string("Gallery")));
    }
    auto updater = MakeOwned<TcvElement>(nullptr);
    updater->SetName("updater");
    updater->SetProp("Title", Variant(title));
    std::string answer;
    SoapCall(Envelope("CreatePhotoSet", ValueLine("groupId", Text(group, "Id")) +
                                            ValueLine("type", type == 1 ? "Collection" : "Gallery") + "      " +
                                            ElementXml(updater.get()) + "\r\n"),
             "CreatePhotoSet", answer);
    auto read = MakeOwned<TcvElement>(nullptr);
    LoadAnswer(answer, read.get());
    if (!node) return nullptr;
    if (TcvElement* result = FindDeep(read.get(), "CreatePhotoSetResult")) {
        node->Assign(result);
        // The name is set again after the assignment because the source element is called
        // "CreatePhotoSetResult", while HasChildren and TZenfolio::LoadGroup recognise a set by
        // the name "PhotoSet".
        node->SetName("PhotoSet");
    }
    return node;
}

// Works like CreatePhotoSet, but the id of the enclosing group goes out as "parentId" and the node
// is named "Group", again restored after the assignment so that the tree walks find it.
TcvElement* TZenfolioAPI::CreateGroup(TcvElement* group, const std::string& title) {
    TcvElement* elements = group->FindProp("Elements");
    TcvElement* node = nullptr;
    if (elements) {
        node = elements->Elements()->Add();
        node->SetName("Group");
    }
    auto updater = MakeOwned<TcvElement>(nullptr);
    updater->SetName("updater");
    updater->SetProp("Title", Variant(title));
    std::string answer;
    SoapCall(Envelope("CreateGroup",
                      ValueLine("parentId", Text(group, "Id")) + "      " + ElementXml(updater.get()) + "\r\n"),
             "CreateGroup", answer);
    auto read = MakeOwned<TcvElement>(nullptr);
    LoadAnswer(answer, read.get());
    if (!node) return nullptr;
    if (TcvElement* result = FindDeep(read.get(), "CreateGroupResult")) {
        node->Assign(result);
        node->SetName("Group");
    }
    return node;
}

// False does not mean failure, which raises: it says that nothing was copied, either because
// target is null or because the answer held no result element. UploadPhoto passes null and ignores
// the return value.
bool TZenfolioAPI::UpdatePhoto(const std::string& photoId, TcvElement* updater, TcvElement* target) {
    std::string answer;
    SoapCall(Envelope("UpdatePhoto", ValueLine("photoId", photoId) + "      " + ElementXml(updater) + "\r\n"),
             "UpdatePhoto", answer);
    auto read = MakeOwned<TcvElement>(nullptr);
    LoadAnswer(answer, read.get());
    TcvElement* result = target ? FindDeep(read.get(), "UpdatePhotoResult") : nullptr;
    if (!result) return false;
    target->Assign(result);
    target->SetName("Photo");
    return true;
}

// --- the account ----------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TZenfolio)

TZenfolio::TZenfolio(TComponent* owner) : TComponent(owner) {}

void TZenfolio::AfterConstruction() {
    TComponent::AfterConstruction();
    FZenfolio = Create<TZenfolioAPI>(nullptr);
    FProfile = Create<TcvElement>(nullptr);
    FRootGroup = Create<TcvElement>(nullptr);
}

// The three objects were created without an owner, so they are freed here. SelectedPhotoSet and
// Log are left alone, since they belong to others.
void TZenfolio::BeforeDestruction() {
    TComponent::BeforeDestruction();
    FreeAndNil(FProfile);
    FreeAndNil(FZenfolio);
    FreeAndNil(FRootGroup);
}

void TZenfolio::AddLog(const std::string& line) {
    if (Log) Log->Add(line);
}

// The order matters: the sign-in supplies the token for the two loads, and the profile supplies
// the login name for the hierarchy. The selection is dropped first because it may point into the
// tree about to be reloaded. Any failing step raises, so LoggedIn turns true only when all three
// have succeeded.
bool TZenfolio::Login() {
    SelectedPhotoSet = nullptr;
    LoggedIn = false;
    FZenfolio->AuthenticatePlain(UserName, Password, Token);
    FZenfolio->LoadPublicProfile(UserName, FProfile);
    FZenfolio->LoadGroupHierarchy(Text(FProfile, "LoginName"), FRootGroup);
    FRootGroup->SetProp("Title", Variant(TranslateText("My ZenFolio Home Page")));
    LoggedIn = true;
    return true;
}

// Refreshes the group and then each direct child group and photo set with a request of its own, so
// a group with 3 groups and 5 sets costs 9 requests. With the children's own "Elements" loaded,
// HasChildren can answer for them too. A failing request raises and leaves the remaining children
// as they were.
void TZenfolio::LoadGroup(TcvElement* group) {
    if (!group) return;
    FZenfolio->LoadGroup(Text(group, "Id"), group);
    if (TcvElement* elements = group->FindProp("Elements")) {
        for (int i = 0; i < elements->Count(); ++i) {
            TcvElement* child = elements->Elements()->Items(i);
            if (child->Name() == "Group") FZenfolio->LoadGroup(Text(child, "Id"), child);
            else if (child->Name() == "PhotoSet") FZenfolio->LoadPhotoSet(Text(child, "Id"), child);
        }
    }
    // The root was just refilled from the service's answer, so its display title has to be put
    // back.
    if (group == FRootGroup) FRootGroup->SetProp("Title", Variant(TranslateText("My ZenFolio Home Page")));
}

// Judges by what is already in the tree and sends no request; a null group or one without
// "Elements" counts as having no children.
bool TZenfolio::HasChildren(TcvElement* group) {
    TcvElement* elements = group ? group->FindProp("Elements") : nullptr;
    for (int i = 0; elements && i < elements->Count(); ++i) {
        const std::string& name = elements->Elements()->Items(i)->Name();
        if (name == "Group" || name == "PhotoSet") return true;
    }
    return false;
}

// Null stands for two cases: a failure, which leaves a line in Log, and a group without
// "Elements", which leaves none. CreateGroup below behaves alike.
TcvElement* TZenfolio::CreateGallery(TcvElement* group, const std::string& title) {
    try {
        return FZenfolio->CreatePhotoSet(group, 0, title);
    } catch (const std::exception& e) {
        AddLog(std::string("CreateGallery Error: ") + e.what());
        return nullptr;
    }
}

TcvElement* TZenfolio::CreateGroup(TcvElement* group, const std::string& title) {
    try {
        return FZenfolio->CreateGroup(group, title);
    } catch (const std::exception& e) {
        AddLog(std::string("CreateGroup Error: ") + e.what());
        return nullptr;
    }
}

// Works in two stages with separate handlers: first the file goes to the set's upload address,
// then UpdatePhoto writes the texts to the id that came back. If only the second stage fails,
// photoId stays filled, because the picture has arrived. Of photoSet only "UploadUrl" is read, so
// an element holding nothing else will do. A missing file, set or address ends the call with an
// empty photoId and no log line.
void TZenfolio::UploadPhoto(TcvElement* photoSet, const std::string& fileName, const std::string& title,
                            const std::string& description, const std::string& copyright,
                            const std::string& keywords, std::string& photoId) {
    photoId.clear();
    if (!photoSet || !WideFileExists(fileName)) return;
    const std::string uploadUrl = Text(photoSet, "UploadUrl");
    if (!uploadUrl.empty()) {
        const std::string savedType = FZenfolio->HTTP()->ContentType();
        try {
            if (LowerCase(uploadUrl.substr(0, 8)) != "https://")
                throw Exception("Zenfolio uploads only go over HTTPS, not to " + uploadUrl);
            TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
            FZenfolio->HTTP()->Clear();
            // The token is set here from the account, because a client that was handed a copied
            // token never ran AuthenticatePlain. The text update later in this method uses the
            // same HTTP client.
            FZenfolio->HTTP()->CustomHeaders()->SetValues("X-Zenfolio-Token", Token);
            FZenfolio->HTTP()->UserAgent = "Corvanta Zenfolio Uploader";
            const std::string name = WideExtractFileName(fileName);
            const std::string url = uploadUrl + "?filename=" + FZenfolio->HTTP()->EncodeURL(name);
            // The size test keeps size() - 4 from wrapping around on short names. Only a
            // lower-case ".jpg" takes the shortcut; other spellings and types are left to
            // FileMimeType.
            const bool jpg = fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".jpg") == 0;
            FZenfolio->HTTP()->SetContentType(jpg ? std::string("image/jpeg") : FileMimeType(fileName));
            TStringStream response;
            FZenfolio->HTTP()->Post(url, &file, &response);
            FZenfolio->CheckAnswerSize();
            if (FZenfolio->HTTP()->ResultCode / 100 != 2)
                FZenfolio->CheckResult(FZenfolio->HTTP()->ResultCode, nullptr);
            // The body of a successful upload answer is the new photo's id, apart from surrounding
            // white space.
            photoId = Trim(response.DataString());
        } catch (const std::exception& e) {
            // TZenfolioFileHandler::TransferFile finds failures by the text " Error: ", so the
            // wording of this prefix and of the one for UpdatePhoto must keep it.
            AddLog(std::string("UploadFile Error: ") + e.what());
            photoId.clear();
        }
        // Placed after the handler so that the earlier content type returns on success and on
        // failure.
        FZenfolio->HTTP()->SetContentType(savedType);
    }
    if (photoId.empty()) return;
    try {
        // Limits count characters, not bytes, and Utf8Copy starts at position 1. A title of 205
        // characters is logged and sent as its first 200. The notice has no " Error: " in it, so
        // shortening alone is not meant to fail the item.
        auto cut = [&](const std::string& text, size_t limit, const char* message) {
            if (Utf8Length(text) <= limit) return text;
            AddLog(TranslateText(message));
            return Utf8Copy(text, 1, limit);
        };
        const std::string t = cut(title, 200,
                                  "Your title at Zenfolio is truncated. The maximum length of the Title at Zenfolio "
                                  "is restricted to 200 characters.");
        const std::string k = cut(keywords, 4000,
                                  "Your keywords at Zenfolio are truncated. The maximum length of the Keyword at "
                                  "Zenfolio is restricted to 4000 characters.");
        const std::string d = cut(description, 10000,
                                  "Your description at Zenfolio is truncated. The maximum length of the Description "
                                  "field at Zenfolio is restricted to 10000 characters.");
        const std::string c = cut(copyright, 100,
                                  "Your copyright at Zenfolio is truncated. The maximum length of the Copyright field "
                                  "at Zenfolio is restricted to 100 characters.");
        auto updater = MakeOwned<TcvElement>(nullptr);
        updater->SetName("updater");
        updater->SetProp("Title", Variant(t));
        // Escaped once, by the writer: the caption arrives as the user wrote it.
        updater->SetProp("Caption", Variant(d));
        updater->SetProp("Copyright", Variant(c));
        if (!Trim(k).empty()) {
            TStringList words;
            words.SetCommaText(k);
            TcvElement* list = updater->AddProp("Keywords", Variant());
            // The Keyword children all share one name: "sea,sun" becomes two of them, and the list
            // has to accept that.
            list->SetAllowDuplicates(true);
            for (int i = 0; i < words.Count(); ++i)
                list->AddProperty("Keyword", Variant(words.Strings(i)));
        }
        FZenfolio->UpdatePhoto(photoId, updater.get(), nullptr);
    } catch (const std::exception& e) {
        AddLog(std::string("UpdatePhoto Error: ") + e.what());
    }
}

} // namespace zf
