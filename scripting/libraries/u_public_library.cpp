// uPublic: the program's identity for scripts: its version, a message shown once, the identity folders
// and file names (read and written, so the program's later uses see a script's change) and three constants.

#include "helpers/app_identity.h"
#include "helpers/ui/message_dialogs.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace {

void IdentityVariable(TatLibrary& lib, const char* name, std::string& variable) {
    lib.AddVariable(
        name, [&variable] { return Variant(variable); },
        [&variable](const Variant& v) { variable = model_binding::FromScript<std::string>(v); });
}

void InitUPublic(TatLibrary& lib) {
    using namespace model_binding;
    Routine<&VersionCode>(lib, "VersionCode");
    Routine<&SayOnce>(lib, "SayOnce");
    Routine<&IsServerEdition>(lib, "IsServerEdition");
    IdentityVariable(lib, "ComputerGUID", ComputerGUID);
    IdentityVariable(lib, "AppDataDir", AppDataDir);
    IdentityVariable(lib, "CatalogDir", CatalogDir);
    IdentityVariable(lib, "ResourceDir", ResourceDir);
    IdentityVariable(lib, "PublicShortcutsFile", PublicShortcutsFile);
    IdentityVariable(lib, "DefaultDBName", DefaultDBName);
    lib.BindConstant("clHighBlue", clHighBlue);
    lib.BindConstant("clLowBlue", clLowBlue);
    lib.BindConstant("ThumbExtension", std::string(ThumbExtension));
}

} // namespace

void RegisterUPublicLibrary() {
    RegisterBindingLibrary("uPublic", &InitUPublic);
}

} // namespace zf
