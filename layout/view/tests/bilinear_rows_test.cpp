#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "layout/view/bilinear_rows.h"

namespace zf::view {
namespace {

// A row as the plain per-pixel mix makes it, from the taps as they fall (both on one edge pixel included).
std::vector<TColor32> PlainRow(const std::vector<TColor32>& R0, const std::vector<TColor32>& R1, int DstLeft,
                               int Count, int Origin, int Shown, int Wy) {
    const int src = int(R0.size());
    std::vector<TColor32> out(static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        int x0, x1, wx;
        BilinearTaps(DstLeft + i, Origin, src, Shown, x0, x1, wx);
        out[size_t(i)] = BilinearPixel(R0[size_t(x0)], R0[size_t(x1)], R1[size_t(x0)], R1[size_t(x1)], wx, Wy);
    }
    return out;
}

TEST(BilinearRows, RowsEqualThePlainMixAtEveryScaleEdgeAndAlpha) {
    const std::vector<TBilinearRowRoutine> routines = BilinearRowRoutines();
    std::mt19937 random(114);
    struct TCase {
        int Src, Shown, DstLeft, Count;
        int OpaqueShare; // in 8ths
    };
    const TCase cases[] = {
        {6000, 2400, 0, 1903, 8},  // a shrink over the whole width, opaque
        {6000, 2400, 101, 1801, 7}, // a shrink, a pixel in eight translucent
        {7, 1900, 0, 1900, 8},      // a large enlargement: both edges' taps fall on one pixel
        {7, 1900, 3, 1895, 5},
        {2, 81, 0, 81, 8},          // two pixels: every column's taps are the same pair
        {1, 40, 0, 40, 8},          // one pixel: no neighbour to read
        {1, 40, 0, 40, 0},
        {300, 299, 0, 299, 4},      // nearly one to one, an odd count
        {5, 3, 0, 3, 8},
    };
    for (const TCase& c : cases) {
        std::vector<TColor32> r0(size_t(c.Src)), r1(size_t(c.Src));
        for (auto* row : {&r0, &r1})
            for (TColor32& p : *row) {
                p = TColor32(random());
                const int kind = int(random() % 8);
                if (kind < c.OpaqueShare) p |= 0xFF000000u;
                else if (kind == 7) p &= 0x00FFFFFFu;
            }
        // Extremes the packed sums must hold: white and black runs.
        if (c.Src > 4) {
            r0[0] = r0[1] = r1[0] = r1[1] = 0xFFFFFFFFu;
            r0[2] = r1[2] = r1[3] = 0xFF000000u;
        }
        const TBilinearColumns columns(c.DstLeft, c.Count, 0, c.Src, c.Shown);
        for (int wy : {0, 1, 127, 128, 255, 256}) {
            const std::vector<TColor32> plain = PlainRow(r0, r1, c.DstLeft, c.Count, 0, c.Shown, wy);
            for (size_t routine = 0; routine < routines.size(); ++routine) {
                std::vector<TColor32> fast(size_t(c.Count));
                routines[routine](r0.data(), r1.data(), columns, wy, fast.data());
                for (int i = 0; i < c.Count; ++i)
                    ASSERT_EQ(fast[size_t(i)], plain[size_t(i)]) << "routine " << routine << " source " << c.Src
                                                                 << " shown " << c.Shown << " column " << i
                                                                 << " down " << wy;
            }
        }
    }
}

TEST(BilinearRows, OpaqueMixAtEveryWeightPair) {
    // Every across and down weight with channels near both ends, against the plain mix.
    const TColor32 p[4] = {0xFFFF00FEu, 0xFF01FFFFu, 0xFF80FF00u, 0xFFFEFE01u};
    std::vector<TColor32> r0 = {p[0], p[1]}, r1 = {p[2], p[3]};
    // Two pixels shown over 514 columns give every across weight from 0 to 255, and 256 at the right edge.
    const TBilinearColumns columns(0, 514, 0, 2, 514);
    ASSERT_EQ(std::set<int>(columns.Wx.begin(), columns.Wx.end()).size(), 257u);
    for (TBilinearRowRoutine routine : BilinearRowRoutines())
        for (int wy = 0; wy <= 256; ++wy) {
            std::vector<TColor32> fast(514);
            routine(r0.data(), r1.data(), columns, wy, fast.data());
            for (int i = 0; i < 514; ++i)
                ASSERT_EQ(fast[size_t(i)], BilinearPixel(p[0], p[1], p[2], p[3], columns.Wx[size_t(i)], wy))
                    << "column " << i << " down " << wy;
        }
}

} // namespace
} // namespace zf::view
