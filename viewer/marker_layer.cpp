/*
 * Lets the user place elliptical markers on an image by dragging and remove them with the right
 * button. A left press fixes the centre, moves update the current point, and the release turns
 * both into a marker in the collection. Positions and radii are divided by the layer's size when
 * stored and multiplied by it again for hit tests and painting. Paint hands each marker its area
 * on the layer and the matching area in picture pixels, then draws the frame of a drag in
 * progress.
 */
#include "viewer/marker_layer.h"

#include <algorithm>
#include <cmath>

#include "imaging/bitmap32.h"
#include "platform/lcl/cursors.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"
#include "viewer/image32.h"

namespace zf {

ZF_PUBLISHED(TvxImage32Marker) {
    using T = TvxImage32Marker;
    c.Property("X", &T::X, &T::SetX);
    c.Property("Y", &T::Y, &T::SetY);
    c.Property("RadiusX", &T::RadiusX, &T::SetRadiusX);
    c.Property("RadiusY", &T::RadiusY, &T::SetRadiusY);
}
ZF_IMPLEMENT_CLASS(TvxImage32Markers)
ZF_IMPLEMENT_CLASS(TvxImage32MarkerLayer)

// --- TvxImage32Marker ---------------------------------------------------------------------------------------

TvxImage32Marker::TvxImage32Marker(TCollection* collection) : TXOMObject(collection) {}

void TvxImage32Marker::SetCenter(const TvxPoint& P) {
    FX = P.X;
    FY = P.Y;
}

void TvxImage32Marker::SetRadius(const TvxPoint& P) {
    FRadiusX = P.X;
    FRadiusY = P.Y;
}

// Fractions times the shown size: a centre of 0.5 and a radius of 0.1 in 800 by 600 give 320 to
// 480 across and 240 to 360 down.
TvxRect TvxImage32Marker::GetRect(float W, float H) const {
    return {W * (FX - FRadiusX), H * (FY - FRadiusY), W * (FX + FRadiusX), H * (FY + FRadiusY)};
}

// The default look is a half-transparent black ellipse. It needs only the display area; the
// picture area is there for subclasses.
void TvxImage32Marker::Paint(TvxImage32MarkerLayer* Layer, TvxCanvas* Canvas, const TvxRect& DisplayRect,
                             const TvxRect&) {
    Canvas->Fill()->SetStyle(vxBrushSolid);
    Canvas->Fill()->SetSolidColor(vxColor(0, 0, 0, 128));
    Canvas->FillEllipse(DisplayRect, Layer->AbsoluteOpacity());
}

// --- TvxImage32Markers --------------------------------------------------------------------------------------

TvxImage32Markers::TvxImage32Markers(TPersistent* owner, const std::string& name)
    : TXOMClass(TvxImage32Marker::StaticClass(), owner, name) {}

// The cast is unchecked and relies on the collection holding TvxImage32Marker or classes derived
// from it, as its constructor declares.
TvxImage32Marker* TvxImage32Markers::Items(int index) const {
    return static_cast<TvxImage32Marker*>(TXOMClass::Items(index));
}

void TvxImage32Markers::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

// --- TvxImage32MarkerLayer ----------------------------------------------------------------------------------

TvxImage32MarkerLayer::TvxImage32MarkerLayer(TComponent* AOwner) : TvxControl(AOwner) {}

void TvxImage32MarkerLayer::AfterConstruction() {
    TvxControl::AfterConstruction();
    FMarkers = Create<TvxImage32Markers>();
    FMarkerClass = TvxImage32Marker::StaticClass();
    SetCursor(lcl::crCross);
}

void TvxImage32MarkerLayer::BeforeDestruction() {
    TvxControl::BeforeDestruction();
    FreeAndNil(FMarkers);
}

// The class has to derive from TvxImage32Marker, because MouseUp casts the new instance without a
// check. Markers already present keep their class.
void TvxImage32MarkerLayer::SetMarkerClass(TClass Value) {
    FMarkerClass = Value ? Value : TvxImage32Marker::StaticClass();
}

TvxImage32* TvxImage32MarkerLayer::ImageControl() const {
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* image = dynamic_cast<TvxImage32*>(p)) return image;
    return nullptr;
}

bool TvxImage32MarkerLayer::MarkersAtPoint(const TvxPoint& P, std::vector<TvxImage32Marker*>& List,
                                           int MaxCount) const {
    bool found = false;
    // Later markers are painted over earlier ones, so the backward walk finds the topmost first.
    // The test uses the bounding rectangle, so a point in a corner outside the ellipse also
    // counts. Entries already in List count towards MaxCount.
    for (int i = FMarkers->Count() - 1; i >= 0; --i) {
        TvxImage32Marker* marker = FMarkers->Items(i);
        if (!vxPtInRect(P, marker->GetRect(FWidth, FHeight))) continue;
        List.push_back(marker);
        found = true;
        if (MaxCount > 0 && int(List.size()) >= MaxCount) break;
    }
    return found;
}

void TvxImage32MarkerLayer::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxImage32MarkerLayer::Clear() {
    FMarkers->Clear();
    Repaint();
}

void TvxImage32MarkerLayer::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FDownPoint = {X, Y};
    FCurrentPoint = FDownPoint;
    FDragging = true;
    // Capture keeps the moves and the release coming here when the mouse leaves the layer.
    Capture();
}

void TvxImage32MarkerLayer::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FDragging) return;
    FCurrentPoint = {X, Y};
    Repaint();
}

void TvxImage32MarkerLayer::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    FCurrentPoint = {X, Y};
    if (Button == mbLeft) {
        FDragging = false;
        const float dx = std::fabs(FCurrentPoint.X - FDownPoint.X), dy = std::fabs(FCurrentPoint.Y - FDownPoint.Y);
        // A plain click or an exactly horizontal or vertical drag has no area and adds nothing.
        // The size tests also prevent a division by zero below.
        if (dx > 0 && dy > 0 && FWidth > 0 && FHeight > 0) {
            auto* marker = static_cast<TvxImage32Marker*>(CreateInstance(FMarkerClass, FMarkers));
            // On a layer of 400 by 200, a drag from (100, 50) to (140, 70) gives the centre (0.25,
            // 0.25) and the radii (0.1, 0.1).
            marker->SetCenter({FDownPoint.X / FWidth, FDownPoint.Y / FHeight});
            marker->SetRadius({dx / FWidth, dy / FHeight});
        }
        ReleaseCapture();
        Repaint();
    } else if (Button == mbRight) {
        std::vector<TvxImage32Marker*> hit;
        if (MarkersAtPoint(FCurrentPoint, hit, 1)) hit.front()->Free();
        Repaint();
    }
}

void TvxImage32MarkerLayer::Paint() {
    TvxControl::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // A subclass may change the canvas while it paints its marker; restoring the state keeps that
    // away from the drag frame below.
    const int state = canvas->SaveCanvas();
    if (TvxImage32* image = ImageControl()) {
        float s = image->BitmapScale();
        if (s == 0) s = 1e-8f;
        TvxBitmap32* picture = image->Bitmap32();
        const TvxRect bounds = picture ? TvxRect{0, 0, float(picture->Width()), float(picture->Height())}
                                       : TvxRect{0, 0, FWidth / s, FHeight / s};
        for (int i = 0; i < FMarkers->Count(); ++i) {
            TvxImage32Marker* marker = FMarkers->Items(i);
            const TvxRect D = marker->GetRect(FWidth, FHeight);
            const TvxPoint c = vxRectCenterPoint(D);
            // From layer units to picture pixels: at scale 0.5 a marker from 100 to 200 has its
            // centre at 150 / 0.5 = 300 and a half width of 100, so it covers pixels 200 to 400.
            const float hw = vxRectWidth(D) / s / 2, hh = vxRectHeight(D) / s / 2;
            const TvxRect I = vxRectConstrain({c.X / s - hw, c.Y / s - hh, c.X / s + hw, c.Y / s + hh}, bounds);
            marker->Paint(this, canvas, D, I);
        }
    }
    canvas->RestoreCanvas(state);
    if (!FDragging) return;
    // The drag distance is mirrored around the press point, so the frame has the same bounds as
    // the marker MouseUp will add.
    const float dx = std::fabs(FCurrentPoint.X - FDownPoint.X), dy = std::fabs(FCurrentPoint.Y - FDownPoint.Y);
    const TvxRect R{FDownPoint.X - dx, FDownPoint.Y - dy, FDownPoint.X + dx, FDownPoint.Y + dy};
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF000000");
    canvas->DrawRect(vxOffsetedRect(R, 1, 1), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    canvas->Stroke()->SetColor("#FFFFFFFF");
    canvas->DrawRect(R, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
}

} // namespace zf
