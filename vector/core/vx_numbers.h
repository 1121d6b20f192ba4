#pragma once
// Number routines of the vector kit: limits, locale-free number text, word fills and angles.

#include <cstdint>
#include <string>

namespace zf {

float vxMaxFloat(float a, float b);
float vxMinFloat(float a, float b);
float vxMinMax(float x, float min, float max);
// Min wins when min > max.
int vxClampInteger(int x, int min, int max);
float vxClampSingle(float x, float min, float max);

// A whole value as its integer ("2"); else exactly abs(digits) decimals with "." ("1.500").
std::string vxFloatToStr(float value, int digits);
// "." is the decimal separator; raises EConvertError for text that is no number.
float vxStrToFloat(const std::string& text);

void vxMoveLongwords(const void* source, void* target, int count);
void vxFillLongword(void* target, int count, uint32_t value);
// Fills x1..x2-1 of rows y1..y2-1 of a buffer of width words per row; the rectangle is cut to the buffer.
void vxFillLongwordRect(uint32_t* buffer, int width, int height, int x1, int y1, int x2, int y2,
                        uint32_t value);

float vxRadToDeg(float a);
float vxDegToRad(float a);
// The result lies in [-180, 360).
float vxNormalizeAngle(float a);
// Angle in radians.
void vxSinCos(float angle, float& sin, float& cos);

} // namespace zf
