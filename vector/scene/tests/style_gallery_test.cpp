// The style review gallery: the states a style reacts to, and each style painted in each of them through a
// scene (hover colours, effects that a trigger turns on), beside its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/string_list.h"
#include "vector/core/bitmap.h"
#include "vector/scene/style_resources.h"
#include "vector/scene/styles/style_gallery.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Two styles: a blue button that turns red under the mouse and green while pressed, and a plain grey panel.
const char* const Sheet = R"(object TvxBackground
  Width = 640.000000000000000000
  Height = 480.000000000000000000
  object TvxRectangle
    ResourceName = 'hoverstyle'
    DesignHide = True
    Width = 50.000000000000000000
    Height = 20.000000000000000000
    HitTest = False
    Fill.Color = '#FF0000FF'
    Stroke.Style = vxBrushNone
    object TvxColorAnimation
      Duration = 0.200000000000000000
      Trigger = 'IsMouseOver=true'
      TriggerInverse = 'IsMouseOver=false'
      StartValue = '#FF0000FF'
      StopValue = '#FFFF0000'
      PropertyName = 'Fill.Color'
    end
    object TvxColorAnimation
      Duration = 0.200000000000000000
      Trigger = 'IsPressed=true'
      StartValue = '#FF0000FF'
      StopValue = '#FF00FF00'
      PropertyName = 'Fill.Color'
    end
  end
  object TvxRectangle
    ResourceName = 'plainstyle'
    DesignHide = True
    Width = 50.000000000000000000
    Height = 20.000000000000000000
    HitTest = False
    Fill.Color = '#FF808080'
    Stroke.Style = vxBrushNone
  end
end
)";

class StyleGalleryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    Owned<TvxResources> sheet = MakeOwned<TvxResources>();
    void SetUp() override { sheet->Resource()->SetText(Sheet); }

    // The pixel in the middle of the control of a tile.
    static uint32_t TileColour(TvxBitmap* gallery, int row, int column) {
        const int x = StyleGalleryNameWidth + column * StyleGalleryTileWidth + StyleGalleryTileWidth / 2;
        const int y = row * StyleGalleryTileHeight + 20;
        return gallery->Pixels(x, y) & 0xFFFFFFu;
    }
};

TEST_F(StyleGalleryTest, StatesAreTheTriggersOfTheStyle) {
    ASSERT_NE(sheet->Root(), nullptr);
    EXPECT_EQ(StyleStates(sheet->Root()->FindResource("hoverstyle")),
              (std::vector<std::string>{"", "IsMouseOver=true", "IsPressed=true"}));
    EXPECT_EQ(StyleStates(sheet->Root()->FindResource("plainstyle")), std::vector<std::string>{""});
}

TEST_F(StyleGalleryTest, EachStyleIsPaintedInEachState) {
    Owned<TvxBitmap> gallery = PaintStyleGallery(sheet.get());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Width(), StyleGalleryNameWidth + 3 * StyleGalleryTileWidth);
    EXPECT_EQ(gallery->Height(), 2 * StyleGalleryTileHeight);
    EXPECT_EQ(TileColour(gallery.get(), 0, 0), 0x0000FFu) << "normal";
    EXPECT_EQ(TileColour(gallery.get(), 0, 1), 0xFF0000u) << "under the mouse";
    EXPECT_EQ(TileColour(gallery.get(), 0, 2), 0x00FF00u) << "pressed";
    EXPECT_EQ(TileColour(gallery.get(), 1, 0), 0x808080u);
    EXPECT_EQ(TileColour(gallery.get(), 1, 1), 0x2B2B2Bu) << "a style with one state has one tile";
    // The names are written beside the rows.
    bool ink = false;
    for (int x = 4; x < StyleGalleryNameWidth && !ink; ++x)
        for (int y = 4; y < StyleGalleryTileHeight - 4 && !ink; ++y)
            ink = (gallery->Pixels(x, y) & 0xFFFFFFu) != 0x2B2B2Bu;
    EXPECT_TRUE(ink);

    // The built-in style: a row per style.
    Owned<TvxBitmap> builtin = PaintStyleGallery(nullptr);
    ASSERT_NE(builtin, nullptr);
    EXPECT_GT(builtin->Height(), 20 * StyleGalleryTileHeight);
}

} // namespace
} // namespace zf
