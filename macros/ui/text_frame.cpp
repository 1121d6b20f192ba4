/*
 * Builds the text dialog in code: AfterConstruction sets up the window, then puts a hidden info
 * line, 50 high, above a bordered rectangle that holds the memo. GetText and SetText pass straight
 * to that memo, so the frame holds no second copy of the text. The child pointers are null until
 * AfterConstruction has run, so both calls need it done first.
 */
#include "macros/ui/text_frame.h"

#include "framework/translation.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraText)

TfraText::TfraText(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraText::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetName("fraText");
    SetCaption(TranslateText("Text"));
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 315, 240);
    TvxBackground* root = Root();

    loInfo = Create<TvxLayout>();
    loInfo->SetStored(false);
    loInfo->SetAlign(vaTop);
    loInfo->SetHeight(50);
    root->AddObject(loInfo);
    lblInfo = Create<TvxLabel>();
    lblInfo->SetStored(false);
    lblInfo->SetAlign(vaClient);
    lblInfo->SetTextAlign(vxTextAlignCenter);
    lblInfo->SetText("Label");
    loInfo->AddObject(lblInfo);
    // Hides the label too, since it sits inside this layout: a caller with a message must show
    // loInfo as well as set the text of lblInfo.
    loInfo->SetVisible(false);

    Rectangle1 = Create<TvxRectangle>();
    Rectangle1->SetStored(false);
    Rectangle1->SetAlign(vaClient);
    Rectangle1->Padding()->SetLeft(10);
    Rectangle1->Padding()->SetTop(10);
    Rectangle1->Padding()->SetRight(10);
    Rectangle1->Padding()->SetBottom(10);
    Rectangle1->Stroke()->SetStyle(vxBrushSolid);
    Rectangle1->SetxRadius(2);
    Rectangle1->SetyRadius(2);
    root->AddObject(Rectangle1);

    mmText = Create<TvxMemo>();
    mmText->SetStored(false);
    mmText->SetAlign(vaClient);
    mmText->SetWordWrap(true);
    mmText->Padding()->SetLeft(1);
    mmText->Padding()->SetTop(1);
    mmText->Padding()->SetRight(1);
    mmText->Padding()->SetBottom(1);
    Rectangle1->AddObject(mmText);
}

std::string TfraText::GetText() const { return mmText->Text(); }

void TfraText::SetText(const std::string& Text) { mmText->SetText(Text); }

} // namespace zf
