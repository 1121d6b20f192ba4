/*
 * Limits, formats and parses numbers, fills 32-bit words and normalises angles without shared
 * state. Text conversion uses the invariant format settings. Counts of zero or less and empty
 * rectangles write nothing.
 */
#include "vector/core/vx_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"

namespace zf {

float vxMaxFloat(float a, float b) {
    return a > b ? a : b;
}

float vxMinFloat(float a, float b) {
    return a >= b ? b : a;
}

// Unlike the clamps, this lets x decide when min > max: with limits 10 and 0, x = 5 gives 10 but x
// = 20 gives 0.
float vxMinMax(float x, float min, float max) {
    if (x < min) return min;
    if (x > max) return max;
    return x;
}

// Min wins when min > max.
int vxClampInteger(int x, int min, int max) {
    if (x > max) x = max;
    return x < min ? min : x;
}

float vxClampSingle(float x, float min, float max) {
    if (x > max) x = max;
    return x < min ? min : x;
}

std::string vxFloatToStr(float value, int digits) {
    if (Frac(value) == 0) return IntToStr(Trunc(value));
    return FloatToStrF(static_cast<double>(value), ffFixed, 15, std::abs(digits),
                       TFormatSettings::Invariant());
}

float vxStrToFloat(const std::string& text) {
    return static_cast<float>(StrToFloat(text, TFormatSettings::Invariant()));
}

void vxMoveLongwords(const void* source, void* target, int count) {
    // count is in words of four bytes; memmove allows the two ranges to overlap.
    if (count > 0) std::memmove(target, source, static_cast<size_t>(count) * 4);
}

void vxFillLongword(void* target, int count, uint32_t value) {
    if (count > 0) std::fill_n(static_cast<uint32_t*>(target), count, value);
}

void vxFillLongwordRect(uint32_t* buffer, int width, int height, int x1, int y1, int x2, int y2,
                        uint32_t value) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width);
    y2 = std::min(y2, height);
    if (x1 >= x2 || y1 >= y2) return;
    // The row offset is widened before the multiplication, so it cannot overflow int in a large
    // buffer.
    for (int y = y1; y < y2; ++y)
        std::fill_n(buffer + static_cast<std::ptrdiff_t>(y) * width + x1, x2 - x1, value);
}

float vxRadToDeg(float a) {
    return a * 57.29578f;
}

float vxDegToRad(float a) {
    return a * 0.017453292f;
}

float vxNormalizeAngle(float a) {
    constexpr float kInv360 = 1.0f / 360;
    // Truncation drops full turns towards zero: 370 becomes 10, while -190 stays and needs the
    // step below to reach 170.
    float r = a - std::trunc(a * kInv360) * 360;
    if (r < -180) r += 360;
    return r;
}

void vxSinCos(float angle, float& sin, float& cos) {
    sin = std::sin(angle);
    cos = std::cos(angle);
}

} // namespace zf
