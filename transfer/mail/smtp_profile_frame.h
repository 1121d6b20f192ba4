#pragma once
// TfraSMTPProfile: the dialog frame that edits one e-mail account: server, port, sender, security and login,
// one-click presets for four mail services and for the desktop's mail program, a test message, and a menu of
// stored profiles. It works on its own copy (Profile); TcvSMTPProfile::Edit takes it over on OK.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TcvSMTPProfile;
class TPopupMenu;
class TvxCheckBox;
class TvxLabel;
class TvxLayout;
class TvxNumberBox;
class TvxPathButton;
class TvxTextBox;

// One mail service of the presets.
struct TSMTPAccountPreset {
    const char* Service;      // "GMail"
    const char* Host;         // its SMTP server
    int Port;
    bool FullSSL, AutoTLS;
};
const TSMTPAccountPreset& SMTPAccountPreset(int index); // 0 GMail, 1 Yahoo, 2 Hotmail, 3 AOL

class TfraSMTPProfile : public TvxSceneForm {
    ZF_CLASS(TfraSMTPProfile, TvxSceneForm)
public:
    explicit TfraSMTPProfile(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TModalResult ShowModal() override;
    // With OK: Validate, then the unsaved-changes question.
    bool CanClose(TModalResult AResult) override;

    void UpdateControls();
    void pmProfilesPopup();
    void SaveAsProfile();
    // Asks address and password, fills the profile with the service's settings and sends a test message.
    void AccountPreset(int index);
    void pbMAPIClick();
    void pbTestSMTPClick();
    // The checks before a test or OK, each failing one shown as a message.
    bool Validate();
    // Sends the test message with that profile to its own sender; the client's errors pass to the caller.
    bool SendTestMessage(TcvSMTPProfile* profile);

    TcvSMTPProfile* Profile() const { return FProfile; }
    bool Modified() const { return FModified; }

    TvxPathButton* cmbProfiles = nullptr;
    TPopupMenu* pmProfiles = nullptr;
    TvxPathButton* pbGMail = nullptr;
    TvxPathButton* pbYahoo = nullptr;
    TvxPathButton* pbHotmail = nullptr;
    TvxPathButton* pbAOL = nullptr;
    TvxPathButton* pbMAPI = nullptr;
    TvxLayout* loSMTP = nullptr;
    TvxLayout* loMAPI = nullptr;
    TvxTextBox* dfHostName = nullptr;
    TvxNumberBox* seHostPort = nullptr;
    TvxTextBox* dfSenderName = nullptr;
    TvxTextBox* dfSenderEmail = nullptr;
    TvxCheckBox* cbFullSSL = nullptr;
    TvxCheckBox* cbAuthenticate = nullptr;
    TvxLayout* loAuthenticate = nullptr;
    TvxTextBox* dfUserName = nullptr;
    TvxTextBox* dfPassword = nullptr;
    TvxPathButton* pbTestSMTP = nullptr;
    TvxLayout* loSender = nullptr; // the sender rows and the test button, moved into the visible layout

private:
    void Edited(const std::function<void()>& change);
    void ShowAuthenticate();

    TcvSMTPProfile* FProfile = nullptr; // owned
    bool FUpdating = false;
    bool FModified = false;
};

} // namespace zf
