#pragma once
// TvxCalloutRectangle: a rectangle with a triangular pointer on one side, the outline of call-out panels and
// hint balloons. One path is built from the rectangle settings and the pointer and then filled and stroked.
// A visible call-out stands in the kit's list of open call-outs, so a click elsewhere can hide it.

#include "vector/scene/kit_popups.h"
#include "vector/scene/shapes.h"

namespace zf {

enum TvxCalloutPosition { vxCalloutTop, vxCalloutLeft, vxCalloutBottom, vxCalloutRight };
ZF_ENUM_NAMES(TvxCalloutPosition, "vxCalloutTop", "vxCalloutLeft", "vxCalloutBottom", "vxCalloutRight")

class TvxCalloutRectangle : public TvxRectangle, public IvxCallout {
    ZF_CLASS(TvxCalloutRectangle, TvxRectangle)
public:
    explicit TvxCalloutRectangle(TComponent* AOwner = nullptr);
    ~TvxCalloutRectangle() override;
    void AfterConstruction() override;

    // Rebuilds the outline from the whole local rectangle (not inset by the stroke).
    virtual void CreatePath();
    // The outline of Area with the pointer's centre Offset from the middle of its side; the middle is measured
    // from the object's origin, not from Area's corner.
    void BuildOutline(const TvxRect& Area, float Offset);
    void Paint() override;
    void DoVisibilityChanged() override;
    bool GetStaysOpen() override { return FStaysOpen; }

    TvxPathData* Path() const { return FPath; }
    float CalloutWidth() const { return FCalloutWidth; }
    void SetCalloutWidth(float Value) { ChangePointer(FCalloutWidth, Value); }
    float CalloutLength() const { return FCalloutLength; }
    virtual void SetCalloutLength(float Value) { ChangePointer(FCalloutLength, Value); }
    TvxCalloutPosition CalloutPosition() const { return FCalloutPosition; }
    virtual void SetCalloutPosition(TvxCalloutPosition Value) { ChangePointer(FCalloutPosition, Value); }
    float CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(float Value) { ChangePointer(FCalloutOffset, Value); }
    bool StaysOpen() const { return FStaysOpen; }
    void SetStaysOpen(bool Value) { FStaysOpen = Value; }

private:
    template <class V> void ChangePointer(V& field, const V& value) {
        if (field == value) return;
        field = value;
        CreatePath();
        Repaint();
    }
    void Unlist();

    float FCalloutWidth = 23;
    float FCalloutLength = 11;
    TvxCalloutPosition FCalloutPosition = vxCalloutTop;
    float FCalloutOffset = 0;
    bool FStaysOpen = false;
    TvxPathData* FPath = nullptr; // owned
};

} // namespace zf
