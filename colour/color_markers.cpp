/*
 * Wraps a generic object list as a list of colour markers and finds the one under a point by
 * testing the rectangles that were last set from outside.
 */
#include "colour/color_markers.h"

#include "vector/core/color_text.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxColorMarker) {
    using T = TvxColorMarker;
    // The default equals the initial FColor; the cast to int64_t keeps it at 4294967295 rather
    // than -1.
    c.Property("Color", &T::Color, &T::SetColor).Default(static_cast<int64_t>(0xFFFFFFFF));
}

std::string TvxColorMarker::ColorString() const { return vxColorToStr(FColor); }

std::string TvxColorMarker::HTMLString() const { return vxColorToHTML(FColor); }

ZF_IMPLEMENT_CLASS(TvxColorMarkers)

TvxColorMarkers::TvxColorMarkers(TPersistent* owner, const std::string& name)
    : TXOMClass(TvxColorMarker::StaticClass(), owner, name) {}

TvxColorMarker* TvxColorMarkers::Items(int index) const { return As<TvxColorMarker>(TXOMClass::Items(index)); }

TvxColorMarker* TvxColorMarkers::Add() { return As<TvxColorMarker>(TXOMClass::Add()); }

TvxColorMarker* TvxColorMarkers::AddColor(uint32_t color) {
    TvxColorMarker* marker = Add();
    marker->SetColor(color);
    return marker;
}

TvxColorMarker* TvxColorMarkers::MarkerAtPoint(const TvxPoint& p) const {
    // If markers 0 and 2 both hold the point, 2 answers; an empty list starts at -1 and gives
    // nullptr.
    for (int i = Count() - 1; i >= 0; --i)
        if (vxPointInRect(p, Items(i)->Rect())) return Items(i);
    return nullptr;
}

bool TvxColorMarkers::PointOverMarker(const TvxPoint& p) const { return MarkerAtPoint(p) != nullptr; }

} // namespace zf
