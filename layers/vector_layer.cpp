#include "layers/vector_layer.h"

#include <algorithm>
#include <cmath>

#include "layers/effects_layer_fx.h"
#include "layers/layer_lists.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxVectorLayer) {
    using T = TvxVectorLayer;
    c.Property("OnVectorChange", &T::OnVectorChange, &T::SetOnVectorChange);
    c.Property("SVG", &T::SVG, &T::SetSVG);
    // After the document, which they mirror when read back.
    c.Property("FlippedHorizontal", &T::FlippedHorizontal, &T::SetFlippedHorizontal).Default(false);
    c.Property("FlippedVertical", &T::FlippedVertical, &T::SetFlippedVertical).Default(false);
}

TvxVectorLayer::TvxVectorLayer(TComponent* AOwner) : TvxLayer(AOwner), FVector(Create<TvxSvg>(nullptr)) {
    // Recolouring is the effects' overlay and stroke; a new drawing shows its own colours.
    if (TvxLayerFX* fx = LayerFX()) {
        fx->SetShowOverlay(false);
        fx->SetShowStroke(false);
    }
    FVector->SetStored(false);
    FVector->SetLocked(true);
    FVector->Data()->Clear();
    FVector->SetHitTest(false);
    FVector->SetVisible(false);
    FVector->SetBounds(Position()->X(), Position()->Y(), Width(), Height());
    FVector->SetOnBeforeChange([](TObject*) {});
    FVector->SetOnChange([this](TObject*) {
        FAction = vxLayerVector;
        VectorChanged();
    });
    // The cache key is the document text the cached picture was drawn from; nothing is drawn yet.
    SetChangeStamp({});
}

TvxVectorLayer::~TvxVectorLayer() {
    FreeAndNil(FVector);
}

TvxPathData* TvxVectorLayer::Path() const {
    return FVector ? FVector->Data() : nullptr;
}

void TvxVectorLayer::SetSVG(TvxSvgStrings* value) {
    if (!value || value == FVector->SVG()) return;
    FVector->SetSVG(value);
    // A new drawing is a change of its own.
    FAction = vxLayerVector;
    VectorChanged();
}

void TvxVectorLayer::LoadFromFile(const std::string& FileName) {
    FVector->LoadFromFile(FileName);
    FVector->BringToFront();
    FAction = vxLayerVector;
    VectorChanged();
}

void TvxVectorLayer::FlipHorizontal() {
    Flip(true);
}

void TvxVectorLayer::FlipVertical() {
    Flip(false);
}

bool TvxVectorLayer::FlippedHorizontal() const {
    return FFlippedHorizontal && FFlipReading == FVector->ReadCount();
}

bool TvxVectorLayer::FlippedVertical() const {
    return FFlippedVertical && FFlipReading == FVector->ReadCount();
}

void TvxVectorLayer::SetFlippedHorizontal(bool value) {
    if (value != FlippedHorizontal()) Flip(true);
}

void TvxVectorLayer::SetFlippedVertical(bool value) {
    if (value != FlippedVertical()) Flip(false);
}

void TvxVectorLayer::Flip(bool Horizontal) {
    // A document read since the last mirroring is shown as it stands.
    if (FFlipReading != FVector->ReadCount()) {
        FFlippedHorizontal = FFlippedVertical = false;
        FFlipReading = FVector->ReadCount();
    }
    if (Horizontal) {
        FVector->FlipHorizontal();
        FFlippedHorizontal = !FFlippedHorizontal;
    } else {
        FVector->FlipVertical();
        FFlippedVertical = !FFlippedVertical;
    }
    InvalidateBuffers();
    // A mirroring is a change of the drawing, recorded as one.
    FAction = vxLayerVector;
    if (IsUpdating() || !CanRender()) Refresh();
    VectorChanged();
}

void TvxVectorLayer::Assign(TPersistent* Source) {
    TvxLayer::Assign(Source);
    auto* s = dynamic_cast<TvxVectorLayer*>(Source);
    if (!s) return;
    // The document is read anew, unmirrored: the source's mirrorings are made once on it.
    FVector->Assign(s->FVector);
    SetFlippedHorizontal(s->FlippedHorizontal());
    SetFlippedVertical(s->FlippedVertical());
}

void TvxVectorLayer::SetRotateAngle(float value) {
    TvxLayer::SetRotateAngle(value);
    VectorChanged();
}

void TvxVectorLayer::EndUpdate() {
    TvxLayer::EndUpdate();
    // VectorChanged refreshes a layer that is done updating and may render; any other is refreshed here.
    const bool refreshes = !IsUpdating() && CanRender();
    VectorChanged();
    if (!refreshes) Refresh();
}

void TvxVectorLayer::VectorChanged() {
    if (IsUpdating()) return;
    if (CanRender()) Refresh();
    MoveFrame();
    if (FOnVectorChange) FOnVectorChange(this);
    RebuildMask();
    FAction = vxLayerNone;
}

TvxRect TvxVectorLayer::TargetRect() const {
    return OwnRect(Layers() && CanRender() ? DrawScale() : 1);
}

TvxLayerFxShape TvxVectorLayer::FxShape() {
    const TvxRect R = TargetRect();
    return {Path(), {0, 0, vxRectWidth(R), vxRectHeight(R)}, false};
}

void TvxVectorLayer::RenderContent() {
    TvxBitmap* picture = Bitmap();
    if (!picture) return;
    const TvxRect R = TargetRect();
    const int w = std::max(0, int(vxRectWidth(R))), h = std::max(0, int(vxRectHeight(R)));
    // The cached picture is of the document as it was mirrored.
    const std::string text = FVector->SVG()->Text() + (FlippedHorizontal() ? "|H" : "") + (FlippedVertical() ? "|V" : "");
    TvxBitmap* cache = CacheBitmap();
    if (cache->Width() != w || cache->Height() != h || text != ChangeStamp()) {
        picture->SetSize(w, h);
        picture->Clear(0);
        if (!picture->IsEmpty())
            for (int i = 0; i < FVector->Paths()->Count(); ++i) PaintPath(FVector->Paths()->Items(i));
        cache->Assign(picture);
        SetChangeStamp(text);
    } else {
        picture->Assign(cache);
    }
    SetBitmapRect({std::nearbyint(R.Left), std::nearbyint(R.Top), std::nearbyint(R.Right), std::nearbyint(R.Bottom)});
}

void TvxVectorLayer::PaintPath(TvxSvgPath* Path) {
    TvxBitmap* picture = Bitmap();
    if (!Path || !picture || picture->IsEmpty() || FVector->Width() <= 0 || FVector->Height() <= 0) return;
    // The drawing fills the picture, which is the layer's rectangle at the drawing scale.
    const TvxRect target = TargetRect();
    const float sx = vxRectWidth(target) / FVector->Width(), sy = vxRectHeight(target) / FVector->Height();
    const TvxRect& r = Path->Rect();
    const TvxRect R{r.Left * sx, r.Top * sy, r.Right * sx, r.Bottom * sy};
    TvxCanvas* canvas = picture->Canvas();
    if (!canvas->BeginScene()) return;
    if (Path->Fill()->Style() != vxBrushNone) {
        canvas->Fill()->Assign(Path->Fill());
        canvas->FillPath(Path, R, Path->Opacity());
    }
    if (Path->Stroke()->Style() != vxBrushNone) {
        canvas->Stroke()->Assign(Path->Stroke());
        canvas->SetStrokeCap(Path->StrokeCap());
        canvas->SetStrokeDash(Path->StrokeDash());
        canvas->SetStrokeJoin(Path->StrokeJoin());
        canvas->SetStrokeThickness(Path->StrokeThickness() * std::min(sx, sy));
        const float inset = Path->StrokeThickness() / 2;
        canvas->DrawPath(Path, vxInflatedRect(R, -inset, -inset), Path->Opacity());
    }
    canvas->EndScene();
}

} // namespace zf
