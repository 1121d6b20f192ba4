/*
 * Builds a modal password dialog in code and runs it for one entry or for two that must match.
 * Whether a first entry was taken is told by FFirstEntry differing from FMarker; AcceptFirstEntry
 * and StartOver switch between the two states, and CanClose decides on OK whether the dialog may
 * end. The functions at the end each create a frame, set its texts and mode, call PrepareModal and
 * ShowModal, and read the password only after mrOk.
 */
#include "effects/frames/password_frame.h"


#include "framework/translation.h"
#include "helpers/guids.h"
#include "helpers/ui/dialog_pictures.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/scene_helpers.h"
#include "model/portfolio.h"
#include "model/unit_routines.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraPassword)

TfraPassword::TfraPassword(TComponent* AOwner) : TvxSceneForm(AOwner) {}

// The inherited part runs first, and the controls are then added to the scene's root in code. The
// state fields are set last, with the frame in single-entry mode until SetRepeatRequired is
// called.
void TfraPassword::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    RegisterDialogPictures();
    SetCaption(TranslateText("Enter Password..."));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 499, 190);
    TvxBackground* root = Root();
    root->Fill()->SetStyle(vxBrushSolid);
    root->Fill()->SetColor("#FF606060");

    FImage = Create<TvxImage>();
    FImage->SetStored(false);
    FImage->SetBounds(14, 14, 64, 64);
    FImage->SetWrapMode(vxImageStretch);
    Owned<TvxBitmap> picture(vxBitmapFromResource("InputQueryPicture"));
    FImage->SetBitmap(picture.get());
    root->AddObject(FImage);

    // Both labels start at 88, clear of the picture, which ends at 14 + 64 = 78.
    auto label = [root](float y, float height, float size, const char* colour) {
        auto* l = Create<TvxLabel>();
        l->SetStored(false);
        l->SetBounds(88, y, 384, height);
        l->Font()->SetSize(size);
        l->FontFill()->SetColor(colour);
        l->SetTextAlign(vxTextAlignNear);
        l->SetVertTextAlign(vxTextAlignNear);
        l->SetWordWrap(true);
        root->AddObject(l);
        return l;
    };
    lblCaption = label(14, 60, 13, "#FF8BA7E3");
    // Callers give the caption as markup (a portfolio's name in bold, line breaks).
    lblCaption->SetPaintType(vxHTML);
    lblCaption->SetText("Caption");
    lblSubtext = label(78, 20, 12, "#DDFFFFFF");
    lblSubtext->SetText(TranslateText("Enter Password..."));

    // Larger than the text box by 4 on each side (392 by 37 against 384 by 29), so that the fill
    // set by AcceptFirstEntry shows as a border around it.
    rectFrame = Create<TvxRectangle>();
    rectFrame->SetStored(false);
    rectFrame->SetBounds(84, 100, 392, 37);
    rectFrame->Fill()->SetStyle(vxBrushNone);
    root->AddObject(rectFrame);
    dfPassword = Create<TvxTextBox>();
    dfPassword->SetStored(false);
    dfPassword->SetBounds(4, 4, 384, 29);
    dfPassword->Font()->SetSize(14);
    dfPassword->SetPassword(true);
    dfPassword->SetOnKeyUp([this](TObject* sender, uint16_t& key, char32_t& keyChar, TShiftState shift) {
        dfPasswordKeyUp(sender, key, keyChar, shift);
    });
    rectFrame->AddObject(dfPassword);

    cbMaintain = Create<TvxCheckBox>();
    cbMaintain->SetStored(false);
    cbMaintain->SetBounds(88, 145, 384, 20);
    cbMaintain->SetText(TranslateText("maintain password while the application is running"));
    cbMaintain->SetIsChecked(true);
    root->AddObject(cbMaintain);

    // A marker no one types: a fresh GUID in braces.
    FMarker = NewGUID(false);
    // Equal to the marker means that nothing was entered yet. An empty string could not serve for
    // that, because an empty password is a possible first entry.
    FFirstEntry = FMarker;
    FRepeatRequired = false;
}

void TfraPassword::SetCaptionText(const std::string& Value) { lblCaption->SetText(Value); }

void TfraPassword::SetSubText(const std::string& Value) { lblSubtext->SetText(Value); }

std::string TfraPassword::GetPassword() const { return dfPassword->Text(); }

bool TfraPassword::GetMaintain() const { return cbMaintain->IsChecked(); }

// A caller may have set a busy cursor, so the default one is shown while the user types. The saved
// cursor comes back on an exception too.
TModalResult TfraPassword::ShowModal() {
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crDefault);
    if (TvxCustomScene* scene = Scene()) scene->SetFocus();
    dfPassword->SetFocus();
    TModalResult result;
    try {
        result = TvxSceneForm::ShowModal();
    } catch (...) {
        SetScreenCursor(saved);
        throw;
    }
    SetScreenCursor(saved);
    return result;
}

// Handles Enter as long as IsDialogKey keeps it from the inherited dialog handling. In
// single-entry mode no first entry is ever taken, so Enter ends the dialog here; in repeat mode it
// ends the first step, and the second Enter goes the inherited way.
void TfraPassword::dfPasswordKeyUp(TObject*, uint16_t& Key, char32_t&, TShiftState) {
    if (Key != VK_RETURN || HasFirstEntry()) return;
    if (FRepeatRequired)
        AcceptFirstEntry();
    else
        Finalize(mrOk);
}

// The text is saved before the box is cleared for the repetition. The label and the filled frame
// show that the second step has begun.
void TfraPassword::AcceptFirstEntry() {
    FFirstEntry = dfPassword->Text();
    lblSubtext->SetText(TranslateText("Repeat Password"));
    lblSubtext->Font()->SetStyle(vxFontBold);
    dfPassword->SetText("");
    rectFrame->Fill()->SetStyle(vxBrushSolid);
    rectFrame->Fill()->SetColor("#FF4A5A7A");
    dfPassword->SetFocus();
    Beep();
}

// Undoes AcceptFirstEntry: HasFirstEntry is false again, and the next OK takes a new first entry.
void TfraPassword::StartOver() {
    FFirstEntry = FMarker;
    lblSubtext->SetText(TranslateText("Enter Password..."));
    lblSubtext->Font()->SetStyle(vxFontRegular);
    dfPassword->SetText("");
    rectFrame->Fill()->SetStyle(vxBrushNone);
}

bool TfraPassword::IsDialogKey(uint16_t Key, lcl::TShiftState Shift) {
    if (!HasFirstEntry()) return false;
    return TvxSceneForm::IsDialogKey(Key, Shift);
}

// Cancel and single entry pass straight through. In repeat mode OK on "abc" is refused and takes
// the entry; a second "abc" closes the dialog, while "Abc" starts over. Two empty entries match as
// well.
bool TfraPassword::CanClose(TModalResult AResult) {
    if (!TvxSceneForm::CanClose(AResult)) return false;
    if (AResult != mrOk || !FRepeatRequired) return true;
    if (!HasFirstEntry()) {
        AcceptFirstEntry();
        return false;
    }
    // Exact: a password typed twice with another letter case is not the same password.
    if (dfPassword->Text() == FFirstEntry) return true;
    // Reset before the message appears, so the rejected text is gone while it is shown. The focus
    // is set after the message, which takes it away.
    StartOver();
    ShowMessageDlg(TranslateText("The first and repeated entry do not match. Please try again."));
    dfPassword->SetFocus();
    return false;
}

// Typed and Keep are written only on OK; after Cancel they hold what the caller put there. An
// empty text leaves the frame's own wording in place.
bool AskPasswordWithFrame(const std::string& Caption, const std::string& SubText, std::string& Typed, bool& Keep) {
    auto frame = MakeOwned<TfraPassword>();
    if (!Caption.empty()) frame->SetCaptionText(Caption);
    if (!SubText.empty()) frame->SetSubText(SubText);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return false;
    Typed = frame->GetPassword();
    Keep = frame->GetMaintain();
    return true;
}

void InstallPasswordFramePrompt() { SetPasswordPrompt(&AskPasswordWithFrame); }

void UninstallPasswordFramePrompt() { SetPasswordPrompt(nullptr); }

// Returns false for a null model or on Cancel, leaving the protection as it was.
bool ProtectImageModel(TImageModel* model) {
    if (!model) return false;
    auto frame = MakeOwned<TfraPassword>();
    frame->SetCaptionText(model->ProtectCaption());
    frame->SetRepeatRequired(true);
    // The choice is not read in this use, so the box is not offered.
    frame->cbMaintain->SetVisible(false);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return false;
    // CanClose let OK through only with matching entries, so the box now holds the confirmed
    // password.
    model->SetProtection(frame->GetPassword());
    return true;
}

} // namespace zf
