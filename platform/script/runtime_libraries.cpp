// The run-time libraries scripts name in their uses clause: System, Types, SysUtils, StrUtils, DateUtils,
// Math, Variants, WideStrUtils, Classes (string lists, collections and memory streams) and the wide-text
// names TntSystem, TntSysUtils, TntClasses and TntWideStrings, over the runtime's own routines so that
// scripts get its texts, conversions and exceptions. Each library has a source of its own; the wide-text
// ones are the plain ones again (their classes live beside Classes').
#include <mutex>

#include "platform/script/runtime_library_kit.h"

namespace zf {

namespace {

void InitNone(TatLibrary&) {}

} // namespace

void RegisterRuntimeLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterBindingLibrary("System", InitSystemLibrary);
        RegisterBindingLibrary("SysUtils", InitSysUtilsLibrary);
        RegisterBindingLibrary("StrUtils", InitStrUtilsLibrary);
        RegisterBindingLibrary("DateUtils", InitDateUtilsLibrary);
        RegisterBindingLibrary("Math", InitMathLibrary);
        RegisterBindingLibrary("Variants", InitVariantsLibrary);
        RegisterBindingLibrary("Classes", InitClassesLibrary);
        // Names whose routines live in the libraries above (the script engine keeps one text kind).
        RegisterBindingLibrary("Types", InitNone);
        RegisterBindingLibrary("WideStrUtils", InitStrUtilsLibrary);
        RegisterBindingLibrary("TntSystem", InitNone);
        RegisterBindingLibrary("TntSysUtils", InitNone);
        RegisterBindingLibrary("TntClasses", InitTntClassesLibrary);
        RegisterBindingLibrary("TntWideStrings", InitTntWideStringsLibrary);
        // Programs written for fpc name its wide-string manager; the engine's texts need none.
        RegisterBindingLibrary("cwstring", InitNone);
    });
}

} // namespace zf
