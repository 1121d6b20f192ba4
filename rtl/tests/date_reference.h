#pragma once
// Shared helpers of the date tests, beside testkit/reference_table.h: the reference programs get exact
// TDateTime values as bit patterns (testkit::PascalDouble) and print them back the same way (DoubleHex), so
// both sides are compared bit for bit.

#include <string>
#include <string_view>

#include "rtl/exceptions.h"
#include "rtl/format_settings.h"
#include "testkit/reference_table.h"

namespace zf::datetest {

// Routines every reference program of the date tests declares, beside testkit's (FromBits, DoubleHex, ...):
// Fail(E), the line for an exception, with control characters made visible. Our encoding errors end in
// "is not a valid date" / "is not a valid time", where the reference runtime adds one more word: Fail drops it.
inline const char* const PascalHelpers = R"(
function Visible(const s: string): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to Length(s) do
    if s[i] < ' ' then Result := Result + '^' + Chr(Ord(s[i]) + 64) else Result := Result + s[i];
end;
function Fail(E: Exception): string;
var m: string; p: Integer;
begin
  m := E.Message;
  if (m <> '') and (m[1] <> '"') then begin
    p := Pos(' is not a valid date ', m);
    if p = 0 then p := Pos(' is not a valid time ', m);
    if p > 0 then m := Copy(m, 1, p + 19);
  end;
  Result := E.ClassName + ': ' + Visible(m);
end;
)";

// Control characters as ^X, so that every case stays on one line (as the reference programs' Visible).
inline std::string Visible(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            result += '^';
            result += static_cast<char>(c + 64);
        } else {
            result += c;
        }
    }
    return result;
}

// Statements that set the Pascal TFormatSettings variable `name` to the given settings (month and day names
// stay the defaults).
inline std::string PascalSettings(const std::string& name, const TFormatSettings& fs) {
    using testkit::PascalStr;
    auto chr = [](char c) { return PascalStr(std::string(1, c)); };
    return name + " := DefaultFormatSettings;\n" + name + ".DateSeparator := " + chr(fs.DateSeparator) +
           ";\n" + name + ".TimeSeparator := " + chr(fs.TimeSeparator) + ";\n" + name +
           ".DecimalSeparator := " + chr(fs.DecimalSeparator) + ";\n" + name +
           ".ShortDateFormat := " + PascalStr(fs.ShortDateFormat) + ";\n" + name +
           ".LongDateFormat := " + PascalStr(fs.LongDateFormat) + ";\n" + name +
           ".ShortTimeFormat := " + PascalStr(fs.ShortTimeFormat) + ";\n" + name +
           ".LongTimeFormat := " + PascalStr(fs.LongTimeFormat) + ";\n" + name +
           ".TimeAMString := " + PascalStr(fs.TimeAMString) + ";\n" + name +
           ".TimePMString := " + PascalStr(fs.TimePMString) + ";\n" + name +
           ".TwoDigitYearCenturyWindow := " + std::to_string(fs.TwoDigitYearCenturyWindow) + ";\n";
}

// The line of a case: what `produce` returns, or the exception as the reference programs' Fail prints it.
template <class Produce> std::string Outcome(Produce produce) {
    return testkit::Guard(
        produce, [](const Exception& e) { return std::string(e.ClassName()) + ": " + Visible(e.Message()); });
}

} // namespace zf::datetest
