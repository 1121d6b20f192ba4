/*
 * Renders a layer's picture with its effects into FBitmap. A changed setting leads through Change
 * to Refresh, which copies the layer's bitmap and runs the effects over it in a fixed order, each
 * working on the result of the one before; OnChange follows when the picture is ready. Effects
 * that reach beyond the picture enlarge FBitmap and record the growth in FMargins and FBitmapRect,
 * by which later effects find the picture again. Overlay and outline drawings are cached, and the
 * dirty flags must be set before Refresh runs for a change to show.
 */
#include "layers/effects_layer_fx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layers/layer_base.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxLayerFX) {
    using T = TvxLayerFX;
    c.Property("BevelSettings", &T::BevelSettings, &T::SetBevelSettings);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
    c.Property("GlowSettings", &T::GlowSettings, &T::SetGlowSettings);
    c.Property("Hue", &T::Hue, &T::SetHue).Default(0.0f);
    c.Property("Luminance", &T::Luminance, &T::SetLuminance).Default(0.0f);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(1.0f);
    c.Property("Saturation", &T::Saturation, &T::SetSaturation).Default(0.0f);
    c.Property("OverlaySettings", &T::OverlaySettings, &T::SetOverlaySettings);
    c.Property("ShadowSettings", &T::ShadowSettings, &T::SetShadowSettings);
    c.Property("ShowBevel", &T::ShowBevel, &T::SetShowBevel).Default(false);
    c.Property("ShowGlow", &T::ShowGlow, &T::SetShowGlow).Default(false);
    c.Property("ShowOverlay", &T::ShowOverlay, &T::SetShowOverlay).Default(false);
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow).Default(false);
    c.Property("ShowStroke", &T::ShowStroke, &T::SetShowStroke).Default(false);
    c.Property("StrokeSettings", &T::StrokeSettings, &T::SetStrokeSettings);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

namespace {

// Draws the whole of ASource into ARect of ATarget at AOpacity (stretching when the sizes differ).
void DrawInto(TvxBitmap* ATarget, TvxBitmap* ASource, const TvxRect& ARect, float AOpacity) {
    if (ASource->IsEmpty() || ATarget->IsEmpty()) return;
    ATarget->DrawBitmap(ASource, ASource->BoundsRect(), ARect, std::min(AOpacity, 1.0f), false);
}

int CeilSide(float v) {
    // Rounding up keeps a fractional edge: 10.2 becomes 11 pixels. A negative size becomes 0.
    return std::max(0, int(std::ceil(v)));
}

// A new transparent bitmap of the ceiling of the rectangle's size.
Owned<TvxBitmap> BitmapFor(const TvxRect& R) {
    return MakeOwned<TvxBitmap>(CeilSide(vxRectWidth(R)), CeilSide(vxRectHeight(R)));
}

// The largest alpha within Radius (a square) of every pixel, one pass per direction.
std::vector<uint8_t> SpreadAlpha(const std::vector<uint8_t>& alpha, int W, int H, int Radius) {
    if (Radius <= 0) return alpha;
    // The largest value in a square is the largest of its rows' largest values, so a horizontal
    // pass followed by a vertical one gives the same result as searching the whole square. With
    // Radius 1 a single opaque pixel first becomes a line of three, then a block of nine. The
    // window is cut off at the bitmap's borders.
    std::vector<uint8_t> rows(alpha.size()), out(alpha.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t m = 0;
            for (int k = std::max(0, x - Radius); k <= std::min(W - 1, x + Radius); ++k)
                m = std::max(m, alpha[size_t(y) * W + k]);
            rows[size_t(y) * W + x] = m;
        }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t m = 0;
            for (int k = std::max(0, y - Radius); k <= std::min(H - 1, y + Radius); ++k)
                m = std::max(m, rows[size_t(k) * W + x]);
            out[size_t(y) * W + x] = m;
        }
    return out;
}

// ARing's alpha becomes the band between the source's silhouette grown by Outward and shrunk by Inward.
void SilhouetteRing(TvxBitmap* ASource, TvxBitmap* ARing, int Outward, int Inward) {
    const int W = ASource->Width(), H = ASource->Height();
    std::vector<uint8_t> alpha(size_t(W) * H), inverse(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) {
        alpha[i] = uint8_t(ASource->Bits()[i] >> 24);
        // Shrinking a shape is the same as growing what surrounds it, so the inverse alpha lets
        // SpreadAlpha serve both directions.
        inverse[i] = uint8_t(255 - alpha[i]);
    }
    const std::vector<uint8_t> grown = SpreadAlpha(alpha, W, H, Outward);
    const std::vector<uint8_t> outside = SpreadAlpha(inverse, W, H, Inward); // 255 - the shrunk silhouette
    TvxColor* px = ARing->Bits();
    // Both factors must be high for a pixel to belong to the band: far outside, grown is 0; deep
    // inside, outside is 0; near the edge both can be 255, which gives 255 * 255 / 255 = 255. The
    // colour bits stay 0, since FillCoverage supplies the colour later.
    for (size_t i = 0; i < alpha.size(); ++i) px[i] = TvxColor(grown[i] * outside[i] / 255) << 24;
}

void ApplyLayerMask(TvxLayer* ALayer, TvxBitmap* AWork) {
    if (ALayer->ApplyMask() && ALayer->Mask() && !ALayer->Mask()->IsEmpty()) AWork->ApplyMask(ALayer->Mask());
}

} // namespace

// Recolours ATarget while keeping its alpha as the shape: the brush is painted over a bitmap of
// the same size, then each pixel takes its colour from there and its strength from the target.
// Because the brush spans the whole bitmap, a gradient or picture runs across all of it, not just
// across the covered part.
void FillCoverage(TvxBitmap* ATarget, TvxBrush* ABrush, TvxColor ABackground) {
    if (!ATarget || !ABrush || ATarget->IsEmpty()) return;
    auto paint = MakeOwned<TvxBitmap>(ATarget->Width(), ATarget->Height());
    TvxCanvas* canvas = paint->Canvas();
    canvas->Fill()->Assign(ABrush);
    if (canvas->BeginScene()) {
        canvas->FillRect(paint->BoundsRect(), 0, 0, TvxCorners{}, 1, vxCornerRound);
        canvas->EndScene();
    }
    TvxColor* t = ATarget->Bits();
    const TvxColor* p = paint->Bits();
    const int64_t n = int64_t(ATarget->Width()) * ATarget->Height();
    for (int64_t i = 0; i < n; ++i) {
        // The target's old colour is ignored. Pixels are stored premultiplied, so the painted
        // colour is unpremultiplied, given the coverage (51 is 51 / 255 = 0.2) and premultiplied
        // again. Uncovered pixels take ABackground, or stay as they are when it is 0.
        const unsigned a = t[i] >> 24;
        if (a > 0)
            t[i] = vxPremultyAlpha(vxOpacity(vxUnpremultyAlpha(p[i]), a / 255.0f));
        else if (ABackground != 0)
            t[i] = ABackground;
    }
    ATarget->Changed();
}

TvxLayerFX::TvxLayerFX(TvxLayer* ALayer)
    : FLayer(ALayer), FOverlayCache(Create<TvxBitmap>()), FStrokeCache(Create<TvxBitmap>()),
      FBevelSettings(Create<TvxBevelSettings>()), FBitmap(Create<TvxBitmap>()),
      FGlowSettings(Create<TvxGlowSettings>()), FOverlaySettings(Create<TvxOverlaySettings>()),
      FShadowSettings(Create<TvxShadowSettings>()), FStrokeSettings(Create<TvxStrokeSettings>()) {
    FBevelSettings->SetOnChange([this](TObject*) { SettingsChanged(FBevelSettings->Action()); });
    FGlowSettings->SetOnChange([this](TObject*) { SettingsChanged(FGlowSettings->Action()); });
    FShadowSettings->SetOnChange([this](TObject*) { SettingsChanged(FShadowSettings->Action()); });
    FOverlaySettings->SetOnChanged([this](TObject*) {
        // The flag has to be set before SettingsChanged, which refreshes at once and would
        // otherwise draw the old cache. Bevel, glow and shadow have no cache and need no flag.
        FOverlayDirty = true;
        SettingsChanged(FOverlaySettings->Action());
    });
    FStrokeSettings->SetOnChanged([this](TObject*) {
        FStrokeDirty = true;
        SettingsChanged(FStrokeSettings->Action());
    });
}

TvxLayerFX::~TvxLayerFX() {
    FreeAndNil(FBevelSettings);
    FreeAndNil(FGlowSettings);
    FreeAndNil(FOverlaySettings);
    FreeAndNil(FShadowSettings);
    FreeAndNil(FStrokeSettings);
    FreeAndNil(FBitmap);
    FreeAndNil(FOverlayCache);
    FreeAndNil(FStrokeCache);
}

void TvxLayerFX::BeforeDestruction() {
    // Raised before the destructor runs, while the settings and bitmaps still exist for the
    // handler.
    if (FOnDestroy) FOnDestroy(this);
    TPersistent::BeforeDestruction();
}

void TvxLayerFX::Assign(TPersistent* Source) {
    // A source of another class is ignored without an error.
    auto* s = dynamic_cast<TvxLayerFX*>(Source);
    if (!s) return;
    FEnabled = s->FEnabled;
    FHue = s->FHue;
    FLuminance = s->FLuminance;
    FOpacity = s->FOpacity;
    FSaturation = s->FSaturation;
    FShowGlow = s->FShowGlow;
    FShowShadow = s->FShowShadow;
    FShowOverlay = s->FShowOverlay;
    FShowStroke = s->FShowStroke;
    // One Change at the end, not one per settings object.
    TNotifyEvent hold = std::move(FOnChange);
    TvxLayer* layer = FLayer;
    FLayer = nullptr; // the settings' own reports refresh nothing
    FGlowSettings->Assign(s->FGlowSettings);
    // With no layer set, Refresh only clears the bitmap, but the overlay's and stroke's reports
    // still set their dirty flags, so the final Change draws both anew.
    FOverlaySettings->Assign(s->FOverlaySettings);
    FShadowSettings->Assign(s->FShadowSettings);
    FStrokeSettings->Assign(s->FStrokeSettings);
    FLayer = layer;
    FOnChange = std::move(hold);
    FAction = vxLayerFX;
    Change();
}

bool TvxLayerFX::HasEffects() const {
    return FShowGlow || FShowOverlay || FShowShadow || FShowStroke || FHue != 0 || FSaturation != 0 ||
           FLuminance != 0;
}

void TvxLayerFX::InvalidateCaches() {
    // This rectangle has a width and height of -1, which no real picture has. The next Refresh
    // therefore sees a new size and marks both caches dirty; nothing is redrawn until then.
    FLastLayerRect = {-1, -1, -2, -2};
}

void TvxLayerFX::SettingsChanged(TvxLayerAction AAction) {
    FAction = AAction;
    Change();
}

void TvxLayerFX::Change() {
    // The bitmap is rebuilt first so that a handler of OnChange can paint it straight away.
    // FAction keeps the kind of change during the call, then falls back to vxLayerFX for changes
    // that name none, such as SetEnabled.
    Refresh();
    if (FOnChange) FOnChange(this);
    FAction = vxLayerFX;
}

void TvxLayerFX::SetSwitch(bool& field, bool value, TvxLayerAction AAction) {
    if (field == value) return;
    field = value;
    FAction = AAction;
    Change();
}

void TvxLayerFX::SetValue(float& field, float value, TvxLayerAction AAction) {
    // Stores without comparing; the callers skip equal values and clamp the others, so a
    // saturation of 1.5 arrives here as 1.
    field = value;
    FAction = AAction;
    Change();
}

void TvxLayerFX::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Change();
}
void TvxLayerFX::SetHue(float value) {
    // The hue is not clamped, because ApplyHSL wraps it round the colour circle.
    if (FHue != value) SetValue(FHue, value, vxLayerFXHue);
}
void TvxLayerFX::SetLuminance(float value) {
    if (FLuminance != value) SetValue(FLuminance, std::clamp(value, -1.0f, 1.0f), vxLayerFXLuminance);
}
void TvxLayerFX::SetOpacity(float value) {
    if (FOpacity != value) SetValue(FOpacity, std::clamp(value, 0.0f, 1.0f), vxLayerFXOpacity);
}
void TvxLayerFX::SetSaturation(float value) {
    if (FSaturation != value) SetValue(FSaturation, std::clamp(value, -1.0f, 1.0f), vxLayerFXSaturation);
}
void TvxLayerFX::SetShowBevel(bool value) {
    SetSwitch(FShowBevel, value, vxLayerBevel);
}
void TvxLayerFX::SetShowGlow(bool value) {
    SetSwitch(FShowGlow, value, vxLayerGlow);
}
void TvxLayerFX::SetShowOverlay(bool value) {
    SetSwitch(FShowOverlay, value, vxLayerOverlay);
}
void TvxLayerFX::SetShowShadow(bool value) {
    SetSwitch(FShowShadow, value, vxLayerShadow);
}
void TvxLayerFX::SetShowStroke(bool value) {
    SetSwitch(FShowStroke, value, vxLayerStroke);
}

void TvxLayerFX::Refresh() {
    // Cleared before the tests, so that with the effects off or no layer picture the old result
    // does not remain.
    FBitmap->Clear(0);
    if (!HasEffects() || !FEnabled || !FLayer || FLayer->Bitmap()->IsEmpty()) return;
    FMargins = {};
    const TvxRect P = FLayer->BitmapRect();
    // Only the size counts: the cached drawings are relative to the bitmap, so moving the layer
    // keeps them valid. A flag set here waits until its effect is next drawn, even if that effect
    // is switched off now.
    if (vxRectWidth(P) != vxRectWidth(FLastLayerRect) || vxRectHeight(P) != vxRectHeight(FLastLayerRect)) {
        FOverlayDirty = true;
        FStrokeDirty = true;
        FLastLayerRect = P;
    }
    // Starting again from the layer's own picture keeps effects from piling up over repeated
    // refreshes.
    FBitmap->Assign(FLayer->Bitmap());
    FBitmapRect = P;
    // The order matters. The colour shift comes first so that overlay and outline keep their own
    // colours, and the shadow comes last so that it lies beneath everything drawn before it.
    if (FHue != 0 || FLuminance != 0 || FSaturation != 0) ApplyHSL();
    if (FShowOverlay) ApplyOverlay();
    if (FShowStroke) ApplyStroke();
    if (FShowBevel) ApplyBevel();
    if (FShowGlow) FGlowSettings->Position() == vxGlowInner ? ApplyInnerGlow() : ApplyOuterGlow();
    if (FShowShadow) FShadowSettings->Position() == vxShadowInner ? ApplyInnerShadow() : ApplyOuterShadow();
}

void TvxLayerFX::ApplyHSL() {
    TvxColor* px = FBitmap->Bits();
    const int64_t n = int64_t(FBitmap->Width()) * FBitmap->Height();
    for (int64_t i = 0; i < n; ++i) {
        const unsigned a = px[i] >> 24;
        if (a == 0) continue;
        float h, s, l;
        vxRGBtoHSL(vxUnpremultyAlpha(px[i]), h, s, l);
        // FHue is in degrees while h runs from 0 to 1: a hue of 90 adds 0.25, so 0.9 becomes 1.15
        // and is wrapped to 0.15. Saturation and lightness have ends and are clamped instead.
        h += FHue / 360;
        s = std::clamp(s + FSaturation, 0.0f, 1.0f);
        l = std::clamp(l + FLuminance, 0.0f, 1.0f);
        while (h > 1) h -= 1;
        while (h < 0) h += 1;
        px[i] = vxPremultyAlpha(vxOpacity(vxHSLtoRGB(h, s, l), a / 255.0f));
    }
    FBitmap->Changed();
}

void TvxLayerFX::ApplyOverlay() {
    if (FOverlaySettings->Style() == vxBrushNone) return;
    auto work = MakeOwned<TvxBitmap>(FBitmap->Width(), FBitmap->Height());
    if (FOverlayDirty) {
        // A layer with an outline has its path filled; any other uses the alpha of its picture as
        // the shape. Opacity is left out here and applied once, in the final DrawInto.
        TvxLayerFxShape shape = FLayer->FxShape();
        if (shape.Path) {
            TvxCanvas* canvas = work->Canvas();
            canvas->Fill()->Assign(FOverlaySettings);
            if (canvas->BeginScene()) {
                canvas->FillPath(shape.Path, shape.Rect, 1);
                canvas->EndScene();
            }
        } else {
            work->Assign(FBitmap);
            FillCoverage(work.get(), FOverlaySettings, 0);
        }
        // The cache is filled before the layer's mask is applied, so a changed mask needs no new
        // drawing. The mask then works on the copy in work and leaves the cache whole.
        FOverlayCache->Assign(work.get());
        FOverlayDirty = false;
    } else {
        work->Assign(FOverlayCache);
    }
    ApplyLayerMask(FLayer, work.get());
    DrawInto(FBitmap, work.get(), FBitmap->BoundsRect(), FOverlaySettings->Opacity());
}

void TvxLayerFX::ApplyStroke() {
    if (FStrokeSettings->Style() == vxBrushNone) return;
    const float T = FStrokeSettings->Thickness();
    const int W = FBitmap->Width(), H = FBitmap->Height();
    TvxLayerFxShape shape = FLayer->FxShape();
    TvxRect R = shape.IsText ? shape.Rect : TvxRect{0, 0, float(W), float(H)};
    float m = 0;
    // R is the line's middle in the coordinates of the enlarged bitmap, m the room added on each
    // side. For T = 4 and a picture 100 wide, an outside stroke gives m = 4 and R from 2 to 106:
    // the line covers 0 to 4 and 104 to 108, just around the picture at 4 to 104. Centred, m is 2
    // and R runs from 2 to 102. Inside, m is 0 and R runs from 2 to 98.
    switch (FStrokeSettings->Position()) {
    case vxStrokeOutside:
        m = std::ceil(T);
        R = {R.Left + T / 2, R.Top + T / 2, R.Right + 1.5f * T, R.Bottom + 1.5f * T};
        break;
    case vxStrokeCenter:
        m = std::ceil(T / 2);
        vxOffsetRect(R, T / 2, T / 2);
        break;
    case vxStrokeInside:
        vxInflateRect(R, -T / 2, -T / 2);
        break;
    }
    // The outline reaches m beyond the picture on every side; later effects place themselves by it.
    FMargins = {std::max(FMargins.Left, m), std::max(FMargins.Top, m), std::max(FMargins.Right, m),
                std::max(FMargins.Bottom, m)};
    vxInflateRect(FBitmapRect, m, m);
    {
        Owned<TvxBitmap> grown = BitmapFor(FBitmapRect);
        // The picture moves in by m so that it stays in the same place within the enlarged
        // FBitmapRect.
        DrawInto(grown.get(), FBitmap, {m, m, m + W, m + H}, 1);
        FBitmap->Assign(grown.get());
    }
    auto work = MakeOwned<TvxBitmap>(FBitmap->Width(), FBitmap->Height());
    if (shape.Path) {
        if (FStrokeDirty) {
            TvxCanvas* canvas = work->Canvas();
            canvas->Stroke()->Assign(FStrokeSettings);
            canvas->SetStrokeCap(FStrokeSettings->Cap());
            canvas->SetStrokeDash(FStrokeSettings->Dash());
            canvas->SetStrokeJoin(FStrokeSettings->Join());
            canvas->SetStrokeThickness(T);
            if (canvas->BeginScene()) {
                canvas->DrawPath(shape.Path, R, shape.IsText ? 1 : FStrokeSettings->Opacity());
                canvas->EndScene();
            }
            FStrokeCache->Assign(work.get());
            FStrokeDirty = false;
        } else {
            work->Assign(FStrokeCache);
        }
        ApplyLayerMask(FLayer, work.get());
        DrawInto(FBitmap, work.get(), FBitmap->BoundsRect(), FStrokeSettings->Opacity());
        return;
    }
    // A layer without an outline: a ring along the edge of its picture's silhouette, blended straight onto
    // the effect bitmap (it does not pass through the stroke cache).
    const float reachOut = FStrokeSettings->Position() == vxStrokeOutside  ? T
                           : FStrokeSettings->Position() == vxStrokeCenter ? T / 2
                                                                           : 0;
    auto ring = MakeOwned<TvxBitmap>(FBitmap->Width(), FBitmap->Height());
    // The two reaches add up to the thickness before rounding: a centred stroke of 5 goes 2.5 each
    // way, rounded up to 3 and 3, while an outside one goes 5 outward and 0 inward. The outward
    // part has room because FBitmap was enlarged above.
    SilhouetteRing(FBitmap, ring.get(), int(std::ceil(reachOut)), int(std::ceil(T - reachOut)));
    FillCoverage(ring.get(), FStrokeSettings, 0);
    ApplyLayerMask(FLayer, ring.get());
    FBitmap->BlendBitmap(ring.get(), ring->BoundsRect(), FBitmap->BoundsRect(), 1, FStrokeSettings->BlendMode());
}

// Treats the blurred alpha as a height map and lightens or darkens each pixel by how its slope
// faces the light. Heights come from the blurred copy, so pixels already shaded do not influence
// their neighbours.
void TvxLayerFX::ApplyBevel() {
    if (!FLayer || FBitmap->IsEmpty() || FBevelSettings->Size() == 0) return;
    auto blurred = MakeOwned<TvxBitmap>();
    blurred->Assign(FBitmap);
    blurred->Blur(FBevelSettings->Size());
    const double a = FBevelSettings->Angle() * M_PI / 180;
    const double Lx = std::cos(a), Lz = std::sin(a);
    const double lenL = std::sqrt(Lx * Lx + Lz * Lz);
    const int W = FBitmap->Width(), H = FBitmap->Height();
    auto alphaAt = [&](int x, int y) { return (blurred->Pixels(x, y) >> 24) / 255.0; };
    // The last row and column are left out, since the slope needs the pixels to the right and
    // below.
    for (int y = 0; y < H - 1; ++y) {
        TvxColor* row = FBitmap->Scanline(y);
        for (int x = 0; x < W - 1; ++x) {
            const unsigned alpha = row[x] >> 24;
            if (alpha < 1) continue;
            const double A = alphaAt(x, y + 1), B = alphaAt(x + 1, y), C = alphaAt(x + 1, y + 1);
            // Nx is the change of height downward and Nz the change to the right. On level ground
            // both are 0, so k is 0 and the colour stays. At an angle of 90 with A = 0.5 and B = C
            // = 1, Nz is 0.5 and k is 0.5 / 1.118 = 0.447; with Size 2 the lightness rises by 0.4
            // * 0.894 = 0.36.
            const double Nx = C - B, Ny = 1, Nz = C - A;
            const double lenN = std::sqrt(Nx * Nx + Ny * Ny + Nz * Nz);
            const double k = lenN * lenL <= 1e-40 ? 1 : (Nx * Lx + Nz * Lz) / (lenN * lenL);
            const float shade = float(k * FBevelSettings->Size());
            TvxColor c = vxChangeHSL(vxUnpremultyAlpha(row[x]), 0, 0, 0.4f * shade);
            // The colour is made opaque first, so that the result carries just the pixel's former
            // alpha.
            row[x] = vxPremultyAlpha(vxOpacity(c | 0xFF000000u, alpha / 255.0f));
        }
    }
    FBitmap->Changed();
}

void TvxLayerFX::ApplyOuterGlow() {
    if (!FLayer || FBitmap->IsEmpty()) return;
    const float s = FLayer->Scale();
    // The margin is cut to whole pixels so that the picture is not placed between them: a scale of
    // 1.25 and a size of 5 give 6.25, thus 6.
    const float g = std::trunc(s * FGlowSettings->Size());
    FMargins = {std::max(FMargins.Left, g), std::max(FMargins.Top, g), std::max(FMargins.Right, g),
                std::max(FMargins.Bottom, g)};
    const TvxRect P = FLayer->BitmapRect();
    FBitmapRect = vxInflatedRect(P, g, g);
    const TvxRect C{FMargins.Left, FMargins.Top, FMargins.Left + vxRectWidth(P), FMargins.Top + vxRectHeight(P)};
    Owned<TvxBitmap> glow = BitmapFor(FBitmapRect);
    // This copy serves only as the glow's shape, and its alpha carries the strength. It is
    // coloured and blurred before the picture is drawn over it at full opacity; in another order
    // the picture itself would be recoloured or blurred.
    DrawInto(glow.get(), FBitmap, C, FOpacity * FGlowSettings->Opacity());
    auto paint = MakeOwned<TvxBrush>(vxBrushSolid, vxStrToColor(FGlowSettings->Color()));
    FillCoverage(glow.get(), paint.get(), 0);
    glow->Blur(int(std::nearbyint(s * FGlowSettings->Size())));
    DrawInto(glow.get(), FBitmap, C, 1);
    FBitmap->Assign(glow.get());
}

void TvxLayerFX::ApplyInnerGlow() {
    // An inner glow paints nothing yet: the effect bitmap keeps its size, place and margins.
}

void TvxLayerFX::ApplyOuterShadow() {
    if (!FLayer || FBitmap->IsEmpty()) return;
    const float s = FLayer->Scale();
    const double a = FShadowSettings->Angle() * M_PI / 180;
    // (dx, dy) is the shadow's offset, with the sine negated because y grows downward. (sx, sy)
    // points the opposite way by the blur size, so that their difference is the full reach of the
    // shadow. At angle 0, distance 10, size 4 and scale 1, dx is 10 and sx is -4: the right margin
    // becomes 14 and the left stays as it was.
    const float dx = std::trunc(float(std::cos(a) * FShadowSettings->Distance() * s));
    const float dy = std::trunc(float(-std::sin(a) * FShadowSettings->Distance() * s));
    const float sx = std::trunc(float(-std::cos(a) * FShadowSettings->Size() * s));
    const float sy = std::trunc(float(std::sin(a) * FShadowSettings->Size() * s));
    const TvxRect old = FMargins;
    FMargins = {std::max(old.Left, std::max(sx - dx, 0.0f)), std::max(old.Top, std::max(sy - dy, 0.0f)),
                std::max(old.Right, std::max(dx - sx, 0.0f)), std::max(old.Bottom, std::max(dy - sy, 0.0f))};
    TvxBitmap* picture = FLayer->Bitmap();
    // The shadow is cast by the layer's own picture, without the outline or glow. At angle 180
    // with the same numbers and no earlier margins, dx is -10 and the left margin 14, so the
    // shadow starts at 4 and the picture at 14.
    const TvxRect S = vxOffsetRectRect({0, 0, float(picture->Width()), float(picture->Height())},
                                       dx + FMargins.Left, dy + FMargins.Top);
    // FBitmap already contains the old margins, so it moves only by what this effect adds to them.
    const TvxRect K = vxOffsetRectRect({0, 0, float(FBitmap->Width()), float(FBitmap->Height())},
                                       FMargins.Left - old.Left, FMargins.Top - old.Top);
    const TvxRect P = FLayer->BitmapRect();
    // The union keeps room that earlier effects have already claimed, even where the shadow needs
    // less.
    FBitmapRect = vxUnionRect(FBitmapRect, {P.Left - FMargins.Left, P.Top - FMargins.Top,
                                            P.Right + FMargins.Right, P.Bottom + FMargins.Bottom});
    Owned<TvxBitmap> shadow = BitmapFor(FBitmapRect);
    DrawInto(shadow.get(), picture, S, FOpacity * FShadowSettings->Opacity());
    auto paint = MakeOwned<TvxBrush>(vxBrushSolid, vxStrToColor(FShadowSettings->Color()));
    FillCoverage(shadow.get(), paint.get(), 0);
    shadow->Blur(int(std::nearbyint(s * FShadowSettings->Size())));
    // Drawn after the blur, so the finished picture stays sharp on top of its shadow.
    DrawInto(shadow.get(), FBitmap, K, 1);
    FBitmap->Assign(shadow.get());
}

void TvxLayerFX::ApplyInnerShadow() {
    // An inner shadow leaves the picture as it is: the effect bitmap keeps its size, place and margins.
}

} // namespace zf
