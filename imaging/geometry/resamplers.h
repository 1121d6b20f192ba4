#pragma once
// The sampling layer: filter kernels, integer maps, and the resamplers that read a bitmap at any real-valued
// position and give one colour, plus the whole-picture stretches of one rectangle into another.
//
// Bitmaps hold premultiplied pixels, so the resamplers weigh the stored words as they are: a pixel's colour
// counts by its alpha already, and the result is premultiplied again (never a colour above its alpha).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/object_link.h"
#include "rtl/persistent.h"
#include "vector/core/notify_persistent.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;

enum TvxPixelAccessMode { vxPixelUnsafe, vxPixelSafe, vxPixelWrap, vxPixelTransparentEdge };
ZF_ENUM_NAMES(TvxPixelAccessMode, "vxPixelUnsafe", "vxPixelSafe", "vxPixelWrap", "vxPixelTransparentEdge")
enum TvxKernelMode { vxKernelDynamic, vxKernelNearest, vxKernelLinear };
ZF_ENUM_NAMES(TvxKernelMode, "vxKernelDynamic", "vxKernelNearest", "vxKernelLinear")
// How a sample is written over a destination pixel.
enum TvxDrawMode { vxDrawOpaque, vxDrawBlend, vxDrawCustom, vxDrawTransparent };
ZF_ENUM_NAMES(TvxDrawMode, "vxDrawOpaque", "vxDrawBlend", "vxDrawCustom", "vxDrawTransparent")
enum TvxCombineMode { vxCombineBlend, vxCombineMerge };
ZF_ENUM_NAMES(TvxCombineMode, "vxCombineBlend", "vxCombineMerge")
// Source colour, destination colour (changed in place), master alpha.
using TvxPixelCombineEvent = std::function<void(TvxColor F, TvxColor& B, TvxColor M)>;
// A colour written into Dst from Src.
using TvxAssignColor = std::function<void(TvxColor& Dst, TvxColor Src)>;
// A filter's weight at Value.
using TvxFilterMethod = std::function<float(float Value)>;
// The colour sampled at a pixel, or between pixels.
using TvxGetSampleInt = std::function<TvxColor(int32_t X, int32_t Y)>;
using TvxGetSampleFloat = std::function<TvxColor(float X, float Y)>;
// The source point a destination point comes from.
using TvxReverseTransformInt = std::function<void(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY)>;
using TvxReverseTransformFloat = std::function<void(float DstX, float DstY, float& SrcX, float& SrcY)>;

// The largest kernel half-width (rounded up) the kernel resampler's weight arrays hold.
inline constexpr int cMaxKernelWidth = 16;

// Each channel of P weighted w/255 plus Q's weighted (255 - w)/255 by the kit's product table; w above 255
// counts as 255. Alpha mixes like the colours, so a mix of premultiplied pixels stays one.
TvxColor vxMixColor(TvxColor P, TvxColor Q, int32_t w);
// Writes S over D by the draw mode (vxDrawBlend: source over destination at MasterAlpha; vxDrawCustom
// without a callback blends too; vxDrawTransparent skips the transparent colour).
void vxCombinePixel(TvxColor S, TvxColor& D, TvxDrawMode Mode, uint8_t MasterAlpha,
                    const TvxPixelCombineEvent& Callback, TvxColor TransparentColor);

// The settings copy of kernels, resamplers, samplers and rasterizers: every published property but events.
void vxAssignSettings(TPersistent* Source, TPersistent* Dest);

// --- kernels ---------------------------------------------------------------------------------------

class TvxCustomKernel : public TPersistent {
    ZF_CLASS(TvxCustomKernel, TPersistent)
public:
    // True when the kernel has negative lobes, so results must be clamped.
    virtual bool RangeCheck() const { return false; }
    virtual float Filter(float x) const = 0;
    // The half-width of the support.
    virtual float GetWidth() const = 0;
    // Another kernel takes this one's published settings; other classes as TPersistent.
    void AssignTo(TPersistent* Dest) override;

    // Told of every changed setting when set; nothing sets it by default.
    TvxNotifyPersistent* Observer = nullptr;
    // Tells the observer, when there is one, that a setting changed.
    void DoChanged();
};

#define ZF_PLAIN_KERNEL(Name, Width, Range)                                                                    \
    class Name : public TvxCustomKernel {                                                                      \
        ZF_CLASS(Name, TvxCustomKernel)                                                                        \
    public:                                                                                                    \
        float Filter(float x) const override;                                                                  \
        float GetWidth() const override { return Width; }                                                      \
        bool RangeCheck() const override { return Range; }                                                     \
    };
ZF_PLAIN_KERNEL(TvxBoxKernel, 1, false)
ZF_PLAIN_KERNEL(TvxLinearKernel, 1, false)
ZF_PLAIN_KERNEL(TvxCosineKernel, 1, false)
ZF_PLAIN_KERNEL(TvxSplineKernel, 2, true)
ZF_PLAIN_KERNEL(TvxMitchellKernel, 2, true)
#undef ZF_PLAIN_KERNEL

class TvxCubicKernel : public TvxCustomKernel {
    ZF_CLASS(TvxCubicKernel, TvxCustomKernel)
public:
    float Filter(float x) const override;
    float GetWidth() const override { return 2; }
    bool RangeCheck() const override { return true; }
    float Coeff() const { return FCoeff; }
    void SetCoeff(float value);

private:
    float FCoeff = -0.5f;
};

class TvxHermiteKernel : public TvxCustomKernel {
    ZF_CLASS(TvxHermiteKernel, TvxCustomKernel)
public:
    float Filter(float x) const override;
    float GetWidth() const override { return 2; }
    bool RangeCheck() const override { return true; }
    float Bias() const { return FBias; }
    void SetBias(float value);
    float Tension() const { return FTension; }
    void SetTension(float value);

private:
    float FBias = 0, FTension = 0;
};

class TvxWindowedSincKernel : public TvxCustomKernel {
    ZF_CLASS(TvxWindowedSincKernel, TvxCustomKernel)
public:
    // sinc(|x|) times the window, 0 from Width on.
    float Filter(float x) const override;
    float GetWidth() const override { return FWidth; }
    bool RangeCheck() const override { return true; }
    virtual float Window(float x) const = 0;
    float Width() const { return FWidth; }
    // At most cMaxKernelWidth.
    void SetWidth(float value);
    float WidthReciprocal() const { return FWidthReciprocal; }

protected:
    float FWidth = 3, FWidthReciprocal = 1.0f / 3;
};

class TvxAlbrechtKernel : public TvxWindowedSincKernel {
    ZF_CLASS(TvxAlbrechtKernel, TvxWindowedSincKernel)
public:
    TvxAlbrechtKernel() { SetTerms(7); }
    float Window(float x) const override;
    int32_t Terms() const { return FTerms; }
    // Limited to 2..11; picks the coefficient row.
    void SetTerms(int32_t value);

private:
    int32_t FTerms = 0;
    std::array<double, 11> FCoefPointer{};
};

#define ZF_WINDOW_KERNEL(Name)                                                                                 \
    class Name : public TvxWindowedSincKernel {                                                                \
        ZF_CLASS(Name, TvxWindowedSincKernel)                                                                  \
    public:                                                                                                    \
        float Window(float x) const override;                                                                  \
    };
ZF_WINDOW_KERNEL(TvxLanczosKernel)
ZF_WINDOW_KERNEL(TvxBlackmanKernel)
ZF_WINDOW_KERNEL(TvxHannKernel)
ZF_WINDOW_KERNEL(TvxHammingKernel)
#undef ZF_WINDOW_KERNEL

class TvxGaussianKernel : public TvxWindowedSincKernel {
    ZF_CLASS(TvxGaussianKernel, TvxWindowedSincKernel)
public:
    float Window(float x) const override;
    float Sigma() const { return FSigma; }
    // 0 is ignored.
    void SetSigma(float value);
    // -ln 2 / Sigma.
    float SigmaReciprocalLn2() const { return FSigmaReciprocalLn2; }

private:
    float FSigma = 1.33f;
    float FSigmaReciprocalLn2 = float(-0.69314718055994531 / 1.33);
};

class TvxSinshKernel : public TvxCustomKernel {
    ZF_CLASS(TvxSinshKernel, TvxCustomKernel)
public:
    float Filter(float x) const override;
    float GetWidth() const override { return FWidth; }
    bool RangeCheck() const override { return true; }
    float Width() const { return FWidth; }
    // Not limited here: the kernel resampler limits what it reads to cMaxKernelWidth.
    void SetWidth(float value);
    float Coeff() const { return FCoeff; }
    // 0 is ignored.
    void SetCoeff(float value);

private:
    float FWidth = 3, FCoeff = 0.5f;
};

// --- maps --------------------------------------------------------------------------------------------

class TvxCustomMap : public TvxNotifyPersistent {
    ZF_CLASS(TvxCustomMap, TvxNotifyPersistent)
public:
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    virtual void SetHeight(int32_t value) { SetSize(FWidth, value); }
    virtual void SetWidth(int32_t value) { SetSize(value, FHeight); }
    virtual void Delete() { SetSize(0, 0); }
    virtual bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // Negative sides count as 0; false (and nothing) when the size stays; else resizes, reports the change
    // and, when both sides are above 0, Resized.
    virtual bool SetSize(int32_t NewWidth, int32_t NewHeight);
    // From another map or a picture graphic its size, from nullptr 0 x 0; any other class raises.
    bool SetSizeFrom(TPersistent* Source);

    TNotifyEvent OnResize;
    // Fires OnResize.
    virtual void Resized();

protected:
    virtual void ChangeSize(int32_t& AWidth, int32_t& AHeight, int32_t NewWidth, int32_t NewHeight);

private:
    int32_t FWidth = 0, FHeight = 0;
};

class TvxIntegerMap : public TvxCustomMap {
    ZF_CLASS(TvxIntegerMap, TvxCustomMap)
public:
    bool Empty() const override { return FBits.empty(); }
    void Clear(int32_t FillValue);
    // Indexes are the caller's to keep inside the map.
    int32_t Value(int X, int Y) const { return FBits[size_t(X) + size_t(Y) * size_t(Width())]; }
    void SetValue(int X, int Y, int32_t value) { FBits[size_t(X) + size_t(Y) * size_t(Width())] = value; }
    int32_t* ValueAddress(int X, int Y) { return &FBits[size_t(X) + size_t(Y) * size_t(Width())]; }

protected:
    void ChangeSize(int32_t& AWidth, int32_t& AHeight, int32_t NewWidth, int32_t NewHeight) override;

private:
    std::vector<int32_t> FBits;
};

// --- samplers and resamplers -------------------------------------------------------------------------

// A sampler used in a way it cannot answer.
ZF_DECLARE_EXCEPTION(ESamplerException, Exception)

class TvxCustomSampler : public TvxNotifyPersistent {
    ZF_CLASS(TvxCustomSampler, TvxNotifyPersistent)
public:
    // Each default reads through the other (floats, or positions rounded to nearest); a sampler that
    // overrides neither raises ESamplerException.
    virtual TvxColor GetSampleInt(int32_t X, int32_t Y);
    virtual TvxColor GetSampleFloat(float X, float Y);
    virtual void PrepareSampling() {}
    virtual void FinalizeSampling() {}
    virtual bool HasBounds() { return false; }
    virtual TvxRect GetSampleBounds();
    // Takes the watched sources again, as PrepareSampling did: for a caller between whose calls one may have
    // been freed (a script). The per-pixel reads use what was taken, with no look-up of their own.
    virtual void RetakeSources() {}
};

class TvxCustomKernel;

class TvxCustomResampler : public TvxCustomSampler {
    ZF_CLASS(TvxCustomResampler, TvxCustomSampler)
public:
    TvxCustomResampler() = default;
    explicit TvxCustomResampler(TvxBitmap* ABitmap);

    // The caller's: once freed it reads nil.
    TvxBitmap* Bitmap() const;
    void SetBitmap(TvxBitmap* value);
    TvxPixelAccessMode PixelAccessMode() const { return FPixelAccessMode; }
    void SetPixelAccessMode(TvxPixelAccessMode value);
    const TvxRect& ClipRect() const { return FClipRect; }
    // Notifies, then tells the bitmap it changed.
    void Change() override;
    void AssignTo(TPersistent* Dest) override;

    void PrepareSampling() override;
    void RetakeSources() override;
    bool HasBounds() override { return FPixelAccessMode != vxPixelWrap; }
    TvxRect GetSampleBounds() override;
    virtual float GetWidth() const = 0;

    // Stretches SrcRect of Src into DstRect of Dst, drawing only inside DstClip.
    virtual void Resample(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TvxBitmap* Src,
                          const TvxRect& SrcRect, TvxDrawMode CombineOp, const TvxPixelCombineEvent& CombineCallback) = 0;
    // The kernel-weighted stretch common to every resampler; a source rectangle reaching beyond the source
    // is cut to it.
    void ResampleWithKernel(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TvxBitmap* Src,
                            const TvxRect& SrcRect, TvxCustomKernel* Kernel, TvxDrawMode CombineOp,
                            const TvxPixelCombineEvent& CombineCallback);

protected:
    // The bitmap the reads use, taken from the watched one by SetBitmap, PrepareSampling and RetakeSources.
    TvxBitmap* FBitmap = nullptr;
    TvxRect FClipRect{};
    TvxPixelAccessMode FPixelAccessMode = vxPixelSafe;

private:
    TObjectLink<TvxBitmap> FBitmapLink;
};

class TvxNearestResampler : public TvxCustomResampler {
    ZF_CLASS(TvxNearestResampler, TvxCustomResampler)
public:
    using TvxCustomResampler::TvxCustomResampler;
    TvxColor GetSampleInt(int32_t X, int32_t Y) override { return (this->*FReader)(X, Y); }
    TvxColor GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    void RetakeSources() override;
    float GetWidth() const override { return 1; }
    // "Invalid SrcRect" when SrcRect is not inside Src; a stretch to the same size draws nothing.
    void Resample(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TvxBitmap* Src,
                  const TvxRect& SrcRect, TvxDrawMode CombineOp, const TvxPixelCombineEvent& CombineCallback) override;

private:
    TvxColor ReadNone(int32_t, int32_t) { return 0; }
    TvxColor ReadUnsafe(int32_t X, int32_t Y);
    TvxColor ReadSafe(int32_t X, int32_t Y);
    TvxColor ReadTransparentEdge(int32_t X, int32_t Y);
    TvxColor (TvxNearestResampler::*FReader)(int32_t, int32_t) = &TvxNearestResampler::ReadNone;
};

class TvxLinearKernel;

class TvxLinearResampler : public TvxCustomResampler {
    ZF_CLASS(TvxLinearResampler, TvxCustomResampler)
public:
    TvxLinearResampler();
    explicit TvxLinearResampler(TvxBitmap* ABitmap);
    ~TvxLinearResampler() override;
    TvxColor GetSampleInt(int32_t X, int32_t Y) override;
    TvxColor GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    void RetakeSources() override;
    float GetWidth() const override { return 1; }
    // Enlarging both ways: the bilinear stretch; otherwise ResampleWithKernel with the linear kernel.
    void Resample(TvxBitmap* Dst, const TvxRect& DstRect, const TvxRect& DstClip, TvxBitmap* Src,
                  const TvxRect& SrcRect, TvxDrawMode CombineOp, const TvxPixelCombineEvent& CombineCallback) override;
    // The four-pixel interpolation at 24.8 fixed-point X, Y (inside the picture but its last row/column).
    TvxColor Interpolate(int32_t X8, int32_t Y8) const;

private:
    TvxColor ReadNone(int32_t, int32_t) { return 0; }
    TvxColor ReadSafe(int32_t X, int32_t Y);
    TvxColor ReadUnsafe(int32_t X, int32_t Y);
    TvxColor ReadTransparentEdge(int32_t X, int32_t Y);
    TvxColor (TvxLinearResampler::*FReader)(int32_t, int32_t) = &TvxLinearResampler::ReadNone;
    TvxLinearKernel* FLinearKernel = nullptr;
};

class TvxKernelResampler : public TvxCustomResampler {
    ZF_CLASS(TvxKernelResampler, TvxCustomResampler)
public:
    TvxKernelResampler();
    explicit TvxKernelResampler(TvxBitmap* ABitmap);
    ~TvxKernelResampler() override;

    TvxCustomKernel* Kernel() const { return FKernel; }
    // Takes ownership of a non-nil kernel other than the current one.
    void SetKernel(TvxCustomKernel* value);
    std::string KernelClassName() const;
    // A registered kernel class name (exact case) replaces the kernel; any other name changes nothing.
    void SetKernelClassName(const std::string& value);
    TvxKernelMode KernelMode() const { return FKernelMode; }
    void SetKernelMode(TvxKernelMode value);
    int32_t TableSize() const { return FTableSize; }
    // At least 2.
    void SetTableSize(int32_t value);
    // The names SetKernelClassName knows, in order.
    static const std::vector<TClass>& KernelClasses();
    // The weight table, present between PrepareSampling and FinalizeSampling in the table modes. Sampling
    // in those modes without a table made for the current kernel and TableSize raises ESamplerException.
    TvxIntegerMap* WeightTable() const { return FWeightTable; }

    float GetWidth() const override;
    TvxColor GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    void FinalizeSampling() override;
    // Draws nothing: the kernel stretch is ResampleWithKernel.
    void Resample(TvxBitmap*, const TvxRect&, const TvxRect&, TvxBitmap*, const TvxRect&, TvxDrawMode,
                  const TvxPixelCombineEvent&) override {}

private:
    // The rounded-up kernel width the weight arrays can hold.
    int KernelWidth() const;
    TvxCustomKernel* FKernel = nullptr;
    TvxKernelMode FKernelMode = vxKernelNearest;
    int32_t FTableSize = 32;
    TvxIntegerMap* FWeightTable = nullptr;
};

// The shared linear resampler without a bitmap; made on first use, freed at exit.
TvxLinearResampler* vxDefaultResampler();

// One axis of a kernel stretch: per destination position inside the clip, source positions and weights
// (1/256) summing to 256, positions inside SrcLo..SrcHi. Empty when the source span is empty.
struct TvxMappingEntry {
    int32_t Pos;
    int32_t Weight;
};
using TvxMappingTable = std::vector<std::vector<TvxMappingEntry>>;
TvxMappingTable vxBuildMappingTable(int32_t DstLo, int32_t DstHi, int32_t ClipLo, int32_t ClipHi, float SrcLo,
                                    float SrcHi, TvxCustomKernel* Kernel);

} // namespace zf
