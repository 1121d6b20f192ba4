// The layered image control without a window: set-up, routes of the layer list, selection, undo wiring
// and the commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/brush_popup.h"
#include "layers/effects_layer_fx.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/tests/image_fixture.h"
#include "layers/tests/layers_fixture.h"
#include "layers/tests/render_scene.h"
#include "layers/text_layer.h"
#include "controls/mac_text_box.h"
#include "controls/popup_menu.h"
#include "layers/vector_layer.h"
#include "vector/core/bounds.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/selection.h"

namespace zf {
namespace {

// Drives the layered image control as a program would, through its layer list, selection, tools,
// undo stack and commands, and checks the state and the pixels that follow. AddBlock makes the
// plain one-coloured layers that many tests start from; it leaves an entry on the undo stack,
// which is why some tests clear the stack first. Shot paints the control into a bitmap, and Resize
// gives the control another size and fits the picture again. The picture is 400 x 300 unless a
// test sets another, and a control of that size draws it at scale 1.
class LayeredImage : public testkit::LayersTest {
protected:
    void SetUp() override {
        image = testkit::GreyImage();
    }
    void TearDown() override { image->Free(); }

    // What the control paints on its own canvas (the control's local coordinates are the pixels).
    Owned<TvxBitmap> Shot() {
        auto shot = MakeOwned<TvxBitmap>(int(image->Width()), int(image->Height()));
        TvxCanvas* canvas = shot->Canvas();
        canvas->BeginScene();
        // The control paints on this canvas instead of a window's. The loan ends before the bitmap
        // is handed out, so the image keeps no pointer into a bitmap it does not own.
        image->SetTempCanvas(canvas);
        image->Paint();
        image->SetTempCanvas(nullptr);
        canvas->EndScene();
        return shot;
    }
    // A new size for the control; the picture is fitted again.
    void Resize(float w, float h) {
        image->SetBounds(0, 0, w, h);
        // Must follow SetBounds, since the fitting uses the control's new size.
        image->BitmapChanged();
    }

    TvxLayeredImage* image = nullptr;
};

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
    // The label exists from the start but stays transparent until Feedback sets its opacity to 1.
    // HitTest is off so that it cannot take clicks meant for the picture beneath.
    EXPECT_FLOAT_EQ(image->FeedbackLabel()->Opacity(), 0);
    EXPECT_FALSE(image->FeedbackLabel()->HitTest());
}

TEST_F(LayeredImage, ShowFeedbackMakesAndFreesTheLabel) {
    image->SetShowFeedback(false);
    EXPECT_EQ(image->FeedbackLabel(), nullptr);
    image->Feedback("nothing shows");
    image->SetShowFeedback(true);
    ASSERT_NE(image->FeedbackLabel(), nullptr);
    EXPECT_FLOAT_EQ(image->FeedbackLabel()->Width(), 150);
    EXPECT_FLOAT_EQ(image->FeedbackLabel()->Height(), 20);
}

// A plain layer of one colour on the control, W x H at (x, y) in layer coordinates.
TvxLayer* AddBlock(TvxLayeredImage* image, float x, float y, int w, int h, TvxColor color) {
    // The list owns the layer. Together with the settings that follow, the block counts as a
    // single entry on the undo stack.
    TvxLayer* layer = image->Layers()->AddLayer();
    layer->SetBounds(x, y, float(w), float(h));
    layer->Bitmap()->SetSize(w, h);
    layer->Bitmap()->Clear(color);
    layer->SetBitmapRect({x, y, x + w, y + h});
    return layer;
}

TEST_F(LayeredImage, SelectingShowsTheFrameWithTheDeleteButtonAndReportsCountChanges) {
    int reported = 0;
    image->SetOnSelectionChange([&](TObject* sender) {
        EXPECT_EQ(sender, image);
        ++reported;
    });
    TvxLayer* a = AddBlock(image, 10, 20, 50, 40, 0xFFFF0000);
    TvxLayer* b = AddBlock(image, 100, 20, 50, 40, 0xFF00FF00);
    a->SetShowSizeGrip(true);
    ASSERT_NE(a->SelectionFrame(), nullptr);
    EXPECT_EQ(a->SelectionFrame()->Parent(), image);
    EXPECT_TRUE(a->SelectionFrame()->Visible());
    EXPECT_EQ(a->SelectionFrame()->Position()->Point(), (TvxPoint{10, 20}));
    EXPECT_FLOAT_EQ(a->SelectionFrame()->Width(), 50);
    EXPECT_EQ(image->DeleteButton()->Parent(), a->SelectionFrame());
    EXPECT_TRUE(image->DeleteButton()->Visible());
    b->SetShowSizeGrip(true);
    EXPECT_EQ(image->Selection()->Count(), 2);
    // One report per change of the count: two layers selected here, one taken out later for 3, and
    // the last cleared for 4.
    EXPECT_EQ(reported, 2);

    // The frame follows the layer.
    a->Position()->SetPoint({30, 25});
    EXPECT_EQ(a->SelectionFrame()->Position()->Point(), (TvxPoint{30, 25}));

    a->SetShowSizeGrip(false);
    EXPECT_FALSE(a->SelectionFrame()->Visible());
    EXPECT_EQ(image->Selection()->IndexOf(a), -1);
    EXPECT_EQ(reported, 3);
    image->Layers()->SelectNone();
    EXPECT_EQ(image->Selection()->Count(), 0);
    EXPECT_EQ(reported, 4);
}

TEST_F(LayeredImage, FrameKeysNudgeTheLayerAndDeleteTheSelection) {
    TvxLayer* layer = AddBlock(image, 10, 20, 50, 40, 0xFFFF0000);
    layer->SetShowSizeGrip(true);
    TvxSelection* frame = layer->SelectionFrame();
    char32_t ch = 0;
    // Each Expected continues from the row before: from (10, 20) right to 11, Shift right by 6 to
    // 17, down to 21, Shift left back to 11 and up to 20.
    const struct {
        uint16_t Key;
        TShiftState Shift;
        TvxPoint Expected;
    } cases[] = {{39, {}, {11, 20}}, {39, {ssShift}, {17, 20}}, {40, {}, {17, 21}}, {37, {ssShift}, {11, 21}},
                 {38, {}, {11, 20}}};
    for (const auto& c : cases) {
        uint16_t key = c.Key;
        frame->KeyDown(key, ch, c.Shift);
        EXPECT_EQ(layer->Position()->Point(), c.Expected) << c.Key;
        EXPECT_EQ(frame->Position()->Point(), c.Expected) << c.Key;
    }
    // Never further left than the layer's own width beyond the left edge.
    for (int i = 0; i < 20; ++i) {
        // KeyDown takes the key by reference, so each press gets a fresh variable. Twenty presses
        // of 6 from x 11 would reach -109; the limit stops at -50, minus the layer's width.
        uint16_t key = 37;
        frame->KeyDown(key, ch, {ssShift});
    }
    EXPECT_FLOAT_EQ(layer->Position()->X(), -50);

    TvxLayer* other = AddBlock(image, 100, 20, 50, 40, 0xFF00FF00);
    other->SetShowSizeGrip(true);
    uint16_t del = 46;
    // One frame's Delete key removes the whole selection, its own layer included, so frame, layer
    // and other must not be used after this.
    frame->KeyDown(del, ch, {});
    EXPECT_EQ(image->Layers()->Count(), 0);
    EXPECT_EQ(image->Selection()->Count(), 0);
    // The button was a child of a frame that is now gone; it has to be taken off first, or it
    // would go with the frame.
    EXPECT_EQ(image->DeleteButton()->Parent(), nullptr);
    EXPECT_FALSE(image->DeleteButton()->Visible());
}

// The frame of a turned layer lies on the layer's own rectangle, turned with it about the same centre; moving
// the frame moves the layer and keeps its size.
TEST_F(LayeredImage, TheFrameOfATurnedLayerCoversItAndMovesItWithoutSizing) {
    for (float angle : {30.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(angle);
        TvxLayer* layer = AddBlock(image, 100, 80, 120, 40, 0xFFFF0000);
        // The centre is a fraction of the size: (0.25, 0.75) of 120 x 40 at (100, 80) is (130,
        // 110). Being off the middle, it exposes a frame that turns about the wrong point.
        auto centre = MakeOwned<TvxPosition>(TvxPoint{0.25f, 0.75f});
        layer->SetRotateCenter(centre.get());
        layer->SetRotateAngle(angle);
        layer->SetShowSizeGrip(true);
        TvxSelection* frame = layer->SelectionFrame();
        EXPECT_EQ(frame->Position()->Point(), (TvxPoint{100, 80}));
        EXPECT_FLOAT_EQ(frame->Width(), 120);
        EXPECT_FLOAT_EQ(frame->Height(), 40);
        EXPECT_FLOAT_EQ(frame->RotateAngle(), angle);
        EXPECT_EQ(frame->RotateCenter()->Point(), (TvxPoint{0.25f, 0.75f}));
        char32_t ch = 0;
        // Two steps right and one down: the nudge follows the control's axes whatever the angle
        // is, and the size must stay 120 x 40.
        for (uint16_t key : {39, 39, 40}) frame->KeyDown(key, ch, {});
        EXPECT_EQ(layer->Position()->Point(), (TvxPoint{102, 81}));
        EXPECT_FLOAT_EQ(layer->Width(), 120);
        EXPECT_FLOAT_EQ(layer->Height(), 40);
        EXPECT_EQ(frame->Position()->Point(), (TvxPoint{102, 81}));
        EXPECT_FLOAT_EQ(frame->Width(), 120);
        image->DeleteLayer(layer);
    }
}

// Moving a layer's frame (a nudge, a drag step) places the picture anew without rendering it; sizing the
// frame renders once; bounds taken in a batch (as an undo step takes them) bring the frame along.
TEST_F(LayeredImage, FrameMovesShiftThePictureAndTheFrameFollowsTheLayer) {
    auto source = MakeOwned<TvxBitmap>(30, 20);
    source->Clear(0xFF808000);
    auto* balloon = Create<TvxBalloonLayer>(nullptr);
    balloon->Path()->SetData("M 0,0 L 10,0 L 10,10 Z");
    balloon->SetText("Hi");
    image->Layers()->Add(balloon);
    // Four kinds of layer are tried, because the rule that a move renders nothing has to hold
    // whatever draws the picture.
    TvxLayer* kinds[] = {image->AddText("Words"), balloon, image->AddBitmap(source.get()),
                         image->AddVector("<svg><g><path d='M0,0 H40 V30 H0 Z' fill='#3060F0'/></g></svg>")};
    for (TvxLayer* layer : kinds) {
        SCOPED_TRACE(layer->ClassName());
        layer->SetBounds(40, 50, 120, 80);
        // The shadow gives the effects a picture of their own, whose rectangle has to shift along
        // with the layer's.
        layer->LayerFX()->SetShowShadow(true);
        // Only this layer may be selected, or the nudges would move the earlier ones as well.
        image->Layers()->SelectNone();
        layer->SetShowSizeGrip(true);
        TvxSelection* frame = layer->SelectionFrame();
        // Read after the setting up, so only renders caused by the frame are counted.
        const int64_t renders = layer->RenderCount();
        const TvxRect picture = layer->BitmapRect(), effects = layer->LayerFX()->BitmapRect();
        char32_t ch = 0;
        for (uint16_t key : {39, 39, 40}) frame->KeyDown(key, ch, {});
        EXPECT_EQ(layer->Position()->Point(), (TvxPoint{42, 51}));
        // The count must not change: a move of (2, 1) only shifts the two rectangles.
        EXPECT_EQ(layer->RenderCount(), renders);
        EXPECT_EQ(layer->BitmapRect(), vxOffsetRectRect(picture, 2, 1));
        EXPECT_EQ(layer->LayerFX()->BitmapRect(), vxOffsetRectRect(effects, 2, 1));

        // The user sizes the frame: one render.
        frame->SetBounds(42, 51, 150, 80);
        // Calling the handler by hand stands in for the mouse drag that would report the new size.
        frame->OnTrack()(frame);
        EXPECT_FLOAT_EQ(layer->Width(), 150);
        EXPECT_EQ(layer->RenderCount(), renders + 1);

        layer->BeginUpdate();
        layer->SetBounds(10, 20, 60, 40);
        // Within the batch changes are held back; the frame has to catch up when it ends.
        layer->EndUpdate();
        EXPECT_EQ(frame->Position()->Point(), (TvxPoint{10, 20}));
        EXPECT_FLOAT_EQ(frame->Width(), 60);
        EXPECT_FLOAT_EQ(frame->Height(), 40);
    }
}

TEST_F(LayeredImage, ChangesAndDeletionsAreRecordedAndReported) {
    std::vector<TObject*> changed, deleted;
    image->SetOnChangeLayer([&](TObject* s) { changed.push_back(s); });
    image->SetOnDeleteLayer([&](TObject* s) { deleted.push_back(s); });
    TvxLayer* layer = AddBlock(image, 10, 20, 50, 40, 0xFFFF0000);
    const int afterAdd = image->UndoStack()->Count();
    EXPECT_EQ(afterAdd, 1);
    layer->Position()->SetPoint({15, 25});
    EXPECT_EQ(image->UndoStack()->Count(), 2);
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerPosition);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), layer);

    // A refused recording still repaints and reports.
    image->SetOnUndoQuery([](TObject*, TvxLayerAction a, bool& can) { can = a != vxLayerBlendMode; });
    changed.clear();
    layer->SetBlendMode(vxBlendMultiply);
    EXPECT_EQ(image->UndoStack()->Count(), 2);
    EXPECT_EQ(changed.size(), 1u);
    image->SetOnUndoQuery(nullptr);

    layer->SetShowSizeGrip(true);
    image->DeleteLayer(layer);
    // Only the address is compared, as the layer itself is no longer there to read.
    EXPECT_EQ(deleted, std::vector<TObject*>{layer});
    EXPECT_EQ(image->Selection()->Count(), 0);
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerDelete);
    // No entry may still point at the deleted layer, or a later undo would reach a freed object.
    for (int i = 0; i < image->UndoStack()->Count(); ++i) EXPECT_EQ(image->UndoStack()->Objects(i), nullptr) << i;

    std::vector<bool> redo;
    image->SetOnUndoRedo([&](TObject* sender, TvxLayerAction a, bool isRedo) {
        EXPECT_EQ(sender, image);
        EXPECT_EQ(a, vxLayerDelete);
        redo.push_back(isRedo);
    });
    image->Undo();
    EXPECT_EQ(image->Layers()->Count(), 1);
    image->Redo();
    EXPECT_EQ(image->Layers()->Count(), 0);
    EXPECT_EQ(redo, (std::vector<bool>{false, true}));
}

TEST_F(LayeredImage, RotationRecordsItsAngleAndActionAndUndoTurnsBack) {
    // The text is the angle cut to whole degrees towards zero, so -45.7 gives -45. The action goes
    // by where the picture ends up: 270 is a left turn like -90, and -270 a right turn like 90.
    const struct {
        float Angle;
        const char* Text;
        TvxLayerAction Action;
    } cases[] = {{90, "90", vxLayeredImageRotateRight},  {-90, "-90", vxLayeredImageRotateLeft},
                 {270, "270", vxLayeredImageRotateLeft}, {-270, "-270", vxLayeredImageRotateRight},
                 {45.7f, "45", vxLayeredImageRotateFree}, {-45.7f, "-45", vxLayeredImageRotateFree}};
    for (const auto& c : cases) {
        image->Rotate(c.Angle);
        ASSERT_GT(image->UndoStack()->Count(), 0);
        EXPECT_EQ(image->UndoStack()->Strings(0), c.Text);
        EXPECT_EQ(image->UndoStack()->Actions(0), c.Action);
        EXPECT_EQ(image->UndoStack()->Objects(0), image);
    }
    EXPECT_EQ(image->FeedbackLabel()->Text(), "Image Rotate");
    const int entries = image->UndoStack()->Count();
    image->Undo();
    // The undone entry stays in the stack for a redo, and the turning back adds none of its own.
    EXPECT_EQ(image->UndoStack()->Count(), entries);
}

TEST_F(LayeredImage, ALayerTurnsWithThePicture) {
    // A picture 400 x 200 drawn at full size, a red mark under a layer at its top-left.
    Resize(400, 400);
    auto picture = MakeOwned<TvxBitmap>(400, 200);
    picture->Clear(0xFF808080);
    // The mark covers exactly the pixels that the layer added below will cover, 20 to 59 by 10 to
    // 29, so the two can be compared after the turn.
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 60; ++x) picture->SetPixels(x, y, 0xFFFF0000);
    image->SetBitmap(picture.get());
    const TvxRect before = image->BitmapRect();
    TvxLayer* layer = AddBlock(image, 20, 10, 40, 20, 0xFF0000FF);
    // Drops the entry of the added layer, so the count of 1 at the end is the turn alone.
    image->UndoStack()->Clear();

    image->Rotate(90);
    ASSERT_EQ(image->Bitmap()->Width(), 200);
    ASSERT_EQ(image->Bitmap()->Height(), 400);
    EXPECT_FLOAT_EQ(layer->RotateAngle(), 90);
    // The mark and the layer still coincide in picture pixels (drawn scale 1).
    const float scale = image->BitmapScale();
    const TvxRect r = layer->BoundsRect();
    SCOPED_TRACE(::testing::Message() << "scale " << scale << " layer " << r.Left << "," << r.Top << "," << r.Right
                                    << "," << r.Bottom);
    // Layer bounds are in drawn units, so the scale is divided out to get picture pixels. The
    // mark's middle (40, 20) in a picture 200 high goes to (200 - 20, 40) = (180, 40) with a right
    // turn.
    const int cx = int((r.Left + r.Right) / 2 / scale), cy = int((r.Top + r.Bottom) / 2 / scale);
    EXPECT_EQ(image->Bitmap()->Pixels(cx, cy), 0xFFFF0000u) << cx << "," << cy;
    EXPECT_NEAR(r.Right - r.Left, 20 * scale, 1);
    EXPECT_NEAR(r.Bottom - r.Top, 40 * scale, 1);

    image->Undo();
    EXPECT_EQ(image->Bitmap()->Width(), 400);
    EXPECT_EQ(image->BitmapRect(), before);
    EXPECT_FLOAT_EQ(layer->RotateAngle(), 0);
    EXPECT_NEAR(layer->BoundsRect().Left, 20, 0.5);
    EXPECT_NEAR(layer->BoundsRect().Top, 10, 0.5);
    EXPECT_EQ(image->UndoStack()->Count(), 1);
}

TEST_F(LayeredImage, LayerAtPointFindsTheLowestLayerUnderThePoint) {
    Resize(500, 300); // the picture is drawn 50 from the left
    const TvxRect br = image->BitmapRect();
    ASSERT_EQ(br.Left, 50);
    TvxLayer* low = AddBlock(image, 10, 10, 100, 100, 0xFFFF0000);
    AddBlock(image, 50, 50, 100, 100, 0xFF00FF00);
    // Takes the lowest layer, unlike a click with AutoSelect, which selects the upper one. Here
    // (60, 60) is in both layers, and (140, 140) only in the second, which spans 50 to 150.
    EXPECT_EQ(image->LayerAtPoint(br.Left + 60, 60), low);
    EXPECT_EQ(image->LayerAtPoint(br.Left + 140, 140), image->Layers()->Items(1));
    EXPECT_EQ(image->LayerAtPoint(br.Left + 5, 5), nullptr);
    // Control point 60 less the 50 before the drawn picture is 10, exactly the left edge of low,
    // and the edge counts.
    EXPECT_EQ(image->LayerAtPoint(60, 60), low); // 10 inside the picture: still the low one
}

// A turned layer is found where its picture is painted, not where it would lie unturned.
TEST_F(LayeredImage, LayerAtPointFollowsTheTurn) {
    TvxLayer* bar = AddBlock(image, 100, 100, 200, 20, 0xFFFF0000);
    bar->SetRotateAngle(90); // about (200, 110): now upright from y 10 to 210
    EXPECT_EQ(image->LayerAtPoint(200, 40), bar);
    EXPECT_EQ(image->LayerAtPoint(200, 190), bar);
    // (120, 110) and (280, 110) lie in the unturned bar, 100 to 300 across, but outside the turned
    // one, 190 to 210 across.
    EXPECT_EQ(image->LayerAtPoint(120, 110), nullptr);
    EXPECT_EQ(image->LayerAtPoint(280, 110), nullptr);
}

TEST_F(LayeredImage, ScaleLayersIgnoresOneAndZero) {
    TvxLayer* layer = AddBlock(image, 10, 20, 50, 40, 0xFFFF0000);
    // A factor of 1 has nothing to do, and zero or a negative one would collapse or mirror the
    // layers.
    for (float f : {1.0f, 0.0f, -2.0f}) {
        image->ScaleLayers(f);
        EXPECT_EQ(layer->BoundsRect(), (TvxRect{10, 20, 60, 60})) << f;
    }
    image->ScaleLayers(2);
    EXPECT_EQ(layer->BoundsRect(), (TvxRect{20, 40, 120, 120}));
}

TEST_F(LayeredImage, SaveToBitmapRendersTheReviewedPictureAndKeepsEveryScale) {
    Resize(800, 600);
    image->SetBitmap(testkit::RenderScenePicture().get());
    ASSERT_EQ(image->BitmapRect(), (TvxRect{0, 0, 800, 600}));
    TvxBalloonLayer* balloon = testkit::BuildRenderScene(*image->Layers());
    // Kept to show that saving at half size leaves the layers exactly where they were, without
    // rounding.
    const TvxRect bounds = balloon->BoundsRect();

    auto target = MakeOwned<TvxBitmap>(400, 300);
    image->SaveToBitmap(target.get(), 0.5f);
    for (int i = 0; i < image->Layers()->Count(); ++i) EXPECT_EQ(image->Layers()->Items(i)->Scale(), 1) << i;
    EXPECT_EQ(balloon->BoundsRect(), bounds);
    testkit::CheckHalfSizeRender(target.get());
    EXPECT_EQ(image->FeedbackLabel()->Text(), "Image saved");

    // Into an empty bitmap: the picture's size.
    auto whole = MakeOwned<TvxBitmap>();
    image->SaveToBitmap(whole.get(), 1);
    EXPECT_EQ(whole->Width(), 800);
    EXPECT_EQ(whole->Height(), 600);
    // The scene's points are given at half size, so (110, 22) is doubled to (220, 44) on the whole
    // picture.
    EXPECT_NE(whole->Pixels(110 * 2, 22 * 2), 0xFF3070A0u); // the balloon is there
}

TEST_F(LayeredImage, WithoutLayersShownSaveToBitmapGivesThePictureAloneAndNoFeedback) {
    AddBlock(image, 0, 0, 400, 300, 0xFFFF0000);
    image->SetShowLayers(false);
    image->FeedbackLabel()->SetText("");
    auto target = MakeOwned<TvxBitmap>();
    image->SaveToBitmap(target.get(), 1);
    // The red layer covers the whole picture, so grey at the middle proves that no layer was
    // painted there.
    EXPECT_EQ(target->Pixels(200, 150), 0xFF808080u);
    EXPECT_EQ(image->FeedbackLabel()->Text(), "");
}

TEST_F(LayeredImage, FlattenPutsTheLayersIntoThePictureAndEmptiesTheHistory) {
    // With no layers the picture must come through unchanged, and the history must end empty.
    image->FlattenImage();
    EXPECT_EQ(image->Bitmap()->Pixels(5, 5), 0xFF808080u);
    EXPECT_EQ(image->UndoStack()->Count(), 0);

    // Selected on purpose: flattening removes the layer, so the selection must let go of it too.
    AddBlock(image, 10, 10, 20, 20, 0xFFFF0000)->SetShowSizeGrip(true);
    ASSERT_GT(image->UndoStack()->Count(), 0);
    image->FlattenImage();
    EXPECT_EQ(image->Bitmap()->Pixels(15, 15), 0xFFFF0000u);
    EXPECT_EQ(image->Bitmap()->Pixels(5, 5), 0xFF808080u);
    EXPECT_EQ(image->Layers()->Count(), 0);
    EXPECT_EQ(image->Selection()->Count(), 0);
    EXPECT_EQ(image->UndoStack()->Count(), 0);
}

TEST_F(LayeredImage, ClearEmptiesLayersSelectionHistoryAndTool) {
    AddBlock(image, 10, 10, 20, 20, 0xFFFF0000)->SetShowSizeGrip(true);
    image->Tools()->SetSelected(vxToolBrush);
    // IsTooling needs a selected layer besides the chosen tool, which is why the block was
    // selected.
    EXPECT_TRUE(image->IsTooling());
    EXPECT_TRUE(image->IsBrushing());
    image->Clear();
    EXPECT_EQ(image->Layers()->Count(), 0);
    EXPECT_EQ(image->Selection()->Count(), 0);
    EXPECT_EQ(image->UndoStack()->Count(), 0);
    EXPECT_EQ(image->Tools()->Selected(), vxToolNone);
}

TEST_F(LayeredImage, FeedbackIsCentredOrKeptInside) {
    TvxMacTextBox* label = image->FeedbackLabel();
    // X given, Y centred: the centred form.
    image->Feedback("Hello", 30, -1, -1);
    EXPECT_FLOAT_EQ(label->Position()->X(), 30);
    EXPECT_FLOAT_EQ(label->Height(), 30);
    // The control is 300 high, so a label 30 high centred on 150 starts at 135; the -1 given for Y
    // asks for this centring.
    EXPECT_FLOAT_EQ(label->Position()->Y(), 150 - 15);
    EXPECT_FLOAT_EQ(label->Font()->Size(), 15);
    EXPECT_FLOAT_EQ(label->Opacity(), 1);
    EXPECT_TRUE(label->Visible());
    // Placed near the right edge: pulled left to end at Width + Padding.Right.
    image->Padding()->SetRect({0, 0, 20, 0});
    image->Feedback("A rather long feedback text", 390, 295, -1);
    EXPECT_FLOAT_EQ(label->Height(), 20);
    // The label may reach into the padding on the right: 400 + 20 = 420. It is kept inside
    // downwards too, so y 295 becomes 300 - 20 = 280.
    EXPECT_FLOAT_EQ(label->Position()->X() + label->Width(), 420);
    EXPECT_FLOAT_EQ(label->Position()->Y(), 280);
}

TEST_F(LayeredImage, PaintingSkipsHiddenLayersAndPaintsNoneWithoutShowLayers) {
    std::vector<TvxLayer*> painted;
    image->SetOnPaintLayer([&](TObject* sender, TvxCanvas* canvas, TvxLayer* layer) {
        EXPECT_EQ(sender, image);
        EXPECT_NE(canvas, nullptr);
        painted.push_back(layer);
    });
    TvxLayer* shown = AddBlock(image, 10, 10, 20, 20, 0xFFFF0000);
    // Opacity 0 and Visible false are two ways to be left out; a layer of either kind is neither
    // painted nor reported.
    AddBlock(image, 50, 10, 20, 20, 0xFF00FF00)->SetOpacity(0);
    AddBlock(image, 90, 10, 20, 20, 0xFF0000FF)->SetVisible(false);
    Owned<TvxBitmap> shot = Shot();
    EXPECT_EQ(painted, std::vector<TvxLayer*>{shown});
    EXPECT_EQ(shot->Pixels(15, 15), 0xFFFF0000u);
    EXPECT_EQ(shot->Pixels(55, 15), 0xFF808080u);
    EXPECT_EQ(shot->Pixels(95, 15), 0xFF808080u);

    painted.clear();
    image->SetShowLayers(false);
    Owned<TvxBitmap> plain = Shot();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(plain->Pixels(15, 15), 0xFF808080u);
}

TEST_F(LayeredImage, WhileBrushingUnselectedLayersFadeWithThePicture) {
    TvxLayer* selected = AddBlock(image, 10, 10, 20, 20, 0xFFFF0000);
    AddBlock(image, 50, 10, 20, 20, 0xFFFF0000);
    selected->SetShowSizeGrip(true);
    image->Tools()->SetSelected(vxToolBrush);
    image->SetBitmapOpacity(0.25f);
    Owned<TvxBitmap> shot = Shot();
    const TvxColor own = shot->Pixels(15, 15), faded = shot->Pixels(55, 15);
    EXPECT_EQ(own & 0xFFFFFF, 0xFF0000u);
    // The unselected block takes the picture's opacity of 0.25, so its red comes out weaker than
    // the selected one's.
    EXPECT_GT(testkit::Red(own), testkit::Red(faded));
}

TEST_F(LayeredImage, TheFrameOffersTheLayersMenuUntilTheMenuIsFreed) {
    TvxLayer* layer = AddBlock(image, 10, 20, 50, 40, 0xFFFF0000);
    auto* menu = Create<TComponent>(nullptr);
    layer->SetPopupMenu(menu);
    layer->SetShowSizeGrip(true);
    EXPECT_EQ(layer->SelectionFrame()->PopupMenu(), menu);
    // Freeing the menu has to clear both pointers, on the layer and on its frame, or either would
    // offer a freed menu.
    menu->Free();
    EXPECT_EQ(layer->PopupMenu(), nullptr);
    EXPECT_EQ(layer->SelectionFrame()->PopupMenu(), nullptr);

    // The kit popup likewise: set before or after the frame is made, and forgotten when freed.
    auto* popup = Create<TvxMacPopupMenu>(nullptr);
    TvxLayer* other = AddBlock(image, 100, 20, 50, 40, 0xFF00FF00);
    // One layer, other, gets the popup before it has a frame, and layer gets it after its frame
    // was made; both orders must reach the frame.
    other->SetPopup(popup);
    layer->SetPopup(popup);
    EXPECT_EQ(layer->SelectionFrame()->Popup(), popup);
    other->SetShowSizeGrip(true);
    EXPECT_EQ(other->SelectionFrame()->Popup(), popup);
    Owned<TvxLayer> copy = MakeOwned<TvxLayer>();
    copy->Assign(other);
    EXPECT_EQ(copy->Popup(), nullptr) << "a copy does not take the popup";
    popup->Free();
    for (TvxLayer* l : {layer, other}) {
        EXPECT_EQ(l->Popup(), nullptr);
        EXPECT_EQ(l->SelectionFrame()->Popup(), nullptr);
    }
}

TEST_F(LayeredImage, ANewDrawnSizeRescalesTheLayersWithoutRecording) {
    TvxLayer* layer = AddBlock(image, 40, 20, 100, 60, 0xFFFF0000);
    TvxLayer* fixed = AddBlock(image, 40, 20, 100, 60, 0xFF00FF00);
    // With AutoSize off a layer keeps its place and size when the picture is drawn at another
    // size.
    fixed->SetAutoSize(false);
    const int entries = image->UndoStack()->Count();
    Resize(200, 150); // the picture is drawn at half the size it was
    EXPECT_EQ(image->BitmapRect(), (TvxRect{0, 0, 200, 150}));
    EXPECT_FLOAT_EQ(layer->Scale(), 0.5f);
    EXPECT_EQ(layer->BoundsRect(), (TvxRect{20, 10, 70, 40}));
    EXPECT_FLOAT_EQ(fixed->Scale(), 1);
    EXPECT_EQ(fixed->BoundsRect(), (TvxRect{40, 20, 140, 80}));
    // Fitting is not a change by the user; an entry for it would make undo bring back sizes meant
    // for the old drawn size.
    EXPECT_EQ(image->UndoStack()->Count(), entries);
}

TEST_F(LayeredImage, AddingLayersOfEveryKind) {
    // A file that is not there leaves the empty layer AddBitmap(nil) makes.
    TvxBitmapLayer* missing = image->AddBitmapFile("/nonexistent/picture.png");
    ASSERT_NE(missing, nullptr);
    // The empty layer is as wide as the picture, and a pixel of 0 is fully transparent.
    EXPECT_EQ(missing->Bitmap()->Width(), 400);
    EXPECT_EQ(missing->Bitmap()->Pixels(200, 150), 0u);
    EXPECT_NE(image->AddText("Hi"), nullptr);
    EXPECT_NE(image->AddGroup("faces"), nullptr);
    TvxVectorLayer* vector =
        image->AddVector("<svg xmlns='http://www.w3.org/2000/svg'><g><path d='M0,0 H30 V20 H0 Z'/></g></svg>");
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(image->Layers()->Count(), 4);
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerCreate);
    image->Undo();
    EXPECT_EQ(image->Layers()->Count(), 3);
    // The pointer is only looked up by address, since the undo has taken the layer off the list.
    EXPECT_EQ(image->Layers()->IndexOf(vector), -1);
}

// Without a picture a bitmap layer is a transparent sheet over the whole drawn picture (its size truncated
// to whole pixels), at the drawn picture's top-left; painting it adds nothing.
TEST_F(LayeredImage, ABitmapLayerWithoutAPictureCoversTheDrawnPicture) {
    // The 400 x 300 picture is fitted by the smaller ratio: a control of 250 x 300 gives 250 / 400
    // = 0.625, so 300 * 0.625 = 187.5, cut to 187. At 200 x 400 the ratio is 0.5 and gives 200 x
    // 150.
    const struct {
        float W, H;
        int PW, PH;
    } cases[] = {{400, 300, 400, 300}, {300, 300, 300, 225}, {200, 400, 200, 150}, {250, 300, 250, 187}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H);
        Resize(c.W, c.H);
        // Taken before the layer is added, for the pixel comparison that shows the layer paints
        // nothing visible.
        const Owned<TvxBitmap> before = Shot();
        TvxBitmapLayer* layer = image->AddBitmap(nullptr);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->BoundsRect(), (TvxRect{0, 0, float(c.PW), float(c.PH)}));
        ASSERT_EQ(layer->Bitmap()->Width(), c.PW);
        ASSERT_EQ(layer->Bitmap()->Height(), c.PH);
        EXPECT_EQ(layer->SourceBitmap()->Width(), c.PW);
        for (auto [x, y] : {std::pair{0, 0}, {c.PW - 1, c.PH - 1}, {c.PW / 2, c.PH / 3}})
            EXPECT_EQ(layer->Bitmap()->Pixels(x, y), 0u) << x << "," << y;
        const Owned<TvxBitmap> after = Shot();
        for (auto [x, y] : {std::pair{int(c.W) / 2, int(c.H) / 2}, {1, int(c.H) / 2}})
            EXPECT_EQ(after->Pixels(x, y), before->Pixels(x, y)) << x << "," << y;
        image->DeleteLayer(layer);
    }
    // A list without a control makes an empty layer.
    TvxLayers list;
    EXPECT_TRUE(list.AddBitmapLayer(nullptr)->Bitmap()->IsEmpty());
}

TEST_F(LayeredImage, ToolsAndTheBrushPopupReportThroughTheControl) {
    std::vector<std::string> fired;
    image->SetOnSelectTool([&](TObject* s) { fired.push_back(s == image ? "tool" : "tool?"); });
    image->SetOnBrushChange([&](TObject* s) { fired.push_back(s == image ? "brush" : "brush?"); });
    // The three conditions become one word, so a wrong sender, tool or trace shows up as a
    // question mark in the list.
    image->SetOnToolExecute([&](TObject* s, TvxLayeredImageTool tool, TvxLayerBrushTrace* trace) {
        fired.push_back(s == image && tool == vxToolMask && trace == image->Tools()->Trace() ? "execute" : "execute?");
    });
    image->Tools()->SetSelected(vxToolMask);
    EXPECT_TRUE(image->IsMasking());
    EXPECT_FALSE(image->IsBrushing());
    EXPECT_FALSE(image->IsTooling()); // nothing selected
    image->Tools()->BeginUpdate();
    // Between BeginUpdate and EndUpdate the points form one stroke, so the tool is reported as
    // executed once.
    image->Tools()->ApplyAt(10, 10);
    image->Tools()->EndUpdate();

    image->BrushPopup()->Brush()->SetOpacity(0.3f); // the popup reports its brush's change
    EXPECT_FLOAT_EQ(image->Tools()->Brush()->Opacity(), 0.3f);
    EXPECT_EQ(fired, (std::vector<std::string>{"tool", "execute", "brush"}));

    // While brushing the context menu is the brush popup, holding the tools' brush.
    image->Tools()->SetSelected(vxToolBrush);
    image->Tools()->Brush()->SetOpacity(0.8f);
    // Here the brush goes the other way, from the tools to the popup: 0.8 replaces the 0.3 set
    // before.
    image->ContextMenu({0, 0}, false);
    EXPECT_FLOAT_EQ(image->BrushPopup()->Brush()->Opacity(), 0.8f);
    EXPECT_FALSE(image->BrushPopup()->StaysOpen());
}

TEST_F(LayeredImage, AStrokeUnderWayIsShownOverThePicture) {
    // Kept in the corner left of x 20, where the pixel comparison starts, and selected because a
    // tool works on selected layers.
    TvxLayer* layer = AddBlock(image, 0, 0, 10, 10, 0xFFFF0000);
    layer->SetShowSizeGrip(true);
    image->Tools()->SetSelected(vxToolBrush);
    image->Tools()->Brush()->SetRadius(10);
    Owned<TvxBitmap> before = Shot();
    image->Tools()->BeginUpdate();
    // These are 21 points from 100 to 200. With a radius of 10 the stroke reaches about 90 to 210
    // by 140 to 160, inside the box of 60 to 240 by 110 to 190 allowed for changes.
    for (float x = 100; x <= 200; x += 5) image->Tools()->ApplyAt(x, 150);
    // Taken before EndUpdate, while the stroke is still under way.
    Owned<TvxBitmap> during = Shot();
    image->Tools()->EndUpdate();
    int changed = 0, elsewhere = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 20; x < 400; ++x) {
            const bool differs = before->Pixels(x, y) != during->Pixels(x, y);
            if (x >= 60 && x <= 240 && y >= 110 && y <= 190)
                changed += differs;
            else
                elsewhere += differs;
        }
    // The stroke covers roughly 120 x 20 = 2400 pixels, so 500 leaves room for soft edges.
    EXPECT_GT(changed, 500);
    EXPECT_EQ(elsewhere, 0);
}

// Pixels that differ between two pictures of one size; -1 for pictures of different sizes.
int DifferingPixels(TvxBitmap* a, TvxBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return -1;
    int n = 0;
    // Each comparison counts as 0 or 1 and covers the whole colour value, alpha included.
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) n += a->Pixels(x, y) != b->Pixels(x, y);
    return n;
}

// Undoing a free turn gives back the picture before it pixel for pixel, and its layers as they were; the
// turn made again is the same turn.
TEST_F(LayeredImage, UndoingAFreeTurnGivesBackTheExactPicture) {
    auto picture = MakeOwned<TvxBitmap>(800, 600);
    // Neighbouring pixels differ in colour, so a shift by one pixel or a smoothing of the picture
    // shows up.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            picture->SetPixels(x, y, 0xFF000000u | TvxColor(x % 256) << 16 | TvxColor(y % 256) << 8 | TvxColor((x ^ y) & 0xFF));
    image->SetBitmap(picture.get());
    const TvxRect drawn = image->BitmapRect();
    TvxLayer* layer = AddBlock(image, 120, 80, 60, 40, 0xFF0000FF);
    layer->SetShowSizeGrip(true);
    const std::string layerBefore = layer->AsString();
    // Cleared so that the turn is the only entry, which the count of 1 below relies on.
    image->UndoStack()->Clear();

    image->Rotate(45.7f);
    // A free turn needs a larger picture to hold the corners, so the width can no longer be 800.
    ASSERT_NE(image->Bitmap()->Width(), 800);
    Owned<TvxBitmap> turned = MakeOwned<TvxBitmap>();
    // A copy of its own, since the image's bitmap changes with each undo and redo.
    turned->Assign(image->Bitmap());
    const std::string layerTurned = layer->AsString();
    EXPECT_EQ(image->UndoStack()->Strings(0), "45");

    // The second round starts from a redone picture, so a small loss in either direction would add
    // up and show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        image->Undo();
        // Exact equality rules out undoing by a turn of -45.7, whose resampling would change
        // pixels; a wrong size gives -1 and fails as well.
        EXPECT_EQ(DifferingPixels(image->Bitmap(), picture.get()), 0) << image->Bitmap()->Width() << " x "
                                                                      << image->Bitmap()->Height();
        EXPECT_EQ(image->BitmapRect(), drawn);
        EXPECT_EQ(layer->AsString(), layerBefore);
        EXPECT_TRUE(layer->IsSelected()) << "the selection stays";
        EXPECT_EQ(image->UndoStack()->Count(), 1) << "undoing records nothing";

        image->Redo();
        EXPECT_EQ(DifferingPixels(image->Bitmap(), turned.get()), 0);
        EXPECT_EQ(layer->AsString(), layerTurned);
    }
    // Two turns in a row are two steps, each undone to the picture before it.
    image->Rotate(-10.5f);
    ASSERT_EQ(image->UndoStack()->Count(), 2);
    image->Undo();
    EXPECT_EQ(DifferingPixels(image->Bitmap(), turned.get()), 0);
    image->Undo();
    EXPECT_EQ(DifferingPixels(image->Bitmap(), picture.get()), 0);
}

// A scale far below a tenth and back keeps every layer's place and size: the rescaling divides by the
// exact scale before it.
TEST_F(LayeredImage, ATinyScaleAndBackKeepsEveryLayersSize) {
    Resize(800, 600);
    image->SetBitmap(testkit::RenderScenePicture().get());
    TvxBalloonLayer* balloon = testkit::BuildRenderScene(*image->Layers());
    const float fontSize = balloon->Font()->Size();
    TvxLayers* layers = image->Layers();
    ASSERT_GT(layers->Count(), 1);
    std::vector<TvxRect> before;
    for (int i = 0; i < layers->Count(); ++i) before.push_back(layers->Items(i)->BoundsRect());
    image->ScaleLayers(0.05f);
    // Each layer goes back through its own scale, by 1 / 0.05 = 20. If the divisor were held at
    // 0.1, it would be 10, and the layers would end at half their size.
    for (int i = 0; i < layers->Count(); ++i) layers->Items(i)->SetScale(1);
    for (int i = 0; i < layers->Count(); ++i) {
        const TvxRect r = layers->Items(i)->BoundsRect();
        EXPECT_EQ(layers->Items(i)->Scale(), 1) << i;
        // A hundredth of a pixel allows for the float rounding of scaling down and up again.
        EXPECT_NEAR(r.Left, before[size_t(i)].Left, 1e-2) << i;
        EXPECT_NEAR(r.Top, before[size_t(i)].Top, 1e-2) << i;
        EXPECT_NEAR(vxRectWidth(r), vxRectWidth(before[size_t(i)]), 1e-2) << i;
        EXPECT_NEAR(vxRectHeight(r), vxRectHeight(before[size_t(i)]), 1e-2) << i;
    }
    EXPECT_NEAR(balloon->Font()->Size(), fontSize, 1e-3) << "the balloon's font follows the same scale";
}

// Layers freed to keep the list within its most layers leave the selection, so Copy never reads them.
TEST_F(LayeredImage, LayersFreedByTheMostLayersLeaveTheSelection) {
    image->SetMultiSelect(true);
    for (int i = 0; i < 3; ++i) AddBlock(image, 10.0f + 20 * i, 20, 50, 40, 0xFFFF0000);
    image->Layers()->SelectAll();
    ASSERT_EQ(image->Selection()->Count(), 3);
    // Lowering the limit removes layers at once, two of three here, while all of them are
    // selected.
    image->Layers()->SetMaxLayers(1);
    ASSERT_EQ(image->Layers()->Count(), 1);
    ASSERT_EQ(image->Selection()->Count(), 1);
    EXPECT_EQ(image->Selection()->Items(0), image->Layers()->Items(0));
    // AsString goes through the selected layers, so a freed one left in the selection would be
    // read here.
    EXPECT_NE(image->Selection()->AsString().find("TvxLayer"), std::string::npos);
}

} // namespace
} // namespace zf
