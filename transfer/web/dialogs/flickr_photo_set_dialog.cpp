#include "transfer/web/dialogs/flickr_photo_set_dialog.h"

#include "framework/translation.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/keys.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/object.h"
#include "rtl/string_utils.h"
#include "transfer/web/dialogs/login_dialog.h"
#include "transfer/web/flickr/flickr_transfer.h"
#include "transfer/web/sign_in.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/list_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdlgSelectFlickrPhotoSet)

namespace {

constexpr int kWidth = 379;
constexpr int kListHeight = 502 - 41 - 41 - 184;
constexpr int kCreateHeight = 41;
constexpr int kSettingsHeight = 184;

TvxRectangle* Panel(TvxObject* parent, float height) {
    auto* panel = Create<TvxRectangle>();
    panel->SetAlign(vaBottom);
    panel->SetHeight(height);
    panel->Fill()->SetColor("#FFE8E8E8");
    panel->Stroke()->SetStyle(vxBrushNone);
    parent->AddObject(panel);
    return panel;
}

template <class T> T* Placed(TvxObject* parent, float x, float y, float w, float h) {
    auto* made = Create<T>();
    made->SetBounds(x, y, w, h);
    parent->AddObject(made);
    return made;
}

TvxLabel* Label(TvxObject* parent, const char* text, float x, float y, float w) {
    auto* label = Placed<TvxLabel>(parent, x, y, w, 18);
    label->SetText(text);
    return label;
}

} // namespace

TdlgSelectFlickrPhotoSet::TdlgSelectFlickrPhotoSet(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TdlgSelectFlickrPhotoSet::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetCaption("Select Flickr Photo Set");
    SetBorderStyle(bsDialog);
    SetClientWidth(kWidth);
    SetClientHeight(502 - 41);
    TvxBackground* root = Root();

    lvPhotoSets = Create<TvxListBox>();
    lvPhotoSets->SetAlign(vaClient);
    root->AddObject(lvPhotoSets);

    pnlSettings = Panel(root, kSettingsHeight);
    Label(pnlSettings, "Who can see newly uploaded photos?", 8, 6, 360);
    rbPublic = Placed<TvxRadioButton>(pnlSettings, 16, 26, 340, 19);
    rbPublic->SetGroupName("Visibility");
    rbPublic->SetText("Anyone (public)");
    rbPublic->SetIsChecked(true);
    rbPrivate = Placed<TvxRadioButton>(pnlSettings, 16, 48, 340, 19);
    rbPrivate->SetGroupName("Visibility");
    rbPrivate->SetText("Only you (private)");
    pnlPrivate = Placed<TvxRectangle>(pnlSettings, 32, 68, 330, 42);
    pnlPrivate->Fill()->SetStyle(vxBrushNone);
    pnlPrivate->Stroke()->SetStyle(vxBrushNone);
    pnlPrivate->SetVisible(false);
    cbFriends = Placed<TvxCheckBox>(pnlPrivate, 0, 0, 300, 19);
    cbFriends->SetText("Your Friends");
    cbFamily = Placed<TvxCheckBox>(pnlPrivate, 0, 21, 300, 19);
    cbFamily->SetText("Your Family");
    Label(pnlSettings, "Safety Level", 8, 114, 110);
    cmbSafetyLevel = Placed<TvxComboBox>(pnlSettings, 120, 112, 160, 21);
    for (const char* item : {"Safe", "Moderate", "Restricted"})
        cmbSafetyLevel->AddItem(TranslateText(item));
    Label(pnlSettings, "Content Type", 8, 138, 110);
    cmbContentType = Placed<TvxComboBox>(pnlSettings, 120, 136, 160, 21);
    for (const char* item : {"Photo", "Screenshot", "Other"})
        cmbContentType->AddItem(TranslateText(item));
    cbHidden = Placed<TvxCheckBox>(pnlSettings, 8, 161, 360, 19);
    cbHidden->SetText("Hide photos from public searches");

    pnlCreate = Panel(root, kCreateHeight);
    Label(pnlCreate, "Create new Photo Set", 8, 11, 130);
    dfNew = Placed<TvxTextBox>(pnlCreate, 140, 9, 160, 22);
    pbOK = Placed<TvxButton>(pnlCreate, 308, 8, 60, 24);
    pbOK->SetText("OK");

    // The handlers write into Options, except while FormShow fills the controls.
    rbPublic->SetOnChange([this](TObject*) {
        if (Updating || !rbPublic->IsChecked()) return;
        Options.IsPublic = true;
        Options.IsFamily = false;
        Options.IsFriend = false;
        pnlPrivate->SetVisible(false);
    });
    rbPrivate->SetOnChange([this](TObject*) {
        if (Updating || !rbPrivate->IsChecked()) return;
        Options.IsPublic = false;
        pnlPrivate->SetVisible(true);
    });
    cbFriends->SetOnChange([this](TObject*) {
        if (!Updating) Options.IsFriend = cbFriends->IsChecked();
    });
    cbFamily->SetOnChange([this](TObject*) {
        if (!Updating) Options.IsFamily = cbFamily->IsChecked();
    });
    cbHidden->SetOnChange([this](TObject*) {
        if (!Updating) Options.Hidden = cbHidden->IsChecked();
    });
    cmbSafetyLevel->SetOnChange([this](TObject*) {
        if (!Updating && cmbSafetyLevel->ItemIndex() >= 0)
            Options.SafetyLevel = static_cast<uint8_t>(cmbSafetyLevel->ItemIndex());
    });
    cmbContentType->SetOnChange([this](TObject*) {
        if (!Updating && cmbContentType->ItemIndex() >= 0)
            Options.ContentType = static_cast<uint8_t>(cmbContentType->ItemIndex());
    });
    dfNew->SetOnEnterFocus([this](TObject*) { dfNewEnter(); });
    dfNew->SetOnKillFocus([this](TObject*) { dfNewExit(); });
    dfNew->SetOnKeyDown([this](TObject*, uint16_t& Key, char32_t&, TShiftState Shift) {
        if (Key != VK_RETURN || !Shift.Empty()) return;
        Key = 0;
        // Its release must not reach the dialog's OK.
        FReturnTaken = true;
        pbOKClick();
    });
    pbOK->SetOnClick([this](TObject*) { pbOKClick(); });

    PrepareModal({mbOK, mbCancel});
    TranslateTexts();
}

void TdlgSelectFlickrPhotoSet::HideSets() {
    lvPhotoSets->SetVisible(false);
    pnlCreate->SetVisible(false);
    pnlSettings->SetAlign(vaClient);
    SetClientHeight(ClientHeight() - kListHeight - kCreateHeight);
}

TModalResult TdlgSelectFlickrPhotoSet::ShowModal() {
    FormShow();
    return TvxSceneForm::ShowModal();
}

bool TdlgSelectFlickrPhotoSet::IsDialogKey(uint16_t Key, lcl::TShiftState Shift) {
    if (Key == VK_RETURN && FReturnTaken) {
        FReturnTaken = false;
        return false;
    }
    if (Key == VK_RETURN && FCreateIsDefault) return false;
    return TvxSceneForm::IsDialogKey(Key, Shift);
}

void TdlgSelectFlickrPhotoSet::AddLine(const std::string& caption, TFlickrPhotoset* set) {
    auto* item = Create<TvxListBoxItem>();
    item->SetText(caption);
    item->SetHeight(19);
    lvPhotoSets->AddObject(item);
    FLineSets.push_back(set);
}

void TdlgSelectFlickrPhotoSet::FormShow() {
    Updating = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{Updating};
    if (!Service || !PhotoSets) return;
    if (lvPhotoSets->Visible()) {
        lvPhotoSets->BeginUpdate();
        lvPhotoSets->Clear();
        FLineSets.clear();
        AddLine(TranslateText("<no photoset>"), nullptr);
        for (const auto& set : PhotoSets->Sets)
            AddLine(Format("%s (%s)", {set->GetTitle(), set->GetDescription()}), set.get());
        lvPhotoSets->EndUpdate();
        lvPhotoSets->SetItemIndex(0);
        lvPhotoSets->SetFocus();
    }
    rbPublic->SetIsChecked(Options.IsPublic);
    rbPrivate->SetIsChecked(!Options.IsPublic);
    cbFriends->SetIsChecked(Options.IsFriend);
    cbFamily->SetIsChecked(Options.IsFamily);
    cmbSafetyLevel->SetItemIndex(Options.SafetyLevel);
    cmbContentType->SetItemIndex(Options.ContentType);
    cbHidden->SetIsChecked(Options.Hidden);
    pnlPrivate->SetVisible(!Options.IsPublic);
}

TFlickrPhotoset* TdlgSelectFlickrPhotoSet::GetSelectedSet() {
    const int index = lvPhotoSets->ItemIndex();
    if (index < 0 || static_cast<size_t>(index) >= FLineSets.size()) return nullptr;
    return FLineSets[static_cast<size_t>(index)];
}

void TdlgSelectFlickrPhotoSet::dfNewEnter() {
    FCreateIsDefault = true;
}

void TdlgSelectFlickrPhotoSet::dfNewExit() {
    FCreateIsDefault = false;
    if (!Trim(dfNew->Text()).empty()) pbOKClick();
}

void TdlgSelectFlickrPhotoSet::pbOKClick() {
    const std::string name = Trim(dfNew->Text());
    if (name.empty() || !PhotoSets) return;
    // Made on Flickr only with the first photo that goes into it.
    auto set = std::make_unique<TFlickrPhotoset>(Service ? Service->Client() : nullptr);
    set->Title = name;
    TFlickrPhotoset* added = set.get();
    PhotoSets->Sets.push_back(std::move(set));
    // A new set has no description yet.
    AddLine(Format("%s (%s)", {name, std::string()}), added);
    lvPhotoSets->SetItemIndex(lvPhotoSets->Count() - 1);
    dfNew->SetText("");
}

// --- the facade's chooser ---------------------------------------------------------------------------

bool AskFlickrKeys(std::string& apiKey, std::string& sharedSecret, bool& geo);
void OfferFlickrGeoSettings();

void InstallFlickrDialogs() {
    SetFlickrKeyQuestion(AskFlickrKeys);
    SetFlickrGeoOffer(OfferFlickrGeoSettings);
    SetFlickrPhotoSetChooser([](TFlickrService* service, TFlickrPhotosetList* sets, bool showSets,
                                const std::string& caption, TFlickrUploadOptions& options,
                                TFlickrPhotoset*& selected) {
        bool result = false;
        auto ask = [&] {
            Owned<TdlgSelectFlickrPhotoSet> dialog(Create<TdlgSelectFlickrPhotoSet>());
            if (!caption.empty()) dialog->SetCaption(caption);
            dialog->Service = service;
            dialog->PhotoSets = sets;
            dialog->Options = options;
            if (!showSets) dialog->HideSets();
            if (dialog->ShowModal() != mrOk) return;
            selected = dialog->GetSelectedSet();
            options = dialog->Options;
            result = true;
        };
        Synchronize(ask);
        return result;
    });
}

bool AskFlickrKeys(std::string& apiKey, std::string& sharedSecret, bool& geo) {
    bool result = false;
    Synchronize([&] {
        Owned<TdlgLogin> dialog(Create<TdlgLogin>());
        dialog->SetCaption(TranslateText("Flickr API Data"));
        dialog->lblUsername->SetText(TranslateText("Flickr API Key"));
        dialog->lblPassword->SetText(TranslateText("Shared Secret"));
        dialog->cbInfo->SetText(TranslateText("upload GEO location; if available"));
        dialog->cbInfo->SetVisible(true);
        dialog->cbInfo->SetIsChecked(geo);
        dialog->dfUserName->SetText(apiKey);
        dialog->dfPassword->SetText(sharedSecret);
        if (dialog->ShowModal() != mrOk) return;
        geo = dialog->cbInfo->IsChecked();
        apiKey = dialog->dfUserName->Text();
        sharedSecret = dialog->dfPassword->Text();
        result = true;
    });
    return result;
}

void OfferFlickrGeoSettings() {
    if (AskItOnce("FlickrGEO", TranslateText("Would you like to configure Flickr to use your GEO Locations?"),
                  TranslateText("Using GEO Locations on Flickr requires you to configure this in your Flickr "
                                "account settings."),
                  TranslateText("This is only needed if you haven't done that before."), {mbYes, mbNo},
                  mrNo) != mrYes)
        return;
    OpenSignInPage(FlickrSetting("GeoSettingsURL"));
    ShowMessageDlg(TranslateText("Please check your web browser and customize your settings in the opened page, "
                                 "then click OK."));
}

void UninstallFlickrDialogs() {
    SetFlickrPhotoSetChooser(nullptr);
    SetFlickrKeyQuestion(nullptr);
    SetFlickrGeoOffer(nullptr);
}

} // namespace zf
