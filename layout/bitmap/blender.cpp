/*
 * Mixes a foreground pixel F into a background pixel B in one of three ways, chosen by the blend
 * mode. Weighted modes work out a target for each channel and move B towards it by F's alpha times
 * the master alpha M. Channel modes apply a function of both channels, scaled by the opacity, and
 * minimum, maximum and modulate work byte by byte. SetBlendMode stores the mode together with its
 * channel function, and Combine relies on the two being in step. CombineRow gives the pixels
 * Combine would, with tight loops for the plain weighted modes.
 */
#include "layout/bitmap/blender.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "rtl/numbers.h"

namespace zf {

ZF_PUBLISHED(TcvBitmapBlender) {
    c.Property("BlendMode", &TcvBitmapBlender::BlendMode, &TcvBitmapBlender::SetBlendMode);
    c.Property("Opacity", &TcvBitmapBlender::Opacity, &TcvBitmapBlender::SetOpacity);
}

namespace {

// --- the modes weighted by the foreground's alpha and the master alpha ---------------------------------

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// The modes that go channel by channel with the opacity, not weighted by the alpha.
constexpr bool IsChannelMode(TcvBlendMode mode) {
    // This list must name the same modes as ChannelFunction. Combine sends a mode listed here to
    // FChannelFunction and hands the others to Target, which returns b, so no change, for a mode
    // it has no formula for.
    switch (mode) {
    case bmSoftLightPS: case bmInverseColorDodge: case bmInverseColorBurn: case bmSoftDodge: case bmSoftBurn:
    case bmInterpolation: case bmStamp: case bmXOR: return true;
    default: return false;
    }
}

// The target value t of a weighted mode.
inline int Target(TcvBlendMode mode, int f, int b) {
    switch (mode) {
    case bmAverage: return (f + b) >> 1;
    case bmMultiply: return (b * f) >> 8;
    case bmScreen: return 255 - (((255 - b) * (255 - f)) >> 8);
    case bmDarken: return std::min(f, b);
    case bmLighten: return std::max(f, b);
    case bmDifference: return std::abs(b - f);
    case bmNegation: return 255 - std::abs(255 - b - f);
    case bmExclusion: return f + b - (b * f / 128);
    case bmOverlay: return b < 128 ? (b * f) >> 7 : 255 - ((255 - b) * (255 - f) / 128);
    case bmHardLight: return f < 128 ? (b * f) >> 7 : 255 - ((255 - f) * (255 - b) / 128);
    // Soft light slides from the multiply value m to the screen value s by the background itself:
    // b 100 and f 200 give m 78, s 222 and 78 + 56 = 134.
    case bmSoftLight: {
        const int m = (b * f) >> 8;
        const int s = 255 - (((255 - f) * (255 - b)) >> 8);
        return m + (((s - m) * b) >> 8);
    }
    // The tests for 0 or 255 here and in the next five modes keep the divisor from being zero, and
    // min or max holds the quotient in range: f 128 over b 100 gives 25600 / 127 = 201.
    case bmColorDodge: return f == 255 ? 255 : std::min(255, b * 256 / (255 - f));
    case bmColorBurn: return f == 0 ? 0 : std::max(0, 255 - (255 - b) * 256 / f);
    case bmReflect: return f == 255 ? 255 : std::min(255, b * b / (255 - f));
    case bmGlow: return b == 255 ? 255 : std::min(255, f * f / (255 - b));
    case bmFreeze: return f == 0 ? 0 : 255 - std::min(255, (255 - b) * (255 - b) / f);
    case bmHeat: return b == 0 ? 0 : 255 - std::min(255, (255 - f) * (255 - f) / b);
    case bmAdditive: return std::min(255, f + b);
    case bmSubtractive: return std::max(0, f + b - 256);
    default: return b;
    }
}

void WeightedBlend(TcvBlendMode mode, TColor32 F, TColor32& B, uint8_t M) {
    // The weight c runs from 0 to 254: alpha 128 with M 255 gives 127. At 0 the pixel is left
    // alone, and otherwise B still keeps its own alpha.
    const int c = (AlphaComponent(F) * M) >> 8;
    if (c == 0) return;
    if (mode == bmNormal) {
        if (F == B) return;
        auto mix = [c](int f, int b) { return (c * f + (256 - c) * b) >> 8; };
        B = Color32(mix(RedComponent(F), RedComponent(B)), mix(GreenComponent(F), GreenComponent(B)),
                    mix(BlueComponent(F), BlueComponent(B)), AlphaComponent(B));
        return;
    }
    auto channel = [&](int f, int b) {
        const int t = Target(mode, f, b);
        // Glow's weights add up to 255 while the shift divides by 256, so the difference form
        // below would give other values. That is why Glow has no WeightedRow and reaches this line
        // through Combine.
        if (mode == bmGlow) return (c * t + (255 - c) * b) >> 8;
        // An arithmetic shift: a negative step rounds down.
        return b + int((int64_t(c) * (t - b)) >> 8);
    };
    B = Color32(channel(RedComponent(F), RedComponent(B)), channel(GreenComponent(F), GreenComponent(B)),
                channel(BlueComponent(F), BlueComponent(B)), AlphaComponent(B));
}

// A row of one weighted mode (not Normal, not Glow), the mode a constant the compiler folds into the loop.
template <TcvBlendMode Mode>
void WeightedRow(const TColor32* F, TColor32* B, int count, uint8_t M) {
    for (int i = 0; i < count; ++i) {
        const TColor32 f = F[i], b = B[i];
        const int c = (AlphaComponent(f) * M) >> 8;
        if (c == 0) continue;
        // This must stay equal to the step in WeightedBlend, or rows and single pixels would
        // differ. Plain int is enough, as c is at most 254 and the difference at most 255 either
        // way.
        auto channel = [c](int fc, int bc) { return bc + ((c * (Target(Mode, fc, bc) - bc)) >> 8); };
        B[i] = Color32(channel(RedComponent(f), RedComponent(b)), channel(GreenComponent(f), GreenComponent(b)),
                       channel(BlueComponent(f), BlueComponent(b)), AlphaComponent(b));
    }
}

// --- the per-channel modes ----------------------------------------------------------------------------

int SoftLightPS(int b, int f) {
    if (f >= 128) return b;
    // The square is at most 16384, so this term can only darken, most of all at a middle b: b 128
    // and f 0 give 128 - 64 = 64.
    return Clamp255(b - (((16384 - (128 - b) * (128 - b)) * (128 - f)) >> 15));
}
int InverseColorDodge(int b, int f) { return b == 255 ? 255 : Clamp255(f * 256 / (255 - b)); }
int InverseColorBurn(int b, int f) { return b == 0 ? 0 : Clamp255(255 - (255 - f) * 256 / b); }
int SoftDodge(int b, int f) {
    // A sum above 255 means b is at least 1, so the division by b is sound. With b 0 and f 255 the
    // sum is exactly 255, which the next test catches before 255 - f becomes a zero divisor.
    if (b + f > 255) return Clamp255(255 - (255 - f) * 128 / b);
    if (f == 255) return 255;
    return Clamp255(b * 128 / (255 - f));
}
int SoftBurn(int b, int f) {
    // SoftDodge with b and f changed over: a sum above 255 means f is at least 1, and b 255 is
    // caught before the last division.
    if (b + f > 255) return Clamp255(255 - (255 - b) * 128 / f);
    if (b == 255) return 255;
    return Clamp255(f * 128 / (255 - b));
}

const std::array<uint8_t, 256>& InterpolationTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        // Half a cosine wave, rising from 0 at i = 0 to 126 at i = 255, so two entries add up to
        // 252 at most.
        for (int i = 0; i < 256; ++i) t[size_t(i)] = uint8_t(Round(63 - 63 * std::cos(M_PI * i / 255)));
        return t;
    }();
    return table;
}
int Interpolation(int b, int f) {
    const auto& t = InterpolationTable();
    return Clamp255(t[size_t(f)] + t[size_t(b)]);
}
// The turning point is f 128, which leaves b as it is; f 138 adds 20 and f 118 takes 20 away.
int Stamp(int b, int f) { return Clamp255(b + 2 * f - 256); }
int Xor(int b, int f) { return Clamp255(b ^ f); }

} // namespace

void TcvBitmapBlender::CombineRow(const TColor32* F, TColor32* B, int Count, uint8_t M) const {
    // The listed modes skip the virtual Combine, so an override of Combine is asked only for the
    // modes that fall to the default branch. Overlay stays there because Combine passes over one
    // grey, and Normal because Combine may store F outright.
    switch (FBlendMode) {
    case bmAverage: return WeightedRow<bmAverage>(F, B, Count, M);
    case bmMultiply: return WeightedRow<bmMultiply>(F, B, Count, M);
    case bmScreen: return WeightedRow<bmScreen>(F, B, Count, M);
    case bmDarken: return WeightedRow<bmDarken>(F, B, Count, M);
    case bmLighten: return WeightedRow<bmLighten>(F, B, Count, M);
    case bmDifference: return WeightedRow<bmDifference>(F, B, Count, M);
    case bmNegation: return WeightedRow<bmNegation>(F, B, Count, M);
    case bmExclusion: return WeightedRow<bmExclusion>(F, B, Count, M);
    case bmHardLight: return WeightedRow<bmHardLight>(F, B, Count, M);
    case bmSoftLight: return WeightedRow<bmSoftLight>(F, B, Count, M);
    case bmColorDodge: return WeightedRow<bmColorDodge>(F, B, Count, M);
    case bmColorBurn: return WeightedRow<bmColorBurn>(F, B, Count, M);
    case bmReflect: return WeightedRow<bmReflect>(F, B, Count, M);
    case bmFreeze: return WeightedRow<bmFreeze>(F, B, Count, M);
    case bmHeat: return WeightedRow<bmHeat>(F, B, Count, M);
    case bmAdditive: return WeightedRow<bmAdditive>(F, B, Count, M);
    case bmSubtractive: return WeightedRow<bmSubtractive>(F, B, Count, M);
    default:
        for (int i = 0; i < Count; ++i) Combine(F[i], B[i], M);
    }
}

void TcvBitmapBlender::SetBlendMode(TcvBlendMode Value) {
    FBlendMode = Value;
    // Looked up once here so that Combine need not search for each pixel; it is nullptr for the
    // modes without a channel function.
    FChannelFunction = ChannelFunction(Value);
}

TcvChannelFunction TcvBitmapBlender::ChannelFunction(TcvBlendMode Mode) const {
    switch (Mode) {
    case bmSoftLightPS: return SoftLightPS;
    case bmInverseColorDodge: return InverseColorDodge;
    case bmInverseColorBurn: return InverseColorBurn;
    case bmSoftDodge: return SoftDodge;
    case bmSoftBurn: return SoftBurn;
    case bmInterpolation: return Interpolation;
    case bmStamp: return Stamp;
    case bmXOR: return Xor;
    default: return nullptr;
    }
}

void TcvBitmapBlender::Combine(TColor32 F, TColor32& B, uint8_t M) const {
    int e = FOpacity;
    // The opacity is lowered by what F's alpha lacks: opacity 200 and alpha 205 give e = 150. Only
    // an opaque F at full opacity reaches 255.
    if (AlphaComponent(F) < 255) e = std::clamp(FOpacity + AlphaComponent(F) - 255, 0, 255);
    switch (FBlendMode) {
    case bmNormal:
        // The weight c stops at 254, so a mix alone would leave a trace of B. Storing F first
        // gives it exactly, and WeightedBlend then returns because the two are equal.
        if (e == 255) B = F;
        WeightedBlend(bmNormal, F, B, M);
        return;
    case bmOverlay:
        // This middle grey is meant to change nothing, but the formula would round: f 127 over b
        // 100 gives 99.
        if (F == 0xFF7F7F7F) return;
        WeightedBlend(bmOverlay, F, B, M);
        return;
    case bmMin:
    case bmMax:
    case bmModulate: {
        // F is darkened by e and made opaque, so the loop below, which also covers the alpha byte,
        // meets 255 there: bmMin keeps B's alpha and bmMax gives 255. M plays no part.
        if (e < 255)
            F = Color32(RedComponent(F) * e / 255, GreenComponent(F) * e / 255, BlueComponent(F) * e / 255, 255);
        TColor32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t f = (F >> shift) & 0xFF, b = (B >> shift) & 0xFF;
            const uint32_t v = FBlendMode == bmMin ? std::min(f, b) : FBlendMode == bmMax ? std::max(f, b) : (f * b) >> 8;
            out |= v << shift;
        }
        B = out;
        return;
    }
    default:
        break;
    }
    if (!IsChannelMode(FBlendMode)) {
        WeightedBlend(FBlendMode, F, B, M);
        return;
    }
    if (!FChannelFunction) return;
    auto channel = [&](int b, int f) {
        const int t = FChannelFunction(b, f);
        // B moves e / 255 of the way to t: b 100, t 200 and e 128 give 150. M is not used, and the
        // result is made opaque.
        return e == 255 ? t : b + (t - b) * e / 255;
    };
    B = Color32(channel(RedComponent(B), RedComponent(F)), channel(GreenComponent(B), GreenComponent(F)),
                channel(BlueComponent(B), BlueComponent(F)), 255);
}

} // namespace zf
