// The whole-picture stretches of the resamplers: one source rectangle into one destination rectangle.

#include <algorithm>
#include <cmath>

#include "rtl/row_bands.h"
#include "imaging/geometry/resamplers.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

struct TIntSpan {
    int32_t Lo = 0, Hi = 0;
};

// The destination clip cut to the destination bitmap and to DstRect, in whole pixels; false when empty.
bool ClipOf(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TRect& clip) {
    TvxRect r;
    if (!vxIntersectRect(r, DstClip, Dst->BoundsRect())) return false;
    if (!vxIntersectRect(r, r, DstRect)) return false;
    clip = vxRectToRect(r);
    // Tested again after the conversion to whole pixels, because a sliver that was not empty as
    // floats can be left without a column or row. Callers rely on a clip of at least one pixel
    // each way.
    return clip.Right > clip.Left && clip.Bottom > clip.Top;
}

// SrcRect cut to the source, so that no stretch reads outside it; false when nothing is left.
bool CutToSource(TvxBitmap* Src, const TvxRect& SrcRect, TvxRect& cut) {
    return Src && !Src->IsEmpty() && vxIntersectRect(cut, SrcRect, Src->BoundsRect());
}

} // namespace

// Builds one list per destination pixel of the clip, index 0 being ClipLo, with the source
// positions to read and their weights in 1/256. Each list has at least one entry, its weights sum
// to exactly 256 and its positions lie within the source range, so callers index pixels without
// further tests. The table is empty when the source range has no width, the kernel is null or the
// clip is empty.
TvxMappingTable vxBuildMappingTable(int32_t DstLo, int32_t DstHi, int32_t ClipLo, int32_t ClipHi, float SrcLo,
                                    float SrcHi, TvxCustomKernel* Kernel) {
    const float srcW = SrcHi - SrcLo;
    const int32_t dstW = DstHi - DstLo, clipW = std::max(ClipHi - ClipLo, 0);
    if (!(srcW > 0) || !Kernel) return {};
    // First and last source pixel the range touches: 2.5 to 7.2 gives 2 and 7. The outer max keeps
    // the range from turning inside out, which std::clamp below requires.
    const int32_t posLo = int32_t(std::floor(SrcLo)), posHi = std::max(int32_t(std::ceil(SrcHi)) - 1, posLo);
    TvxMappingTable table(static_cast<size_t>(clipW));
    // With a source one pixel wide there is nothing to filter, so that pixel gets the full weight
    // everywhere.
    if (srcW == 1) {
        for (auto& list : table) list = {{posLo, 256}};
        return table;
    }
    const double s = double(dstW) / srcW;
    // A destination without width would make the divisions by s below fail; the middle of the
    // source stands in for every entry.
    if (s == 0) {
        for (auto& list : table) list = {{int32_t(Trunc((SrcLo + SrcHi) / 2)), 256}};
        return table;
    }
    const double kw = Kernel->GetWidth();
    for (int32_t i = 0; i < clipW; ++i) {
        auto& list = table[size_t(i)];
        // Maps the centre of the destination pixel to a source position in which whole numbers are
        // pixel centres, hence the two halves. Enlarging 100 pixels to 200 from 0 (s = 2),
        // destination pixel 0 lands at -0.25 and pixel 1 at 0.25.
        const double center = SrcLo - 0.5 + (i - DstLo + ClipLo + 0.5) / s;
        const bool reducing = s < 1;
        // When reducing, the kernel is widened so that every source pixel under it counts: a
        // kernel of width 1 at half size reaches 2 source pixels each way.
        const double reach = reducing ? kw / s : kw;
        const auto first = int32_t(std::floor(center - reach)), last = int32_t(std::ceil(center + reach));
        for (int32_t j = first; j <= last; ++j) {
            // The widened kernel covers about 1/s times as many pixels, so each weight is
            // multiplied by s to keep the sum near 256. A kernel value of 0.75 at half size gives
            // 0.75 x 256 x 0.5 = 96.
            int32_t w = reducing ? int32_t(std::nearbyint(Kernel->Filter(float((center - j) * s)) * 256 * s))
                                 : int32_t(std::nearbyint(Kernel->Filter(float(center - j)) * 256));
            // Pixels beyond the edge are read as the edge pixel, so one position can occur several
            // times in a list. Zero weights are dropped to save work in the pixel loops.
            if (w != 0) list.push_back({std::clamp(j, posLo, posHi), w});
        }
        // If every weight rounded to zero, the nearest lower pixel is taken whole, so that no list
        // is empty.
        if (list.empty()) list.push_back({std::clamp(int32_t(std::floor(center)), posLo, posHi), 256});
        int32_t sum = 0;
        for (const auto& e : list) sum += e.Weight;
        // Weights stretched over a reduced kernel can sum far from 256 (a box three pixels wide at half size
        // gives 3 x 127): they are scaled first, and only the rounding is taken from the middle entry.
        if (sum > 0 && std::abs(sum - 256) > int32_t(list.size())) {
            int32_t scaled = 0;
            for (auto& e : list) scaled += e.Weight = int32_t(std::lround(double(e.Weight) * 256 / sum));
            sum = scaled;
        }
        // The exact sum of 256 keeps a flat colour unchanged and opaque pixels opaque.
        list[list.size() / 2].Weight += 256 - sum;
    }
    return table;
}

// Filters in two passes per destination row: the source rows are first summed into a buffer with
// the row weights, then the buffer's columns with the column weights. Keeping the intermediate
// sums unshifted leaves a single rounding at the end. Nothing is drawn when the clip is empty or
// the source rectangle misses the source.
void TvxCustomResampler::ResampleWithKernel(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip,
                                            TvxBitmap* Src, const TvxRect& SrcRect, TvxCustomKernel* Kernel,
                                            TvxDrawMode CombineOp, const TvxPixelCombineEvent& CombineCallback) {
    TRect clip;
    TvxRect src;
    if (!Dst || !Kernel || !ClipOf(Dst, DstRect, DstClip, clip) || !CutToSource(Src, SrcRect, src)) return;
    // The destination rectangle keeps its scale even where it was cut to the source.
    const TRect dst = vxRectToRect(DstRect);
    const float sx = (SrcRect.Right - SrcRect.Left) / float(dst.Right - dst.Left);
    const float sy = (SrcRect.Bottom - SrcRect.Top) / float(dst.Bottom - dst.Top);
    // The call repeats itself once with the cut source and the destination part that belongs to
    // it; there the source already fits, so it goes no deeper. For source columns -10 to 90 drawn
    // onto 0 to 200, sx is 0.5, the source becomes 0 to 90 and the destination 20 to 200.
    if (src != SrcRect) {
        // Map only the destination part the remaining source covers.
        TvxRect covered{DstRect.Left + (src.Left - SrcRect.Left) / sx, DstRect.Top + (src.Top - SrcRect.Top) / sy,
                        DstRect.Left + (src.Right - SrcRect.Left) / sx, DstRect.Top + (src.Bottom - SrcRect.Top) / sy};
        TvxRect c = vxRectFromRect(clip);
        if (!vxIntersectRect(c, c, covered)) return;
        return ResampleWithKernel(Dst, covered, c, Src, src, Kernel, CombineOp, CombineCallback);
    }
    const TvxMappingTable cols = vxBuildMappingTable(dst.Left, dst.Right, clip.Left, clip.Right, src.Left, src.Right,
                                                     Kernel);
    const TvxMappingTable rows = vxBuildMappingTable(dst.Top, dst.Bottom, clip.Top, clip.Bottom, src.Top, src.Bottom,
                                                     Kernel);
    if (cols.empty() || rows.empty()) return;
    // Finds the source columns that any destination column reads, so that the vertical pass sums
    // only those. Reading the first entry is valid because neither the table nor its lists are
    // empty here.
    int32_t spanLo = cols[0][0].Pos, spanHi = spanLo;
    for (const auto& list : cols)
        for (const auto& e : list) {
            spanLo = std::min(spanLo, e.Pos);
            spanHi = std::max(spanHi, e.Pos);
        }
    const int32_t spanW = spanHi - spanLo + 1;
    const bool rangeCheck = Kernel->RangeCheck();
    // Custom combining without a callback has nothing to call, so the pixels are copied instead.
    const TvxDrawMode mode = CombineOp == vxDrawCustom && !CombineCallback ? vxDrawOpaque : CombineOp;
    const size_t srcStride = size_t(Src->Width()), dstStride = size_t(Dst->Width());
    const TvxColor* srcBits = Src->Bits();
    TvxColor* dstBits = Dst->Bits();
    const int clipW = clip.Right - clip.Left;

    // Rows are independent: each band has its own row buffer.
    ForEachRowBand(clip.Bottom - clip.Top, int64_t(spanW) * 4, [&](int first, int last) {
        std::vector<int32_t> buf(size_t(spanW) * 4);
        for (int j = first; j < last; ++j) {
            std::fill(buf.begin(), buf.end(), 0);
            for (const auto& e : rows[size_t(j)]) {
                // Shifted by spanLo, so buffer column 0 is source column spanLo; the horizontal
                // pass subtracts the same offset.
                const TvxColor* p = srcBits + size_t(e.Pos) * srcStride + size_t(spanLo);
                int32_t* b = buf.data();
                for (int32_t x = 0; x < spanW; ++x, b += 4) {
                    TvxColor c = p[x];
                    b[0] += int32_t(c & 255) * e.Weight;
                    b[1] += int32_t((c >> 8) & 255) * e.Weight;
                    b[2] += int32_t((c >> 16) & 255) * e.Weight;
                    b[3] += int32_t(c >> 24) * e.Weight;
                }
            }
            TvxColor* out = dstBits + size_t(clip.Top + j) * dstStride + size_t(clip.Left);
            for (int i = 0; i < clipW; ++i) {
                int32_t t[4] = {0, 0, 0, 0};
                for (const auto& e : cols[size_t(i)]) {
                    // Both passes weigh in 1/256, so the totals are in 1/65536: a full channel
                    // gives 255 x 256 x 256 = 16711680, which fits an int32_t and shifts back to
                    // 255.
                    const int32_t* b = &buf[size_t(e.Pos - spanLo) * 4];
                    t[0] += b[0] * e.Weight;
                    t[1] += b[1] * e.Weight;
                    t[2] += b[2] * e.Weight;
                    t[3] += b[3] * e.Weight;
                }
                TvxColor s;
                // Negative weights can push a sum below 0 or above 255. Without the clamp a sum of
                // -65536 would shift to -1 and be masked to 255, turning a dark pixel bright.
                // Alpha is clamped first because it is the upper limit for the colours.
                if (rangeCheck) {
                    int32_t a = std::clamp(t[3], 0, 255 * 65536) >> 16;
                    // Premultiplied colours never exceed their alpha.
                    s = TvxColor(a) << 24 | TvxColor(std::clamp(t[2] >> 16, 0, a)) << 16 |
                        TvxColor(std::clamp(t[1] >> 16, 0, a)) << 8 | TvxColor(std::clamp(t[0] >> 16, 0, a));
                } else {
                    s = TvxColor(t[3] >> 16 & 255) << 24 | TvxColor(t[2] >> 16 & 255) << 16 |
                        TvxColor(t[1] >> 16 & 255) << 8 | TvxColor(t[0] >> 16 & 255);
                }
                vxCombinePixel(s, out[i], mode, 255, CombineCallback, 0);
            }
        }
    });
    Dst->Changed();
}

// Picks one source pixel for each destination pixel, without weights. A source rectangle that
// leaves the source raises an exception, where the other stretches cut it; an empty clip returns
// before that test.
void TvxNearestResampler::Resample(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TvxBitmap* Src,
                                   const TvxRect& SrcRect, TvxDrawMode CombineOp,
                                   const TvxPixelCombineEvent& CombineCallback) {
    TRect clip;
    if (!Dst || !Src || !ClipOf(Dst, DstRect, DstClip, clip)) return;
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > float(Src->Width()) ||
        SrcRect.Bottom > float(Src->Height()))
        throw Exception("Invalid SrcRect");
    const auto srcW = int32_t(Trunc(SrcRect.Right - SrcRect.Left)), srcH = int32_t(Trunc(SrcRect.Bottom - SrcRect.Top));
    const auto dstW = int32_t(Trunc(DstRect.Right - DstRect.Left)), dstH = int32_t(Trunc(DstRect.Bottom - DstRect.Top));
    if (srcW <= 0 || srcH <= 0 || Src->IsEmpty()) return;
    const int clipW = clip.Right - clip.Left, clipH = clip.Bottom - clip.Top;
    const auto srcL = int32_t(Trunc(SrcRect.Left)), srcT = int32_t(Trunc(SrcRect.Top));
    const auto dstL = int32_t(Trunc(DstRect.Left)), dstT = int32_t(Trunc(DstRect.Top));
    auto limit = [](int64_t v, int32_t lo, int32_t hi) { return int32_t(std::clamp<int64_t>(v, lo, hi)); };
    std::vector<int32_t> colMap(static_cast<size_t>(clipW));
    // Works out the source column of each destination column once for all rows. Three columns onto
    // six give 0, 0, 1, 1, 2, 2. A destination narrower than two pixels takes the middle column,
    // and the limit keeps rounding at the edges inside the source rectangle.
    for (int i = 0; i < clipW; ++i)
        colMap[size_t(i)] = dstW < 2 ? (srcL + srcL + srcW - 1) / 2
                                     : limit(Trunc(double(i + clip.Left - dstL) * srcW / dstW + srcL), srcL,
                                             srcL + srcW - 1);
    // The source's opacity as a byte, for example 0.5 as 128.
    const uint8_t master = uint8_t(std::lround(std::clamp(Src->BlendOpacity(), 0.0f, 1.0f) * 255));
    const size_t srcStride = size_t(Src->Width()), dstStride = size_t(Dst->Width());
    std::vector<TvxColor> row(static_cast<size_t>(clipW));
    // No source row is negative, so the first pass through the loop has to gather its pixels.
    int32_t lastRow = -1;
    for (int j = 0; j < clipH; ++j) {
        int32_t sy = dstH < 2 ? (srcT + srcT + srcH - 1) / 2
                              : limit(Trunc(double(j + clip.Top - dstT) * srcH / dstH + srcT), srcT, srcT + srcH - 1);
        TvxColor* out = Dst->Bits() + size_t(clip.Top + j) * dstStride + size_t(clip.Left);
        // When enlarging, neighbouring rows often share a source row. An opaque result is then the
        // same as the row just written, which can be copied; lastRow matches only after the first
        // row, so a row above exists. Other modes depend on what lies beneath and must combine
        // each row anew.
        if (CombineOp == vxDrawOpaque && sy == lastRow) {
            std::copy_n(out - dstStride, clipW, out);
            continue;
        }
        // The gathered pixels are kept while the source row stays the same, whatever the mode.
        if (sy != lastRow) {
            const TvxColor* p = Src->Bits() + size_t(sy) * srcStride;
            for (int i = 0; i < clipW; ++i) row[size_t(i)] = p[colMap[size_t(i)]];
            lastRow = sy;
        }
        for (int i = 0; i < clipW; ++i) vxCombinePixel(row[size_t(i)], out[i], CombineOp, master, CombineCallback, 0);
    }
    Dst->Changed();
}

// Blends the four neighbouring source pixels directly, but only when both axes are enlarged, the
// source rectangle is more than one pixel each way and it lies wholly inside the source. Every
// other case goes to the kernel path, which can average many pixels and cut the rectangle.
void TvxLinearResampler::Resample(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TvxBitmap* Src,
                                  const TvxRect& SrcRect, TvxDrawMode CombineOp,
                                  const TvxPixelCombineEvent& CombineCallback) {
    const float srcW = SrcRect.Right - SrcRect.Left, srcH = SrcRect.Bottom - SrcRect.Top;
    const float dstW = std::nearbyint(DstRect.Right - DstRect.Left), dstH = std::nearbyint(DstRect.Bottom - DstRect.Top);
    TRect clip;
    TvxRect src;
    if (!(dstW > srcW && dstH > srcH && srcW > 1 && srcH > 1) || !Dst || !CutToSource(Src, SrcRect, src) ||
        src != SrcRect) {
        ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, FLinearKernel, CombineOp, CombineCallback);
        return;
    }
    if (!ClipOf(Dst, DstRect, DstClip, clip)) return;
    const int clipW = clip.Right - clip.Left, clipH = clip.Bottom - clip.Top;
    // Per axis: the left (upper) source pixel and its weight; the last source pixel moves one left at weight 0
    // so that its neighbour exists.
    auto buildMap = [](int n, int clipLo, float dstLo, float dstSize, float srcLo, float srcHi, float srcSize,
                       int srcLimit) {
        std::vector<std::pair<int32_t, int32_t>> map(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Uses the same centre mapping as the kernel table. Two pixels onto four give -0.25,
            // 0.25, 0.75 and 1.25, which the clamp turns into 0, 0.25, 0.75 and 1. The weights of
            // the left pixel are then 256, 192, 64 and 256.
            double s = double(srcSize) / dstSize * (i + clipLo - dstLo + 0.5) + srcLo - 0.5;
            s = std::clamp(s, 0.0, double(srcLimit - 1));
            double f = std::floor(s);
            map[size_t(i)] = {int32_t(f), 256 - int32_t(std::nearbyint((s - f) * 256))};
        }
        const auto last = int32_t(std::ceil(srcHi)) - 1;
        // Positions never decrease along the axis, so the walk from the end can stop at the first
        // one below last. In the example above the fourth entry changes from pixel 1 at 256 to
        // pixel 0 at 0, which is still all of pixel 1. A source size above 1 keeps last - 1 from
        // going negative.
        for (int i = n - 1; i >= 0 && map[size_t(i)].first >= last; --i) map[size_t(i)] = {last - 1, 0};
        return map;
    };
    auto cols = buildMap(clipW, clip.Left, DstRect.Left, dstW, SrcRect.Left, SrcRect.Right, srcW, Src->Width());
    auto rows = buildMap(clipH, clip.Top, DstRect.Top, dstH, SrcRect.Top, SrcRect.Bottom, srcH, Src->Height());
    const size_t srcStride = size_t(Src->Width()), dstStride = size_t(Dst->Width());
    for (int j = 0; j < clipH; ++j) {
        const auto [y, wy] = rows[size_t(j)];
        const TvxColor* r0 = Src->Bits() + size_t(y) * srcStride;
        // The row below exists because the map never yields the last source row as the upper one.
        const TvxColor* r1 = r0 + srcStride;
        TvxColor* out = Dst->Bits() + size_t(clip.Top + j) * dstStride + size_t(clip.Left);
        for (int i = 0; i < clipW; ++i) {
            const auto [x, wx] = cols[size_t(i)];
            // Mixes along the upper and the lower row first and then between the two results, with
            // wx and wy as the shares of the left and upper pixels.
            TvxColor s = vxMixColor(vxMixColor(r0[x], r0[x + 1], wx), vxMixColor(r1[x], r1[x + 1], wx), wy);
            vxCombinePixel(s, out[i], CombineOp, 255, CombineCallback, 0);
        }
    }
    Dst->Changed();
}

} // namespace zf
