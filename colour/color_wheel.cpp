/*
 * Builds the pie segments as child shapes and turns a pointer position into a colour. The two
 * track bars themselves hold saturation and lightness, with no second copy: a bar change goes
 * through BarChanged, which first rebuilds the segments and then fires OnChanged. A mouse release
 * on the segment layer goes through ColorAtLayerPoint to DoClick. The saturation and luminance
 * accessors read the bars without a null test, so they need AfterConstruction to have run.
 */
#include "colour/color_wheel.h"

#include <cmath>
#include <numbers>

#include "rtl/numbers.h"
#include "vector/controls/tracks.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/scene/animations.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacColorWheel) {
    using T = TvxMacColorWheel;
    c.Property("AutoHideBars", &T::AutoHideBars, &T::SetAutoHideBars).NoDefault();
    c.Property("StepAngle", &T::StepAngle, &T::SetStepAngle).NoDefault();
    c.Property("Saturation", &T::Saturation, &T::SetSaturation).NoDefault();
    c.Property("Luminance", &T::Luminance, &T::SetLuminance).NoDefault();
    c.Property("OnClick", &T::OnClick, &T::SetOnClick);
    c.Property("OnChanged", &T::OnChanged, &T::SetOnChanged);
}

TvxMacColorWheel::TvxMacColorWheel(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxMacColorWheel::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetWidth(215);
    SetHeight(215);
    auto part = []<class T>(T* object, TvxObject* parent) {
        // The parts are made again by each construction, so they stay out of the stored form.
        object->SetStored(false);
        object->SetLocked(true);
        parent->AddObject(object);
        return object;
    };
    FSideHolder = part(Create<TvxLayout>(this), this);
    FSideHolder->SetWidth(15);
    FSideHolder->SetAlign(vaMostLeft);
    FSideHolder->SetClipChildren(true);
    FBottomHolder = part(Create<TvxLayout>(this), this);
    FBottomHolder->SetHeight(15);
    FBottomHolder->Padding()->SetLeft(15);
    FBottomHolder->SetAlign(vaMostBottom);
    FBottomHolder->SetClipChildren(true);

    FLightnessBar = part(Create<TvxTrackBar>(this), FSideHolder);
    FLightnessBar->SetAlign(vaClient);
    FLightnessBar->SetOrientation(vxVertical);
    FLightnessBar->SetRotateAngle(180);
    FLightnessBar->SetValue(50);
    FSaturationBar = part(Create<TvxTrackBar>(this), FBottomHolder);
    FSaturationBar->SetAlign(vaClient);
    FSaturationBar->SetOrientation(vxHorizontal);
    FSaturationBar->SetValue(100);
    // The handlers are attached after the starting values 50 and 100, so construction does not
    // fire OnChanged.
    FLightnessBar->SetOnChange([this](TObject*) { BarChanged(); });
    FSaturationBar->SetOnChange([this](TObject*) { BarChanged(); });
    FLightnessBar->SetOnDblClick([this](TObject*) { FLightnessBar->SetValue(50); });
    FSaturationBar->SetOnDblClick([this](TObject*) { FSaturationBar->SetValue(100); });

    FSegments = part(Create<TvxLayout>(this), this);
    FSegments->SetAlign(vaClient);
    FSegments->SetHitTest(true);
    // The pies have hit testing off, so the layer itself gets the release, with X and Y in its own
    // coordinates as ColorAtLayerPoint expects.
    FSegments->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, float X, float Y) {
        DoClick(vxColorToStr(ColorAtLayerPoint(X, Y)));
    });
    FSegments->SetOnMouseEnter([this](TObject*) {
        if (FAutoHideBars && !IsDesigning()) FadeBars(1);
    });
    FSegments->SetOnMouseLeave([this](TObject*) {
        // The second test keeps the bars when the pointer leaves the segments but the wheel still
        // counts as under it.
        if (FAutoHideBars && !IsDesigning() && !IsMouseOver()) FadeBars(0);
    });
    RefreshContent();
}

// With FSegments null, a late RefreshContent, for example from ChangeParent, returns at once.
void TvxMacColorWheel::BeforeDestruction() {
    // The parts are children: the tree frees them.
    FSegments = nullptr;
    FLightnessBar = FSaturationBar = nullptr;
    FSideHolder = FBottomHolder = nullptr;
    TvxLayout::BeforeDestruction();
}

// SetAutoHideBars only stores the flag; the bars are first hidden here, once the stored properties
// have been read.
void TvxMacColorWheel::Loaded() {
    TvxLayout::Loaded();
    if (!FAutoHideBars) return;
    const bool over = IsMouseOver();
    FLightnessBar->SetVisible(over);
    FSaturationBar->SetVisible(over);
}

void TvxMacColorWheel::ChangeParent(TvxObject* OldParent) {
    TvxLayout::ChangeParent(OldParent);
    RefreshContent();
}

void TvxMacColorWheel::FadeBars(float AOpacity) {
    // A bar hidden after loading comes back when the pointer does.
    for (TvxTrackBar* bar : {FLightnessBar, FSaturationBar}) {
        // A hidden bar is made visible at opacity 0 so that the fade starts from nothing. Fading
        // out leaves Visible on and changes only the opacity.
        if (AOpacity > 0 && !bar->Visible()) {
            bar->SetOpacity(0);
            bar->SetVisible(true);
        }
        bar->AnimateFloat("Opacity", AOpacity, 0.2f, vxAnimationIn, vxInterpolationLinear);
    }
}

void TvxMacColorWheel::SetStepAngle(int Value) {
    if (Value == FStepAngle) return;
    // The lower limit also keeps the loop in RefreshContent moving: a step of 0 would never end
    // it.
    FStepAngle = Value < 2 ? 2 : Value;
    RefreshContent();
}

float TvxMacColorWheel::Saturation() const { return FSaturationBar->Value() / 100; }
// Writing the property acts like moving the bar: 0.756 becomes 75 and reads back as 0.75.
void TvxMacColorWheel::SetSaturation(float Value) { FSaturationBar->SetValue(float(Trunc(Value * 100))); }
float TvxMacColorWheel::Luminance() const { return FLightnessBar->Value() / 100; }
void TvxMacColorWheel::SetLuminance(float Value) { FLightnessBar->SetValue(float(Trunc(Value * 100))); }

void TvxMacColorWheel::BarChanged() {
    RefreshContent();
    DoChanged();
}

void TvxMacColorWheel::RefreshContent() {
    if (!FSegments || IsDestroying()) return;
    FSegments->BeginUpdate();
    // Runs backwards because each freed pie shortens the child list.
    for (int i = FSegments->ChildrenCount() - 1; i >= 0; --i)
        if (auto* pie = dynamic_cast<TvxPie*>(FSegments->Children(i))) pie->Free();
    const int s = FStepAngle;
    const float sat = Saturation(), lum = Luminance();
    int i = 0;
    // Starting half a step early centres the first segment on hue 0. With a step of 30, a runs
    // from -15 to 315, giving 12 pies; pie 3 covers 75 to 105 degrees and has hue 90/360 = 0.25.
    for (int a = (-s) / 2; a < 360 - s / 2; a += s, ++i) {
        auto* pie = Create<TvxPie>(this);
        pie->SetStored(false);
        pie->SetAlign(vaClient);
        pie->SetStartAngle(float(a));
        pie->SetEndAngle(float(a + s));
        const std::string color = vxColorToStr(vxHSLtoRGB(float(s) * i / 360, sat, lum));
        pie->Fill()->SetColor(color);
        pie->Stroke()->SetColor(color);
        pie->SetHitTest(false);
        FSegments->AddObject(pie);
    }
    FSegments->EndUpdate();
    FSegments->Repaint();
}

// The bars take room on the left and at the bottom, so this is not the middle of the wheel: at 215
// x 215 the layer is 200 x 200 and its centre is (115, 100).
TvxPoint TvxMacColorWheel::WheelCenter() {
    return AbsoluteToLocal(FSegments->LocalToAbsolute({FSegments->Width() / 2, FSegments->Height() / 2}));
}

TvxColor TvxMacColorWheel::ColorAtLayerPoint(float X, float Y) {
    // Pie angles turn clockwise on the screen (y grows downwards), so the hue drawn under the pointer is the
    // clockwise angle from the right. atan2 also answers straight above and below the centre.
    const double dx = X - FSegments->Width() / 2.0, dy = Y - FSegments->Height() / 2.0;
    // On a 200 x 200 layer the point (100, 200) gives dy = 100, so 90 degrees and hue 0.25; (100,
    // 0) gives -90, turned into 270 and hue 0.75. The angle does not snap to StepAngle.
    double angle = (dx == 0 && dy == 0) ? 0 : std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (angle < 0) angle += 360;
    float hue = float(angle / 360);
    // A tiny negative angle plus 360 can round to exactly 1 as a float, which is hue 0 again.
    if (hue >= 1) hue -= 1;
    return vxHSLtoRGB(hue, Saturation(), Luminance());
}

void TvxMacColorWheel::DoClick(const std::string& AColor) {
    if (FOnClick) FOnClick(this, AColor);
}

void TvxMacColorWheel::DoChanged() {
    if (FOnChanged) FOnChanged(this);
}

} // namespace zf
