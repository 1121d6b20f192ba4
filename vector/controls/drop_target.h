#pragma once
// TvxDropTarget: an area that accepts every drag that reaches it and reports drops (after the drop event
// of every visual object, OnDroped follows with the same data).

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

} // namespace zf
