#pragma once
// The SmugMug album dialog: the account's categories with their subcategories and albums in a tree (the
// albums of the category "Homepage" also at the root), a check box that uploads hidden, a field with a
// button to create a new gallery under the selected category or subcategory, and OK and Cancel.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TSmugMugService;
class TSMAlbum;
class TSMCategory;
class TSMSubCategory;
class TvxButton;
class TvxCheckBox;
class TvxTextBox;
class TvxTreeView;
class TvxTreeViewItem;
class TvxVisualObject;

class TdlgSelectSmugMugAlbum : public TvxSceneForm {
    ZF_CLASS(TdlgSelectSmugMugAlbum, TvxSceneForm)
public:
    explicit TdlgSelectSmugMugAlbum(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TModalResult ShowModal() override;
    bool CanClose(TModalResult AResult) override;
    bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift) override;

    void FillTree();
    TSMAlbum* SelectedAlbum();
    // Found on the selected node or its ancestors.
    TSMCategory* SelectedCategory();
    TSMSubCategory* SelectedSubCategory();
    // Creates the gallery named in the field under the selection; raises the service's errors.
    void StoreGalleryClick();
    TvxVisualObject* OKButton() const;

    TvxTreeView* TreeView1 = nullptr;
    TvxCheckBox* cbHidden = nullptr;
    TvxTextBox* dfGallery = nullptr;
    TvxButton* pbStoreGallery = nullptr;
    TSmugMugService* Service = nullptr; // not owned

private:
    TvxTreeViewItem* AddNode(TvxTreeViewItem* Parent, const std::string& Text, TObject* Data, int Image);
    void AddAlbumNode(TvxTreeViewItem* Parent, TSMAlbum* Album);
    void UpdateOK();
    bool StoreReportingErrors();

    bool FCreateIsDefault = false;
    bool FReturnTaken = false;
};

// Installs the dialog as the SmugMug client's album choice.
void InstallSmugMugDialog();
void UninstallSmugMugDialog();

} // namespace zf
