// Painting of TvxVisualObject: repaint requests, opacity, the walk over the children with clipping and
// culling, the effect passes around each child, and painting into another canvas (PaintTo, MakeScreenshot).
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/designer.h"
#include "vector/scene/object.h"

namespace zf {

namespace {

// Overlap with area: touching edges do not count.
bool Meets(const TvxRect& r1, const TvxRect& r2) {
    // The intersection rectangle is only needed as an output argument; the answer is the returned
    // flag.
    TvxRect common;
    return vxIntersectRect(common, r1, r2);
}

// The scene area an object and, unless it clips them, its visible visual descendants cover.
TvxRect CoveredArea(TvxVisualObject* object) {
    TvxRect r = object->AbsoluteRect();
    if (object->ClipChildren()) return r;
    for (int i = 0; i < object->ChildrenCount(); ++i) {
        TvxObject* child = object->Children(i);
        // An invisible child is left out together with its whole subtree, since the recursion is
        // entered only for visible ones.
        if (child->IsVisual() && child->Visual()->Visible()) r = vxUnionRect(r, CoveredArea(child->Visual()));
    }
    return r;
}

// The conditions shared by every repaint request: a scene that takes updates, and an object that shows (in
// design mode: that the designer does not hide).
bool MayAskForRepaint(TvxVisualObject* object) {
    // The disabled state matters beyond missing scenes: PaintTo switches updates off, so requests
    // raised while an object is temporarily moved and rescaled are dropped here.
    IvxScene* scene = object->Scene();
    if (!scene || scene->GetDisableUpdate()) return false;
    // Design mode does not look at Visible, because PaintChildren still paints invisible children
    // there as long as they are not locked.
    if (scene->GetDesignTime()) return !object->DesignHide();
    return object->Visible() && object->CheckParentVisible();
}

constexpr TvxColor DragOverHighlightColor = 0xFF4080C0;

} // namespace

// The temporary canvas wins over the scene's, so painting code that asks for Canvas() draws into
// the target of PaintTo without knowing it. The result is null when there is neither a temporary
// canvas nor a scene.
TvxCanvas* TvxVisualObject::Canvas() {
    if (FTempCanvas) return FTempCanvas;
    return FScene ? FScene->GetCanvas() : nullptr;
}

// --- repaint requests --------------------------------------------------------------------------------------

void TvxVisualObject::Repaint() {
    // A positive FUpdating also holds the request back; InvalidateRect does not look at that
    // counter. Once this test has passed, FScene cannot be null.
    if (!MayAskForRepaint(this) || FUpdating > 0) return;
    // The image of an effect that replaces the object's painting must follow every change of look.
    if (EffectsDisablePaint()) FUpdateEffects = true;
    FScene->AddUpdateRect(UpdateRect());
}

// The area is one unit larger on each side: bounds of 0,0 to 100,20 ask for -1,-1 to 101,21.
void TvxVisualObject::Invalidate() {
    InvalidateRect(vxInflatedRect(BoundsRect(), 1, 1));
}

// R is in the object's own coordinates and is converted before it reaches the scene. The same area
// is gathered in FInvalidatedRect, which grows by union until something clears it, as PaintTo does
// when it restores the object.
void TvxVisualObject::InvalidateRect(const TvxRect& R) {
    if (!MayAskForRepaint(this)) return;
    TvxRect r = LocalRectToAbsolute(R);
    FScene->AddUpdateRect(r);
    FInvalidatedRect = vxUnionRect(FInvalidatedRect, r);
}

// --- opacity and paint state
// ---------------------------------------------------------------------------------

void TvxVisualObject::SetOpacity(float Value) {
    if (FOpacity == Value) return;
    // Values outside 0 to 1 are clamped: -0.5 is stored as 0 and 1.5 as 1.
    FOpacity = Value < 0 ? 0 : Value > 1 ? 1 : Value;
    RecalcOpacity();
    Repaint();
}

// Computes the product of the object's opacity and those of its visual ancestors, and caches it
// until RecalcOpacity marks it stale. An object at 0.5 under a parent at 0.5 gives 0.25. With
// everything opaque but disabled, a child of the root stays at 1, its child gets 0.8 and the next
// level 0.64, because each level multiplies a parent value that has already faded.
float TvxVisualObject::AbsoluteOpacity() {
    if (FRecalcOpacity) {
        float opacity = FOpacity;
        if (FParent && FParent->IsVisual()) opacity *= FParent->Visual()->AbsoluteOpacity();
        // Disabled objects fade, deeper disabled levels more; the root and its children never.
        if (FScene && !AbsoluteEnabled()) {
            TvxObject* root = FScene->GetRoot();
            if (this != root && FParent != root) opacity *= 0.8f;
        }
        FAbsoluteOpacity = opacity;
        FRecalcOpacity = false;
    }
    return FAbsoluteOpacity;
}

// Only marks the cache; the value is computed when next asked for. The whole subtree must be
// marked because each cached value contains the parent's. Stopping at a non-visual child is
// enough, as AbsoluteOpacity does not multiply through a non-visual parent either.
void TvxVisualObject::RecalcOpacity() {
    FRecalcOpacity = true;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->RecalcOpacity();
}

void TvxVisualObject::SetClipChildren(bool Value) {
    if (FClipChildren == Value) return;
    FClipChildren = Value;
    Repaint();
}

// Takes effect at the next paint; unlike SetClipChildren, it asks for none.
void TvxVisualObject::SetCanClipped(bool Value) {
    FCanClipped = Value;
}

// Only switching painting back on asks for a repaint. Switching it off requests nothing here.
void TvxVisualObject::SetDisablePaint(bool Value) {
    FDisablePaint = Value;
    if (!Value) Invalidate();
}

void TvxVisualObject::SetDesignHide(bool Value) {
    FDesignHide = Value;
    // The parent is asked to repaint, since MayAskForRepaint refuses a request from an object that
    // the designer has just hidden.
    if (SceneDesignTime() && FParent && FParent->IsVisual()) FParent->Visual()->Repaint();
}

void TvxVisualObject::SetDesignHideAll(bool Value) {
    SetDesignHide(Value);
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->SetDesignHideAll(Value);
}

// Each object reads only its own FTempCanvas, so the value has to be pushed down to every visual
// descendant for all of them to draw into the same target.
void TvxVisualObject::SetTempCanvas(TvxCanvas* Value) {
    FTempCanvas = Value;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->SetTempCanvas(Value);
}

// While this is set, PaintChildren draws the object without comparing it with the scene's update
// rectangles, and the opaque cover shortcut is off. Both depend on the scene's own painting, which
// has nothing to do with a foreign canvas.
void TvxVisualObject::SetPaintingElsewhere(bool Value) {
    FPaintingElsewhere = Value;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->SetPaintingElsewhere(Value);
}

// --- hooks
// ---------------------------------------------------------------------------------------------------

bool TvxVisualObject::CanPaintChild(TvxVisualObject*) {
    return true;
}
// The default names no opaque child, so CoveringChild goes on to search the children itself.
bool TvxVisualObject::OpaqueChildArea(TvxVisualObject*&, TvxRect&) { return false; }

// Reports an area that descendants of this object fill with opaque pixels; the object's own
// painting is not considered. An object with effects is refused because its final pixels need not
// be those its children painted.
bool TvxVisualObject::OpaqueCover(TvxRect& Area) {
    if (!FVisible || FDisablePaint || FHasEffects || FPaintingElsewhere || !FScene || SceneDesignTime()) return false;
    TvxVisualObject* coverer = nullptr;
    bool byDescendants = false;
    return CoveringChild(coverer, Area, byDescendants);
}

// Returns the saved canvas state, which the caller must hand to RestoreCanvas after painting, or
// -1 when nothing was saved and nothing needs restoring. The cover is in scene coordinates, so it
// is excluded under the identity matrix before the object's own matrix is put back.
int TvxVisualObject::SaveCanvasWithoutCover(TvxCanvas* ACanvas) {
    TvxRect cover{};
    if (!ACanvas || !OpaqueCover(cover)) return -1;
    const int state = ACanvas->SaveCanvas();
    if (state < 0) return -1;
    ACanvas->SetMatrix(IdentityMatrix);
    ACanvas->ExcludeClipRect(cover);
    ACanvas->SetMatrix(AbsoluteMatrix());
    return state;
}

// Finds a child behind which earlier children need not paint. The OpaqueChildArea hook is asked
// first, then the children through OpaqueCover, which calls back into this method one level down.
// ByDescendants tells the cases apart: true means the area is filled below the child, so the
// child's own painting there is hidden too. Child and Area are written only on success,
// ByDescendants also on failure.
bool TvxVisualObject::CoveringChild(TvxVisualObject*& Child, TvxRect& Area, bool& ByDescendants) {
    // A child that will not be painted normally cannot hide anything, whatever area was reported
    // for it.
    auto painted = [&](TvxVisualObject* child) {
        return child && child->FVisible && !child->FDisablePaint && !child->FHasEffects && CanPaintChild(child);
    };
    TvxVisualObject* coverer = nullptr;
    TvxRect r{};
    bool found = OpaqueChildArea(coverer, r) && painted(coverer);
    ByDescendants = false;
    // Later children paint over earlier ones: the last one that covers something is taken.
    for (size_t i = FChildren.size(); !found && i-- > 0;) {
        if (!FChildren[i]->IsVisual()) continue;
        coverer = FChildren[i]->Visual();
        // The search stops at the first hit. If the clipping below then leaves nothing, no earlier
        // child is tried.
        found = ByDescendants = painted(coverer) && coverer->OpaqueCover(r);
    }
    if (!found) return false;
    if (FClipChildren && coverer->FCanClipped) {
        // An absolute rectangle of the clip is the clip itself only while nothing turns it.
        const TvxMatrix m = AbsoluteMatrix();
        // Scaling and shifting keep the clip an upright rectangle; rotation or shear does not, and
        // then the cover is given up.
        if (m.m12 != 0 || m.m21 != 0 || !vxIntersectRect(r, r, LocalRectToAbsolute(ClipRect()))) return false;
        // Rounding goes inwards so that partly covered edge pixels are still painted underneath:
        // 10.2 to 50.7 becomes 11 to 50. A thin area can vanish this way, which the next test
        // catches.
        r = {std::ceil(r.Left), std::ceil(r.Top), std::floor(r.Right), std::floor(r.Bottom)};
    }
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    Child = coverer;
    Area = r;
    return true;
}

void TvxVisualObject::BeforePaint() {}
void TvxVisualObject::Paint() {}
void TvxVisualObject::AfterPaint() {}
void TvxVisualObject::PostPaint() {}

void TvxVisualObject::PaintDragOverHighlight() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(DragOverHighlightColor);
    canvas->SetStrokeThickness(2);
    canvas->SetStrokeDash(vxDashSolid);
    // The inset of 1 is half the stroke thickness of 2, so a stroke centred on the line stays
    // within the bounds.
    canvas->DrawRect(vxInflatedRect(BoundsRect(), -1, -1), 0, 0, AllCorners, AbsoluteOpacity(),
                     vxCornerRound);
}

// --- the children ------------------------------------------------------------------------------------------

namespace {

// The frame of an object the designer reports as selected beside the scene's own selection.
void PaintDesignerFrame(TvxCanvas* ACanvas, TvxVisualObject* AChild) {
    // The frame is drawn in the child's coordinates and follows its position, scale and rotation.
    // For a child of 100 by 40 it runs from 1,1 to 99,39.
    const int state = ACanvas->SaveCanvas();
    ACanvas->SetMatrix(AChild->AbsoluteMatrix());
    ACanvas->Stroke()->SetStyle(vxBrushSolid);
    ACanvas->Stroke()->SetSolidColor(0xB200CC5A);
    ACanvas->SetStrokeThickness(1);
    ACanvas->SetStrokeDash(vxDashDash);
    ACanvas->DrawRect({1, 1, AChild->Width() - 1, AChild->Height() - 1}, 0, 0, AllCorners, 1, vxCornerRound);
    ACanvas->SetStrokeDash(vxDashSolid);
    ACanvas->RestoreCanvas(state);
}

} // namespace

// Paints the visual children in list order, so later ones end up on top, and recurses through each
// child's own PaintChildren. Temporary clips are saved as canvas states and released in reverse
// order; -1 marks a state that was not saved. The canvas matrix is not put back at the end, so a
// caller that goes on drawing must set its own.
void TvxVisualObject::PaintChildren() {
    if (!FScene || FChildren.empty()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const bool design = SceneDesignTime();
    // What a later child covers with opaque pixels, the earlier ones need not paint.
    TvxVisualObject* coverer = nullptr;
    TvxRect cover{};
    bool coverByDescendants = false;
    // Stays true for the children that come before the covering one, which are then painted with
    // the covered area cut out.
    bool underCover = !design && !FPaintingElsewhere && CoveringChild(coverer, cover, coverByDescendants);
    // By index: a child's hooks may change the list (a style applied in BeforePaint).
    for (size_t i = 0; i < FChildren.size(); ++i) {
        if (!FChildren[i]->IsVisual()) continue;
        TvxVisualObject* child = FChildren[i]->Visual();
        // Cleared before the skips below, so the children after the covering one are painted whole
        // even if the covering one is passed over.
        if (child == coverer) underCover = false;
        if (!CanPaintChild(child)) continue;
        // An invisible child is painted only in design mode, and only if it is not locked.
        if (!child->FVisible && !(design && !child->FLocked)) continue;
        if (design && child->FDesignHide) continue;
        const TvxRect updateRect = child->UpdateRect();
        if (vxRectWidth(updateRect) == 0 || vxRectHeight(updateRect) == 0) continue;
        // The scene must be handed down before the child paints its own children: PaintChildren
        // returns at once when FScene is null.
        child->FScene = FScene;
        // This skip also leaves out the effect and OnAfterPaint steps at the end of the loop,
        // unlike the update rectangle test below.
        if (FClipChildren && !Meets(updateRect, UpdateRect())) continue;

        bool draw = design || child->FPaintingElsewhere;
        if (!draw) {
            // Descendants may stick out of the child, so they count too. If the child ends at 50
            // but a grandchild reaches 80, an update area from 60 to 70 must still lead into this
            // child.
            const TvxRect area = vxUnionRect(updateRect, CoveredArea(child));
            for (int k = 0, n = FScene->GetUpdateRectsCount(); k < n && !draw; ++k)
                draw = Meets(area, FScene->GetUpdateRect(k));
        }

        if (draw && !child->FDisablePaint) {
            int coverState = -1;
            if (underCover) {
                coverState = canvas->SaveCanvas();
                canvas->SetMatrix(IdentityMatrix);
                canvas->ExcludeClipRect(cover);
            }
            int clipState = -1;
            if (FClipChildren && child->FCanClipped) {
                clipState = canvas->SaveCanvas();
                // ClipRect is in this object's coordinates, so its matrix has to be active for the
                // clip; the child's matrix follows.
                canvas->SetMatrix(AbsoluteMatrix());
                canvas->IntersectClipRect(ClipRect());
            }
            canvas->SetMatrix(child->AbsoluteMatrix());
            child->BeforePaint();
            // Effects that lie beneath the child come before its painting, the others at the end
            // of the loop. The matrix is set again afterwards because BeforePaint and the effect
            // may have changed it.
            if (child->FHasEffects && !child->EffectsPaintOver()) child->ApplyEffect();
            canvas->SetMatrix(child->AbsoluteMatrix());
            // When the effect's image replaces the painting, the child's descendants and its
            // OnBeforePaint and OnPaint handlers are left out as well, while AfterPaint and
            // PostPaint still run.
            if (!child->EffectsDisablePaint()) {
                // A grandchild with ClipParent leaves a hole of its size in the child's own painting.
                int holeState = -1;
                for (TvxObject* g : child->FChildren) {
                    if (!g->IsVisual() || !g->Visual()->FClipParent) continue;
                    // One saved state serves all the holes, so a single restore removes them
                    // together.
                    if (holeState < 0) holeState = canvas->SaveCanvas();
                    canvas->SetMatrix(g->Visual()->AbsoluteMatrix());
                    canvas->ExcludeClipRect(g->Visual()->LocalRect());
                    canvas->SetMatrix(child->AbsoluteMatrix());
                }
                int ownClip = -1;
                if (child->FClipChildren) {
                    ownClip = canvas->SaveCanvas();
                    canvas->IntersectClipRect(child->ClipRect());
                }
                // The covering child's own painting comes before its descendants cover the area.
                int ownCover = -1;
                if (child == coverer && coverByDescendants) {
                    ownCover = canvas->SaveCanvas();
                    canvas->SetMatrix(IdentityMatrix);
                    canvas->ExcludeClipRect(cover);
                    canvas->SetMatrix(child->AbsoluteMatrix());
                }
                if (child->FOnBeforePaint) child->FOnBeforePaint(child, canvas, child->LocalRect());
                canvas->SetMatrix(child->AbsoluteMatrix());
                child->Paint();
                // All three clips concern only the child's own painting and must be gone before
                // PaintChildren. Otherwise the grandchild that asked for a hole could not paint in
                // it, nor could the descendant that fills the covered area.
                if (ownCover >= 0) canvas->RestoreCanvas(ownCover);
                if (ownClip >= 0) canvas->RestoreCanvas(ownClip);
                if (holeState >= 0) canvas->RestoreCanvas(holeState);
                child->PaintChildren();
                if (child->FOnPaint) {
                    // The grandchildren have left their own matrices on the canvas.
                    canvas->SetMatrix(child->AbsoluteMatrix());
                    child->FOnPaint(child, canvas, child->LocalRect());
                }
            }
            child->AfterPaint();
            child->PostPaint();
            if (TvxDesigner* designer = VxDesigner();
                designer && Owner() && child != FScene->GetSelected() &&
                designer->IsSelected(FScene->GetOwnerComponent(), child))
                PaintDesignerFrame(canvas, child);
            if (child->FIsDragOver && !child->FDragDisableHighlight) {
                const int state = canvas->SaveCanvas();
                canvas->SetMatrix(child->AbsoluteMatrix());
                child->PaintDragOverHighlight();
                canvas->RestoreCanvas(state);
            }
            if (clipState >= 0) canvas->RestoreCanvas(clipState);
            if (coverState >= 0) canvas->RestoreCanvas(coverState);
        }

        // Also for a culled child and for one with DisablePaint.
        if (child->EffectsPaintOver()) {
            // The clip and cover states have been released by now, so this effect is not held back
            // by this object's clip rectangle.
            canvas->SetMatrix(child->AbsoluteMatrix());
            child->ApplyEffect();
        }
        if (child->FOnAfterPaint) {
            canvas->SetMatrix(child->AbsoluteMatrix());
            child->FOnAfterPaint(child, canvas, child->LocalRect());
        }
    }
}

// --- painting elsewhere
// --------------------------------------------------------------------------------------

void TvxVisualObject::PaintTo(TvxCanvas* ACanvas, const TvxRect& ARect, TvxObject* AParent, float AOpacity) {
    // Paints the object and its children into ACanvas, fitted to ARect, by temporarily giving the
    // object itself another parent, position, scale, angle and opacity. These values are put back
    // afterwards, even when painting throws.
    if (!ACanvas) return;
    if (!FHovered) FIsDragOver = false;
    IvxScene* scene = FScene ? FScene : ACanvas->Scene();
    // A zero width or height would make the scale below divide by zero.
    if (!scene || FWidth * FHeight == 0) return;

    // The earlier setting is remembered because updates may already have been disabled by a
    // caller, and must then stay so.
    const bool updatesWereDisabled = scene->GetDisableUpdate();
    scene->SetDisableUpdate(true);
    ++FDisableAlign;
    SetPaintingElsewhere(true);
    TvxCanvas* previousCanvas = FTempCanvas;
    SetTempCanvas(ACanvas);
    const int state = ACanvas->SaveCanvas();

    const float savedOpacity = FOpacity;
    const TvxPoint savedPosition = FPosition->Point();
    const TvxPoint savedScale = FScale->Point();
    TvxObject* const savedParent = FParent;
    const float savedAngle = FRotateAngle;
    // Written directly: the change handlers would ask for repaints and realign the parent.
    auto setPoint = [](TvxPosition* position, const TvxPoint& p) {
        // The handler is taken off while the point is written and then put back, so the write goes
        // unnoticed.
        TNotifyEvent handler = position->OnChange();
        position->SetOnChange(nullptr);
        position->SetPoint(p);
        position->SetOnChange(std::move(handler));
    };
    auto restore = [&] {
        FInvalidatedRect = {};
        FRotateAngle = savedAngle;
        FOpacity = savedOpacity;
        setPoint(FPosition, savedPosition);
        setPoint(FScale, savedScale);
        FParent = savedParent;
        // The caches are refreshed only after all fields are back, because the matrix, the opacity
        // and the enabled state depend on the parent as well as on the object's own values.
        MatrixChanged(this);
        RecalcUpdateRect();
        RecalcAbsolute();
        RecalcOpacity();
        InvalidateAbsoluteEnabled();
    };
    auto finish = [&] {
        SetPaintingElsewhere(false);
        ACanvas->RestoreCanvas(state);
        SetTempCanvas(previousCanvas);
        scene->SetDisableUpdate(updatesWereDisabled);
        --FDisableAlign;
    };

    // The inner block puts the object's fields back, the outer one the canvas, the scene and the
    // flags. Thus finish also runs if restore itself throws, and the geometry is back before
    // updates are allowed again.
    try {
        try {
            FParent = AParent;
            setPoint(FPosition, {ARect.Left + FPadding->Left(), ARect.Top + FPadding->Top()});
            // The object's own scale is replaced, not multiplied: 200 by 100 painted into a 100 by
            // 100 rectangle gets a scale of 0.5 and 1.
            setPoint(FScale, {vxRectWidth(ARect) / FWidth, vxRectHeight(ARect) / FHeight});
            // The object's own opacity still counts: 0.5 painted with AOpacity 0.8 gives 0.4.
            FOpacity = AOpacity * FOpacity;
            FRotateAngle = 0;
            RecalcOpacity();
            InvalidateAbsoluteEnabled();
            MatrixChanged(this);
            ACanvas->SetMatrix(AbsoluteMatrix());
            BeforePaint();
            Paint();
            AfterPaint();
            PostPaint();
            PaintChildren();
        } catch (...) {
            restore();
            throw;
        }
        restore();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

TvxBitmap* TvxVisualObject::MakeScreenshot() {
    const int w = static_cast<int>(Round(FWidth));
    const int h = static_cast<int>(Round(FHeight));
    auto bitmap = MakeOwned<TvxBitmap>(w, h);
    if (TvxCanvas* canvas = bitmap->IsEmpty() ? nullptr : bitmap->Canvas()) {
        FInPaintTo = true;
        try {
            canvas->BeginScene();
            PaintTo(canvas, {0, 0, static_cast<float>(w), static_cast<float>(h)}, nullptr, 1);
            canvas->EndScene();
        } catch (...) {
            FInPaintTo = false;
            throw;
        }
        FInPaintTo = false;
    }
    return bitmap.release();
}

} // namespace zf
