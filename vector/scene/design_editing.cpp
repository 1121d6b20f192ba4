/*
 * Finds the siblings a dragged or resized object lines up with, pulls it onto them, and paints the
 * design overlay. The host's state arrives in a TvxDesignView; vxFindSnapGuides fills its guide
 * list, which the point snapping, the invalidation and the painting then read. Boxes are compared
 * in the parent's coordinates, while update rectangles are absolute. The lines invalidated and the
 * lines painted are computed separately, so a change to one set has to be matched in the other.
 */
#include "vector/scene/design_editing.h"

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

// Strokes the frame, the grip outlines and the guide lines alike.
constexpr TvxColor FrameColor = 0xFF1072C5;
constexpr TvxColor GripColor = 0xFFFFFFFF;
constexpr TvxColor HotGripColor = 0xFFFF0000;
constexpr TvxColor PlaceIntoColor = 0xFF5B91DE;
constexpr TvxColor PlaceIntoTextColor = 0xFFFFFFFF;

// The nearest whole number, halves to the even one.
float Nearest(float v) {
    return static_cast<float>(Round(v));
}

bool Near(float a, float b) {
    // The limit is strict: a distance of exactly 2 does not count as near.
    return std::fabs(a - b) < 2;
}

// The geometry the guides compare, in the parent's coordinates.
struct TBox {
    // These are copies taken at construction; they do not follow an object that is moved
    // afterwards.
    float X, Y, W, H;
    explicit TBox(TvxVisualObject* v) : X(v->Position()->X()), Y(v->Position()->Y()), W(v->Width()), H(v->Height()) {}
};

TvxVisualObject* VisualParent(TvxVisualObject* AObject) {
    return AObject->Parent() ? AObject->Parent()->Visual() : nullptr;
}

bool Resizing(const TvxDesignView& AView) {
    // Starts at the second flag because the first belongs to the rotation grip, and rotating is
    // not resizing.
    return AView.GripDragged && std::any_of(AView.GripDragged->begin() + 1, AView.GripDragged->end(),
                                            [](bool b) { return b; });
}

} // namespace

TvxRect vxGripRect(TvxGrip AGrip, float AWidth, float AHeight) {
    auto around = [](float x, float y) { return TvxRect{x - 3, y - 3, x + 3, y + 3}; };
    switch (AGrip) {
    // Centred 10 above the top edge: a width of 100 gives 47, -13, 53, -7.
    case vxGripRotate: return {AWidth / 2 - 3, -13, AWidth / 2 + 3, -7};
    case vxGripTopLeft: return around(0, 0);
    case vxGripTopRight: return around(AWidth, 0);
    case vxGripBottomLeft: return around(0, AHeight);
    case vxGripBottomRight: return around(AWidth, AHeight);
    case vxGripTopMiddle: return around(AWidth / 2, 0);
    case vxGripBottomMiddle: return around(AWidth / 2, AHeight);
    case vxGripLeftMiddle: return around(0, AHeight / 2);
    case vxGripRightMiddle: return around(AWidth, AHeight / 2);
    }
    return {};
}

int vxGripAt(TvxVisualObject* AObject, const TvxPoint& ALocal) {
    if (!AObject) return -1;
    // On small objects the grips overlap and the lower enum value wins, so corners go before
    // middle grips. With a width of 4, the point (1, 0) lies in both the top left and the top
    // middle grip and answers top left.
    for (int i = 0; i < vxGripCount; ++i)
        if (vxPtInRect(ALocal, vxGripRect(TvxGrip(i), AObject->Width(), AObject->Height()))) return i;
    return -1;
}

bool vxIsSelectionPoint(TvxVisualObject* AObject) {
    // The test is a hook; while it is not set, no object counts as a selection point.
    auto& test = VxSceneHostHooks().IsSelectionPoint;
    return test && test(AObject);
}

// --- snapping --------------------------------------------------------------------------------------------

void vxFindSnapGuides(const TvxDesignView& AView, bool Apply) {
    TvxVisualObject* sel = AView.Selected;
    if (AView.SnapToLines && sel && sel->Parent()) {
        TvxObject* parent = sel->Parent();
        auto moveX = [&](float x) {
            const float old = sel->Position()->X();
            sel->Position()->SetX(x);
            // The mouse point gets the same shift as the selection, so a snap leaves the distance
            // between the two as it was.
            if (AView.MousePos) AView.MousePos->X += x - old;
        };
        auto moveY = [&](float y) {
            const float old = sel->Position()->Y();
            sel->Position()->SetY(y);
            if (AView.MousePos) AView.MousePos->Y += y - old;
        };
        for (int i = 0; i < parent->ChildrenCount(); ++i) {
            TvxVisualObject* s = parent->Children(i)->Visual();
            // The selection has to be skipped, as it would match itself at distance 0.
            if (!s || s == sel) continue;
            // Both boxes are read anew for each sibling because a snap to an earlier one may have
            // moved the selection.
            const TBox g(s), b(sel);
            bool holds = true;
            // The first test that holds decides for this sibling.
            if (Near(g.Y + Nearest(g.H / 2), b.Y + Nearest(b.H / 2))) {
                // Example: a sibling at Y 10 with height 25 has its centre at 10 + 12 = 22. A
                // selection at Y 13 with height 20 has its centre at 23, which is near, so it
                // moves to 22 - 10 = 12.
                if (Apply) moveY(g.Y + Nearest(g.H / 2) - Nearest(b.H / 2));
            } else if (Near(g.X + Nearest(g.W / 2), b.X + Nearest(b.W / 2))) {
                if (Apply) moveX(g.X + Nearest(g.W / 2) - Nearest(b.W / 2));
            } else if (Near(g.X, b.X)) {
                if (Apply) moveX(g.X);
            } else if (Near(g.Y, b.Y)) {
                if (Apply) moveY(g.Y);
            } else if (Near(g.X, b.X + b.W)) {
                // The selection's right edge meets the sibling's left edge: with the sibling at
                // 100 and a selection 50 wide, X becomes 50.
                if (Apply) moveX(g.X - b.W);
            } else if (Near(g.Y, b.Y + b.H)) {
                if (Apply) moveY(g.Y - b.H);
            } else if (Near(g.X + g.W, b.X)) {
                if (Apply) moveX(g.X + g.W);
            } else if (Near(g.Y + g.H, b.Y)) {
                if (Apply) moveY(g.Y + g.H);
            } else if (Near(g.X + g.W, b.X + b.W)) {
                if (Apply) moveX(g.X + g.W - b.W);
            } else if (Near(g.Y + g.H, b.Y + b.H)) {
                if (Apply) moveY(g.Y + g.H - b.H);
            } else {
                holds = false;
            }
            // Guides must be set by the host whenever snapping is on, as it is not checked here.
            std::vector<TvxVisualObject*>& guides = *AView.Guides;
            // The search keeps a sibling from being listed twice over repeated calls. Nothing is
            // taken out here, so emptying the list is up to the host.
            if (holds && std::find(guides.begin(), guides.end(), s) == guides.end()) guides.push_back(s);
        }
    }
    vxInvalidateSnapGuides(AView);
}

TvxPoint vxSnapPointToGuides(const TvxDesignView& AView, const TvxPoint& P) {
    TvxVisualObject* sel = AView.Selected;
    if (!AView.SnapToLines || !sel || !sel->Parent()) return P;
    // Only collects the guides; the selection stays where it is, since here a point is being
    // snapped and not the object.
    vxFindSnapGuides(AView, false);
    if (AView.Guides->empty()) return P;
    TvxVisualObject* parent = VisualParent(sel);
    TvxPoint q = sel->LocalToAbsolute(P);
    // The guides' boxes are in the parent's coordinates, so the point has to be brought there
    // before comparing and taken back afterwards.
    if (parent) q = parent->AbsoluteToLocal(q);
    for (TvxVisualObject* guide : *AView.Guides) {
        const TBox g(guide);
        // X and Y are pulled independently, so a point can land on a corner. Each test sees the
        // value the previous one left, so a later edge in range wins: with edges at 100 and 103,
        // 99 goes to 100 and then to 103.
        if (std::fabs(q.X - g.X) < 4) q.X = g.X;
        if (std::fabs(q.Y - g.Y) < 4) q.Y = g.Y;
        if (std::fabs(q.X - (g.X + g.W)) < 4) q.X = g.X + g.W;
        if (std::fabs(q.Y - (g.Y + g.H)) < 4) q.Y = g.Y + g.H;
    }
    if (parent) q = parent->LocalToAbsolute(q);
    return sel->AbsoluteToLocal(q);
}

void vxInvalidateSnapGuides(const TvxDesignView& AView) {
    TvxVisualObject* sel = AView.Selected;
    if (!AView.DesignTime || !sel || vxIsSelectionPoint(sel)) return;
    // Guide lines are painted only during a move or a resize, so at other times there is nothing
    // to refresh.
    if (!AView.Moving && !Resizing(AView)) return;
    TvxVisualObject* parent = VisualParent(sel);
    if (AView.Guides->empty() || !parent) return;
    const TBox b(sel);
    for (TvxVisualObject* guide : *AView.Guides) {
        const TBox g(guide);
        // One rectangle for each line the overlay may draw to this guide, widened by 1 to cover
        // the stroke: centre row, centre column, top left to top left, then the guide's left, top,
        // right and bottom edges. All are taken, whether or not the objects line up there.
        const TvxRect corners[7] = {
            {b.X - 1, b.Y + b.H / 2 - 1, g.X + 1, g.Y + g.H / 2 + 1},
            {b.X + b.W / 2 - 1, b.Y - 1, g.X + g.W / 2 + 1, g.Y + 1},
            {b.X - 1, b.Y - 1, g.X + 1, g.Y + 1},
            {g.X - 1, b.Y - 1, g.X + 1, g.Y + 1},
            {b.X - 1, g.Y - 1, g.X + 1, g.Y + 1},
            {g.X + g.W - 1, b.Y - 1, g.X + g.W + 1, g.Y + 1},
            {b.X - 1, g.Y + g.H - 1, g.X + 1, g.Y + g.H + 1},
        };
        for (const TvxRect& c : corners) {
            // The parent may be rotated, so all four corners are transformed and their bounds
            // taken. This also copes with a guide to the left of or above the selection, where
            // left exceeds right or top exceeds bottom.
            const TvxPoint points[4] = {parent->LocalToAbsolute({c.Left, c.Top}),
                                        parent->LocalToAbsolute({c.Right, c.Top}),
                                        parent->LocalToAbsolute({c.Left, c.Bottom}),
                                        parent->LocalToAbsolute({c.Right, c.Bottom})};
            TvxRect r;
            vxPointsBounds(points, r);
            // A rectangle already pending is not added again; UpdateRects and AddUpdateRect must
            // both be set by now.
            if (std::find(AView.UpdateRects->begin(), AView.UpdateRects->end(), r) == AView.UpdateRects->end())
                AView.AddUpdateRect(r);
        }
    }
}

// --- the overlay -----------------------------------------------------------------------------------------

void vxPaintDesignSelection(TvxCanvas* ACanvas, const TvxDesignView& AView) {
    TvxVisualObject* sel = AView.Selected;
    // Leaves before the place-into label as well, so that label needs a selection too.
    if (!sel || vxIsSelectionPoint(sel)) return;
    TvxCanvas* canvas = ACanvas;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(GripColor);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(FrameColor);
    canvas->SetStrokeThickness(1);
    // With the object's own matrix the frame and grips turn and scale with it.
    canvas->SetMatrix(sel->AbsoluteMatrix());
    TvxRect r{0, 0, sel->Width(), sel->Height()};
    // Half a pixel inwards puts the 1 wide stroke on pixel centres: a width of 100 is framed from
    // 0.5 to 99.5.
    vxInflateRect(r, -0.5f, -0.5f);
    canvas->SetStrokeDash(vxDashDash);
    canvas->DrawRect(r, 0, 0, AllCorners, 1, vxCornerRound);
    // Back to solid, or the grip outlines would be dashed.
    canvas->SetStrokeDash(vxDashSolid);

    auto grip = [&](float x, float y, TvxGrip which, bool circle) {
        const TvxRect g{x - 3, y - 3, x + 3, y + 3};
        // The fill is set for every grip, so a hot one does not colour the next.
        canvas->Fill()->SetSolidColor(AView.GripHot && (*AView.GripHot)[which] ? HotGripColor : GripColor);
        if (circle) {
            canvas->FillEllipse(g, 1);
            canvas->DrawEllipse(g, 1);
        } else {
            canvas->FillRect(g, 0, 0, AllCorners, 1, vxCornerRound);
            canvas->DrawRect(g, 0, 0, AllCorners, 1, vxCornerRound);
        }
    };
    const float cx = (r.Left + r.Right) / 2;
    // The stem is drawn before the rotation grip, which then covers its upper end.
    canvas->DrawLine({cx, r.Top - 10}, {cx, r.Top}, 1);
    grip(cx, r.Top - 10, vxGripRotate, true);
    grip(r.Left, r.Top, vxGripTopLeft, true);
    grip(r.Right, r.Top, vxGripTopRight, true);
    grip(r.Left, r.Bottom, vxGripBottomLeft, true);
    grip(r.Right, r.Bottom, vxGripBottomRight, true);
    // On a narrower object the middle grips would run into the corner ones: at width 12 the left
    // corner grip ends at 3.5 and the middle one starts at 3.
    if (sel->Width() > 12) {
        grip(r.Left + vxRectWidth(r) / 2, r.Top, vxGripTopMiddle, false);
        grip(r.Left + vxRectWidth(r) / 2, r.Bottom, vxGripBottomMiddle, false);
    }
    if (sel->Height() > 12) {
        grip(r.Left, r.Top + vxRectHeight(r) / 2, vxGripLeftMiddle, false);
        grip(r.Right, r.Top + vxRectHeight(r) / 2, vxGripRightMiddle, false);
    }

    TvxVisualObject* parent = VisualParent(sel);
    if ((AView.Moving || Resizing(AView)) && AView.Guides && !AView.Guides->empty() && parent) {
        // Guide lines join two siblings, so they are drawn in their parent's coordinates and not
        // in the selection's.
        canvas->SetMatrix(parent->AbsoluteMatrix());
        canvas->SetStrokeDash(vxDashDash);
        const TBox b(sel);
        for (TvxVisualObject* guide : *AView.Guides) {
            const TBox g(guide);
            auto line = [&](float x1, float y1, float x2, float y2) { canvas->DrawLine({x1, y1}, {x2, y2}, 1); };
            // Lines need exact equality, unlike the search with its margin: a listed guide that is
            // merely near draws nothing.
            if (b.Y + Nearest(b.H / 2) == g.Y + Nearest(g.H / 2)) {
                // Truncating and adding 0.5 puts the line on a pixel centre: Y 12 with height 20
                // gives 22.5.
                const float ym = static_cast<float>(Trunc(b.Y + b.H / 2)) + 0.5f;
                line(b.X + 0.5f, ym, g.X + 0.5f, ym);
            }
            if (b.X + Nearest(b.W / 2) == g.X + Nearest(g.W / 2))
                line(static_cast<float>(Trunc(b.X + b.W / 2)) + 0.5f, b.Y + 0.5f,
                     static_cast<float>(Trunc(g.X + g.W / 2)) + 0.5f, g.Y + 0.5f);
            // One call serves both cases: the line between the top left corners is vertical when X
            // matches and horizontal when Y does.
            if (g.X == b.X || g.Y == b.Y) line(b.X + 0.5f, b.Y + 0.5f, g.X + 0.5f, g.Y + 0.5f);
            if (g.X == b.X + b.W) line(g.X + 0.5f, b.Y + 0.5f, g.X + 0.5f, g.Y + 0.5f);
            if (g.Y == b.Y + b.H) line(b.X + 0.5f, g.Y + 0.5f, g.X + 0.5f, g.Y + 0.5f);
            // Right edges and bottom edges lined up draw the same lines as rows 6 and 7.
            auto line6 = [&] { line(g.X + g.W + 0.5f, b.Y + 0.5f, g.X + g.W + 0.5f, g.Y + 0.5f); };
            auto line7 = [&] { line(b.X + 0.5f, g.Y + g.H + 0.5f, g.X + 0.5f, g.Y + g.H + 0.5f); };
            // The selection's left edge touches the guide's right edge; the test for two equal
            // right edges draws the same line.
            if (b.X == g.X + g.W) line6();
            if (b.Y == g.Y + g.H) line7();
            if (b.X + b.W == g.X + g.W) line6();
            if (b.Y + b.H == g.Y + g.H) line7();
        }
        // Otherwise the place-into frame below would be dashed too.
        canvas->SetStrokeDash(vxDashSolid);
    }

    if (TvxVisualObject* target = AView.PlaceTarget) {
        // AbsoluteRect already includes the target's transformations, so the matrix must be reset
        // or they would apply twice.
        canvas->SetMatrix(IdentityMatrix);
        const TvxRect t = target->AbsoluteRect();
        canvas->Stroke()->SetSolidColor(PlaceIntoColor);
        canvas->DrawRect(t, 0, 0, AllCorners, 1, vxCornerRound);
        canvas->Font()->SetFamily("Tahoma");
        canvas->Font()->SetStyle(vxFontRegular);
        canvas->Font()->SetSize(9);
        // The label sits directly above the target's top left corner and has a fixed size of 160
        // by 19, whatever the length of the name.
        const TvxRect label{t.Left, t.Top - 19, t.Left + 160, t.Top};
        canvas->Fill()->SetSolidColor(PlaceIntoColor);
        canvas->FillRect(label, 0, 0, AllCorners, 1, vxCornerRound);
        canvas->Fill()->SetSolidColor(PlaceIntoTextColor);
        const TvxRect text = vxInflatedRect(label, -2, -2);
        // An unnamed target is shown by its class name.
        const std::string name = target->Name().empty() ? target->ClassName() : target->Name();
        canvas->FillText(text, text, "ALT-drag to place into [" + name + "]", false, 1, vxTextAlignNear,
                         vxTextAlignCenter);
    }
}

} // namespace zf
