/*
 * Draws and drives a selection rectangle over the viewer's picture, and builds two richer layers
 * on top of it: one with hot spots that can be clicked, and one that takes part in the viewer's
 * set of active layers. Each class handles its own part of a press, move or release and hands the
 * rest down to the rubber band. The rectangle is stored in FLocation; limits and proportions are
 * worked out in control pixels against the viewer's picture rectangle and converted back before
 * storing. A move records the hovered hot spot, and the press and release that follow act on that
 * record.
 */
#include "layout/view/selection_layers.h"

#include <algorithm>
#include <cmath>

#include "layout/view/layout_viewer.h"
#include "helpers/colors.h"
#include "layout/view/view_rects.h"
#include "platform/lcl/menus.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvSelectionLayer)
ZF_IMPLEMENT_CLASS(TcvHotSpotSelectionLayer)
ZF_IMPLEMENT_CLASS(TcvMultiSelectLayer)

namespace {

// X and Y are client coordinates. They become screen coordinates only when the viewer has a
// window; without one they are passed on as they are. The tag carries a handle to the layer, so a
// menu handler can tell which layer was clicked although the popup component is the viewer.
void PopupAt(TPopupMenu* Menu, TcvImageViewer* Viewer, TObject* Layer, int X, int Y) {
    lcl::TPoint p{X, Y};
    if (Viewer && Viewer->HandleAllocated()) p = Viewer->ClientToScreen(p);
    Menu->SetPopupComponent(Viewer);
    Menu->SetTag(ObjectHandle(Layer));
    Menu->Popup(p.X, p.Y);
}

} // namespace

// --- TcvSelectionLayer ----------------------------------------------------------------------------

TcvSelectionLayer::TcvSelectionLayer(TcvImageViewer* Viewer) : TcvRubberBandLayer(Viewer) {
    // LOB_QUIET keeps this first setting of the options from reporting a visibility change.
    SetLayerOptions(LOB_MOUSE_EVENTS | LOB_NO_UPDATE | LOB_QUIET);
    BuildStipple();
    FScaled = true;
    SetHandleSize(3);
}

TcvSelectionLayer::~TcvSelectionLayer() { FreeShadeCache(); }

// Style 0 alternates two pixels of each colour and style 1 is a solid line in the first colour.
// With any other style the pattern already in FrameStipple stays, and the colour setters then have
// no effect on it.
void TcvSelectionLayer::BuildStipple() {
    if (FFrameStyle == 0) FrameStipple = {FFrameColor1, FFrameColor1, FFrameColor2, FFrameColor2};
    else if (FFrameStyle == 1) FrameStipple = {FFrameColor1};
}

void TcvSelectionLayer::SetFrameStyle(uint8_t Value) {
    FFrameStyle = Value;
    BuildStipple();
}

void TcvSelectionLayer::SetFrameColor1(TColor32 Value) {
    FFrameColor1 = Value;
    BuildStipple();
}

void TcvSelectionLayer::SetFrameColor2(TColor32 Value) {
    FFrameColor2 = Value;
    BuildStipple();
}

void TcvSelectionLayer::DoLocationChanged(const TViewFloatRect& OldLocation) {
    if (OnLocationChanged) OnLocationChanged(this, OldLocation, FLocation);
}

bool TcvSelectionLayer::WheelUp(lcl::TShiftState, TPoint) { return false; }
bool TcvSelectionLayer::WheelDown(lcl::TShiftState, TPoint) { return false; }

// Keeps the top left corner and the width and derives the height. With AspectWidth 2 and
// AspectHeight 4, a width of 100 gives a height of 200; Ctrl swaps the two values. The value that
// divides must not be zero.
TViewFloatRect TcvSelectionLayer::AspectRect(const TViewFloatRect& R, lcl::TShiftState Shift) {
    TViewFloatRect r = R;
    double ratio = Shift.Contains(lcl::ssCtrl) ? AspectWidth / AspectHeight : AspectHeight / AspectWidth;
    r.Bottom = float(r.Top + (r.Right - r.Left) * ratio);
    return r;
}

// Like AspectRect, but picks the edge that stays put from the pointer's place relative to the last
// press. If the pointer is right of it, below it or exactly on it, the top stays and the bottom
// moves; otherwise the bottom stays and the top moves. With a press at (50, 50), a pointer at (40,
// 60) grows the rectangle downward and one at (40, 40) grows it upward.
TViewFloatRect TcvSelectionLayer::AspectRectDrawing(const TViewFloatRect& R, lcl::TShiftState Shift, TPoint P) {
    TViewFloatRect r = R;
    double ratio = Shift.Contains(lcl::ssCtrl) ? AspectWidth / AspectHeight : AspectHeight / AspectWidth;
    float h = float((r.Right - r.Left) * ratio);
    if (P.X > LastPressX || P.Y > LastPressY || (P.X == LastPressX && P.Y == LastPressY)) r.Bottom = r.Top + h;
    else r.Top = r.Bottom - h;
    return r;
}

void TcvSelectionLayer::DoSelectionCreated() {
    if (OnSelectionCreated) OnSelectionCreated(this);
}

void TcvSelectionLayer::VisibilityChanged() {
    if (FViewer) {
        FViewer->InvalidateCache();
        FViewer->LayerChanged(this);
    }
    if (OnVisibilityChanged) OnVisibilityChanged(this);
}

void TcvSelectionLayer::FreeShadeCache() { FShadeCache.reset(); }

// Puts a square of 30 control pixels at the picture's top left corner, or at (0, 0) without a
// viewer. The empty shift state means the proportions are never swapped here, whatever keys are
// held.
void TcvSelectionLayer::ResetLocation() {
    FreeShadeCache();
    TRect b = FViewer ? FViewer->GetBitmapRect() : TRect{};
    TViewFloatRect r{float(b.Left), float(b.Top), float(b.Left + 30), float(b.Top + 30)};
    if (KeepAspectRatio) r = AspectRect(r, {});
    SetLocation(ControlToLocation(r));
}

// LOB_QUIET applies to this one call: it is stripped before the base class stores the options.
// Visibility is read before and after the base call, so the notification goes out only on a real
// change.
void TcvSelectionLayer::SetLayerOptions(uint32_t Value) {
    bool quiet = (Value & LOB_QUIET) != 0;
    Value &= ~LOB_QUIET;
    bool was = Visible();
    TViewLayer::SetLayerOptions(Value);
    if (!quiet && was != Visible()) VisibilityChanged();
}

void TcvSelectionLayer::SetIndex(int Value) { TcvPositionedLayer::SetIndex(Value); }

bool TcvSelectionLayer::DoHitTest(int X, int Y) { return Visible() && TcvRubberBandLayer::DoHitTest(X, Y); }

void TcvSelectionLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // Recorded even for a double click, because AspectRectDrawing measures the drag direction from
    // this point.
    LastPressX = X;
    LastPressY = Y;
    if (Shift.Contains(lcl::ssDouble)) return;
    if (BringToFrontOnClick) BringToFront();
    TcvRubberBandLayer::MouseDown(Button, Shift, X, Y);
}

// Limits the new rectangle to the picture before the rubber band sees it. NewLocation is changed
// in place, so the base class works with the limited value.
void TcvSelectionLayer::DoResizing(const TViewFloatRect& OldLocation, TViewFloatRect& NewLocation,
                                   TRBDragState DragState, lcl::TShiftState Shift) {
    if (KeepInsidePicture && FViewer) {
        TViewFloatRect o = LocationToControl(OldLocation), n = LocationToControl(NewLocation);
        TRect b = FViewer->GetBitmapRect();
        // A move shifts the whole rectangle back and keeps its size: with a picture from 0 to 100,
        // a rectangle at 80 to 120 lands at 60 to 100. The limits after this block stop a resized
        // edge at the border, and also shrink a moved rectangle that is larger than the picture.
        if (DragState == dsMove) {
            if (n.Left < b.Left) n.Left = float(b.Left), n.Right = n.Left + o.Width();
            if (n.Top < b.Top) n.Top = float(b.Top), n.Bottom = n.Top + o.Height();
            if (n.Right > b.Right) n.Right = float(b.Right), n.Left = n.Right - o.Width();
            if (n.Bottom > b.Bottom) n.Bottom = float(b.Bottom), n.Top = n.Bottom - o.Height();
        }
        n.Left = std::max(n.Left, float(b.Left));
        n.Top = std::max(n.Top, float(b.Top));
        n.Right = std::min(n.Right, float(b.Right));
        n.Bottom = std::min(n.Bottom, float(b.Bottom));
        NewLocation = ControlToLocation(n);
    }
    TcvRubberBandLayer::DoResizing(OldLocation, NewLocation, DragState, Shift);
}

void TcvSelectionLayer::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    TcvRubberBandLayer::MouseMove(Shift, X, Y);
    if (!FViewer) return;
    TViewFloatRect r = LocationToControl(FLocation);
    // The base call may have moved the rectangle, so the test uses the location as it is now. The
    // right and bottom edges do not count as inside.
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) FViewer->SetFocusedLayer(this);
    TRect b = FViewer->GetBitmapRect();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, should the picture rectangle be inverted.
    X = std::clamp(X, b.Left, std::max(b.Left, b.Right));
    Y = std::clamp(Y, b.Top, std::max(b.Top, b.Bottom));
    // A drag while the viewer's panning flag is set counts as drawing a new selection: the bottom
    // right corner then follows the pointer, held to the picture. MouseUp reads the same flag to
    // report the selection as created.
    bool drawing = IsDragging() && FViewer->Panning();
    if (drawing) {
        float w = float(X) - r.Left, h = float(Y) - r.Top;
        // Without this, a pointer left of or above the fixed corner gives a negative width or
        // height.
        if (KeepInsidePicture) {
            w = std::max(w, 0.0f);
            h = std::max(h, 0.0f);
        }
        r.Right = r.Left + w;
        r.Bottom = r.Top + h;
    }
    if (IsDragging() && KeepAspectRatio && DragState() != dsMove) {
        r = drawing ? AspectRectDrawing(r, Shift, {X, Y}) : AspectRect(r, Shift);
        // Restoring the proportions can push the rectangle out of the picture again. Sideways
        // overflow shifts it at the same width; vertical overflow cuts the height and scales the
        // width to match. With a picture 100 high and a rectangle 60 by 120 whose top is at 40,
        // the bottom goes to 100, the height becomes 60 and the width 60 * 60 / 120 = 30.
        if (KeepInsidePicture) {
            float w = r.Width(), h = r.Height();
            if (r.Left < b.Left) r.Left = float(b.Left), r.Right = r.Left + w;
            if (r.Top < b.Top && h != 0) r.Top = float(b.Top), r.Right = (r.Bottom - r.Top) * w / h + r.Left;
            if (r.Right > b.Right) r.Right = float(b.Right), r.Left = r.Right - w;
            if (r.Bottom > b.Bottom && h != 0) r.Bottom = float(b.Bottom), r.Right = (r.Bottom - r.Top) * w / h + r.Left;
        }
    }
    TViewFloatRect loc = ControlToLocation(r);
    // This also runs when the pointer merely hovers. Comparing rounded rectangles keeps small
    // errors of the conversion to control pixels and back from creeping into FLocation.
    if (!(RoundRect(loc) == RoundRect(FLocation))) SetLocation(loc);
}

void TcvSelectionLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // Both values are taken before the base class ends the drag; the comparison at the end needs
    // them.
    bool wasDragging = IsDragging();
    TViewFloatRect start = OldLocation();
    // The menu replaces the normal release: the drag is cancelled here and neither the base class
    // nor the location event runs.
    if (Button == lcl::mbRight && PopupMenu) {
        PopupAt(PopupMenu, FViewer, this, X, Y);
        SetDragging(false);
        return;
    }
    // Sent before the base release, so handlers still see the layer as dragging.
    if (Button == lcl::mbLeft && FViewer && FViewer->Panning()) DoSelectionCreated();
    TcvRubberBandLayer::MouseUp(Button, Shift, X, Y);
    if (wasDragging && !IsDragging() && !(FLocation == start)) DoLocationChanged(start);
}

// Without shading this is the plain rubber band plus guides. With shading, the pixels under the
// selection are saved, the whole view is overwritten with a darkened copy, the saved pixels are
// put back and the rubber band is drawn last, on top.
void TcvSelectionLayer::PaintSelection(TBitmap32* Buffer) {
    if (OutsideShade == 0) TcvRubberBandLayer::Paint(Buffer);
    if (!Visible() || !Handles().Contains(rhFrame)) return;
    TRect s = RoundRect(LocationToControl(FLocation));
    int w = s.Right - s.Left, h = s.Bottom - s.Top;
    if (OutsideShade != 0 && FViewer) {
        TRect keep = view::Intersect(s, FViewer->GetViewportRect());
        TBitmap32 kept;
        kept.SetSize(keep.Right - keep.Left, keep.Bottom - keep.Top);
        view::CopyPixels(*Buffer, keep, kept, 0, 0);
        TRect v = FViewer->GetVisibleRect();
        TRect ref = FViewer->GetVisibleBitmapRect();
        // The darkened copy is reused as long as the visible part of the picture is the same
        // rectangle. A change that leaves that rectangle alone shows up outside the selection only
        // after FreeShadeCache.
        if (FShadeCache && !(ref == FCacheRef)) FreeShadeCache();
        if (!FShadeCache) {
            FShadeCache.reset(Create<TcvBitmap32>());
            FShadeCache->SetSize(v.Right - v.Left, v.Bottom - v.Top);
            view::CopyPixels(*Buffer, v, *FShadeCache, 0, 0);
            TBitmap32 black;
            black.SetSize(FShadeCache->Width(), FShadeCache->Height());
            black.Clear(clBlack32);
            black.SetDrawMode(dmBlend);
            // A higher OutsideShade gives a lighter surround: 55 blends black at alpha 200, and
            // 255 blends at alpha 0 and darkens nothing. Zero does not mean full black, since it
            // turns shading off altogether.
            black.SetMasterAlpha(uint8_t(255 - OutsideShade));
            black.DrawTo(FShadeCache.get(), 0, 0);
            FCacheRef = ref;
        }
        view::CopyPixels(*FShadeCache, FShadeCache->BoundsRect(), *Buffer, v.Left, v.Top);
        view::CopyPixels(kept, kept.BoundsRect(), *Buffer, keep.Left, keep.Top);
        TcvRubberBandLayer::Paint(Buffer);
    }
    // Guides 3 divides the selection into thirds and 5 uses the golden ratio. At a width of 300
    // the vertical lines lie 100 pixels from either side for 3, and 185 pixels from either side
    // for 5, so the latter stand at 115 and 185.
    if (Guides == 3 || Guides == 5) {
        int gx = Guides == 3 ? w / 3 : int(Round(w / 1.6180339887));
        int gy = Guides == 3 ? h / 3 : int(Round(h / 1.6180339887));
        size_t k = 0;
        // The counter runs on from one line to the next, so the dashes do not restart with each
        // guide. An empty stipple falls back to white.
        auto color = [&] { return FrameStipple.empty() ? clWhite32 : FrameStipple[k++ % FrameStipple.size()]; };
        for (int x : {s.Left + gx, s.Right - gx})
            for (int y = s.Top + 1; y <= s.Bottom - 1; ++y) Buffer->SetPixelS(x, y, color());
        for (int y : {s.Top + gy, s.Bottom - gy})
            for (int x = s.Left + 1; x <= s.Right - 1; ++x) Buffer->SetPixelS(x, y, color());
    }
    if (FViewer) FViewer->InvalidateCache();
}

void TcvSelectionLayer::Paint(TBitmap32* Buffer) { PaintSelection(Buffer); }

// --- TcvHotSpotSelectionLayer ---------------------------------------------------------------------

TcvHotSpotSelectionLayer::TcvHotSpotSelectionLayer(TcvImageViewer* Viewer) : TcvSelectionLayer(Viewer) {
    FHotSpots.reset(Create<TLVHotSpots>());
}

TcvHotSpotSelectionLayer::~TcvHotSpotSelectionLayer() = default;

// Gives the rectangle that hot spots are placed in, and the zoom as a factor, which callers turn
// into percent. Origin 0 uses the picture and 1 the viewport; other values, or no viewer, use the
// layer's own rectangle. The viewport does not grow with the picture, so its factor stays 1.
void TcvHotSpotSelectionLayer::GetHotSpotReference(TRect& R, double& Zoom) {
    Zoom = 1;
    if (HotSpotOrigin == 0 && FViewer) R = FViewer->GetBitmapRect();
    else if (HotSpotOrigin == 1 && FViewer) R = FViewer->GetViewportRect();
    else R = ControlRect();
    Zoom = (FScaled && HotSpotOrigin != 1 && FViewer) ? FViewer->GetZoom() : 1;
}

TLvHotSpot* TcvHotSpotSelectionLayer::HotSpotAt(TPoint P) {
    TRect r;
    double zoom;
    GetHotSpotReference(r, zoom);
    return FHotSpots->HotSpotAt(r, P, zoom * 100);
}

bool TcvHotSpotSelectionLayer::IsOverHotSpot(TPoint P) { return Visible() && HotSpotAt(P) != nullptr; }

void TcvHotSpotSelectionLayer::LeaveHotSpot() {
    if (FHoverHotSpot) {
        if (FViewer) FViewer->SetCursor(FSavedCursor);
        FHoverHotSpot = nullptr;
    }
}

// A disabled spot, or a disabled list, counts as no spot at all and ends the current hover.
void TcvHotSpotSelectionLayer::UpdateHover(TPoint P) {
    TLvHotSpot* hs = HotSpotAt(P);
    if (hs && hs->Enabled() && FHotSpots->Enabled()) {
        if (hs != FHoverHotSpot) {
            // Passing straight from one clickable spot to another must restore the viewer's cursor
            // first; otherwise the first spot's cursor would be saved as the one to return to.
            LeaveHotSpot();
            if (hs->OnClick && FViewer) {
                FSavedCursor = FViewer->Cursor();
                FViewer->SetCursor(hs->Cursor());
            }
            FHoverHotSpot = hs;
        }
    } else if (FHoverHotSpot) {
        LeaveHotSpot();
    }
}

// Drawing is clipped to the reference rectangle. The old clip is restored on an exception too,
// because the spots' own handlers run inside the loop.
void TcvHotSpotSelectionLayer::PaintHotSpots(TBitmap32* Buffer) {
    TRect r;
    double zoom;
    GetHotSpotReference(r, zoom);
    TRect oldClip = Buffer->ClipRect();
    Buffer->SetClipRect(r);
    try {
        for (int i = 0; i < FHotSpots->Count(); ++i) {
            TLvHotSpot* hs = FHotSpots->Items(i);
            if (!hs->Visible() || hs->PrivateHandling() || !hs->CanDraw()) continue;
            // Spots that do not scale are laid out at 100 percent whatever the zoom. The result is
            // cut to the reference rectangle, so borders are drawn along the cut edge.
            TRect hr = view::Intersect(hs->CalcHotRect(r, hs->Scaled() ? zoom * 100 : 100), r);
            if (hs->BorderWidth() > 0) {
                TColor32 c = ColorWithAlpha(hs->BorderColor(), 255);
                Buffer->HorzLineS(hr.Left, hr.Top, hr.Right - 1, c);
                Buffer->HorzLineS(hr.Left, hr.Bottom - 1, hr.Right - 1, c);
                Buffer->VertLineS(hr.Left, hr.Top, hr.Bottom - 1, c);
                Buffer->VertLineS(hr.Right - 1, hr.Top, hr.Bottom - 1, c);
            }
            TObject* graphic = nullptr;
            // A request handler takes precedence over the spot's own bitmap. If it leaves the
            // graphic null, or supplies something other than a TBitmap32, no graphic is drawn.
            if (hs->OnRequestGraphic) hs->OnRequestGraphic(hs, this, graphic);
            else graphic = hs->SelectedBitmap();
            if (auto* b = dynamic_cast<TBitmap32*>(graphic)) b->DrawTo(Buffer, hr.Left, hr.Top);
            TRect clip = Buffer->ClipRect();
            if (hs->OnCustomDraw &&
                (view::Contains(clip, hr.Left, hr.Top) || view::Contains(clip, hr.Right - 1, hr.Bottom - 1)))
                hs->OnCustomDraw(hs, this, Buffer, hr);
        }
    } catch (...) {
        Buffer->SetClipRect(oldClip);
        throw;
    }
    Buffer->SetClipRect(oldClip);
}

// Hot spots can lie outside the selection rectangle, so they extend the area in which the layer
// takes the mouse.
bool TcvHotSpotSelectionLayer::DoHitTest(int X, int Y) {
    return TcvSelectionLayer::DoHitTest(X, Y) || IsOverHotSpot({X, Y});
}

bool TcvHotSpotSelectionLayer::DblClick(lcl::TShiftState, int X, int Y) { return IsOverHotSpot({X, Y}); }

// A focus change in either direction forgets the hovered spot, so another move over it is needed
// before it reacts to a press.
void TcvHotSpotSelectionLayer::FocusEnter() {
    TcvSelectionLayer::FocusEnter();
    LeaveHotSpot();
    Update();
}

void TcvHotSpotSelectionLayer::FocusExit() {
    TcvSelectionLayer::FocusExit();
    LeaveHotSpot();
    Update();
}

void TcvHotSpotSelectionLayer::PaintOverlay(TBitmap32* Buffer) {
    TcvSelectionLayer::PaintOverlay(Buffer);
    PaintHotSpots(Buffer);
}

void TcvHotSpotSelectionLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // Held in a local because a focus change during the base press would clear FHoverHotSpot
    // before the handlers below have run.
    TLvHotSpot* hover = FHoverHotSpot;
    // A clickable spot keeps the press from the rubber band, so clicking it does not start a drag.
    if (!(hover && hover->OnClick)) TcvSelectionLayer::MouseDown(Button, Shift, X, Y);
    if (hover && hover->OnMouseDown) hover->OnMouseDown(hover, Button, Shift, X, Y);
    if (Button == lcl::mbLeft && hover && hover->OnClick && hover->ClickType() == hctMouseDown) {
        if (FViewer) {
            // The click happens on the press here. Marking the release as swallowed also stops
            // MouseUp from calling OnClick a second time.
            FViewer->PressSwallow().Include(lcl::mbLeft);
            FViewer->ReleaseSwallow().Include(lcl::mbLeft);
        }
        hover->OnClick(hover, this);
    }
}

void TcvHotSpotSelectionLayer::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    UpdateHover({X, Y});
    if (FHoverHotSpot && FHoverHotSpot->OnMouseMove) FHoverHotSpot->OnMouseMove(FHoverHotSpot, Shift, X, Y);
    // Over a hot spot, or with no handles set, the rubber band does not see the move.
    if (!Handles().Empty() && !FHoverHotSpot) TcvSelectionLayer::MouseMove(Shift, X, Y);
}

void TcvHotSpotSelectionLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TViewFloatRect start = OldLocation();
    // Must be read before the base release ends the drag. Moving the left or top edge by more than
    // 7 location units makes this a drag and not a click: from 10 to 17 still clicks, from 10 to
    // 18 does not.
    bool moved = IsDragging() &&
                 (std::fabs(FLocation.Left - start.Left) > 7 || std::fabs(FLocation.Top - start.Top) > 7);
    TcvSelectionLayer::MouseUp(Button, Shift, X, Y);
    if (moved) return;
    TLvHotSpot* hover = FHoverHotSpot;
    if (!hover) return;
    if (hover->OnMouseUp) hover->OnMouseUp(hover, Button, Shift, X, Y);
    if (Button == lcl::mbRight && hover->PopupMenu())
        if (auto* menu = dynamic_cast<TPopupMenu*>(hover->PopupMenu())) PopupAt(menu, FViewer, this, X, Y);
    if (Button == lcl::mbLeft && hover->OnClick) {
        // Skipped when a spot of type hctMouseDown has already had its click on the press.
        if (!FViewer || !FViewer->ReleaseSwallow().Contains(lcl::mbLeft)) {
            hover->OnClick(hover, this);
            if (FViewer) FViewer->ReleaseSwallow().Include(lcl::mbLeft);
        }
    }
}

// --- TcvMultiSelectLayer --------------------------------------------------------------------------

TcvMultiSelectLayer::TcvMultiSelectLayer(TcvImageViewer* Viewer) : TcvHotSpotSelectionLayer(Viewer) {
    // ActiveHandles names the handles shown only while the layer is active. They are taken out of
    // the current set here, so a new layer starts with the look of an inactive one.
    ActiveHandles = TRBHandles{rhSides, rhCorners};
    TRBHandles h = Handles();
    h.Exclude(rhSides);
    h.Exclude(rhCorners);
    SetHandles(h);
}

// Adds or removes just the handles listed in ActiveHandles; others, such as a frame that is not
// listed, stay as they are in both states.
void TcvMultiSelectLayer::ActiveLayersChanged() {
    TRBHandles h = Handles();
    bool active = FViewer && FViewer->IsActiveLayer(this);
    for (TRBHandle x : {rhCenter, rhSides, rhCorners, rhFrame})
        if (ActiveHandles.Contains(x)) {
            if (active) h.Include(x);
            else h.Exclude(x);
        }
    SetHandles(h);
    Changed();
}

void TcvMultiSelectLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (FViewer && Button == lcl::mbLeft) {
        // Only Ctrl by itself toggles. Ctrl together with Shift or Alt acts like a plain press.
        bool toggle = Shift.Contains(lcl::ssCtrl) && !Shift.Contains(lcl::ssShift) && !Shift.Contains(lcl::ssAlt);
        // A toggling press on an active layer takes it out of the set and returns early, so that
        // the code below does not add it again.
        if (toggle && FViewer->IsActiveLayer(this)) {
            FViewer->RemoveActiveLayer(this);
            TcvHotSpotSelectionLayer::MouseDown(lcl::mbLeft, Shift, X, Y);
            return;
        }
        if (!toggle) FViewer->KeepActiveLayer(this);
        FViewer->AddActiveLayer(this);
    } else if (FViewer && Button == lcl::mbRight) {
        TViewFloatRect r = LocationToControl(FLocation);
        // A right press changes the active set only inside the rectangle, not on a hot spot beyond
        // it. KeepActiveLayer is called only when a single layer is active; with several, this
        // layer simply joins them.
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) {
            if (FViewer->ActiveLayers().size() == 1) FViewer->KeepActiveLayer(this);
            FViewer->AddActiveLayer(this);
        }
    }
    TcvHotSpotSelectionLayer::MouseDown(Button, Shift, X, Y);
}

} // namespace zf
