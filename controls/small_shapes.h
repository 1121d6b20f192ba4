#pragma once
// The set's small shapes: the yin-yang glyph that follows its size, the red badge counter that widens for
// longer texts, a rectangle that fades in and out, and an image with one extra animatable number that a
// slide show uses as the timing of a change without a visible transition.

#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxCircle;
class TvxLabel;
class TvxMacPath;

class TvxYinYang : public TvxLayout {
    ZF_CLASS(TvxYinYang, TvxLayout)
public:
    using TvxLayout::TvxLayout;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DoResized() override;

    TvxMacPath* DarkHalf() const { return FDarkHalf; }
    TvxMacPath* LightHalf() const { return FLightHalf; }
    TvxCircle* LightDot() const { return FLightDot; }
    TvxCircle* DarkDot() const { return FDarkDot; }

private:
    TvxMacPath* FDarkHalf = nullptr; // owned
    TvxMacPath* FLightHalf = nullptr; // owned
    TvxCircle* FLightDot = nullptr;   // owned
    TvxCircle* FDarkDot = nullptr;    // owned
};

class TvxMacBadgeCounter : public TvxRoundRect {
    ZF_CLASS(TvxMacBadgeCounter, TvxRoundRect)
public:
    using TvxRoundRect::TvxRoundRect;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DoResized() override;

    bool ShowReflection() const;
    void SetShowReflection(bool Value);
    std::string Text() const;
    // Widens the badge to the text and 16 more when the text is wider than the badge is high.
    void SetText(const std::string& Value);

    TvxVisualObject* Glint() const { return FGlint; }
    TvxRoundRect* Ring() const { return FRing; }
    TvxLabel* Label() const { return FLabel; }

private:
    // The picture format's shape when the program has registered it, else a gradient-filled path.
    void MakeGlint();

    TvxVisualObject* FGlint = nullptr; // owned
    TvxRoundRect* FRing = nullptr;     // owned
    TvxLabel* FLabel = nullptr;        // owned
};

class TvxMacRectangle : public TvxRectangle {
    ZF_CLASS(TvxMacRectangle, TvxRectangle)
public:
    using TvxRectangle::TvxRectangle;
    void DoAnimationFinish(TvxObject* Animation) override;
    // Fades in from the current opacity (only when hidden).
    void Show();
    // Fades out; hidden once the opacity reaches 0.
    void Hide();
};

class TvxSlideImage : public TvxImage {
    ZF_CLASS(TvxSlideImage, TvxImage)
public:
    using TvxImage::TvxImage;
    float DummyFloat() const { return FDummyFloat; }
    void SetDummyFloat(float Value) { FDummyFloat = Value; }

private:
    float FDummyFloat = 1;
};

} // namespace zf
