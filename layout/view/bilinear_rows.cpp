#include "layout/view/bilinear_rows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The wide row is built beside the plain one and taken where the processor runs it.
#define ZF_BILINEAR_AVX2 1
#endif

namespace zf::view {

void BilinearTaps(int DstPos, int Origin, int Src, int Shown, int& I0, int& I1, int& Weight) {
    double at = (DstPos - Origin + 0.5) * double(Src) / Shown - 0.5;
    int f = int(std::floor(at));
    Weight = std::clamp(int((at - f) * 256), 0, 256);
    I0 = std::clamp(f, 0, Src - 1);
    I1 = std::clamp(f + 1, 0, Src - 1);
}

TColor32 BilinearPixel(TColor32 P00, TColor32 P01, TColor32 P10, TColor32 P11, int Wx, int Wy) {
    const TColor32 p[4] = {P00, P01, P10, P11};
    const int64_t k[4] = {int64_t(256 - Wx) * (256 - Wy), int64_t(Wx) * (256 - Wy), int64_t(256 - Wx) * Wy,
                          int64_t(Wx) * Wy};
    if ((P00 & P01 & P10 & P11) >= 0xFF000000u) {
        // Opaque: the weights alone, which sum to 65536.
        uint32_t cr = 32768, cg = 32768, cb = 32768;
        for (int j = 0; j < 4; ++j) {
            cr += uint32_t(k[j]) * RedComponent(p[j]);
            cg += uint32_t(k[j]) * GreenComponent(p[j]);
            cb += uint32_t(k[j]) * BlueComponent(p[j]);
        }
        return Color32(int(cr >> 16), int(cg >> 16), int(cb >> 16));
    }
    int64_t a = 0, cr = 0, cg = 0, cb = 0;
    for (int j = 0; j < 4; ++j) {
        int64_t ka = k[j] * AlphaComponent(p[j]);
        a += ka;
        cr += ka * RedComponent(p[j]);
        cg += ka * GreenComponent(p[j]);
        cb += ka * BlueComponent(p[j]);
    }
    return a == 0 ? 0
                  : Color32(int((cr + a / 2) / a), int((cg + a / 2) / a), int((cb + a / 2) / a),
                            int((a + 32768) >> 16));
}

TBilinearColumns::TBilinearColumns(int DstLeft, int Count, int Origin, int Src, int Shown)
    : X0(size_t(Count)), X1(size_t(Count)), Wx(size_t(Count)), Neighbours(Src >= 2), LeftWeights(size_t(Count) * 4),
      RightWeights(size_t(Count) * 4) {
    for (size_t i = 0; i < size_t(Count); ++i) {
        BilinearTaps(DstLeft + int(i), Origin, Src, Shown, X0[i], X1[i], Wx[i]);
        if (Neighbours && X0[i] == X1[i]) {
            if (X0[i] + 1 < Src) {
                ++X1[i];
                Wx[i] = 0;
            } else {
                --X0[i];
                Wx[i] = 256;
            }
        }
        std::fill_n(LeftWeights.begin() + ptrdiff_t(i * 4), 4, uint16_t(256 - Wx[i]));
        std::fill_n(RightWeights.begin() + ptrdiff_t(i * 4), 4, uint16_t(Wx[i]));
    }
}

#if defined(__SSE2__)
namespace {

// Opaque pixels in 16-bit lanes. Down first: (256 - Wy) * upper + Wy * lower is at most 65280. Across, the
// products would need 24 bits, so each column sum is split into its high and low bytes: sum = 256 * hi + lo,
// and (sum-weighted + 32768) >> 16 is (128 + hi' + (lo' >> 8)) >> 8, hi' and lo' being the weighted high
// and low parts (each below 65536, and the bracket too, as the result is at most 255).
struct TOpaqueMix {
    explicit TOpaqueMix(int Wy) : Up(_mm_set1_epi16(int16_t(256 - Wy))), Down(_mm_set1_epi16(int16_t(Wy))) {}

    // The column sums of two rows' pixels in 16-bit lanes.
    __m128i Down16(__m128i Upper, __m128i Lower) const {
        return _mm_add_epi16(_mm_mullo_epi16(Upper, Up), _mm_mullo_epi16(Lower, Down));
    }
    // Left and right column sums mixed across; the result's bytes are the pixels.
    __m128i Across(__m128i Left, __m128i Right, __m128i WLeft, __m128i WRight) const {
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(Left, 8), WLeft),
                                         _mm_mullo_epi16(_mm_srli_epi16(Right, 8), WRight));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(Left, LowByte), WLeft),
                                         _mm_mullo_epi16(_mm_and_si128(Right, LowByte), WRight));
        const __m128i mix = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, Half), _mm_srli_epi16(lo, 8)), 8);
        return _mm_packus_epi16(mix, mix);
    }

    __m128i Up, Down;
    const __m128i Zero = _mm_setzero_si128(), LowByte = _mm_set1_epi16(0xFF), Half = _mm_set1_epi16(128);
};

// Whether the alpha bytes of the pixels in Mask's lanes are all 255 in A and B.
inline bool Opaque(__m128i A, __m128i B, int Mask) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(A, B), _mm_set1_epi32(-1))) & Mask) == Mask;
}

inline __m128i Load64(const void* P) { return _mm_loadl_epi64(static_cast<const __m128i*>(P)); }

// Asks for both rows' pixels a kilobyte past column X: a shown row walks its two picture rows faster than
// the processor's own fetching keeps up with. The address may lie past the rows; a prefetch never faults.
inline void PrefetchAhead(const TColor32* R0, const TColor32* R1, int X) {
    constexpr uintptr_t ahead = 256 * sizeof(TColor32);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(R0 + X) + ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(R1 + X) + ahead), _MM_HINT_T0);
}

} // namespace
#endif

namespace {

#if defined(__SSE2__)
// The row from column I on, two shown pixels a turn where the picture has neighbours, then one.
void BilinearRowFrom(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy, TColor32* Dst,
                     size_t i) {
    const size_t count = Columns.X0.size();
    const int *x0 = Columns.X0.data(), *x1 = Columns.X1.data(), *wx = Columns.Wx.data();
    auto one = [&](size_t j) { Dst[j] = BilinearPixel(R0[x0[j]], R0[x1[j]], R1[x0[j]], R1[x1[j]], wx[j], Wy); };
    const TOpaqueMix m(Wy);
    const uint16_t *left = Columns.LeftWeights.data(), *right = Columns.RightWeights.data();
    if (Columns.Neighbours) {
        // Each shown pixel reads its two neighbours in a row with one load.
        for (; i + 2 <= count; i += 2) {
            if (i % 4 == 0) PrefetchAhead(R0, R1, x0[i]);
            const __m128i top = _mm_unpacklo_epi64(Load64(R0 + x0[i]), Load64(R0 + x0[i + 1]));
            const __m128i bottom = _mm_unpacklo_epi64(Load64(R1 + x0[i]), Load64(R1 + x0[i + 1]));
            if (!Opaque(top, bottom, 0x8888)) {
                one(i);
                one(i + 1);
                continue;
            }
            const __m128i first = m.Down16(_mm_unpacklo_epi8(top, m.Zero), _mm_unpacklo_epi8(bottom, m.Zero));
            const __m128i second = m.Down16(_mm_unpackhi_epi8(top, m.Zero), _mm_unpackhi_epi8(bottom, m.Zero));
            const __m128i mix = m.Across(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i * 4)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i * 4)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(Dst + i), mix);
        }
    }
    for (; i < count; ++i) {
        const __m128i top = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(R0[x0[i]])), _mm_cvtsi32_si128(int(R0[x1[i]])));
        const __m128i bottom =
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(R1[x0[i]])), _mm_cvtsi32_si128(int(R1[x1[i]])));
        if (!Opaque(top, bottom, 0x88)) {
            one(i);
            continue;
        }
        const __m128i sums = m.Down16(_mm_unpacklo_epi8(top, m.Zero), _mm_unpacklo_epi8(bottom, m.Zero));
        const __m128i mix = m.Across(sums, _mm_srli_si128(sums, 8), Load64(left + i * 4), Load64(right + i * 4));
        Dst[i] = TColor32(_mm_cvtsi128_si32(mix));
    }
}
#else
void BilinearRowFrom(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy, TColor32* Dst,
                     size_t i) {
    const int *x0 = Columns.X0.data(), *x1 = Columns.X1.data(), *wx = Columns.Wx.data();
    for (; i < Columns.X0.size(); ++i)
        Dst[i] = BilinearPixel(R0[x0[i]], R0[x1[i]], R1[x0[i]], R1[x1[i]], wx[i], Wy);
}
#endif

void BilinearRowNarrow(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy, TColor32* Dst) {
    BilinearRowFrom(R0, R1, Columns, Wy, Dst, 0);
}

#if defined(ZF_BILINEAR_AVX2)
#define ZF_AVX2 __attribute__((target("avx2")))

// The neighbour pairs of four shown pixels from I on, pixels 0 and 1 in the low half.
ZF_AVX2 inline __m256i NeighbourPairs4(const TColor32* Row, const int* X0, size_t I) {
    const __m128i low = _mm_unpacklo_epi64(Load64(Row + X0[I]), Load64(Row + X0[I + 1]));
    const __m128i high = _mm_unpacklo_epi64(Load64(Row + X0[I + 2]), Load64(Row + X0[I + 3]));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

ZF_AVX2 inline __m256i Weighted16(__m256i A, __m256i WA, __m256i B, __m256i WB) {
    return _mm256_add_epi16(_mm256_mullo_epi16(A, WA), _mm256_mullo_epi16(B, WB));
}

// The packed mix as in TOpaqueMix in 256-bit registers, four shown pixels a turn.
ZF_AVX2 void BilinearRowWide(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy,
                             TColor32* Dst) {
    const size_t count = Columns.X0.size();
    const int *x0 = Columns.X0.data(), *x1 = Columns.X1.data(), *wx = Columns.Wx.data();
    const uint16_t *left = Columns.LeftWeights.data(), *right = Columns.RightWeights.data();
    size_t i = 0;
    if (Columns.Neighbours) {
        const __m256i up = _mm256_set1_epi16(int16_t(256 - Wy)), down = _mm256_set1_epi16(int16_t(Wy));
        const __m256i zero = _mm256_setzero_si256(), lowByte = _mm256_set1_epi16(0xFF),
                      half = _mm256_set1_epi16(128), ones = _mm256_set1_epi32(-1);
        for (; i + 4 <= count; i += 4) {
            PrefetchAhead(R0, R1, x0[i]);
            const __m256i top = NeighbourPairs4(R0, x0, i), bottom = NeighbourPairs4(R1, x0, i);
            const unsigned alpha =
                unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(top, bottom), ones)));
            if ((alpha & 0x88888888u) != 0x88888888u) {
                for (size_t j = i; j < i + 4; ++j)
                    Dst[j] = BilinearPixel(R0[x0[j]], R0[x1[j]], R1[x0[j]], R1[x1[j]], wx[j], Wy);
                continue;
            }
            // In each half the first pixel's column sums, left and right, in first, the second's in second.
            const __m256i first =
                Weighted16(_mm256_unpacklo_epi8(top, zero), up, _mm256_unpacklo_epi8(bottom, zero), down);
            const __m256i second =
                Weighted16(_mm256_unpackhi_epi8(top, zero), up, _mm256_unpackhi_epi8(bottom, zero), down);
            const __m256i l = _mm256_unpacklo_epi64(first, second), r = _mm256_unpackhi_epi64(first, second);
            const __m256i wl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + i * 4));
            const __m256i wr = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + i * 4));
            const __m256i hi = Weighted16(_mm256_srli_epi16(l, 8), wl, _mm256_srli_epi16(r, 8), wr);
            const __m256i lo = Weighted16(_mm256_and_si256(l, lowByte), wl, _mm256_and_si256(r, lowByte), wr);
            const __m256i mix =
                _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, half), _mm256_srli_epi16(lo, 8)), 8);
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(mix, mix), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), _mm256_castsi256_si128(packed));
        }
    }
    BilinearRowFrom(R0, R1, Columns, Wy, Dst, i);
}
#undef ZF_AVX2
#endif

} // namespace

std::vector<TBilinearRowRoutine> BilinearRowRoutines() {
    std::vector<TBilinearRowRoutine> routines;
#if defined(ZF_BILINEAR_AVX2)
    __builtin_cpu_init(); // the features are read at start-up, and a row drawn from start-up code may come first
    if (__builtin_cpu_supports("avx2")) routines.push_back(BilinearRowWide);
#endif
    routines.push_back(BilinearRowNarrow);
    return routines;
}

void BilinearRow(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy, TColor32* Dst) {
    static const TBilinearRowRoutine routine = BilinearRowRoutines().front();
    routine(R0, R1, Columns, Wy, Dst);
}

} // namespace zf::view
#undef ZF_BILINEAR_AVX2
