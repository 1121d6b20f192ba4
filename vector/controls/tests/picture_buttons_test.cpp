// Bitmap, path and tool buttons: where the picture part goes for each layout and size, and the tool button's
// hover look.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/lcl/actions.h"
#include "vector/controls/picture_buttons.h"
#include "vector/scene/image_list.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Buttons are built in the fixture's scene, given a picture, a path or an action, and then checked
// through the named parts of their style as well as their own properties. A part's Align tells
// whether it takes up room: vaNone means there is nothing to show. In the action test a picture
// travels from an image list through the action list and the action to the button, and the links
// are then broken one after another to see what each holder is left with.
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
    // Side is a member pointer to the padding edge that should carry the spacing, the one opposite
    // the docked side: an image at the top has its spacing at Bottom.
    struct Case {
        TvxButtonLayout Layout;
        TvxAlign Align;
        float Size, Spacing;
        float TvxRect::*Side;
    } cases[] = {{vxGlyphTop, vaTop, 24, 4, &TvxRect::Bottom},
                 {vxGlyphBottom, vaBottom, 20, 3, &TvxRect::Top},
                 {vxGlyphRight, vaRight, 16, 5, &TvxRect::Left}};
    // One button serves all the cases, so each also checks that the new layout replaces the one
    // before it.
    for (const Case& c : cases) {
        b->SetBitmapSize(c.Size);
        b->SetBitmapSpacing(c.Spacing);
        b->SetBitmapLayout(c.Layout);
        EXPECT_EQ(image->Align(), c.Align);
        // The size applies across the docked edge: as width for an image on the right, as height
        // for one at the top or bottom. The vxGlyphBottom case therefore expects a height of 20.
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
    // The squeeze comes off the 32 of the owner part: 32 - 8 = 24.
    EXPECT_FLOAT_EQ(path->Height(), 24);
    EXPECT_FALSE(path->Data()->IsEmpty());
    TvxBrush red(vxBrushSolid, 0xFFFF0000);
    b->SetPathStroke(&red);
    EXPECT_NE(b->PathStroke(), &red) << "the button keeps its own brush";
    // The colour must reach the path part in the style, not only the brush the button keeps.
    EXPECT_EQ(path->Stroke()->SolidColor(), 0xFFFF0000u);
}

TEST_F(PictureButtonTest, ToolButtonTakesTheFullLookOnlyWhileHovered) {
    auto* b = Add<TvxToolButton>(10, 10, 60, 60);
    EXPECT_EQ(b->BitmapLayout(), vxGlyphTop);
    EXPECT_EQ(b->FindResource("background"), nullptr);
    // The look changes by switching the style name, and the background part exists only in the
    // hover style. MouseEnter and MouseLeave are called directly, so no pointer position matters.
    b->MouseEnter();
    EXPECT_EQ(b->Resource(), "bitmapbuttonstyle");
    EXPECT_NE(b->FindResource("background"), nullptr);
    b->MouseLeave();
    EXPECT_EQ(b->Resource(), "toolbuttonstyle");
    b->SetTransparent(true);
    b->MouseEnter();
    EXPECT_EQ(b->Resource(), "toolbuttonstyle");
}

// An empty bitmap button takes its action's picture from the action list's kit image list; a button with a
// picture of its own, an index out of range or a list of another kind leave the button's picture alone.
TEST_F(PictureButtonTest, BitmapButtonTakesItsActionsImage) {
    Owned<TvxImageList> images = testing::SolidImageList(16, {0xFFFF0000u, 0xFF0000FFu});
    Owned<TActionList> list(Create<TActionList>(nullptr));
    list->SetImages(images.get());
    // A plain component is accepted as an action list's images, but it is not a TvxImageList, so
    // no picture can come from it.
    Owned<TComponent> otherImages(Create<TComponent>(nullptr));
    Owned<TActionList> otherList(Create<TActionList>(nullptr));
    otherList->SetImages(otherImages.get());
    // Width 1 stands for no picture, and Pixel 0 skips the colour check. Size is the expected
    // BitmapSize: 16 when the list's picture is taken, 32 when the button keeps its setting.
    struct Case {
        const char* Name;
        TActionList* List;
        int Index;
        bool OwnPicture;
        int Width;
        float Size;
        TvxColor Pixel;
    } cases[] = {
        {"second image", list.get(), 1, false, 16, 16, 0xFF0000FF},
        {"own picture", list.get(), 1, true, 4, 32, 0xFF00FF00},
        {"index past the end", list.get(), 2, false, 1, 32, 0},
        {"no index", list.get(), -1, false, 1, 32, 0},
        {"not a kit image list", otherList.get(), 0, false, 1, 32, 0},
        {"no list", nullptr, 0, false, 1, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* b = Add<TvxBitmapButton>(10, 10, 60, 60);
        if (c.OwnPicture) {
            // This bitmap is gone at the end of the block, yet its pixels are checked further
            // down, so the button must hold a copy.
            TvxBitmap own(4, 4);
            own.Clear(0xFF00FF00);
            b->SetBitmap(&own);
        }
        Owned<TAction> action(Create<TAction>(nullptr));
        action->SetActionList(c.List);
        action->SetImageIndex(c.Index);
        b->SetAction(action.get());
        // Together the two limits allow a width of 0 or 1 where there is no picture, and exactly
        // c.Width otherwise: for 16 they read <= 16 and >= 16.
        EXPECT_LE(b->Bitmap()->Width(), std::max(c.Width, 1));
        EXPECT_GE(b->Bitmap()->Width(), c.Width == 1 ? 0 : c.Width);
        EXPECT_FLOAT_EQ(b->BitmapSize(), c.Size);
        if (c.Pixel) {
            EXPECT_EQ(b->Bitmap()->Pixels(3, 3), c.Pixel);
        }
        // The link is cut while both ends exist; the button is freed next and the action goes at
        // the end of the pass.
        b->SetAction(nullptr);
        b->Free();
    }
    // An index given after linking reaches an empty button; a freed list leaves the action without one.
    auto* b = Add<TvxBitmapButton>(10, 10, 60, 60);
    Owned<TAction> action(Create<TAction>(nullptr));
    action->SetActionList(list.get());
    b->SetAction(action.get());
    EXPECT_LE(b->Bitmap()->Width(), 1);
    // The button is already linked and is not touched here, so the picture can only arrive through
    // the action.
    action->SetImageIndex(0);
    EXPECT_EQ(b->Bitmap()->Width(), 16);
    EXPECT_EQ(b->Bitmap()->Pixels(3, 3), 0xFFFF0000u);
    // The actions made in the loop pointed at this list too; a count of 1 shows that they left it
    // when destroyed.
    EXPECT_EQ(list->ActionCount(), 1);
    list.reset();
    EXPECT_EQ(action->ActionList(), nullptr);
    images.reset();
    b->SetAction(nullptr);
}

} // namespace
} // namespace zf
