#pragma once
// The Skyvessa cloud-storage client. TSkyvessaAPI makes the calls: each is an HTTPS POST of a form whose
// field "Request" holds the call's parameters as XML, and each answer is XML; a failure goes to OnError or
// is raised, and its text stays in ErrorText. TSkyvessa wraps it for the transfer service: it holds the
// account, never raises request failures (they become False results) and uploads files.
//
// The address is the setting "BaseURL" of section "Skyvessa"; only HTTPS addresses are used. Answers are
// outside input: at most 4 MiB, read without entity expansion.

#include <functional>
#include <string>

#include "transfer/web/api_public.h"

namespace zf {

class TcvElement;
class TMsMultiPartFormDataStream;
class TStringList;

inline constexpr size_t kMaxSkyvessaAnswer = 4 * 1024 * 1024;

// The settings of section "Skyvessa" with their built-in defaults.
std::string SkyvessaSetting(const std::string& name);
// "\" + id + "\", without doubling a backslash the id already has.
std::string SkyvessaAppFolder(const std::string& appID);

using TSkyvessaErrorEvent = std::function<void(TObject* Sender)>;

class TSkyvessaAPI : public TAPIComponent {
    ZF_CLASS(TSkyvessaAPI, TAPIComponent)
public:
    explicit TSkyvessaAPI(TComponent* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // One call; nothing happens without a reply element.
    void Request(const std::string& method, TMsMultiPartFormDataStream* body, TcvElement* reply);
    // True when signed in (ErrorText empty).
    bool Login(const std::string& email, const std::string& password);
    void FolderExists(const std::string& userGUID, const std::string& rootFolder, const std::string& folder,
                      TcvElement* reply);
    void CreateFolder(const std::string& userGUID, const std::string& rootFolder, const std::string& folder,
                      TcvElement* reply);
    // action: DELETE, MOVE, LINK, UNLINK, SHARE, UNSHARE, PUBLIC, ADDCUSTOMDATA, DELCUSTOMDATA,
    // GETCUSTOMDATA; any other sends nothing.
    void SelectedAction(const std::string& userGUID, const std::string& folder, TStringList* files,
                        TStringList* folders, TcvElement* extra, const std::string& action, TcvElement* reply);
    void SetFilePublic(const std::string& folder, const std::string& fileName, TcvElement* reply, bool isPublic);
    void SetFolderPublic(const std::string& folder, const std::string& folderName, TcvElement* reply,
                         bool isPublic);
    void AddCustomData(const std::string& userGUID, const std::string& folder, const std::string& fileName,
                       TcvElement* properties, TcvElement* reply);
    void Upload(const std::string& userGUID, const std::string& folder, const std::string& fileName,
                const std::string& contentType, TStream* data, TcvElement* reply);

    TSkyvessaErrorEvent OnError;
    std::string UserToken;
    std::string BaseURL;
    std::string ErrorText;
    std::string UserGUID;
    std::string UserEMail;
    std::string UserFullName;
    std::string AppID;
    TcvElement* SysSettings() const { return FSysSettings; }

private:
    void ReportError();
    TcvElement* FSysSettings = nullptr;
};

class TSkyvessa : public TComponent {
    ZF_CLASS(TSkyvessa, TComponent)
public:
    explicit TSkyvessa(TComponent* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Login();
    // The folder choice: accepts at once.
    bool SelectFolder();
    // An empty userGUID stands for the API's.
    bool FolderExists(const std::string& rootFolder, const std::string& folder, const std::string& userGUID = "");
    bool CreateFolder(const std::string& rootFolder, const std::string& folder, const std::string& userGUID = "");
    bool SetFilePublic(const std::string& folder, const std::string& fileName, bool isPublic);
    bool SetFolderPublic(const std::string& folder, const std::string& folderName, bool isPublic);
    bool AddCustomData(const std::string& folder, const std::string& fileName, TcvElement* properties,
                       const std::string& userGUID = "");
    // remoteName: the name the service gave the file.
    bool UploadFile(const std::string& folder, const std::string& fileName, const std::string& userGUID,
                    std::string& remoteName);
    void UploadStream(const std::string& folder, TStream* stream, const std::string& userGUID,
                      std::string& remoteName, const std::string& fileName);

    TSkyvessaAPI* API() const { return FAPI; }
    const std::string& ErrorText() const { return FAPI->ErrorText; }
    const std::string& AppID() const { return FAPI->AppID; }
    void SetAppID(const std::string& value) { FAPI->AppID = value; }
    TSkyvessaErrorEvent OnError;
    std::string Password;
    std::string UserEMail;

private:
    TSkyvessaAPI* FAPI = nullptr;
};

} // namespace zf
