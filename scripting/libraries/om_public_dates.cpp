// OMPublic's date, time and duration routines.
#include "helpers/calendar_units.h"
#include "helpers/durations.h"
#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "helpers/time_zones.h"
#include "helpers/ui/window_helpers.h"
#include "scripting/libraries/om_public_library.h"

namespace zf::om_public {

namespace {

TTimeParts PartsArg(VM& vm, int i) {
    return TTimeParts::FromBits(static_cast<uint32_t>(Int(vm, i)));
}

// A routine of a date read as a plain number that gives a date.
void DateOfNumber(TatLibrary& lib, const char* name, TDateTime (*routine)(TDateTime)) {
    Fn(lib, name, 1, [routine](VM& vm) { vm.SetResult(Date(routine(Flt(vm, 0)))); });
}
void IntOfNumber(TatLibrary& lib, const char* name, int (*routine)(TDateTime)) {
    Fn(lib, name, 1, [routine](VM& vm) { vm.SetResult(routine(Flt(vm, 0))); });
}

void DurationText(TatLibrary& lib, const char* name) {
    Fn(lib, name, 4, [](VM& vm) {
        vm.SetResult(Variant(GetDurationString(Dt(vm, 0), PartsArg(vm, 1), Flag(vm, 2), Flag(vm, 3))));
    });
}

} // namespace

void InitDateRoutines(TatLibrary& lib) {
    Fn(lib, "GMTOffsetForDate", 1, [](VM& vm) { vm.SetResult(GMTOffsetForDate(Dt(vm, 0))); });
    Fn(lib, "GMTDate", 1, [](VM& vm) { vm.SetResult(Date(GMTDate(Dt(vm, 0)))); });
    Fn(lib, "SafeTime", 1, [](VM& vm) { vm.SetResult(Date(SafeTime(Dt(vm, 0)))); });
    DateOfNumber(lib, "EndOfDay", EndOfDay);
    DateOfNumber(lib, "BeginOfWeek", BeginOfWeek);
    DateOfNumber(lib, "EndOfWeek", EndOfWeek);
    DateOfNumber(lib, "BeginOfMonth", BeginOfMonth);
    DateOfNumber(lib, "EndOfMonth", EndOfMonth);
    DateOfNumber(lib, "BeginOfYear", BeginOfYear);
    DateOfNumber(lib, "EndOfYear", EndOfYear);
    IntOfNumber(lib, "LastDayOfMonth", LastDayOfMonth);
    IntOfNumber(lib, "WeekNumberOfDate", WeekNumberOfDate);
    IntOfNumber(lib, "QuarterNumberOfDate", QuarterNumberOfDate);
    Fn(lib, "DateOfWeekNumber", 2, [](VM& vm) { vm.SetResult(Date(DateOfWeekNumber(Int(vm, 0), Int(vm, 1)))); });
    Fn(lib, "FirstDayOfWeek", 0, [](VM& vm) { vm.SetResult(FirstDayOfWeek()); });
    Fn(lib, "DateTimeToISODateString", 3, [](VM& vm) {
        vm.SetResult(Variant(DateTimeToISODateString(Dt(vm, 0), Flt(vm, 1), vm.ArgValue(2).AsInteger())));
    });
    Fn(lib, "ISODateStringToDateTime", 2, [](VM& vm) {
        double zone = Flt(vm, 1);
        vm.SetResult(Date(ISODateStringToDateTime(Txt(vm, 0), zone)));
        vm.WriteBackArg(1, Variant(zone));
    }).SetByRefArgs({1});
    Fn(lib, "FloatToISOFloatString", 1, [](VM& vm) { vm.SetResult(Variant(FloatToISOFloatString(Flt(vm, 0)))); });
    Fn(lib, "ISOFloatStringToFloat", 1, [](VM& vm) { vm.SetResult(ISOFloatStringToFloat(Txt(vm, 0))); });
    // Seconds with milliseconds as the fraction: a float, though the routine counts as an integer one.
    Fn(lib, "DateTimeToUnixStamp", 1, [](VM& vm) { vm.SetResult(DateTimeToUnixStamp(Dt(vm, 0))); });
    Fn(lib, "UnixToDateTime", 1, [](VM& vm) { vm.SetResult(Date(UnixToDateTime(Int(vm, 0)))); });
    // The helper splits into days and the time of day; years and months always count 0.
    Proc(lib, "GetDuration", 6, [](VM& vm) {
        uint16_t days = 0, hours = 0, minutes = 0, seconds = 0, ms = 0;
        GetDuration(Dt(vm, 0), days, hours, minutes, seconds, ms);
        rtlib::WriteBackInts(vm, 1, {0, 0, days, hours, minutes});
    }).SetByRefArgs({1, 2, 3, 4, 5});
    DurationText(lib, "GetDurationString");
    DurationText(lib, "GetDateTimeString");
    Proc(lib, "MsToTimeValues", 5, [](VM& vm) {
        uint32_t hours = 0, minutes = 0, seconds = 0, ms = 0;
        MsToTimeValues(static_cast<uint32_t>(Int(vm, 0)), hours, minutes, seconds, ms);
        rtlib::WriteBackInts(vm, 1, {hours, minutes, seconds, ms});
    }).SetByRefArgs({1, 2, 3, 4});
    Fn(lib, "MsToTimeString", 3, [](VM& vm) {
        vm.SetResult(Variant(MsToTimeString(Int(vm, 0), PartsArg(vm, 1), Txt(vm, 2))));
    });
    Fn(lib, "TimeStringToMs", 2, [](VM& vm) { vm.SetResult(TimeStringToMs(Txt(vm, 0), Txt(vm, 1))); });
    Fn(lib, "MsToDateTime", 1, [](VM& vm) { vm.SetResult(Date(MsToDateTime(Int(vm, 0)))); });
    Fn(lib, "DateTimeToMs", 1, [](VM& vm) { vm.SetResult(DateTimeToMs(Dt(vm, 0))); });
    Fn(lib, "StrAsDate", 1, [](VM& vm) { vm.SetResult(static_cast<double>(StrAsDate(Txt(vm, 0)))); });
}

} // namespace zf::om_public
