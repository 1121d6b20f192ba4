/*
 * Pairs the settings of the effects with the overrides that use them. A setter stores a changed
 * value and asks the parent to update its effects, while GetRect, GetOffset and ProcessEffect work
 * from the fields at each call, so no derived value has to be kept in step. Flags set in the
 * constructors make blur and bevel stand in for the object and put the inner glow over it.
 */
#pragma once
// The effects that decorate a visual object's rendering: drop shadow, blur, outer and inner glow, bevel and
// reflection. Each says how much room it needs around the object and processes the object's off-screen
// image in place; the effect base draws the result under, over or instead of the object.

#include "vector/core/types.h"
#include "vector/scene/effects.h"

namespace zf {

class TvxShadowEffect : public TvxEffect {
    ZF_CLASS(TvxShadowEffect, TvxEffect)
public:
    explicit TvxShadowEffect(TComponent* AOwner = nullptr);
    TvxRect GetRect(const TvxRect& R) override;
    TvxPoint GetOffset() override;
    void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) override;
    // Also widens the parent's update area by the shadow's reach.
    void RecalcEffect() override;

    float Distance() const { return FDistance; }
    void SetDistance(float Value);
    float Softness() const { return FSoftness; }
    void SetSoftness(float Value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);
    std::string ShadowColor() const;
    void SetShadowColor(const std::string& Value);
    float Direction() const { return FDirection; }
    void SetDirection(float Value);

private:
    // Length of the shadow's shift. ProcessEffect multiplies it by the drawing scale; GetRect
    // takes it unscaled.
    float FDistance = 3;
    // Kept within 0..3 by the setter. It drives both the blur and the margin.
    float FSoftness = 0.3f;
    // Alpha is the top byte, so this is opaque black; FOpacity is applied when the effect runs.
    TvxColor FShadowColor = 0xFF000000;
    float FOpacity = 0.6f;
    // Degrees, not limited or wrapped. Cosine gives the x part and sine the y part.
    float FDirection = 45;
};

class TvxBlurEffect : public TvxEffect {
    ZF_CLASS(TvxBlurEffect, TvxEffect)
public:
    explicit TvxBlurEffect(TComponent* AOwner = nullptr);
    TvxRect GetRect(const TvxRect& R) override;
    TvxPoint GetOffset() override;
    void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) override;

    float Softness() const { return FSoftness; }
    void SetSoftness(float Value);

private:
    // Kept within 0..9, so the blur goes up to 135 and the margin up to 180.
    float FSoftness = 0.3f;
};

class TvxGlowEffect : public TvxEffect {
    ZF_CLASS(TvxGlowEffect, TvxEffect)
public:
    explicit TvxGlowEffect(TComponent* AOwner = nullptr);
    TvxRect GetRect(const TvxRect& R) override;
    TvxPoint GetOffset() override;
    void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) override;

    float Softness() const { return FSoftness; }
    void SetSoftness(float Value);
    std::string GlowColor() const;
    void SetGlowColor(const std::string& Value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);

protected:
    // These fields are protected because the inner glow reads them directly for its own margin and
    // drawing.
    float FSoftness = 0.4f;
    TvxColor FGlowColor = 0xFFFFD700;
    float FOpacity = 0.9f;
};

class TvxInnerGlowEffect : public TvxGlowEffect {
    ZF_CLASS(TvxInnerGlowEffect, TvxGlowEffect)
public:
    explicit TvxInnerGlowEffect(TComponent* AOwner = nullptr);
    TvxRect GetRect(const TvxRect& R) override;
    TvxPoint GetOffset() override;
    void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) override;
};

class TvxBevelEffect : public TvxEffect {
    ZF_CLASS(TvxBevelEffect, TvxEffect)
public:
    explicit TvxBevelEffect(TComponent* AOwner = nullptr);
    TvxRect GetRect(const TvxRect& R) override;
    TvxPoint GetOffset() override;
    void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) override;

    float Direction() const { return FDirection; }
    void SetDirection(float Value);
    int Size() const { return FSize; }
    void SetSize(int Value);

private:
    float FDirection = 45;
    // Used twice: as the blur of the height map and as a factor on the lightness shift. At 0
    // ProcessEffect returns at once.
    int FSize = 10;
};

class TvxReflectionEffect : public TvxEffect {
    ZF_CLASS(TvxReflectionEffect, TvxEffect)
public:
    explicit TvxReflectionEffect(TComponent* AOwner = nullptr);
    TvxRect GetRect(const TvxRect& R) override;
    TvxPoint GetOffset() override;
    void ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) override;

    int Offset() const { return FOffset; }
    void SetOffset(int Value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);
    float Length() const { return FLength; }
    // Kept within 0.1..1.
    void SetLength(float Value);

private:
    // Added to the object's height when the reflection's area is moved down, so a positive value
    // leaves a gap.
    int FOffset = 0;
    float FOpacity = 0.5f;
    // Share of the image's rows that stay visible, counted from the edge nearest the object.
    float FLength = 0.5f;
};

} // namespace zf
