#include "vector/controls/designers/image_list_designer.h"

#include "platform/lcl/application.h"
#include "platform/lcl/dialogs.h"
#include "rtl/exceptions.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/designers/picture_file.h"
#include "vector/controls/image_list_box.h"
#include "vector/controls/windows.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/picture_filter.h"
#include "vector/scene/background.h"
#include "vector/scene/image_list.h"
#include "vector/scene/image_object.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfrmDsgnImageList)

TfrmDsgnImageList* frmDsgnImageList = nullptr;

TfrmDsgnImageList::TfrmDsgnImageList(TComponent* AOwner) : TForm(AOwner) {}

TfrmDsgnImageList::~TfrmDsgnImageList() {
    if (frmDsgnImageList == this) frmDsgnImageList = nullptr;
}

void TfrmDsgnImageList::AfterConstruction() {
    TForm::AfterConstruction();
    SetCaption("ImageList Designer");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 501, 361);
    SetPosition(poScreenCenter);
    FRoot = MakeDesignScene(this, FScene, true);
    FHud = Create<TvxHudWindow>(this);
    FRoot->AddObject(FHud);
    FHud->SetAlign(vaClient);
    FHud->SetText("ImageList Designer");

    auto button = [this](const std::string& text, float x, float y, TNotifyEvent click) {
        auto* b = Create<TvxHudButton>(this);
        FHud->AddObject(b);
        b->SetBounds(x, y, 80, 22);
        b->SetText(text);
        if (click) b->SetOnClick(std::move(click));
        return b;
    };
    button("Add...", 25, 40, [this](TObject* s) { btnAddFilesClick(s); });
    button("Delete", 110, 40, [this](TObject* s) { btnDeleteClick(s); });
    button("Clear", 195, 40, [this](TObject* s) { btnClearClick(s); });

    FImageList = Create<TvxImageListBox>(this);
    FHud->AddObject(FImageList);
    FImageList->SetBounds(25, 68, 451, 225);
    FImageList->SetResource("listboxstyle");
    FImageList->SetColumns(4);
    FImageList->SetItemWidth(100);
    FImageList->SetItemHeight(100);
    FImageList->SetShowFileName(false);
    FImageList->SetUseThumbnails(false);
    FImageList->SetDisableFocusEffect(true);

    FOk = button("OK", 311, 305, nullptr);
    FOk->SetModalResult(mrOk);
    FOk->SetDefault(true);
    FCancel = button("Cancel", 396, 305, nullptr);
    FCancel->SetModalResult(mrCancel);
    FCancel->SetCancel(true);

    FOpenDialog = Create<TOpenDialog>(this);
    FOpenDialog->SetOptions({ofAllowMultiSelect, ofFileMustExist});
}

void TfrmDsgnImageList::btnAddFilesClick(TObject*) {
    FOpenDialog->SetFilter(PictureFileTypes());
    if (!FOpenDialog->Execute()) return;
    for (const std::string& file : FOpenDialog->Files()) FImageList->AddFile(file);
}

void TfrmDsgnImageList::btnDeleteClick(TObject*) {
    if (TvxListBoxItem* item = FImageList->Selected()) item->Free();
}

void TfrmDsgnImageList::btnClearClick(TObject*) {
    FImageList->Clear();
}

void TfrmDsgnImageList::StoreInto(TvxImageList* List) {
    if (!List) return;
    List->Clear();
    std::string failed;
    for (int i = 0; i < FImageList->Count(); ++i) {
        TvxImage* image = FImageList->Images(i);
        if (!image) continue;
        TvxBitmap* bitmap = image->Bitmap();
        TvxBitmap read;
        const std::string file = FImageList->ItemByIndex(i)->TagString();
        // An item not painted yet has not loaded its file: read it here rather than store an empty picture.
        if (bitmap->IsEmpty() && !file.empty()) {
            try {
                ReadDesignerPicture(file, read);
                bitmap = &read;
            } catch (const Exception& e) {
                failed += (failed.empty() ? "" : "\n") + std::string(e.what());
                continue;
            }
        }
        List->Add(bitmap);
    }
    if (!failed.empty()) {
        try {
            throw Exception(failed);
        } catch (const Exception&) {
            if (Application) Application->HandleException(this);
        }
    }
}

void ShowDsgnImageList(TvxImageList* ImageList) {
    if (!ImageList) return;
    Owned<TfrmDsgnImageList> form(Create<TfrmDsgnImageList>(Application));
    frmDsgnImageList = form.get();
    for (int i = 0; i < ImageList->Count(); ++i) form->ImageList()->AddBitmap("", ImageList->Images(i));
    form->ImageList()->SetItemWidth(float(ImageList->Width()));
    form->ImageList()->SetItemHeight(float(ImageList->Height()));
    if (form->ShowModal() == mrOk) form->StoreInto(ImageList);
}

} // namespace zf
