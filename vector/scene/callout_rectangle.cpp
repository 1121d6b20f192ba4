/*
 * Builds a rectangle and its pointer as one clockwise path, then fills and strokes it. Paint
 * rebuilds the path each time, so changes of size, sides, corners or radii need no separate
 * update, while the pointer setters also rebuild it at once. BuildOutline first shrinks the body
 * to make room for the pointer, then walks top, right, bottom and left. Alongside this, the object
 * enters the list of open call-outs when shown and leaves it when hidden or destroyed.
 */
#include "vector/scene/callout_rectangle.h"

#include <algorithm>

#include "vector/core/geometry.h"

namespace zf {

// The defaults repeat the field initialisers in the header; keep the two in step.
ZF_PUBLISHED(TvxCalloutRectangle) {
    using C = TvxCalloutRectangle;
    c.Property("CalloutWidth", &C::CalloutWidth, &C::SetCalloutWidth).Default(23.0f);
    c.Property("CalloutLength", &C::CalloutLength, &C::SetCalloutLength).Default(11.0f);
    c.Property("CalloutPosition", &C::CalloutPosition, &C::SetCalloutPosition).Default(vxCalloutTop);
    c.Property("CalloutOffset", &C::CalloutOffset, &C::SetCalloutOffset).Default(0.0f);
    c.Property("StaysOpen", &C::StaysOpen, &C::SetStaysOpen).Default(false);
}

TvxCalloutRectangle::TvxCalloutRectangle(TComponent* AOwner) : TvxRectangle(AOwner) {
    FPath = Create<TvxPathData>();
}

void TvxCalloutRectangle::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    // A new call-out is visible: it is open until hidden.
    if (Visible()) DoVisibilityChanged();
}

TvxCalloutRectangle::~TvxCalloutRectangle() {
    // The list holds plain pointers, so the entry has to go before the object does.
    Unlist();
    FreeAndNil(FPath);
}

void TvxCalloutRectangle::Unlist() {
    // There may be no list at all; removing an object that is not in it does nothing.
    if (auto* list = OpenCallouts()) std::erase(*list, static_cast<TvxVisualObject*>(this));
}

void TvxCalloutRectangle::DoVisibilityChanged() {
    if (Visible()) {
        auto* list = OpenCallouts();
        // The search keeps the entry single, as this can run more than once while the object stays
        // visible.
        if (list && std::find(list->begin(), list->end(), this) == list->end()) list->push_back(this);
    } else {
        Unlist();
    }
    TvxRectangle::DoVisibilityChanged();
}

void TvxCalloutRectangle::Paint() {
    // Comes before the canvas check, so the path is brought up to date even when there is nothing
    // to draw on.
    CreatePath();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // Fill and stroke share the bounds of the whole path, pointer included.
    const TvxRect bounds = FPath->GetBounds();
    canvas->FillPath(FPath, bounds, AbsoluteOpacity());
    canvas->DrawPath(FPath, bounds, AbsoluteOpacity());
}

void TvxCalloutRectangle::CreatePath() {
    BuildOutline({0, 0, Width(), Height()}, FCalloutOffset);
}

void TvxCalloutRectangle::BuildOutline(const TvxRect& Area, float Offset) {
    const float W = FCalloutWidth, L = FCalloutLength, O = Offset;
    TvxRect R = Area;
    // The body gives up the pointer's length, so the tip ends on the edge of Area. For Area (0, 0,
    // 100, 50), length 11 and a pointer on top, the body starts at y = 11 and the tip is at y = 0.
    switch (FCalloutPosition) {
        case vxCalloutTop: R.Top += L; break;
        case vxCalloutLeft: R.Left += L; break;
        case vxCalloutBottom: R.Bottom -= L; break;
        case vxCalloutRight: R.Right -= L; break;
    }
    if (FSides != AllSides) {
        // Where a side is left out, the outline runs on past that edge.
        const float d = R.Left;
        if (!FSides.Contains(vxSideTop)) R.Top -= d;
        if (!FSides.Contains(vxSideLeft)) R.Left -= d;
        if (!FSides.Contains(vxSideBottom)) R.Bottom += d;
        if (!FSides.Contains(vxSideRight)) R.Right += d;
    }
    float xr = FxRadius, yr = FyRadius;
    // A radius is capped at half the body, so opposite corners meet but do not cross: width 10
    // cuts a radius of 8 to 5.
    if (vxRectWidth(R) - 2 * xr < 0) xr = vxRectWidth(R) / 2;
    if (vxRectHeight(R) - 2 * yr < 0) yr = vxRectHeight(R) / 2;
    const float hx = xr / 2, hy = yr / 2;
    const float Left = R.Left, Top = R.Top, Right = R.Right, Bottom = R.Bottom;
    const bool top = FSides.Contains(vxSideTop), left = FSides.Contains(vxSideLeft);
    const bool bottom = FSides.Contains(vxSideBottom), right = FSides.Contains(vxSideRight);
    TvxPathData& p = *FPath;
    // A move instead of a line skips a hidden side without stroking it, while the walk still
    // reaches the next corner's start.
    auto to = [&p](bool line, TvxPoint pt) { line ? p.LineTo(pt) : p.MoveTo(pt); };
    // A corner from `a` (on the incoming side) to `b` (on the outgoing side) around `c`; inner kinds bend
    // towards the rectangle's inside through `in1`, `in2`.
    auto corner = [&](TvxCorner which, TvxPoint c, TvxPoint roundA, TvxPoint roundB, TvxPoint innerA,
                      TvxPoint innerB, TvxPoint end, bool sideIn, bool sideOut) {
        // A styled corner is drawn whether or not its sides are. A plain one is made of two
        // halves, each drawn only if the side it belongs to is shown.
        if (FCorners.Contains(which)) {
            switch (FCornerType) {
                case vxCornerRound: p.CurveTo(roundA, roundB, end); break;
                case vxCornerBevel: p.LineTo(end); break;
                case vxCornerInnerRound: p.CurveTo(innerA, innerB, end); break;
                case vxCornerInnerLine:
                    p.LineTo(innerA);
                    p.LineTo(innerB);
                    p.LineTo(end);
                    break;
            }
        } else {
            to(sideIn, c);
            to(sideOut, end);
        }
    };

    p.Clear();
    // The walk starts on the left side just below the top left corner; the last line comes back to
    // this point.
    p.MoveTo({Left, Top + yr});
    corner(vxCornerTopLeft, {Left, Top}, {Left, Top + hy}, {Left + hx, Top}, {Left + hx, Top + yr},
           {Left + xr, Top + hy}, {Left + xr, Top}, left, top);
    if (top) {
        if (FCalloutPosition == vxCalloutTop) {
            // Body 0..100 wide, width 23 and offset 0 give c = 50 and a base from 38.5 to 61.5. A
            // pointer on a hidden side is not drawn, though the body has still been shortened for
            // it.
            const float c = (Right - Left) / 2 + O;
            p.LineTo({c - W / 2, Top});
            p.LineTo({c, Top - L});
            p.LineTo({c + W / 2, Top});
        }
        p.LineTo({Right - xr, Top});
    } else {
        p.MoveTo({Right - xr, Top});
    }
    corner(vxCornerTopRight, {Right, Top}, {Right - hx, Top}, {Right, Top + hy}, {Right - xr, Top + hy},
           {Right - hx, Top + yr}, {Right, Top + yr}, top, right);
    if (right) {
        if (FCalloutPosition == vxCalloutRight) {
            const float c = (Bottom - Top) / 2 + O;
            p.LineTo({Right, c - W / 2});
            p.LineTo({Right + L, c});
            p.LineTo({Right, c + W / 2});
        }
        p.LineTo({Right, Bottom - yr});
    } else {
        p.MoveTo({Right, Bottom - yr});
    }
    corner(vxCornerBottomRight, {Right, Bottom}, {Right, Bottom - hy}, {Right - hx, Bottom},
           {Right - hx, Bottom - yr}, {Right - xr, Bottom - hy}, {Right - xr, Bottom}, right, bottom);
    if (bottom) {
        if (FCalloutPosition == vxCalloutBottom) {
            const float c = (Right - Left) / 2 + O;
            // The walk runs right to left here, so the far end of the pointer's base comes first;
            // the left side, walked upwards, does the same.
            p.LineTo({c + W / 2, Bottom});
            p.LineTo({c, Bottom + L});
            p.LineTo({c - W / 2, Bottom});
        }
        p.LineTo({Left + xr, Bottom});
    } else {
        p.MoveTo({Left + xr, Bottom});
    }
    corner(vxCornerBottomLeft, {Left, Bottom}, {Left + hx, Bottom}, {Left, Bottom - hy}, {Left + xr, Bottom - hy},
           {Left + hx, Bottom - yr}, {Left, Bottom - yr}, bottom, left);
    // With the left side hidden the outline stays open at its last point.
    if (!left) return;
    if (FCalloutPosition == vxCalloutLeft) {
        const float c = (Bottom - Top) / 2 + O;
        p.LineTo({Left, c + W / 2});
        p.LineTo({Left - L, c});
        p.LineTo({Left, c - W / 2});
    }
    p.LineTo({Left, Top + yr});
}

} // namespace zf
