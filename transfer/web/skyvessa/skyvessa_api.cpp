/*
 * Talks to the Skyvessa file service: TSkyvessaAPI turns a call into a form post with an XML
 * request inside and reads an XML reply, and TSkyvessa wraps it with plain results. Calls reach
 * the server through Request, which adds AppID and UserToken, checks transport and reply, and
 * leaves the outcome in ErrorText. AppID has to be set before Login, and Login comes first, as it
 * fills the UserToken and UserGUID that later calls send. Without an OnError handler a failure
 * raises; the wrapper installs one, so there the caller looks at the result and ErrorText.
 */
#include "transfer/web/skyvessa/skyvessa_api.h"

#include "framework/element_tree.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/web/service_settings.h"

namespace zf {

namespace {

// A stored value takes the place of the one given here. Method names are appended straight to
// BaseURL, so the address has to end with a slash.
const std::initializer_list<TServiceSettingDefault> kDefaults = {
    {"BaseURL", "https://www.skyvessa.example/_12345_/api/"},
    // A certificate file to trust besides the system's, for a service behind an inspecting proxy.
    {"CAFile", ""},
};

// Also used to carry extra values into SelectedAction, which copies the children and not the root,
// so the name "request" plays no part there.
Owned<TcvElement> NewRequest() {
    auto request = MakeOwned<TcvElement>(nullptr);
    request->SetName("request");
    request->SetTypedXML(false);
    return request;
}

std::string XmlOf(TcvElement* element) {
    std::string text;
    element->SaveAsXML(text);
    return text;
}

// A child of the root named list whose value is name.
TcvElement* Listed(TcvElement* reply, const std::string& list, const std::string& name) {
    // Names are compared exactly, case included. A reply without the list, such as one left empty
    // by a failed request, gives null, which callers like CreateFolder turn into false.
    TcvElement* entries = reply->FindProp(list);
    for (int i = 0; entries && i < entries->Count(); ++i) {
        TcvElement* entry = entries->Elements()->Items(i);
        if (VarToStr(entry->Value()) == name) return entry;
    }
    return nullptr;
}

Owned<TcvElement> NewReply() {
    auto reply = MakeOwned<TcvElement>(nullptr);
    reply->SetTypedXML(false);
    return reply;
}

} // namespace

std::string SkyvessaSetting(const std::string& name) {
    return ServiceSetting("Skyvessa", name, kDefaults);
}

std::string SkyvessaAppFolder(const std::string& appID) {
    std::string folder = appID;
    if (folder.empty() || folder.front() != '\\') folder.insert(folder.begin(), '\\');
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

// --- the calls ------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TSkyvessaAPI)

TSkyvessaAPI::TSkyvessaAPI(TComponent* owner) : TAPIComponent(owner) {}

void TSkyvessaAPI::AfterConstruction() {
    TAPIComponent::AfterConstruction();
    BaseURL = SkyvessaSetting("BaseURL");
    HTTP()->CertCAFile = SkyvessaSetting("CAFile");
    // Limits how much of an answer is accepted; Request turns a longer one into an error through
    // ResponseTooLarge.
    HTTP()->MaxResponseSize = kMaxSkyvessaAnswer;
    FSysSettings = Create<TcvElement>(nullptr);
    OnError = nullptr;
}

void TSkyvessaAPI::BeforeDestruction() {
    TAPIComponent::BeforeDestruction();
    FreeAndNil(FSysSettings);
}

// With a handler installed this returns normally, so callers such as Login must test ErrorText
// afterwards; without one the exception passes through them.
void TSkyvessaAPI::ReportError() {
    if (ErrorText.empty()) return;
    if (OnError) OnError(this);
    else throw Exception(ErrorText);
}

// Takes a body that already holds the method's own fields, completes and posts it, and fills
// reply. Without a reply element nothing is sent and ErrorText keeps its value.
void TSkyvessaAPI::Request(const std::string& method, TMsMultiPartFormDataStream* body, TcvElement* reply) {
    if (!reply) return;
    body->AddFormField("AppID", AppID);
    body->AddFormField("UserToken", UserToken);
    // Comes after the last field and before the post, so that AppID and UserToken are part of what
    // is sent.
    body->PrepareStreamForDispatch();
    HTTP()->Clear();
    HTTP()->SetContentType(body->RequestContentType());
    const std::string url = BaseURL + method;
    TStringStream answer;
    // The account's token and password only travel over a verified TLS connection.
    const bool secure = LowerCase(url.substr(0, 8)) == "https://";
    if (secure) HTTP()->Post(url, body, &answer);
    // Cleared before the checks, so that values of an earlier answer can't be taken for this
    // one's; Login passes the same reply twice. An address without HTTPS has skipped the post and
    // ends as an error below.
    reply->Clear();
    if (!secure) {
        ErrorText = "Skyvessa is only reached over HTTPS, not at " + url;
    } else if (HTTP()->StopFlag) {
        // Cancelling is not reported: the return skips ReportError, so no handler runs and nothing
        // is raised, and ErrorText alone tells the caller.
        ErrorText = "cancelled";
        return;
    } else if (HTTP()->ResponseTooLarge) {
        ErrorText = "Skyvessa sent an answer larger than " + std::to_string(kMaxSkyvessaAnswer) + " bytes";
    } else if (const std::string code = std::to_string(HTTP()->ResultCode); code[0] != '2') {
        // Codes that don't begin with 2 end here: 204 passes, while 0, 302 and 404 fail. With code
        // 0 the client's own error text is preferred if there is one. The server's answer is added
        // after a blank line, then for instance [error code: 404].
        ErrorText = (HTTP()->ResultCode == 0 && !HTTP()->ErrorText.empty() ? HTTP()->ErrorText
                                                                              : HTTP()->ResultString) +
                    "\r\n\r\n" + answer.DataString() + " [error code: " + code + "]";
    } else {
        // A 2xx status is not yet success: an error property in the reply counts as a failure too.
        // An exception while reading the XML becomes ErrorText, so it takes the same way through
        // ReportError as other failures.
        try {
            reply->LoadFromXML(answer.DataString());
            ErrorText = VarToStr(reply->GetProp("error"));
        } catch (const Exception& e) {
            ErrorText = e.Message() + " (" + std::to_string(e.HelpContext()) + ")";
        }
    }
    ReportError();
}

// Signs in with two requests: login trades address and password for a SessionID and a UserToken,
// then loginValidateSession trades the session for the UserGUID, the full name and the system
// settings. A missing AppID raises even when OnError is set, because it is thrown here and not
// through ReportError.
bool TSkyvessaAPI::Login(const std::string& email, const std::string& password) {
    if (AppID.empty()) throw Exception("no AppID specified");
    // Request sends UserToken along, so clearing it first makes the login go out with an empty
    // token, and a failed login leaves no token or name of an earlier user.
    UserToken.clear();
    UserGUID.clear();
    UserEMail.clear();
    UserFullName.clear();
    auto request = NewRequest();
    request->SetProp("appid", Variant(AppID));
    request->SetProp("email", Variant(email));
    request->SetProp("password", Variant(password));
    auto reply = NewReply();
    {
        TMsFormURLEncodedDataStream body;
        body.AddFormField("Request", XmlOf(request.get()));
        Request("login", &body, reply.get());
    }
    if (!ErrorText.empty()) return false;
    const std::string session = VarToStr(reply->GetProp("SessionID"));
    // An answer without a SessionID is a refusal even when it names no error; the result is then
    // false with ErrorText empty.
    if (session.empty()) return false;
    UserEMail = email;
    // Has to be taken from the first reply now, as the next Request both sends it and clears
    // reply.
    UserToken = VarToStr(reply->GetProp("UserToken"));

    request = NewRequest();
    request->SetProp("sessionid", Variant(session));
    TMsFormURLEncodedDataStream body;
    body.AddFormField("Request", XmlOf(request.get()));
    Request("loginValidateSession", &body, reply.get());
    if (!ErrorText.empty()) return false;
    UserGUID = VarToStr(reply->GetProp("UserGUID"));
    UserFullName = VarToStr(reply->GetProp("UserFullName"));
    // Emptied first, so that settings of an earlier login don't stay when this reply brings none.
    FSysSettings->Clear();
    if (TcvElement* settings = reply->FindProp("syssettings")) FSysSettings->Assign(settings);
    return true;
}

// The folder names go inside the XML while UserGUID is a form field of its own. CreateFolder sends
// the same shape and differs in the method name.
void TSkyvessaAPI::FolderExists(const std::string& userGUID, const std::string& rootFolder,
                                const std::string& folder, TcvElement* reply) {
    auto request = NewRequest();
    request->SetProp("rootfolder", Variant(rootFolder));
    request->SetProp("folder", Variant(folder));
    TMsFormURLEncodedDataStream body;
    body.AddFormField("UserGUID", userGUID);
    body.AddFormField("Request", XmlOf(request.get()));
    Request("folderExists", &body, reply);
}

void TSkyvessaAPI::CreateFolder(const std::string& userGUID, const std::string& rootFolder,
                                const std::string& folder, TcvElement* reply) {
    auto request = NewRequest();
    request->SetProp("rootfolder", Variant(rootFolder));
    request->SetProp("folder", Variant(folder));
    TMsFormURLEncodedDataStream body;
    body.AddFormField("UserGUID", userGUID);
    body.AddFormField("Request", XmlOf(request.get()));
    Request("createFolder", &body, reply);
}

// Shared by the calls that act on a selection of files and folders. The action must be spelled as
// in the table: PUBLIC posts to publicSelected, while "public" or an unlisted action returns
// without a request and leaves reply and ErrorText as they were. The lists and extra may be null.
void TSkyvessaAPI::SelectedAction(const std::string& userGUID, const std::string& folder, TStringList* files,
                                  TStringList* folders, TcvElement* extra, const std::string& action,
                                  TcvElement* reply) {
    if (!reply) return;
    static const struct {
        const char* Action;
        const char* Method;
    } kMethods[] = {{"DELETE", "deleteSelected"},          {"MOVE", "moveSelected"},
                    {"LINK", "linkSelected"},              {"UNLINK", "unlinkSelected"},
                    {"SHARE", "shareSelected"},            {"UNSHARE", "unshareSelected"},
                    {"PUBLIC", "publicSelected"},          {"ADDCUSTOMDATA", "addCustomDataSelected"},
                    {"DELCUSTOMDATA", "deleteCustomDataSelected"}, {"GETCUSTOMDATA", "getCustomDataSelected"}};
    const char* method = nullptr;
    for (const auto& entry : kMethods)
        if (action == entry.Action) method = entry.Method;
    if (!method) return;
    auto request = NewRequest();
    request->SetAttr("folder", Variant(folder));
    // Children of extra become direct children of the request, beside the two lists; for PUBLIC
    // that is one value, 1 or 0.
    for (int i = 0; extra && i < extra->Count(); ++i) {
        TcvElement* copy = request->Elements()->Add();
        copy->Assign(extra->Elements()->Items(i));
    }
    auto addList = [&](TStringList* names, const char* list, const char* entry) {
        // A null list leaves its node out, while an empty one still adds a node without entries.
        if (!names) return;
        TcvElement* node = request->AddProp(list, Variant());
        // The entries of a list share one name, file or folder, so duplicates have to be allowed
        // before they are added.
        node->SetAllowDuplicates(true);
        for (int i = 0; i < names->Count(); ++i)
            node->AddProperty(entry, Variant(names->Strings(i)));
    };
    addList(files, "files", "file");
    addList(folders, "folders", "folder");
    TMsFormURLEncodedDataStream body;
    body.AddFormField("UserGUID", userGUID);
    body.AddFormField("Request", XmlOf(request.get()));
    Request(method, &body, reply);
}

// Passes the folder list empty rather than null, so the request still holds both nodes;
// SetFolderPublic does the same with the files. Both act for the signed-in UserGUID, whereas
// AddCustomData takes the GUID from its caller.
void TSkyvessaAPI::SetFilePublic(const std::string& folder, const std::string& fileName, TcvElement* reply,
                                 bool isPublic) {
    TStringList files, folders;
    files.Add(fileName);
    auto extra = NewRequest();
    extra->SetProp("public", Variant(std::string(isPublic ? "1" : "0")));
    SelectedAction(UserGUID, folder, &files, &folders, extra.get(), "PUBLIC", reply);
}

void TSkyvessaAPI::SetFolderPublic(const std::string& folder, const std::string& folderName, TcvElement* reply,
                                   bool isPublic) {
    TStringList files, folders;
    folders.Add(folderName);
    auto extra = NewRequest();
    extra->SetProp("public", Variant(std::string(isPublic ? "1" : "0")));
    SelectedAction(UserGUID, folder, &files, &folders, extra.get(), "PUBLIC", reply);
}

void TSkyvessaAPI::AddCustomData(const std::string& userGUID, const std::string& folder,
                                 const std::string& fileName, TcvElement* properties, TcvElement* reply) {
    TStringList files, folders;
    files.Add(fileName);
    auto extra = NewRequest();
    TcvElement* props = extra->AddProp("properties", Variant());
    // With null properties the loop doesn't run, and the request carries an empty properties node.
    for (int i = 0; properties && i < properties->Count(); ++i) {
        TcvElement* p = properties->Elements()->Items(i);
        props->SetProp(p->Name(), p->Value());
    }
    SelectedAction(userGUID, folder, &files, &folders, extra.get(), "ADDCUSTOMDATA", reply);
}

void TSkyvessaAPI::Upload(const std::string& userGUID, const std::string& folder, const std::string& fileName,
                          const std::string& contentType, TStream* data, TcvElement* reply) {
    if (!reply) return;
    auto request = NewRequest();
    request->SetProp("folder", Variant(folder));
    // Asks the server to replace a file that already has this name.
    request->SetProp("on_exists", Variant(std::string("overwrite")));
    // The one call sent as multipart, since it carries file content beside the fields.
    TMsMultiPartFormDataStream body;
    body.AddFormField("UserGUID", userGUID);
    body.AddFormField("folder", folder);
    body.AddFormField("Request", XmlOf(request.get()));
    body.AddFilePart("StreamData", fileName, contentType, data);
    Request("upload", &body, reply);
}

// --- the wrapper ----------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TSkyvessa)

TSkyvessa::TSkyvessa(TComponent* owner) : TComponent(owner) {}

void TSkyvessa::AfterConstruction() {
    TComponent::AfterConstruction();
    FAPI = Create<TSkyvessaAPI>(nullptr);
    // Request failures become False results here; the text stays in ErrorText.
    FAPI->OnError = [this](TObject*) {
        // Having this handler at all keeps ReportError from raising, even when the wrapper's own
        // OnError is not set.
        if (OnError) OnError(this);
    };
}

void TSkyvessa::BeforeDestruction() {
    TComponent::BeforeDestruction();
    FreeAndNil(FAPI);
}

// An empty AppID in FAPI still raises from here, as that check doesn't go through OnError.
bool TSkyvessa::Login() {
    return FAPI->Login(UserEMail, Password);
}

bool TSkyvessa::SelectFolder() {
    return true;
}

// An empty userGUID means the signed-in user. A missing value is read as 0, so a failed request
// gives false just as an absent folder does; ErrorText tells the two apart.
bool TSkyvessa::FolderExists(const std::string& rootFolder, const std::string& folder, const std::string& userGUID) {
    auto reply = NewReply();
    FAPI->FolderExists(userGUID.empty() ? FAPI->UserGUID : userGUID, rootFolder, folder, reply.get());
    const Variant exists = reply->GetProp("exists");
    return (VarIsEmpty(exists) ? std::string("0") : VarToStr(exists)) == "1";
}

bool TSkyvessa::CreateFolder(const std::string& rootFolder, const std::string& folder, const std::string& userGUID) {
    auto reply = NewReply();
    FAPI->CreateFolder(userGUID.empty() ? FAPI->UserGUID : userGUID, rootFolder, folder, reply.get());
    // Success is read from the reply: the folder must be listed there under exactly the name asked
    // for.
    return Listed(reply.get(), "folders", folder) != nullptr;
}

bool TSkyvessa::SetFilePublic(const std::string& folder, const std::string& fileName, bool isPublic) {
    auto reply = NewReply();
    FAPI->SetFilePublic(folder, fileName, reply.get(), isPublic);
    return Listed(reply.get(), "files", fileName) != nullptr;
}

bool TSkyvessa::SetFolderPublic(const std::string& folder, const std::string& folderName, bool isPublic) {
    auto reply = NewReply();
    FAPI->SetFolderPublic(folder, folderName, reply.get(), isPublic);
    return Listed(reply.get(), "folders", folderName) != nullptr;
}

bool TSkyvessa::AddCustomData(const std::string& folder, const std::string& fileName, TcvElement* properties,
                              const std::string& userGUID) {
    auto reply = NewReply();
    FAPI->AddCustomData(userGUID.empty() ? FAPI->UserGUID : userGUID, folder, fileName, properties, reply.get());
    // Judged by the reply's files list, as in SetFilePublic; after a failed request there is no
    // entry to find.
    return Listed(reply.get(), "files", fileName) != nullptr;
}

// A missing file gives false before any request, so ErrorText is not touched. After the upload
// ErrorText decides and not remoteName, which UploadStream fills in after a failed request as
// well.
bool TSkyvessa::UploadFile(const std::string& folder, const std::string& fileName, const std::string& userGUID,
                           std::string& remoteName) {
    if (!WideFileExists(fileName)) return false;
    // The share mode denies other programs nothing while the upload reads the file.
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    remoteName.clear();
    UploadStream(folder, &file, userGUID, remoteName, fileName);
    return FAPI->ErrorText.empty();
}

// The content comes from stream; fileName supplies the name sent, without its folder, and the
// content type. A null stream sends nothing and leaves remoteName empty.
void TSkyvessa::UploadStream(const std::string& folder, TStream* stream, const std::string& userGUID,
                             std::string& remoteName, const std::string& fileName) {
    remoteName.clear();
    if (!stream) return;
    const std::string name = WideExtractFileName(fileName);
    auto reply = NewReply();
    FAPI->Upload(userGUID.empty() ? FAPI->UserGUID : userGUID, folder, name, FileMimeType(fileName), stream,
                 reply.get());
    remoteName = name;
    if (TcvElement* entry = Listed(reply.get(), "Files", name)) {
        // The server may store the file under another name: for a.jpg with a newname of a_1.jpg
        // remoteName becomes a_1.jpg, and without a newname it stays a.jpg.
        const Variant renamed = entry->GetAttr("newname");
        if (!VarIsEmpty(renamed) && !VarIsNull(renamed)) remoteName = VarToStr(renamed);
    }
}

} // namespace zf
