// SysUtils: number and date texts, conversions, string comparisons, Format, file names and files.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <thread>

#include "platform/script/runtime_library_kit.h"
#include "rtl/currency.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/file_name_parts.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "rtl/variant_access.h"

namespace zf {

using namespace rtlib;

namespace {


// Narrows the script's integer by keeping its low 32 bits, without a range check: 4294967297
// arrives as 1. Routines that need the full width call I64 directly.
int Int(VM& vm, int i) {
    return static_cast<int>(I64(vm, i));
}

Currency Curr(VM& vm, int i) {
    return vm.ArgValue(i).AsCurrency();
}

// The script passes the format as a plain number. A number beyond either end is pinned to the
// nearer one before the cast, so -1 becomes ffGeneral and 99 becomes ffCurrency, and the
// conversion routines get no value outside that range.
TFloatFormat FloatFormat(VM& vm, int i) {
    return static_cast<TFloatFormat>(std::clamp<int64_t>(I64(vm, i), ffGeneral, ffCurrency));
}

// Binds a Try routine: the value goes to the by-reference argument only when the text converts.
template <typename T, typename Conv>
void TryFn(TatLibrary& lib, const char* name, Conv conv) {
    // conv is captured by value because the registered routine runs after TryFn has returned. The
    // value starts as T{}, so the Variant handed to TryResult is well defined even when conv fails
    // without touching it. Argument 1 has to be marked by reference, or there would be no script
    // variable to receive the value.
    Fn(lib, name, 2, [conv](VM& vm) {
        T v{};
        bool ok = conv(Str(vm, 0), v);
        TryResult(vm, ok, 1, Variant(v));
    }).SetByRefArgs({1});
}

// The date twin of TryFn. It differs in wrapping the value with VarFromDateTime, so the script's
// variable receives a date and not a bare number.
void TryDateFn(TatLibrary& lib, const char* name, bool (*conv)(std::string_view, TDateTime&)) {
    Fn(lib, name, 2, [conv](VM& vm) {
        TDateTime v = 0;
        bool ok = conv(Str(vm, 0), v);
        TryResult(vm, ok, 1, VarFromDateTime(v));
    }).SetByRefArgs({1});
}

// Registers a routine with one text in and one text out. The view given to f points into the
// temporary made by Str, which lives until the whole statement ends, so f may read it freely but
// must return its own string.
void TextFn(TatLibrary& lib, const char* name, std::string (*f)(std::string_view)) {
    Fn(lib, name, 1, [f](VM& vm) { vm.SetResult(Text(f(Str(vm, 0)))); });
}

// Works on ASCII bytes only, so a name with a UTF-8 letter is refused. With allowDots, "a.b"
// passes, while "a..b" and "a.1" pass only if strictDots is off, since strictDots wants a letter
// or underscore straight after each dot.
bool IsValidIdent(const std::string& s, bool allowDots, bool strictDots) {
    auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto part = [&](char c) { return start(c) || (c >= '0' && c <= '9'); };
    // Besides refusing the empty name, this test guarantees that s.back() at the end has a
    // character to read.
    if (s.empty() || !start(s[0])) return false;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '.' && allowDots) {
            if (strictDots && (i + 1 >= s.size() || !start(s[i + 1]))) return false;
            continue;
        }
        // With allowDots off a dot ends up here too and is refused, as part() does not accept it.
        if (!part(s[i])) return false;
    }
    // Without strictDots the loop lets a final dot through, so "a." is caught here.
    return !(allowDots && s.back() == '.');
}

// WrapText as the runtime does it: a break goes after the last break character before MaxCol, never
// inside quotes.
std::string WrapText(const std::string& line, const std::string& breakStr, const std::string& breakChars, int64_t maxCol) {
    std::string result, rest = line;
    // Lengths are counted in bytes, so a UTF-8 character may use up several columns. Each pass
    // either stops or moves at least one byte from rest to result, which makes the loop end even
    // for a zero or negative maxCol.
    while (static_cast<int64_t>(rest.size()) > maxCol) {
        // Index of the last usable break character seen in this pass; -1 means none yet.
        int64_t best = -1;
        char quote = 0;
        for (int64_t i = 0; i < static_cast<int64_t>(rest.size()); ++i) {
            char c = rest[static_cast<size_t>(i)];
            // Inside quotes nothing counts except the matching closing quote: the other kind of
            // quote is ordinary text, and an unclosed quote hides all later break characters. Cuts
            // happen only outside quotes, so starting each pass with quote at 0 is correct.
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            if (c == '\'' || c == '"') { quote = c; continue; }
            // The scan stops at maxCol only if there is already a place to cut. Otherwise it goes
            // on to the first break character beyond, so a word longer than the limit is kept
            // whole: "abcdefgh ij" with a limit of 4 is cut after "abcdefgh ".
            if (i >= maxCol && best >= 0) break;
            if (breakChars.find(c) != std::string::npos) best = i;
        }
        // Stops when there is nowhere to cut, or when the cut would fall at the very end and leave
        // a break string with nothing after it.
        if (best < 0 || best + 1 >= static_cast<int64_t>(rest.size())) break;
        // The break character stays at the end of its line. With a limit of 5, "aaa bbb ccc"
        // yields "aaa ", then "bbb ", and leaves "ccc", with breakStr between them.
        result += rest.substr(0, static_cast<size_t>(best + 1)) + breakStr;
        rest = rest.substr(static_cast<size_t>(best + 1));
    }
    return result + rest;
}

// Format's arguments: up to eight are made in place on the stack, more in a vector.
class TFormatArgs {
public:
    // The count fixes the kind of storage for the object's whole life: 8 values go to the stack
    // slots, 9 go to the vector, which reserves room up front so that adding the counted values
    // does not reallocate.
    explicit TFormatArgs(size_t count) : FInline(count <= kInline) {
        if (!FInline) FBig.reserve(count);
    }
    // The slots are raw bytes, so the records built in them must be destroyed by hand, and only
    // the first FCount exist. In the vector case FCount is raised as well, but FBig destroys its
    // own records and the slots were never filled.
    ~TFormatArgs() {
        if (FInline) std::destroy_n(Slots(), FCount);
    }
    // A memberwise copy would duplicate the raw bytes of live records without running their
    // constructors, and both objects would then destroy them. Declaring these also keeps the class
    // from being moved.
    TFormatArgs(const TFormatArgs&) = delete;
    TFormatArgs& operator=(const TFormatArgs&) = delete;

    template <class T> void Add(T&& value) {
        // Has to come before the construction: a ninth record would be written past the end of
        // FRaw.
        if (FInline && FCount == kInline) throw std::length_error("TFormatArgs: more arguments than counted");
        if (FInline)
            std::construct_at(Slots() + FCount, std::forward<T>(value));
        else
            FBig.emplace_back(std::forward<T>(value));
        // Raised only once the record is complete, so if its constructor throws, the destructor
        // does not touch a half-made slot.
        ++FCount;
    }
    // The span points into this object. It is valid only while the object lives, and should be
    // taken after the last Add, since it does not grow with later ones.
    std::span<const TVarRec> Span() {
        return FInline ? std::span<const TVarRec>(Slots(), FCount) : std::span<const TVarRec>(FBig);
    }

private:
    static constexpr size_t kInline = 8;
    // FRaw is declared as bytes, so std::launder is needed to get a pointer through which the
    // records later built there may be used.
    TVarRec* Slots() { return std::launder(reinterpret_cast<TVarRec*>(FRaw)); }

    // Plain bytes avoid constructing eight records for each call. The alignas is required because
    // a byte array by itself has no alignment fit for TVarRec.
    alignas(TVarRec) std::byte FRaw[kInline * sizeof(TVarRec)];
    std::vector<TVarRec> FBig;
    size_t FCount = 0;
    bool FInline;
};

// Chooses which kind of record Format will see for a script value. Integers of every listed width
// become int64, and whatever has no case of its own is passed as its text.
void AddFormatArg(TFormatArgs& args, const Variant& v) {
    // The script's usual kinds are read in line.
    if (int64_t i; VarGetInteger(v, i)) return args.Add(i);
    if (v.VType() == varDouble) return args.Add(VariantAccess::Dbl(v));
    // Booleans keep their kind, but Currency and dates are passed as doubles, so a date reaches
    // Format as its day number.
    switch (v.VType()) {
    case varBoolean: args.Add(v.AsBoolean()); break;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: args.Add(v.AsInt64()); break;
    case varSingle: case varDouble: case varCurrency: case varDate: args.Add(v.AsDouble()); break;
    default: args.Add(VarToStr(v)); break;
    }
}

// Format's arguments from the script: the pattern at `index`, the array of values after it, read in place.
std::string ScriptFormat(VM& vm, int index) {
    // Shared by the three exits below, which differ only in how they collect the values. A pattern
    // that is not text already is converted by Str first.
    auto format = [&](std::span<const TVarRec> recs) {
        const Variant& pattern = vm.ArgValue(index);
        if (IsTextType(pattern.VType())) return Format(VarTextBytes(pattern), recs);
        return Format(Str(vm, index), recs);
    };
    std::span<const Variant> elements;
    // The direct route: when the VM can show the array's elements as a span, they are read from
    // there. If it cannot, the code below goes through the Variant array interface, one GetElement
    // at a time.
    if (vm.ArgElements(index + 1, elements)) {
        TFormatArgs args(elements.size());
        for (const Variant& v : elements) AddFormatArg(args, v);
        // args must outlive this call because the records sit inside it; the returned string no
        // longer depends on them.
        return format(args.Span());
    }
    const Variant& a = vm.ArgValue(index + 1);
    // A second argument that is no array is not an error here: the pattern is formatted with an
    // empty list of values.
    if (!VarIsArray(a)) return format({});
    const int low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
    // Both bounds are inclusive and the low one need not be 0, so bounds 0 and 2 make 3 values.
    // The comparison keeps an empty array, whose high bound lies below its low one, from turning
    // into a huge unsigned count.
    TFormatArgs args(high >= low ? static_cast<size_t>(high - low + 1) : 0);
    for (int i = low; i <= high; ++i) AddFormatArg(args, a.GetElement({i}));
    return format(args.Span());
}

} // namespace

// Registers the routines and constants by name. The number after a name is the full count of
// arguments; a number after the body is the least a call must give, and Has tells the body whether
// an optional one came. Indexes start at 0. Any argument a body writes back must also be listed in
// SetByRefArgs, so the two have to be changed together.
void InitSysUtilsLibrary(TatLibrary& lib) {
    Fn(lib, "IntToStr", 1, [](VM& vm) { vm.SetResult(Text(IntToStr(I64(vm, 0)))); });
    // The width of the argument's type decides the digits of a negative value, as with the runtime.
    Fn(lib, "IntToHex", 2, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        // The type of the value matters, not its size: -1 held as an Integer gives FFFFFFFF, while
        // -1 held as an Int64 gives sixteen F digits. The same flag picks the default of 16 or 8
        // digits when the script names none.
        bool wide = v.VType() == varInt64 || v.VType() == varQWord;
        int digits = Has(vm, 1) ? Int(vm, 1) : wide ? 16 : 8;
        vm.SetResult(Text(wide ? IntToHex(v.AsInt64(), digits) : IntToHex(static_cast<int32_t>(v.AsInt64()), digits)));
    }, 1);
    Fn(lib, "StrToInt", 1, [](VM& vm) { vm.SetResult(StrToInt(Str(vm, 0))); });
    Fn(lib, "StrToIntDef", 2, [](VM& vm) { vm.SetResult(StrToIntDef(Str(vm, 0), static_cast<int32_t>(I64(vm, 1)))); });
    Fn(lib, "StrToInt64", 1, [](VM& vm) { vm.SetResult(StrToInt64(Str(vm, 0))); });
    Fn(lib, "StrToInt64Def", 2, [](VM& vm) { vm.SetResult(StrToInt64Def(Str(vm, 0), I64(vm, 1))); });
    Fn(lib, "TryStrToInt", 2, [](VM& vm) {
        int32_t v = 0;
        bool ok = TryStrToInt(Str(vm, 0), v);
        TryResult(vm, ok, 1, Variant(v));
    });
    // Marks the by-reference argument afterwards by looking the routine up, under its lower-case
    // name, so this has to follow the registration above.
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
    for (const char* name : {"StringReplace", "WideStringReplace", "UnicodeStringReplace"}) Fn(lib, name, 4, [](VM& vm) {
        // The script's set value is turned into bits first, and the flags are built from those
        // bits.
        TReplaceFlags flags = TReplaceFlags::FromBits(SetFromValue(vm.ArgValue(3)));
        vm.SetResult(Text(StringReplace(Str(vm, 0), Str(vm, 1), Str(vm, 2), flags)));
    });
    // These are element numbers within the set, not masks, which is why the first can be 0. They
    // have to stay in step with the bits that TReplaceFlags expects.
    lib.BindConstant("rfReplaceAll", 0);
    lib.BindConstant("rfIgnoreCase", 1);
    for (const char* name : {"Format", "WideFormat", "UnicodeFormat"}) Fn(lib, name, 2, [](VM& vm) { vm.SetResult(Text(ScriptFormat(vm, 0))); });
    // Argument 0 is only the destination, so the pattern is argument 1 and the array of values
    // argument 2.
    Proc(lib, "FmtStr", 3, [](VM& vm) { vm.WriteBackArg(0, Text(ScriptFormat(vm, 1))); }).SetByRefArgs({0});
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
        // Writes to consecutive arguments beginning at index 1, so the order of the list must
        // match the order of the script's parameters.
        WriteBackInts(vm, 1, {y, m, d});
    }).SetByRefArgs({1, 2, 3});
    Fn(lib, "DayOfWeek", 1, [](VM& vm) { vm.SetResult(DayOfWeek(vm.ArgValue(0).AsDateTime())); });
    Fn(lib, "IncMonth", 2, [](VM& vm) {
        // A call without the second argument moves by one month.
        vm.SetResult(VarFromDateTime(IncMonth(vm.ArgValue(0).AsDateTime(), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : 1)));
    }, 1);
    Fn(lib, "IsLeapYear", 1, [](VM& vm) { vm.SetResult(IsLeapYear(static_cast<int>(I64(vm, 0)))); });
    Fn(lib, "FormatDateTime", 2, [](VM& vm) { vm.SetResult(Text(FormatDateTime(Str(vm, 0), vm.ArgValue(1).AsDateTime()))); });
    Fn(lib, "DateToStr", 1, [](VM& vm) { vm.SetResult(Text(DateToStr(vm.ArgValue(0).AsDateTime()))); });
    Fn(lib, "TimeToStr", 1, [](VM& vm) { vm.SetResult(Text(TimeToStr(vm.ArgValue(0).AsDateTime()))); });
    Fn(lib, "DateTimeToStr", 1, [](VM& vm) { vm.SetResult(Text(DateTimeToStr(vm.ArgValue(0).AsDateTime()))); });
    Fn(lib, "StrToDate", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToDate(Str(vm, 0)))); });
    Fn(lib, "StrToTime", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToTime(Str(vm, 0)))); });
    Fn(lib, "StrToDateTime", 1, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToDateTime(Str(vm, 0)))); });
    Fn(lib, "StrToDateDef", 2, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToDateDef(Str(vm, 0), Dt(vm, 1)))); });
    Fn(lib, "StrToTimeDef", 2, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToTimeDef(Str(vm, 0), Dt(vm, 1)))); });
    Fn(lib, "StrToDateTimeDef", 2, [](VM& vm) { vm.SetResult(VarFromDateTime(StrToDateTimeDef(Str(vm, 0), Dt(vm, 1)))); });
    // The lambdas capture nothing, so they convert to the plain function pointer that TryDateFn
    // takes, and they fix the signature at exactly text and result.
    TryDateFn(lib, "TryStrToDate", [](std::string_view s, TDateTime& v) { return TryStrToDate(s, v); });
    TryDateFn(lib, "TryStrToTime", [](std::string_view s, TDateTime& v) { return TryStrToTime(s, v); });
    TryDateFn(lib, "TryStrToDateTime", [](std::string_view s, TDateTime& v) { return TryStrToDateTime(s, v); });
    Fn(lib, "DateTimeToStr", 2, [](VM& vm) {
        vm.SetResult(Text(DateTimeToStr(Dt(vm, 0), Has(vm, 1) && vm.ArgValue(1).AsBoolean())));
    }, 1);
    Proc(lib, "DateTimeToString", 3, [](VM& vm) { vm.WriteBackArg(0, Text(FormatDateTime(Str(vm, 1), Dt(vm, 2)))); }).SetByRefArgs({0});
    Proc(lib, "DecodeTime", 5, [](VM& vm) {
        int h, n, s, ms;
        DecodeTime(Dt(vm, 0), h, n, s, ms);
        WriteBackInts(vm, 1, {h, n, s, ms});
    }).SetByRefArgs({1, 2, 3, 4});
    // Gives two kinds of result: the date's parts go back through arguments 1 to 4, and the
    // function value tells whether the year is a leap year.
    Fn(lib, "DecodeDateFully", 5, [](VM& vm) {
        int y, m, d, dow;
        bool leap = DecodeDateFully(Dt(vm, 0), y, m, d, dow);
        WriteBackInts(vm, 1, {y, m, d, dow});
        vm.SetResult(leap);
    }).SetByRefArgs({1, 2, 3, 4});
    Fn(lib, "TryEncodeDate", 4, [](VM& vm) {
        TDateTime d;
        bool ok = TryEncodeDate(Int(vm, 0), Int(vm, 1), Int(vm, 2), d);
        TryResult(vm, ok, 3, VarFromDateTime(d));
    }).SetByRefArgs({3});
    Fn(lib, "TryEncodeTime", 5, [](VM& vm) {
        TDateTime d;
        bool ok = TryEncodeTime(Int(vm, 0), Int(vm, 1), Int(vm, 2), Int(vm, 3), d);
        TryResult(vm, ok, 4, VarFromDateTime(d));
    }).SetByRefArgs({4});
    Fn(lib, "ComposeDateTime", 2, [](VM& vm) { vm.SetResult(VarFromDateTime(ComposeDateTime(Dt(vm, 0), Dt(vm, 1)))); });
    Proc(lib, "IncAMonth", 4, [](VM& vm) {
        // The three values are both input and output: they are read into locals, changed together,
        // and then written back to the same arguments 0 to 2.
        int y = Int(vm, 0), m = Int(vm, 1), d = Int(vm, 2);
        IncAMonth(y, m, d, Has(vm, 3) ? Int(vm, 3) : 1);
        WriteBackInts(vm, 0, {y, m, d});
    }, 3).SetByRefArgs({0, 1, 2});
    Proc(lib, "ReplaceDate", 2, [](VM& vm) {
        TDateTime t = Dt(vm, 0), d = Dt(vm, 1);
        // Keeps the time of argument 0 and takes the day from argument 1: 45000.25 and 46000.75
        // make 46000.25. ReplaceTime below is the mirror image and would make 45000.75 of the same
        // pair.
        vm.WriteBackArg(0, VarFromDateTime(ComposeDateTime(DateOf(d), TimeOf(t))));
    }).SetByRefArgs({0});
    Proc(lib, "ReplaceTime", 2, [](VM& vm) {
        TDateTime d = Dt(vm, 0), t = Dt(vm, 1);
        vm.WriteBackArg(0, VarFromDateTime(ComposeDateTime(DateOf(d), TimeOf(t))));
    }).SetByRefArgs({0});
    Fn(lib, "CurrentYear", 0, [](VM& vm) {
        int y, m, d;
        DecodeDate(Date(), y, m, d);
        vm.SetResult(y);
    });
    Fn(lib, "FloatToDateTime", 1, [](VM& vm) {
        double v = Dbl(vm, 0);
        // Both limits themselves are accepted. A number beyond them raises EConvertError instead
        // of becoming a date.
        if (v < -693593.0 || v > 2958466.0)
            throw EConvertError(Format("%f is not a valid date/time value.", {v}));
        vm.SetResult(VarFromDateTime(v));
    });

    // Numbers.
    Fn(lib, "StrToQWord", 1, [](VM& vm) { vm.SetResult(static_cast<int64_t>(StrToQWord(Str(vm, 0)))); });
    // The script receives unsigned results as a signed 64-bit value with the same bits, so
    // 18446744073709551615 shows up as -1. The default makes the opposite trip on its way in and
    // so comes back unchanged.
    Fn(lib, "StrToQWordDef", 2, [](VM& vm) { vm.SetResult(static_cast<int64_t>(StrToQWordDef(Str(vm, 0), static_cast<uint64_t>(I64(vm, 1))))); });
    Fn(lib, "StrToUInt64", 1, [](VM& vm) { vm.SetResult(static_cast<int64_t>(StrToQWord(Str(vm, 0)))); });
    Fn(lib, "StrToUInt64Def", 2, [](VM& vm) { vm.SetResult(static_cast<int64_t>(StrToQWordDef(Str(vm, 0), static_cast<uint64_t>(I64(vm, 1))))); });
    // T is named explicitly because it cannot be deduced from the lambda; it decides both the
    // local variable and the kind of Variant written back.
    TryFn<int64_t>(lib, "TryStrToInt64", [](const std::string& s, int64_t& v) { return TryStrToInt64(s, v); });
    TryFn<double>(lib, "TryStrToFloat", [](const std::string& s, double& v) { return TryStrToFloat(s, v); });
    TryFn<bool>(lib, "TryStrToBool", [](const std::string& s, bool& v) { return TryStrToBool(s, v); });
    Fn(lib, "StrToBoolDef", 2, [](VM& vm) { vm.SetResult(StrToBoolDef(Str(vm, 0), vm.ArgValue(1).AsBoolean())); });
    // Taken from the enumeration itself, so the numbers a script passes agree with the range that
    // FloatFormat clamps to.
    lib.BindConstant("ffGeneral", static_cast<int>(ffGeneral));
    lib.BindConstant("ffExponent", static_cast<int>(ffExponent));
    lib.BindConstant("ffFixed", static_cast<int>(ffFixed));
    lib.BindConstant("ffNumber", static_cast<int>(ffNumber));
    lib.BindConstant("ffCurrency", static_cast<int>(ffCurrency));
    Fn(lib, "FloatToStrF", 4, [](VM& vm) {
        vm.SetResult(Text(FloatToStrF(Dbl(vm, 0), FloatFormat(vm, 1), Int(vm, 2), Int(vm, 3))));
    });
    Fn(lib, "CurrToStr", 1, [](VM& vm) { vm.SetResult(Text(CurrToStr(Curr(vm, 0)))); });
    Fn(lib, "CurrToStrF", 3, [](VM& vm) { vm.SetResult(Text(CurrToStrF(Curr(vm, 0), FloatFormat(vm, 1), Int(vm, 2)))); });
    Fn(lib, "FormatCurr", 2, [](VM& vm) { vm.SetResult(Text(FormatCurr(Str(vm, 0), Curr(vm, 1)))); });
    Fn(lib, "StrToCurr", 1, [](VM& vm) { vm.SetResult(Variant(StrToCurr(Str(vm, 0)))); });
    Fn(lib, "StrToCurrDef", 2, [](VM& vm) { vm.SetResult(Variant(StrToCurrDef(Str(vm, 0), Curr(vm, 1)))); });
    Fn(lib, "TryStrToCurr", 2, [](VM& vm) {
        Currency c;
        bool ok = TryStrToCurr(Str(vm, 0), c);
        TryResult(vm, ok, 1, Variant(c));
    }).SetByRefArgs({1});
    Fn(lib, "FloatToCurr", 1, [](VM& vm) { vm.SetResult(Variant(FloatToCurr(Dbl(vm, 0)))); });
    Fn(lib, "TryFloatToCurr", 2, [](VM& vm) {
        Currency c;
        bool ok = TryFloatToCurr(Dbl(vm, 0), c);
        TryResult(vm, ok, 1, Variant(c));
    }).SetByRefArgs({1});

    // Strings.
    Fn(lib, "SameStr", 2, [](VM& vm) { vm.SetResult(SameStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiSameStr", 2, [](VM& vm) { vm.SetResult(AnsiSameStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiSameText", 2, [](VM& vm) { vm.SetResult(AnsiSameText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiCompareStr", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(AnsiCompareStr(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "AnsiCompareText", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(AnsiCompareText(Str(vm, 0), Str(vm, 1)))); });
    // Only the first byte of the second argument serves as the quote. An empty argument falls back
    // to the apostrophe, where q[0] would give a zero byte.
    Fn(lib, "AnsiQuotedStr", 2, [](VM& vm) { std::string q = Str(vm, 1); vm.SetResult(Text(AnsiQuotedStr(Str(vm, 0), q.empty() ? '\'' : q[0]))); });
    Fn(lib, "AnsiDequotedStr", 2, [](VM& vm) { std::string q = Str(vm, 1); vm.SetResult(Text(AnsiDequotedStr(Str(vm, 0), q.empty() ? '\'' : q[0]))); });
    Fn(lib, "AnsiPos", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(Pos(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "LastDelimiter", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(LastDelimiter(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "IsDelimiter", 3, [](VM& vm) { vm.SetResult(IsDelimiter(Str(vm, 0), Str(vm, 1), I64(vm, 2))); });
    Fn(lib, "AdjustLineBreaks", 1, [](VM& vm) { vm.SetResult(Text(AdjustLineBreaks(Str(vm, 0)))); });
    Fn(lib, "IsValidIdent", 3, [](VM& vm) {
        // Flags left out count as false, so with one argument a name containing dots is refused.
        vm.SetResult(IsValidIdent(Str(vm, 0), Has(vm, 1) && vm.ArgValue(1).AsBoolean(), Has(vm, 2) && vm.ArgValue(2).AsBoolean()));
    }, 1);
    Fn(lib, "WrapText", 4, [](VM& vm) {
        // The presence of the third argument switches two things at once: the set of break
        // characters and the column limit. Without it, breaks go after a space, hyphen or tab,
        // with a limit of 45.
        bool full = Has(vm, 2);
        std::string breakStr = Has(vm, 1) ? Str(vm, 1) : std::string("\n");
        std::string chars = " -\t";
        if (full) {
            // The given set replaces the default characters and does not add to them. If it is
            // empty or no array, there is nothing to break at and WrapText returns the line
            // unchanged.
            chars.clear();
            const Variant& set = vm.ArgValue(2);
            if (VarIsArray(set))
                for (int k = VarArrayLowBound(set, 1); k <= VarArrayHighBound(set, 1); ++k) chars += VarToStr(set.GetElement({k}));
        }
        vm.SetResult(Text(WrapText(Str(vm, 0), breakStr, chars, full ? I64(vm, 3) : 45)));
    }, 1);
    // Both texts are read and joined before anything is written, so passing the same variable
    // twice simply doubles it.
    Proc(lib, "AppendStr", 2, [](VM& vm) { vm.WriteBackArg(0, Text(Str(vm, 0) + Str(vm, 1))); }).SetByRefArgs({0});
    Fn(lib, "LeftStr", 2, [](VM& vm) { vm.SetResult(Text(LeftStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "RightStr", 2, [](VM& vm) { vm.SetResult(Text(RightStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "CharInSet", 2, [](VM& vm) {
        std::string c = Str(vm, 0);
        const Variant& set = vm.ArgValue(1);
        bool found = false;
        // Whole texts are compared, so "ab" matches only an element "ab", not "a". An empty text
        // or a second argument that is no array gives false, and the loop ends at the first match.
        if (VarIsArray(set) && !c.empty())
            for (int k = VarArrayLowBound(set, 1); k <= VarArrayHighBound(set, 1) && !found; ++k)
                found = VarToStr(set.GetElement({k})) == c;
        vm.SetResult(found);
    });

    // The wide and Unicode routines: the engine has one text kind (UTF-8), so they are the Ansi ones.
    for (const char* name : {"WideUpperCase", "UnicodeUpperCase"}) Fn(lib, name, 1, [](VM& vm) { vm.SetResult(Text(AnsiUpperCase(Str(vm, 0)))); });
    for (const char* name : {"WideLowerCase", "UnicodeLowerCase"}) Fn(lib, name, 1, [](VM& vm) { vm.SetResult(Text(AnsiLowerCase(Str(vm, 0)))); });
    for (const char* name : {"WideCompareStr", "UnicodeCompareStr"})
        Fn(lib, name, 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(AnsiCompareStr(Str(vm, 0), Str(vm, 1)))); });
    for (const char* name : {"WideCompareText", "UnicodeCompareText"})
        Fn(lib, name, 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(AnsiCompareText(Str(vm, 0), Str(vm, 1)))); });
    for (const char* name : {"WideSameStr", "UnicodeSameStr"}) Fn(lib, name, 2, [](VM& vm) { vm.SetResult(AnsiSameStr(Str(vm, 0), Str(vm, 1))); });
    for (const char* name : {"WideSameText", "UnicodeSameText"}) Fn(lib, name, 2, [](VM& vm) { vm.SetResult(AnsiSameText(Str(vm, 0), Str(vm, 1))); });
    // The empty case must be split off: size() - 1 would wrap round to the largest size_t, and
    // substr would throw.
    Fn(lib, "AnsiLastChar", 1, [](VM& vm) { std::string s = Str(vm, 0); vm.SetResult(Text(s.empty() ? s : s.substr(s.size() - 1))); });
    Fn(lib, "AnsiLowerCaseFileName", 1, [](VM& vm) { vm.SetResult(Text(AnsiLowerCase(Str(vm, 0)))); });
    Fn(lib, "AnsiUpperCaseFileName", 1, [](VM& vm) { vm.SetResult(Text(AnsiUpperCase(Str(vm, 0)))); });
    Fn(lib, "AnsiCompareFileName", 2, [](VM& vm) { vm.SetResult(static_cast<int32_t>(AnsiCompareStr(Str(vm, 0), Str(vm, 1)))); });
    // An exact comparison of the bytes: names that differ only in case are different files here,
    // and no path is resolved first.
    Fn(lib, "SameFileName", 2, [](VM& vm) { vm.SetResult(Str(vm, 0) == Str(vm, 1)); });

    // File names and files.
    lib.BindConstant("PathDelim", "/");
    lib.BindConstant("DirectorySeparator", "/");
    lib.BindConstant("DriveDelim", "");
    lib.BindConstant("PathSep", ":");
    lib.BindConstant("ExtensionSeparator", ".");
    TextFn(lib, "ExtractFileName", ExtractFileName);
    TextFn(lib, "ExtractFileExt", ExtractFileExt);
    TextFn(lib, "ExtractFilePath", ExtractFilePath);
    TextFn(lib, "ExtractFileDir", ExtractFileDir);
    TextFn(lib, "ExtractFileDrive", ExtractFileDrive);
    TextFn(lib, "IncludeTrailingPathDelimiter", IncludeTrailingPathDelimiter);
    // The Backslash names are aliases for the path delimiter routines.
    TextFn(lib, "IncludeTrailingBackslash", IncludeTrailingPathDelimiter);
    TextFn(lib, "ExcludeTrailingPathDelimiter", ExcludeTrailingPathDelimiter);
    TextFn(lib, "ExcludeTrailingBackslash", ExcludeTrailingPathDelimiter);
    TextFn(lib, "IncludeLeadingPathDelimiter", IncludeLeadingPathDelimiter);
    TextFn(lib, "ExcludeLeadingPathDelimiter", ExcludeLeadingPathDelimiter);
    Fn(lib, "ChangeFileExt", 2, [](VM& vm) { vm.SetResult(Text(ChangeFileExt(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "IsPathDelimiter", 2, [](VM& vm) { vm.SetResult(IsPathDelimiter(Str(vm, 0), I64(vm, 1))); });
    Fn(lib, "ConcatPaths", 1, [](VM& vm) {
        const Variant& a = vm.ArgValue(0);
        std::string r;
        if (VarIsArray(a)) {
            int lo = VarArrayLowBound(a, 1);
            for (int k = lo; k <= VarArrayHighBound(a, 1); ++k) {
                std::string p = VarToStr(a.GetElement({k}));
                // The first part is taken as it stands, so a leading slash survives and the result
                // stays absolute. Later parts are joined with a single delimiter: "/a/" and "/b"
                // make "/a/b".
                r = k == lo ? p : IncludeTrailingPathDelimiter(r) + ExcludeLeadingPathDelimiter(p);
            }
        }
        vm.SetResult(Text(r));
    });
    Fn(lib, "FileExists", 2, [](VM& vm) { vm.SetResult(FileExists(Str(vm, 0))); }, 1);
    Fn(lib, "DirectoryExists", 2, [](VM& vm) { vm.SetResult(DirectoryExists(Str(vm, 0))); }, 1);
    Fn(lib, "ExpandFileName", 1, [](VM& vm) {
        std::filesystem::path p = Str(vm, 0);
        // The error_code overload is used so that a failure does not throw; the path then comes
        // back empty, and so does the text.
        std::error_code ec;
        // Normalising works on the text alone: the file need not exist and links are not followed.
        // With /srv as the current directory, "a/../b" becomes "/srv/b".
        vm.SetResult(Text(std::filesystem::absolute(p, ec).lexically_normal().string()));
    });
    Fn(lib, "GetCurrentDir", 0, [](VM& vm) {
        std::error_code ec;
        // If the directory cannot be read, for example because it was removed, the script gets an
        // empty text and no exception.
        vm.SetResult(Text(std::filesystem::current_path(ec).string()));
    });
    // The current directory belongs to the whole process, so this changes how relative names
    // resolve for every thread, not just for the script.
    Fn(lib, "SetCurrentDir", 1, [](VM& vm) { vm.SetResult(::chdir(Str(vm, 0).c_str()) == 0); });
    // Creates one level only and gives false if the name already exists. The process's umask takes
    // its bits away from 0777.
    Fn(lib, "CreateDir", 1, [](VM& vm) { vm.SetResult(::mkdir(Str(vm, 0).c_str(), 0777) == 0); });
    // rmdir removes only an empty directory; otherwise the result is false.
    Fn(lib, "RemoveDir", 1, [](VM& vm) { vm.SetResult(::rmdir(Str(vm, 0).c_str()) == 0); });
    Fn(lib, "DeleteFile", 1, [](VM& vm) { vm.SetResult(::unlink(Str(vm, 0).c_str()) == 0); });
    // On POSIX systems an existing target file is replaced without notice, while a move to another
    // file system fails and gives false.
    Fn(lib, "RenameFile", 2, [](VM& vm) { vm.SetResult(std::rename(Str(vm, 0).c_str(), Str(vm, 1).c_str()) == 0); });
    Fn(lib, "ForceDirectories", 1, [](VM& vm) {
        std::string dir = ExcludeTrailingPathDelimiter(Str(vm, 0));
        if (dir.empty()) throw EInOutError("Cannot create empty directory");
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // The answer comes from looking at the directory afterwards, because create_directories
        // also returns false when everything existed already, which counts as success here.
        vm.SetResult(DirectoryExists(dir));
    });
    Fn(lib, "GetTempDir", 1, [](VM& vm) {
        const char* t = std::getenv("TMPDIR");
        // A TMPDIR that is unset or empty leads to /tmp. The delimiter is added in either case, so
        // a script can append a file name directly.
        vm.SetResult(Text(IncludeTrailingPathDelimiter(t && *t ? t : "/tmp")));
    }, 0);
    Fn(lib, "GetEnvironmentVariable", 1, [](VM& vm) {
        const char* v = std::getenv(Str(vm, 0).c_str());
        // getenv gives null for an unknown name, which must not reach a string constructor. The
        // script therefore cannot tell an unset variable from an empty one.
        vm.SetResult(Text(v ? v : ""));
    });

    // Process.
    Proc(lib, "Abort", 0, [](VM&) { throw EAbort("Operation aborted"); });
    // Blocks the calling thread. A negative time counts as 0 and one call waits at most a minute:
    // 100000 is cut to 60000.
    Proc(lib, "Sleep", 1, [](VM& vm) { std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<int64_t>(I64(vm, 0), 0, 60000))); });
    Fn(lib, "GetTickCount64", 0, [](VM& vm) {
        // The steady clock does not jump when the system time is set, but its starting point is
        // unspecified, so only differences between two readings have a meaning.
        vm.SetResult(static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch()).count()));
    });
    Fn(lib, "GetTickCount", 0, [](VM& vm) {
        // The cast to uint32_t makes the count start again at 0 after 4294967296 ms, about 49.7
        // days; widening to int64_t afterwards keeps the result from ever being negative.
        vm.SetResult(static_cast<int64_t>(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch()).count())));
    });
}

} // namespace zf
