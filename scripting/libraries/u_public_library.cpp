// uPublic: the program's identity for scripts: its version, a message shown once, the identity folders
// and file names (read and written, so the program's later uses see a script's change) and three constants.

#include "helpers/app_identity.h"
#include "helpers/ui/message_dialogs.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace {

void InitUPublic(TatLibrary& lib) {
    using namespace model_binding;
    Routine<&VersionCode>(lib, "VersionCode");
    Routine<&SayOnce>(lib, "SayOnce");
    Routine<&IsServerEdition>(lib, "IsServerEdition");
    TextVariable(lib, "ComputerGUID", ComputerGUID);
    TextVariable(lib, "AppDataDir", AppDataDir);
    TextVariable(lib, "CatalogDir", CatalogDir);
    TextVariable(lib, "ResourceDir", ResourceDir);
    TextVariable(lib, "PublicShortcutsFile", PublicShortcutsFile);
    TextVariable(lib, "DefaultDBName", DefaultDBName);
    lib.BindConstant("clHighBlue", clHighBlue);
    lib.BindConstant("clLowBlue", clLowBlue);
    lib.BindConstant("ThumbExtension", std::string(ThumbExtension));
}

} // namespace

void RegisterUPublicLibrary() {
    RegisterBindingLibrary("uPublic", &InitUPublic);
}

} // namespace zf
