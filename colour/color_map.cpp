/*
 * Renders a field of hues and lightnesses into a bitmap and turns mouse positions back into
 * colours with the same formula. RefreshContent fills the buffer and draws the markers into it;
 * Paint just copies it to the canvas. Mouse gestures are told apart by the capture: a press on the
 * field captures the mouse and reports colours, while a press on a marker does not and may become
 * a drag, with the marker held in FDragged.
 */
#include "colour/color_map.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/cursors.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/screen.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"

namespace zf {

ZF_PUBLISHED(TvxMacColorMap) {
    using T = TvxMacColorMap;
    c.Property("ChangeColorOnMouseMove", &T::ChangeColorOnMouseMove, &T::SetChangeColorOnMouseMove).NoDefault();
    c.Property("OnClick", &T::OnClick, &T::SetOnClick);
    c.Property("OnMarkerChanged", &T::OnMarkerChanged, &T::SetOnMarkerChanged);
    c.Property("OnMarkerClick", &T::OnMarkerClick, &T::SetOnMarkerClick);
    c.Property("Saturation", &T::Saturation, &T::SetSaturation).NoDefault();
    c.Property("ShowMarkers", &T::ShowMarkers, &T::SetShowMarkers).NoDefault();
}

namespace {

// The divisor of a position along a side of n pixels; a side of one pixel (or none) divides by 1.
float Span(int n) { return static_cast<float>(std::max(n - 1, 1)); }

} // namespace

TvxMacColorMap::TvxMacColorMap(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxMacColorMap::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetHitTest(true);
    FContent = Create<TvxBitmap>(1, 1);
    FMarkers = Create<TvxColorMarkers>();
}

void TvxMacColorMap::BeforeDestruction() {
    TvxLayout::BeforeDestruction();
    // FDragged points into FMarkers, so it is dropped before the list is freed.
    FDragged = nullptr;
    FreeAndNil(FContent);
    FreeAndNil(FMarkers);
}

void TvxMacColorMap::SetSaturation(float value) {
    if (value == FSaturation) return;
    FSaturation = value;
    RefreshContent();
}

void TvxMacColorMap::SetShowMarkers(bool value) {
    if (value == FShowMarkers) return;
    FShowMarkers = value;
    RefreshContent();
}

void TvxMacColorMap::RefreshContent() {
    // DoResized can call this before AfterConstruction has made the buffer.
    if (!FContent) return;
    BeginUpdate();
    // A fresh, cleared buffer every time.
    FContent->SetSize(0, 0);
    FContent->SetSize(static_cast<int>(Trunc(Width())), static_cast<int>(Trunc(Height())));
    const int w = FContent->Width(), h = FContent->Height();
    for (int r = 0; r < h; ++r) {
        TvxColor* row = FContent->Scanline(r);
        // Both ends are reached: with 101 rows, row 0 gives 1 (white), row 50 gives 0.5 and row
        // 100 gives 0 (black).
        const float l = 1 - r / Span(h);
        for (int c = 0; c < w; ++c) row[c] = vxHSLtoRGB(c / Span(w), FSaturation, l);
    }
    if (FShowMarkers && FMarkers->Count() > 0) DrawMarkers();
    FContent->Changed();
    EndUpdate();
    Repaint();
}

void TvxMacColorMap::DrawMarkers() {
    TvxCanvas* canvas = FContent->Canvas();
    if (!canvas || !canvas->BeginScene()) return;
    const int w = FContent->Width(), h = FContent->Height();
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->SetStrokeThickness(2);
    // A marker is an eighth of the shorter side across, at most 25: a 160 x 120 map gives 15, a
    // 400 x 300 one 25 instead of 37.5.
    const float s = std::min(std::min(w, h) / 8.0f, 25.0f);
    for (int i = 0; i < FMarkers->Count(); ++i) {
        TvxColorMarker* marker = FMarkers->Items(i);
        float hue = 0, sat = 0, lum = 0;
        vxRGBtoHSL(marker->Color(), hue, sat, lum);
        // The reverse of the render: on a 201 x 101 map, hue 0.5 and lightness 0.25 put the centre
        // at (100, 75).
        const float x = static_cast<float>(Trunc((w - 1) * hue));
        const float y = static_cast<float>(Trunc((1 - lum) * (h - 1)));
        marker->SetRect({x - s / 2, y - s / 2, x + s / 2, y + s / 2});
        // A light marker gets a dark ring and a dark one a light ring.
        const auto grey = static_cast<uint8_t>(255 - Trunc(lum * 255));
        // Lightness 0.75 gives 255 - 191 = 64, a dark grey.
        canvas->Stroke()->SetSolidColor(vxColor(grey, grey, grey));
        canvas->Fill()->SetColor(marker->ColorString());
        canvas->FillEllipse(marker->Rect(), 1);
        canvas->DrawEllipse(marker->Rect(), 1);
    }
    canvas->EndScene();
}

TvxColor TvxMacColorMap::ColorAtPoint(float X, float Y) {
    // A pointer dragged outside reports the nearest edge. The inner max keeps the upper bound at 0
    // or more for a control under one pixel wide, as std::clamp needs ordered bounds.
    X = std::clamp(X, 0.0f, std::max(Width() - 1, 0.0f));
    Y = std::clamp(Y, 0.0f, std::max(Height() - 1, 0.0f));
    return vxHSLtoRGB(X / Span(FContent->Width()), FSaturation, 1 - Y / Span(FContent->Height()));
}

bool TvxMacColorMap::MarkerHit(float X, float Y) {
    if (!FOnMarkerClick) return false;
    return FMarkers->PointOverMarker({X, Y});
}

void TvxMacColorMap::ColorClick(float X, float Y) { DoClick(vxColorToStr(ColorAtPoint(X, Y))); }

void TvxMacColorMap::DoClick(const std::string& AColor) {
    if (FOnClick) FOnClick(this, AColor);
}

void TvxMacColorMap::DoMarkerClick(TvxColorMarker* Marker) {
    if (FOnMarkerClick) FOnMarkerClick(Marker);
}

void TvxMacColorMap::DoMarkerChanged(TvxColorMarker* Marker) {
    if (FOnMarkerChanged) FOnMarkerChanged(Marker);
}

void TvxMacColorMap::SetScreenCursorToOwn() { SetScreenCursor(Cursor()); }

void TvxMacColorMap::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxLayout::MouseDown(Button, Shift, X, Y);
    FPressed = true;
    if (MarkerHit(X, Y)) {
        // The mouse is not captured here, which is how MouseMove and MouseUp know a marker press
        // from a press on the field.
        FPressPoint = {X, Y};
    } else {
        Capture();
        SetScreenCursor(lcl::crCross);
    }
}

void TvxMacColorMap::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxLayout::MouseMove(Shift, X, Y, Dx, Dy);
    const int threshold = DragThreshold();
    // A marker press becomes a drag once the pointer is past the threshold on either axis: with a
    // threshold of 4, a move of 4 is still a click and 5 starts the drag.
    if (FPressed && !FDragged &&
        (std::abs(Trunc(FPressPoint.X - X)) > threshold || std::abs(Trunc(FPressPoint.Y - Y)) > threshold) &&
        MarkerHit(FPressPoint.X, FPressPoint.Y)) {
        FDragged = FMarkers->MarkerAtPoint(FPressPoint);
        // OnMarkerClick fires as the drag starts, before the first OnMarkerChanged; the release
        // that ends the drag does not fire it again.
        DoMarkerClick(FDragged);
        SetScreenCursor(lcl::crDrag);
        return;
    }
    if (FDragged) {
        SetScreenCursor(lcl::crDrag);
        FDragged->SetColor(ColorAtPoint(X, Y));
        DoMarkerChanged(FDragged);
        RefreshContent();
    } else if (!Captured() && MarkerHit(X, Y)) {
        SetScreenCursor(lcl::crHandPoint);
    } else {
        if (Captured())
            SetScreenCursor(lcl::crCross);
        else
            SetScreenCursorToOwn();
        if (Captured() && FChangeColorOnMouseMove) ColorClick(X, Y);
    }
}

void TvxMacColorMap::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    FPressed = false;
    // Read before the inherited call and ReleaseCapture, which can end the capture and with it the
    // way to tell the gestures apart.
    const bool held = Captured();
    TvxLayout::MouseUp(Button, Shift, X, Y);
    ReleaseCapture();
    if (!held && FDragged) {
        FDragged->SetColor(ColorAtPoint(X, Y));
        DoMarkerChanged(FDragged);
        RefreshContent();
        SetScreenCursorToOwn();
    } else if (held || !FOnMarkerClick) {
        // With no OnMarkerClick handler the markers are ignored, so a release counts as a click on
        // the field.
        ColorClick(X, Y);
        SetScreenCursorToOwn();
    } else if (TvxColorMarker* marker = FMarkers->MarkerAtPoint({X, Y})) {
        DoMarkerClick(marker);
    }
    FDragged = nullptr;
}

void TvxMacColorMap::MouseEnter() {
    TvxLayout::MouseEnter();
    FDragged = nullptr;
}

void TvxMacColorMap::MouseLeave() {
    TvxLayout::MouseLeave();
    // Marker drags run without capture, so they end at the control's edge; a release outside might
    // not be seen here.
    FDragged = nullptr;
}

void TvxMacColorMap::DoResized() {
    TvxLayout::DoResized();
    RefreshContent();
}

void TvxMacColorMap::Paint() {
    if (TvxCanvas* canvas = Canvas(); canvas && FContent) {
        // The buffer has whole pixels and the control may not: at a width of 100.5, 100 pixels are
        // stretched over the local rectangle.
        const TvxRect source{0, 0, float(FContent->Width()), float(FContent->Height())};
        canvas->DrawBitmap(FContent, source, LocalRect(), AbsoluteOpacity(), false, 0);
    }
    TvxLayout::Paint();
}

} // namespace zf
