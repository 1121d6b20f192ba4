#pragma once
// TvxMacTextBox: a filled rectangle showing one text, painted by the box itself (no style): heading bars of
// settings groups, hint texts, small read-outs. It is not editable and takes no focus. With AutoScale the
// text becomes an outline stretched over the box; otherwise it is laid out plainly inside TextPadding.

#include <string>

#include "vector/core/canvas.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxBounds;
class TvxFont;

class TvxMacTextBox : public TvxRectangle {
    ZF_CLASS(TvxMacTextBox, TvxRectangle)
public:
    explicit TvxMacTextBox(TComponent* AOwner = nullptr);
    ~TvxMacTextBox() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Only an enabled box raises OnClick.
    void Click() override;
    void Paint() override;

    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value) { FAutoScale = Value; }
    TvxFont* Font() const { return FFont; }
    // Copies Value; nullptr leaves the font as it is.
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value) { ChangeLook(FShowShadow, Value, false); }
    const std::string& ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const std::string& Value) { ChangeLook(FShadowColor, Value, false); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { ChangeLook(FText, Value, false); }
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value);
    TvxTextAlign HorzTextAlign() const { return FHorzTextAlign; }
    void SetHorzTextAlign(TvxTextAlign Value) { ChangeLook(FHorzTextAlign, Value, false); }
    TvxTextAlign VertTextAlign() const { return FVertTextAlign; }
    void SetVertTextAlign(TvxTextAlign Value) { ChangeLook(FVertTextAlign, Value, false); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }

private:
    void PaintOutline(TvxCanvas* ACanvas, float AOpacity);
    void PaintPlain(TvxCanvas* ACanvas, float AOpacity);

    bool FAutoScale = false;
    TvxFont* FFont = nullptr;      // owned
    TvxBrush* FFontFill = nullptr; // owned
    bool FShowShadow = false;
    std::string FShadowColor = "#FF1F1F1F";
    std::string FText;
    TvxBounds* FTextPadding = nullptr; // owned
    TvxTextAlign FHorzTextAlign = vxTextAlignCenter;
    TvxTextAlign FVertTextAlign = vxTextAlignCenter;
    bool FWordWrap = false;
};

} // namespace zf
