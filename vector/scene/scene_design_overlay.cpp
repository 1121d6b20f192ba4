// What a scene draws on top of its objects for the editor (selection frame, grips, snap-guide lines, the
// place-into label, the outlines of the pending rectangles), the grid and guide snapping of positions, the
// invalidation of the guide lines, the form designer's hit test and the selection operations.

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

constexpr TvxColor FrameColor = 0xFF1072C5;
constexpr TvxColor GripColor = 0xFFFFFFFF;
constexpr TvxColor HotGripColor = 0xFFFF0000;
constexpr TvxColor PlaceIntoColor = 0xFF5B91DE;
constexpr TvxColor PlaceIntoTextColor = 0xFFFFFFFF;
constexpr const char* UpdateRectColor = "#9000FF00";

// The nearest whole number, halves to the even one.
float Nearest(float v) {
    return static_cast<float>(Round(v));
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 2;
}

// The geometry the guides compare, in the parent's coordinates.
struct TBox {
    float X, Y, W, H;
    explicit TBox(TvxVisualObject* v) : X(v->Position()->X()), Y(v->Position()->Y()), W(v->Width()), H(v->Height()) {}
};

bool IsSelectionPoint(TvxVisualObject* AObject) {
    auto& test = VxSceneHostHooks().IsSelectionPoint;
    return test && test(AObject);
}

TvxVisualObject* VisualParent(TvxVisualObject* AObject) {
    return AObject->Parent() ? AObject->Parent()->Visual() : nullptr;
}

} // namespace

// --- snapping --------------------------------------------------------------------------------------------

float TvxCustomScene::SnapToGrid(float Value) {
    if (FDesignSnapToGrid && FDesignSnapGridSize != 0)
        return FDesignSnapGridSize * static_cast<float>(Trunc(Value / FDesignSnapGridSize));
    return Value;
}

void TvxCustomScene::FindSnapGuides(bool Apply) {
    if (FDesignSnapToLines && FSelected && FSelected->Parent()) {
        TvxVisualObject* sel = FSelected;
        TvxObject* parent = sel->Parent();
        auto moveX = [&](float x) {
            const float old = sel->Position()->X();
            sel->Position()->SetX(x);
            FMousePos.X += x - old;
        };
        auto moveY = [&](float y) {
            const float old = sel->Position()->Y();
            sel->Position()->SetY(y);
            FMousePos.Y += y - old;
        };
        for (int i = 0; i < parent->ChildrenCount(); ++i) {
            TvxVisualObject* s = parent->Children(i)->Visual();
            if (!s || s == sel) continue;
            const TBox g(s), b(sel);
            bool holds = true;
            // The first test that holds decides for this sibling.
            if (Near(g.Y + Nearest(g.H / 2), b.Y + Nearest(b.H / 2))) {
                if (Apply) moveY(g.Y + Nearest(g.H / 2) - Nearest(b.H / 2));
            } else if (Near(g.X + Nearest(g.W / 2), b.X + Nearest(b.W / 2))) {
                if (Apply) moveX(g.X + Nearest(g.W / 2) - Nearest(b.W / 2));
            } else if (Near(g.X, b.X)) {
                if (Apply) moveX(g.X);
            } else if (Near(g.Y, b.Y)) {
                if (Apply) moveY(g.Y);
            } else if (Near(g.X, b.X + b.W)) {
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
            if (holds && std::find(FDesignSnapGuides.begin(), FDesignSnapGuides.end(), s) == FDesignSnapGuides.end())
                FDesignSnapGuides.push_back(s);
        }
    }
    InvalidateSnapGuides();
}

TvxPoint TvxCustomScene::SnapPointToGuides(const TvxPoint& P) {
    if (!FDesignSnapToLines || !FSelected || !FSelected->Parent()) return P;
    FindSnapGuides(false);
    if (FDesignSnapGuides.empty()) return P;
    TvxVisualObject* sel = FSelected;
    TvxVisualObject* parent = VisualParent(sel);
    TvxPoint q = sel->LocalToAbsolute(P);
    if (parent) q = parent->AbsoluteToLocal(q);
    for (TvxVisualObject* guide : FDesignSnapGuides) {
        const TBox g(guide);
        if (std::fabs(q.X - g.X) < 4) q.X = g.X;
        if (std::fabs(q.Y - g.Y) < 4) q.Y = g.Y;
        if (std::fabs(q.X - (g.X + g.W)) < 4) q.X = g.X + g.W;
        if (std::fabs(q.Y - (g.Y + g.H)) < 4) q.Y = g.Y + g.H;
    }
    if (parent) q = parent->LocalToAbsolute(q);
    return sel->AbsoluteToLocal(q);
}

void TvxCustomScene::InvalidateSnapGuides() {
    if (!FDesignTime || !FSelected || IsSelectionPoint(FSelected)) return;
    const bool resizing = std::any_of(FGripDragged.begin() + 1, FGripDragged.end(), [](bool b) { return b; });
    if (!FDesignMoving && !resizing) return;
    TvxVisualObject* parent = VisualParent(FSelected);
    if (FDesignSnapGuides.empty() || !parent) return;
    const TBox b(FSelected);
    for (TvxVisualObject* guide : FDesignSnapGuides) {
        const TBox g(guide);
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
            const TvxPoint points[4] = {parent->LocalToAbsolute({c.Left, c.Top}),
                                        parent->LocalToAbsolute({c.Right, c.Top}),
                                        parent->LocalToAbsolute({c.Left, c.Bottom}),
                                        parent->LocalToAbsolute({c.Right, c.Bottom})};
            TvxRect r;
            vxPointsBounds(points, r);
            if (std::find(FUpdateRects.begin(), FUpdateRects.end(), r) == FUpdateRects.end()) AddUpdateRect(r);
        }
    }
}

// --- the overlay -----------------------------------------------------------------------------------------

void TvxCustomScene::PaintDesignOverlay() {
    TvxCanvas* canvas = FCanvas;
    if (FSelected && !IsSelectionPoint(FSelected)) {
        TvxVisualObject* sel = FSelected;
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(GripColor);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(FrameColor);
        canvas->SetStrokeThickness(1);
        canvas->SetMatrix(sel->AbsoluteMatrix());
        TvxRect r{0, 0, sel->Width(), sel->Height()};
        vxInflateRect(r, -0.5f, -0.5f);
        canvas->SetStrokeDash(vxDashDash);
        canvas->DrawRect(r, 0, 0, AllCorners, 1, vxCornerRound);
        canvas->SetStrokeDash(vxDashSolid);

        auto grip = [&](float x, float y, TvxGrip which, bool circle) {
            const TvxRect g{x - 3, y - 3, x + 3, y + 3};
            canvas->Fill()->SetSolidColor(FGripHot[which] ? HotGripColor : GripColor);
            if (circle) {
                canvas->FillEllipse(g, 1);
                canvas->DrawEllipse(g, 1);
            } else {
                canvas->FillRect(g, 0, 0, AllCorners, 1, vxCornerRound);
                canvas->DrawRect(g, 0, 0, AllCorners, 1, vxCornerRound);
            }
        };
        const float cx = (r.Left + r.Right) / 2;
        canvas->DrawLine({cx, r.Top - 10}, {cx, r.Top}, 1);
        grip(cx, r.Top - 10, vxGripRotate, true);
        grip(r.Left, r.Top, vxGripTopLeft, true);
        grip(r.Right, r.Top, vxGripTopRight, true);
        grip(r.Left, r.Bottom, vxGripBottomLeft, true);
        grip(r.Right, r.Bottom, vxGripBottomRight, true);
        if (sel->Width() > 12) {
            grip(r.Left + vxRectWidth(r) / 2, r.Top, vxGripTopMiddle, false);
            grip(r.Left + vxRectWidth(r) / 2, r.Bottom, vxGripBottomMiddle, false);
        }
        if (sel->Height() > 12) {
            grip(r.Left, r.Top + vxRectHeight(r) / 2, vxGripLeftMiddle, false);
            grip(r.Right, r.Top + vxRectHeight(r) / 2, vxGripRightMiddle, false);
        }

        const bool resizing = std::any_of(FGripDragged.begin() + 1, FGripDragged.end(), [](bool b) { return b; });
        TvxVisualObject* parent = VisualParent(sel);
        if ((FDesignMoving || resizing) && !FDesignSnapGuides.empty() && parent) {
            canvas->SetMatrix(parent->AbsoluteMatrix());
            canvas->SetStrokeDash(vxDashDash);
            const TBox b(sel);
            for (TvxVisualObject* guide : FDesignSnapGuides) {
                const TBox g(guide);
                auto line = [&](float x1, float y1, float x2, float y2) { canvas->DrawLine({x1, y1}, {x2, y2}, 1); };
                if (b.Y + Nearest(b.H / 2) == g.Y + Nearest(g.H / 2)) {
                    const float ym = static_cast<float>(Trunc(b.Y + b.H / 2)) + 0.5f;
                    line(b.X + 0.5f, ym, g.X + 0.5f, ym);
                }
                if (b.X + Nearest(b.W / 2) == g.X + Nearest(g.W / 2))
                    line(static_cast<float>(Trunc(b.X + b.W / 2)) + 0.5f, b.Y + 0.5f,
                         static_cast<float>(Trunc(g.X + g.W / 2)) + 0.5f, g.Y + 0.5f);
                if (g.X == b.X || g.Y == b.Y) line(b.X + 0.5f, b.Y + 0.5f, g.X + 0.5f, g.Y + 0.5f);
                if (g.X == b.X + b.W) line(g.X + 0.5f, b.Y + 0.5f, g.X + 0.5f, g.Y + 0.5f);
                if (g.Y == b.Y + b.H) line(b.X + 0.5f, g.Y + 0.5f, g.X + 0.5f, g.Y + 0.5f);
                // Right edges and bottom edges lined up draw the same lines as rows 6 and 7.
                auto line6 = [&] { line(g.X + g.W + 0.5f, b.Y + 0.5f, g.X + g.W + 0.5f, g.Y + 0.5f); };
                auto line7 = [&] { line(b.X + 0.5f, g.Y + g.H + 0.5f, g.X + 0.5f, g.Y + g.H + 0.5f); };
                if (b.X == g.X + g.W) line6();
                if (b.Y == g.Y + g.H) line7();
                if (b.X + b.W == g.X + g.W) line6();
                if (b.Y + b.H == g.Y + g.H) line7();
            }
            canvas->SetStrokeDash(vxDashSolid);
        }

        if (TvxVisualObject* target = FDesignPlaceTarget) {
            canvas->SetMatrix(IdentityMatrix);
            const TvxRect t = target->AbsoluteRect();
            canvas->Stroke()->SetSolidColor(PlaceIntoColor);
            canvas->DrawRect(t, 0, 0, AllCorners, 1, vxCornerRound);
            canvas->Font()->SetFamily("Tahoma");
            canvas->Font()->SetStyle(vxFontRegular);
            canvas->Font()->SetSize(9);
            const TvxRect label{t.Left, t.Top - 19, t.Left + 160, t.Top};
            canvas->Fill()->SetSolidColor(PlaceIntoColor);
            canvas->FillRect(label, 0, 0, AllCorners, 1, vxCornerRound);
            canvas->Fill()->SetSolidColor(PlaceIntoTextColor);
            const TvxRect text = vxInflatedRect(label, -2, -2);
            const std::string name = target->Name().empty() ? target->ClassName() : target->Name();
            canvas->FillText(text, text, "ALT-drag to place into [" + name + "]", false, 1, vxTextAlignNear,
                             vxTextAlignCenter);
        }
    }

    if (FShowUpdateRects) {
        canvas->ResetClipRect();
        canvas->SetMatrix(IdentityMatrix);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetColor(UpdateRectColor);
        canvas->SetStrokeThickness(1);
        canvas->Fill()->SetStyle(vxBrushNone);
        for (const TvxRect& r : FUpdateRects) canvas->DrawRect(r, 0, 0, AllCorners, 0.5f, vxCornerRound);
    }
}

// --- the form designer and the selection ----------------------------------------------------------------

int TvxCustomScene::CMDesignHitTest(int X, int Y) {
    if (FChildren.empty()) return 1;
    const float x = static_cast<int16_t>(X), y = static_cast<int16_t>(Y);
    if (FDesignMoving || FGripDragged[vxGripTopLeft] || FGripDragged[vxGripTopRight] ||
        FGripDragged[vxGripBottomLeft] || FGripDragged[vxGripBottomRight])
        return 1;
    if (ObjectByPoint(x, y)) return 1;
    if (FSelected && vxPtInRect({x, y}, FSelected->AbsoluteRect())) return 1;
    return 0;
}

void TvxCustomScene::DesignSelect(TvxObject* AObject) {
    TvxVisualObject* visual = AObject ? AObject->Visual() : nullptr;
    if (!visual || !visual->Scene() || visual->Scene()->GetComponent() != this) return;
    FSelected = visual;
    visual->DesignSelect();
    AddUpdateRect({0, 0, 10000, 10000});
    PaintScene();
}

void TvxCustomScene::SetSelected(TvxVisualObject* Value) {
    if (Value == FSelected) return;
    if (FSelected) FSelected->Repaint();
    FSelected = Value;
    if (FSelected) FSelected->Repaint();
    if (FOnSelectionChange) FOnSelectionChange(this);
    Invalidate();
    PaintScene();
}

} // namespace zf
