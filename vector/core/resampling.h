#pragma once
// Separable two-pass resamplers: per target column and per target row a list of source pixels with weights,
// a horizontal pass into a buffer of a few rows, then a vertical pass into the target. The kernels only
// shape the weights when a picture is enlarged; shrinking averages the source pixels under each target pixel.

#include "rtl/object.h"

namespace zf {

class TvxBitmap;

class TvxCustomInterpolation : public TObject {
    ZF_CLASS(TvxCustomInterpolation, TObject)
public:
    // Both bitmaps stay the caller's.
    virtual void Prepare(TvxBitmap* ASource, TvxBitmap* ATarget);
    // Resamples the whole source into the W x H rectangle of the target at (X, Y).
    virtual void Execute(int X, int Y, int W, int H) = 0;
    // The bitmap read from; nullptr before Prepare.
    TvxBitmap* Image() const { return FSource; }

protected:
    TvxBitmap* FSource = nullptr;
    TvxBitmap* FTarget = nullptr;
};

class TvxBaseInterpolation : public TvxCustomInterpolation {
    ZF_CLASS(TvxBaseInterpolation, TvxCustomInterpolation)
public:
    void Execute(int X, int Y, int W, int H) override;
    virtual double KernelValue(double X) { return X; }
    virtual double KernelRadius() { return 1; }
};

#define ZF_INTERPOLATION(Name)                                                                                 \
    class Name : public TvxBaseInterpolation {                                                                 \
        ZF_CLASS(Name, TvxBaseInterpolation)                                                                   \
    public:                                                                                                    \
        double KernelValue(double X) override;                                                                 \
        double KernelRadius() override;                                                                        \
    };
ZF_INTERPOLATION(TvxBoxInterpolation)
ZF_INTERPOLATION(TvxBilineairInterpolation)
ZF_INTERPOLATION(TvxHermiteInterpolation)
ZF_INTERPOLATION(TvxBlackmanInterpolation)
ZF_INTERPOLATION(TvxLanczosInterpolation)
ZF_INTERPOLATION(TvxMitchelInterpolation)
#undef ZF_INTERPOLATION

} // namespace zf
