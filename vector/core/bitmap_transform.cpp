// The geometric operations of the kit bitmap: rotation, flips, resizing, canvas size, the two blurs and the
// vignette.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "rtl/object.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/path_data.h"
#include "vector/core/resampling.h"
#include "vector/core/vx_numbers.h"

namespace zf {

namespace {

// Premultiplied f over premultiplied b.
TvxColor Over(TvxColor f, TvxColor b) {
    const uint32_t inv = 255 - (f >> 24);
    if (inv == 0) return f;
    TvxColor out = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t fc = (f >> (8 * k)) & 0xFF, bc = (b >> (8 * k)) & 0xFF;
        out |= std::min<uint32_t>(255, fc + (bc * inv + 127) / 255) << (8 * k);
    }
    return out;
}

// The pixels of a quarter turn: the source pixel for each target pixel.
void RotateQuarter(const TvxBitmap& src, TvxBitmap& dst, int quarter) {
    const int w = src.Width(), h = src.Height();
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
            int sx = x, sy = y;
            switch (quarter) {
                case 1: sx = y; sy = h - 1 - x; break;
                case 2: sx = w - 1 - x; sy = h - 1 - y; break;
                case 3: sx = w - 1 - y; sy = x; break;
                default: break;
            }
            dst.SetPixels(x, y, src.Pixels(sx, sy));
        }
}

} // namespace

void TvxBitmap::Rotate(float AAngle, TvxColor AColor) {
    if (AAngle == 0) return;
    if (!std::isfinite(AAngle)) throw EInvalidOp("The angle of a rotation must be a finite number");
    // Whole turns drop out, so that what remains fits an integer whatever the angle was.
    AAngle = std::fmod(AAngle, 360.0f);
    if (AAngle == std::trunc(AAngle) && int(AAngle) % 90 == 0) {
        int quarter = (int(AAngle) + 360) % 360 / 90;
        const bool swap = quarter % 2 == 1;
        auto turned = MakeOwned<TvxBitmap>(swap ? FHeight : FWidth, swap ? FWidth : FHeight);
        RotateQuarter(*this, *turned, quarter);
        Delete();
        SetSizeLike(turned.get());
        Clear(AColor);
        // The turned picture over the background, pixel for pixel.
        for (int64_t i = 0; i < PixelCount(); ++i) FBits[i] = Over(turned->FBits[i], FBits[i]);
        Changed();
    } else {
        TvxMatrix m = IdentityMatrix;
        m.m31 = -float(FWidth) / 2;
        m.m32 = -float(FHeight) / 2;
        m = vxMatrixMultiply(m, vxCreateRotationMatrix(vxDegToRad(AAngle)));
        const TvxPoint corners[4] = {vxPointFromVector(vxVectorTransform(vxVector(0, 0), m)),
                                     vxPointFromVector(vxVectorTransform(vxVector(FWidth, 0), m)),
                                     vxPointFromVector(vxVectorTransform(vxVector(FWidth, FHeight), m)),
                                     vxPointFromVector(vxVectorTransform(vxVector(0, FHeight), m))};
        TvxRect b;
        vxPointsBounds(corners, b);
        TvxMatrix shift = IdentityMatrix;
        shift.m31 = vxRectWidth(b) / 2;
        shift.m32 = vxRectHeight(b) / 2;
        m = vxMatrixMultiply(m, shift);
        auto t = MakeOwned<TvxBitmap>(int(Trunc(vxRectWidth(b))), int(Trunc(vxRectHeight(b))));
        t->SetBlendMode(FBlendMode);
        t->SetBlendOpacity(FBlendOpacity);
        t->Clear(AColor);
        if (TvxCanvas* canvas = t->Canvas()) {
            canvas->BeginScene();
            canvas->SetMatrix(m);
            const TvxRect whole = BoundsRect();
            canvas->DrawBitmap(this, whole, whole, 1.0f, false, 1);
            canvas->EndScene();
        }
        Assign(t.get());
    }
    BitmapChanged();
}

void TvxBitmap::FlipHorizontal() {
    for (int y = 0; y < FHeight / 2; ++y) std::swap_ranges(Scanline(y), Scanline(y) + FWidth, Scanline(FHeight - 1 - y));
    Changed();
}

void TvxBitmap::FlipVertical() {
    for (int y = 0; y < FHeight; ++y) std::reverse(Scanline(y), Scanline(y) + FWidth);
    Changed();
}

void TvxBitmap::Resize(int AWidth, int AHeight, TvxInterpolationFilter AFilter) {
    if (AWidth == FWidth && AHeight == FHeight) return;
    // The new pixels become this bitmap's: a copy would fill a second fresh block of the new size.
    AssignTaking(Resized(AWidth, AHeight, AFilter).get());
}

Owned<TvxBitmap> TvxBitmap::Resized(int AWidth, int AHeight, TvxInterpolationFilter AFilter) {
    const bool drawn = AFilter == ifDraft || AFilter == ifHighQuality;
    // A resampler writes every pixel of a picture made from one with pixels: its new block is not cleared
    // first, which would touch every fresh page twice.
    Owned<TvxBitmap> t;
    if (drawn || IsEmpty()) {
        t = MakeOwned<TvxBitmap>(AWidth, AHeight);
    } else {
        t = MakeOwned<TvxBitmap>();
        t->SetSizeForOverwrite(AWidth, AHeight);
    }
    t->AssignSettings(this);
    if (drawn) {
        // Drawn straight onto the new bitmap: a blend mode would blend onto nothing and lose the picture.
        t->DrawBitmap(this, BoundsRect(), t->BoundsRect(), 1.0f, AFilter == ifDraft);
    } else {
        Owned<TvxBaseInterpolation> resampler;
        switch (AFilter) {
            case ifBox: resampler.reset(Create<TvxBoxInterpolation>()); break;
            case ifHermite: resampler.reset(Create<TvxHermiteInterpolation>()); break;
            case ifBSpline: resampler.reset(Create<TvxBlackmanInterpolation>()); break;
            case ifLanczos3: resampler.reset(Create<TvxLanczosInterpolation>()); break;
            case ifMitchell: resampler.reset(Create<TvxMitchelInterpolation>()); break;
            default: resampler.reset(Create<TvxBilineairInterpolation>()); break;
        }
        resampler->Prepare(this, t.get());
        resampler->Execute(0, 0, AWidth, AHeight);
    }
    return t;
}

void TvxBitmap::LongestSideFit(int AWidth, int AHeight, int ASize, int& AFitWidth, int& AFitHeight) {
    const float q = float(AWidth) / float(AHeight);
    AFitWidth = q > 1 ? ASize : int(Round(q * ASize));
    AFitHeight = q > 1 ? int(Round(ASize / q)) : ASize;
}

void TvxBitmap::ResizeLongest(int ASize, bool Draft) {
    if (IsEmpty()) return;
    int width = 0, height = 0;
    LongestSideFit(FWidth, FHeight, ASize, width, height);
    Resize(width, height, Draft ? ifDraft : ifHighQuality);
}

void TvxBitmap::AssignResizedLongest(TvxBitmap* Source, int ASize, bool Draft) {
    int width = 0, height = 0;
    if (Source && !Source->IsEmpty()) LongestSideFit(Source->FWidth, Source->FHeight, ASize, width, height);
    // A resource's picture passes on its link, and one already of that size is copied as it is.
    if (!Source || Source == this || Source->IsEmpty() || Source->ResourceBitmap() ||
        (width == Source->FWidth && height == Source->FHeight)) {
        Assign(Source);
        ResizeLongest(ASize, Draft);
        return;
    }
    auto t = MakeOwned<TvxBitmap>(width, height);
    t->FBlendMode = Source->FBlendMode;
    t->FBlendOpacity = Source->FBlendOpacity;
    t->DrawBitmap(Source, Source->BoundsRect(), t->BoundsRect(), 1.0f, Draft);
    Assign(t.get());
}

void TvxBitmap::ResizeShortest(int ASize, bool Draft) {
    if (IsEmpty()) return;
    const float q = float(FWidth) / float(FHeight);
    const TvxInterpolationFilter f = Draft ? ifDraft : ifHighQuality;
    if (q > 1) Resize(int(Round(q * ASize)), ASize, f);
    else Resize(ASize, int(Round(ASize / q)), f);
}

void TvxBitmap::ResizeScaled(float AFactor, bool Draft) {
    Resize(int(Round(AFactor * FWidth)), int(Round(AFactor * FHeight)), Draft ? ifDraft : ifHighQuality);
}

void TvxBitmap::ResizeCanvas(int AWidth, int AHeight, TvxColor AColor) {
    auto t = MakeOwned<TvxBitmap>(AWidth, AHeight);
    t->Clear(AColor);
    t->DrawBitmap(this, BoundsRect(), vxCenteredRect(BoundsRect(), t->BoundsRect()), 1.0f, false);
    Assign(t.get());
}

// --- blurs ---

namespace {

// The stack blur's divisions: sum / ((r + 1)^2) for sums up to 255 (r + 1)^2, by table while it is small.
struct TStackQuotient {
    explicit TStackQuotient(int r) : Radius(r), Div(int64_t(r + 1) * (r + 1)) {
        if (Div <= 4096) {
            Table.resize(static_cast<size_t>(256 * Div));
            for (size_t i = 0; i < Table.size(); ++i) Table[i] = uint8_t(i / static_cast<size_t>(Div));
        }
    }
    uint32_t operator()(int64_t sum) const {
        return Table.empty() ? uint32_t(sum / Div) : Table[static_cast<size_t>(sum)];
    }
    int Radius;
    int64_t Div;
    std::vector<uint8_t> Table;
};

// Bands of one blur come one after another on each thread: the table is made once per thread and radius.
const TStackQuotient& QuotientFor(int r) {
    thread_local std::unique_ptr<TStackQuotient> last;
    if (!last || last->Radius != r) last = std::make_unique<TStackQuotient>(r);
    return *last;
}

inline uint32_t Channel(TvxColor c, int k) { return (c >> (8 * k)) & 0xFF; }

// The running sums of the stack blur's triangular kernel (radius r, edge values repeated) for the four
// channels at once: In is the rising half (values left of and at i), Out the falling half (right of i).
// Sums reach 255 (r + 1)^2; 32 bits (up to a radius of 2000) let the four channels go as one.
template <typename T>
struct TStackSums {
    T Sum[4] = {}, In[4] = {}, Out[4] = {};

    // Pixel k of the starting window (k from -r to r).
    void Add(TvxColor v, int k, int r) {
        for (int c = 0; c < 4; ++c) {
            Sum[c] += T(r + 1 - std::abs(k)) * T(Channel(v, c));
            (k <= 0 ? In[c] : Out[c]) += Channel(v, c);
        }
    }
    TvxColor Result(const TStackQuotient& q) const {
        return q(Sum[0]) | q(Sum[1]) << 8 | q(Sum[2]) << 16 | q(Sum[3]) << 24;
    }
    // Moving from i to i + 1: the window's left half loses one weight each, the right half gains one.
    void Step(TvxColor leaving, TvxColor entering, TvxColor centre) {
        for (int c = 0; c < 4; ++c) {
            Sum[c] -= In[c];
            In[c] -= T(Channel(leaving, c));
            Out[c] += T(Channel(entering, c));
            Sum[c] += Out[c];
            Out[c] -= T(Channel(centre, c));
            In[c] += T(Channel(centre, c));
        }
    }
};

// Blurs rows [y0, y1) in place; one row of scratch.
template <typename T>
void StackRows(TvxColor* bits, int w, int y0, int y1, int r, const TStackQuotient& q) {
    std::vector<TvxColor> line(static_cast<size_t>(w));
    for (int y = y0; y < y1; ++y) {
        TvxColor* row = bits + static_cast<ptrdiff_t>(y) * w;
        std::copy(row, row + w, line.begin());
        auto at = [&](int j) { return line[static_cast<size_t>(std::clamp(j, 0, w - 1))]; };
        TStackSums<T> s;
        for (int k = -r; k <= r; ++k) s.Add(at(k), k, r);
        for (int i = 0; i < w; ++i) {
            row[i] = s.Result(q);
            s.Step(at(i - r), at(i + r + 1), at(i + 1));
        }
    }
}

// Blurs columns [x0, x1) in place, sweeping down them all at once so every read is a run of a row. Rows
// already overwritten are read back from a ring of their last r + 1 originals.
template <typename T>
void StackColumns(TvxColor* bits, int w, int h, int x0, int x1, int r, const TStackQuotient& q) {
    const int n = x1 - x0;
    const int ringRows = std::min(h, r + 1);
    std::vector<TvxColor> ring(static_cast<size_t>(ringRows) * n);
    std::vector<TStackSums<T>> sums(static_cast<size_t>(n));
    auto original = [&](int j, int done) -> const TvxColor* {
        j = std::clamp(j, 0, h - 1);
        if (j <= done) return &ring[static_cast<size_t>(j % ringRows) * n];
        return bits + static_cast<ptrdiff_t>(j) * w + x0;
    };
    for (int k = -r; k <= r; ++k) {
        const TvxColor* v = original(k, -1);
        for (int x = 0; x < n; ++x) sums[x].Add(v[x], k, r);
    }
    for (int i = 0; i < h; ++i) {
        TvxColor* row = bits + static_cast<ptrdiff_t>(i) * w + x0;
        std::copy(row, row + n, ring.begin() + static_cast<ptrdiff_t>(i % ringRows) * n);
        for (int x = 0; x < n; ++x) row[x] = sums[x].Result(q);
        if (i == h - 1) break;
        const TvxColor *leaving = original(i - r, i), *entering = original(i + r + 1, i),
                       *centre = original(i + 1, i);
        for (int x = 0; x < n; ++x) sums[x].Step(leaving[x], entering[x], centre[x]);
    }
}

// Small radii take a direct weighted sum per byte: the four channels of a pixel are four bytes in a row,
// so a neighbour k pixels away is 4k bytes away and every byte of a row or of a run of columns is worked
// alike, which the compiler turns into vector code. The sums (at most 255 (R + 1)^2) fit 16 bits and the
// division by the constant (R + 1)^2 truncates as the running sums' does, so the results are the same.
constexpr int SmallStackRadius = 8;

template <int R>
inline void WeightedBytes(const uint8_t* const* __restrict in, uint8_t* __restrict out, size_t count) {
    constexpr unsigned Div = (R + 1) * (R + 1);
    const uint8_t* p[2 * R + 1];
    for (int k = 0; k <= 2 * R; ++k) p[k] = in[k];
    for (size_t j = 0; j < count; ++j) {
        unsigned sum = 0;
        for (int k = 0; k <= 2 * R; ++k) sum += unsigned(R + 1 - std::abs(k - R)) * p[k][j];
        out[j] = uint8_t(uint16_t(sum) / Div);
    }
}

// Rows [y0, y1) in place through one row of scratch with the edge pixels repeated R times on each side.
template <int R>
void SmallStackRows(TvxColor* bits, int w, int y0, int y1) {
    std::vector<TvxColor> line(static_cast<size_t>(w) + 2 * R);
    for (int y = y0; y < y1; ++y) {
        TvxColor* row = bits + static_cast<ptrdiff_t>(y) * w;
        std::fill(line.begin(), line.begin() + R, row[0]);
        std::copy(row, row + w, line.begin() + R);
        std::fill(line.end() - R, line.end(), row[w - 1]);
        const uint8_t* in[2 * R + 1];
        for (int k = 0; k <= 2 * R; ++k) in[k] = reinterpret_cast<const uint8_t*>(line.data() + k);
        WeightedBytes<R>(in, reinterpret_cast<uint8_t*>(row), size_t(w) * 4);
    }
}

// Columns [x0, x1) in place, a row at a time: rows at and above the one being written come from a ring of
// their originals, the rows below are still untouched.
template <int R>
void SmallStackColumns(TvxColor* bits, int w, int h, int x0, int x1) {
    const size_t n = size_t(x1 - x0);
    std::vector<TvxColor> ring(n * (R + 1));
    for (int i = 0; i < h; ++i) {
        TvxColor* row = bits + static_cast<ptrdiff_t>(i) * w + x0;
        std::copy(row, row + n, ring.begin() + static_cast<ptrdiff_t>(i % (R + 1) * n));
        const uint8_t* in[2 * R + 1];
        for (int k = -R; k <= R; ++k) {
            const int j = std::clamp(i + k, 0, h - 1);
            const TvxColor* source =
                j <= i ? ring.data() + j % (R + 1) * n : bits + static_cast<ptrdiff_t>(j) * w + x0;
            in[k + R] = reinterpret_cast<const uint8_t*>(source);
        }
        WeightedBytes<R>(in, reinterpret_cast<uint8_t*>(row), n * 4);
    }
}

template <int... Rs>
bool SmallStackBlur(bool rows, TvxColor* bits, int w, int h, int first, int last, int r,
                    std::integer_sequence<int, Rs...>) {
    return ((r == Rs + 1 && (rows ? SmallStackRows<Rs + 1>(bits, w, first, last)
                                  : SmallStackColumns<Rs + 1>(bits, w, h, first, last),
                             true)) || ...);
}

bool SmallStackBlur(bool rows, TvxColor* bits, int w, int h, int first, int last, int r) {
    return r <= SmallStackRadius &&
           SmallStackBlur(rows, bits, w, h, first, last, r, std::make_integer_sequence<int, SmallStackRadius>{});
}

void KernelBlur(TvxBitmap& bmp, TvxBitmap& kernel) {
    struct TPoint { int X, Y; float W; };
    std::vector<TPoint> points;
    for (int ky = 0; ky < kernel.Height(); ++ky)
        for (int kx = 0; kx < kernel.Width(); ++kx) {
            const int w = (kernel.Pixels(kx, ky) >> 16) & 0xFF;
            if (w > 0) points.push_back({kx - (kernel.Width() >> 1), ky - (kernel.Height() >> 1), float(w)});
        }
    const int width = bmp.Width(), height = bmp.Height();
    auto out = MakeOwned<TvxBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float W = 0, A = 0, C[3] = {0, 0, 0};
            for (const TPoint& p : points) {
                const int sx = x + p.X, sy = y + p.Y;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                const TvxColor s = bmp.Pixels(sx, sy);
                const float a = float(s >> 24);
                W += p.W;
                A += p.W * a;
                for (int k = 0; k < 3; ++k) C[k] += p.W * a * float((s >> (8 * k)) & 0xFF);
            }
            TvxColor c = 0;
            if (W > 0 && A > 0) {
                c = 0xFF000000;
                for (int k = 0; k < 3; ++k) c |= TvxColor(vxClampInteger(int(Round(C[k] / A)), 0, 255)) << (8 * k);
            }
            out->SetPixels(x, y, c);
        }
    bmp.Assign(out.get());
}

} // namespace

namespace {

void CheckBlurRadius(int ARadius) {
    if (ARadius > MaxBlurRadius)
        throw ERangeError("A blur radius is at most " + std::to_string(MaxBlurRadius) + ", not " + std::to_string(ARadius));
}

} // namespace

void TvxBitmap::Blur(int ARadius, TvxBitmap* AKernel) {
    if (!AKernel) CheckBlurRadius(ARadius);
    BeginMap();
    if (AKernel) {
        if (!IsEmpty() && !AKernel->IsEmpty()) KernelBlur(*this, *AKernel);
    } else if (ARadius > 0 && !IsEmpty()) {
        StackBlurRows(ARadius, 0, FHeight);
        StackBlurColumns(ARadius, 0, FWidth);
    }
    EndMap();
}

// Sums fit 32 bits up to a radius of 2000 (255 x 2001^2 < 2^31).
void TvxBitmap::StackBlurRows(int ARadius, int AFirst, int ALast) {
    CheckBlurRadius(ARadius);
    AFirst = std::max(AFirst, 0);
    ALast = std::min(ALast, FHeight);
    if (ARadius <= 0 || IsEmpty() || AFirst >= ALast) return;
    if (SmallStackBlur(true, FBits.get(), FWidth, FHeight, AFirst, ALast, ARadius)) return;
    const TStackQuotient& q = QuotientFor(ARadius);
    if (ARadius <= 2000) StackRows<int32_t>(FBits.get(), FWidth, AFirst, ALast, ARadius, q);
    else StackRows<int64_t>(FBits.get(), FWidth, AFirst, ALast, ARadius, q);
}

void TvxBitmap::StackBlurColumns(int ARadius, int AFirst, int ALast) {
    CheckBlurRadius(ARadius);
    AFirst = std::max(AFirst, 0);
    ALast = std::min(ALast, FWidth);
    if (ARadius <= 0 || IsEmpty() || AFirst >= ALast) return;
    if (SmallStackBlur(false, FBits.get(), FWidth, FHeight, AFirst, ALast, ARadius)) return;
    const TStackQuotient& q = QuotientFor(ARadius);
    if (ARadius <= 2000) StackColumns<int32_t>(FBits.get(), FWidth, FHeight, AFirst, ALast, ARadius, q);
    else StackColumns<int64_t>(FBits.get(), FWidth, FHeight, AFirst, ALast, ARadius, q);
}

void TvxBitmap::Vignette(const TvxRect& ARect, float AFeather, TvxPathData* APath, float ACenterX, float ACenterY,
                         float AOpacity) {
    TvxRect d = BoundsRect();
    vxOffsetRect(d, AFeather, AFeather);
    auto p = MakeOwned<TvxPathData>();
    const int grow = 2 * int(Round(AFeather));
    auto t = MakeOwned<TvxBitmap>(FWidth + grow, FHeight + grow);
    if (APath && !APath->Data().empty()) {
        p->SetData(APath->Data());
    } else {
        TvxRect e = ARect;
        vxOffsetRect(e, AFeather, AFeather);
        p->AddEllipse(e);
    }
    TvxRect b = p->GetBounds();
    p->Offset(-b.Left, -b.Top);
    const float bw = vxRectWidth(b) == 0 ? 1e-6f : vxRectWidth(b);
    const float bh = vxRectHeight(b) == 0 ? 1e-6f : vxRectHeight(b);
    p->Scale(vxRectWidth(ARect) / bw, vxRectHeight(ARect) / bh);
    p->Offset(FWidth * ACenterX - vxRectWidth(ARect) / 2 + AFeather,
              FHeight * ACenterY - vxRectHeight(ARect) / 2 + AFeather);
    b = p->GetBounds();
    const float mx = std::min(0.0f, b.Left), my = std::min(0.0f, b.Top);
    p->MoveTo({mx, my});
    p->LineTo({mx, my + t->Height()});
    p->LineTo({mx + t->Width(), my + t->Height()});
    p->LineTo({mx + t->Width(), my});
    p->ClosePath();
    TvxCanvas* own = Canvas();
    TvxCanvas* tc = t->Canvas();
    if (own && tc) {
        tc->Fill()->Assign(own->Fill());
        tc->BeginScene();
        tc->FillPath(p.get(), t->BoundsRect(), 1.0f);
        tc->EndScene();
        float feather = AFeather < 0 ? vxRectWidth(ARect) / 2 : AFeather;
        if (feather > 0) {
            t->Blur(int(Round(feather)));
            d = TvxRect{FWidth / 2.0f - t->Width() / 2.0f, FHeight / 2.0f - t->Height() / 2.0f, 0, 0};
            d.Right = d.Left + t->Width();
            d.Bottom = d.Top + t->Height();
        }
        own->BeginScene();
        own->DrawBitmap(t.get(), t->BoundsRect(), d, AOpacity, false, 1);
        own->EndScene();
    }
    Changed();
}

TvxPoint TvxBitmap::Shadow(float AOpacity, int ADirection, float ADistance, float ASoftness, TvxColor AColor) {
    const std::vector<uint8_t> mask = SaveAlphaMask();
    FillColor(vxOpacity(AColor, AOpacity), true);
    Blur(int(Trunc(ASoftness * 10 + 5)));
    const float a = vxDegToRad(float(ADirection));
    const int dx = -int(Round(std::cos(a) * ADistance)), dy = -int(Round(std::sin(a) * ADistance));
    KnockOutAlphaMask(mask, dx, dy);
    Changed();
    return {float(dx), float(dy)};
}

} // namespace zf
