#pragma once
// The marker overlay: a left-button drag from a centre outwards adds an elliptical marker, a right click on
// a marker removes the one added last there. Markers keep their place as fractions of the picture's size, so
// they survive zooming and travel through the object model; a subclass of TvxImage32Marker draws them
// differently.

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "vector/scene/control.h"

namespace zf {

class TvxCanvas;
class TvxImage32;
class TvxImage32MarkerLayer;

class TvxImage32Marker : public TXOMObject {
    ZF_CLASS(TvxImage32Marker, TXOMObject)
public:
    explicit TvxImage32Marker(TCollection* collection = nullptr);

    float X() const { return FX; }
    void SetX(float Value) { FX = Value; }
    float Y() const { return FY; }
    void SetY(float Value) { FY = Value; }
    float RadiusX() const { return FRadiusX; }
    void SetRadiusX(float Value) { FRadiusX = Value; }
    float RadiusY() const { return FRadiusY; }
    void SetRadiusY(float Value) { FRadiusY = Value; }
    void SetCenter(const TvxPoint& P);
    void SetRadius(const TvxPoint& P);
    // The marker's bounds in a picture shown W x H.
    TvxRect GetRect(float W, float H) const;
    // DisplayRect: the marker on the layer; ImageRect: the same region in picture pixels.
    virtual void Paint(TvxImage32MarkerLayer* Layer, TvxCanvas* Canvas, const TvxRect& DisplayRect,
                       const TvxRect& ImageRect);

private:
    float FX = 0, FY = 0, FRadiusX = 0.1f, FRadiusY = 0.1f;
};

class TvxImage32Markers : public TXOMClass {
    ZF_CLASS(TvxImage32Markers, TXOMClass)
public:
    explicit TvxImage32Markers(TPersistent* owner = nullptr, const std::string& name = "");
    TvxImage32Marker* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
};

class TvxImage32MarkerLayer : public TvxControl {
    ZF_CLASS(TvxImage32MarkerLayer, TvxControl)
public:
    explicit TvxImage32MarkerLayer(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

    TvxImage32Markers* Markers() const { return FMarkers; }
    TClass MarkerClass() const { return FMarkerClass; }
    // nullptr stands for TvxImage32Marker.
    void SetMarkerClass(TClass Value);
    // Markers under P (layer coordinates), last added first; at most MaxCount when it is above 0.
    bool MarkersAtPoint(const TvxPoint& P, std::vector<TvxImage32Marker*>& List, int MaxCount) const;
    // The first image control among the layer's parents.
    TvxImage32* ImageControl() const;
    bool Dragging() const { return FDragging; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    virtual void DoChange();
    virtual void Clear();

private:
    TvxImage32Markers* FMarkers = nullptr; // owned
    TClass FMarkerClass = nullptr;
    TvxPoint FDownPoint{}, FCurrentPoint{};
    bool FDragging = false;
    TNotifyEvent FOnChange;
};

} // namespace zf
