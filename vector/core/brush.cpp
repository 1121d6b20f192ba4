/*
 * Keeps a style together with one permanently owned part for each of the gradient, bitmap,
 * resource and visual styles. Each part reports its changes to the brush, which passes them on
 * through its own FOnChanged. Setters for the parts copy contents into the owned object and never
 * swap the pointer, so those connections last as long as the brush. The style decides which part
 * is streamed and which is copied by Assign. The component at the end wraps a brush so that
 * AsString can run it through the component writer.
 */
#include "vector/core/brush.h"

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/memory_stream.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/brush_links.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/notify_persistent.h"

namespace zf {

namespace {

// The cast is unchecked, so the rule may only be given TvxBrush objects.
template <TvxBrushStyle S> bool StyleIs(const TObject* o) {
    return static_cast<const TvxBrush*>(o)->Style() == S;
}

} // namespace

ZF_PUBLISHED(TvxBrush) {
    using T = TvxBrush;
    using Rule = std::function<bool(const TObject*)>;
    // The colour is streamed only for a solid brush whose colour differs from its default; a
    // reader otherwise keeps the colour its brush already has.
    c.Property("Color", &T::Color, &T::SetColor).Stored(Rule([](const TObject* o) {
        auto* brush = static_cast<const TvxBrush*>(o);
        return brush->Style() == vxBrushSolid && brush->SolidColor() != brush->DefaultColor();
    }));
    c.Property("Bitmap", &T::Bitmap, &T::SetBitmap).Stored(Rule(StyleIs<vxBrushBitmap>));
    c.Property("Style", &T::Style, &T::SetStyle);
    c.Property("Gradient", &T::Gradient, &T::SetGradient).Stored(Rule(StyleIs<vxBrushGradient>));
    c.Property("Resource", &T::Resource, &T::SetResource).Stored(Rule(StyleIs<vxBrushResource>));
    c.Property("Visual", &T::Visual, &T::SetVisual).Stored(Rule(StyleIs<vxBrushVisual>));
}

TvxBrush::TvxBrush(TvxBrushStyle defaultStyle, TvxColor defaultColor)
    : FSolidColor(defaultColor), FStyle(defaultStyle), FGradient(Create<TvxGradient>()),
      FVisual(Create<TvxVisual>()), FDefaultStyle(defaultStyle), FDefaultColor(defaultColor),
      FResource(Create<TvxBrushResource>()), FBitmap(Create<TvxBrushBitmap>()) {
    // The handlers capture this, so the parts must not outlive the brush; the destructor frees all
    // four.
    auto change = [this](TObject*) { Change(); };
    FGradient->SetOnChanged(change);
    FVisual->SetOnChanged(change);
    FResource->SetOnChanged(change);
    FBitmap->SetOnChanged(change);
}

TvxBrush::~TvxBrush() {
    FBitmap->Free();
    FVisual->Free();
    FResource->Free();
    FGradient->Free();
}

void TvxBrush::Change() {
    if (FOnChanged) FOnChanged(this);
}

// With the resource style the colour comes from the linked brush, which may itself resolve
// further; without a link the brush's own stored colour is the answer. Color, by contrast, returns
// the stored one.
TvxColor TvxBrush::SolidColor() const {
    if (FStyle == vxBrushResource)
        if (TvxBrush* brush = FResource->Brush()) return brush->SolidColor();
    return FSolidColor;
}

void TvxBrush::SetSolidColor(TvxColor value) {
    if (UpdateValue(FSolidColor, value)) Change();
}

std::string TvxBrush::Color() const {
    return vxColorToStr(FSolidColor);
}

// The text reaches the gradient too when that style is active, so one assignment can notify more
// than once.
void TvxBrush::SetColor(const std::string& value) {
    SetSolidColor(vxStrToColor(value));
    if (FStyle == vxBrushGradient) FGradient->SetColor(value);
}

void TvxBrush::SetStyle(TvxBrushStyle value) {
    if (UpdateValue(FStyle, value)) Change();
}

void TvxBrush::SetGradient(TvxGradient* value) {
    FGradient->Assign(value);
}

// The brush keeps its own part (connected to its change) and copies value into it; nil resets the part to
// what a new brush holds. value stays its owner's.
template <class P> void TvxBrush::AssignPart(P* part, P* value) {
    if (part == value) return;
    if (value) {
        part->Assign(value);
        return;
    }
    // A temporary part supplies the initial contents and is released on return; the pointer to the
    // owned part and its change handler stay in place.
    Owned<P> fresh = MakeOwned<P>();
    part->Assign(fresh.get());
}

void TvxBrush::SetBitmap(TvxBrushBitmap* value) {
    AssignPart(FBitmap, value);
}
void TvxBrush::SetResource(TvxBrushResource* value) {
    AssignPart(FResource, value);
}
void TvxBrush::SetVisual(TvxVisual* value) {
    AssignPart(FVisual, value);
}

void TvxBrush::Assign(TPersistent* source) {
    if (auto* brush = dynamic_cast<TvxBrush*>(source)) {
        {
            // The setters and parts below would each report on their own. The inner block ends the
            // hold before the Change that follows it, so the listener hears of the finished copy,
            // even if nothing differed.
            TvxChangeHold hold(FOnChanged);
            FDefaultStyle = brush->FDefaultStyle;
            FDefaultColor = brush->FDefaultColor;
            // Takes the resolved colour: copying a resource brush stores the linked brush's colour
            // here as the fallback.
            SetSolidColor(brush->SolidColor());
            SetStyle(brush->FStyle);
            // Only the part belonging to the new style is copied; the others keep what they held
            // before.
            switch (FStyle) {
            case vxBrushGradient:
                FGradient->Assign(brush->FGradient);
                break;
            case vxBrushBitmap:
                FBitmap->Assign(brush->FBitmap);
                break;
            case vxBrushResource:
                FResource->Assign(brush->FResource);
                break;
            case vxBrushVisual:
                FVisual->Assign(brush->FVisual);
                break;
            default:
                break;
            }
        }
        Change();
        return;
    }
    TPersistent::Assign(source);
}

// Works on a copy inside a temporary component, because the writer takes a component. Assign also
// carries over the defaults, so a solid brush in its default colour yields text without a Color
// entry.
std::string TvxBrush::AsString() {
    Owned<TvxBrushComponent> component = MakeOwned<TvxBrushComponent>(nullptr);
    component->Brush()->Assign(this);
    Owned<TMemoryStream> binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), component.get());
    // Writing leaves the position at the end; the conversion has to start reading from the
    // beginning.
    binary->SetPosition(0);
    Owned<TMemoryStream> text = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(binary.get(), text.get());
    return std::string(static_cast<const char*>(text->Memory()), static_cast<size_t>(text->Size()));
}

// --- component ---

ZF_PUBLISHED(TvxBrushComponent) {
    c.Property("Brush", &TvxBrushComponent::Brush, &TvxBrushComponent::SetBrush);
}

TvxBrushComponent::TvxBrushComponent(TComponent* owner)
    : TComponent(owner), FBrush(Create<TvxBrush>(vxBrushNone, 0)) {}

TvxBrushComponent::~TvxBrushComponent() {
    FBrush->Free();
}

// Copies into the component's own brush; value remains the caller's.
void TvxBrushComponent::SetBrush(TvxBrush* value) {
    FBrush->Assign(value);
}

} // namespace zf
