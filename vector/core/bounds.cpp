/*
 * Holds four edges and tells a single listener when they change. The edge setters notify when
 * UpdateValue reports a change, while reading the streamed "Rect" and Assign both go through
 * SetRect, so loading or copying notifies as an ordinary edit does. The rectangle arithmetic works
 * straight on the stored edges.
 */
#include "vector/core/bounds.h"

#include "framework/filer.h"
#include "vector/core/geometry.h"
#include "vector/core/notify_persistent.h"

namespace zf {

ZF_PUBLISHED(TvxBounds) {
    // The edges stream as "Rect" (DefineProperties), never one by one.
    c.Property("Left", &TvxBounds::Left, &TvxBounds::SetLeft).Stored(false);
    c.Property("Top", &TvxBounds::Top, &TvxBounds::SetTop).Stored(false);
    c.Property("Right", &TvxBounds::Right, &TvxBounds::SetRight).Stored(false);
    c.Property("Bottom", &TvxBounds::Bottom, &TvxBounds::SetBottom).Stored(false);
}

// The edges start at the default, so a new object has nothing to stream until one of them moves.
TvxBounds::TvxBounds(const TvxRect& defaultValue)
    : FRight(defaultValue.Right), FBottom(defaultValue.Bottom), FTop(defaultValue.Top),
      FLeft(defaultValue.Left), FDefaultValue(defaultValue) {}

void TvxBounds::Changed() {
    if (FOnChange) FOnChange(this);
}

void TvxBounds::SetLeft(float value) {
    if (UpdateValue(FLeft, value)) Changed();
}

void TvxBounds::SetTop(float value) {
    if (UpdateValue(FTop, value)) Changed();
}

void TvxBounds::SetRight(float value) {
    if (UpdateValue(FRight, value)) Changed();
}

void TvxBounds::SetBottom(float value) {
    if (UpdateValue(FBottom, value)) Changed();
}

// Writes the fields directly: going through the four setters could notify up to four times and
// show the listener a half-updated rectangle.
void TvxBounds::SetRect(const TvxRect& value) {
    if (Rect() == value) return;
    FLeft = value.Left;
    FTop = value.Top;
    FRight = value.Right;
    FBottom = value.Bottom;
    Changed();
}

// Edges {1, 2, 3, 4} turn {0, 0, 10, 10} into {1, 2, 7, 6}. Nothing is clamped, so edges larger
// than r give crossed sides.
TvxRect TvxBounds::MarginRect(const TvxRect& r) const {
    return {r.Left + FLeft, r.Top + FTop, r.Right - FRight, r.Bottom - FBottom};
}

TvxRect TvxBounds::PaddinRect(const TvxRect& r) const {
    return {r.Left - FLeft, r.Top - FTop, r.Right + FRight, r.Bottom + FBottom};
}

bool TvxBounds::Empty() const {
    return vxIsRectEmpty(Rect());
}

// Copies the edges only; the default and the listener of this object stay. A null source fails the
// cast and goes to the base class.
void TvxBounds::Assign(TPersistent* source) {
    if (auto* bounds = dynamic_cast<TvxBounds*>(source)) {
        SetRect(bounds->Rect());
        return;
    }
    TPersistent::Assign(source);
}

void TvxBounds::DefineProperties(TFiler* filer) {
    filer->DefineProperty(
        "Rect", [this](TReader* reader) { SetRect(vxStringToRect(reader->ReadString())); },
        [this](TWriter* writer) { writer->WriteString(vxRectToString(Rect(), 3)); }, Rect() != FDefaultValue);
}

} // namespace zf
