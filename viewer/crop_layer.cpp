/*
 * Draws a crop frame over the picture of the parent image control and turns mouse and key input
 * into a rectangle in picture pixels. Paint also records the frame, the handle boxes and the scale
 * in layer units, and HitTest later compares the pointer with those, so a handle can be grabbed
 * where it was last drawn. MouseDown decides between moving and resizing, MouseMove converts
 * pointer steps to picture pixels through PointerScale, and the dragged rectangle passes through
 * Constrain before it is stored. After Execute, MouseDown and MouseMove ignore the mouse.
 */
#include "viewer/crop_layer.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "viewer/image32.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImage32CropLayer)

namespace {

// These sizes are in layer units and do not grow with the zoom. A corner box is 12.5 wide; with
// HitMargin on both sides, 22.5 can be grabbed.
constexpr float BarWidth = 3.5f;
constexpr float CornerBox = 16 - BarWidth;
constexpr float BarRadius = 3;
constexpr float HitMargin = 5;
constexpr float NearMargin = 10;
constexpr uint16_t KeyA = 65;

bool ShiftIn(TShiftState Shift) { return Shift.Contains(ssShift); }

// Paint is given no shift state, so it asks the keyboard; the mouse and key handlers use the state
// passed to them.
bool ShiftHeldNow() { return KeyboardShiftState().Contains(lcl::ssShift); }

} // namespace

TvxImage32CropLayer::TvxImage32CropLayer(TComponent* AOwner) : TvxControl(AOwner) {}

void TvxImage32CropLayer::AfterConstruction() {
    TvxControl::AfterConstruction();
    FCropRect = {0, 0, 100, 100};
    FShowGridRule = true;
    FInnerMargin = 10;
}

void TvxImage32CropLayer::BeforeDestruction() {
    TvxControl::BeforeDestruction();
    FOnChange = nullptr;
    FOnExecute = nullptr;
}

// Null without a parent or when the parent is of another type. Picture is then null too, and its
// users return early or fall back.
TvxImage32* TvxImage32CropLayer::ImageControl() const { return dynamic_cast<TvxImage32*>(Parent()); }

TvxBitmap32* TvxImage32CropLayer::Picture() const {
    TvxImage32* image = ImageControl();
    return image ? image->Bitmap32() : nullptr;
}

// Layer units per picture pixel. A layer 500 wide over a picture 2000 wide gives 0.25, so dragging
// by 10 units means 40 pixels. Without a picture, or with one of zero width, 1 avoids a division
// by zero.
float TvxImage32CropLayer::PointerScale() const {
    TvxBitmap32* picture = Picture();
    if (!picture || picture->Width() == 0) return 1;
    return FWidth / float(picture->Width());
}

void TvxImage32CropLayer::SetKeepAspectRatio(bool Value) {
    if (FKeepAspectRatio == Value) return;
    FKeepAspectRatio = Value;
    Repaint();
}

TvxRect TvxImage32CropLayer::Constrain(const TvxRect& R) const {
    TvxBitmap32* picture = Picture();
    if (!picture) return R;
    const TvxRect B{0, 0, float(picture->Width()), float(picture->Height())};
    // An edge dragged past its opposite one turns the rectangle over; keep it the right way round.
    TvxRect r{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
              std::max(R.Top, R.Bottom)};
    // A rectangle that fits is only shifted, so its size survives. If it is larger than the
    // picture, the later shift pushes the opposite edge out again, and the test below notices
    // that.
    if (r.Left < B.Left) vxOffsetRect(r, B.Left - r.Left, 0);
    if (r.Top < B.Top) vxOffsetRect(r, 0, B.Top - r.Top);
    if (r.Right > B.Right) vxOffsetRect(r, B.Right - r.Right, 0);
    if (r.Bottom > B.Bottom) vxOffsetRect(r, 0, B.Bottom - r.Bottom);
    // For a 1000 by 500 picture and a rectangle 2000 by 500 the ratio is 4: the fit gives 1000 by
    // 250, and centring puts it from 125 to 375 vertically. A flat rectangle has no ratio, so the
    // last known one is used instead of dividing by zero.
    if (r.Left < B.Left || r.Top < B.Top || r.Right > B.Right || r.Bottom > B.Bottom) {
        const float w = vxRectWidth(r), h = vxRectHeight(r);
        const float ratio = (w > 0 && h > 0) ? w / h : FLastRatio;
        const float bw = vxRectWidth(B), bh = vxRectHeight(B);
        r = ratio >= 1 ? TvxRect{0, 0, bw, bw / ratio} : TvxRect{0, 0, ratio * bh, bh};
        const float cx = bw / 2, cy = bh / 2, rw = vxRectWidth(r) / 2, rh = vxRectHeight(r) / 2;
        r = {cx - rw, cy - rh, cx + rw, cy + rh};
    }
    // Whichever way the rectangle came here, this is what bounds each edge to the picture.
    r.Left = std::clamp(r.Left, B.Left, B.Right);
    r.Right = std::clamp(r.Right, B.Left, B.Right);
    r.Top = std::clamp(r.Top, B.Top, B.Bottom);
    r.Bottom = std::clamp(r.Bottom, B.Top, B.Bottom);
    return r;
}

void TvxImage32CropLayer::SetCropRect(const TvxRect& Rect) {
    FCropRect = Constrain(Rect);
    const float w = vxRectWidth(FCropRect), h = vxRectHeight(FCropRect);
    // The ratio is remembered only from a rectangle with area; a flat one must not overwrite it,
    // because Constrain and MouseMove fall back on it.
    if (w > 0 && h > 0) FLastRatio = w / h;
    Repaint();
}

void TvxImage32CropLayer::SelectAll() {
    TvxBitmap32* picture = Picture();
    if (!picture) return;
    FCropRect = {0, 0, float(picture->Width()), float(picture->Height())};
    // Left and Top are 0 here, so Right over Bottom equals width over height.
    if (picture->Height() > 0 && picture->Width() > 0) FLastRatio = FCropRect.Right / FCropRect.Bottom;
    Repaint();
}

void TvxImage32CropLayer::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxImage32CropLayer::Execute() {
    // Set before the handler runs, so that the handler already sees Executed() as true. Nothing in
    // the class clears it again.
    FExecuted = true;
    if (FOnExecute) FOnExecute(this, FCropRect);
    PublicBroadcast(this, "AdjustExecute", nullptr);
}

void TvxImage32CropLayer::DblClick() {
    TvxControl::DblClick();
    Execute();
}

void TvxImage32CropLayer::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (Key == KeyA) {
        if (Shift.Contains(ssCtrl)) SelectAll();
        Key = 0;
        KeyChar = 0;
    }
    // With Shift held the edge handles vanish and the ratio is kept, so the frame must be redrawn
    // as soon as the key goes down. The key is then used up.
    if (ShiftIn(Shift)) {
        Repaint();
        Key = 0;
        KeyChar = 0;
    }
    TvxControl::KeyDown(Key, KeyChar, Shift);
}

// Losing the focus ends a drag; otherwise later moves would go on shifting or resizing the crop.
void TvxImage32CropLayer::KillFocus() {
    FMoving = false;
    FResizing = false;
    TvxControl::KillFocus();
}

void TvxImage32CropLayer::HitTest(const TvxPoint& P, bool ShiftHeld) {
    FInside = vxPtInRect(P, FDisplayRect);
    // While the ratio is kept only corners may be dragged. Paint leaves the old edge boxes in
    // FHandles in that case, so they have to be masked here.
    const bool edges = !FKeepAspectRatio && !ShiftHeld;
    for (int i = 0; i < hCount; ++i) {
        const bool edge = i == hTop || i == hRight || i == hBottom || i == hLeft;
        FHit[i] = (!edge || edges) && vxPtInRect(P, vxInflatedRect(FHandles[i], HitMargin, HitMargin));
    }
}

void TvxImage32CropLayer::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (FExecuted) return;
    const TvxPoint P{X, Y};
    Capture();
    // The frame is shrunk by FInnerMargin before the test. With a frame from 100 to 300 and a
    // margin of 10, a move can start between 110 and 290, which leaves the border to the handles.
    FMoving = vxPtInRect(P, vxInflatedRect(FDisplayRect, -float(FInnerMargin), -float(FInnerMargin)));
    FDownPoint = P;
    // The hits read here come from the last move, which also chose FResizeCursor, the handle that
    // MouseMove will drag. HitTest then renews them for the pressed point.
    FResizing = !FMoving && std::any_of(std::begin(FHit), std::end(FHit), [](bool b) { return b; });
    HitTest(P, ShiftIn(Shift));
}

void TvxImage32CropLayer::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (FExecuted) return;
    const TvxPoint P{X, Y};
    const bool shiftHeld = ShiftIn(Shift);
    TvxRect r = FCropRect;
    const float s = PointerScale();
    // The step since the last handled position, in picture pixels. FDownPoint follows the pointer
    // after each step, because the step is added to the current rectangle and not to the one at
    // the press.
    const TvxPoint d{(P.X - FDownPoint.X) / s, (P.Y - FDownPoint.Y) / s};
    // During a drag the hits stay as they were at the press, so a fast pointer that slips off the
    // handle or frame does not drop it.
    if (!Captured()) {
        HitTest(P, shiftHeld);
        FNear = vxPtInRect(P, vxInflatedRect(FDisplayRect, NearMargin, NearMargin)) && !FInside;
    }
    if (!FResizing) {
        // In the order of THandle, so that a handle index picks its cursor.
        static constexpr TCursor cursors[hCount] = {crBlueN,  crBlueNE, crBlueE,  crBlueSE,
                                                    crBlueS,  crBlueSW, crBlueW,  crBlueNW};
        int hit = -1;
        // On a small frame the enlarged handle boxes overlap; the first one in this order wins.
        for (int i : {hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft, hTopLeft})
            if (FHit[i]) {
                hit = i;
                break;
            }
        if (hit >= 0) {
            FResizeCursor = cursors[hit];
            SetCursor(FResizeCursor);
        } else if (FNear) {
            FResizeCursor = 0;
            SetCursor(lcl::crDefault);
        } else if (FInside) {
            FResizeCursor = 0;
            SetCursor(crBlueMove);
            if (FMoving) {
                vxOffsetRect(r, d.X, d.Y);
                FCropRect = Constrain(r);
                FDownPoint = P;
            }
        } else {
            FResizeCursor = 0;
            SetCursor(lcl::crDefault);
        }
    } else if (TvxBitmap32* picture = Picture()) {
        const float W = float(picture->Width()), H = float(picture->Height());
        const float h0 = vxRectHeight(r), w0 = vxRectWidth(r);
        // A rectangle without height has no ratio of its own: use the last one it had.
        const float aspect = (h0 != 0 && w0 != 0) ? w0 / h0 : FLastRatio;
        const bool kept = RatioKept(shiftHeld);
        // The cursor doubles as the name of the dragged handle. At 0 no edge moves.
        switch (FResizeCursor) {
        case crBlueN: r.Top = std::max(0.0f, r.Top + d.Y); break;
        case crBlueE: r.Right = std::min(W, r.Right + d.X); break;
        case crBlueS: r.Bottom = std::min(H, r.Bottom + d.Y); break;
        case crBlueW: r.Left = std::max(0.0f, r.Left + d.X); break;
        // A corner moves its horizontal edge first. With the ratio kept, the width then follows
        // from the new height: at a ratio of 1.5 a height of 200 gives a width of 300. That width
        // may leave the picture, and Constrain brings it back.
        case crBlueNE:
            r.Top = std::max(0.0f, r.Top + d.Y);
            r.Right = kept ? r.Left + vxRectHeight(r) * aspect : std::min(W, r.Right + d.X);
            break;
        case crBlueNW:
            r.Top = std::max(0.0f, r.Top + d.Y);
            r.Left = kept ? r.Right - vxRectHeight(r) * aspect : std::max(0.0f, r.Left + d.X);
            break;
        case crBlueSE:
            r.Bottom = std::min(H, r.Bottom + d.Y);
            r.Right = kept ? r.Left + vxRectHeight(r) * aspect : std::min(W, r.Right + d.X);
            break;
        case crBlueSW:
            r.Bottom = std::min(H, r.Bottom + d.Y);
            r.Left = kept ? r.Right - vxRectHeight(r) * aspect : std::max(0.0f, r.Left + d.X);
            break;
        default: break;
        }
        FCropRect = Constrain(r);
        const float w = vxRectWidth(FCropRect), h = vxRectHeight(FCropRect);
        if (w > 0 && h > 0) FLastRatio = w / h;
        FDownPoint = P;
        DoChange();
    }
    Repaint();
}

void TvxImage32CropLayer::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    FMoving = false;
    FResizing = false;
    ReleaseCapture();
    TvxControl::MouseUp(Button, Shift, X, Y);
}

void TvxImage32CropLayer::Paint() {
    TvxControl::Paint();
    TvxCanvas* canvas = Canvas();
    TvxBitmap32* picture = Picture();
    if (!canvas || !picture || picture->Width() == 0 || picture->Height() == 0 ||
        ComponentState().Contains(csDestroying))
        return;
    const bool shiftHeld = ShiftHeldNow();
    const float opacity = AbsoluteOpacity();
    const float pw = float(picture->Width()), ph = float(picture->Height());
    const float s = FWidth / pw;
    if (s <= 0) return;
    // Kept within the picture, because the path below is fitted by its extent: a hole that stuck
    // out would stretch it and misplace the dimming.
    const TvxRect hole{std::max(FCropRect.Left, 1.0f), std::max(FCropRect.Top, 1.0f),
                       std::min(FCropRect.Right, FWidth / s), std::min(FCropRect.Bottom, FHeight / s)};

    // The picture with the hole cut out, fitted onto the layer: everything outside the crop is dimmed.
    TvxPathData path;
    // The outer outline and the hole run in opposite directions, so the hole stays open under a
    // winding fill as well as an even-odd one.
    path.MoveTo({pw, 0});
    path.LineTo({pw, ph});
    path.LineTo({0, ph});
    path.LineTo({0, 0});
    path.ClosePath();
    path.MoveTo({hole.Left, hole.Bottom});
    path.LineTo({hole.Right, hole.Bottom});
    path.LineTo({hole.Right, hole.Top});
    path.LineTo({hole.Left, hole.Top});
    path.ClosePath();
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#FF000000");
    canvas->FillPath(&path, {0, 0, FWidth, FHeight}, 0.8f * opacity);

    FScale = s;
    const float half = canvas->StrokeThickness() / 2;
    // Grown by half the line width, so that the line lies around the crop and not over its pixels.
    // MouseDown and HitTest rely on this rectangle.
    FDisplayRect = vxInflatedRect({hole.Left * s, hole.Top * s, hole.Right * s, hole.Bottom * s}, half, half);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#CCFF9000");
    canvas->DrawRect(FDisplayRect, 0, 0, AllCorners, opacity, vxCornerRound);
    const TvxRect outline = vxInflatedRect(FDisplayRect, 1, 1);
    canvas->Stroke()->SetColor("#FFFFFFFF");
    canvas->DrawRect(outline, 0, 0, AllCorners, opacity * ((FInside || FResizing) ? 0.9f : 0.5f), vxCornerRound);

    if (FShowGridRule)
        if (TvxImage32* image = ImageControl(); image && image->GridRule() != grNone) image->PaintGrid(FDisplayRect);

    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#FFFFFFFF");
    const float L = outline.Left, T = outline.Top, R = outline.Right, B = outline.Bottom;
    const float cx = (L + R) / 2, cy = (T + B) / 2;
    auto bar = [&](const TvxRect& rect, TvxCorners corners) {
        canvas->FillRect(rect, BarRadius, BarRadius, corners, opacity, vxCornerRound);
    };
    if (!FKeepAspectRatio && !shiftHeld) {
        FHandles[hTop] = {cx - 8, T, cx + 8, T + BarWidth};
        FHandles[hBottom] = {cx - 8, B - BarWidth, cx + 8, B};
        FHandles[hRight] = {R - BarWidth, cy - 8, R, cy + 8};
        FHandles[hLeft] = {L, cy - 8, L + BarWidth, cy + 8};
        bar(FHandles[hTop], {vxCornerBottomLeft, vxCornerBottomRight});
        bar(FHandles[hBottom], {vxCornerTopLeft, vxCornerTopRight});
        bar(FHandles[hRight], {vxCornerTopLeft, vxCornerBottomLeft});
        bar(FHandles[hLeft], {vxCornerTopRight, vxCornerBottomRight});
    }
    FHandles[hTopLeft] = {L, T, L + CornerBox, T + CornerBox};
    FHandles[hTopRight] = {R - CornerBox, T, R, T + CornerBox};
    FHandles[hBottomRight] = {R - CornerBox, B - CornerBox, R, B};
    FHandles[hBottomLeft] = {L, B - CornerBox, L + CornerBox, B};
    const TvxRect& tl = FHandles[hTopLeft];
    // The two bars of a corner meet without overlapping; where they overlapped, a translucent
    // layer would show a brighter square.
    bar({L, T, L + BarWidth, tl.Bottom}, {vxCornerBottomRight});
    bar({L + BarWidth, T, tl.Right, T + BarWidth}, {vxCornerBottomRight});
    const TvxRect& tr = FHandles[hTopRight];
    bar({tr.Left, T, R, T + BarWidth}, {vxCornerBottomLeft});
    bar({R - BarWidth, T + BarWidth, R, tr.Bottom}, {vxCornerBottomLeft});
    const TvxRect& br = FHandles[hBottomRight];
    bar({br.Left, B - BarWidth, R, B}, {vxCornerTopLeft});
    bar({R - BarWidth, br.Top, R, B - BarWidth}, {vxCornerTopLeft});
    const TvxRect& bl = FHandles[hBottomLeft];
    bar({L, bl.Top, L + BarWidth, B}, {vxCornerTopRight});
    bar({L + BarWidth, B - BarWidth, bl.Right, B}, {vxCornerTopRight});
}

} // namespace zf
