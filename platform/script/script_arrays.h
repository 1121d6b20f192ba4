#pragma once
// Script arrays (variant arrays) as Pascal's dynamic arrays see them.

#include <cstdint>

#include "rtl/variant.h"

namespace zf::script {

// Copy(a, index, count): `count` elements from the 0-based `index` on (both cut to the array; a negative
// index shortens the count by as much), as a new array starting at 0; Empty (the empty dynamic array) when
// none are left.
Variant ArrayCopy(const Variant& a, int64_t index, int64_t count);

} // namespace zf::script
