#pragma once
// TvxHeader: a row of column captions, TvxHeaderItem buttons from left to right, each with an invisible
// splitter at its right edge that resizes it; an item dropped on another takes its place. A filler item at
// the end takes the width left over. The grid keeps one item per column.

#include <functional>

#include "vector/controls/buttons.h"

namespace zf {

class TvxColumn;
class TvxCustomGrid;
class TvxHeader;

using TvxRealignItemEvent = std::function<void(TObject* Sender, int OldIndex, int NewIndex)>;
using TvxResizeItemEvent = std::function<void(TObject* Sender, float& NewWidth)>;

class TvxHeaderItem : public TvxCornerButton {
    ZF_CLASS(TvxHeaderItem, TvxCornerButton)
public:
    explicit TvxHeaderItem(TComponent* AOwner = nullptr);
    void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) override;
    void DragDrop(const TvxDragObject& Data, const TvxPoint& Point) override;
    virtual void SplitterDblClick();

    TvxHeader* Header() const;
    TvxCustomGrid* Grid() const;
    // The grid column of this item; nullptr outside a grid.
    TvxColumn* Column() const;
    bool IsResizing() const { return FResizing; }
    TvxVisualObject* Splitter() const { return FSplitter; }
    // Resizes as a drag of the splitter to X (item coordinates) would.
    void ResizeTo(float X);

private:
    friend class TvxCustomGrid;
    TvxVisualObject* FSplitter = nullptr; // owned child
    TvxColumn* FColumn = nullptr;         // set by the grid
    bool FResizing = false;
};

class TvxHeader : public TvxControl {
    ZF_CLASS(TvxHeader, TvxControl)
public:
    explicit TvxHeader(TComponent* AOwner = nullptr);
    ~TvxHeader() override;
    std::string ItemClass() override { return "TvxHeaderItem"; }
    void Paint() override;
    void Realign() override;
    virtual TvxHeaderItem* ItemByPoint(float X, float Y);

    TvxObject* Items(int Index) const;
    int ItemCount() const;
    TvxHeaderItem* Filler() const { return FFiller; }
    float Offset() const { return FOffset; }
    void SetOffset(float Value) { FOffset = Value; }

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    TvxSides Sides() const { return FSides; }
    void SetSides(TvxSides Value);
    const TvxRealignItemEvent& OnRealignItem() const { return FOnRealignItem; }
    void SetOnRealignItem(TvxRealignItemEvent Value) { FOnRealignItem = std::move(Value); }
    const TvxResizeItemEvent& OnResizeItem() const { return FOnResizeItem; }
    void SetOnResizeItem(TvxResizeItemEvent Value) { FOnResizeItem = std::move(Value); }

private:
    TvxBrush* FFill = nullptr;   // owned
    TvxBrush* FStroke = nullptr; // owned
    float FStrokeThickness = 1;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    float FRadius = 0;
    TvxSides FSides = AllSides;
    float FOffset = 0;
    TvxHeaderItem* FFiller = nullptr; // child
    TvxRealignItemEvent FOnRealignItem;
    TvxResizeItemEvent FOnResizeItem;
};

} // namespace zf
