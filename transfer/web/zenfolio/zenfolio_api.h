#pragma once
// The Zenfolio client (API 1.6). TZenfolioAPI speaks to the service, in SOAP 1.1 (sign-in, new galleries
// and groups, a photo's texts) and in form calls whose answers are plain XML (profile, group hierarchy,
// groups, photo sets). TZenfolio holds the account, the token and the group tree, uploads a picture into a
// photo set and writes its texts; its failures go to Log instead of being raised.
//
// Every request goes over HTTPS, so the token and the password never travel in the clear; every value is
// escaped before it goes into an envelope. The address is the setting "APIBase" of section "Zenfolio".

#include <memory>
#include <string>

#include "transfer/web/api_public.h"

namespace zf {

class TcvElement;
class TStringList;

// The settings of section "Zenfolio" with their built-in defaults.
std::string ZenfolioSetting(const std::string& name);
// The reason phrase of an HTTP status, "Unknown status" for another code.
std::string ZenfolioReasonPhrase(int code);

class TZenfolioAPI : public TAPIComponent {
    ZF_CLASS(TZenfolioAPI, TAPIComponent)
public:
    explicit TZenfolioAPI(TComponent* owner = nullptr);
    void AfterConstruction() override;

    // The service's address with subPath; always HTTPS.
    std::string BuildURL(const std::string& subPath) const;
    // The namespace of the method elements and the prefix of the SOAP actions.
    std::string Namespace() const;
    // A SOAP envelope of method with its parameter lines (already written XML).
    std::string Envelope(const std::string& method, const std::string& parameterLines) const;
    void FormCall(TcvElement* params, std::string& answer);
    void SoapCall(const std::string& envelope, const std::string& action, std::string& answer);
    // Raises for a status outside 200..299 or a fault text in the answer.
    void CheckResult(int status, TcvElement* answer);
    // Raises when the last answer went past the bound and was cut off while it arrived.
    void CheckAnswerSize();

    void AuthenticatePlain(const std::string& loginName, const std::string& password, std::string& token);
    void LoadPublicProfile(const std::string& loginName, TcvElement* target);
    void LoadGroupHierarchy(const std::string& loginName, TcvElement* target);
    bool LoadGroup(const std::string& groupId, TcvElement* target);
    bool LoadPhotoSet(const std::string& photoSetId, TcvElement* target);
    // type: 0 "Gallery", 1 "Collection". None when the group has no "Elements".
    TcvElement* CreatePhotoSet(TcvElement* group, int type, const std::string& title);
    TcvElement* CreateGroup(TcvElement* group, const std::string& title);
    bool UpdatePhoto(const std::string& photoId, TcvElement* updater, TcvElement* target);

    std::string LoginName;
    std::string Password;

private:
    // Loads answer into target and checks its size and status.
    void LoadAnswer(const std::string& answer, TcvElement* target);
};

class TZenfolio : public TComponent {
    ZF_CLASS(TZenfolio, TComponent)
public:
    explicit TZenfolio(TComponent* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Login();
    void LoadGroup(TcvElement* group);
    bool HasChildren(TcvElement* group);
    TcvElement* CreateGallery(TcvElement* group, const std::string& title);
    TcvElement* CreateGroup(TcvElement* group, const std::string& title);
    // Never raises: failures go to Log; photoId stays empty when the upload failed.
    void UploadPhoto(TcvElement* photoSet, const std::string& fileName, const std::string& title,
                     const std::string& description, const std::string& copyright, const std::string& keywords,
                     std::string& photoId);

    TZenfolioAPI* Zenfolio() const { return FZenfolio; }
    TcvElement* Profile() const { return FProfile; }
    TcvElement* RootGroup() const { return FRootGroup; }
    bool LoggedIn = false;
    std::string UserName;
    std::string Password;
    std::string Token;
    TStringList* Log = nullptr;               // not owned
    TcvElement* SelectedPhotoSet = nullptr;   // not owned

private:
    void AddLog(const std::string& line);

    TZenfolioAPI* FZenfolio = nullptr;
    TcvElement* FProfile = nullptr;
    TcvElement* FRootGroup = nullptr;
};

} // namespace zf
