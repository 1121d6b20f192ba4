// Text, path, balloon, bitmap and group layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "layers/balloon_layer.h"
#include "layers/balloon_presets.h"
#include "layers/balloon_shapes.h"
#include "layers/bitmap_layer.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "imaging/formats/format_init.h"
#include "layers/undo_stack.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testkit::AlphaOf;
using testkit::CoveredPixels;

class LayerKinds : public testkit::LayersTest {};

// --- text ---

TEST_F(LayerKinds, NewTextLayerIsSizedToItsDefaultText) {
    // No bounds are given: the layer measures its default text itself. The checks use wide limits
    // because the exact size depends on the font.
    Owned<TvxTextLayer> layer = MakeOwned<TvxTextLayer>();
    EXPECT_EQ(layer->Text(), "Text0");
    EXPECT_GT(layer->Width(), 100);         // at font size 100
    EXPECT_GT(layer->Height(), 90);
    EXPECT_LT(layer->Height(), 200);
}

TEST_F(LayerKinds, TextRectangleAllowsForDescendersAndUnderline) {
    struct Case {
        const char* text;
        bool underline;
        float bottomCut; // share of the height the text box loses at the bottom
    } cases[] = {{"ABC", false, 0}, {"ABC", true, 1.0f / 12}, {"abp", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Owned<TvxTextLayer> layer = MakeOwned<TvxTextLayer>();
        // Text, bounds and underline are set in one update, so the picture is made once from the
        // final values.
        layer->BeginUpdate();
        layer->SetText(c.text);
        layer->SetBounds(0, 0, 240, 120);
        if (c.underline) layer->SetFontStyle({mfsUnderline});
        layer->EndUpdate();
        // The picture carries the shadow margin (size + distance) on every side, shown or not.
        EXPECT_EQ(layer->BitmapRect(), (TvxRect{-10, -10, 250, 130}));
        // TextRect is in the picture's coordinates, 10 further than the layer's because of the
        // margin. Its bottom is thus 10 + 120 = 130. Underlined text without descenders loses 120
        // / 12 = 10 of that and ends at 120, whereas the p in "abp" needs the space and nothing is
        // cut.
        EXPECT_NEAR(layer->TextRect().Bottom, 10 + 120 - 120 * c.bottomCut, 1e-3);
        EXPECT_GT(CoveredPixels(layer->Bitmap()), 0);
    }
}

TEST_F(LayerKinds, TextShadowOffsetFollowsItsAngle) {
    Owned<TvxTextLayer> layer = MakeOwned<TvxTextLayer>();
    EXPECT_EQ(layer->ShadowPos(), (TvxPoint{0, 0}));
    layer->SetShowShadow(true);
    // The offset is 5 long at 60 degrees: 5 x cos 60 = 2.5 to the right and 5 x sin 60 = 4.33
    // down.
    EXPECT_NEAR(layer->ShadowPos().X, 2.5, 1e-4);
    EXPECT_NEAR(layer->ShadowPos().Y, 4.33, 1e-2);
    layer->ShadowSettings()->SetOpacity(0);
    // A shadow with opacity 0 is treated like a hidden one and has no offset, though it is still
    // switched on.
    EXPECT_EQ(layer->ShadowPos(), (TvxPoint{0, 0}));
}

TEST_F(LayerKinds, TextAlignShowsOnlyAtTheNextUpdate) {
    Owned<TvxTextLayer> layer = MakeOwned<TvxTextLayer>();
    layer->SetWordWrap(true);
    // The path is taken after word wrap has been set, so that only the alignment can make a
    // difference. The setter records its action at once but leaves the old outline in place; code
    // that needs the new one has to run an update.
    const std::string before = layer->TextPath()->Data();
    layer->SetTextAlign(vxTextAlignNear);
    EXPECT_EQ(layer->TextPath()->Data(), before);
    EXPECT_EQ(layer->Action(), vxLayerTextAlign);
}

// --- path and balloon ---

TEST_F(LayerKinds, PathLayerClampsOpacitiesAndFitsItsOutline) {
    Owned<TvxPathLayer> layer = MakeOwned<TvxPathLayer>();
    layer->SetFillOpacity(1.7f);
    layer->SetStrokeOpacity(-1);
    // The thickness is a length, not a share, and keeps its 40, while the two opacities are held
    // within 0 to 1.
    layer->SetStrokeThickness(40);
    EXPECT_EQ(layer->FillOpacity(), 1);
    EXPECT_EQ(layer->StrokeOpacity(), 0);
    EXPECT_EQ(layer->StrokeThickness(), 40);

    Owned<TvxPathLayer> shape = MakeOwned<TvxPathLayer>();
    shape->BeginUpdate();
    shape->Path()->SetData("M 0,0 L 10,0 L 10,10 L 0,10 Z");
    shape->SetBounds(0, 0, 100, 60);
    shape->SetStrokeThickness(4);
    // Set within the update, the scale does not enlarge the bounds; they stay 100 x 60 and it only
    // affects the drawn thickness of the stroke.
    shape->SetScale(2);
    shape->EndUpdate();
    // Fill only: the outline is fitted into (T/2, T/2, w - T/2, h - T/2).
    EXPECT_EQ(shape->PathRect(), (TvxRect{2, 2, 98, 58}));
    shape->Stroke()->SetStyle(vxBrushSolid);
    // With a stroke it shrinks by half the drawn thickness (scale x T) more.
    EXPECT_EQ(shape->PathRect(), (TvxRect{6, 6, 94, 54}));
    EXPECT_EQ(shape->Bitmap()->Pixels(50, 30), 0xFFFFFFFFu);
    EXPECT_EQ(shape->Bitmap()->Pixels(3, 30), 0xFF000000u);
}

TEST_F(LayerKinds, BalloonWritesInsideItsInsetBox) {
    Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
    EXPECT_TRUE(balloon->AutoSize());
    EXPECT_EQ(balloon->Font()->Family(), BalloonFontFamily());
    balloon->BeginUpdate();
    balloon->Path()->SetData(kBuiltInBalloonPath);
    balloon->SetBounds(0, 0, 300, 150);
    balloon->EndUpdate();
    EXPECT_EQ(balloon->TextRect().Left, 7.5f);
    EXPECT_EQ(balloon->TextRect().Top, 7.5f);
    TvxBounds padding(TvxRect{0.1f, 0, 0, 0});
    balloon->SetTextPadding(&padding);
    // Padding is a share of the balloon's size and adds to the fixed inset: 0.1 x 300 = 30, and 30
    // + 7.5 = 37.5.
    EXPECT_EQ(balloon->TextRect().Left, 37.5f);
    // The text (black) lies inside the white balloon.
    int dark = 0;
    TvxBitmap* b = balloon->Bitmap();
    // Transparent pixels may have zero colour bits too, so a pixel counts as text only when it is
    // fully opaque. The limit of 50 is a low floor that shows there is writing, not a measure of
    // the text.
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) dark += (b->Pixels(x, y) & 0xFFFFFF) < 0x404040 && AlphaOf(b->Pixels(x, y)) == 255;
    EXPECT_GT(dark, 50);
}

TEST_F(LayerKinds, BalloonTextWaitsForTheUpdate) {
    Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
    balloon->BeginUpdate();
    balloon->Path()->SetData(kBuiltInBalloonPath);
    balloon->SetBounds(0, 0, 200, 120);
    balloon->EndUpdate();
    // The bitmap is copied, since the layer's own would be redrawn under the comparison. Both
    // memcmp calls read width x height x 4 bytes of the copy's size and so rely on the layer's
    // bitmap keeping that size.
    auto before = MakeOwned<TvxBitmap>();
    before->Assign(balloon->Bitmap());
    balloon->SetText("Something else entirely");
    EXPECT_EQ(std::memcmp(before->Bits(), balloon->Bitmap()->Bits(), size_t(before->Width() * before->Height() * 4)), 0);
    // An empty update is enough to bring the waiting text into the picture. Callers that change
    // the text must wrap the change in an update or follow it with one.
    balloon->BeginUpdate();
    balloon->EndUpdate();
    EXPECT_NE(std::memcmp(before->Bits(), balloon->Bitmap()->Bits(), size_t(before->Width() * before->Height() * 4)), 0);
}

TEST_F(LayerKinds, BalloonFlipsTwiceBackAndFollowsItsFrame) {
    Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
    balloon->BeginUpdate();
    balloon->Path()->SetData(kBuiltInBalloonPath);
    balloon->SetBounds(0, 0, 300, 150);
    TvxBounds padding(kBuiltInBalloonPadding);
    balloon->SetTextPadding(&padding);
    balloon->EndUpdate();
    const std::string path = balloon->Path()->Data();
    balloon->FlipHorizontal();
    // The padding is mirrored together with the path: the 0.02 now stands on the left and the 0 on
    // the right, while the bottom's 0.18 stays. Otherwise the text would leave its place in the
    // turned shape.
    EXPECT_EQ(balloon->TextPadding()->Rect(), (TvxRect{0.02f, 0, 0, 0.18f}));
    EXPECT_NE(balloon->Path()->Data(), path);
    balloon->FlipHorizontal();
    // The path's text is compared exactly, so two flips may not leave even a rounding trace.
    EXPECT_EQ(balloon->Path()->Data(), path);
    EXPECT_EQ(balloon->TextPadding()->Rect(), kBuiltInBalloonPadding);

    balloon->Font()->SetSize(20);
    // Tracking without movement must not touch the font size, or a mere click on the frame would
    // alter the text. With 30 as the last value, below, the font goes from 20 to 16.
    balloon->DoTrack(0, 0, 0, 0);
    EXPECT_EQ(balloon->Font()->Size(), 20);
    balloon->DoTrack(0, 0, 0, 30);
    EXPECT_EQ(balloon->Font()->Size(), 16);
}

TEST_F(LayerKinds, BalloonScaleFromZeroKeepsAUsableFont) {
    Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
    balloon->Font()->SetSize(16);
    balloon->SetScale(0);
    // The font grows with the ratio of the scales, and dividing by the old scale of 0 would give
    // an infinite or undefined size. The balloon has to remain usable after such a step.
    balloon->SetScale(0.1f);
    EXPECT_TRUE(std::isfinite(balloon->Font()->Size()));
    EXPECT_EQ(balloon->Scale(), 0.1f);
}

TEST_F(LayerKinds, PresetStylesTheBalloonAndRecordsOneStep) {
    TvxLayers layers;
    TvxLayerHistory history(&layers);
    // A clock that stands still gives all steps the same time, so the recorded history does not
    // depend on how fast the test runs.
    history.Stack()->SetClock([] { return 0.0; });
    auto* balloon = Create<TvxBalloonLayer>(nullptr);
    balloon->Path()->SetData(kBuiltInBalloonPath);
    layers.Add(balloon);
    // Set before the preset is loaded, to show later that the balloon's own effects survive it.
    balloon->LayerFX()->SetShowGlow(true);

    TvxBalloonPresets presets;
    int presetChanges = 0;
    presets.SetOnPresetChange([&](TObject*) { ++presetChanges; });
    // The test owns the preset. Declared after the preset list, it is destroyed before that list.
    Owned<TvxBalloonPreset> preset(presets.AddPreset(nullptr));
    preset->OverlaySettings()->SetSolidColor(0xFFDF0705);
    preset->OverlaySettings()->SetOpacity(1);
    preset->StrokeSettings()->SetSolidColor(0xFFFFFFFF);
    preset->StrokeSettings()->SetThickness(4);
    preset->FontFill()->SetSolidColor(0xFFFFFFFF);
    preset->SetShowShadow(true); // the preset's effects stay with the preset
    EXPECT_GT(presetChanges, 0);

    const int before = history.Stack()->Count();
    balloon->LoadFromPreset(preset.get());
    // Loading changes fill, stroke and font, yet the history grows by a single step, so one undo
    // takes back the whole preset. Entry 0 is the step just recorded.
    EXPECT_EQ(history.Stack()->Count(), before + 1);
    EXPECT_EQ(history.Stack()->Actions(0), vxLayerPreset);
    EXPECT_EQ(balloon->Fill()->SolidColor(), 0xFFDF0705u);
    EXPECT_EQ(balloon->StrokeThickness(), 4);
    EXPECT_EQ(balloon->FontFill()->SolidColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(balloon->LayerFX()->ShowGlow());
    // The preset had its shadow on and the balloon does not receive it; the glow above is the
    // balloon's own.
    EXPECT_FALSE(balloon->LayerFX()->ShowShadow());
    // Without a preset nothing is loaded and no step is recorded.
    balloon->LoadFromPreset(nullptr);
    EXPECT_EQ(history.Stack()->Count(), before + 1);
}

// --- bitmap ---

TEST_F(LayerKinds, BitmapLayerFitsAndRerendersOnAModeChange) {
    Owned<TvxBitmapLayer> layer = MakeOwned<TvxBitmapLayer>();
    layer->SourceBitmap()->SetSize(400, 100);
    layer->SourceBitmap()->Clear(0xFF00AA00);
    layer->SetBounds(0, 0, 200, 200);
    // The 400 x 100 source is stretched to 200 x 200 by default, so even row 10 is covered.
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 10), 0xFF00AA00u); // stretched over all of it
    const std::string stamp = layer->ChangeStamp();
    layer->SetPaintMode(vxPaintModeFit);
    EXPECT_NE(layer->ChangeStamp(), stamp);
    // The stamp is the size, 200x200, followed directly by the 1 of the fit mode. A new mode
    // therefore changes the stamp although the size does not, and the picture is rendered again.
    EXPECT_EQ(layer->ChangeStamp(), "200x2001");
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 10), 0u);          // above the band
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 100), 0xFF00AA00u); // the 200 x 50 band, centred
    // Fitting 400 x 100 into a width of 200 gives a height of 50, centred at rows 75 to 125. Row
    // 70 is just above that band and row 80 just inside it.
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 70), 0u);
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 80), 0xFF00AA00u);
    EXPECT_EQ(layer->BitmapRect(), (TvxRect{0, 0, 200, 200}));
}

TEST_F(LayerKinds, BitmapLayerLoadsAFile) {
    // The PNG format has to be registered before the picture is saved and loaded below.
    InitImageFormats();
    testkit::TempDir dir;
    auto picture = MakeOwned<TvxBitmap>(120, 80);
    picture->Clear(0xFF884422);
    const std::string file = dir.File("picture.png");
    picture->SaveToFile(file);
    Owned<TvxBitmapLayer> layer = MakeOwned<TvxBitmapLayer>();
    layer->LoadFromFile(file);
    // Loading also gives the layer the picture's size, though no bounds were set here.
    EXPECT_EQ(layer->BoundsRect(), (TvxRect{0, 0, 120, 80}));
    EXPECT_EQ(layer->Bitmap()->Pixels(60, 40), 0xFF884422u);
    // A file that does not exist empties the source; the picture loaded before is not kept.
    layer->LoadFromFile(dir.File("missing.png"));
    EXPECT_TRUE(layer->SourceBitmap()->IsEmpty());
}

// --- group ---

TEST_F(LayerKinds, GroupFollowsItsSubLayers) {
    TvxLayers layers;
    TvxGroupLayer* group = layers.AddGroupLayer("Faces");
    int groupChanges = 0;
    group->SetOnGroupChange([&](TObject*) { ++groupChanges; });
    EXPECT_TRUE(group->Bitmap()->IsEmpty()); // an empty group shows nothing
    TvxLayer* a = group->SubLayers()->AddLayer();
    TvxLayer* b = group->SubLayers()->AddLayer();
    a->SetBounds(100, 100, 50, 20);
    b->SetBounds(120, 100, 30, 40);
    b->Position()->SetY(110); // a move of a sub-layer is a change of the group
    EXPECT_GT(groupChanges, 0);
    // The group's bounds enclose its sub-layers: a covers 100 to 150 by 100 to 120, and b, after
    // its move, 120 to 150 by 110 to 150.
    EXPECT_EQ(group->BoundsRect(), (TvxRect{100, 100, 150, 150}));

    // The frame dragged from 50 to 100 pixels wide (and 10 to the left): both widths double, both move by 10.
    group->DoClick();
    group->SetBounds(90, 100, 100, 50);
    group->DoTrack(-10, 0, -50, 0);
    EXPECT_EQ(a->BoundsRect(), (TvxRect{90, 100, 190, 120}));
    EXPECT_EQ(b->Width(), 60);
    // Only the size is scaled, by 100 / 50 = 2. The position of b within the frame is not: it
    // moves to 120 - 10 = 110, where scaling its offset of 20 would have given 90 + 40 = 130.
    EXPECT_EQ(b->Position()->X(), 110);
}

TEST_F(LayerKinds, GroupTrackedBeforeAnyClickDoesNotJump) {
    TvxLayers layers;
    TvxGroupLayer* group = layers.AddGroupLayer("G");
    TvxLayer* a = group->SubLayers()->AddLayer();
    a->SetBounds(100, 100, 50, 20);
    // No click has set a reference frame. The group must take its present bounds for it, as the
    // last check shows; measuring against an unset frame would throw the sub-layer elsewhere.
    group->DoTrack(0, 0, 0, 0);
    EXPECT_EQ(a->BoundsRect(), (TvxRect{100, 100, 150, 120}));
    EXPECT_EQ(group->ReferenceRect(), group->ControlBoundsRect());
}

TEST_F(LayerKinds, GroupLabelIsDrawnAtTheGroupsOpacity) {
    TvxLayers layers;
    TvxGroupLayer* group = layers.AddGroupLayer("G");
    TvxLayer* a = group->SubLayers()->AddLayer();
    a->SetBounds(0, 0, 80, 40);
    a->Bitmap()->SetSize(80, 40); // transparent: only the label shows
    a->SetBitmapRect({0, 0, 80, 40});
    group->SetOpacity(0.8f);
    // The sub-layer's bitmap was changed directly, so the group has to be told to draw its picture
    // again.
    group->Refresh();
    ASSERT_FALSE(group->Bitmap()->IsEmpty());
    // A corner of the label box away from the text: black at 0.5 x 0.8.
    EXPECT_NEAR(AlphaOf(group->Bitmap()->Pixels(2, 10)), 102, 2);
}

} // namespace
} // namespace zf
