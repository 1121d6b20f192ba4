#pragma once
// A Variant's storage reached without copies, for hot paths that check the type first (the script engine
// appends to its string variables and updates its integer variables in place).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/variant.h"
#include "rtl/variant_internal.h"

namespace zf {

// Appends to a text value in place, keeping its text type; any other value becomes its text first
// (a varString). `text` must not point into `v`.
void VarAppendText(Variant& v, std::string_view text);

// The bytes of a text value, without a copy; empty for values that are no text.
const std::string& VarTextBytes(const Variant& v);

// The elements of a one-dimensional array, in index order, without copies; nullptr for any other value
// (no array, or more dimensions).
inline const std::vector<Variant>* VarArrayElementsInPlace(const Variant& v) {
    const Variant::TArrayData* data = (v.VType() & varArray) != 0 ? VariantAccess::Array(v) : nullptr;
    return data && data->Bounds.size() == 1 ? &data->Elements : nullptr;
}

// True for a varInteger or varInt64, with its value in `value`; false for any other type.
// In line: the script engine reads its integer variables through it on every step.
inline bool VarGetInteger(const Variant& v, int64_t& value) {
    if (v.VType() == varInteger) {
        value = static_cast<int32_t>(VariantAccess::Int(v));
        return true;
    }
    if (v.VType() == varInt64) {
        value = VariantAccess::Int(v);
        return true;
    }
    return false;
}

// Overwrites an integer value in place: a varInteger takes `value` wrapped to 32 bits, a varInt64 takes it
// as it is. False, and nothing changed, for any other type.
inline bool VarSetInteger(Variant& v, int64_t value) {
    if (v.VType() == varInteger)
        VariantAccess::SetInt(v, static_cast<int32_t>(value));
    else if (v.VType() == varInt64)
        VariantAccess::SetInt(v, value);
    else
        return false;
    return true;
}

} // namespace zf
