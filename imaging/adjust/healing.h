#pragma once
// Adjustments of chosen places: the red-eye correction of a rectangle, the brush adjustments that follow a
// stored path (spot healing clones a round, feathered patch from one place over another), and the similarity
// fingerprint of a picture's light distribution.

#include <string>

#include "imaging/adjust/transform.h"
#include "rtl/object_link.h"

namespace zf {

class TcvPath;
class TcvPathSegment;

class TvxRedEyeTransform : public TvxTransform {
    ZF_CLASS(TvxRedEyeTransform, TvxTransform)
public:
    void AfterConstruction() override;
    // The area's patch (widened by the feather border) corrected; with Feathered off and the whole picture as
    // the area, every pixel at full strength. An area of zero width or height changes nothing.
    void Apply(TvxBitmap* Bitmap) override;
    // Red reduced by the pixel's red amount; with Feathered, the strength fades out through a blurred ellipse
    // inset by 0.3 x Radius.
    virtual void RemoveRedEye(TvxBitmap* Bitmap, int Radius);

    ZF_AREA_PROPERTIES(FArea)
    bool Feathered() const { return FFeathered; }
    void SetFeathered(bool value) { FFeathered = value; }
    float Feather() const { return FFeather; }
    // Limited to 0..100.
    void SetFeather(float value);

private:
    TvxRect FArea{};
    bool FFeathered = true;
    float FFeather = 20;
};

// The red amount of a straight or premultiplied pixel at strength 0..255: (R - max(G, B)) / R x a / 255.
double RedAmount(TvxColor c, int Strength);

class TvxBaseBrushTransform : public TvxTransform {
    ZF_CLASS(TvxBaseBrushTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The base step, then ApplyPath when Path is set.
    void Apply(TvxBitmap* Bitmap) override;
    // Not owned; watched: nil once whoever gave it frees it.
    TcvPath* Path() const;
    void SetPath(TcvPath* value);
    // The brush: white where it acts fully, fading to transparent at its feathered round edge.
    TvxBitmap* Brush() const { return FBrush; }

    // A Width x Height brush built with the current feather and cut to its ellipse; nothing unless both > 0.
    virtual void SetBrushSize(int Width, int Height);
    virtual void BuildBrush();
    virtual void ApplyPath(TvxBitmap* Bitmap);
    // Prepares the brush from the segment's "BrushSize" (10) and "Feather" (50).
    virtual void ApplySegment(TcvPathSegment* Segment, TvxBitmap* Bitmap);

protected:
    TObjectLink<TcvPath> FPath;
    TvxBitmap* FBrush = nullptr; // owned
    int FFeather = 50;
};

class TvxSpotHealingTransform : public TvxBaseBrushTransform {
    ZF_CLASS(TvxSpotHealingTransform, TvxBaseBrushTransform)
public:
    // A segment of exactly two points copies the brush-shaped patch around the second over the first.
    void ApplySegment(TcvPathSegment* Segment, TvxBitmap* Bitmap) override;
};

class TvxSimularityCalculator : public TObject {
    ZF_CLASS(TvxSimularityCalculator, TObject)
public:
    // 32 upper-case hexadecimal digits: 63 comparisons of the mean lightness of halves, split six deep.
    // Pictures too small for a split compare an empty half as lightness 0.
    void Calculate(TvxBitmap* Bitmap, std::string& Fingerprint);
};

} // namespace zf
