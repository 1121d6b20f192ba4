#pragma once
// The 3D kit's small value objects that other objects publish as sub-objects: TdxPosition (a point with a
// default value: position, scale, rotation, velocity), TdxBounds (a rectangle with a near and a far plane:
// margins and paddings) and TdxBitmapRect (the part of a texture a material uses). Each reports changes
// through OnChange, which its owner sets.

#include "rtl/persistent.h"
#include "scene3d/core/maths.h"

namespace zf {

class TdxPosition : public TPersistent {
    ZF_CLASS(TdxPosition, TPersistent)
public:
    // Four to every visual object: from small blocks, as the objects are.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Memory, std::size_t Size);
    explicit TdxPosition(const TdxPoint& ADefaultValue = {});

    float X() const { return FX; }
    float Y() const { return FY; }
    float Z() const { return FZ; }
    // Nothing for the current value; else the axis' own event, or OnChange when it has none.
    void SetX(float Value);
    void SetY(float Value);
    void SetZ(float Value);
    TdxPoint Point() const { return {FX, FY, FZ}; }
    // Always reports OnChange, also for the current value.
    void SetPoint(const TdxPoint& P);
    void SetPointNoChange(const TdxPoint& P);
    TdxVector Vector() const { return {FX, FY, FZ, 1}; }
    void SetVector(const TdxVector& V) { SetPoint({V.X, V.Y, V.Z}); }
    bool Empty() const { return FX == 0 && FY == 0 && FZ == 0; }
    const TdxPoint& DefaultValue() const { return FDefaultValue; }
    // The value before the last change (W = 1).
    const TdxVector& Save() const { return FSave; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    void SetOnXChange(TNotifyEvent Value) { FOnXChange = std::move(Value); }
    void SetOnYChange(TNotifyEvent Value) { FOnYChange = std::move(Value); }
    void SetOnZChange(TNotifyEvent Value) { FOnZChange = std::move(Value); }

    void Assign(TPersistent* Source) override;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void SetAxis(float& Field, float& Saved, float Value, const TNotifyEvent& AxisEvent);

    float FX, FY, FZ;
    TdxPoint FDefaultValue;
    TdxVector FSave;
    TNotifyEvent FOnChange, FOnXChange, FOnYChange, FOnZChange;
};

class TdxBounds : public TPersistent {
    ZF_CLASS(TdxBounds, TPersistent)
public:
    // Two to every visual object: from small blocks, as the objects are.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Memory, std::size_t Size);
    TdxBounds() = default;

    float left() const { return FLeft; }
    float top() const { return FTop; }
    float right() const { return FRight; }
    float bottom() const { return FBottom; }
    float znear() const { return FZNear; }
    float zfar() const { return FZFar; }
    void SetLeft(float Value) { SetField(FLeft, Value); }
    void SetTop(float Value) { SetField(FTop, Value); }
    void SetRight(float Value) { SetField(FRight, Value); }
    void SetBottom(float Value) { SetField(FBottom, Value); }
    void SetZNear(float Value) { SetField(FZNear, Value); }
    void SetZFar(float Value) { SetField(FZFar, Value); }
    bool Empty() const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    void Assign(TPersistent* Source) override;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void SetField(float& Field, float Value);
    // "(l,t,r,b,n,f)": reading stops at the first number it cannot convert.
    void ReadNewRect(const std::string& Text);
    void ReadRect(const std::string& Text);
    std::string NewRectText() const;

    float FLeft = 0, FTop = 0, FRight = 0, FBottom = 0, FZNear = 0, FZFar = 0;
    TNotifyEvent FOnChange;
};

class TdxBitmapRect : public TPersistent {
    ZF_CLASS(TdxBitmapRect, TPersistent)
public:
    TdxBitmapRect() = default;

    float left() const { return FLeft; }
    float top() const { return FTop; }
    float right() const { return FRight; }
    float bottom() const { return FBottom; }
    void SetLeft(float Value) { SetField(FLeft, Value); }
    void SetTop(float Value) { SetField(FTop, Value); }
    void SetRight(float Value) { SetField(FRight, Value); }
    void SetBottom(float Value) { SetField(FBottom, Value); }
    bool Empty() const { return FLeft == 0 && FTop == 0 && FRight == 0 && FBottom == 0; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    void Assign(TPersistent* Source) override;

private:
    void SetField(float& Field, float Value);

    float FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
    TNotifyEvent FOnChange;
};

} // namespace zf
