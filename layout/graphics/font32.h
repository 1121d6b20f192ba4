#pragma once
// TFont32: the font of layout bitmaps. A platform font (face, height, style, colour) with an opacity, an
// anti-aliasing quality, an outline switch, a fill background and a drop shadow; RenderText draws a line of
// text as a text-shaped piece of its fill, optionally outlined, over its shadow.

#include <cstdint>
#include <string>

#include "helpers/ui/text_drawing.h"
#include "layout/graphics/backgrounds.h"
#include "layout/bitmap/bitmap_font.h"
#include "layout/graphics/shadow_effect.h"

namespace zf {

class TBitmap32;

enum TFontQuality { fqNone, fqLow, fqNormal, fqHigh };
ZF_ENUM_NAMES(TFontQuality, "fqNone", "fqLow", "fqNormal", "fqHigh")

// The text font of every layout bitmap.
class TFont32 : public TBitmapFont32 {
    ZF_CLASS(TFont32, TBitmapFont32)
public:
    TFont32();
    ~TFont32() override;

    // The platform font's part.
    const TFontSpec& Spec() const { return FSpec; }
    void SetSpec(const TFontSpec& Value);
    // A component-library colour.
    int32_t Color() const { return FColor; }
    void SetColor(int32_t Value);

    TGRBackground* Background() const { return FBackground; }
    void SetBackground(TGRBackground* Value);
    int32_t CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(int32_t Value);
    int32_t LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int32_t Value);
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t Value);
    bool Outline() const { return FOutline; }
    void SetOutline(bool Value);
    TFontQuality Quality() const { return FQuality; }
    void SetQuality(TFontQuality Value);
    TShadowEffect* Shadow() const { return FShadow; }
    void SetShadow(TShadowEffect* Value);

    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;
    // The size of the text followed by one space; the height enlarged by 7 in 100.
    void MeasureText(const std::string& Text, int& Width, int& Height) const;
    TPoint TextExtent(const std::string& Text) const override;
    // The shadow's offsets while it is enabled.
    bool ShadowOffsets(int& X, int& Y) const override;
    // Text drawn into Dst with its top-left at (X, Y).
    void RenderText(TBitmap32* Dst, int X, int Y, const std::string& Text) override;

private:
    void Changed();

    TFontSpec FSpec;
    int32_t FColor = 0; // black
    TGRBackground* FBackground;
    int32_t FCharSpacing = 0;
    int32_t FLineSpacing = 0;
    uint8_t FOpacity = 255;
    bool FOutline = false;
    TFontQuality FQuality = fqNone;
    TShadowEffect* FShadow;
};

} // namespace zf
