#include "vector/core/blend_modes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "rtl/numbers.h"
#include "vector/core/color.h"
#include "vector/core/processor_clones.h"

namespace zf {

namespace {

// Every intermediate value is a single; the conversions cut toward zero. The formulas of the simpler modes
// are written once over "lanes": with float and int they blend one pixel, with the vector types below eight
// pixels at a time (in SSE registers, or AVX2 where the processor has it). Each lane does the same IEEE single operations as the scalar code
// (the build does not contract multiply-adds or use fast-math), so both give the same bytes. Both sides of a
// choice are computed and the result is selected; a lane whose value is thrown away gets a harmless divisor.

constexpr int Lanes = 8;
using VecF = float __attribute__((vector_size(4 * Lanes)));
using VecI = int32_t __attribute__((vector_size(4 * Lanes)));
using VecU = uint32_t __attribute__((vector_size(4 * Lanes)));
// Everything a row loop calls is inlined into it: the loop is also built for AVX2, where vectors travel in
// other registers than in the baseline build.
#define ZF_LANE inline __attribute__((always_inline))
// The note that 32-byte vectors pass differently with and without AVX: none of these crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

ZF_LANE int Trunc_(float v) { return static_cast<int>(v); }
ZF_LANE VecI Trunc_(VecF v) { return __builtin_convertvector(v, VecI); }
ZF_LANE float ToF(int v) { return float(v); }
ZF_LANE VecF ToF(VecI v) { return __builtin_convertvector(v, VecF); }
ZF_LANE int ToI(uint32_t v) { return int(v); }
ZF_LANE VecI ToI(VecU v) { return (VecI)v; }
ZF_LANE uint32_t ToU(int v) { return uint32_t(v); }
ZF_LANE VecU ToU(VecI v) { return (VecU)v; }

// Sel (c, a, b): a where c holds, else b. Vector conditions are lane masks (all ones or zero).
template <class T>
ZF_LANE T Sel(bool c, T a, T b) { return c ? a : b; }
ZF_LANE VecF Sel(VecI c, VecF a, VecF b) { return (VecF)((c & (VecI)a) | (~c & (VecI)b)); }
ZF_LANE VecI Sel(VecI c, VecI a, VecI b) { return (c & a) | (~c & b); }
ZF_LANE VecU Sel(VecI c, VecU a, VecU b) { return (VecU)Sel(c, (VecI)a, (VecI)b); }

template <class T>
ZF_LANE T Splat(float x);
template <>
ZF_LANE float Splat<float>(float x) { return x; }
template <>
ZF_LANE VecF Splat<VecF>(float x) { return VecF{} + x; }
template <class T>
ZF_LANE T SplatI(int x);
template <>
ZF_LANE int SplatI<int>(int x) { return x; }
template <>
ZF_LANE VecI SplatI<VecI>(int x) { return VecI{} + x; }

// As std::min, std::max and the clamp of the formulas: the first argument wins ties.
template <class T>
ZF_LANE T Min_(T a, T b) { return Sel(b < a, b, a); }
template <class T>
ZF_LANE T Max_(T a, T b) { return Sel(a < b, b, a); }
template <class F>
ZF_LANE F ClampF(F v, float lo, float hi) {
    return Sel(v < lo, Splat<F>(lo), Sel(hi < v, Splat<F>(hi), v));
}
ZF_LANE int ClampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// What one pixel pair needs besides the two channels: the effective opacity o, its complement i, and (for
// the dodge and burn modes) the factor k taken from the source's red channel.
template <class F>
struct TPixelTerms {
    F o;
    F i;
    float k;
};

// Modes whose formulas run in vector lanes; the others blend one pixel at a time.
constexpr bool InLanes(TvxBlendMode m) {
    switch (m) {
    case vxBlendNormal: case vxBlendAverage: case vxBlendMultiply: case vxBlendScreen: case vxBlendOverlay:
    case vxBlendHardLight: case vxBlendColorDodge: case vxBlendInverseColorDodge: case vxBlendLinearDodge:
    case vxBlendLinearBurn: case vxBlendDivide: case vxBlendAddition: case vxBlendSubtract:
    case vxBlendDifference: case vxBlendDarken: case vxBlendLighten: case vxBlendExclusion:
        return true;
    default:
        return false;
    }
}

// The channel result c of mode M for destination channel d and un-premultiplied source channel s.
template <TvxBlendMode M, class F, class I>
ZF_LANE I BlendChannel(I d, I s, const TPixelTerms<F>& t) {
    const F o = t.o, i = t.i;
    const F df = ToF(d), sfo = ToF(s) * o;
    if constexpr (M == vxBlendNormal) {
        return Trunc_(ClampF(df * i + sfo, 0.0f, 255.0f));
    } else if constexpr (M == vxBlendAverage) {
        return Trunc_(ClampF(df * i + o * ToF(d + s) / 2.0f, 0.0f, 255.0f));
    } else if constexpr (M == vxBlendMultiply) {
        const I sf = Trunc_(sfo + 255.0f * i);
        return Trunc_(ToF(d * sf) / 255.0f);
    } else if constexpr (M == vxBlendScreen) {
        const I sf = Trunc_(sfo);
        return Trunc_(Max_(Splat<F>(0.0f), 255.0f - ToF((255 - sf) * (255 - d)) / 255.0f));
    } else if constexpr (M == vxBlendOverlay || M == vxBlendHardLight) {
        const I sf = Trunc_(Min_(sfo + 127.5f * i, Splat<F>(255.0f)));
        if constexpr (M == vxBlendOverlay) {
            const F v = Sel(df <= 127.5f, ToF(d * sf) / 127.5f, ToF((255 - d) * sf) / 127.5f + ToF(2 * d) - 255.0f);
            return Trunc_(ClampF(v, 0.0f, 255.0f));
        } else {
            return Sel(ToF(sf) < 127.5f, Trunc_(ToF(2 * d * sf) / 255.0f),
                       Trunc_(Max_(Splat<F>(0.0f), 255.0f - ToF(2 * (255 - d) * (255 - sf)) / 255.0f)));
        }
    } else if constexpr (M == vxBlendColorDodge) {
        const I sf = Trunc_(sfo);
        const I divisor = Sel(sf == 255, SplatI<I>(1), 255 - sf);
        return Sel(sf == 255, Sel(d > 0, SplatI<I>(255), SplatI<I>(0)),
                   Trunc_(Min_(Splat<F>(255.0f), ToF(d * 255) / ToF(divisor))));
    } else if constexpr (M == vxBlendInverseColorDodge) {
        const I sf = Trunc_(sfo);
        const I divisor = Sel(d == 255, SplatI<I>(1), 255 - d);
        return Sel(d == 255, Sel(sf > 0, SplatI<I>(255), SplatI<I>(0)),
                   Trunc_(Min_(Splat<F>(255.0f), ToF(sf * 255) / ToF(divisor))));
    } else if constexpr (M == vxBlendLinearDodge) {
        const I sf = Trunc_(sfo);
        return Sel(d + sf <= 254, d + sf, SplatI<I>(255));
    } else if constexpr (M == vxBlendLinearBurn) {
        const I sf = Trunc_(sfo + 255.0f * i);
        return Max_(SplatI<I>(0), d + sf - 255);
    } else if constexpr (M == vxBlendDivide) {
        const I sf = Trunc_(sfo);
        const I divisor = Sel(sf == 255, SplatI<I>(1), 255 - sf);
        return Sel(sf == 255, SplatI<I>(0), Trunc_(df / ToF(divisor)));
    } else if constexpr (M == vxBlendAddition) {
        return (d + Trunc_(sfo)) >> 1; // both are at least 0
    } else if constexpr (M == vxBlendSubtract) {
        return Max_(SplatI<I>(0), d - Trunc_(sfo));
    } else if constexpr (M == vxBlendDifference) {
        const I sf = Trunc_(sfo);
        return Sel(sf < d, d - sf, sf - d);
    } else if constexpr (M == vxBlendDarken) {
        return Min_(d, Trunc_(sfo + 255.0f * i));
    } else if constexpr (M == vxBlendLighten) {
        return Max_(d, Trunc_(sfo));
    } else if constexpr (M == vxBlendExclusion) {
        const I sf = Trunc_(sfo);
        const F v = ToF(d + sf) - ToF(d * sf) / 127.5f;
        return Trunc_(Sel(v < 0.0f, -v, v));
    } else if constexpr (M == vxBlendSoftLight) {
        const int m = (d * s) >> 8;
        const int e = 255 - (((255 - d) * (255 - s)) >> 8);
        const int sf = (m + int((int64_t(e - m) * d) >> 8)) & 0xFF;
        return ClampI(Trunc_(df * i + ToF(sf) * o), 0, 255);
    } else if constexpr (M == vxBlendColorBurn) {
        const int sf = Trunc_(sfo + 255.0f * i);
        return sf > 0 ? ClampI(255 - ((255 - d) * 256) / sf, 0, 255) : d;
    } else if constexpr (M == vxBlendInverseColorBurn) {
        const int sf = Trunc_(sfo + 255.0f * i);
        return sf > 0 && d > 0 ? ClampI(255 - ((255 - sf) * 256) / d, 0, 255) : d;
    } else if constexpr (M == vxBlendClear) {
        return Trunc_(ClampF(df * i, 0.0f, 255.0f));
    } else if constexpr (M == vxBlendDodgeHighlights || M == vxBlendBurnShadows) {
        const float x = df / 255.0f;
        const float v = (x + 1.0f - std::pow(t.k, x - 0.4f)) * 255.0f;
        return M == vxBlendDodgeHighlights ? Trunc_(std::clamp(v, df, 255.0f)) : Trunc_(std::clamp(v, 0.0f, df));
    } else if constexpr (M == vxBlendDodgeMidTones || M == vxBlendBurnMidTones) {
        constexpr float pi = 3.14159265358979f;
        const float x = df / 255.0f;
        const float wave = std::sin(pi * x) * 0.25f * t.k;
        return M == vxBlendDodgeMidTones ? Trunc_(std::clamp((x + wave) * 255.0f, df, 255.0f))
                                         : Trunc_(std::clamp((x - wave) * 255.0f, 0.0f, df));
    } else if constexpr (M == vxBlendDodgeShadows) {
        return Trunc_(std::clamp(df / 2.0f + 127.5f * t.k, df, 255.0f));
    } else if constexpr (M == vxBlendBurnHighlights) {
        return Trunc_(std::clamp(df * t.k + 127.5f, 0.0f, df));
    } else {
        static_assert(M == vxBlendNone, "mode without a channel formula");
        return d;
    }
}

// The dodge and burn factor k, from the source's un-premultiplied red channel sRed.
template <TvxBlendMode M>
ZF_LANE float DodgeBurnFactor(int sRed, float o) {
    if constexpr (M == vxBlendBurnShadows) return 1.0f - 0.2f * Trunc_((255 - sRed) * o) / 255.0f;
    int r = Trunc_(sRed * o);
    if constexpr (M == vxBlendDodgeHighlights) return 1.0f - 0.4f * r / 255.0f;
    if constexpr (M == vxBlendBurnHighlights) return 1.0f - 0.75f * r / 255.0f;
    return 1.0f - 0.5f * r / 255.0f;
}

template <TvxBlendMode M>
inline constexpr bool UsesFactorK = M >= vxBlendDodgeHighlights && M <= vxBlendBurnShadows;

// One pixel (U = uint32_t) or four (U = VecU) blended with mode M.
template <TvxBlendMode M, class U>
ZF_LANE U BlendPixel(U dest, U source, float opacity) {
    using I = decltype(ToI(dest));
    using F = decltype(ToF(ToI(dest)));
    const U da = dest >> 24, sa = source >> 24;
    const auto keep = (da == 0) | (sa == 0);
    // A zero source alpha would divide by zero; its result is thrown away below.
    const F a = ToF(ToI(Sel(sa == 0, sa + 255, sa))) / 255.0f;
    TPixelTerms<F> t;
    t.o = a * opacity;
    t.i = 1.0f - t.o;
    const I sr = Trunc_(ToF(ToI((source >> 16) & 0xFF)) / a) & 0xFF;
    const I sg = Trunc_(ToF(ToI((source >> 8) & 0xFF)) / a) & 0xFF;
    const I sb = Trunc_(ToF(ToI(source & 0xFF)) / a) & 0xFF;
    const I dr = ToI((dest >> 16) & 0xFF), dg = ToI((dest >> 8) & 0xFF), db = ToI(dest & 0xFF);
    if constexpr (UsesFactorK<M>) t.k = DodgeBurnFactor<M>(sr, t.o);
    else t.k = 0.0f;

    I r, g, b;
    if constexpr (M == vxBlendColor) {
        // Hue and saturation of the source as stored (premultiplied), lightness of the destination.
        float sh, ss, sl, dh, ds, dl;
        vxRGBtoHSL(source, sh, ss, sl);
        vxRGBtoHSL(dest, dh, ds, dl);
        const TvxColor x = vxHSLtoRGB(sh, ss, dl);
        r = BlendChannel<vxBlendNormal>(dr, int((x >> 16) & 0xFF), t);
        g = BlendChannel<vxBlendNormal>(dg, int((x >> 8) & 0xFF), t);
        b = BlendChannel<vxBlendNormal>(db, int(x & 0xFF), t);
    } else {
        r = BlendChannel<M>(dr, sr, t);
        g = BlendChannel<M>(dg, sg, t);
        b = BlendChannel<M>(db, sb, t);
    }
    U alpha = da;
    if constexpr (M == vxBlendClear) {
        alpha = uint32_t(ClampI(int(Round(float(da) - float(sa) * t.o)), 0, 255));
    }
    const U result = (alpha << 24) | (ToU(r & 0xFF) << 16) | (ToU(g & 0xFF) << 8) | ToU(b & 0xFF);
    return Sel(keep, dest, result);
}

// Built for the baseline processor and for AVX2.
template <TvxBlendMode M>
ZF_PROCESSOR_CLONES void BlendRun(TvxColor* dest, const TvxColor* source, int count, float opacity,
                                  uint32_t keepMask) {
    int k = 0;
    if constexpr (InLanes(M)) {
        const VecU keep = VecU{} + keepMask;
        for (; k + Lanes <= count; k += Lanes) {
            VecU d, s;
            std::memcpy(&d, dest + k, sizeof d);
            std::memcpy(&s, source + k, sizeof s);
            const VecU r = (d & keep) | (BlendPixel<M>(d, s, opacity) & ~keep);
            std::memcpy(dest + k, &r, sizeof r);
        }
    }
    for (; k < count; ++k)
        dest[k] = (dest[k] & keepMask) | (BlendPixel<M>(dest[k], source[k], opacity) & ~keepMask);
}

using TBlendRun = void (*)(TvxColor*, const TvxColor*, int, float, uint32_t);
using TBlendPixel = TvxColor (*)(TvxColor, TvxColor, float);

template <int... Modes>
constexpr auto MakeRunTable(std::integer_sequence<int, Modes...>) {
    return std::array<TBlendRun, sizeof...(Modes)>{&BlendRun<TvxBlendMode(Modes + 1)>...};
}
template <int... Modes>
constexpr auto MakePixelTable(std::integer_sequence<int, Modes...>) {
    return std::array<TBlendPixel, sizeof...(Modes)>{&BlendPixel<TvxBlendMode(Modes + 1), TvxColor>...};
}

// Modes 1..28; one entry per mode, chosen once per call.
constexpr auto RunTable = MakeRunTable(std::make_integer_sequence<int, vxBlendBurnShadows>());
constexpr auto PixelTable = MakePixelTable(std::make_integer_sequence<int, vxBlendBurnShadows>());

// The bytes of the channels outside the set, which a blend leaves alone.
uint32_t KeepMask(TvxColorChannels channels) {
    uint32_t mask = 0;
    if (!channels.Contains(vxChannelRed)) mask |= 0x00FF0000u;
    if (!channels.Contains(vxChannelGreen)) mask |= 0x0000FF00u;
    if (!channels.Contains(vxChannelBlue)) mask |= 0x000000FFu;
    if (!channels.Contains(vxChannelAlpha)) mask |= 0xFF000000u;
    return mask;
}

} // namespace

TvxColor BlendColors(TvxBlendMode AMode, TvxColor ADest, TvxColor ASource, float AOpacity) {
    if (AMode < vxBlendNormal || AMode > vxBlendBurnShadows) return ADest;
    return PixelTable[AMode - 1](ADest, ASource, AOpacity);
}

void BlendLongwords(TvxBlendMode AMode, TvxColor* dest, const TvxColor* source, int count, float AOpacity,
                    TvxColorChannels AChannels) {
    if (AMode < vxBlendNormal || AMode > vxBlendBurnShadows || count <= 0) return;
    RunTable[AMode - 1](dest, source, count, AOpacity, KeepMask(AChannels));
}

} // namespace zf
