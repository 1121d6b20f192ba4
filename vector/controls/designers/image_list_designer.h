#pragma once
// TfrmDsgnImageList: the modal editor of an image list's pictures, shown as thumbnails: add picture files,
// delete the selected picture or clear them all, and confirm. ShowDsgnImageList runs it on a list.

#include "platform/lcl/forms.h"

namespace zf {

class TOpenDialog;
class TvxBackground;
class TvxHudButton;
class TvxHudWindow;
class TvxImageList;
class TvxImageListBox;
class TvxScene;

class TfrmDsgnImageList : public TForm {
    ZF_CLASS(TfrmDsgnImageList, TForm)
public:
    explicit TfrmDsgnImageList(TComponent* AOwner = nullptr);
    ~TfrmDsgnImageList() override;
    void AfterConstruction() override;

    // Handlers.
    void btnAddFilesClick(TObject* Sender);
    void btnDeleteClick(TObject* Sender);
    void btnClearClick(TObject* Sender);

    // Clears List and adds the list box's pictures in order; a file whose loading has not finished is read
    // now. A file that cannot be read is left out and reported.
    void StoreInto(TvxImageList* List);

    TvxImageListBox* ImageList() const { return FImageList; }
    TvxHudButton* OkButton() const { return FOk; }
    TvxHudButton* CancelButton() const { return FCancel; }
    TOpenDialog* OpenDialog1() const { return FOpenDialog; }

private:
    TvxScene* FScene = nullptr;
    TvxBackground* FRoot = nullptr;
    TvxHudWindow* FHud = nullptr;
    TvxImageListBox* FImageList = nullptr;
    TvxHudButton* FOk = nullptr;
    TvxHudButton* FCancel = nullptr;
    TOpenDialog* FOpenDialog = nullptr;
};

// The open designer; nullptr while none is open.
extern TfrmDsgnImageList* frmDsgnImageList;

// Runs the designer on the list; OK replaces the list's pictures with the designer's.
void ShowDsgnImageList(TvxImageList* ImageList);

} // namespace zf
