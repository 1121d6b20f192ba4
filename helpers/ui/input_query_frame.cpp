/*
 * Builds the dialog in code and keeps the value box placed under the texts. AfterConstruction
 * creates the picture, the labels and the box, so the setters can be used only after it. Every
 * text setter runs LayoutContent again, and so does ShowModal before the window opens. SetMenu
 * creates the menu button when the first menu arrives, and Notification lets go of a menu that is
 * destroyed while attached.
 */
#include "helpers/ui/input_query_frame.h"

#include "helpers/ui/dialog_pictures.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/lcl/menus.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/scene/markup_text.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraInputQuery)

TfraInputQuery::TfraInputQuery(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraInputQuery::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    // Must come before vxBitmapFromResource below, which looks the picture up by its resource
    // name.
    RegisterDialogPictures();
    SetCaption("Input");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 499, 138);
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

    auto label = [root](float y, float width, float height, float size, TvxFontStyle style, const char* colour) {
        auto* l = Create<TvxLabel>();
        l->SetStored(false);
        l->SetBounds(88, y, width, height);
        l->Font()->SetSize(size);
        l->Font()->SetStyle(style);
        l->FontFill()->SetColor(colour);
        l->SetTextAlign(vxTextAlignNear);
        l->SetVertTextAlign(vxTextAlignNear);
        l->SetWordWrap(true);
        root->AddObject(l);
        return l;
    };
    FPrompt = label(14, 384, 35, 14, vxFontBold, "#FF8BA7E3");
    FSubText = label(49, 400, 33, 12, vxFontRegular, "#AAFFFFFF");

    FValue = Create<TvxTextBox>();
    FValue->SetStored(false);
    FValue->SetBounds(88, 90, 384, 29);
    FValue->Font()->SetSize(14);
    root->AddObject(FValue);
    LayoutContent();
}

void TfraInputQuery::SetPrompt(const std::string& Value) {
    FPrompt->SetText(Value);
    LayoutContent();
}

void TfraInputQuery::SetSubText(const std::string& Value) {
    FSubText->SetText(Value);
    LayoutContent();
}

void TfraInputQuery::SetValue(const std::string& Value) {
    FValue->SetText(Value);
    LayoutContent();
}

std::string TfraInputQuery::Value() const { return FValue->Text(); }

// With a sub-text the box follows the measured height of the prompt: a prompt 20 high at y 14 puts
// the sub-text at 20 + 14 + 15 = 49 and the box at 89. An empty sub-text is hidden and the box
// goes to the fixed position 50.
void TfraInputQuery::LayoutContent() {
    bool hasSub = !FSubText->Text().empty();
    FSubText->SetVisible(hasSub);
    if (hasSub) {
        float prompt = vxTextHeight(FPrompt->Text(), FPrompt->Font(), vxNormal, FPrompt->Width());
        FSubText->Position()->SetY(prompt + FPrompt->Position()->Y() + 15);
        FValue->Position()->SetY(FSubText->Position()->Y() + 40);
    } else {
        FValue->Position()->SetY(50);
    }
}

void TfraInputQuery::SetMenu(TPopupMenu* Value) {
    // Also covers null before any menu was set, so a dialog without a menu never gets the button.
    if (Value == FMenu) return;
    // The old menu must be unsubscribed while FMenu still points to it.
    if (FMenu) FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    if (FMenu) FMenu->FreeNotification(this);
    FValue->SetPopupMenu(FMenu);
    if (!FMenuButton) {
        FMenuButton = Create<TvxPathButton>();
        FMenuButton->SetStored(false);
        FMenuButton->SetLocked(true);
        FMenuButton->SetAlign(vaRight);
        FMenuButton->SetWidth(29);
        FMenuButton->SetHeight(FValue->Height());
        FMenuButton->SetText("...");
        // The handler reads FMenu at the click, not at creation, so the one button serves
        // whichever menu is attached later.
        FMenuButton->SetOnClick([this](TObject*) {
            if (FMenu) {
                // The menu opens at the lower edge of the box, in line with the left edge of the
                // button.
                TvxPoint at = vxControlToScreen(FValue, {FValue->Width() - FMenuButton->Width(), FValue->Height()});
                FMenu->Popup(static_cast<int>(at.X), static_cast<int>(at.Y));
            }
            FValue->SetFocus();
        });
        FValue->AddObject(FMenuButton);
    }
    FMenuButton->SetVisible(FMenu != nullptr);
    // Keeps the text from running under the button; without a menu it gets the full width back.
    FValue->TextPadding()->SetRight(FMenu ? FMenuButton->Width() : 0);
}

void TfraInputQuery::Notification(TComponent* AComponent, TOperation Operation) {
    TvxSceneForm::Notification(AComponent, Operation);
    // Clears the pointer, the box's popup menu and the button together, so that a later click
    // cannot reach a destroyed menu.
    if (Operation == opRemove && AComponent == FMenu) SetMenu(nullptr);
}

TModalResult TfraInputQuery::ShowModal() {
    LayoutContent();
    if (TvxCustomScene* scene = Scene()) scene->SetFocus();
    // The box takes the focus last, so typing goes to it at once.
    FValue->SetFocus();
    return TvxSceneForm::ShowModal();
}

} // namespace zf
