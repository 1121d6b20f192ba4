// SysUtils: number and date texts, conversions, string comparisons and Format.
#include "platform/script/runtime_library_kit.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

using namespace rtlib;

void InitSysUtilsLibrary(TatLibrary& lib) {
    Fn(lib, "IntToStr", 1, [](VM& vm) { vm.SetResult(Text(IntToStr(I64(vm, 0)))); });
    Fn(lib, "IntToHex", 2, [](VM& vm) { vm.SetResult(Text(IntToHex(I64(vm, 0), static_cast<int>(I64(vm, 1))))); });
    Fn(lib, "StrToInt", 1, [](VM& vm) { vm.SetResult(StrToInt(Str(vm, 0))); });
    Fn(lib, "StrToIntDef", 2, [](VM& vm) { vm.SetResult(StrToIntDef(Str(vm, 0), static_cast<int32_t>(I64(vm, 1)))); });
    Fn(lib, "StrToInt64", 1, [](VM& vm) { vm.SetResult(StrToInt64(Str(vm, 0))); });
    Fn(lib, "StrToInt64Def", 2, [](VM& vm) { vm.SetResult(StrToInt64Def(Str(vm, 0), I64(vm, 1))); });
    Fn(lib, "TryStrToInt", 2, [](VM& vm) {
        int32_t v = 0;
        bool ok = TryStrToInt(Str(vm, 0), v);
        if (ok) vm.WriteBackArg(1, Variant(v));
        vm.SetResult(ok);
    });
    lib.Find("trystrtoint")->Routine.SetByRefArgs({1});
    Fn(lib, "FloatToStr", 1, [](VM& vm) { vm.SetResult(Text(FloatToStr(Dbl(vm, 0)))); });
    Fn(lib, "StrToFloat", 1, [](VM& vm) { vm.SetResult(StrToFloat(Str(vm, 0))); });
    Fn(lib, "StrToFloatDef", 2, [](VM& vm) { vm.SetResult(StrToFloatDef(Str(vm, 0), Dbl(vm, 1))); });
    Fn(lib, "FormatFloat", 2, [](VM& vm) { vm.SetResult(Text(FormatFloat(Str(vm, 0), static_cast<long double>(Dbl(vm, 1))))); });
    Fn(lib, "BoolToStr", 2, [](VM& vm) {
        vm.SetResult(Text(BoolToStr(vm.ArgValue(0).AsBoolean(), Has(vm, 1) && vm.ArgValue(1).AsBoolean())));
    }, 1);
    Fn(lib, "StrToBool", 1, [](VM& vm) { vm.SetResult(StrToBool(Str(vm, 0))); });
    Fn(lib, "UpperCase", 1, [](VM& vm) { vm.SetResult(Text(UpperCase(Str(vm, 0)))); });
    Fn(lib, "LowerCase", 1, [](VM& vm) { vm.SetResult(Text(LowerCase(Str(vm, 0)))); });
    Fn(lib, "AnsiUpperCase", 1, [](VM& vm) { vm.SetResult(Text(AnsiUpperCase(Str(vm, 0)))); });
    Fn(lib, "AnsiLowerCase", 1, [](VM& vm) { vm.SetResult(Text(AnsiLowerCase(Str(vm, 0)))); });
    Fn(lib, "Trim", 1, [](VM& vm) { vm.SetResult(Text(Trim(Str(vm, 0)))); });
    Fn(lib, "TrimLeft", 1, [](VM& vm) { vm.SetResult(Text(TrimLeft(Str(vm, 0)))); });
    Fn(lib, "TrimRight", 1, [](VM& vm) { vm.SetResult(Text(TrimRight(Str(vm, 0)))); });
    Fn(lib, "SameText", 2, [](VM& vm) { vm.SetResult(SameText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "CompareText", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(CompareText(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "CompareStr", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(CompareStr(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "QuotedStr", 1, [](VM& vm) { vm.SetResult(Text(AnsiQuotedStr(Str(vm, 0), '\''))); });
    Fn(lib, "StringReplace", 4, [](VM& vm) {
        TReplaceFlags flags = TReplaceFlags::FromBits(SetFromValue(vm.ArgValue(3)));
        vm.SetResult(Text(StringReplace(Str(vm, 0), Str(vm, 1), Str(vm, 2), flags)));
    });
    lib.BindConstant("rfReplaceAll", 0);
    lib.BindConstant("rfIgnoreCase", 1);
    Fn(lib, "Format", 2, [](VM& vm) {
        const Variant& a = vm.ArgValue(1);
        std::vector<TVarRec> recs;
        if (VarIsArray(a)) {
            for (int i = VarArrayLowBound(a, 1); i <= VarArrayHighBound(a, 1); ++i) {
                Variant v = a.GetElement({i});
                switch (v.VType()) {
                case varBoolean: recs.emplace_back(v.AsBoolean()); break;
                case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
                case varInt64: recs.emplace_back(v.AsInt64()); break;
                case varSingle: case varDouble: case varCurrency: case varDate: recs.emplace_back(v.AsDouble()); break;
                default: recs.emplace_back(VarToStr(v)); break;
                }
            }
        }
        vm.SetResult(Text(Format(Str(vm, 0), std::span<const TVarRec>(recs))));
    });
    Fn(lib, "Now", 0, [](VM& vm) { vm.SetResult(VarFromDateTime(Now())); });
    Fn(lib, "Date", 0, [](VM& vm) { vm.SetResult(VarFromDateTime(Date())); });
    Fn(lib, "Time", 0, [](VM& vm) { vm.SetResult(VarFromDateTime(Time())); });
    Fn(lib, "EncodeDate", 3, [](VM& vm) {
        vm.SetResult(VarFromDateTime(EncodeDate(static_cast<int>(I64(vm, 0)), static_cast<int>(I64(vm, 1)), static_cast<int>(I64(vm, 2)))));
    });
    Fn(lib, "EncodeTime", 4, [](VM& vm) {
        vm.SetResult(VarFromDateTime(EncodeTime(static_cast<int>(I64(vm, 0)), static_cast<int>(I64(vm, 1)),
                                                      static_cast<int>(I64(vm, 2)), static_cast<int>(I64(vm, 3)))));
    });
    Proc(lib, "DecodeDate", 4, [](VM& vm) {
        int y, m, d;
        DecodeDate(vm.ArgValue(0).AsDateTime(), y, m, d);
        vm.WriteBackArg(1, Variant(y));
        vm.WriteBackArg(2, Variant(m));
        vm.WriteBackArg(3, Variant(d));
    }).SetByRefArgs({1, 2, 3});
    Fn(lib, "DayOfWeek", 1, [](VM& vm) { vm.SetResult(DayOfWeek(vm.ArgValue(0).AsDateTime())); });
    Fn(lib, "IncMonth", 2, [](VM& vm) {
        vm.SetResult(VarFromDateTime(IncMonth(vm.ArgValue(0).AsDateTime(), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : 1)));
    }, 1);
    Fn(lib, "IsLeapYear", 1, [](VM& vm) { vm.SetResult(IsLeapYear(static_cast<int>(I64(vm, 0)))); });
    Fn(lib, "FormatDateTime", 2, [](VM& vm) { vm.SetResult(Text(FormatDateTime(Str(vm, 0), vm.ArgValue(1).AsDateTime()))); });
    Fn(lib, "DateToStr", 1, [](VM& vm) { vm.SetResult(Text(DateToStr(vm.ArgValue(0).AsDateTime()))); });
    Fn(lib, "TimeToStr", 1, [](VM& vm) { vm.SetResult(Text(TimeToStr(vm.ArgValue(0).AsDateTime()))); });
    Fn(lib, "DateTimeToStr", 1, [](VM& vm) { vm.SetResult(Text(DateTimeToStr(vm.ArgValue(0).AsDateTime()))); });
    Fn(lib, "StrToDate", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToDate(Str(vm, 0)))); });
}

} // namespace zf
