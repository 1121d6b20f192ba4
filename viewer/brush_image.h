#pragma once
// TvxMacBrushImage: an image object that can carry a brush layer over its picture, created on first request,
// kept on the displayed picture and handed its bitmap. TvxMacBrushImageViewer: the zoomable image viewer
// around one, zooming in fixed steps about the point under the pointer and keeping the brush cursor in step
// with scrolling and zooming.

#include "vector/controls/image_viewer.h"
#include "vector/scene/image_object.h"

namespace zf {

class TvxMacBrushLayer;

class TvxMacBrushImage : public TvxImage {
    ZF_CLASS(TvxMacBrushImage, TvxImage)
public:
    explicit TvxMacBrushImage(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;
    void DoBitmapRectChanged(const TvxRect& OldRect, const TvxRect& NewRect) override;
    void SetDisableInterpolation(bool Value) override;

    // A layer exists and is visible.
    bool ShowBrush() const;
    // True creates the layer on first use; afterwards only shows or hides it.
    void SetShowBrush(bool Value);
    TvxMacBrushLayer* Brush() const { return FBrush; }
    TClass BrushClass() const { return FBrushClass; }
    void SetBrushClass(TClass Value) { FBrushClass = Value; }
    void Reset();

    const TNotifyEvent& OnBrushCreated() const { return FOnBrushCreated; }
    void SetOnBrushCreated(TNotifyEvent Value) { FOnBrushCreated = std::move(Value); }
    const TNotifyEvent& OnBeforeUndo() const { return FOnBeforeUndo; }
    void SetOnBeforeUndo(TNotifyEvent Value) { FOnBeforeUndo = std::move(Value); }
    const TNotifyEvent& OnBeforeRedo() const { return FOnBeforeRedo; }
    void SetOnBeforeRedo(TNotifyEvent Value) { FOnBeforeRedo = std::move(Value); }
    const TNotifyEvent& OnAfterUndo() const { return FOnAfterUndo; }
    void SetOnAfterUndo(TNotifyEvent Value) { FOnAfterUndo = std::move(Value); }
    const TNotifyEvent& OnAfterRedo() const { return FOnAfterRedo; }
    void SetOnAfterRedo(TNotifyEvent Value) { FOnAfterRedo = std::move(Value); }
    const TNotifyEvent& OnUndoChanged() const { return FOnUndoChanged; }
    void SetOnUndoChanged(TNotifyEvent Value) { FOnUndoChanged = std::move(Value); }

    virtual void DoBrushCreated();
    virtual void DoBeforeUndo();
    virtual void DoBeforeRedo();
    virtual void DoAfterUndo();
    virtual void DoAfterRedo();
    virtual void DoUndoChanged();

private:
    TvxMacBrushLayer* FBrush = nullptr; // a child, freed with the image
    TClass FBrushClass = nullptr;
    TNotifyEvent FOnBrushCreated, FOnBeforeUndo, FOnBeforeRedo, FOnAfterUndo, FOnAfterRedo, FOnUndoChanged;
};

class TvxMacBrushImageViewer : public TvxImageViewer {
    ZF_CLASS(TvxMacBrushImageViewer, TvxImageViewer)
public:
    explicit TvxMacBrushImageViewer(TComponent* AOwner = nullptr);
    // A viewer with another inner image class (for viewers whose image is not a brush image).
    TvxMacBrushImageViewer(TComponent* AOwner, TClass AImageClass);

    void CreateImageObject() override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void DoScrollChanged() override;
    void BestFit() override;

    // The inner image when it is a brush image.
    TvxMacBrushImage* Image() const;
    TvxMacBrushLayer* Brush() const;
    // The picture point under the pointer at the last move (picture pixels).
    const TvxPoint& ZoomPoint() const { return FZoomPoint; }

    // Scrolls so that the zoom point lies under P (scene coordinates) at the current scale.
    void ScrollToZoomPoint(const TvxPoint& P);
    void ResetBrush();
    virtual void ZoomIn();
    virtual void ZoomOut();

    virtual void DoBrushCreated();
    virtual void DoBeforeUndo();
    virtual void DoBeforeRedo();
    virtual void DoAfterUndo();
    virtual void DoAfterRedo();

    const TNotifyEvent& OnBrushCreated() const { return FOnBrushCreated; }
    void SetOnBrushCreated(TNotifyEvent Value) { FOnBrushCreated = std::move(Value); }
    const TNotifyEvent& OnBeforeUndo() const { return FOnBeforeUndo; }
    void SetOnBeforeUndo(TNotifyEvent Value) { FOnBeforeUndo = std::move(Value); }
    const TNotifyEvent& OnBeforeRedo() const { return FOnBeforeRedo; }
    void SetOnBeforeRedo(TNotifyEvent Value) { FOnBeforeRedo = std::move(Value); }
    const TNotifyEvent& OnAfterUndo() const { return FOnAfterUndo; }
    void SetOnAfterUndo(TNotifyEvent Value) { FOnAfterUndo = std::move(Value); }
    const TNotifyEvent& OnAfterRedo() const { return FOnAfterRedo; }
    void SetOnAfterRedo(TNotifyEvent Value) { FOnAfterRedo = std::move(Value); }
    const TNotifyEvent& OnUndoChanged() const { return FOnUndoChanged; }
    void SetOnUndoChanged(TNotifyEvent Value) { FOnUndoChanged = std::move(Value); }

private:
    void ZoomTo(int Percent);

    TvxPoint FZoomPoint{};
    TNotifyEvent FOnBrushCreated, FOnBeforeUndo, FOnBeforeRedo, FOnAfterUndo, FOnAfterRedo, FOnUndoChanged;
};

} // namespace zf
