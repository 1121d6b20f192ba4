#pragma once
// Shared helpers of the date tests: reference programs in Free Pascal get exact TDateTime values as bit
// patterns and print them back the same way, so both sides are compared bit for bit.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rtl/exceptions.h"
#include "rtl/format_settings.h"

namespace zf::datetest {

// The 16 hex digits of a double's bits.
inline std::string Bits(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llX",
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return text;
}

// A Pascal expression for exactly this double.
inline std::string PascalDouble(double value) {
    return "FromBits($" + Bits(value) + ")";
}

// A Pascal string literal: printable ASCII quoted, everything else as #n.
inline std::string PascalString(std::string_view text) {
    std::string result;
    bool quoted = false;
    for (unsigned char c : text) {
        const bool plain = c >= 32 && c < 127;
        if (plain != quoted) {
            result += '\'';
            quoted = plain;
        }
        if (plain)
            result += c == '\'' ? std::string("''") : std::string(1, static_cast<char>(c));
        else
            result += "#" + std::to_string(c);
    }
    if (quoted) result += '\'';
    return result.empty() ? "''" : result;
}

// Routines every reference program of the date tests declares: FromBits(bits) gives a double, ToBits(value)
// its bits, Fail(E) the line for an exception.
inline const char* PascalHelpers = R"(
function FromBits(bits: QWord): Double; begin Move(bits, Result, SizeOf(Result)); end;
function ToBits(v: Double): string; var q: QWord; begin Move(v, q, SizeOf(q)); Result := IntToHex(q, 16); end;
function Visible(const s: string): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to Length(s) do
    if s[i] < ' ' then Result := Result + '^' + Chr(Ord(s[i]) + 64) else Result := Result + s[i];
end;
function Fail(E: Exception): string; begin Result := E.ClassName + ': ' + Visible(E.Message); end;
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
    auto chr = [](char c) { return PascalString(std::string(1, c)); };
    return name + " := DefaultFormatSettings;\n" + name + ".DateSeparator := " + chr(fs.DateSeparator) +
           ";\n" + name + ".TimeSeparator := " + chr(fs.TimeSeparator) + ";\n" + name +
           ".DecimalSeparator := " + chr(fs.DecimalSeparator) + ";\n" + name +
           ".ShortDateFormat := " + PascalString(fs.ShortDateFormat) + ";\n" + name +
           ".LongDateFormat := " + PascalString(fs.LongDateFormat) + ";\n" + name +
           ".ShortTimeFormat := " + PascalString(fs.ShortTimeFormat) + ";\n" + name +
           ".LongTimeFormat := " + PascalString(fs.LongTimeFormat) + ";\n" + name +
           ".TimeAMString := " + PascalString(fs.TimeAMString) + ";\n" + name +
           ".TimePMString := " + PascalString(fs.TimePMString) + ";\n" + name +
           ".TwoDigitYearCenturyWindow := " + std::to_string(fs.TwoDigitYearCenturyWindow) + ";\n";
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The line of a case: what `produce` returns, or the exception as the reference programs' Fail prints it.
template <class Produce> std::string Outcome(Produce produce) {
    try {
        return produce();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + Visible(e.Message());
    }
}

// Compares our output with the reference program's, one line per case; `labels` name the cases.
inline void ExpectSameLines(const std::vector<std::string>& labels, const std::vector<std::string>& ours,
                            const std::string& referenceOutput) {
    const std::vector<std::string> reference = Lines(referenceOutput);
    ASSERT_EQ(reference.size(), ours.size()) << referenceOutput;
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], reference[i]) << "case: " << labels[i];
}

} // namespace zf::datetest
