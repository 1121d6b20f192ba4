// What the run-time libraries' sources share: argument access and the binding of routines.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/script/library.h"
#include "rtl/variant.h"

namespace zf::rtlib {

using VM = TatVirtualMachine;

inline std::string Str(VM& vm, int i) {
    return VarToStr(vm.ArgValue(i));
}
inline int64_t I64(VM& vm, int i) {
    return vm.ArgValue(i).AsInt64();
}
inline double Dbl(VM& vm, int i) {
    return vm.ArgValue(i).AsDouble();
}
inline bool Has(VM& vm, int i) {
    return vm.InputArgCount() > i;
}

inline TScriptMethodInfo& Fn(TatLibrary& lib, const char* name, int args, TScriptMethod m, int minArgs = -1) {
    TScriptMethodInfo& info = lib.BindMethod(name, args, true, std::move(m));
    info.MinArgCount = minArgs;
    return info;
}
inline TScriptMethodInfo& Proc(TatLibrary& lib, const char* name, int args, TScriptMethod m, int minArgs = -1) {
    TScriptMethodInfo& info = lib.BindMethod(name, args, false, std::move(m));
    info.MinArgCount = minArgs;
    return info;
}

inline Variant Text(std::string s) {
    return Variant(std::move(s));
}

inline std::mt19937& Rng() {
    thread_local std::mt19937 rng(5489u);
    return rng;
}

} // namespace zf::rtlib

namespace zf {

void InitSystemLibrary(TatLibrary& lib);
void InitSysUtilsLibrary(TatLibrary& lib);
void InitStrUtilsLibrary(TatLibrary& lib);
void InitDateUtilsLibrary(TatLibrary& lib);
void InitMathLibrary(TatLibrary& lib);
void InitVariantsLibrary(TatLibrary& lib);
void InitClassesLibrary(TatLibrary& lib);

} // namespace zf
