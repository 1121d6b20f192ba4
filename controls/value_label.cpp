/*
 * Gives a number box its own background look and ties its value to a track bar. The owned fill and
 * stroke brushes and the radii are the source of the look; ApplyStyle copies them to the style's
 * rectangle, and changes to brushes or radii lead back there. The mouse and focus handlers alter
 * just that rectangle's opacity. SetBindingSource takes range and steps from the track, and Change
 * sends the value back to it.
 */
#include "controls/value_label.h"

#include <cmath>

#include "controls/unit_services.h"
#include "vector/controls/tracks.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacValueLabel) {
    using C = TvxMacValueLabel;
    c.Property("ShowHover", &C::ShowHover, &C::SetShowHover).Default(true);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("xRadius", &C::xRadius, &C::SetxRadius);
    c.Property("yRadius", &C::yRadius, &C::SetyRadius);
}

namespace {

constexpr float RestOpacity = 0.4f, HoverOpacity = 0.8f, FocusOpacity = 1.0f;

} // namespace

TvxMacValueLabel::TvxMacValueLabel(TComponent* AOwner) : TvxNumberBox(AOwner) {}
TvxMacValueLabel::~TvxMacValueLabel() = default;

void TvxMacValueLabel::AfterConstruction() {
    TvxNumberBox::AfterConstruction();
    FFill = new TvxBrush(vxBrushGradient, 0xFF505050);
    FFill->AfterConstruction();
    TvxGradient* gradient = FFill->Gradient();
    gradient->SetStyle(vxLinearGradient);
    SetTopToBottom(gradient);
    gradient->Points()->Clear();
    gradient->AddPoint("#FF505050", 0);
    gradient->AddPoint("#FF303030", 1);
    // Attached after the gradient stops are in place, so that building the brush doesn't restyle
    // the label at each step.
    FFill->SetOnChanged([this](TObject*) { ApplyStyle(); });
    FStroke = NewSolidBrush("#FF222222");
    FStroke->SetOnChanged([this](TObject*) { ApplyStyle(); });
    SetHeight(18);
    Font()->SetSize(10);
    SetTextAlign(vxTextAlignCenter);
    FShowHover = true;
    // Half the height makes the ends semicircles: 18 gives a radius of 9.
    FxRadius = FyRadius = Height() / 2;
    ApplyStyle();
}

void TvxMacValueLabel::BeforeDestruction() {
    TvxNumberBox::BeforeDestruction();
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
}

void TvxMacValueLabel::ApplyStyle() {
    TvxNumberBox::ApplyStyle();
    FBackground = dynamic_cast<TvxRectangle*>(FindResource("background"));
    // The style may have no such rectangle, and FFill is null before AfterConstruction has made it
    // and once BeforeDestruction has freed it.
    if (!FBackground || !FFill) return;
    FBackground->SetxRadius(FxRadius);
    FBackground->SetyRadius(FyRadius);
    FBackground->Fill()->Assign(FFill);
    FBackground->Stroke()->Assign(FStroke);
    // A freshly applied style starts dimmed unless the pointer is already over the label.
    if (FShowHover && !IsMouseOver()) FBackground->SetOpacity(RestOpacity);
}

void TvxMacValueLabel::FreeStyle() {
    // The rectangle belongs to the style, so the pointer is dropped before the inherited call
    // releases it; the opacity code then finds null and does nothing.
    FBackground = nullptr;
    TvxNumberBox::FreeStyle();
}

void TvxMacValueLabel::SetFill(TvxBrush* Value) {
    // The label keeps its own brush object, with its change handler, and doesn't hold on to Value.
    FFill->Assign(Value);
}

void TvxMacValueLabel::SetStroke(TvxBrush* Value) {
    FStroke->Assign(Value);
}

void TvxMacValueLabel::SetShowHover(bool Value) {
    FShowHover = Value;
    SetHitTest(Value);
    // Switching hover on dims the background at once. Switching it off leaves the current opacity,
    // since SetBackgroundOpacity then does nothing.
    if (Value && FBackground) FBackground->SetOpacity(RestOpacity);
}

void TvxMacValueLabel::SetxRadius(float Value) {
    if (FxRadius == Value) return;
    FxRadius = Value;
    ApplyStyle();
}

void TvxMacValueLabel::SetyRadius(float Value) {
    if (FyRadius == Value) return;
    FyRadius = Value;
    ApplyStyle();
}

void TvxMacValueLabel::SetBackgroundOpacity(float Value) {
    if (FShowHover && FBackground) FBackground->SetOpacity(Value);
}

void TvxMacValueLabel::MouseEnter() {
    TvxNumberBox::MouseEnter();
    // Focus outranks hover: while the label is focused, the pointer coming or going leaves the
    // opacity at 1.0.
    if (!SceneDesignTime() && !IsFocused()) SetBackgroundOpacity(HoverOpacity);
}

void TvxMacValueLabel::MouseLeave() {
    TvxNumberBox::MouseLeave();
    if (!SceneDesignTime() && !IsFocused()) SetBackgroundOpacity(RestOpacity);
}

void TvxMacValueLabel::SetFocus() {
    SetBackgroundOpacity(FocusOpacity);
    TvxNumberBox::SetFocus();
}

void TvxMacValueLabel::KillFocus() {
    SetBackgroundOpacity(RestOpacity);
    TvxNumberBox::KillFocus();
}

void TvxMacValueLabel::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxNumberBox::MouseWheel(Shift, WheelDelta, Handled);
    // A read-only label shows its value; the wheel must not change it either.
    if (ReadOnly()) return;
    // One increment per call, whatever the size of the delta: with an increment of 0.5, a value of
    // 3 goes to 3.5 for a delta of 120 or 240.
    SetValue(WheelDelta > 0 ? Value() + HorzIncrement() : Value() - HorzIncrement());
    // Needed after SetValue because Change is what passes the value on to the bound track.
    Change();
}

void TvxMacValueLabel::Change() {
    TvxNumberBox::Change();
    if (auto* track = dynamic_cast<TvxCustomTrack*>(BindingSource())) track->SetValue(Value());
}

void TvxMacValueLabel::SetBindingSource(TvxControl* Value) {
    TvxNumberBox::SetBindingSource(Value);
    auto* track = dynamic_cast<TvxCustomTrack*>(Value);
    // Any other source, or null, keeps the present range and steps.
    if (!track) return;
    SetMin(track->Min());
    SetMax(track->Max());
    const float frequency = track->Frequency();
    SetHorzIncrement(frequency);
    SetVertIncrement(5 * frequency);
    // A whole frequency makes the label an integer field. For example, 2 gives steps of 2 and 10
    // with integers, while 0.25 gives 0.25 and 1.25 with fractions.
    SetValueType(std::trunc(frequency) == frequency ? vxValueInteger : vxValueFloat);
}

} // namespace zf
