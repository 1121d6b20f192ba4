/*
 * Finds the default first, since the registry read takes it as its fallback; the loop runs to the
 * end, so of two matching entries the last counts.
 */
#include "transfer/web/service_settings.h"

#include "helpers/settings_access.h"
#include "rtl/string_utils.h"

namespace zf {

std::string ServiceSetting(const std::string& section, const std::string& name,
                           std::initializer_list<TServiceSettingDefault> defaults) {
    std::string fallback;
    for (const TServiceSettingDefault& entry : defaults)
        if (SameText(entry.Name, name)) fallback = entry.Value;
    return VarToStr(ReadFromRegistry(section, name, Variant(fallback)));
}

} // namespace zf
