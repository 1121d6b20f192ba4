#include "transfer/web/dialogs/zenfolio_photo_set_dialog.h"

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"
#include "transfer/web/zenfolio/zenfolio_api.h"
#include "transfer/web/zenfolio/zenfolio_service.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdlgSelectZenfolioPhotoset)

namespace {

// The nodes' image index: the account's root, a group, a photo set.
constexpr int kZenfolioRootImage = 0;
constexpr int kZenfolioGroupImage = 1;
constexpr int kZenfolioSetImage = 2;

std::string TitleOf(TcvElement* element) {
    return VarToStr(element->GetProp("Title"));
}

} // namespace

TdlgSelectZenfolioPhotoset::TdlgSelectZenfolioPhotoset(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TdlgSelectZenfolioPhotoset::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetCaption("Select Zenfolio Gallery...");
    SetBorderStyle(bsDialog);
    SetClientWidth(406);
    SetClientHeight(422 - 41);
    TvxBackground* root = Root();

    tvZenFolio = Create<TvxTreeView>();
    tvZenFolio->SetAlign(vaClient);
    tvZenFolio->SetItemHeight(18);
    tvZenFolio->SetHideSelectionUnfocused(false);
    tvZenFolio->SetOnChange([this](TObject*) { UpdateControls(); });
    root->AddObject(tvZenFolio);

    auto* pnlCreate = Create<TvxRectangle>();
    pnlCreate->SetAlign(vaBottom);
    pnlCreate->SetHeight(69);
    pnlCreate->Fill()->SetColor("#FFE8E8E8");
    pnlCreate->Stroke()->SetStyle(vxBrushNone);
    root->AddObject(pnlCreate);
    auto* label = Create<TvxLabel>();
    label->SetText("Create new");
    label->SetBounds(8, 12, 100, 18);
    pnlCreate->AddObject(label);
    cmbNew = Create<TvxComboBox>();
    cmbNew->SetBounds(112, 8, 166, 21);
    for (const char* item : {"Gallery", "Sub Group"})
        cmbNew->AddItem(TranslateText(item));
    cmbNew->SetItemIndex(0);
    pnlCreate->AddObject(cmbNew);
    dfNewGallery = Create<TvxTextBox>();
    dfNewGallery->SetBounds(7, 40, 249, 23);
    dfNewGallery->SetOnChangeTracking([this](TObject*) { UpdateControls(); });
    // While the field has the focus, Enter creates instead of closing the dialog.
    dfNewGallery->SetOnEnterFocus([this](TObject*) { FCreateIsDefault = true; });
    dfNewGallery->SetOnKillFocus([this](TObject*) { FCreateIsDefault = false; });
    dfNewGallery->SetOnKeyDown([this](TObject*, uint16_t& Key, char32_t&, TShiftState Shift) {
        if (Key != VK_RETURN || !Shift.Empty() || !pbCreateGallery->Enabled()) return;
        Key = 0;
        FReturnTaken = true;
        CreateClick();
    });
    pnlCreate->AddObject(dfNewGallery);
    pbCreateGallery = Create<TvxButton>();
    pbCreateGallery->SetText("OK");
    pbCreateGallery->SetBounds(259, 40, 60, 24);
    pbCreateGallery->SetOnClick([this](TObject*) { CreateClick(); });
    pnlCreate->AddObject(pbCreateGallery);

    PrepareModal({mbOK, mbCancel});
    TranslateTexts();
    Zenfolio = nullptr;
}

TvxVisualObject* TdlgSelectZenfolioPhotoset::OKButton() const {
    TvxRectangle* bar = ModalPanel();
    for (int i = 0; bar && i < bar->ChildrenCount(); ++i)
        if (bar->Children(i)->Tag() == static_cast<int>(mbOK) && bar->Children(i)->IsVisual())
            return bar->Children(i)->Visual();
    return nullptr;
}

TvxTreeViewItem* TdlgSelectZenfolioPhotoset::AddNode(TvxTreeViewItem* Parent, TcvElement* Element, int Image,
                                                     bool HasChildren) {
    auto* node = Create<TvxTreeViewItem>();
    node->SetHeight(18);
    node->SetText(TitleOf(Element));
    node->SetTag(Image);
    node->SetTagObject(Element);
    if (Parent) Parent->AddObject(node);
    else tvZenFolio->AddObject(node);
    if (HasChildren) {
        // A stand-in child until the node is first expanded.
        auto* standIn = Create<TvxTreeViewItem>();
        node->AddObject(standIn);
        node->SetOnCanExpand([this](TObject* Sender, bool&) {
            auto* item = static_cast<TvxTreeViewItem*>(Sender);
            auto* group = dynamic_cast<TcvElement*>(item->TagObject());
            if (!group) return;
            const TCursor saved = ScreenCursor();
            SetScreenCursor(lcl::crHourGlass);
            try {
                TcvElement* elements = group->FindProp("Elements");
                if (elements && elements->Count() == 0) Zenfolio->LoadGroup(group);
                AddChildren(item, group);
            } catch (...) {
                SetScreenCursor(saved);
                throw;
            }
            SetScreenCursor(saved);
        });
    }
    return node;
}

void TdlgSelectZenfolioPhotoset::AddChildren(TvxTreeViewItem* Node, TcvElement* Group) {
    while (Node->Count() > 0)
        Node->Items(Node->Count() - 1)->Free();
    Node->SetText(TitleOf(Group));
    TcvElement* elements = Group->FindProp("Elements");
    for (int i = 0; elements && i < elements->Count(); ++i) {
        TcvElement* child = elements->Elements()->Items(i);
        if (child->Name() == "Group")
            AddNode(Node, child, kZenfolioGroupImage, Zenfolio->HasChildren(child));
        else if (child->Name() == "PhotoSet" && VarToStr(child->GetProp("Type")) != "Collection")
            AddNode(Node, child, kZenfolioSetImage, false);
    }
}

void TdlgSelectZenfolioPhotoset::FillTree() {
    if (!Zenfolio || !Zenfolio->LoggedIn) return;
    tvZenFolio->Clear();
    TcvElement* rootGroup = Zenfolio->RootGroup();
    TcvElement* elements = rootGroup->FindProp("Elements");
    if (!elements || elements->Count() == 0) Zenfolio->LoadGroup(rootGroup);
    TvxTreeViewItem* rootNode = AddNode(nullptr, rootGroup, kZenfolioRootImage, true);
    rootNode->SetIsExpanded(true);
    tvZenFolio->SetSelected(rootNode);
    UpdateControls();
}

TcvElement* TdlgSelectZenfolioPhotoset::SelectedNamed(const char* Name) {
    TvxTreeViewItem* node = tvZenFolio->Selected();
    auto* element = node ? dynamic_cast<TcvElement*>(node->TagObject()) : nullptr;
    return element && element->Name() == Name ? element : nullptr;
}

TcvElement* TdlgSelectZenfolioPhotoset::SelectedPhotoSet() {
    return SelectedNamed("PhotoSet");
}

TcvElement* TdlgSelectZenfolioPhotoset::SelectedGroup() {
    return SelectedNamed("Group");
}

void TdlgSelectZenfolioPhotoset::UpdateControls() {
    const bool group = SelectedGroup() != nullptr;
    pbCreateGallery->SetEnabled(group && !Trim(dfNewGallery->Text()).empty());
    dfNewGallery->SetEnabled(group);
    if (TvxVisualObject* ok = OKButton()) ok->SetEnabled(SelectedPhotoSet() != nullptr || pbCreateGallery->Enabled());
}

void TdlgSelectZenfolioPhotoset::CreateClick() {
    const std::string name = Trim(dfNewGallery->Text());
    TcvElement* group = SelectedGroup();
    TvxTreeViewItem* parent = tvZenFolio->Selected();
    if (name.empty() || !group || !parent) return;
    TcvElement* made = nullptr;
    if (cmbNew->ItemIndex() == 0) made = Zenfolio->CreateGallery(group, name);
    else if (cmbNew->ItemIndex() == 1) made = Zenfolio->CreateGroup(group, name);
    else return;
    if (!made) return;
    if (parent->IsExpanded()) {
        TvxTreeViewItem* node =
            AddNode(parent, made, made->Name() == "Group" ? kZenfolioGroupImage : kZenfolioSetImage, false);
        tvZenFolio->SetSelected(node);
        dfNewGallery->SetText("");
    } else {
        // Opening the group rebuilds its children from the group, which now holds the new one.
        AddChildren(parent, group);
        parent->SetIsExpanded(true);
    }
    UpdateControls();
}

TModalResult TdlgSelectZenfolioPhotoset::ShowModal() {
    FillTree();
    return TvxSceneForm::ShowModal();
}

bool TdlgSelectZenfolioPhotoset::IsDialogKey(uint16_t Key, lcl::TShiftState Shift) {
    if (Key == VK_RETURN && FReturnTaken) {
        FReturnTaken = false;
        return false;
    }
    if (Key == VK_RETURN && FCreateIsDefault) return false;
    return TvxSceneForm::IsDialogKey(Key, Shift);
}

bool TdlgSelectZenfolioPhotoset::CanClose(TModalResult AResult) {
    if (AResult == mrOk && !Trim(dfNewGallery->Text()).empty()) CreateClick();
    return TvxSceneForm::CanClose(AResult);
}

void InstallZenfolioDialog() {
    SetZenfolioPhotoSetChooser([](TZenfolio* client) {
        TcvElement* chosen = nullptr;
        auto ask = [&] {
            Owned<TdlgSelectZenfolioPhotoset> dialog(Create<TdlgSelectZenfolioPhotoset>());
            dialog->Zenfolio = client;
            if (dialog->ShowModal() == mrOk) chosen = dialog->SelectedPhotoSet();
        };
        if (IsMainThread()) ask();
        else Synchronize(ask);
        return chosen;
    });
    SetZenfolioRetryQuestion([] {
        bool again = false;
        auto ask = [&] {
            again = AskMessageDlg(TranslateText("No Zenfolio gallery selected. Try again?"), {mbYes, mbNo}) == mrYes;
        };
        if (IsMainThread()) ask();
        else Synchronize(ask);
        return again;
    });
}

void UninstallZenfolioDialog() {
    SetZenfolioPhotoSetChooser(nullptr);
    SetZenfolioRetryQuestion(nullptr);
}

} // namespace zf
