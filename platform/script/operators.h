#pragma once
// The script's operators over Variant values, with fast paths for Integer and Int64 operands and the
// runtime's variant rules for everything else.

#include "platform/script/lexer.h"
#include "rtl/variant.h"

namespace zf::script {

// + - * / div mod and or xor shl shr = <> < <= > >= (and/or here are the non-short-circuit forms).
// With wrap (both operands declared integers), + - * that leave Int64 wrap around as compiled Pascal does;
// otherwise they go on in floating point as variants do.
Variant BinaryOp(TTok op, const Variant& a, const Variant& b, bool wrap = false);
// not, unary - and +; with wrap, negating Low(Int64) gives itself.
Variant UnaryOp(TTok op, const Variant& v, bool wrap = false);

inline bool IsScriptInt(TVarType t) {
    return t == varInteger || t == varInt64;
}
inline bool IsScriptText(TVarType t) {
    return t == varString || t == varOleStr || t == varUString;
}

} // namespace zf::script
