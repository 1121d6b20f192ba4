/*
 * Builds a callout panel around an embedded form, with a button bar, a client frame for the form,
 * and icons for close and reset. AfterConstruction creates the parts, and LayoutForSide arranges
 * them by the side and length of the callout's pointer; the setters of those two values and
 * Resized run it again. Realign places Apply and Cancel, and FrameInitialized fits the panel to
 * the form once there is one. Clicks end in the owner's handlers.
 */
#include "controls/callout_frame.h"

#include "controls/frame_form.h"
#include "controls/mac_path.h"
#include "controls/small_icons.h"
#include "controls/unit_services.h"
#include "framework/translation.h"
#include "vector/controls/buttons.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacCalloutFrame) {
    using C = TvxMacCalloutFrame;
    c.Property("Options", &C::Options, &C::SetOptions)
        .Default(TvxMacCalloutFrameOptions{cfoAllowSave, cfoAllowReset});
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(false);
    c.Property("OnApply", &C::OnApply, &C::SetOnApply);
    c.Property("OnCancel", &C::OnCancel, &C::SetOnCancel);
    c.Property("OnClose", &C::OnClose, &C::SetOnClose);
    c.Property("OnReset", &C::OnReset, &C::SetOnReset);
    c.Property("OnResize", &C::OnResize, &C::SetOnResize);
    c.Property("OnSave", &C::OnSave, &C::SetOnSave);
}

namespace {

constexpr const char* FrameResetPath =
    "M 355,317.669 C 355,322.773 353.594,327.565 350.781,332.044 C 347.760,336.627 343.594,340.377 338.281,343.294 "
    "L 344.219,346.575 L 325,356.575 L 326.719,336.575 L 332.188,339.700 C 340.729,335.221 345,328.919 345,320.794 "
    "C 345,310.481 338.333,302.408 325,296.575 L 335,286.575 C 341.250,289.388 346.198,293.710 349.844,299.544 "
    "C 353.281,305.065 355,311.106 355,317.669 Z M 315,346.575 L 305,356.575 C 298.750,353.763 293.854,349.440 "
    "290.313,343.606 C 286.771,338.085 285,332.044 285,325.481 C 285,320.377 286.406,315.585 289.219,311.106 "
    "C 292.240,306.523 296.406,302.773 301.719,299.856 L 295.781,296.575 L 315,286.575 L 313.125,306.575 "
    "L 307.813,303.450 C 299.271,307.929 295,314.231 295,322.356 C 295,332.669 301.667,340.742 315,346.575 Z ";

constexpr float FrameButtonRest = 0.7f, FrameButtonHot = 1.0f;
// The free band that the content frame keeps for the icons.
constexpr float FrameIconBand = 24;

// AfterConstruction builds the parts anew for each panel, so they are marked as not stored.
void Built(TvxVisualObject* Part) {
    Part->SetStored(false);
    Part->SetSubComponent(true);
}

} // namespace

TvxMacCalloutFrame::TvxMacCalloutFrame(TComponent* AOwner) : TvxMacCallOut(AOwner) {}

TvxMacPath* TvxMacCalloutFrame::NewIcon(const char* PathData, float Size) {
    TvxMacPath* icon = NewSmallIcon(this, this, PathData);
    icon->SetWidth(Size);
    icon->SetHeight(Size);
    return icon;
}

// FBar must exist already, since the button is added to it. The caption is translated once, here.
// The hover handlers capture the button that holds them, so the pointer stays valid for as long as
// they do.
TvxHudCornerButton* TvxMacCalloutFrame::NewButton(const char* Text, TvxAlign Align, float Width) {
    auto* button = Create<TvxHudCornerButton>(this);
    Built(button);
    button->SetAlign(Align);
    button->SetWidth(Width);
    button->SetOpacity(FrameButtonRest);
    button->SetText(TranslateText(Text));
    button->SetOnMouseEnter([button](TObject*) { button->SetOpacity(FrameButtonHot); });
    button->SetOnMouseLeave([button](TObject*) { button->SetOpacity(FrameButtonRest); });
    FBar->AddObject(button);
    return button;
}

// The bar is made before the buttons because NewButton adds to it. LayoutForSide places nothing
// until bar, frame and both icons exist; the call at the end arranges the finished set.
void TvxMacCalloutFrame::AfterConstruction() {
    TvxMacCallOut::AfterConstruction();
    FBar = Create<TvxRectangle>(this);
    Built(FBar);
    FBar->SetOpacity(0.9f);
    FBar->SetHeight(32);
    FBar->SetAlign(vaBottom);
    FBar->SetxRadius(5);
    FBar->SetyRadius(FBar->xRadius());
    FBar->SetCorners({vxCornerBottomLeft, vxCornerBottomRight});
    FBar->Fill()->SetStyle(vxBrushSolid);
    FBar->Fill()->SetColor("#FF000000");
    FBar->Stroke()->SetStyle(vxBrushNone);
    AddObject(FBar);

    FFrame = Create<TvxFrameFormFrame>(this);
    Built(FFrame);
    FFrame->SetAlign(vaClient);
    FFrame->SetOnInitialize([this](TObject* Sender) { FrameInitialized(Sender); });
    AddObject(FFrame);

    FCloseIcon = NewIcon(cPathRoundClose, 16);
    FCloseIcon->SetOnClick([this](TObject*) { DoClose(); });
    FResetIcon = NewIcon(FrameResetPath, 12);
    FResetIcon->SetOnClick([this](TObject*) { DoReset(); });

    FApply = NewButton("Apply", vaRight, 100);
    FApply->SetOnClick([this](TObject*) { DoApply(); });
    FCancel = NewButton("Cancel", vaRight, 100);
    FCancel->SetOnClick([this](TObject*) { DoCancel(); });
    FSave = NewButton("Save As...", vaLeft, 120);
    FSave->SetOnClick([this](TObject*) { DoSave(); });

    SetCanMove(true);
    SetAlign(vaNone);
    SetWidth(280);
    SetHeight(350);
    SetOpacity(0.8f);
    SetVisible(false);
    SetxRadius(5);
    SetyRadius(5);
    Font()->SetSize(14);
    SetSides(AllSides);
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#FF3A3A3A");
    Fill()->SetStyle(vxBrushGradient);
    TvxGradient* gradient = Fill()->Gradient();
    gradient->SetStyle(vxLinearGradient);
    SetTopToBottom(gradient);
    gradient->Points()->Clear();
    gradient->AddPoint("#FF000000", 0);
    gradient->AddPoint("#FF303030", 0.7f);
    gradient->AddPoint("#FF202020", 1);
    Fill()->Change();
    LayoutForSide();
}

// Pointers are nulled as the parts go, so a layout call during the tear-down stops early: Realign
// at a null FApply, LayoutForSide at a null FBar.
void TvxMacCalloutFrame::BeforeDestruction() {
    FreeAndNil(FShadow);
    // The buttons go with the bar.
    FApply = FCancel = FSave = nullptr;
    FreeAndNil(FBar);
    FreeAndNil(FFrame);
    FreeAndNil(FCloseIcon);
    FreeAndNil(FResetIcon);
    TvxMacCallOut::BeforeDestruction();
}

// Only the reset icon and the save button depend on the options; Apply, Cancel and the close icon
// do not.
void TvxMacCalloutFrame::SetOptions(TvxMacCalloutFrameOptions Value) {
    if (FOptions == Value) return;
    FOptions = Value;
    if (FResetIcon) FResetIcon->SetVisible(FOptions.Contains(cfoAllowReset));
    if (FSave) FSave->SetVisible(FOptions.Contains(cfoAllowSave));
}

void TvxMacCalloutFrame::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    // The effect exists only while the shadow is on: switching off frees it, switching on makes a
    // new one.
    FreeAndNil(FShadow);
    if (!FShowShadow) return;
    FShadow = Create<TvxShadowEffect>(this);
    FShadow->SetStored(false);
    FShadow->SetSubComponent(true);
    FShadow->SetEnabled(true);
    AddObject(FShadow);
}

// The base call goes first because LayoutForSide reads the value back through CalloutLength;
// SetCalloutPosition keeps the same order.
void TvxMacCalloutFrame::SetCalloutLength(float Value) {
    TvxMacCallOut::SetCalloutLength(Value);
    LayoutForSide();
}

void TvxMacCalloutFrame::SetCalloutPosition(TvxCalloutPosition Value) {
    TvxMacCallOut::SetCalloutPosition(Value);
    LayoutForSide();
}

void TvxMacCalloutFrame::LayoutForSide() {
    if (!FFrame || !FBar || !FCloseIcon || !FResetIcon) return;
    const float CL = CalloutLength();
    TvxAlign barAlign = vaBottom;
    TvxCorners barCorners{vxCornerBottomLeft, vxCornerBottomRight};
    // These values suit a bar at the bottom and the icon band above the form. The 24 is
    // FrameIconBand written out, so the two must change together.
    TvxRect barPadding{1, 0, 1, 1}, framePadding{1, 24, 1, 0}, buttonPadding{0, 5, 7, 5};
    // The icons sit in the band the content frame keeps free, at the right end of the panel's body.
    float bodyRight = Width(), bandTop = 0;
    switch (CalloutPosition()) {
        // The band moves below the form, just above the bar: with height 350 and a bar of 32 it
        // starts at 350 - 32 - 24 = 294.
        case vxCalloutTop:
            framePadding = {1, 0, 1, FrameIconBand};
            bandTop = Height() - FBar->Height() - FrameIconBand;
            break;
        // Only the left paddings grow; the icons hang from the right edge and stay.
        case vxCalloutLeft:
            barPadding.Left += CL;
            framePadding.Left += CL;
            break;
        // The bar moves to the top, so the icon band starts below it, at 32 for the initial bar.
        case vxCalloutBottom:
            barAlign = vaTop;
            barCorners = {vxCornerTopLeft, vxCornerTopRight};
            barPadding = {1, 1, 1, 0};
            bandTop = FBar->Height();
            break;
        // The pointer takes its length from the right end, so paddings, buttons and icons all move
        // in by CL.
        case vxCalloutRight:
            barPadding.Right += CL;
            framePadding.Right += CL;
            buttonPadding.Right = CL + 7;
            bodyRight = Width() - CL;
            break;
    }
    FBar->SetAlign(barAlign);
    FBar->SetCorners(barCorners);
    FBar->Padding()->SetRect(barPadding);
    FFrame->Padding()->SetRect(framePadding);
    if (FApply) FApply->Padding()->SetRect(buttonPadding);
    if (FCancel) FCancel->Padding()->SetRect(buttonPadding);
    if (FSave) FSave->Padding()->SetRect({5, 5, 0, 5});
    // The close icon goes first because the reset icon is placed from it: at width 280, with the
    // pointer not on the right, they start at 280 - 16 - 5 = 259 and 259 - 12 - 5 = 242.
    FCloseIcon->Position()->SetPoint({bodyRight - FCloseIcon->Width() - 5, bandTop + 5});
    FResetIcon->Position()->SetPoint({FCloseIcon->Position()->X() - FResetIcon->Width() - 5, bandTop + 6});
}

void TvxMacCalloutFrame::Realign() {
    // After the base pass Apply and Cancel are placed from the right: with a frame 280 wide and
    // buttons of 100, Apply starts at 176 and Cancel, which reads Apply's position, at 176 - 100 -
    // 4 = 72.
    TvxMacCallOut::Realign();
    if (!FFrame || !FApply || !FCancel || !FBar) return;
    FApply->Position()->SetPoint(
        {FFrame->Width() - FApply->Width() - 4, FBar->Height() / 2 - FApply->Height() / 2});
    FCancel->Position()->SetPoint({FApply->Position()->X() - FCancel->Width() - 4, FApply->Position()->Y()});
}

void TvxMacCalloutFrame::Resized() {
    // The icons follow the right and bottom edges.
    LayoutForSide();
    // Called after the layout, so the handler finds the icons already moved.
    if (FOnResize) FOnResize(this);
}

void TvxMacCalloutFrame::FrameInitialized(TObject*) {
    if (!FFrame || !FFrame->FrameForm() || !FBar) return;
    TvxFrameForm* form = FFrame->FrameForm();
    const TvxBounds* p = FFrame->Padding();
    // On every side the top and bottom paddings add up to the icon band: a form 300 high gives 300
    // + 24 + 32 = 356.
    SetHeight(form->Height() + p->Top() + p->Bottom() + FBar->Height());
    SetWidth(form->Width() + p->Left() + p->Right() + CalloutLength());
}

// Like the other Do methods, this only forwards to the handler; it does not hide the panel, so
// that is left to the owner.
void TvxMacCalloutFrame::DoApply() {
    if (FOnApply) FOnApply(this);
}
void TvxMacCalloutFrame::DoCancel() {
    if (FOnCancel) FOnCancel(this);
}
void TvxMacCalloutFrame::DoClose() {
    if (FOnClose) FOnClose(this);
}
void TvxMacCalloutFrame::DoReset() {
    if (FOnReset) FOnReset(this);
}
void TvxMacCalloutFrame::DoSave() {
    if (FOnSave) FOnSave(this);
}

} // namespace zf
