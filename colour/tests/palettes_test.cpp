// Palette items as HTML colour text, colour search, adding colours by value, and palettes by name.
#include <gtest/gtest.h>

#include "colour/palettes.h"
#include "rtl/object.h"

namespace zf {
namespace {

TEST(Palettes, NewItemIsOpaqueWhite) {
    auto items = MakeOwned<TCVPaletteItems>();
    TCVPaletteItem* item = items->Add();
    EXPECT_EQ(item->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(item->Dominance(), -1);
    // HTMLString leaves out the alpha while it is 255; ColorString writes all eight digits
    // whatever the alpha.
    EXPECT_EQ(item->HTMLString(), "FFFFFF");
    EXPECT_EQ(item->ColorString(), "#FFFFFFFF");
}

TEST(Palettes, HTMLStringReadAndWrite) {
    struct Case {
        const char* Text;
        uint32_t Color;  // from opaque white
    } cases[] = {
        {"#336699", 0xFF336699},
        {"80336699", 0x80336699},
        {"#80336699", 0x80336699},
        {"12", 0xFF12FFFF},        // alpha 255, red 18, the rest 255
        {"1234567", 0x123456FF},   // seven digits start with alpha; a lone last digit gives 255
        {"abcdef", 0xFFABCDEF},
        {"xyz", 0xFFFFFFFF},       // not hexadecimal: nothing changes
        {"#", 0xFFFFFFFF},
        {"", 0xFFFFFFFF},
        {"123456789", 0xFFFFFFFF}, // more than eight digits is no 32-bit number
    };
    // Each text goes to a new white item. A rejected text must therefore read back as 0xFFFFFFFF,
    // which a colour left over from the case before would spoil.
    for (const Case& c : cases) {
        auto items = MakeOwned<TCVPaletteItems>();
        TCVPaletteItem* item = items->Add();
        item->SetHTMLString(c.Text);
        EXPECT_EQ(item->Color(), c.Color) << c.Text;
    }
    auto items = MakeOwned<TCVPaletteItems>();
    TCVPaletteItem* orange = items->Add();
    orange->SetColor(0xFFFF8000);
    EXPECT_EQ(orange->HTMLString(), "FF8000");
    // 128 is 0x80. As soon as the alpha is below 255, HTMLString puts it in front and grows from
    // six digits to eight.
    orange->SetAlpha(128);
    EXPECT_EQ(orange->HTMLString(), "80FF8000");
    EXPECT_EQ(orange->ColorString(), "#80FF8000");
}

TEST(Palettes, HSLComponents) {
    auto items = MakeOwned<TCVPaletteItems>();
    TCVPaletteItem* item = items->Add();
    item->SetColor(0xFF00FF00);  // pure green: hue 1/3, saturation 1, luminance 1/2
    // The components are scaled to 0 to 255, so a hue of 1/3 becomes 255 / 3 = 85.
    EXPECT_EQ(item->Hue(), 85);
    EXPECT_EQ(item->Saturation(), 255);
    EXPECT_EQ(item->Luminance(), 128);  // 127.5 rounds to even
}

TEST(Palettes, FindColorAndAddColorValue) {
    auto palette = MakeOwned<TCVPalette>();
    // Added before the opaque red on purpose: a search that ignored alpha would return this item
    // for #FF0000 and fail both checks below.
    TCVPaletteItem* halfRed = palette->AddColor("half red", "80FF0000");
    EXPECT_EQ(palette->Items()->FindColor("#FF0000"), nullptr) << "alpha 128 is another colour";
    TCVPaletteItem* red = palette->AddColor("red", "FF0000");
    EXPECT_EQ(palette->Items()->FindColor("#FF0000"), red);
    EXPECT_EQ(palette->Items()->FindColor("80FF0000"), halfRed);

    TCVPaletteItem* added = palette->AddColorValue(0x80336699);
    // With no name given, the item is named after its six colour digits, without the alpha.
    EXPECT_EQ(added->ItemName(), "336699");
    EXPECT_EQ(added->Color(), 0xFF336699u) << "the given alpha is dropped";
    EXPECT_EQ(palette->Items()->Count(), 3);
}

TEST(Palettes, FindPaletteIsCaseSensitiveAndCountsColours) {
    auto palettes = MakeOwned<TCVPalettes>();
    TCVPalette* a = palettes->Add();
    a->SetPaletteName("Warm");
    a->AddColor("", "FF0000");
    a->AddColor("", "FF8000");
    TCVPalette* b = palettes->Add();
    b->SetPaletteName("warm");
    b->AddColor("", "0000FF");
    // The two names differ only in case, and this one was added second. A search that ignored case
    // would stop at the first palette, a.
    EXPECT_EQ(palettes->FindPalette("warm"), b);
    EXPECT_EQ(palettes->FindPalette("Warm"), a);
    EXPECT_EQ(palettes->FindPalette("WARM"), nullptr);
    // Two colours in the first palette and one in the second; the count runs over all the palettes
    // in the list.
    EXPECT_EQ(TotalColorCount(palettes.get()), 3);
}

} // namespace
} // namespace zf
