#pragma once
// Small scene classes the styles stand on: TvxBackground, a control that paints a fill (the root of every
// style tree and the usual root of a scene); TvxContent, the invisible container inside a style that takes
// a styled control's own children; TvxLayout, the invisible container that only arranges its children.

#include "vector/scene/control.h"

namespace zf {

class TvxBrush;

class TvxBackground : public TvxControl {
    ZF_CLASS(TvxBackground, TvxControl)
public:
    explicit TvxBackground(TComponent* AOwner = nullptr);
    ~TvxBackground() override;

    // Fills the local rectangle unless the fill is vxBrushNone.
    void Paint() override;
    // With a fill of its own (or as the root of a transparent scene) the style copy is not painted.
    bool CanPaintChild(TvxVisualObject* Child) override;
    virtual void FillChanged();
    virtual void DoFillChanged();

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    const TNotifyEvent& OnFillChanged() const { return FOnFillChanged; }
    void SetOnFillChanged(TNotifyEvent Value) { FOnFillChanged = std::move(Value); }

private:
    bool HidesStyle();

    TvxBrush* FFill = nullptr; // owned
    TNotifyEvent FOnFillChanged;
};

class TvxContent : public TvxVisualObject {
    ZF_CLASS(TvxContent, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    // Realigns itself, then its parent once: a parent's realignment that reaches the content does not
    // bounce back.
    void Realign() override;

private:
    bool FRealigning = false;
};

class TvxLayout : public TvxVisualObject {
    ZF_CLASS(TvxLayout, TvxVisualObject)
public:
    // Clicks pass through a layout.
    explicit TvxLayout(TComponent* AOwner = nullptr);
    // A dashed outline at design time only.
    void Paint() override;
};

// Registers the styled classes for streaming and installs their hooks; once on the main thread after
// VxScenePaintInit (which calls it).
void VxSceneStylesInit();

} // namespace zf
