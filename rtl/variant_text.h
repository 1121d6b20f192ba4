#pragma once
// Text held in a Variant, reached without copies: for code that builds long texts in variants (the script
// engine appends to its string variables in place).

#include <string>
#include <string_view>

#include "rtl/variant.h"

namespace zf {

// Appends to a text value in place, keeping its text type; any other value becomes its text first
// (a varString). `text` must not point into `v`.
void VarAppendText(Variant& v, std::string_view text);

// The bytes of a text value, without a copy; empty for values that are no text.
const std::string& VarTextBytes(const Variant& v);

} // namespace zf
