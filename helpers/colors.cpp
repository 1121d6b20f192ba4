/*
 * Converts colours between packed integers, HTML texts, greys and HSV, and derives related colours
 * from them. Negative inputs are system colours, which ColorFromSysColor replaces from a fixed
 * palette before a routine that resolves them takes the channels apart. ColorThroughHSV builds on
 * most of the rest: it resolves the colour, converts it with RGBToHSV, shifts hue, saturation and
 * value, and packs each variant again through HSVToRGB.
 */
#include "helpers/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rtl/numbers.h"
#include "rtl/tick.h"

namespace zf {

namespace {

// The desktop's default colours by system-colour index, as RGB (0xRRGGBB).
constexpr uint32_t SystemPalette[] = {0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464,
                                      0x000000, 0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF,
                                      0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF,
                                      0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA,
                                      0xD7E4F2, 0x3399FF, 0xF0F0F0};

// Answers -1 for a character that is no hexadecimal digit, which HTMLColorToColor tests for.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// op receives the channels as int, so it sees sums up to 510 and differences below 0. It must
// bring its result into 0..255 itself, because the cast to a byte would wrap.
TColor ChannelWise(TColor a, TColor b, int (*op)(int, int)) {
    return RGBToColor(static_cast<uint8_t>(op(ColorToRed(a), ColorToRed(b))),
                      static_cast<uint8_t>(op(ColorToGreen(a), ColorToGreen(b))),
                      static_cast<uint8_t>(op(ColorToBlue(a), ColorToBlue(b))));
}

TColor HSVColor(double h, double s, double v) {
    const TRGBBytes rgb = HSVToRGB({h, s, v});
    return RGBToColor(rgb.R, rgb.G, rgb.B);
}

} // namespace

TColor ColorFromSysColor(TColor color) {
    if (color >= 0) return color;
    const uint32_t index = static_cast<uint32_t>(color) & 0xFF;
    // Only the sign bit and the low byte may be set, and the index must lie inside the palette.
    // clHighlight (index 13) finds 0x3399FF, which is then repacked with red in the low byte as
    // 0xFF9933.
    if ((static_cast<uint32_t>(color) & 0x7FFFFF00u) != 0 || index >= std::size(SystemPalette)) return 0;
    const uint32_t rgb = SystemPalette[index];
    return RGBToColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb));
}

std::string ColorToHTMLColor(TColor color) {
    color = ColorFromSysColor(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%.2x%.2x%.2x", ColorToRed(color), ColorToGreen(color),
                  ColorToBlue(color));
    return text;
}

TColor HTMLColorToColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return 0;
    uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        // One bad digit rejects the whole text. The 0 returned is also the value of "#000000", so
        // a caller cannot tell the two apart.
        if (high < 0 || low < 0) return 0;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return RGBToColor(channels[0], channels[1], channels[2]);
}

TColor RandomColor() {
    // the runtime's linear congruential generator
    uint32_t seed = GetTickCount();
    auto random256 = [&seed] {
        seed = seed * 134775813u + 1;
        // Multiplying by 256 and shifting by 32 takes the top 8 bits of the state; the low bits of
        // such a generator repeat after short periods.
        return static_cast<uint8_t>((uint64_t(seed) * 256) >> 32);
    };
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const uint8_t r = random256();
    const uint8_t g = random256();
    const uint8_t b = random256();
    return RGBToColor(r, g, b);
}

TColor ColorInvert(TColor color) {
    color = ColorFromSysColor(color);
    return RGBToColor(255 - ColorToRed(color), 255 - ColorToGreen(color), 255 - ColorToBlue(color));
}

TColor ColorAdd(TColor a, TColor b) {
    return ChannelWise(ColorFromSysColor(a), b, [](int x, int y) { return std::min(x + y, 255); });
}

TColor ColorMinus(TColor a, TColor b) {
    return ChannelWise(ColorFromSysColor(a), b, [](int x, int y) { return std::max(x - y, 0); });
}

uint8_t RGBToGray(uint8_t r, uint8_t g, uint8_t b) {
    // The weights add up to 1000, so white stays 255; the division truncates, so pure red gives
    // 76.
    return static_cast<uint8_t>((r * 299 + g * 587 + b * 114) / 1000);
}

TColor ColorToGray(TColor color) {
    const uint8_t grey = RGBToGray(ColorToRed(color), ColorToGreen(color), ColorToBlue(color));
    return RGBToColor(grey, grey, grey);
}

THSV RGBToHSV(TColor color) {
    const int r = ColorToRed(color), g = ColorToGreen(color), b = ColorToBlue(color);
    const int max = std::max({r, g, b});
    const int delta = max - std::min({r, g, b});
    double h = 0;
    const double s = max == 0 ? 0 : delta * 100.0 / max;
    // A grey has delta 0, which would be a zero divisor below; its hue stays 0.
    if (s != 0) {
        // The largest channel picks the base angle 0, 120 or 240, and the other two move the hue
        // up to 60 degrees either way. (255, 128, 0) gives 30; (255, 0, 128) gives about -30,
        // which the correction below turns into 330.
        if (r == max)
            h = (g - b) * 60.0 / delta;
        else if (g == max)
            h = (b - r) * 60.0 / delta + 120;
        else
            h = (r - g) * 60.0 / delta + 240;
        if (h < 0) h += 360;
    }
    return {static_cast<double>(Round(h)), static_cast<double>(Round(s)),
            static_cast<double>(Round(max * 100.0 / 255))};
}

TRGBBytes HSVToRGB(const THSV& hsv) {
    if (hsv.S == 0) {
        const auto grey = static_cast<uint8_t>(Round(hsv.V * 2.55));
        return {grey, grey, grey};
    }
    // i is the 60-degree sector and f the position inside it. p is the lowest channel, q falls and
    // t rises across the sector. H 30, S 100, V 100 gives i 0, f 0.5 and t 0.5, hence (255, 128,
    // 0).
    const double h = hsv.H / 60;
    const double i = std::floor(h);
    const double f = h - i;
    const double v = hsv.V / 100, s = hsv.S / 100;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (static_cast<int>(i)) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
    }
    auto byte = [](double x) { return static_cast<uint8_t>(Round(x * 255)); };
    return {byte(r), byte(g), byte(b)};
}

void ColorThroughHSV(TColor color, TColorScheme& scheme) {
    // Must come first, since RGBToHSV reads the channels directly and does not resolve system
    // colours.
    color = ColorFromSysColor(color);
    scheme[0] = color;
    const auto [h, s, v] = RGBToHSV(color);
    // Stays within 30..100 for any v in 0..100, so no clamping is needed.
    const double v2 = v <= 70 ? v + 30 : v - 30;
    scheme[1] = HSVColor(h, s, v2);
    THSV p, q;
    // The hue ranges are tested in ascending order, and their offsets keep the hue within 0..360.
    // Only the last range can pass 360 and needs the remainder: 350 becomes 10.
    if (h < 30) {
        p = {h + 20, s, v}, q = {h + 20, s, v2};
    } else if (h < 60) {
        p = {h + 150, ClampPercent(s - 30, 100), ClampPercent(v - 20, 100)};
        q = {h + 150, ClampPercent(s - 70, 100), ClampPercent(v + 20, 100)};
    } else if (h < 180) {
        p = {h - 40, s, v}, q = {h - 40, s, v2};
    } else if (h < 220) {
        p = {h - 160, s, v}, q = {h - 170, s, v2};
    } else if (h < 300) {
        p = {h, ClampPercent(s - 60, 100), v}, q = {h, ClampPercent(s - 60, 100), v2};
    } else {
        // Moves the saturation 40 towards the far side of the scale, which cannot leave 0..100.
        const double s2 = s <= 50 ? s + 40 : s - 40;
        const double h2 = static_cast<double>(Round(h + 20) % 360);
        p = {h2, s2, v}, q = {h2, s2, v2};
    }
    scheme[2] = HSVColor(p.H, p.S, p.V);
    scheme[3] = HSVColor(q.H, q.S, q.V);
    // Saturation 0 makes HSVToRGB ignore the hue, so v 80 gives greys of 20 and 80 percent.
    scheme[4] = HSVColor(0, 0, 100 - v);
    scheme[5] = HSVColor(0, 0, v);
}

double ClampPercent(double value, double max) {
    return std::min(std::max(value, 0.0), max);
}

} // namespace zf
