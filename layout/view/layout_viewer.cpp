/*
 * Shows a picture under a stack of layers in a control that can scroll and zoom, and turns mouse,
 * wheel and key input into panning, zooming and selecting. GetBitmapRect is the hub: it derives
 * the picture's place from scale mode, scale and scroll position, and coordinate mapping, painting
 * and scroll bars build on it. State changes ask for a repaint, which Render carries out over the
 * whole client area. Input is offered to a layer before the control acts on it. While FRendering
 * is set, the same geometry and painting work at picture resolution, which GetMergedBitmap and
 * ApplyLayer use.
 */
#include "layout/view/layout_viewer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "helpers/number_ranges.h"
#include "layout/bitmap/layout_graphic.h"
#include "layout/graphics/painted_controls.h"
#include "layout/view/bilinear_rows.h"
#include "layout/view/gauge_layer.h"
#include "layout/view/selection_layers.h"
#include "layout/view/transform_layer.h"
#include "layout/view/view_rects.h"
#include "helpers/integer_geometry.h"
#include "layout/view/viewer_layers.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/keys.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvImageViewer)

using view::Contains;
using view::CopyPixels;
using view::Intersect;

namespace {

// Zoom levels in percent. They must stay in ascending order, because SnapZoomPercent stops at the
// first entry above the wanted value.
constexpr std::array<int, 41> ZoomSteps = {1,    2,    3,    4,    5,    6,    8,    10,   12,   15,   20,
                                           25,   30,   40,   50,   60,   80,   100,  120,  150,  200,  250,
                                           300,  350,  400,  500,  600,  800,  1000, 1200, 1500, 2000, 2500,
                                           3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

uint8_t ResamplerKindOf(TZoomResizeQuality Q) {
    switch (Q) {
        case rqSpeed: return 0;
        case rqAverage: return 1;
        case rqHigh: return 2;
        case rqBest: return 3; // the kernel resampler with its windowed cosine (Hamming-like) kernel
    }
    // Reached only by a value outside the enumeration, which is then treated like rqSpeed.
    return 0;
}

} // namespace

TcvImageViewer::TcvImageViewer(TComponent* AOwner) : TCustomControl(AOwner) {
    FUndoList.reset(Create<TcvBitmapUndoList>());
    FUndoList->OnChange = [this](TObject*) {
        if (OnUndoListChanged) OnUndoListChanged(this);
    };
    // Undo and redo replace picture pixels, so whatever the layers have cached from them is
    // dropped.
    FUndoList->OnUndo = [this](TObject*) { InvalidateLayerCaches(); };
    FUndoList->OnRedo = [this](TObject*) { InvalidateLayerCaches(); };
    AttachPicture(Create<TcvBitmap32>());
    FSelectionLayer = Create<TcvHotSpotSelectionLayer>(this);

    FZoomTable = ZoomSteps;
    FPressSwallow = {};
    FReleaseSwallow = {};
    ResetMouseState();
    // The scale a mmDynaClick press jumps to. The value -1 is a marker: the press changed no zoom,
    // so the release has none to restore.
    FTempZoom = 1.0f;
    FSavedRightScale = 0;
    FSavedScaleMode = smOptimal;
    FSavedZoom = 1.0f;
    SetTabStop(true);
    FSelectionLayer->Guides = 5;
    // LOB_VISIBLE is left out, so the selection starts hidden until ShowSelection.
    FSelectionLayer->SetLayerOptions(LOB_MOUSE_EVENTS | LOB_NO_UPDATE | LOB_QUIET);
    FSelectionLayer->MinWidth = 1.0f;
    FSelectionLayer->MinHeight = 1.0f;
}

TcvImageViewer::~TcvImageViewer() {
    // Makes LayerRemoved skip its repaint request while the layers go away.
    FDestroying = true;
    while (!FLayers.empty()) {
        // The search starts afresh from the top each round, since freeing a layer changes FLayers
        // and would leave an old iterator invalid. The loop ends only because a freed layer leaves
        // the list. The selection layer is kept for last.
        auto it = std::find_if(FLayers.rbegin(), FLayers.rend(),
                               [this](TViewLayer* l) { return l != FSelectionLayer; });
        if (it == FLayers.rend()) break;
        (*it)->Free();
    }
    if (FSelectionLayer) FSelectionLayer->Free();
    FSelectionLayer = nullptr;
    FUndoList.reset();
    if (FPicture) FPicture->Free();
    FPicture = nullptr;
}

// From here on the viewer owns B: SetImage and the destructor free it. The previous picture must
// be released before the call, as its pointer is simply overwritten.
void TcvImageViewer::AttachPicture(TcvBitmap32* B) {
    FPicture = B;
    FPicture->OnChange = [this](TObject*) { PictureChangedArea(); };
    FPicture->SetResamplerKind(ResamplerKindOf(FResizeQuality));
}

// --- the stack ------------------------------------------------------------------------------------

int TcvImageViewer::IndexOfLayer(const TViewLayer* L) const {
    auto it = std::find(FLayers.begin(), FLayers.end(), L);
    return it == FLayers.end() ? -1 : int(it - FLayers.begin());
}

// Index is the place after the layer has been taken out. Moving A to 2 in [A, B, C] erases it to
// [B, C] and inserts it at the end: [B, C, A]. Values out of range are clamped, and a layer not in
// the stack is ignored.
void TcvImageViewer::MoveLayer(TViewLayer* L, int Index) {
    int from = IndexOfLayer(L);
    if (from < 0) return;
    Index = std::clamp(Index, 0, LayerCount() - 1);
    FLayers.erase(FLayers.begin() + from);
    FLayers.insert(FLayers.begin() + Index, L);
}

// Searches from the end because PaintLayers paints the list from the front, so the last layer lies
// on top.
TViewLayer* TcvImageViewer::FindLayerAtPos(int X, int Y) {
    for (int i = LayerCount() - 1; i >= 0; --i) {
        TViewLayer* l = FLayers[size_t(i)];
        if (l->Visible() && (l->LayerOptions() & LOB_MOUSE_EVENTS) && l->HitTest(X, Y)) return l;
    }
    return nullptr;
}

// --- properties -----------------------------------------------------------------------------------

void TcvImageViewer::SetScaleMode(TScaleMode Value) {
    FScaleMode = Value;
    // The new mode can shrink the scroll range, so the position is corrected before the handlers
    // look at it.
    ClampScroll();
    ScaleChanged();
    InvalidateView();
    if (OnScaleModeChanged) OnScaleModeChanged(this);
}

void TcvImageViewer::SetScale(float Value) {
    // Stops repeated events and repaints when nothing changes. The scale is stored even in modes
    // that do not use it, which ZoomStep relies on.
    if (Value == FScale) return;
    FScale = Value;
    ClampScroll();
    ScaleChanged();
    InvalidateView();
}

void TcvImageViewer::SetCentered(bool Value) {
    FCentered = Value;
    InvalidateView();
}

void TcvImageViewer::SetColor(TColor32 Value) {
    FColor = Value;
    InvalidateView();
}

void TcvImageViewer::SetResizeQuality(TZoomResizeQuality Value) {
    FResizeQuality = Value;
    FPicture->BeginUpdate();
    FPicture->SetResamplerKind(ResamplerKindOf(Value));
    // No repaint is requested here directly: it depends on Changed reaching OnChange and so
    // PictureChangedArea.
    FPicture->EndUpdate();
    FPicture->Changed();
}

void TcvImageViewer::ScaleChanged() {
    if (OnScaleChange) OnScaleChange(this);
}

void TcvImageViewer::InvalidateView() {
    // Without a window handle there is nothing to repaint, so the viewer's logic can run without a
    // window.
    if (HandleAllocated()) Invalidate();
}

void TcvImageViewer::Resize() {
    TCustomControl::Resize();
    // A larger window leaves less to scroll, so the old position may now lie past the end.
    ClampScroll();
}

// --- geometry -------------------------------------------------------------------------------------

TRect TcvImageViewer::GetViewportRect() const {
    if (FRendering) return FPicture->BoundsRect();
    return {0, 0, std::max(0, ClientWidth() - ScrollBarSize), std::max(0, ClientHeight() - ScrollBarSize)};
}

// Where the whole picture lies in control pixels, including parts outside the viewport. A 1000 x
// 500 picture in a 400 x 400 viewport with smOptimal gets fit = min(0.4, 0.8) = 0.4, so it is
// shown as 400 x 200, and when centred its top is at (400 - 200) / 2 = 100.
TRect TcvImageViewer::GetBitmapRect() const {
    if (FRendering) return FPicture->BoundsRect();
    TRect v = GetViewportRect();
    int w = FPicture->Width(), h = FPicture->Height();
    // An empty picture gets an empty rectangle, which also keeps the divisions below from dividing
    // by zero.
    if (w == 0 || h == 0) return {v.Left, v.Top, v.Left, v.Top};
    int vw = v.Right - v.Left, vh = v.Bottom - v.Top;
    if (FScaleMode == smStretch) return v;
    double fit = std::min(double(vw) / w, double(vh) / h);
    double s = 1;
    switch (FScaleMode) {
        case smNormal:
        case smResize:
        case smStretch: s = 1; break;
        case smScale: s = FScale; break;
        case smOptimal: s = fit < 1 ? fit : 1; break;
        // Uses FScale as long as the result fits, then the fit factor. A picture 100 wide at scale
        // 3 would need 300, so in a viewport 200 wide it is shown at 2, provided the height allows
        // that.
        case smOptimalScaled: s = (w * FScale > vw || h * FScale > vh) ? fit : FScale; break;
    }
    // A strong reduction must not round to nothing: 10 pixels at 0.01 would give 0, and later code
    // divides by the shown size.
    int sw = std::max<int>(1, int(Round(w * s))), sh = std::max<int>(1, int(Round(h * s)));
    TRect r;
    // Each axis is decided separately: a side that fits may be centred, and otherwise the scroll
    // position shifts it. Left and Top are therefore negative once the view has scrolled.
    r.Left = (sw <= vw && FCentered) ? v.Left + (vw - sw) / 2 : v.Left - int(Round(FHorzPos));
    r.Top = (sh <= vh && FCentered) ? v.Top + (vh - sh) / 2 : v.Top - int(Round(FVertPos));
    r.Right = r.Left + sw;
    r.Bottom = r.Top + sh;
    return r;
}

// Only the sizes count, so the current position cancels out and ClampScroll may call this while
// that position is still out of range. A picture shown 1000 wide in a 400 wide viewport can scroll
// by 600.
int TcvImageViewer::HorzScrollRange() const {
    TRect v = GetViewportRect(), r = GetBitmapRect();
    return std::max(0, (r.Right - r.Left) - (v.Right - v.Left));
}

int TcvImageViewer::VertScrollRange() const {
    TRect v = GetViewportRect(), r = GetBitmapRect();
    return std::max(0, (r.Bottom - r.Top) - (v.Bottom - v.Top));
}

void TcvImageViewer::ClampScroll() {
    FHorzPos = std::clamp(FHorzPos, 0.0f, float(HorzScrollRange()));
    FVertPos = std::clamp(FVertPos, 0.0f, float(VertScrollRange()));
}

void TcvImageViewer::SetScrollPositions(float H, float V) {
    FHorzPos = H;
    FVertPos = V;
    // Callers such as ScrollBarDrag pass positions beyond the ends and rely on this clamp.
    ClampScroll();
    InvalidateView();
}

// A positive Dx raises the position and so moves the picture to the left.
void TcvImageViewer::Scroll(int Dx, int Dy) {
    if (Dx == 0 && Dy == 0) return;
    SetScrollPositions(FHorzPos + float(Dx), FVertPos + float(Dy));
}

float TcvImageViewer::GetZoom() const {
    if (FRendering || FPicture->Empty()) return 1;
    float z;
    TRect r = GetBitmapRect();
    switch (FScaleMode) {
        case smNormal: z = 1; break;
        case smOptimal:
        case smOptimalScaled:
            // In the fitting modes the zoom is measured on the longer side, where rounding to
            // whole pixels matters least. A 1000 x 3 picture at 0.4 is shown as 400 x 1: the width
            // gives 0.4, the height would give 0.33.
            z = FPicture->Width() < FPicture->Height() ? float(r.Bottom - r.Top) / float(FPicture->Height())
                                                       : float(r.Right - r.Left) / float(FPicture->Width());
            break;
        default: z = FScale; break;
    }
    // The lower limit keeps ControlToBitmapF from dividing by zero.
    return std::max(z, 0.001f);
}

// Does not depend on the scale mode, so MouseDown can compare it with FScale while smScale is on.
float TcvImageViewer::GetFitZoom() const {
    if (FRendering || FPicture->Empty()) return 1;
    TRect fitted;
    ScaleRectToRect(FPicture->BoundsRect(), GetViewportRect(), fitted);
    return std::max(float(fitted.Right - fitted.Left) / float(FPicture->Width()), 0.001f);
}

double TcvImageViewer::GetZoomPercent() const { return RoundToPrecision(double(GetZoom()) * 100, 2); }

void TcvImageViewer::SetZoomPercent(double X) {
    if (FScaleMode != smScale) SetScaleMode(smScale);
    SetScale(float(X / 100));
}

// The inverse of BitmapToControlF. With the picture's left edge at 100 and a zoom of 0.4, control
// x 300 becomes (300 - 100) / 0.4 = 500.
TFloatPoint TcvImageViewer::ControlToBitmapF(TPoint P) const {
    TRect r = GetBitmapRect();
    float z = GetZoom();
    return {float(P.X - r.Left) / z, float(P.Y - r.Top) / z};
}

TFloatPoint TcvImageViewer::BitmapToControlF(TFloatPoint P) const {
    TRect r = GetBitmapRect();
    float z = GetZoom();
    return {r.Left + float(P.X) * z, r.Top + float(P.Y) * z};
}

// Rounds to the nearest pixel edge, not down to the pixel under the point: at zoom 10 an offset of
// 7 gives 0.7 and so 1. MouseDown uses floor where it needs the pixel itself.
TPoint TcvImageViewer::ControlToBitmap(TPoint P) const {
    TFloatPoint f = ControlToBitmapF(P);
    return {int(Round(f.X)), int(Round(f.Y))};
}

TPoint TcvImageViewer::BitmapToControl(TPoint P) const {
    TFloatPoint f = BitmapToControlF({double(P.X), double(P.Y)});
    return {int(Round(f.X)), int(Round(f.Y))};
}

TRect TcvImageViewer::GetVisibleRect() const {
    if (FRendering) return FPicture->BoundsRect();
    return Intersect(GetViewportRect(), GetBitmapRect());
}

TRect TcvImageViewer::GetVisibleBitmapRect() const {
    TRect v = GetVisibleRect();
    TFloatPoint a = ControlToBitmapF({v.Left, v.Top}), b = ControlToBitmapF({v.Right, v.Bottom});
    return {int(Round(a.X)), int(Round(a.Y)), int(Round(b.X)), int(Round(b.Y))};
}

// Scrolls so that picture point B comes to where A is shown, with FScale as the zoom. From A.X =
// 100 to B.X = 150 at scale 2 the view moves by 100. Near the picture's edges the clamp in
// SetScrollPositions can shorten the move.
void TcvImageViewer::ScrollBitmapPoint(TFloatPoint A, TFloatPoint B) {
    int dx = int(Trunc((B.X - A.X) * FScale)), dy = int(Trunc((B.Y - A.Y) * FScale));
    if (dx != 0 || dy != 0) Scroll(dx, dy);
}

// --- zoom -----------------------------------------------------------------------------------------

int TcvImageViewer::SnapZoomPercent(int P) {
    if (P < 1) P = 1;
    int lower = FZoomTable[0], upper = FZoomTable[40];
    for (int i = 1; i <= 39; ++i) {
        if (FZoomTable[size_t(i)] == P) return P;
        if (FZoomTable[size_t(i)] < P) lower = FZoomTable[size_t(i)];
        if (FZoomTable[size_t(i)] > P) {
            upper = FZoomTable[size_t(i)];
            break;
        }
    }
    int mid = (lower + upper) / 2;
    int answer = mid < P ? upper : lower;
    return answer == 0 ? 1 : answer;
}

// Percent to add so that SnapZoomPercent lands on the next step up. The limits follow the gaps in
// the zoom table: 100 + 20 gives 120, 150 + 50 gives 200. Change this together with ZoomSteps.
int TcvImageViewer::ZoomInIncrement() {
    int c = int(Round(double(FScale) * 100));
    if (c == 0) c = 1;
    if (c < 6) return 1;
    if (c <= 11) return 2;
    if (c <= 14) return 3;
    if (c <= 29) return 5;
    if (c <= 59) return 10;
    if (c <= 119) return 20;
    if (c <= 149) return 30;
    if (c <= 399) return 50;
    if (c <= 599) return 100;
    if (c <= 1199) return 200;
    if (c <= 1499) return 300;
    if (c <= 2999) return 500;
    return 1000;
}

// The counterpart for zooming out. A value on a limit belongs to the band below it, unlike in
// ZoomInIncrement: 150 goes up by 50 to 200 but down by 30 to 120.
int TcvImageViewer::ZoomOutIncrement() {
    int c = int(Round(double(FScale) * 100));
    if (c == 0) c = 1;
    if (c > 3000) return 1000;
    if (c > 1500) return 500;
    if (c > 1200) return 300;
    if (c > 600) return 200;
    if (c > 400) return 100;
    if (c > 150) return 50;
    if (c > 120) return 30;
    if (c > 60) return 20;
    if (c > 30) return 10;
    if (c > 15) return 5;
    if (c > 12) return 3;
    if (c > 6) return 2;
    return 1;
}

// Direction 0 zooms in, other values zoom out. The picture point under P should stay under P, so
// it is noted before the scale changes and scrolled back afterwards.
void TcvImageViewer::ZoomStep(int Direction, TPoint P) {
    TRect vis = GetVisibleRect();
    // A point beside the visible picture has no pixel to hold on to, so the centre takes its
    // place.
    if (!Contains(vis, P.X, P.Y)) P = RectCenter(vis);
    TFloatPoint f = ControlToBitmapF(P);
    TFloatPoint b{double(Round(f.X)), double(Round(f.Y))};
    if (FScaleMode != smScale) {
        // The zoom on screen must be stored before the mode changes, because in smScale GetZoom
        // returns FScale and the fitted value would be lost.
        SetScale(GetZoom());
        SetScaleMode(smScale);
    }
    int percent = Direction == 0 ? SnapZoomPercent(int(Round(ZoomInIncrement() + double(FScale) * 100)))
                                 : SnapZoomPercent(int(Round(double(FScale) * 100 - ZoomOutIncrement())));
    float scale = float(percent) / 100;
    // With FAnimationZoom set the step ends here: the mode may have become smScale at the same
    // zoom, but the new step is not applied and OnZoomChanged does not fire.
    if (FAnimationZoom) return;
    SetScale(scale);
    // Zooming during a press makes the new scale the one that the next press jumps to.
    if (FPanning) FTempZoom = FScale;
    ScrollBitmapPoint(ControlToBitmapF(P), b);
    // Fires also at the ends of the table, where SetScale finds the value unchanged.
    if (OnZoomChanged) OnZoomChanged(this);
}

void TcvImageViewer::ZoomInAt(TPoint P) { ZoomStep(0, P); }
void TcvImageViewer::ZoomOutAt(TPoint P) { ZoomStep(1, P); }
void TcvImageViewer::ZoomInAtCursor() { ZoomStep(0, CursorClientPos()); }
void TcvImageViewer::ZoomOutAtCursor() { ZoomStep(1, CursorClientPos()); }

void TcvImageViewer::ZoomInAtBitmapPoint(TPoint Q) {
    // ZoomStep would swap a point outside the view for the centre of the view, so the point is
    // brought into view first.
    if (!Contains(GetVisibleRect(), BitmapToControl(Q).X, BitmapToControl(Q).Y)) CenterOnBitmapPoint(Q);
    ZoomInAt(BitmapToControl(Q));
}

void TcvImageViewer::ZoomOutAtBitmapPoint(TPoint Q) {
    if (!Contains(GetVisibleRect(), BitmapToControl(Q).X, BitmapToControl(Q).Y)) CenterOnBitmapPoint(Q);
    ZoomOutAt(BitmapToControl(Q));
}

void TcvImageViewer::CenterOnPoint(TPoint P) {
    ScrollBitmapPoint(ControlToBitmapF(RectCenter(GetVisibleRect())), ControlToBitmapF(P));
}

void TcvImageViewer::CenterOnBitmapPoint(TPoint Q) {
    ScrollBitmapPoint(ControlToBitmapF(RectCenter(GetVisibleRect())), {double(Q.X), double(Q.Y)});
}

void TcvImageViewer::ZoomToFit() {
    SetScaleMode(smOptimal);
    FTempZoom = 1.0f;
}

void TcvImageViewer::ZoomToSelection() {
    if (!FSelectionLayer->Visible()) return;
    TRect s = FSelectionLayer->ControlRect();
    // The selection's centre is kept in picture coordinates, since its control position changes
    // with the zoom.
    TFloatPoint c = ControlToBitmapF(RectCenter(s));
    // At 100 % a selection 199 pixels wide in a control 800 wide gives 100 * 800 / 200 = 400 %.
    // The + 1 avoids a division by zero for an empty selection, and the smaller of the two results
    // lets both sides fit.
    double zx = GetZoomPercent() * Width() / double(s.Right - s.Left + 1);
    double zy = GetZoomPercent() * Height() / double(s.Bottom - s.Top + 1);
    SetZoomPercent(std::min(zx, zy));
    ScrollBitmapPoint(ControlToBitmapF(RectCenter(GetVisibleRect())), c);
}

void TcvImageViewer::ResetMouseState() {
    FPanning = false;
    FRightDown = false;
    FMiddleDown = false;
    FPanned = false;
}

// --- picture --------------------------------------------------------------------------------------

void TcvImageViewer::PictureChangedArea() {
    ClampScroll();
    ScaleChanged();
    TRect area = FPicture->BoundsRect();
    // Walks a copy, so a layer may change the stack from its handler without breaking the loop.
    // The copied pointers must stay valid until the loop ends.
    for (TViewLayer* l : std::vector<TViewLayer*>(FLayers)) {
        // The first cast that matches wins, so a layer is told once even when it belongs to more
        // than one of these classes. The order of the tests matters for classes that derive from
        // one another.
        if (auto* c = dynamic_cast<TcvCustomLayer*>(l)) c->PictureChanged(area);
        else if (auto* s = dynamic_cast<TcvSelectionLayer*>(l)) s->PictureChanged(area);
        else if (auto* p = dynamic_cast<TcvPositionedLayer*>(l)) p->PictureChanged(area);
    }
    InvalidateView();
}

// Keeps the FPicture object and replaces its content, so pointers to it stay valid. SetImage swaps
// the object itself.
void TcvImageViewer::AssignImage(TPersistent* Source) { FPicture->Assign(Source); }

// Takes ownership of B and frees the old picture. Null or the current picture leads to nothing but
// a repaint.
void TcvImageViewer::SetImage(TcvBitmap32* B) {
    InvalidateCache();
    InvalidateView();
    if (B == FPicture || !B) return;
    // Unhooked first, so that the old picture can no longer call back into the viewer while it is
    // freed.
    FPicture->OnChange = nullptr;
    FPicture->Free();
    AttachPicture(B);
    ClampScroll();
    PictureChangedArea();
}

// --- focus and active layers ----------------------------------------------------------------------

void TcvImageViewer::SetFocusedLayer(TViewLayer* L) {
    if (L == FFocusedLayer) return;
    DoFocusedLayerExit();
    FFocusedLayer = L;
    DoFocusedLayerEnter();
}

void TcvImageViewer::DoFocusedLayerExit() {
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer)) c->FocusExit();
    else if (auto* r = dynamic_cast<TcvRubberBandLayer*>(FFocusedLayer)) r->FocusExit();
}

void TcvImageViewer::DoFocusedLayerEnter() {
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer)) c->FocusEnter();
    else if (auto* r = dynamic_cast<TcvRubberBandLayer*>(FFocusedLayer)) r->FocusEnter();
}

void TcvImageViewer::DoActiveLayersChanged() {
    if (OnActiveLayersChanged) OnActiveLayersChanged(this);
}

void TcvImageViewer::DoAppliedLayer(TViewLayer* L) {
    if (OnAppliedLayer) OnAppliedLayer(this, L);
}

void TcvImageViewer::ActiveLayersChanged() {
    for (TViewLayer* l : std::vector<TViewLayer*>(FLayers)) {
        if (auto* c = dynamic_cast<TcvCustomLayer*>(l)) c->ActiveLayersChanged();
        else if (auto* p = dynamic_cast<TcvPositionedLayer*>(l)) p->ActiveLayersChanged();
    }
    DoActiveLayersChanged();
}

bool TcvImageViewer::IsActiveLayer(TViewLayer* L) const {
    return std::find(FActiveLayers.begin(), FActiveLayers.end(), L) != FActiveLayers.end();
}

void TcvImageViewer::AddActiveLayer(TViewLayer* L) {
    if (IsActiveLayer(L)) return;
    // When only one active layer is allowed the list is emptied first. Replacing a layer therefore
    // notifies twice, once with an empty list and once with L in it.
    if (!FAllowMultiActiveLayers) KeepActiveLayer(nullptr);
    FActiveLayers.push_back(L);
    ActiveLayersChanged();
}

void TcvImageViewer::KeepActiveLayer(TViewLayer* L) {
    size_t count = FActiveLayers.size();
    bool was = L && IsActiveLayer(L);
    FActiveLayers.clear();
    if (was) FActiveLayers.push_back(L);
    // What remains is a subset of the old list, so an equal count means that nothing changed. If L
    // was not active, the list ends up empty.
    if (FActiveLayers.size() != count) ActiveLayersChanged();
}

// Returns the former index, or -1 if L was not active. Quiet keeps the other layers from being
// told, yet the viewer's own event still fires when the last active layer goes.
int TcvImageViewer::RemoveActiveLayerEx(TViewLayer* L, bool Quiet) {
    auto it = std::find(FActiveLayers.begin(), FActiveLayers.end(), L);
    if (it == FActiveLayers.end()) return -1;
    int index = int(it - FActiveLayers.begin());
    FActiveLayers.erase(it);
    if (!Quiet) ActiveLayersChanged();
    else if (FActiveLayers.empty()) DoActiveLayersChanged();
    return index;
}

void TcvImageViewer::RemoveActiveLayer(TViewLayer* L) { RemoveActiveLayerEx(L, false); }

// --- caches ---------------------------------------------------------------------------------------

namespace {
void DropCache(TViewLayer* l) {
    if (auto* s = dynamic_cast<TcvSelectionLayer*>(l)) s->FreeShadeCache();
    else if (auto* b = dynamic_cast<TcvBufferedCustomLayer*>(l)) b->InvalidateBuffer();
}
} // namespace

void TcvImageViewer::Loaded() {
    TCustomControl::Loaded();
    InvalidateLayerCaches();
}

void TcvImageViewer::InvalidateLayerCaches() {
    for (int i = LayerCount() - 1; i >= 0; --i) DropCache(FLayers[size_t(i)]);
}

// Drops the caches of the layers above L, which may contain what L used to look like. For layer 1
// of 0 to 3 these are 3 and 2. Null or an unknown layer gives from = -1, so the whole stack is
// dropped.
void TcvImageViewer::LayerChanged(TViewLayer* L) {
    int from = L ? IndexOfLayer(L) : -1;
    for (int i = LayerCount() - 1; i > from; --i) DropCache(FLayers[size_t(i)]);
    // The window shows the change too, also of a layer that asks for no updates of its own.
    InvalidateCache();
}

// Every paint renders the whole client area; outside a paint a changed layer asks for the next one.
void TcvImageViewer::InvalidateCache() {
    if (!FInPaint) InvalidateView();
}

void TcvImageViewer::FlushBuffer() {
    if (HandleAllocated()) Update();
}

// L should already be in the stack. In [L, A, S] with the selection S visible the index becomes 1;
// L is taken out and put back at 1, giving [A, L, S].
void TcvImageViewer::InsertLayerBelowSelection(TViewLayer* L) {
    if (!L) return;
    int index;
    if (FSelectionLayer->Visible()) {
        FSelectionLayer->BringToFront();
        index = FSelectionLayer->Index() - 1;
    } else {
        // One past the last index, which MoveLayer clamps to the top place.
        index = LayerCount();
    }
    if (index == -1) FSelectionLayer->BringToFront();
    else L->SetIndex(index);
}

// Unlike FindLayerAtPos, this does not itself check visibility or LOB_MOUSE_EVENTS, so it can also
// return a layer that takes no mouse input.
TViewLayer* TcvImageViewer::LayerAt(TPoint P) {
    for (int i = LayerCount() - 1; i >= 0; --i)
        if (FLayers[size_t(i)]->HitTest(P.X, P.Y)) return FLayers[size_t(i)];
    return nullptr;
}

// Clears the viewer's own pointers to L, which would otherwise dangle. Removing an active layer
// can run an event handler, and an exception from there is swallowed so that the removal goes on.
void TcvImageViewer::LayerRemoved(TViewLayer* L) {
    try {
        if (FMouseListener == L) FMouseListener = nullptr;
        if (FFocusedLayer == L) FFocusedLayer = nullptr;
        RemoveActiveLayerEx(L, true);
        if (!FDestroying) InvalidateCache();
    } catch (...) {
    }
}

// --- selection ------------------------------------------------------------------------------------

void TcvImageViewer::ShowSelection() {
    if (FSelectionLayer->Visible()) return;
    FSelectionLayer->BringToFront();
    FSelectionLayer->Show();
    if (OnSelectionVisibility) OnSelectionVisibility(this);
}

void TcvImageViewer::HideSelection() {
    if (!FSelectionLayer->Visible()) return;
    FSelectionLayer->Hide();
    if (OnSelectionVisibility) OnSelectionVisibility(this);
}

bool TcvImageViewer::MouseOverSelection() {
    if (!FSelectionLayer->Visible()) return false;
    TPoint p = CursorClientPos();
    return Contains(FSelectionLayer->ControlRect(), p.X, p.Y);
}

TcvBitmap32* TcvImageViewer::CopyArea(const TRect& R, TcvBitmap32* Source) {
    if (!Source) Source = FPicture;
    // The owning holder frees the bitmap if copying throws. After release the caller must free it.
    auto result = MakeOwned<TcvBitmap32>();
    result->SetSize(R.Right - R.Left, R.Bottom - R.Top);
    CopyPixels(*Source, R, *result, 0, 0);
    return result.release();
}

// Returns a new bitmap that the caller owns: the selected part, or a copy of the whole source when
// the selection is hidden or has no area.
TcvBitmap32* TcvImageViewer::GetSelectionBitmap(TcvBitmap32* Source) {
    if (!Source) Source = FPicture;
    if (FSelectionLayer->Visible()) {
        TRect r = FSelectionLayer->LocationRect();
        if (r.Right - r.Left > 0 && r.Bottom - r.Top > 0) return CopyArea(r, Source);
    }
    auto result = MakeOwned<TcvBitmap32>();
    result->Assign(Source);
    return result.release();
}

void TcvImageViewer::DrawBitmapIntoSelection(TcvBitmap32* G) {
    if (!G) return;
    StretchDraw(*G, FPicture, FSelectionLayer->LocationRect(), FPicture->Resampler());
    FPicture->Changed();
}

void TcvImageViewer::DrawIntoSelection(TPersistent* G) {
    // A null G fails both casts as well, so it ends in the exception like an unsupported type.
    TObject* holder = G;
    if (auto* gr = dynamic_cast<TcvBitmap32Gr*>(holder)) DrawBitmapIntoSelection(gr->Bitmap());
    else if (auto* b = dynamic_cast<TcvBitmap32*>(holder)) DrawBitmapIntoSelection(b);
    else throw EInvalidOperation("Only layout bitmaps can be drawn into the selection");
}

// --- rendering ------------------------------------------------------------------------------------

TRect TcvImageViewer::PictureArea(const TBitmap32& Dest, const TRect& R, const TRect& Clip, bool& Covers) const {
    // Whenever nothing is to be shown, the answer is a zero rectangle with Covers false. Render
    // then clears the whole area and PaintPicture returns at once.
    Covers = false;
    const int w = FPicture->Width(), h = FPicture->Height();
    const int sw = R.Right - R.Left, sh = R.Bottom - R.Top;
    if (w == 0 || h == 0 || sw <= 0 || sh <= 0) return {0, 0, 0, 0};
    const TRect vis = Intersect(Intersect(R, Clip), Dest.BoundsRect());
    if (vis.Right <= vis.Left || vis.Bottom <= vis.Top) return {0, 0, 0, 0};
    // The copy, nearest and bilinear paths set each shown pixel (alpha and all); the resampler's part can
    // fall a pixel short of the edges.
    Covers = (sw == w && sh == h) || FResizeQuality == rqSpeed || FResizeQuality == rqHigh;
    return vis;
}

void TcvImageViewer::PaintPicture(TBitmap32* Dest, const TRect& R, const TRect& Clip) const {
    int w = FPicture->Width(), h = FPicture->Height();
    int sw = R.Right - R.Left, sh = R.Bottom - R.Top;
    bool covers;
    const TRect vis = PictureArea(*Dest, R, Clip, covers);
    if (vis.Right <= vis.Left || vis.Bottom <= vis.Top) return;
    // At its natural size the picture is copied pixel for pixel and the resize quality plays no
    // part.
    if (sw == w && sh == h) {
        CopyPixels(*FPicture, {vis.Left - R.Left, vis.Top - R.Top, vis.Right - R.Left, vis.Bottom - R.Top}, *Dest,
                   vis.Left, vis.Top);
        return;
    }
    if (FResizeQuality == rqSpeed) {
        // The source column is worked out once for all rows: with a 100 wide picture shown 400
        // wide, offset 7 reads column 7 * 100 / 400 = 1. The product is 64-bit because large sizes
        // would overflow an int, for example 50000 * 50000.
        std::vector<int> xs(size_t(vis.Right - vis.Left));
        for (int x = vis.Left; x < vis.Right; ++x)
            xs[size_t(x - vis.Left)] = int(int64_t(x - R.Left) * w / sw);
        for (int y = vis.Top; y < vis.Bottom; ++y) {
            const TColor32* src = FPicture->ScanLine(int(int64_t(y - R.Top) * h / sh));
            TColor32* dst = Dest->ScanLine(y) + vis.Left;
            // Four columns a turn, read before they are written: fewer loop steps, and no read held behind a write.
            size_t i = 0;
            for (; i + 4 <= xs.size(); i += 4) {
                const TColor32 a = src[xs[i]], b = src[xs[i + 1]], c = src[xs[i + 2]], d = src[xs[i + 3]];
                dst[i] = a;
                dst[i + 1] = b;
                dst[i + 2] = c;
                dst[i + 3] = d;
            }
            // The up to three columns left over from the groups of four.
            for (; i < xs.size(); ++i) dst[i] = src[xs[i]];
        }
        return;
    }
    if (FResizeQuality == rqHigh) {
        // The horizontal weights are the same for each row and are computed once. Per row only the
        // two source lines and their vertical weight change.
        const view::TBilinearColumns columns(vis.Left, vis.Right - vis.Left, R.Left, w, sw);
        for (int y = vis.Top; y < vis.Bottom; ++y) {
            int y0, y1, wy;
            view::BilinearTaps(y, R.Top, h, sh, y0, y1, wy);
            view::BilinearRow(FPicture->ScanLine(y0), FPicture->ScanLine(y1), columns, wy, Dest->ScanLine(y) + vis.Left);
        }
        return;
    }
    // The picture part under the visible rectangle, resampled to the size it is shown at.
    TRect src{int(int64_t(vis.Left - R.Left) * w / sw), int(int64_t(vis.Top - R.Top) * h / sh),
              int(std::min<int64_t>(w, (int64_t(vis.Right - R.Left) * w + sw - 1) / sw)),
              int(std::min<int64_t>(h, (int64_t(vis.Bottom - R.Top) * h + sh - 1) / sh))};
    // The source part was rounded outwards, so its place on screen has to be worked out again.
    // With 1000 pixels shown as 300 and columns 100 to 200 visible, the source runs from 333 to
    // 667; that is dx = 99 and dw = 101, and the copy below skips the first column.
    int dx = R.Left + int(int64_t(src.Left) * sw / w), dy = R.Top + int(int64_t(src.Top) * sh / h);
    int dw = R.Left + int(int64_t(src.Right) * sw / w) - dx, dh = R.Top + int(int64_t(src.Bottom) * sh / h) - dy;
    if (dw <= 0 || dh <= 0) return;
    TBitmap32 part;
    ResampleTo(*FPicture, src, part, dw, dh, FPicture->Resampler());
    TBitmap32 clipped;
    CopyPixels(part, {vis.Left - dx, vis.Top - dy, vis.Right - dx, vis.Bottom - dy}, *Dest, vis.Left, vis.Top);
}

void TcvImageViewer::PaintLayers(TBitmap32* Dest, const TRect& ViewRect) {
    Dest->SetClipRect(ViewRect);
    PaintPicture(Dest, GetBitmapRect(), ViewRect);
    // A copy, so that a layer changing the stack while it paints does not break the loops.
    std::vector<TViewLayer*> layers(FLayers);
    for (TViewLayer* l : layers)
        if (l->Visible()) {
            // Set again before each layer, as the one before may have left a different clip.
            Dest->SetClipRect(ViewRect);
            l->Paint(Dest);
        }
    // A second pass, so that the overlays lie above the content of all layers, not just of their
    // own.
    for (TViewLayer* l : layers)
        if (l->Visible()) {
            Dest->SetClipRect(ViewRect);
            l->PaintOverlay(Dest);
        }
    // Opened again for what is drawn outside the viewport next, such as the scroll bars in Render.
    Dest->SetClipRect(Dest->BoundsRect());
}

void TcvImageViewer::Render(TBitmap32* Dest) {
    bool wasInPaint = FInPaint;
    // While this is set InvalidateCache asks for no repaint. Otherwise a layer that reports a
    // change while painting would trigger one paint after another.
    FInPaint = true;
    // Restores the former flag on leaving, also after an exception, and keeps it set when Render
    // was called from within another paint.
    struct Leave {
        bool& Flag;
        bool Old;
        ~Leave() { Flag = Old; }
    } leave{FInPaint, wasInPaint};
    int cw = std::max(0, ClientWidth()), ch = std::max(0, ClientHeight());
    Dest->SetSize(cw, ch);
    TRect v = GetViewportRect();
    // The background only where the picture leaves it: a zoomed repaint would fill the area twice.
    const TColor32 background = SetAlpha(FColor, 255);
    bool covers;
    const TRect shown = FRendering ? TRect{0, 0, 0, 0} : PictureArea(*Dest, GetBitmapRect(), v, covers);
    // PictureArea is not called while rendering and covers is then unset, so FRendering must be
    // tested first.
    if (FRendering || !covers || shown.Right <= shown.Left) {
        Dest->Clear(background);
    } else {
        Dest->SetClipRect(Dest->BoundsRect());
        // Four strips around the shown picture: full width above and below, then left and right at
        // its height. They also reach under the scroll bars, which are painted later.
        Dest->FillRectS(0, 0, cw, shown.Top, background);
        Dest->FillRectS(0, shown.Bottom, cw, ch, background);
        Dest->FillRectS(0, shown.Top, shown.Left, shown.Bottom, background);
        Dest->FillRectS(shown.Right, shown.Top, cw, shown.Bottom, background);
    }
    PaintLayers(Dest, v);
    // Scroll bars: a light track with a darker thumb sized by the shown part.
    constexpr TColor32 track = 0xFFE4E4E4, thumb = 0xFF8C8C8C;
    // Drawn after the layers so that nothing from the picture area can lie over the bars.
    Dest->FillRectS(v.Right, 0, cw, ch, track);
    Dest->FillRectS(0, v.Bottom, cw, ch, track);
    int pos, len;
    if (ThumbOf(false, pos, len)) Dest->FillRectS(pos, v.Bottom + 3, pos + len, ch - 3, thumb);
    if (ThumbOf(true, pos, len)) Dest->FillRectS(v.Right + 3, pos, cw - 3, pos + len, thumb);
    if (SizeGripVisible()) {
        // Three diagonal rows of raised dots in the corner between the bars.
        for (int row = 0; row < 3; ++row)
            for (int dot = 0; dot <= row; ++dot) {
                // The rows hold 1, 2 and 3 dots and run away from the corner: row 1 has its dots 4
                // pixels left or 4 pixels up from the corner dot. Each is a dark square over a
                // white one shifted by a pixel, which makes it look raised.
                const int x = cw - 4 - 4 * dot, y = ch - 4 - 4 * (row - dot);
                Dest->FillRectS(x - 1, y - 1, x + 1, y + 1, 0xFFFFFFFF);
                Dest->FillRectS(x - 2, y - 2, x, y, thumb);
            }
    }
}

void TcvImageViewer::SetSizeGrip(TSizeGripStyle Value) {
    if (FSizeGrip == Value) return;
    FSizeGrip = Value;
    Invalidate();
}

bool TcvImageViewer::SizeGripVisible() const {
    switch (FSizeGrip) {
    case sgNone:
        return false;
    case sgAlways:
        return true;
    case sgAuto:
        break;
    }
    // In automatic mode the grip appears only if the parent form can be sized and the viewer's
    // lower right corner is also that of the form's client area.
    const TCustomForm* form = GetParentForm(this);
    if (!form || (form->BorderStyle() != bsSizeable && form->BorderStyle() != bsSizeToolWin)) return false;
    const lcl::TPoint corner = ClientToScreen({ClientWidth(), ClientHeight()});
    return corner == form->ClientToScreen({form->ClientWidth(), form->ClientHeight()});
}

// Takes the press only in the corner between the bars. FBarDrag tells MouseMove what is being
// dragged: 0 nothing, 1 the horizontal bar, 2 the vertical bar, 3 the grip.
bool TcvImageViewer::SizeGripPress(int X, int Y) {
    const TRect v = GetViewportRect();
    if (X < v.Right || Y < v.Bottom || !SizeGripVisible()) return false;
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    FGripOrigin = ClientToScreen({X, Y});
    FGripWidth = form->Width();
    FGripHeight = form->Height();
    FBarDrag = 3;
    return true;
}

void TcvImageViewer::SizeGripDrag(int X, int Y) {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    // Screen points: the viewer itself changes size under the pointer.
    const lcl::TPoint at = ClientToScreen({X, Y});
    // Computed from the size and point at the press, not from the last move, so small errors do
    // not add up. The form never gets narrower or lower than one pixel.
    form->SetBounds(form->Left(), form->Top(), std::max(1, FGripWidth + at.X - FGripOrigin.X),
                    std::max(1, FGripHeight + at.Y - FGripOrigin.Y));
}

bool TcvImageViewer::ThumbOf(bool Vertical, int& Pos, int& Len) const {
    TRect v = GetViewportRect(), r = GetBitmapRect();
    int shown = Vertical ? r.Bottom - r.Top : r.Right - r.Left;
    int view = Vertical ? v.Bottom - v.Top : v.Right - v.Left;
    if (shown <= view || view <= 0) return false;
    // The thumb's share of the track equals the visible share of the picture, but is at least 8
    // pixels. With 400 of 1000 visible it is 400 * 400 / 1000 = 160 long; scrolled to 300 of 600
    // it starts at 240 * 300 / 600 = 120.
    Len = std::max(8, int(int64_t(view) * view / shown));
    int range = std::max(1, Vertical ? VertScrollRange() : HorzScrollRange());
    Pos = int(int64_t(view - Len) * int(Round(Vertical ? FVertPos : FHorzPos)) / range);
    return true;
}

// Returns true whenever the press lies on a bar strip, even if there is nothing to scroll, so that
// MouseDown does not pass it on to a layer.
bool TcvImageViewer::ScrollBarPress(int X, int Y) {
    TRect v = GetViewportRect();
    bool vertical = X >= v.Right && Y < v.Bottom, horizontal = Y >= v.Bottom && X < v.Right;
    if (!vertical && !horizontal) return X >= v.Right || Y >= v.Bottom; // the corner takes the press too
    int pos, len;
    if (!ThumbOf(vertical, pos, len)) return true;
    int at = vertical ? Y : X;
    // A press beside the thumb brings its middle there; the drag keeps the grabbed point under the mouse.
    if (at < pos || at >= pos + len) {
        FBarGrab = len / 2;
        ScrollBarDrag(X, Y, vertical);
    } else {
        FBarGrab = at - pos;
    }
    FBarDrag = vertical ? 2 : 1;
    return true;
}

void TcvImageViewer::ScrollBarDrag(int X, int Y, bool Vertical) {
    int pos, len;
    if (!ThumbOf(Vertical, pos, len)) return;
    TRect v = GetViewportRect();
    int view = Vertical ? v.Bottom - v.Top : v.Right - v.Left;
    int start = (Vertical ? Y : X) - FBarGrab;
    float range = float(Vertical ? VertScrollRange() : HorzScrollRange());
    // Reverses the calculation in ThumbOf: a thumb start of 120 with 240 pixels of travel and a
    // range of 600 gives 120 * 600 / 240 = 300. Results outside the range are clamped by
    // SetScrollPositions.
    float p = view > len ? float(start) * range / float(view - len) : 0;
    if (Vertical) SetScrollPositions(FHorzPos, p);
    else SetScrollPositions(p, FVertPos);
}

TcvBitmap32* TcvImageViewer::GetMergedBitmap() {
    // The caches may hold content made for the size on screen, while this painting runs at picture
    // size.
    InvalidateLayerCaches();
    FRendering = true;
    std::vector<TViewLayer*> hidden;
    std::vector<TcvGaugeLayer*> gauges;
    std::vector<TcvTransformLayer*> transforms;
    for (TViewLayer* l : std::vector<TViewLayer*>(FLayers)) {
        // Hidden layers are passed over, so the restore step cannot switch them on by mistake.
        if (!l->Visible()) continue;
        bool out = true;
        if (auto* c = dynamic_cast<TcvCustomLayer*>(l)) out = c->RenderInOutput();
        else if (auto* p = dynamic_cast<TcvPositionedLayer*>(l)) out = p->RenderInOutput();
        if (!out) hidden.push_back(l);
        if (auto* g = dynamic_cast<TcvGaugeLayer*>(l); g && g->ShowGauges) {
            gauges.push_back(g);
            g->ShowGauges = false;
        }
        if (auto* t = dynamic_cast<TcvTransformLayer*>(l)) {
            transforms.push_back(t);
            t->ApplyMode = true;
        }
    }
    for (TViewLayer* l : hidden) l->SetLayerOptions(l->LayerOptions() & ~LOB_VISIBLE);
    // Undoes the temporary changes and is needed on both ways out, after success and before an
    // exception is passed on.
    auto restore = [&] {
        for (TViewLayer* l : hidden) l->SetLayerOptions(l->LayerOptions() | LOB_VISIBLE);
        for (TcvGaugeLayer* g : gauges) g->ShowGauges = true;
        for (TcvTransformLayer* t : transforms) t->ApplyMode = false;
        FRendering = false;
    };
    Owned<TcvBitmap32> result;
    try {
        result = MakeOwned<TcvBitmap32>();
        result->SetSize(FPicture->Width(), FPicture->Height());
        result->BeginUpdate();
        PaintLayers(result.get(), result->BoundsRect());
        result->EndUpdate();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // The caller owns the bitmap and has to free it.
    return result.release();
}

// Writes the picture with just L painted over it to Dest. L is shown for this even if it was
// hidden, and the other layers are switched off until restore.
void TcvImageViewer::ApplyLayer(TViewLayer* L, TcvBitmap32* Dest) {
    InvalidateLayerCaches();
    std::vector<TViewLayer*> hidden;
    for (int i = LayerCount() - 1; i >= 0; --i) {
        TViewLayer* l = FLayers[size_t(i)];
        if (l != L && l->Visible()) hidden.push_back(l);
    }
    for (TViewLayer* l : hidden) l->SetLayerOptions(l->LayerOptions() & ~LOB_VISIBLE);
    bool wasVisible = L->Visible();
    auto* gauge = dynamic_cast<TcvGaugeLayer*>(L);
    bool gaugesShown = gauge && gauge->ShowGauges;
    auto* transform = dynamic_cast<TcvTransformLayer*>(L);
    bool applyMode = transform && transform->ApplyMode;
    L->SetLayerOptions(L->LayerOptions() | LOB_VISIBLE);
    if (gauge) gauge->ShowGauges = false;
    if (transform) transform->ApplyMode = true;
    auto restore = [&] {
        if (gauge) gauge->ShowGauges = gaugesShown;
        if (transform) transform->ApplyMode = applyMode;
        if (!wasVisible) L->SetLayerOptions(L->LayerOptions() & ~LOB_VISIBLE);
        for (TViewLayer* l : hidden) l->SetLayerOptions(l->LayerOptions() | LOB_VISIBLE);
    };
    bool oldRendering = FRendering;
    try {
        // Painted at picture resolution into a buffer first: Dest may be the picture itself.
        FRendering = true;
        TcvBitmap32 buffer;
        buffer.SetSize(FPicture->Width(), FPicture->Height());
        PaintLayers(&buffer, buffer.BoundsRect());
        // Must be reset before Dest changes. If Dest is the picture, its change leads to
        // ClampScroll, and with FRendering still set the scroll range would be 0 and the user's
        // position lost.
        FRendering = oldRendering;
        Dest->BeginUpdate();
        Dest->SetSize(buffer.Width(), buffer.Height());
        CopyPixels(buffer, buffer.BoundsRect(), *Dest, 0, 0);
        Dest->EndUpdate();
        // The handler still sees the temporary state, with the other layers hidden. It must not
        // free L or those layers, because restore goes on to use them.
        DoAppliedLayer(L);
    } catch (...) {
        FRendering = oldRendering;
        restore();
        throw;
    }
    restore();
}

void TcvImageViewer::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    (void)Rect;
    Render(&FBuffer);
    if (FBuffer.Empty()) return;
    // The surface uses FBuffer's pixels without copying them, so the buffer must not be resized
    // before painting is done. RGB24 has 4 bytes per pixel and ignores the alpha byte.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(FBuffer.Bits()), CAIRO_FORMAT_RGB24, FBuffer.Width(), FBuffer.Height(),
        FBuffer.Width() * 4);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

// --- input ----------------------------------------------------------------------------------------

bool TcvImageViewer::HasViewerFocus() const { return HandleAllocated() ? Focused() : true; }

TPoint TcvImageViewer::CursorClientPos() const {
    if (!HandleAllocated()) return FHeadlessCursor;
    lcl::TPoint p = ScreenToClient(GetCursorPos());
    return {p.X, p.Y};
}

// A single layer that refuses is enough to keep the viewer from taking the focus.
bool TcvImageViewer::CanViewerFocus() {
    if (HandleAllocated() && !CanFocus()) return false;
    for (TViewLayer* l : std::vector<TViewLayer*>(FLayers)) {
        bool ok = true;
        if (auto* r = dynamic_cast<TcvRubberBandLayer*>(l)) ok = r->CanViewerFocus();
        else if (auto* c = dynamic_cast<TcvCustomLayer*>(l)) ok = c->CanViewerFocus();
        else if (auto* p = dynamic_cast<TcvPositionedLayer*>(l)) ok = p->CanViewerFocus();
        if (!ok) return false;
    }
    return true;
}

void TcvImageViewer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // The grip and the bars come first. A press they take reaches neither a layer nor an event
    // handler.
    if (Button == lcl::mbLeft && SizeGripPress(X, Y)) return;
    if (Button == lcl::mbLeft && !FPicture->Empty() && ScrollBarPress(X, Y)) return;
    if (Button == lcl::mbLeft) FLeftDown = true;
    if (HandleAllocated() && !Focused() && CanViewerFocus()) SetFocus();
    // The layers first: the one that takes the press holds the mouse until the release.
    TViewLayer* layer = FMouseListener ? FMouseListener : FindLayerAtPos(X, Y);
    FMouseListener = layer;
    if (layer) layer->MouseDown(Button, Shift, X, Y);
    if (Shift.Contains(lcl::ssDouble) && Button == lcl::mbLeft) DblClick(Shift, X, Y);

    FPanned = false;
    auto base = [&] {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (OnLayerMouseDown) OnLayerMouseDown(this, Button, Shift, X, Y, layer);
    };
    // If the viewer did not get the focus, the press is still reported, but it starts no panning
    // and no selection.
    if (!HasViewerFocus()) {
        base();
        return;
    }
    FSelectionLayer->LastPressX = X;
    FSelectionLayer->LastPressY = Y;
    if (Shift.Contains(lcl::ssDouble)) return;
    SetFocusedLayer(FMouseListener);
    // A mark that works once: the press is dropped and the mark removed, so the next press of this
    // button counts again.
    if (FPressSwallow.Contains(Button)) {
        FPressSwallow.Exclude(Button);
        return;
    }
    base();
    if (Button == lcl::mbLeft) {
        if (FPicture->Empty()) return;
        if (!FSelectionLayer->Visible()) {
            if (FMouseMode == mmDynaClick && !Shift.Contains(lcl::ssShift)) {
                FPanning = true;
                FPanOrigin = {X, Y};
                TFloatPoint f = ControlToBitmapF({X, Y});
                TFloatPoint b{double(Round(f.X)), double(Round(f.Y))};
                // The press zooms in while it is held if the picture is fitted or smaller than
                // fitted. With a fit zoom of 0.4, a scale of 0.25 jumps to FTempZoom, while a
                // scale of 1 just pans.
                if (FScaleMode == smOptimal || (FScaleMode == smScale && GetFitZoom() > FScale)) {
                    FSavedZoom = GetZoom();
                    FSavedScaleMode = FScaleMode;
                    if (FTempZoom == -1) FTempZoom = 1.0f;
                    SetScale(FTempZoom);
                    SetScaleMode(smScale);
                    // Brings the picture point that was pressed back under the mouse after the
                    // jump in scale.
                    ScrollBitmapPoint(ControlToBitmapF({X, Y}), b);
                } else if (FScaleMode == smScale) {
                    FTempZoom = -1;
                }
            }
        } else if (!FSelectionLayer->IsDragging()) {
            TRect r = GetBitmapRect();
            if (Contains(r, X, Y) && !Contains(FSelectionLayer->ControlRect(), X, Y)) {
                TFloatPoint f = ControlToBitmapF({X, Y});
                // Rounded down to get the pixel under the mouse: 12.7 gives 12, and the new
                // selection starts one pixel wide, from 12 to 13.
                float x = std::floor(float(f.X)), y = std::floor(float(f.Y));
                FSelectionLayer->SetOldLocation(FSelectionLayer->Location());
                FSelectionLayer->SetLocation({x, y, x + 1, y + 1});
                // Marks the held button only. MouseMove does not scroll while the selection is
                // visible.
                FPanning = true;
                FSelectionLayer->SetDragState(dsNone);
                FSelectionLayer->SetDragging(true);
                // The new selection follows the mouse until the release.
                FMouseListener = FSelectionLayer;
            }
        }
    } else if (Button == lcl::mbRight) {
        FRightDown = true;
        // A right press during a left drag shows the picture at 1:1 until its release. Scale and
        // position are saved so that MouseUp can put them back.
        if (FPanning) {
            FSavedRightScale = FScale;
            FSavedHorz = FHorzPos;
            FSavedVert = FVertPos;
            SetScale(1.0f);
        }
    } else if (Button == lcl::mbMiddle) {
        FMiddleDown = true;
        if (FPanning) {
            FSavedMiddleScale = FScale;
            FSavedHorz = FHorzPos;
            FSavedVert = FVertPos;
            // The middle button does the opposite during a drag and shows the fitted picture until
            // it is released.
            SetScaleMode(smOptimal);
        }
    }
}

void TcvImageViewer::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    if (FBarDrag == 3) {
        SizeGripDrag(X, Y);
        return;
    }
    if (FBarDrag) {
        ScrollBarDrag(X, Y, FBarDrag == 2);
        return;
    }
    // Remembers that the mouse moved during the press. MouseUp then drops the layer caches and
    // repaints.
    FPanned = FPanning;
    TViewLayer* layer = FMouseListener ? FMouseListener : FindLayerAtPos(X, Y);
    if (layer) layer->MouseMove(Shift, X, Y);
    // The focus follows the mouse, so keys and the wheel go to the layer under the pointer, or to
    // no layer if there is none.
    SetFocusedLayer(layer);
    TCustomControl::MouseMove(Shift, X, Y);
    if (HandleAllocated() && !Focused() && FAutoFocus && CanViewerFocus()) {
        // A painted control keeps the focus it has (its text editing would end).
        TWinControl* focused = FindFocusedControl();
        if (!dynamic_cast<TGRCustomControl*>(focused)) SetFocus();
    }
    if (FSelectionLayer->Visible()) {
        // The visible selection gets the moves even when another layer has the mouse.
        if (layer != FSelectionLayer) FSelectionLayer->MouseMove(Shift, X, Y);
        return;
    }
    if (FPanning) {
        // Old point minus new point, so the picture follows the mouse: from 100 to 110 gives dx =
        // -10, the position drops by 10 and the picture moves 10 to the right. The origin is then
        // renewed, so each move counts only its own distance.
        int dx = FPanOrigin.X - X, dy = FPanOrigin.Y - Y;
        Scroll(dx, dy);
        if (OnPanning) OnPanning(this, lcl::mbLeft, Shift, dx, dy);
        FPanOrigin = {X, Y};
    }
}

void TcvImageViewer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (FBarDrag && Button == lcl::mbLeft) {
        FBarDrag = 0;
        return;
    }
    if (Button == lcl::mbLeft) FLeftDown = false;
    // Kept in a local variable because the listener is cleared before the event that still names
    // this layer.
    TViewLayer* layer = FMouseListener;
    if (layer) layer->MouseUp(Button, Shift, X, Y);
    FMouseListener = nullptr;

    if (FPanned) {
        FPanned = false;
        InvalidateLayerCaches();
        InvalidateCache();
    }
    if (Shift.Contains(lcl::ssDouble)) return;
    // The mark is only tested here and is removed further down, so this release skips both the
    // event and the button handling.
    if (!FReleaseSwallow.Contains(Button)) {
        TCustomControl::MouseUp(Button, Shift, X, Y);
        if (OnLayerMouseUp) OnLayerMouseUp(this, Button, Shift, X, Y, layer);
    }
    // The listener was just cleared, so the focused layer is left, unless a handler has set a new
    // listener. The next mouse move focuses the layer under the pointer again.
    SetFocusedLayer(FMouseListener);
    if (FSelectionLayer->Visible()) {
        FPanning = false;
        FSelectionLayer->SetDragging(false);
        return;
    }
    FPressSwallow.Exclude(Button);
    if (FReleaseSwallow.Contains(Button)) {
        FReleaseSwallow.Exclude(Button);
        return;
    }
    if (Button == lcl::mbLeft) {
        if (FMouseMode == mmDynaClick && FPanning) {
            FPanning = false;
            if (FTempZoom != -1) {
                // Read before the scale goes back, as the same control point would then mean
                // another picture point. The restored view is centred on it as far as its scroll
                // range allows.
                TPoint p = ControlToBitmap({X, Y});
                SetScale(FSavedZoom);
                SetScaleMode(FSavedScaleMode);
                CenterOnBitmapPoint(p);
            }
        }
    } else if (Button == lcl::mbRight) {
        FRightDown = false;
        if (FPanning) {
            SetScale(FSavedRightScale);
            // The position has to come after the scale, or it would be clamped to the range of the
            // temporary one.
            SetScrollPositions(FSavedHorz, FSavedVert);
        }
    } else if (Button == lcl::mbMiddle) {
        FMiddleDown = false;
        if (!FPanning) {
            // Without a drag in progress, a middle click fits the picture to the view.
            if (FScaleMode != smOptimal) ZoomToFit();
        } else {
            SetScaleMode(smScale);
            SetScale(FSavedMiddleScale);
            SetScrollPositions(FSavedHorz, FSavedVert);
        }
    }
}

void TcvImageViewer::DblClick(lcl::TShiftState Shift, int X, int Y) {
    TViewLayer* layer = FindLayerAtPos(X, Y);
    bool handled = false;
    if (auto* r = dynamic_cast<TcvRubberBandLayer*>(layer)) {
        // The press before this has already reached the layer and may have begun a drag, which
        // must not go on after the double click.
        r->SetDragState(dsNone);
        handled = r->DblClick(Shift, X, Y);
    } else if (auto* c = dynamic_cast<TcvCustomLayer*>(layer)) {
        handled = c->DblClick(Shift, X, Y);
    }
    (void)handled; // the control itself does nothing more on a double click
}

// Only the sign of the delta counts: one event is one step, however large the delta.
bool TcvImageViewer::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    TPoint p{MousePos.X, MousePos.Y};
    return WheelDelta < 0 ? DoMouseWheelDown(Shift, p) : DoMouseWheelUp(Shift, p);
}

bool TcvImageViewer::DoMouseWheelDown(lcl::TShiftState Shift, TPoint MousePos) {
    // The focused layer is asked first, then the control's inherited handling, and only then does
    // the viewer zoom. The first one that reports the event as handled ends the chain.
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer); c && c->WheelDown(Shift, MousePos)) return true;
    if (auto* s = dynamic_cast<TcvSelectionLayer*>(FFocusedLayer); s && s->WheelDown(Shift, MousePos)) return true;
    if (TCustomControl::DoMouseWheel(Shift, -120, {MousePos.X, MousePos.Y})) return true;
    switch (FMouseWheelBehavior) {
        case mwbInOut: ZoomInAtCursor(); return true;
        case mwbOutIn: ZoomOutAtCursor(); return true;
        case mwbEvents: return DoMouseWheelEventDown(Shift, MousePos);
        // The event counts as handled although nothing happens, so it is not passed on.
        case mwbNone: return true;
    }
    return true;
}

bool TcvImageViewer::DoMouseWheelUp(lcl::TShiftState Shift, TPoint MousePos) {
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer); c && c->WheelUp(Shift, MousePos)) return true;
    if (auto* s = dynamic_cast<TcvSelectionLayer*>(FFocusedLayer); s && s->WheelUp(Shift, MousePos)) return true;
    if (TCustomControl::DoMouseWheel(Shift, 120, {MousePos.X, MousePos.Y})) return true;
    switch (FMouseWheelBehavior) {
        case mwbInOut: ZoomOutAtCursor(); return true;
        case mwbOutIn: ZoomInAtCursor(); return true;
        case mwbEvents: return DoMouseWheelEventUp(Shift, MousePos);
        case mwbNone: return true;
    }
    return true;
}

bool TcvImageViewer::DoMouseWheelEventDown(lcl::TShiftState Shift, TPoint MousePos) {
    // Starts as true, so a handler must set it to false if the wheel event is to be passed on.
    // Without a handler it counts as handled.
    bool handled = true;
    if (OnMouseWheelEventDown) OnMouseWheelEventDown(this, Shift, MousePos, handled);
    return handled;
}

bool TcvImageViewer::DoMouseWheelEventUp(lcl::TShiftState Shift, TPoint MousePos) {
    bool handled = true;
    if (OnMouseWheelEventUp) OnMouseWheelEventUp(this, Shift, MousePos, handled);
    return handled;
}

void TcvImageViewer::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer)) c->KeyDown(Key, Shift);
    else if (auto* s = dynamic_cast<TcvSelectionLayer*>(FFocusedLayer)) s->KeyDown(Key, Shift);
    // A layer uses up the key by setting it to 0, and the inherited handling then does not see it.
    if (Key != 0) TCustomControl::KeyDown(Key, Shift);
}

void TcvImageViewer::KeyUp(uint16_t& Key, lcl::TShiftState Shift) {
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer)) c->KeyUp(Key, Shift);
    else if (auto* s = dynamic_cast<TcvSelectionLayer*>(FFocusedLayer)) s->KeyUp(Key, Shift);
    if (Key != 0) TCustomControl::KeyUp(Key, Shift);
}

void TcvImageViewer::UTF8KeyPress(std::string& UTF8Key) {
    if (auto* c = dynamic_cast<TcvCustomLayer*>(FFocusedLayer)) c->KeyPress(UTF8Key);
    else if (auto* s = dynamic_cast<TcvSelectionLayer*>(FFocusedLayer)) s->KeyPress(UTF8Key);
    // For typed text an empty string has the same meaning: the layer has used it.
    if (!UTF8Key.empty()) TCustomControl::UTF8KeyPress(UTF8Key);
}

} // namespace zf
