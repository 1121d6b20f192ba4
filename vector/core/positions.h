#pragma once
// TvxPosition: a point or size value. X and Y stream together as the defined property "Point", written only
// when it differs from the default given at creation.

#include "rtl/persistent.h"
#include "vector/core/types.h"

namespace zf {

class TvxPosition : public TPersistent {
    ZF_CLASS(TvxPosition, TPersistent)
public:
    explicit TvxPosition(const TvxPoint& defaultValue = {});

    float X() const { return FX; }
    void SetX(float value);
    float Y() const { return FY; }
    void SetY(float value);
    TvxPoint Point() const { return {FX, FY}; }
    // Always reports a change, even when the point is the same.
    void SetPoint(const TvxPoint& value);
    // (X, Y, 1).
    TvxVector Vector() const { return {FX, FY, 1}; }
    void SetVector(const TvxVector& value);
    void Reflect(const TvxVector& normal);
    bool Empty() const { return FX == 0 && FY == 0; }
    const TvxPoint& DefaultValue() const { return FDefaultValue; }
    // Only the stored default: the point stays and nothing is reported.
    void SetDefaultValue(const TvxPoint& value) { FDefaultValue = value; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void Assign(TPersistent* source) override;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    friend class TvxRadialTransform; // sets X and Y without notifications when it copies another transform

    void Changed();

    TNotifyEvent FOnChange;
    float FY = 0;
    float FX = 0;
    TvxPoint FDefaultValue;
};

} // namespace zf
