/*
 * Stores the parameters of the layer effects and turns a changed value into a notification.
 * Setters compare, store and then go through the class's Changed, which records an action code
 * before it calls out, so a listener can read Action to learn what moved. Bevel, glow and shadow
 * call their own OnChange, while overlay and stroke are brushes and hand the notification to
 * TvxBrush::Change. Assign copies the fields past the setters, which avoids a notification per
 * field. The published tables at the top repeat starting values of the fields in the class
 * declarations.
 */
#include "layers/effects_settings.h"

#include <algorithm>

namespace zf {

// The values given to Default equal the field initialisers in the class, here 45 and 10. Change
// both sides together, or the declared default no longer matches a new object.
ZF_PUBLISHED(TvxBevelSettings) {
    using T = TvxBevelSettings;
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(45.0f);
    c.Property("Size", &T::Size, &T::SetSize).Default(10);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}
ZF_PUBLISHED(TvxGlowSettings) {
    using T = TvxGlowSettings;
    c.Property("Color", &T::Color, &T::SetColor);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(1.0f);
    c.Property("Position", &T::Position, &T::SetPosition).Default(vxGlowOuter);
    c.Property("Size", &T::Size, &T::SetSize).Default(20.0f);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}
ZF_PUBLISHED(TvxShadowSettings) {
    using T = TvxShadowSettings;
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(-60.0f);
    c.Property("Color", &T::Color, &T::SetColor);
    c.Property("Distance", &T::Distance, &T::SetDistance).Default(5.0f);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(0.75f);
    c.Property("Position", &T::Position, &T::SetPosition).Default(vxShadowOuter);
    c.Property("Size", &T::Size, &T::SetSize).Default(5.0f);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}
// This table holds what the class adds to TvxBrush; the paint itself has no entry here.
ZF_PUBLISHED(TvxOverlaySettings) {
    using T = TvxOverlaySettings;
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode).Default(vxBlendNormal);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(0.75f);
}
ZF_PUBLISHED(TvxStrokeSettings) {
    using T = TvxStrokeSettings;
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode).Default(vxBlendNormal);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(1.0f);
    c.Property("Position", &T::Position, &T::SetPosition).Default(vxStrokeOutside);
    c.Property("Thickness", &T::Thickness, &T::SetThickness).Default(1.0f);
    c.Property("Cap", &T::Cap, &T::SetCap).Default(vxCapFlat);
    c.Property("Join", &T::Join, &T::SetJoin).Default(vxJoinMiter);
    c.Property("Dash", &T::Dash, &T::SetDash).Default(vxDashSolid);
}


// --- bevel ---

void TvxBevelSettings::Changed(TvxLayerAction AAction) {
    // The code is stored before the call because the listener may read Action during it. Without a
    // listener the code is still kept.
    FAction = AAction;
    if (FOnChange) FOnChange(this);
}
void TvxBevelSettings::Change() { Changed(vxLayerBevel); }
void TvxBevelSettings::SetAngle(float value) {
    // The comma puts both steps under the if, so setting 45 on a new object neither touches the
    // code nor calls the listener.
    if (FAngle != value) FAngle = value, Changed(vxLayerBevelAngle);
}
void TvxBevelSettings::SetSize(int32_t value) {
    if (FSize != value) FSize = value, Changed(vxLayerBevelSize);
}
// A null Source or one of another type changes nothing and reports nothing. Otherwise the fields
// are copied and one Change follows, even when the values were already equal. The source's
// listener is not copied.
void TvxBevelSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxBevelSettings*>(Source);
    if (!s) return;
    FAngle = s->FAngle;
    FSize = s->FSize;
    Change();
}

// --- glow ---

void TvxGlowSettings::Changed(TvxLayerAction AAction) {
    FAction = AAction;
    if (FOnChange) FOnChange(this);
}
void TvxGlowSettings::Change() { Changed(vxLayerGlow); }
void TvxGlowSettings::SetColor(const std::string& value) {
    // Compared as text, so the same digits in lower case count as a change.
    if (FColor != value) FColor = value, Changed(vxLayerGlowColor);
}
void TvxGlowSettings::SetOpacity(float value) {
    if (FOpacity != value) FOpacity = value, Changed(vxLayerGlowOpacity);
}
void TvxGlowSettings::SetPosition(TvxGlowPosition value) {
    if (FPosition != value) FPosition = value, Changed(vxLayerGlowPosition);
}
void TvxGlowSettings::SetSize(float value) {
    if (FSize != value) FSize = value, Changed(vxLayerGlowSize);
}
void TvxGlowSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxGlowSettings*>(Source);
    if (!s) return;
    FColor = s->FColor;
    FOpacity = s->FOpacity;
    FPosition = s->FPosition;
    FSize = s->FSize;
    Change();
}

// --- shadow ---

void TvxShadowSettings::Changed(TvxLayerAction AAction) {
    FAction = AAction;
    if (FOnChange) FOnChange(this);
}
void TvxShadowSettings::Change() { Changed(vxLayerShadow); }
void TvxShadowSettings::SetAngle(float value) {
    if (FAngle != value) FAngle = value, Changed(vxLayerShadowAngle);
}
void TvxShadowSettings::SetColor(const std::string& value) {
    if (FColor != value) FColor = value, Changed(vxLayerShadowColor);
}
void TvxShadowSettings::SetDistance(float value) {
    if (FDistance != value) FDistance = value, Changed(vxLayerShadowDistance);
}
void TvxShadowSettings::SetOpacity(float value) {
    // Clamping comes before the comparison: with 1 stored, a value of 1.5 becomes 1, equals the
    // field and reports nothing.
    value = std::clamp(value, 0.0f, 1.0f);
    if (FOpacity != value) FOpacity = value, Changed(vxLayerShadowOpacity);
}
void TvxShadowSettings::SetPosition(TvxShadowPosition value) {
    if (FPosition != value) FPosition = value, Changed(vxLayerShadowPosition);
}
void TvxShadowSettings::SetSize(float value) {
    if (FSize != value) FSize = value, Changed(vxLayerShadowSize);
}
void TvxShadowSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxShadowSettings*>(Source);
    if (!s) return;
    FAngle = s->FAngle;
    FColor = s->FColor;
    FDistance = s->FDistance;
    FPosition = s->FPosition;
    // Needs no clamp here, since the source's field can only have come from the initial 0.75, its
    // own clamping setter or another such copy.
    FOpacity = s->FOpacity;
    FSize = s->FSize;
    Change();
}

// --- overlay ---

TvxOverlaySettings::TvxOverlaySettings() : TvxBrush(vxBrushSolid, 0xFFFF0000) {}

void TvxOverlaySettings::Changed(TvxLayerAction AAction) {
    FAction = AAction;
    // The qualified name is needed: a plain Change() would dispatch to the override below, which
    // calls Changed again, without end.
    TvxBrush::Change();
}
void TvxOverlaySettings::Change() { Changed(vxLayerOverlay); }
void TvxOverlaySettings::SetBlendMode(TvxBlendMode value) {
    if (FBlendMode != value) FBlendMode = value, Changed(vxLayerOverlayBlend);
}
void TvxOverlaySettings::SetOpacity(float value) {
    if (FOpacity != value) FOpacity = value, Changed(vxLayerOverlayOpacity);
}
void TvxOverlaySettings::Assign(TPersistent* Source) {
    // For a Source that is some other brush this block is skipped: blend mode and opacity stay,
    // and the rest is left to TvxBrush::Assign. The block runs first so that a notification sent
    // by the base finds both fields already set.
    if (auto* s = dynamic_cast<TvxOverlaySettings*>(Source)) {
        FBlendMode = s->FBlendMode;
        FOpacity = s->FOpacity;
    }
    TvxBrush::Assign(Source);
}

// --- stroke ---

TvxStrokeSettings::TvxStrokeSettings() : TvxBrush(vxBrushSolid, 0xFF000000) {}

void TvxStrokeSettings::Changed(TvxLayerAction AAction) {
    FAction = AAction;
    // Named with its class for the same reason as in the overlay: the virtual call would come
    // straight back here.
    TvxBrush::Change();
}
void TvxStrokeSettings::Change() { Changed(vxLayerStroke); }
void TvxStrokeSettings::SetBlendMode(TvxBlendMode value) {
    if (FBlendMode != value) FBlendMode = value, Changed(vxLayerStrokeBlend);
}
void TvxStrokeSettings::SetCap(TvxStrokeCap value) {
    if (FCap != value) FCap = value, Changed(vxLayerStrokeCap);
}
void TvxStrokeSettings::SetDash(TvxStrokeDash value) {
    if (FDash != value) FDash = value, Changed(vxLayerStrokeDash);
}
void TvxStrokeSettings::SetJoin(TvxStrokeJoin value) {
    if (FJoin != value) FJoin = value, Changed(vxLayerStrokeJoin);
}
void TvxStrokeSettings::SetOpacity(float value) {
    if (FOpacity != value) FOpacity = value, Changed(vxLayerStrokeOpacity);
}
void TvxStrokeSettings::SetPosition(TvxStrokePosition value) {
    if (FPosition != value) FPosition = value, Changed(vxLayerStrokePosition);
}
void TvxStrokeSettings::SetThickness(float value) {
    if (FThickness != value) FThickness = value, Changed(vxLayerStrokeThickness);
}
void TvxStrokeSettings::Assign(TPersistent* Source) {
    // The stroke's own fields go in before the base part, as in the overlay; a new field of this
    // class must be added here too, or Assign drops it.
    if (auto* s = dynamic_cast<TvxStrokeSettings*>(Source)) {
        FBlendMode = s->FBlendMode;
        FCap = s->FCap;
        FDash = s->FDash;
        FJoin = s->FJoin;
        FOpacity = s->FOpacity;
        FPosition = s->FPosition;
        FThickness = s->FThickness;
    }
    TvxBrush::Assign(Source);
}

} // namespace zf
