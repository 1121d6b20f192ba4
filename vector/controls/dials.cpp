/*
 * Implements two value controls that keep their state in fields and mirror it into named parts of
 * the current style. The angle button turns a left-button drag into an angle, which SetValue
 * snaps, shows by rotating the "tick" part and reports. The colour button holds its colour as
 * text, paints it into the "fill" part and lets a click choose a new one through a handler or a
 * dialog. Values can be set before a style is there, so ApplyStyle in both pushes the stored
 * values into the parts again.
 */
#include "vector/controls/dials.h"

#include <cmath>

#include "platform/lcl/dialogs.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/matrix.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxAngleButton) {
    using C = TvxAngleButton;
    PublishBindingSource(c);
    c.Property("Frequency", &C::Frequency, &C::SetFrequency).Default(0.0f);
    c.Property("Tracking", &C::Tracking, &C::SetTracking).Default(true);
    c.Property("ShowValue", &C::ShowValue, &C::SetShowValue).Default(false);
    c.Property("Value", &C::Value, &C::SetValue).Default(0.0f);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
ZF_IMPLEMENT_CLASS(TvxHudAngleButton)
ZF_PUBLISHED(TvxColorButton) {
    using C = TvxColorButton;
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(false);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("Color", &C::Color, &C::SetColor);
    c.Property("Radius", &C::Radius, &C::SetRadius).Default(0.0f);
    c.Property("RectPadding", &C::RectPadding, &C::SetRectPadding);
    c.Property("UseStandardDialog", &C::UseStandardDialog, &C::SetUseStandardDialog).Default(true);
    c.Property("OnOpenColorDialog", &C::OnOpenColorDialog, &C::SetOnOpenColorDialog);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

// --- TvxAngleButton ---------------------------------------------------------------------------------------

TvxAngleButton::TvxAngleButton(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(30);
    SetHeight(30);
    SetAutoCapture(true);
}

std::string TvxAngleButton::ValueText() const {
    return std::to_string(static_cast<long>(RoundEven(FValue))) + "\u00b0";
}

void TvxAngleButton::UpdateTexts() {
    if (auto* t = dynamic_cast<TvxText*>(FindResource("tracktext"))) {
        t->SetVisible(false);
        t->SetText(ValueText());
    }
    if (auto* t = dynamic_cast<TvxText*>(FindResource("text"))) {
        t->SetVisible(FShowValue);
        t->SetText(ValueText());
        t->SetOpacity(FShowValue ? 1 : 0);
    }
}

void TvxAngleButton::SetValue(float X) {
    // With Frequency 15, 52 / 15 = 3.47 rounds to 3 and gives 45. Frequency 0 means no snapping,
    // and the test also keeps the division from running with zero.
    if (FFrequency != 0) X = FFrequency * RoundEven(X / FFrequency);
    // Compared after snapping, so pointer moves within one step cause no redraw and no event.
    if (X == FValue) return;
    FValue = X;
    if (auto* tick = dynamic_cast<TvxVisualObject*>(FindResource("tick"))) tick->SetRotateAngle(-FValue);
    else Repaint();
    UpdateTexts();
    // During a drag with Tracking off the event is held back; MouseUp then reports the result
    // once.
    if ((!FPressing || FTracking) && FOnChange) FOnChange(this);
}

void TvxAngleButton::SetShowValue(bool Value) {
    if (FShowValue == Value) return;
    FShowValue = Value;
    UpdateTexts();
    Repaint();
}

void TvxAngleButton::ApplyStyle() {
    TvxControl::ApplyStyle();
    if (auto* tick = dynamic_cast<TvxVisualObject*>(FindResource("tick"))) tick->SetRotateAngle(-FValue);
    UpdateTexts();
}

Variant TvxAngleButton::GetData() { return Variant(FValue); }

void TvxAngleButton::SetData(const Variant& Value) {
    // An event variant replaces the OnChange handler and leaves the value alone; anything that is
    // neither an event nor a number resets the value to 0.
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else if (VarIsNumeric(Value)) SetValue(static_cast<float>(Value.AsDouble()));
    else SetValue(0);
}

void TvxAngleButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressing = true;
    FOldValue = FValue;
    UpdateTexts();
}

void TvxAngleButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!Shift.Contains(ssLeft) || !FPressing) return;
    // The angle between the x axis and the line from the centre to the pointer: on a 30 x 30 dial
    // the point (30, 15) gives the vector (15, 0), which lies along the axis, so the angle is 0.
    float angle = vxVectorAngle({1, 0}, {X - Width() / 2, Y - Height() / 2});
    // Straight left reads as 180, the top end of the range.
    if (angle == -180) angle = 180;
    SetValue(angle);
    UpdateTexts();
}

void TvxAngleButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    if (!FPressing) return;
    FPressing = false;
    UpdateTexts();
    // With Tracking on this comes in addition to the events SetValue fired during the drag. A drag
    // that ends on its starting value fires nothing here.
    if (FValue != FOldValue && FOnChange) FOnChange(this);
}

// --- TvxColorButton ---------------------------------------------------------------------------------------

TvxColorButton::TvxColorButton(TComponent* AOwner) : TvxCustomButton(AOwner) {
    FAutoTranslate = false;
    FRectPadding = Create<TvxBounds>(TvxRect{});
    // SetRectPadding only assigns to this object; bringing the new padding into the style is left
    // to this handler.
    FRectPadding->SetOnChange([this](TObject*) {
        ApplyStyle();
        Repaint();
    });
}

TvxColorButton::~TvxColorButton() { FreeAndNil(FRectPadding); }

void TvxColorButton::SetRectPadding(TvxBounds* Value) { FRectPadding->Assign(Value); }

void TvxColorButton::FreeStyle() {
    // Dropped before the base class frees the style, so SetColor cannot reach a part that is gone.
    FFillPart = nullptr;
    TvxCustomButton::FreeStyle();
}

void TvxColorButton::ApplyStyle() {
    TvxCustomButton::ApplyStyle();
    FFillPart = dynamic_cast<TvxShape*>(FindResource("fill"));
    if (!FFillPart) return;
    if (!FRectPadding->MarginEmpty()) {
        FFillPart->Padding()->Assign(FRectPadding);
    } else {
        // Without a padding of its own the fill is inset by a tenth of the width on all four
        // sides: a width of 32 gives 3.2, rounded to 3.
        const float p = RoundEven(Width() / 10);
        FFillPart->Padding()->SetRect({p, p, p, p});
    }
    if (auto* r = dynamic_cast<TvxRectangle*>(FFillPart)) {
        r->SetxRadius(FRadius);
        r->SetyRadius(FRadius);
    }
    FFillPart->Fill()->SetColor(FColor);
}

void TvxColorButton::SetColor(const std::string& Value) {
    FColor = Value;
    if (FFillPart) FFillPart->Fill()->SetColor(Value);
    if (!IsLoading() && FOnChange) FOnChange(this);
}

void TvxColorButton::SetRadius(float Value) {
    if (FRadius == Value) return;
    FRadius = Value;
    ApplyStyle();
    Repaint();
}

bool TvxColorButton::DoOpenColorDialog() {
    bool handled = false;
    if (FOnOpenColorDialog) FOnOpenColorDialog(this, handled);
    return handled;
}

void TvxColorButton::Click() {
    TvxCustomButton::Click();
    // When the handler reports the click as handled no dialog opens, and the colour stays as it is
    // unless the handler changed it.
    if (DoOpenColorDialog()) return;
    if (!FUseStandardDialog) {
        Owned<TvxBrushDialog> brushDialog(Create<TvxBrushDialog>(nullptr));
        brushDialog->Brush()->SetStyle(vxBrushSolid);
        brushDialog->Brush()->SetColor(FColor);
        // Only solid brushes are offered, since the button stores a single colour. Cancelling
        // either dialog keeps the old colour and fires no OnChange.
        brushDialog->SetShowStyles({vxBrushSolid});
        if (brushDialog->Execute()) SetColor(vxColorToStr(brushDialog->Brush()->SolidColor()));
        return;
    }
    Owned<TColorDialog> dialog(Create<TColorDialog>(nullptr));
    dialog->SetColor(vxColorToVCL(vxStrToColor(FColor)));
    if (dialog->Execute()) SetColor(vxColorToStr(vxColorFromVCL(dialog->Color())));
}

} // namespace zf
