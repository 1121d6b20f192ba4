#pragma once
// A Variant's storage reached without copies, for hot paths that check the type first (the script engine
// appends to its string variables and updates its integer variables in place).

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/variant.h"

namespace zf {

// Appends to a text value in place, keeping its text type; any other value becomes its text first
// (a varString). `text` must not point into `v`.
void VarAppendText(Variant& v, std::string_view text);

// The bytes of a text value, without a copy; empty for values that are no text.
const std::string& VarTextBytes(const Variant& v);

// True for a varInteger or varInt64, with its value in `value`; false for any other type.
bool VarGetInteger(const Variant& v, int64_t& value);

// Overwrites an integer value in place: a varInteger takes `value` wrapped to 32 bits, a varInt64 takes it
// as it is. False, and nothing changed, for any other type.
bool VarSetInteger(Variant& v, int64_t value);

} // namespace zf
