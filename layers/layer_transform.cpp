/*
 * Runs an interactive transform of one layer. TransformLayer copies the target's picture into a
 * work bitmap and, for kind 0, lays a four-point polygon over the layer on its image. Changes of
 * the polygon go to Track, Enter to Apply and Escape to Cancel; the last two share Finish, which
 * calls the event before it clears anything. The target layer has to be set first, since
 * TransformLayer does nothing without one.
 */
#include "layers/layer_transform.h"

#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "framework/translation.h"
#include "layers/layered_image.h"
#include "rtl/exceptions.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"
#include "vector/scene/polygon.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxLayerTransform)

namespace {
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyEscape = 27;
} // namespace

TvxLayerTransform::TvxLayerTransform(TObject* AOwner) : FOwner(AOwner) {
    FBitmap = Create<TvxBitmap>(0, 0);
    FBitmap->SetOnChange([this](TObject*) {
        // The check for an empty bitmap keeps Paint from being called when Finish empties it.
        if (!FBitmap->IsEmpty()) Paint(FBitmap->Canvas(), FBitmap->BoundsRect());
    });
}

TvxLayerTransform::~TvxLayerTransform() {
    // FreeFrame asks the target layer for its image, so with a frame still up the target must be
    // alive or null here.
    FreeFrame();
    FBitmap->SetOnChange(nullptr);
    FreeAndNil(FBitmap);
}

void TvxLayerTransform::Paint(TvxCanvas* Canvas, const TvxRect& R) {
    (void)Canvas;
    (void)R;
}

TvxRect TvxLayerTransform::BitmapRect() const {
    if (!FTargetLayer || FBitmap->IsEmpty()) return {};
    TvxRect r = FBitmap->BoundsRect();
    // A 100 by 50 bitmap for a layer at (10, 20) gives {10, 20, 110, 70}; the list's origin is not
    // added, unlike for the frame.
    vxOffsetRect(r, FTargetLayer->Position()->X(), FTargetLayer->Position()->Y());
    return r;
}

void TvxLayerTransform::TransformLayer(int Kind) {
    if (!FTargetLayer) return;
    FBitmap->Assign(FTargetLayer->Bitmap());
    FTargetLayer->SetShowSizeGrip(false);
    if (Kind != 0) return;
    TvxLayeredImage* image = FTargetLayer->Image();
    if (!image) return;
    // A frame left from an earlier call goes first, or its pointer would be overwritten below.
    FreeFrame();
    // The frame lies over the layer's own corners, turned with it, in the control's coordinates.
    const TvxPoint origin = FTargetLayer->Layers() ? FTargetLayer->Layers()->Origin() : TvxPoint{};
    const float x = origin.X + FTargetLayer->Position()->X(), y = origin.Y + FTargetLayer->Position()->Y();
    TvxPolygon corners{{x, y},
                       {x + FTargetLayer->Width(), y},
                       {x + FTargetLayer->Width(), y + FTargetLayer->Height()},
                       {x, y + FTargetLayer->Height()}};
    vxRotatePoints(corners, FTargetLayer->RotateCenterPoint(), FTargetLayer->RotateAngle());
    FFrame = Create<TvxPolyAngle>(static_cast<TComponent*>(nullptr));
    FFrame->SetStored(false);
    FFrame->SetParent(image);
    FFrame->SetRect({x, y, x + FTargetLayer->Width(), y + FTargetLayer->Height()});
    // SetRect gave the unturned rectangle; the four points now move to the turned corners.
    for (int i = 0; i < 4; ++i) {
        FFrame->Points()->Points(i)->SetX(corners[i].X);
        FFrame->Points()->Points(i)->SetY(corners[i].Y);
    }
    FFrame->SetAllowMove(true);
    FFrame->SetAllowResize(true);
    FFrame->SetCanFocused(true);
    FFrame->SetVisible(true);
    FFrame->BringToFront();
    // The handlers are attached last, so placing the points above does not call Track.
    FFrame->SetOnChange([this](TObject*) { Track(); });
    FFrame->SetOnKeyDown([this](TObject*, uint16_t& key, char32_t&, TShiftState) {
        if (key == kKeyEnter) {
            key = 0;
            Apply();
        } else if (key == kKeyEscape) {
            key = 0;
            Cancel();
        }
    });
    FIsExecuting = true;
    FFrame->SetFocus();
}

void TvxLayerTransform::Track() {
    if (FOnTrack) FOnTrack(FTargetLayer);
}

void TvxLayerTransform::Cancel() {
    Finish(FOnCancel);
}

void TvxLayerTransform::Apply() {
    Finish(FOnApply);
}

void TvxLayerTransform::Finish(const TNotifyEvent& Event) {
    // The event runs while the work bitmap and the frame still exist, so its handler can read the
    // result from them.
    if (Event) Event(FTargetLayer);
    FIsExecuting = false;
    FBitmap->Delete();
    FreeFrame();
    if (FTargetLayer) FTargetLayer->Repaint();
}

void TvxLayerTransform::FreeFrame() {
    if (!FFrame) return;
    TvxPolyAngle* frame = FFrame;
    FFrame = nullptr;
    frame->SetOnChange(nullptr);
    frame->SetOnKeyDown(nullptr);
    frame->SetVisible(false);
    // The frame may be running its own key handler: the control frees it later when there is one.
    TvxLayeredImage* image = FTargetLayer ? FTargetLayer->Image() : nullptr;
    if (image && frame->Parent() == image)
        image->ReleaseLater(frame);
    else
        frame->Free();
}

} // namespace zf

namespace zf {

// The layer's side of its transform.

bool TvxLayer::IsTransforming() const {
    return FTransform && FTransform->IsExecuting();
}

void TvxLayer::Transform(int Mode) {
    // An empty selection is refused as well as a multiple one; a layer without an image skips this
    // check.
    if (TvxLayeredImage* image = Image(); image && image->Selection()->Count() != 1)
        throw Exception(TranslateText("Transforms can only be made on a single layer."));
    FTransform->TransformLayer(Mode);
}

} // namespace zf
