#pragma once
// TvxBrush: how an area is filled. A brush owns one part per kind (gradient, bitmap pattern, brush resource,
// visual) and keeps all of them while its style changes, so earlier settings come back when the style is
// switched back. Every reported change of a part ends in the brush's Change.

#include <string>

#include "rtl/component.h"
#include "vector/core/types.h"

namespace zf {

class TvxBrushBitmap;
class TvxBrushResource;
class TvxGradient;
class TvxVisual;

enum TvxBrushStyle {
    vxBrushNone,
    vxBrushSolid,
    vxBrushGradient,
    vxBrushBitmap,
    vxBrushResource,
    vxBrushVisual
};
ZF_ENUM_NAMES(TvxBrushStyle, "vxBrushNone", "vxBrushSolid", "vxBrushGradient", "vxBrushBitmap",
              "vxBrushResource", "vxBrushVisual")

class TvxBrush : public TPersistent {
    ZF_CLASS(TvxBrush, TPersistent)
public:
    TvxBrush(TvxBrushStyle defaultStyle, TvxColor defaultColor);
    ~TvxBrush() override;

    // Resolved through the resource brush when the style is vxBrushResource and it has one.
    TvxColor SolidColor() const;
    void SetSolidColor(TvxColor value);
    // The text of the brush's own colour (never resolved). Setting it on a gradient brush also colours the
    // gradient's first point.
    std::string Color() const;
    void SetColor(const std::string& value);
    TvxBrushStyle Style() const { return FStyle; }
    void SetStyle(TvxBrushStyle value);
    TvxBrushStyle DefaultStyle() const { return FDefaultStyle; }
    TvxColor DefaultColor() const { return FDefaultColor; }
    // Only the stored defaults: the brush's style and colour stay and nothing is reported.
    void SetDefaultStyle(TvxBrushStyle value) { FDefaultStyle = value; }
    void SetDefaultColor(TvxColor value) { FDefaultColor = value; }

    TvxGradient* Gradient() const { return FGradient; }
    // The gradient part copies value.
    void SetGradient(TvxGradient* value);
    // These three copy value into the brush's own part (value stays its owner's); nil resets the part.
    TvxBrushBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBrushBitmap* value);
    TvxBrushResource* Resource() const { return FResource; }
    void SetResource(TvxBrushResource* value);
    TvxVisual* Visual() const { return FVisual; }
    void SetVisual(TvxVisual* value);

    virtual void Change();
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    // From another brush: the defaults, the resolved colour, the style and the part of that style, then one
    // Change.
    void Assign(TPersistent* source) override;
    // The brush in the component text form, as the brush of a TvxBrushComponent.
    std::string AsString();

private:
    template <class P> void AssignPart(P* part, P* value);

    TvxColor FSolidColor;
    TvxBrushStyle FStyle;
    TvxGradient* FGradient;
    TvxVisual* FVisual;
    TvxBrushStyle FDefaultStyle;
    TvxColor FDefaultColor;
    TvxBrushResource* FResource;
    TvxBrushBitmap* FBitmap;
    TNotifyEvent FOnChanged;
};

// Gives a brush a component of its own for the text form.
class TvxBrushComponent : public TComponent {
    ZF_CLASS(TvxBrushComponent, TComponent)
public:
    // A brush of style vxBrushNone and colour 0.
    explicit TvxBrushComponent(TComponent* owner = nullptr);
    ~TvxBrushComponent() override;

    TvxBrush* Brush() const { return FBrush; }
    void SetBrush(TvxBrush* value);

private:
    TvxBrush* FBrush;
};

} // namespace zf
