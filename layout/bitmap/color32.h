#pragma once
// TColor32: a layout pixel, alpha in bits 24..31, then red, green and blue, not multiplied by alpha.
// The per-byte helpers and the raster's 8-bit hue, saturation and lightness conversion.

#include <cstdint>

namespace zf {

using TColor32 = uint32_t;

inline constexpr TColor32 clBlack32 = 0xFF000000;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFF;
inline constexpr TColor32 clTransparent32 = 0x00000000;

inline constexpr TColor32 Color32(int R, int G, int B, int A = 255) {
    return (uint32_t(A & 0xFF) << 24) | (uint32_t(R & 0xFF) << 16) | (uint32_t(G & 0xFF) << 8) | uint32_t(B & 0xFF);
}
inline constexpr int AlphaComponent(TColor32 c) { return int(c >> 24); }
inline constexpr int RedComponent(TColor32 c) { return int((c >> 16) & 0xFF); }
inline constexpr int GreenComponent(TColor32 c) { return int((c >> 8) & 0xFF); }
inline constexpr int BlueComponent(TColor32 c) { return int(c & 0xFF); }
inline constexpr TColor32 SetAlpha(TColor32 c, int A) { return (c & 0x00FFFFFF) | (uint32_t(A & 0xFF) << 24); }

// x / 255 rounded to nearest for x in 0..255 * 255.
inline constexpr int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Integer hue, saturation and lightness, each 0..255.
void RGBtoHSL(TColor32 RGB, uint8_t& H, uint8_t& S, uint8_t& L);
TColor32 HSLtoRGB(int H, int S, int L, int A = 255);

} // namespace zf
