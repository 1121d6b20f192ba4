// StrUtils: string searching, slicing and replacing.
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_text.h"
#include "rtl/string_utils.h"

namespace zf {

using namespace rtlib;

void InitStrUtilsLibrary(TatLibrary& lib) {
    Fn(lib, "LeftStr", 2, [](VM& vm) { vm.SetResult(Text(LeftStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "RightStr", 2, [](VM& vm) { vm.SetResult(Text(RightStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "MidStr", 3, [](VM& vm) { vm.SetResult(Text(MidStr(Str(vm, 0), I64(vm, 1), I64(vm, 2)))); });
    Fn(lib, "DupeString", 2, [](VM& vm) {
        if (I64(vm, 1) * static_cast<int64_t>(Str(vm, 0).size()) > (int64_t(1) << 28)) throw EOutOfMemory("Out of memory");
        vm.SetResult(Text(DupeString(Str(vm, 0), I64(vm, 1))));
    });
    Fn(lib, "ReverseString", 1, [](VM& vm) {
        std::string s = Str(vm, 0), r;
        for (int64_t i = script::TextLength(s); i >= 1; --i) r += script::TextCharAt(s, i);
        vm.SetResult(Text(r));
    });
    Fn(lib, "StartsStr", 2, [](VM& vm) { vm.SetResult(StartsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "EndsStr", 2, [](VM& vm) { vm.SetResult(EndsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "StartsText", 2, [](VM& vm) { vm.SetResult(StartsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "EndsText", 2, [](VM& vm) { vm.SetResult(EndsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "ContainsStr", 2, [](VM& vm) { vm.SetResult(ContainsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "ContainsText", 2, [](VM& vm) { vm.SetResult(ContainsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "PosEx", 3, [](VM& vm) {
        vm.SetResult(static_cast<int32_t>(PosEx(Str(vm, 0), Str(vm, 1), Has(vm, 2) ? static_cast<size_t>(std::max<int64_t>(1, I64(vm, 2))) : 1)));
    }, 2);
    Fn(lib, "AnsiReplaceStr", 3, [](VM& vm) { vm.SetResult(Text(StringReplace(Str(vm, 0), Str(vm, 1), Str(vm, 2), TReplaceFlags{rfReplaceAll}))); });
    Fn(lib, "ReplaceStr", 3, [](VM& vm) { vm.SetResult(Text(StringReplace(Str(vm, 0), Str(vm, 1), Str(vm, 2), TReplaceFlags{rfReplaceAll}))); });
}

} // namespace zf
