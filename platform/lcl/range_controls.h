#pragma once
// The common controls that show or pick a number in a range: TProgressBar (shows Position between Min and
// Max), TTrackBar (a thumb dragged along a groove, or moved by the arrow and page keys) and TUpDown (two
// arrow buttons that step Position by Increment). Each keeps Position within [Min, Max]; setting Min above
// Max (or Max below Min) moves the other bound along.

#include <functional>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"

namespace zf {

enum TTrackBarOrientation { trHorizontal, trVertical };
ZF_ENUM_NAMES(TTrackBarOrientation, "trHorizontal", "trVertical")

enum TUDOrientation { udHorizontal, udVertical };
ZF_ENUM_NAMES(TUDOrientation, "udHorizontal", "udVertical")

enum TUpDownDirection { updNone, updUp, updDown };
ZF_ENUM_NAMES(TUpDownDirection, "updNone", "updUp", "updDown")

// The range every control here keeps: Min <= Position <= Max.
class TRangeControl : public TCustomControl {
    ZF_CLASS(TRangeControl, TCustomControl)
public:
    explicit TRangeControl(TComponent* AOwner = nullptr) : TCustomControl(AOwner) {}

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPosition(int Value);

protected:
    // Position changed (already clamped and stored).
    virtual void Changed() { Invalidate(); }
    int Clamp(int Value) const { return Value < FMin ? FMin : Value > FMax ? FMax : Value; }
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};

class TProgressBar : public TRangeControl {
    ZF_CLASS(TProgressBar, TRangeControl)
public:
    explicit TProgressBar(TComponent* AOwner = nullptr);

    int Step() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    // Position + Step (StepIt) or + Delta (StepBy), held within the range.
    void StepIt() { StepBy(FStep); }
    void StepBy(int Delta);

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;

private:
    int FStep = 10;
};

class TTrackBar : public TRangeControl {
    ZF_CLASS(TTrackBar, TRangeControl)
public:
    explicit TTrackBar(TComponent* AOwner = nullptr);

    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    // Ticks every Frequency positions (0: none).
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    // What an arrow key (LineSize) and a page key or a press beside the thumb (PageSize) move.
    int LineSize() const { return FLineSize; }
    void SetLineSize(int Value) { FLineSize = Value; }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value) { FPageSize = Value; }

    // Fired whenever Position changes, by the program or by the user.
    TNotifyEvent OnChange;

    // The thumb's rectangle, in client pixels.
    lcl::TRect ThumbRect() const;
    // The position whose thumb centre lies nearest to the client point's place along the groove.
    int PositionAt(int X, int Y) const;

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;

protected:
    void Changed() override;

private:
    // The groove's usable length and start along the orientation, in pixels.
    int Track() const;
    TTrackBarOrientation FOrientation = trHorizontal;
    int FFrequency = 1;
    int FLineSize = 1;
    int FPageSize = 2;
    bool FDragging = false;
    int FGrabOffset = 0; // from the thumb's centre to where it was grabbed
};

using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx =
    std::function<void(TObject* Sender, bool& AllowChange, int NewValue, TUpDownDirection Direction)>;

class TUpDown : public TRangeControl {
    ZF_CLASS(TUpDown, TRangeControl)
public:
    explicit TUpDown(TComponent* AOwner = nullptr);

    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    // Past Max a step up goes to Min (and down past Min to Max) instead of stopping.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);

    // Asked before a step changes Position; either may refuse it.
    TUDChangingEvent OnChanging;
    TUDChangingEventEx OnChangingEx;
    // OnClick fires after a step (by a button, an arrow key or StepUp / StepDown), changed or not.

    // One step as the up (right) or down (left) button makes it.
    void StepUp() { DoStep(updUp); }
    void StepDown() { DoStep(updDown); }

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;

private:
    void DoStep(TUpDownDirection Direction);
    // Which button a client point is over.
    TUpDownDirection ButtonAt(int X, int Y) const;
    int FIncrement = 1;
    bool FWrap = false;
    TUDOrientation FOrientation = udVertical;
    TUpDownDirection FPressed = updNone;
};

} // namespace zf
