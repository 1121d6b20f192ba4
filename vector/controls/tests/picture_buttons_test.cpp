// Bitmap, path and tool buttons: where the picture part goes for each layout and size, and the tool button's
// hover look.
#include <gtest/gtest.h>

#include "vector/controls/picture_buttons.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

class PictureButtonTest : public ControlsTest {};

TEST_F(PictureButtonTest, BitmapButtonPlacesItsImageByLayout) {
    auto* b = Add<TvxBitmapButton>(10, 10, 100, 60);
    auto* image = dynamic_cast<TvxImage*>(b->FindResource("image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Align(), vaNone) << "the 1 x 1 default bitmap is no picture";
    TvxBitmap picture(32, 32);
    b->SetBitmap(&picture);
    EXPECT_EQ(image->Align(), vaLeft);
    EXPECT_FLOAT_EQ(image->Width(), 32);
    struct Case {
        TvxButtonLayout Layout;
        TvxAlign Align;
        float Size, Spacing;
        float TvxRect::*Side;
    } cases[] = {{vxGlyphTop, vaTop, 24, 4, &TvxRect::Bottom},
                 {vxGlyphBottom, vaBottom, 20, 3, &TvxRect::Top},
                 {vxGlyphRight, vaRight, 16, 5, &TvxRect::Left}};
    for (const Case& c : cases) {
        b->SetBitmapSize(c.Size);
        b->SetBitmapSpacing(c.Spacing);
        b->SetBitmapLayout(c.Layout);
        EXPECT_EQ(image->Align(), c.Align);
        EXPECT_FLOAT_EQ(c.Layout == vxGlyphRight ? image->Width() : image->Height(), c.Size);
        EXPECT_FLOAT_EQ(image->Padding()->Rect().*c.Side, c.Spacing);
    }
}

TEST_F(PictureButtonTest, PathButtonSqueezesItsPath) {
    auto* b = Add<TvxPathButton>(10, 10, 100, 60);
    auto* owner = dynamic_cast<TvxVisualObject*>(b->FindResource("pathowner"));
    auto* path = dynamic_cast<TvxPath*>(b->FindResource("path"));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(owner->Align(), vaNone) << "no path, no place";
    b->SetPathSqueeze(8);
    b->Path()->SetData("M 0,0 L 10,0 L 10,10 Z");
    EXPECT_EQ(owner->Align(), vaLeft);
    EXPECT_FLOAT_EQ(owner->Width(), 32);
    EXPECT_FLOAT_EQ(path->Height(), 24);
    EXPECT_FALSE(path->Data()->IsEmpty());
    TvxBrush red(vxBrushSolid, 0xFFFF0000);
    b->SetPathStroke(&red);
    EXPECT_NE(b->PathStroke(), &red) << "the button keeps its own brush";
    EXPECT_EQ(path->Stroke()->SolidColor(), 0xFFFF0000u);
}

TEST_F(PictureButtonTest, ToolButtonTakesTheFullLookOnlyWhileHovered) {
    auto* b = Add<TvxToolButton>(10, 10, 60, 60);
    EXPECT_EQ(b->BitmapLayout(), vxGlyphTop);
    EXPECT_EQ(b->FindResource("background"), nullptr);
    b->MouseEnter();
    EXPECT_EQ(b->Resource(), "bitmapbuttonstyle");
    EXPECT_NE(b->FindResource("background"), nullptr);
    b->MouseLeave();
    EXPECT_EQ(b->Resource(), "toolbuttonstyle");
    b->SetTransparent(true);
    b->MouseEnter();
    EXPECT_EQ(b->Resource(), "toolbuttonstyle");
}

} // namespace
} // namespace zf
