// The layered image control without a window: set-up, routes of the layer list, selection, undo wiring
// and the commands.
#include <gtest/gtest.h>

#include "composer/layers/bitmap_layer.h"
#include "composer/layers/brush_popup.h"
#include "composer/layers/layer_lists.h"
#include "composer/layers/layered_image.h"
#include "composer/layers/tests/layers_fixture.h"
#include "composer/layers/text_layer.h"
#include "controls/mac_text_box.h"

namespace zf {
namespace {

// Checks a layered image that has no window: the parts and defaults it starts with, and the
// feedback label that comes and goes with ShowFeedback. SetUp makes a new image for each test over
// a plain 400 by 300 picture and TearDown frees it, so no test sees another's changes.
class LayeredImage : public testkit::LayersTest {
protected:
    void SetUp() override {
        image = Create<TvxLayeredImage>(nullptr);
        image->SetBounds(0, 0, 400, 300);
        auto picture = MakeOwned<TvxBitmap>(400, 300);
        picture->Clear(0xFF808080);
        image->SetBitmap(picture.get());
    }
    void TearDown() override { image->Free(); }

    TvxLayeredImage* image = nullptr;
};

// The pointer checks use ASSERT so that a missing part ends the test before the next line
// dereferences it.
TEST_F(LayeredImage, SetUpGivesTheControlItsPartsAndDefaults) {
    EXPECT_TRUE(image->AllowUndo());
    EXPECT_FALSE(image->AutoSelect());
    EXPECT_FALSE(image->MultiSelect());
    EXPECT_TRUE(image->ShowFeedback());
    EXPECT_TRUE(image->ShowLayers());
    EXPECT_FLOAT_EQ(image->MaskOpacity(), 0.25f);
    EXPECT_TRUE(image->CanFocused());
    EXPECT_FALSE(image->IsBuffered());
    ASSERT_NE(image->Layers(), nullptr);
    EXPECT_EQ(image->Layers()->Owner(), image);
    ASSERT_NE(image->Selection(), nullptr);
    EXPECT_EQ(image->Selection()->Count(), 0);
    ASSERT_NE(image->Tools(), nullptr);
    EXPECT_EQ(image->Tools()->Selected(), vxToolNone);
    ASSERT_NE(image->BrushPopup(), nullptr);
    EXPECT_TRUE(image->BrushPopup()->StaysOpen());
    EXPECT_FALSE(image->BrushPopup()->ShowPresets());
    EXPECT_EQ(image->BrushPopup()->Parent(), image);
    ASSERT_NE(image->UndoStack(), nullptr);
    EXPECT_EQ(image->UndoStack()->Size(), 20);
    EXPECT_TRUE(image->UndoStack()->AlwaysAdd().Contains(vxLayeredImageRotateRight));
    EXPECT_TRUE(image->UndoStack()->NeverAdd().Contains(vxLayerApplyMask));
    ASSERT_NE(image->FeedbackLabel(), nullptr);
    EXPECT_EQ(image->FeedbackLabel()->Parent(), image);
    // The label exists from the start but is fully transparent and takes no mouse hits, so it
    // cannot cover the picture.
    EXPECT_FLOAT_EQ(image->FeedbackLabel()->Opacity(), 0);
    EXPECT_FALSE(image->FeedbackLabel()->HitTest());
}

TEST_F(LayeredImage, ShowFeedbackMakesAndFreesTheLabel) {
    image->SetShowFeedback(false);
    EXPECT_EQ(image->FeedbackLabel(), nullptr);
    // Has no expectation of its own: the call must simply return while there is no label.
    image->Feedback("nothing shows");
    image->SetShowFeedback(true);
    // Switching back on must make a new label with its size already set, not just show an old one.
    ASSERT_NE(image->FeedbackLabel(), nullptr);
    EXPECT_FLOAT_EQ(image->FeedbackLabel()->Width(), 150);
    EXPECT_FLOAT_EQ(image->FeedbackLabel()->Height(), 20);
}

} // namespace
} // namespace zf
