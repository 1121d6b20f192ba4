// Turned layers: each kind renders its picture unturned and the painter turns it once about the rotation
// centre. The reference is the same layer drawn unturned, turned here pixel by pixel by an independent
// inverse mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/layer_lists.h"
#include "layers/layer_paint.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "vector/core/brush.h"

namespace zf {
namespace {

using testkit::AlphaOf;

constexpr int kW = 400, kH = 300;
constexpr float kX = 130, kY = 90, kLayerW = 120, kLayerH = 80;

// An L that tells every turn and mirror apart.
constexpr const char* kShape = "M 0,0 L 100,0 L 100,30 L 30,30 L 30,100 L 0,100 Z";

using TMake = std::function<TvxLayer*(TvxLayers&)>;

TvxLayer* MakePath(TvxLayers& list) {
    TvxPathLayer* layer = list.AddPathLayer(kShape);
    layer->Fill()->SetStyle(vxBrushSolid);
    layer->Fill()->SetSolidColor(0xFFD02020);
    layer->Stroke()->SetStyle(vxBrushNone);
    return layer;
}

TvxLayer* MakeBalloon(TvxLayers& list) {
    auto* layer = Create<TvxBalloonLayer>(nullptr);
    list.Add(layer);
    layer->Path()->SetData(kShape);
    layer->Fill()->SetStyle(vxBrushSolid);
    layer->Fill()->SetSolidColor(0xFF20A020);
    layer->Stroke()->SetStyle(vxBrushNone);
    return layer;
}

TvxLayer* MakeText(TvxLayers& list) {
    TvxTextLayer* layer = list.AddTextLayer("Lq");
    layer->Fill()->SetStyle(vxBrushSolid);
    layer->Fill()->SetSolidColor(0xFF2020D0);
    return layer;
}

TvxLayer* MakeBitmap(TvxLayers& list) {
    // Red in the top-left quarter, blue elsewhere.
    auto source = MakeOwned<TvxBitmap>(4, 4);
    source->Clear(0xFF2040C0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) source->SetPixels(x, y, 0xFFE02020);
    return list.AddBitmapLayer(source.get());
}

TvxLayer* MakeVector(TvxLayers& list) {
    return list.AddVectorLayer("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g>"
                               "<path d='M0,0 H100 V30 H30 V100 H0 Z' fill='#c08020'/></g></svg>");
}

struct TPainted {
    Owned<TvxBitmap> Target = MakeOwned<TvxBitmap>(kW, kH);
    Owned<TvxBitmap> Picture = MakeOwned<TvxBitmap>();
    TvxRect PictureRect;
};

// The layer placed at (kX, kY) in kLayerW x kLayerH, turned as asked, painted onto a transparent target.
TPainted Paint(const TMake& make, float angle, const TvxPoint& centre) {
    TvxLayers list;
    TvxLayer* layer = make(list);
    layer->BeginUpdate();
    layer->SetBounds(kX, kY, kLayerW, kLayerH);
    auto c = MakeOwned<TvxPosition>(centre);
    layer->SetRotateCenter(c.get());
    layer->SetRotateAngle(angle);
    layer->EndUpdate();
    layer->Refresh();
    TPainted out;
    out.Target->Clear(0);
    PaintLayer(layer, out.Target.get(), 1, false);
    out.Picture->Assign(layer->Bitmap());
    out.PictureRect = layer->BitmapRect();
    return out;
}

// The unturned picture turned by angle about the centre point, sampled at pixel centres.
Owned<TvxBitmap> TurnedByHand(const TPainted& flat, float angle, const TvxPoint& c) {
    auto out = MakeOwned<TvxBitmap>(kW, kH);
    out->Clear(0);
    const double a = angle * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double qx = x + 0.5 - c.X, qy = y + 0.5 - c.Y;
            // Screen turns are clockwise for positive angles (y points down): undo one.
            const double px = c.X + qx * cs + qy * sn, py = c.Y - qx * sn + qy * cs;
            const int sx = int(std::floor(px - flat.PictureRect.Left)), sy = int(std::floor(py - flat.PictureRect.Top));
            if (sx >= 0 && sy >= 0 && sx < flat.Picture->Width() && sy < flat.Picture->Height())
                out->SetPixels(x, y, flat.Picture->Pixels(sx, sy));
        }
    return out;
}

int ChannelGap(TvxColor a, TvxColor b) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8) gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
}

class LayerRotation : public testkit::LayersTest {};

TEST_F(LayerRotation, EveryKindIsTurnedOnceAboutItsCentre) {
    const struct {
        const char* Name;
        TMake Make;
    } kinds[] = {{"path", MakePath}, {"balloon", MakeBalloon}, {"text", MakeText}, {"bitmap", MakeBitmap},
                 {"vector", MakeVector}};
    const struct {
        float Angle;
        TvxPoint Centre;
    } turns[] = {{30, {0.5f, 0.5f}}, {90, {0.5f, 0.5f}}, {180, {0.5f, 0.5f}},
                 {30, {0.2f, 0.8f}}, {90, {0.1f, 0.25f}}, {180, {0.9f, 0.3f}}};
    for (const auto& kind : kinds)
        for (const auto& turn : turns) {
            SCOPED_TRACE(::testing::Message() << kind.Name << " turned " << turn.Angle << " about (" << turn.Centre.X
                                            << ", " << turn.Centre.Y << ")");
            const TPainted flat = Paint(kind.Make, 0, turn.Centre);
            ASSERT_FALSE(flat.Picture->IsEmpty());
            const TvxPoint c{kX + kLayerW * turn.Centre.X, kY + kLayerH * turn.Centre.Y};
            const Owned<TvxBitmap> expected = TurnedByHand(flat, turn.Angle, c);
            const TPainted turned = Paint(kind.Make, turn.Angle, turn.Centre);
            int covered = 0, wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const TvxColor e = expected->Pixels(x, y), got = turned.Target->Pixels(x, y);
                    covered += AlphaOf(e) > 127;
                    wrong += ChannelGap(e, got) > 128;
                }
            ASSERT_GT(covered, 200);
            // Only the edges may differ (smoothing and rounding of the turned picture's place).
            EXPECT_LE(wrong, covered / 20) << "of " << covered;
        }
}

} // namespace
} // namespace zf
