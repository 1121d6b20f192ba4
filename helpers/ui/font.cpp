/*
 * Holds a font's properties and reports changes to its owner. The setters and Assign end in
 * Changed, which calls OnChange when one is set; a setter given the present value does nothing.
 * Spec turns the point size into pixels for text drawing.
 */
#include "helpers/ui/font.h"

#include "rtl/numbers.h"

namespace zf {

ZF_PUBLISHED(TFont) {
    c.Property("Color", &TFont::Color, &TFont::SetColor);
    c.Property("Name", &TFont::Name, &TFont::SetName).Kind(tkWString);
    c.Property("Size", &TFont::Size, &TFont::SetSize);
    c.Property("Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles{});
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& value) {
    if (FName == value) return;
    FName = value;
    Changed();
}

void TFont::SetSize(int value) {
    if (FSize == value) return;
    FSize = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (FColor == value) return;
    FColor = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value) {
    if (FStyle == value) return;
    FStyle = value;
    Changed();
}

void TFont::Assign(TPersistent* source) {
    auto* font = dynamic_cast<TFont*>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    FName = font->FName;
    FSize = font->FSize;
    FColor = font->FColor;
    FStyle = font->FStyle;
    // One notification covers all four fields, and it is sent even when none of them differed.
    Changed();
}

TFontSpec TFont::Spec(int pixelsPerInch) const {
    TFontSpec spec;
    spec.Name = FName;
    // A point is 1/72 inch: size 10 at 96 pixels per inch is 13.33, rounded to 13. The minus sign
    // marks a character height.
    spec.Height = -MulDiv(FSize, pixelsPerInch, 72);
    spec.Style = FStyle;
    return spec;
}

TFont* NewFont(const std::string& name, int size, TFontStyles style) {
    TFont* font = Create<TFont>();
    font->SetName(name);
    font->SetSize(size);
    font->SetStyle(style);
    return font;
}

} // namespace zf
