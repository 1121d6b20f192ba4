// OMPublic's process, shell, network and system routines. Programs start with an argument vector, never
// through a shell.
#include "helpers/calendar_units.h"
#include "helpers/processes.h"
#include "helpers/system_info.h"
#include "helpers/ui/window_helpers.h"
#include "rtl/string_list.h"
#include "scripting/libraries/om_public_library.h"

namespace zf::om_public {

namespace {

void Answer(TatLibrary& lib, const char* name, Variant (*routine)()) {
    Fn(lib, name, 0, [routine](VM& vm) { vm.SetResult(routine()); });
}

} // namespace

void InitProcessRoutines(TatLibrary& lib) {
    Answer(lib, "ElevateStart", [] { return Variant(ElevateStart()); });
    Answer(lib, "ElevateStop", [] { return Variant(ElevateStop()); });
    // The second argument means nothing; no environment entries are added.
    Proc(lib, "RunApp", 3, [](VM& vm) { RunApp(Txt(vm, 0), nullptr, Txt(vm, 2), {}); });
    Fn(lib, "RunAppAndWait", 2, [](VM& vm) { vm.SetResult(RunAppAndWait(Txt(vm, 0), Int(vm, 1) != 0)); });
    Fn(lib, "RunAppAndWaitForOutput", 2, [](VM& vm) {
        vm.SetResult(Variant(RunAppAndWaitForOutput(Txt(vm, 0), Obj<TStrings>(vm, 1, true), true)));
    });
    Fn(lib, "ExecuteWaitFile", 2, [](VM& vm) { vm.SetResult(ExecuteWaitFile(Txt(vm, 0), Txt(vm, 1))); });
    Fn(lib, "ProcessExists", 1, [](VM& vm) { vm.SetResult(ProcessExists(Txt(vm, 0))); });
    Proc(lib, "GetProcesses", 1, [](VM& vm) { GetProcesses(Obj<TStrings>(vm, 0)); });
    Proc(lib, "WaitWhileProcessExists", 1, [](VM& vm) { WaitWhileProcessExists(Txt(vm, 0)); });
    // Window handles mean nothing to the desktop's launcher: they are read and not used.
    Fn(lib, "ShellDoExecute", 2, [](VM& vm) { vm.SetResult(ShellDoExecute(0, Txt(vm, 1))); });
    Fn(lib, "ShellDoExecuteOperation", 3, [](VM& vm) { vm.SetResult(ShellDoExecuteOperation(0, Txt(vm, 1), Txt(vm, 2))); });
    Fn(lib, "OpenHTTPAddress", 2, [](VM& vm) { vm.SetResult(OpenHTTPAddress(0, Txt(vm, 1))); });
    Answer(lib, "GetDefaultBrowser", [] { return Variant(GetDefaultBrowser()); });
    Answer(lib, "InternetConnected", [] { return Variant(InternetConnected()); });
    Proc(lib, "ReadProxySettingsFromWindows", 5, [](VM& vm) {
        bool enabled = Flag(vm, 0);
        std::string host = Txt(vm, 1), user = Txt(vm, 3), password = Txt(vm, 4);
        int port = Int(vm, 2);
        ReadProxySettingsFromWindows(enabled, host, port, user, password);
        vm.WriteBackArg(0, Variant(enabled));
        vm.WriteBackArg(1, Variant(host));
        vm.WriteBackArg(2, Variant(port));
        vm.WriteBackArg(3, Variant(user));
        vm.WriteBackArg(4, Variant(password));
    }).SetByRefArgs({0, 1, 2, 3, 4});
    Answer(lib, "GetOSUserName", [] { return Variant(GetOSUserName()); });
    Answer(lib, "GetLocalMachineName", [] { return Variant(GetLocalMachineName()); });
    Answer(lib, "WindowsCountryISO", [] { return Variant(WindowsCountryISO()); });
    Answer(lib, "IsWin2000", [] { return Variant(IsWin2000()); });
    Answer(lib, "IsWinXP", [] { return Variant(IsWinXP()); });
    Answer(lib, "IsWinVista", [] { return Variant(IsWinVista()); });
    Answer(lib, "IsWin7", [] { return Variant(IsWin7()); });
    Answer(lib, "IsWin64Bits", [] { return Variant(IsWin64Bits()); });
    Answer(lib, "ScreenSaverRunning", [] { return Variant(ScreenSaverRunning()); });
    Answer(lib, "SystemInfoString", [] { return Variant(SystemInfoString()); });
    Answer(lib, "OSVersion", [] { return Variant(OSVersion()); });
    Answer(lib, "OSMachineType", [] { return Variant(OSMachineType()); });
    Answer(lib, "OSSystemArchitecture", [] { return Variant(OSSystemArchitecture()); });
    Answer(lib, "OSProcessorSpeed", [] { return Variant(OSProcessorSpeed()); });
    Answer(lib, "OSBusSpeed", [] { return Variant(OSBusSpeed()); });
    Fn(lib, "InstalledMemory", 1, [](VM& vm) { vm.SetResult(InstalledMemory(Flag(vm, 0))); });
    Answer(lib, "AvailableMemory", [] { return Variant(AvailableMemory()); });
    Answer(lib, "CurrentMemoryUsage", [] { return Variant(CurrentMemoryUsage()); });
    Answer(lib, "InstalledProcessors", [] { return Variant(InstalledProcessors()); });
    Answer(lib, "UniqueSystemID", [] { return Variant(UniqueSystemID()); });
}

} // namespace zf::om_public
