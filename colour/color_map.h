#pragma once
// TvxMacColorMap: the colour field of the colour picker. Hue runs from left to right, lightness from white at
// the top to black at the bottom, at one saturation the host sets. A press, drag and release report the
// colour under the pointer as "#AARRGGBB" text; colour markers can be shown, clicked and dragged to a new
// colour (only while OnMarkerClick is assigned do the markers take part in mouse handling).

#include <functional>
#include <string>

#include "colour/color_markers.h"
#include "vector/scene/background.h"

namespace zf {

class TvxBitmap;

using TvxMacColorEvent = std::function<void(TObject* Sender, const std::string& AColor)>;

class TvxMacColorMap : public TvxLayout {
    ZF_CLASS(TvxMacColorMap, TvxLayout)
public:
    explicit TvxMacColorMap(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool ChangeColorOnMouseMove() const { return FChangeColorOnMouseMove; }
    void SetChangeColorOnMouseMove(bool value) { FChangeColorOnMouseMove = value; }
    TvxColorMarkers* Markers() const { return FMarkers; }
    float Saturation() const { return FSaturation; }
    // A different value re-renders the map.
    void SetSaturation(float value);
    bool ShowMarkers() const { return FShowMarkers; }
    void SetShowMarkers(bool value);
    const TvxMacColorEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TvxMacColorEvent value) { FOnClick = std::move(value); }
    const TNotifyEvent& OnMarkerChanged() const { return FOnMarkerChanged; }
    void SetOnMarkerChanged(TNotifyEvent value) { FOnMarkerChanged = std::move(value); }
    const TNotifyEvent& OnMarkerClick() const { return FOnMarkerClick; }
    void SetOnMarkerClick(TNotifyEvent value) { FOnMarkerClick = std::move(value); }
    // The rendered map with its markers.
    TvxBitmap* Content() const { return FContent; }

    // Renders the map and the markers again (adding or recolouring markers does not), then repaints.
    void RefreshContent();

    virtual bool MarkerHit(float X, float Y);
    virtual void ColorClick(float X, float Y);
    virtual void DoClick(const std::string& AColor);
    virtual void DoMarkerClick(TvxColorMarker* Marker);
    virtual void DoMarkerChanged(TvxColorMarker* Marker);
    // The map's colour at a local point, from the formula; the point is clamped into the control, alpha 255.
    virtual TvxColor ColorAtPoint(float X, float Y);

    void DoResized() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;

private:
    void DrawMarkers();
    void SetScreenCursorToOwn();

    bool FChangeColorOnMouseMove = false;
    TvxColorMarkers* FMarkers = nullptr;
    TvxMacColorEvent FOnClick;
    TNotifyEvent FOnMarkerChanged;
    TNotifyEvent FOnMarkerClick;
    float FSaturation = 1;
    TvxBitmap* FContent = nullptr;
    bool FShowMarkers = true;
    TvxColorMarker* FDragged = nullptr;
    TvxPoint FPressPoint;
    bool FPressed = false;
};

} // namespace zf
