// TvxVisualObject: construction, the published properties, geometry (matrices, conversions, rectangles),
// size and position setters, visibility and the hit test.
#include <algorithm>
#include <array>

#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/scene_interface.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"

namespace zf {

ZF_PUBLISHED(TvxVisualObject) {
    using V = TvxVisualObject;
    c.Property("Align", &V::Align, &V::SetAlign).Default(vaNone);
    c.Property("Anchors", &V::Anchors, &V::SetAnchors).Default(DefaultAnchors);
    c.Property("ClipChildren", &V::ClipChildren, &V::SetClipChildren).Default(false);
    c.Property("ClipParent", &V::ClipParent, &V::SetClipParent).Default(false);
    c.Property("ClosePopupsOnClick", &V::ClosePopupsOnClick, &V::SetClosePopupsOnClick).Default(true);
    c.Property("Cursor", &V::Cursor, &V::SetCursor).Default(0);
    c.Property("DesignHide", &V::DesignHide, &V::SetDesignHide).Default(false);
    c.Property("DragMode", &V::DragMode, &V::SetDragMode).Default(vxDragManual);
    c.Property("DragDisableHighlight", &V::DragDisableHighlight, &V::SetDragDisableHighlight).Default(false);
    c.Property("Enabled", &V::Enabled, &V::SetEnabled).Default(true);
    c.Property("EnableGestures", &V::EnableGestures, &V::SetEnableGestures).Default(false);
    c.Property("Height", &V::Height, &V::SetHeight);
    // GetHint is not const, so the getter casts the constness away; IsMouseOver below needs the
    // same.
    c.Property("Hint", [](const V& o) { return const_cast<V&>(o).GetHint(); }, &V::SetHint).Kind(tkWString);
    c.Property("HintAsCallout", &V::HintAsCallout, &V::SetHintAsCallout).Default(false);
    c.Property("HitTest", &V::HitTest, &V::SetHitTest).Default(true);
    c.Property("CanClipped", &V::CanClipped, &V::SetCanClipped).Default(true);
    c.Property("Locked", &V::Locked, &V::SetLocked).Default(false);
    c.Property("Margins", &V::Margins, &V::SetMargins);
    c.Property("Opacity", &V::Opacity, &V::SetOpacity).Default(1.0f);
    c.Property("Padding", &V::Padding, &V::SetPadding);
    c.Property("Popup", [](const V& o) -> TComponent* { return o.Popup(); },
               [](V& o, TComponent* v) { o.SetPopup(As<V>(v)); });
    c.Property("PopupMenu", &V::PopupMenu, &V::SetPopupMenu);
    c.Property("Position", &V::Position, &V::SetPosition);
    c.Property("RotateAngle", &V::RotateAngle, &V::SetRotateAngle).Default(0.0f);
    c.Property("RotateCenter", &V::RotateCenter, &V::SetRotateCenter);
    c.Property("Scale", &V::Scale, &V::SetScale);
    c.Property("ShowHint", &V::ShowHint, &V::SetShowHint).Default(false);
    c.Property("Visible", &V::Visible, &V::SetVisible).Default(true);
    c.Property("Width", &V::Width, &V::SetWidth);
    // The five states from here to IsVisible have a getter only and cannot be set through their
    // property.
    c.Property("IsMouseDown", &V::IsMouseDown);
    c.Property("IsMouseOver", [](const V& o) { return const_cast<V&>(o).IsMouseOver(); });
    c.Property("IsDragOver", &V::IsDragOver);
    c.Property("IsFocused", &V::IsFocused);
    c.Property("IsVisible", &V::IsVisible);
    c.Property("OnMouseUp", &V::OnMouseUp, &V::SetOnMouseUp);
    c.Property("OnMouseDown", &V::OnMouseDown, &V::SetOnMouseDown);
    c.Property("OnMouseMove", &V::OnMouseMove, &V::SetOnMouseMove);
    c.Property("OnMouseWheel", &V::OnMouseWheel, &V::SetOnMouseWheel);
    c.Property("OnClick", &V::OnClick, &V::SetOnClick);
    c.Property("OnDblClick", &V::OnDblClick, &V::SetOnDblClick);
    c.Property("OnMouseEnter", &V::OnMouseEnter, &V::SetOnMouseEnter);
    c.Property("OnMouseLeave", &V::OnMouseLeave, &V::SetOnMouseLeave);
    c.Property("OnKeyDown", &V::OnKeyDown, &V::SetOnKeyDown);
    c.Property("OnKeyUp", &V::OnKeyUp, &V::SetOnKeyUp);
    c.Property("OnCanFocused", &V::OnCanFocused, &V::SetOnCanFocused);
    c.Property("OnEnterFocus", &V::OnEnterFocus, &V::SetOnEnterFocus);
    c.Property("OnKillFocus", &V::OnKillFocus, &V::SetOnKillFocus);
    c.Property("OnDragEnter", &V::OnDragEnter, &V::SetOnDragEnter);
    c.Property("OnDragOver", &V::OnDragOver, &V::SetOnDragOver);
    c.Property("OnDragDrop", &V::OnDragDrop, &V::SetOnDragDrop);
    c.Property("OnDragLeave", &V::OnDragLeave, &V::SetOnDragLeave);
    c.Property("OnDragEnd", &V::OnDragEnd, &V::SetOnDragEnd);
    c.Property("OnRealign", &V::OnRealign, &V::SetOnRealign);
    c.Property("OnResized", &V::OnResized, &V::SetOnResized);
    c.Property("OnVisibilityChanged", &V::OnVisibilityChanged, &V::SetOnVisibilityChanged);
    c.Property("OnPaint", &V::OnPaint, &V::SetOnPaint);
    c.Property("OnBeforePaint", &V::OnBeforePaint, &V::SetOnBeforePaint);
    c.Property("OnAfterPaint", &V::OnAfterPaint, &V::SetOnAfterPaint);
    c.Property("OnApplyResource", &V::OnApplyResource, &V::SetOnApplyResource);
}

namespace {

// Sets a position object's point without its change handler.
void SetPointQuietly(TvxPosition* position, const TvxPoint& p) {
    // SetBounds and SetBoundsRect change position and scale together. With the handler taken out
    // they can finish with a single MatrixChanged, instead of passing through a matrix that mixes
    // old and new values.
    TNotifyEvent handler = position->OnChange();
    position->SetOnChange(nullptr);
    position->SetPoint(p);
    position->SetOnChange(std::move(handler));
}

// Offsets sit in the third row because points are row vectors here. In a product A times B, A
// therefore acts first, an order the matrix code below relies on.
TvxMatrix Translation(float dx, float dy) {
    TvxMatrix m;
    m.m31 = dx;
    m.m32 = dy;
    return m;
}

// Takes all four corners, because under rotation any of them can be the outermost: a 10 by 10
// square turned by 45 degrees needs a box about 14.14 wide.
TvxRect BoundsOfCorners(const TvxRect& r, const TvxMatrix& m) {
    std::array<TvxPoint, 4> corners{TvxPoint{r.Left, r.Top}, TvxPoint{r.Right, r.Top},
                                    TvxPoint{r.Right, r.Bottom}, TvxPoint{r.Left, r.Bottom}};
    for (auto& p : corners) p = vxPointFromVector(vxVectorTransform(vxVector(p.X, p.Y), m));
    TvxRect bounds;
    vxPointsBounds(corners, bounds);
    return bounds;
}

// Raises the update counter for a scope, so that nothing inside requests a repaint.
class TUpdatingScope {
public:
    // The counter is held by reference and scopes may nest; CanRepaintOnChange stays false until
    // the last one has gone. The destructor lowers it on an exception too.
    explicit TUpdatingScope(int32_t& counter) : FCounter(counter) { ++FCounter; }
    ~TUpdatingScope() { --FCounter; }
    // A copy would lower the counter a second time.
    TUpdatingScope(const TUpdatingScope&) = delete;
    TUpdatingScope& operator=(const TUpdatingScope&) = delete;

private:
    int32_t& FCounter;
};

} // namespace

TvxVisualObject::TvxVisualObject(TComponent* AOwner) : TvxObject(AOwner) {
    FIsVisual = true;
    FVisual = this;
    // Position, scale, skew and rotation centre share this handler, so a change to a coordinate of
    // one of them rebuilds the local matrix.
    auto matrixChanged = [this](TObject* sender) { MatrixChanged(sender); };
    FPosition = Create<TvxPosition>(TvxPoint{0, 0});
    FPosition->SetOnChange(matrixChanged);
    FScale = Create<TvxPosition>(TvxPoint{1, 1});
    FScale->SetOnChange(matrixChanged);
    FSkew = Create<TvxPosition>(TvxPoint{0, 0});
    FSkew->SetOnChange(matrixChanged);
    // The rotation centre is given in parts of the size, so 0.5, 0.5 is the middle whatever the
    // width and height are.
    FRotateCenter = Create<TvxPosition>(TvxPoint{0.5f, 0.5f});
    FRotateCenter->SetOnChange(matrixChanged);
    FMargins = Create<TvxBounds>(TvxRect{});
    FMargins->SetOnChange([this](TObject* sender) { ChildrenAlignChanged(sender); });
    FPadding = Create<TvxBounds>(TvxRect{});
    FPadding->SetOnChange([this](TObject* sender) { PaddingChanged(sender); });
    // Starts out equal to the present size, so the first RecalcUpdateRect does not take it for a
    // resize.
    FLastRect = {0, 0, FWidth, FHeight};
}

// Frees the objects made in the constructor and the effect bitmap. FPopup and FPopupMenu are only
// referred to, and Notification clears them when their component goes.
TvxVisualObject::~TvxVisualObject() {
    FreeAndNil(FEffectBitmap);
    FreeAndNil(FMargins);
    FreeAndNil(FPadding);
    FreeAndNil(FPosition);
    FreeAndNil(FScale);
    FreeAndNil(FSkew);
    FreeAndNil(FRotateCenter);
}

// The size setters stop early while loading, so the matrix, the remembered sizes and the alignment
// of the children are brought up to date here, once the streamed values are in.
void TvxVisualObject::Loaded() {
    TvxObject::Loaded();
    FLoadedRect = ParentedRect();
    FLastWidth = FWidth;
    FLastHeight = FHeight;
    MatrixChanged(this);
    if (ChildrenCount() > 0) Realign();
    ApplyStoredTabOrders();
}

void TvxVisualObject::AddObject(TvxObject* AObject) {
    TvxObject::AddObject(AObject);
    // The base class has the last word on the parent: only an object that really became a child
    // goes into the lists. Hotspots and effects are also children, and the search keeps either
    // from being listed twice.
    if (!AObject || AObject->Parent() != this) return;
    if (TvxHotspot* hotspot = AsHotspot(AObject); hotspot && std::ranges::find(FHotspots, hotspot) == FHotspots.end())
        FHotspots.push_back(hotspot);
    if (TvxEffect* effect = AsEffect(AObject); effect && std::ranges::find(FEffects, effect) == FEffects.end())
        FEffects.push_back(effect);
}

void TvxVisualObject::RemoveObject(TvxObject* AObject) {
    // The lists hold plain pointers, so the entries go before the base class lets go of the child.
    // Erasing one that is not listed does nothing.
    if (TvxHotspot* hotspot = AsHotspot(AObject)) std::erase(FHotspots, hotspot);
    if (TvxEffect* effect = AsEffect(AObject)) std::erase(FEffects, effect);
    TvxObject::RemoveObject(AObject);
}

// Empties the side lists first, so that none of them points to a child that the base class is
// deleting.
void TvxVisualObject::DeleteChildren() {
    FTabList.clear();
    FEffects.clear();
    FHotspots.clear();
    TvxObject::DeleteChildren();
}

// Completes the FreeNotification calls in SetPopupMenu and SetPopup: when either component is
// removed, the pointer to it becomes null.
void TvxVisualObject::Notification(TComponent* AComponent, TOperation Operation) {
    TvxObject::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
    if (AComponent == FPopup) FPopup = nullptr;
}

// Adds the deltas to this object and its whole visual subtree. The counters nest, so a caller that
// raises them has to take the same amounts back.
void TvxVisualObject::AddCounters(int UpdateDelta, int DisableAlignDelta) {
    FUpdating += UpdateDelta;
    FDisableAlign += DisableAlignDelta;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->AddCounters(UpdateDelta, DisableAlignDelta);
}

bool TvxVisualObject::SceneUpdatesDisabled() { return FScene && FScene->GetDisableUpdate(); }

bool TvxVisualObject::SceneDesignTime() { return FScene && FScene->GetDesignTime(); }

// Tells whether a change may ask for a repaint by itself. Each of the four conditions is enough to
// hold it back, among them an update counter raised by TUpdatingScope.
bool TvxVisualObject::CanRepaintOnChange() {
    return !SceneUpdatesDisabled() && !FPaintingElsewhere && FUpdating <= 0 && !FDisablePaint;
}

// --- position, size, transform -------------------------------------------------------------------------

void TvxVisualObject::SetPosition(TvxPosition* Value) {
    // Only the point is taken over; the position object stays the same one, and its change handler
    // rebuilds the matrix. Null is ignored, as in the three setters below.
    if (Value) FPosition->SetPoint(Value->Point());
}

void TvxVisualObject::SetScale(TvxPosition* Value) {
    if (Value) FScale->SetPoint(Value->Point());
}

void TvxVisualObject::SetSkew(TvxPosition* Value) {
    if (Value) FSkew->SetPoint(Value->Point());
}

void TvxVisualObject::SetRotateCenter(TvxPosition* Value) {
    if (Value) FRotateCenter->SetPoint(Value->Point());
}

void TvxVisualObject::SetRotateAngle(float Value) {
    // Normalised before the comparison, so an angle that comes out the same counts as no change.
    Value = vxNormalizeAngle(Value);
    if (FRotateAngle == Value) return;
    FRotateAngle = Value;
    MatrixChanged(this);
}

void TvxVisualObject::SetWidth(float Value) {
    if (FWidth == Value) return;
    // Asked for while the old width still holds, so that the area the object is about to leave is
    // covered.
    Repaint();
    FWidth = Value;
    // At design time a negative width mirrors the object: -30 becomes a width of 30 with the X
    // scale negated. At run time the negative value is kept.
    if (FWidth < 0 && SceneDesignTime()) {
        FWidth = -FWidth;
        FScale->SetX(-FScale->X());
    }
    // The rotation turns about a point given in parts of the size.
    if (FRotateAngle != 0) MatrixChanged(this);
    // While loading, or without a scene, the remaining work is skipped; Loaded does the matrix and
    // alignment work after streaming.
    if (IsLoading() || !FScene) return;
    UpdateEffects();
    // Applies the children's anchors and fires OnResized when the size differs from FLastRect. If
    // MatrixChanged has run above, it has already done both and updated FLastRect, so they do not
    // happen twice.
    RecalcUpdateRect();
    RealignAfterResize();
}

// Follows the same steps as SetWidth, with a negative design-time height mirrored in the Y scale.
void TvxVisualObject::SetHeight(float Value) {
    if (FHeight == Value) return;
    Repaint();
    FHeight = Value;
    if (FHeight < 0 && SceneDesignTime()) {
        FHeight = -FHeight;
        FScale->SetY(-FScale->Y());
    }
    // The rotation turns about a point given in parts of the size.
    if (FRotateAngle != 0) MatrixChanged(this);
    if (IsLoading() || !FScene) return;
    UpdateEffects();
    RecalcUpdateRect();
    RealignAfterResize();
}

// The parent lays out again only if this object is aligned in it or the parent is of the
// registered scroll content class. That class may be null, in which case the alignment alone
// decides.
void TvxVisualObject::RealignAfterResize() {
    if (FParent && FParent->IsVisual()) {
        TClass scrollContent = VxKitClasses().ScrollContent;
        if (FAlign != vaNone || (scrollContent && FParent->InheritsFrom(scrollContent))) FParent->Visual()->Realign();
    }
    if (ChildrenCount() > 0) Realign();
}

// Stores the size without repaint, matrix, alignment or event. FLastRect is left as it was, so the
// next RecalcUpdateRect compares with the size before.
void TvxVisualObject::SetSizeWithoutChange(float AWidth, float AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
    FLastWidth = AWidth;
    FLastHeight = AHeight;
}

void TvxVisualObject::SetBounds(float X, float Y, float AWidth, float AHeight) {
    // Covers the old place; the repaint at the end covers the new one.
    Repaint();
    bool sizeChanged = AWidth != FWidth || AHeight != FHeight;
    bool design = SceneDesignTime();
    // The scale is changed in a copy and written back once below. At design time a width of -40 at
    // scale 1 ends as 40 at scale -1.
    TvxPoint scale = FScale->Point();
    if (AHeight != FHeight) {
        FHeight = AHeight;
        if (FHeight < 0 && design) {
            FHeight = -FHeight;
            scale.Y = -scale.Y;
        }
    }
    if (AWidth != FWidth) {
        FWidth = AWidth;
        if (FWidth < 0 && design) {
            FWidth = -FWidth;
            scale.X = -scale.X;
        }
    }
    if (!(scale == FScale->Point())) SetPointQuietly(FScale, scale);
    if (X != FPosition->X() || Y != FPosition->Y()) SetPointQuietly(FPosition, {X, Y});
    // One call stands for the changes to position, scale and size together, and through
    // RecalcUpdateRect it also applies the children's anchors and fires OnResized.
    MatrixChanged(this);
    if (IsLoading()) return;
    if (sizeChanged) {
        if (FParent && FParent->IsVisual() && FAlign != vaNone) FParent->Visual()->Realign();
        if (ChildrenCount() > 0) Realign();
    }
    RecalcUpdateRect();
    Repaint();
}

// R is in the object's own local units. Unrotated at scale 1 and position (10, 10), R from (5, 0)
// to (25, 20) has its centre at (15, 10), which is (25, 20) in the parent, so the new position is
// (15, 10).
void TvxVisualObject::SetBoundsRect(const TvxRect& R) {
    Repaint();
    FWidth = R.Right - R.Left;
    FHeight = R.Bottom - R.Top;
    TvxPoint centre{R.Left + FWidth * FRotateCenter->X(), R.Top + FHeight * FRotateCenter->Y()};
    // Must come before the position and scale change, as the conversion needs the matrix in which
    // R was given.
    centre = LocalToAbsolute(centre);
    if (FParent && FParent->IsVisual()) centre = FParent->Visual()->AbsoluteToLocal(centre);
    // Worked out with the signed size. With a width of -20 the position lands on the right-hand
    // edge, and the mirrored scale set below then draws leftwards from there.
    SetPointQuietly(FPosition, {centre.X - FRotateCenter->X() * FScale->X() * FWidth,
                                centre.Y - FRotateCenter->Y() * FScale->Y() * FHeight});
    // A frame dragged past its opposite edge mirrors the object.
    TvxPoint scale = FScale->Point();
    if (FWidth < 0) {
        FWidth = -FWidth;
        scale.X = -scale.X;
    }
    if (FHeight < 0) {
        FHeight = -FHeight;
        scale.Y = -scale.Y;
    }
    SetPointQuietly(FScale, scale);
    MatrixChanged(this);
    Realign();
}

void TvxVisualObject::MatrixChanged(TObject*) {
    // The first repaint covers the place under the old matrix, the one at the end the place under
    // the new matrix.
    if (CanRepaintOnChange()) Repaint();
    FLocalMatrix = IdentityMatrix;
    FLocalMatrix.m11 = FScale->X();
    FLocalMatrix.m22 = FScale->Y();
    FLocalMatrix.m31 = FPosition->X();
    FLocalMatrix.m32 = FPosition->Y();
    FLocalMatrix.m13 = FSkew->X();
    FLocalMatrix.m23 = FSkew->Y();
    if (FRotateAngle != 0 && !FIgnoreRotation) {
        // Turn about the rotation centre, in the object's own unscaled units.
        float cx = FRotateCenter->X() * FWidth;
        float cy = FRotateCenter->Y() * FHeight;
        // Moves the centre to the origin, turns and moves back: in a 100 by 40 object with centre
        // 0.5, 0.5 the point (50, 20) stays where it is.
        TvxMatrix m = vxMatrixMultiply(Translation(-cx, -cy), vxCreateRotationMatrix(vxDegToRad(FRotateAngle)));
        m = vxMatrixMultiply(m, Translation(cx, cy));
        // The rotation is the left factor, so it acts before the scale and the position.
        FLocalMatrix = vxMatrixMultiply(m, FLocalMatrix);
    }
    TvxRect now = ParentedRect();
    // When only the place, scale or angle changed, the children need no anchoring. The flag makes
    // RecalcUpdateRect leave them out, and the loop below refreshes them instead.
    FSizeKept = vxRectWidth(now) == vxRectWidth(FLastRect) && vxRectHeight(now) == vxRectHeight(FLastRect);
    try {
        RecalcAbsolute();
        RecalcUpdateRect();
        if (FSizeKept)
            for (TvxObject* child : FChildren)
                if (child->IsVisual()) {
                    child->Visual()->RecalcAbsolute();
                    child->Visual()->RecalcUpdateRect();
                }
    } catch (...) {
        // The flag must not outlast this call, or later RecalcUpdateRect calls would go on
        // skipping the children.
        FSizeKept = false;
        throw;
    }
    FSizeKept = false;
    UpdateEffects();
    if (CanRepaintOnChange()) Repaint();
}

// --- matrices and conversions -----------------------------------------------------------------------------

TvxMatrix TvxVisualObject::AbsoluteMatrix() {
    // Computed on demand and cached until RecalcAbsolute marks it. The product runs from the
    // object outwards: its own matrix, the parent's children matrix, then the parent's absolute
    // matrix, which may be rebuilt in the same way.
    if (FRecalcAbsolute) {
        if (FParent && FParent->IsVisual()) {
            TvxVisualObject* parent = FParent->Visual();
            FAbsoluteMatrix =
                vxMatrixMultiply(vxMatrixMultiply(FLocalMatrix, parent->ChildrenMatrix()), parent->AbsoluteMatrix());
        } else {
            FAbsoluteMatrix = FLocalMatrix;
        }
        // Cleared before the repaint, so that a request for this matrix made from there finds it
        // ready.
        FRecalcAbsolute = false;
        if (CanRepaintOnChange()) Repaint();
    }
    return FAbsoluteMatrix;
}

// An extra transform between an object and its children; identity here, so that they follow the
// object's own matrix alone.
TvxMatrix TvxVisualObject::ChildrenMatrix() { return IdentityMatrix; }

TvxMatrix TvxVisualObject::InvertAbsoluteMatrix() {
    // A copy is inverted, so the cached matrix stays as it is.
    TvxMatrix m = AbsoluteMatrix();
    vxInvertMatrix(m);
    return m;
}

// Marks the whole visual subtree, since each absolute matrix below contains this one. Nothing is
// computed until a matrix is asked for.
void TvxVisualObject::RecalcAbsolute() {
    FRecalcAbsolute = true;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->RecalcAbsolute();
}

TvxPoint TvxVisualObject::LocalToAbsolute(const TvxPoint& P) {
    // The third component 1 lets the translation count. For an object at (10, 20) without scale or
    // rotation, (5, 5) becomes (15, 25).
    return vxPointFromVector(vxVectorTransform(vxVector(P.X, P.Y, 1), AbsoluteMatrix()));
}

TvxPoint TvxVisualObject::AbsoluteToLocal(const TvxPoint& P) {
    return vxPointFromVector(vxVectorTransform(vxVector(P.X, P.Y, 1), InvertAbsoluteMatrix()));
}

TvxPoint TvxVisualObject::LocalToAbsoluteVector(const TvxPoint& V) {
    // The third component 0 leaves the translation out, so in the same object the vector (5, 5)
    // stays (5, 5).
    return vxPointFromVector(vxVectorTransform(vxVector(V.X, V.Y, 0), AbsoluteMatrix()));
}

TvxPoint TvxVisualObject::AbsoluteToLocalVector(const TvxPoint& V) {
    return vxPointFromVector(vxVectorTransform(vxVector(V.X, V.Y, 0), InvertAbsoluteMatrix()));
}

TvxRect TvxVisualObject::LocalRectToAbsolute(const TvxRect& R) {
    // Converts two opposite corners only; AbsoluteRect goes through all four and so encloses a
    // rotated object.
    return vxRectFromPoints(LocalToAbsolute({R.Left, R.Top}), LocalToAbsolute({R.Right, R.Bottom}));
}

TvxRect TvxVisualObject::AbsoluteRectToLocal(const TvxRect& R) {
    return vxRectFromPoints(AbsoluteToLocal({R.Left, R.Top}), AbsoluteToLocal({R.Right, R.Bottom}));
}

TvxPoint TvxVisualObject::ScreenToLocal(const TvxPoint& P) {
    // Without a scene the point is taken as absolute already.
    return AbsoluteToLocal(FScene ? FScene->ScreenToLocal(P) : P);
}

TvxPoint TvxVisualObject::LocalToScreen(const TvxPoint& P) {
    return FScene ? FScene->LocalToScreen(LocalToAbsolute(P)) : P;
}

TvxRect TvxVisualObject::ScreenRectToLocal(const TvxRect& R) {
    return vxRectFromPoints(ScreenToLocal({R.Left, R.Top}), ScreenToLocal({R.Right, R.Bottom}));
}

TvxRect TvxVisualObject::LocalRectToScreen(const TvxRect& R) {
    return vxRectFromPoints(LocalToScreen({R.Left, R.Top}), LocalToScreen({R.Right, R.Bottom}));
}

// Multiplies the object's scale by that of its visual ancestors and leaves rotation out: 2 inside
// a parent at 1.5 gives 3.
TvxPoint TvxVisualObject::AbsoluteScale() {
    TvxPoint scale = FScale->Point();
    for (TvxObject* p = FParent; p; p = p->Parent())
        if (p->IsVisual()) {
            scale.X *= p->Visual()->Scale()->X();
            scale.Y *= p->Visual()->Scale()->Y();
        }
    return scale;
}

// This is the X part of the size vector after scale and rotation: a width of 50 at scale 2 gives
// 100, while a rotation mixes the height in.
float TvxVisualObject::AbsoluteWidth() { return LocalToAbsoluteVector({FWidth, FHeight}).X; }

float TvxVisualObject::AbsoluteHeight() { return LocalToAbsoluteVector({FWidth, FHeight}).Y; }

TvxPoint TvxVisualObject::MouseCursorPos() {
    if (!FScene) return {-1, -1};
    // The conversion may rebuild the absolute matrix, which asks for a repaint; the scope keeps a
    // mere question about the mouse from doing so.
    TUpdatingScope quiet(FUpdating);
    return AbsoluteToLocal(FScene->GetMousePos());
}

TvxPoint TvxVisualObject::SceneMouseCursorPos() {
    if (!FScene) return {-1, -1};
    return FScene->GetMousePos();
}

TvxPoint TvxVisualObject::AbsolutePosition() { return LocalToAbsolute({0, 0}); }

// --- rectangles -----------------------------------------------------------------------------------------

TvxRect TvxVisualObject::LocalRect() { return {0, 0, FWidth, FHeight}; }

// PointInObject tests against this rectangle, while AbsoluteRect starts from LocalRect.
TvxRect TvxVisualObject::BoundsRect() { return {0, 0, FWidth, FHeight}; }

TvxRect TvxVisualObject::ClipRect() { return {0, 0, FWidth, FHeight}; }

// A width of 100 with left padding 5 and right padding 10 gives 5 to 90. Padding larger than the
// object gives an inverted rectangle, as nothing is clamped.
TvxRect TvxVisualObject::PaddedRect() {
    return {FPadding->Left(), FPadding->Top(), FWidth - FPadding->Right(), FHeight - FPadding->Bottom()};
}

// Scale and rotation are left out, so comparing this with FLastRect finds changes of width and
// height, not of the transform.
TvxRect TvxVisualObject::ParentedRect() {
    return {FPosition->X(), FPosition->Y(), FPosition->X() + FWidth, FPosition->Y() + FHeight};
}

TvxRect TvxVisualObject::AbsoluteRect() { return BoundsOfCorners(LocalRect(), AbsoluteMatrix()); }

// Gives the absolute area to repaint for this object, cached until RecalcUpdateRect marks it.
// Children ask only clipping ancestors, and a clipping object does not ask its children, so the
// two walks cannot call each other endlessly.
TvxRect TvxVisualObject::UpdateRect() {
    if (!FRecalcUpdateRect) return FUpdateRect;
    TUpdatingScope quiet(FUpdating);
    TvxRect r = AbsoluteRect();
    if (!SceneUpdatesDisabled() && !IsLoading()) {
        for (TvxObject* p = FParent; p; p = p->Parent())
            if (p->IsVisual() && p->Visual()->ClipChildren()) vxIntersectRect(r, r, p->Visual()->UpdateRect());
        // The additions for focus, selection and place target come after the clipping, so a
        // clipping ancestor does not cut them off.
        if (FCanFocused && FIsFocused) vxInflateRect(r, 5, 5);
        if (FScene && FScene->GetSelected() == this) {
            // Together with the next line this moves the top up by 17: a top at 100 becomes 83.
            vxInflateRect(r, 4, 4);
            r.Top -= 13;
        }
        if (FScene && FScene->GetDesignPlaceTarget() == this) {
            vxInflateRect(r, 1, 1);
            r.Top -= 20;
            if (vxRectWidth(r) < 160) r.Right = r.Left + 160;
        }
        // Effects and children can reach beyond the object only when it does not clip, so only
        // then are they joined in.
        if (FHasEffects && !FClipChildren) r = vxUnionRect(r, BoundsOfCorners(GetEffectsRect(), AbsoluteMatrix()));
        if (!FClipChildren)
            for (TvxObject* child : FChildren)
                if (child->IsVisual() && child->Visual()->Visible()) r = vxUnionRect(r, child->Visual()->UpdateRect());
    }
    FUpdateRect = r;
    FRecalcUpdateRect = false;
    return FUpdateRect;
}

void TvxVisualObject::RecalcUpdateRect() {
    TvxRect now = ParentedRect();
    bool sizeChanged = vxRectWidth(now) != vxRectWidth(FLastRect) || vxRectHeight(now) != vxRectHeight(FLastRect);
    if (FParent && FParent->IsVisual()) {
        TvxVisualObject* parent = FParent->Visual();
        // A child that sticks out is part of its parent's area, so the parent's cache is no longer
        // valid: in a parent 100 wide, a child from 90 to 110 marks it.
        if (!parent->ClipChildren() &&
            (now.Left < 0 || now.Top < 0 || now.Right > parent->Width() || now.Bottom > parent->Height()))
            parent->FRecalcUpdateRect = true;
    }
    FRecalcUpdateRect = true;
    // Skipped while MatrixChanged handles the children itself.
    if (!FChildren.empty() && !FSizeKept)
        for (TvxObject* child : FChildren)
            if (child->IsVisual()) {
                // Anchors come first, because they may move or resize the child whose area is then
                // marked.
                if (sizeChanged) ApplyAnchors(child->Visual());
                child->Visual()->RecalcUpdateRect();
            }
    IsMouseOver();
    // Stored before the event, so that a handler that leads back here with the same size does not
    // fire it again.
    FLastRect = now;
    if (sizeChanged) DoResized();
}

// --- hit testing --------------------------------------------------------------------------------------------

bool TvxVisualObject::PointInObject(float X, float Y) { return vxPtInRect({X, Y}, BoundsRect()); }

bool TvxVisualObject::AbsolutePointInObject(float X, float Y) {
    // The point is taken back into local units, so the test follows a rotated or scaled outline
    // exactly, unlike the enclosing box in UpdateRectContains.
    TvxPoint p = AbsoluteToLocal({X, Y});
    return PointInObject(p.X, p.Y);
}

bool TvxVisualObject::UpdateRectContains(float X, float Y) { return vxPtInRect({X, Y}, UpdateRect()); }

// At run time HitTest alone decides. At design time HitTest is not looked at: locked and
// design-hidden objects are out, and so is an object with a locked ancestor unless it is itself
// being designed.
bool TvxVisualObject::Hittable() {
    if (!SceneDesignTime()) return FHitTest;
    if (FLocked || FDesignHide) return false;
    if (!IsDesigning())
        for (TvxObject* p = FParent; p; p = p->Parent())
            if (p->IsVisual() && p->Visual()->Locked()) return false;
    return true;
}

// Searches depth first and returns the deepest hit on the topmost branch; X and Y are absolute.
TvxVisualObject* TvxVisualObject::ObjectByPoint(float X, float Y) {
    bool design = SceneDesignTime();
    if (!FVisible && !design) return nullptr;
    TClass control = VxKitClasses().Control;
    // A disabled control drops out with its whole subtree, but not at design time.
    if (!design && control && InheritsFrom(control) && !AbsoluteEnabled()) return nullptr;
    if (FClipChildren) {
        TvxPoint p = AbsoluteToLocal({X, Y});
        // Children of a clipping object cannot be hit outside it. Without clipping they can, even
        // beyond the object's own bounds.
        if (!PointInObject(p.X, p.Y)) return nullptr;
    }
    // Later children lie on top.
    if (!(design && FDesignHide))
        for (int i = ChildrenCount() - 1; i >= 0; --i) {
            TvxObject* child = FChildren[static_cast<size_t>(i)];
            if (!child->IsVisual()) continue;
            if (!child->Visual()->Visible() && !design) continue;
            if (TvxVisualObject* hit = child->Visual()->ObjectByPoint(X, Y)) return hit;
        }
    // Checked after the children, so an object with HitTest off still lets them be hit and is
    // itself passed through.
    if (AbsolutePointInObject(X, Y) && Hittable()) return this;
    return nullptr;
}

bool TvxVisualObject::HasParentOfClass(TClass AClass) {
    // Starts at the object itself, which therefore counts as its own parent here.
    for (TvxObject* p = this; p; p = p->Parent())
        if (p->InheritsFrom(AClass)) return true;
    return false;
}

// True only if the object and its visual ancestors are all visible; other ancestors are passed
// over.
bool TvxVisualObject::CheckParentVisible() {
    if (!FVisible) return false;
    for (TvxObject* p = FParent; p; p = p->Parent())
        if (p->IsVisual() && !p->Visual()->Visible()) return false;
    return true;
}

// --- state --------------------------------------------------------------------------------------------------

void TvxVisualObject::SetVisible(bool Value) {
    if (FVisible == Value) return;
    // The area the object leaves, asked for directly so that it is made even while updating.
    if (FVisible && FScene) FScene->AddUpdateRect(UpdateRect());
    FVisible = Value;
    if (!IsLoading()) {
        if (FParent && FParent->IsVisual() && FAlign != vaNone) FParent->Visual()->Realign();
        // Reaches the visual descendants at any depth, including those hidden themselves; the
        // object whose visibility changes is not told.
        std::function<void(TvxVisualObject*)> tell = [&](TvxVisualObject* obj) {
            for (TvxObject* child : obj->FChildren)
                if (child->IsVisual()) {
                    child->Visual()->ParentVisibleChanged(Value);
                    tell(child->Visual());
                }
        };
        tell(this);
    }
    if (FVisible) {
        RecalcUpdateRect();
        if (FScene) FScene->AddUpdateRect(UpdateRect());
        StartTriggerAnimation(this, "IsVisible");
        IsMouseOver();
    } else if (FCanFocused && FIsFocused && FScene) {
        // A hidden object must not keep the keyboard focus.
        FScene->SetFocused(nullptr);
    }
    if (!IsLoading() && !IsDesigning()) DoVisibilityChanged();
}

// The cached value depends on the ancestors, so the whole visual subtree is marked and worked out
// again on demand.
void TvxVisualObject::InvalidateAbsoluteEnabled() {
    FRecalcEnabled = true;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->InvalidateAbsoluteEnabled();
}

void TvxVisualObject::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    InvalidateAbsoluteEnabled();
    RecalcOpacity();
    Repaint();
}

bool TvxVisualObject::AbsoluteEnabled() {
    if (FRecalcEnabled) {
        // Enabled only if the visual parent is too, so one disabled ancestor disables all below
        // it.
        FAbsoluteEnabled = FEnabled && !(FParent && FParent->IsVisual() && !FParent->Visual()->AbsoluteEnabled());
        FRecalcEnabled = false;
        // The focus is given up when the value is next asked for, not at the moment SetEnabled
        // runs. The recalculation flag is already clear, so a question coming back from the scene
        // gets the new value.
        if (!FAbsoluteEnabled && FIsFocused && FScene) FScene->SetFocused(nullptr);
    }
    return FAbsoluteEnabled;
}

void TvxVisualObject::SetHitTest(bool Value) { FHitTest = Value; }

// Locks the visual children present at the time of the call.
void TvxVisualObject::Lock() {
    FLocked = true;
    for (TvxObject* child : FChildren)
        if (child->IsVisual()) child->Visual()->Lock();
}

void TvxVisualObject::SetCursor(TCursor Value) { FCursor = Value; }

std::string TvxVisualObject::GetHint() { return FHint; }

void TvxVisualObject::SetHint(const std::string& Value) { FHint = Value; }

void TvxVisualObject::SetPopupMenu(TComponent* Value) {
    if (FPopupMenu == Value) return;
    // The old menu stops reporting to this object before the new one is registered, so
    // Notification hears only of the menu now held.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TvxVisualObject::SetPopup(TvxVisualObject* Value) {
    if (FPopup == Value) return;
    if (FPopup) FPopup->RemoveFreeNotification(this);
    FPopup = Value;
    if (Value) Value->FreeNotification(this);
}

void TvxVisualObject::DoResized() {
    if (FOnResized) FOnResized(this);
}

void TvxVisualObject::DoVisibilityChanged() {
    if (FOnVisibilityChanged) FOnVisibilityChanged(this);
}

// Does nothing here; SetVisible calls it on the visual descendants with the new value.
void TvxVisualObject::ParentVisibleChanged(bool) {}
void TvxVisualObject::DesignSelect() {}
void TvxVisualObject::DesignClick() {}
void TvxVisualObject::DesignInsert() {}
void TvxVisualObject::ApplyResource() {}

} // namespace zf
