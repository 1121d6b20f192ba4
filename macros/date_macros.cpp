/*
 * Registers macros whose text is worked out when they are expanded: date tokens cut from the date
 * that comes with the expansion, and program facts and folders that need no context. Each
 * Initialize hands callbacks to a TMacroValues object. The date callbacks go through TokenValue,
 * which keeps the last decoded date in the handler, so the handler has to live as long as its
 * callbacks can be called.
 */
#include "macros/date_macros.h"

#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/calendar_units.h"
#include "helpers/files/windows_folders.h"
#include "helpers/string_routines.h"
#include "rtl/date_format.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDateTimeMacroHandler)
ZF_IMPLEMENT_CLASS(TOptionsMacroHandler)

const char* const DateMacroTokens[28] = {"dddd", "ddd", "dd",  "d",   "mmmm", "mmm", "mm", "m",  "yyyy", "yy",
                                         "hh",   "hh12", "hh24", "h",  "h12",  "h24", "nn", "n",  "ss",   "s",
                                         "zzz",  "zz",  "z",   "am",  "q",    "w",   "ww", "dw"};

namespace {

std::string Two(int value) { return AddLeadingChars(IntToStr(value), "0", 2, false); }

// Midnight and noon both read 12: 0 gives 12, 12 gives 12, 13 gives 1.
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

} // namespace

void TDateTimeMacroHandler::Initialize(TMacroValues* values) {
    TMacroHandler::Initialize(values);
    if (!values) return;
    for (const char* prefix : {"%", "%importdate:", "%lastupdate:", "#system:"}) {
        const std::string p = prefix;
        for (const char* token : DateMacroTokens) {
            const std::string t = token;
            // The token is captured by value because t ends with this pass of the loop; 4 prefixes
            // times 28 tokens make the 112 entries.
            values->AddMacro(
                p + t,
                [this, t](TMacroValue*, const Variant& value, const std::string&, const std::string&, std::string& text) {
                    // A null context counts as date 0.0, so the macro still goes through the
                    // formatting below.
                    text = TokenValue(t, VarIsNull(value) ? 0.0 : value.AsDouble());
                },
                "", -1);
        }
    }
}

std::string TDateTimeMacroHandler::TokenValue(const std::string& token, TDateTime date) {
    // Year 0 marks fields not decoded yet; the start value -1.0 of FCachedDate would not do alone,
    // since it is itself a date that may be asked for. Several tokens in a row on one date decode
    // it once.
    if (FYear == 0 || FCachedDate != date) {
        FCachedDate = date;
        DecodeDateTime(date, FYear, FMonth, FDay, FHour, FMinute, FSecond, FMilli);
    }
    const std::string& t = token;
    if (t == "dddd" || t == "ddd" || t == "mmmm" || t == "mmm" || t == "yyyy" || t == "yy")
        return FormatDateTime(t, date);
    if (t == "am") return FormatDateTime("AM/PM", date);
    if (t == "dd") return Two(FDay);
    if (t == "d") return IntToStr(FDay);
    // Months are m and minutes are n, so mm is the month even next to hh.
    if (t == "mm") return Two(FMonth);
    if (t == "m") return IntToStr(FMonth);
    if (t == "hh" || t == "hh24") return Two(FHour);
    if (t == "h" || t == "h24") return IntToStr(FHour);
    if (t == "hh12") return Two(Hour12(FHour));
    if (t == "h12") return IntToStr(Hour12(FHour));
    if (t == "nn") return Two(FMinute);
    if (t == "n") return IntToStr(FMinute);
    if (t == "ss") return Two(FSecond);
    if (t == "s") return IntToStr(FSecond);
    if (t == "zzz") return AddLeadingChars(IntToStr(FMilli), "0", 3, false);
    if (t == "zz") return Two(FMilli);
    if (t == "z") return IntToStr(FMilli);
    if (t == "q") return IntToStr(QuarterNumberOfDate(date));
    if (t == "w") return IntToStr(WeekNumberOfDate(date));
    if (t == "ww") return Two(WeekNumberOfDate(date));
    // With Sunday as 1 in DayOfWeek, the week here starts on Monday: 2 gives 7 % 7 + 1 = 1, and
    // Sunday gives 6 % 7 + 1 = 7.
    if (t == "dw") return IntToStr((DayOfWeek(date) + 5) % 7 + 1);
    return {};
}

void TOptionsMacroHandler::Initialize(TMacroValues* values) {
    TMacroHandler::Initialize(values);
    if (!values) return;
    // The getter runs at each expansion, not at registration, so %Today gives the time of the
    // expansion.
    auto add = [values](const char* name, std::function<std::string()> value) {
        values->AddMacro(
            name,
            [value](TMacroValue*, const Variant&, const std::string&, const std::string&, std::string& text) {
                text = value();
            },
            "", -1);
    };
    add("%Blank", [] { return std::string(); });
    add("%ProgramName", [] { return xomProductName; });
    add("%ProgramNameShort", [] { return xomProductBaseName; });
    add("%ProgramVersion", [] { return xomProductVersion; });
    add("%ProgramDir", [] { return WideExcludeTrailingBackslash(ApplicationDir()); });
    add("%Today", [] { return DateTimeToStr(Now()); });
    add("%WinDirMyDocuments", [] { return WideExcludeTrailingBackslash(WindowsMyDocumentsDir()); });
    add("%WinDirMyPictures", [] { return WideExcludeTrailingBackslash(WindowsMyPicturesDir()); });
    add("%WinDirDesktop", [] { return WideExcludeTrailingBackslash(WindowsDesktopDir()); });
}

} // namespace zf
