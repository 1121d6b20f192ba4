/*
 * Checks the effects of a layer: how far shadow, stroke and glow enlarge its picture, what they
 * paint there, and how their settings are clamped, copied and reported. Most tests make a layer
 * with BlockLayer, switch effects on through LayerFX() and then read Margins, BitmapRect and
 * Bitmap. The effect bitmap starts at the layer's corner less the left and top margins, so pixel
 * coordinates in it are shifted by those margins. The tests of values, reports and copying use a
 * TvxLayerFX with no layer behind it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "layers/effects_layer_fx.h"
#include "layers/layer_paint.h"
#include "layers/tests/layers_fixture.h"

namespace zf {
namespace {

using testkit::AlphaOf;
using testkit::BlockLayer;
using testkit::CoveredPixels;

class Effects : public testkit::LayersTest {};

TEST_F(Effects, DefaultOuterShadowReachesRightAndDownByScale) {
    struct Case {
        float scale;
        TvxRect margins;
    } cases[] = {{1, {0, 0, 4, 8}}, {3, {0, 0, 14, 24}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Owned<TvxLayer> layer = BlockLayer(40, 30, 0xFF000000, 10, 20);
        // Within an update SetScale leaves the bounds as they are; outside one it would resize the
        // layer. The block thus stays 40 x 30, and its right and bottom edges are at 10 + 40 = 50
        // and 20 + 30 = 50 for both scales. Only the margins depend on the scale.
        layer->BeginUpdate();
        layer->SetScale(c.scale);
        layer->EndUpdate();
        layer->LayerFX()->SetShowShadow(true);
        TvxLayerFX* fx = layer->LayerFX();
        EXPECT_EQ(fx->Margins(), c.margins);
        EXPECT_EQ(fx->BitmapRect(), (TvxRect{10, 20, 50 + c.margins.Right, 50 + c.margins.Bottom}));
        EXPECT_EQ(fx->Bitmap()->Width(), 40 + int(c.margins.Right));
        EXPECT_EQ(fx->Bitmap()->Height(), 30 + int(c.margins.Bottom));
    }
    // At scale 1 the shadow falls 2 right and 4 down: below the block's bottom-right corner there is shadow,
    // left of the block's left edge there is none.
    Owned<TvxLayer> layer = BlockLayer(40, 30, 0xFFFFFFFF);
    // Size 0 takes the softness away, so the shadow covers exactly x 2 to 42 and y 4 to 34. Pixel
    // (41, 33) lies in it and outside the 40 x 30 block, while (41, 2) is above its top edge and
    // must stay fully transparent.
    layer->LayerFX()->ShadowSettings()->SetSize(0);
    layer->LayerFX()->SetShowShadow(true);
    TvxBitmap* fx = layer->LayerFX()->Bitmap();
    EXPECT_GT(AlphaOf(fx->Pixels(41, 33)), 0);
    EXPECT_EQ(fx->Pixels(41, 2), 0u);
    EXPECT_EQ(fx->Pixels(10, 10), 0xFFFFFFFFu); // the layer itself lies on top, unchanged
}

// The margin is the part of the stroke that lies outside the picture. For a thickness of 3 that is
// all 3 outside, half of it rounded up to 2 when centred, and nothing inside.
TEST_F(Effects, StrokeMarginFollowsItsPosition) {
    struct Case {
        TvxStrokePosition position;
        int margin;
    } cases[] = {{vxStrokeOutside, 3}, {vxStrokeCenter, 2}, {vxStrokeInside, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        Owned<TvxLayer> layer = BlockLayer(20, 10, 0xFF0000FF, 5, 5);
        TvxLayerFX* fx = layer->LayerFX();
        fx->StrokeSettings()->SetThickness(3);
        fx->StrokeSettings()->SetPosition(c.position);
        fx->SetShowStroke(true);
        EXPECT_EQ(fx->Margins(), (TvxRect{float(c.margin), float(c.margin), float(c.margin), float(c.margin)}));
        EXPECT_EQ(fx->BitmapRect(), (TvxRect{5.0f - c.margin, 5.0f - c.margin, 25.0f + c.margin, 15.0f + c.margin}));
        EXPECT_EQ(fx->Bitmap()->Width(), 20 + 2 * c.margin);
    }
}

TEST_F(Effects, OutsideStrokeRingsThePicture) {
    Owned<TvxLayer> layer = BlockLayer(20, 20, 0xFF0000FF);
    TvxLayerFX* fx = layer->LayerFX();
    fx->StrokeSettings()->SetThickness(3);
    fx->SetShowStroke(true);
    TvxBitmap* b = fx->Bitmap();
    // 20 + 2 x 3 = 26, so the picture occupies columns and rows 3 to 22. Column 1 belongs to the
    // ring and column 3 is the first of the picture.
    ASSERT_EQ(b->Width(), 26);
    EXPECT_EQ(b->Pixels(13, 13), 0xFF0000FFu);                // the picture keeps its colour
    EXPECT_EQ(b->Pixels(1, 13), 0xFF000000u);                 // the ring is black, 3 wide
    EXPECT_EQ(b->Pixels(3, 13), 0xFF0000FFu);
    EXPECT_EQ(AlphaOf(b->Pixels(13, 1)), 255);                // all around
    // The corner pixel is opaque too: the ring has square corners around a square picture.
    EXPECT_EQ(AlphaOf(b->Pixels(0, 0)), 255);
    fx->StrokeSettings()->SetStyle(vxBrushNone);               // no paint: no ring, nor growth
    // The stroke is still shown and 3 thick, yet a style without paint takes the margin away and
    // the bitmap returns to 20.
    EXPECT_EQ(fx->Bitmap()->Width(), 20);
}

TEST_F(Effects, BevelAloneAndDisabledEffectsPaintThePlainLayer) {
    Owned<TvxLayer> plain = BlockLayer(16, 16, 0xFF808080, 2, 2);
    auto expected = MakeOwned<TvxBitmap>(24, 24);
    PaintLayer(plain.get(), expected.get(), 1, false);

    Owned<TvxLayer> bevelled = BlockLayer(16, 16, 0xFF808080, 2, 2);
    bevelled->LayerFX()->SetShowBevel(true);
    // A bevel needs another effect beside it to count. Alone it leaves HasFX false, and the layer
    // is painted from its own bitmap.
    EXPECT_FALSE(bevelled->LayerFX()->HasEffects());
    EXPECT_FALSE(bevelled->HasFX());

    // A disabled set with a shadow on: the layer shows as it is, never as the transparent effect bitmap.
    Owned<TvxLayer> disabled = BlockLayer(16, 16, 0xFF808080, 2, 2);
    disabled->LayerFX()->SetShowShadow(true);
    disabled->LayerFX()->SetEnabled(false);
    // The effect bitmap of a disabled set holds no covered pixel. Painting has to follow HasFX, or
    // the layer would vanish.
    EXPECT_EQ(CoveredPixels(disabled->LayerFX()->Bitmap()), 0);
    EXPECT_FALSE(disabled->HasFX());

    for (TvxLayer* layer : {bevelled.get(), disabled.get()}) {
        auto painted = MakeOwned<TvxBitmap>(24, 24);
        PaintLayer(layer, painted.get(), 1, false);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) ASSERT_EQ(painted->Pixels(x, y), expected->Pixels(x, y)) << x << "," << y;
    }
    // Guards the comparison above, which two blank pictures would pass as well. The block covers 2
    // to 18, so (10, 10) must show its grey.
    EXPECT_EQ(expected->Pixels(10, 10), 0xFF808080u);
}

TEST_F(Effects, BevelWithAnotherEffectShadesTheEdges) {
    // A grey square inside a transparent picture: the bevel shades along the edges, not the flat middle.
    Owned<TvxLayer> layer = BlockLayer(60, 60, 0);
    // The square covers 10 to 49, so (49, 30) is its last column and (30, 30) its middle.
    layer->Bitmap()->ClearRect({10, 10, 50, 50}, 0xFF808080);
    TvxLayerFX* fx = layer->LayerFX();
    fx->SetShowBevel(true);
    fx->SetHue(360); // counts as an effect, changes no colour
    EXPECT_NE(fx->Bitmap()->Pixels(49, 30), 0xFF808080u);
    EXPECT_EQ(fx->Bitmap()->Pixels(30, 30), 0xFF808080u);
    // Size 0 removes the shading although ShowBevel stays on.
    fx->BevelSettings()->SetSize(0);
    EXPECT_EQ(fx->Bitmap()->Pixels(49, 30), 0xFF808080u);
}

// -90 and 270 are one full turn apart and must give the same colour. The tolerance of 1 per
// channel allows for rounding on the way through the hue. The check against the starting colour
// makes sure that the hue was turned at all, and 360 has to lead back to it.
TEST_F(Effects, HueTurnsAroundTheWheel) {
    Owned<TvxLayer> a = BlockLayer(4, 4, 0xFFC03020);
    Owned<TvxLayer> b = BlockLayer(4, 4, 0xFFC03020);
    a->LayerFX()->SetHue(-90);
    b->LayerFX()->SetHue(270);
    const TvxColor ca = a->LayerFX()->Bitmap()->Pixels(1, 1), cb = b->LayerFX()->Bitmap()->Pixels(1, 1);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int((ca >> shift) & 255), int((cb >> shift) & 255), 1) << shift;
    EXPECT_NE(ca, 0xFFC03020u);
    a->LayerFX()->SetHue(360);
    const TvxColor c = a->LayerFX()->Bitmap()->Pixels(1, 1);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((c >> shift) & 255), int((0xFFC03020u >> shift) & 255), 1) << shift;
}

TEST_F(Effects, ValuesAreClampedWhereTheyMustBe) {
    TvxLayerFX fx(nullptr);
    fx.SetLuminance(5);
    fx.SetSaturation(-3);
    fx.SetOpacity(1.5f);
    // The shadow's opacity is limited to 1 like that of the whole set.
    fx.ShadowSettings()->SetOpacity(2);
    fx.GlowSettings()->SetOpacity(2);
    EXPECT_EQ(fx.Luminance(), 1);
    EXPECT_EQ(fx.Saturation(), -1);
    EXPECT_EQ(fx.Opacity(), 1);
    EXPECT_EQ(fx.ShadowSettings()->Opacity(), 1);
    EXPECT_EQ(fx.GlowSettings()->Opacity(), 2); // the glow's own opacity is a factor, not clamped
}

TEST_F(Effects, ChangesReportTheirActionOnceAndOnlyWhenTheValueDiffers) {
    TvxLayerFX fx(nullptr);
    std::vector<TvxLayerAction> seen;
    // The sender is the effect set, not the setting that changed, which is what makes this cast
    // valid. Action() is read inside the handler because the next change overwrites it.
    fx.SetOnChange([&](TObject* s) { seen.push_back(static_cast<TvxLayerFX*>(s)->Action()); });
    fx.ShadowSettings()->SetDistance(9);
    fx.ShadowSettings()->SetDistance(9);
    fx.StrokeSettings()->SetThickness(4);
    fx.OverlaySettings()->SetSolidColor(0xFF00FF00);
    fx.SetShowGlow(true);
    fx.SetShowGlow(true);
    fx.SetEnabled(false);
    // Seven calls give five reports: the second distance of 9 and the second SetShowGlow(true)
    // change nothing.
    EXPECT_EQ(seen, (std::vector<TvxLayerAction>{vxLayerShadowDistance, vxLayerStrokeThickness, vxLayerOverlay,
                                                 vxLayerGlow, vxLayerFX}));
    EXPECT_EQ(fx.Action(), vxLayerFX);
    // Each setting keeps the kind of its latest change; the brush's own change is the overlay's base code.
    EXPECT_EQ(fx.ShadowSettings()->Action(), vxLayerShadowDistance);
    EXPECT_EQ(fx.StrokeSettings()->Action(), vxLayerStrokeThickness);
    EXPECT_EQ(fx.OverlaySettings()->Action(), vxLayerOverlay);
    // Assign counts as a change of the whole shadow, so the specific distance code gives way to
    // the general one, even when the source is the object itself.
    fx.ShadowSettings()->Assign(fx.ShadowSettings());
    EXPECT_EQ(fx.ShadowSettings()->Action(), vxLayerShadow);
}

TEST_F(Effects, AssignLeavesTheBevelAlone) {
    TvxLayerFX from(nullptr), to(nullptr);
    from.SetShowGlow(true);
    from.SetShowBevel(true);
    from.BevelSettings()->SetSize(3);
    from.GlowSettings()->SetColor("#FF00FF00");
    from.StrokeSettings()->SetThickness(7);
    from.StrokeSettings()->SetSolidColor(0xFF123456);
    to.Assign(&from);
    EXPECT_TRUE(to.ShowGlow());
    // Neither the bevel's switch nor its size comes over: the target keeps 10 instead of taking
    // the 3. The glow and the stroke are copied with their values.
    EXPECT_FALSE(to.ShowBevel());
    EXPECT_EQ(to.BevelSettings()->Size(), 10);
    EXPECT_EQ(to.GlowSettings()->Color(), "#FF00FF00");
    EXPECT_EQ(to.StrokeSettings()->Thickness(), 7);
    EXPECT_EQ(to.StrokeSettings()->SolidColor(), 0xFF123456u);
    TvxBevelSettings other;
    to.Assign(&other); // another class: ignored
    EXPECT_TRUE(to.ShowGlow());
}

TEST_F(Effects, OuterGlowSurroundsThePicture) {
    Owned<TvxLayer> layer = BlockLayer(10, 10, 0xFF000000, 50, 50);
    TvxLayerFX* fx = layer->LayerFX();
    fx->GlowSettings()->SetSize(6);
    fx->SetShowGlow(true);
    // The block from 50 to 60 grows by the glow's size of 6 on all sides, giving 44 to 66. In the
    // bitmap the picture therefore starts at (6, 6), which puts (4, 11) in the glow and (11, 11)
    // in the picture.
    EXPECT_EQ(fx->BitmapRect(), (TvxRect{44, 44, 66, 66}));
    EXPECT_GT(AlphaOf(fx->Bitmap()->Pixels(4, 11)), 0);         // glow left of the picture
    EXPECT_EQ(fx->Bitmap()->Pixels(11, 11), 0xFF000000u);       // the picture itself on top
    fx->GlowSettings()->SetPosition(vxGlowInner);                 // an inner glow paints nothing
    // The glow is still switched on, but in the inner position it needs no room and the rectangle
    // is the layer's own again.
    EXPECT_EQ(fx->BitmapRect(), (TvxRect{50, 50, 60, 60}));
}

} // namespace
} // namespace zf
