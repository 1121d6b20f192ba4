/*
 * Changes bitmaps in place by mixing them with a gradient, an altered copy of themselves or a
 * second bitmap. The simple effects draw one altered copy back through DrawOver or SelfBlend,
 * while the composite ones prepare a second picture and a grey mask on scratch copies and hand
 * both to TvxMaskBlendTransform. Run creates, configures and applies the nested adjustments, which
 * keep no state from one call to the next. Scratch copies have to be taken before the target is
 * written, because they stand for the untouched picture. The tables at the top publish the
 * properties with their defaults.
 */
#include "imaging/adjust/blended.h"

#include <algorithm>
#include <cmath>

#include "imaging/adjust/colour.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/levels.h"
#include "rtl/row_bands.h"
#include "imaging/adjust/tone.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"

namespace zf {

// The defaults in these tables equal the initial field values in blended.h, so a change to one has
// to be made in the other as well.
ZF_PUBLISHED(TvxMaskTransform) {
    using T = TvxMaskTransform;
    c.Property("GrayClipLower", &T::GrayClipLower, &T::SetGrayClipLower).Default(uint8_t(0));
    c.Property("GrayClipUpper", &T::GrayClipUpper, &T::SetGrayClipUpper).Default(uint8_t(127));
    c.Property("Mono", &T::Mono, &T::SetMono).Default(true);
    c.Property("MonoColor", &T::MonoColor, &T::SetMonoColor).Default(0u);
    c.Property("ClippedColor", &T::ClippedColor, &T::SetClippedColor).Default(0xFFFFFFu);
    c.Property("FixedMonoColor", &T::FixedMonoColor, &T::SetFixedMonoColor).Default(false);
    c.Property("FixedClippedColor", &T::FixedClippedColor, &T::SetFixedClippedColor).Default(true);
    c.Property("Inverted", &T::Inverted, &T::SetInverted).Default(false);
}
ZF_PUBLISHED(TvxMaskBlendTransform) {
    using T = TvxMaskBlendTransform;
    c.Property("Mask", &T::Mask, &T::SetMask);
    c.Property("BlendBitmap", &T::BlendBitmap, &T::SetBlendBitmap);
    c.Property("Level", &T::Level, &T::SetLevel).Default(uint8_t(255));
}
ZF_PUBLISHED(TvxGradientTransform) {
    using T = TvxGradientTransform;
    c.Property("FromColor", &T::FromColor, &T::SetFromColor);
    c.Property("ToColor", &T::ToColor, &T::SetToColor);
    c.Property("ViaColor", &T::ViaColor, &T::SetViaColor).Default(0u);
    c.Property("Direction", &T::Direction, &T::SetDirection).Default(gdVertical);
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(0.0f);
    c.Property("Position", &T::Position, &T::SetPosition).Default(50);
    c.Property("AreaLeft", &T::AreaLeft, &T::SetAreaLeft);
    c.Property("AreaTop", &T::AreaTop, &T::SetAreaTop);
    c.Property("AreaRight", &T::AreaRight, &T::SetAreaRight);
    c.Property("AreaBottom", &T::AreaBottom, &T::SetAreaBottom);
}
ZF_PUBLISHED(TvxPolarizeTransform) {
    using T = TvxPolarizeTransform;
    c.Property("Position", &T::Position, &T::SetPosition).Default(25);
    c.Property("FromColor", &T::FromColor, &T::SetFromColor).Default(0x800000u);
    c.Property("ToColor", &T::ToColor, &T::SetToColor).Default(0xFFFFFFu);
    c.Property("Direction", &T::Direction, &T::SetDirection).Default(gdVertical);
}
// Publishes no properties of its own: position, colours and direction come from
// TvxPolarizeTransform.
ZF_IMPLEMENT_CLASS(TvxPolarizeAdvTransform)
ZF_PUBLISHED(TvxDynamicRangeTransform) {
    using T = TvxDynamicRangeTransform;
    c.Property("DarkBitmap", &T::DarkBitmap, &T::SetDarkBitmap);
    c.Property("LightBitmap", &T::LightBitmap, &T::SetLightBitmap);
    c.Property("Reversed", &T::Reversed, &T::SetReversed).Default(false);
    c.Property("MaskValue", &T::MaskValue, &T::SetMaskValue).Default(uint8_t(127));
    c.Property("BlurValue", &T::BlurValue, &T::SetBlurValue);
}
// Derives the published name, the getter and the setter from the one word Prop, matching the
// members that ZF_BYTE_EFFECT generates in the header. The property has to be a uint8_t.
#define ZF_BYTE_EFFECT_PUBLISHED(Class, Prop, Value)                                                           \
    ZF_PUBLISHED(Class) {                                                                                      \
        c.Property(#Prop, &Class::Prop, &Class::Set##Prop).Default(uint8_t(Value));                            \
    }
ZF_BYTE_EFFECT_PUBLISHED(TvxHighKeyTransform, Factor, 10)
ZF_BYTE_EFFECT_PUBLISHED(TvxEnrichShadowsTransform, Factor, 10)
ZF_BYTE_EFFECT_PUBLISHED(TvxSoftFocusTransform, Percent, 30)
ZF_BYTE_EFFECT_PUBLISHED(TvxGlamourTransform, Percent, 50)
ZF_BYTE_EFFECT_PUBLISHED(TvxDarkenBackgroundTransform, Level, 80)
ZF_BYTE_EFFECT_PUBLISHED(TvxFillFlashTransform, Level, 80)
#undef ZF_BYTE_EFFECT_PUBLISHED
ZF_PUBLISHED(TvxAdvancedSharpenTransform) {
    c.Property("Factor", &TvxAdvancedSharpenTransform::Factor, &TvxAdvancedSharpenTransform::SetFactor).Default(30);
}
ZF_PUBLISHED(TvxDynamicSharpenTransform) {
    c.Property("Factor", &TvxDynamicSharpenTransform::Factor, &TvxDynamicSharpenTransform::SetFactor).Default(10);
}

namespace {

// A copy of the picture (size, pixels and blend settings).
Owned<TvxBitmap> CopyOf(TvxBitmap* Bitmap) {
    Owned<TvxBitmap> copy = MakeOwned<TvxBitmap>();
    copy->Assign(Bitmap);
    return copy;
}

// Runs an adjustment made here on a bitmap, with the effect's progress when asked.
template <class T, class Setup> void Run(TvxBitmap* Bitmap, const TvxProgressEvent* progress, Setup setup) {
    // The adjustment lives only for this call, so a setup may hand it raw pointers to bitmaps that
    // the caller still owns.
    Owned<T> t = MakeOwned<T>();
    if (progress) t->SetOnProgress(*progress);
    // Settings have to be in place before Apply, which reads them while it works.
    setup(t.get());
    t->Apply(Bitmap);
}

// Draws Over onto Bitmap with Over's own blend mode and opacity.
void DrawOver(TvxBitmap* Over, TvxBitmap* Bitmap, TvxBlendMode Mode, float Opacity) {
    // This overwrites the blend settings of Over, so callers pass a scratch bitmap and never one
    // that belongs to the user. A scratch made by CopyOf also carries the picture's own blend
    // settings, which these two lines replace.
    Over->SetBlendMode(Mode);
    Over->SetBlendOpacity(Opacity);
    Over->PutWholeBitmap(Bitmap, false, 1);
}

} // namespace

// --- mask --------------------------------------------------------------------------------------------------

void TvxMaskTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    // Set after the inherited call, so that this name is the one that stays.
    FName = "Mask";
}

// Sorts pixels by grey into a kept range and a clipped rest, then gives each group a fixed colour,
// a tinted grey or no change. With the defaults a pixel of grey 126 becomes grey 126 and one of
// grey 127 becomes white.
void TvxMaskTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    // The properties hold red in the low byte, while the loop below expects red at bit 16, so both
    // colours are converted once up front.
    const TvxColor clipped = vxColorFromVCL(FClippedColor), mono = vxColorFromVCL(FMonoColor);
    struct Factors {
        double r = 0, g = 0, b = 0, a = 0;
    };
    // Turns a colour into multipliers for the grey, using the complement of each channel: black
    // gives 1 and leaves the grey as it is, white gives 0 and yields black. Pure red gives 0, 1,
    // 1, so grey 100 becomes (0, 100, 100). Alpha is not complemented and scales the pixel's own
    // alpha. With use false the factors stay 0, but tint is then not reached for them.
    auto factorsOf = [](TvxColor c, bool use) {
        Factors f;
        if (use) {
            f.r = (255 - int((c >> 16) & 255)) / 255.0;
            f.g = (255 - int((c >> 8) & 255)) / 255.0;
            f.b = (255 - int(c & 255)) / 255.0;
            f.a = int(c >> 24) / 255.0;
        }
        return f;
    };
    const Factors monoF = factorsOf(mono, FMono && !FFixedMonoColor);
    const Factors clipF = factorsOf(clipped, FMono && !FFixedClippedColor);
    MapStraightColors(Bitmap, [&](TvxColor s) {
        int r = int((s >> 16) & 255), g = int((s >> 8) & 255), b = int(s & 255), a = int(s >> 24);
        // The weights add up to 1000, so white gives exactly 255 and the integer division cannot
        // push the result out of range.
        const int grey = ClampByte((299 * r + 587 * g + 114 * b) / 1000);
        auto tint = [&](const Factors& f) {
            r = int(f.r * grey), g = int(f.g * grey), b = int(f.b * grey), a = int(f.a * a);
        };
        auto take = [&](TvxColor c) {
            r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255), a = int(c >> 24);
        };
        // The kept range includes the lower bound and excludes the upper one. Grey 255 is
        // therefore clipped whatever the settings, and a lower bound at or above the upper one
        // clips every pixel. With FMono off and no fixed clipped colour, a clipped pixel keeps its
        // colour.
        if (grey >= FGrayClipUpper || grey < FGrayClipLower) {
            if (FFixedClippedColor)
                take(clipped);
            else if (FMono)
                tint(clipF);
        } else if (FMono) {
            if (FFixedMonoColor)
                take(mono);
            else
                tint(monoF);
        }
        // Inversion comes last, so it also reverses fixed colours and pixels left untouched above.
        // Alpha stays as it is.
        if (FInverted) r = 255 - r, g = 255 - g, b = 255 - b;
        return TvxColor(a) << 24 | TvxColor(r) << 16 | TvxColor(g) << 8 | TvxColor(b);
    });
}

// --- mask blend ----------------------------------------------------------------------------------------------

void TvxMaskBlendTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Mask Blend";
}

TvxBitmap* TvxMaskBlendTransform::Mask() const {
    return FMask.Get();
}

void TvxMaskBlendTransform::SetMask(TvxBitmap* value) {
    FMask = value;
}

TvxBitmap* TvxMaskBlendTransform::BlendBitmap() const {
    return FBlendBitmap.Get();
}

void TvxMaskBlendTransform::SetBlendBitmap(TvxBitmap* value) {
    FBlendBitmap = value;
}

// Mixes in place, each colour channel weighted by the same channel of the mask. A mask that is not
// grey therefore gives red, green and blue different shares.
void TvxMaskBlendTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    TvxBitmap* maskGiven = Mask();
    TvxBitmap* blendGiven = BlendBitmap();
    if (Bitmap && maskGiven && blendGiven && !Bitmap->IsEmpty()) {
        // Bitmaps of another size take part through a stretched copy of the picture's size.
        auto sized = [&](TvxBitmap* b, Owned<TvxBitmap>& holder) {
            if (b->Width() == Bitmap->Width() && b->Height() == Bitmap->Height()) return b;
            holder = MakeOwned<TvxBitmap>(Bitmap->Width(), Bitmap->Height());
            holder->DrawBitmap(b, b->BoundsRect(), holder->BoundsRect(), 1, false);
            return holder.get();
        };
        // The holders own any stretched copies and must live until the row loop ends, since mask
        // and blend may point into them.
        Owned<TvxBitmap> maskHolder, blendHolder;
        TvxBitmap* mask = sized(maskGiven, maskHolder);
        TvxBitmap* blend = sized(blendGiven, blendHolder);
        const double o = FLevel / 255.0;
        const int w = Bitmap->Width();
        // The words are premultiplied already: they mix as they are, and the result is opaque.
        ForEachRowBand(
            Bitmap->Height(), w,
            [&](int first, int last) {
                // The row range is half open. A band writes only its own rows of Bitmap and just
                // reads the other two bitmaps.
                for (int y = first; y < last; ++y) {
                    TvxColor* c = Bitmap->Scanline(y);
                    const TvxColor* m = mask->Scanline(y);
                    const TvxColor* b = blend->Scanline(y);
                    for (int x = 0; x < w; ++x) {
                        TvxColor out = 0xFF000000u;
                        for (int shift = 0; shift < 24; shift += 8) {
                            int mv = int((m[x] >> shift) & 255);
                            // Weakening truncates: at level 128 a mask value of 200 becomes 100.
                            // At 255 the step is skipped and the mask counts unchanged.
                            if (FLevel != 255) mv = int(mv * o);
                            int cv = int((c[x] >> shift) & 255), bv = int((b[x] >> shift) & 255);
                            // With picture 100, blend 200 and mask 51 the terms are 80 and 40,
                            // giving 120. The two weights add up to 255, so the sum stays within
                            // 255 and cannot carry into the next channel.
                            out |= TvxColor(MulDiv(cv, 255 - mv, 255) + MulDiv(bv, mv, 255)) << shift;
                        }
                        c[x] = out;
                    }
                }
            },
            [&](int lastRow) { RowProgress(lastRow, Bitmap->Height()); });
        // The loop wrote straight into the scanlines, so the bitmap is told of the change once all
        // rows are done.
        Bitmap->Changed();
    }
    // Also reached when a bitmap was not set or the picture was empty, so progress is finished
    // either way.
    FinalProgress();
}

// --- gradient --------------------------------------------------------------------------------------------------


void TvxGradientTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Gradient";
}

void TvxGradientTransform::SetPosition(int32_t value) {
    FPosition = std::clamp(value, 0, 100);
}

// Draws through the bitmap's own canvas: it sets up a gradient fill, then fills the area inside
// one scene. A null or empty bitmap returns before FinalProgress.
void TvxGradientTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->IsEmpty()) return;
    TvxRect area = FArea;
    // One side above 0 is enough for the area to be taken as given. Only when no side is positive,
    // as with the initial zero rectangle, does the whole bitmap stand in.
    if (!(area.Left > 0 || area.Top > 0 || area.Right > 0 || area.Bottom > 0)) area = Bitmap->BoundsRect();
    TvxCanvas* canvas = Bitmap->Canvas();
    if (!canvas) throw EInvalidOperation("No canvas is available for drawing a gradient");
    canvas->Stroke()->SetStyle(vxBrushNone);
    TvxBrush* fill = canvas->Fill();
    fill->SetStyle(vxBrushGradient);
    TvxGradient* gradient = fill->Gradient();
    // The brush belongs to the canvas and may hold points already, so they are cleared before the
    // new ones are added.
    gradient->Points()->Clear();
    // The text colour is only a starting value that SetIntColor replaces at once. The points lie
    // at 0, 0.5 for the optional middle colour, and 1.
    gradient->AddPoint("#FF000000", 0)->SetIntColor(FFromColor);
    if (FViaColor != 0) gradient->AddPoint("#FF000000", 0.5f)->SetIntColor(FViaColor);
    gradient->AddPoint("#FF000000", 1)->SetIntColor(FToColor);
    // Only gdRadial selects the radial style; the other directions draw a linear gradient and
    // differ in angle.
    gradient->SetStyle(FDirection == gdRadial ? vxRadialGradient : vxLinearGradient);
    if (FDirection == gdHorizontal) FAngle += 180;
    if (FAngle != 0) gradient->SetAngle(FAngle);
    // When no scene can be started nothing is painted, yet the calls after this block still run.
    if (canvas->BeginScene()) {
        canvas->FillRect(area, 0, 0, AllCorners, 1, vxCornerRound);
        canvas->EndScene();
    }
    Bitmap->Changed();
    FinalProgress();
}

// --- polarize ------------------------------------------------------------------------------------------------

void TvxPolarizeTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Polarize";
}

void TvxPolarizeTransform::SetPosition(int32_t value) {
    FPosition = std::clamp(value, 0, 100);
}

// Paints the gradient on a scratch bitmap of the picture's size and multiplies that over the
// picture. Where the gradient is white, multiplying changes nothing, so with the default colours
// the effect fades out towards the ToColor end.
void TvxPolarizeTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || Bitmap->IsEmpty()) return;
    Owned<TvxBitmap> gradient = MakeOwned<TvxBitmap>(Bitmap->Width(), Bitmap->Height());
    Run<TvxGradientTransform>(gradient.get(), nullptr, [&](TvxGradientTransform* g) {
        // The gradient takes TvxColor values while this class stores TGraphicsColor, hence the
        // conversion here.
        g->SetFromColor(vxColorFromVCL(FFromColor));
        g->SetToColor(vxColorFromVCL(FToColor));
        g->SetDirection(FDirection);
        g->SetArea(gradient->BoundsRect());
    });
    // Position 25 gives 62.5, cut to 62, so the gradient is drawn at about 0.24 opacity. Position
    // 100 gives 250, which stays just short of full strength. At 0 the drawing is skipped.
    const int opacity = std::clamp(int(FPosition * 2.5), 0, 255);
    if (opacity > 0) DrawOver(gradient.get(), Bitmap, vxBlendMultiply, opacity / 255.0f);
}

void TvxPolarizeAdvTransform::AfterConstruction() {
    TvxPolarizeTransform::AfterConstruction();
    // The inherited call has just set "Polarize", so this assignment has to follow it.
    FName = "Advanced Polarize";
}

// Builds a polarized copy and a mask from the same untouched picture, then blends the copy in.
// Bitmap itself is written only in the last step.
void TvxPolarizeAdvTransform::Apply(TvxBitmap* Bitmap) {
    if (!Bitmap || Bitmap->IsEmpty()) return;
    const TvxProgressEvent& progress = OnProgress();
    Owned<TvxBitmap> polarized = CopyOf(Bitmap);
    Run<TvxPolarizeTransform>(polarized.get(), &progress, [&](TvxPolarizeTransform* p) {
        // The colours are passed on unconverted, because the nested transform converts them
        // itself.
        p->SetFromColor(FFromColor);
        p->SetToColor(FToColor);
        p->SetPosition(FPosition);
        p->SetDirection(FDirection);
    });
    Owned<TvxBitmap> mask = CopyOf(Bitmap);
    // Darkening the copy first moves more pixels below the threshold of 100 used next.
    Run<TvxEnrichShadowsTransform>(mask.get(), &progress, [](TvxEnrichShadowsTransform* e) { e->SetFactor(50); });
    Run<TvxMaskTransform>(mask.get(), &progress, [](TvxMaskTransform* m) {
        // Grey of 100 or more turns white and takes the polarized copy in full. Darker pixels keep
        // their grey as the share: before the blur, grey 51 takes 51/255, a fifth.
        m->SetGrayClipUpper(100);
        m->SetMono(true);
        m->SetInverted(false);
    });
    // Blurring the mask turns the jump from just under 100 to 255 into a gradual transition.
    Run<TvxGaussianBlurTransform>(mask.get(), &progress, [](TvxGaussianBlurTransform* b) { b->SetRadius(4); });
    Run<TvxMaskBlendTransform>(Bitmap, nullptr, [&](TvxMaskBlendTransform* m) {
        m->SetBlendBitmap(polarized.get());
        m->SetMask(mask.get());
    });
}

// --- dynamic range ---------------------------------------------------------------------------------------------

void TvxDynamicRangeTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Dynamic Range";
}

// Merges the two exposures and assigns the result to Bitmap, which takes over its size and pixels.
// Base supplies the mask and the size, and Reversed swaps which exposure plays that part.
void TvxDynamicRangeTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    // Both are plain pointers that are not cleared when a bitmap is freed, so the caller has to
    // keep the bitmaps alive until Apply returns. With a null Bitmap the method has already
    // returned and nothing is thrown.
    if (!FDarkBitmap || !FLightBitmap)
        throw EInvalidOperation("The dynamic range needs a dark and a light exposure");
    TvxBitmap* base = FReversed ? FLightBitmap : FDarkBitmap;
    TvxBitmap* over = FReversed ? FDarkBitmap : FLightBitmap;
    const TvxProgressEvent& progress = OnProgress();
    Owned<TvxBitmap> mask = CopyOf(base);
    Run<TvxMaskTransform>(mask.get(), &progress, [&](TvxMaskTransform* m) {
        m->SetGrayClipUpper(FMaskValue);
        m->SetMono(true);
        // White in the mask lets the other exposure through. With the dark one as base the mask is
        // inverted: grey 127 or more becomes 0 and keeps the dark exposure, while grey 0 becomes
        // 255 and takes the light one. Reversed leaves it upright, so bright parts of the light
        // exposure are filled from the dark one.
        m->SetInverted(!FReversed);
    });
    Run<TvxGaussianBlurTransform>(mask.get(), &progress, [&](TvxGaussianBlurTransform* b) { b->SetRadius(FBlurValue); });
    // The blend works in place on base, stretching the other exposure if its size differs.
    Run<TvxMaskBlendTransform>(base, nullptr, [&](TvxMaskBlendTransform* m) {
        m->SetBlendBitmap(over);
        m->SetMask(mask.get());
    });
    Bitmap->Assign(base);
}

// --- single-copy blends ----------------------------------------------------------------------------------------

void TvxHighKeyTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "High Key";
}

namespace {
// A duotone copy at one level for all three colours, drawn over the picture in the mode.
void DuotoneOver(TvxBitmap* Bitmap, int Level, TvxBlendMode Mode) {
    // Callers have already ruled out a null or empty bitmap. The copy is drawn at full opacity, so
    // the strength of the effect comes from Level alone.
    Owned<TvxBitmap> copy = CopyOf(Bitmap);
    Run<TvxDuotoneTransform>(copy.get(), nullptr, [&](TvxDuotoneTransform* d) {
        for (TAutoLevelColor c : {alcRed, alcGreen, alcBlue}) d->ColorLevels()->AddColor(c, Level);
    });
    DrawOver(copy.get(), Bitmap, Mode, 1);
}
} // namespace

void TvxHighKeyTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // Screening can only lighten, and a factor of 0 skips the work altogether.
    if (Bitmap && !Bitmap->IsEmpty() && FFactor != 0) DuotoneOver(Bitmap, FFactor, vxBlendScreen);
}

void TvxEnrichShadowsTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Enrich Shadows";
}

void TvxEnrichShadowsTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // The level runs against the factor: 10 gives 245 and 50 gives 205, so a larger factor
    // multiplies with a lower level.
    if (Bitmap && !Bitmap->IsEmpty() && FFactor != 0) DuotoneOver(Bitmap, 255 - FFactor, vxBlendMultiply);
}

void TvxSoftFocusTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Soft Focus";
}

// Percent drives both the blur and its share: 30 gives a radius of 15 and an opacity of 0.3.
// Dividing by 2.0 keeps half steps, so 25 gives 12.5.
void TvxSoftFocusTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (Bitmap && !Bitmap->IsEmpty() && FPercent != 0) {
        Owned<TvxBitmap> blurred = CopyOf(Bitmap);
        const TvxProgressEvent& progress = OnProgress();
        Run<TvxGaussianBlurTransform>(blurred.get(), &progress,
                                      [&](TvxGaussianBlurTransform* b) { b->SetRadius(FPercent / 2.0); });
        DrawOver(blurred.get(), Bitmap, vxBlendAverage, FPercent / 100.0f);
    }
    FinalProgress();
}

void TvxGlamourTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Glamour";
}

// At Percent 50 the blur radius is 5, brightness about 3.3, contrast -5 and the soft light opacity
// 0.5. Gamma is fixed and does not follow Percent.
void TvxGlamourTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (Bitmap && !Bitmap->IsEmpty() && FPercent != 0) {
        // Copied before the tone change below, so the blurred layer shows the original tones and
        // not the adjusted ones.
        Owned<TvxBitmap> blurred = CopyOf(Bitmap);
        const TvxProgressEvent& progress = OnProgress();
        Run<TvxGaussianBlurTransform>(blurred.get(), &progress,
                                      [&](TvxGaussianBlurTransform* b) { b->SetRadius(FPercent / 10.0); });
        Run<TvxBCGSTransform>(Bitmap, nullptr, [&](TvxBCGSTransform* t) {
            t->SetBrightness(FPercent / 15.0f);
            // The uint8_t is promoted to int before the minus sign applies, so the value really is
            // negative.
            t->SetContrast(-FPercent / 10.0f);
            t->SetGamma(-25);
        });
        DrawOver(blurred.get(), Bitmap, vxBlendSoftLight, FPercent / 100.0f);
    }
    FinalProgress();
}

namespace {
// Shared by the two effects below, which differ only in the mode. At level 80 the opacity is about
// 0.31: an opaque grey of 102 falls to about 83 with multiply and rises to about 121 with screen.
// Pure black and pure white stay put in both modes.
void SelfBlend(TvxBitmap* Bitmap, uint8_t Level, TvxBlendMode Mode) {
    if (!Bitmap || Bitmap->IsEmpty() || Level == 0) return;
    // The picture blends with a copy of itself, so that no pixel is read after it was written.
    Owned<TvxBitmap> copy = CopyOf(Bitmap);
    Bitmap->BlendBitmap(copy.get(), copy->BoundsRect(), Bitmap->BoundsRect(), Level / 255.0f, Mode);
}
} // namespace

void TvxDarkenBackgroundTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Darken Background";
}

void TvxDarkenBackgroundTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    SelfBlend(Bitmap, FLevel, vxBlendMultiply);
    FinalProgress();
}

void TvxFillFlashTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Fill Flash";
}

void TvxFillFlashTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    SelfBlend(Bitmap, FLevel, vxBlendScreen);
    FinalProgress();
}

// --- sharpening through masks -----------------------------------------------------------------------------------

void TvxAdvancedSharpenTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Advanced Sharpen";
}

// Sharpens a full copy, then lets the mask decide how much of it reaches each pixel. Both copies
// are taken from Bitmap before the final blend writes to it.
void TvxAdvancedSharpenTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (Bitmap && !Bitmap->IsEmpty()) {
        const TvxProgressEvent& progress = OnProgress();
        Owned<TvxBitmap> sharp = CopyOf(Bitmap);
        Run<TvxSharpenTransform>(sharp.get(), nullptr, [&](TvxSharpenTransform* s) { s->SetFactor(FFactor); });
        Owned<TvxBitmap> mask = CopyOf(Bitmap);
        // The mask blend weighs each channel separately, so the colour is removed first to give
        // all three the same share.
        Run<TvxGrayScaleTransform>(mask.get(), &progress, [](TvxGrayScaleTransform* g) { g->SetOpacityScale(1); });
        // The empty setup leaves the emboss at its own defaults.
        Run<TvxEmbossTransform>(mask.get(), &progress, [](TvxEmbossTransform*) {});
        Run<TvxGaussianBlurTransform>(mask.get(), &progress, [](TvxGaussianBlurTransform* b) { b->SetRadius(2); });
        Run<TvxMaskBlendTransform>(Bitmap, &progress, [&](TvxMaskBlendTransform* m) {
            m->SetBlendBitmap(sharp.get());
            m->SetMask(mask.get());
        });
    }
    FinalProgress();
}

void TvxDynamicSharpenTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Dynamic Sharpen";
}

// Works like the advanced variant, but takes its mask from brightness instead of an emboss, and a
// factor of 0 leaves the picture alone.
void TvxDynamicSharpenTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (Bitmap && !Bitmap->IsEmpty() && FFactor != 0) {
        const TvxProgressEvent& progress = OnProgress();
        Owned<TvxBitmap> sharp = CopyOf(Bitmap);
        Run<TvxSharpenTransform>(sharp.get(), &progress, [&](TvxSharpenTransform* s) { s->SetFactor(FFactor); });
        Owned<TvxBitmap> mask = CopyOf(Bitmap);
        // Contrast is changed before the threshold, so the mask follows the adjusted greys and not
        // those of the picture.
        Run<TvxContrastTransform>(mask.get(), nullptr, [](TvxContrastTransform* c) { c->SetPercent(100); });
        // The remaining settings stay at their defaults: greys of 127 and more become white and
        // take the sharpened copy in full, darker ones take a share equal to their grey over 255.
        Run<TvxMaskTransform>(mask.get(), &progress, [](TvxMaskTransform* m) { m->SetGrayClipUpper(127); });
        Run<TvxGaussianBlurTransform>(mask.get(), &progress, [](TvxGaussianBlurTransform* b) { b->SetRadius(4); });
        Run<TvxMaskBlendTransform>(Bitmap, nullptr, [&](TvxMaskBlendTransform* m) {
            m->SetBlendBitmap(sharp.get());
            m->SetMask(mask.get());
        });
    }
    FinalProgress();
}

} // namespace zf
