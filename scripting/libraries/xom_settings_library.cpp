// xomSettings: the program's identity values as variables scripts read and assign; they are the program's
// own, so an assignment is seen everywhere at once.
#include "helpers/app_identity.h"
#include "platform/script/runtime_library_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace xom_settings_library {

void Text(TatLibrary& lib, const char* name, std::string& variable) {
    lib.AddVariable(name, [&variable] { return Variant(variable); },
                    [&variable](const Variant& v) { variable = VarToStr(v); });
}

void Init(TatLibrary& lib) {
    Text(lib, "xomCompany", xomCompany);
    Text(lib, "xomApplicationCode", xomApplicationCode);
    Text(lib, "xomProductBaseName", xomProductBaseName);
    Text(lib, "xomProductName", xomProductName);
    Text(lib, "xomProductVersion", xomProductVersion);
    Text(lib, "xomPlatform", xomPlatform);
    Text(lib, "xomComputerGUID", xomComputerGUID);
}

} // namespace xom_settings_library

void RegisterXomSettingsLibrary() {
    RegisterBindingLibrary("xomSettings", xom_settings_library::Init);
}

} // namespace zf
