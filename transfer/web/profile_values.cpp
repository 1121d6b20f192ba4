/*
 * Reads typed values from a profile's settings element and holds the installed account step. The
 * four readers share one pattern: no element or a missing value gives the fallback, and a value
 * that is present is converted, so a stored false wins over a fallback of true.
 */
#include "transfer/web/profile_values.h"

#include "framework/element_tree.h"
#include "rtl/variant.h"
#include "transfer/web/installed_routine.h"

namespace zf {

namespace {

// An unassigned value and an explicit null are treated alike.
bool Missing(const Variant& value) {
    return VarIsEmpty(value) || VarIsNull(value);
}

TInstalledRoutine<bool(TcvElement*, const std::string&, std::string&, std::string&)> gAccountStep;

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

void SetAccountStep(TAccountStep step) {
    gAccountStep.Set(std::move(step));
}

bool AccountStep(TcvElement* settings, const std::string& service, std::string& user, std::string& password) {
    // Works on a copy, so the dialog doesn't hold the lock while the user types; the test for an
    // empty step comes first because calling one would throw.
    const TAccountStep step = gAccountStep.Get();
    return step && step(settings, service, user, password);
}

} // namespace zf
