#pragma once
// The viewer's bilinear zoom: each shown pixel from the four picture pixels around its centre, weighted by
// alpha, in fixed point (weights of 1/256). A row of opaque pixels takes a packed path; both paths give the
// same bits.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/bitmap/color32.h"

namespace zf::view {

// The two picture positions around shown position DstPos (Origin: where the picture starts; Src pixels shown
// over Shown) and the second one's weight, 0..256.
void BilinearTaps(int DstPos, int Origin, int Src, int Shown, int& I0, int& I1, int& Weight);

// The mix of p00 p01 (upper row) and p10 p11 (lower row) at weights Wx across and Wy down.
TColor32 BilinearPixel(TColor32 P00, TColor32 P01, TColor32 P10, TColor32 P11, int Wx, int Wy);

// The taps of a run of shown columns, worked out once for all rows of a paint. Where both taps fall on one
// edge pixel, a picture two or more wide takes that pixel with its neighbour at weight 0 instead (the same
// sums), so that every column reads two neighbours: X1 is X0 + 1 then.
struct TBilinearColumns {
    TBilinearColumns(int DstLeft, int Count, int Origin, int Src, int Shown);
    std::vector<int> X0, X1, Wx;
    bool Neighbours = false;
    // Per column, four 16-bit copies of its left tap's weight, and of its right tap's (the packed path's).
    std::vector<uint16_t> LeftWeights, RightWeights;
};

// One shown row from picture rows R0 and R1 at weight Wy down, by the widest routine the processor runs.
void BilinearRow(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy, TColor32* Dst);

// The row routines this processor runs, all with the same results, the one BilinearRow takes first.
using TBilinearRowRoutine = void (*)(const TColor32* R0, const TColor32* R1, const TBilinearColumns& Columns, int Wy,
                                     TColor32* Dst);
std::vector<TBilinearRowRoutine> BilinearRowRoutines();

} // namespace zf::view
