#include "transfer/mail/smtp_message_frame.h"

#include <algorithm>
#include <filesystem>

#include "framework/translation.h"
#include "helpers/html_coding.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/lcl/menus.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"
#include "transfer/mail/contact_frame.h"
#include "transfer/mail/contacts.h"
#include "transfer/mail/smtp_profile.h"
#include "transfer/ui/frame_parts.h"
#include "vector/controls/list_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraSMTPMessage)

TfraSMTPMessage::TfraSMTPMessage(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraSMTPMessage::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetUpFrameForm(this, "fraSMTPMessage", TranslateText("Email Message"), 534, 494);
    FMessage = Create<TcvSMTPMessage>();
    FProfile = Create<TcvSMTPProfile>();
    FAddressBook = Create<TxomAddressBook>(nullptr);
    FAddressBookFile = AddressBookFileName();
    std::error_code ec;
    std::filesystem::create_directories(SMTPProfilesFolder(), ec);
    if (std::filesystem::exists(FAddressBookFile)) {
        FAddressBook->Load(FAddressBookFile, false);
        FAddressBook->Contacts()->Sort({"Name"});
    }

    TvxBackground* root = Root();
    auto list = [](TvxObject* parent, float x, float y, float w, float h) {
        auto* l = Create<TvxListBox>();
        l->SetStored(false);
        l->SetBounds(x, y, w, h);
        l->SetMultiSelect(true);
        parent->AddObject(l);
        return l;
    };
    AddFrameLabel(root, TranslateText("From Account"), 14, 12, 110);
    pmProfiles = Create<TPopupMenu>(this);
    pmProfiles->OnPopup = [this](TObject*) { pmProfilesPopup(); };
    cmbAccount = AddFrameButton(root, "", 130, 10, 390, [this] { PopupBelow(pmProfiles, cmbAccount); });
    AddFrameLabel(root, TranslateText("Subject"), 14, 44, 110);
    dfSubject = AddFrameTextBox(root, 130, 42, 390, [this] {
        if (!FUpdating) FMessage->SetSubject(dfSubject->Text());
    });
    AddFrameLabel(root, TranslateText("Recipients"), 14, 76, 110);
    lblRecipients = AddFrameLabel(root, "", 130, 76, 360);
    lblRecipients->SetOnDblClick([this](TObject*) {
        // Typed receivers: their addresses, each followed by ";".
        std::string text;
        for (int i = 0; i < FMessage->Receivers()->Count(); ++i) {
            std::string entry = FMessage->Receivers()->Strings(i);
            size_t open = entry.find('<'), close = entry.find('>');
            if (open != std::string::npos && close != std::string::npos && close > open)
                entry = entry.substr(open + 1, close - open - 1);
            text += entry + ";";
        }
        std::string typed = text;
        if (InputQueryDlg(TranslateText("Recipients"), TranslateText("Recipients"), "", typed))
            RecipientsTyped(typed);
    });
    AddFrameButton(root, ">", 495, 74, 25, [this] { coAddress->SetVisible(!coAddress->Visible()); });
    AddFrameLabel(root, TranslateText("Message Text"), 14, 108, 110);
    mmBody = Create<TvxMemo>();
    mmBody->SetStored(false);
    mmBody->SetBounds(14, 132, 506, 300);
    mmBody->SetOnChangeTracking([this](TObject*) {
        if (FUpdating) return;
        FMessage->Body()->Clear();
        FMessage->Body()->Add(StringReplace(StringReplace(mmBody->Text(), "\r\n", "<br/>", TReplaceFlags{rfReplaceAll}), "\n",
                                            "<br/>", TReplaceFlags{rfReplaceAll}));
    });
    root->AddObject(mmBody);

    coAddress = Create<TvxLayout>();
    coAddress->SetStored(false);
    coAddress->SetBounds(14, 100, 506, 340);
    coAddress->SetVisible(false);
    root->AddObject(coAddress);
    AddFrameLabel(coAddress, TranslateText("Select Recipients"), 0, 0, 200);
    lbAddressBook = list(coAddress, 0, 26, 240, 270);
    lbAddressBook->SetOnDblClick([this](TObject*) { AddSelectedContacts(0); });
    AddFrameButton(coAddress, TranslateText("New Contact"), 0, 304, 78, [this] { pbNewContactClick(); });
    AddFrameButton(coAddress, TranslateText("Properties"), 81, 304, 78, [this] { pbEditContactClick(); });
    AddFrameButton(coAddress, TranslateText("Delete Contacts"), 162, 304, 78, [this] { pbDelContactsClick(); });
    const char* names[] = {"To", "CC", "BCC"};
    TvxListBox** boxes[] = {&lbTo, &lbCC, &lbBCC};
    for (int i = 0; i < 3; ++i) {
        const float y = 26 + i * 100.0f;
        AddFrameLabel(coAddress, TranslateText(names[i]), 250, y, 40);
        AddFrameButton(coAddress, "+", 250, y + 24, 30, [this, i] { AddSelectedContacts(i); });
        AddFrameButton(coAddress, "-", 250, y + 54, 30, [this, i] { RemoveSelectedReceivers(i); });
        *boxes[i] = list(coAddress, 290, y, 216, 90);
    }
}

void TfraSMTPMessage::BeforeDestruction() {
    if (FAddressBook) SaveAddressBook();
    for (TObject** owned : {reinterpret_cast<TObject**>(&FMessage), reinterpret_cast<TObject**>(&FProfile)})
        if (*owned) {
            (*owned)->Free();
            *owned = nullptr;
        }
    if (FAddressBook) FAddressBook->Free();
    FAddressBook = nullptr;
    TvxSceneForm::BeforeDestruction();
}

void TfraSMTPMessage::SaveAddressBook() { FAddressBook->Save(FAddressBookFile, false); }

TModalResult TfraSMTPMessage::ShowModal() {
    UpdateControls();
    return TvxSceneForm::ShowModal();
}

bool TfraSMTPMessage::CanClose(TModalResult AResult) {
    if (AResult != mrOk) return TvxSceneForm::CanClose(AResult);
    if (FMessage->IsReady()) return true;
    ShowMessageDlg(TranslateText(
        "This message is not ready to be sent yet. Make sure that you select an Account and at least one recipient"));
    return false;
}

void TfraSMTPMessage::ShowAccount() {
    cmbAccount->SetText(Format("%s (%s)", {FProfile->HostName(), FProfile->SenderEMail()}));
}

void TfraSMTPMessage::UpdateControls() {
    FUpdating = true;
    ShowAccount();
    dfSubject->SetText(FMessage->Subject());
    mmBody->SetText(FMessage->Body()->Text());
    FillAddressBook();
    FillRecipients();
    FUpdating = false;
}

void TfraSMTPMessage::FillAddressBook() {
    lbAddressBook->Clear();
    TxomContacts* contacts = FAddressBook->Contacts();
    for (int i = 0; i < contacts->Count(); ++i) {
        TxomContact* contact = contacts->Items(i);
        auto* item = Create<TvxListBoxItem>();
        item->SetStored(false);
        item->SetText(contact->Name() + " (" + contact->EmailAddress() + ")");
        item->SetTagObject(contact);
        lbAddressBook->AddObject(item);
    }
}

TStringList* TfraSMTPMessage::Receivers(int list) const {
    return list == 0 ? FMessage->Receivers() : list == 1 ? FMessage->CCReceivers() : FMessage->BCCReceivers();
}

TvxListBox* TfraSMTPMessage::ReceiverBox(int list) const { return list == 0 ? lbTo : list == 1 ? lbCC : lbBCC; }

void TfraSMTPMessage::FillRecipients() {
    std::string label;
    for (int list = 0; list < 3; ++list) {
        TvxListBox* box = ReceiverBox(list);
        box->Clear();
        TStringList* receivers = Receivers(list);
        for (int i = 0; i < receivers->Count(); ++i) {
            auto* item = Create<TvxListBoxItem>();
            item->SetStored(false);
            item->SetText(receivers->Strings(i));
            item->SetTagFloat(static_cast<float>(i));
            box->AddObject(item);
            label += StringReplace(StringReplace(receivers->Strings(i), "<", "(", TReplaceFlags{rfReplaceAll}), ">", ")",
                                   TReplaceFlags{rfReplaceAll}) + ";";
        }
    }
    lblRecipients->SetText(label.empty() ? TranslateText("double click to type recipients") : label);
}

void TfraSMTPMessage::AddSelectedContacts(int list) {
    for (int i = 0; i < lbAddressBook->Count(); ++i) {
        TvxListBoxItem* item = lbAddressBook->ItemByIndex(i);
        auto* contact = dynamic_cast<TxomContact*>(item->TagObject());
        if (!item->IsSelected() || !contact) continue;
        if (list == 0) FMessage->AddReceiver(contact->EmailAddress(), contact->Name());
        else if (list == 1) FMessage->AddCCReceiver(contact->EmailAddress(), contact->Name());
        else FMessage->AddBCCReceiver(contact->EmailAddress(), contact->Name());
    }
    FillRecipients();
}

void TfraSMTPMessage::RemoveSelectedReceivers(int list) {
    TvxListBox* box = ReceiverBox(list);
    TStringList* receivers = Receivers(list);
    for (int i = box->Count() - 1; i >= 0; --i) {
        TvxListBoxItem* item = box->ItemByIndex(i);
        if (!item->IsSelected()) continue;
        const int index = static_cast<int>(item->TagFloat());
        if (index >= 0 && index < receivers->Count()) receivers->Delete(index);
        item->Free();
    }
    FillRecipients();
}

void TfraSMTPMessage::RecipientsTyped(const std::string& text) {
    TStringList* receivers = FMessage->Receivers();
    receivers->Clear();
    std::string part;
    for (char c : StringReplace(text, ",", ";", TReplaceFlags{rfReplaceAll}) + ";") {
        if (c != ';') {
            part += c;
            continue;
        }
        const std::string address = Trim(part);
        if (IsValidEmailAddress(address)) receivers->Add(address);
        part.clear();
    }
    FillRecipients();
}

void TfraSMTPMessage::pmProfilesPopup() {
    namespace fs = std::filesystem;
    pmProfiles->Items()->Clear();
    const std::vector<std::string> files = StoredProfileFiles(SMTPProfilesFolder(), ".smtp");
    for (const std::string& file : files) {
        auto* item = Create<TMenuItem>(pmProfiles);
        item->SetCaption(ProfileDisplayName(file));
        item->OnClick = [this, file](TObject*) {
            if (!fs::exists(file)) return;
            FProfile->LoadFromFile(file);
            FMessage->ApplyProfile(FProfile);
            ShowAccount();
        };
        pmProfiles->Items()->Add(item);
    }
    auto* line = Create<TMenuItem>(pmProfiles);
    line->SetCaption("-");
    pmProfiles->Items()->Add(line);
    auto* add = Create<TMenuItem>(pmProfiles);
    add->SetCaption(TranslateText("New e-mail account..."));
    add->OnClick = [this](TObject*) {
        Owned<TcvSMTPProfile> profile(Create<TcvSMTPProfile>());
        if (!profile->Edit()) return;
        FProfile->Assign(profile.get());
        FMessage->ApplyProfile(FProfile);
        ShowAccount();
        UpdateControls();
    };
    pmProfiles->Items()->Add(add);
}

void TfraSMTPMessage::pbNewContactClick() {
    Owned<TfraContact> frame(Create<TfraContact>(nullptr));
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return;
    static_cast<TxomContact*>(FAddressBook->Contacts()->Add())->Assign(frame->Contact());
    SaveAddressBook();
    FillAddressBook();
}

void TfraSMTPMessage::pbEditContactClick() {
    TxomContact* chosen = nullptr;
    int selected = 0;
    for (int i = 0; i < lbAddressBook->Count(); ++i)
        if (lbAddressBook->ItemByIndex(i)->IsSelected()) {
            ++selected;
            chosen = dynamic_cast<TxomContact*>(lbAddressBook->ItemByIndex(i)->TagObject());
        }
    if (selected != 1 || !chosen) {
        ShowMessageDlg(TranslateText("Please select one (1) contact from the list"));
        return;
    }
    Owned<TfraContact> frame(Create<TfraContact>(nullptr));
    frame->Contact()->Assign(chosen);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return;
    chosen->Assign(frame->Contact());
    SaveAddressBook();
    FillAddressBook();
    FillRecipients();
}

void TfraSMTPMessage::pbDelContactsClick() {
    std::vector<TxomContact*> chosen;
    for (int i = 0; i < lbAddressBook->Count(); ++i)
        if (lbAddressBook->ItemByIndex(i)->IsSelected())
            if (auto* c = dynamic_cast<TxomContact*>(lbAddressBook->ItemByIndex(i)->TagObject())) chosen.push_back(c);
    if (chosen.empty()) return;
    if (AskMessageDlg(Format(TranslateText("Are you sure you want to permanently delete the selected %d contacts?"),
                             {static_cast<int>(chosen.size())}),
                      {mbYes, mbNo}) != mrYes)
        return;
    lbAddressBook->Clear();
    for (TxomContact* c : chosen) c->Free();
    SaveAddressBook();
    FillAddressBook();
}

} // namespace zf
