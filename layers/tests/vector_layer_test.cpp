// The vector layer: clip-art drawn through the layer next to the reference renderer at several sizes, the
// cached rendering, its component text, recolouring by the effects, flips and the list's undo record.
#include <gtest/gtest.h>

#include <string>

#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_lists.h"
#include "layers/tests/clipart_reference.h"
#include "layers/tests/layers_fixture.h"
#include "layers/undo_stack.h"
#include "layers/vector_layer.h"
#include "vector/controls/controls_start.h"
#include "vector/core/brush.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testkit::AlphaOf;

// Tests share one start-up of the paint kit and the controls kit; each test then builds its own
// layer or list, so no drawing carries over from one to the next.
class VectorLayer : public testkit::LayersTest {
protected:
    // Runs once before the first test of the suite. Being static, it hides a function of the same
    // name in the base class instead of extending it.
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        VxControlsKitInit();
    }
};

// A 100 x 100 drawing: the left half red, the right half blue at half opacity.
const char* const kHalves =
    "<svg xmlns='http://www.w3.org/2000/svg'><g>"
    "<path d='M0,0 L50,0 L50,100 L0,100 Z' fill='#FF0000'/>"
    "<path d='M50,0 L100,0 L100,100 L50,100 Z' fill='#0000FF' opacity='0.5'/>"
    "</g></svg>";

// Replaces the layer's document. The line list lives only until this function returns, and the
// update bracket is closed before that, so callers can read the picture straight afterwards.
void SetDocument(TvxVectorLayer* layer, const std::string& text) {
    Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
    lines->SetText(text);
    layer->BeginUpdate();
    layer->SetSVG(lines.get());
    layer->EndUpdate();
}

// Counts the paths it draws, to tell a fresh rendering from a copy of the cached one.
class TCountingVectorLayer : public TvxVectorLayer {
public:
    using TvxVectorLayer::TvxVectorLayer;
    // Rendering reaches this override once for a path it draws, so a count above zero means the
    // paths were drawn again. The base call keeps the picture itself unchanged.
    void PaintPath(TvxSvgPath* Path) override {
        ++Painted;
        TvxVectorLayer::PaintPath(Path);
    }
    // Set back to 0 by the test before a change, so that it counts that change alone.
    int Painted = 0;
};

TEST_F(VectorLayer, ClipArtThroughTheLayerMatchesTheReferenceRendererAtAnySize) {
    testkit::TempDir dir;
    for (const char* name : testkit::kClipArtNames)
        for (float zoom : {1.0f, 2.5f, 0.5f}) {
            // Names the drawing and zoom in a failure message, since the same assertions run for
            // each pair.
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(zoom));
            TvxBitmap reference;
            testkit::LoadClipArtReference(name, zoom, dir, reference);
            // An empty reference would make the size and distance checks below meaningless, so the
            // test stops here.
            ASSERT_FALSE(reference.IsEmpty());
            Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
            layer->BeginUpdate();
            layer->LoadFromFile(testkit::ClipArtFile(name));
            // The size comes from the reference, so both renderers fill the same number of pixels.
            // The offset of 10, 20 should show up in BitmapRect but not in the picture's size.
            layer->SetBounds(10, 20, float(reference.Width()), float(reference.Height()));
            layer->EndUpdate();
            TvxBitmap* picture = layer->Bitmap();
            // The sizes must agree before the two pictures are compared pixel by pixel.
            ASSERT_EQ(picture->Width(), reference.Width());
            ASSERT_EQ(picture->Height(), reference.Height());
            EXPECT_EQ(layer->BitmapRect(), (TvxRect{10, 20, 10.0f + reference.Width(), 20.0f + reference.Height()}));
            const testkit::TPictureDistance d = testkit::PictureDistance(*picture, reference);
            const int pixels = reference.Width() * reference.Height();
            EXPECT_LT(d.MeanPerChannel, 6.0) << "mean difference per channel";
            // At most about one pixel in 40 may be far off: a 200 x 100 picture has 20000 pixels,
            // so fewer than 500. This catches a small misplaced part that the mean would hide.
            EXPECT_LT(d.FarPixels, pixels / 40) << "pixels far from the reference";
        }
}

TEST_F(VectorLayer, PathsFillThePictureWithTheirOwnOpacity) {
    Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
    // The 100 x 100 drawing is stretched by 2 across and by a half down, so the seam moves from x
    // = 50 to x = 100. The samples at 95 and 105 stay clear of its blended edge.
    layer->SetBounds(0, 0, 200, 50);
    SetDocument(layer.get(), kHalves);
    TvxBitmap* b = layer->Bitmap();
    ASSERT_EQ(b->Width(), 200);
    ASSERT_EQ(b->Height(), 50);
    // Stretched to the layer: the red half covers x < 100.
    EXPECT_EQ(b->Pixels(5, 25), 0xFFFF0000u);
    EXPECT_EQ(b->Pixels(95, 45), 0xFFFF0000u);
    // Half of 255 is 127.5, so the tolerance absorbs rounding in either direction.
    EXPECT_NEAR(AlphaOf(b->Pixels(105, 25)), 128, 2);
    EXPECT_NEAR(AlphaOf(b->Pixels(195, 5)), 128, 2);
    // The layer's own opacity is applied when it is painted, not in its picture.
    layer->SetOpacity(0.25f);
    // Had the opacity gone into the picture, the alpha here would be about 64 instead of 255.
    EXPECT_EQ(b->Pixels(5, 25), 0xFFFF0000u);
}

TEST_F(VectorLayer, StrokeStaysInsideThePicture) {
    Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
    layer->SetBounds(0, 0, 100, 100);
    SetDocument(layer.get(), "<svg><g><path d='M0,0 L100,0 L100,100 L0,100 Z' fill='#FFFFFF' stroke='#000000' "
                             "stroke-width='10'/></g></svg>");
    TvxBitmap* b = layer->Bitmap();
    // The outline is drawn inset by half its width: the whole band lies in the picture.
    EXPECT_EQ(b->Pixels(1, 50), 0xFF000000u);
    // With a width of 10 the inset is 5, so the band covers 0 to 10. A stroke centred on the edge
    // would lose its outer half and leave x = 8 white.
    EXPECT_EQ(b->Pixels(8, 50), 0xFF000000u);
    EXPECT_EQ(b->Pixels(50, 98), 0xFF000000u);
    EXPECT_EQ(b->Pixels(14, 50), 0xFFFFFFFFu);
}

TEST_F(VectorLayer, ACachedRenderingIsCopiedWhileSizeAndDocumentStay) {
    Owned<TCountingVectorLayer> layer = MakeOwned<TCountingVectorLayer>();
    layer->SetBounds(0, 0, 100, 100);
    SetDocument(layer.get(), kHalves);
    // Proves that the counter sees a rendering at all; otherwise the steps expecting no redraw
    // would pass for nothing.
    ASSERT_GT(layer->Painted, 0);

    // The steps run in order on one layer and build on each other: the size step keeps the
    // position from the move, and the checks after the loop see the sum of them all.
    struct Step {
        const char* what;
        std::function<void(TvxVectorLayer*)> change;
        bool redraws;
    } steps[] = {
        {"refresh", [](TvxVectorLayer* l) { l->Refresh(); }, false},
        {"move", [](TvxVectorLayer* l) { l->SetBounds(30, 40, 100, 100); }, false},
        {"opacity", [](TvxVectorLayer* l) { l->SetOpacity(0.5f); }, false},
        {"rotation", [](TvxVectorLayer* l) { l->SetRotateAngle(30); }, false},
        {"size", [](TvxVectorLayer* l) { l->SetBounds(30, 40, 120, 100); }, true},
        {"document",
         [](TvxVectorLayer* l) { SetDocument(l, "<svg><g><path d='M0,0 L9,0 L9,9 L0,9' fill='#00FF00'/></g></svg>"); },
         true},
        {"flip", [](TvxVectorLayer* l) { l->FlipHorizontal(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        layer->Painted = 0;
        s.change(layer.get());
        // Only whether paths were drawn matters, not how many, because the document step changes
        // the number of paths.
        EXPECT_EQ(layer->Painted > 0, s.redraws);
        EXPECT_EQ(layer->Bitmap()->Width(), int(layer->Width()));
    }
    // The copy is the picture the paths drew.
    EXPECT_EQ(layer->Bitmap()->Pixels(60, 50), 0xFF00FF00u);
    // The unturned rectangle: the painter turns the picture.
    EXPECT_EQ(layer->BitmapRect(), (TvxRect{30, 40, 150, 140}));
}

TEST_F(VectorLayer, FlipsMirrorTheDrawingAndTwiceRestoreIt) {
    Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
    layer->SetBounds(0, 0, 100, 100);
    SetDocument(layer.get(), kHalves);
    layer->FlipHorizontal();
    // The half-opaque blue half is now on the left, so alpha alone tells the two halves apart.
    EXPECT_NEAR(AlphaOf(layer->Bitmap()->Pixels(5, 50)), 128, 2);
    EXPECT_EQ(layer->Bitmap()->Pixels(95, 50), 0xFFFF0000u);
    layer->FlipHorizontal();
    EXPECT_EQ(layer->Bitmap()->Pixels(5, 50), 0xFFFF0000u);
    layer->FlipVertical();
    EXPECT_EQ(layer->Bitmap()->Pixels(5, 95), 0xFFFF0000u);
}

TEST_F(VectorLayer, TheListsDrawingScaleSizesThePicture) {
    TvxLayers layers;
    layers.SetBitmapScale(0.5f);
    TvxVectorLayer* layer = layers.AddVectorLayer(kHalves);
    // At a scale of 0.5 the position shrinks along with the size: 40, 20 and 200 x 100 become 20,
    // 10 and 100 x 50, which puts the seam at x = 50.
    layer->SetBounds(40, 20, 200, 100);
    EXPECT_EQ(layer->Bitmap()->Width(), 100);
    EXPECT_EQ(layer->Bitmap()->Height(), 50);
    EXPECT_EQ(layer->BitmapRect(), (TvxRect{20, 10, 120, 60}));
    EXPECT_EQ(layer->Bitmap()->Pixels(45, 25), 0xFFFF0000u);
    EXPECT_NEAR(AlphaOf(layer->Bitmap()->Pixels(55, 25)), 128, 2);
    // Painting switched off (as while saving) renders at the layer's own size.
    layers.SetDisablePaint(true);
    layer->Refresh();
    EXPECT_EQ(layer->Bitmap()->Width(), 200);
}

TEST_F(VectorLayer, EffectsRecolourTheDrawingsOutlineNotTheDocument) {
    Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
    // Both effects start switched off, so the green found later can come only from the overlay
    // turned on below.
    EXPECT_FALSE(layer->LayerFX()->ShowOverlay());
    EXPECT_FALSE(layer->LayerFX()->ShowStroke());
    layer->SetBounds(0, 0, 120, 80);
    SetDocument(layer.get(), "<svg><g><path d='M20,20 L100,20 L100,60 L20,60 Z' fill='#FF0000'/>"
                             "<path d='M0,0 L10,0 L10,10 L0,10 Z' fill='#0000FF'/></g></svg>");
    // Kept from before the recolouring, to compare with the text afterwards.
    const std::string document = layer->SVG()->Text();
    // The drawing spans (0, 0)-(100, 60) and fills the layer.
    EXPECT_EQ(layer->FxShape().Path, layer->Path());
    EXPECT_EQ(layer->FxShape().Rect, (TvxRect{0, 0, 120, 80}));

    TvxLayerFX* fx = layer->LayerFX();
    fx->OverlaySettings()->SetStyle(vxBrushSolid);
    fx->OverlaySettings()->SetSolidColor(0xFF00C000);
    fx->OverlaySettings()->SetOpacity(1);
    fx->SetShowOverlay(true);
    ASSERT_TRUE(layer->HasFX());
    TvxBitmap* fxb = fx->Bitmap();
    const TvxRect at = fx->BitmapRect();
    // The effect's bitmap has its own origin, so layer coordinates are shifted by the corner of
    // its rectangle before reading.
    auto pixel = [&](float x, float y) { return fxb->Pixels(int(x - at.Left), int(y - at.Top)); };
    // Inside either shape the overlay's green; between them nothing.
    EXPECT_EQ(pixel(60, 50), 0xFF00C000u);
    EXPECT_EQ(pixel(5, 5), 0xFF00C000u);
    // The scale is 1.2 across and 1.33 down, so the small square ends near (12, 13) and the large
    // shape starts near (24, 27). The point (60, 10) lies right of the one and above the other.
    EXPECT_EQ(AlphaOf(pixel(60, 10)), 0);
    EXPECT_EQ(layer->SVG()->Text(), document);
    EXPECT_EQ(layer->Bitmap()->Pixels(60, 50), 0xFFFF0000u);
}

TEST_F(VectorLayer, ComponentTextCarriesTheDocument) {
    Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
    layer->BeginUpdate();
    layer->LoadFromFile(testkit::ClipArtFile("leaf"));
    layer->SetBounds(5, 6, 100, 80);
    layer->SetBlendMode(vxBlendMultiply);
    layer->EndUpdate();
    const std::string text = layer->AsString();
    EXPECT_NE(text.find("object TvxVectorLayer"), std::string::npos);

    Owned<TvxVectorLayer> copy = MakeOwned<TvxVectorLayer>();
    copy->FromString(text);
    // Writing the copy out again must give the same text, so a property lost on reading would show
    // here.
    EXPECT_EQ(copy->AsString(), text);
    EXPECT_EQ(copy->Vector()->Paths()->Count(), 3);
    EXPECT_EQ(copy->SVG()->Text(), layer->SVG()->Text());
    ASSERT_EQ(copy->Bitmap()->Width(), 100);
    // Steps of 7 sample 12 rows of 15 pixels, 180 in all, spread over the 100 x 80 picture.
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 100; x += 7) ASSERT_EQ(copy->Bitmap()->Pixels(x, y), layer->Bitmap()->Pixels(x, y)) << x << "," << y;

    // Clipboard text restores the kind.
    TvxLayers layers;
    layers.ReadFromString(text, false);
    ASSERT_EQ(layers.Count(), 1);
    // The list hands out its items as the base layer type, so the cast gives null if the text came
    // back as another kind.
    auto* pasted = dynamic_cast<TvxVectorLayer*>(layers.Items(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Vector()->Paths()->Count(), 3);
    EXPECT_EQ(pasted->BlendMode(), vxBlendMultiply);
}

TEST_F(VectorLayer, ANewDrawingIsOneUndoStepThatNeverMerges) {
    TvxLayers layers;
    // Declared after the list it watches, so it is destroyed first, while that list still exists.
    TvxLayerHistory history(&layers);
    // A clock that stands still puts all changes at the same moment, inside any merge window.
    history.Stack()->SetClock([] { return 0.0; });
    history.Stack()->SetButtonDown([] { return true; });
    TvxVectorLayer* layer = layers.AddVectorLayer(kHalves);
    layer->SetBounds(0, 0, 100, 100);
    // Counted after the layer is added and placed, so that only the two assignments below make the
    // difference.
    const int before = history.Stack()->Count();

    Owned<TvxSvg> other = MakeOwned<TvxSvg>();
    Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
    lines->SetText("<svg><g><path d='M0,0 L10,0 L10,10 L0,10 Z' fill='#00FF00'/></g></svg>");
    other->SetSVG(lines.get());
    // Assigning to the layer's own drawing, not through the layer, must still redraw the picture
    // and record a step.
    layer->Vector()->Assign(other.get());
    EXPECT_EQ(layer->Bitmap()->Pixels(50, 50), 0xFF00FF00u);
    EXPECT_EQ(layer->Action(), vxLayerNone);
    // Within the merge window with the button down, like changes would merge; drawings never do.
    layer->Vector()->Assign(other.get());
    // The second assignment brings in the same drawing and still adds a step of its own.
    ASSERT_EQ(history.Stack()->Count(), before + 2);
    EXPECT_EQ(history.Stack()->Actions(0), vxLayerVector);
    EXPECT_EQ(history.Stack()->Actions(1), vxLayerVector);
    EXPECT_EQ(history.UndoAction(), "Graphic");
}

} // namespace
} // namespace zf
