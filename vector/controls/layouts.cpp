/*
 * Arranges or transforms children without any look of its own. The grid places its children
 * directly in Realign, while the scaled layout leaves their bounds alone and stretches them
 * through the matrix it hands to the scene. The window control host keeps a control that the scene
 * does not draw in step with its own rectangle and visibility, so its overrides for moving,
 * aligning and showing end in the same two methods. Design time differs from run time in the
 * scaled layout and the host.
 */
#include "vector/controls/layouts.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/controls.h"
#include "vector/controls/scroll_box.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_timers.h"

namespace zf {

ZF_PUBLISHED(TvxGridLayout) {
    using C = TvxGridLayout;
    c.Property("ItemWidth", &C::ItemWidth, &C::SetItemWidth);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight);
    c.Property("Orientation", &C::Orientation, &C::SetOrientation).Default(vxHorizontal);
}
ZF_PUBLISHED(TvxScaledLayout) {
    using C = TvxScaledLayout;
    c.Property("OriginalWidth", &C::OriginalWidth, &C::SetOriginalWidth);
    c.Property("OriginalHeight", &C::OriginalHeight, &C::SetOriginalHeight);
}
ZF_IMPLEMENT_CLASS(TvxSplitLayout)
ZF_PUBLISHED(TvxNonVXLayout) {
    c.Property("NonVXControl", [](const TvxNonVXLayout& o) -> TComponent* { return o.NonVXControl(); },
               [](TvxNonVXLayout& o, TComponent* v) { o.SetNonVXControl(As<TControl>(v)); });
}

// --- grid -------------------------------------------------------------------------------------------------

void TvxGridLayout::Realign() {
    if (!IsAlignEnabled()) return;
    // SetBounds on a child can ask its parent to align again; the raised counter makes such a
    // nested call return at once.
    ++FDisableAlign;
    try {
        const TvxRect m = Margins()->Rect();
        float x = m.Left, y = m.Top;
        for (int i = 0; i < ChildrenCount(); ++i) {
            TvxVisualObject* child = Children(i)->Visual();
            if (!child) continue;
            const TvxRect p = child->Padding()->Rect();
            // The child's padding is taken out of its cell, so the cells stay equal: a 64 x 64
            // cell with padding 2 all round holds a child of 60 x 60.
            child->SetBounds(x + p.Left, y + p.Top, FItemWidth - p.Left - p.Right, FItemHeight - p.Top - p.Bottom);
            if (FOrientation == vxHorizontal) {
                x += FItemWidth;
                // The wrap is tested after a cell is placed, for the next one. At width 200
                // without margins and items of 64, x reaches 192 after the third cell, 256 does
                // not fit, and the fourth starts a new row. A grid narrower than one cell still
                // gets one cell per row.
                if (Width() - m.Left - m.Right < x + FItemWidth) {
                    x = m.Left;
                    y += FItemHeight;
                }
            } else {
                y += FItemHeight;
                if (Height() - m.Top - m.Bottom < y + FItemHeight) {
                    y = m.Top;
                    x += FItemWidth;
                }
            }
        }
    } catch (...) {
        // The counter must come down on this path as well, or the grid would never align again.
        --FDisableAlign;
        throw;
    }
    --FDisableAlign;
}

void TvxGridLayout::SetItemWidth(float Value) {
    if (FItemWidth == Value) return;
    FItemWidth = Value;
    Realign();
}

void TvxGridLayout::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    Realign();
}

void TvxGridLayout::SetOrientation(TvxOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    Realign();
}

// --- scaled -----------------------------------------------------------------------------------------------

TvxScaledLayout::TvxScaledLayout(TComponent* AOwner) : TvxVisualObject(AOwner) {
    // Taking the starting size as the original size makes the first scale 1.
    FOriginalWidth = Width();
    FOriginalHeight = Height();
}

void TvxScaledLayout::SetOriginalWidth(float Value) {
    // The original sizes are divisors in ChildrenMatrix, so they are kept at 1 or more.
    Value = std::max(Value, 1.0f);
    if (FOriginalWidth == Value) return;
    FOriginalWidth = Value;
    RecalcAbsolute();
}

void TvxScaledLayout::SetOriginalHeight(float Value) {
    Value = std::max(Value, 1.0f);
    if (FOriginalHeight == Value) return;
    FOriginalHeight = Value;
    RecalcAbsolute();
}

TvxMatrix TvxScaledLayout::ChildrenMatrix() {
    // While designing, the original size follows the present one, so the scale is 1 and children
    // are edited at their true size. The setters recalculate the scene positions; if that asks for
    // this matrix again, the sizes are already equal and the setters return.
    if (SceneDesignTime()) {
        SetOriginalHeight(Height());
        SetOriginalWidth(Width());
    }
    TvxMatrix m = IdentityMatrix;
    // At run time a layout designed 50 wide and now 100 wide gives 2, so a child at x = 10 is
    // drawn at 20. The two axes scale apart, so proportions may change.
    m.m11 = Width() / FOriginalWidth;
    m.m22 = Height() / FOriginalHeight;
    return m;
}

void TvxScaledLayout::SetHeight(float Value) {
    // The base goes first because the lines below use the new Height().
    TvxVisualObject::SetHeight(Value);
    if (SceneDesignTime()) SetOriginalHeight(Height());
    else RecalcAbsolute();
}

void TvxScaledLayout::SetWidth(float Value) {
    TvxVisualObject::SetWidth(Value);
    if (SceneDesignTime()) SetOriginalWidth(Width());
    else RecalcAbsolute();
}

void TvxScaledLayout::Paint() {
    if (SceneDesignTime() && !FLocked && !FInPaintTo)
        if (TvxCanvas* canvas = Canvas()) {
            TvxRect r = LocalRect();
            // Half a unit inwards puts the one unit line on whole pixels instead of across two.
            r = {r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f};
            canvas->SetStrokeThickness(1);
            canvas->SetStrokeDash(vxDashDash);
            canvas->Stroke()->SetStyle(vxBrushSolid);
            canvas->Stroke()->SetSolidColor(0xA0909090);
            canvas->DrawRect(r, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
            // The canvas is shared with what is drawn next, so the dash is set back.
            canvas->SetStrokeDash(vxDashSolid);
        }
    TvxVisualObject::Paint();
}

void TvxScaledLayout::Realign() {
    // During the scroll box's BeginUpdate the alignment is skipped.
    if (auto* box = dynamic_cast<TvxScrollBox*>(Parent()); box && box->IsUpdating()) return;
    TvxVisualObject::Realign();
    if (!SceneDesignTime()) {
        RecalcAbsolute();
        FRecalcUpdateRect = true;
    }
}

// --- window control host ----------------------------------------------------------------------------------

TvxNonVXLayout::TvxNonVXLayout(TComponent* AOwner) : TvxLayout(AOwner) {
    // Without an owner the timer lives until the destructor frees it. It starts disabled.
    FTimer = Create<TvxTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(100);
    FTimer->SetOnTimer([this](TObject*) {
        // Visibility comes first, because placing skips a control that is hidden.
        CheckParentVisible();
        UpdateNonVXControl();
    });
}

TvxNonVXLayout::~TvxNonVXLayout() { FreeAndNil(FTimer); }

void TvxNonVXLayout::SetNonVXControl(TControl* Value) {
    if (FNonVXControl == Value) return;
    // The scene's own host window is never taken over.
    if (FNonVXControl && FScene && FScene->GetComponent() == FNonVXControl) return;
    // The free notification moves along with the pointer, so that Notification can clear it when
    // the hosted control is destroyed elsewhere. The control is not owned and is not freed here.
    if (FNonVXControl) FNonVXControl->RemoveFreeNotification(this);
    FNonVXControl = Value;
    if (Value) Value->FreeNotification(this);
    Realign();
}

void TvxNonVXLayout::Notification(TComponent* AComponent, TOperation Operation) {
    TvxLayout::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FNonVXControl) FNonVXControl = nullptr;
}

void TvxNonVXLayout::UpdateNonVXControl() {
    if (!FNonVXControl || !FNonVXControl->Visible()) return;
    const TvxRect r = AbsoluteRect();
    // Position and size are rounded separately: left 10.4 and right 20.6 give position 10 and
    // width 10.
    FNonVXControl->SetBounds(static_cast<int>(std::lround(r.Left)), static_cast<int>(std::lround(r.Top)),
                             static_cast<int>(std::lround(r.Right - r.Left)),
                             static_cast<int>(std::lround(r.Bottom - r.Top)));
    // Above the scene's window, which shares its parent.
    FNonVXControl->BringToFront();
}

bool TvxNonVXLayout::CheckParentVisible() {
    // In the designer the hosted control is left as it is and stays reachable, whatever the
    // layout's visibility.
    if (ComponentState().Contains(csDesigning)) return false;
    const bool visible = TvxLayout::CheckParentVisible();
    if (FNonVXControl && FNonVXControl->Visible() != visible) {
        FNonVXControl->SetVisible(visible);
        // A hidden control was not moved along, so it is placed again as soon as it shows.
        if (visible) Realign();
    }
    return visible;
}

void TvxNonVXLayout::ParentVisibleChanged(bool Value) {
    TvxLayout::ParentVisibleChanged(Value);
    CheckParentVisible();
}

void TvxNonVXLayout::SetVisible(bool Value) {
    TvxLayout::SetVisible(Value);
    CheckParentVisible();
}

void TvxNonVXLayout::RecalcAbsolute() {
    TvxLayout::RecalcAbsolute();
    // An ancestor that moves changes the scene rectangle without touching this layout's own
    // bounds, so the control is placed here as well as in Realign.
    UpdateNonVXControl();
}

void TvxNonVXLayout::Realign() {
    TvxLayout::Realign();
    UpdateNonVXControl();
}

} // namespace zf
