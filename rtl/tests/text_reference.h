#pragma once
// A table of cases checked against Free Pascal: each case is a Pascal string expression and the text our
// routine gives; one reference program prints every expression, and the lines are compared in order.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "testkit/pascal_reference.h"

namespace zf::texttest {

// A Pascal expression for the bytes of s: 'abc'#13'd'.
inline std::string PascalStr(std::string_view s) {
    std::string r;
    bool quoted = false;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= ' ' && c <= '~') {
            if (!quoted) r += '\'', quoted = true;
            r += ch;
            if (ch == '\'') r += '\'';
        } else {
            if (quoted) r += '\'', quoted = false;
            r += '#' + std::to_string(c);
        }
    }
    if (quoted) r += '\'';
    return r.empty() ? "''" : r;
}

// Printable form of a result, the same on both sides: bytes outside ' '..'~' and '#' as #<code>.
inline std::string Esc(std::string_view s) {
    std::string r;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c < ' ' || c > '~' || c == '#')
            r += '#' + std::to_string(c);
        else
            r += ch;
    }
    return r;
}

inline std::string BoolText(bool b) { return b ? "True" : "False"; }

// A double's exact value: its bits in hex, or NaN (whose sign the two sides need not share).
inline std::string DoubleBits(double d) {
    if (std::isnan(d)) return "NaN";
    static const char hex[] = "0123456789ABCDEF";
    uint64_t bits = std::bit_cast<uint64_t>(d);
    std::string r(16, '0');
    for (int i = 15; i >= 0; --i, bits >>= 4) r[i] = hex[bits & 15];
    return r;
}

// Pascal helpers matching the C++ ones above, for the reference programs.
inline const char* PascalHelpers = R"(
function Esc(const s: RawByteString): string;
var i: integer;
begin
  Result := '';
  for i := 1 to Length(s) do
    if (s[i] < ' ') or (s[i] > '~') or (s[i] = '#') then Result := Result + '#' + IntToStr(Ord(s[i]))
    else Result := Result + s[i];
end;
function DoubleBits(d: double): string;
begin
  if IsNan(d) then Result := 'NaN' else Result := IntToHex(PInt64(@d)^, 16);
end;
)";

// Runs `f`; its result, or the class name of the zf exception it raises.
template <class F>
std::string ResultOrError(F f) {
    try {
        return f();
    } catch (const Exception& e) {
        return e.ClassName();
    }
}

class TReferenceTable {
public:
    void Add(std::string pascalExpression, std::string ours) {
        FExpressions.push_back(std::move(pascalExpression));
        FOurs.push_back(std::move(ours));
    }

    // Builds and runs one program (with `uses` and `declarations`, after the helpers above) that writes each
    // expression, and compares its lines with ours.
    void ExpectSameAsPascal(const std::string& uses, const std::string& declarations = "",
                            const std::string& prelude = "") const {
        std::string program = "program reference;\n{$mode objfpc}{$H+}\nuses " + uses + ";\n" + PascalHelpers +
                              declarations + "\nbegin\n" + prelude + "\n";
        for (const std::string& e : FExpressions) program += "  writeln(Esc(" + e + "));\n";
        program += "end.\n";
        std::string output = testkit::RunPascal(program);
        std::istringstream lines(output);
        std::string line;
        size_t i = 0;
        for (; std::getline(lines, line); ++i) {
            if (i >= FOurs.size()) {
                ADD_FAILURE() << "extra reference line: " << line;
                continue;
            }
            EXPECT_EQ(Esc(FOurs[i]), line) << "case " << i << ": " << FExpressions[i];
        }
        EXPECT_EQ(i, FOurs.size()) << "the reference program wrote fewer lines than there are cases";
    }

private:
    std::vector<std::string> FExpressions;
    std::vector<std::string> FOurs;
};

} // namespace zf::texttest
