// The run-time libraries scripts name in their uses clause: System, Types, SysUtils, StrUtils, DateUtils,
// Math, Variants, WideStrUtils and Classes (string lists and memory streams), over the runtime's own
// routines so that scripts get its texts, conversions and exceptions.
#include <cmath>
#include <random>

#include "platform/script/library.h"
#include "platform/script/operators.h"
#include "platform/script/script_errors.h"
#include "platform/script/script_text.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"
#include "rtl/object.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

using VM = TatVirtualMachine;

std::string Str(VM& vm, int i) {
    return VarToStr(vm.ArgValue(i));
}
int64_t I64(VM& vm, int i) {
    return vm.ArgValue(i).AsInt64();
}
double Dbl(VM& vm, int i) {
    return vm.ArgValue(i).AsDouble();
}
bool Has(VM& vm, int i) {
    return vm.InputArgCount() > i;
}

TScriptMethodInfo& Fn(TatLibrary& lib, const char* name, int args, TScriptMethod m, int minArgs = -1) {
    TScriptMethodInfo& info = lib.BindMethod(name, args, true, std::move(m));
    info.MinArgCount = minArgs;
    return info;
}
TScriptMethodInfo& Proc(TatLibrary& lib, const char* name, int args, TScriptMethod m, int minArgs = -1) {
    TScriptMethodInfo& info = lib.BindMethod(name, args, false, std::move(m));
    info.MinArgCount = minArgs;
    return info;
}

Variant Text(std::string s) {
    return Variant(std::move(s));
}

std::mt19937& Rng() {
    thread_local std::mt19937 rng(5489u);
    return rng;
}

void InitSystem(TatLibrary& lib) {
    Fn(lib, "Copy", 3, [](VM& vm) { vm.SetResult(Text(Copy(Str(vm, 0), I64(vm, 1), Has(vm, 2) ? I64(vm, 2) : INT64_MAX))); }, 2);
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

void InitSysUtils(TatLibrary& lib) {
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

void InitStrUtils(TatLibrary& lib) {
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

int YearOfDate(TDateTime d) {
    int y, m, day;
    DecodeDate(d, y, m, day);
    return y;
}

void InitDateUtils(TatLibrary& lib) {
    Fn(lib, "YearOf", 1, [](VM& vm) { vm.SetResult(YearOfDate(vm.ArgValue(0).AsDateTime())); });
    Fn(lib, "MonthOf", 1, [](VM& vm) {
        int y, m, d;
        DecodeDate(vm.ArgValue(0).AsDateTime(), y, m, d);
        vm.SetResult(m);
    });
    Fn(lib, "DayOf", 1, [](VM& vm) {
        int y, m, d;
        DecodeDate(vm.ArgValue(0).AsDateTime(), y, m, d);
        vm.SetResult(d);
    });
    Fn(lib, "EncodeDateTime", 7, [](VM& vm) {
        int v[7];
        for (int i = 0; i < 7; ++i) v[i] = static_cast<int>(I64(vm, i));
        vm.SetResult(VarFromDateTime(EncodeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], v[6])));
    });
    Fn(lib, "IncDay", 2, [](VM& vm) {
        vm.SetResult(VarFromDateTime(IncDay(vm.ArgValue(0).AsDateTime(), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : 1)));
    }, 1);
    Fn(lib, "IncHour", 2, [](VM& vm) {
        vm.SetResult(VarFromDateTime(IncHour(vm.ArgValue(0).AsDateTime(), Has(vm, 1) ? I64(vm, 1) : 1)));
    }, 1);
    Fn(lib, "IncYear", 2, [](VM& vm) {
        vm.SetResult(VarFromDateTime(IncYear(vm.ArgValue(0).AsDateTime(), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : 1)));
    }, 1);
    Fn(lib, "DaysBetween", 2, [](VM& vm) {
        double a = vm.ArgValue(0).AsDateTime(), b = vm.ArgValue(1).AsDateTime();
        vm.SetResult(static_cast<int32_t>(std::trunc(std::fabs(a - b) + 1.0 / 86400000 / 2)));
    });
    Fn(lib, "DaysInAMonth", 2, [](VM& vm) { vm.SetResult(DaysInAMonth(static_cast<int>(I64(vm, 0)), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "IsValidDate", 3, [](VM& vm) {
        TDateTime d;
        vm.SetResult(TryEncodeDate(static_cast<int>(I64(vm, 0)), static_cast<int>(I64(vm, 1)), static_cast<int>(I64(vm, 2)), d));
    });
    Fn(lib, "DateTimeToUnix", 1, [](VM& vm) { vm.SetResult(DateTimeToUnix(vm.ArgValue(0).AsDateTime())); });
    Fn(lib, "UnixToDateTime", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(UnixToDateTime(I64(vm, 0)))); });
}

void InitMath(TatLibrary& lib) {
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

void InitVariants(TatLibrary& lib) {
    Fn(lib, "VarIsNull", 1, [](VM& vm) { vm.SetResult(VarIsNull(vm.ArgValue(0))); });
    Fn(lib, "VarIsEmpty", 1, [](VM& vm) { vm.SetResult(VarIsEmpty(vm.ArgValue(0))); });
    Fn(lib, "VarToStr", 1, [](VM& vm) { vm.SetResult(Text(VarToStr(vm.ArgValue(0)))); });
    Fn(lib, "VarIsArray", 1, [](VM& vm) { vm.SetResult(VarIsArray(vm.ArgValue(0))); });
    Fn(lib, "VarArrayHighBound", 2, [](VM& vm) { vm.SetResult(VarArrayHighBound(vm.ArgValue(0), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "VarArrayLowBound", 2, [](VM& vm) { vm.SetResult(VarArrayLowBound(vm.ArgValue(0), static_cast<int>(I64(vm, 1)))); });
    Fn(lib, "VarArrayOf", 1, [](VM& vm) { vm.SetResult(vm.ArgValue(0)); });
}

// Classes: string lists and memory streams, reached through their published properties and these
// members; the script owns what it creates.
void InitClasses(TatLibrary& lib) {
    auto list = [](VM& vm) { return static_cast<TStrings*>(vm.MachineInstance()); };
    TatClass* strings = lib.BindClass("TStrings", nullptr, TStrings::StaticClass());
    TatClass* sl = lib.BindClass("TStringList", strings, TStringList::StaticClass());
    sl->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass()))); });
    strings->BindMethod("Add", 1, true, [list](VM& vm) { vm.SetResult(list(vm)->Add(Str(vm, 0))); });
    strings->BindMethod("Insert", 2, false, [list](VM& vm) { list(vm)->Insert(static_cast<int>(I64(vm, 0)), Str(vm, 1)); });
    strings->BindMethod("Delete", 1, false, [list](VM& vm) { list(vm)->Delete(static_cast<int>(I64(vm, 0))); });
    strings->BindMethod("Clear", 0, false, [list](VM& vm) { list(vm)->Clear(); });
    strings->BindMethod("IndexOf", 1, true, [list](VM& vm) { vm.SetResult(list(vm)->IndexOf(Str(vm, 0))); });
    strings->BindMethod("Exchange", 2, false, [list](VM& vm) { list(vm)->Exchange(static_cast<int>(I64(vm, 0)), static_cast<int>(I64(vm, 1))); });
    strings->BindMethod("Get", 1, true, [list](VM& vm) { vm.SetResult(Text(list(vm)->Strings(static_cast<int>(I64(vm, 0))))); });
    strings->BindMethod("Put", 2, false, [list](VM& vm) { list(vm)->SetStrings(static_cast<int>(I64(vm, 0)), Str(vm, 1)); });
    strings->BindMethod("SaveToStream", 1, false, [list](VM& vm) {
        list(vm)->SaveToStream(static_cast<TStream*>(ValueAsObject(vm.ArgValue(0), TStream::StaticClass())));
    });
    strings->BindMethod("LoadFromStream", 1, false, [list](VM& vm) {
        list(vm)->LoadFromStream(static_cast<TStream*>(ValueAsObject(vm.ArgValue(0), TStream::StaticClass())));
    });
    strings->BindProperty("Count", [](TObject* o) { return Variant(static_cast<TStrings*>(o)->Count()); }, nullptr);
    strings->BindProperty("Text", [](TObject* o) { return Text(static_cast<TStrings*>(o)->Text()); },
                           [](TObject* o, const Variant& v) { static_cast<TStrings*>(o)->SetText(VarToStr(v)); });
    strings->BindProperty("CommaText", [](TObject* o) { return Text(static_cast<TStrings*>(o)->CommaText()); },
                           [](TObject* o, const Variant& v) { static_cast<TStrings*>(o)->SetCommaText(VarToStr(v)); });
    sl->BindMethod("Sort", 0, false, [](VM& vm) { static_cast<TStringList*>(vm.MachineInstance())->Sort(); });
    sl->BindProperty("Sorted", [](TObject* o) { return Variant(static_cast<TStringList*>(o)->Sorted()); },
                       [](TObject* o, const Variant& v) { static_cast<TStringList*>(o)->SetSorted(v.AsBoolean()); });

    auto stream = [](VM& vm) { return static_cast<TStream*>(vm.MachineInstance()); };
    TatClass* st = lib.BindClass("TStream", nullptr, TStream::StaticClass());
    TatClass* ms = lib.BindClass("TMemoryStream", st, TMemoryStream::StaticClass());
    ms->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass()))); });
    st->BindProperty("Position", [](TObject* o) { return Variant(static_cast<TStream*>(o)->Position()); },
                       [](TObject* o, const Variant& v) { static_cast<TStream*>(o)->SetPosition(v.AsInt64()); });
    st->BindProperty("Size", [](TObject* o) { return Variant(static_cast<TStream*>(o)->Size()); },
                       [](TObject* o, const Variant& v) { static_cast<TStream*>(o)->SetSize(v.AsInt64()); });
    st->BindMethod("WriteByte", 1, false, [stream](VM& vm) { stream(vm)->WriteByte(static_cast<uint8_t>(I64(vm, 0))); });
    st->BindMethod("ReadByte", 0, true, [stream](VM& vm) { vm.SetResult(static_cast<int32_t>(stream(vm)->ReadByte())); });
    st->BindMethod("WriteDWord", 1, false, [stream](VM& vm) { stream(vm)->WriteDWord(static_cast<uint32_t>(I64(vm, 0))); });
    st->BindMethod("ReadDWord", 0, true, [stream](VM& vm) { vm.SetResult(static_cast<int64_t>(stream(vm)->ReadDWord())); });
    st->BindMethod("WriteAnsiString", 1, false, [stream](VM& vm) { stream(vm)->WriteAnsiString(Str(vm, 0)); });
    st->BindMethod("ReadAnsiString", 0, true, [stream](VM& vm) { vm.SetResult(Text(stream(vm)->ReadAnsiString())); });
    st->BindMethod("Seek", 2, true, [stream](VM& vm) {
        vm.SetResult(stream(vm)->Seek(I64(vm, 0), static_cast<TSeekOrigin>(I64(vm, 1))));
    });
    lib.BindConstant("soBeginning", 0);
    lib.BindConstant("soCurrent", 1);
    lib.BindConstant("soEnd", 2);
    ms->BindMethod("Clear", 0, false, [](VM& vm) { static_cast<TMemoryStream*>(vm.MachineInstance())->Clear(); });
}

void InitNone(TatLibrary&) {}

} // namespace

void RegisterRuntimeLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterBindingLibrary("System", InitSystem);
        RegisterBindingLibrary("SysUtils", InitSysUtils);
        RegisterBindingLibrary("StrUtils", InitStrUtils);
        RegisterBindingLibrary("DateUtils", InitDateUtils);
        RegisterBindingLibrary("Math", InitMath);
        RegisterBindingLibrary("Variants", InitVariants);
        RegisterBindingLibrary("Classes", InitClasses);
        // Names whose routines live in the libraries above (the script engine keeps one text kind).
        RegisterBindingLibrary("Types", InitNone);
        RegisterBindingLibrary("WideStrUtils", InitStrUtils);
    });
}

} // namespace zf
