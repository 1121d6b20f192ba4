#pragma once
// Published properties read and written as variants, whatever their kind (the runtime's TypInfo
// GetPropValue/SetPropValue). Used by scripts, the property engine and animations.
//
// Reading: integers, chars and booleans as their ordinal (varInteger, varLongWord for unsigned 32-bit
// types, varBoolean for Boolean), Int64 and QWord as such, floats as varDouble, texts as varString
// (varOleStr/varUString for wide kinds), variants as they are, events as their type name, objects as their
// handle (varInt64, see VarFromObject). Enumerations and sets give their names ("shDark", "shLight,shDark")
// when preferStrings, else their ordinal (Int64).
//
// Writing converts the value to the property's kind with the variant rules: text names an enumeration value
// or set elements ("[a,b]" or "a,b"), Boolean properties take "True"/"False" or 0/1. An ordinal outside the
// property's range raises ERangeError "Range error"; an unknown name EPropertyError
// ("Unknown property: "x""); a kind with no variant form EPropertyConvertError.

#include <string_view>

#include "rtl/typinfo.h"
#include "rtl/variant.h"

namespace zf {

Variant GetPropValue(const TObject* obj, std::string_view name, bool preferStrings = true);
Variant GetPropValue(const TObject* obj, PPropInfo prop, bool preferStrings = true);
void SetPropValue(TObject* obj, std::string_view name, const Variant& value);
void SetPropValue(TObject* obj, PPropInfo prop, const Variant& value);

} // namespace zf
