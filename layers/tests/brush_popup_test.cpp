// The brush popup: its sliders and the brush follow each other, one report per change, the height with and
// without the presets panel, and the preview's note on a shrunk tip.
#include <gtest/gtest.h>

#include "controls/mac_list_box.h"
#include "layers/brush_popup.h"
#include "vector/core/brush.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/tracks.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// GoogleTest builds a new fixture for each test, so a test starts with a fresh popup and its
// default values. SetUpTestSuite runs once, before the first popup is made, because the popup is
// built from controls that need the paint kit and the controls kit.
class BrushPopupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        VxControlsKitInit();
    }
    Owned<TvxLayerBrushPopup> popup = MakeOwned<TvxLayerBrushPopup>();
};

TEST_F(BrushPopupTest, StartsWithItsOwnBrushOnTheSliders) {
    // The sliders and the brush use different units: the radius goes over one to one, while
    // feather and opacity are fractions shown as percentages, so 0.1 stands at 10 and 1 at 100.
    EXPECT_FLOAT_EQ(popup->Brush()->Radius(), 15);
    EXPECT_FLOAT_EQ(popup->Brush()->Feather(), 0.1f);
    EXPECT_FLOAT_EQ(popup->SizeTrack()->Value(), 15);
    EXPECT_FLOAT_EQ(popup->SoftnessTrack()->Value(), 10);
    EXPECT_FLOAT_EQ(popup->OpacityTrack()->Value(), 100);
    EXPECT_FLOAT_EQ(popup->Width(), 316);
    EXPECT_TRUE(popup->ShowPresets());
    EXPECT_FLOAT_EQ(popup->OpacityScale(), 1);
}

// The opacity scale is only kept: setting it moves no slider and changes no brush.
TEST_F(BrushPopupTest, TheOpacityScaleIsKeptWithoutAChange) {
    int changes = 0;
    popup->SetOnChange([&](TObject*) { ++changes; });
    popup->SetOpacityScale(0.25f);
    EXPECT_FLOAT_EQ(popup->OpacityScale(), 0.25f);
    EXPECT_FLOAT_EQ(popup->OpacityTrack()->Value(), 100);
    EXPECT_FLOAT_EQ(popup->Brush()->Opacity(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(BrushPopupTest, SlidersSetTheBrushAndReportOnce) {
    int changes = 0;
    popup->SetOnChange([&](TObject*) { ++changes; });
    // The slider writes 35 / 100 = 0.35 to the brush. The brush's own change then comes back to
    // the popup, and the count of 1 proves that this echo is not reported a second time.
    popup->SoftnessTrack()->SetValue(35);
    EXPECT_FLOAT_EQ(popup->Brush()->Feather(), 0.35f);
    EXPECT_EQ(changes, 1);
    popup->SizeTrack()->SetValue(40);
    EXPECT_FLOAT_EQ(popup->Brush()->Radius(), 40);
    popup->OpacityTrack()->SetValue(50);
    EXPECT_FLOAT_EQ(popup->Brush()->Opacity(), 0.5f);
    // Three slider moves give three reports in total, since the counter is not reset between them.
    EXPECT_EQ(changes, 3);
}

TEST_F(BrushPopupTest, ABrushChangedFromOutsideMovesTheSlidersOnly) {
    int changes = 0;
    popup->SetOnChange([&](TObject*) { ++changes; });
    // A radius of 500 is beyond the slider's end at 100. The slider stops there, and its clamped
    // value must not be written back, or opening the popup on a large brush would shrink it.
    popup->Brush()->SetRadius(500);
    EXPECT_FLOAT_EQ(popup->SizeTrack()->Value(), 100);
    EXPECT_FLOAT_EQ(popup->Brush()->Radius(), 500) << "the slider's limit does not cut the brush";
    EXPECT_EQ(changes, 1);
}

TEST_F(BrushPopupTest, HiddenPresetsLeaveTheUpperAreaOnly) {
    popup->SetShowPresets(false);
    EXPECT_FLOAT_EQ(popup->Height(), 104);
}

TEST_F(BrushPopupTest, PresetsAreTilesInAListWithoutFrameThatHidesWithThePanel) {
    TvxMacListBox* list = popup->PresetsList();
    // ASSERT ends the test here on null, before the list is dereferenced below.
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->ItemWidth(), 32);
    EXPECT_FLOAT_EQ(list->ItemHeight(), 32);
    EXPECT_TRUE(list->UseSmallScrollBars());
    EXPECT_EQ(list->Fill()->Style(), vxBrushNone);
    EXPECT_EQ(list->Stroke()->Style(), vxBrushNone);
    list->AddItem("soft");
    EXPECT_EQ(list->Count(), 1);
    EXPECT_TRUE(static_cast<TvxVisualObject*>(list->Parent())->Visible());
    // Only the panel is switched off; the list itself is never told, so the check goes through its
    // parent.
    popup->SetShowPresets(false);
    EXPECT_FALSE(static_cast<TvxVisualObject*>(list->Parent())->Visible()) << "the presets panel hides with its list";
}

TEST_F(BrushPopupTest, TheScaleNoteAppearsOnlyForAShrunkTip) {
    EXPECT_EQ(BrushPreviewScaleText(1), "");
    // The note depends on the tip outgrowing the box: a ratio of 1 or less gives an empty text,
    // and 200 / 80 = 2.5 is written with two decimals.
    EXPECT_EQ(BrushPreviewScaleText(0.5f), "");
    // A tip of 200 pixels in the 80-unit preview box.
    EXPECT_EQ(BrushPreviewScaleText(200.0f / 80), "scale: 2.50");
}

} // namespace
} // namespace zf
