#pragma once
// TvxLayerTransform: an interactive transform of one layer's picture. It keeps a copy of the layer's
// picture in a work bitmap and, for the framed kind, puts a polygon with move and resize grips over the
// layer on its layered image; Enter in the frame applies, Escape cancels. The layered image asks it
// whether it runs (IsExecuting) and where its bitmap is drawn (BitmapRect).

#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;
class TvxCanvas;
class TvxLayer;
class TvxPolyAngle;

class TvxLayerTransform : public TObject {
    ZF_CLASS(TvxLayerTransform, TObject)
public:
    explicit TvxLayerTransform(TObject* AOwner = nullptr);
    ~TvxLayerTransform() override;

    // --- virtual operations ---
    // Both end the transform: their event runs with the target layer, the work bitmap empties, the frame goes.
    virtual void Cancel();
    virtual void Track();
    virtual void Apply();
    // Called with the work bitmap's canvas and bounds whenever the work bitmap changes; paints nothing here.
    virtual void Paint(TvxCanvas* Canvas, const TvxRect& R);
    // Kind 0 copies the layer's picture and puts the frame over the layer; kind 1 only copies the picture.
    virtual void TransformLayer(int Kind);

    bool IsExecuting() const { return FIsExecuting; }
    // The work bitmap's bounds at the target layer's position; empty without either.
    TvxRect BitmapRect() const;
    TvxBitmap* Bitmap() const { return FBitmap; }
    TObject* Owner() const { return FOwner; }
    // Shown while a framed transform runs; nullptr otherwise.
    TvxPolyAngle* Frame() const { return FFrame; }
    TvxLayer* TargetLayer() const { return FTargetLayer; }
    void SetTargetLayer(TvxLayer* Value) { FTargetLayer = Value; }

    const TNotifyEvent& OnCancel() const { return FOnCancel; }
    void SetOnCancel(TNotifyEvent Value) { FOnCancel = std::move(Value); }
    const TNotifyEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(TNotifyEvent Value) { FOnTrack = std::move(Value); }
    const TNotifyEvent& OnApply() const { return FOnApply; }
    void SetOnApply(TNotifyEvent Value) { FOnApply = std::move(Value); }

private:
    // Calls the event with the target layer, then ends the transform.
    void Finish(const TNotifyEvent& Event);
    void FreeFrame();

    TvxBitmap* FBitmap = nullptr; // owned
    bool FIsExecuting = false;
    TObject* FOwner = nullptr;
    TvxPolyAngle* FFrame = nullptr; // owned while a transform runs
    TNotifyEvent FOnCancel, FOnTrack, FOnApply;
    TvxLayer* FTargetLayer = nullptr;
};

} // namespace zf
