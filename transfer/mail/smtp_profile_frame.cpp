#include "transfer/mail/smtp_profile_frame.h"

#include <filesystem>

#include "framework/translation.h"
#include "framework/visual_feedback.h"
#include "helpers/app_identity.h"
#include "helpers/html_coding.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/lcl/menus.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"
#include "transfer/mail/smtp_profile.h"
#include "transfer/mail/smtp_send.h"
#include "transfer/ui/frame_parts.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraSMTPProfile)

const TSMTPAccountPreset& SMTPAccountPreset(int index) {
    static const TSMTPAccountPreset presets[] = {
        {"GMail", "smtp.gmail.com", 465, true, false},
        {"Yahoo", "smtp.mail.yahoo.com", 465, true, false},
        {"Hotmail", "smtp-mail.outlook.com", 587, false, true},
        {"AOL", "smtp.aol.com", 465, true, false},
    };
    return presets[index & 3];
}

TfraSMTPProfile::TfraSMTPProfile(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraSMTPProfile::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetUpFrameForm(this, "fraSMTPProfile", TranslateText("Email Account"), 411, 383);
    FProfile = Create<TcvSMTPProfile>();
    TvxBackground* root = Root();
    auto layout = [](TvxObject* parent, float x, float y, float w, float h) {
        auto* l = Create<TvxLayout>();
        l->SetStored(false);
        l->SetBounds(x, y, w, h);
        parent->AddObject(l);
        return l;
    };

    AddFrameLabel(root, TranslateText("Stored e-mail profiles"), 14, 12, 150);
    pmProfiles = Create<TPopupMenu>(this);
    pmProfiles->OnPopup = [this](TObject*) { pmProfilesPopup(); };
    cmbProfiles = AddFrameButton(root, "", 170, 10, 225, [this] { PopupBelow(pmProfiles, cmbProfiles); });
    pbGMail = AddFrameButton(root, "GMail", 14, 44, 70, [this] { AccountPreset(0); });
    pbYahoo = AddFrameButton(root, "Yahoo", 90, 44, 70, [this] { AccountPreset(1); });
    pbHotmail = AddFrameButton(root, "Hotmail", 166, 44, 70, [this] { AccountPreset(2); });
    pbAOL = AddFrameButton(root, "AOL", 242, 44, 70, [this] { AccountPreset(3); });
    pbMAPI = AddFrameButton(root, "MAPI", 318, 44, 77, [this] { pbMAPIClick(); });
    pbMAPI->SetHint(TranslateText("Standard Email Client (MAPI)..."));

    loSMTP = layout(root, 0, 80, 411, 260);
    loMAPI = layout(root, 0, 80, 411, 260);
    loMAPI->SetVisible(false);
    const float x = 150, w = 245;
    AddFrameLabel(loSMTP, TranslateText("SMTP Server Name"), 14, 2, 130);
    dfHostName = AddFrameTextBox(loSMTP, x, 0, w, [this] { Edited([this] { FProfile->SetHostName(dfHostName->Text()); }); });
    AddFrameLabel(loSMTP, TranslateText("Port"), 14, 32, 130);
    seHostPort = AddFramePortBox(loSMTP, x, 30, 25, [this](int port) { Edited([this, port] { FProfile->SetHostPort(port); }); });

    loSender = layout(loSMTP, 0, 60, 411, 90);
    AddFrameLabel(loSender, TranslateText("Your name"), 14, 2, 130);
    dfSenderName = AddFrameTextBox(loSender, x, 0, w, [this] {
        Edited([this] { FProfile->SetSenderName(dfSenderName->Text()); });
    });
    AddFrameLabel(loSender, TranslateText("Your email address"), 14, 32, 130);
    dfSenderEmail = AddFrameTextBox(loSender, x, 30, w, [this] {
        Edited([this] { FProfile->SetSenderEMail(dfSenderEmail->Text()); });
    });
    pbTestSMTP = AddFrameButton(loSender, TranslateText("Send Test Message"), x, 62, 160, [this] { pbTestSMTPClick(); });

    cbFullSSL = AddFrameCheckBox(loSMTP, TranslateText("Server requires a secured connection (SSL)"), 14, 155, 380, [this] {
        Edited([this] { FProfile->SetFullSSL(cbFullSSL->IsChecked()); });
    });
    cbAuthenticate = AddFrameCheckBox(loSMTP, TranslateText("Use authentication"), 14, 180, 380, [this] {
        ShowAuthenticate();
        Edited([this] { FProfile->SetAuthenticate(cbAuthenticate->IsChecked()); });
    });
    loAuthenticate = layout(loSMTP, 0, 205, 411, 55);
    AddFrameLabel(loAuthenticate, TranslateText("User name"), 34, 2, 110);
    dfUserName = AddFrameTextBox(loAuthenticate, x, 0, w, [this] {
        Edited([this] { FProfile->SetUserName(dfUserName->Text()); });
    });
    AddFrameLabel(loAuthenticate, TranslateText("Password"), 34, 32, 110);
    dfPassword = AddFrameTextBox(loAuthenticate, x, 30, w, [this] {
        Edited([this] { FProfile->SetPassword(dfPassword->Text()); });
    });
    dfPassword->SetPassword(true);
}

void TfraSMTPProfile::BeforeDestruction() {
    if (FProfile) FProfile->Free();
    FProfile = nullptr;
    TvxSceneForm::BeforeDestruction();
}

TModalResult TfraSMTPProfile::ShowModal() {
    UpdateControls();
    return TvxSceneForm::ShowModal();
}

void TfraSMTPProfile::Edited(const std::function<void()>& change) {
    if (FUpdating) return;
    change();
    FModified = true;
}

void TfraSMTPProfile::ShowAuthenticate() {
    const bool on = cbAuthenticate->IsChecked();
    loAuthenticate->AnimateFloat("Opacity", on ? 1 : 0, 0.2f);
    loAuthenticate->SetEnabled(on);
}

void TfraSMTPProfile::UpdateControls() {
    FUpdating = true;
    try {
        const bool mapi = FProfile->MAPIProfile();
        loSMTP->SetVisible(!mapi);
        loMAPI->SetVisible(mapi);
        loSender->SetParent(mapi ? loMAPI : loSMTP);
        loSender->Position()->SetY(mapi ? 0 : 60);
        std::string caption = TranslateText("Email Account");
        if (!FProfile->FileName().empty()) caption += " - " + ProfileDisplayName(FProfile->FileName());
        SetCaption(caption);
        dfHostName->SetText(FProfile->HostName());
        dfUserName->SetText(FProfile->UserName());
        dfPassword->SetText(FProfile->Password());
        seHostPort->SetValue(static_cast<float>(FProfile->HostPort()));
        dfSenderName->SetText(FProfile->SenderName());
        dfSenderEmail->SetText(FProfile->SenderEMail());
        cbAuthenticate->SetIsChecked(FProfile->Authenticate());
        cbFullSSL->SetIsChecked(FProfile->FullSSL());
        loAuthenticate->SetOpacity(FProfile->Authenticate() ? 1 : 0);
        loAuthenticate->SetEnabled(FProfile->Authenticate());
        cmbProfiles->SetText(ProfileDisplayName(FProfile->FileName()));
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TfraSMTPProfile::pmProfilesPopup() {
    FillStoredProfilesMenu(
        pmProfiles, SMTPProfilesFolder(), ".smtp", FProfile->FileName(), TranslateText("Save as a Profile..."),
        [this](const std::string& file) {
            WriteToRegistry("", "LastSMTPProfile", Variant(file));
            FProfile->LoadFromFile(file);
            UpdateControls();
        },
        [this] { SaveAsProfile(); });
}

void TfraSMTPProfile::SaveAsProfile() {
    std::string file = AskProfileFile(SMTPProfilesFolder(), ".smtp", FProfile->FileName());
    if (file.empty()) return;
    WriteToRegistry("", "LastSMTPProfile", Variant(file));
    FProfile->SaveToFile(file);
    UpdateControls();
    FModified = false;
}

bool TfraSMTPProfile::Validate() {
    auto fail = [](const char* text) {
        ShowMessageDlg(TranslateText(text));
        return false;
    };
    FProfile->SetHostName(Trim(FProfile->HostName()));
    FProfile->SetSenderEMail(Trim(FProfile->SenderEMail()));
    if (!IsValidEmailAddress(FProfile->SenderEMail())) return fail("No valid email address specified");
    if (FProfile->MAPIProfile()) return true;
    const std::string& host = FProfile->HostName();
    size_t dot = host.find('.');
    if (host.size() < 3 || dot == std::string::npos || dot == 0 || dot == host.size() - 1)
        return fail("No valid server name specified");
    if (FProfile->Authenticate() && Trim(FProfile->UserName()).empty())
        return fail("Authentication is ON but no user name provided");
    return true;
}

bool TfraSMTPProfile::SendTestMessage(TcvSMTPProfile* profile) {
    TcvSMTPSend client;
    profile->ApplyTo(&client);
    client.AddReceiver(profile->SenderEMail(), profile->SenderName());
    client.Subject = Format(TranslateText("%s Test Message."), {xomProductName.empty() ? std::string("Zuffalo") : xomProductName});
    const std::string congratulations = TranslateText("Congratulations.");
    const std::string success = TranslateText("You have successfully setup up your email account.");
    TStringList* body = client.Body();
    if (profile->ContentType() == sctText) {
        for (const std::string& line : {congratulations, std::string(), success, std::string(), std::string("Regards,"), GetCompany()})
            body->Add(line);
    } else {
        for (const std::string& line : {std::string("<p>"), "<b>" + congratulations + "</b>", std::string("</p><p>"), success,
                                         std::string("</p><p>"), std::string("Regards,<br/>"), "<b>" + GetCompany() + "</b>"})
            body->Add(line);
    }
    return client.Send();
}

void TfraSMTPProfile::pbTestSMTPClick() {
    if (!Validate() || !SendTestMessage(FProfile)) return;
    ShowMessageDlgSub(Format(TranslateText("Test message succesfully sent to %s"), {FProfile->HostName()}),
                      Format(TranslateText("Please open your email client for %s and verify that you've received the test message."),
                             {FProfile->SenderEMail()}));
}

void TfraSMTPProfile::AccountPreset(int index) {
    const TSMTPAccountPreset& preset = SMTPAccountPreset(index);
    const std::string service = preset.Service;
    std::string address;
    if (!AskName(TranslateText(service + " email"), TranslateText("Enter your " + service + " email address"), address, false))
        return;
    if (!IsValidEmailAddress(address)) {
        ShowMessageDlg(TranslateText("No valid email address entered"));
        return;
    }
    std::string password;
    if (!AskName(TranslateText(service + " password"), TranslateText("Enter your password"), password, false, true)) return;
    Owned<TcvSMTPProfile> profile(Create<TcvSMTPProfile>());
    profile->SetHostName(preset.Host);
    profile->SetHostPort(preset.Port);
    profile->SetFullSSL(preset.FullSSL);
    profile->SetAutoTLS(preset.AutoTLS);
    profile->SetSenderName(address);
    profile->SetSenderEMail(address);
    profile->SetAuthenticate(true);
    profile->SetUserName(address);
    profile->SetPassword(password);
    FProfile->Assign(profile.get());
    UpdateControls();
    ShowVisualFeedback(TranslateText("Validating your account details..."), 1500, true);
    bool sent = false;
    try {
        sent = SendTestMessage(profile.get());
    } catch (const std::exception&) {
        sent = false;
    }
    if (sent) {
        FModified = true;
        FProfile->SetFileName(address);
    } else {
        ShowMessageDlg(TranslateText("Connecting to your " + service + " account failed"));
    }
}

void TfraSMTPProfile::pbMAPIClick() {
    std::string address;
    if (!AskName(TranslateText("MAPI Email"), TranslateText("Enter your email address"), address, false)) return;
    if (!IsValidEmailAddress(address)) {
        ShowMessageDlg(TranslateText("No valid email address entered"));
        return;
    }
    Owned<TcvSMTPProfile> profile(Create<TcvSMTPProfile>());
    profile->SetMAPIProfile(true);
    profile->SetSenderName(address);
    profile->SetSenderEMail(address);
    profile->SetHostName(TranslateText("Standard Email Client") + " (MAPI)");
    profile->SetContentType(sctText);
    FProfile->Assign(profile.get());
    UpdateControls();
    FModified = true;
    FProfile->SetFileName(TranslateText("Standard Email Client"));
}

bool TfraSMTPProfile::CanClose(TModalResult AResult) {
    if (AResult != mrOk) return TvxSceneForm::CanClose(AResult);
    if (!Validate()) return false;
    if (!FModified) return true;
    return ConfirmUnsavedChanges([this] {
        SaveAsProfile();
        return !FModified;
    });
}

} // namespace zf
