/*
 * Takes any drag offered to it and passes each drop on to the OnDroped handler, once the inherited
 * drop handling has run.
 */
#include "vector/controls/drop_target.h"

namespace zf {

ZF_PUBLISHED(TvxDropTarget) {
    using C = TvxDropTarget;
    c.Property("Filter", &C::Filter, &C::SetFilter);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("OnDroped", &C::OnDroped, &C::SetOnDroped);
}

TvxDropTarget::TvxDropTarget(TComponent* AOwner) : TvxTextControl(AOwner) {
    SetDragDisableHighlight(true);
    SetWidth(120);
    SetHeight(120);
}

void TvxDropTarget::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    TvxTextControl::DragOver(Data, Point, Accept);
    // Set after the inherited call, so a refusal made there is overridden.
    Accept = true;
}

void TvxDropTarget::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxTextControl::DragDrop(Data, Point);
    DoDroped(Data, Point);
}

void TvxDropTarget::DoDroped(const TvxDragObject& Data, const TvxPoint& Point) {
    // Without a handler the drop ends with the inherited handling.
    if (FOnDroped) FOnDroped(this, Data, Point);
}

} // namespace zf
