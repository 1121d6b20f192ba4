#include "layers/layer_paint.h"

#include <cmath>

#include "layers/effects_layer_fx.h"
#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "layers/layer_transform.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"

namespace zf {

TvxRect PaintLayerOnCanvas(TvxLayer* ALayer, TvxCanvas* ACanvas, float AOpacity, bool HighSpeed,
                           const TvxPoint* AOrigin) {
    if (!ALayer || !ACanvas || ACanvas->Width() * ACanvas->Height() == 0 || !ALayer->Visible() ||
        ALayer->Opacity() == 0)
        return {};
    if (vxRectIsEmpty(ALayer->VisibleRect())) return {};
    TvxBitmap* source = ALayer->HasFX() ? ALayer->LayerFX()->Bitmap() : ALayer->Bitmap();
    TvxRect sourceRect = ALayer->HasFX() ? ALayer->LayerFX()->BitmapRect() : ALayer->BitmapRect();
    if (ALayer->IsTransforming()) {
        source = ALayer->LayerTransform()->Bitmap();
        sourceRect = ALayer->LayerTransform()->BitmapRect();
    }
    if (source->IsEmpty()) return {};
    const float opacity = AOpacity * ALayer->Opacity();

    // Skew: the picture sheared into a bitmap that holds all of it.
    const TvxMatrix M = ALayer->Matrix();
    auto sheared = MakeOwned<TvxBitmap>();
    if (M.m12 != 0 || M.m21 != 0) {
        const float w = float(source->Width()), h = float(source->Height());
        sheared->SetSize(int(w + std::fabs(M.m21) * h), int(std::fabs(M.m12) * w + h));
        TvxCanvas* canvas = sheared->Canvas();
        if (canvas->BeginScene()) {
            canvas->SetMatrix(M);
            canvas->DrawBitmap(source, source->BoundsRect(), vxOffsetRectRect(source->BoundsRect(), M.m13, M.m23), 1,
                               false, 0);
            canvas->SetMatrix(IdentityMatrix);
            canvas->EndScene();
        }
    } else {
        sheared->Assign(source);
    }

    TvxRect D = sourceRect;
    const TvxPoint listOrigin = ALayer->Layers() ? ALayer->Layers()->Origin() : TvxPoint{};
    if (AOrigin)
        vxOffsetRect(D, AOrigin->X, AOrigin->Y);
    // A picture the size of the whole target is a full-picture layer: it lies where the target lies.
    else if (source->Width() == ACanvas->Width() && source->Height() == ACanvas->Height())
        vxOffsetRect(D, -ALayer->Position()->X(), -ALayer->Position()->Y());
    if (ALayer->RotateAngle() != 0) {
        TvxPoint centre = ALayer->RotateCenterPoint();
        if (AOrigin)
            centre = {centre.X - listOrigin.X + AOrigin->X, centre.Y - listOrigin.Y + AOrigin->Y};
        else
            centre = {centre.X - listOrigin.X, centre.Y - listOrigin.Y};
        TvxRect bounds = D;
        vxRotatedRectBoundsOverPoint(D, centre, bounds, ALayer->RotateAngle());
        D = bounds;
        sheared->Rotate(ALayer->RotateAngle(), 0);
    }
    const TvxBlendMode mode = ALayer->BlendMode();
    if (mode == vxBlendNone || mode == vxBlendNormal) {
        ACanvas->DrawBitmap(sheared.get(), sheared->BoundsRect(), D, opacity, HighSpeed, 1);
    } else if (TvxBitmap* target = ACanvas->Bitmap()) {
        target->BlendBitmap(sheared.get(), sheared->BoundsRect(), vxTruncRect(D, false), opacity, mode);
    } else {
        // A window canvas: what lies under the layer is taken from the canvas, blended, and put back.
        TvxMatrix m = ACanvas->Matrix();
        if (m.m11 == 0 && m.m22 == 0) m = IdentityMatrix;
        const TvxRect absolute = vxTruncRect(
            {D.Left * m.m11 + m.m31, D.Top * m.m22 + m.m32, D.Right * m.m11 + m.m31, D.Bottom * m.m22 + m.m32},
            false);
        auto below = MakeOwned<TvxBitmap>();
        below->FromCanvas(ACanvas, absolute);
        if (below->IsEmpty()) return D;
        below->BlendBitmap(sheared.get(), sheared->BoundsRect(), below->BoundsRect(), opacity, mode);
        ACanvas->DrawBitmap(below.get(), below->BoundsRect(), D, 1, HighSpeed, 1);
    }
    return D;
}

TvxRect PaintLayer(TvxLayer* ALayer, TvxBitmap* ATarget, float AOpacity, bool HighSpeed) {
    if (!ATarget || ATarget->IsEmpty() || !ATarget->Canvas()) return {};
    TvxCanvas* canvas = ATarget->Canvas();
    if (!canvas->BeginScene()) return {};
    TvxRect R;
    try {
        R = PaintLayerOnCanvas(ALayer, canvas, AOpacity, HighSpeed, nullptr);
    } catch (...) {
        canvas->EndScene();
        throw;
    }
    canvas->EndScene();
    return R;
}

void PaintLayers(TvxBaseLayers* ALayers, TvxBitmap* ATarget, float AOpacity) {
    if (!ALayers) return;
    for (int i = 0; i < ALayers->Count(); ++i) PaintLayer(ALayers->Items(i), ATarget, AOpacity, true);
}

void RenderLayersToBitmap(TvxBaseLayers* ALayers, TvxBitmap* APicture, float AScale, TvxBitmap* ATarget) {
    if (!ATarget || !APicture || APicture->IsEmpty()) return;
    if (ATarget->IsEmpty())
        ATarget->Assign(APicture);
    else
        ATarget->DrawBitmap(APicture, APicture->BoundsRect(), ATarget->BoundsRect(), 1, false);
    if (!ALayers) return;
    // Rescaling for the render is no change of the user's: nothing of it is reported. Layers out of the view
    // belong in the picture too.
    auto* layers = dynamic_cast<TvxLayers*>(ALayers);
    if (layers) layers->SetEventsMuted(true);
    const TvxRect view = ALayers->ViewRect();
    ALayers->SetViewRect({});
    struct TRestoreList {
        TvxBaseLayers* All;
        TvxLayers* Layers;
        TvxRect View;
        ~TRestoreList() {
            All->SetViewRect(View);
            if (Layers) Layers->SetEventsMuted(false);
        }
    } restoreList{ALayers, layers, view};
    for (int i = 0; i < ALayers->Count(); ++i) {
        TvxLayer* layer = ALayers->Items(i);
        if (!layer->Visible() || layer->Opacity() <= 0) continue;
        const float scale = layer->Scale();
        // The layer goes back to its scale with the picture it showed, without rendering it again.
        TvxLayerPicture shown;
        layer->KeepPicture(shown);
        auto restore = [&] {
            layer->FreezePicture();
            layer->SetScale(scale);
            layer->RestorePicture(shown);
        };
        try {
            const int64_t renders = layer->RenderCount();
            layer->SetScale(AScale * scale);
            if (layer->RenderCount() == renders) layer->Refresh();
            PaintLayer(layer, ATarget, 1, true);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
}

} // namespace zf
