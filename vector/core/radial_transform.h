#pragma once
// TvxRadialTransform: a gradient's 2D transform built from position, scale, skew and rotation. The matrix is
// rebuilt when a position part changes or another transform is assigned; a new RotateAngle waits for that.

#include "rtl/persistent.h"
#include "vector/core/types.h"

namespace zf {

class TvxPosition;

class TvxRadialTransform : public TPersistent {
    ZF_CLASS(TvxRadialTransform, TPersistent)
public:
    TvxRadialTransform();
    ~TvxRadialTransform() override;

    const TvxMatrix& Matrix() const { return FMatrix; }
    // Degrees.
    float RotateAngle() const { return FRotateAngle; }
    // Stores the angle only: nothing is recomputed or reported until the next MatrixChanged.
    void SetRotateAngle(float value);
    TvxPosition* Position() const { return FPosition; }
    void SetPosition(TvxPosition* value);
    TvxPosition* Scale() const { return FScale; }
    void SetScale(TvxPosition* value);
    TvxPosition* Skew() const { return FSkew; }
    void SetSkew(TvxPosition* value);
    // Kept and streamed, but no part of the matrix.
    TvxPosition* RotateCenter() const { return FRotateCenter; }
    void SetRotateCenter(TvxPosition* value);

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    // Rebuilds Matrix from scale, skew, position and RotateAngle, then reports the change.
    void MatrixChanged();
    // Copies the four positions (not RotateAngle) without their notifications, then MatrixChanged.
    void Assign(TPersistent* source) override;

private:
    TvxPosition* MakePosition(const TvxPoint& point);

    TvxMatrix FMatrix;
    float FRotateAngle = 0;
    TvxPosition* FPosition;
    TvxPosition* FScale;
    TvxPosition* FSkew;
    TvxPosition* FRotateCenter;
    TNotifyEvent FOnChanged;
};

} // namespace zf
