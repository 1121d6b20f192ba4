/*
 * Reads colours from a bitmap at whole or fractional positions, as the nearest pixel, a mix of
 * four neighbours, or a sum weighted by a kernel function. PrepareSampling must run before
 * reading: it takes the bitmap and its bounds, and then picks the reader function or, for the two
 * table modes, fills the weight table. RetakeSources only renews the bitmap pointer, and
 * FinalizeSampling drops the weight table. Setters report real changes through Change or
 * DoChanged, but prepared weights and readers stay as they are until the next PrepareSampling.
 * Colours are 32-bit with alpha in the top byte, and the kernel sums and the blend treat them as
 * premultiplied.
 */
#include "imaging/geometry/resamplers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/bitmap_graphic.h"
#include "imaging/smart_assign.h"
#include "rtl/exceptions.h"
#include "vector/core/bitmap.h"
#include "vector/core/color_tables.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Nearest integer, halves to even. A position no int32 holds (and NaN) lies outside every bitmap: it becomes
// the nearest end of the range (NaN the lower one), where every reader finds no pixel or the transparent edge.
int32_t RoundEven(double v) {
    // NaN fails every comparison, so the negated form catches it together with the values too low;
    // the cast at the end would be undefined for either.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(v));
}

// The limit at 0 is returned directly, because the quotient would be 0 / 0 there.
float Sinc(float t) {
    if (t == 0) return 1;
    float p = kPi * t;
    return std::sin(p) / p;
}

inline uint8_t Ch(TvxColor c, int shift) {
    return uint8_t(c >> shift);
}

} // namespace

// The set holds every kind up to tkUString except tkMethod, so event handlers are not among the
// kinds handed to SmartAssign.
void vxAssignSettings(TPersistent* Source, TPersistent* Dest) {
    TTypeKinds kinds;
    for (int k = 0; k <= int(tkUString); ++k)
        if (TTypeKind(k) != tkMethod) kinds.Include(TTypeKind(k));
    SmartAssign(Source, Dest, kinds);
}

// w is the share of P in 255ths: 255 or more gives P, 0 or less gives Q. Both limits are settled
// before w is used as a table index, which must stay within 0..255.
TvxColor vxMixColor(TvxColor P, TvxColor Q, int32_t w) {
    if (w > 255) w = 255;
    if (w <= 0) return Q;
    if (w == 255) return P;
    const auto& d = vxMulTable();
    TvxColor r = 0;
    for (int shift = 0; shift < 32; shift += 8)
        r |= TvxColor(uint8_t(d[w][Ch(P, shift)] + d[255 - w][Ch(Q, shift)])) << shift;
    return r;
}

namespace {

// Row weights made to sum to exactly 256 by correcting the given entry.
void FixSum(int32_t* w, int count, int32_t* fix) {
    // A row summing to 250 raises the entry by 6, one summing to 259 lowers it by 3. The entry
    // must be part of the row, or the sum stays wrong.
    int32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += w[i];
    *fix -= sum - 256;
}

} // namespace

// MasterAlpha counts only for blending and for the callback; the opaque and transparent modes
// ignore it. Custom mode without a callback blends.
void vxCombinePixel(TvxColor S, TvxColor& D, TvxDrawMode Mode, uint8_t MasterAlpha,
                    const TvxPixelCombineEvent& Callback, TvxColor TransparentColor) {
    switch (Mode) {
        case vxDrawOpaque:
            D = S;
            return;
        case vxDrawTransparent:
            // All 32 bits are compared, so a pixel of the same colour but another alpha is still
            // drawn.
            if (S != TransparentColor) D = S;
            return;
        case vxDrawCustom:
            if (Callback) {
                Callback(S, D, MasterAlpha);
                return;
            }
            [[fallthrough]];
        case vxDrawBlend: {
            // Premultiplied source over destination, the source first scaled by the master alpha.
            const auto& m = vxMulTable();
            // The source alpha after the master alpha; the destination keeps the remaining 255 -
            // sa.
            uint8_t sa = m[MasterAlpha][Ch(S, 24)];
            TvxColor r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int v = m[MasterAlpha][Ch(S, shift)] + m[255 - sa][Ch(D, shift)];
                // A sum over 255, possible when a source colour exceeds its alpha, would otherwise
                // spill into the next channel.
                r |= TvxColor(std::min(v, 255)) << shift;
            }
            D = r;
            return;
        }
    }
}

// --- kernels ------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxCustomKernel)
ZF_IMPLEMENT_CLASS(TvxBoxKernel)
ZF_IMPLEMENT_CLASS(TvxLinearKernel)
ZF_IMPLEMENT_CLASS(TvxCosineKernel)
ZF_IMPLEMENT_CLASS(TvxSplineKernel)
ZF_IMPLEMENT_CLASS(TvxMitchellKernel)
ZF_IMPLEMENT_CLASS(TvxLanczosKernel)
ZF_IMPLEMENT_CLASS(TvxBlackmanKernel)
ZF_IMPLEMENT_CLASS(TvxHannKernel)
ZF_IMPLEMENT_CLASS(TvxHammingKernel)
ZF_PUBLISHED(TvxCubicKernel) {
    c.Property("Coeff", &TvxCubicKernel::Coeff, &TvxCubicKernel::SetCoeff);
}
ZF_PUBLISHED(TvxHermiteKernel) {
    c.Property("Bias", &TvxHermiteKernel::Bias, &TvxHermiteKernel::SetBias);
    c.Property("Tension", &TvxHermiteKernel::Tension, &TvxHermiteKernel::SetTension);
}
ZF_PUBLISHED(TvxWindowedSincKernel) {
    c.Property("Width", &TvxWindowedSincKernel::Width, &TvxWindowedSincKernel::SetWidth);
}
ZF_PUBLISHED(TvxAlbrechtKernel) {
    c.Property("Terms", &TvxAlbrechtKernel::Terms, &TvxAlbrechtKernel::SetTerms);
}
ZF_PUBLISHED(TvxGaussianKernel) {
    c.Property("Sigma", &TvxGaussianKernel::Sigma, &TvxGaussianKernel::SetSigma);
}
ZF_PUBLISHED(TvxSinshKernel) {
    c.Property("Width", &TvxSinshKernel::Width, &TvxSinshKernel::SetWidth);
    c.Property("Coeff", &TvxSinshKernel::Coeff, &TvxSinshKernel::SetCoeff);
}

// A kernel without an observer changes without telling anyone.
void TvxCustomKernel::DoChanged() {
    if (Observer) Observer->Change();
}

// The target may be a kernel of another class; anything that is no kernel is left to the base
// class.
void TvxCustomKernel::AssignTo(TPersistent* Dest) {
    if (Is<TvxCustomKernel>(Dest))
        vxAssignSettings(this, Dest);
    else
        TPersistent::AssignTo(Dest);
}

// Both ends count, so a position exactly between two pixels gives each of them weight 1. FixSum
// then takes the surplus 256 from the centre entry, and the other pixel alone supplies the colour.
float TvxBoxKernel::Filter(float x) const {
    return x >= -0.5f && x <= 0.5f ? 1.0f : 0.0f;
}

float TvxLinearKernel::Filter(float x) const {
    return x >= -1 && x < 1 ? 1 - std::fabs(x) : 0.0f;
}

// A raised cosine: 1 at 0, 0.5 at a distance of 0.5, and 0 from 1 on.
float TvxCosineKernel::Filter(float x) const {
    return std::fabs(x) < 1 ? (std::cos(kPi * x) + 1) / 2 : 0.0f;
}

// The cubic B-spline. At whole distances it gives 2/3 for 0 and 1/6 for 1, which sum to 1 over
// three pixels, so it softens the picture even at exact pixel positions.
float TvxSplineKernel::Filter(float x) const {
    float ax = std::fabs(x);
    if (ax < 1) return ax * ax * ax / 2 - x * x + 2.0f / 3;
    if (ax < 2) return (2 - ax) * (2 - ax) * (2 - ax) / 6;
    return 0;
}

// The two pieces meet at distance 1 with 1/18, and the centre has 16/18. Between 1 and 2 the curve
// dips below 0, so sums can leave the range of a channel.
float TvxMitchellKernel::Filter(float x) const {
    float ax = std::fabs(x), x2 = x * x;
    if (ax < 1) return (21 * ax * x2 - 36 * x2 + 16) / 18;
    if (ax < 2) return (-7 * ax * x2 + 36 * x2 - 60 * ax + 32) / 18;
    return 0;
}

void TvxCubicKernel::SetCoeff(float value) {
    if (UpdateValue(FCoeff, value)) DoChanged();
}

// For any coefficient the value is 1 at 0 and 0 at distances 1 and 2, so exact pixel positions
// return the pixel itself. The coefficient sets the outer lobe: at 1.5 the value is a / 8,
// negative for a negative a.
float TvxCubicKernel::Filter(float x) const {
    float ax = std::fabs(x), x2 = x * x, a = FCoeff;
    if (ax < 1) return (a + 2) * ax * x2 - (a + 3) * x2 + 1;
    if (ax < 2) return a * (ax * x2 - 5 * x2 + 8 * ax - 4);
    return 0;
}

void TvxHermiteKernel::SetBias(float value) {
    if (UpdateValue(FBias, value)) DoChanged();
}

void TvxHermiteKernel::SetTension(float value) {
    if (UpdateValue(FTension, value)) DoChanged();
}

// x is split into its unit interval z and the place t within it, and each of the four intervals
// from -2 up to 2 has its own cubic. A bias other than 0 makes m0 and m1 differ, so the kernel is
// then not symmetric. Tension 1 makes both 0, which leaves a smooth step between two pixels.
float TvxHermiteKernel::Filter(float x) const {
    float z = std::floor(x), t = x - z, t2 = t * t, t3 = t2 * t;
    float m = (1 - FTension) / 2, m0 = m * (1 + FBias), m1 = m * (1 - FBias);
    float a1 = t3 - 2 * t2 + t, a2 = t3 - t2, a3 = 3 * t2 - 2 * t3, a0 = 1 - a3;
    switch (int(z)) {
        case -2: return a2 * m1;
        case -1: return a3 + a1 * m1 + a2 * (m0 - m1);
        case 0: return a0 + a1 * (m0 - m1) - a2 * m0;
        case 1: return -a1 * m0;
        default: return 0;
    }
}

// Window sees only distances from 0 up to but not including FWidth, so a window needs no cut-off
// of its own.
float TvxWindowedSincKernel::Filter(float x) const {
    float ax = std::fabs(x);
    return ax < FWidth ? Sinc(ax) * Window(ax) : 0.0f;
}

// The cap matches the weight arrays of the kernel resampler. The reciprocal is renewed before
// DoChanged, so that an observer reading the kernel at once finds both values in step.
void TvxWindowedSincKernel::SetWidth(float value) {
    value = std::min(value, float(cMaxKernelWidth));
    if (!UpdateValue(FWidth, value)) return;
    FWidthReciprocal = 1 / FWidth;
    DoChanged();
}

namespace {
// The cosine-sum windows as polynomials in cos(pi x / Width), one row per number of terms 2..11.
constexpr double kAlbrecht[10][11] = {
    {0.5383553946707251, 0.4616446053292749},
    {0.346100822018625, 0.497340635096738, 0.156558542884637},
    {0.226982412792069, 0.457254070828427, 0.273199027957384, 0.0425644884221201},
    {0.14894260601583, 0.386001173639176, 0.340977403214053, 0.1139879604246, 0.0100908567063414},
    {0.0971676200107429, 0.308845222524055, 0.362623371437917, 0.188953325525116, 0.0402095714148751,
     0.0022008890872942},
    {0.0639644241143904, 0.239938645993528, 0.350159563238205, 0.247741118970808, 0.085438256055858,
     0.0123202033692932, 0.000437788257917735},
    {0.0421072107042137, 0.182076226633776, 0.317713781059942, 0.284438001373442, 0.136762237777383,
     0.0334038053504025, 0.00341677216705768, 0.0000819649337831348},
    {0.0276143731612611, 0.135382228758844, 0.275287234472237, 0.298843335317801, 0.185319330279284,
     0.0648884482549063, 0.0117641910285655, 0.000885987580106899, 0.0000148711469943406},
    {0.0179908225352538, 0.098795958606521, 0.229883817001211, 0.294113019095183, 0.224338977814325,
     0.103248806248099, 0.0275674109448523, 0.00383958622947123, 0.000218971708430106, 0.00000262981665347889},
    {0.0118717127796602, 0.0719533651951142, 0.187887160922585, 0.275808174097291, 0.248904243244464,
     0.141729867200712, 0.0502002976228256, 0.0104589649084984, 0.0011361511274166, 0.0000496285981703436,
     0.00000043430326268572},
};
} // namespace

// The clamp keeps the row index within 0..9; 5 terms use row 3. All 11 entries are copied, so the
// zeros ending a short row replace what a longer one left behind.
void TvxAlbrechtKernel::SetTerms(int32_t value) {
    value = std::clamp(value, 2, 11);
    if (value == FTerms) return;
    FTerms = value;
    std::copy_n(kAlbrecht[value - 2], 11, FCoefPointer.begin());
}

// Evaluates the polynomial from the highest term down, so each step costs one multiplication and
// one addition. At x = 0 the cosine is 1 and the result is the sum of the coefficients, for two
// terms 0.5384 + 0.4616 = 1.
float TvxAlbrechtKernel::Window(float x) const {
    double c = std::cos(double(kPi) * x * FWidthReciprocal);
    double v = FCoefPointer[FTerms - 1];
    for (int k = FTerms - 2; k >= 0; --k) v = v * c + FCoefPointer[k];
    return float(v);
}

// The window is itself a sinc, stretched so that its first zero falls on the kernel's width.
float TvxLanczosKernel::Window(float x) const {
    return Sinc(x * FWidthReciprocal);
}

// The usual form 0.42 + 0.5 cos a + 0.08 cos 2a with cos 2a written as 2c² - 1, which saves a
// second cosine. At the edge c is -1 and the terms cancel: 0.34 - 0.5 + 0.16 = 0.
float TvxBlackmanKernel::Window(float x) const {
    float c = std::cos(kPi * x * FWidthReciprocal);
    return 0.34f + 0.5f * c + 0.16f * c * c;
}

float TvxHannKernel::Window(float x) const {
    return 0.5f + 0.5f * std::cos(kPi * x * FWidthReciprocal);
}

// Unlike the Hann window this one does not reach 0 at the edge but stops at 0.54 - 0.46 = 0.08.
float TvxHammingKernel::Window(float x) const {
    return 0.54f + 0.46f * std::cos(kPi * x * FWidthReciprocal);
}

// Zero is refused because the factor divides by the value.
void TvxGaussianKernel::SetSigma(float value) {
    if (value == 0 || !UpdateValue(FSigma, value)) return;
    FSigmaReciprocalLn2 = float(-std::numbers::ln2 / value);
    DoChanged();
}

// Equals 2 to the power -x² / sigma, so the window has fallen to one half where x² equals sigma.
// The kernel's width plays no part in it and only cuts the curve off.
float TvxGaussianKernel::Window(float x) const {
    return std::exp(FSigmaReciprocalLn2 * x * x);
}

// There is no cap here; the kernel resampler limits the width itself in KernelWidth.
void TvxSinshKernel::SetWidth(float value) {
    if (UpdateValue(FWidth, value)) DoChanged();
}

// Zero is refused because Filter would divide by sinh(0).
void TvxSinshKernel::SetCoeff(float value) {
    if (value != 0 && UpdateValue(FCoeff, value)) DoChanged();
}

// 1 is the limit of the quotient at 0, where it would be 0 / 0. At other whole distances the sine
// vanishes, so exact pixel positions keep their pixel.
float TvxSinshKernel::Filter(float x) const {
    if (x == 0) return 1;
    return std::sin(kPi * x) * FCoeff / std::sinh(kPi * x * FCoeff);
}

// --- maps ---------------------------------------------------------------------------------------------

ZF_PUBLISHED(TvxCustomMap) {
    c.Property("Width", &TvxCustomMap::Width, &TvxCustomMap::SetWidth);
    c.Property("Height", &TvxCustomMap::Height, &TvxCustomMap::SetHeight);
}
ZF_IMPLEMENT_CLASS(TvxIntegerMap)

bool TvxCustomMap::SetSize(int32_t NewWidth, int32_t NewHeight) {
    // Negative sizes count as 0. An unchanged size returns false and leaves the contents alone.
    NewWidth = std::max(NewWidth, 0);
    NewHeight = std::max(NewHeight, 0);
    if (NewWidth == FWidth && NewHeight == FHeight) return false;
    // The size fields go in by reference, so an override can prepare its storage before they take
    // the new values.
    ChangeSize(FWidth, FHeight, NewWidth, NewHeight);
    Change();
    // Change reports each new size, but OnResize hears only of sizes that leave some cells.
    if (NewWidth > 0 && NewHeight > 0) Resized();
    return true;
}

// No source empties the map; a source that is neither a map nor a bitmap graphic raises an
// exception and leaves the size as it was.
bool TvxCustomMap::SetSizeFrom(TPersistent* Source) {
    if (!Source) return SetSize(0, 0);
    if (auto* map = dynamic_cast<TvxCustomMap*>(Source)) return SetSize(map->Width(), map->Height());
    if (auto* graphic = dynamic_cast<TvxBitmap32Gr*>(Source)) return SetSize(graphic->Width(), graphic->Height());
    throw Exception("Can't set size from '" + Source->ClassName() + "'");
}

void TvxCustomMap::ChangeSize(int32_t& AWidth, int32_t& AHeight, int32_t NewWidth, int32_t NewHeight) {
    AWidth = NewWidth;
    AHeight = NewHeight;
}

void TvxCustomMap::Resized() {
    if (OnResize) OnResize(this);
}

// The cells come first: if the allocation throws, width and height still hold the old values. Old
// contents are not kept, every cell is 0 after a change of size. The product is formed in size_t
// so that two large int32 sides do not overflow.
void TvxIntegerMap::ChangeSize(int32_t& AWidth, int32_t& AHeight, int32_t NewWidth, int32_t NewHeight) {
    FBits.assign(size_t(NewWidth) * size_t(NewHeight), 0);
    TvxCustomMap::ChangeSize(AWidth, AHeight, NewWidth, NewHeight);
}

void TvxIntegerMap::Clear(int32_t FillValue) {
    std::fill(FBits.begin(), FBits.end(), FillValue);
    Change();
}

// --- samplers -----------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxCustomSampler)

namespace {

// The sampler whose default reading goes through its other default on this thread.
thread_local const TvxCustomSampler* gInDefault = nullptr;

// One default reading through the other; reaching a default again for the same sampler means it overrides
// neither, which would recurse until the stack ends.
class TDefaultRead {
public:
    // If this throws, gInDefault has not been touched and the destructor does not run, so the
    // outer guard still restores its own value. Keeping the outer sampler lets one sampler's
    // default reading use another sampler's default.
    explicit TDefaultRead(const TvxCustomSampler* sampler) : FOuter(gInDefault) {
        if (gInDefault == sampler)
            throw ESamplerException("The sampler " + sampler->ClassName() + " reads no samples of its own");
        gInDefault = sampler;
    }
    ~TDefaultRead() { gInDefault = FOuter; }
    TDefaultRead(const TDefaultRead&) = delete;
    TDefaultRead& operator=(const TDefaultRead&) = delete;

private:
    const TvxCustomSampler* FOuter;
};

} // namespace

// This and GetSampleFloat are each written in terms of the other, so a sampler must override at
// least one. Whole positions beyond 2^24 may lose their last digits in the float.
TvxColor TvxCustomSampler::GetSampleInt(int32_t X, int32_t Y) {
    TDefaultRead guard(this);
    return GetSampleFloat(float(X), float(Y));
}

TvxColor TvxCustomSampler::GetSampleFloat(float X, float Y) {
    TDefaultRead guard(this);
    return GetSampleInt(RoundEven(X), RoundEven(Y));
}

// Without bounds of its own a sampler covers the whole int32 range; the upper ends are 2^31
// because a float cannot hold 2^31 - 1.
TvxRect TvxCustomSampler::GetSampleBounds() {
    return {-2147483648.0f, -2147483648.0f, 2147483648.0f, 2147483648.0f};
}

ZF_PUBLISHED(TvxCustomResampler) {
    c.Property("PixelAccessMode", &TvxCustomResampler::PixelAccessMode, &TvxCustomResampler::SetPixelAccessMode)
        .Default(vxPixelSafe);
}

// FBitmap is the plain pointer used while reading, FBitmapLink the one that Bitmap() asks.
// PrepareSampling and RetakeSources copy the link's answer into FBitmap again.
TvxCustomResampler::TvxCustomResampler(TvxBitmap* ABitmap) : FBitmap(ABitmap), FBitmapLink(ABitmap) {}

TvxBitmap* TvxCustomResampler::Bitmap() const {
    return FBitmapLink.Get();
}

void TvxCustomResampler::SetBitmap(TvxBitmap* value) {
    FBitmapLink = value;
    FBitmap = value;
}

// The nearest and linear resamplers choose their reader in PrepareSampling, so a new mode reaches
// their readings only after that has run again.
void TvxCustomResampler::SetPixelAccessMode(TvxPixelAccessMode value) {
    if (UpdateValue(FPixelAccessMode, value)) Change();
}

void TvxCustomResampler::Change() {
    TvxCustomSampler::Change();
    if (TvxBitmap* bitmap = Bitmap()) bitmap->Changed();
}

void TvxCustomResampler::AssignTo(TPersistent* Dest) {
    if (Is<TvxCustomResampler>(Dest))
        vxAssignSettings(this, Dest);
    else
        TvxCustomSampler::AssignTo(Dest);
}

void TvxCustomResampler::PrepareSampling() {
    FBitmap = Bitmap();
    FClipRect = FBitmap ? FBitmap->BoundsRect() : TvxRect{};
}

// FClipRect is not renewed here and still describes the bitmap of the last PrepareSampling.
void TvxCustomResampler::RetakeSources() {
    FBitmap = Bitmap();
}

// Asks the link and not FBitmap, so it can be called before PrepareSampling. The transparent edge
// reaches one pixel beyond each side.
TvxRect TvxCustomResampler::GetSampleBounds() {
    TvxBitmap* bitmap = Bitmap();
    TvxRect r = bitmap ? bitmap->BoundsRect() : TvxRect{};
    if (FPixelAccessMode == vxPixelTransparentEdge) r = {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    return r;
}

// --- nearest ------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxNearestResampler)

TvxColor TvxNearestResampler::GetSampleFloat(float X, float Y) {
    return (this->*FReader)(RoundEven(X), RoundEven(Y));
}

void TvxNearestResampler::PrepareSampling() {
    TvxCustomResampler::PrepareSampling();
    switch (FPixelAccessMode) {
        case vxPixelUnsafe: FReader = &TvxNearestResampler::ReadUnsafe; break;
        case vxPixelSafe: FReader = &TvxNearestResampler::ReadSafe; break;
        case vxPixelTransparentEdge: FReader = &TvxNearestResampler::ReadTransparentEdge; break;
        case vxPixelWrap: FReader = &TvxNearestResampler::ReadNone; break;
    }
    // This overrides the choice made by mode: the other readers use FBitmap unchecked, and
    // clamping to Width() - 1 has no valid range when the width is 0.
    if (!FBitmap || FBitmap->IsEmpty()) FReader = &TvxNearestResampler::ReadNone;
}

// This can only switch reading off. Once ReadNone is set, a usable bitmap is read again only after
// PrepareSampling.
void TvxNearestResampler::RetakeSources() {
    TvxCustomResampler::RetakeSources();
    if (!FBitmap || FBitmap->IsEmpty()) FReader = &TvxNearestResampler::ReadNone;
}

TvxColor TvxNearestResampler::ReadUnsafe(int32_t X, int32_t Y) {
    // Callers keep positions inside; the bitmap's own read still refuses any that are not.
    return FBitmap->Pixels(X, Y);
}

TvxColor TvxNearestResampler::ReadSafe(int32_t X, int32_t Y) {
    if (X < 0 || Y < 0 || X >= FBitmap->Width() || Y >= FBitmap->Height()) return 0;
    return FBitmap->Bits()[size_t(Y) * size_t(FBitmap->Width()) + size_t(X)];
}

// Any position outside, however far, gives the nearest edge pixel with its alpha cleared and its
// colour bits kept.
TvxColor TvxNearestResampler::ReadTransparentEdge(int32_t X, int32_t Y) {
    int32_t cx = std::clamp(X, 0, FBitmap->Width() - 1), cy = std::clamp(Y, 0, FBitmap->Height() - 1);
    TvxColor c = FBitmap->Bits()[size_t(cy) * size_t(FBitmap->Width()) + size_t(cx)];
    return cx != X || cy != Y ? c & 0x00FFFFFFu : c;
}

// --- linear -------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxLinearResampler)

TvxLinearResampler::TvxLinearResampler() : FLinearKernel(Create<TvxLinearKernel>()) {}

TvxLinearResampler::TvxLinearResampler(TvxBitmap* ABitmap)
    : TvxCustomResampler(ABitmap), FLinearKernel(Create<TvxLinearKernel>()) {}

TvxLinearResampler::~TvxLinearResampler() {
    FLinearKernel->Free();
}

// Turns whole positions into 16.16 numbers, 3 into 196608, so they must lie within -32768..32767.
// The shift is done unsigned because shifting negative values was not always defined.
TvxColor TvxLinearResampler::GetSampleInt(int32_t X, int32_t Y) {
    return (this->*FReader)(int32_t(uint32_t(X) << 16), int32_t(uint32_t(Y) << 16));
}

TvxColor TvxLinearResampler::GetSampleFloat(float X, float Y) {
    // Positions no 16.16 number holds (and NaN) are transparent.
    double x = double(X) * 65536, y = double(Y) * 65536;
    // The limit is 2^31 - 128, which leaves room for the 127 that the readers add in int32:
    // 2147483520 + 127 is exactly the largest int32.
    if (!(std::fabs(x) < 2147483520.0 && std::fabs(y) < 2147483520.0)) return 0;
    return (this->*FReader)(RoundEven(x), RoundEven(y));
}

// ReadNone is set first and stays in place for a missing or empty bitmap and for the wrap mode,
// which therefore reads as transparent.
void TvxLinearResampler::PrepareSampling() {
    TvxCustomResampler::PrepareSampling();
    FReader = &TvxLinearResampler::ReadNone;
    if (!FBitmap || FBitmap->IsEmpty()) return;
    switch (FPixelAccessMode) {
        case vxPixelUnsafe: FReader = &TvxLinearResampler::ReadUnsafe; break;
        case vxPixelSafe: FReader = &TvxLinearResampler::ReadSafe; break;
        case vxPixelTransparentEdge: FReader = &TvxLinearResampler::ReadTransparentEdge; break;
        case vxPixelWrap: break;
    }
}

void TvxLinearResampler::RetakeSources() {
    TvxCustomResampler::RetakeSources();
    if (!FBitmap || FBitmap->IsEmpty()) FReader = &TvxLinearResampler::ReadNone;
}

namespace {

// The two-way mix of four neighbours at 8-bit fractions fx, fy (weights through the kit's gamma table).
TvxColor Mix4(TvxColor c11, TvxColor c12, TvxColor c21, TvxColor c22, int32_t fx, int32_t fy) {
    // The weight given to vxMixColor belongs to its first colour, hence 255 - fx: a growing
    // fraction moves the weight to the right and lower neighbours. Both rows are mixed across with
    // the same wx, then the two results downwards.
    const auto& g = vxGammaTable();
    int32_t wx = g[255 - fx], wy = g[255 - fy];
    return vxMixColor(vxMixColor(c11, c12, wx), vxMixColor(c21, c22, wx), wy);
}

} // namespace

// Positions are in 256ths: the upper bits select the pixel, the low 8 are the fraction. The right
// and lower neighbours are read as well, so X8 and Y8 must not be negative and must lie before the
// last column and row.
TvxColor TvxLinearResampler::Interpolate(int32_t X8, int32_t Y8) const {
    const TvxColor* p = FBitmap->Bits() + size_t(Y8 >> 8) * size_t(FBitmap->Width()) + size_t(X8 >> 8);
    const size_t w = size_t(FBitmap->Width());
    return Mix4(p[0], p[1], p[w], p[w + 1], X8 & 255, Y8 & 255);
}

TvxColor TvxLinearResampler::ReadSafe(int32_t X, int32_t Y) {
    // Goes from 65536ths to 256ths with rounding: 1.5 is 98304 and becomes 384. The division cuts
    // towards 0, so positions up to 382 / 65536 left of or above the picture still count as 0.
    int32_t x8 = (X + 127) / 256, y8 = (Y + 127) / 256;
    int32_t wl = (FBitmap->Width() - 1) * 256, hl = (FBitmap->Height() - 1) * 256;
    if (x8 < 0 || y8 < 0) return 0;
    if (x8 < wl && y8 < hl) return Interpolate(x8, y8);
    // The last column and row have no further neighbour, so their pixel is taken unmixed. In a
    // picture of one pixel wl and hl are 0, and position 0 is served here.
    if (x8 == wl && y8 <= hl) return FBitmap->Pixels(FBitmap->Width() - 1, y8 / 256);
    if (x8 <= wl && y8 == hl) return FBitmap->Pixels(x8 / 256, FBitmap->Height() - 1);
    return 0;
}

TvxColor TvxLinearResampler::ReadUnsafe(int32_t X, int32_t Y) {
    // Callers promise positions inside the picture, where this is the safe reading; a broken promise shows
    // as opaque red instead of a read beyond the pixels.
    int32_t x8 = (X + 127) / 256, y8 = (Y + 127) / 256;
    if (x8 < 0 || y8 < 0 || x8 > (FBitmap->Width() - 1) * 256 || y8 > (FBitmap->Height() - 1) * 256)
        return 0xFFFF0000u;
    return ReadSafe(X, Y);
}

TvxColor TvxLinearResampler::ReadTransparentEdge(int32_t X, int32_t Y) {
    // Neighbours beyond the picture repeat the edge pixel with alpha 0, so the picture fades out over one
    // pixel around it and keeps its edge colour.
    int64_t x8 = (int64_t(X) + 127) >> 8, y8 = (int64_t(Y) + 127) >> 8;
    const int64_t w = FBitmap->Width(), h = FBitmap->Height();
    // These shifts round down where ReadSafe cuts towards 0. Position -0.5 becomes -128, which is
    // pixel -1 with fraction 128, half way between the faded copy and pixel 0; cutting towards 0
    // would make it pixel 0 and lose the fade on the left and top.
    int64_t x = x8 >> 8, y = y8 >> 8;
    auto at = [&](int64_t px, int64_t py) {
        int64_t cx = std::clamp<int64_t>(px, 0, w - 1), cy = std::clamp<int64_t>(py, 0, h - 1);
        TvxColor c = FBitmap->Bits()[size_t(cy) * size_t(w) + size_t(cx)];
        return cx != px || cy != py ? c & 0x00FFFFFFu : c;
    };
    return Mix4(at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1), int32_t(x8 & 255), int32_t(y8 & 255));
}

// --- kernel -------------------------------------------------------------------------------------------

ZF_PUBLISHED(TvxKernelResampler) {
    using T = TvxKernelResampler;
    // The class name comes first, so that an assigned kernel meets one of its own class.
    c.Property("KernelClassName", &T::KernelClassName, &T::SetKernelClassName);
    c.Property("Kernel", &T::Kernel, &T::SetKernel);
    c.Property("KernelMode", &T::KernelMode, &T::SetKernelMode).Default(vxKernelNearest);
    c.Property("TableSize", &T::TableSize, &T::SetTableSize).Default(32);
}

// There is a kernel from the start and SetKernel refuses null, so the other methods use FKernel
// unchecked. The weight table, in contrast, may be null.
TvxKernelResampler::TvxKernelResampler() : FKernel(Create<TvxBoxKernel>()) {}

TvxKernelResampler::TvxKernelResampler(TvxBitmap* ABitmap)
    : TvxCustomResampler(ABitmap), FKernel(Create<TvxBoxKernel>()) {}

TvxKernelResampler::~TvxKernelResampler() {
    if (FWeightTable) FWeightTable->Free();
    FKernel->Free();
}

// These are the kernels that can be chosen by name; one of another class can still be given
// through SetKernel.
const std::vector<TClass>& TvxKernelResampler::KernelClasses() {
    static const std::vector<TClass> classes = {
        TvxBoxKernel::StaticClass(),      TvxLinearKernel::StaticClass(),   TvxCosineKernel::StaticClass(),
        TvxSplineKernel::StaticClass(),   TvxCubicKernel::StaticClass(),    TvxMitchellKernel::StaticClass(),
        TvxAlbrechtKernel::StaticClass(), TvxLanczosKernel::StaticClass(),  TvxGaussianKernel::StaticClass(),
        TvxBlackmanKernel::StaticClass(), TvxHannKernel::StaticClass(),     TvxHammingKernel::StaticClass(),
        TvxSinshKernel::StaticClass(),    TvxHermiteKernel::StaticClass()};
    return classes;
}

// The resampler takes ownership of the kernel and frees it when it is replaced or in the
// destructor. Setting the present kernel again must do nothing, since it would be freed and then
// kept. Call PrepareSampling afterwards in the table modes, as the weights still belong to the old
// kernel.
void TvxKernelResampler::SetKernel(TvxCustomKernel* value) {
    if (!value || value == FKernel) return;
    FKernel->Free();
    FKernel = value;
    Change();
}

std::string TvxKernelResampler::KernelClassName() const {
    return FKernel->ClassName();
}

// A name equal to the present class keeps the kernel with its settings; an unknown name changes
// nothing and raises no error.
void TvxKernelResampler::SetKernelClassName(const std::string& value) {
    if (value == FKernel->ClassName()) return;
    for (TClass cls : KernelClasses()) {
        if (cls->ClassName != value) continue;
        FKernel->Free();
        FKernel = static_cast<TvxCustomKernel*>(CreateInstance(cls));
        Change();
        return;
    }
}

void TvxKernelResampler::SetKernelMode(TvxKernelMode value) {
    if (UpdateValue(FKernelMode, value)) Change();
}

// At least 2, because the table's step is 1 / (FTableSize - 1).
void TvxKernelResampler::SetTableSize(int32_t value) {
    if (UpdateValue(FTableSize, std::max(value, 2))) Change();
}

float TvxKernelResampler::GetWidth() const {
    return FKernel->GetWidth();
}

int TvxKernelResampler::KernelWidth() const {
    // A wider kernel (the sinsh one has no limit of its own) does not fit the weight arrays.
    float w = std::ceil(FKernel->GetWidth());
    return std::isfinite(w) ? int(std::clamp(w, 0.0f, float(cMaxKernelWidth))) : cMaxKernelWidth;
}

void TvxKernelResampler::PrepareSampling() {
    TvxCustomResampler::PrepareSampling();
    // The dynamic mode computes its weights for each sample and needs no table.
    if (FKernelMode != vxKernelNearest && FKernelMode != vxKernelLinear) return;
    const int kw = KernelWidth();
    if (!FWeightTable) FWeightTable = Create<TvxIntegerMap>();
    // One column for each pixel from -kw to kw, one row for each fraction. With 32 as the table
    // size, row 31 stands for fraction 1 and row 32 lies just past it, as the upper neighbour for
    // the linear mode.
    FWeightTable->SetSize(2 * kw + 1, FTableSize + 1);
    for (int i = 0; i <= FTableSize; ++i) {
        float f = float(i) / float(FTableSize - 1);
        int32_t* row = FWeightTable->ValueAddress(0, i);
        // Weights are whole 256ths with the centre pixel in column kw. The centre also absorbs
        // what rounding adds or loses, so a flat area keeps its colour.
        for (int k = -kw; k <= kw; ++k) row[k + kw] = RoundEven(FKernel->Filter(float(k) + f) * 256);
        FixSum(row, 2 * kw + 1, &row[kw]);
    }
}

// After this the nearest and linear modes refuse to read until PrepareSampling has built a new
// table; the dynamic mode goes on working.
void TvxKernelResampler::FinalizeSampling() {
    if (FWeightTable) FWeightTable->Free();
    FWeightTable = nullptr;
}

// Weights for columns and rows are found separately, H from the fraction of X and V from that of
// Y. Each pixel row is summed with H, and the row sums are then added up with V.
TvxColor TvxKernelResampler::GetSampleFloat(float X, float Y) {
    if (!FBitmap || FBitmap->IsEmpty() || FPixelAccessMode == vxPixelWrap) return 0;
    const int kw = KernelWidth();
    int loX = -kw, hiX = kw, loY = -kw, hiY = kw;
    // Every mode keeps its footprint inside the picture: pixels outside contribute nothing. A point outside
    // (or no number at all) is refused before it is turned into whole pixels, which it may not fit.
    const TvxRect& clip = FClipRect;
    const float fx = std::ceil(X), fy = std::ceil(Y);
    // Written as a negated test so that NaN is refused too. The right and bottom limits are
    // included because rounding up can give the position just past the last pixel: in a picture 10
    // wide, X = 9.5 gives 10, hiX becomes -1 and pixel 9 is the last one read.
    if (!(fx >= clip.Left && fx <= clip.Right && fy >= clip.Top && fy <= clip.Bottom)) return 0;
    // The table of the last PrepareSampling may be gone, or made for another kernel width or table size.
    if (FKernelMode != vxKernelDynamic &&
        (!FWeightTable || FWeightTable->Width() != 2 * kw + 1 || FWeightTable->Height() != FTableSize + 1))
        throw ESamplerException("The kernel resampler has no weights for its kernel: call PrepareSampling first");
    const int32_t cx = int32_t(fx), cy = int32_t(fy);
    if (float(cx - kw) < clip.Left) loX = RoundEven(clip.Left - float(cx));
    if (float(cx + kw) >= clip.Right) hiX = RoundEven(clip.Right - float(cx) - 1);
    if (float(cy - kw) < clip.Top) loY = RoundEven(clip.Top - float(cy));
    if (float(cy + kw) >= clip.Bottom) hiY = RoundEven(clip.Bottom - float(cy) - 1);
    // FClipRect dates from PrepareSampling, while RetakeSources may have brought in a bitmap of
    // another size. These limits keep the loops within the pixels that are there now; an empty
    // range simply sums to 0.
    loX = std::max(loX, -cx);
    loY = std::max(loY, -cy);
    hiX = std::min(hiX, FBitmap->Width() - 1 - cx);
    hiY = std::min(hiY, FBitmap->Height() - 1 - cy);

    int32_t hBuf[2 * cMaxKernelWidth + 1], vBuf[2 * cMaxKernelWidth + 1];
    // H and V point to the middle of their buffers, so they are indexed from -kw to kw. The cap in
    // KernelWidth keeps that within the arrays.
    int32_t* H = hBuf + cMaxKernelWidth;
    int32_t* V = vBuf + cMaxKernelWidth;
    auto weights = [&](int32_t* w, float frac) {
        switch (FKernelMode) {
            case vxKernelDynamic:
                for (int i = -kw; i <= kw; ++i) w[i] = RoundEven(FKernel->Filter(float(i) + frac) * 256);
                FixSum(w - kw, 2 * kw + 1, &w[0]);
                break;
            case vxKernelNearest: {
                // The fraction is below 1, so the row is at most FTableSize - 1. With 32 rows,
                // 0.75 * 31 = 23.25 takes row 23.
                int row = RoundEven(frac * float(FTableSize - 1));
                std::copy_n(FWeightTable->ValueAddress(0, row), 2 * kw + 1, w - kw);
                break;
            }
            case vxKernelLinear: {
                // The row as a 16.16 number: fraction 0.75 at table size 32 gives 23.25, so the
                // weights lie a quarter of the way from row 23 to row 24.
                int32_t fx = RoundEven(double(frac) * (FTableSize - 1) * 65536);
                const int32_t* a = FWeightTable->ValueAddress(0, fx >> 16);
                const int32_t* b = FWeightTable->ValueAddress(0, std::min((fx >> 16) + 1, FTableSize));
                int32_t f = fx & 0xFFFF;
                for (int k = -kw; k <= kw; ++k)
                    w[k] = a[k + kw] + int32_t((int64_t(b[k + kw] - a[k + kw]) * f + 32767) / 65536);
                // Each mixed weight is rounded by itself, so the sum can miss 256 again although
                // both rows were exact.
                FixSum(w - kw, 2 * kw + 1, &w[0]);
                break;
            }
        }
    };
    // X = 2.25 gives cx = 3 and the fraction 0.75. Pixel 3 then gets the filter at 0.75 and pixel
    // 2, at index -1, the filter at -0.25, each its signed distance from the point.
    weights(H, float(cx) - X);
    weights(V, float(cy) - Y);

    int64_t total[4] = {0, 0, 0, 0};
    const size_t stride = size_t(FBitmap->Width());
    for (int i = loY; i <= hiY; ++i) {
        if (V[i] == 0) continue;
        const TvxColor* row = FBitmap->Bits() + size_t(cy + i) * stride + cx;
        int64_t sum[4] = {0, 0, 0, 0};
        for (int j = loX; j <= hiX; ++j) {
            TvxColor p = row[j];
            // In premultiplied colours a pixel with alpha 0 has nothing to add.
            if ((p >> 24) == 0) continue;
            for (int c = 0; c < 4; ++c) sum[c] += int64_t(Ch(p, 8 * c)) * H[j];
        }
        for (int c = 0; c < 4; ++c) total[c] += sum[c] * V[i];
    }
    int32_t v[4];
    // Both weights are in 256ths, so the sum is in 65536ths and the shift brings it back to a
    // channel value. Adding 32767 rounds to the nearest, with exact halves going down.
    for (int c = 0; c < 4; ++c) v[c] = int32_t((total[c] + 32767) >> 16);
    // Negative weights can push a channel below 0 or above 255. With the range check such values
    // are clamped, without it only their low 8 bits are kept.
    const bool clamp = FKernel->RangeCheck();
    int32_t a = clamp ? std::clamp(v[3], 0, 255) : (v[3] & 255);
    // Fully transparent results are always plain 0, with no colour left in the lower bits.
    if (a == 0) return 0;
    TvxColor r = TvxColor(a) << 24;
    // The colours are premultiplied already: none may exceed the alpha.
    for (int c = 0; c < 3; ++c) r |= TvxColor(clamp ? std::clamp(v[c], 0, a) : (v[c] & 255)) << (8 * c);
    return r;
}

// One instance shared by all callers, made on the first call and owned here, so callers must not
// free it. A bitmap or mode set on it applies to everyone who uses it.
TvxLinearResampler* vxDefaultResampler() {
    static Owned<TvxLinearResampler> resampler = MakeOwned<TvxLinearResampler>();
    return resampler.get();
}

} // namespace zf
