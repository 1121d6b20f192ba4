#include "transfer/web/profile_values.h"

#include "framework/element_tree.h"
#include "rtl/variant.h"

namespace zf {

namespace {

bool Missing(const Variant& value) {
    return VarIsEmpty(value) || VarIsNull(value);
}

} // namespace

bool ProfileBool(TcvElement* settings, const std::string& name, bool fallback) {
    if (!settings) return fallback;
    const Variant value = settings->GetProp(name);
    return Missing(value) ? fallback : value.AsBoolean();
}

std::string ProfileText(TcvElement* settings, const std::string& name) {
    if (!settings) return "";
    const Variant value = settings->GetProp(name);
    return Missing(value) ? std::string() : VarToStr(value);
}

double ProfileFloat(TcvElement* settings, const std::string& name, double fallback) {
    if (!settings) return fallback;
    const Variant value = settings->GetProp(name);
    return Missing(value) ? fallback : value.AsDouble();
}

int64_t ProfileInt(TcvElement* settings, const std::string& name, int64_t fallback) {
    if (!settings) return fallback;
    const Variant value = settings->GetProp(name);
    return Missing(value) ? fallback : value.AsInt64();
}

} // namespace zf
