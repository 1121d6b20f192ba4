/*
 * Holds the palette data: colour items, their list, palettes that each own such a list, and the
 * list of palettes. A colour is kept as four bytes, and the hex text, the packed value and the
 * hue, saturation and luminance are worked out from them on request. Colours given as text pass
 * through SetHTMLString, which adding and searching share, so both read a text alike.
 */
#include "colour/palettes.h"

#include <cctype>

#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"

namespace zf {

ZF_PUBLISHED(TCVPaletteItem) {
    using T = TCVPaletteItem;
    c.Property("ItemName", &T::ItemName, &T::SetItemName).Kind(tkWString);
    c.Property("Copyright", &T::Copyright, &T::SetCopyright).Kind(tkWString);
    c.Property("Red", &T::Red, &T::SetRed).Default(255);
    c.Property("Green", &T::Green, &T::SetGreen).Default(255);
    c.Property("Blue", &T::Blue, &T::SetBlue).Default(255);
    c.Property("Alpha", &T::Alpha, &T::SetAlpha).Default(255);
    c.Property("Dominance", &T::Dominance, &T::SetDominance);
    // These three have no setter; they follow from the colour.
    c.Property("Hue", &T::Hue);
    c.Property("Saturation", &T::Saturation);
    c.Property("Luminance", &T::Luminance);
}

namespace {

enum THSLPart { hslHue, hslSaturation, hslLuminance };

// Scales the chosen part to whole numbers, with 1.0 as 255: a part of 0.2 gives 51.
int HSLPart(uint32_t color, THSLPart part) {
    float h = 0, s = 0, l = 0;
    vxRGBtoHSL(color, h, s, l);
    const float value = part == hslHue ? h : part == hslSaturation ? s : l;
    return static_cast<int>(Round(value * 255));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters: toupper is undefined for negative char values.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

int TCVPaletteItem::Hue() const { return HSLPart(Color(), hslHue); }
int TCVPaletteItem::Saturation() const { return HSLPart(Color(), hslSaturation); }
int TCVPaletteItem::Luminance() const { return HSLPart(Color(), hslLuminance); }

uint32_t TCVPaletteItem::Color() const { return vxColor(FRed, FGreen, FBlue, FAlpha); }

void TCVPaletteItem::SetColor(uint32_t value) {
    FAlpha = vxAlphaComponent(value);
    FRed = vxRedComponent(value);
    FGreen = vxGreenComponent(value);
    FBlue = vxBlueComponent(value);
}

std::string TCVPaletteItem::ColorString() const { return vxColorToStr(Color()); }

// Alpha is written first and only when it is not 255: opaque red gives "FF0000", and with alpha
// 128 it gives "80FF0000".
std::string TCVPaletteItem::HTMLString() const {
    std::string text = FAlpha != 255 ? IntToHex(FAlpha, 2) : std::string();
    return text + IntToHex(FRed, 2) + IntToHex(FGreen, 2) + IntToHex(FBlue, 2);
}

// Checks the length and every digit before writing, so text it cannot read leaves the colour
// unchanged. Seven or eight digits start with alpha; shorter text is opaque.
void TCVPaletteItem::SetHTMLString(const std::string& text) {
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 8) return;
    for (char c : digits)
        if (HexDigit(c) < 0) return;
    size_t at = 0;
    auto next = [&]() -> uint8_t {
        // A component without two digits left becomes 255: "3366" gives red 0x33, green 0x66 and
        // blue 255.
        if (at + 2 > digits.size()) return 255;
        const int value = HexDigit(digits[at]) * 16 + HexDigit(digits[at + 1]);
        at += 2;
        return static_cast<uint8_t>(value);
    };
    FAlpha = digits.size() >= 7 ? next() : 255;
    FRed = next();
    FGreen = next();
    FBlue = next();
}

ZF_IMPLEMENT_CLASS(TCVPaletteItems)

TCVPaletteItems::TCVPaletteItems(TPersistent* owner, const std::string& name)
    : TXOMClass(TCVPaletteItem::StaticClass(), owner, name) {}

TCVPaletteItem* TCVPaletteItems::Items(int index) const { return As<TCVPaletteItem>(TXOMClass::Items(index)); }

TCVPaletteItem* TCVPaletteItems::Add() { return As<TCVPaletteItem>(TXOMClass::Add()); }

// Compares packed colours instead of text, so "#ff0000" finds an item set from "FF0000". Alpha has
// to match too, and the first hit wins.
TCVPaletteItem* TCVPaletteItems::FindColor(const std::string& text) {
    TCVPaletteItem scratch;
    scratch.SetHTMLString(text);
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Color() == scratch.Color()) return Items(i);
    return nullptr;
}

// The item is added before the text is read, so it stays in the list with its initial colour if
// the text is rejected.
TCVPaletteItem* TCVPaletteItems::AddColor(const std::string& name, const std::string& text) {
    TCVPaletteItem* item = Add();
    item->SetItemName(name);
    item->SetHTMLString(text);
    return item;
}

ZF_PUBLISHED(TCVPalette) {
    using T = TCVPalette;
    c.Property("PaletteName", &T::PaletteName, &T::SetPaletteName).Kind(tkWString);
    c.Property("Items", &T::Items, &T::SetItems);
}

TCVPalette::TCVPalette(TCollection* collection)
    : TXOMObject(collection), FItems(Create<TCVPaletteItems>(nullptr, "Items")) {}

// The list was created without an owner, so the palette has to free it.
TCVPalette::~TCVPalette() { FreeAndNil(FItems); }

TCVPaletteItem* TCVPalette::AddColor(const std::string& name, const std::string& text) {
    return FItems->AddColor(name, text);
}

// Drops the alpha and uses the six digits as the name too: 0x80336699 adds an opaque colour named
// "336699".
TCVPaletteItem* TCVPalette::AddColorValue(uint32_t color) {
    const std::string digits = vxColorToStr(color).substr(3, 6);
    return AddColor(digits, digits);
}

ZF_IMPLEMENT_CLASS(TCVPalettes)

TCVPalettes::TCVPalettes(TPersistent* owner, const std::string& name)
    : TXOMClass(TCVPalette::StaticClass(), owner, name) {}

TCVPalette* TCVPalettes::Items(int index) const { return As<TCVPalette>(TXOMClass::Items(index)); }

TCVPalette* TCVPalettes::Add() { return As<TCVPalette>(TXOMClass::Add()); }

// The match is exact, including letter case; of several equal names the first is returned.
TCVPalette* TCVPalettes::FindPalette(const std::string& name) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PaletteName() == name) return Items(i);
    return nullptr;
}

// Adds up the item counts of the palettes, so a colour held by two palettes counts twice. The list
// must not be null.
int TotalColorCount(const TCVPalettes* palettes) {
    int total = 0;
    for (int i = 0; i < palettes->Count(); ++i) total += palettes->Items(i)->Items()->Count();
    return total;
}

} // namespace zf
