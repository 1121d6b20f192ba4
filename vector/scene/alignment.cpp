// TvxVisualObject: alignment of children (Align kinds with Margins and Padding), anchors, and the update and
// disable-align counters that hold alignment off across a subtree.
#include <algorithm>
#include <array>
#include <cmath>

#include "vector/core/geometry.h"
#include "vector/scene/object.h"

namespace zf {

namespace {

// The order in which the kinds are placed; vaNone and vaTopLeft are never moved.
constexpr std::array<TvxAlign, 22> PlacingOrder{
    vaMostTop, vaMostBottom, vaMostLeft,   vaMostRight, vaTop,       vaBottom,      vaLeft,     vaRight,
    vaClient,  vaHorizontal, vaVertical,   vaContents,  vaCenter,    vaHorzCenter,  vaVertCenter, vaScale,
    vaFit,     vaFitLeft,    vaFitRight,   vaTopRight,  vaBottomLeft, vaBottomRight};

// True for kinds that keep the child's own width plus padding. The others begin with the width of
// the remaining area, as vaTop does to span it.
bool TakesOuterWidth(TvxAlign kind) {
    switch (kind) {
    case vaTopLeft: case vaTopRight: case vaBottomLeft: case vaBottomRight: case vaLeft: case vaRight:
    case vaMostLeft: case vaMostRight: case vaVertical:
        return true;
    default:
        return false;
    }
}

// The same choice for the height: vaLeft is absent because it spans the remaining height, while
// vaTop keeps its own.
bool TakesOuterHeight(TvxAlign kind) {
    switch (kind) {
    case vaTopLeft: case vaTopRight: case vaBottomLeft: case vaBottomRight: case vaTop: case vaBottom:
    case vaMostTop: case vaMostBottom: case vaHorizontal:
        return true;
    default:
        return false;
    }
}

// Sets a position object's point without its change handler.
void SetPointQuietly(TvxPosition* position, const TvxPoint& p) {
    // The handler is taken off and put back, so a placement made by the parent does not set off
    // the reactions meant for a move from outside.
    TNotifyEvent handler = position->OnChange();
    position->SetOnChange(nullptr);
    position->SetPoint(p);
    position->SetOnChange(std::move(handler));
}

} // namespace

void TvxVisualObject::SetAlign(TvxAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    if (!FParent || !FParent->IsVisual()) return;
    // The flag must be raised first, since Realign returns early without it. During loading only
    // the flag is set.
    FParent->Visual()->SetNeedAlign(true);
    if (!IsLoading()) FParent->Visual()->Realign();
}

void TvxVisualObject::SetMargins(TvxBounds* Value) {
    // Null is ignored. Otherwise the value is assigned into the existing object, so FMargins
    // itself is not replaced.
    if (Value) FMargins->Assign(Value);
}

void TvxVisualObject::SetPadding(TvxBounds* Value) {
    if (Value) FPadding->Assign(Value);
}

// Hidden children count too. With no children the result is false and Realign leaves early.
void TvxVisualObject::RecalcNeedAlign() {
    FNeedAlign = std::ranges::any_of(FChildren, [](TvxObject* c) { return c->IsVisual() && c->Visual()->Align() != vaNone; });
}

void TvxVisualObject::ChildrenAlignChanged(TObject*) { Realign(); }

// Padding lies outside the object and is part of the space it takes in its parent, so the parent
// realigns, not this object.
void TvxVisualObject::PaddingChanged(TObject*) {
    if (FParent && FParent->IsVisual()) FParent->Visual()->Realign();
}

void TvxVisualObject::DoRealign() {
    if (FOnRealign) FOnRealign(this);
}

void TvxVisualObject::BeginUpdate() {
    ++FUpdating;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) {
            try {
                child->Visual()->BeginUpdate();
            } catch (const Exception&) {
                // One child's failure must not leave its siblings outside the update.
            }
        }
}

// The counters nest: going from 2 to 1 realigns nothing here. The children are released first, so
// that this object's own Realign finds them able to follow. A surplus call cannot push the counter
// below zero.
void TvxVisualObject::EndUpdate() {
    if (FUpdating > 0) --FUpdating;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->EndUpdate();
    if (FUpdating == 0) Realign();
}

void TvxVisualObject::DisableAlign() {
    ++FDisableAlign;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->DisableAlign();
}

// Only lowers the counters. It starts no realign, so a caller that wants the layout brought up to
// date must call Realign itself.
void TvxVisualObject::EnableAlign() {
    if (FDisableAlign > 0) --FDisableAlign;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->EnableAlign();
}

void TvxVisualObject::Realign() {
    if (IsDestroying()) return;
    // A width or height strictly between -2 and 2 is too small to lay out. FLastWidth and
    // FLastHeight stay as they are on this exit and the next, so a later pass sees the whole
    // change: from 100 through 150 to 180 within one update, a vaTopRight child moves by 80.
    if ((FWidth > -2 && FWidth < 2) || (FHeight > -2 && FHeight < 2)) return;
    if (FDisableDefaultAlign || FDisableAlign > 0 || FUpdating > 0) return;
    if (IsLoading()) {
        // The loaded size becomes the base for later differences, so loading itself does not shift
        // or scale children.
        FLastWidth = FWidth;
        FLastHeight = FHeight;
        return;
    }
    if ((FWidth != FLastWidth || FHeight != FLastHeight) && FHasEffects) UpdateEffects();
    if (!FNeedAlign || FChildren.empty()) return;

    // Aligned with our own alignment off, so the children's reactions do not realign us again.
    ++FDisableAlign;
    try {
        // The area still free, inside the margins. AlignChild takes it by reference and cuts off
        // what each docked child uses, so the placing order decides the layout.
        TvxRect r{FMargins->Left(), FMargins->Top(), FWidth - FMargins->Right(), FHeight - FMargins->Bottom()};
        // Indexed by the value of TvxAlign, which must therefore stay below 24.
        std::array<std::vector<TvxVisualObject*>, 24> lists;
        for (TvxObject* c : FChildren) {
            TvxVisualObject* child = c->Visual();
            if (child && child->Visible() && child->IsAlignEnabled())
                lists[static_cast<size_t>(child->Align())].push_back(child);
        }
        auto& mostTop = lists[vaMostTop];
        // Highest child first, so it is placed first and stays highest. Plain vaTop children are
        // not sorted and stack in children order.
        std::ranges::stable_sort(mostTop, {}, [](TvxVisualObject* c) { return c->Position()->Y(); });
        // The child lowest before the realign ends lowest; of equal ones the later in children order.
        for (TvxAlign kind : {vaBottom, vaMostBottom}) {
            auto& list = lists[kind];
            std::ranges::reverse(list);
            std::ranges::stable_sort(list, std::ranges::greater{},
                                     [](TvxVisualObject* c) { return c->Position()->Y() + c->Height(); });
        }
        // In a 100 x 100 object without margins or padding, a vaTop child 20 high is placed first,
        // then a vaLeft child 30 wide, and a vaClient child gets what is left: 30,20 to 100,100.
        for (TvxAlign kind : PlacingOrder)
            for (TvxVisualObject* child : lists[kind]) AlignChild(child, kind, r);
    } catch (...) {
        // Without this an exception would leave alignment switched off for good.
        --FDisableAlign;
        throw;
    }
    // Recorded only after the placing, because AlignChild compares the current size with these old
    // values for the corner kinds and vaScale.
    FLastWidth = FWidth;
    FLastHeight = FHeight;
    Repaint();
    --FDisableAlign;
    IsMouseOver();
    // The counter is already down, so an OnRealign handler that changes the layout can start a new
    // realign.
    if (!IsDestroying()) DoRealign();
}

// Works on the child's outer box, which is its size plus padding. Contents, fit, corner and scale
// kinds are finished in the first switch and leave R alone. The rest choose a box from R, docked
// kinds cut it off R, and the padding is taken away again before the child is set.
void TvxVisualObject::AlignChild(TvxVisualObject* Child, TvxAlign Kind, TvxRect& R) {
    TvxVisualObject& c = *Child;
    const TvxRect p = c.Padding()->Rect();
    const float cx = c.Position()->X();
    const float cy = c.Position()->Y();
    const float outerWidth = c.Width() + p.Left + p.Right;
    const float outerHeight = c.Height() + p.Top + p.Bottom;

    // Sizes and places the child from outside without its change handlers, then lets it follow.
    auto place = [&](float x, float y, float width, float height) {
        SetPointQuietly(c.Position(), {x, y});
        c.FWidth = width;
        c.FHeight = height;
        c.MatrixChanged(&c);
        c.Realign();
    };

    switch (Kind) {
    case vaContents:
        // Uses the full size of this object and ignores margins and docked children: at width 100
        // with padding 5 on both sides the child gets x 5 and width 90.
        place(p.Left, p.Top, FWidth - p.Left - p.Right, FHeight - p.Top - p.Bottom);
        return;
    case vaFit:
    case vaFitLeft:
    case vaFitRight: {
        TvxRect area{FMargins->Left(), FMargins->Top(), FWidth - FMargins->Right(), FHeight - FMargins->Bottom()};
        TvxRect b{cx - p.Left, cy - p.Top, cx + c.Width() + p.Right, cy + c.Height() + p.Bottom};
        float ratio = vxFitRect(b, area);
        // A child of no size has no ratio to grow by: it stays as it is.
        if (ratio > 0 && ratio < 1) {
            // Dividing by a ratio of 0.5 doubles the coordinates as well as the size, so the box
            // has to be centred in the area again.
            b = {b.Left / ratio, b.Top / ratio, b.Right / ratio, b.Bottom / ratio};
            vxRectCenter(b, area);
        }
        if (Kind == vaFitLeft) vxOffsetRect(b, area.Left - b.Left, 0);
        if (Kind == vaFitRight) vxOffsetRect(b, area.Right - b.Right, 0);
        place(b.Left + p.Left, b.Top + p.Top, vxRectWidth(b) - p.Left - p.Right, vxRectHeight(b) - p.Top - p.Bottom);
        return;
    }
    case vaTopRight:
        // Keeps the distance to the right edge: when the width goes from 100 to 150, x moves from
        // 80 to 130.
        c.Position()->SetX(cx + FWidth - FLastWidth);
        return;
    case vaBottomLeft:
        c.Position()->SetY(cy + FHeight - FLastHeight);
        return;
    case vaBottomRight:
        c.Position()->SetX(cx + FWidth - FLastWidth);
        c.Position()->SetY(cy + FHeight - FLastHeight);
        return;
    case vaScale:
        // Both the old and the new size must be positive to give usable factors; otherwise the
        // child stays. From 100 to 150, x 20 and width 40 become 30 and 60.
        if (FLastWidth > 0 && FLastHeight > 0 && FWidth > 0 && FHeight > 0) {
            float fx = FWidth / FLastWidth;
            float fy = FHeight / FLastHeight;
            place(cx * fx, cy * fy, c.Width() * fx, c.Height() * fy);
        }
        return;
    default:
        break;
    }

    float w = vxRectWidth(R);
    float h = vxRectHeight(R);
    float x = R.Left;
    float y = R.Top;
    // Docked children may have used up more than there was. A negative rest is replaced by the
    // child's own outer size.
    if (w < 0 || TakesOuterWidth(Kind)) w = outerWidth;
    if (h < 0 || TakesOuterHeight(Kind)) h = outerHeight;
    switch (Kind) {
    // The child keeps its place: its outer edge, so that the padding added back below is not added twice
    // and the child does not drift on every realign.
    case vaVertical: x = cx - p.Left; break;
    case vaHorizontal: y = cy - p.Top; break;
    case vaTop: case vaMostTop: R.Top += h; break;
    // The edge moves up first, as the child's top is the new bottom of the free area.
    case vaBottom: case vaMostBottom: R.Bottom -= h; y = R.Bottom; break;
    case vaLeft: case vaMostLeft: R.Left += w; break;
    case vaRight: case vaMostRight: R.Right -= w; x = R.Right; break;
    case vaCenter:
        // trunc keeps the offset whole: a box 50 wide in an area of 101 is moved by 25, not 25.5.
        x = R.Left + std::trunc((w - outerWidth) / 2);
        w = outerWidth;
        y = R.Top + std::trunc((h - outerHeight) / 2);
        h = outerHeight;
        break;
    case vaHorzCenter:
        x = R.Left + std::trunc((w - outerWidth) / 2);
        w = outerWidth;
        break;
    case vaVertCenter:
        y = R.Top + std::trunc((h - outerHeight) / 2);
        h = outerHeight;
        break;
    default:
        break;
    }
    SetPointQuietly(c.Position(), {x + p.Left, y + p.Top});
    float width = w - p.Left - p.Right;
    float height = h - p.Top - p.Bottom;
    // The fields are written directly, so the child is realigned here by hand, and only if its
    // size changed.
    if (c.Width() != width || c.Height() != height) {
        c.FWidth = width;
        c.FHeight = height;
        c.Realign();
    }
    c.MatrixChanged(&c);

    // A child that kept another size gives the difference back to the remaining area.
    float takenWidth = c.Width() + p.Left + p.Right;
    float takenHeight = c.Height() + p.Top + p.Bottom;
    // The child's own Realign can have changed its size. If 20 was cut off for a vaTop child that
    // ends 12 high, R.Top goes back by 8. The vaMost kinds get no such correction.
    if (takenWidth == w && takenHeight == h) return;
    switch (Kind) {
    case vaTop: R.Top -= h - takenHeight; break;
    case vaBottom: R.Bottom += h - takenHeight; break;
    case vaLeft: R.Left -= w - takenWidth; break;
    case vaRight: R.Right += w - takenWidth; break;
    case vaClient:
        R.Right += w - takenWidth;
        R.Bottom += h - takenHeight;
        break;
    default:
        break;
    }
}

// Measures from the rectangles recorded at loading, not from the last size, so rounding errors do
// not add up over many resizes.
void TvxVisualObject::ApplyAnchors(TvxVisualObject* Child) {
    if (IsDesigning()) return;
    TvxAnchors anchors = Child->Anchors();
    if (anchors == DefaultAnchors) return;
    // A child still loading has no loaded rectangle to measure against yet (its own Loaded records it).
    if (Child->IsLoading()) return;
    const TvxRect& pl = FLoadedRect;
    const TvxRect& cl = Child->FLoadedRect;
    float newRight = FPosition->X() + FWidth;
    float newBottom = FPosition->Y() + FHeight;
    // Say this object was loaded at 10 to 110 and its right edge is now at 160, with a child
    // loaded at 20 to 60. Anchored left and right, the child gets width 160 - 20 - (110 - 60) =
    // 90, up from 40. Anchored right only, it moves to x = 160 - (110 - 20) = 70.
    if (anchors.Contains(vxAnchorRight)) {
        if (anchors.Contains(vxAnchorLeft))
            Child->SetWidth(newRight - Child->Position()->X() - (pl.Right - cl.Right));
        else
            Child->Position()->SetX(newRight - (pl.Right - cl.Left));
    }
    if (anchors.Contains(vxAnchorBottom)) {
        if (anchors.Contains(vxAnchorTop))
            Child->SetHeight(newBottom - Child->Position()->Y() - (pl.Bottom - cl.Bottom));
        else
            Child->Position()->SetY(newBottom - (pl.Bottom - cl.Top));
    }
}

} // namespace zf
