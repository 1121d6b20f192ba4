#pragma once
// The script's operators over Variant values, with fast paths for Integer and Int64 operands and the
// runtime's variant rules for everything else.

#include "platform/script/lexer.h"
#include "rtl/variant.h"

namespace zf::script {

// + - * / div mod and or xor shl shr = <> < <= > >= (and/or here are the non-short-circuit forms).
Variant BinaryOp(TTok op, const Variant& a, const Variant& b);
// not, unary - and +
Variant UnaryOp(TTok op, const Variant& v);

inline bool IsScriptInt(TVarType t) {
    return t == varInteger || t == varInt64;
}
inline bool IsScriptText(TVarType t) {
    return t == varString || t == varOleStr || t == varUString;
}

} // namespace zf::script
