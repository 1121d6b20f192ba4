#pragma once
// TPositionedObject: what every object placed on a picture shares (captions, watermarks): an anchor with
// offsets, lengths scaled to the picture against a reference screen, rotation, blending and an enabled
// state. The drawing code sets XScale and YScale, by which offsets and spacings grow when drawn.

#include <cstdint>

#include "data/sqlite/dbxom_object.h"
#include "vector/core/blend_modes.h"
#include "vector/core/types.h"

namespace zf {

class TFont;
class TvxBitmap;

enum TOffSetLocation {
    olUpperLeft,
    olLowerLeft,
    olUpperRight,
    olLowerRight,
    olCentered,
    olUpperCentered,
    olLowerCentered
};
ZF_ENUM_NAMES(TOffSetLocation, "olUpperLeft", "olLowerLeft", "olUpperRight", "olLowerRight", "olCentered",
              "olUpperCentered", "olLowerCentered")

// The reference height a new object takes: the first monitor's, or 1080 without a display.
int DefaultRelativityHeight();

class TPositionedObject : public TDBXOMObject {
    ZF_CLASS(TPositionedObject, TDBXOMObject)
public:
    explicit TPositionedObject(TCollection* collection = nullptr);

    int32_t CaptionOffsetX() const { return FCaptionOffsetX; }
    void SetCaptionOffsetX(int32_t value) { FCaptionOffsetX = value; }
    int32_t CaptionOffsetY() const { return FCaptionOffsetY; }
    void SetCaptionOffsetY(int32_t value) { FCaptionOffsetY = value; }
    TOffSetLocation CaptionsPosition() const { return FCaptionsPosition; }
    void SetCaptionsPosition(TOffSetLocation value) { FCaptionsPosition = value; }
    bool RelativeSizes() const { return FRelativeSizes; }
    void SetRelativeSizes(bool value) { FRelativeSizes = value; }
    int32_t RelativityHeight() const { return FRelativityHeight; }
    void SetRelativityHeight(int32_t value) { FRelativityHeight = value; }
    // 0: the height serves for both sides.
    int32_t RelativityWidth() const { return FRelativityWidth; }
    void SetRelativityWidth(int32_t value) { FRelativityWidth = value; }
    double Rotation() const { return FRotation; }
    void SetRotation(double value) { FRotation = value; }
    bool Watermarked() const { return FWatermarked; }
    void SetWatermarked(bool value) { FWatermarked = value; }
    TvxBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TvxBlendMode value) { FBlendMode = value; }
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t value) { FOpacity = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    // Working values of a drawing, never stored.
    double XScale() const { return FXScale; }
    void SetXScale(double value) { FXScale = value; }
    double YScale() const { return FYScale; }
    void SetYScale(double value) { FYScale = value; }

    // --- lengths on a picture of w x h ---
    // byFactor: v x YScale (XScale); otherwise, with RelativeSizes, v scaled from the reference screen, which
    // is compared turned on its side with a portrait picture.
    double YLength(double v, bool byFactor, int w, int h) const;
    double XLength(double v, bool byFactor, int w, int h) const;
    // A length that follows the picture's width.
    double WidthRelative(double v, int w, int h) const;
    double FontSize(double v, int w, int h) const;

    // XScale = a / RelativityWidth, YScale = b / RelativityHeight, each when its reference is not 0.
    void ScaleFromSize(double a, double b);
    // XScale and YScale: how much "X" grows when font takes size (0.01 when it cannot be measured).
    void ScaleFromFont(TFont* font, double size);
    // The rectangle of a w x h object on target at the anchor, offsets scaled by factor.
    void AnchorRect(TvxBitmap* target, double w, double h, TvxRect& rect) const;

private:
    int32_t FCaptionOffsetX = 10;
    int32_t FCaptionOffsetY = 10;
    TOffSetLocation FCaptionsPosition = olUpperRight;
    bool FRelativeSizes = false;
    int32_t FRelativityHeight;
    int32_t FRelativityWidth = 0;
    double FRotation = 0;
    bool FWatermarked = false;
    TvxBlendMode FBlendMode = vxBlendNormal;
    uint8_t FOpacity = 128;
    bool FEnabled = true;
    double FXScale = 1.0;
    double FYScale = 1.0;
};

} // namespace zf
