// System: the routines every script has without a uses clause.
#include <cmath>
#include <random>

#include "platform/script/operators.h"
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_arrays.h"
#include "platform/script/script_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

using namespace rtlib;

void InitSystemLibrary(TatLibrary& lib) {
    lib.BindConstant("MaxInt", static_cast<int32_t>(INT32_MAX));
    Fn(lib, "Copy", 3, [](VM& vm) {
        if (VarIsArray(vm.ArgValue(0)))
            return vm.SetResult(script::ArrayCopy(vm.ArgValue(0), Has(vm, 1) ? I64(vm, 1) : 0, Has(vm, 2) ? I64(vm, 2) : INT64_MAX));
        vm.SetResult(Text(Copy(Str(vm, 0), Has(vm, 1) ? I64(vm, 1) : 1, Has(vm, 2) ? I64(vm, 2) : INT64_MAX)));
    }, 1);
    Fn(lib, "Pos", 3, [](VM& vm) {
        vm.SetResult(static_cast<int32_t>(Pos(Str(vm, 0), Str(vm, 1), Has(vm, 2) ? static_cast<size_t>(std::max<int64_t>(1, I64(vm, 2))) : 1)));
    }, 2);
    Proc(lib, "Delete", 3, [](VM& vm) {
        std::string s = Str(vm, 0);
        int64_t index = I64(vm, 1), count = I64(vm, 2);
        int64_t len = script::TextLength(s);
        if (index >= 1 && index <= len && count > 0)
            s = Copy(s, 1, index - 1) + Copy(s, index + count);
        vm.WriteBackArg(0, Text(s));
    }).SetByRefArgs({0});
    Proc(lib, "Insert", 3, [](VM& vm) {
        std::string s = Str(vm, 1);
        int64_t index = std::max<int64_t>(1, I64(vm, 2));
        vm.WriteBackArg(1, Text(Copy(s, 1, index - 1) + Str(vm, 0) + Copy(s, index)));
    }).SetByRefArgs({1});
    Fn(lib, "Concat", 8, [](VM& vm) {
        std::string r;
        for (int i = 0; i < vm.InputArgCount(); ++i) r += Str(vm, i);
        vm.SetResult(Text(r));
    }, 1);
    Fn(lib, "StringOfChar", 2, [](VM& vm) {
        std::string c = Str(vm, 0);
        int64_t n = I64(vm, 1);
        if (n > (int64_t(1) << 28)) throw EOutOfMemory("Out of memory");
        vm.SetResult(Text(c.empty() ? std::string() : DupeString(std::string(script::TextCharAt(c, 1)), n)));
    });
    Fn(lib, "UpCase", 1, [](VM& vm) { vm.SetResult(Text(UpperCase(Str(vm, 0)))); });
    Fn(lib, "Abs", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        if (v.VType() == varInteger || v.VType() == varInt64) {
            int64_t x = v.AsInt64();
            vm.SetResult(v.VType() == varInteger ? Variant(static_cast<int32_t>(x < 0 ? -x : x)) : Variant(x < 0 ? -x : x));
        } else {
            vm.SetResult(std::fabs(v.AsDouble()));
        }
    });
    Fn(lib, "Sqr", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        if (v.VType() == varInteger || v.VType() == varInt64) vm.SetResult(v * v);
        else vm.SetResult(v.AsDouble() * v.AsDouble());
    });
    Fn(lib, "Sqrt", 1, [](VM& vm) { vm.SetResult(std::sqrt(Dbl(vm, 0))); });
    Fn(lib, "Sin", 1, [](VM& vm) { vm.SetResult(std::sin(Dbl(vm, 0))); });
    Fn(lib, "Cos", 1, [](VM& vm) { vm.SetResult(std::cos(Dbl(vm, 0))); });
    Fn(lib, "ArcTan", 1, [](VM& vm) { vm.SetResult(std::atan(Dbl(vm, 0))); });
    Fn(lib, "Exp", 1, [](VM& vm) { vm.SetResult(std::exp(Dbl(vm, 0))); });
    Fn(lib, "Ln", 1, [](VM& vm) { vm.SetResult(std::log(Dbl(vm, 0))); });
    Fn(lib, "Pi", 0, [](VM& vm) { vm.SetResult(M_PI); });
    Fn(lib, "Trunc", 1, [](VM& vm) { vm.SetResult(Trunc(Dbl(vm, 0))); });
    Fn(lib, "Round", 1, [](VM& vm) { vm.SetResult(Round(Dbl(vm, 0))); });
    Fn(lib, "Frac", 1, [](VM& vm) { vm.SetResult(Frac(Dbl(vm, 0))); });
    Fn(lib, "Int", 1, [](VM& vm) { vm.SetResult(zf::Int(Dbl(vm, 0))); });
    Fn(lib, "Odd", 1, [](VM& vm) { vm.SetResult((I64(vm, 0) & 1) != 0); });
    Fn(lib, "Random", 1, [](VM& vm) {
        if (Has(vm, 0)) {
            int64_t n = I64(vm, 0);
            vm.SetResult(static_cast<int32_t>(n <= 0 ? 0 : std::uniform_int_distribution<int64_t>(0, n - 1)(Rng())));
        } else {
            vm.SetResult(std::uniform_real_distribution<double>(0.0, 1.0)(Rng()));
        }
    }, 0);
    Proc(lib, "Randomize", 0, [](VM&) { Rng().seed(std::random_device()()); });
    Proc(lib, "Include", 2, [](VM& vm) {
        vm.WriteBackArg(0, script::BinaryOp(script::TTok::Plus, vm.ArgValue(0), VarArrayOf({vm.ArgValue(1)})));
    }).SetByRefArgs({0});
    Proc(lib, "Exclude", 2, [](VM& vm) {
        vm.WriteBackArg(0, script::BinaryOp(script::TTok::Minus, vm.ArgValue(0), VarArrayOf({vm.ArgValue(1)})));
    }).SetByRefArgs({0});
}

} // namespace zf
