/*
 * Checks date and time formatting and parsing against the Pascal runtime. Most tests build one
 * reference table: each row holds Pascal code that prints a line, the line our code gives for the
 * same input, and a label, and the comparison runs once after the loops. Settings are passed on as
 * Pascal assignments to a variable fs, which the rows after them use. Parsing tests share
 * CompareParsing, which writes each input with the separators of the settings at hand. Tests with
 * fixed expectations cover the default settings, round trips, and the places where our results
 * differ from the runtime on purpose.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rtl/date_format.h"
#include "rtl/tests/date_reference.h"

namespace zf {

namespace {

using datetest::Outcome;
using testkit::DoubleHex;
using testkit::PascalDouble;
using testkit::PascalStr;

// Values that show every field: an afternoon with milliseconds, midnight, a time before day 0, midnight with
// only milliseconds set, noon, and the first and last representable moments.
std::vector<TDateTime> SampleValues() {
    return {EncodeDateTime(2024, 3, 9, 14, 5, 7, 89),     EncodeDate(2001, 12, 31),
            EncodeDateTime(1899, 12, 29, 6, 30, 0, 0),    EncodeDateTime(2024, 7, 4, 0, 0, 0, 500),
            EncodeDateTime(2023, 1, 1, 12, 0, 0, 0),      EncodeDateTime(1, 1, 1, 0, 0, 0, 0),
            EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)};
}

// One set of format settings with a label that tells failing rows apart.
struct SettingsCase {
    std::string Name;
    TFormatSettings Settings;
};

// Changes only the short date format and the separators; the other fields keep the defaults of
// TFormatSettings, and callers set more of them afterwards where needed.
TFormatSettings MakeSettings(std::string shortDate, char dateSeparator, char timeSeparator = ':',
                             char decimalSeparator = '.') {
    TFormatSettings fs;
    fs.ShortDateFormat = std::move(shortDate);
    fs.DateSeparator = dateSeparator;
    fs.TimeSeparator = timeSeparator;
    fs.DecimalSeparator = decimalSeparator;
    return fs;
}

std::vector<SettingsCase> FormattingSettings() {
    // Twelve-hour times with their own AM and PM texts, so that "ampm", which takes them from the
    // settings, can be told from the literal "AM/PM".
    TFormatSettings american = MakeSettings("m/d/yyyy", '/');
    american.LongTimeFormat = "h:nn:ss ampm";
    american.ShortTimeFormat = "h:nn AM/PM";
    american.TimeAMString = "vorm";
    american.TimePMString = "nachm";
    american.LongDateFormat = "dddd, mmmm d, yyyy";
    // Date and time share the separator '.', and the long date mixes quoted text with a time
    // specifier.
    TFormatSettings dotted = MakeSettings("yyyy.mm.dd", '.', '.', ',');
    dotted.LongTimeFormat = "hh:mm:ss"; // m inside a time format means minutes
    dotted.ShortTimeFormat = "hh mm";   // ... even after a space there
    dotted.LongDateFormat = "d. mmmm yyyy 'um' t";
    // The short date format itself contains "ddddd" and "c", which refer back to the short date
    // format, and the long time format contains "tt". This shows how nested formats are expanded
    // and where the expansion stops.
    TFormatSettings nested = MakeSettings("dd/mm/yy ddddd c", '-');
    nested.LongTimeFormat = "tt 'long'";
    nested.LongDateFormat = "";
    return {{"default", TFormatSettings()}, {"american", american}, {"dotted", dotted}, {"nested", nested}};
}

} // namespace

TEST(DateFormat, FormatDateTimeMatchesRuntime) {
    // clang-format off
    const std::vector<std::string> patterns = {
        "c", "", "f", "d", "dd", "ddd", "dddd", "ddddd", "dddddd", "m", "mm", "mmm", "mmmm", "mmmmm", "y",
        "yy", "yyy", "yyyy", "yyyyy", "h", "hh", "hhh", "n", "nn", "nnn", "s", "ss", "z", "zz", "zzz", "zzzz",
        "t", "tt", "ttt", "h:m", "hh:mm", "hh:mm:ss", "hh mm", "h.m", "hh'h'mm", "hh\"x\"m", "mm:ss", "nn:mm",
        "m/d/y", "dd/mm/yyyy", "yyyy-mm-dd\"T\"hh:nn:ss.zzz", "h:nn am/pm", "h:nn AM/PM", "h:nn Am/pM",
        "hh:nn A/P", "h:nn a/p", "hh:nn ampm", "AMPM h", "'am/pm' hh", "\"a/p\" h", "hh ampm mm",
        "dd \"de\" mmmm", "'it''s' hh", "\"unterminated", "'", "c c", "tt t", "ddddd tt", "[h]:nn",
        "\xC3\xA9t\xC3\xA9 hh", "Date dd", "xyz bq", "day", "a", "ap", "Ampm!", "h:n:s.z", "d-m-y",
        "DDDD MMMM YYYY", "HH:NN:SS", "yy/mm/dd hh:nn", "mmmm m", "h mmmm", "hmm", "nm", "d mmm, yyyy (ddd)",
        "  spaces  ",
    };
    // clang-format on
    const std::vector<TDateTime> values = SampleValues();
    testkit::TReferenceTable table;
    for (double v : values) {
        // Each pattern is tried with each sample value. The brackets in the printed line keep
        // leading and trailing blanks visible, as in "  spaces  ". Both sides turn an exception
        // into text, so a pattern that raises an error is compared like the others.
        for (const std::string& p : patterns) {
            table.AddLine("try s := FormatDateTime(" + PascalStr(p) + ", " + PascalDouble(v) +
                              "); WriteLn('[', s, ']'); except on E: Exception do WriteLn(Fail(E)); end;",
                          Outcome([&] { return "[" + FormatDateTime(p, v) + "]"; }),
                          "FormatDateTime('" + p + "', " + DoubleHex(v) + ")");
        }
        // Joins four results into one row; the last is DateTimeToStr with its extra flag set,
        // which matters for the values at midnight.
        table.AddLine("WriteLn(DateToStr(" + PascalDouble(v) + "), '|', TimeToStr(" + PascalDouble(v) +
                          "), '|', DateTimeToStr(" + PascalDouble(v) + "), '|', DateTimeToStr(" +
                          PascalDouble(v) + ", True));",
                      DateToStr(v) + "|" + TimeToStr(v) + "|" + DateTimeToStr(v) + "|" +
                          DateTimeToStr(v, true),
                      "DateToStr/TimeToStr/DateTimeToStr " + DoubleHex(v));
    }
    // The row code assigns to s, so the variable has to be declared together with the helpers.
    table.ExpectSameAsPascal(std::string(datetest::PascalHelpers) + "var s: string;");
}

TEST(DateFormat, FormatSettingsMatchRuntime) {
    const std::vector<std::string> patterns = {
        "c",     "f",      "",       "ddddd",  "dddddd", "t", "tt", "dd/mm/yyyy hh:nn:ss",
        "hh:mm", "h ampm", "t ampm", "tt a/p", "mm"};
    testkit::TReferenceTable table;
    for (const SettingsCase& sc : FormattingSettings()) {
        // Must come before the rows of this case: all cases reuse the one Pascal variable fs, and
        // a row is meant to see the settings assigned last.
        table.AddSetup(datetest::PascalSettings("fs", sc.Settings));
        for (double v : SampleValues()) {
            for (const std::string& p : patterns) {
                table.AddLine(
                    "try s := FormatDateTime(" + PascalStr(p) + ", " + PascalDouble(v) +
                        ", fs); WriteLn('[', s, ']'); except on E: Exception do WriteLn(Fail(E)); end;",
                    Outcome([&] { return "[" + FormatDateTime(p, v, sc.Settings) + "]"; }),
                    sc.Name + ": FormatDateTime('" + p + "', " + DoubleHex(v) + ")");
            }
            // The same four texts as in the test without settings, now with fs passed to each
            // call.
            table.AddLine("WriteLn(DateToStr(" + PascalDouble(v) + ", fs), '|', TimeToStr(" +
                              PascalDouble(v) + ", fs), '|', DateTimeToStr(" + PascalDouble(v) +
                              ", fs), '|', DateTimeToStr(" + PascalDouble(v) + ", fs, True));",
                          DateToStr(v, sc.Settings) + "|" + TimeToStr(v, sc.Settings) + "|" +
                              DateTimeToStr(v, sc.Settings) + "|" + DateTimeToStr(v, sc.Settings, true),
                          sc.Name + ": DateToStr/TimeToStr/DateTimeToStr " + DoubleHex(v));
        }
    }
    table.ExpectSameAsPascal(std::string(datetest::PascalHelpers) + "var fs: TFormatSettings; s: string;");
}

TEST(DateFormat, DefaultSettingsAreTheRuntimes) {
    // Month and day names, separators and formats as the runtime has them without a locale.
    testkit::TReferenceTable table;
    for (int month = 1; month <= 12; ++month) {
        // The day runs from 11 to 22 along with the month, so each row has a different date and a
        // two-digit day.
        const TDateTime v = EncodeDate(2024, month, month + 10);
        table.AddLine(
            "WriteLn(FormatDateTime('ddd dddd mmm mmmm ddddd dddddd t tt', " + PascalDouble(v) + "));",
            FormatDateTime("ddd dddd mmm mmmm ddddd dddddd t tt", v), "month " + std::to_string(month));
    }
    table.ExpectSameAsPascal(datetest::PascalHelpers);
}

TEST(DateFormat, LongResultsAreNotCut) {
    // The runtime drops whatever does not fit in 255 characters; a longer text comes out whole here.
    const std::string pattern(100, 'Q');
    // 'Q' is no format letter and is copied as it stands. Value 0 is 30 December 1899, so each
    // "yyyy" becomes 1899 and the length is 3 * (100 + 4) = 312.
    const std::string text = FormatDateTime(pattern + "yyyy" + pattern + "yyyy" + pattern + "yyyy", 0);
    EXPECT_EQ(text.size(), 312u);
    // The last year lies well past character 255, so finding it proves that the end was kept.
    EXPECT_EQ(text.substr(text.size() - 4), "1899");
}

namespace {

// Puts the settings' separators in place of the placeholders: '#' date, '@' time, '~' decimal.
std::string WithSeparators(std::string text, const TFormatSettings& fs) {
    // Works on its own copy of the text. With '/' and ':' the input "9#3#2024 10@30" becomes
    // "9/3/2024 10:30". Separators written out in an input stay as they are, which tests texts
    // that do not fit the settings.
    for (char& c : text) {
        if (c == '#')
            c = fs.DateSeparator;
        else if (c == '@')
            c = fs.TimeSeparator;
        else if (c == '~')
            c = fs.DecimalSeparator;
    }
    return text;
}

// Leaves the value out after a failure, so only the success of the call is compared then and not
// what it left in the output variable.
std::string ValueOrFalse(bool ok, TDateTime value) {
    return ok ? DoubleHex(value) : std::string("False");
}

// The Pascal side of ValueOrFalse. Both must write the same word for a failure and the same form
// for a value.
const char* PascalParseHelpers = R"(
function TryText(ok: Boolean; v: TDateTime): string;
begin if ok then Result := DoubleHex(v) else Result := 'False'; end;
)";

// One parse table: every input (with placeholders) under every settings, through one reference program.
// `ours` gives our line for a text; `pascal` prints the reference line for the text in s under the settings
// in fs.
void CompareParsing(const std::vector<SettingsCase>& settings, const std::vector<std::string>& inputs,
                    const std::function<std::string(const std::string&, const TFormatSettings&)>& ours,
                    const std::string& pascal) {
    testkit::TReferenceTable table;
    for (const SettingsCase& sc : settings) {
        table.AddSetup(datetest::PascalSettings("fs", sc.Settings));
        for (const std::string& input : inputs) {
            // Replaced once, before the row is built, so that both sides parse exactly the same
            // text.
            const std::string text = WithSeparators(input, sc.Settings);
            // Puts the text into s and then runs the caller's Pascal code, which must print
            // exactly one line for the row.
            table.AddLine("s := " + PascalStr(text) + "; " + pascal, ours(text, sc.Settings),
                          sc.Name + ": '" + text + "'");
        }
    }
    // These are the variables the caller's Pascal code may use: fs and s are filled in for it,
    // while r, v and ok are free for its results.
    table.ExpectSameAsPascal(std::string(datetest::PascalHelpers) + PascalParseHelpers +
                             "var fs: TFormatSettings; s, r: string; v: TDateTime; ok: Boolean;");
}

} // namespace

TEST(DateFormat, StrToDateMatchesRuntime) {
    TFormatSettings windowZero;
    // Two-digit years depend on this window, so inputs such as "1#1#50" and "1#1#76" are tried
    // with the default, with 0 and with 90.
    windowZero.TwoDigitYearCenturyWindow = 0;
    TFormatSettings windowNinety;
    windowNinety.TwoDigitYearCenturyWindow = 90;
    // The formats differ in the order of their fields, and one has no day at all. Some inputs sit
    // at integer limits: 4294969320 is 2^32 + 2024, which would pass for the year 2024 if it were
    // cut to 32 bits.
    const std::vector<SettingsCase> settings = {
        {"d/m/y -", TFormatSettings()},
        {"m/d/yyyy /", MakeSettings("m/d/yyyy", '/')},
        {"yyyy.mm.dd .", MakeSettings("yyyy.mm.dd", '.')},
        {"window 0", windowZero},
        {"window 90", windowNinety},
        {"d m y space", MakeSettings("d m y", ' ')},
        {"mm/yyyy -", MakeSettings("mm/yyyy", '-')},
        {"ddd, d. mmmm yyyy .", MakeSettings("ddd, d. mmmm yyyy", '.')},
    };
    // clang-format off
    const std::vector<std::string> inputs = {
        "9#3#2024", "09#03#24", "9#3", "9", "31#12#99", "1#1#0", "29#2#2023", "29#2#2024", "2#29#2024",
        "2024#2#29", "1#13#2024", "", " ", "  9#3#2024  ", "9 # 3 # 2024", "9#3#2024#", "9##2024", "#9#3",
        "9#3#2024#1", "9/3/2024", "9-3-2024", "9.3.2024", "a#3#2024", "99999#1#1", "1#1#99999",
        "1#1#4294967296", "1#1#2147483648", "1#1#2147483647", "1#1#0005", "1#1#005", "1#1#5", "1#1#50",
        "1#1#76", "1#1#75", "1#1#26", "1#1#27", "0#1#2024", "9#3#2024\t", "9#3#2024\r\n", "\t9#3#2024",
        "9#3#2024 10:00", "12#25", "25#12", "2024#12#25", "00#00#00", "1#1#1", "31#4#2024", "1#+2#2024",
        "1#-2#2024", "1#2#2024\v", "0000000000001#2#2024", "1#2#2024\x08", "#", "##", "1#1#4294969320",
        "1#1#4294967295", "1#1#9223372036854775807", "1#1#9223372036854775808", "4294967297#1#2024",
    };
    // clang-format on
    CompareParsing(
        settings, inputs,
        [](const std::string& text, const TFormatSettings& fs) {
            TDateTime value = 0;
            const bool ok = TryStrToDate(text, value, fs);
            // Runs the throwing and the Try version on the same text and puts both results in one
            // line, so a difference between the two shows up as well.
            return Outcome([&] { return DoubleHex(StrToDate(text, fs)); }) + " | " + ValueOrFalse(ok, value);
        },
        "try r := DoubleHex(StrToDate(s, fs)); except on E: Exception do r := Fail(E); end; "
        "ok := TryStrToDate(s, v, fs); WriteLn(r, ' | ', TryText(ok, v));");
}

TEST(DateFormat, StrToTimeMatchesRuntime) {
    // Own AM and PM texts, so "vorm 9" and "9 nachm" are tried both where the settings know these
    // words and where they do not.
    TFormatSettings dotted = MakeSettings("d/m/y", '-', '.', ',');
    dotted.TimeAMString = "vorm";
    dotted.TimePMString = "nachm";
    TFormatSettings sameSeparators = MakeSettings("d/m/y", '-', '.', '.');
    const std::vector<SettingsCase> settings = {
        {"default", TFormatSettings()}, {"dotted", dotted}, {"same separators", sameSeparators}};
    // clang-format off
    const std::vector<std::string> inputs = {
        "10@30", "10@30@45", "10@30@45~123", "10@30@45~5", "10@30@45~1234", "10@30@45~0999", "1@2@3", "10",
        "10@", "@10", "~5", "24@00", "23@59@59~999", "10@60", "10@30@60", "10@30 pm", "10@30PM", "12@00 am",
        "12@00 pm", "12 AM", "0@30 am", "13@00 pm", "pm 10@30", "am10", "10@30@45 pm", "10@30 xm", " 10@30 ",
        "10 @ 30", "010@30", "000010@30", "10@030", "10~30", "", " ", "10@30@45@12", "10@30 pm pm", "vorm 9",
        "9 nachm", "9 NACHM", "10@30 am 5", "10@30~5", "10@30@45~", "10@30@45~~5", "10@30@45 ~5",
        "1@2@3~4 pm", "pm", "10 pm@30", "\t10@30", "10@30\t", "-1@30", "100", "10@30@45~12 am", "12@30~5",
        "10@30 p",
    };
    // clang-format on
    CompareParsing(
        settings, inputs,
        [](const std::string& text, const TFormatSettings& fs) {
            // Starts from a known value; it is printed only if the call succeeds.
            TDateTime value = 0;
            const bool ok = TryStrToTime(text, value, fs);
            return Outcome([&] { return DoubleHex(StrToTime(text, fs)); }) + " | " + ValueOrFalse(ok, value);
        },
        "try r := DoubleHex(StrToTime(s, fs)); except on E: Exception do r := Fail(E); end; "
        "ok := TryStrToTime(s, v, fs); WriteLn(r, ' | ', TryText(ok, v));");
}

TEST(DateFormat, StrToDateTimeMatchesRuntime) {
    // The cases with a space as separator are the hard ones: "9#3#2024 10@30" becomes "9 3 2024
    // 10:30", or "9 3 2024 10 30" when both are spaces, so a blank no longer marks by itself where
    // the time begins.
    const std::vector<SettingsCase> settings = {
        {"default", TFormatSettings()},
        {"m/d/yyyy /", MakeSettings("m/d/yyyy", '/')},
        {"date separator space", MakeSettings("d m y", ' ')},
        {"both separators space", MakeSettings("d m y", ' ', ' ')},
        {"equal separators", MakeSettings("yyyy.mm.dd", '.', '.', ',')},
    };
    // clang-format off
    const std::vector<std::string> inputs = {
        "9#3#2024 10@30", "9#3#2024", "10@30", "  9#3#2024   10@30@15  ", "9#3#2024\t10@30", "10@30 PM",
        "9#3#2024 10@30 PM", "9#3#2024T10@30", "", "9#3#2024 25@00", "x", "30#2#2024 10@00",
        "9#3#2024 10@30@45.5", "9#3 10", "9#3#2024 10", "9#3#2024  ", "9#3#1899 6@00", "30#12#1899 18@00",
        "29#12#1899 18@00", "10@30 9#3#2024", "9#3#2024\n10@30", "9#3#24 0@0", "1#1#1 23@59@59.999",
        "9#3#2024 10@30 x", "9", "10@", " 9#3#2024 10@30", "9#3#2024 pm 10@30",
    };
    // clang-format on
    CompareParsing(
        settings, inputs,
        [](const std::string& text, const TFormatSettings& fs) {
            TDateTime value = 0;
            const bool ok = TryStrToDateTime(text, value, fs);
            // The third part shows the fallback: -7 appears where the text cannot be parsed, and
            // otherwise the same value as in the other two parts.
            return Outcome([&] { return DoubleHex(StrToDateTime(text, fs)); }) + " | " +
                   ValueOrFalse(ok, value) + " | " + DoubleHex(StrToDateTimeDef(text, -7, fs));
        },
        "try r := DoubleHex(StrToDateTime(s, fs)); except on E: Exception do r := Fail(E); end; "
        "ok := TryStrToDateTime(s, v, fs); WriteLn(r, ' | ', TryText(ok, v), ' | ', "
        "DoubleHex(StrToDateTimeDef(s, -7, fs)));");
}

TEST(DateFormat, StrToDateTimeReadsTwoDigitYearsWithItsOwnSettings) {
    // The runtime takes the century window of the date part from the default settings instead.
    TFormatSettings fs;
    // With a window of 0 a two-digit year falls in the current century.
    fs.TwoDigitYearCenturyWindow = 0;
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // Taken from today's date, so the test does not depend on the century it runs in. Integer
    // division drops the last two digits: 2024 / 100 * 100 = 2000, and "99" is then expected as
    // 2099.
    const int century = y / 100 * 100;
    DecodeDate(StrToDateTime("1-1-99 10:00", fs), y, m, d);
    EXPECT_EQ(y, century + 99);
}

TEST(DateFormat, RoutinesWithoutSettingsUseTheDefaultSettings) {
    // Puts the defaults back when the test ends, also when it leaves early by an exception. They
    // are shared by the whole program, and other tests rely on them.
    struct Restore {
        TFormatSettings Saved = DefaultFormatSettings();
        ~Restore() { DefaultFormatSettings() = Saved; }
    } restore;
    // A reference and not a copy: the assignments below change what the routines without a
    // settings argument see.
    TFormatSettings& defaults = DefaultFormatSettings();
    // The '/' stands for the date separator and is not literal, so with '.' set below the date
    // prints as 2024.03.09.
    defaults.ShortDateFormat = "yyyy/mm/dd";
    defaults.DateSeparator = '.';
    defaults.TimeSeparator = 'h';
    // The ':' likewise becomes the time separator 'h', which gives "14h05". The format has no
    // seconds, so the value below has none to lose.
    defaults.LongTimeFormat = "hh:nn";
    const TDateTime v = EncodeDateTime(2024, 3, 9, 14, 5, 0, 0);
    EXPECT_EQ(DateToStr(v), "2024.03.09");
    EXPECT_EQ(TimeToStr(v), "14h05");
    EXPECT_EQ(DateTimeToStr(v), "2024.03.09 14h05");
    EXPECT_EQ(FormatDateTime("c", v), "2024.03.09 14h05");
    // Parsing accepts a month and day without the leading zeros that the format writes.
    EXPECT_EQ(StrToDate("2024.3.9"), EncodeDate(2024, 3, 9));
    EXPECT_EQ(StrToTime("14h05"), EncodeTime(14, 5, 0, 0));
    EXPECT_EQ(StrToDateTime("2024.3.9 14h05"), v);
    // '-' and ':' are not the separators now, so both texts fail and the given default comes back.
    EXPECT_EQ(StrToDateDef("9-3-2024", -1), -1);
    EXPECT_EQ(StrToTimeDef("14:05", -1), -1);
    EXPECT_EQ(StrToDateTimeDef("2024.3.9 14h05", -1), v);
    // Only the success of the three calls is checked; each may overwrite the value of the one
    // before.
    TDateTime parsed = 0;
    EXPECT_TRUE(TryStrToDate("2024.03.09", parsed));
    EXPECT_TRUE(TryStrToTime("14h05", parsed));
    EXPECT_TRUE(TryStrToDateTime("2024.03.09 14h05", parsed));
}

TEST(DateFormat, ParsesWhatItFormats) {
    // Round trips through the default texts, before and after day 0.
    for (TDateTime v : SampleValues()) {
        TFormatSettings fs; // four-digit years; milliseconds are not written
        fs.ShortDateFormat = "yyyy/mm/dd";
        // The same settings write and read the text, so separators and field order agree.
        const TDateTime parsed = StrToDateTime(DateTimeToStr(v, fs), fs);
        int y, m, d, h, n, s, z;
        DecodeDateTime(v, y, m, d, h, n, s, z);
        // The expected value is encoded again from the decoded fields with zero milliseconds:
        // 14:05:07.089 must come back as 14:05:07. Both sides are then whole seconds and can be
        // compared exactly, also for dates before day 0.
        EXPECT_EQ(parsed, EncodeDateTime(y, m, d, h, n, s, 0)) << DateTimeToStr(v, fs);
    }
}

} // namespace zf
