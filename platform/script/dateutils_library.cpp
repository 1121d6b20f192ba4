// DateUtils: parts of dates, date arithmetic and spans.
#include <cmath>

#include "platform/script/runtime_library_kit.h"
#include "rtl/date_time.h"

namespace zf {

using namespace rtlib;

namespace {

int YearOfDate(TDateTime d) {
    int y, m, day;
    DecodeDate(d, y, m, day);
    return y;
}

} // namespace

void InitDateUtilsLibrary(TatLibrary& lib) {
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

} // namespace zf
