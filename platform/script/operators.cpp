/*
 * Evaluates the script's unary and binary operators on Variants. A binary operation passes through
 * stages, and the first that can answer returns: membership and set operations on arrays, exact
 * Int64 arithmetic for two integers, wrapping arithmetic if the caller asks for it, and last the
 * general Variant operators with their conversions and errors. A stage that cannot represent a
 * result falls through to the next, so the order of the stages decides both result types and
 * errors.
 */
#include "platform/script/operators.h"

#include "platform/script/script_errors.h"
#include "rtl/variant_access.h"

namespace zf::script {

namespace {

// Two Integer operands give an Integer as long as the result fits; 2147483647 + 1 becomes the
// Int64 2147483648 instead of wrapping.
Variant IntResult(int64_t r, bool both32) {
    if (both32 && r >= INT32_MIN && r <= INT32_MAX) return Variant(static_cast<int32_t>(r));
    return Variant(r);
}

bool IsOrdinalType(TVarType t) {
    switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varQWord: case varBoolean:
        return true;
    default:
        return false;
    }
}

// What a variable declared with an integer type holds.
bool IsDeclaredIntType(TVarType t) {
    // Boolean and QWord are left out, so BinaryOp never wraps them and leaves them to the Variant
    // operators.
    return t != varBoolean && t != varQWord && IsOrdinalType(t);
}

// shl and shr work on the width of the left operand: 32 bits for the types up to Integer, else 64; shr
// shifts in zeros.
Variant Shift(TTok op, const Variant& a, const Variant& b) {
    if (VarIsNull(a) || VarIsNull(b)) return Null();
    // Empty values and texts are let through and converted by AsInt64 below; other non-ordinal
    // types raise.
    if (!IsOrdinalType(a.VType()) && !IsScriptText(a.VType()) && !VarIsEmpty(a)) VarInvalidOp();
    int64_t count = b.AsInt64();
    bool wide = a.VType() == varInt64 || a.VType() == varQWord || a.VType() == varLongWord;
    if (wide) {
        uint64_t x = static_cast<uint64_t>(a.AsInt64());
        // C++ leaves a shift by the full width or by a negative count undefined, so those give 0.
        // The unsigned operand is what makes shr bring in zeros: the Integer -1 shr 28 is 15 in
        // the 32-bit branch.
        uint64_t r = count < 0 || count >= 64 ? 0 : op == TTok::kwShl ? x << count : x >> count;
        return Variant(static_cast<int64_t>(r));
    }
    uint32_t x = static_cast<uint32_t>(a.AsInt64());
    uint32_t r = count < 0 || count >= 32 ? 0 : op == TTok::kwShl ? x << count : x >> count;
    return Variant(static_cast<int32_t>(r));
}

} // namespace

namespace {

// Sets are arrays of their members: union, difference, intersection, membership and equality.
bool SetHas(const Variant& set, const Variant& v) {
    int low = VarArrayLowBound(set, 1), high = VarArrayHighBound(set, 1);
    for (int i = low; i <= high; ++i) {
        Variant m = set.GetElement({i});
        // Values of different types are compared with ==, so an Integer 1 is found in a set
        // holding an Int64 1.
        if (m.VType() == v.VType() ? VarSameValue(m, v) : (m == v)) return true;
    }
    return false;
}

// The result lists members in the order of a, then for a union those new from b: [1, 2] + [2, 3]
// is [1, 2, 3]. Repeats of the same type and value are dropped.
Variant SetOp(TTok op, const Variant& a, const Variant& b) {
    std::vector<Variant> items;
    int low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
    auto add = [&](const Variant& m) {
        for (const Variant& have : items)
            if (have.VType() == m.VType() && VarSameValue(have, m)) return;
        items.push_back(m);
    };
    for (int i = low; i <= high; ++i) {
        Variant m = a.GetElement({i});
        bool inB = SetHas(b, m);
        if (op == TTok::Plus || (op == TTok::Minus && !inB) || (op == TTok::Star && inB)) add(m);
    }
    if (op == TTok::Plus)
        for (int i = VarArrayLowBound(b, 1); i <= VarArrayHighBound(b, 1); ++i) add(b.GetElement({i}));
    return VarArrayOf(items);
}

// An empty a is a subset of everything.
bool SetSubset(const Variant& a, const Variant& b) {
    for (int i = VarArrayLowBound(a, 1); i <= VarArrayHighBound(a, 1); ++i)
        if (!SetHas(b, a.GetElement({i}))) return false;
    return true;
}

} // namespace

Variant BinaryOp(TTok op, const Variant& a, const Variant& b, bool wrap) {
    if (op == TTok::kwIn) {
        if (!VarIsArray(b)) RaiseScriptError("Set expected after 'in'");
        return Variant(SetHas(b, a));
    }
    // Operators without a set meaning, and arrays of more dimensions, go on to the stages below.
    if (VarIsArray(a) && VarIsArray(b) && VarArrayDimCount(a) == 1 && VarArrayDimCount(b) == 1) {
        switch (op) {
        case TTok::Plus: case TTok::Minus: case TTok::Star: return SetOp(op, a, b);
        // Subsets both ways, so order and repeats do not count: [1, 2] equals [2, 1, 1].
        case TTok::Eq: return Variant(SetSubset(a, b) && SetSubset(b, a));
        case TTok::NotEq: return Variant(!(SetSubset(a, b) && SetSubset(b, a)));
        case TTok::LessEq: return Variant(SetSubset(a, b));
        case TTok::GreaterEq: return Variant(SetSubset(b, a));
        default: break;
        }
    }
    TVarType ta = a.VType(), tb = b.VType();
    if (int64_t x, y; VarGetInteger(a, x) && VarGetInteger(b, y)) {
        bool both32 = ta == varInteger && tb == varInteger;
        int64_t r;
        switch (op) {
        case TTok::Plus:
            // On overflow the break leaves the switch, and the wrapping stage or the Variant
            // operators decide the result.
            if (!__builtin_add_overflow(x, y, &r)) return IntResult(r, both32);
            break;
        case TTok::Minus:
            if (!__builtin_sub_overflow(x, y, &r)) return IntResult(r, both32);
            break;
        case TTok::Star:
            if (!__builtin_mul_overflow(x, y, &r)) return IntResult(r, both32);
            break;
        case TTok::Slash:
            // A zero divisor takes the variant rules' way, to their errors.
            if (y != 0) return Variant(static_cast<double>(x) / static_cast<double>(y));
            break;
        case TTok::kwDiv:
            // Besides zero, the lowest Int64 divided by -1 is kept out: its quotient does not fit,
            // which is undefined in C++. kwMod needs the same guard.
            if (y != 0 && !(x == INT64_MIN && y == -1)) return IntResult(x / y, both32);
            break;
        case TTok::kwMod:
            if (y != 0 && !(x == INT64_MIN && y == -1)) return IntResult(x % y, both32);
            break;
        case TTok::kwAnd: return IntResult(x & y, both32);
        case TTok::kwOr: return IntResult(x | y, both32);
        case TTok::kwXor: return IntResult(x ^ y, both32);
        case TTok::Eq: return Variant(x == y);
        case TTok::NotEq: return Variant(x != y);
        case TTok::Less: return Variant(x < y);
        case TTok::LessEq: return Variant(x <= y);
        case TTok::Greater: return Variant(x > y);
        case TTok::GreaterEq: return Variant(x >= y);
        default: break;
        }
    }
    if (wrap && IsDeclaredIntType(ta) && IsDeclaredIntType(tb)) {
        // A result past Int64 wraps around; the others keep the variant rules' result types.
        int64_t x = a.AsInt64(), y = b.AsInt64(), r;
        // The builtin stores the wrapped value in r even when it reports overflow, so the highest
        // Int64 plus 1 gives the lowest. Without overflow nothing returns here.
        if (op == TTok::Plus && __builtin_add_overflow(x, y, &r)) return Variant(r);
        if (op == TTok::Minus && __builtin_sub_overflow(x, y, &r)) return Variant(r);
        if (op == TTok::Star && __builtin_mul_overflow(x, y, &r)) return Variant(r);
    }
    switch (op) {
    case TTok::Plus: return a + b;
    case TTok::Minus: return a - b;
    case TTok::Star: return a * b;
    case TTok::Slash: return a / b;
    case TTok::kwDiv: return IntDiv(a, b);
    case TTok::kwMod: return a % b;
    case TTok::kwAnd: return a & b;
    case TTok::kwOr: return a | b;
    case TTok::kwXor: return a ^ b;
    case TTok::kwShl:
    case TTok::kwShr: return Shift(op, a, b);
    case TTok::Eq: return Variant(a == b);
    case TTok::NotEq: return Variant(a != b);
    case TTok::Less: return Variant(a < b);
    case TTok::LessEq: return Variant(a <= b);
    case TTok::Greater: return Variant(a > b);
    case TTok::GreaterEq: return Variant(a >= b);
    default: RaiseScriptError("Invalid operator '" + TokenKindText(op) + "'");
    }
}

Variant UnaryOp(TTok op, const Variant& v, bool wrap) {
    switch (op) {
    case TTok::Minus:
        // The lowest Integer has no positive counterpart in 32 bits, so it is left to the Variant
        // negation.
        if (v.VType() == varInteger && v.AsInt64() != INT32_MIN) return Variant(static_cast<int32_t>(-v.AsInt64()));
        // With wrap, the lowest Int64 negates to itself; subtracting as unsigned avoids signed
        // overflow.
        if (v.VType() == varInt64 && (wrap || v.AsInt64() != INT64_MIN))
            return Variant(static_cast<int64_t>(0 - static_cast<uint64_t>(v.AsInt64())));
        return -v;
    case TTok::Plus:
        if (VarIsNumeric(v) || VarIsEmpty(v) || VarIsNull(v) || v.VType() == varDate) return v;
        return Variant(0) + v; // a text becomes a number, as + with a number makes it
    case TTok::kwNot:
        // For a Boolean, not is logical; for other values it inverts the bits, so not 5 is -6.
        if (v.VType() == varBoolean) return Variant(!v.AsBoolean());
        return ~v;
    default: RaiseScriptError("Invalid operator '" + TokenKindText(op) + "'");
    }
}

} // namespace zf::script
