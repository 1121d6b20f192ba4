#pragma once
// The Zenfolio photo-set dialog: the account's groups and galleries in a tree loaded as groups are opened
// (collections never show: nothing can be uploaded into them), a field with a choice of gallery or sub
// group to create under the selected group, and OK and Cancel.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TcvElement;
class TZenfolio;
class TvxButton;
class TvxComboBox;
class TvxTextBox;
class TvxTreeView;
class TvxTreeViewItem;
class TvxVisualObject;

class TdlgSelectZenfolioPhotoset : public TvxSceneForm {
    ZF_CLASS(TdlgSelectZenfolioPhotoset, TvxSceneForm)
public:
    explicit TdlgSelectZenfolioPhotoset(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    TModalResult ShowModal() override;
    bool CanClose(TModalResult AResult) override;
    bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift) override;

    void FillTree();
    void AddChildren(TvxTreeViewItem* Node, TcvElement* Group);
    TcvElement* SelectedPhotoSet();
    TcvElement* SelectedGroup();
    void UpdateControls();
    // Creates the gallery or sub group named in the field under the selected group.
    void CreateClick();
    TvxVisualObject* OKButton() const;

    TvxTreeView* tvZenFolio = nullptr;
    TvxComboBox* cmbNew = nullptr;
    TvxTextBox* dfNewGallery = nullptr;
    TvxButton* pbCreateGallery = nullptr;
    TZenfolio* Zenfolio = nullptr; // not owned

private:
    TvxTreeViewItem* AddNode(TvxTreeViewItem* Parent, TcvElement* Element, int Image, bool HasChildren);
    TcvElement* SelectedNamed(const char* Name);

    bool FCreateIsDefault = false;
    bool FReturnTaken = false;
};

// Installs the dialog as the Zenfolio service's photo-set choice, with its question whether to try again.
void InstallZenfolioDialog();
void UninstallZenfolioDialog();

} // namespace zf
