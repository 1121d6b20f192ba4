#pragma once
// Tables of cases compared with Free Pascal. Each case pairs what a Pascal program prints with the line our
// code gives; ONE reference program prints every case of a table, and the lines are compared in order.
// Texts travel as Pascal literals (PascalStr) and come back through Esc, doubles travel as their exact bits.

#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "testkit/pascal_reference.h"

namespace zf::testkit {

// A Pascal expression for the bytes of s: 'abc'#13'd'.
std::string PascalStr(std::string_view s);

// Printable form of a result, the same on both sides: bytes outside ' '..'~' and '#' as #<code>.
std::string Esc(std::string_view s);

// The 16 hex digits of a double's bits.
std::string DoubleHex(double d);

// DoubleHex, or NaN for any NaN (whose sign the two sides need not share).
std::string DoubleBits(double d);

// A Pascal expression for the Double with exactly the bits of d: FromBits($...).
std::string PascalDouble(double d);

inline std::string BoolText(bool b) {
    return b ? "True" : "False";
}

// Pascal routines matching the ones above, declared by every table's program (and available to others):
// Esc(s), FromBits(bits) a Double, DoubleHex(d) and DoubleBits(d).
extern const char* const PascalReferenceHelpers;

// An exception as the reference programs print it: "EConvertError: message".
inline std::string ErrorText(const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
}

// Only the exception's class name.
inline std::string ErrorClass(const Exception& e) {
    return e.ClassName();
}

// What f gives, or the zf exception it raises as `describe` prints it (ErrorText unless told otherwise).
template <class F, class Describe = std::string (*)(const Exception&)>
std::string Guard(F&& f, Describe describe = ErrorText) {
    try {
        return f();
    } catch (const Exception& e) {
        return describe(e);
    }
}

// Compares our lines with a reference program's output, one line per case, in order; `labels` (if given)
// name the cases in failure messages.
void ExpectSameLines(const std::vector<std::string>& ours, const std::string& referenceOutput,
                     const std::vector<std::string>& labels = {});

class TReferenceTable {
public:
    // `uses` is the reference program's uses clause.
    explicit TReferenceTable(std::string uses = kPascalUnits);

    // A case whose Pascal expression (of type string) is printed through Esc, as is `ours`; `setup` are
    // Pascal statements run just before it.
    void Add(std::string pascalExpression, std::string ours, std::string setup = "");

    // A case whose Pascal statements write one line themselves; `ours` is compared with it as it is.
    // `label` names the case in failures (the statements if empty).
    void AddLine(std::string pascalStatements, std::string ours, std::string label = "");

    // Pascal statements that write nothing, run before the next case (e.g. changing settings).
    void AddSetup(const std::string& pascalStatements) { FSetup += pascalStatements + "\n"; }

    // Builds and runs one program (the helpers above, then `declarations`; `prelude` starts the main block)
    // that runs every case, and compares its lines with ours.
    void ExpectSameAsPascal(const std::string& declarations = "", const std::string& prelude = "") const;

private:
    std::string FUses;
    std::vector<std::string> FStatements;
    std::vector<std::string> FOurs;
    std::vector<std::string> FLabels;
    std::string FSetup; // waiting for the next case
};

} // namespace zf::testkit
