/*
 * Keeps a given picture (FSource) apart from its rendering (Bitmap), so that resizing draws from
 * the original again instead of from an already scaled copy. A change of the source or the paint
 * mode invalidates the buffers and runs UpdateLayer, which refreshes, notifies and rebuilds the
 * mask. RenderContent draws anew when size or mode differ from the last time and otherwise takes
 * the cached rendering. Methods that replace the source in several steps detach its change
 * handler, put it back and then update once themselves.
 */
#include "layers/bitmap_layer.h"

#include <cmath>

#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "layers/layer_lists.h"
#include "rtl/exceptions.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxBitmapLayer) {
    using T = TvxBitmapLayer;
    // The picture as given travels, not its rendering: read back, a rendering that was scaled, turned or
    // painted on would become the picture and be scaled, turned or painted on once more.
    c.Property("Bitmap", &T::SourceBitmap, &T::SetLayerBitmap)
        .Stored(std::function<bool(const TObject*)>(
            [](const TObject* o) { return !static_cast<const TvxBitmapLayer*>(o)->FPictureApart; }));
    c.Property("PaintMode", &T::PaintMode, &T::SetPaintMode).Default(vxPaintModeStretch);
    c.Property("OnBitmapChange", &T::OnBitmapChange, &T::SetOnBitmapChange);
}

TvxBitmapLayer::TvxBitmapLayer(TComponent* AOwner) : TvxLayer(AOwner), FSource(Create<TvxBitmap>()) {
    FSource->SetOnChange([this](TObject*) { SourceChanged(); });
}

TvxBitmapLayer::~TvxBitmapLayer() {
    FreeAndNil(FSource);
}

void TvxBitmapLayer::SourceChanged() {
    FAction = vxLayerBitmap;
    // Must come before UpdateLayer: the key in RenderContent covers size and mode but not pixels,
    // so a new picture of the same size would still match the old key.
    InvalidateBuffers();
    UpdateLayer();
}

void TvxBitmapLayer::UpdateLayer() {
    if (IsUpdating()) return;
    // A layer that cannot render skips the refresh, but the event and the mask step below still
    // run.
    if (CanRender()) Refresh();
    // Set here too because EndUpdate and SetPaintMode arrive without setting it; it stays in force
    // for the handler and the mask, then goes back to vxLayerNone.
    FAction = vxLayerBitmap;
    if (FOnBitmapChange) FOnBitmapChange(this);
    RebuildMask();
    FAction = vxLayerNone;
}

void TvxBitmapLayer::EndUpdate() {
    // The base call goes first so that the outermost EndUpdate has closed the update by the time
    // UpdateLayer asks IsUpdating; inside a nested one UpdateLayer returns at once.
    TvxLayer::EndUpdate();
    UpdateLayer();
}

void TvxBitmapLayer::SetBlendMode(TvxBlendMode value) {
    TvxLayer::SetBlendMode(value);
    FSource->SetBlendMode(BlendMode());
}

void TvxBitmapLayer::SetPaintMode(TvxLayerPaintMode value) {
    if (FPaintMode == value) return;
    FPaintMode = value;
    InvalidateBuffers();
    UpdateLayer();
}

void TvxBitmapLayer::SetLayerBitmap(TvxBitmap* value) {
    // Null and the source itself are ignored. Otherwise the assignment reaches SourceChanged
    // through the source's change handler, so no update is needed here.
    if (value && value != FSource) FSource->Assign(value);
}

void TvxBitmapLayer::LoadFromFile(const std::string& AFileName) {
    {
        // With the handler detached, deleting and refilling the source does not render
        // half-finished states; the single update follows at the end.
        TNotifyEvent hold = FSource->OnChange();
        FSource->SetOnChange(nullptr);
        FSource->Delete();
        if (!AFileName.empty()) {
            try {
                Owned<TvxBitmap32Gr> graphic(NewVxBitmapGraphic(AFileName));
                // Without a graphic for this file name the source stays empty, as it does for an
                // empty name.
                if (graphic) {
                    graphic->LoadFromFile(AFileName);
                    if (graphic->HasBitmap()) FSource->Assign(graphic->Bitmap());
                }
            } catch (const std::exception&) {
                FSource->Delete(); // an unreadable file gives an empty picture
            }
        }
        FSource->SetOnChange(std::move(hold));
    }
    InvalidateBuffers();
    SetBounds(0, 0, float(FSource->Width()), float(FSource->Height()));
    UpdateLayer();
}

std::string TvxBitmapLayer::AsStringWithoutPicture() {
    // The Stored callback of "Bitmap" reads this flag while AsString runs. It is reset on the
    // exception path as well, or later texts would lack their picture.
    FPictureApart = true;
    std::string text;
    try {
        text = AsString();
    } catch (...) {
        FPictureApart = false;
        throw;
    }
    FPictureApart = false;
    return text;
}

void TvxBitmapLayer::FromString(const std::string& AText) {
    TvxLayer::FromString(AText);
    // The text carries the rendered picture; it becomes the source, so the next render keeps it.
    if (FSource->IsEmpty() && !Bitmap()->IsEmpty()) {
        TNotifyEvent hold = FSource->OnChange();
        FSource->SetOnChange(nullptr);
        FSource->Assign(Bitmap());
        FSource->SetOnChange(std::move(hold));
        InvalidateBuffers();
    }
}

void TvxBitmapLayer::Assign(TPersistent* Source) {
    TvxLayer::Assign(Source);
    auto* s = dynamic_cast<TvxBitmapLayer*>(Source);
    if (!s) return;
    BeginUpdate();
    FPaintMode = s->FPaintMode;
    Bitmap()->Assign(s->Bitmap());
    TNotifyEvent hold = FSource->OnChange();
    FSource->SetOnChange(nullptr);
    // A layer that has a rendering but no source passes its rendering on, so the copy still has
    // something to draw from.
    FSource->Assign(s->FSource->IsEmpty() ? s->Bitmap() : s->FSource);
    FSource->SetOnChange(std::move(hold));
    InvalidateBuffers();
    EndUpdate();
}

TvxRect TvxBitmapLayer::PicturePlace() const {
    // Outside a list, or when rendering is not possible, the scale is 1; RenderContent uses the
    // same rule for s, and the two must agree.
    return OwnRect(Layers() && CanRender() ? DrawScale() : 1);
}

void TvxBitmapLayer::RenderContent() {
    TvxBitmap* picture = Bitmap();
    if (!picture || FSource->IsEmpty()) return;
    const TvxRect R = PicturePlace();
    const float s = Layers() && CanRender() ? DrawScale() : 1;
    const int w = int(vxRectWidth(R)), h = int(vxRectHeight(R));
    // Size and mode in one text: 200 by 100 in a mode numbered 2 gives "200x1002".
    const std::string key = std::to_string(w) + "x" + std::to_string(h) + std::to_string(int(FPaintMode));
    if (key != ChangeStamp() || CacheBitmap()->IsEmpty()) {
        picture->SetSize(w, h);
        picture->Clear(0);
        const TvxRect bounds = picture->BoundsRect();
        const TvxRect src{0, 0, float(FSource->Width()), float(FSource->Height())};
        // Stretching fills the whole bounds and is the case when neither branch below applies. In
        // original mode a source of 50 x 40 at scale 2 becomes 100 x 80, centred in the bounds.
        TvxRect D = bounds;
        if (FPaintMode == vxPaintModeOriginal)
            D = vxCenteredRect({0, 0, src.Right * s, src.Bottom * s}, bounds);
        else if (FPaintMode == vxPaintModeFit)
            vxFitRectInRect(src, bounds, D);
        if (!picture->IsEmpty()) picture->DrawBitmap(FSource, src, D, 1, false);
        CacheBitmap()->Assign(picture);
        SetChangeStamp(key);
    } else {
        picture->Assign(CacheBitmap());
    }
    // Edges go to whole pixels; under the default rounding mode halves go to the even neighbour,
    // so 10.5 becomes 10 and 11.5 becomes 12.
    SetBitmapRect({std::nearbyint(R.Left), std::nearbyint(R.Top), std::nearbyint(R.Right), std::nearbyint(R.Bottom)});
}

} // namespace zf
