#include "transfer/ftp/ftp_profile_frame.h"

#include "controls/popup_button.h"
#include "framework/translation.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/lcl/menus.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/ui/frame_parts.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraFTPProfile)

TfraFTPProfile::TfraFTPProfile(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraFTPProfile::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetUpFrameForm(this, "fraFTPProfile", "FTP Profile...", 405, 337);
    TvxBackground* root = Root();

    AddFrameLabel(root, TranslateText("Stored FTP profiles"), 14, 12, 150);
    pmProfiles = Create<TPopupMenu>(this);
    pmProfiles->OnPopup = [this](TObject*) { pmProfilesPopup(); };
    cmbProfiles = Create<TvxPathButton>();
    cmbProfiles->SetStored(false);
    cmbProfiles->SetBounds(170, 10, 220, 24);
    cmbProfiles->SetOnClick([this](TObject*) { cmbProfilesClick(); });
    root->AddObject(cmbProfiles);

    const float x = 130, w = 260;
    AddFrameLabel(root, TranslateText("FTP Server"), 14, 52, 110);
    dfFTPHost = AddFrameTextBox(root, x, 50, w, [this] { Edited([this] { FProfile->SetFTPHost(dfFTPHost->Text()); }); });
    AddFrameLabel(root, TranslateText("Port"), 14, 82, 110);
    seFTPPort = AddFramePortBox(root, x, 80, 21, [this](int port) { Edited([this, port] { FProfile->SetFTPPort(port); }); });
    AddFrameLabel(root, TranslateText("Login Name"), 14, 112, 110);
    dfFTPUser = AddFrameTextBox(root, x, 110, w, [this] { Edited([this] { FProfile->SetFTPUser(dfFTPUser->Text()); }); });
    AddFrameLabel(root, TranslateText("Login Password"), 14, 142, 110);
    dfFTPPassword = AddFrameTextBox(root, x, 140, w, [this] {
        Edited([this] { FProfile->SetFTPPassword(dfFTPPassword->Text()); });
    });
    dfFTPPassword->SetPassword(true);
    cbFTPPassive = AddFrameCheckBox(root, TranslateText("Passive FTP"), x, 172, 110, [this] {
        Edited([this] { FProfile->SetFTPPassive(cbFTPPassive->IsChecked()); });
    });
    // For servers without TLS: otherwise the login stops before the password is sent.
    cbFTPPlainPassword = AddFrameCheckBox(root, TranslateText("Plain password"), x + 115, 172, w - 115, [this] {
        Edited([this] { FProfile->SetFTPPlainPassword(cbFTPPlainPassword->IsChecked()); });
    });

    AddFrameLabel(root, TranslateText("Overwrite files"), 14, 204, 110);
    pmOverwriteType = Create<TPopupMenu>(this);
    auto menuItem = [this](const std::string& caption, std::function<void()> click) {
        auto* item = Create<TMenuItem>(this);
        item->SetCaption(caption);
        if (click) item->OnClick = [click = std::move(click)](TObject*) { click(); };
        pmOverwriteType->Items()->Add(item);
        return item;
    };
    miAlways = menuItem("always", [this] { ChooseRule(fioAlways); });
    miChecksum = menuItem("checksum changed", [this] { ChooseRule(fioChecksum); });
    menuItem("-", nullptr);
    miNever = menuItem("never", [this] { ChooseRule(fioNever); });
    cmbFTPOverwriteType = Create<TvxMacPopupButton>();
    cmbFTPOverwriteType->SetStored(false);
    cmbFTPOverwriteType->SetBounds(x, 202, 160, 24);
    cmbFTPOverwriteType->SetPopupMenu(pmOverwriteType);
    root->AddObject(cmbFTPOverwriteType);

    lblFolder = AddFrameLabel(root, TranslateText("Upload folder"), 14, 244, 110);
    lblFolder->SetHitTest(false);
    dfFTPTarget = AddFrameTextBox(root, x, 242, w - 34, [this] {
        Edited([this] { FProfile->SetFTPTarget(dfFTPTarget->Text()); });
    });
    pbSelectFTPTarget = Create<TvxPathButton>();
    pbSelectFTPTarget->SetStored(false);
    pbSelectFTPTarget->SetBounds(x + w - 28, 241, 28, 24);
    pbSelectFTPTarget->SetText("...");
    pbSelectFTPTarget->SetOnClick([this](TObject*) { pbSelectFTPTargetClick(); });
    root->AddObject(pbSelectFTPTarget);
    FormCreate();
}

void TfraFTPProfile::BeforeDestruction() {
    FormDestroy();
    TvxSceneForm::BeforeDestruction();
}

void TfraFTPProfile::FormCreate() {
    FProfile = Create<TFTPProfile>();
    FUpdating = false;
    FModified = false;
}

void TfraFTPProfile::FormDestroy() {
    if (FProfile) FProfile->Free();
    FProfile = nullptr;
}

void TfraFTPProfile::FormShow() { UpdateControls(); }

TModalResult TfraFTPProfile::ShowModal() {
    FormShow();
    return TvxSceneForm::ShowModal();
}

void TfraFTPProfile::SetShowFolder(bool Value) {
    lblFolder->SetVisible(Value);
    dfFTPTarget->SetVisible(Value);
    pbSelectFTPTarget->SetVisible(Value);
}

void TfraFTPProfile::Edited(const std::function<void()>& change) {
    if (FUpdating) return;
    change();
    FModified = true;
}

void TfraFTPProfile::ChooseRule(int rule) {
    FProfile->SetFTPOverwriteType(static_cast<TcvFTPFileItemOverwrite>(rule));
    cmbFTPOverwriteType->SetText(FTPOverwriteCaption(FProfile->FTPOverwriteType()));
}

void TfraFTPProfile::UpdateControls() {
    FUpdating = true;
    try {
        std::string caption = TranslateText("FTP Profile");
        if (!FProfile->FileName().empty()) caption += " - " + ProfileDisplayName(FProfile->FileName());
        SetCaption(caption);
        miAlways->SetCaption(FTPOverwriteCaption(fioAlways));
        miChecksum->SetCaption(FTPOverwriteCaption(fioChecksum));
        miNever->SetCaption(FTPOverwriteCaption(fioNever));
        dfFTPHost->SetText(FProfile->FTPHost());
        seFTPPort->SetValue(static_cast<float>(FProfile->FTPPort()));
        dfFTPUser->SetText(FProfile->FTPUser());
        dfFTPPassword->SetText(FProfile->FTPPassword());
        cbFTPPassive->SetIsChecked(FProfile->FTPPassive());
        cbFTPPlainPassword->SetIsChecked(FProfile->FTPPlainPassword());
        cmbFTPOverwriteType->SetText(FTPOverwriteCaption(FProfile->FTPOverwriteType()));
        dfFTPTarget->SetText(FProfile->FTPTarget());
        cmbProfiles->SetText(ProfileDisplayName(FProfile->FileName()));
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TfraFTPProfile::pbSelectFTPTargetClick() {
    if (!FProfile->SelectFolder()) return;
    dfFTPTarget->SetText(FProfile->FTPTarget()); // its change handler marks the profile modified
}

void TfraFTPProfile::cmbProfilesClick() { PopupBelow(pmProfiles, cmbProfiles); }

void TfraFTPProfile::pmProfilesPopup() {
    FillStoredProfilesMenu(
        pmProfiles, FTPProfilesFolder(), ".ftp", FProfile->FileName(), TranslateText("Save as a Profile..."),
        [this](const std::string& file) {
            FProfile->LoadFromFile(file);
            UpdateControls();
        },
        [this] { SaveAsProfile(); });
}

void TfraFTPProfile::SaveAsProfile() {
    std::string file = AskProfileFile(FTPProfilesFolder(), ".ftp", FProfile->FileName());
    if (file.empty()) return;
    FProfile->SaveToFile(file);
    UpdateControls();
    FModified = false;
}

bool TfraFTPProfile::CanClose(TModalResult AResult) {
    if (AResult != mrOk) return TvxSceneForm::CanClose(AResult);
    if (!FModified) return true;
    return ConfirmUnsavedChanges([this] {
        SaveAsProfile();
        return !FModified;
    });
}

} // namespace zf
