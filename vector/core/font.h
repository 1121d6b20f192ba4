#pragma once
// TvxFont: the value object that says with which font the kit draws text. The family is a font family name
// as the canvas's text back end understands it; nothing here resolves it.

#include <cstdint>
#include <string>

#include "rtl/persistent.h"

namespace zf {

// One value, not a set: underline and strike-out are never combined with bold or italic.
enum TvxFontStyle {
    vxFontRegular,
    vxFontBold,
    vxFontItalic,
    vxFontBoldItalic,
    vxFontUnderline,
    vxFontStrikeout
};
ZF_ENUM_NAMES(TvxFontStyle, "vxFontRegular", "vxFontBold", "vxFontItalic", "vxFontBoldItalic",
              "vxFontUnderline", "vxFontStrikeout")

// The component library font's style set as bits, in its order (bold, italic, underline, strike-out).
enum : uint8_t { vxLclFontBold = 1, vxLclFontItalic = 2, vxLclFontUnderline = 4, vxLclFontStrikeOut = 8 };

class TvxFont : public TPersistent {
    ZF_CLASS(TvxFont, TPersistent)
public:
    TvxFont() = default;

    bool ClearType() const { return FClearType; }
    void SetClearType(bool value);
    const std::string& Family() const { return FFamily; }
    void SetFamily(const std::string& value);
    float Size() const { return FSize; }
    void SetSize(float value);
    TvxFontStyle Style() const { return FStyle; }
    void SetStyle(TvxFontStyle value);
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    void Assign(TPersistent* source) override;

    // The two directions of the conversion with the component library's font, on its values: its name,
    // its height (negative for a pixel size) and its style bits. Assign and AssignTo of that font class
    // come down to these.
    void AssignLclFont(const std::string& name, int height, uint8_t styleBits);
    int LclFontHeight() const;
    uint8_t LclFontStyle() const;

private:
    void Changed();

    float FSize = 11;
    std::string FFamily = "Tahoma";
    TvxFontStyle FStyle = vxFontRegular;
    bool FClearType = true;
    TNotifyEvent FOnChanged;
};

// The style of a component library style set; false for a combination without one (bold and underline ...).
bool vxFontStyleFromLcl(uint8_t styleBits, TvxFontStyle& style);
uint8_t vxFontStyleToLcl(TvxFontStyle style);

} // namespace zf
