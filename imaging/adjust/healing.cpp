/*
 * Retouches chosen places of a picture and reduces a picture to a short code of its light
 * distribution. Red-eye correction, unless it covers the whole picture unfeathered, and spot
 * healing copy a patch out, change it apart from the picture and then put it back or blend it in.
 * A brush adjustment walks its path segment by segment: the base step fits FBrush to the segment,
 * keeping it while size and feather stay the same, and spot healing then uses it as a mask. The
 * fingerprint shares no state with these and only reads its bitmap.
 */
#include "imaging/adjust/healing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/bit_routines.h"
#include "helpers/integer_geometry.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/stored_path.h"
#include "rtl/numbers.h"
#include "rtl/variant.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxRedEyeTransform) {
    using T = TvxRedEyeTransform;
    c.Property("AreaLeft", &T::AreaLeft, &T::SetAreaLeft);
    c.Property("AreaTop", &T::AreaTop, &T::SetAreaTop);
    c.Property("AreaRight", &T::AreaRight, &T::SetAreaRight);
    c.Property("AreaBottom", &T::AreaBottom, &T::SetAreaBottom);
    c.Property("Feathered", &T::Feathered, &T::SetFeathered).Default(true);
    c.Property("Feather", &T::Feather, &T::SetFeather);
}
ZF_IMPLEMENT_CLASS(TvxBaseBrushTransform)
ZF_IMPLEMENT_CLASS(TvxSpotHealingTransform)
ZF_IMPLEMENT_CLASS(TvxSimularityCalculator)

namespace {

// A solid white ellipse filling the rectangle, without outline.
void FillWhiteEllipse(TvxBitmap* Bitmap, const TvxRect& Ellipse) {
    TvxCanvas* canvas = Bitmap->Canvas();
    if (!canvas) return;
    canvas->Stroke()->SetStyle(vxBrushNone);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xFFFFFFFFu);
    if (canvas->BeginScene()) {
        canvas->FillEllipse(Ellipse, 1);
        canvas->EndScene();
    }
}

// A bitmap of the size in the background colour with a white ellipse filling the rectangle.
Owned<TvxBitmap> EllipseMask(int Width, int Height, const TvxRect& Ellipse, TvxColor Background = 0) {
    Owned<TvxBitmap> mask = MakeOwned<TvxBitmap>(Width, Height);
    if (Background) mask->Clear(Background);
    FillWhiteEllipse(mask.get(), Ellipse);
    return mask;
}

// Every pixel times the mask's weight (alpha / 255 x red); a transparent mask pixel weighs 0, so what lies
// outside a mask's shape is cut away. A mask of another size is stretched first.
void MaskBy(TvxBitmap* Bitmap, TvxBitmap* Mask) {
    // Owns the stretched mask until the function returns, because Mask is pointed at it below. The
    // caller's own mask is never changed.
    Owned<TvxBitmap> stretched;
    if (Mask->Width() != Bitmap->Width() || Mask->Height() != Bitmap->Height()) {
        stretched = MakeOwned<TvxBitmap>(Bitmap->Width(), Bitmap->Height());
        stretched->DrawBitmap(Mask, Mask->BoundsRect(), stretched->BoundsRect(), 1, false);
        Mask = stretched.get();
    }
    TvxColor* bits = Bitmap->Bits();
    const TvxColor* m = Mask->Bits();
    for (int64_t k = 0; k < int64_t(Bitmap->Width()) * Bitmap->Height(); ++k) {
        // An opaque grey of 128 gives 1 x 128 = 128, so a channel of 200 becomes 200 x 128 / 255 =
        // 100 after truncation.
        const int w = int(Trunc(float(m[k] >> 24) / 255.0f * float((m[k] >> 16) & 0xFF)));
        if (w == 255) continue;
        TvxColor r = 0;
        // Alpha is scaled with the same weight as the colours, so no colour channel can end up
        // above alpha and the word stays validly premultiplied. At weight 0 the loop does not run
        // and the pixel becomes 0.
        for (int shift = 0; shift <= 24 && w != 0; shift += 8)
            r |= uint32_t(Trunc(float((bits[k] >> shift) & 0xFF) * float(w) / 255.0f)) << shift;
        bits[k] = r;
    }
}

// Copies the part of From at (X, Y) that lies inside From into To at (0, 0), or back when Back is set.
void CopyPatch(TvxBitmap* Picture, TvxBitmap* Patch, int X, int Y, bool Back) {
    // The same overlap is used in both directions. With X = -3 the first three patch columns are
    // skipped when reading and again when writing back, so whatever they hold never reaches the
    // picture.
    for (int y = 0; y < Patch->Height(); ++y) {
        const int py = Y + y;
        if (py < 0 || py >= Picture->Height()) continue;
        TvxColor* prow = Picture->Scanline(py);
        TvxColor* row = Patch->Scanline(y);
        for (int x = 0; x < Patch->Width(); ++x) {
            const int px = X + x;
            if (px < 0 || px >= Picture->Width()) continue;
            if (Back)
                prow[px] = row[x];
            else
                row[x] = prow[px];
        }
    }
}

} // namespace

// --- red eye -------------------------------------------------------------------------------------------------

void TvxRedEyeTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Red Eye Correction";
}

void TvxRedEyeTransform::SetFeather(float value) {
    value = std::clamp(value, 0.0f, 100.0f);
    if (value != FFeather) FFeather = value;
}

// At strength 255 this is the share of red to remove so that red drops to the larger of green and
// blue: for 200, 80, 60 it is (200 - 80) / 200 = 0.6. Pixels where red does not dominate return 0,
// which also keeps a red of 0 out of the division.
double RedAmount(TvxColor c, int Strength) {
    const int r = int((c >> 16) & 255), m = std::max(int((c >> 8) & 255), int(c & 255));
    if (r == 0 || m >= r) return 0;
    return double(r - m) / r * Strength / 255.0;
}

void TvxRedEyeTransform::RemoveRedEye(TvxBitmap* Bitmap, int Radius) {
    if (!Bitmap || Bitmap->IsEmpty()) return;
    Owned<TvxBitmap> mask;
    // Radius matters only here. The ellipse is drawn smaller before the blur spreads it again: a
    // radius of 20 insets it by 6 pixels on each side. Without a mask each pixel's strength is its
    // own alpha.
    if (FFeathered) {
        const float inset = 0.3f * float(Radius);
        TvxRect r = Bitmap->BoundsRect();
        mask = EllipseMask(Bitmap->Width(), Bitmap->Height(), {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset});
        mask->Blur(Radius);
    }
    const int w = Bitmap->Width(), h = Bitmap->Height();
    for (int y = 0; y < h; ++y) {
        TvxColor* row = Bitmap->Scanline(y);
        const TvxColor* mrow = mask ? mask->Scanline(y) : nullptr;
        for (int x = 0; x < w; ++x) {
            // The ratio and the scaling of red read the same on premultiplied words as on straight colours.
            int a = int(row[x] >> 24);
            // The mask's red channel serves as coverage, since the ellipse is white and fades as
            // it is blurred. An opaque pixel under a mask value of 128 gets strength 128.
            if (mrow) a = int(Trunc(a / 255.0 * double((mrow[x] >> 16) & 255)));
            const double amount = RedAmount(row[x], a);
            if (amount == 0) continue;
            // An amount of 0.6 turns a red of 200 into 80. Red can only fall here, and alpha,
            // green and blue are kept by the bit mask, so a premultiplied pixel remains valid.
            const int red = int(std::nearbyint((1 - amount) * double((row[x] >> 16) & 255)));
            row[x] = (row[x] & 0xFF00FFFFu) | uint32_t(red) << 16;
        }
        RowProgress(y + 1, h);
    }
    Bitmap->Changed();
    FinalProgress();
}

void TvxRedEyeTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->IsEmpty()) return;
    // Only an area equal to the picture's bounds takes this route, which works on the picture
    // itself and needs no patch.
    if (!FFeathered && FArea == Bitmap->BoundsRect()) {
        RemoveRedEye(Bitmap, 0);
        return;
    }
    // Absolute differences accept an area whose edges are given in swapped order, and the centre
    // computed below does not depend on that order either. The negated test also turns away NaN.
    const float w = std::fabs(FArea.Right - FArea.Left), h = std::fabs(FArea.Bottom - FArea.Top);
    if (!(w > 0 && h > 0)) return;
    // The border is a percentage of the shorter side and is added once to each dimension, so half
    // of it lies on either side. An area 100 x 50 with feather 20 gets a border of 10 and a patch
    // of 110 x 60, reaching 5 pixels past each edge.
    const int border = FFeathered ? int(std::lround(FFeather * std::min(w, h) / 100)) : 0;
    const auto pw = int(std::lround(border + w)), ph = int(std::lround(border + h));
    const float cx = (FArea.Left + FArea.Right) / 2, cy = (FArea.Top + FArea.Bottom) / 2;
    const auto left = int(std::lround(cx - pw / 2.0f)), top = int(std::lround(cy - ph / 2.0f));
    Owned<TvxBitmap> patch = MakeOwned<TvxBitmap>(pw, ph);
    CopyPatch(Bitmap, patch.get(), left, top, false);
    RemoveRedEye(patch.get(), border);
    CopyPatch(Bitmap, patch.get(), left, top, true);
    // RemoveRedEye reported the change on the patch alone, and CopyPatch writes through scanlines
    // without reporting, so the picture needs its own notice.
    Bitmap->Changed();
}

// --- brushes -------------------------------------------------------------------------------------------------

void TvxBaseBrushTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    // The brush starts without a size and gets one from SetBrushSize. It has to exist before that
    // call, which uses FBrush without a null test.
    FBrush = Create<TvxBitmap>();
}

void TvxBaseBrushTransform::BeforeDestruction() {
    FreeAndNil(FBrush);
    TvxTransform::BeforeDestruction();
}

TcvPath* TvxBaseBrushTransform::Path() const {
    return FPath.Get();
}

void TvxBaseBrushTransform::SetPath(TcvPath* value) {
    FPath = value;
}

void TvxBaseBrushTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (Bitmap && FPath.Get()) ApplyPath(Bitmap);
}

// A size that is not positive leaves the previous brush in place. Otherwise the order matters:
// BuildBrush ends with a blur that can carry white past the ellipse, so the cut has to come last.
// It also applies to whatever shape an override of BuildBrush paints.
void TvxBaseBrushTransform::SetBrushSize(int Width, int Height) {
    if (Width <= 0 || Height <= 0) return;
    FBrush->SetSize(Width, Height);
    FBrush->ResetAlpha(1);
    BuildBrush();
    // Opaque black around the ellipse, so that the corners weigh nothing.
    Owned<TvxBitmap> mask = EllipseMask(Width, Height, FBrush->BoundsRect(), 0xFF000000u);
    MaskBy(FBrush, mask.get());
}

void TvxBaseBrushTransform::BuildBrush() {
    const int w = FBrush->Width(), h = FBrush->Height();
    if (w <= 0 || h <= 0) return;
    const TPoint centre{w / 2, h / 2};
    std::vector<TPoint> outline;
    EllipsePoints(centre, TPoint{w / 2, h / 2}, outline);
    // The feather width is a percentage of the height: 101 rows at feather 20 give 20 pixels.
    // Above 50 the inset is held at half the width, so that the core's left and right edges do not
    // cross.
    const int f = MulDiv(h - 1, FFeather, 100);
    const float inset = float(FFeather > 50 ? (w - 1) / 2 : f);
    TvxRect core = FBrush->BoundsRect();
    core = {core.Left + inset, core.Top + inset, core.Right - inset, core.Bottom - inset};
    FillWhiteEllipse(FBrush, core);
    if (f > 0) {
        auto distance = [&](int x, int y) {
            return int(std::lround(std::hypot(double(x - centre.X), double(y - centre.Y))));
        };
        for (int y = 0; y <= f && y < h; ++y) {
            TPoint edge{-1, -1};
            for (const TPoint& p : outline)
                if (p.Y == y) {
                    edge = p;
                    break;
                }
            const int dEdge = distance(edge.X, edge.Y);
            for (int x = 0; x <= f && x < w; ++x) {
                const int d = distance(x, y);
                // Brightness rises inward from the outline over f pixels. With the edge 50 from
                // the centre and f = 20, a pixel at distance 46 gets 255 x 4 / 20 = 51, one beyond
                // 50 gets 0 and one nearer than 30 gets 255.
                const int v = dEdge < d ? 0 : d < dEdge - f ? 255 : MulDiv(255, dEdge - d, f);
                const TvxColor grey = 0xFF000000u | uint32_t(v) * 0x010101u;
                // Only the top left corner is computed; the other three are its mirror images.
                FBrush->SetPixels(x, y, grey);
                FBrush->SetPixels(w - 1 - x, y, grey);
                FBrush->SetPixels(x, h - 1 - y, grey);
                FBrush->SetPixels(w - 1 - x, h - 1 - y, grey);
            }
        }
    }
    Owned<TvxGaussianBlurTransform> blur = MakeOwned<TvxGaussianBlurTransform>();
    blur->SetRadius(20);
    blur->Apply(FBrush);
}

void TvxBaseBrushTransform::ApplyPath(TvxBitmap* Bitmap) {
    TcvPath* path = FPath.Get();
    if (!path) return;
    // Segments run in path order on the same bitmap, so a later one sees, and may copy from, what
    // an earlier one has already changed.
    for (int i = 0; i < path->Count(); ++i) ApplySegment(path->Items(i), Bitmap);
}

void TvxBaseBrushTransform::ApplySegment(TcvPathSegment* Segment, TvxBitmap* Bitmap) {
    if (!Segment || !Bitmap) return;
    auto setting = [&](const char* name, int fallback) {
        Variant v = Segment->SegmentData()->GetProp(name);
        return VarIsNull(v) || VarIsEmpty(v) ? fallback : int(v.AsInteger());
    };
    const int brushSize = setting("BrushSize", 10), feather = setting("Feather", 50);
    // The brush size is a percentage of the picture's shorter side: 10 on an 800 x 600 picture
    // gives 60 pixels.
    const int size = MulDiv(std::min(Bitmap->Width(), Bitmap->Height()), brushSize, 100);
    // The brush is built square here, so comparing the width is enough. FFeather must be stored
    // before SetBrushSize, because BuildBrush reads it.
    if (FBrush->Width() != size || FFeather != feather) {
        FFeather = feather;
        SetBrushSize(size, size);
    }
}

void TvxSpotHealingTransform::ApplySegment(TcvPathSegment* Segment, TvxBitmap* Bitmap) {
    // Must come first: it fits FBrush to this segment, and everything below takes its measures
    // from the brush.
    TvxBaseBrushTransform::ApplySegment(Segment, Bitmap);
    if (!Segment || !Bitmap || Segment->Points()->Count() != 2 || FBrush->IsEmpty()) return;
    auto place = [&](int i) {
        TcvPathPoint* p = Segment->Points()->Items(i);
        // Path points are fractions of the picture, so an X of 0.25 on a width of 800 is column
        // 200.
        return TPoint{int(std::lround(Bitmap->Width() * p->X())), int(std::lround(Bitmap->Height() * p->Y()))};
    };
    const TPoint target = place(0), source = place(1);
    // Halving drops an odd pixel: a brush of 61 gives a patch of 60, and MaskBy then stretches the
    // brush to fit. A brush one pixel wide has a half of 0 and is skipped.
    const int hw = FBrush->Width() / 2, hh = FBrush->Height() / 2;
    if (hw == 0 || hh == 0) return;
    Owned<TvxBitmap> patch = MakeOwned<TvxBitmap>(2 * hw, 2 * hh);
    // The source is copied out before the target is touched, so the two places may overlap. Masked
    // pixels of weight 0 are transparent and let the old target show through the blend.
    CopyPatch(Bitmap, patch.get(), source.X - hw, source.Y - hh, false);
    MaskBy(patch.get(), FBrush);
    const TvxRect dst{float(target.X - hw), float(target.Y - hh), float(target.X + hw), float(target.Y + hh)};
    Bitmap->BlendBitmap(patch.get(), patch->BoundsRect(), dst, 1, vxBlendNormal);
    Bitmap->Changed();
}

// --- similarity fingerprint ------------------------------------------------------------------------------------

void TvxSimularityCalculator::Calculate(TvxBitmap* Bitmap, std::string& Fingerprint) {
    Fingerprint.clear();
    // A null bitmap counts as 0 x 0. Every mean is then 0 and every comparison a tie, so the
    // result is a constant fingerprint, not an empty string.
    const int w = Bitmap ? Bitmap->Width() : 0, h = Bitmap ? Bitmap->Height() : 0;
    std::vector<float> light(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const TvxColor* row = Bitmap->Scanline(y);
        for (int x = 0; x < w; ++x) {
            float hue, sat, l;
            vxRGBtoHSL(vxStraightColor(row[x]), hue, sat, l);
            light[size_t(y) * size_t(w) + size_t(x)] = l;
        }
    }
    // Right and bottom edges are inclusive and clipped to the picture. A half without pixels
    // yields 0 instead of dividing by zero.
    auto mean = [&](const TvxRect& r) {
        const TRect p = vxRectToRect(r);
        double sum = 0;
        int64_t count = 0;
        for (int y = std::max(p.Top, 0); y <= std::min(p.Bottom, h - 1); ++y)
            for (int x = std::max(p.Left, 0); x <= std::min(p.Right, w - 1); ++x, ++count)
                sum += light[size_t(y) * size_t(w) + size_t(x)];
        return count ? sum / double(count) : 0.0;
    };
    std::string bits;
    auto split = [&](auto&& self, const TvxRect& r, int depth) -> void {
        const float rw = r.Right - r.Left, rh = r.Bottom - r.Top;
        TvxRect a = r, b = r;
        // The longer side is cut, and a square is cut into top and bottom. As edges are inclusive,
        // the second half starts one further on: 0..99 becomes 0..49 and 50..99.
        if (rh < rw) {
            a.Right = r.Left + float(Trunc(rw / 2));
            b.Left = a.Right + 1;
        } else {
            a.Bottom = r.Top + float(Trunc(rh / 2));
            b.Top = a.Bottom + 1;
        }
        // Two characters per cut: "01" when the first half is darker, "10" when it is lighter or
        // equal. A cut's pair precedes those of its halves, and this fixed order is what makes two
        // fingerprints comparable position by position.
        bits += mean(a) < mean(b) ? "01" : "10";
        if (depth > 1) {
            self(self, a, depth - 1);
            self(self, b, depth - 1);
        }
    };
    // Six levels make 1 + 2 + 4 + 8 + 16 + 32 = 63 cuts and so 126 binary characters.
    split(split, TvxRect{0, 0, float(w - 1), float(h - 1)}, 6);
    Fingerprint = BinaryToHex(bits);
}

} // namespace zf
