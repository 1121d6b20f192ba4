/*
 * Turns a layer's settings into a framed picture. Sizes are worked out first, a bitmap is filled
 * with colour, gradient, texture or effect, its opening is made transparent or a mask is applied,
 * and picture and frame are drawn together on an opaque black canvas. TBaseFramer holds the
 * settings and does the drawing; TFramer may pass it a second framer, which draws on the picture
 * through the same method before the outer frame goes over it. Mask and texture files stay encoded
 * in memory streams and are decoded for each drawing. An effect fill needs a runner installed
 * beforehand.
 */
#include "effects/overlays/frame_layer.h"

#include <algorithm>
#include <cmath>

#include "effects/effect_object.h"
#include "effects/overlays/frame_opening.h"
#include "framework/translation.h"
#include "imaging/adjust/blended.h"
#include "imaging/adjust/tone.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/geometry/geometry_transforms.h"
#include "model/image_item.h"
#include "rtl/format.h"
#include "rtl/numbers.h"
#include "rtl/streams.h"
#include "rtl/string_utils.h"
#include "vector/core/color.h"

namespace zf {

// The mask and texture bytes are not in this list; DefineProperties hands them over as binary
// data.
ZF_PUBLISHED(TBaseFramer) {
    using T = TBaseFramer;
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor);
    c.Property("FrameStyle", &T::FrameStyle, &T::SetFrameStyle);
    c.Property("FrameFillStyle", &T::FrameFillStyle, &T::SetFrameFillStyle);
    c.Property("TextureStyle", &T::TextureStyle, &T::SetTextureStyle);
    c.Property("FrameSize", &T::FrameSize, &T::SetFrameSize);
    c.Property("FrameSizeLeft", &T::FrameSizeLeft, &T::SetFrameSizeLeft);
    c.Property("FrameSizeTop", &T::FrameSizeTop, &T::SetFrameSizeTop);
    c.Property("FrameSizeRight", &T::FrameSizeRight, &T::SetFrameSizeRight);
    c.Property("FrameSizeBottom", &T::FrameSizeBottom, &T::SetFrameSizeBottom);
    c.Property("FrameUnit", &T::FrameUnit, &T::SetFrameUnit);
    c.Property("TransparantFrame", &T::TransparantFrame, &T::SetTransparantFrame);
    c.Property("DropShadow", &T::DropShadow, &T::SetDropShadow);
    c.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor);
    c.Property("ShadowBackColor", &T::ShadowBackColor, &T::SetShadowBackColor);
    c.Property("ShadowStyle", &T::ShadowStyle, &T::SetShadowStyle);
    c.Property("ShadowEndStyle", &T::ShadowEndStyle, &T::SetShadowEndStyle);
    c.Property("ShadowSize", &T::ShadowSize, &T::SetShadowSize);
    c.Property("ShadowUnit", &T::ShadowUnit, &T::SetShadowUnit);
    c.Property("ShadowDirection", &T::ShadowDirection, &T::SetShadowDirection);
    c.Property("ShadowPosition", &T::ShadowPosition, &T::SetShadowPosition);
    c.Property("ShadowBlur", &T::ShadowBlur, &T::SetShadowBlur);
    c.Property("MaskInvert", &T::MaskInvert, &T::SetMaskInvert);
    c.Property("Effect", &T::Effect, &T::SetEffect);
    c.Property("CustomMaskExt", &T::CustomMaskExt, &T::SetCustomMaskExt).Kind(tkWString);
    c.Property("FrameTextureExt", &T::FrameTextureExt, &T::SetFrameTextureExt).Kind(tkWString);
    c.Property("GradientColor", &T::GradientColor, &T::SetGradientColor);
    c.Property("GradientDirection", &T::GradientDirection, &T::SetGradientDirection);
    c.Property("GradientPosition", &T::GradientPosition, &T::SetGradientPosition);
    c.Property("ClipFrameColor", &T::ClipFrameColor, &T::SetClipFrameColor);
}
ZF_PUBLISHED(TFramer) {
    using T = TFramer;
    c.Property("UseAccentFramer", &T::UseAccentFramer, &T::SetUseAccentFramer);
    c.Property("AccentFramer", &T::AccentFramer, &T::SetAccentFramer);
}

namespace {

// The static is built on the first call, so a runner can be installed during another file's static
// initialisation, whatever the order. It is empty until then, which the effect fill checks before
// calling it.
TFrameStepRunner& StepRunner() {
    static TFrameStepRunner runner;
    return runner;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// picture's place and the grown bitmap must round their sides alike, or they would differ by a
// pixel.
int RoundEven(double v) { return int(std::nearbyint(v)); }

void ResizeTo(TvxBitmap32* bitmap, int width, int height, TvxInterpolationFilter filter) {
    auto resize = MakeOwned<TvxResizeTransform>();
    resize->SetInterpolated(true);
    resize->SetFilter(filter);
    resize->SetWidth(width);
    resize->SetHeight(height);
    resize->Apply(bitmap);
}

// Colours stay TColor, with red in the low byte, until they are drawn, because the smart colour
// marker and the brightness test work on that form.
TvxColor KitColor(TColor color) { return vxCorrectColor(vxColorFromVCL(uint32_t(color))); }

} // namespace

bool IsMaskStyle(TFrameStyle style) { return style == fsRedMask || style == fsOverlayMask || style == fsCustomMask; }

void SetFrameStepRunner(TFrameStepRunner runner) { StepRunner() = std::move(runner); }

void LoadGraphicStream(TStream* Stream, TvxBitmap32Gr* Graphic, const std::string& Ext) {
    if (!Stream || !Graphic) return;
    // Earlier use can leave the position at the end, so decoding starts again from the first byte.
    // The old position is not restored.
    Stream->SetPosition(0);
    if (Stream->Size() == 0) return;
    try {
        // The stream has no file name, so a fixed one is given the lower-cased extension. Decoding
        // goes into a temporary, so that a failure halfway does not touch Graphic.
        auto graphic = Owned<TvxBitmap32Gr>(NewVxBitmapGraphic("test" + LowerCase(Ext)));
        graphic->LoadFromStream(Stream);
        Graphic->Assign(graphic.get());
    } catch (...) {
        // A texture or mask that cannot be read leaves the frame unfilled or the mask transparent.
    }
}

// The streams and the effect step live from here until BeforeDestruction, so the other methods use
// them without null checks.
void TBaseFramer::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FCustomMaskStream = Create<TMemoryStream>();
    FFrameTextureStream = Create<TMemoryStream>();
    FEffect = Create<TEffectObject>();
    FEffect->SetEffect(efGray);
    FEffect->SetEffectValue(3.0);
}

void TBaseFramer::BeforeDestruction() {
    FreeAndNil(FCustomMaskStream);
    FreeAndNil(FFrameTextureStream);
    FreeAndNil(FEffect);
    TCVAObject::BeforeDestruction();
}

// Null and the step already held are ignored. The pointer itself does not change, so one taken
// from Effect() stays valid until destruction.
void TBaseFramer::SetEffect(TEffectObject* value) {
    if (value && value != FEffect) FEffect->Assign(value);
}

void TBaseFramer::DefineProperties(TFiler* filer) {
    TCVAObject::DefineProperties(filer);
    DefineMemoryStreamProperty(filer, "CustomMaskStream", FCustomMaskStream);
    DefineMemoryStreamProperty(filer, "FrameTextureStream", FFrameTextureStream);
}

void TBaseFramer::Assign(TOMObject* Source) {
    TCVAObject::Assign(Source);
    auto* other = dynamic_cast<TFramer*>(Source);
    if (!other || other == this) return;
    for (auto [mine, theirs] : {std::pair{FCustomMaskStream, other->FCustomMaskStream},
                                std::pair{FFrameTextureStream, other->FFrameTextureStream}}) {
        // The old bytes go first, so that only the source's remain. The self test above keeps a
        // framer from emptying its own streams before they are read.
        mine->Clear();
        theirs->SaveToStream(mine);
    }
}

// The word table follows the order of TFrameStyle, so a new style needs its entry at the same
// place. fsOverlayMask has an empty word, and its text begins with the space.
std::string TBaseFramer::Description() const {
    static const char* const words[] = {"rect",   "rnd rect", "square", "rnd sqr", "circle",
                                        "ellipse", "red masked", "",     "masked"};
    const char* word = words[FFrameStyle];
    std::string text = *word ? TranslateText(word) : std::string();
    // A side of -1 takes the common size: with FrameSize 5 and FrameSizeLeft -1 the text shows
    // L:5.00. These are the stored sizes, before FrameBitmap limits them to the picture.
    const auto side = [this](double v) { return v == -1 ? FFrameSize : v; };
    const auto unit = [](TFrameUnit u) { return TranslateText(u == fuPixels ? "pix" : "perc"); };
    text += ' ';
    text += Format("L:%0.2f T:%0.2f R:%0.2f B:%0.2f", {side(FFrameSizeLeft), side(FFrameSizeTop),
                                                            side(FFrameSizeRight), side(FFrameSizeBottom)});
    text += ' ';
    text += unit(FFrameUnit);
    if (FDropShadow) {
        text += ' ';
        text += TranslateText("shadow");
        text += ' ';
        text += std::to_string(FShadowSize);
        text += ' ';
        text += unit(FShadowUnit);
    }
    return text;
}

// ClipFrameColor counts too, since the smart colour's brightness then decides whether the frame
// colour is inverted, even if no colour holds the marker.
bool TBaseFramer::UsesSmartColor() const {
    return FFrameColor == clSmartFrameColor || FShadowColor == clSmartFrameColor ||
           FShadowBackColor == clSmartFrameColor || FGradientColor == clSmartFrameColor || FClipFrameColor;
}

// The result has the size asked for in each case. With no mask file, or one that cannot be
// decoded, the bitmap is still empty at the last test and becomes a fully transparent mask.
Owned<TvxBitmap32> TBaseFramer::MaskBitmap(int width, int height) const {
    auto mask = MakeOwned<TvxBitmap32>();
    if (FCustomMaskStream->Size() > 0) {
        auto graphic = MakeOwned<TvxBitmap32Gr>();
        LoadGraphicStream(FCustomMaskStream, graphic.get(), FCustomMaskExt);
        if (graphic->HasBitmap()) mask->Assign(graphic->Bitmap());
        if (!mask->IsEmpty()) {
            if (FMaskInvert && FFrameStyle != fsRedMask && FFrameStyle != fsOverlayMask)
                MakeOwned<TvxNegativeTransform>()->Apply(mask.get());
            ResizeTo(mask.get(), width, height, ifDraft);
        }
    }
    if (mask->Width() != width || mask->Height() != height) {
        mask->SetSize(width, height);
        mask->Clear(0);
    }
    return mask;
}

// Works with three bitmaps: Bitmap becomes the frame, pic holds the picture, and canvas receives
// both in the last step. W and H are the sizes on entry and stay so after Bitmap has grown. A null
// Bitmap leaves PictureRect as it was.
void TBaseFramer::FrameBitmap(TvxBitmap32* Bitmap, TFramingMethod FramingMethod, TColor SmartColor,
                              TBaseFramer* Accent, bool FrameOnly, TRect& PictureRect) {
    if (!Bitmap) return;
    const int W = Bitmap->Width(), H = Bitmap->Height();
    const int S = H < W ? H : W;

    // 1. Colours.
    TColor frameC = FFrameColor == clSmartFrameColor ? SmartColor : FFrameColor;
    const TColor shadowC = FShadowColor == clSmartFrameColor ? SmartColor : FShadowColor;
    // Built from shadowC, in which the marker has already been replaced, so the scheme starts from
    // a real colour.
    const TColor shadowBackC = FShadowBackColor == clSmartFrameColor ? ColorSchemeEntry(shadowC, 1) : FShadowBackColor;
    if (FClipFrameColor) {
        // A brightness from 0 to 255 in which green and blue count double. A smart colour of
        // 0xFFFFFF gives (255 + 510 + 510) / 5 = 255 and inverts the frame colour; 0x808080 gives
        // exactly 128 and does not. A smart gradient colour is derived afterwards and so follows
        // the inverted colour.
        const int r = SmartColor & 0xFF, g = (SmartColor >> 8) & 0xFF, b = (SmartColor >> 16) & 0xFF;
        if ((r + 2 * g + 2 * b) / 5 > 128) frameC = InvertedColor(frameC);
    }
    const TColor gradientC = FGradientColor == clSmartFrameColor ? ColorSchemeEntry(frameC, 1) : FGradientColor;

    // 2.-5. Side and shadow sizes.
    const auto side = [&](double own) {
        // Percentages are taken of the shorter side, so equal settings give equal widths on an
        // oblong picture: 5 percent of 800 by 600 is 30 pixels on each side.
        const double v = own == -1 ? FFrameSize : own;
        return FFrameUnit == fuPixels ? v : S * v / 100;
    };
    double L = side(FFrameSizeLeft), T = side(FFrameSizeTop), R = side(FFrameSizeRight), B = side(FFrameSizeBottom);
    int sh = FShadowUnit == fuPixels ? FShadowSize : MulDiv(S, FShadowSize, 100);
    const bool mask = IsMaskStyle(FFrameStyle);
    // A stored shadow size is cut to the picture, masked or not: one of 2e9 pixels would ask for strips and a
    // canvas far past any picture.
    sh = std::min({sh, W / 2, H / 2});
    if (!mask) {
        // The border may take at most a quarter of the picture per side, in whole pixels: a width
        // of 801 allows 200. Shadow margins are added later and are not held to this limit.
        L = std::min(L, double(W / 4)), R = std::min(R, double(W / 4));
        T = std::min(T, double(H / 4)), B = std::min(B, double(H / 4));
    } else {
        // A mask has no border; only the shadow margins can still inset the picture.
        L = T = R = B = 0;
    }
    if (FramingMethod == fmRatio && W > 0 && H > 0) {
        // The sides along the longer edges get thinner by the aspect ratio. At 800 by 600, top and
        // bottom of 30 become 22.5 while left and right stay 30. A square picture divides by 1.
        if (H < W) {
            T /= double(W) / H, B /= double(W) / H;
        } else {
            L /= double(H) / W, R /= double(H) / W;
        }
    }
    // 6. Shadow margins on the sides the shadow falls to.
    int mL = 0, mT = 0, mR = 0, mB = 0;
    if (FDropShadow && FShadowPosition != spInner) {
        // The columns are left, top, right and bottom. The rows are indexed by TWindDirection, so
        // the table and that enum must change together. An inner shadow takes no margin.
        static const bool sides[9][4] = {{1, 1, 1, 1}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1},
                                         {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}};
        const bool* s = sides[FShadowDirection];
        mL = s[0] ? sh : 0, mT = s[1] ? sh : 0, mR = s[2] ? sh : 0, mB = s[3] ? sh : 0;
    }
    L += mL, T += mT, R += mR, B += mB;

    // 7. The picture's place.
    const bool keepsSize = FTransparantFrame || mask;
    TRect P;
    P.Left = RoundEven(L), P.Top = RoundEven(T);
    // A layer that keeps its size shrinks the picture: 800 by 600 with sides of 30 leaves a place
    // of 740 by 540. Otherwise the place stays 800 by 600, moves to (30, 30), and step 11 grows
    // the bitmap to 860 by 660.
    if (keepsSize) {
        P.Right = W - RoundEven(R), P.Bottom = H - RoundEven(B);
    } else {
        P.Right = W + P.Left, P.Bottom = H + P.Top;
    }
    // Set before the return for an empty bitmap, so the caller gets a rectangle then too. Wide
    // shadow margins can make the sides cross, which is why pw and ph stop at 0.
    PictureRect = P;
    const int pw = std::max(P.Right - P.Left, 0), ph = std::max(P.Bottom - P.Top, 0);
    if (W == 0 || H == 0) return;

    // 8.-9. The picture, sized to its place.
    auto pic = MakeOwned<TvxBitmap32>();
    auto canvas = MakeOwned<TvxBitmap32>();
    if (!FrameOnly) {
        pic->Assign(Bitmap);
        if (pw > 0 && ph > 0 && (pic->Width() != pw || pic->Height() != ph)) ResizeTo(pic.get(), pw, ph, ifLanczos3);
    }

    // 10. The opening.
    TRect opening = P;
    if (FFrameStyle == fsSquare || FFrameStyle == fsRoundedSquare || FFrameStyle == fsCircle) {
        const int w = opening.Right - opening.Left, h = opening.Bottom - opening.Top;
        // The longer dimension is cut equally at both ends to centre the opening: at 800 by 600, d
        // is 400 - 300 = 100 and the opening becomes 600 by 600.
        if (h < w) {
            const int d = RoundEven(w / 2.0) - RoundEven(h / 2.0);
            opening.Left += d, opening.Right -= d;
        } else {
            const int d = RoundEven(h / 2.0) - RoundEven(w / 2.0);
            opening.Top += d, opening.Bottom -= d;
        }
    }
    // The widest side, shadow margin included, sets the rounding. With 40 the corner ellipse is 20
    // across, a radius of 10.
    const int M = std::max({RoundEven(L), RoundEven(T), RoundEven(R), RoundEven(B)});
    TFrameOpeningShape shape = fosRectangle;
    if (FFrameStyle == fsRoundedRectangle || FFrameStyle == fsRoundedSquare) shape = fosRoundedRectangle;
    if (FFrameStyle == fsCircle || FFrameStyle == fsEllipse) shape = fosEllipse;
    const TFrameOpening region(shape, opening, M / 2, M / 2);

    // 11. A growing layer makes room for the frame.
    if (!keepsSize && L + T + R + B > 0) {
        // The effect fill needs the picture as its raw material even when only the frame is
        // wanted, and the clear below would wipe it.
        if (FrameOnly && FFrameFillStyle == ffsEffect) pic->Assign(Bitmap);
        const int nw = W + RoundEven(L) + RoundEven(R), nh = H + RoundEven(T) + RoundEven(B);
        if (nw != W || nh != H) {
            Bitmap->SetSize(nw, nh);
            Bitmap->Clear(0);
        }
        if (FFrameFillStyle == ffsEffect) {
            // The picture is stretched over the grown bitmap, so that the effect has its colours
            // to work on right out to the edges. In a frame-only drawing pic was filled just for
            // this and is emptied again, or step 16 would draw it.
            pic->PutBitmap(Bitmap, Bitmap->BoundsRect(), pic->BoundsRect(), 1.0f, false);
            if (FrameOnly) pic->Delete();
        }
    }
    // 12.
    if (keepsSize)
        canvas->Assign(Bitmap);
    else
        canvas->SetSize(Bitmap->Width(), Bitmap->Height());

    // 13. The accent frames the picture inside the opening: the picture itself when this layer grew the
    // bitmap, else the area of the bitmap that the picture takes.
    if (Accent && pw > 0 && ph > 0) {
        // This has to come before the fill, which overwrites Bitmap. The null accent in the nested
        // call ends the nesting after one level. An inner layer that grows returns more than pw by
        // ph; step 16 scales that back into P.
        auto sub = MakeOwned<TvxBitmap32>();
        if (!keepsSize && !pic->IsEmpty()) {
            sub->Assign(pic.get());
        } else {
            sub->SetSize(pw, ph);
            sub->Clear(0);
            Bitmap->PutBitmap(sub.get(), sub->BoundsRect(),
                              TvxRect{float(P.Left), float(P.Top), float(P.Right), float(P.Bottom)}, 1.0f, false);
        }
        TRect unused;
        Accent->FrameBitmap(sub.get(), FramingMethod, SmartColor, nullptr, FrameOnly, unused);
        pic->Assign(sub.get());
    }

    // 14. Fill.
    switch (FFrameFillStyle) {
    // The fill covers the opening as well; step 15 clears it there.
    case ffsSolid: Bitmap->Clear(KitColor(frameC)); break;
    case ffsGradient: {
        auto gradient = MakeOwned<TvxGradientTransform>();
        gradient->SetFromColor(KitColor(frameC));
        gradient->SetToColor(KitColor(gradientC));
        gradient->SetArea(Bitmap->BoundsRect());
        gradient->SetDirection(FGradientDirection);
        gradient->SetPosition(FGradientPosition);
        gradient->Apply(Bitmap);
        break;
    }
    case ffsTexture:
        // Without a readable texture nothing is drawn: a grown bitmap stays cleared, and one that
        // kept its size still holds the picture.
        if (FFrameTextureStream->Size() > 0) {
            auto graphic = MakeOwned<TvxBitmap32Gr>();
            LoadGraphicStream(FFrameTextureStream, graphic.get(), FFrameTextureExt);
            if (graphic->HasBitmap() && !graphic->IsEmpty()) {
                auto texture = MakeOwned<TvxBitmap32>();
                texture->Assign(graphic->Bitmap());
                auto draw = MakeOwned<TvxDrawBitmapTransform>();
                draw->SetGraphicBmp(texture.get());
                draw->SetDrawStyle(FTextureStyle == ftsTile ? dsTiled : dsStretched);
                draw->Apply(Bitmap);
            }
        }
        break;
    case ffsEffect: {
        // Bitmap may already have been resized here. Frame draws on a copy, so its Target is
        // unchanged after this exception.
        if (!StepRunner()) throw ENotImplemented("Frames filled by an effect need the effect processor");
        // The step works on a picture item of its own; its result is copied back.
        auto item = MakeOwned<TImageItem>();
        item->Graphic()->Bitmap()->Assign(Bitmap);
        StepRunner()(FEffect, item.get());
        Bitmap->Assign(item->Graphic()->Bitmap());
        break;
    }
    }
    // Drawn while the bitmap is still whole, so for the border styles the cut in step 15 also
    // removes any shadow that falls inside the opening.
    if (FDropShadow && sh > 0) {
        auto shadow = MakeOwned<TcvDropShadow>();
        shadow->XSize = sh;
        shadow->YSize = sh;
        shadow->ShadowColor = shadowC;
        shadow->BackColor = shadowBackC;
        shadow->BlurFactor = FShadowBlur;
        shadow->Style = FShadowStyle;
        shadow->EndStyle = FShadowEndStyle;
        shadow->Direction = FShadowDirection;
        shadow->Position = FShadowPosition;
        shadow->Execute(Bitmap);
    }

    // 15. Shape: the frame's alpha decides where the picture shows.
    if (!mask) {
        // With an accent all of P is opened, whatever the style, so that the outer shape does not
        // cover the inner frame's corners.
        if (Accent)
            TFrameOpening(fosRectangle, P).ToAlpha(Bitmap, 0, 1);
        else
            region.ToAlpha(Bitmap, 0, 1);
        // Screen blending can only lighten: black parts of a transparent frame leave the picture
        // as it is, and light parts brighten it.
        Bitmap->SetBlendMode(FTransparantFrame ? vxBlendScreen : vxBlendNone);
        Bitmap->SetBlendOpacity(1);
    } else {
        // Only the overlay style keeps its mask clear of the shadow margins. For the other mask
        // styles the mask has the bitmap's full size, so the loop further down can index both with
        // the same x and y.
        const int mw = std::max(Bitmap->Width() - (FFrameStyle == fsOverlayMask ? mL + mR : 0), 0);
        const int mh = std::max(Bitmap->Height() - (FFrameStyle == fsOverlayMask ? mT + mB : 0), 0);
        Owned<TvxBitmap32> maskBitmap = MaskBitmap(mw, mh);
        if (FFrameStyle == fsOverlayMask) {
            maskBitmap->PutBitmapOffset(Bitmap, false, float(mL), float(mT), 1.0f);
            // Full alpha keeps the shadow margins opaque. The loop then gives the area inside them
            // the mask's own alpha, without which the overlay would hide the picture completely.
            Bitmap->ResetAlpha(1);
            const int right = std::min(Bitmap->Width(), mL + mw), bottom = std::min(Bitmap->Height(), mT + mh);
            for (int y = mT; y < bottom; ++y) {
                uint32_t* row = Bitmap->Scanline(y);
                const uint32_t* from = maskBitmap->Scanline(y - mT);
                for (int x = mL; x < right; ++x) row[x] = WithAlpha(row[x], from[x - mL] >> 24);
            }
            Bitmap->Changed();
        } else {
            Bitmap->ApplyMask(maskBitmap.get());
            // Where the mask is transparent the frame leaves the picture uncovered.
            for (int y = 0; y < Bitmap->Height(); ++y) {
                uint32_t* row = Bitmap->Scanline(y);
                const uint32_t* from = maskBitmap->Scanline(y);
                for (int x = 0; x < Bitmap->Width(); ++x)
                    if ((from[x] >> 24) == 0) row[x] = 0;
            }
            Bitmap->Changed();
        }
        Bitmap->SetBlendMode(vxBlendNormal);
    }

    // 16. Compose: the picture in its place on black, the frame over it.
    canvas->SetBlendMode(vxBlendNone);
    // The black stays visible where neither picture nor frame is drawn, such as the opening of a
    // frame-only drawing without an accent.
    canvas->Clear(vxColor(0, 0, 0, 255));
    if (!pic->IsEmpty() && pw > 0 && ph > 0)
        pic->PutBitmap(canvas.get(), TvxRect{float(P.Left), float(P.Top), float(P.Right), float(P.Bottom)},
                       pic->BoundsRect(), 1.0f, false);
    Bitmap->PutWholeBitmap(canvas.get(), false, 1.0f);
    canvas->ResetAlpha(1);
    Bitmap->Assign(canvas.get());
}

// Draws on a bitmap of its own and writes Target last, so Source and Target may be the same
// object. A Source without a bitmap gives Target an empty one.
void TBaseFramer::Frame(TvxBitmap32Gr* Source, TvxBitmap32Gr* Target, TFramingMethod FramingMethod,
                        TColor SmartColor, TBaseFramer* Accent) {
    if (!Source || !Target) return;
    auto bitmap = MakeOwned<TvxBitmap32>();
    if (Source->HasBitmap()) bitmap->Assign(Source->Bitmap());
    TRect unused;
    FrameBitmap(bitmap.get(), FramingMethod, SmartColor, Accent, false, unused);
    Target->Bitmap()->Assign(bitmap.get());
}

void TFramer::AfterConstruction() {
    TBaseFramer::AfterConstruction();
    // The accent is a plain TBaseFramer, which has no accent of its own.
    FAccentFramer = Create<TBaseFramer>();
}

void TFramer::BeforeDestruction() {
    FreeAndNil(FAccentFramer);
    TBaseFramer::BeforeDestruction();
}

void TFramer::SetAccentFramer(TBaseFramer* value) {
    // Null and the accent already held are ignored; the owned object stays the same one until
    // destruction.
    if (value && value != FAccentFramer) FAccentFramer->Assign(value);
}

std::string TFramer::Description() const {
    return (FUseAccentFramer ? "(a) " : "") + TBaseFramer::Description();
}

// The accent is asked even while UseAccentFramer is off, so a true result does not mean that the
// smart colour will be drawn.
bool TFramer::UsesSmartColor() const { return TBaseFramer::UsesSmartColor() || FAccentFramer->UsesSmartColor(); }

// Hides the base method instead of overriding it: the base version is not virtual and takes the
// accent as a parameter, which this one fills in from UseAccentFramer.
void TFramer::FrameBitmap(TvxBitmap32* Bitmap, TFramingMethod FramingMethod, TColor SmartColor, bool FrameOnly,
                          TRect& PictureRect) {
    TBaseFramer::FrameBitmap(Bitmap, FramingMethod, SmartColor, FUseAccentFramer ? FAccentFramer : nullptr,
                             FrameOnly, PictureRect);
}

void TFramer::Frame(TvxBitmap32Gr* Source, TvxBitmap32Gr* Target, TFramingMethod FramingMethod, TColor SmartColor) {
    TBaseFramer::Frame(Source, Target, FramingMethod, SmartColor, FUseAccentFramer ? FAccentFramer : nullptr);
}

} // namespace zf
