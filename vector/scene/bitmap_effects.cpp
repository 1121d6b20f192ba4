/*
 * Rewrites an object's off-screen image into shadow, blur, glow, bevel or reflection pixels.
 * Setters pass their value, limited where a range applies, to Store, which notifies the parent on
 * a real change. GetRect and GetOffset derive their margin from the same softness or constant, so
 * the two have to change together. ProcessEffect works on the bitmap in place and, except for the
 * blur and a bevel of size 0, ends in TvxEffect::ProcessEffect.
 */
#include "vector/scene/bitmap_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"

namespace zf {

// The defaults in these blocks repeat the field initialisers in the header, so a change to one
// needs the other. Colours are published as text and declare no default.
ZF_PUBLISHED(TvxShadowEffect) {
    using E = TvxShadowEffect;
    c.Property("Distance", &E::Distance, &E::SetDistance).Default(3.0f);
    c.Property("Softness", &E::Softness, &E::SetSoftness).Default(0.3f);
    c.Property("Opacity", &E::Opacity, &E::SetOpacity).Default(0.6f);
    c.Property("ShadowColor", &E::ShadowColor, &E::SetShadowColor);
    c.Property("Direction", &E::Direction, &E::SetDirection).Default(45.0f);
}
ZF_PUBLISHED(TvxBlurEffect) {
    c.Property("Softness", &TvxBlurEffect::Softness, &TvxBlurEffect::SetSoftness).Default(0.3f);
}
ZF_PUBLISHED(TvxGlowEffect) {
    using E = TvxGlowEffect;
    c.Property("Softness", &E::Softness, &E::SetSoftness).Default(0.4f);
    c.Property("GlowColor", &E::GlowColor, &E::SetGlowColor);
    c.Property("Opacity", &E::Opacity, &E::SetOpacity).Default(0.9f);
}
ZF_IMPLEMENT_CLASS(TvxInnerGlowEffect)
ZF_PUBLISHED(TvxBevelEffect) {
    c.Property("Direction", &TvxBevelEffect::Direction, &TvxBevelEffect::SetDirection).Default(45.0f);
    c.Property("Size", &TvxBevelEffect::Size, &TvxBevelEffect::SetSize).Default(10);
}
ZF_PUBLISHED(TvxReflectionEffect) {
    using E = TvxReflectionEffect;
    c.Property("Offset", &E::Offset, &E::SetOffset).Default(0);
    c.Property("Opacity", &E::Opacity, &E::SetOpacity).Default(0.5f);
    c.Property("Length", &E::Length, &E::SetLength).Default(0.5f);
}

namespace {

// Stores a changed value and tells the parent; the caller limits it first.
template <class V> void Store(TvxEffect* e, V& field, V value) {
    if (field == value) return;
    field = value;
    e->UpdateParentEffects();
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

TvxRect Grown(const TvxRect& r, float m) {
    TvxRect g = r;
    vxInflateRect(g, m, m);
    return g;
}

// The object's silhouette in one colour, blurred, then knocked out by its own coverage moved by (dx, dy).
void Silhouette(TvxBitmap* b, TvxColor color, float softness, int dx, int dy) {
    // The coverage has to be saved before FillColor and Blur overwrite it. Softness 0.3 gives a
    // blur of 0.3 * 10 + 5 = 8.
    const std::vector<uint8_t> mask = b->SaveAlphaMask();
    b->FillColor(color, true);
    b->Blur(int(Trunc(softness * 10 + 5)));
    b->KnockOutAlphaMask(mask, dx, dy);
}

} // namespace

// --- shadow -----------------------------------------------------------------------------------------------

TvxShadowEffect::TvxShadowEffect(TComponent* AOwner) : TvxEffect(AOwner) {}

void TvxShadowEffect::SetDistance(float Value) { Store(this, FDistance, Value); }
void TvxShadowEffect::SetSoftness(float Value) { Store(this, FSoftness, std::clamp(Value, 0.0f, 3.0f)); }
void TvxShadowEffect::SetOpacity(float Value) { Store(this, FOpacity, std::clamp(Value, 0.0f, 1.0f)); }
std::string TvxShadowEffect::ShadowColor() const { return vxColorToStr(FShadowColor); }
// The text is parsed first, so another spelling of the same colour causes no update.
void TvxShadowEffect::SetShadowColor(const std::string& Value) { Store(this, FShadowColor, vxStrToColor(Value)); }
void TvxShadowEffect::SetDirection(float Value) { Store(this, FDirection, Value); }

TvxPoint TvxShadowEffect::GetOffset() {
    const float m = float(Trunc(FSoftness * 20));
    return {m, m};
}

// Grows by the margin, then moves the whole area. With the defaults (margin 6, distance 3 at 45
// degrees) a rectangle (0, 0, 100, 50) becomes about (-3.88, -3.88, 108.12, 58.12).
TvxRect TvxShadowEffect::GetRect(const TvxRect& R) {
    TvxRect r = Grown(R, float(Trunc(FSoftness * 20)));
    vxOffsetRect(r, std::cos(Radians(FDirection)) * FDistance, std::sin(Radians(FDirection)) * FDistance);
    return r;
}

void TvxShadowEffect::ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) {
    const float px = std::cos(Radians(FDirection)) * FDistance * AScale;
    const float py = std::sin(Radians(FDirection)) * FDistance * AScale;
    // The shift goes in negated, with a further 3 off each axis: distance 3 at 45 degrees and
    // scale 1 rounds to 2, giving -5 and -5.
    Silhouette(ABitmap, vxOpacity(FShadowColor, FOpacity), FSoftness, -int(Round(px)) - 3, -int(Round(py)) - 3);
    TvxEffect::ProcessEffect(ACanvas, ABitmap, AScale);
}

void TvxShadowEffect::RecalcEffect() {
    TvxEffect::RecalcEffect();
    TvxVisualObject* parent = Parent() ? Parent()->Visual() : nullptr;
    if (!parent) return;
    // Grown on all four sides by margin plus distance (6 + 3 = 9 by default), so the direction
    // does not matter here. The request goes to the grandparent, since a shadow can fall outside
    // the parent.
    TvxRect r = Grown(parent->UpdateRect(), float(Trunc(FSoftness * 20)) + FDistance);
    if (TvxVisualObject* grand = parent->Parent() ? parent->Parent()->Visual() : nullptr) grand->InvalidateRect(r);
}

// --- blur -------------------------------------------------------------------------------------------------

TvxBlurEffect::TvxBlurEffect(TComponent* AOwner) : TvxEffect(AOwner) { FDisablePaint = true; }

void TvxBlurEffect::SetSoftness(float Value) { Store(this, FSoftness, std::clamp(Value, 0.0f, 9.0f)); }

TvxPoint TvxBlurEffect::GetOffset() {
    const float m = float(Trunc(FSoftness * 20));
    return {m, m};
}

TvxRect TvxBlurEffect::GetRect(const TvxRect& R) { return Grown(R, float(Trunc(FSoftness * 20))); }

// The blurred bitmap is the whole result, so the base class is not called. Softness 0.3 gives 4.5,
// cut to 4.
void TvxBlurEffect::ProcessEffect(TvxCanvas*, TvxBitmap* ABitmap, float) {
    if (FSoftness > 0) ABitmap->Blur(int(Trunc(FSoftness * 15)));
}

// --- glows ------------------------------------------------------------------------------------------------

TvxGlowEffect::TvxGlowEffect(TComponent* AOwner) : TvxEffect(AOwner) {}

void TvxGlowEffect::SetSoftness(float Value) { Store(this, FSoftness, std::clamp(Value, 0.0f, 9.0f)); }
std::string TvxGlowEffect::GlowColor() const { return vxColorToStr(FGlowColor); }
void TvxGlowEffect::SetGlowColor(const std::string& Value) { Store(this, FGlowColor, vxStrToColor(Value)); }
void TvxGlowEffect::SetOpacity(float Value) { Store(this, FOpacity, std::clamp(Value, 0.0f, 1.0f)); }

TvxPoint TvxGlowEffect::GetOffset() {
    const float g = float(Trunc(FSoftness * 23) + 4);
    return {g, g};
}

TvxRect TvxGlowEffect::GetRect(const TvxRect& R) { return Grown(R, float(Trunc(FSoftness * 23) + 4)); }

void TvxGlowEffect::ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) {
    // With no shift the knock-out hits the object's own place and leaves the blurred rim around
    // it.
    Silhouette(ABitmap, vxOpacity(FGlowColor, FOpacity), FSoftness, 0, 0);
    TvxEffect::ProcessEffect(ACanvas, ABitmap, AScale);
}

TvxInnerGlowEffect::TvxInnerGlowEffect(TComponent* AOwner) : TvxGlowEffect(AOwner) { FPaintOver = true; }

TvxPoint TvxInnerGlowEffect::GetOffset() {
    // Replaces the inherited margin with a smaller one: softness 0.4 gives 8 here and 13 for the
    // outer glow.
    const float m = float(Trunc(FSoftness * 20));
    return {m, m};
}

TvxRect TvxInnerGlowEffect::GetRect(const TvxRect& R) { return Grown(R, float(Trunc(FSoftness * 20))); }

void TvxInnerGlowEffect::ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) {
    // Inverting first makes the surroundings the silhouette: their blur spreads into the object,
    // and the knock-out then takes the surroundings away. The inherited ProcessEffect runs
    // Silhouette once more on that result.
    ABitmap->InvertAlpha();
    Silhouette(ABitmap, vxOpacity(FGlowColor, FOpacity), FSoftness, 0, 0);
    TvxGlowEffect::ProcessEffect(ACanvas, ABitmap, AScale);
}

// --- bevel ------------------------------------------------------------------------------------------------

TvxBevelEffect::TvxBevelEffect(TComponent* AOwner) : TvxEffect(AOwner) { FDisablePaint = true; }

void TvxBevelEffect::SetDirection(float Value) { Store(this, FDirection, Value); }
void TvxBevelEffect::SetSize(int Value) { Store(this, FSize, Value); }

TvxPoint TvxBevelEffect::GetOffset() { return {5, 5}; }

TvxRect TvxBevelEffect::GetRect(const TvxRect& R) { return Grown(R, 5); }

void TvxBevelEffect::ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) {
    if (FSize == 0) return;
    // The blurred copy is a height map, with alpha as the height. It has to be separate because
    // the loop writes to ABitmap while heights are still being read.
    auto height = MakeOwned<TvxBitmap>();
    height->Assign(ABitmap);
    height->Blur(FSize);
    const float a = Radians(FDirection);
    // The light lies in the x-z plane. A flat spot has the normal (0, 1, 0), so its f is 0 and its
    // lightness is not shifted.
    const float lx = std::cos(a), ly = 0, lz = std::sin(a);
    const float lLen = std::sqrt(lx * lx + ly * ly + lz * lz);
    auto alpha = [&](int x, int y) { return float(height->Pixels(x, y) >> 24) / 255; };
    // Starts one short of the last row and column because each step reads the neighbours to the
    // right and below; that row and column keep their pixels.
    for (int y = ABitmap->Height() - 2; y >= 0; --y)
        for (int x = ABitmap->Width() - 2; x >= 0; --x) {
            const TvxColor p = ABitmap->Pixels(x, y);
            const uint32_t d = p >> 24;
            if (d == 0) continue;
            const float h0 = alpha(x + 1, y + 1), hx = alpha(x + 1, y), hy = alpha(x, y + 1);
            // With hx = 1 and hy = h0 = 0.5 the normal is (-0.5, 1, 0). At direction 45 f is about
            // -0.32, which size 10 turns into a shift of about -1.26.
            const float nx = -(hx - h0), ny = 1, nz = -(hy - h0);
            const float nLen = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float f = lLen * nLen <= 1e-40f ? 1 : (lx * nx + ly * ny + lz * nz) / (lLen * nLen);
            ABitmap->SetPixels(x, y, vxPremultyAlpha(vxOpacity(vxChangeHSL(p, 0, 0, 0.4f * f * FSize), d / 255.0f)));
        }
    TvxEffect::ProcessEffect(ACanvas, ABitmap, AScale);
}

// --- reflection -------------------------------------------------------------------------------------------

TvxReflectionEffect::TvxReflectionEffect(TComponent* AOwner) : TvxEffect(AOwner) {}

void TvxReflectionEffect::SetOffset(int Value) { Store(this, FOffset, Value); }
void TvxReflectionEffect::SetOpacity(float Value) { Store(this, FOpacity, Value); }
void TvxReflectionEffect::SetLength(float Value) { Store(this, FLength, std::clamp(Value, 0.1f, 1.0f)); }

TvxPoint TvxReflectionEffect::GetOffset() { return {2, 2}; }

TvxRect TvxReflectionEffect::GetRect(const TvxRect& R) {
    TvxRect r = Grown(R, 2);
    // Moves by the height of R itself, not of the grown rectangle: for an object 50 high and
    // offset 0 the area goes down by 50.
    vxOffsetRect(r, 0, vxRectHeight(R) + FOffset);
    return r;
}

void TvxReflectionEffect::ProcessEffect(TvxCanvas* ACanvas, TvxBitmap* ABitmap, float AScale) {
    const int n = ABitmap->Height() - 1;
    // The picture fades out over c rows: 101 rows and length 0.5 give n = 100 and c = 50.
    const int c = int(Round(n * FLength));
    ABitmap->FlipHorizontal();
    for (int r = 0; r < ABitmap->Height(); ++r) {
        TvxColor* row = ABitmap->Scanline(r);
        for (int x = 0; x < ABitmap->Width(); ++x) {
            // Tested before the division below, so c = 0 clears the picture instead of dividing by
            // zero.
            if (r >= c) {
                row[x] = 0;
                continue;
            }
            const uint32_t a = row[x] >> 24;
            if (a == 0) continue;
            // Linear fade: with c = 50, opacity 0.5 and alpha 255, row 0 gets alpha 127 and row 25
            // gets 63.
            const uint32_t na = uint32_t(Trunc(float(c - r) / float(c) * FOpacity * float(a)));
            row[x] = vxPremultyAlpha((row[x] & 0x00FFFFFF) | (na << 24));
        }
    }
    TvxEffect::ProcessEffect(ACanvas, ABitmap, AScale);
}

} // namespace zf
