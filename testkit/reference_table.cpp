/*
 * Collects pairs of a Pascal statement and the line our code gives for it, then runs all
 * statements as one Pascal program and compares its output line by line. Cases, expected lines and
 * labels are kept in parallel vectors, so a line's position in the output is what ties it to its
 * case. Text is escaped by the same rule on both sides, which keeps a value with line breaks on
 * one line.
 */
#include "testkit/reference_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>

#include "testkit/pascal_reference.h"

namespace zf::testkit {

// Writes the bytes as a Pascal literal, leaving the quotes for each unprintable byte and doubling
// inner quotes: a'b, a newline and c become 'a''b'#10'c'.
std::string PascalStr(std::string_view s) {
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

std::string Esc(std::string_view s) {
    std::string r;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        // The # is escaped too, as #35, so a real # cannot be mistaken for the start of an escape.
        // The Pascal Esc below must follow the same rule.
        if (c < ' ' || c > '~' || c == '#')
            r += '#' + std::to_string(c);
        else
            r += ch;
    }
    return r;
}

std::string DoubleHex(double d) {
    static const char hex[] = "0123456789ABCDEF";
    uint64_t bits = std::bit_cast<uint64_t>(d);
    std::string r(16, '0');
    // Fills from the last digit, taking the low four bits each time; 1.0 gives 3FF0000000000000.
    for (int i = 15; i >= 0; --i, bits >>= 4)
        r[i] = hex[bits & 15];
    return r;
}

// All NaNs become one word, so their sign and payload do not matter, while 0.0 and -0.0 stay
// different.
std::string DoubleBits(double d) {
    return std::isnan(d) ? "NaN" : DoubleHex(d);
}

// Passes the exact bits, so no decimal rounding comes between the two programs. FromBits is in the
// helpers below.
std::string PascalDouble(double d) {
    return "FromBits($" + DoubleHex(d) + ")";
}

const char* const PascalReferenceHelpers = R"(
function Esc(const s: RawByteString): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to Length(s) do
    if (s[i] < ' ') or (s[i] > '~') or (s[i] = '#') then Result := Result + '#' + IntToStr(Ord(s[i]))
    else Result := Result + s[i];
end;
function FromBits(bits: Int64): Double; begin Move(bits, Result, 8); end;
function DoubleHex(d: Double): string; begin Result := IntToHex(PInt64(@d)^, 16); end;
function DoubleBits(d: Double): string;
var q: QWord;
begin
  q := PQWord(@d)^;
  if (q and $7FF0000000000000 = $7FF0000000000000) and (q and $000FFFFFFFFFFFFF <> 0) then Result := 'NaN'
  else Result := DoubleHex(d);
end;
)";

// Failures do not stop the loop, so one run reports every differing line. A case that writes two
// lines or none shifts all the cases after it.
void ExpectSameLines(const std::vector<std::string>& ours, const std::string& referenceOutput,
                     const std::vector<std::string>& labels) {
    std::istringstream lines(referenceOutput);
    std::string line;
    size_t i = 0;
    for (; std::getline(lines, line); ++i) {
        if (i >= ours.size()) {
            ADD_FAILURE() << "extra reference line: " << line;
            continue;
        }
        EXPECT_EQ(ours[i], line) << "case " << i << ": "
                                 << (i < labels.size() ? labels[i] : "line " + std::to_string(i + 1));
    }
    EXPECT_EQ(i, ours.size()) << "the reference program wrote fewer lines than there are cases";
}

TReferenceTable::TReferenceTable(std::string uses) : FUses(std::move(uses)) {}

void TReferenceTable::Add(std::string pascalExpression, std::string ours, std::string setup) {
    // Pending setup goes in front of this case alone, as the exchange empties FSetup. The
    // expression must give a string, since it is passed to Esc.
    FStatements.push_back(std::exchange(FSetup, {}) + setup + "\nwriteln(Esc(" + pascalExpression + "));");
    FOurs.push_back(Esc(ours));
    FLabels.push_back(std::move(pascalExpression));
}

void TReferenceTable::AddLine(std::string pascalStatements, std::string ours, std::string label) {
    FLabels.push_back(label.empty() ? pascalStatements : std::move(label));
    // Unlike Add, nothing is escaped here: the statements must write exactly one line, and ours
    // must be that line as written.
    FStatements.push_back(std::exchange(FSetup, {}) + pascalStatements);
    FOurs.push_back(std::move(ours));
}

void TReferenceTable::ExpectSameAsPascal(const std::string& declarations, const std::string& prelude) const {
    // A large table goes into procedures of a few hundred cases: one huge block is too much for the compiler.
    // A small one stays in the main block, where statements may use global loop counters.
    constexpr size_t kCasesPerBlock = 300;
    std::string procedures, body = prelude + "\n";
    if (FStatements.size() <= kCasesPerBlock) {
        for (const std::string& s : FStatements)
            body += s + "\n";
    } else {
        // With 301 cases, Part0 holds 300 and Part1 the last one. The calls are added in the same
        // order, which keeps the output in step with FOurs.
        for (size_t first = 0, part = 0; first < FStatements.size(); first += kCasesPerBlock, ++part) {
            std::string name = "Part" + std::to_string(part);
            procedures += "procedure " + name + ";\nbegin\n";
            for (size_t i = first; i < std::min(FStatements.size(), first + kCasesPerBlock); ++i)
                procedures += FStatements[i] + "\n";
            procedures += "end;\n";
            body += name + ";\n";
        }
    }
    // Setup that no case followed still runs, at the end of the main block.
    body += FSetup;
    std::string program =
        PascalProgram(body, std::string(PascalReferenceHelpers) + declarations + "\n" + procedures, FUses);
    ExpectSameLines(FOurs, RunPascal(program), FLabels);
}

} // namespace zf::testkit
