// Random typed expressions, the same text run by the engine and by Free Pascal: every value and its type class
// must agree. The generator keeps integer magnitudes far from Int64 overflow (where Pascal wraps silently and
// variants widen) and divides only by values that cannot be zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>

#include "script_fixture.h"
#include "testkit/pascal_reference.h"

namespace zf::script::testing {
namespace {

struct TGen {
    std::mt19937 Rng;
    explicit TGen(uint32_t seed) : Rng(seed) {}

    int Pick(int n) { return static_cast<int>(Rng() % static_cast<uint32_t>(n)); }

    struct TInt {
        std::string Text;
        double Bound; // the largest magnitude it can have
    };

    TInt Int(int depth) {
        if (depth == 0 || Pick(4) == 0) {
            switch (Pick(6)) {
            case 0: return {std::to_string(Pick(101)), 100};
            case 1: return {"(-" + std::to_string(Pick(100) + 1) + ")", 100};
            case 2: return {Pick(2) ? "i1" : "i2", 100};
            case 3: return {"j1", 5e6};
            // Char + Char is a short string in Free Pascal, whose Length is a byte (not Length(...) differs).
            case 4: return {"Integer(Length(" + Str(1) + "))", 40};
            // Free Pascal types Ord of a Boolean as a byte (not Ord(False) is 255); the engine as an Integer.
            default: return {"Integer(Ord(" + Bool(1) + "))", 1};
            }
        }
        TInt a = Int(depth - 1), b = Int(depth - 1);
        switch (Pick(10)) {
        case 0:
            if (a.Bound * b.Bound < 1e17) return {"(" + a.Text + " * " + b.Text + ")", a.Bound * b.Bound};
            [[fallthrough]];
        case 1: return {"(" + a.Text + " + " + b.Text + ")", a.Bound + b.Bound};
        case 2: return {"(" + a.Text + " - " + b.Text + ")", a.Bound + b.Bound};
        case 3: return {"(" + a.Text + " div (" + b.Text + " or 1))", a.Bound};
        case 4: return {"(" + a.Text + " mod (" + b.Text + " or 1))", a.Bound};
        case 5: return {"(" + a.Text + " and " + b.Text + ")", 2 * std::max(a.Bound, b.Bound) + 1};
        case 6: return {"(" + a.Text + " or " + b.Text + ")", 2 * std::max(a.Bound, b.Bound) + 1};
        case 7: return {"(" + a.Text + " xor " + b.Text + ")", 2 * std::max(a.Bound, b.Bound) + 1};
        case 8: return {"(not " + a.Text + ")", a.Bound + 1};
        default: return {"Integer(" + a.Text + ")", std::min(a.Bound, 2147483648.0)};
        }
    }

    std::string Flt(int depth) {
        static const char* const literals[] = {"0.5", "1.25", "2.0", "3.75", "10.5", "0.125", "1e3", "2.5e-2"};
        if (depth == 0 || Pick(4) == 0) {
            switch (Pick(4)) {
            // Free Pascal gives a float constant the smallest type that holds it exactly (0.5 is a Single, and
            // Single meeting an integer computes in Single); Double(...) keeps both sides in Double.
            case 0: return std::string("Double(") + literals[Pick(8)] + ")";
            case 1: return Pick(2) ? "d1" : "d2";
            case 2: return Int(1).Text;
            default: return "(-d1)";
            }
        }
        std::string a = Flt(depth - 1), b = Flt(depth - 1);
        switch (Pick(5)) {
        case 0: return "(" + a + " + " + b + ")";
        case 1: return "(" + a + " - " + b + ")";
        case 2: return "(" + a + " * " + b + ")";
        case 3: return "(" + a + " / (d1 * d1 + " + b + " * " + b + " + 0.5))";
        default: return "(" + Int(depth - 1).Text + " / (i1 * i1 + 1))";
        }
    }

    std::string Bool(int depth) {
        static const char* const rel[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        if (depth == 0 || Pick(4) == 0) {
            switch (Pick(4)) {
            case 0: return Pick(2) ? "b1" : "b2";
            case 1: return Pick(2) ? "True" : "False";
            case 2: return "(" + Int(1).Text + rel[Pick(6)] + Int(1).Text + ")";
            default: return "(" + Str(1) + rel[Pick(6)] + Str(1) + ")";
            }
        }
        switch (Pick(6)) {
        case 0: return "(" + Bool(depth - 1) + " and " + Bool(depth - 1) + ")";
        case 1: return "(" + Bool(depth - 1) + " or " + Bool(depth - 1) + ")";
        case 2: return "(" + Bool(depth - 1) + " xor " + Bool(depth - 1) + ")";
        case 3: return "(not " + Bool(depth - 1) + ")";
        case 4: return "(" + Flt(depth - 1) + rel[Pick(6)] + Flt(depth - 1) + ")";
        default: return "(" + Int(depth - 1).Text + rel[Pick(6)] + Int(depth - 1).Text + ")";
        }
    }

    std::string Str(int depth) {
        static const char* const literals[] = {"'ab'", "''", "'Z'", "'a''b'", "'x'#9'y'"};
        if (depth == 0 || Pick(3) == 0) {
            switch (Pick(3)) {
            case 0: return literals[Pick(5)];
            case 1: return Pick(2) ? "s1" : "s2";
            default: return "s1[1]";
            }
        }
        return "(" + Str(depth - 1) + " + " + Str(depth - 1) + ")";
    }

    std::string Any() {
        switch (Pick(5)) {
        case 0:
        case 1: return Int(3).Text;
        case 2: return Flt(3);
        case 3: return Bool(3);
        default: return Str(2);
        }
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) r.push_back(line);
    return r;
}

const char* const kDeclarations = "var i1, i2, iw: Integer; j1: Int64; d1, d2: Double; b1, b2: Boolean; s1, s2: string;";

void CompareBatch(uint32_t seed, int count) {
    TGen gen(seed);
    std::string setup = "i1 := " + std::to_string(gen.Pick(199) - 99) + "; i2 := " + std::to_string(gen.Pick(100) + 1) +
                        "; j1 := " + std::to_string(gen.Pick(5000000)) + "; d1 := " +
                        std::to_string(gen.Pick(64) - 32) + ".25; d2 := -0.375; b1 := " +
                        (gen.Pick(2) ? "True" : "False") + "; b2 := not b1; s1 := 'cab'; s2 := 'cb';\n";
    std::vector<std::string> exprs;
    std::string statements = setup;
    for (int i = 0; i < count; ++i) {
        std::string e = gen.Any();
        exprs.push_back(e);
        statements += "Show(" + e + ");\n";
        // A store into an Integer wraps as Pascal's does.
        if (i % 7 == 0) {
            std::string w = gen.Int(3).Text;
            exprs.push_back("iw := " + w);
            statements += "iw := " + w + "; Show(iw);\n";
        }
    }
    std::vector<std::string> ours = Lines(RunSnippet(kDeclarations, statements));
    std::vector<std::string> theirs = Lines(RunInFpc({{"batch", kDeclarations, statements}})[0]);
    ASSERT_EQ(ours.size(), theirs.size()) << "seed " << seed << (ours.empty() ? "" : "; ours end with " + ours.back());
    int mismatches = 0;
    for (size_t i = 0; i < ours.size() && mismatches < 10; ++i)
        if (ours[i] != theirs[i]) {
            ++mismatches;
            ADD_FAILURE() << "seed " << seed << ": " << exprs[i] << "\n  ours: " << ours[i] << "\n  fpc:  " << theirs[i];
        }
}

TEST(ExpressionGenerator, TypedExpressionsMatchFreePascal) {
    for (uint32_t seed : {1u, 2u, 3u}) CompareBatch(seed, 250);
}

} // namespace
} // namespace zf::script::testing
