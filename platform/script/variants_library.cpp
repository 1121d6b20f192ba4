// Variants: tests and conversions of variant values.
#include "platform/script/runtime_library_kit.h"

namespace zf {

using namespace rtlib;

void InitVariantsLibrary(TatLibrary& lib) {
    Fn(lib, "VarIsNull", 1, [](VM& vm) { vm.SetResult(VarIsNull(vm.ArgValue(0))); });
    Fn(lib, "VarIsEmpty", 1, [](VM& vm) { vm.SetResult(VarIsEmpty(vm.ArgValue(0))); });
    Fn(lib, "VarToStr", 1, [](VM& vm) { vm.SetResult(Text(VarToStr(vm.ArgValue(0)))); });
    Fn(lib, "VarIsArray", 1, [](VM& vm) { vm.SetResult(VarIsArray(vm.ArgValue(0))); });
    Fn(lib, "VarArrayHighBound", 2, [](VM& vm) { vm.SetResult(VarArrayHighBound(vm.ArgValue(0), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "VarArrayLowBound", 2, [](VM& vm) { vm.SetResult(VarArrayLowBound(vm.ArgValue(0), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "VarArrayOf", 1, [](VM& vm) { vm.SetResult(vm.ArgValue(0)); });
}

} // namespace zf
