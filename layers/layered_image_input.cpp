// Mouse, keyboard and tool interaction of the layered image: selecting by click and rubber band, turning
// layers by their rotation zone, brushing with the tools and handing each finished stroke to the selected
// layers, the tool cursors and outlines, and the feedback texts.
#include "layers/layered_image_input.h"

#include <algorithm>
#include <cmath>

#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "controls/mac_text_box.h"
#include "controls/unit_services.h"
#include "framework/translation.h"
#include "layers/mask_brush.h"
#include "platform/lcl/cursors.h"
#include "rtl/format.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/scene/selection.h"

namespace zf {

namespace {

// The rotation zone is the ring between a layer's rectangle grown by 6 and the same rectangle
// grown by 25, both turned with the layer. For an unturned layer whose right edge is at 100, a
// pointer beside it at x = 110 is in the ring, while one at x = 103 is too close.
constexpr float kRotateZoneOuter = 25;
constexpr float kRotateZoneInner = 6;
// While brushing, a press up to this far outside a selected layer's turned rectangle still counts
// as on the layer, so strokes may begin beside it.
constexpr float kBrushHitMargin = 25;
constexpr float kFeedbackDX = 8, kFeedbackDY = -32, kFeedbackDelay = 0.3f;
constexpr uint16_t kEscapeKey = 27, kKeyX = 88;

// The layer's own rectangle in control coordinates, before its rotation.
TvxRect LayerControlRect(TvxLayer* Layer) {
    // Layer positions are relative to the list's origin. A layer without a list gets the origin
    // 0,0, so its position is then used as it stands.
    TvxPoint origin{};
    if (Layer->Layers()) origin = Layer->Layers()->Origin();
    const float x = origin.X + Layer->Position()->X(), y = origin.Y + Layer->Position()->Y();
    return {x, y, x + Layer->Width(), y + Layer->Height()};
}

// P lies in R turned with the layer about its rotation centre.
bool InTurned(TvxLayer* Layer, const TvxPoint& P, const TvxRect& R) {
    // P, R and the layer's rotation centre must share one coordinate system; the callers here pass
    // control coordinates.
    return vxPtInRotatedRect(P, R, Layer->RotateCenterPoint(), Layer->RotateAngle());
}

std::string OneDecimal(float V) {
    return Format("%.1f", {double(V)});
}

std::string NoDecimals(float V) {
    return Format("%.0f", {double(V)});
}

// Outlined twice: a faint copy one pixel down and right, then the colour in place.
template <class Draw> void DrawTwice(TvxCanvas* Canvas, TvxColor Shadow, TvxColor Colour, Draw draw) {
    // The stroke settings are made on Canvas itself and are not put back. The shadow has to come
    // first, so that the pass with offset 0 lies over it.
    Canvas->Stroke()->SetStyle(vxBrushSolid);
    Canvas->SetStrokeDash(vxDashSolid);
    Canvas->SetStrokeThickness(1);
    Canvas->Stroke()->SetSolidColor(Shadow);
    draw(1.0f);
    Canvas->Stroke()->SetSolidColor(Colour);
    draw(0.0f);
}

} // namespace

// Turns P back by Angle about C so that it can be compared with the unturned R, finds which side
// or corner it is near, then shifts the choice by the layer's own turn. With R = 0,0,100,100 and
// no turn, a point at 90,50 gives east and one at 90,10 north-east. At a turn of 90 the layer's
// right side faces down, so index 0 becomes -2, wraps to 6 and gives south.
TCursor RotateCursor(const TvxPoint& P, const TvxRect& R, const TvxPoint& C, float Angle) {
    static constexpr TCursor cursors[8] = {crBlueRotE, crBlueRotNE, crBlueRotN, crBlueRotNW,
                                           crBlueRotW, crBlueRotSW, crBlueRotS, crBlueRotSE};
    const TvxPoint p = vxRotatePoint(P, C, -Angle);
    // A side's band is a quarter of R deep. MouseMove passes the layer's rectangle grown by 25, so
    // for a layer 100 wide the band is 150 / 4 = 37.5, reaching 12.5 inside the layer's edge.
    const float qw = vxRectWidth(R) / 4, qh = vxRectHeight(R) / 4;
    const bool above = p.Y < R.Top + qh, left = p.X < R.Left + qw;
    const bool below = p.Y > R.Bottom - qh, right = p.X > R.Right - qw;
    int index = 0;
    // One bit per side, so that a corner is the sum of its two sides. A point in the middle half
    // both ways sets no bit and falls to the default case, east.
    const int flags = (above ? 1 : 0) | (left ? 2 : 0) | (below ? 4 : 0) | (right ? 8 : 0);
    switch (flags) {
    case 8: index = 0; break;
    case 1 | 8: index = 1; break;
    case 1: index = 2; break;
    case 1 | 2: index = 3; break;
    case 2: index = 4; break;
    case 2 | 4: index = 5; break;
    case 4: index = 6; break;
    case 4 | 8: index = 7; break;
    default: index = 0; break;
    }
    // Whole eighths of the layer's turn, counted towards zero.
    index += int(std::trunc(-Angle)) / 45;
    // In C++ the remainder of a negative number is negative or zero, so 8 is added before the
    // second remainder to stay inside the table: -2 becomes 6.
    index = ((index % 8) + 8) % 8;
    return cursors[index];
}

// Degrees the pointer went round C from S to P, positive clockwise on screen. The arguments of
// atan2 are x first, so angles count from straight down: with C at 0,0, S at 10,0 is 90 and P at
// 0,10 is 0, which gives a turn of +90. The difference is not wrapped, so crossing the line
// straight above C changes it by 360, which is the same direction for the layer.
float DragAngle(const TvxPoint& S, const TvxPoint& P, const TvxPoint& C) {
    auto a = [&](const TvxPoint& Q) { return std::atan2(Q.X - C.X, Q.Y - C.Y) * 180.0 / M_PI; };
    return float(a(S) - a(P));
}

// Must run while FRubberBanding is still set and FRubberRect still holds the band; MouseUp clears
// both afterwards. A layer outside the band loses its size grip, so the band replaces the earlier
// selection rather than adding to it.
void TvxLayeredImage::SelectInRubberBand() {
    if (!FRubberBanding) return;
    for (int i = 0; i < FLayers->Count(); ++i) {
        TvxLayer* layer = FLayers->Items(i);
        // BoundsRect already bounds the turned layer.
        const TvxRect r = layer->ControlBoundsRect();
        // The comparisons include equality, so a layer that merely shares an edge with the band
        // counts as touched, and it need not lie wholly inside.
        const bool touches = r.Left <= FRubberRect.Right && r.Right >= FRubberRect.Left &&
                             r.Top <= FRubberRect.Bottom && r.Bottom >= FRubberRect.Top;
        layer->SetShowSizeGrip(touches);
    }
}

// Sets the mouse cursor as well as drawing. The brush tools get the brush's outline around the
// pointer; the shape tools get a preview from the stroke's first point to the pointer, with its
// measurements as feedback.
void TvxLayeredImage::PaintToolCursor(TvxCanvas* Canvas) {
    if (!Canvas || !FTools) return;
    const TvxPoint M = MouseCursorPos();
    const TvxLayeredImageTool tool = FTools->Selected();
    auto brushOutline = [&](TCursor cursor) {
        if (cursor != lcl::crDefault) SetCursor(cursor);
        // The brush rectangle gives just the size here; the place comes from the pointer. The half
        // pixel taken off each side keeps the one-pixel outline within the brush: a brush of 20 at
        // x = 50 is outlined from 40.5 to 59.5.
        const TvxRect b = FTools->BrushRect();
        const float w = vxRectWidth(b), h = vxRectHeight(b);
        const TvxRect r = vxInflatedRect({M.X - w / 2, M.Y - h / 2, M.X + w / 2, M.Y + h / 2}, -0.5f, -0.5f);
        TvxPathData* path = FTools->Brush()->Path();
        if (!path || path->IsEmpty()) return;
        DrawTwice(Canvas, 0x1F000000, 0xFFFFFFFF,
                  [&](float d) { Canvas->DrawPath(path, vxOffsetRectRect(r, d, d), 1); });
    };
    switch (tool) {
    case vxToolBrush:
    case vxToolMask: brushOutline(crToolBrush); return;
    case vxToolErase: brushOutline(crToolEraser); return;
    // Passing the default cursor makes brushOutline leave the current cursor alone.
    case vxToolDodge:
    case vxToolBurn: brushOutline(lcl::crDefault); return;
    case vxToolNone: return;
    case vxToolShape: break;
    }
    TvxLayerBrushTrace* trace = FTools->Trace();
    const bool filled = FTools->Brush()->Fill()->Style() != vxBrushNone;
    // A press by itself records no more than a starting point, so a preview needs a second point
    // and the button still down.
    const bool dragging = IsMouseDown() && trace->Points()->Count() > 1;
    TvxPoint P0{};
    if (dragging) {
        // Stroke points are kept relative to the drawn picture's top-left corner, whereas the
        // canvas and the pointer use control coordinates, so the corner is added back.
        const TvxRect& br = TvxImage::BitmapRect();
        TvxLayerBrushPoint* first = trace->Points()->Points(0);
        P0 = {first->X() + br.Left, first->Y() + br.Top};
    }
    switch (FTools->Shape()) {
    case vxShapeLine:
        SetCursor(crToolLine);
        if (!dragging) return;
        DrawTwice(Canvas, 0x1FFFFFFF, 0xFF000000, [&](float d) {
            Canvas->DrawRect({P0.X - 3 + d, P0.Y - 3 + d, P0.X + 3 + d, P0.Y + 3 + d}, 0, 0, AllCorners, 1, vxCornerRound);
            Canvas->DrawLine({P0.X + d, P0.Y + d}, {M.X + d, M.Y + d}, 1);
        });
        // Screen y grows downwards, so the angle is negated to make upward lines read as positive.
        // From 0,0 to 30,-40 the label shows a length of 50 and an angle of 53.
        Feedback(Format(TranslateText("Length: %spx, %s%s"),
                        {NoDecimals(std::hypot(M.X - P0.X, M.Y - P0.Y)),
                         NoDecimals(float(-std::atan2(M.Y - P0.Y, M.X - P0.X) * 180.0 / M_PI)), "°"}),
                 M.X + kFeedbackDX, M.Y + kFeedbackDY, kFeedbackDelay);
        return;
    case vxShapeRect:
    case vxShapeEllipse: {
        const bool rect = FTools->Shape() == vxShapeRect;
        SetCursor(rect ? (filled ? crToolRectangleFilled : crToolRectangle)
                       : (filled ? crToolEllipseFilled : crToolEllipse));
        if (!dragging) return;
        // Normalizing lets the drag go in any direction from its first point, also up and to the
        // left.
        const TvxRect r = vxInflatedRect(vxNormalizeRect2({P0.X, P0.Y, M.X, M.Y}), -0.5f, -0.5f);
        DrawTwice(Canvas, 0x1FFFFFFF, 0xFF000000, [&](float d) {
            if (rect)
                Canvas->DrawRect(vxOffsetRectRect(r, d, d), 0, 0, AllCorners, 1, vxCornerRound);
            else
                Canvas->DrawEllipse(vxOffsetRectRect(r, d, d), 1);
        });
        Feedback(Format(TranslateText("W: %spx, H: %spx"),
                        {NoDecimals(std::fabs(M.X - P0.X)), NoDecimals(std::fabs(M.Y - P0.Y))}),
                 M.X + kFeedbackDX, M.Y + kFeedbackDY, kFeedbackDelay);
        return;
    }
    case vxShapeCustom: SetCursor(crBlueCross); return;
    default: return;
    }
}

// Makes a separate trace for each selected layer from the one stroke the tools recorded. Points
// are moved from picture to layer coordinates by subtracting the layer's position: 120,80 on a
// layer at 100,50 becomes 20,30. A shape also takes over its drawn pixels, while the other tools
// take over points with the inverted and mask flags.
void TvxLayeredImage::ToolExecuted() {
    const TvxLayeredImageTool tool = FTools->Selected();
    TvxLayerBrushTrace* strokes = FTools->Trace();
    for (int i = 0; i < FSelection->Count(); ++i) {
        auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i));
        if (!layer) continue;
        // A frame that accepts hits would take the presses meant for the tool, so its hit test is
        // off as long as a tool is active.
        if (TvxSelection* frame = layer->SelectionFrame()) frame->SetHitTest(!IsTooling());
        const TvxRect lr = layer->BitmapRect();
        const TvxPoint pos = layer->Position()->Point();
        auto trace = MakeOwned<TvxLayerBrushTrace>();
        trace->SetBrush(FTools->Brush());
        // The size is cut to whole pixels. A layer less than one pixel wide or high gives an empty
        // bitmap, which the shape branch below skips when drawing.
        trace->Bitmap()->SetSize(int(vxRectWidth(lr)), int(vxRectHeight(lr)));
        trace->SetRotateAngle(layer->RotateAngle());
        trace->SetRotateCenter(layer->RotateCenter());
        if (tool == vxToolShape) {
            strokes->Refresh();
            trace->SetShape(strokes->Shape());
            trace->UpdateRect()->SetRect(vxTruncRect(lr, true));
            // The part of the recorded shape that lies under the layer.
            TvxCanvas* canvas = trace->Bitmap()->Canvas();
            if (!trace->Bitmap()->IsEmpty() && canvas->BeginScene()) {
                canvas->DrawBitmap(strokes->Bitmap(), lr, trace->Bitmap()->BoundsRect(), 1, true, 1);
                canvas->EndScene();
            }
            const TvxRect inside = layer->BoundsRect();
            trace->BeginUpdate();
            for (int k = 0; k < strokes->Points()->Count(); ++k) {
                TvxLayerBrushPoint* p = strokes->Points()->Points(k);
                if (vxPtInRect({p->X(), p->Y()}, inside)) trace->Points()->AddXY(p->X() - pos.X, p->Y() - pos.Y);
            }
            trace->EndUpdate();
        } else if (tool != vxToolNone) {
            trace->SetBrushInverted(strokes->BrushInverted());
            trace->SetIsMask(strokes->IsMask());
            // Whole pixels inside the layer's picture rectangle.
            trace->UpdateRect()->SetRect({std::ceil(lr.Left), std::ceil(lr.Top), std::floor(lr.Right),
                                          std::floor(lr.Bottom)});
            const TvxRect touched = layer->BoundsRect();
            const TvxRect brush = FTools->BrushRect();
            trace->BeginUpdate();
            for (int k = 0; k < strokes->Points()->Count(); ++k) {
                TvxLayerBrushPoint* p = strokes->Points()->Points(k);
                // A point counts when its brush area reaches the layer, even if the point itself
                // lies outside. With a brush from -10 to 10, a point at x = 95 covers 85 to 105
                // and touches a layer starting at 100; it is stored as -5, so layer coordinates
                // may be negative.
                const TvxRect b = vxOffsetRectRect(brush, p->X(), p->Y());
                if (b.Left <= touched.Right && b.Right >= touched.Left && b.Top <= touched.Bottom &&
                    b.Bottom >= touched.Top)
                    trace->AddPoint(p->X() - pos.X, p->Y() - pos.Y);
            }
            trace->EndUpdate();
        }
        // The trace is handed over even if none of the stroke's points were kept.
        layer->BrushItems()->AddTrace(trace.get());
    }
    if (DeleteButton()) DeleteButton()->SetVisible(FSelection->Count() > 0 && !IsTooling());
    // Comes after the loop, so the selected layers already have their traces when the tool event
    // is raised.
    DoToolExecute();
}

void TvxLayeredImage::ToolSelected() {
    Repaint();
    // Without this the next mouse move would join its area with the last rectangle of the former
    // tool.
    FToolRect = {};
    // The picture fades to the mask opacity while masking and back to full opacity for the other
    // tools.
    AnimateFloat("BitmapOpacity", IsMasking() ? FMaskOpacity : 1, 0.2f);
    const TvxLayeredImageTool tool = FTools->Selected();
    TvxLayer* first = FSelection->Count() > 0 ? dynamic_cast<TvxLayer*>(FSelection->Items(0)) : nullptr;
    for (int i = 0; i < FSelection->Count(); ++i)
        if (auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i)))
            if (TvxSelection* frame = layer->SelectionFrame()) frame->SetHitTest(!IsTooling());
    if (DeleteButton()) DeleteButton()->SetVisible(FSelection->Count() > 0 && tool == vxToolNone);
    if (tool == vxToolNone) SetCursor(lcl::crDefault);
    const float hintX = -1;
    // The hint stands 20 below the first selected layer but no lower than 50 above the control's
    // bottom edge: with a height of 400 and a layer ending at 360, it goes to 350, not 380. With
    // no layer selected, -1 centres it.
    const float hintY = first ? std::min(first->ControlBoundsRect().Bottom + 20, Height() - 50) : -1;
    switch (tool) {
    case vxToolBrush: Feedback(TranslateText("Press ESC to stop brushing"), hintX, hintY, -1); break;
    case vxToolErase:
        Feedback(TranslateText("Press ALT to add to mask or press ESC to stop brushing"), hintX, hintY, -1);
        break;
    case vxToolMask:
        Feedback(TranslateText("Press ALT to add to mask or press ESC to stop masking"), hintX, hintY, -1);
        break;
    default:
        // The brushing hints are shown with a delay of -1 and so stay up; this fades them out once
        // a tool without a hint, or no tool, is selected.
        if (FeedbackLabel()) FeedbackLabel()->AnimateFloat("Opacity", 0, 0.2f);
        break;
    }
    // The keys named in the hints reach KeyDown only while the control has the focus.
    SetFocus();
    DoSelectTool();
}

// The deltas are subtracted, so a positive DX means a move to the left: with DX = 5, another
// selected layer at 40 goes to 35. The tracked layer is left out because its own frame has already
// changed it.
void TvxLayeredImage::LayerTracked(TvxLayer* Layer, float DX, float DY, float DW, float DH) {
    if (FMultiSelect && FSelection->Count() > 1)
        for (int i = 0; i < FSelection->Count(); ++i) {
            auto* other = dynamic_cast<TvxLayer*>(FSelection->Items(i));
            if (!other || other == Layer) continue;
            other->SetBounds(other->Position()->X() - DX, other->Position()->Y() - DY, other->Width() - DW,
                             other->Height() - DH);
        }
    DoTrackLayer(Layer, DX, DY, DW, DH);
    if (!Scene() || !Layer) return;
    const TvxPoint m = MouseCursorPos();
    // Sizing from the left or top edge changes position and size together; the position then wins
    // and the size is not shown.
    if (DX != 0 || DY != 0)
        Feedback(Format(TranslateText("X: %s, Y: %s"),
                        {OneDecimal(Layer->Position()->X()), OneDecimal(Layer->Position()->Y())}),
                 m.X + kFeedbackDX, m.Y + kFeedbackDY, kFeedbackDelay);
    else if (DW != 0 || DH != 0)
        Feedback(Format(TranslateText("W: %s, H: %s"), {OneDecimal(Layer->Width()), OneDecimal(Layer->Height())}),
                 m.X + kFeedbackDX, m.Y + kFeedbackDY, kFeedbackDelay);
}

// Unlike LayerAtPoint, which stops at the first match, this passes the double click to each layer
// whose picture holds the point, overlapping ones included.
void TvxLayeredImage::DblClick() {
    TvxImage::DblClick();
    if (!Scene() || !FLayers) return;
    const TvxPoint m = MouseCursorPos();
    const TvxPoint origin = FLayers->Origin();
    for (int i = 0; i < FLayers->Count(); ++i) {
        TvxLayer* layer = FLayers->Items(i);
        if (layer->PictureHolds({m.X - origin.X, m.Y - origin.Y})) layer->DoDblClick();
    }
}

// A press has one of three uses, tried in this order: an active tool paints, a pointer in the
// rotation zone starts a turn, and otherwise the layer under the pointer is selected if automatic
// selection is on. Nothing beyond the inherited handling happens while the picture is empty.
void TvxLayeredImage::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxImage::MouseDown(Button, Shift, X, Y);
    if (TvxImage::Bitmap()->IsEmpty()) return;
    UndoStack()->CloseMerge();
    // A drag whose release never came ends here.
    FHistory->EndDrag();
    const TvxPoint P{X, Y};
    if ((Button == mbLeft || Shift.Contains(ssLeft)) && IsTooling()) {
        FToolRect = vxOffsetRectRect(FTools->BrushRect(), X, Y);
        // Stays open until MouseUp calls EndUpdate, so the press, the drag and the release form
        // one stroke.
        FTools->BeginUpdate();
        FTools->ApplyAt(X, Y);
        InvalidateRect(FToolRect);
        if (IsBrushing()) {
            bool inside = false;
            for (int i = 0; i < FSelection->Count() && !inside; ++i)
                if (auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i)))
                    inside = InTurned(layer, P, vxInflatedRect(LayerControlRect(layer), kBrushHitMargin, kBrushHitMargin));
            // A click away from every selected layer ends brushing rather than painting.
            if (!inside) FTools->SetSelected(vxToolNone);
        }
        return;
    }
    // The flag comes from the last MouseMove, which also showed the rotation cursor.
    if (FRotateZone) {
        Capture();
        FRotating = true;
        FHistory->BeginDrag();
        FRotateStart = P;
        // The angles at the press are kept because MouseMove computes the turn from the start of
        // the drag, and MouseUp compares with them to see whether anything changed.
        FRotateStartAngles.clear();
        for (int i = 0; i < FSelection->Count(); ++i)
            if (auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i)))
                FRotateStartAngles.emplace_back(layer, layer->RotateAngle());
        return;
    }
    if (!FAutoSelect) return;
    const bool multi = FMultiSelect && Shift.Contains(ssShift);
    bool searching = true;
    std::vector<TvxLayer*> selected;
    // Goes from the topmost layer down. Without Shift the search ends at the first hit layer that
    // really became selected, and the layers after it lose their grips; a hit layer that stays
    // unselected lets the search go on below it. With Shift in multiple selection the search does
    // not end, so overlapping layers under the pointer are added together and earlier selections
    // stay.
    for (int i = FLayers->Count() - 1; i >= 0; --i) {
        TvxLayer* layer = FLayers->Items(i);
        const bool hit = searching && InTurned(layer, P, LayerControlRect(layer));
        layer->SetShowSizeGrip(hit || (multi && layer->IsSelected()));
        if (hit && layer->IsSelected() && !multi) searching = false;
        if (layer->IsSelected()) selected.push_back(layer);
    }
    // Runs after the walk over the list, when the size grips have reached their final state.
    for (TvxLayer* layer : selected) {
        DoSelectLayer(layer);
        // The frame takes the press, so a drag that starts here moves the layer at once.
        if (TvxSelection* frame = layer->SelectionFrame()) {
            const TvxPoint f = frame->AbsoluteToLocal(LocalToAbsolute(P));
            frame->MouseDown(Button, Shift, f.X, f.Y);
        }
    }
    if (DeleteButton()) DeleteButton()->SetVisible(FSelection->Count() > 0 && FTools->Selected() == vxToolNone);
}

void TvxLayeredImage::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxImage::MouseMove(Shift, X, Y, Dx, Dy);
    if (FLayers) FLayers->SetViewRect(LocalRect());
    // Found anew on each move, so a press acts on the pointer's latest place.
    FRotateZone = false;
    const TvxPoint P{X, Y};
    if (IsTooling()) {
        const TvxRect r = vxOffsetRectRect(FTools->BrushRect(), X, Y);
        TvxRect area = r;
        if (!vxRectIsEmpty(FToolRect)) {
            // The area covers the old and the new brush rectangle, so the outline is wiped where
            // it was and drawn where it is. It is widened to whole pixels: 10.4 to 30.2 becomes 10
            // to 31.
            area = vxUnionRect(FToolRect, r);
            area = {std::floor(area.Left), std::floor(area.Top), std::ceil(area.Right), std::ceil(area.Bottom)};
        }
        FToolRect = r;
        InvalidateRect(area);
        if (Shift.Contains(ssLeft)) FTools->ApplyAt(X, Y);
    } else if (FSelection->Count() > 0 && !FRotating && !FRubberBanding) {
        for (int i = 0; i < FSelection->Count(); ++i) {
            auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i));
            if (!layer || !layer->CanRotate() || !layer->IsSelected()) continue;
            TvxSelection* frame = layer->SelectionFrame();
            // A pointer over the frame belongs to the frame, even where the ring would match.
            if (frame && frame->IsMouseOver()) continue;
            const TvxRect fr = LayerControlRect(layer);
            const TvxRect outer = vxInflatedRect(fr, kRotateZoneOuter, kRotateZoneOuter);
            if (InTurned(layer, P, outer) &&
                !InTurned(layer, P, vxInflatedRect(fr, kRotateZoneInner, kRotateZoneInner))) {
                FRotateZone = true;
                SetCursor(RotateCursor(P, outer, layer->RotateCenterPoint(), layer->RotateAngle()));
                // Going on would reach the end of the method, which sets the default cursor over
                // the rotation cursor.
                return;
            }
        }
    }
    if (!IsTooling() && FRotating && Shift.Contains(ssLeft)) {
        auto* layer = FSelection->Count() > 0 ? dynamic_cast<TvxLayer*>(FSelection->Items(0)) : nullptr;
        if (layer) {
            // The turn is added to the angle at the press, not to the current one, since the drag
            // is measured from its start: a layer at 30 dragged a quarter clockwise ends at 120.
            // The current angle serves just for a layer that was not selected at the press.
            float start = layer->RotateAngle();
            for (const auto& [l, angle] : FRotateStartAngles)
                if (l == layer) start = angle;
            const float angle = DragAngle(FRotateStart, P, layer->RotateCenterPoint()) + start;
            layer->SetRotateAngle(angle);
            Feedback(Format(TranslateText("Angle: %s%s"), {OneDecimal(angle), "°"}), X + kFeedbackDX,
                     Y + kFeedbackDY, kFeedbackDelay);
            // Zero deltas tell the track event that the layer changed without moving or being
            // sized.
            DoTrackLayer(layer, 0, 0, 0, 0);
        }
    } else if (!IsTooling() && !FRubberBanding && !FRotating && FMultiSelect && Shift.Contains(ssLeft) &&
               IsMouseDown()) {
        // The band begins with the first move while the button is down, not with the press, so a
        // plain click does not disturb the selection made in MouseDown.
        Capture();
        FRubberBanding = true;
        FRubberStart = P;
        FRubberRect = {X, Y, X, Y};
    }
    if (FRubberBanding && Shift.Contains(ssLeft)) {
        const TvxRect old = FRubberRect;
        FRubberRect = vxNormalizeRect2({FRubberStart.X, FRubberStart.Y, X, Y});
        // Both the old and the new band are redrawn, one pixel wider for the outline, so that a
        // shrinking band leaves no trace behind.
        InvalidateRect(vxInflatedRect(vxUnionRect(old, FRubberRect), 1, 1));
    }
    SetCursor(lcl::crDefault);
}

// Finishes whichever drag was going on. The order matters: the turn is recorded while the rotation
// state still exists, and the band is applied before its state is cleared.
void TvxLayeredImage::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxImage::MouseUp(Button, Shift, X, Y);
    ReleaseCapture();
    FHistory->EndDrag();
    // A layer's turn reaches no history by itself: the finished drag is one undo step.
    if (FRotating && !FRotateStartAngles.empty() && !FIsUndoing) {
        auto* layer = FSelection->Count() > 0 ? dynamic_cast<TvxLayer*>(FSelection->Items(0)) : nullptr;
        // A click in the rotation zone, or a drag that returns to the starting angle, leaves the
        // angle equal and adds no undo step.
        for (const auto& [l, angle] : FRotateStartAngles)
            if (l == layer && layer->RotateAngle() != angle) {
                layer->SetAction(vxLayerRotateAngle);
                FHistory->RecordChange(layer);
            }
    }
    FRotateStart = {0, 0};
    FRotating = false;
    FRotateStartAngles.clear();
    // Matches the BeginUpdate of a press with a tool; presses for turning or selecting opened no
    // update, hence the test.
    if (FTools->IsUpdating()) FTools->EndUpdate();
    if (FRubberBanding) SelectInRubberBand();
    FRubberBanding = false;
    FRubberRect = {};
    Repaint();
}

// Setting Key to 0 marks the key as used. Escape and X act only while a tool is active; the
// deleting and arrow keys go to a frame only while none is.
void TvxLayeredImage::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxImage::KeyDown(Key, KeyChar, Shift);
    if (Key == kEscapeKey && IsTooling()) {
        FTools->SetSelected(vxToolNone);
        Key = 0;
    } else if (Key == kKeyX && IsTooling()) {
        // ToolExecuted copies this flag into the layers' traces for the tools other than the shape
        // tool.
        FTools->Trace()->SetBrushInverted(!FTools->Trace()->BrushInverted());
        Key = 0;
    } else if (Key == 8 || Key == 46 || (Key >= 37 && Key <= 40)) {
        // Nudging and deleting belong to the selected layer's frame.
        auto* layer = FSelection->Count() > 0 ? dynamic_cast<TvxLayer*>(FSelection->Items(0)) : nullptr;
        // Only the first selected layer's frame receives the key. Key is passed by reference, so
        // the frame can change it for the caller.
        if (layer && layer->SelectionFrame() && !IsTooling()) layer->SelectionFrame()->KeyDown(Key, KeyChar, Shift);
    }
}

void TvxLayeredImage::MouseLeave() {
    TvxImage::MouseLeave();
    // The tool outline follows the pointer and may have been drawn anywhere in the control, so the
    // whole area is redrawn.
    InvalidateRect(LocalRect());
    if (IsTooling()) SetCursor(lcl::crDefault);
}

} // namespace zf
