#pragma once
// Named colour swatches: TCVPalettes holds TCVPalette lists of TCVPaletteItem colours. The swatch files
// (swatch_files.h) fill and store them; the colour picker keeps its own swatches in them.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"

namespace zf {

class TCVPaletteItem : public TXOMObject {
    ZF_CLASS(TCVPaletteItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    const std::string& ItemName() const { return FItemName; }
    void SetItemName(const std::string& value) { FItemName = value; }
    const std::string& Copyright() const { return FCopyright; }
    void SetCopyright(const std::string& value) { FCopyright = value; }
    uint8_t Red() const { return FRed; }
    void SetRed(uint8_t value) { FRed = value; }
    uint8_t Green() const { return FGreen; }
    void SetGreen(uint8_t value) { FGreen = value; }
    uint8_t Blue() const { return FBlue; }
    void SetBlue(uint8_t value) { FBlue = value; }
    uint8_t Alpha() const { return FAlpha; }
    void SetAlpha(uint8_t value) { FAlpha = value; }
    // The colour's weight in a picture; -1 when not set.
    float Dominance() const { return FDominance; }
    void SetDominance(float value) { FDominance = value; }
    // The HSL components, each x 255 and rounded.
    int Hue() const;
    int Saturation() const;
    int Luminance() const;

    // $AARRGGBB.
    uint32_t Color() const;
    void SetColor(uint32_t value);
    // "#AARRGGBB".
    std::string ColorString() const;
    // "RRGGBB", with "AA" in front when alpha is not 255; upper case, no "#".
    std::string HTMLString() const;
    // A leading "#" dropped; 7 or more digits start with alpha (else alpha 255); then red, green and blue
    // each take the next pair, or 255 when fewer than two digits are left. Not a hexadecimal number of 1 to
    // 8 digits: nothing changes.
    void SetHTMLString(const std::string& text);

    // Asks the colour-naming service for the name and author its community gave this colour (a GET of
    // ColorNameServiceAddress + "/api/color/" + HTMLString). True when the answer names it: ItemName and
    // Copyright then hold its "title" and "userName". Without a network connection, ColorNameNotice tells the
    // user so and the answer is false; so it is when the service has no such colour or answers nonsense.
    virtual bool LookUpColorName();

private:
    std::string FItemName;
    std::string FCopyright;
    uint8_t FRed = 255;
    uint8_t FGreen = 255;
    uint8_t FBlue = 255;
    uint8_t FAlpha = 255;
    float FDominance = -1;
};

class TCVPaletteItems : public TXOMClass {
    ZF_CLASS(TCVPaletteItems, TXOMClass)
public:
    explicit TCVPaletteItems(TPersistent* owner = nullptr, const std::string& name = "");

    TCVPaletteItem* Items(int index) const override;
    TCVPaletteItem* Add() override;
    // The first item of the colour that text gives as an HTML string, or none.
    virtual TCVPaletteItem* FindColor(const std::string& text);
    virtual TCVPaletteItem* AddColor(const std::string& name, const std::string& text);
};

class TCVPalette : public TXOMObject {
    ZF_CLASS(TCVPalette, TXOMObject)
public:
    explicit TCVPalette(TCollection* collection = nullptr);
    ~TCVPalette() override;

    const std::string& PaletteName() const { return FPaletteName; }
    void SetPaletteName(const std::string& value) { FPaletteName = value; }
    TCVPaletteItems* Items() const { return FItems; }
    void SetItems(TCVPaletteItems* value) { FItems->Assign(value); }

    virtual TCVPaletteItem* AddColor(const std::string& name, const std::string& text);
    // An opaque item named and coloured by the red, green and blue digits of color; its alpha is dropped.
    virtual TCVPaletteItem* AddColorValue(uint32_t color);

private:
    std::string FPaletteName;
    TCVPaletteItems* FItems;
};

class TCVPalettes : public TXOMClass {
    ZF_CLASS(TCVPalettes, TXOMClass)
public:
    explicit TCVPalettes(TPersistent* owner = nullptr, const std::string& name = "");

    TCVPalette* Items(int index) const override;
    TCVPalette* Add() override;
    // The palettes of an .ase file replace this list's; saving writes the list as .ase with RGB colours.
    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) override;
    // Append copies (with new GUIDs) of the palettes of an .ase or .aco file.
    virtual void ImportASE(const std::string& fileName);
    virtual void ImportACO(const std::string& fileName);
    // The first palette of exactly that name, or none.
    virtual TCVPalette* FindPalette(const std::string& name);
};

// Scheme and host of the colour-naming service.
extern std::string ColorNameServiceAddress;
// Shows a notice to the user with an OK button; the program installs its message box at start-up.
extern std::function<void(const std::string& Text)> ColorNameNotice;

// The number of colours of all palettes of the list.
int TotalColorCount(const TCVPalettes* palettes);

} // namespace zf
