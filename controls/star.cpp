#include "controls/star.h"

#include "controls/unit_services.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"
#include "vector/scene/bitmap_effects.h"

namespace zf {

ZF_PUBLISHED(TvxStar) {
    using C = TvxStar;
    c.Property("Style", &C::Style, &C::SetStyle).Default(ssYellow);
    c.Property("Solid", &C::Solid, &C::SetSolid).Default(true);
    c.Property("ShowReflection", &C::ShowReflection, &C::SetShowReflection).Default(true);
    c.Property("ShowGlow", &C::ShowGlow, &C::SetShowGlow).Default(true);
}

ZF_PUBLISHED(TvxFavoritesItem) {}

namespace {

struct TStarLook {
    const char* Fill;
    const char* Stroke;
};

// Fill and outline colours of the looks, in the order of TvxStarStyle.
constexpr TStarLook StarLooks[] = {{"#FFC0C0C0", "#FF808080"}, {"#FFFF9000", "#FFB06000"},
                                   {"#FFFFD200", "#FFB08C00"}, {"#FF3C8CDC", "#FF1E4E8C"},
                                   {"#FF202020", "#FF000000"}, {"#00000000", "#FF808080"}};

} // namespace

void TvxStar::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    if (gRatingPath) Data()->Assign(gRatingPath);
    SetWidth(16);
    SetHeight(16);
    FStyle = ssYellow;
    FSolid = true;
    FReflection = Create<TvxReflectionEffect>(this);
    FReflection->SetStored(false);
    AddObject(FReflection);
    FGlow = Create<TvxGlowEffect>(this);
    FGlow->SetStored(false);
    FGlow->SetGlowColor("#FFFFD200");
    AddObject(FGlow);
    UpdateLook();
}

void TvxStar::BeforeDestruction() {
    for (TvxEffect* effect : {static_cast<TvxEffect*>(FReflection), static_cast<TvxEffect*>(FGlow)})
        if (effect && effect->Parent()) effect->Parent()->RemoveObject(effect);
    TvxMacPath::BeforeDestruction();
    FreeAndNil(FReflection);
    FreeAndNil(FGlow);
}

void TvxStar::UpdateLook() {
    const TStarLook& look = StarLooks[FStyle];
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor(look.Stroke);
    Fill()->SetColor(look.Fill);
    Fill()->SetStyle(FSolid && FStyle != ssNone ? vxBrushSolid : vxBrushNone);
    if (FGlow) FGlow->SetGlowColor(FStyle == ssNone ? look.Stroke : look.Fill);
    Repaint();
}

void TvxStar::SetStyle(TvxStarStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    UpdateLook();
}

void TvxStar::SetSolid(bool Value) {
    if (FSolid == Value) return;
    FSolid = Value;
    UpdateLook();
}

bool TvxStar::ShowReflection() const { return FReflection && FReflection->Enabled(); }

void TvxStar::SetShowReflection(bool Value) {
    if (FReflection) FReflection->SetEnabled(Value);
}

bool TvxStar::ShowGlow() const { return FGlow && FGlow->Enabled(); }

void TvxStar::SetShowGlow(bool Value) {
    if (FGlow) FGlow->SetEnabled(Value);
}

void TvxFavoritesItem::AfterConstruction() {
    TvxStar::AfterConstruction();
    SetWidth(16);
    SetHeight(16);
    Position()->SetPoint({0, 0});
    SetOpacity(0.8f);
    SetStyle(ssYellow);
    SetSolid(false);
    SetShowReflection(false);
    SetShowGlow(false);
    SetHitTest(false);
}

} // namespace zf
