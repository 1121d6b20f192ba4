/*
 * Limits integers and floats to a range; the negated float test is what sends NaN to Min.
 */
#include "vector/controls/clamp.h"

namespace zf {

int32_t ClampInt(int32_t Value, int32_t Min, int32_t Max) {
    if (Value < Min) return Min;
    if (Value > Max) return Max;
    return Value;
}

float ClampSingle(float Value, float Min, float Max) {
    if (!(Value >= Min)) return Min;
    if (Value > Max) return Max;
    return Value;
}

} // namespace zf
