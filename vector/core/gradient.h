#pragma once
// TvxGradient: colour points along a linear gradient (from StartPosition to StopPosition) or a radial one
// (RadialTransform, Radius). Point colours, offsets, Color, Color1 and AddPoint change nothing that is
// reported: whoever edits points calls Change when done.

#include <string>

#include "rtl/collection.h"
#include "vector/core/types.h"

namespace zf {

class TvxPosition;
class TvxRadialTransform;

enum TvxGradientStyle { vxLinearGradient, vxRadialGradient };
ZF_ENUM_NAMES(TvxGradientStyle, "vxLinearGradient", "vxRadialGradient")

class TvxGradientPoint : public TCollectionItem {
    ZF_CLASS(TvxGradientPoint, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;

    TvxColor IntColor() const { return FColor; }
    void SetIntColor(TvxColor value) { FColor = value; }
    // The colour as text ("#AARRGGBB" or a colour name).
    std::string Color() const;
    void SetColor(const std::string& value);
    float Offset() const { return FOffset; }
    void SetOffset(float value) { FOffset = value; }

    void Assign(TPersistent* source) override;

private:
    TvxColor FColor = 0;
    float FOffset = 0;
};

class TvxGradientPoints : public TCollection {
    ZF_CLASS(TvxGradientPoints, TCollection)
public:
    TvxGradientPoints();

    TvxGradientPoint* Points(int index) const;
    TvxGradientPoint* AddPoint(const std::string& colorText, float offset);
};

class TvxGradient : public TPersistent {
    ZF_CLASS(TvxGradient, TPersistent)
public:
    // Opaque black at 0 to opaque white at 1, linear from (0, 0) to (1, 0).
    TvxGradient();
    ~TvxGradient() override;

    TvxGradientPoints* Points() const { return FPoints; }
    void SetPoints(TvxGradientPoints* value);
    TvxGradientStyle Style() const { return FStyle; }
    void SetStyle(TvxGradientStyle value);
    TvxPosition* StartPosition() const { return FStartPosition; }
    void SetStartPosition(TvxPosition* value);
    TvxPosition* StopPosition() const { return FStopPosition; }
    void SetStopPosition(TvxPosition* value);
    float Radius() const { return FRadius; }
    // Kept within 0..1; reported only for a radial gradient.
    void SetRadius(float value);
    TvxRadialTransform* RadialTransform() const { return FRadialTransform; }
    void SetRadialTransform(TvxRadialTransform* value);

    // Degrees of the line from StartPosition to StopPosition; 0 when the two coincide.
    float Angle() const;
    // Lays the line through the unit square's centre at that angle.
    void SetAngle(float value);
    // The colour text of point 0 (Color) and point 1 (Color1); empty when there is no such point.
    std::string Color() const;
    void SetColor(const std::string& value);
    std::string Color1() const;
    void SetColor1(const std::string& value);

    virtual TvxGradientPoint* AddPoint(const std::string& colorText, float offset);
    // The colour at offset (clamped to 0..1) between the points in list order; 0 with fewer than two points.
    TvxColor InterpolateColor(float offset) const;

    void Change();
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    void Assign(TPersistent* source) override;

private:
    TvxGradientPoints* FPoints;
    float FRadius = 0.5f;
    TNotifyEvent FOnChanged;
    TvxPosition* FStartPosition;
    TvxPosition* FStopPosition;
    TvxGradientStyle FStyle = vxLinearGradient;
    TvxRadialTransform* FRadialTransform;
};

// The routine forms of the script bindings.
TvxGradientPoint* vxAddGradientPoint(TvxGradient* gradient, TvxColor color, float offset);
void vxSetGradientAngle(TvxGradient* gradient, float angle);
float vxGetGradientAngle(const TvxGradient* gradient);

} // namespace zf
