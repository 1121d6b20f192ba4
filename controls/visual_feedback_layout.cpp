/*
 * Shows one message at a time by animating the layout's own opacity around a child text strip. A
 * broadcast reaches FeedbackNotification through the receiver and ends in ShowMessage or FadeOut;
 * ShowMessage fades in and starts the timer, whose tick fades out again. Placement is separate
 * from this: each Paint recomputes width and position from the surrounding area. The timer and
 * receiver call back into this object, so both are freed before the strip.
 */
#include "controls/visual_feedback_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/mac_text_box.h"
#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/visual_feedback.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_timers.h"

namespace zf {

ZF_PUBLISHED(TvxVisualFeedbackLayout) {
    using C = TvxVisualFeedbackLayout;
    c.Property("Font", &C::Font, nullptr);
    c.Property("FadeTime", &C::FadeTime, &C::SetFadeTime).Default(0.2f);
    c.Property("DisplayTime", &C::DisplayTime, &C::SetDisplayTime).Default(2.0f);
    c.Property("DisplayOpacity", &C::DisplayOpacity, &C::SetDisplayOpacity).Default(0.9f);
    c.Property("Offset", &C::Offset, &C::SetOffset).Default(20);
    c.Property("WidthFactor", &C::WidthFactor, &C::SetWidthFactor).Default(0.6f);
    c.Property("Corners", &C::Corners, &C::SetCorners).Default(AllCorners);
}

namespace {

// A broadcast value as a number; fallback when it is missing, empty or no number.
double ElementNumber(TcvElement* Data, const char* Name, double Fallback) {
    if (!Data) return Fallback;
    try {
        const Variant v = Data->GetProp(Name);
        if (VarIsEmpty(v) || VarIsNull(v)) return Fallback;
        const double d = v.AsDouble();
        // NaN must not get through: it would pass the Duration < 1 test in ShowMessage and reach
        // the cast to an integer interval.
        return std::isfinite(d) ? d : Fallback;
    } catch (const Exception&) {
        return Fallback;
    }
}

// Missing, empty or unconvertible text becomes an empty string, so a malformed broadcast doesn't
// throw into its sender.
std::string ElementText(TcvElement* Data, const char* Name) {
    if (!Data) return {};
    try {
        const Variant v = Data->GetProp(Name);
        return VarIsEmpty(v) || VarIsNull(v) ? std::string() : v.AsString();
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

TvxVisualFeedbackLayout::TvxVisualFeedbackLayout(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxVisualFeedbackLayout::AfterConstruction() {
    TvxLayout::AfterConstruction();
    FReceiver = VisualFeedbackNotifier()->CreateReceiver();
    FReceiver->SetOnNotification([this](TObject* Sender, const std::string& Command, TcvElement* Data) {
        FeedbackNotification(Sender, Command, Data);
    });
    // Made without an owner, so BeforeDestruction has to free it. It stays off until ShowMessage
    // starts it.
    FTimer = Create<TvxTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject* Sender) { HideTimer(Sender); });
    SetHeight(60);
    SetHitTest(false);
    FStrip = Create<TvxMacTextBox>(this);
    FStrip->SetLocked(true);
    FStrip->SetStored(false);
    FStrip->SetSubComponent(true);
    FStrip->Font()->SetFamily("Arial");
    FStrip->Font()->SetSize(30);
    FStrip->SetAlign(vaClient);
    FStrip->Fill()->SetStyle(vxBrushSolid);
    FStrip->Fill()->SetColor("#CCCCCCCC");
    FStrip->SetCorners(AllCorners);
    FStrip->SetxRadius(Height() / 2);
    FStrip->SetyRadius(Height() / 2);
    FStrip->SetHitTest(false);
    FStrip->SetWordWrap(true);
    AddObject(FStrip);
    // In the designer the strip stays visible so that it can be placed; at run time it is
    // transparent until the first message.
    if (!ComponentState().Contains(csDesigning)) SetOpacity(0);
}

void TvxVisualFeedbackLayout::BeforeDestruction() {
    // These go first because their handlers capture this: no tick or broadcast can then arrive
    // while the strip is being taken down.
    FreeAndNil(FTimer);
    FreeAndNil(FReceiver);
    if (FStrip) {
        RemoveObject(FStrip);
        FreeAndNil(FStrip);
    }
    TvxLayout::BeforeDestruction();
}

TvxFont* TvxVisualFeedbackLayout::Font() const {
    return FStrip ? FStrip->Font() : nullptr;
}

void TvxVisualFeedbackLayout::SetDisplayOpacity(float Value) {
    if (FDisplayOpacity == Value) return;
    // The lower bound keeps messages visible: 0 becomes 0.1, and 2 becomes 1. A message already on
    // screen keeps its opacity; the next ShowMessage uses the new one.
    FDisplayOpacity = std::clamp(Value, 0.1f, 1.0f);
}

void TvxVisualFeedbackLayout::SetOffset(int Value) {
    FOffset = std::abs(Value);
}

void TvxVisualFeedbackLayout::SetWidthFactor(float Value) {
    if (FWidthFactor == Value) return;
    // A factor of 1.5 becomes 1, the full width. The next Paint applies it through
    // UpdatePlacement.
    FWidthFactor = std::clamp(Value, 0.0f, 1.0f);
}

TvxCorners TvxVisualFeedbackLayout::Corners() const {
    // The strip itself holds this setting; without a strip the default is reported and SetCorners
    // has no effect.
    return FStrip ? FStrip->Corners() : AllCorners;
}

void TvxVisualFeedbackLayout::SetCorners(TvxCorners Value) {
    if (FStrip) FStrip->SetCorners(Value);
}

// Without a usable "DisplayMs" the duration passed on is -1, which ShowMessage replaces with
// DisplayTime.
void TvxVisualFeedbackLayout::FeedbackNotification(TObject*, const std::string& Command, TcvElement* Data) {
    if (SameText(Command, "VisualFeedback"))
        ShowMessage(ElementText(Data, "Text"), static_cast<float>(ElementNumber(Data, "DisplayMs", -1)));
    else if (SameText(Command, "VisualFeedbackHide"))
        FadeOut();
}

void TvxVisualFeedbackLayout::FadeOut() {
    AnimateFloat("Opacity", 0, FFadeTime, vxAnimationOut, vxInterpolationLinear);
}

void TvxVisualFeedbackLayout::HideTimer(TObject*) {
    // Makes the timer one-shot; left enabled, it would start the fade again at each interval.
    FTimer->SetEnabled(false);
    FadeOut();
}

void TvxVisualFeedbackLayout::ShowMessage(const std::string& Text, float Duration) {
    SetOpacity(0);
    // Stops the countdown of an earlier message, which would otherwise hide the new one too soon.
    FTimer->SetEnabled(false);
    BringToFront();
    if (FStrip) FStrip->SetText(Text);
    // DisplayTime counts in seconds, Duration in milliseconds.
    if (Duration < 1) Duration = FDisplayTime * 1000;
    AnimateFloat("Opacity", FDisplayOpacity, FFadeTime, vxAnimationIn, vxInterpolationLinear);
    // Capped as a double before the cast, because a larger value would not fit in uint32_t.
    const double interval = std::min<double>(Duration + FFadeTime, UINT32_MAX);
    FTimer->SetInterval(static_cast<uint32_t>(interval));
    FTimer->SetEnabled(true);
}

std::function<bool(TComponent*, float&, float&)>& FeedbackHostSize() {
    // Created on first use, so it can be installed at any point of program start. It is empty
    // until then, which UpdatePlacement tests before calling it.
    static std::function<bool(TComponent*, float&, float&)> answer;
    return answer;
}

void TvxVisualFeedbackLayout::UpdatePlacement() {
    TvxObject* reference = Parent();
    float W = 0, H = 0;
    // A parent takes precedence, then the host's answer, then the scene's root. The host is asked
    // only without a parent, and only its success makes W and H valid here.
    const bool onHost =
        !reference && Scene() && FeedbackHostSize() && FeedbackHostSize()(Scene()->GetComponent(), W, H);
    if (!onHost) {
        if (!reference && Scene()) reference = Scene()->GetRoot();
        // Measuring against itself would multiply the width by the factor again at every paint.
        if (!reference || !reference->IsVisual() || reference == this) return;
        W = reference->Visual()->Width();
        H = reference->Visual()->Height();
    }
    // The width comes first because X depends on it. In an area of 500 by 300 with factor 0.6,
    // height 60 and offset 20, the width is 300, X is 250 - 150 = 100 and Y is 300 - 60 - 20 =
    // 220.
    SetWidth(W * FWidthFactor);
    Position()->SetX(W / 2 - Width() / 2);
    Position()->SetY(H - Height() - static_cast<float>(FOffset));
}

void TvxVisualFeedbackLayout::Paint() {
    TvxLayout::Paint();
    if (IsDestroying() || ComponentState().Contains(csDestroying)) return;
    // Done at each paint, so the strip follows a resized parent or scene without listening for it.
    UpdatePlacement();
}

void TvxVisualFeedbackLayout::Realign() {
    TvxLayout::Realign();
    if (!FStrip) return;
    // The radii follow the height to keep the ends round: a height of 40 gives 20.
    FStrip->SetxRadius(Height() / 2);
    FStrip->SetyRadius(Height() / 2);
}

} // namespace zf
