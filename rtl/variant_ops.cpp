// Comparison and arithmetic of variants. Both operands are first mapped to a common kind (the runtime's
// tables below); the operation then runs on values converted to that kind.

#include <cmath>
#include <type_traits>

#include "rtl/currency.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "rtl/variant_internal.h"

namespace zf {

namespace {

using VA = VariantAccess;

// The values index the rows (left operand) and columns (right operand) of CmpCommon and OpCommon,
// so a new kind or another order means changing both tables.
enum TCommonType {
    ctEmpty,
    ctAny,
    ctError,
    ctLongInt,
    ctBoolean,
    ctFloat,
    ctDate,
    ctCurrency,
    ctInt64,
    ctNull,
    ctWideStr,
    ctString
};

// In the runtime's order: the operator dispatch below tests ranges of it.
enum TVarOp {
    // The values also index the names in OpText, which must keep this order.
    opAdd,
    opSubtract,
    opMultiply,
    opDivide,
    opIntDivide,
    opModulus,
    opShiftLeft,
    opShiftRight,
    opAnd,
    opOr,
    opXor,
    opCompare,
    opNegate,
    opNot,
    opCmpEq,
    opCmpNe,
    opCmpLt,
    opCmpLe,
    opCmpGt,
    opCmpGe
};

const char* OpText(TVarOp op) {
    static const char* const texts[] = {"+",   "-", "*", "/",   "div", "mod", "shl", "shr", "and", "or",
                                        "xor", "",  "-", "not", "=",   "<>",  "<",   "<=",  ">",   ">="};
    return texts[op];
}

[[noreturn]] void InvalidOp(const Variant& l, const Variant& r, TVarOp op) {
    throw EVariantInvalidOpError("Invalid variant operation " + VarTypeAsText(l.VType()) + " " + OpText(op) +
                                 " " + VarTypeAsText(r.VType()));
}

[[noreturn]] void InvalidUnaryOp(const Variant& v, TVarOp op) {
    throw EVariantInvalidOpError(std::string("Invalid variant operation ") + OpText(op) + " " +
                                 VarTypeAsText(v.VType()));
}

// LongWord is grouped with Int64 because its upper half does not fit a LongInt. Types without a
// case, arrays among them, become ctError, for which both tables hold X against every partner, so
// arithmetic on them raises.
TCommonType CommonTypeOf(TVarType t) {
    switch (t) {
    case varEmpty:
        return ctEmpty;
    case varNull:
        return ctNull;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
        return ctLongInt;
    case varSingle:
    case varDouble:
        return ctFloat;
    case varCurrency:
        return ctCurrency;
    case varDate:
        return ctDate;
    // All text here is UTF-8; the wide kinds differ from varString only in their type code.
    case varOleStr:
    case varUString:
        return ctWideStr;
    case varBoolean:
        return ctBoolean;
    case varLongWord:
    case varInt64:
    case varQWord:
        return ctInt64;
    case varString:
        return ctString;
    case varAny:
        return ctAny;
    default:
        return ctError;
    }
}

// clang-format off
constexpr TCommonType E = ctEmpty, A = ctAny, X = ctError, L = ctLongInt, B = ctBoolean, F = ctFloat,
                      D = ctDate, C = ctCurrency, I = ctInt64, N = ctNull, W = ctWideStr, S = ctString;

// The kind two operands are compared as.
constexpr TCommonType CmpCommon[12][12] = {
    /* Empty    */ {E, E, X, E, E, E, E, E, E, E, E, E},
    /* Any      */ {E, A, X, A, A, A, A, A, A, A, A, A},
    /* Error    */ {X, X, X, X, X, X, X, X, X, X, X, X},
    /* LongInt  */ {E, A, X, L, B, F, D, C, I, N, F, F},
    /* Boolean  */ {E, A, X, L, B, F, D, C, I, N, W, S},
    /* Float    */ {E, A, X, F, F, F, D, C, F, N, F, F},
    /* Date     */ {E, A, X, D, D, D, D, D, D, N, D, D},
    /* Currency */ {E, A, X, C, C, C, D, C, C, N, C, C},
    /* Int64    */ {E, A, X, I, I, F, D, C, I, N, F, F},
    /* Null     */ {E, A, X, N, N, N, N, N, N, N, N, N},
    /* WideStr  */ {E, A, X, F, W, F, D, C, F, N, W, W},
    /* String   */ {E, A, X, F, S, F, D, C, F, N, W, S},
};

// The kind two operands are combined as by an arithmetic or logical operator.
constexpr TCommonType OpCommon[12][12] = {
    /* Empty    */ {E, A, X, E, E, E, E, E, E, E, E, E},
    /* Any      */ {A, A, X, A, A, A, A, A, A, A, A, A},
    /* Error    */ {X, X, X, X, X, X, X, X, X, X, X, X},
    /* LongInt  */ {E, A, X, L, B, F, D, C, I, N, F, F},
    /* Boolean  */ {E, A, X, L, B, F, D, C, I, N, B, B},
    /* Float    */ {E, A, X, F, F, F, D, C, F, N, F, F},
    /* Date     */ {E, A, X, D, D, D, D, D, D, N, D, D},
    /* Currency */ {E, A, X, C, C, C, D, C, C, N, C, C},
    /* Int64    */ {E, A, X, I, I, F, D, C, I, N, F, F},
    /* Null     */ {E, A, X, N, N, N, N, N, N, N, N, N},
    /* WideStr  */ {E, A, X, F, B, F, D, C, F, N, W, W},
    /* String   */ {E, A, X, F, B, F, D, C, F, N, W, S},
};
// clang-format on

// --- comparison -----------------------------------------------------------------------------------

int Sign(int64_t l, int64_t r) {
    // Compares instead of subtracting, since the difference of two distant Int64 values can
    // overflow.
    return l < r ? -1 : l > r ? 1 : 0;
}

// Unequal floats (NaN included) count as "less" for = and <>, as the runtime does.
int CompareFloat(double l, double r, TVarOp op) {
    if (l == r) return 0;
    // For the ordering operators a NaN on either side ends in 1: NaN > 1 and 1 > NaN are both
    // true, while < and <= are false.
    return (op == opCmpEq || op == opCmpNe || l < r) ? -1 : 1;
}

int CompareText(const std::string& l, const std::string& r, TVarOp op) {
    // Texts of different length cannot be equal, so the scan is skipped. This -1 means no more
    // than "not equal" and says nothing about order.
    if ((op == opCmpEq || op == opCmpNe) && l.size() != r.size()) return -1;
    int c = CompareStr(l, r);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Null is equal to Null only, and less than anything but Empty.
int CompareNull(TCommonType l, TCommonType r, TVarOp op) {
    // l and r are kinds, not values, so equal kinds mean that both operands are Null. Pairs with
    // Empty are settled in Compare.
    if (op == opCmpEq || op == opCmpNe) return l == r ? 0 : -1;
    return l == ctNull ? (r == ctNull ? 0 : -1) : 1;
}

// Negative, zero or positive for the operator `op`; for = and <> just zero or nonzero has a
// meaning. The common kind can depend on the side an operand stands on: 1 = True is compared as
// Boolean and is equal, but True = 1 is compared as LongInt, -1 against 1, and is not.
int Compare(const Variant& l, const Variant& r, TVarOp op) {
    TCommonType lt = CommonTypeOf(l.VType()), rt = CommonTypeOf(r.VType());
    switch (CmpCommon[lt][rt]) {
    case ctEmpty:
        // Empty is ranked without converting the other side: Empty = 0 is false and Empty < -5 is
        // true.
        return lt == ctEmpty ? (rt == ctEmpty ? 0 : -1) : 1;
    case ctLongInt:
        return Sign(VariantToLongInt(l), VariantToLongInt(r));
    case ctFloat:
        // A number against text meets here: 10 and "9" compare as numbers, while the strings "10"
        // and "9" compare as text. Text that is no number raises a type mismatch, even for =.
        return CompareFloat(VariantToDouble(l), VariantToDouble(r), op);
    case ctBoolean:
        return Sign(VariantToBoolean(l), VariantToBoolean(r));
    case ctInt64:
        return Sign(VariantToInt64(l), VariantToInt64(r));
    case ctNull:
        return CompareNull(lt, rt, op);
    case ctDate:
        // Both sides must lie in the date range, so comparing a date with a number beyond it
        // raises.
        return CompareFloat(VariantToDate(l), VariantToDate(r), op);
    case ctCurrency:
        return Sign(VariantToCurrency(l), VariantToCurrency(r));
    case ctWideStr:
    case ctString:
        // A Boolean beside text is compared as "True" or "False".
        return CompareText(VariantToText(l), VariantToText(r), op);
    default:
        // Null beside an array still has an answer: = is false, <> is true, and Null is the
        // lesser. Without a Null the pair raises.
        if (lt == ctNull || rt == ctNull) {
            if (op == opCmpEq || op == opCmpNe) return l.VType() == r.VType() ? 0 : -1;
            return lt == ctNull ? (rt == ctNull ? 0 : -1) : 1;
        }
        InvalidOp(l, r, op);
    }
}

// --- arithmetic -----------------------------------------------------------------------------------

[[noreturn]] void IntDivByZero() {
    throw EDivByZero("Division by zero");
}

// A float division by zero raises: the runtime runs with floating-point exceptions enabled.
void CheckDivisor(long double a, long double b) {
    // A NaN divisor is unequal to zero and passes. 0 / 0 and NaN / 0 raise EInvalidOp, 5 / 0
    // raises EZeroDivide.
    if (b != 0) return;
    if (a == 0 || std::isnan(a)) throw EInvalidOp("Invalid floating point operation");
    throw EZeroDivide("Floating point division by zero");
}

Variant FloatOp(const Variant& l, const Variant& r, TVarOp op) {
    // Both operands are converted before the operator is looked at, so text that is no number
    // raises a type mismatch first.
    double a = VariantToDouble(l), b = VariantToDouble(r);
    switch (op) {
    case opAdd:
        return a + b;
    case opSubtract:
        return a - b;
    case opMultiply:
        return a * b;
    case opDivide:
        CheckDivisor(a, b);
        return a / b;
    default:
        InvalidOp(l, r, op);
    }
}

// div, mod and the bitwise operators on the integers a and b (LongInt or Int64) of the operands l and r;
// x div -1 wraps and x mod -1 is 0, as in the runtime.
template <class T> Variant IntegerOp(T a, T b, const Variant& l, const Variant& r, TVarOp op) {
    using U = std::make_unsigned_t<T>;
    switch (op) {
    case opIntDivide:
        if (b == 0) IntDivByZero();
        // Dividing the smallest value by -1 is undefined in C++, so a is negated in the unsigned
        // type instead; for a 32-bit T, -2147483648 comes back as itself.
        return b == -1 ? static_cast<T>(U(0) - static_cast<U>(a)) : static_cast<T>(a / b);
    case opModulus:
        if (b == 0) IntDivByZero();
        // The result takes the sign of a, so -7 mod 3 is -1. The smallest value % -1 would be
        // undefined too, hence the separate case.
        return b == -1 ? T(0) : static_cast<T>(a % b);
    case opAnd:
        return static_cast<T>(a & b);
    case opOr:
        return static_cast<T>(a | b);
    case opXor:
        return static_cast<T>(a ^ b);
    // The shift operators have no case and raise here.
    default:
        InvalidOp(l, r, op);
    }
}

Variant LongIntOp(const Variant& l, const Variant& r, TVarOp op) {
    int32_t a = VariantToLongInt(l), b = VariantToLongInt(r);
    return IntegerOp(a, b, l, r, op);
}

// Int64 arithmetic; a sum, difference or product that overflows is done in Double instead.
Variant Int64Op(const Variant& l, const Variant& r, TVarOp op) {
    int64_t a = VariantToInt64(l), b = VariantToInt64(r), result;
    bool overflow;
    switch (op) {
    case opAdd:
        overflow = __builtin_add_overflow(a, b, &result);
        break;
    case opSubtract:
        overflow = __builtin_sub_overflow(a, b, &result);
        break;
    case opMultiply:
        overflow = __builtin_mul_overflow(a, b, &result);
        break;
    default:
        return IntegerOp(a, b, l, r, op);
    }
    // FloatOp starts again from the operands, not from the wrapped `result`: 9223372036854775807 +
    // 1 gives the Double 9223372036854775808.
    return overflow ? FloatOp(l, r, op) : Variant(result);
}

// Int64 arithmetic whose result narrows to Integer when it fits.
Variant Int64To32Op(const Variant& l, const Variant& r, TVarOp op) {
    Variant v = Int64Op(l, r, op);
    // A Double that Int64Op returned after an overflow stays as it is. 1 + 2 gives the Integer 3,
    // but 2000000000 * 2 stays an Int64.
    if (v.VType() == varInt64) {
        int64_t n = VA::Int(v);
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
    }
    return v;
}

Variant BoolOp(const Variant& l, const Variant& r, TVarOp op) {
    bool a = VariantToBoolean(l), b = VariantToBoolean(r);
    switch (op) {
    case opAnd:
        return a && b;
    case opOr:
        return a || b;
    case opXor:
        return a != b;
    default:
        InvalidOp(l, r, op);
    }
}

// Null with and/or keeps a known result (False and Null = False, True or Null = True); every other
// operation on Null gives Null.
Variant NullOp(const Variant& l, const Variant& r, TVarOp op) {
    if (op != opAnd && op != opOr) return Null();
    bool lNull = VarIsNull(l), rNull = VarIsNull(r);
    if (lNull && rNull) return l;
    if (lNull) {
        bool b = VariantToBoolean(r);
        // The deciding operand is returned itself, not as a Boolean: Null and 0 gives the Integer
        // 0, Null or 5 gives 5. Otherwise l is returned, which is Null here.
        return (op == opAnd ? !b : b) ? r : l;
    }
    if (rNull) {
        bool b = VariantToBoolean(l);
        // The mirrored case, with l deciding: 0 and Null gives 0, 5 and Null gives Null.
        return (op == opAnd ? b : !b) ? Null() : l;
    }
    InvalidOp(l, r, op);
}

Variant DateOp(const Variant& l, const Variant& r, TVarOp op) {
    // A number counts as days and text is parsed as a date; an operand outside the date range
    // raises before the sum is made.
    TDateTime a = VariantToDate(l), b = VariantToDate(r);
    switch (op) {
    case opAdd:
        return VarFromDateTime(a + b);
    case opSubtract:
        return VarFromDateTime(a - b);
    default:
        InvalidOp(l, r, op);
    }
}

// Currency results: products and quotients are computed in extended precision and rounded half to
// even to four decimals.
int64_t ScaledFromExtended(long double value) {
    long double scaled = value * Currency::Scale;
    // Written as a negation so that NaN is refused too. The bound keeps the cast below within
    // int64_t, where a larger value would be undefined.
    if (!(std::fabs(scaled) < 9.2233720368547758e18L)) throw EInvalidOp("Invalid floating point operation");
    // nearbyint follows the current rounding mode, by default half to even: a scaled 2.5 becomes
    // 2, a scaled 3.5 becomes 4.
    return static_cast<int64_t>(std::nearbyint(scaled));
}

// lt and rt tell which operand is the Currency. That decides how the other one is read for * and
// /, and which type a quotient gets.
Variant CurrencyOp(const Variant& l, const Variant& r, TVarOp op, TCommonType lt, TCommonType rt) {
    auto asCurr = [](const Variant& v) {
        return static_cast<long double>(VariantToCurrency(v)) / Currency::Scale;
    };
    auto asDouble = [](const Variant& v) { return static_cast<long double>(VariantToDouble(v)); };
    switch (op) {
    case opAdd:
        // The other operand becomes a Currency first, so the sum is made on scaled integers: 1.5 +
        // 2 is 15000 + 20000, which is 3.5.
        return Currency::FromRaw(VariantToCurrency(l)) + Currency::FromRaw(VariantToCurrency(r));
    case opSubtract:
        return Currency::FromRaw(VariantToCurrency(l)) - Currency::FromRaw(VariantToCurrency(r));
    case opMultiply:
    case opDivide: {
        long double a, b;
        if (lt == ctCurrency) {
            a = asCurr(l);
            // The other operand keeps its full Double value, with no rounding to four decimals
            // before the operation: 10 * 0.12345 gives 1.2345.
            b = rt == ctCurrency ? asCurr(r) : asDouble(r);
        } else if (rt == ctCurrency) {
            // A number divided by a Currency is itself made a Currency first (the quotient is a Double).
            a = op == opDivide ? asCurr(l) : asDouble(l);
            b = asCurr(r);
        } else {
            InvalidOp(l, r, op);
        }
        if (op == opMultiply) return Currency::FromRaw(ScaledFromExtended(a * b));
        CheckDivisor(a, b);
        // The number 10 divided by the Currency 4 gives the Double 2.5; the Currency 10 divided by
        // 4 gives the Currency 2.5.
        if (lt != ctCurrency) return static_cast<double>(a / b);
        return Currency::FromRaw(ScaledFromExtended(a / b));
    }
    default:
        InvalidOp(l, r, op);
    }
}

// Looks up the common kind, with the left operand as the row, and hands over to the routine for
// that kind and operator. Operands must not be swapped on the way, since the table is not
// symmetric. The range tests lean on TVarOp's order: op <= opMultiply means add, subtract or
// multiply.
Variant Operate(const Variant& l, const Variant& r, TVarOp op) {
    TCommonType lt = CommonTypeOf(l.VType()), rt = CommonTypeOf(r.VType());
    switch (OpCommon[lt][rt]) {
    case ctEmpty:
        // Empty counts as zero for a division: the runtime stops with its run-time error 200, which is
        // "Division by zero" where it becomes an exception.
        if (op == opDivide || op == opIntDivide || op == opModulus) IntDivByZero();
        // The other operand is ignored: 5 + Empty is Empty, not 5.
        return Variant();
    case ctLongInt:
        // Int64 holds the sum, difference or product of any two 32-bit values, so nothing is lost
        // before the result is narrowed.
        if (op <= opMultiply) return Int64To32Op(l, r, op);
        // The / operator gives a Double even for whole numbers: 7 / 2 is 3.5.
        if (op == opDivide) return FloatOp(l, r, op);
        return LongIntOp(l, r, op);
    case ctFloat:
        if (op <= opDivide) return FloatOp(l, r, op);
        // div, mod and the bitwise operators convert each operand to Int64 first: 7.9 div 2 is 8
        // div 2, which is 4.
        return Int64To32Op(l, r, op);
    case ctBoolean:
        // True counts as -1, so True + True is the Double -2.
        if (op <= opMultiply) return FloatOp(l, r, op);
        if (op >= opIntDivide && op <= opShiftRight) return LongIntOp(l, r, op);
        // The side matters here as well: 6 and True has the Boolean kind and gives True, while
        // True and 6 has the LongInt kind and gives -1 and 6, which is 6.
        if (op >= opAnd && op <= opXor) return BoolOp(l, r, op);
        InvalidOp(l, r, op);
    case ctInt64:
        if (op == opDivide) return FloatOp(l, r, op);
        // The result is not narrowed: a LongWord 1 plus an Integer 1 is the Int64 2.
        return Int64Op(l, r, op);
    case ctNull:
        return NullOp(l, r, op);
    case ctWideStr:
    case ctString:
        // Text is joined only when both sides are text: "2" + "3" is "23", but "2" + 3 has the
        // Float kind and is 5. Two varStrings give a varString; with a wide kind on either side
        // the result is a varOleStr.
        if (op == opAdd)
            return Variant::FromText(VariantToText(l) + VariantToText(r),
                                     OpCommon[lt][rt] == ctString ? varString : varOleStr);
        if (op <= opDivide) return FloatOp(l, r, op);
        return Int64To32Op(l, r, op);
    case ctDate:
        if (op == opAdd) return DateOp(l, r, op);
        // A date less a number stays a date; the type changes only when both operands are dates.
        if (op == opSubtract) {
            Variant v = DateOp(l, r, op);
            return lt == rt ? Variant(VA::Dbl(v)) : v; // date - date is a number of days
        }
        // The result is a plain Double, no longer a date.
        if (op == opMultiply || op == opDivide) return FloatOp(l, r, op);
        return Int64To32Op(l, r, op);
    case ctCurrency:
        if (op <= opDivide) return CurrencyOp(l, r, op, lt, rt);
        // Currency operands are rounded half to even to whole numbers first, so 2.5 div 1 is 2.
        return Int64To32Op(l, r, op);
    default:
        InvalidOp(l, r, op);
    }
}

} // namespace

// Each operator passes its own code, because Compare's nonzero result for = does not order the
// operands and could not serve < or >.
bool operator==(const Variant& a, const Variant& b) {
    return Compare(a, b, opCmpEq) == 0;
}
// As the runtime's compiler does it: a <> b is not (a = b).
bool operator!=(const Variant& a, const Variant& b) {
    return !(a == b);
}
bool operator<(const Variant& a, const Variant& b) {
    return Compare(a, b, opCmpLt) < 0;
}
bool operator<=(const Variant& a, const Variant& b) {
    return Compare(a, b, opCmpLe) <= 0;
}
bool operator>(const Variant& a, const Variant& b) {
    return Compare(a, b, opCmpGt) > 0;
}
bool operator>=(const Variant& a, const Variant& b) {
    return Compare(a, b, opCmpGe) >= 0;
}

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
    bool aClear = VarIsEmpty(a) || VarIsNull(a), bClear = VarIsEmpty(b) || VarIsNull(b);
    if (aClear && a.VType() == b.VType()) return vrEqual;
    // Empty and Null are settled before the operators, which would rank them below other values.
    // Two values that are neither can still be unordered: a NaN on either side ends as
    // vrGreaterThan.
    if (aClear || bClear) return vrNotEqual;
    if (a == b) return vrEqual;
    return a > b ? vrGreaterThan : vrLessThan;
}

bool VarSameValue(const Variant& a, const Variant& b) {
    if (VarIsEmpty(a) || VarIsNull(a)) return a.VType() == b.VType();
    if (VarIsEmpty(b) || VarIsNull(b)) return false;
    // Values of different types can be the same, such as the Integer 1 and the Double 1.0; a pair
    // that does not convert to its common kind raises.
    return a == b;
}

Variant operator+(const Variant& a, const Variant& b) {
    return Operate(a, b, opAdd);
}
Variant operator-(const Variant& a, const Variant& b) {
    return Operate(a, b, opSubtract);
}
Variant operator*(const Variant& a, const Variant& b) {
    return Operate(a, b, opMultiply);
}
Variant operator/(const Variant& a, const Variant& b) {
    return Operate(a, b, opDivide);
}
// Whole-number division has its own name because operator/ is the floating-point one: 7 and 2 give
// 3 here and 3.5 there.
Variant IntDiv(const Variant& a, const Variant& b) {
    return Operate(a, b, opIntDivide);
}
Variant operator%(const Variant& a, const Variant& b) {
    return Operate(a, b, opModulus);
}
// Bitwise or logical by the operands' kinds: 6 & 3 is 2, while two Booleans give a Boolean.
Variant operator&(const Variant& a, const Variant& b) {
    return Operate(a, b, opAnd);
}
Variant operator|(const Variant& a, const Variant& b) {
    return Operate(a, b, opOr);
}
Variant operator^(const Variant& a, const Variant& b) {
    return Operate(a, b, opXor);
}

// The compound operators can change the type of a: the Integer 2147483647 += 1 leaves an Int64. If
// the operation raises, a keeps its value, since the assignment comes last.
Variant& operator+=(Variant& a, const Variant& b) {
    return a = a + b;
}
Variant& operator-=(Variant& a, const Variant& b) {
    return a = a - b;
}
Variant& operator*=(Variant& a, const Variant& b) {
    return a = a * b;
}
Variant& operator/=(Variant& a, const Variant& b) {
    return a = a / b;
}

Variant operator-(const Variant& v) {
    switch (v.VType()) {
    case varEmpty:
        return int16_t(0);
    case varNull:
        return v;
    case varSmallint:
        // The cast wraps, so the Smallint -32768 stays -32768.
        return static_cast<int16_t>(-VA::Int(v));
    case varInteger:
        return static_cast<int32_t>(0u - static_cast<uint32_t>(VA::Int(v)));
    case varShortInt:
        return static_cast<int8_t>(-VA::Int(v));
    case varInt64:
        // Done in unsigned arithmetic, as negating the smallest Int64 is undefined for a signed
        // type; it comes back as itself.
        return static_cast<int64_t>(0 - VA::UInt(v));
    case varSingle:
        return -VA::Sgl(v);
    case varDouble:
        return -VA::Dbl(v);
    case varDate:
        return VarFromDateTime(-VA::Dbl(v));
    case varCurrency:
        return -Currency::FromRaw(VA::Int(v));
    // The runtime's odd rule: -True is -1, -False is 0.
    case varBoolean:
        return static_cast<int16_t>(VA::Bool(v) ? -1 : 0);
    case varByte:
        // Unsigned types move to a signed type that holds the result: Byte 255 gives the Smallint
        // -255, and Word below needs an Integer for -65535.
        return static_cast<int16_t>(-static_cast<int>(VA::UInt(v)));
    case varWord:
        return static_cast<int32_t>(-static_cast<int32_t>(VA::UInt(v)));
    case varLongWord:
        // With the top bit set the value does not fit an Integer: 3000000000 gives an Int64, 5
        // gives the Integer -5.
        if (VA::UInt(v) & 0x80000000u) return -static_cast<int64_t>(VA::UInt(v));
        return -static_cast<int32_t>(VA::UInt(v));
    case varQWord:
        // A QWord from 2 to the 63rd upwards does not fit Int64 and raises instead of wrapping.
        if (VA::UInt(v) >> 63)
            throw EVariantOverflowError(
                "Range check error while converting variant of type (QWord) into type (Int64)");
        return -static_cast<int64_t>(VA::UInt(v));
    case varString:
    case varOleStr:
    case varUString:
        // The text is read as a number and the result is a Double, also for whole numbers such as
        // "5".
        return -VariantToDouble(v);
    default:
        InvalidUnaryOp(v, opNegate);
    }
}

namespace {

// not of a whole number: Integer when it fits, else Int64.
Variant NotOrdinal(int64_t i) {
    // 5 gives the Integer -6, 5000000000 the Int64 -5000000001. Inverting maps the Integer range
    // onto itself, so testing i covers the result too.
    if (i < INT32_MIN || i > INT32_MAX) return ~i;
    return ~static_cast<int32_t>(i);
}

} // namespace

// Integer types keep their own type: the bits are inverted in 64 bits and the cast cuts them to
// width, so Byte 1 gives 254. A Boolean is negated logically.
Variant operator~(const Variant& v) {
    switch (v.VType()) {
    case varEmpty:
        return int8_t(-1); // the runtime's literal -1 is a ShortInt
    case varNull:
        return v;
    case varSmallint:
        return static_cast<int16_t>(~VA::Int(v));
    case varInteger:
        return static_cast<int32_t>(~VA::Int(v));
    case varShortInt:
        return static_cast<int8_t>(~VA::Int(v));
    case varInt64:
        return ~VA::Int(v);
    case varByte:
        return static_cast<uint8_t>(~VA::UInt(v));
    case varWord:
        return static_cast<uint16_t>(~VA::UInt(v));
    case varLongWord:
        return static_cast<uint32_t>(~VA::UInt(v));
    case varQWord:
        return ~VA::UInt(v);
    case varBoolean:
        return !VA::Bool(v);
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
        // Rounded to a whole number first: 2.7 becomes 3 and gives the Integer -4.
        return NotOrdinal(VariantToInt64(v));
    case varString:
    case varOleStr:
    case varUString: {
        int64_t i;
        // Integer text is tried before Boolean text, so "1" gives -2 and "True" gives False. Text
        // that is neither raises the invalid operation error, not a type mismatch.
        if (TryStrToInt64(VA::Str(v), i)) return NotOrdinal(i);
        bool b;
        if (!TryStrToBool(VA::Str(v), b)) InvalidUnaryOp(v, opNot);
        return !b;
    }
    default:
        InvalidUnaryOp(v, opNot);
    }
}

} // namespace zf
