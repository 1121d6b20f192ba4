#pragma once
// TdlgSelectFlickrPhotoSet: the dialog in which the user picks the Flickr photo set uploads go into (or
// names a new one, made on Flickr with its first photo) and sets who sees the uploaded photos, their safety
// level, content type and whether they are hidden from public searches. Without the set list it shows the
// settings alone. InstallFlickrDialogs makes the Flickr facade's SelectPhotoSet show it.

#include <string>
#include <vector>

#include "controls/frame_form.h"
#include "transfer/web/flickr/flickr_service.h"

namespace zf {

class TvxButton;
class TvxCheckBox;
class TvxComboBox;
class TvxLabel;
class TvxListBox;
class TvxRadioButton;
class TvxRectangle;
class TvxTextBox;

class TdlgSelectFlickrPhotoSet : public TvxSceneForm {
    ZF_CLASS(TdlgSelectFlickrPhotoSet, TvxSceneForm)
public:
    explicit TdlgSelectFlickrPhotoSet(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    TModalResult ShowModal() override;
    bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift) override;

    // Fills the list and the controls from PhotoSets and Options (FormShow).
    void FormShow();
    // The set of the selected line; nullptr for "<no photoset>" or none.
    TFlickrPhotoset* GetSelectedSet();
    // The set list and the new-set panel hidden, the settings panel alone.
    void HideSets();
    // Adds the set named in dfNew (nothing when it is empty).
    void pbOKClick();
    void dfNewEnter();
    void dfNewExit();
    bool CreateIsDefault() const { return FCreateIsDefault; }

    TFlickrService* Service = nullptr;         // not owned
    TFlickrPhotosetList* PhotoSets = nullptr;  // not owned
    TFlickrUploadOptions Options;
    bool Updating = false;

    TvxListBox* lvPhotoSets = nullptr;
    TvxRectangle* pnlCreate = nullptr;
    TvxTextBox* dfNew = nullptr;
    TvxButton* pbOK = nullptr;
    TvxRectangle* pnlSettings = nullptr;
    TvxRadioButton* rbPublic = nullptr;
    TvxRadioButton* rbPrivate = nullptr;
    TvxRectangle* pnlPrivate = nullptr;
    TvxCheckBox* cbFriends = nullptr;
    TvxCheckBox* cbFamily = nullptr;
    TvxComboBox* cmbSafetyLevel = nullptr;
    TvxComboBox* cmbContentType = nullptr;
    TvxCheckBox* cbHidden = nullptr;

private:
    void AddLine(const std::string& caption, TFlickrPhotoset* set);

    std::vector<TFlickrPhotoset*> FLineSets;  // the set of each list line
    bool FCreateIsDefault = false;
    bool FReturnTaken = false;
};

// Installs the Flickr dialogs (the photo-set choice of the facade, the transfer service's key question and
// geo offer); UninstallFlickrDialogs removes them.
void InstallFlickrDialogs();
void UninstallFlickrDialogs();

} // namespace zf
