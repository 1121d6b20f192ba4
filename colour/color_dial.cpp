/*
 * Builds a colour dial from a wheel and a knob laid over its centre. The knob's angle holds the
 * hue, while the wheel holds saturation, lightness and the step, so Color() has to combine the
 * two. A click on the wheel goes through SetColor to the knob; knob turns and wheel changes reach
 * the host through DoChange. Both parts are made in AfterConstruction, and the properties that
 * forward to them cannot be used before that.
 */
#include "colour/color_dial.h"

#include <algorithm>
#include <cmath>

#include "vector/controls/dials.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"

namespace zf {

ZF_PUBLISHED(TvxMacColorDial) {
    using T = TvxMacColorDial;
    c.Property("AutoHideBars", &T::AutoHideBars, &T::SetAutoHideBars).NoDefault();
    c.Property("StepAngle", &T::StepAngle, &T::SetStepAngle).NoDefault();
    c.Property("Saturation", &T::Saturation, &T::SetSaturation).NoDefault();
    c.Property("Luminance", &T::Luminance, &T::SetLuminance).NoDefault();
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
    c.Property("OnColorClick", &T::OnColorClick, &T::SetOnColorClick);
}

TvxMacColorDial::TvxMacColorDial(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxMacColorDial::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetWidth(215);
    SetHeight(215);
    FWheel = Create<TvxMacColorWheel>(this);
    FWheel->SetStored(false);
    FWheel->SetLocked(true);
    FWheel->SetAlign(vaClient);
    // The segments and the knob get the same quarter turn, which keeps their zero points lined up;
    // changing one alone would make the knob point at a wrong hue.
    FWheel->SegmentLayer()->SetRotateAngle(-90);
    AddObject(FWheel);
    FKnob = Create<TvxAngleButton>(this);
    FKnob->SetStored(false);
    FKnob->SetLocked(true);
    FKnob->SetRotateAngle(-90);
    FKnob->SetFrequency(float(FWheel->StepAngle()));
    AddObject(FKnob);

    // SetColor turns the knob silently, so DoChange is called here by hand, after OnColorClick.
    FWheel->SetOnClick([this](TObject*, const std::string& AColor) {
        SetColor(AColor);
        DoColorClick(AColor);
        DoChange();
    });
    FWheel->SetOnChanged([this](TObject*) { DoChange(); });
    FKnob->SetOnChange([this](TObject*) { DoChange(); });
    FWheel->SetOnResized([this](TObject*) { DoResized(); });
    DoResized();
}

void TvxMacColorDial::BeforeDestruction() {
    // The parts are children: the tree frees them.
    FKnob = nullptr;
    FWheel = nullptr;
    TvxLayout::BeforeDestruction();
}

void TvxMacColorDial::DoResized() {
    TvxLayout::DoResized();
    // SetWidth and SetHeight in AfterConstruction can lead here before the parts exist, and
    // teardown clears both pointers.
    if (!FWheel || !FKnob) return;
    const float side = std::min(Width(), Height()) / 2;
    FKnob->SetWidth(side);
    FKnob->SetHeight(side);
    // WheelCenter is in the wheel's own coordinates, so it goes through absolute ones into the
    // dial's.
    const TvxPoint centre = AbsoluteToLocal(FWheel->LocalToAbsolute(FWheel->WheelCenter()));
    FKnob->SetBounds(centre.X - side / 2, centre.Y - side / 2, side, side);
}

bool TvxMacColorDial::AutoHideBars() const { return FWheel->AutoHideBars(); }
void TvxMacColorDial::SetAutoHideBars(bool Value) { FWheel->SetAutoHideBars(Value); }
int TvxMacColorDial::StepAngle() const { return FWheel->StepAngle(); }

void TvxMacColorDial::SetStepAngle(int Value) {
    FKnob->SetFrequency(float(Value));
    FWheel->SetStepAngle(Value);
}

float TvxMacColorDial::Saturation() const { return FWheel->Saturation(); }
void TvxMacColorDial::SetSaturation(float Value) { FWheel->SetSaturation(Value); }
float TvxMacColorDial::Luminance() const { return FWheel->Luminance(); }
void TvxMacColorDial::SetLuminance(float Value) { FWheel->SetLuminance(Value); }

std::string TvxMacColorDial::Color() const {
    // A knob at 90 gives 270 / 360 = 0.75. A knob at 0 gives fmod(360, 360) = 0, and one at 450
    // would give -0.25, which the next line lifts to 0.75.
    float hue = std::fmod(360 - FKnob->Value(), 360.0f) / 360;
    if (hue < 0) hue += 1;
    return vxColorToStr(vxHSLtoRGB(hue, Saturation(), Luminance()));
}

void TvxMacColorDial::SetColor(const std::string& Value) {
    const TvxColor color = vxStrToColor(Value.size() == 6 ? "#FF" + Value : Value);
    float h = 0, s = 0, l = 0;
    vxRGBtoHSL(color, h, s, l);
    TNotifyEvent saved = FKnob->OnChange();
    FKnob->SetOnChange(nullptr);
    // Mirrors Color(): hue 0.25 turns the knob to 270, and from there (360 - 270) / 360 reads back
    // as 0.25.
    FKnob->SetValue(360 - h * 360);
    FKnob->SetOnChange(std::move(saved));
    RefreshContent();
}

void TvxMacColorDial::RefreshContent() {
    FWheel->RefreshContent();
    // The wheel may hold another step than SetStepAngle was given, so the knob takes the wheel's
    // here.
    FKnob->SetFrequency(float(FWheel->StepAngle()));
    FKnob->BringToFront();
}

void TvxMacColorDial::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacColorDial::DoColorClick(const std::string& AColor) {
    if (FOnColorClick) FOnColorClick(this, AColor);
}

} // namespace zf
