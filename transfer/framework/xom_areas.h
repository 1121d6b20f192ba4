#pragma once
// The tag areas of a transfer item: TxomArea, a named rectangle on the picture, and its list TxomAreas.
// The Facebook upload turns areas into photo tags at the rectangle's centre.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/point_rect.h"

namespace zf {

class TxomArea : public TXOMObject {
    ZF_CLASS(TxomArea, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    std::string Text;  // the tag text
    TRect Rect{0, 0, 0, 0};  // in the units of the picture the caller uses
};

class TxomAreas : public TXOMClass {
    ZF_CLASS(TxomAreas, TXOMClass)
public:
    explicit TxomAreas(TPersistent* owner = nullptr, const std::string& name = "");

    TxomArea* Items(int index) const override;
    TxomArea* Add() override;
};

// (Left + (Right - Left) div 2, Top + (Bottom - Top) div 2), truncating toward zero.
TPoint CenterOf(const TxomArea* area);
// The first area whose Text equals text without regard to case; none when there is none.
TxomArea* FindArea(TxomAreas* areas, const std::string& text);

} // namespace zf
