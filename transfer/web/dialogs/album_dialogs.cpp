#include "transfer/web/dialogs/album_dialogs.h"

#include <exception>

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/object.h"
#include "rtl/string_utils.h"
#include "rtl/int_text.h"
#include "rtl/variant.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/google/google_api.h"
#include "transfer/web/google/picasa_service.h"
#include "transfer/web/dialogs/login_dialog.h"
#include "transfer/web/dialogs/smugmug_album_dialog.h"
#include "transfer/web/dialogs/zenfolio_photo_set_dialog.h"
#include "transfer/web/profile_values.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdlgSelectAlbum)
ZF_IMPLEMENT_CLASS(TdlgSelectFacebookAlbum)
ZF_IMPLEMENT_CLASS(TdlgSelectPicasaAlbum)

namespace {

// The nodes' image index: the account, an album (Facebook) or a private album (Picasa), any other album.
constexpr int kAccountImage = 0;
constexpr int kAlbumImage = 1;
constexpr int kOtherAlbumImage = 2;

std::string ChildText(TcvElement* element, const std::string& name) {
    return VarToStr(element->GetProp(name));
}

// Runs Work on the main thread (the dialogs are forms) and answers its result.
template <class Work> auto OnMainThread(Work work) {
    if (IsMainThread()) return work();
    decltype(work()) result{};
    Synchronize([&] { result = work(); });
    return result;
}

} // namespace

// --- the shared dialog ----------------------------------------------------------------------------------

TdlgSelectAlbum::TdlgSelectAlbum(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TdlgSelectAlbum::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
}

void TdlgSelectAlbum::BuildControls(int Width, int Height, int PanelHeight) {
    SetBorderStyle(bsDialog);
    SetClientWidth(Width);
    SetClientHeight(Height);
    TvxBackground* root = Root();

    // The tree first: it takes the focus when the dialog opens.
    FTree = Create<TvxTreeView>();
    FTree->SetAlign(vaClient);
    FTree->SetItemHeight(18);
    FTree->SetHideSelectionUnfocused(false);
    FTree->SetOnChange([this](TObject*) { UpdateControls(); });
    root->AddObject(FTree);

    FPanel = Create<TvxRectangle>();
    FPanel->SetAlign(vaBottom);
    FPanel->SetHeight(static_cast<float>(PanelHeight));
    FPanel->Fill()->SetColor("#FFE8E8E8");
    FPanel->Stroke()->SetStyle(vxBrushNone);
    root->AddObject(FPanel);

    FLabel = Create<TvxLabel>();
    FLabel->SetText("Create new album");
    FLabel->SetBounds(8, 2, 250, 18);
    FPanel->AddObject(FLabel);

    FNewAlbum = Create<TvxTextBox>();
    FNewAlbum->SetBounds(8, 20, 249, 22);
    FNewAlbum->SetOnChangeTracking([this](TObject*) { UpdateControls(); });
    // While the field has the focus, Enter creates the album instead of closing the dialog.
    FNewAlbum->SetOnEnterFocus([this](TObject*) { FCreateIsDefault = true; });
    FNewAlbum->SetOnKillFocus([this](TObject*) { FCreateIsDefault = false; });
    FNewAlbum->SetOnKeyDown([this](TObject*, uint16_t& Key, char32_t&, TShiftState Shift) {
        if (Key != VK_RETURN || !Shift.Empty() || !FCreate->Enabled()) return;
        Key = 0;
        // The release of this Return must not reach the dialog's OK once the tree has the focus again.
        FReturnTaken = true;
        CreateReportingErrors();
    });
    FPanel->AddObject(FNewAlbum);

    FCreate = Create<TvxButton>();
    FCreate->SetText("OK");
    FCreate->SetBounds(263, 19, 60, 24);
    FCreate->SetOnClick([this](TObject*) {
        CreateReportingErrors();
    });
    FPanel->AddObject(FCreate);

    PrepareModal({mbOK, mbCancel});
}

TvxVisualObject* TdlgSelectAlbum::OKButton() const {
    TvxRectangle* bar = ModalPanel();
    for (int i = 0; bar && i < bar->ChildrenCount(); ++i)
        if (bar->Children(i)->Tag() == static_cast<int>(mbOK) && bar->Children(i)->IsVisual())
            return bar->Children(i)->Visual();
    return nullptr;
}

std::string TdlgSelectAlbum::NewAlbumName() const {
    return Trim(FNewAlbum->Text());
}

TvxTreeViewItem* TdlgSelectAlbum::RootNode() const {
    return FTree->Count() > 0 ? FTree->Items(0) : nullptr;
}

TcvElement* TdlgSelectAlbum::SelectedAlbum() {
    TvxTreeViewItem* node = FTree->Selected();
    if (!node || node->TagObject() == Client()) return nullptr;
    return dynamic_cast<TcvElement*>(node->TagObject());
}

TvxTreeViewItem* TdlgSelectAlbum::AddNode(TvxTreeViewItem* Parent) {
    auto* node = Create<TvxTreeViewItem>();
    node->SetHeight(18);
    if (Parent) Parent->AddObject(node);
    else FTree->AddObject(node);
    return node;
}

TvxTreeViewItem* TdlgSelectAlbum::AddRoot(TObject* ClientObject, const std::string& Caption) {
    TvxTreeViewItem* node = AddNode(nullptr);
    node->SetText(Caption);
    node->SetTag(kAccountImage);
    node->SetTagObject(ClientObject);
    // Marked as having children: a stand-in child until the node is first expanded.
    AddNode(node);
    node->SetOnCanExpand([this](TObject* Sender, bool&) {
        auto* item = static_cast<TvxTreeViewItem*>(Sender);
        if (item->TagObject() != Client()) return;
        const TCursor saved = ScreenCursor();
        SetScreenCursor(lcl::crHourGlass);
        try {
            FillAlbums(item, ClientAlbums());
        } catch (...) {
            SetScreenCursor(saved);
            throw;
        }
        SetScreenCursor(saved);
    });
    FTree->SetSelected(node);
    return node;
}

void TdlgSelectAlbum::FillAlbums(TvxTreeViewItem* RootItem, TcvElement* Albums) {
    while (RootItem->Count() > 0)
        RootItem->Items(RootItem->Count() - 1)->Free();
    for (int i = 0; Albums && i < Albums->Count(); ++i)
        SetAlbumNode(AddNode(RootItem), Albums->Elements()->Items(i));
}

void TdlgSelectAlbum::UpdateControls() {
    FCreate->SetEnabled(!NewAlbumName().empty());
    FNewAlbum->SetEnabled(true);
    if (TvxVisualObject* ok = OKButton()) ok->SetEnabled(FCreate->Enabled() || SelectedAlbum() != nullptr);
}

void TdlgSelectAlbum::CreateAlbumClick() {
    const std::string name = NewAlbumName();
    if (name.empty()) return;
    TcvElement* album = CreateNewAlbum(name);
    if (!album) return;
    TvxTreeViewItem* root = RootNode();
    if (!root) return;
    // Expanded first, so that the new node is not swept away by the first fill of the albums.
    root->SetIsExpanded(true);
    TvxTreeViewItem* node = nullptr;
    for (int i = 0; i < root->Count() && !node; ++i)
        if (root->Items(i)->TagObject() == album) node = root->Items(i);
    if (!node) node = AddNode(root);
    SetAlbumNode(node, album);
    FTree->SetSelected(node);
    FNewAlbum->SetText("");
    FTree->SetFocus();
    UpdateControls();
}

bool TdlgSelectAlbum::CreateReportingErrors() {
    try {
        CreateAlbumClick();
        return true;
    } catch (const std::exception&) {
        // The dialog stays open; the application shows what the service answered.
        if (!Application) throw;
        Application->HandleException(this);
        return false;
    }
}

TModalResult TdlgSelectAlbum::ShowModal() {
    LoadTree();
    return TvxSceneForm::ShowModal();
}

bool TdlgSelectAlbum::IsDialogKey(uint16_t Key, lcl::TShiftState Shift) {
    if (Key == VK_RETURN && FReturnTaken) {
        FReturnTaken = false;
        return false;
    }
    if (Key == VK_RETURN && FCreateIsDefault) return false;
    return TvxSceneForm::IsDialogKey(Key, Shift);
}

bool TdlgSelectAlbum::CanClose(TModalResult AResult) {
    if (AResult != mrOk) return TvxSceneForm::CanClose(AResult);
    TvxVisualObject* ok = OKButton();
    if (ok && !ok->Enabled()) return false;
    if (!NewAlbumName().empty() && !CreateReportingErrors()) return false;
    return TvxSceneForm::CanClose(AResult);
}

// --- Facebook -------------------------------------------------------------------------------------------

TdlgSelectFacebookAlbum::TdlgSelectFacebookAlbum(TComponent* AOwner) : TdlgSelectAlbum(AOwner) {}

void TdlgSelectFacebookAlbum::AfterConstruction() {
    TdlgSelectAlbum::AfterConstruction();
    SetCaption("Select Facebook Album");
    BuildControls(339, 391 - 41, 48);
    TranslateTexts();
    ConnectionFailed = false;
    Facebook = nullptr;
}

TObject* TdlgSelectFacebookAlbum::Client() const {
    return Facebook;
}

TcvElement* TdlgSelectFacebookAlbum::ClientAlbums() const {
    return Facebook ? Facebook->Albums() : nullptr;
}

void TdlgSelectFacebookAlbum::LoadTree() {
    if (!Facebook || !Facebook->HasToken()) return;
    FTree->Clear();
    try {
        Facebook->GetAlbums();
    } catch (const std::exception&) {
        // The dialog closes once its loop runs; SelectAlbum then tells the user.
        PostMessage(WM_CONNECTION_FAILED, 0, 0);
        return;
    }
    AddRoot(Facebook, Facebook->UserName);
    UpdateControls();
}

void TdlgSelectFacebookAlbum::Dispatch(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    if (Msg == WM_CONNECTION_FAILED) {
        ConnectionFailed = true;
        Finalize(mrCancel);
        return;
    }
    TdlgSelectAlbum::Dispatch(Msg, WParam, LParam);
}

void TdlgSelectFacebookAlbum::SetAlbumNode(TvxTreeViewItem* Node, TcvElement* Album) {
    while (Node->Count() > 0)
        Node->Items(Node->Count() - 1)->Free();
    Node->SetText(Format(TranslateText("%s (%s photos)"), {ChildText(Album, "name"), ChildText(Album, "size")}));
    Node->SetTag(kAlbumImage);
    Node->SetTagObject(Album);
}

TcvElement* TdlgSelectFacebookAlbum::CreateNewAlbum(const std::string& Name) {
    return Facebook ? Facebook->CreateAlbum(Name) : nullptr;
}

// --- Picasa ---------------------------------------------------------------------------------------------

TdlgSelectPicasaAlbum::TdlgSelectPicasaAlbum(TComponent* AOwner) : TdlgSelectAlbum(AOwner) {}

void TdlgSelectPicasaAlbum::AfterConstruction() {
    TdlgSelectAlbum::AfterConstruction();
    SetCaption("Select Google+ Album...");
    BuildControls(429, 473 - 41, 232);

    auto* descriptionLabel = Create<TvxLabel>();
    descriptionLabel->SetText("Description (optional)");
    descriptionLabel->SetBounds(8, 48, 300, 18);
    FPanel->AddObject(descriptionLabel);

    FSummary = Create<TvxMemo>();
    FSummary->SetBounds(8, 66, 413, 70);
    FPanel->AddObject(FSummary);

    auto* group = Create<TvxLabel>();
    group->SetText("  Visibility  ");
    group->SetBounds(8, 140, 300, 18);
    FPanel->AddObject(group);
    static const char* const kItems[] = {"Public (for publicly available album)",
                                         "Unlisted (to share with selected people)",
                                         "Sign-in required (to share with Picasaweb members)"};
    for (int i = 0; i < 3; ++i) {
        FVisibility[i] = Create<TvxRadioButton>();
        FVisibility[i]->SetGroupName("Visibility");
        FVisibility[i]->SetText(kItems[i]);
        FVisibility[i]->SetBounds(16, 160 + 22.0f * i, 400, 20);
        FPanel->AddObject(FVisibility[i]);
    }
    TranslateTexts();
    Picasa = nullptr;
    SetVisibility(ReadFromRegistry("Picasa", "Visibility", Variant(Visibility())).AsInteger());
}

int TdlgSelectPicasaAlbum::Visibility() const {
    for (int i = 0; i < 3; ++i)
        if (FVisibility[i]->IsChecked()) return i;
    return -1;
}

void TdlgSelectPicasaAlbum::SetVisibility(int Index) {
    if (Index >= 0 && Index < 3) FVisibility[Index]->SetIsChecked(true);
}

TObject* TdlgSelectPicasaAlbum::Client() const {
    return Picasa;
}

TcvElement* TdlgSelectPicasaAlbum::ClientAlbums() const {
    return Picasa ? Picasa->Albums() : nullptr;
}

void TdlgSelectPicasaAlbum::LoadTree() {
    if (!Picasa || !Picasa->HasTokens()) return;
    FTree->Clear();
    AddRoot(Picasa, Picasa->UserID);
    UpdateControls();
}

void TdlgSelectPicasaAlbum::UpdateControls() {
    TdlgSelectAlbum::UpdateControls();
    const bool creating = FCreate->Enabled();
    FSummary->SetEnabled(creating);
    for (TvxRadioButton* button : FVisibility)
        button->SetEnabled(creating);
}

void TdlgSelectPicasaAlbum::SetAlbumNode(TvxTreeViewItem* Node, TcvElement* Album) {
    while (Node->Count() > 0)
        Node->Items(Node->Count() - 1)->Free();
    std::string title = ChildText(Album, "title");
    if (title.empty()) title = TranslateText("no title");
    const int64_t photos = StrToInt64Def(ChildText(Album, "gphoto:numphotos"), 0);
    const int64_t remaining = StrToInt64Def(ChildText(Album, "gphoto:numphotosremaining"), 0);
    Node->SetText(Format(TranslateText("%s (%s/%s photos)"),
                         {title, std::to_string(photos), std::to_string(photos + remaining)}));
    Node->SetTag(SameText(ChildText(Album, "gphoto:access"), "private") ? kAlbumImage : kOtherAlbumImage);
    Node->SetTagObject(Album);
}

TcvElement* TdlgSelectPicasaAlbum::CreateNewAlbum(const std::string& Name) {
    if (!Picasa) return nullptr;
    if (Visibility() < 0) SetVisibility(0);
    return Picasa->CreateAlbum(Name, FSummary->Text(), "", Visibility(), "");
}

bool TdlgSelectPicasaAlbum::CanClose(TModalResult AResult) {
    if (!TdlgSelectAlbum::CanClose(AResult)) return false;
    if (AResult == mrOk) WriteToRegistry("Picasa", "Visibility", Variant(Visibility()));
    return true;
}

// --- the clients' choosers ------------------------------------------------------------------------------

void InstallAlbumDialogs() {
    SetFacebookAlbumChooser([](TFacebook* facebook, bool& connectionFailed) {
        return OnMainThread([&]() -> TcvElement* {
            Owned<TdlgSelectFacebookAlbum> dialog(Create<TdlgSelectFacebookAlbum>());
            dialog->Facebook = facebook;
            const bool ok = dialog->ShowModal() == mrOk;
            connectionFailed = dialog->ConnectionFailed;
            return ok ? dialog->SelectedAlbum() : nullptr;
        });
    });
    SetPicasaAlbumChooser([](TPicasaWebAPI* picasa) {
        return OnMainThread([&]() -> TcvElement* {
            Owned<TdlgSelectPicasaAlbum> dialog(Create<TdlgSelectPicasaAlbum>());
            dialog->Picasa = picasa;
            return dialog->ShowModal() == mrOk ? dialog->SelectedAlbum() : nullptr;
        });
    });
    InstallSmugMugDialog();
    InstallZenfolioDialog();
    SetAccountStep([](TcvElement* settings, const std::string& service, std::string& user, std::string& password) {
        const TLoginAccount& account =
            service == "SmugMug" ? kSmugMugLogin : service == "Skyvessa" ? kSkyvessaLogin : kZenfolioLogin;
        return AccountFromSettings(settings, account, user, password);
    });
    SetPicasaEmailQuestion([](std::string& address) {
        return OnMainThread([&] {
            return InputQueryValue(TranslateText("Login to Google+"),
                                   TranslateText("Google ") + TranslateText("E-Mail address"), "", address, true);
        });
    });
}

void UninstallAlbumDialogs() {
    SetFacebookAlbumChooser(nullptr);
    SetPicasaAlbumChooser(nullptr);
    SetPicasaEmailQuestion(nullptr);
    UninstallSmugMugDialog();
    UninstallZenfolioDialog();
    SetAccountStep(nullptr);
}

} // namespace zf
