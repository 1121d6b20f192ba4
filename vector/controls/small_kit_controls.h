#pragma once
// Small kit controls: TvxDropTarget, an area that accepts every drag that reaches it and reports drops (after
// the drop event of every visual object, OnDroped follows with the same data); TvxIPhoneButton, a bitmap button
// whose style background takes a brush of its own; TvxDockBar, a row of items along its bottom edge that
// magnifies the items near the mouse; TvxPlotGrid, a measuring grid centred on the object.

#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_control.h"

namespace zf {

class TvxDropTarget : public TvxTextControl {
    ZF_CLASS(TvxDropTarget, TvxTextControl)
public:
    explicit TvxDropTarget(TComponent* AOwner = nullptr);
    void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) override;
    void DragDrop(const TvxDragObject& Data, const TvxPoint& Point) override;
    virtual void DoDroped(const TvxDragObject& Data, const TvxPoint& Point);
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    const TvxDragDropEvent& OnDroped() const { return FOnDroped; }
    void SetOnDroped(TvxDragDropEvent Value) { FOnDroped = std::move(Value); }

private:
    TvxDragDropEvent FOnDroped;
    std::string FFilter;
};

class TvxIPhoneButton : public TvxBitmapButton {
    ZF_CLASS(TvxIPhoneButton, TvxBitmapButton)
public:
    explicit TvxIPhoneButton(TComponent* AOwner = nullptr);
    ~TvxIPhoneButton() override;
    void ApplyStyle() override;
    TvxBrush* Background() const { return FBackground; }
    // The brush is changed through its own properties; assigning another copies it.
    void SetBackground(TvxBrush* Value) { FBackground->Assign(Value); }

private:
    void BackgroundChanged();
    TvxBrush* FBackground = nullptr; // owned
};

class TvxDockBar : public TvxControl {
    ZF_CLASS(TvxDockBar, TvxControl)
public:
    explicit TvxDockBar(TComponent* AOwner = nullptr);
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseLeave() override;
    void Realign() override;
    float MaxSize() const { return FMaxSize; }
    void SetMaxSize(float Value) { FMaxSize = Value; }
    float MinSize() const { return FMinSize; }
    void SetMinSize(float Value) { FMinSize = Value; }
    const TvxPoint& DockMousePos() const { return FMousePos; }

private:
    TvxPoint FMousePos{0, 0};
    float FMaxSize = 64;
    float FMinSize = 32;
};

class TvxPlotGrid : public TvxVisualObject {
    ZF_CLASS(TvxPlotGrid, TvxVisualObject)
public:
    explicit TvxPlotGrid(TComponent* AOwner = nullptr);
    ~TvxPlotGrid() override;
    void Paint() override;
    float Marks() const { return FMarks; }
    void SetMarks(float Value);
    float Frequency() const { return FFrequency; }
    // Never below 0.001.
    void SetFrequency(float Value);
    TvxBrush* LineFill() const { return FLineFill; }
    void SetLineFill(TvxBrush* Value) { FLineFill->Assign(Value); }

private:
    float FMarks = 25;
    float FFrequency = 5;
    TvxBrush* FLineFill = nullptr; // owned
};

} // namespace zf
