#pragma once
// The transform layer: a gauge panel that previews a picture transform live over the viewer's picture, lets
// the user compare before and after or hide the panel, and applies the transform to the picture (with an
// undo step) or cancels it. A descendant supplies the transform (CreateTransform) and runs it on a bitmap in
// place (RunTransform); the base itself cannot be made.

#include "layout/bitmap/transforms.h"
#include "layout/view/gauge_layer.h"

namespace zf {

class TcvTransformLayer : public TcvGaugeLayer {
    ZF_CLASS(TcvTransformLayer, TcvGaugeLayer)
public:
    explicit TcvTransformLayer(TcvImageViewer* Viewer);
    ~TcvTransformLayer() override;
    // Makes the transform; raises when CreateTransform answers none.
    void AfterConstruction() override;

    bool NeedsRefresh = true;
    TcvTransform* Transform() const { return FTransform; }
    bool ApplyMode = false;
    bool ShowAfter() const { return FShowAfter; }
    bool PanelHidden() const { return FPanelHidden; }
    TLvHotSpot* BeforeButton() const { return FBeforeButton; }
    TLvHotSpot* PreviewButton() const { return FPreviewButton; }
    TcvProgressEvent OnTransformProgress;
    bool UndoOnApply = true;
    bool ClipToFrame = false;

    virtual TcvTransform* CreateTransform() { return nullptr; }
    virtual bool AlwaysRefreshPreview() { return true; }
    virtual void RunTransform(TcvBitmap32* Bitmap);
    virtual bool ApplyTransform();
    virtual void CancelTransform() { Cancel(); }
    virtual bool IsTopTransformLayer();

    bool Apply() override;
    void Cancel() override;
    void DoGaugeChange(TcvGauge* Gauge) override;
    void ButtonClicked(TLvHotSpot* Button) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void Paint(TBitmap32* Buffer) override;

private:
    TcvTransform* FTransform = nullptr;
    bool FShowAfter = true;
    bool FPanelHidden = false;
    TLvHotSpot* FBeforeButton = nullptr;
    TLvHotSpot* FPreviewButton = nullptr;
};

} // namespace zf
