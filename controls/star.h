#pragma once
// TvxStar: one rating star, a path button drawn from the shared rating outline in one of six colour
// looks, filled or as an outline, with an optional reflection and glow. TvxFavoritesItem is its preset for
// the favourite mark of catalog items: a small hollow yellow star that never takes the mouse.

#include "controls/mac_path.h"

namespace zf {

class TvxGlowEffect;
class TvxReflectionEffect;

enum TvxStarStyle { ssSilver, ssOrange, ssYellow, ssBlue, ssBlack, ssNone };
ZF_ENUM_NAMES(TvxStarStyle, "ssSilver", "ssOrange", "ssYellow", "ssBlue", "ssBlack", "ssNone")

class TvxStar : public TvxMacPath {
    ZF_CLASS(TvxStar, TvxMacPath)
public:
    using TvxMacPath::TvxMacPath;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxStarStyle Style() const { return FStyle; }
    void SetStyle(TvxStarStyle Value);
    bool Solid() const { return FSolid; }
    void SetSolid(bool Value);
    bool ShowReflection() const;
    void SetShowReflection(bool Value);
    bool ShowGlow() const;
    void SetShowGlow(bool Value);

private:
    // Fill and stroke from the style; the fill only when solid.
    void UpdateLook();

    TvxStarStyle FStyle = ssYellow;
    bool FSolid = true;
    TvxReflectionEffect* FReflection = nullptr; // owned child
    TvxGlowEffect* FGlow = nullptr;             // owned child
};

class TvxFavoritesItem : public TvxStar {
    ZF_CLASS(TvxFavoritesItem, TvxStar)
public:
    using TvxStar::TvxStar;
    void AfterConstruction() override;
};

} // namespace zf
