// Variants: tests and conversions of variant values, variant arrays and the varXxx type codes.
#include "platform/script/runtime_library_kit.h"

namespace zf {

using namespace rtlib;

namespace {

// Reads argument i as a type code. The cast does no range check, so an unknown number goes on as
// it is to the function that uses it.
TVarType VarTypeArg(VM& vm, int i) {
    return static_cast<TVarType>(I64(vm, i));
}

} // namespace

// The number after each script name is its argument count, and the lambdas read arguments by
// zero-based index: a count of 2 means ArgValue(0) and index 1. The two must be changed together.
void InitVariantsLibrary(TatLibrary& lib) {
    // varTypeMask keeps the low twelve bits of a code, so in a script `$2003 and varTypeMask`
    // gives 3, the type without the flag bits above it.
    static const std::pair<const char*, TVarType> types[] = {
        {"varEmpty", varEmpty}, {"varNull", varNull}, {"varSmallint", varSmallint}, {"varInteger", varInteger},
        {"varSingle", varSingle}, {"varDouble", varDouble}, {"varCurrency", varCurrency}, {"varDate", varDate},
        {"varOleStr", varOleStr}, {"varDispatch", varDispatch}, {"varError", varError}, {"varBoolean", varBoolean},
        {"varVariant", varVariant}, {"varUnknown", varUnknown}, {"varShortInt", varShortInt}, {"varByte", varByte},
        {"varWord", varWord}, {"varLongWord", varLongWord}, {"varInt64", varInt64}, {"varQWord", varQWord},
        {"varString", varString}, {"varUString", varUString}, {"varArray", varArray}, {"varTypeMask", 0x0fff}};
    // Bound as int32_t, the type VarType returns below, so scripts compare the two as plain
    // integers.
    for (const auto& [name, code] : types) lib.BindConstant(name, static_cast<int32_t>(code));
    Fn(lib, "VarIsNull", 1, [](VM& vm) { vm.SetResult(VarIsNull(vm.ArgValue(0))); });
    Fn(lib, "VarIsEmpty", 1, [](VM& vm) { vm.SetResult(VarIsEmpty(vm.ArgValue(0))); });
    Fn(lib, "VarIsClear", 1, [](VM& vm) { vm.SetResult(VarIsClear(vm.ArgValue(0))); });
    Fn(lib, "VarIsOrdinal", 1, [](VM& vm) { vm.SetResult(VarIsOrdinal(vm.ArgValue(0))); });
    Fn(lib, "VarIsFloat", 1, [](VM& vm) { vm.SetResult(VarIsFloat(vm.ArgValue(0))); });
    Fn(lib, "VarIsNumeric", 1, [](VM& vm) { vm.SetResult(VarIsNumeric(vm.ArgValue(0))); });
    Fn(lib, "VarIsStr", 1, [](VM& vm) { vm.SetResult(VarIsStr(vm.ArgValue(0))); });
    Fn(lib, "VarIsBool", 1, [](VM& vm) { vm.SetResult(VarIsBool(vm.ArgValue(0))); });
    // Takes a single type code; a list of codes is not handled here.
    Fn(lib, "VarIsType", 2, [](VM& vm) { vm.SetResult(VarIsType(vm.ArgValue(0), VarTypeArg(vm, 1))); });
    Fn(lib, "VarType", 1, [](VM& vm) { vm.SetResult(static_cast<int32_t>(VarType(vm.ArgValue(0)))); });
    // Takes a code such as VarType returns, not the value itself.
    Fn(lib, "VarTypeAsText", 1, [](VM& vm) { vm.SetResult(Text(VarTypeAsText(VarTypeArg(vm, 0)))); });
    Fn(lib, "VarToStr", 1, [](VM& vm) { vm.SetResult(Text(VarToStr(vm.ArgValue(0)))); });
    // The default is read before the call, whether or not it ends up being used.
    Fn(lib, "VarToStrDef", 2, [](VM& vm) { vm.SetResult(Text(VarToStrDef(vm.ArgValue(0), Str(vm, 1)))); });
    for (const char* name : {"VarToWideStrDef", "VarToUnicodeStrDef"})
        Fn(lib, name, 2, [](VM& vm) { vm.SetResult(Text(VarToStrDef(vm.ArgValue(0), Str(vm, 1)))); });
    // No variant of a script is an error code, a custom kind or held by reference.
    for (const char* name : {"VarIsError", "VarIsCustom", "VarIsByRef", "VarIsEmptyParam"})
        Fn(lib, name, 1, [](VM& vm) { vm.SetResult(false); });
    // Both ends count: 5 is in 1..5. With the bounds swapped, as in 5..1, no number is in range.
    Fn(lib, "VarInRange", 3, [](VM& vm) {
        vm.SetResult(vm.ArgValue(0) >= vm.ArgValue(1) && vm.ArgValue(0) <= vm.ArgValue(2));
    });
    // The low bound is tested first: 12 in 1..10 gives 10, and 0 gives 1. With swapped bounds
    // 10..5, 7 gives 10.
    Fn(lib, "VarEnsureRange", 3, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        vm.SetResult(v < vm.ArgValue(1) ? vm.ArgValue(1) : v > vm.ArgValue(2) ? vm.ArgValue(2) : v);
    });
    Fn(lib, "VarToWideStr", 1, [](VM& vm) { vm.SetResult(Text(VarToStr(vm.ArgValue(0)))); });
    Fn(lib, "VarToUnicodeStr", 1, [](VM& vm) { vm.SetResult(Text(VarToStr(vm.ArgValue(0)))); });
    // The converted moment is wrapped again, so the script gets a date variant and not a bare
    // number.
    Fn(lib, "VarToDateTime", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(VarToDateTime(vm.ArgValue(0)))); });
    Fn(lib, "VarFromDateTime", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(Dt(vm, 0))); });
    Fn(lib, "VarAsType", 2, [](VM& vm) { vm.SetResult(VarAsType(vm.ArgValue(0), VarTypeArg(vm, 1))); });
    Fn(lib, "VarSameValue", 2, [](VM& vm) { vm.SetResult(VarSameValue(vm.ArgValue(0), vm.ArgValue(1))); });
    // The result is one of the four vr constants bound below, passed as an integer like them.
    Fn(lib, "VarCompareValue", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(VarCompareValue(vm.ArgValue(0), vm.ArgValue(1)))); });
    lib.BindConstant("vrEqual", static_cast<int32_t>(vrEqual));
    lib.BindConstant("vrLessThan", static_cast<int32_t>(vrLessThan));
    lib.BindConstant("vrGreaterThan", static_cast<int32_t>(vrGreaterThan));
    lib.BindConstant("vrNotEqual", static_cast<int32_t>(vrNotEqual));
    Fn(lib, "Null", 0, [](VM& vm) { vm.SetResult(zf::Null()); });
    // An empty variant, which VarIsEmpty accepts; Null above is a different value, which VarIsNull
    // accepts.
    Fn(lib, "Unassigned", 0, [](VM& vm) { vm.SetResult(Variant()); });
    Fn(lib, "VarIsArray", 1, [](VM& vm) { vm.SetResult(VarIsArray(vm.ArgValue(0))); });
    Fn(lib, "VarArrayDimCount", 1, [](VM& vm) { vm.SetResult(VarArrayDimCount(vm.ArgValue(0))); });
    Fn(lib, "VarArrayHighBound", 2, [](VM& vm) { vm.SetResult(VarArrayHighBound(vm.ArgValue(0), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "VarArrayLowBound", 2, [](VM& vm) { vm.SetResult(VarArrayLowBound(vm.ArgValue(0), static_cast<int>(I64(vm, 1)))); });
    // The argument is expected to be a variant array already and is handed back as it is; a lone
    // value is not wrapped into a one-element array.
    Fn(lib, "VarArrayOf", 1, [](VM& vm) { vm.SetResult(vm.ArgValue(0)); });
    // The first argument is a flat list of low and high bounds: [0, 2, 1, 3] asks for two
    // dimensions, 0..2 and 1..3. The list is walked by its own bounds, so it need not start at 0.
    // Anything but an array leaves the bounds empty.
    Fn(lib, "VarArrayCreate", 2, [](VM& vm) {
        const Variant& b = vm.ArgValue(0);
        std::vector<int> bounds;
        if (VarIsArray(b))
            for (int k = VarArrayLowBound(b, 1); k <= VarArrayHighBound(b, 1); ++k) bounds.push_back(static_cast<int>(b.GetElement({k}).AsInt64()));
        vm.SetResult(VarArrayCreate(bounds, VarTypeArg(vm, 1)));
    });
    // WriteBackArg puts the empty variant into the caller's variable, so its index must be among
    // those given to SetByRefArgs.
    Proc(lib, "VarClear", 1, [](VM& vm) { vm.WriteBackArg(0, Variant()); }).SetByRefArgs({0});
}

} // namespace zf
