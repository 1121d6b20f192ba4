// Moving a layer keeps its picture and only places it anew; a change of size renders once; a render at
// another scale gives every layer back the picture it showed, and takes in layers outside the view.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "layers/balloon_layer.h"
#include "layers/balloon_shapes.h"
#include "layers/bitmap_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_lists.h"
#include "layers/layer_paint.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

class LayerMove : public testkit::LayersTest {
protected:
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        VxControlsKitInit();
    }

    // One layer of each kind that places its picture by its position, with a shadow.
    struct TKinds {
        TvxLayers Layers;
        std::vector<TvxLayer*> All;
        TKinds() {
            auto* balloon = Create<TvxBalloonLayer>(nullptr);
            balloon->BeginUpdate();
            balloon->Path()->SetData(kBuiltInBalloonPath);
            balloon->SetBounds(10, 20, 200, 120);
            balloon->SetText("Moving on");
            balloon->EndUpdate();
            Layers.Add(balloon);
            TvxTextLayer* text = Layers.AddTextLayer("Words");
            text->SetBounds(30, 200, 180, 60);
            TvxVectorLayer* vector =
                Layers.AddVectorLayer("<svg><g><path d='M0,0 H40 V30 H0 Z' fill='#3060F0'/></g></svg>");
            vector->SetBounds(250, 40, 120, 90);
            auto source = MakeOwned<TvxBitmap>(50, 40);
            source->Clear(0xFF808000);
            TvxBitmapLayer* bitmap = Layers.AddBitmapLayer(source.get());
            bitmap->SetBounds(260, 180, 100, 80);
            All = {balloon, text, vector, bitmap};
            for (TvxLayer* layer : All) {
                layer->LayerFX()->ShadowSettings()->SetDistance(7);
                layer->LayerFX()->SetShowShadow(true);
            }
        }
    };

    static bool SamePixels(TvxBitmap* a, TvxBitmap* b) {
        return a->Width() == b->Width() && a->Height() == b->Height() &&
               std::memcmp(a->Bits(), b->Bits(), size_t(a->Width()) * size_t(a->Height()) * 4) == 0;
    }
};

TEST_F(LayerMove, AMovePlacesThePictureAsARenderWouldWithoutRendering) {
    TKinds kinds;
    for (TvxLayer* layer : kinds.All) {
        SCOPED_TRACE(layer->ClassName());
        for (TvxPoint step : {TvxPoint{6, -4}, TvxPoint{2.4f, 0.7f}, TvxPoint{-0.5f, 0.5f}}) {
            const int64_t renders = layer->RenderCount();
            const TvxRect r = layer->BoundsRect();
            layer->SetBoundsRect({r.Left + step.X, r.Top + step.Y, r.Right + step.X, r.Bottom + step.Y});
            EXPECT_EQ(layer->RenderCount(), renders);
            EXPECT_EQ(layer->Position()->Point(), (TvxPoint{r.Left + step.X, r.Top + step.Y}));
            const TvxRect moved = layer->BitmapRect(), movedFx = layer->LayerFX()->BitmapRect();
            // What a full render at the new place gives.
            layer->InvalidateBuffers();
            layer->Refresh();
            EXPECT_EQ(layer->RenderCount(), renders + 1);
            EXPECT_EQ(moved, layer->BitmapRect());
            EXPECT_EQ(movedFx, layer->LayerFX()->BitmapRect());
        }
        // A new size renders, once.
        const int64_t renders = layer->RenderCount();
        const TvxRect r = layer->BoundsRect();
        layer->SetBoundsRect({r.Left, r.Top, r.Right + 10, r.Bottom});
        EXPECT_EQ(layer->RenderCount(), renders + 1);
        EXPECT_EQ(layer->Width(), r.Right - r.Left + 10);
    }
}

TEST_F(LayerMove, ALayerChangedOutOfViewRendersWhenItMovesIn) {
    TvxLayers layers;
    TvxVectorLayer* layer = layers.AddVectorLayer("<svg><g><path d='M0,0 H40 V30 H0 Z' fill='#3060F0'/></g></svg>");
    layer->SetBounds(0, 0, 40, 30);
    layers.SetViewRect({100, 100, 300, 300});
    layer->SetBounds(500, 500, 40, 30);
    // Out of view a new drawing is not rendered.
    Owned<TvxSvg> red = MakeOwned<TvxSvg>();
    Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
    lines->SetText("<svg><g><path d='M0,0 H40 V30 H0 Z' fill='#FF0000'/></g></svg>");
    red->SetSVG(lines.get());
    layer->Vector()->Assign(red.get());
    const int64_t renders = layer->RenderCount();
    layer->SetBounds(150, 150, 40, 30);
    EXPECT_EQ(layer->RenderCount(), renders + 1);
    EXPECT_EQ(layer->Bitmap()->Pixels(10, 10), 0xFFFF0000u);
    EXPECT_EQ(layer->BitmapRect(), (TvxRect{150, 150, 190, 180}));
}

TEST_F(LayerMove, ARenderAtAnotherScaleGivesEveryLayerItsPictureBack) {
    TKinds kinds;
    // Only part of the picture is in view; the render takes in every layer all the same.
    kinds.Layers.SetViewRect({0, 0, 100, 100});
    struct TShown {
        Owned<TvxBitmap> Picture = MakeOwned<TvxBitmap>();
        TvxRect Rect, FxRect;
        int64_t Renders;
    };
    std::vector<TShown> before(kinds.All.size());
    for (size_t i = 0; i < kinds.All.size(); ++i) {
        kinds.All[i]->Refresh();
        before[i].Picture->Assign(kinds.All[i]->LayerFX()->Bitmap());
        before[i].Rect = kinds.All[i]->BitmapRect();
        before[i].FxRect = kinds.All[i]->LayerFX()->BitmapRect();
        before[i].Renders = kinds.All[i]->RenderCount();
    }
    auto picture = MakeOwned<TvxBitmap>(400, 300);
    picture->Clear(0xFFFFFFFF);
    auto target = MakeOwned<TvxBitmap>();
    RenderLayersToBitmap(&kinds.Layers, picture.get(), 0.5f, target.get());

    for (size_t i = 0; i < kinds.All.size(); ++i) {
        TvxLayer* layer = kinds.All[i];
        SCOPED_TRACE(layer->ClassName());
        EXPECT_EQ(layer->RenderCount(), before[i].Renders + 1);
        EXPECT_EQ(layer->Scale(), 1);
        EXPECT_EQ(layer->BitmapRect(), before[i].Rect);
        EXPECT_EQ(layer->LayerFX()->BitmapRect(), before[i].FxRect);
        EXPECT_TRUE(SamePixels(layer->LayerFX()->Bitmap(), before[i].Picture.get()));
    }
    EXPECT_EQ(kinds.Layers.ViewRect(), (TvxRect{0, 0, 100, 100}));
    // The vector and bitmap layers lie outside the view and are in the picture: blue at (155, 42), olive at
    // (155, 110) in half size.
    EXPECT_EQ(target->Pixels(155, 42), 0xFF3060F0u);
    EXPECT_EQ(target->Pixels(155, 110), 0xFF808000u);
}

} // namespace
} // namespace zf
