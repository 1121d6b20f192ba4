// Materials and fonts: defaults in streams, change events, tile clamping, texture look-up by name, and the
// conversions with the 2D font and the component library font's values.
#include <gtest/gtest.h>

#include "scene3d/core/bitmap.h"
#include "scene3d/core/bitmap_list.h"
#include "scene3d/core/material.h"
#include "stream_host.h"
#include "vector/core/font.h"

namespace zf {
namespace {

// The value is written as the host's extra object, which is why its properties appear in the text
// under the "Extra." prefix that the tests search for. The host lives only for this call while the
// value stays the caller's: the tests pass addresses of locals.
std::string TextOf(TPersistent* value) {
    auto host = MakeOwned<TdxStreamHost>();
    host->SetName("Host");
    host->SetExtraObject(value);
    return ComponentTextOf(host.get());
}

TEST(DxMaterial, DefaultsInTheStream) {
    TdxMaterial m;
    const std::string text = TextOf(&m);
    // Two groups of properties: the colours and the fill mode are written even when untouched,
    // while lighting and shade mode are left out at their defaults.
    EXPECT_NE(text.find("Extra.Diffuse = '#FF707070'"), std::string::npos) << text;
    EXPECT_NE(text.find("Extra.Ambient = '#FF303030'"), std::string::npos) << text;
    EXPECT_EQ(text.find("Lighting"), std::string::npos) << text;
    EXPECT_EQ(text.find("ShadeMode"), std::string::npos) << text;
    EXPECT_NE(text.find("Extra.FillMode = dxSolid"), std::string::npos) << text;

    // Lighting and shade mode now differ from what a new material holds, so they have to appear in
    // the text. Reading goes into a fresh material, so each check below proves that a value
    // travelled, including the one nested in the bitmap rectangle.
    m.SetLighting(false);
    m.SetShadeMode(dxFlat);
    m.SetBitmap("Wood");
    m.SetBitmapTileX(2.5f);
    m.BitmapRect()->SetRight(32);
    TdxMaterial read;
    auto host = MakeOwned<TdxStreamHost>();
    host->SetExtraObject(&read);
    ReadComponentText(TextOf(&m), host.get());
    EXPECT_FALSE(read.Lighting());
    EXPECT_EQ(read.ShadeMode(), dxFlat);
    EXPECT_EQ(read.Bitmap(), "Wood");
    EXPECT_FLOAT_EQ(read.BitmapTileX(), 2.5f);
    EXPECT_FLOAT_EQ(read.BitmapRect()->right(), 32);
}

TEST(DxMaterial, EventsAndClamping) {
    TdxMaterial m;
    int changes = 0;
    m.SetOnChange([&](TObject*) { ++changes; });
    // Three spellings of the default colour: 4285558896 is 0xFF707070 in decimal. The setter
    // compares colour values and not texts, so none of them counts as a change.
    m.SetDiffuse("#FF707070");
    m.SetDiffuse("$FF707070");
    m.SetDiffuse("4285558896");
    EXPECT_EQ(changes, 0);
    m.SetDiffuse("#80FF0000");
    EXPECT_EQ(m.Diffuse(), "#80FF0000");
    EXPECT_EQ(changes, 1);
    // Tile counts are held between 0.01 and 10. The events add up as one for the colour, one for
    // X, and one for each of the two Y calls, because 25 is compared with the stored 10.
    m.SetBitmapTileX(0);
    EXPECT_FLOAT_EQ(m.BitmapTileX(), 0.01f);
    m.SetBitmapTileY(25);
    EXPECT_FLOAT_EQ(m.BitmapTileY(), 10);
    m.SetBitmapTileY(25); // compared before clamping: fires again
    EXPECT_EQ(changes, 4);
    m.BitmapRect()->SetLeft(3); // the rectangle's own change is not the material's
    EXPECT_EQ(changes, 4);
    // Unreadable text raises nothing here: the colour becomes 0, which is fully transparent black.
    m.SetDiffuse("not a colour");
    EXPECT_EQ(m.DiffuseColor(), 0u);
}

TEST(DxMaterial, TextureByNameOrDirect) {
    auto list = MakeOwned<TdxBitmapList>();
    auto* item = As<TdxBitmapStream>(list->Bitmaps()->Add());
    item->SetName("Marble");
    TdxMaterial m;
    EXPECT_EQ(m.GetTexture(), nullptr);
    // The name is looked up without regard to case, so "marble" finds the item called "Marble".
    m.SetBitmap("marble");
    EXPECT_EQ(m.GetTexture(), item->Bitmap());
    TdxBitmap direct(1, 1);
    // A texture set directly wins over the name, which stays stored underneath.
    m.SetTexture(&direct);
    EXPECT_EQ(m.GetTexture(), &direct);
    TdxMaterial copy;
    int changes = 0;
    copy.SetOnChange([&](TObject*) { ++changes; });
    // Assign copies the name but not the direct texture, so the copy falls back to the look-up and
    // finds the list's bitmap. The whole copy raises a single event.
    copy.Assign(&m);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.Texture(), nullptr);
    EXPECT_EQ(copy.Bitmap(), "marble");
    EXPECT_EQ(copy.GetTexture(), item->Bitmap());
    // Both steps are needed: the direct texture would still win over an unknown name, and "marble"
    // would still find the item.
    m.SetBitmap("nothing");
    m.SetTexture(nullptr);
    EXPECT_EQ(m.GetTexture(), nullptr);
    TdxFont font;
    EXPECT_THROW(m.Assign(&font), EConvertError);
}

TEST(DxFont, StreamsOnlyWhatDiffers) {
    TdxFont f;
    std::string text = TextOf(&f);
    EXPECT_EQ(text.find("Family"), std::string::npos) << text;
    EXPECT_EQ(text.find("Extra.Size"), std::string::npos) << text;
    EXPECT_NE(text.find("Extra.Style = dxFontRegular"), std::string::npos) << text;
    f.SetSize(12.5f);
    text = TextOf(&f);
    // Floats are streamed in scientific form, so 12.5 starts with 1.25000; the search leaves out
    // the remaining digits and the exponent.
    EXPECT_NE(text.find("Extra.Size =  1.25000"), std::string::npos) << text;
}

TEST(DxFont, ConversionsWithOtherFonts) {
    TdxFont f;
    int changes = 0;
    f.SetOnChange([&](TObject*) { ++changes; });
    // A height of -16 becomes size 16, and reading the height back gives the negative form again.
    // Each call hands over family, height and style together, yet the three calls raise three
    // events in total, not one per property.
    f.AssignLclFont("Sans", -16, vxLclFontBold);
    EXPECT_EQ(f.Family(), "Sans");
    EXPECT_FLOAT_EQ(f.Size(), 16);
    EXPECT_EQ(f.Style(), dxFontBold);
    EXPECT_EQ(f.LclFontHeight(), -16);
    EXPECT_EQ(f.LclFontStyle(), vxLclFontBold);
    f.AssignLclFont("Sans", 14, vxLclFontBold | vxLclFontUnderline); // no 3D style: kept
    EXPECT_EQ(f.Style(), dxFontBold);
    // Zero is a style of its own and means regular, unlike the combination above, which has no
    // counterpart and leaves bold in place.
    f.AssignLclFont("Sans", 14, 0);
    EXPECT_EQ(f.Style(), dxFontRegular);
    EXPECT_EQ(changes, 3);

    TvxFont flat;
    flat.SetFamily("Serif");
    flat.SetSize(20);
    flat.SetStyle(vxFontStrikeout);
    f.Assign(&flat);
    EXPECT_EQ(f.Style(), dxFontRegular); // never stored unchecked
    flat.SetStyle(vxFontBoldItalic);
    f.Assign(&flat);
    EXPECT_EQ(f.Style(), dxFontBoldItalic);
    EXPECT_EQ(f.Family(), "Serif");

    TvxFont back;
    int flatChanges = 0;
    back.SetOnChanged([&](TObject*) { ++flatChanges; });
    // The opposite direction: the 2D font takes family, size and style from the 3D one. How many
    // events that raises is left open; at least one must come.
    back.Assign(&f);
    EXPECT_EQ(back.Family(), "Serif");
    EXPECT_FLOAT_EQ(back.Size(), 20);
    EXPECT_EQ(back.Style(), vxFontBoldItalic);
    EXPECT_GT(flatChanges, 0);

}

} // namespace
} // namespace zf
