#pragma once
// Limits a value to [Min, Max], the lower bound tested first (nothing is swapped when Min > Max).

#include <cstdint>

namespace zf {

int32_t ClampInt(int32_t Value, int32_t Min, int32_t Max);
// A value that compares with nothing (NaN) gives Min.
float ClampSingle(float Value, float Min, float Max);

} // namespace zf
