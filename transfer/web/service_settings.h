#pragma once
// The settings of a web service (its addresses, and the application keys an installation is given): one
// section per service, each name with the value it has when nothing is stored.

#include <initializer_list>
#include <string>

namespace zf {

struct TServiceSettingDefault {
    const char* Name;
    const char* Value;
};

// The stored text of name in section, else its entry in defaults (found ignoring case), else "".
std::string ServiceSetting(const std::string& section, const std::string& name,
                           std::initializer_list<TServiceSettingDefault> defaults);

} // namespace zf
