#include "transfer/mail/contact_frame.h"

#include "framework/translation.h"
#include "helpers/html_coding.h"
#include "helpers/ui/message_dialogs.h"
#include "transfer/mail/contacts.h"
#include "transfer/ui/frame_parts.h"
#include "vector/controls/text_box.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraContact)

TfraContact::TfraContact(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraContact::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetUpFrameForm(this, "fraContact", TranslateText("Contact"), 392, 110);
    FContact = Create<TxomContact>();
    TvxBackground* root = Root();
    AddFrameLabel(root, TranslateText("Name"), 14, 22, 110);
    dfName = AddFrameTextBox(root, 130, 20, 245, [this] {
        if (!FUpdating) FContact->SetName(dfName->Text());
    });
    AddFrameLabel(root, TranslateText("Email address"), 14, 62, 110);
    dfEmailAddress = AddFrameTextBox(root, 130, 60, 245, [this] {
        if (!FUpdating) FContact->SetEmailAddress(dfEmailAddress->Text());
    });
}

void TfraContact::BeforeDestruction() {
    if (FContact) FContact->Free();
    FContact = nullptr;
    TvxSceneForm::BeforeDestruction();
}

void TfraContact::FormShow() {
    FUpdating = true;
    dfName->SetText(FContact->Name());
    dfEmailAddress->SetText(FContact->EmailAddress());
    FUpdating = false;
}

TModalResult TfraContact::ShowModal() {
    FormShow();
    return TvxSceneForm::ShowModal();
}

bool TfraContact::CanClose(TModalResult AResult) {
    if (AResult != mrOk) return TvxSceneForm::CanClose(AResult);
    // The name is not trimmed: blanks make a name.
    if (FContact->Name().empty()) {
        ShowMessageDlg(TranslateText("Invalid name specified."));
        return false;
    }
    if (!IsValidEmailAddress(FContact->EmailAddress())) {
        ShowMessageDlg(TranslateText("Invalid email address specified."));
        return false;
    }
    return true;
}

} // namespace zf
