#include "controls/small_shapes.h"

#include <algorithm>

#include "controls/mac_path.h"
#include "rtl/prop_value.h"
#include "vector/controls/text_control.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_PUBLISHED(TvxYinYang) {}

ZF_PUBLISHED(TvxMacBadgeCounter) {
    using C = TvxMacBadgeCounter;
    c.Property("ShowReflection", &C::ShowReflection, &C::SetShowReflection).Default(true);
    c.Property("Text", &C::Text, &C::SetText);
}

ZF_PUBLISHED(TvxMacRectangle) {}

ZF_PUBLISHED(TvxSlideImage) {
    using C = TvxSlideImage;
    c.Property("DummyFloat", &C::DummyFloat, &C::SetDummyFloat).Default(1.0f);
}

namespace {

constexpr const char* DarkHalfPath =
    "M 237.03357,535.89447 C 202.33643,535.50503 174.17643,507.34503 174.17643,472.64789 C 174.17643,437.95075 "
    "202.33643,409.79074 237.03357,409.64789 C 271.73071,409.50503 299.89071,381.34503 299.89071,346.64789 C "
    "299.89071,311.95075 271.73071,283.79074 237.03357,283.08742 C 170.03835,282.3841 115.66542,339.17042 "
    "115.66542,409.13928 C 115.66542,479.10815 170.03835,535.89447 237.03357,535.89447 z";
constexpr const char* LightHalfPath =
    "M 238.52256,283.08096 C 273.2197,283.4704 301.3797,311.6304 301.3797,346.32754 C 301.3797,381.02468 "
    "273.2197,409.18469 238.52256,409.32754 C 203.82542,409.4704 175.66542,437.6304 175.66542,472.32754 C "
    "175.66542,507.02468 203.82542,535.18469 238.52256,535.88801 C 305.51778,536.59133 359.89071,479.80501 "
    "359.89071,409.83615 C 359.89071,339.86728 305.51778,283.08096 238.52256,283.08096 z";
constexpr const char* GlintPath =
    "M 95.500,63.499 C 98.881,63.499 101.980,62.283 104.401,60.257 C 103.061,56.637 99.588,54.051 95.500,54.051 "
    "C 91.412,54.051 87.938,56.637 86.599,60.257 C 89.020,62.283 92.120,63.499 95.500,63.499 Z ";
constexpr const char* GlintSvg =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"192\" "
    "height=\"128\" viewBox=\"0 0 192 128\">\r\n"
    "<defs>\r\n"
    "<linearGradient id=\"Gradient_1\" gradientUnits=\"userSpaceOnUse\" x1=\"95.5\" y1=\"54.05\" x2=\"95.5\" "
    "y2=\"63.499\">\r\n"
    "<stop offset=\"0\" stop-color=\"#FFFFFF\"/>\r\n"
    "<stop offset=\"1\" stop-color=\"#E71E1E\" stop-opacity=\"0.794\"/>\r\n"
    "</linearGradient>\r\n"
    "</defs>\r\n"
    "<g id=\"Layer_1\">\r\n"
    "<g opacity=\"0.7\">\r\n"
    "<path d=\"M95.5,63.499 C98.881,63.499 101.98,62.283 104.401,60.257 C103.061,56.637 99.588,54.051 95.5,54.051 "
    "C91.412,54.051 87.938,56.637 86.599,60.257 C89.02,62.283 92.12,63.499 95.5,63.499 z\" "
    "fill=\"url(#Gradient_1)\"/>\r\n"
    "</g>\r\n"
    "</g>\r\n"
    "</svg>\r\n";

template <class T> T* Part(TvxObject* Owner, TvxObject* Parent) {
    auto* part = Create<T>(Owner);
    part->SetLocked(true);
    part->SetStored(false);
    part->SetHitTest(false);
    Parent->AddObject(part);
    return part;
}

// Out of the parent, then freed.
template <class T> void FreePart(T*& Part) {
    if (Part && Part->Parent()) Part->Parent()->RemoveObject(Part);
    FreeAndNil(Part);
}

} // namespace

// --- yin-yang ---------------------------------------------------------------------------------------------

void TvxYinYang::AfterConstruction() {
    TvxLayout::AfterConstruction();
    FDarkHalf = Part<TvxMacPath>(this, this);
    FDarkHalf->SetAlign(vaClient);
    FDarkHalf->Data()->SetData(DarkHalfPath);
    FDarkHalf->Fill()->SetColor("#FF000000");
    FDarkHalf->Stroke()->SetStyle(vxBrushNone);
    FLightHalf = Part<TvxMacPath>(this, this);
    FLightHalf->SetAlign(vaClient);
    FLightHalf->Data()->SetData(LightHalfPath);
    FLightHalf->Fill()->SetColor("#FFFFFFFF");
    FLightHalf->Stroke()->SetStyle(vxBrushNone);
    FLightDot = Part<TvxCircle>(this, this);
    FLightDot->Fill()->SetColor("#FFFFFFFF");
    FDarkDot = Part<TvxCircle>(this, this);
    FDarkDot->Fill()->SetColor("#FF000000");
    SetHitTest(true);
    SetWidth(50);
    SetHeight(50);
    DoResized();
}

void TvxYinYang::BeforeDestruction() {
    for (TvxVisualObject* part : std::initializer_list<TvxVisualObject*>{FLightDot, FDarkDot, FLightHalf, FDarkHalf})
        if (part && part->Parent()) part->Parent()->RemoveObject(part);
    TvxLayout::BeforeDestruction();
    FreeAndNil(FLightDot);
    FreeAndNil(FDarkDot);
    FreeAndNil(FLightHalf);
    FreeAndNil(FDarkHalf);
}

void TvxYinYang::DoResized() {
    TvxLayout::DoResized();
    if (!FDarkHalf || !FLightHalf || !FLightDot || !FDarkDot) return;
    const float w = Width(), h = Height();
    FDarkHalf->Spacing()->SetRight(0.2f * w);
    FLightHalf->Spacing()->SetLeft(0.2f * w);
    for (TvxCircle* dot : {FLightDot, FDarkDot}) {
        dot->SetWidth(0.1f * w);
        dot->SetHeight(0.1f * h);
    }
    FLightDot->Position()->SetPoint({0.5f * w - 0.5f * FLightDot->Width(), 0.25f * h - 0.5f * FLightDot->Height()});
    FDarkDot->Position()->SetPoint({0.5f * w - 0.5f * FDarkDot->Width(), 0.75f * h - 0.5f * FDarkDot->Height()});
}

// --- badge counter ----------------------------------------------------------------------------------------

void TvxMacBadgeCounter::AfterConstruction() {
    TvxRoundRect::AfterConstruction();
    SetWidth(20);
    SetHeight(20);
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#FFBA0A21");
    Stroke()->SetStyle(vxBrushNone);
    SetStrokeThickness(2);
    SetHitTest(true);
    MakeGlint();
    FRing = Part<TvxRoundRect>(this, this);
    FRing->SetAlign(vaClient);
    FRing->Fill()->SetStyle(vxBrushNone);
    FRing->Stroke()->SetStyle(vxBrushSolid);
    FRing->Stroke()->SetColor("#FFCCCCCC");
    FRing->SetStrokeThickness(2);
    FLabel = Part<TvxLabel>(this, FRing);
    FLabel->SetAlign(vaClient);
    FLabel->Font()->SetFamily("Arial");
    FLabel->Font()->SetSize(13);
    FLabel->Font()->SetStyle(vxFontBold);
    FLabel->FontFill()->SetStyle(vxBrushSolid);
    FLabel->SetTextAlign(vxTextAlignCenter);
    FLabel->SetVertTextAlign(vxTextAlignCenter);
    FLabel->Padding()->SetTop(1);
    FLabel->SetPaintType(vxNormal);
    FLabel->SetText("0");
}

void TvxMacBadgeCounter::MakeGlint() {
    TvxMacPath* glint = nullptr;
    // The picture-format shape lives above the control set; it is used when the program has registered it.
    if (TClass svg = GetClass("TvxSvg")) {
        TObject* made = CreateInstance(svg, this);
        glint = dynamic_cast<TvxMacPath*>(made);
        if (!glint && made) made->Free();
    }
    const bool asPicture = glint != nullptr;
    if (!glint) glint = Create<TvxMacPath>(this);
    glint->SetLocked(true);
    glint->SetStored(false);
    glint->SetHitTest(false);
    AddObject(glint);
    glint->SetBounds(0, 0, 20, 10);
    glint->SetUsePathShape(true);
    glint->SetBuffered(false);
    glint->Data()->SetData(GlintPath);
    if (asPicture) {
        glint->Fill()->SetStyle(vxBrushNone);
        glint->Stroke()->SetStyle(vxBrushNone);
        SetPropValue(glint, "SVG", Variant(std::string(GlintSvg)));
    } else {
        // The same look without the picture format: the outline with the document's gradient and opacity.
        glint->Stroke()->SetStyle(vxBrushNone);
        glint->Fill()->SetStyle(vxBrushGradient);
        TvxGradient* gradient = glint->Fill()->Gradient();
        gradient->SetStyle(vxLinearGradient);
        gradient->Points()->Clear();
        gradient->StartPosition()->SetPoint({0.5f, 0});
        gradient->StopPosition()->SetPoint({0.5f, 1});
        gradient->AddPoint("#FFFFFFFF", 0);
        gradient->AddPoint("#CAE71E1E", 1);
        glint->SetOpacity(0.7f);
    }
    FGlint = glint;
}

void TvxMacBadgeCounter::BeforeDestruction() {
    for (TvxVisualObject* part : std::initializer_list<TvxVisualObject*>{FLabel, FRing, FGlint})
        if (part && part->Parent()) part->Parent()->RemoveObject(part);
    TvxRoundRect::BeforeDestruction();
    FreeAndNil(FLabel);
    FreeAndNil(FRing);
    FreeAndNil(FGlint);
}

void TvxMacBadgeCounter::DoResized() {
    if (FGlint) {
        FGlint->SetWidth(Width());
        FGlint->SetHeight(0.5f * Height());
    }
    TvxRoundRect::DoResized();
    Realign();
}

bool TvxMacBadgeCounter::ShowReflection() const { return FGlint && FGlint->Visible(); }

void TvxMacBadgeCounter::SetShowReflection(bool Value) {
    if (FGlint) FGlint->SetVisible(Value);
}

std::string TvxMacBadgeCounter::Text() const { return FLabel ? FLabel->GetText() : std::string(); }

void TvxMacBadgeCounter::SetText(const std::string& Value) {
    if (!FLabel) return;
    float width = vxTextWidth(Value, FLabel->Font(), vxNormal);
    if (width > Height()) width += 16;
    SetWidth(std::max(Height(), width));
    FLabel->SetText(Value);
}

// --- fading rectangle -------------------------------------------------------------------------------------

void TvxMacRectangle::Show() {
    if (Visible()) return;
    SetVisible(true);
    AnimateFloat("Opacity", 1, 0.2f, vxAnimationIn, vxInterpolationLinear);
}

void TvxMacRectangle::Hide() {
    if (!Visible()) return;
    AnimateFloat("Opacity", 0, 0.2f, vxAnimationIn, vxInterpolationLinear);
}

void TvxMacRectangle::DoAnimationFinish(TvxObject* Animation) {
    TvxRectangle::DoAnimationFinish(Animation);
    SetVisible(Opacity() > 0);
}

} // namespace zf
