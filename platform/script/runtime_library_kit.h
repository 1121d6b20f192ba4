// What the run-time libraries' sources share: argument access and the binding of routines.
#pragma once

#include <cstdint>
#include <initializer_list>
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

inline TDateTime Dt(VM& vm, int i) {
    return vm.ArgValue(i).AsDateTime();
}

// Writes whole numbers back to the by-reference arguments from `first` on (the out parameters of the
// Decode routines).
inline void WriteBackInts(VM& vm, int first, std::initializer_list<int64_t> values) {
    for (int64_t v : values) vm.WriteBackArg(first++, Variant(static_cast<int32_t>(v)));
}

// The end of a Try routine: the value goes to its by-reference argument only when the routine succeeded.
inline void TryResult(VM& vm, bool ok, int index, const Variant& value) {
    if (ok) vm.WriteBackArg(index, value);
    vm.SetResult(ok);
}

// IfThen of StrUtils and of Math (a script may use both): the chosen argument as it is; a missing third
// one is the empty text beside a text, else 0.
inline void IfThen(VM& vm) {
    if (vm.ArgValue(0).AsBoolean()) vm.SetResult(vm.ArgValue(1));
    else if (Has(vm, 2)) vm.SetResult(vm.ArgValue(2));
    else if (vm.ArgValue(1).VType() == varString || vm.ArgValue(1).VType() == varUString) vm.SetResult(Variant(std::string()));
    else vm.SetResult(Variant(0));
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
// The string lists and memory streams of Classes under their wide-text names.
void InitTntClassesLibrary(TatLibrary& lib);
void InitTntWideStringsLibrary(TatLibrary& lib);

} // namespace zf
