#pragma once
// The colours a colour map shows as draggable markers: each marker has a colour and the rectangle the map
// last drew it in; the list answers which marker lies under a point (the topmost, that is the last drawn).

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "vector/core/types.h"

namespace zf {

class TvxColorMarker : public TXOMObject {
    ZF_CLASS(TvxColorMarker, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    // $AARRGGBB.
    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t value) { FColor = value; }
    // Where the map drew the marker; set by the map.
    const TvxRect& Rect() const { return FRect; }
    void SetRect(const TvxRect& value) { FRect = value; }
    // A number the marker's user keeps with it; nothing here reads it, and it is not stored.
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

    TvxColor ColorRec() const { return FColor; }
    // "#AARRGGBB".
    std::string ColorString() const;
    // "#RRGGBB", with the alpha in front when it is not 255.
    std::string HTMLString() const;

private:
    uint32_t FColor = 0xFFFFFFFF;
    TvxRect FRect;
    int32_t FTag = 0;
};

class TvxColorMarkers : public TXOMClass {
    ZF_CLASS(TvxColorMarkers, TXOMClass)
public:
    explicit TvxColorMarkers(TPersistent* owner = nullptr, const std::string& name = "");

    TvxColorMarker* Items(int index) const override;
    TvxColorMarker* Add() override;
    TvxColorMarker* AddColor(uint32_t color);
    // Searched from the last marker to the first; none when no rectangle holds the point.
    TvxColorMarker* MarkerAtPoint(const TvxPoint& p) const;
    bool PointOverMarker(const TvxPoint& p) const;
};

} // namespace zf
