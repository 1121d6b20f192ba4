#include "scripting/libraries/model_binding_kit.h"

#include "rtl/memory_stream.h"
#include "rtl/point_rect.h"
#include "vector/core/types.h"

namespace zf::model_binding {

void CopyIntoOwnedStream(TMemoryStream* owned, const Variant& value) {
    auto* source = static_cast<TStream*>(ValueAsObject(value, TStream::StaticClass()));
    if (!owned) RaiseScriptError("The object has no stream to take the bytes");
    if (source == owned) return;
    owned->Clear();
    owned->CopyFrom(source, 0);
}

Variant RectValue(const TRect& rect) {
    return TatRecordWrapper::Make({{"Left", rect.Left}, {"Top", rect.Top}, {"Right", rect.Right}, {"Bottom", rect.Bottom}});
}

TRect RectFrom(const Variant& value) {
    TatRecordWrapper& w = TatRecordWrapper::Of(value);
    return TRect(ValueAsInteger(w["Left"]), ValueAsInteger(w["Top"]), ValueAsInteger(w["Right"]), ValueAsInteger(w["Bottom"]));
}

Variant FloatRectValue(const TvxRect& rect) {
    return TatRecordWrapper::Make({{"Left", static_cast<double>(rect.Left)},
                                   {"Top", static_cast<double>(rect.Top)},
                                   {"Right", static_cast<double>(rect.Right)},
                                   {"Bottom", static_cast<double>(rect.Bottom)}});
}

TvxRect FloatRectFrom(const Variant& value) {
    TatRecordWrapper& w = TatRecordWrapper::Of(value);
    TvxRect rect;
    rect.Left = static_cast<float>(w["Left"].AsDouble());
    rect.Top = static_cast<float>(w["Top"].AsDouble());
    rect.Right = static_cast<float>(w["Right"].AsDouble());
    rect.Bottom = static_cast<float>(w["Bottom"].AsDouble());
    return rect;
}

} // namespace zf::model_binding
