#pragma once
// Ready-made non-linear transformations: lens-like warps in coordinates normalised to the source rectangle
// (its centre is (0, 0), its edges are at -1 and 1), and the fish eye, twirl, bloat and random disturbance in
// pixel coordinates. Applied like any transformation (ApplyTransformationTo or TvxBitmap::ApplyTransformation).

#include "imaging/geometry/transformations.h"

namespace zf {

// A direction a warp does not have.
ZF_DECLARE_EXCEPTION(EAbstractError, Exception)

class TvxCustomWarpTransformation : public TvxTransformation {
    ZF_CLASS(TvxCustomWarpTransformation, TvxTransformation)
public:
    // Caches the centre, the half sizes and their reciprocals of SrcRect.
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    // The normalised point changed in place, destination to source and back.
    virtual void ReverseWarp(float& u, float& v) = 0;
    // Raises EAbstractError where a warp has no forward direction.
    virtual void ForwardWarp(float& u, float& v);

protected:
    float FCX = 0, FCY = 0, FHW = 0, FHH = 0, FRHW = 0, FRHH = 0;
};

// Radial warps change the length r of (u, v) and keep its angle.
class TvxRadialWarpTransformation : public TvxCustomWarpTransformation {
    ZF_CLASS(TvxRadialWarpTransformation, TvxCustomWarpTransformation)
public:
    void ReverseWarp(float& u, float& v) override;
    void ForwardWarp(float& u, float& v) override;

protected:
    virtual float ReverseRadius(float r) = 0;
    virtual float ForwardRadius(float r) { return r; }
};

// Param limited to 0..100, 0 ignored; no forward direction.
class TvxCylindricalVWarpTransformation : public TvxCustomWarpTransformation {
    ZF_CLASS(TvxCylindricalVWarpTransformation, TvxCustomWarpTransformation)
public:
    void ReverseWarp(float& u, float& v) override;
    float Param() const { return FParam; }
    void SetParam(float value);

protected:
    float FParam = 1;
};

class TvxCylindricalHWarpTransformation : public TvxCylindricalVWarpTransformation {
    ZF_CLASS(TvxCylindricalHWarpTransformation, TvxCylindricalVWarpTransformation)
public:
    void ReverseWarp(float& u, float& v) override;
};

// r' = Param sinh(r / Param); Param of magnitude up to 0.000001 ignored, a new one is prepared for.
class TvxWideLensWarpTransformation : public TvxRadialWarpTransformation {
    ZF_CLASS(TvxWideLensWarpTransformation, TvxRadialWarpTransformation)
public:
    void PrepareTransform() override;
    float Param() const { return FParam; }
    void SetParam(float value);

protected:
    float ReverseRadius(float r) override;

private:
    float FParam = 0.3f, FHalfParam = 0.15f, FRecParam = 1 / 0.3f;
};

// Param limited to 0..100. Points whose scaled coordinates reach the edge map to the top-left corner.
class TvxModestLensWarpTransformation : public TvxCustomWarpTransformation {
    ZF_CLASS(TvxModestLensWarpTransformation, TvxCustomWarpTransformation)
public:
    void ReverseWarp(float& u, float& v) override;
    void ForwardWarp(float&, float&) override {}
    float Param() const { return FParam; }
    void SetParam(float value);

private:
    float FParam = 30;
};

// r' = r^(Param / 4); the forward direction is its inverse, r' = r^(4 / Param).
class TvxPowerWarpTransformation : public TvxRadialWarpTransformation {
    ZF_CLASS(TvxPowerWarpTransformation, TvxRadialWarpTransformation)
public:
    float Param() const { return FParam; }
    // Limited to 0..100, 0 ignored.
    void SetParam(float value);

protected:
    float ReverseRadius(float r) override;
    float ForwardRadius(float r) override;

private:
    float FParam = 6;
};

#define ZF_RADIAL_WARP(Name)                                                                                   \
    class Name : public TvxRadialWarpTransformation {                                                          \
        ZF_CLASS(Name, TvxRadialWarpTransformation)                                                            \
    protected:                                                                                                 \
        float ReverseRadius(float r) override;                                                                 \
        float ForwardRadius(float r) override;                                                                 \
    };
ZF_RADIAL_WARP(TvxSqrRadialWarpTransformation)
ZF_RADIAL_WARP(TvxSinRadialWarpTransformation)
ZF_RADIAL_WARP(TvxInvSinRadialWarpTransformation)
#undef ZF_RADIAL_WARP

#define ZF_CARTESIAN_WARP(Name)                                                                                \
    class Name : public TvxCustomWarpTransformation {                                                          \
        ZF_CLASS(Name, TvxCustomWarpTransformation)                                                            \
    public:                                                                                                    \
        void ReverseWarp(float& u, float& v) override;                                                         \
        void ForwardWarp(float& u, float& v) override;                                                         \
    };
ZF_CARTESIAN_WARP(TvxInvSinCartesianWarpTransformation)
ZF_CARTESIAN_WARP(TvxSinWarpTransformation)
ZF_CARTESIAN_WARP(TvxSquareWarpTransformation)
#undef ZF_CARTESIAN_WARP

// --- distortions in pixel coordinates ---

class TvxFishEyeTransformation : public TvxTransformation {
    ZF_CLASS(TvxFishEyeTransformation, TvxTransformation)
public:
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    float FishEye() const { return FFishEye; }
    // Limited to 0..100.
    void SetFishEye(float value);

private:
    float FFishEye = 30;
    float FHW = 0, FHH = 0, FMinR = 0, FSx = 1, FSy = 1, FK = 0;
};

class TvxTwirlTransformation : public TvxTransformation {
    ZF_CLASS(TvxTwirlTransformation, TvxTransformation)
public:
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    TvxRect GetTransformedBounds(const TvxRect& R) override;
    float Twirl() const { return FTwirl; }
    void SetTwirl(float value);

private:
    float FTwirl = 50;
    float FRX = 0, FRY = 0;
};

class TvxBloatTransformation : public TvxTransformation {
    ZF_CLASS(TvxBloatTransformation, TvxTransformation)
public:
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    float BloatPower() const { return FBloatPower; }
    void SetBloatPower(float value);

private:
    float FBloatPower = 30;
    float FPW = 0, FPH = 0, FBP = 0;
};

class TvxDisturbanceTransformation : public TvxTransformation {
    ZF_CLASS(TvxDisturbanceTransformation, TvxTransformation)
public:
    void PrepareTransform() override { FTransformValid = true; }
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    TvxRect GetTransformedBounds(const TvxRect& R) override;
    float Disturbance() const { return FDisturbance; }
    void SetDisturbance(float value);

private:
    float FDisturbance = 25;
};

} // namespace zf
