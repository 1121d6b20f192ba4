#pragma once
// TvxSplitter: a thin aligned control that the user drags to resize the sibling aligned on the same side just
// before it, within a minimum, an optional maximum and the room left in the parent.

#include "vector/scene/control.h"

namespace zf {

class TvxBrush;
class TvxRectangle;

class TvxSplitter : public TvxControl {
    ZF_CLASS(TvxSplitter, TvxControl)
public:
    explicit TvxSplitter(TComponent* AOwner = nullptr);
    ~TvxSplitter() override;
    void SetAlign(TvxAlign Value) override;
    void Paint() override;
    void ApplyStyle() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    virtual void BrushChanged() { ApplyStyle(); }
    virtual void DoChanged();

    float MinSize() const { return FMinSize; }
    void SetMinSize(float Value) { FMinSize = Value; }
    float MaxSize() const { return FMaxSize; }
    void SetMaxSize(float Value) { FMaxSize = Value; }
    bool ShowGrip() const { return FShowGrip; }
    void SetShowGrip(bool Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { FStrokeThickness = Value; }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }
    // The sibling being resized during a drag; nullptr otherwise.
    TvxVisualObject* ResizedControl() const { return FControl; }

private:
    TvxVisualObject* FindSibling();
    void CalcSplitSize(float X, float Y);
    bool Horizontal() const; // a left/right splitter

    float FRoom = 0;
    TNotifyEvent FOnChanged;
    bool FPressing = false;
    TvxVisualObject* FControl = nullptr;
    TvxPoint FDown{};
    float FMinSize = 20;
    float FMaxSize = 0;
    float FNewSize = 0;
    float FOldSize = 0;
    float FSplit = 0;
    bool FShowGrip = true;
    TvxBrush* FStroke = nullptr; // owned
    TvxBrush* FFill = nullptr;   // owned
    float FStrokeThickness = 1;
    TvxRectangle* FRect = nullptr; // child
};

} // namespace zf
