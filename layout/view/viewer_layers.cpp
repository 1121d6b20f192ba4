/*
 * Gives the viewer's layers their behaviour: free-drawing layers, optionally cached, and
 * positioned layers whose float location is turned into control pixels with the viewer's bitmap
 * rectangle and zoom. A change is told to the viewer first, then a repaint is asked for, then
 * OnChanged runs. In the rubber band a press stores the drag state, the starting location and the
 * press point; moves build a proposal from these, which passes the size limits, OnResizing and
 * snapping before SetLocation takes it and refreshes corners and outline. Painting also records
 * where the rotation handle lies, and hit tests and presses read that rectangle.
 */
#include "layout/view/viewer_layers.h"

#include <algorithm>
#include <cmath>

#include "layout/bitmap/raster_shapes.h"
#include "layout/view/layout_viewer.h"
#include "helpers/integer_geometry.h"
#include "layout/view/selection_layers.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvCustomLayer)
ZF_IMPLEMENT_CLASS(TcvBufferedCustomLayer)
ZF_IMPLEMENT_CLASS(TcvPositionedLayer)
ZF_IMPLEMENT_CLASS(TcvBitmapLayer)
ZF_IMPLEMENT_CLASS(TcvRubberBandLayer)

// --- TcvCustomLayer -------------------------------------------------------------------------------

TcvCustomLayer::TcvCustomLayer(TcvImageViewer* Viewer) : TViewLayer(Viewer) {}

TcvCustomLayer::~TcvCustomLayer() {
    // FViewer is null for a layer of no viewer or one the viewer has already dropped, so there is
    // nobody to tell then.
    if (FViewer) FViewer->LayerRemoved(this);
}

// Turning the flag off leaves the layer where it stands; only turning it on moves it.
void TcvCustomLayer::SetAlwaysOnTop(bool V) {
    FAlwaysOnTop = V;
    if (V) BringToFront();
}

bool TcvCustomLayer::WheelUp(lcl::TShiftState, TPoint) { return false; }
bool TcvCustomLayer::WheelDown(lcl::TShiftState, TPoint) { return false; }
bool TcvCustomLayer::DblClick(lcl::TShiftState, int, int) { return false; }

void TcvCustomLayer::Changed() {
    if (FViewer) FViewer->LayerChanged(this);
    Update();
    if (OnChanged) OnChanged(this);
}

// Moves the layer within the stack, with the index clamped to it. The guard turns a nested
// SetIndex on this layer, for instance out of LayerChanged, into a no-op. LayerChanged comes
// before the move, while the layer still has its old index. An always-on-top layer is put back
// afterwards: in a stack of 4, SetIndex(1) takes it to 1 and then to 3.
void TcvCustomLayer::SetIndex(int Value) {
    if (FIndexGuard || !FViewer) return;
    FIndexGuard = true;
    try {
        int target = std::clamp(Value, 0, FViewer->LayerCount() - 1);
        if (target != Index()) FViewer->LayerChanged(this);
        TViewLayer::SetIndex(Value);
        if (FAlwaysOnTop && Index() != FViewer->LayerCount() - 1) TViewLayer::SetIndex(FViewer->LayerCount() - 1);
    } catch (...) {
        // Without this reset an exception would leave the guard set and every later SetIndex would
        // be ignored.
        FIndexGuard = false;
        throw;
    }
    FIndexGuard = false;
}

// Only the step from hidden to visible calls Changed here; TcvPositionedLayer calls it for hiding
// as well.
void TcvCustomLayer::SetLayerOptions(uint32_t Value) {
    bool wasHidden = !Visible();
    TViewLayer::SetLayerOptions(Value);
    if ((Value & LOB_VISIBLE) && wasHidden) Changed();
}

void TcvCustomLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // The press that carries ssDouble stops here and does not reach the inherited MouseDown.
    if (Shift.Contains(lcl::ssDouble)) return;
    TViewLayer::MouseDown(Button, Shift, X, Y);
}

// Accepts no point by itself, so a descendant that wants the mouse has to override this or have
// OnHitTest pass the point.
bool TcvCustomLayer::DoHitTest(int, int) { return false; }

// --- TcvBufferedCustomLayer -----------------------------------------------------------------------

TcvBufferedCustomLayer::TcvBufferedCustomLayer(TcvImageViewer* Viewer) : TcvCustomLayer(Viewer) {}

void TcvBufferedCustomLayer::InvalidateBuffer() {
    // A left edge of -1 is what HasCache reads as no cache; the pixels are given up along with it.
    FCacheRect = {-1, -1, -1, -1};
    FCache.SetSize(0, 0);
}

// Replays the cached pixels while the reference rectangle and the buffer size are unchanged,
// otherwise draws and caches anew. The cache is a copy of the whole buffer, including what was in
// it before DoPaint, so new content under an unchanged rectangle shows only after
// InvalidateBuffer.
void TcvBufferedCustomLayer::Paint(TBitmap32* Buffer) {
    if (!Visible()) return;
    TRect ref{0, 0, Buffer->Width(), Buffer->Height()};
    if (FViewer) ref = FReferenceKind == 0 ? FViewer->GetBitmapRect() : FViewer->GetViewportRect();
    if (FBuffered && ref == FCacheRect && FCache.Width() == Buffer->Width() && FCache.Height() == Buffer->Height()) {
        // The factors are widened before the multiplication so that the pixel count of a large
        // buffer is not computed in int.
        std::copy(FCache.Bits(), FCache.Bits() + size_t(FCache.Width()) * size_t(FCache.Height()), Buffer->Bits());
        return;
    }
    DoPaint(Buffer);
    if (FBuffered) {
        FCacheRect = ref;
        FCache.SetSize(Buffer->Width(), Buffer->Height());
        std::copy(Buffer->Bits(), Buffer->Bits() + size_t(Buffer->Width()) * size_t(Buffer->Height()), FCache.Bits());
    }
}

// --- TcvPositionedLayer ---------------------------------------------------------------------------

TcvPositionedLayer::TcvPositionedLayer(TcvImageViewer* Viewer) : TViewLayer(Viewer) {}

TcvPositionedLayer::~TcvPositionedLayer() {
    if (FViewer) FViewer->LayerRemoved(this);
}

void TcvPositionedLayer::SetLocation(const TViewFloatRect& Value) {
    // An equal location ends here without any notice. Code that needs Changed to run for the same
    // location must alter FLocation first, as the rubber band does.
    if (Value == FLocation) return;
    FLocation = Value;
    Changed();
}

// Scales first and then shifts by the bitmap's corner: with the bitmap at 10 and zoom 2, a left
// edge of 5 becomes 20. An unscaled layer already holds control coordinates.
TViewFloatRect TcvPositionedLayer::MapToControl(const TViewFloatRect& R) const {
    if (!FScaled || !FViewer) return R;
    TRect b = FViewer->GetBitmapRect();
    float z = FViewer->GetZoom();
    return {b.Left + R.Left * z, b.Top + R.Top * z, b.Left + R.Right * z, b.Top + R.Bottom * z};
}

// Inverse of MapToControl, so 20 gives (20 - 10) / 2 = 5 again; the zoom must not be 0.
TViewFloatRect TcvPositionedLayer::MapFromControl(const TViewFloatRect& R) const {
    if (!FScaled || !FViewer) return R;
    TRect b = FViewer->GetBitmapRect();
    float z = FViewer->GetZoom();
    return {(R.Left - b.Left) / z, (R.Top - b.Top) / z, (R.Right - b.Left) / z, (R.Bottom - b.Top) / z};
}

TViewFloatRect TcvPositionedLayer::GetAdjustedLocation() { return MapToControl(FLocation); }

void TcvPositionedLayer::Changed() {
    if (FViewer) FViewer->LayerChanged(this);
    Update();
    if (OnChanged) OnChanged(this);
}

void TcvPositionedLayer::SetIndex(int Value) {
    if (!FViewer) return;
    int target = std::clamp(Value, 0, FViewer->LayerCount() - 1);
    // The viewer is told before the move and only when the clamped index differs from the present
    // one.
    if (target != Index()) FViewer->LayerChanged(this);
    TViewLayer::SetIndex(Value);
}

void TcvPositionedLayer::SetLayerOptions(uint32_t Value) {
    bool was = Visible();
    TViewLayer::SetLayerOptions(Value);
    if (was != Visible()) Changed();
}

// --- TcvBitmapLayer -------------------------------------------------------------------------------

TcvBitmapLayer::TcvBitmapLayer(TcvImageViewer* Viewer) : TcvPositionedLayer(Viewer) {
    FScaled = true;
    FBitmap.SetDrawMode(dmBlend);
}

void TcvBitmapLayer::Paint(TBitmap32* Buffer) {
    if (FBitmap.Empty()) return;
    TRect r = RoundRect(GetAdjustedLocation());
    // Compares the rounded control size with the bitmap's: a 100 x 50 bitmap in a 100 x 50
    // location is drawn directly at zoom 1 and stretched to 200 x 100 at zoom 2.
    if (r.Right - r.Left == FBitmap.Width() && r.Bottom - r.Top == FBitmap.Height())
        FBitmap.DrawTo(Buffer, r.Left, r.Top);
    else
        StretchDraw(FBitmap, Buffer, r, FBitmap.Resampler());
}

// --- float corner rotation ------------------------------------------------------------------------

TViewFloatRect RotateFloatRect(const TViewFloatRect& R, TFloatPoint* Polygon, int LastPoint, double A) {
    // LastPoint is the index of the last point, not a count, so 4 points mean 3. The check
    // precedes the first write to Polygon.
    if (LastPoint != 3)
        throw Exception("Invalid number of points for RotateRect. Make sure that APolygon has a length of 4 elements");
    Polygon[0] = {R.Left, R.Top};
    Polygon[1] = {R.Right, R.Top};
    Polygon[2] = {R.Right, R.Bottom};
    Polygon[3] = {R.Left, R.Bottom};
    double cx = (double(R.Left) + R.Right) / 2, cy = (double(R.Top) + R.Bottom) / 2;
    // With no angle the corners stay exactly those of R, untouched by the trip through the centre.
    if (A != 0) {
        float a = float(A * M_PI / 180);
        double c = std::cos(a), s = std::sin(a);
        for (int i = 0; i < 4; ++i) {
            double x = Polygon[i].X - cx, y = Polygon[i].Y - cy;
            // As Y grows downwards, a positive angle turns clockwise on screen. For (0, 0, 4, 2)
            // and 90 degrees the centre is (2, 1), the top left corner goes to (3, -1) and the
            // bounds become (1, -1, 3, 3).
            Polygon[i] = {cx + c * x - s * y, cy + s * x + c * y};
        }
    }
    TViewFloatRect b{float(Polygon[0].X), float(Polygon[0].Y), float(Polygon[0].X), float(Polygon[0].Y)};
    for (int i = 1; i < 4; ++i) {
        b.Left = std::min(b.Left, float(Polygon[i].X));
        b.Top = std::min(b.Top, float(Polygon[i].Y));
        b.Right = std::max(b.Right, float(Polygon[i].X));
        b.Bottom = std::max(b.Bottom, float(Polygon[i].Y));
    }
    return b;
}

// --- TcvRubberBandLayer ---------------------------------------------------------------------------

TcvRubberBandLayer::TcvRubberBandLayer(TcvImageViewer* Viewer) : TcvPositionedLayer(Viewer) {
    FHandles = TRBHandles{rhCenter, rhSides, rhCorners, rhFrame};
    FrameStipple = {clWhite32, clWhite32, clBlack32, clBlack32};
    // This replaces the whole option word; the mouse-events bit is what lets the frame be dragged.
    SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    FLocation = {};
    TViewFloatRect loc = FLocation;
    // A location different from loc gets SetLocation past the equality test, so Changed runs even
    // for the initial empty rectangle.
    FLocation = {1, 1, 1, 1};
    SetLocation(loc);
}

TcvRubberBandLayer::~TcvRubberBandLayer() = default;

void TcvRubberBandLayer::SetHandles(TRBHandles Value) {
    FHandles = Value;
    Update();
}

// Corners, bounds and outline are computed before the inherited call, so an OnChanged handler
// already sees them for the new location. They are refreshed even when the location is equal and
// no notice follows.
void TcvRubberBandLayer::SetLocation(const TViewFloatRect& Value) {
    std::array<TFloatPoint, 4> corners;
    FRotatedBounds = RotateFloatRect(Value, corners.data(), 3, FAngle);
    FCorners = corners;
    // The outline is 16.16 fixed point: 1.5 is stored as 98304. Coordinates have to stay within
    // about 32767 either way to fit.
    FOutline.resize(4);
    for (int i = 0; i < 4; ++i)
        FOutline[size_t(i)] = {int32_t(Round(corners[size_t(i)].X * 65536)), int32_t(Round(corners[size_t(i)].Y * 65536))};
    TcvPositionedLayer::SetLocation(Value);
}

void TcvRubberBandLayer::SetOutlineAngle(double A) {
    FAngle = A;
    TViewFloatRect loc = FLocation;
    // Shifting the left edge by 1 makes the unchanged location count as new, so the turned outline
    // is announced through Changed; SetLocation then restores the true value.
    FLocation = {loc.Left - 1, loc.Top, loc.Right, loc.Bottom};
    SetLocation(loc);
}

// For a turned outline this is the box around the turned corners, taken in location units and only
// then mapped to control pixels.
TViewFloatRect TcvRubberBandLayer::GetAdjustedLocation() {
    TViewFloatRect r = FLocation;
    if (FAngle != 0) r = RotateFloatRect(FLocation, FCorners.data(), 3, FAngle);
    return MapToControl(r);
}

TViewFloatRect TcvRubberBandLayer::LocationToControl(const TViewFloatRect& R) { return MapToControl(R); }
TViewFloatRect TcvRubberBandLayer::ControlToLocation(const TViewFloatRect& R) { return MapFromControl(R); }

TRect TcvRubberBandLayer::LocationRect() const { return RoundRect(FLocation); }
TRect TcvRubberBandLayer::ControlRect() { return RoundRect(LocationToControl(FLocation)); }
// Derived from the rounded edges, not from the rounded width: edges 0.6 and 2.4 round to 1 and 2,
// which gives 1 although the float width is 1.8.
int TcvRubberBandLayer::LocationWidth() const { return LocationRect().Right - LocationRect().Left; }
int TcvRubberBandLayer::LocationHeight() const { return LocationRect().Bottom - LocationRect().Top; }

void TcvRubberBandLayer::SetControlLocation(const TViewFloatRect& R) {
    // While the viewer is rendering, R is taken as the location without conversion.
    if (FViewer && FViewer->Rendering()) SetLocation(R);
    else SetLocation(ControlToLocation(R));
}

bool TcvRubberBandLayer::DblClick(lcl::TShiftState, int, int) { return false; }

std::vector<TFixedPoint> TcvRubberBandLayer::GetOutline() {
    if (!FScaled || !FViewer) return FOutline;
    std::vector<TFixedPoint> result;
    for (const TFixedPoint& p : FOutline) {
        // Each point leaves fixed point for the viewer's mapping and is returned to it afterwards.
        // FOutline itself stays in picture coordinates.
        TFloatPoint c = FViewer->BitmapToControlF({double(p.X) / 65536, double(p.Y) / 65536});
        result.push_back({int32_t(Round(c.X * 65536)), int32_t(Round(c.Y * 65536))});
    }
    return result;
}

void TcvRubberBandLayer::FocusEnter() {
    // Focused is already true inside OnFocusEnter and still true inside OnFocusExit.
    FFocused = true;
    if (OnFocusEnter) OnFocusEnter(this);
}

void TcvRubberBandLayer::FocusExit() {
    if (OnFocusExit) OnFocusExit(this);
    FFocused = false;
}

// Answers the clockwise angle of P about the rotation centre, measured from the right. dy is
// flipped to point up, c is the counterclockwise angle, and 360 - c reverses it. A point 10 left
// and 10 below has atan(1) = 45, c = 225 and the answer 135. Straight right gives 360 rather than
// 0, and the centre itself counts as straight above, 270.
double TcvRubberBandLayer::AngleFromPoint(TPoint P) {
    double dx = P.X - FRotationCenter.X, dy = FRotationCenter.Y - P.Y;
    double c;
    if (dx == 0) c = dy >= 0 ? 90 : 270;
    else {
        c = std::atan(dy / dx) * 180 / M_PI;
        if (dx < 0) c += 180;
        else if (dy < 0) c += 360;
    }
    double a = 360 - c;
    while (a > 360) a -= 360;
    while (a < 0) a += 360;
    return a;
}

// Turns only the rotation handle; the outline keeps the angle given to SetOutlineAngle.
void TcvRubberBandLayer::SetAngle(double A) {
    FHandleAngle = A;
    Changed();
}

// Works on the unturned location in control pixels, even when the outline is turned. The order
// decides where areas overlap: corners, then sides, then moving, so a small frame can still be
// resized by its corners.
TRBDragState TcvRubberBandLayer::GetDragState(int X, int Y) {
    TViewFloatRect r = LocationToControl(FLocation);
    // Reaches one pixel beyond the painted handle: with size 3 and an edge at 100, X from 96 to
    // 104 hits.
    float hs = float(FHandleSize + 1);
    float cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    bool dl = std::fabs(r.Left - X) <= hs, dr = std::fabs(r.Right - X) <= hs;
    bool dt = std::fabs(r.Top - Y) <= hs, db = std::fabs(r.Bottom - Y) <= hs;
    bool dh = std::fabs(cx - X) <= hs, dv = std::fabs(cy - Y) <= hs;
    if (FHandles.Contains(rhCorners)) {
        if (dt && dl) return dsSizeTL;
        if (dt && dr) return dsSizeTR;
        if (db && dl) return dsSizeBL;
        if (db && dr) return dsSizeBR;
    }
    if (FHandles.Contains(rhSides)) {
        if (dh && dt) return dsSizeT;
        if (dh && db) return dsSizeB;
        if (dv && dl) return dsSizeL;
        if (dv && dr) return dsSizeR;
    }
    bool inside = X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
    if (FHandles.Contains(rhCenter) && inside) return dsMove;
    // Matters when rhCenter is absent: the frame then moves only when gripped in the band along
    // its edges, and only from within.
    if (FHandles.Contains(rhFrame) && inside && (dl || dr || dt || db)) return dsMove;
    return dsNone;
}

bool TcvRubberBandLayer::DoHitTest(int X, int Y) {
    // The rectangle comes from the last painting of the rotation handle; it starts out empty and
    // so holds no point until then.
    if (X >= FHandleRect.Left && X < FHandleRect.Right && Y >= FHandleRect.Top && Y < FHandleRect.Bottom)
        return true;
    return GetDragState(X, Y) != dsNone;
}

void TcvRubberBandLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // A drag already under way keeps its state, starting location and press point when another
    // button goes down.
    if (!FIsDragging) {
        FDragState = GetDragState(X, Y);
        FIsDragging = FDragState != dsNone;
        if (FIsDragging) {
            FOldLocation = FLocation;
            TViewFloatRect p = ControlToLocation({float(X), float(Y), float(X), float(Y)});
            FPressPoint = {p.Left, p.Top};
        }
    }
    TcvPositionedLayer::MouseDown(Button, Shift, X, Y);
    if (Button == lcl::mbLeft) {
        FRotating = false;
        // The rotation handle wins over a resize or move that started at the same point. The
        // centre is taken in control pixels because AngleFromPoint compares it with the mouse
        // position.
        if (FRotationHandle && X >= FHandleRect.Left && X < FHandleRect.Right && Y >= FHandleRect.Top &&
            Y < FHandleRect.Bottom) {
            FDragState = dsNone;
            FIsDragging = false;
            FRotationCenter = RectCenter(ControlRect());
            FRotating = true;
        }
    }
    if (FViewer && FViewer->SelectionLayer() != static_cast<TViewLayer*>(this)) FViewer->PressSwallow().Include(Button);
}

void TcvRubberBandLayer::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    if (FIsDragging && FDragState != dsNone) {
        TViewFloatRect p = ControlToLocation({float(X), float(Y), float(X), float(Y)});
        float dx = float(p.Left - FPressPoint.X), dy = float(p.Top - FPressPoint.Y);
        // Each proposal starts from the location at the press plus the whole offset, so rounding
        // and snapping of earlier moves do not add up. At zoom 2, 20 control pixels are an offset
        // of 10.
        TViewFloatRect n = FOldLocation;
        bool left = false, top = false;
        switch (FDragState) {
            case dsMove: n = {n.Left + dx, n.Top + dy, n.Right + dx, n.Bottom + dy}; break;
            case dsSizeL: n.Left += dx, left = true; break;
            case dsSizeT: n.Top += dy, top = true; break;
            case dsSizeR: n.Right += dx; break;
            case dsSizeB: n.Bottom += dy; break;
            case dsSizeTL: n.Left += dx, n.Top += dy, left = top = true; break;
            case dsSizeTR: n.Right += dx, n.Top += dy, top = true; break;
            case dsSizeBL: n.Left += dx, n.Bottom += dy, left = true; break;
            case dsSizeBR: n.Right += dx, n.Bottom += dy; break;
            case dsNone: break;
        }
        if (FDragState != dsMove) {
            // Keeps the moving edge on its side of the fixed one; sign is -1 for a left or top
            // edge. With the right edge fixed at 50, a minimum of 10 and the left edge dragged to
            // 60, size is -10, is raised to 10 and puts the edge at 40. A maximum of 0 means no
            // upper limit.
            auto limit = [](float& moving, float fixed, float sign, float lo, float hi) {
                float size = (moving - fixed) * sign;
                if (size < lo) size = lo;
                if (hi > 0 && size > hi) size = hi;
                moving = fixed + size * sign;
            };
            // A drag of only the top or bottom edge leaves the width alone, and likewise for the
            // height below.
            if (left) limit(n.Left, n.Right, -1, MinWidth, MaxWidth);
            else if (FDragState != dsSizeT && FDragState != dsSizeB) limit(n.Right, n.Left, 1, MinWidth, MaxWidth);
            if (top) limit(n.Top, n.Bottom, -1, MinHeight, MaxHeight);
            else if (FDragState != dsSizeL && FDragState != dsSizeR) limit(n.Bottom, n.Top, 1, MinHeight, MaxHeight);
        }
        // Handler and snapping act after the limits, and the limits are not applied again to their
        // result.
        DoResizing(FOldLocation, n, FDragState, Shift);
        // OnUserChange follows only a drag that really altered the location; a SetLocation from
        // code does not raise it.
        if (!(n == FLocation)) {
            SetLocation(n);
            if (OnUserChange) OnUserChange(this);
        }
    }
    TcvPositionedLayer::MouseMove(Shift, X, Y);
    if (FRotating) SetAngle(AngleFromPoint({X, Y}));
}

// Releasing any button ends a drag, but only the left one ends a rotation. During the inherited
// call the drag is already over while Rotating still holds.
void TcvRubberBandLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    FIsDragging = false;
    TcvPositionedLayer::MouseUp(Button, Shift, X, Y);
    if (Button == lcl::mbLeft) FRotating = false;
}

void TcvRubberBandLayer::DoResizing(const TViewFloatRect& OldLocation, TViewFloatRect& NewLocation,
                                    TRBDragState DragState, lcl::TShiftState Shift) {
    if (OnResizing) OnResizing(this, OldLocation, NewLocation, DragState, Shift);
    // Snapping sees the location as the handler left it; holding Alt suspends it.
    if (FSnapToLayers && !Shift.Contains(lcl::ssAlt)) SnapEdges(OldLocation, NewLocation);
}

// Pulls the edges of N to those of other visible rubber bands, or to the picture's edges where
// none is near enough. Horizontal and vertical are settled separately.
void TcvRubberBandLayer::SnapEdges(const TViewFloatRect& O, TViewFloatRect& N) {
    if (!FViewer) return;
    TcvBitmap32* pic = FViewer->Picture();
    // The reach is 1% of the picture's shorter side divided by the zoom, at least 5: a 2000 x 1000
    // picture gives 10 at zoom 1, and 2.5, raised to 5, at zoom 4.
    double t = std::min(pic->Width(), pic->Height()) / 100.0 / FViewer->GetZoom();
    if (t < 5) t = 5;
    float wN = N.Width(), hN = N.Height(), wO = O.Width(), hO = O.Height();
    // Adding an offset to both float edges can alter the width by a trace; without this tolerance
    // a move would be taken for a resize.
    if (std::fabs(wN - wO) < 0.00001f) wO = wN;
    if (std::fabs(hN - hO) < 0.00001f) hO = hN;
    bool sizingX = wN != wO, sizingY = hN != hO;

    struct Best {
        double Dist = 1e9;
        float* Edge = nullptr;
        float Target = 0;
    };
    Best a, b, c, d;
    auto offer = [&](Best& best, float& edge, float oldEdge, float target) {
        // An edge the drag did not move is no candidate. On equal distance the earlier offer
        // stays, so the lower layer wins.
        if (edge == oldEdge) return;
        double dist = std::fabs(double(edge) - target);
        if (dist < t && dist < best.Dist) best = {dist, &edge, target};
    };
    for (int i = 0; i < FViewer->LayerCount(); ++i) {
        auto* l = dynamic_cast<TcvRubberBandLayer*>(FViewer->Layers(i));
        if (!l || l == this || !l->Visible()) continue;
        const TViewFloatRect& r = l->Location();
        // Both edges of N are offered to each edge of the other frame, so frames can line up or
        // sit side by side.
        offer(a, N.Left, O.Left, r.Left);
        offer(a, N.Right, O.Right, r.Left);
        offer(b, N.Right, O.Right, r.Right);
        offer(b, N.Left, O.Left, r.Right);
        offer(c, N.Top, O.Top, r.Top);
        offer(c, N.Bottom, O.Bottom, r.Top);
        offer(d, N.Bottom, O.Bottom, r.Bottom);
        offer(d, N.Top, O.Top, r.Bottom);
    }
    auto apply = [](float* edge, float target, bool sizing, float& lo, float& hi) {
        if (sizing) *edge = target;
        else {
            // The shift is taken before lo and hi change, because edge points to one of them.
            // Moving both keeps the size.
            float shift = target - *edge;
            lo += shift;
            hi += shift;
        }
    };
    const Best* h = a.Edge && (!b.Edge || a.Dist <= b.Dist) ? &a : (b.Edge ? &b : nullptr);
    if (h) apply(h->Edge, h->Target, sizingX, N.Left, N.Right);
    else {
        // When a move brings both sides within reach, the right edge has the last word: with reach
        // 5 and width 100, a frame from 3 to 99 goes to 0..96 and then to 4..100.
        if (std::fabs(N.Left) < t) apply(&N.Left, 0, sizingX, N.Left, N.Right);
        if (std::fabs(pic->Width() - N.Right) < t) apply(&N.Right, float(pic->Width()), sizingX, N.Left, N.Right);
    }
    const Best* v = c.Edge && (!d.Edge || c.Dist <= d.Dist) ? &c : (d.Edge ? &d : nullptr);
    if (v) apply(v->Edge, v->Target, sizingY, N.Top, N.Bottom);
    else {
        if (std::fabs(N.Top) < t) apply(&N.Top, 0, sizingY, N.Top, N.Bottom);
        if (std::fabs(pic->Height() - N.Bottom) < t) apply(&N.Bottom, float(pic->Height()), sizingY, N.Top, N.Bottom);
    }
}

void TcvRubberBandLayer::PaintFrame(TBitmap32* Buffer) {
    TViewFloatRect fr = LocationToControl(FLocation);
    TRect r = RoundRect(fr);
    if (FHandles.Contains(rhFrame)) {
        // A turned outline is drawn in the first stipple colour only, while the handles below stay
        // at the unturned location.
        if (FAngle != 0) {
            OutlinePolygon(Buffer, GetOutline(), FrameStipple.empty() ? clWhite32 : FrameStipple[0]);
        } else {
            // The stipple runs round the frame, one colour per pixel.
            size_t k = 0;
            auto put = [&](int x, int y) {
                TColor32 c = FrameStipple.empty() ? clWhite32 : FrameStipple[k++ % FrameStipple.size()];
                Buffer->SetPixelS(x, y, c);
            };
            // Right and bottom are exclusive, so the last painted column and row lie one before
            // them. The four runs visit each pixel once, 3 + 2 + 2 + 1 = 8 for a 3 x 3 frame, and
            // the extra conditions keep a frame one pixel high or wide from being painted twice.
            int right = r.Right - 1, bottom = r.Bottom - 1;
            for (int x = r.Left; x <= right; ++x) put(x, r.Top);
            for (int y = r.Top + 1; y <= bottom; ++y) put(right, y);
            for (int x = right - 1; x >= r.Left && bottom > r.Top; --x) put(x, bottom);
            for (int y = bottom - 1; y > r.Top && right > r.Left; --y) put(r.Left, y);
        }
    }
    auto handle = [&](int x, int y) {
        int s = FHandleSize;
        // The fill's far edges are exclusive and the lines' ends inclusive, hence the + 1; size 3
        // gives a square of 7 x 7 pixels.
        Buffer->FillRectS(x - s, y - s, x + s + 1, y + s + 1, FHandleFill);
        Buffer->HorzLineS(x - s, y - s, x + s, FHandleFrame);
        Buffer->HorzLineS(x - s, y + s, x + s, FHandleFrame);
        Buffer->VertLineS(x - s, y - s, y + s, FHandleFrame);
        Buffer->VertLineS(x + s, y - s, y + s, FHandleFrame);
    };
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    if (FHandles.Contains(rhCorners)) {
        handle(r.Left, r.Top);
        handle(r.Right, r.Top);
        handle(r.Right, r.Bottom);
        handle(r.Left, r.Bottom);
    }
    if (FHandles.Contains(rhSides)) {
        handle(cx, r.Top);
        handle(r.Right, cy);
        handle(cx, r.Bottom);
        handle(r.Left, cy);
    }
}

void TcvRubberBandLayer::PaintRotationHandle(TBitmap32* Buffer) {
    if (!Visible() || !FRotationHandle || !FHandles.Contains(rhCorners)) return;
    TPoint c = RectCenter(ControlRect());
    int d = FRotationHandleDistance;
    std::array<TPoint, 4> corners;
    // The handle sits on a corner of a square around the centre, so its distance is d times the
    // root of 2, about 42 pixels for 30. The added 45 degrees bring that corner from the diagonal
    // to an axis when the handle angle is 0.
    RotateRect({c.X - d, c.Y - d, c.X + d, c.Y + d}, c, corners, FHandleAngle + 45);
    TPoint h = corners[1];
    int s = FHandleSize;
    // Stored for DoHitTest and MouseDown, which therefore find the handle where it was last
    // painted.
    FHandleRect = {h.X - s, h.Y - s, h.X + s, h.Y + s};
    auto line = [&](TPoint a, TPoint b, TColor32 col) {
        // Without its last pixel.
        int n = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
        // One pixel per step along the longer direction: from (0, 0) to (6, 2) the Y values are 0,
        // 0, 1, 1, 1, 2. Equal ends give n = 0, so nothing is drawn and nothing is divided by it.
        for (int i = 0; i < n; ++i)
            Buffer->SetPixelS(a.X + int(Round(double(b.X - a.X) * i / n)), a.Y + int(Round(double(b.Y - a.Y) * i / n)), col);
    };
    // The frame-coloured line goes first and ends one pixel aside, so it shows as an edge beside
    // the fill-coloured line drawn over it.
    line(c, {h.X + 1, h.Y - 1}, FHandleFrame);
    line(c, h, FHandleFill);
    // The disc covers the end of the lines, and its outline comes last so that the fill does not
    // hide it.
    FillPolygon(Buffer, FlattenChain(EllipseChain(FHandleRect), Buffer->Width(), Buffer->Height()), FHandleFill);
    OutlinePolygon(Buffer, FlattenChain(EllipseChain(FHandleRect), Buffer->Width(), Buffer->Height()), FHandleFrame);
}

void TcvRubberBandLayer::Paint(TBitmap32* Buffer) {
    if (!Visible()) return;
    PaintFrame(Buffer);
    PaintRotationHandle(Buffer);
}

} // namespace zf
