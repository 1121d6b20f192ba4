#pragma once
// TfraFTPProfile: the dialog frame that edits one FTP profile: the account fields, the overwrite rule, the
// upload folder (with a button that browses the server's folders) and a menu of stored profiles. It works on
// its own copy (Profile); TFTPProfile::Edit takes the copy over when the user confirms with OK.

#include "controls/frame_form.h"

namespace zf {

class TFTPProfile;
class TMenuItem;
class TPopupMenu;
class TvxCheckBox;
class TvxLabel;
class TvxMacPopupButton;
class TvxNumberBox;
class TvxPathButton;
class TvxTextBox;

class TfraFTPProfile : public TvxSceneForm {
    ZF_CLASS(TfraFTPProfile, TvxSceneForm)
public:
    explicit TfraFTPProfile(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TModalResult ShowModal() override;
    bool CanClose(TModalResult AResult) override;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void UpdateControls();
    void pbSelectFTPTargetClick();
    void cmbProfilesClick();
    void pmProfilesPopup();
    // Asks a name and saves the profile under it; Modified is cleared only when it was saved.
    void SaveAsProfile();

    TFTPProfile* Profile() const { return FProfile; }
    bool Modified() const { return FModified; }
    bool Updating() const { return FUpdating; }
    // Whether the upload-folder row shows.
    void SetShowFolder(bool Value);

    TvxTextBox* dfFTPHost = nullptr;
    TvxNumberBox* seFTPPort = nullptr;
    TvxTextBox* dfFTPUser = nullptr;
    TvxTextBox* dfFTPPassword = nullptr;
    TvxCheckBox* cbFTPPassive = nullptr;
    TvxCheckBox* cbFTPPlainPassword = nullptr;
    TvxMacPopupButton* cmbFTPOverwriteType = nullptr;
    TPopupMenu* pmOverwriteType = nullptr;
    TMenuItem* miAlways = nullptr;
    TMenuItem* miChecksum = nullptr;
    TMenuItem* miNever = nullptr;
    TvxLabel* lblFolder = nullptr;
    TvxTextBox* dfFTPTarget = nullptr;
    TvxPathButton* pbSelectFTPTarget = nullptr;
    TvxPathButton* cmbProfiles = nullptr;
    TPopupMenu* pmProfiles = nullptr;

private:
    // Runs the change when the controls are not being filled, and marks the profile modified.
    void Edited(const std::function<void()>& change);
    void ChooseRule(int rule);

    TFTPProfile* FProfile = nullptr; // owned
    bool FUpdating = false;
    bool FModified = false;
};

} // namespace zf
