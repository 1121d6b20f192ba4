// Math: powers, logarithms, rounding, ranges and angles.
#include <cmath>

#include "platform/script/runtime_library_kit.h"
#include "rtl/numbers.h"

namespace zf {

using namespace rtlib;

void InitMathLibrary(TatLibrary& lib) {
    auto both = [](VM& vm, bool max) {
        const Variant& a = vm.ArgValue(0);
        const Variant& b = vm.ArgValue(1);
        bool pickA = max ? (a >= b) : (a <= b);
        vm.SetResult(pickA ? a : b);
    };
    Fn(lib, "Max", 2, [both](VM& vm) { both(vm, true); });
    Fn(lib, "Min", 2, [both](VM& vm) { both(vm, false); });
    Fn(lib, "Power", 2, [](VM& vm) { vm.SetResult(std::pow(Dbl(vm, 0), Dbl(vm, 1))); });
    Fn(lib, "IntPower", 2, [](VM& vm) { vm.SetResult(std::pow(Dbl(vm, 0), static_cast<double>(I64(vm, 1)))); });
    Fn(lib, "Ceil", 1, [](VM& vm) { vm.SetResult(static_cast<int32_t>(Ceil(Dbl(vm, 0)))); });
    Fn(lib, "Floor", 1, [](VM& vm) { vm.SetResult(static_cast<int32_t>(Floor(Dbl(vm, 0)))); });
    Fn(lib, "Log10", 1, [](VM& vm) { vm.SetResult(std::log10(Dbl(vm, 0))); });
    Fn(lib, "Log2", 1, [](VM& vm) { vm.SetResult(std::log2(Dbl(vm, 0))); });
    Fn(lib, "Tan", 1, [](VM& vm) { vm.SetResult(std::tan(Dbl(vm, 0))); });
    Fn(lib, "ArcSin", 1, [](VM& vm) { vm.SetResult(std::asin(Dbl(vm, 0))); });
    Fn(lib, "ArcCos", 1, [](VM& vm) { vm.SetResult(std::acos(Dbl(vm, 0))); });
    Fn(lib, "Hypot", 2, [](VM& vm) { vm.SetResult(std::hypot(Dbl(vm, 0), Dbl(vm, 1))); });
    Fn(lib, "RoundTo", 2, [](VM& vm) { vm.SetResult(RoundTo(Dbl(vm, 0), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "SimpleRoundTo", 2, [](VM& vm) { vm.SetResult(SimpleRoundTo(Dbl(vm, 0), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : -2)); }, 1);
    Fn(lib, "Sign", 1, [](VM& vm) {
        double d = Dbl(vm, 0);
        vm.SetResult(static_cast<int32_t>(d > 0 ? 1 : d < 0 ? -1 : 0));
    });
    Fn(lib, "InRange", 3, [](VM& vm) { vm.SetResult(vm.ArgValue(0) >= vm.ArgValue(1) && vm.ArgValue(0) <= vm.ArgValue(2)); });
    Fn(lib, "EnsureRange", 3, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        vm.SetResult(v < vm.ArgValue(1) ? vm.ArgValue(1) : v > vm.ArgValue(2) ? vm.ArgValue(2) : v);
    });
    Fn(lib, "DegToRad", 1, [](VM& vm) { vm.SetResult(Dbl(vm, 0) * M_PI / 180.0); });
    Fn(lib, "RadToDeg", 1, [](VM& vm) { vm.SetResult(Dbl(vm, 0) * 180.0 / M_PI); });
}

} // namespace zf
