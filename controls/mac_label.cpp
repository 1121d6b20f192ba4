#include "controls/mac_label.h"

#include <algorithm>

#include "controls/unit_services.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxMacLabel) {
    using C = TvxMacLabel;
    c.Property("FontColor", &C::FontColor, &C::SetFontColor);
    c.Property("Shadow", &C::Shadow, &C::SetShadow).Default(true);
    c.Property("ShadowSize", &C::ShadowSize, &C::SetShadowSize).Default(1.0f);
    c.Property("ShadowOpacity", &C::ShadowOpacity, &C::SetShadowOpacity).Default(1.0f);
    c.Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Stored(std::function<bool(const TObject*)>([](const TObject* o) {
        return static_cast<const TvxMacLabel*>(o)->Shadow();
    }));
    c.Property("TextPadding", &C::TextPadding, &C::SetTextPadding);
}
ZF_PUBLISHED(TvxMacPanel) {
    using C = TvxMacPanel;
    c.Property("Corners", &C::Corners, &C::SetCorners).Stored(std::function<bool(const TObject*)>([](const TObject* o) {
        return static_cast<const C*>(o)->Corners() != AllCorners;
    }));
    c.Property("CornerType", &C::CornerType, &C::SetCornerType).Default(vxCornerRound);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Radius", &C::Radius, &C::SetRadius);
    c.Property("Sides", &C::Sides, &C::SetSides).Stored(std::function<bool(const TObject*)>([](const TObject* o) {
        return static_cast<const C*>(o)->Sides() != AllSides;
    }));
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeCap", &C::StrokeCap, &C::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeDash", &C::StrokeDash, &C::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeJoin", &C::StrokeJoin, &C::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
}

// =====================================================================================================
// TvxMacLabel
// =====================================================================================================

TvxMacLabel::TvxMacLabel(TComponent* AOwner) : TvxLabel(AOwner) {}
TvxMacLabel::~TvxMacLabel() = default;

void TvxMacLabel::AfterConstruction() {
    TvxLabel::AfterConstruction();
    FTextPadding = Create<TvxBounds>(TvxRect{0, 0, 0, 0});
    FTextPadding->SetOnChange([this](TObject*) {
        if (FTextPart) FTextPart->Padding()->Assign(FTextPadding);
    });
}

void TvxMacLabel::BeforeDestruction() {
    TvxLabel::BeforeDestruction();
    FreeAndNil(FTextPadding);
}

std::string TvxMacLabel::FontColor() const {
    return FontFill() ? vxColorToStr(FontFill()->SolidColor()) : "#FFFFFFFF";
}

void TvxMacLabel::SetFontColor(const std::string& Value) {
    if (!FontFill()) return;
    FontFill()->SetStyle(vxBrushSolid);
    FontFill()->SetColor(Value);
}

void TvxMacLabel::SetShadow(bool Value) {
    if (FShadow == Value) return;
    FShadow = Value;
    Repaint();
}

void TvxMacLabel::SetShadowSize(float Value) {
    if (FShadowSize == Value) return;
    FShadowSize = Value;
    Repaint();
}

void TvxMacLabel::SetShadowOpacity(float Value) {
    if (FShadowOpacity == Value) return;
    FShadowOpacity = std::clamp(Value, 0.0f, 1.0f);
    Repaint();
}

void TvxMacLabel::SetShadowColor(const std::string& Value) {
    if (FShadowColor == Value) return;
    FShadowColor = Value;
    Repaint();
}

void TvxMacLabel::SetTextPadding(TvxBounds* Value) {
    FTextPadding->Assign(Value);
}

void TvxMacLabel::ApplyStyle() {
    TvxLabel::ApplyStyle();
    FTextPart = dynamic_cast<TvxText*>(FindResource("text"));
    if (FTextPart && FTextPadding) FTextPart->Padding()->Assign(FTextPadding);
}

void TvxMacLabel::FreeStyle() {
    FTextPart = nullptr;
    TvxLabel::FreeStyle();
}

void TvxMacLabel::FontChanged() {
    TvxLabel::FontChanged();
    Repaint();
}

void TvxMacLabel::Paint() {
    TvxCanvas* canvas = Canvas();
    if (canvas && FShadow && Visible()) {
        const int state = canvas->SaveCanvas();
        canvas->Font()->Assign(Font());
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetColor(FShadowColor);
        const float dx = FTextPadding ? FTextPadding->Left() : 0;
        const TvxRect r{dx, -FShadowSize, Width() + dx, Height() - FShadowSize};
        canvas->FillText(r, ClipRect(), Text(), LabelWordWrap(), AbsoluteOpacity() * FShadowOpacity, TextAlign(),
                         VertTextAlign());
        canvas->RestoreCanvas(state);
    }
    TvxLabel::Paint();
    if (canvas) {
        canvas->Font()->Assign(Font());
        FTextWidth = canvas->TextWidth(Text());
        FTextHeight = canvas->TextHeight(Text());
    }
}

// =====================================================================================================
// TvxMacPanel
// =====================================================================================================

TvxMacPanel::TvxMacPanel(TComponent* AOwner) : TvxPanel(AOwner) {
    FFill = NewSolidBrush("#FF333333");
    FFill->SetOnChanged([this](TObject*) { FillChanged(); });
    FStroke = NewSolidBrush("#FF000000");
    FStroke->SetOnChanged([this](TObject*) { StrokeChanged(); });
}

TvxMacPanel::~TvxMacPanel() {
    FreeAndNil(FStroke);
    FreeAndNil(FFill);
}

void TvxMacPanel::FillChanged() {
    Repaint();
    UpdateEffects();
}

void TvxMacPanel::StrokeChanged() {
    Repaint();
    UpdateEffects();
}

void TvxMacPanel::BeforePaint() {
    TvxPanel::BeforePaint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Fill()->Assign(FFill);
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->SetStrokeCap(FStrokeCap);
    canvas->SetStrokeJoin(FStrokeJoin);
    canvas->SetStrokeDash(FStrokeDash);
}

void TvxMacPanel::Show() {
    if (Visible()) return;
    SetVisible(true);
    AnimateFloat("Opacity", 1, 0.2f, vxAnimationIn, vxInterpolationLinear);
}

void TvxMacPanel::Hide() {
    if (!Visible()) return;
    AnimateFloatWait("Opacity", 0, 0.2f, vxAnimationIn, vxInterpolationLinear);
    SetVisible(false);
}

} // namespace zf
