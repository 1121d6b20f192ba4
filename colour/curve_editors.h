#pragma once
// The curve editors. TvxMacCurve is a smooth curve through a list of points over a reference diagonal:
// double-clicking adds or removes a point, dragging moves one; its Padding marks where the curve's ends sit.
// TvxMacToneCurve is the tone-curve editor: a histogram panel with four such curves on it (RGB, red, green,
// blue), of which the chosen channel is shown and edited; the RGB curve's ends are the panel's black and
// white points.

#include <array>
#include <vector>

#include "colour/histogram_panel.h"
#include "vector/core/types.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxMacCurve : public TvxShape {
    ZF_CLASS(TvxMacCurve, TvxShape)
public:
    explicit TvxMacCurve(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    // 0 and 4 grey, 1 red, 2 green, 3 blue; any other value draws in the diagonal's colour.
    uint8_t Channel() const { return FChannel; }
    void SetChannel(uint8_t Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // Two free values for the curve's user.
    float X() const { return FX; }
    void SetX(float Value) { FX = Value; }
    float Y() const { return FY; }
    void SetY(float Value) { FY = Value; }

    // In the curve's local coordinates, in the order they were added.
    const std::vector<TvxPoint>& Points() const { return FPoints; }
    int Count() const { return static_cast<int>(FPoints.size()); }
    // Moves a point without telling OnChange; an index out of range does nothing.
    void SetPoint(int Index, const TvxPoint& P);
    // Adds P moved by the padding (kept inside the padded area) between the first two points around its X,
    // else at the end; answers the new count.
    int AddPoint(const TvxPoint& P);
    int AddPointXY(float AX, float AY) { return AddPoint({AX, AY}); }
    // Removes the first point equal to P and answers its index; -1 when none is removed (never below two).
    int RemovePoint(const TvxPoint& P);
    // False only when the ends lie strictly inside the padded corners they belong to.
    bool IsEmpty() const;
    // The index of the first point whose handle, grown by 5 units, holds the local point; -1 for none.
    int PointAt(const TvxPoint& P) const;
    bool Dragging() const { return FDragging; }
    int DragIndex() const { return FDragIndex; }

    // The ends to the padded bottom-left and top-right corners.
    virtual void ResetEnds();
    virtual void DoChange();
    // True: the identity (0, 255)-(255, 0) before the ends are reset; false: no points. No OnChange.
    virtual void Clear(bool Identity);

    void DblClick() override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseLeave() override;
    void Paint() override;
    void Realign() override;
    void SetBounds(float X, float Y, float AWidth, float AHeight) override;

private:
    uint8_t FChannel = 0;
    TNotifyEvent FOnChange;
    std::vector<TvxPoint> FPoints;
    bool FDragging = false;
    int FDragIndex = -1;
    float FX = 0;
    float FY = 0;
};

class TvxMacToneCurve : public TvxMacHistogram {
    ZF_CLASS(TvxMacToneCurve, TvxMacHistogram)
public:
    explicit TvxMacToneCurve(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // 0 RGB, 1 red, 2 green, 3 blue; nullptr for any other index.
    TvxMacCurve* Curves(int Index) const;
    uint8_t Channel() const { return FChannel; }
    // 0 RGB, 1 red, 2 green, 3 blue, 4 red, green and blue together.
    virtual void SetChannel(uint8_t Value);
    virtual void ClearCurves(bool Identity);
    // Presets are not kept yet: any number leaves the curves as they are.
    virtual void LoadPreset(int Index) { (void)Index; }
    // The RGB curve's free values.
    float X() const;
    void SetX(float Value);
    float Y() const;
    void SetY(float Value);
    // Sender is the curve that changed.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    virtual void DoChange(TvxMacCurve* Curve);
    // The histogram's points, carried onto the RGB curve's ends.
    void SetBlackPoint(uint8_t Value) override;
    void SetWhitePoint(uint8_t Value) override;
    void DrawGrid() override;
    void Clear() override;

private:
    void CurveChanged(TvxMacCurve* Curve);
    void BuildChannelMenu();

    std::array<TvxMacCurve*, 4> FCurves{};
    uint8_t FChannel = 0;
    TNotifyEvent FOnChange;
};

} // namespace zf
