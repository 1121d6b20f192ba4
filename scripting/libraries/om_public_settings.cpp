// OMPublic's identity, settings, standard-folder and message routines. Settings go through the store the
// XOMReg property names.
#include "framework/safe_file.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/files/windows_folders.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "scripting/libraries/om_public_library.h"

namespace zf::om_public {

namespace {

void Folder(TatLibrary& lib, const char* name, std::string (*routine)()) {
    Fn(lib, name, 0, [routine](VM& vm) { vm.SetResult(Variant(routine())); });
}

} // namespace

void InitSettingsRoutines(TatLibrary& lib) {
    Proc(lib, "SetApplicationCode", 1, [](VM& vm) { SetApplicationCode(Txt(vm, 0)); });
    Proc(lib, "SetCompany", 1, [](VM& vm) { SetCompany(Txt(vm, 0)); });
    Folder(lib, "GetApplicationCode", GetApplicationCode);
    Folder(lib, "GetCompany", GetCompany);
    Proc(lib, "RenameCompany", 2, [](VM& vm) { RenameCompany(Txt(vm, 0), Txt(vm, 1)); });
    Folder(lib, "DefaultAppDataDir", [] { return DefaultAppDataDir(); });
    Folder(lib, "DefaultResourceDir", DefaultResourceDir);
    Folder(lib, "RegistryKey", RegistryKey);
    Fn(lib, "ReadFromRegistry", 3, [](VM& vm) { vm.SetResult(ReadFromRegistry(Txt(vm, 0), Txt(vm, 1), vm.ArgValue(2))); });
    Fn(lib, "ReadStreamFromRegistry", 3, [](VM& vm) {
        vm.SetResult(ReadStreamFromRegistry(Txt(vm, 0), Txt(vm, 1), Obj<TStream>(vm, 2)));
    });
    Proc(lib, "WriteToRegistry", 3, [](VM& vm) { WriteToRegistry(Txt(vm, 0), Txt(vm, 1), vm.ArgValue(2)); });
    Proc(lib, "WriteStreamToRegistry", 3, [](VM& vm) { WriteStreamToRegistry(Txt(vm, 0), Txt(vm, 1), Obj<TStream>(vm, 2)); });
    Proc(lib, "DeleteFromRegistry", 2, [](VM& vm) { DeleteFromRegistry(Txt(vm, 0), Txt(vm, 1)); });
    Fn(lib, "RegistryKeyExists", 2, [](VM& vm) { vm.SetResult(RegistryKeyExists(Txt(vm, 0), Txt(vm, 1))); });
    Proc(lib, "EnumKeysFromRegistry", 2, [](VM& vm) { EnumKeysFromRegistry(Txt(vm, 0), Obj<TStrings>(vm, 1)); });
    Proc(lib, "EnumValuesFromRegistry", 2, [](VM& vm) { EnumValuesFromRegistry(Txt(vm, 0), Obj<TStrings>(vm, 1)); });
    Proc(lib, "RenameRegistryValue", 3, [](VM& vm) { RenameRegistryValue(Txt(vm, 0), Txt(vm, 1), Txt(vm, 2)); });
    Fn(lib, "BackupRegistry", 1, [](VM& vm) { vm.SetResult(BackupRegistry(Txt(vm, 0))); });
    Fn(lib, "RestoreRegistry", 1, [](VM& vm) { vm.SetResult(RestoreRegistry(Txt(vm, 0))); });
    Folder(lib, "WindowsTempDir", WindowsTempDir);
    Folder(lib, "WindowsDir", WindowsDir);
    Folder(lib, "WindowsSystemDir", WindowsSystemDir);
    Folder(lib, "WindowsMyPicturesDir", WindowsMyPicturesDir);
    Folder(lib, "WindowsSendToDir", WindowsSendToDir);
    Folder(lib, "WindowsMyDocumentsDir", WindowsMyDocumentsDir);
    Folder(lib, "WindowsMyDownloadsDir", WindowsMyDownloadsDir);
    Folder(lib, "WindowsAppDataDir", WindowsAppDataDir);
    Folder(lib, "WindowsDesktopDir", WindowsDesktopDir);
    Folder(lib, "WindowsProgramsDir", WindowsProgramsDir);
    Folder(lib, "WindowsCacheDir", WindowsCacheDir);
    Fn(lib, "SayItOnce", 6, [](VM& vm) {
        vm.SetResult(SayItOnce(Txt(vm, 0), Txt(vm, 1), Txt(vm, 2), Txt(vm, 3), Int(vm, 4), Txt(vm, 5)));
    });
    // A script's question always shows as a confirmation.
    Fn(lib, "AskItOnce", 8, [](VM& vm) {
        TMsgDlgButtons buttons = TMsgDlgButtons::FromBits(static_cast<uint32_t>(Int(vm, 4)));
        vm.SetResult(AskItOnce(Txt(vm, 0), Txt(vm, 1), Txt(vm, 2), Txt(vm, 3), buttons, Int(vm, 5), Int(vm, 6),
                               Txt(vm, 7), mtConfirmation));
    });
    Fn(lib, "AskName", 4, [](VM& vm) {
        std::string name = Txt(vm, 2);
        vm.SetResult(AskName(Txt(vm, 0), Txt(vm, 1), name, Flag(vm, 3), false, nullptr));
        vm.WriteBackArg(2, Variant(name));
    }).SetByRefArgs({2});
}

} // namespace zf::om_public
