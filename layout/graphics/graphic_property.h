#pragma once
// The base of the painted-graphics properties (gradient, wallpaper, background, border, frame, shadow) and
// the four-margin rectangle they share.

#include <cstdint>

#include "rtl/persistent.h"
#include "rtl/point_rect.h"

namespace zf {

class TBitmap32;

class TRectProperty : public TPersistent {
    ZF_CLASS(TRectProperty, TPersistent)
public:
    using TCreateArg = TPersistent*;
    explicit TRectProperty(TPersistent* AOwner = nullptr) : FOwner(AOwner) {}

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Right() const { return FRight; }
    int32_t Bottom() const { return FBottom; }
    void SetLeft(int32_t Value) { SetMargin(FLeft, Value); }
    void SetTop(int32_t Value) { SetMargin(FTop, Value); }
    void SetRight(int32_t Value) { SetMargin(FRight, Value); }
    void SetBottom(int32_t Value) { SetMargin(FBottom, Value); }

    TNotifyEvent OnChanged;

    // From another TRectProperty: all four margins, one OnChanged.
    void Assign(TPersistent* Source) override;

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    void SetMargin(int32_t& Field, int32_t Value);
    void DoChanged();

    TPersistent* FOwner;
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FRight = 0;
    int32_t FBottom = 0;
};

class TCustomGraphicProperty : public TPersistent {
    ZF_CLASS(TCustomGraphicProperty, TPersistent)
public:
    using TCreateArg = TPersistent*;
    explicit TCustomGraphicProperty(TPersistent* AOwner = nullptr) : FOwner(AOwner) {}

    TNotifyEvent OnChanged;

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    int32_t UpdateCount() const { return FUpdateCount; }

    void BeginUpdate() { ++FUpdateCount; }
    // At the outermost end: Update when a rebuild was asked for meanwhile, else Changed.
    void EndUpdate();
    // Rebuilds now (then Changed), or at the outermost EndUpdate while updates are pending.
    void Update();
    // OnChanged, unless updates are pending.
    virtual void Changed();

    // From another graphic property: AssignProperties inside one update.
    void Assign(TPersistent* Source) override;
    // The base copies Enabled; subclasses call it first, then copy their own.
    virtual void AssignProperties(TPersistent* Source);
    // Recomputes cached pictures; nothing here.
    virtual void Rebuild() {}
    // Draws into Dst's rectangle R (right and bottom one past the last pixel); Src and (X, Y) are optional.
    virtual void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y);
    void Draw(TBitmap32* Dst, const TRect& R) { Render(nullptr, Dst, R, 0, 0); }

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
    bool FEnabled = false;
    int32_t FUpdateCount = 0;
    bool FNeedsUpdate = false;
};

} // namespace zf
