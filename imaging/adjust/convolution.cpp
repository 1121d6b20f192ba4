/*
 * Filters a bitmap by each pixel's surroundings, either with 3 x 3 weights or with a blur.
 * Sharpening, smoothing and embossing just fill in the nine weights and the divisor and rely on
 * the shared convolution, which writes into a new pixel block and then hands it to the bitmap. The
 * blur first turns its radius into whole pixels, then runs a stack blur over rows and columns, or
 * draws the chosen shape as a small kernel bitmap and blurs with that. Convolution rows and
 * stack-blur passes are split into bands that work on separate lines.
 */
#include "imaging/adjust/convolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/translation.h"
#include "rtl/row_bands.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/pixel_block.h"

namespace zf {

ZF_PUBLISHED(TvxConvolutionTransform) {
    using T = TvxConvolutionTransform;
    c.Property("A1", &T::A1, &T::SetA1);
    c.Property("A2", &T::A2, &T::SetA2);
    c.Property("A3", &T::A3, &T::SetA3);
    c.Property("B1", &T::B1, &T::SetB1);
    c.Property("B2", &T::B2, &T::SetB2);
    c.Property("B3", &T::B3, &T::SetB3);
    c.Property("C1", &T::C1, &T::SetC1);
    c.Property("C2", &T::C2, &T::SetC2);
    c.Property("C3", &T::C3, &T::SetC3);
    c.Property("Divisor", &T::Divisor, &T::SetDivisor);
}
ZF_PUBLISHED(TvxSharpenTransform) {
    c.Property("Factor", &TvxSharpenTransform::Factor, &TvxSharpenTransform::SetFactor).Default(10);
}
ZF_PUBLISHED(TvxSmoothTransform) {
    c.Property("Factor", &TvxSmoothTransform::Factor, &TvxSmoothTransform::SetFactor).Default(uint8_t(20));
}
ZF_IMPLEMENT_CLASS(TvxEmbossTransform)
ZF_PUBLISHED(TvxBlurTransform) {
    using T = TvxBlurTransform;
    // The defaults here have to agree with the initial values of the fields.
    c.Property("Style", &T::Style, &T::SetStyle).Default(vxBlurGaussian);
    c.Property("Radius", &T::Radius, &T::SetRadius);
    c.Property("FixedRadius", &T::FixedRadius, &T::SetFixedRadius).Default(false);
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(0.0f);
    c.Property("Center", &T::Center);
    c.Property("RadiusFactor", &T::RadiusFactor, &T::SetRadiusFactor);
}
ZF_IMPLEMENT_CLASS(TvxGaussianBlurTransform)

void TvxConvolutionTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = TranslateText("Convolution");
}

// Takes the weights row by row, from top left to bottom right. They and the divisor are cut to
// int8_t, so each must lie within -128..127.
void TvxConvolutionTransform::SetWeights(const int (&w)[9], int divisor) {
    int8_t* fields[9] = {&FA1, &FA2, &FA3, &FB1, &FB2, &FB3, &FC1, &FC2, &FC3};
    for (int i = 0; i < 9; ++i) *fields[i] = int8_t(w[i]);
    FDivisor = int8_t(divisor);
}

namespace {

// sums[j] = the 3 x 3 weights over byte j of the three rows and the bytes 4 before and after it (the same
// channel of the pixels left and right), for the bytes of every pixel but the first and the last.
template <typename T>
void WeightedByteSums(const uint8_t* const* __restrict rows, const int (&k)[9], T* __restrict sums, size_t count) {
    const uint8_t *a = rows[0], *b = rows[1], *c = rows[2];
    const T k0 = T(k[0]), k1 = T(k[1]), k2 = T(k[2]), k3 = T(k[3]), k4 = T(k[4]), k5 = T(k[5]), k6 = T(k[6]),
            k7 = T(k[7]), k8 = T(k[8]);
    // Starting at 4 and stopping 4 short keeps the reads at j - 4 and j + 4 inside the row. The
    // first and last four sums are not written, and the caller must not use them.
    for (size_t j = 4; j + 4 < count; ++j)
        sums[j] = T(k0 * a[j - 4] + k1 * a[j] + k2 * a[j + 4] + k3 * b[j - 4] + k4 * b[j] + k5 * b[j + 4] +
                    k6 * c[j - 4] + k7 * c[j] + k8 * c[j + 4]);
}

} // namespace

// Replaces each inner pixel by the weighted sum of its 3 x 3 surroundings over the divisor,
// keeping its alpha. Pictures under 3 pixels in either direction have no inner pixel and stay as
// they are.
void TvxConvolutionTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    if (w < 3 || h < 3) return;
    // Guards the division below; the correction stays in the field.
    if (FDivisor == 0) FDivisor = 1;
    const int k[9] = {FA1, FA2, FA3, FB1, FB2, FB3, FC1, FC2, FC3};
    const int divisor = FDivisor;
    // Sums lie within 255 x (the positive weights) and 255 x (the negative ones): a table of the quotients,
    // limited to 0..255, saves a division per channel (the alpha limit still applies after it).
    int positive = 0, negative = 0;
    for (int weight : k) (weight > 0 ? positive : negative) += weight;
    // The range includes 0 at both extremes, so the table has at least one entry. A sharpen centre
    // of 35 has negative weights of -12, giving -3060..8925 and 11986 entries.
    const int lowest = 255 * negative, highest = 255 * positive;
    std::vector<uint8_t> quotients(size_t(highest - lowest + 1));
    for (int v = lowest; v <= highest; ++v) {
        const int q = v < 0 ? 0 : v / divisor;
        quotients[size_t(v - lowest)] = uint8_t(q < 0 ? 0 : q > 255 ? 255 : q);
    }
    // Points at the entry for sum 0, so that negative sums can index the table directly.
    const uint8_t* quotient = quotients.data() - lowest;
    // The result goes into a new block that replaces the pixels; only its border lines are copied.
    const TvxColor* in = Bitmap->Bits();
    std::unique_ptr<TvxColor[]> out = vxNewPixelBlock(size_t(int64_t(w) * h));
    std::copy(in, in + w, out.get());
    std::copy(in + int64_t(h - 1) * w, in + int64_t(h) * w, out.get() + int64_t(h - 1) * w);
    // Copies the first and last pixel of the inner rows. Together with the two border lines above
    // and the loop below, each pixel of the new block is written.
    for (int y = 1; y < h - 1; ++y) {
        out[size_t(int64_t(y) * w)] = in[int64_t(y) * w];
        out[size_t(int64_t(y) * w + w - 1)] = in[int64_t(y) * w + w - 1];
    }
    // Each byte of a row (the four channels are four bytes) is summed alike in a first pass the compiler turns
    // into vector code, in 16 bits where every sum fits; the second pass divides and holds to the alpha.
    const bool narrow = lowest >= INT16_MIN && highest <= INT16_MAX;
    // The bands count inner rows from 0, so band rows first to last - 1 are picture rows first + 1
    // to last. Bands read the shared input and write separate rows of the new block, so their
    // order does not matter.
    ForEachRowBand(
        h - 2, w,
        [&](int first, int last) {
            // The sum buffers belong to one band, so bands running at the same time do not
            // overwrite each other's sums. Just the one in use gets any size.
            std::vector<int32_t> wide(narrow ? 0 : size_t(w) * 4);
            std::vector<int16_t> small(narrow ? size_t(w) * 4 : 0);
            for (int y = first + 1; y <= last; ++y) {
                const uint8_t* rows[3];
                for (int j = 0; j < 3; ++j) rows[j] = reinterpret_cast<const uint8_t*>(in + int64_t(y - 1 + j) * w);
                if (narrow) WeightedByteSums(rows, k, small.data(), size_t(w) * 4);
                else WeightedByteSums(rows, k, wide.data(), size_t(w) * 4);
                const TvxColor* centres = in + int64_t(y) * w;
                TvxColor* target = out.get() + int64_t(y) * w;
                for (int x = 1; x < w - 1; ++x) {
                    const size_t at = size_t(x) * 4;
                    auto sum = [&](int b) { return narrow ? int(small[at + b]) : wide[at + b]; };
                    const TvxColor centre = centres[x];
                    const int alpha = int(centre >> 24);
                    // The pixels are premultiplied, so no channel may exceed its alpha. A
                    // sharpened sum of 200 at alpha 128 is held to 128.
                    auto channel = [&](int b) { return uint32_t(std::min(int(quotient[sum(b)]), alpha)); };
                    target[x] = (centre & 0xFF000000) | channel(2) << 16 | channel(1) << 8 | channel(0);
                }
            }
        },
        [&](int lastRow) { FProgress = DoProgress(this, lastRow + 1, 1, h - 2, FProgress); });
    // The bitmap takes over the block here, after the last read from in, which points at the old
    // pixels.
    Bitmap->AdoptBits(w, h, std::move(out));
    Bitmap->Changed();
    FinalProgress();
}

namespace {

// A larger factor gives a smaller centre weight, so the neighbours count for more and the effect
// is stronger: factor 20 gives 20 + 15 = 35 and factor 100 gives 15.
int PresetCentre(int factor) {
    return int(Round((100 - factor) / 4.0)) + 15;
}

} // namespace

void TvxSharpenTransform::AfterConstruction() {
    TvxConvolutionTransform::AfterConstruction();
    FName = TranslateText("Sharpen");
    int c = PresetCentre(FFactor);
    // The eight neighbours add up to -12, so a divisor of c - 12 equals the sum of the weights and
    // flat areas keep their brightness: centre 35 has divisor 23.
    SetWeights({-1, -2, -1, -2, c, -2, -1, -2, -1}, c - 12);
}

void TvxSharpenTransform::Apply(TvxBitmap* Bitmap) {
    // Factor 0 means no sharpening, although the formula would give a centre of 40 for it. The
    // base Apply is still called.
    if (FFactor == 0) {
        TvxTransform::Apply(Bitmap);
        return;
    }
    // Factors of 114 and more would give a divisor below 1 and channels that fit no byte.
    int c = std::clamp(PresetCentre(std::clamp(FFactor, -100000, 100000)), 13, 127);
    FB2 = int8_t(c);
    FDivisor = int8_t(std::min(c - 12, 127));
    TvxConvolutionTransform::Apply(Bitmap);
}

void TvxSmoothTransform::AfterConstruction() {
    TvxConvolutionTransform::AfterConstruction();
    FName = TranslateText("Smooth");
    int c = PresetCentre(FFactor);
    // The neighbours add up to 12, so the divisor c + 12 is again the sum of the weights. Centre
    // 35 gives 47, and flat areas stay unchanged.
    SetWeights({1, 2, 1, 2, c, 2, 1, 2, 1}, c + 12);
}

void TvxSmoothTransform::Apply(TvxBitmap* Bitmap) {
    if (FFactor == 0) {
        TvxTransform::Apply(Bitmap);
        return;
    }
    // Refreshes just the centre and divisor from the current factor; the neighbour weights stay as
    // set at construction.
    int c = PresetCentre(FFactor);
    FB2 = int8_t(c);
    FDivisor = int8_t(c + 12);
    TvxConvolutionTransform::Apply(Bitmap);
}

void TvxEmbossTransform::AfterConstruction() {
    TvxConvolutionTransform::AfterConstruction();
    FName = TranslateText("Emboss");
    // The weights add up to 0, so flat areas turn black and what remains is where a pixel is
    // brighter than its neighbours above and to the left. Negative sums become 0.
    SetWeights({-4, -4, -4, -4, 20, 0, -4, 0, 0}, 1);
}

// --- blur ---

void TvxBlurTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Blur";
    // The centre is given as a fraction of the kernel's side, and 0.5 puts the shape in the
    // middle.
    FCenter = Create<TvxPosition>(TvxPoint{0.5f, 0.5f});
    FCenter->SetPoint({0.5f, 0.5f});
}

void TvxBlurTransform::BeforeDestruction() {
    FreeAndNil(FCenter);
    TvxTransform::BeforeDestruction();
}

// NaN is tested apart because it passes the comparison with 0. A radius of 0 is kept as 0.01, and
// infinity is accepted and cut down in PixelRadius.
void TvxBlurTransform::SetRadius(double value) {
    if (value < 0 || std::isnan(value)) throw ERangeError("A blur radius cannot be negative");
    FRadius = value == 0 ? 0.01 : value;
}

// Picks one of three readings of the size. A fixed radius is in pixels; a factor of 0 or more is a
// share of half the shorter side, so 0.1 on 800 x 600 gives 30; otherwise the radius is meant for
// a longer side of 640 pixels, so 5 on a width of 1280 gives 10.
int TvxBlurTransform::PixelRadius(int width, int height) const {
    double r;
    if (FFixedRadius) r = FRadius;
    else if (FRadiusFactor >= 0) r = std::min(width, height) * 0.5 * FRadiusFactor;
    else r = std::max(width, height) / 640.0 * FRadius;
    // Far beyond any picture side: the blur would cover the whole picture anyway.
    return int(Round(std::min(r, 65535.0)));
}

// Blurs in place, with the Gaussian style on a path of its own and the other styles through a
// drawn kernel. A radius that rounds to 0 leaves the picture alone.
void TvxBlurTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->IsEmpty()) return;
    const int r = PixelRadius(Bitmap->Width(), Bitmap->Height());
    if (r <= 0) return;
    if (FStyle == vxBlurGaussian) {
        // The kit's stack blur, its row pass and then its column pass spread over the cores.
        Bitmap->BeginMap();
        TvxBitmap* b = Bitmap;
        ForEachRowBand(b->Height(), b->Width(), [&](int first, int last) { b->StackBlurRows(r, first, last); });
        // Here the bands are ranges of columns, hence the swapped width and height. The column
        // pass works on the result of the row pass, so it must not start before that one is
        // finished.
        ForEachRowBand(b->Width(), b->Height(), [&](int first, int last) { b->StackBlurColumns(r, first, last); });
        Bitmap->EndMap();
        FinalProgress();
        return;
    }
    // An odd side leaves one pixel exactly in the middle, with r pixels on each side of it.
    const int side = 2 * r + 1;
    Owned<TvxBitmap> kernel = MakeOwned<TvxBitmap>(side, side);
    kernel->Clear(0xFF000000);
    const float cx = side * FCenter->X(), cy = side * FCenter->Y();
    // With the centre at 0.5 and r = 10 the side is 21 and the shape spans 0.5 to 20.5. Another
    // centre moves the shape within the kernel, and parts of it may fall outside.
    const TvxRect s{cx - r, cy - r, cx + r, cy + r};
    // Lines grow with the kernel so that large shapes do not become too thin: up to a radius of 15
    // they are 1 pixel wide, at 30 they are 2.
    const float thickness = std::max(1.0f, r / 15.0f);
    if (TvxCanvas* canvas = kernel->Canvas()) {
        kernel->BeginScene();
        canvas->BeginScene();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFFFFFFFF);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(0xFFFFFFFF);
        canvas->SetStrokeThickness(thickness);
        switch (FStyle) {
        case vxBlurStar:
            canvas->DrawLine({s.Left, s.Top}, {s.Right, s.Bottom}, 1);
            canvas->DrawLine({s.Right, s.Top}, {s.Left, s.Bottom}, 1);
            break;
        case vxBlurDisk: canvas->FillEllipse(s, 1); break;
        case vxBlurCorona: canvas->DrawEllipse(s, 1); break;
        case vxBlurMotion: {
            float middle = s.Top + (s.Bottom - s.Top) / 2;
            canvas->DrawLine({s.Left, middle}, {s.Right, middle}, 1);
            break;
        }
        case vxBlurRadial: {
            canvas->SetStrokeThickness(1);
            // Rays from the centre to every (2 x thickness)-th point around the kernel's square.
            const TvxPoint centre{(s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2};
            const int step = std::max(1, 2 * int(thickness));
            std::vector<TvxPoint> border;
            // The four loops go once round the square, each leaving out the corner that starts the
            // next, for 8 x r points. At r = 30 that is 240 points, and with a step of 4 it makes
            // 60 rays.
            for (int i = 0; i < 2 * r; ++i) border.push_back({s.Left + i, s.Top});
            for (int i = 0; i < 2 * r; ++i) border.push_back({s.Right, s.Top + i});
            for (int i = 0; i < 2 * r; ++i) border.push_back({s.Right - i, s.Bottom});
            for (int i = 0; i < 2 * r; ++i) border.push_back({s.Left, s.Bottom - i});
            for (size_t i = 0; i < border.size(); i += size_t(step)) canvas->DrawLine(centre, border[i], 1);
            break;
        }
        // Handled by the early return above and listed so that the switch names this style too.
        case vxBlurGaussian: break;
        }
        canvas->EndScene();
        kernel->EndScene();
    }
    // Rotation is kept to shapes with a direction; a disk or ring in the middle of the kernel
    // looks the same at any angle. The fill colour is the same black the kernel was cleared with.
    if (FAngle != 0 && (FStyle == vxBlurStar || FStyle == vxBlurMotion || FStyle == vxBlurRadial))
        kernel->Rotate(FAngle, 0xFF000000);
    Bitmap->Blur(r, kernel.get());
    FinalProgress();
}

void TvxGaussianBlurTransform::AfterConstruction() {
    TvxBlurTransform::AfterConstruction();
    FName = "Gaussian Blur";
}

} // namespace zf
