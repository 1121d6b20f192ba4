#include "transfer/framework/xom_areas.h"

#include "rtl/exceptions.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomArea)
ZF_IMPLEMENT_CLASS(TxomAreas)

TxomAreas::TxomAreas(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomArea::StaticClass(), owner, name) {}

TxomArea* TxomAreas::Items(int index) const {
    TXOMObject* item = TXOMClass::Items(index);
    auto* area = dynamic_cast<TxomArea*>(item);
    if (item && !area) throw EInvalidCast("Invalid class typecast");
    return area;
}

TxomArea* TxomAreas::Add() { return dynamic_cast<TxomArea*>(TXOMClass::Add()); }

TPoint CenterOf(const TxomArea* area) {
    const TRect& r = area->Rect;
    return TPoint{r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
}

TxomArea* FindArea(TxomAreas* areas, const std::string& text) {
    if (!areas) return nullptr;
    for (int i = 0; i < areas->Count(); ++i)
        if (AnsiSameText(areas->Items(i)->Text, text)) return areas->Items(i);
    return nullptr;
}

} // namespace zf
