/*
 * Shows the account's categories, subcategories and albums as a modal tree and hands the chosen
 * album to the SmugMug client through the function that InstallSmugMugDialog registers. ShowModal
 * fills the tree from Service, so Service has to be set before it. The nodes carry the service's
 * objects as TagObject, and the Selected methods read the choice back by testing the type of that
 * object. A gallery can be created by Enter in the name field, by the button beside it or by the
 * dialog's OK, and all three go through StoreReportingErrors.
 */
#include "transfer/web/dialogs/smugmug_album_dialog.h"

#include <exception>

#include "framework/translation.h"
#include "helpers/settings_access.h"
#include "platform/lcl/application.h"
#include "platform/lcl/keys.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"
#include "transfer/web/smugmug/smugmug_api.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdlgSelectSmugMugAlbum)

namespace {

// The nodes' image index: a category or subcategory, an album.
constexpr int kGroupNodeImage = 0;
constexpr int kGalleryNodeImage = 1;

} // namespace

TdlgSelectSmugMugAlbum::TdlgSelectSmugMugAlbum(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TdlgSelectSmugMugAlbum::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetCaption("Select SmugMug Album...");
    SetBorderStyle(bsDialog);
    SetClientWidth(413);
    SetClientHeight(389 - 41);
    TvxBackground* root = Root();

    TreeView1 = Create<TvxTreeView>();
    TreeView1->SetAlign(vaClient);
    TreeView1->SetItemHeight(16);
    TreeView1->SetOnChange([this](TObject*) { UpdateOK(); });
    root->AddObject(TreeView1);

    auto* pnlCreate = Create<TvxRectangle>();
    pnlCreate->SetAlign(vaBottom);
    pnlCreate->SetHeight(49);
    pnlCreate->Fill()->SetColor("#FFE8E8E8");
    root->AddObject(pnlCreate);
    auto* label = Create<TvxLabel>();
    label->SetText("New Gallery");
    label->SetBounds(6, 1, 250, 14);
    pnlCreate->AddObject(label);
    dfGallery = Create<TvxTextBox>();
    dfGallery->SetBounds(6, 14, 257, 21);
    // While the field has the focus, Enter creates the gallery instead of closing the dialog.
    dfGallery->SetOnEnterFocus([this](TObject*) { FCreateIsDefault = true; });
    dfGallery->SetOnKillFocus([this](TObject*) { FCreateIsDefault = false; });
    dfGallery->SetOnKeyDown([this](TObject*, uint16_t& Key, char32_t&, TShiftState Shift) {
        // Only a plain Enter creates the gallery; with a modifier held the key passes on
        // unchanged.
        if (Key != VK_RETURN || !Shift.Empty()) return;
        Key = 0;
        // Set before the gallery is stored, because StoreGalleryClick moves the focus to the tree
        // and so clears FCreateIsDefault. Without this second flag IsDialogKey could take the same
        // keystroke for the dialog's OK.
        FReturnTaken = true;
        StoreReportingErrors();
    });
    pnlCreate->AddObject(dfGallery);
    pbStoreGallery = Create<TvxButton>();
    pbStoreGallery->SetText("OK");
    pbStoreGallery->SetBounds(272, 14, 60, 23);
    pbStoreGallery->SetOnClick([this](TObject*) { StoreReportingErrors(); });
    pnlCreate->AddObject(pbStoreGallery);

    auto* pnlSettings = Create<TvxRectangle>();
    pnlSettings->SetAlign(vaBottom);
    pnlSettings->SetHeight(42);
    pnlSettings->Fill()->SetColor("#FFE8E8E8");
    pnlSettings->Stroke()->SetStyle(vxBrushNone);
    root->AddObject(pnlSettings);
    cbHidden = Create<TvxCheckBox>();
    cbHidden->SetText("Hidden from the public");
    cbHidden->SetBounds(9, 8, 383, 19);
    pnlSettings->AddObject(cbHidden);

    PrepareModal({mbOK, mbCancel});
    TranslateTexts();
    Service = nullptr;
    cbHidden->SetIsChecked(ReadFromRegistry("SmugMug", "IsHidden", Variant(false)).AsBoolean());
}

void TdlgSelectSmugMugAlbum::BeforeDestruction() {
    // The check box is remembered however the dialog ends, Cancel included. The test covers a form
    // destroyed before its controls were made.
    if (cbHidden) WriteToRegistry("SmugMug", "IsHidden", Variant(cbHidden->IsChecked()));
    TvxSceneForm::BeforeDestruction();
}

// Finds the button by the mbOK value in its Tag. The result is nullptr while there is no modal
// panel or no such button, which UpdateOK accepts.
TvxVisualObject* TdlgSelectSmugMugAlbum::OKButton() const {
    TvxRectangle* bar = ModalPanel();
    for (int i = 0; bar && i < bar->ChildrenCount(); ++i)
        if (bar->Children(i)->Tag() == static_cast<int>(mbOK) && bar->Children(i)->IsVisual())
            return bar->Children(i)->Visual();
    return nullptr;
}

// Adds at the root when Parent is nullptr. The image index goes into Tag and the service object
// into TagObject, where the Selected methods look for it.
TvxTreeViewItem* TdlgSelectSmugMugAlbum::AddNode(TvxTreeViewItem* Parent, const std::string& Text, TObject* Data,
                                                 int Image) {
    auto* node = Create<TvxTreeViewItem>();
    node->SetHeight(16);
    node->SetText(Text);
    node->SetTag(Image);
    node->SetTagObject(Data);
    if (Parent) Parent->AddObject(node);
    else TreeView1->AddObject(node);
    return node;
}

void TdlgSelectSmugMugAlbum::AddAlbumNode(TvxTreeViewItem* Parent, TSMAlbum* Album) {
    AddNode(Parent, Album->Title, Album, kGalleryNodeImage);
}

void TdlgSelectSmugMugAlbum::FillTree() {
    // The albums are fetched before the categories, and a failure of either returns before Clear,
    // so the tree keeps what it had.
    if (!Service || !Service->GetAlbums() || !Service->GetCategories()) return;
    TSMCategories* categories = Service->Categories->List;
    TSMAlbums* albums = Service->Albums->List;
    categories->Sort({"CategoryName"});
    TreeView1->Clear();
    for (int c = 0; c < categories->Count(); ++c) {
        TSMCategory* category = categories->Items(c);
        TvxTreeViewItem* categoryNode =
            AddNode(nullptr, Format("%s (%s)", {category->CategoryName, category->CategoryType}), category,
                    kGroupNodeImage);
        // Service holds one subcategory list, which is used again for the next category. Its items
        // are therefore moved into the category's own list, so that the nodes made below can go on
        // pointing at them. Clearing that list first avoids doubles when the tree is filled again.
        Service->GetSubCategories(category->CategoryID);
        category->SubCategories->Clear();
        Service->SubCategories->List->MoveTo(category->SubCategories);
        category->SubCategories->Sort({"SubCategoryName"});
        for (int s = 0; s < category->SubCategories->Count(); ++s) {
            TSMSubCategory* sub = category->SubCategories->Items(s);
            TvxTreeViewItem* subNode = AddNode(categoryNode, sub->SubCategoryName, sub, kGroupNodeImage);
            for (int a = 0; a < albums->Count(); ++a)
                if (albums->Items(a)->SubCategoryID == sub->SubCategoryID) AddAlbumNode(subNode, albums->Items(a));
        }
        // Albums with a subcategory were placed in the loop above. An album with CategoryID 3 and
        // SubCategoryID 0 goes directly under category 3; with SubCategoryID 7 it appears under
        // subcategory 7 instead.
        for (int a = 0; a < albums->Count(); ++a)
            if (albums->Items(a)->CategoryID == category->CategoryID && albums->Items(a)->SubCategoryID == 0)
                AddAlbumNode(categoryNode, albums->Items(a));
    }
    // An album listed here may also have a node in its category. Both nodes carry the same
    // TSMAlbum, so selecting either gives the same result.
    for (int a = 0; a < albums->Count(); ++a)
        if (albums->Items(a)->Category == "Homepage") AddAlbumNode(nullptr, albums->Items(a));
    if (TreeView1->Count() > 0) {
        TreeView1->SetSelected(TreeView1->Items(0));
        TreeView1->SetFocus();
    }
    // If there are categories, the first one is now selected, and as that is no album, OK starts
    // disabled.
    UpdateOK();
}

// The cast gives nullptr on a category or subcategory node, so a selected group never counts as an
// album.
TSMAlbum* TdlgSelectSmugMugAlbum::SelectedAlbum() {
    TvxTreeViewItem* node = TreeView1->Selected();
    return node ? dynamic_cast<TSMAlbum*>(node->TagObject()) : nullptr;
}

// Climbs from the selection to the root. From an album inside a subcategory it passes the album
// and the subcategory before it meets the category.
TSMCategory* TdlgSelectSmugMugAlbum::SelectedCategory() {
    for (TvxTreeViewItem* node = TreeView1->Selected(); node; node = node->ParentItem())
        if (auto* category = dynamic_cast<TSMCategory*>(node->TagObject())) return category;
    return nullptr;
}

// Gives nullptr when the selection lies directly under a category or nothing is selected.
TSMSubCategory* TdlgSelectSmugMugAlbum::SelectedSubCategory() {
    for (TvxTreeViewItem* node = TreeView1->Selected(); node; node = node->ParentItem())
        if (auto* sub = dynamic_cast<TSMSubCategory*>(node->TagObject())) return sub;
    return nullptr;
}

void TdlgSelectSmugMugAlbum::UpdateOK() {
    if (TvxVisualObject* ok = OKButton()) ok->SetEnabled(SelectedAlbum() != nullptr);
}

void TdlgSelectSmugMugAlbum::StoreGalleryClick() {
    if (!Service) return;
    TSMCategory* category = SelectedCategory();
    TSMSubCategory* sub = SelectedSubCategory();
    // An ID of 0 stands for no subcategory or no category. If the call throws, nothing below runs:
    // the typed name stays in the field and the tree is unchanged.
    TSMAlbum* album = Service->CreateAlbum(dfGallery->Text(), "", sub ? sub->SubCategoryID : 0,
                                           category ? category->CategoryID : 0);
    TvxTreeViewItem* node = AddNode(TreeView1->Selected(), album->Title, album, kGalleryNodeImage);
    if (TvxTreeViewItem* parent = node->ParentItem()) parent->SetIsExpanded(true);
    TreeView1->SetSelected(node);
    // The emptied field keeps CanClose from creating the gallery a second time when OK follows.
    dfGallery->SetText("");
    // Leaving the field clears FCreateIsDefault, so the next Enter means OK again.
    TreeView1->SetFocus();
    UpdateOK();
}

// Gives true when the gallery was made and false when an error was shown. CanClose relies on the
// false to keep the dialog open. Without an Application to show the error, it goes on to the
// caller.
bool TdlgSelectSmugMugAlbum::StoreReportingErrors() {
    try {
        StoreGalleryClick();
        return true;
    } catch (const std::exception&) {
        // The dialog stays open; the application shows what the service answered.
        if (!Application) throw;
        Application->HandleException(this);
        return false;
    }
}

TModalResult TdlgSelectSmugMugAlbum::ShowModal() {
    FillTree();
    return TvxSceneForm::ShowModal();
}

bool TdlgSelectSmugMugAlbum::IsDialogKey(uint16_t Key, lcl::TShiftState Shift) {
    // This Enter has already created a gallery. The flag is used up here, so the next Enter is
    // judged afresh.
    if (Key == VK_RETURN && FReturnTaken) {
        FReturnTaken = false;
        return false;
    }
    if (Key == VK_RETURN && FCreateIsDefault) return false;
    return TvxSceneForm::IsDialogKey(Key, Shift);
}

// With OK, a name in the field is turned into a gallery first; the new node becomes the selection
// and so passes the album test below. A failed creation, or a selection that is no album, refuses
// the close. Other results skip all this and create nothing.
bool TdlgSelectSmugMugAlbum::CanClose(TModalResult AResult) {
    if (AResult != mrOk) return TvxSceneForm::CanClose(AResult);
    if (!Trim(dfGallery->Text()).empty() && !StoreReportingErrors()) return false;
    if (!SelectedAlbum()) return false;
    return TvxSceneForm::CanClose(AResult);
}

void InstallSmugMugDialog() {
    SetSmugMugAlbumChooser([](TSmugMugService* service, bool& hidden) {
        TSMAlbum* album = nullptr;
        auto ask = [&] {
            // The dialog is destroyed when ask returns, while the album pointer goes on to the
            // client, so the album must not belong to the dialog.
            Owned<TdlgSelectSmugMugAlbum> dialog(Create<TdlgSelectSmugMugAlbum>());
            dialog->Service = service;
            if (dialog->ShowModal() != mrOk) return;
            album = dialog->SelectedAlbum();
            // The caller's hidden flag changes only together with a chosen album; after Cancel it
            // keeps its value.
            if (album) hidden = dialog->cbHidden->IsChecked();
        };
        // On the main thread the dialog runs directly; from another thread Synchronize takes it
        // there, and album is read after that call.
        if (IsMainThread()) ask();
        else Synchronize(ask);
        return album;
    });
}

void UninstallSmugMugDialog() {
    SetSmugMugAlbumChooser(nullptr);
}

} // namespace zf
