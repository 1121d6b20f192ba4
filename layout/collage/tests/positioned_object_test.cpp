#include <gtest/gtest.h>

#include "layout/collage/image_caption.h"
#include "helpers/ui/font.h"
#include "imaging/bitmap32.h"
#include "layout/collage/positioned_object.h"

namespace zf {
namespace {

TEST(PositionedObjectTest, LengthsStayWithoutRelativeSizesAndFactorsStillMultiply) {
    TPositionedObject object;
    object.SetXScale(2);
    object.SetYScale(3);
    EXPECT_EQ(object.XLength(7, false, 4000, 3000), 7);
    EXPECT_EQ(object.YLength(7, false, 4000, 3000), 7);
    EXPECT_EQ(object.WidthRelative(7, 4000, 3000), 7);
    EXPECT_EQ(object.FontSize(7, 4000, 3000), 7);
    EXPECT_EQ(object.XLength(7, true, 4000, 3000), 14);
    EXPECT_EQ(object.YLength(7, true, 4000, 3000), 21);
}

// Lengths against a reference screen, which a portrait picture meets turned on its side.
TEST(PositionedObjectTest, RelativeLengthsFollowThePicture) {
    struct Case {
        int refW, refH, w, h;
        double x, y, widthRelative, font;
    } cases[] = {
        // Landscape 4000 x 3000 against a 1000-high screen without a width.
        {0, 1000, 4000, 3000, 40, 30, 8 * 5, 80},
        // With a width: x against the width, y against the height.
        {2000, 1000, 4000, 3000, 20, 30, 20, 40},
        // Portrait: the screen turned on its side, x against its height and y against its width.
        {2000, 1000, 3000, 4000, 30, 20, 30, 40},
    };
    for (const Case& c : cases) {
        TPositionedObject object;
        object.SetRelativeSizes(true);
        object.SetRelativityWidth(c.refW);
        object.SetRelativityHeight(c.refH);
        SCOPED_TRACE(c.refW);
        EXPECT_DOUBLE_EQ(object.XLength(10, false, c.w, c.h), c.x);
        EXPECT_DOUBLE_EQ(object.YLength(10, false, c.w, c.h), c.y);
        EXPECT_DOUBLE_EQ(object.WidthRelative(10, c.w, c.h), c.widthRelative);
        EXPECT_DOUBLE_EQ(object.FontSize(20, c.w, c.h), c.font);
        EXPECT_EQ(object.XLength(0, false, c.w, c.h), 0);
    }
    TPositionedObject object;
    object.SetRelativeSizes(true);
    object.SetRelativityHeight(1000);
    object.SetRelativityWidth(0);
    EXPECT_DOUBLE_EQ(object.FontSize(20, 4000, 3000), 80);
    EXPECT_DOUBLE_EQ(object.WidthRelative(2, 4000, 3000), 8);
}

TEST(PositionedObjectTest, AnchorRectangleForEveryAnchor) {
    TvxBitmap32 target;
    target.SetSize(200, 100);
    TPositionedObject object;
    object.SetCaptionOffsetX(10);
    object.SetCaptionOffsetY(5);
    object.SetXScale(2); // offsets by factor: 20 and 5
    struct Case {
        TOffSetLocation anchor;
        float left, top;
    } cases[] = {
        {olUpperLeft, 20, 5},  {olLowerLeft, 20, 75},     {olUpperRight, 160, 5},     {olLowerRight, 160, 75},
        {olCentered, 110, 45}, {olUpperCentered, 110, 5}, {olLowerCentered, 110, 75},
    };
    for (const Case& c : cases) {
        object.SetCaptionsPosition(c.anchor);
        TvxRect rect;
        object.AnchorRect(&target, 20, 20, rect);
        EXPECT_EQ(rect, (TvxRect{c.left, c.top, c.left + 20, c.top + 20})) << GetEnumName(c.anchor);
    }
}

TEST(PositionedObjectTest, ScaleFromSizeAndFromFont) {
    TPositionedObject object;
    object.SetRelativityWidth(0);
    object.SetRelativityHeight(1000);
    object.ScaleFromSize(500, 2000);
    EXPECT_EQ(object.XScale(), 1.0); // no reference width: untouched
    EXPECT_EQ(object.YScale(), 2.0);

    TFont font;
    font.SetName("DejaVu Sans");
    font.SetSize(12);
    object.ScaleFromFont(&font, 16); // 12 pt is 16 px at 96 dpi: the same size measured twice
    EXPECT_NEAR(object.XScale(), 1.0, 1e-6);
    EXPECT_NEAR(object.YScale(), 1.0, 1e-6);
    object.ScaleFromFont(&font, 64);
    EXPECT_GT(object.XScale(), 3.0);
    EXPECT_GT(object.YScale(), 3.0);
}

} // namespace
} // namespace zf
