/*
 * Keeps the geometry, look, masks and rendered picture of a layer and turns edits into change
 * events. A setter typically stores its value, tags the layer through FAction and then calls one
 * of the Do... notifiers, which stay silent while component text is being read and, for general
 * and position changes, inside BeginUpdate/EndUpdate. Refresh is the centre of the picture path:
 * it lets the layer kind draw its content, lays the strokes and the mask built by RebuildMask over
 * it, and then has the effect set work on the result. Bounds changes open a TBoundsChange first,
 * so that a pure move can shift the finished picture rather than draw it again.
 */
#include "layers/layer_base.h"

#include <algorithm>
#include <cmath>

#include "layers/effects_layer_fx.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/layer_transform.h"
#include "framework/flag_scope.h"
#include "helpers/guids.h"
#include "layers/mask_brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/scene/selection.h"

namespace zf {

ZF_PUBLISHED(TvxLayer) {
    using T = TvxLayer;
    c.Property("ApplyMask", &T::ApplyMask, &T::SetApplyMask).Default(false);
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode).Default(vxBlendNormal);
    c.Property("BrushItems", &T::BrushItems, &T::SetBrushItems);
    c.Property("CanDelete", &T::CanDelete, &T::SetCanDelete).Default(true);
    c.Property("CanRotate", &T::CanRotate, &T::SetCanRotate).Default(true);
    c.Property("CanSelect", &T::CanSelect, &T::SetCanSelect).Default(true);
    c.Property("GUID", &T::GUID, &T::SetGUID);
    c.Property("Height", &T::Height, &T::SetHeight).NoDefault();
    c.Property("LayerFX", &T::LayerFX, &T::SetLayerFX);
    c.Property("MaskFill", &T::StoredMaskFill, &T::SetStoredMaskFill).Default(-1);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(1.0f);
    c.Property("Position", &T::Position, &T::SetPosition);
    c.Property("RotateAngle", &T::RotateAngle, &T::SetRotateAngle).Default(0.0f);
    c.Property("RotateCenter", &T::RotateCenter, &T::SetRotateCenter);
    c.Property("Scale", &T::Scale, &T::SetScale).Default(1.0f);
    c.Property("Skew", &T::Skew, &T::SetSkew);
    c.Property("Tag", &T::Tag, &T::SetTag).Default(0);
    c.Property("TagFloat", &T::TagFloat, &T::SetTagFloat).Default(0.0f);
    c.Property("TagString", &T::TagString, &T::SetTagString).Kind(tkWString);
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    c.Property("Width", &T::Width, &T::SetWidth).NoDefault();
    c.Property("OnBrushChange", &T::OnBrushChange, &T::SetOnBrushChange);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
    c.Property("OnClick", &T::OnClick, &T::SetOnClick);
    c.Property("OnDblClick", &T::OnDblClick, &T::SetOnDblClick);
    c.Property("OnFxChange", &T::OnFxChange, &T::SetOnFxChange);
    c.Property("OnMaskChange", &T::OnMaskChange, &T::SetOnMaskChange);
    c.Property("OnPositionChange", &T::OnPositionChange, &T::SetOnPositionChange);
    c.Property("OnScaleChange", &T::OnScaleChange, &T::SetOnScaleChange);
    c.Property("OnSelect", &T::OnSelect, &T::SetOnSelect);
}

// The parts are wired to the layer through change handlers, so editing FPosition, FSkew or the
// brush items directly reaches the same notifications as the layer's own setters. Handlers use
// FBrushItems and FSelectionFrame, so a new part must exist before a handler that needs it can
// run.
TvxLayer::TvxLayer(TComponent* AOwner)
    : TvxObject(AOwner), FGUID(NewGUID(true)), FChangeStamp(NewGUID(true)) {
    FLayerFX = Create<TvxLayerFX>(this);
    FLayerFX->SetOnChange([this](TObject*) {
        // The action is copied first because DoFxChange lets listeners read it and then resets it
        // to vxLayerNone.
        FAction = FLayerFX->Action();
        DoFxChange();
    });
    // The effect set can be destroyed before the layer, which is why FLayerFX is tested for null
    // wherever it is used after construction.
    FLayerFX->SetOnDestroy([this](TObject*) { FLayerFX = nullptr; });
    FPosition = Create<TvxPosition>();
    FPosition->SetOnChange([this](TObject*) { PositionChanged(); });
    FBrushItems = Create<TvxLayerBrushItems>(this);
    FBrushItems->SetOnChange([this](TObject* Sender) { BrushItemsChanged(Sender); });
    FRotateCenter = Create<TvxPosition>(TvxPoint{0.5f, 0.5f});
    FRotateCenter->SetOnChange([this](TObject*) {
        FBrushItems->SetRotateCenter(FRotateCenter);
        if (FSelectionFrame) FSelectionFrame->RotateCenter()->SetPoint(FRotateCenter->Point());
    });
    // Strokes turn about the layer's centre from the first one on.
    FBrushItems->SetRotateCenter(FRotateCenter);
    FSkew = Create<TvxPosition>();
    FSkew->SetOnChange([this](TObject*) { DoPositionChange(); });
    FCacheBitmap = Create<TvxBitmap>();
    FBitmap = Create<TvxBitmap>();
    FBitmap->SetOnChange([this](TObject*) { BitmapChanged(); });
    FTransform = Create<TvxLayerTransform>(this);
    FTransform->SetTargetLayer(this);
}

TvxLayer::~TvxLayer() {
    // The frame and the transform both refer to this layer, so they go before the bitmaps and
    // positions they could still ask for.
    DropFrame();
    FreeAndNil(FTransform);
    // Leaves the owner list while the layer's members still exist, so the list keeps no pointer to
    // a freed layer.
    if (FLayers) FLayers->Extract(this);
    FreeAndNil(FBitmap);
    FreeAndNil(FStrokeBitmap);
    FreeAndNil(FBrushItems);
    FreeAndNil(FMask);
    // The destroy handler writes to FLayerFX, the very pointer FreeAndNil is clearing, so it is
    // detached first.
    if (FLayerFX) FLayerFX->SetOnDestroy(nullptr);
    FreeAndNil(FLayerFX);
    FreeAndNil(FPosition);
    FreeAndNil(FRotateCenter);
    FreeAndNil(FSkew);
    FreeAndNil(FCacheBitmap);
}

// --- notifications ---

void TvxLayer::DoChange() {
    // Within nested updates nothing is reported here; the outermost EndUpdate calls again once the
    // count is back at 0.
    if (IsUpdating() || FReading) return;
    if (FOnChange) FOnChange(this);
    // The exact class is compared, not the ancestry: a derived kind returns from here with FAction
    // still set, so its own override can read it afterwards.
    if (ClassType() == TvxLayer::StaticClass()) FAction = vxLayerNone;
}
void TvxLayer::DoClick() {
    if (FOnClick) FOnClick(this);
}
void TvxLayer::DoDblClick() {
    if (FOnDblClick) FOnDblClick(this);
}
void TvxLayer::DoFxChange() {
    // Unlike DoChange, this is not held back by an update in progress; only reading silences it.
    // The mask and brush notifiers behave the same way.
    if (FReading) return;
    if (FOnFxChange) FOnFxChange(this);
    FAction = vxLayerNone;
}
void TvxLayer::DoMaskChange() {
    if (FReading) return;
    if (FOnMaskChange) FOnMaskChange(this);
    FAction = vxLayerNone;
}
void TvxLayer::DoPositionChange() {
    // FTracking silences position events while the layer is taking values from its selection
    // frame. Otherwise one change raises OnPositionChange first and OnChange second.
    if (IsUpdating() || FTracking || FReading) return;
    if (FOnPositionChange) FOnPositionChange(this);
    DoChange();
}
void TvxLayer::DoBrushChange() {
    if (FReading) return;
    if (FOnBrushChange) FOnBrushChange(this);
    FAction = vxLayerNone;
}
void TvxLayer::DoTrack(float DX, float DY, float DW, float DH) {
    if (FOnTrack) FOnTrack(this, DX, DY, DW, DH);
}
void TvxLayer::DoScaleChange() {
    if (!FReading && FOnScaleChange) FOnScaleChange(this);
}
void TvxLayer::DoSelect() {
    if (FOnSelect) FOnSelect(this);
}

void TvxLayer::PositionChanged() {
    // Within an update the frame stays where it is; EndUpdate moves it once at the end.
    if (IsUpdating()) return;
    MoveFrame();
    FAction = vxLayerPosition;
    DoPositionChange();
}

void TvxLayer::BitmapChanged() {
    const int longest = std::max(FBitmap->Width(), FBitmap->Height());
    // The mask and the stroke bitmap are laid over the picture, so they follow its pixel size. For
    // a picture of 400 by 300 the longer side passed on is 400. An empty picture leaves them
    // untouched.
    for (TvxBitmap* b : {FMask, FStrokeBitmap})
        if (b && !FBitmap->IsEmpty() && (b->Width() != FBitmap->Width() || b->Height() != FBitmap->Height()))
            b->ResizeLongest(longest, false);
    // While Refresh or RestorePicture fills the bitmap, the new pixels are a result of a change
    // and not a change themselves, so nothing is reported.
    if (!FRendering) DoChange();
}

void TvxLayer::MaskChanged() {
    FAction = vxLayerMask;
    DoMaskChange();
}

void TvxLayer::BrushItemsChanged(TObject* Sender) {
    if (IsUpdating()) return;
    auto* item = dynamic_cast<TvxLayerBrushItem*>(Sender);
    // The sender may be something other than a single stroke; the cast then gives null and the
    // change counts as an ordinary brush change.
    FAction = item && item->Trace()->IsMask() ? vxLayerMask : vxLayerBrush;
    // Rebuilding comes before Refresh because Refresh only composes the stroke bitmap and mask it
    // finds, and listeners are told last, when the picture is up to date.
    RebuildMask();
    Refresh();
    DoBrushChange();
}

void TvxLayer::SetBrushItems(TvxLayerBrushItems* value) {
    if (value && value != FBrushItems) FBrushItems->Assign(value);
}

// --- setters ---

void TvxLayer::SetApplyMask(bool value) {
    if (FApplyMask == value) return;
    FApplyMask = value;
    FAction = vxLayerApplyMask;
    // Reported through DoPositionChange, so listeners of both OnPositionChange and OnChange hear
    // of it. SetBlendMode takes the same route.
    DoPositionChange();
}

void TvxLayer::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    AutoSizeChanged();
}

void TvxLayer::SetBlendMode(TvxBlendMode value) {
    if (FBlendMode == value) return;
    FBlendMode = value;
    FBitmap->SetBlendMode(value);
    FAction = vxLayerBlendMode;
    DoPositionChange();
}

void TvxLayer::SetVisible(bool value) {
    if (FVisible == value) return;
    FVisible = value;
    FAction = vxLayerVisibility;
    DoChange();
}

void TvxLayer::SetOpacity(float value) {
    // Clamping comes before the comparison, so setting 1.5 on a layer that is already at 1 is no
    // change and fires nothing.
    value = std::clamp(value, 0.0f, 1.0f);
    if (FOpacity == value) return;
    FOpacity = value;
    FAction = vxLayerOpacity;
    DoChange();
}

void TvxLayer::SetRotateAngle(float value) {
    if (FRotateAngle == value) return;
    FRotateAngle = value;
    // Recorded strokes keep an angle of their own and must follow the layer's.
    FBrushItems->SetRotateAngle(value);
    FAction = vxLayerRotateAngle;
    if (FSelectionFrame) FSelectionFrame->SetRotateAngle(value);
    DoChange();
}

void TvxLayer::SetRotateCenter(TvxPosition* value) {
    if (!value || value == FRotateCenter) return;
    // Set before the point changes, so that whatever the centre's change handler sets off already
    // sees the right action. The handler passes the new centre to the strokes and the selection
    // frame.
    FAction = vxLayerRotateCenter;
    FRotateCenter->SetPoint({std::clamp(value->X(), 0.0f, 1.0f), std::clamp(value->Y(), 0.0f, 1.0f)});
    DoChange();
}

void TvxLayer::SetSkew(TvxPosition* value) {
    if (!value) return;
    // The action must be in place before Assign, because FSkew's change handler calls
    // DoPositionChange, which reports to listeners at once.
    FAction = vxLayerSkew;
    FSkew->Assign(value);
}

void TvxLayer::SetPosition(TvxPosition* value) {
    if (value && value != FPosition) FPosition->Assign(value);
}

// Only stores the size and lets an enclosing group measure itself again. It neither renders nor
// reports; SetBoundsRect does both around it.
void TvxLayer::SetWidth(float value) {
    if (FWidth == value) return;
    FWidth = value;
    if (TvxGroupLayer* group = GroupLayer()) group->UpdateBounds();
}

void TvxLayer::SetHeight(float value) {
    if (FHeight == value) return;
    FHeight = value;
    if (TvxGroupLayer* group = GroupLayer()) group->UpdateBounds();
}

namespace {

// A rectangle moved by fractions of a pixel may come out a hair wider or narrower: that is still a move.
bool KeepsSize(const TvxRect& R, float W, float H) {
    constexpr float Hair = 1e-3f;
    return std::fabs(R.Right - R.Left - W) <= Hair && std::fabs(R.Bottom - R.Top - H) <= Hair;
}

} // namespace

// Must be constructed before any bound is altered, since it records where the picture lies now.
// When the enclosing change has the same target, this one does not register itself, so Refresh
// keeps using the outer record and its FDone flag.
TvxLayer::TBoundsChange::TBoundsChange(TvxLayer* ALayer, const TvxRect& R)
    : FLayer(ALayer), FOuter(ALayer->FBoundsChange), FTarget(R) {
    // A kind's setter and the base's inside it are one change.
    if (FOuter && FOuter->FTarget == R) return;
    const bool moveOnly = KeepsSize(R, ALayer->FWidth, ALayer->FHeight);
    // The old place is kept only when there is a finished picture to shift. With a new size, a
    // stale picture or an empty bitmap, FPlaceBefore stays empty and Refresh renders.
    if (moveOnly && !ALayer->FPictureStale && !ALayer->FBitmap->IsEmpty()) FPlaceBefore = ALayer->PicturePlace();
    ALayer->FBoundsChange = this;
}

TvxLayer::TBoundsChange::~TBoundsChange() {
    // A nested change that never registered leaves the outer one in force.
    if (FLayer->FBoundsChange == this) FLayer->FBoundsChange = FOuter;
}

void TvxLayer::ShiftPicture(const TvxRect& Before) {
    const TvxRect after = PicturePlace();
    // Each edge moves by the difference of its rounded positions, not by the rounded distance, so
    // the result matches what rendering at the new place would give. Going from 10.4 to 10.6
    // shifts the edge by 11 - 10 = 1, while going from 10.6 to 11.4 shifts it by 11 - 11 = 0.
    const TvxRect d{std::nearbyint(after.Left) - std::nearbyint(Before.Left),
                    std::nearbyint(after.Top) - std::nearbyint(Before.Top),
                    std::nearbyint(after.Right) - std::nearbyint(Before.Right),
                    std::nearbyint(after.Bottom) - std::nearbyint(Before.Bottom)};
    auto shifted = [&d](const TvxRect& r) {
        return TvxRect{r.Left + d.Left, r.Top + d.Top, r.Right + d.Right, r.Bottom + d.Bottom};
    };
    FBitmapRect = shifted(FBitmapRect);
    if (FLayerFX) FLayerFX->SetBitmapRect(shifted(FLayerFX->BitmapRect()));
}

void TvxLayer::SetBoundsRect(const TvxRect& R) {
    if (R == BoundsRect()) return;
    // Opened ahead of the setters so that it captures the old place, and alive until the end of
    // the method so that the Refresh below falls under it.
    TBoundsChange change(this, R);
    BeginUpdate();
    const bool sized = !KeepsSize(R, FWidth, FHeight);
    // On a pure move the stored size is kept rather than recomputed from the edges, so float
    // rounding cannot creep into the size over many moves.
    const float w = sized ? R.Right - R.Left : FWidth, h = sized ? R.Bottom - R.Top : FHeight;
    FPosition->SetPoint({R.Left, R.Top});
    SetWidth(w);
    SetHeight(h);
    if (sized) FAction = vxLayerSize;
    EndUpdate();
    // A pure move gives SetWidth and SetHeight nothing to do, so the group learns of the new place
    // here.
    if (TvxGroupLayer* group = GroupLayer()) group->UpdateBounds();
    // Inside a caller's own update nothing is rendered; that caller has to refresh once it has
    // finished.
    if (!IsUpdating()) Refresh();
}

void TvxLayer::SetBounds(float X, float Y, float W, float H) {
    SetBoundsRect({X, Y, X + W, Y + H});
}

void TvxLayer::SetScale(float value) {
    const float old = FScale;
    // During an update only the factor is stored, and position and size stay as they are.
    // Otherwise both are multiplied: from scale 1 to 2, a layer of 100 by 50 at (10, 20) becomes
    // 200 by 100 at (20, 40).
    FScale = value;
    if (IsUpdating()) return;
    // The rescaling divides by the exact old scale, so that going down to any scale and back gives the size
    // back; only after a scale of 0, which would divide by 0, does it divide by 0.1.
    const float f = value / (old > 0 ? old : 0.1f);
    const TvxPoint p = FPosition->Point();
    SetBounds(p.X * f, p.Y * f, FWidth * f, FHeight * f);
    MoveFrame();
    Repaint();
    DoChange();
    if (f != 1) DoScaleChange();
}

void TvxLayer::SetLayerFX(TvxLayerFX* value) {
    if (FLayerFX && value) FLayerFX->Assign(value);
}

void TvxLayer::SetShowSizeGrip(bool value) {
    if (FShowSizeGrip == value) return;
    // Only selecting is refused; a layer whose CanSelect was switched off meanwhile can still be
    // deselected.
    if (value && !FCanSelect) return;
    FShowSizeGrip = value;
    if (value)
        ShowFrame();
    else
        HideFrame();
    if (value) DoSelect();
}

void TvxLayer::SetIndex(int value) {
    const int old = Index();
    if (!FLayers || old < 0 || value == old) return;
    value = std::clamp(value, 0, FLayers->Count() - 1);
    // Compared again after clamping: asking for index 9 on the last of 5 layers gives 4, its
    // present index, and must not count as a move.
    if (value == old) return;
    // Index 0 is the back. The action tells only the direction, so a single step forward is also
    // marked vxLayerBringToFront.
    FAction = value < old ? vxLayerSendToBack : vxLayerBringToFront;
    FLayers->Move(old, value);
    DoChange();
}

void TvxLayer::SendToBack() {
    SetIndex(0);
}
void TvxLayer::SendBackward() {
    SetIndex(std::max(0, Index() - 1));
}
void TvxLayer::BringToFront() {
    if (FLayers) SetIndex(FLayers->Count() - 1);
}
void TvxLayer::BringForward() {
    if (FLayers) SetIndex(std::min(FLayers->Count() - 1, Index() + 1));
}

// --- state ---

int TvxLayer::Index() const {
    return FLayers ? FLayers->IndexOf(const_cast<TvxLayer*>(this)) : -1;
}

TvxGroupLayer* TvxLayer::GroupLayer() const {
    return FLayers ? dynamic_cast<TvxGroupLayer*>(FLayers->Owner()) : nullptr;
}

bool TvxLayer::IsGroup() const {
    return dynamic_cast<const TvxGroupLayer*>(this) != nullptr;
}

bool TvxLayer::HasFX() const {
    // A disabled effect set shows the plain layer, never a transparent effect bitmap.
    return FLayerFX && FLayerFX->HasEffects() && FLayerFX->Enabled();
}

bool TvxLayer::HasMask() const {
    if (!FMask || FMask->IsEmpty()) return false;
    const TvxColor* px = FMask->Bits();
    // Widened before multiplying so that a large mask cannot overflow int. A mask that is opaque
    // white throughout counts as no mask.
    const int64_t n = int64_t(FMask->Width()) * FMask->Height();
    return std::any_of(px, px + n, [](TvxColor c) { return c != 0xFFFFFFFFu; });
}

float TvxLayer::DrawScale() const {
    return FLayers ? FLayers->BitmapScale() : 1;
}

bool TvxLayer::CanRender() const {
    return !FLayers || !FLayers->DisablePaint();
}

void TvxLayer::BeginUpdate() {
    ++FUpdateCount;
}

void TvxLayer::EndUpdate() {
    // The count never drops below 0, so a surplus call cannot swallow the next BeginUpdate.
    if (FUpdateCount > 0) --FUpdateCount;
    // Bounds taken in a batch (an undo step, a copy) moved no frame on the way.
    if (FUpdateCount == 0) MoveFrame();
    DoChange();
}

// --- geometry ---

TvxRect TvxLayer::BoundsRect() const {
    // The rectangle is turned about its centre in layer coordinates and only then moved to the
    // position. A layer of 100 by 50 at (10, 10), turned 90 degrees about its middle (50, 25), has
    // the bounds (25, -25, 75, 75) and after the move (35, -15, 85, 85).
    TvxRect r{0, 0, FWidth, FHeight};
    TvxRect bounds = r;
    if (FRotateAngle != 0)
        vxRotatedRectBoundsOverPoint(r, {FWidth * FRotateCenter->X(), FHeight * FRotateCenter->Y()}, bounds,
                                     FRotateAngle);
    vxOffsetRect(bounds, FPosition->X(), FPosition->Y());
    return bounds;
}

TvxRect TvxLayer::OwnRect(float AScale) const {
    const float x = FPosition->X(), y = FPosition->Y();
    return {x * AScale, y * AScale, (x + FWidth) * AScale, (y + FHeight) * AScale};
}

bool TvxLayer::PictureHolds(const TvxPoint& P) const {
    if (FRotateAngle == 0) return vxPtInRect(P, FBitmapRect);
    const TvxPoint c{FPosition->X() + FWidth * FRotateCenter->X(), FPosition->Y() + FHeight * FRotateCenter->Y()};
    return vxPtInRotatedRect(P, FBitmapRect, c, FRotateAngle);
}

TvxRect TvxLayer::BoundsRectUnrotated() const {
    TvxRect r = BoundsRect();
    if (FRotateAngle == 0) return r;
    TvxRect bounds = r;
    vxRotatedRectBoundsOverPoint(r, vxRectCenterPoint(r), bounds, -FRotateAngle);
    return bounds;
}

TvxPoint TvxLayer::RotateCenterPoint() const {
    TvxPoint p{FPosition->X() + FWidth * FRotateCenter->X(), FPosition->Y() + FHeight * FRotateCenter->Y()};
    if (FLayers) p = {p.X + FLayers->Origin().X, p.Y + FLayers->Origin().Y};
    return p;
}

TvxRect TvxLayer::ControlBoundsRect() {
    TvxRect r = BoundsRect();
    if (FLayers) vxOffsetRect(r, FLayers->Origin().X, FLayers->Origin().Y);
    return r;
}

TvxRect TvxLayer::VisibleRect() {
    const TvxRect all{0, 0, float(FBitmap->Width()), float(FBitmap->Height())};
    // An empty view rectangle means no limit is known, so the whole picture counts as visible.
    if (!FLayers || vxRectIsEmpty(FLayers->ViewRect())) return all;
    const TvxRect C = ControlBoundsRect();
    TvxRect I;
    if (!vxIntersectRect(I, C, FLayers->ViewRect())) return {};
    // The overlap is made relative to the layer and capped at the bitmap's size. Bounds of (50, 0,
    // 250, 100) and a view of (100, 0, 200, 100) give (50, 0, 150, 100) for a bitmap of 200 by
    // 100.
    return {std::max(0.0f, I.Left - C.Left), std::max(0.0f, I.Top - C.Top),
            std::min(I.Right - C.Left, all.Right), std::min(I.Bottom - C.Top, all.Bottom)};
}

TvxMatrix TvxLayer::Matrix() const {
    TvxMatrix m;
    // The tangent grows without limit towards 90 degrees, so the angles stop at 89.5.
    const float sx = std::clamp(FSkew->X(), -89.5f, 89.5f), sy = std::clamp(FSkew->Y(), -89.5f, 89.5f);
    m.m12 = std::tan(sx * float(M_PI) / 180);
    m.m21 = std::tan(sy * float(M_PI) / 180);
    // The sheared rectangle through the absolute terms gives the offsets that keep the picture inside.
    const float tw = FWidth + std::fabs(m.m21) * FHeight;
    const float th = std::fabs(m.m12) * FWidth + FHeight;
    // A negative shear pushes the picture past its origin and needs an offset back. With a skew X
    // of -45 on 100 by 50, m12 is -1, th is 150 and m23 becomes 100.
    if (FSkew->X() < 0) m.m23 = th - FHeight;
    if (FSkew->Y() < 0) m.m13 = tw - FWidth;
    return m;
}

bool TvxLayer::PointInObject(float X, float Y) {
    // BoundsRect already holds the turned rectangle's bounds; turning it once more would test a box that
    // lies across the layer rather than around it.
    return vxPtInRect({X, Y}, BoundsRect());
}

// --- pictures ---

void TvxLayer::InvalidateBuffers() {
    FCacheBitmap->Delete();
    FChangeStamp = NewGUID(true);
    if (FLayerFX) FLayerFX->InvalidateCaches();
}

// Copies into bitmaps of its own, so rendering at the other scale cannot touch what was kept. The
// effect fields stay empty when the layer has no effect set.
void TvxLayer::KeepPicture(TvxLayerPicture& Into) const {
    Into.Bitmap = MakeOwned<TvxBitmap>();
    Into.Bitmap->Assign(FBitmap);
    Into.Rect = FBitmapRect;
    Into.Cache = MakeOwned<TvxBitmap>();
    Into.Cache->Assign(FCacheBitmap);
    Into.Stamp = FChangeStamp;
    Into.Stale = FPictureStale;
    if (FLayerFX) {
        Into.FxBitmap = MakeOwned<TvxBitmap>();
        Into.FxBitmap->Assign(FLayerFX->Bitmap());
        Into.FxRect = FLayerFX->BitmapRect();
        Into.FxMargins = FLayerFX->Margins();
    }
}

void TvxLayer::RestorePicture(TvxLayerPicture& From) {
    // Lifted before the test below, so a layer for which nothing was kept can render again too.
    FPictureFrozen = false;
    if (!From.Bitmap) return;
    {
        // Assigning the bitmap runs BitmapChanged, and the flag keeps that from being reported as
        // a change.
        TFlagScope rendering(FRendering, true);
        FBitmap->Assign(From.Bitmap.get());
    }
    FBitmapRect = From.Rect;
    FCacheBitmap->Assign(From.Cache.get());
    FChangeStamp = From.Stamp;
    FPictureStale = From.Stale;
    if (FLayerFX && From.FxBitmap) {
        FLayerFX->Bitmap()->Assign(From.FxBitmap.get());
        FLayerFX->SetBitmapRect(From.FxRect);
        FLayerFX->SetMargins(From.FxMargins);
        // Its shape caches were made at the other size.
        FLayerFX->InvalidateCaches();
    }
}

void TvxLayer::Refresh() {
    // The checks run from cheapest to dearest: a frozen picture, a bounds change already served, a
    // move that only needs shifting, a layer out of view, and then the real rendering.
    if (FPictureFrozen) return;
    if (TBoundsChange* change = FBoundsChange) {
        if (change->FDone) return;
        // Marked before the work, so a setter and a base setter inside it, both asking for a
        // Refresh, cause one shift or one rendering between them.
        change->FDone = true;
        if (!vxRectIsEmpty(change->FPlaceBefore)) {
            ShiftPicture(change->FPlaceBefore);
            return;
        }
    }
    if (FLayers && !vxRectIsEmpty(FLayers->ViewRect()) && !vxRectIntersects(ControlBoundsRect(), FLayers->ViewRect())) {
        // Remembered so that a later move back into view renders instead of shifting a picture
        // that was never brought up to date.
        FPictureStale = true;
        return;
    }
    FPictureStale = false;
    FRendering = true;
    ++FRenderCount;
    try {
        RenderContent();
        if (!FBitmap->IsEmpty()) {
            // Strokes go on before the mask, so the mask cuts them together with the content.
            if (FStrokeBitmap && !FStrokeBitmap->IsEmpty()) FStrokeBitmap->PutWholeBitmap(FBitmap, false, 1);
            if (FApplyMask && FMask && !FMask->IsEmpty()) FBitmap->ApplyMask(FMask);
        }
    } catch (...) {
        // Without this reset, a failed rendering would leave BitmapChanged silent for good.
        FRendering = false;
        throw;
    }
    FRendering = false;
    // Effects start from the finished picture, so they come after the strokes and the mask.
    if (!FBitmap->IsEmpty() && FLayerFX) FLayerFX->Refresh();
}

void TvxLayer::Repaint() {
    // The effect bitmap has a rectangle of its own, and with effects on, that is the area to
    // redraw.
    if (FLayers) FLayers->InvalidateRect(HasFX() ? FLayerFX->BitmapRect() : FBitmapRect);
}

void TvxLayer::CreateMask(TvxColor Fill) {
    FreeAndNil(FMask);
    FMask = Create<TvxBitmap>(FBitmap->Width(), FBitmap->Height());
    FMask->Clear(Fill);
    // Attached after the fill, so a fresh mask does not report itself as a mask change.
    FMask->SetOnChange([this](TObject*) { MaskChanged(); });
    FMaskFill = Fill;
}

void TvxLayer::ClearMask(TvxColor Fill) {
    FAction = vxLayerClearMask;
    FMaskFill = Fill;
    CreateMask(Fill);
    // Runs from the end because each deletion shifts the strokes behind it. Strokes that paint
    // rather than mask are kept.
    for (int i = FBrushItems->Count() - 1; i >= 0; --i)
        if (FBrushItems->Items(i)->Trace()->IsMask()) FBrushItems->Delete(i);
    Refresh();
    Repaint();
    DoMaskChange();
}

// Replays the recorded strokes in order into fresh bitmaps. A mask or stroke bitmap is made only
// when the first stroke of its sort turns up, so without such strokes the pointer stays null. An
// empty picture gives no size to build them at, and both are simply dropped.
void TvxLayer::RebuildMask() {
    FreeAndNil(FStrokeBitmap);
    FreeAndNil(FMask);
    if (FBitmap->IsEmpty()) return;
    for (int i = 0; i < FBrushItems->Count(); ++i) {
        TvxLayerBrushTrace* trace = FBrushItems->Items(i)->Trace();
        if (trace->Points()->Count() == 0) continue;
        // Strokes read from text carry only their points: they are drawn anew.
        if (trace->Bitmap()->IsEmpty()) trace->Refresh();
        TvxBitmap* stroke = trace->Bitmap();
        if (stroke->IsEmpty()) continue;
        if (trace->IsMask()) {
            if (!FMask) CreateMask(FMaskFill);
            // The handler is set aside while drawing, since replaying a stroke is not a new edit
            // and MaskChanged would report one for each.
            TNotifyEvent hold = FMask->OnChange();
            FMask->SetOnChange(nullptr);
            // Drawn from the stroke's whole bounds to the mask's whole bounds, so a stroke
            // recorded at another picture size is stretched to fit.
            FMask->DrawBitmap(stroke, stroke->BoundsRect(), FMask->BoundsRect(), 1, false);
            FMask->SetOnChange(std::move(hold));
        } else {
            if (!FStrokeBitmap) {
                FStrokeBitmap = Create<TvxBitmap>(FBitmap->Width(), FBitmap->Height());
                FStrokeBitmap->Clear(0);
            }
            stroke->SetBlendMode(trace->Brush()->BlendMode());
            stroke->PutBitmapRect(FStrokeBitmap, FStrokeBitmap->BoundsRect(), 1, false);
        }
    }
}

void TvxLayer::PaintRotateCenter() {
    if (FBitmap->IsEmpty()) return;
    const TvxPoint c{FBitmap->Width() * FRotateCenter->X(), FBitmap->Height() * FRotateCenter->Y()};
    auto marker = MakeOwned<TvxPathData>();
    marker->AddEllipse({-3, -3, 3, 3});
    marker->AddEllipse({-2, -2, 2, 2});
    // Four arms, a quarter turn apart and turned with the layer, run from radius 2 to 4 and are 1
    // wide. At angle 0 the first has its corners at (2, 0.5), (4, 0.5), (4, -0.5) and (2, -0.5).
    for (int k = 0; k < 4; ++k) {
        const float a = (FRotateAngle + 90.0f * k) * float(M_PI) / 180;
        const float ca = std::cos(a), sa = std::sin(a);
        marker->MoveTo({2 * ca - 0.5f * sa, 2 * sa + 0.5f * ca});
        marker->LineTo({4 * ca - 0.5f * sa, 4 * sa + 0.5f * ca});
        marker->LineTo({4 * ca + 0.5f * sa, 4 * sa - 0.5f * ca});
        marker->LineTo({2 * ca + 0.5f * sa, 2 * sa - 0.5f * ca});
        marker->ClosePath();
    }
    TvxCanvas* canvas = FBitmap->Canvas();
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xCCFF9000);
    if (canvas->BeginScene()) {
        canvas->FillPath(marker.get(), {c.X - 4, c.Y - 4, c.X + 4, c.Y + 4}, 1);
        canvas->EndScene();
    }
}

// --- copying ---

void TvxLayer::BaseAssign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxLayer*>(Source);
    if (!s) return;
    BeginUpdate();
    // The field is written directly, here and at the end, so that AutoSizeChanged does not run
    // while the sizes are being copied.
    FAutoSize = false;
    // Selection belongs to the target and is dropped, not copied.
    SetShowSizeGrip(false);
    SetApplyMask(s->FApplyMask);
    FCanDelete = s->FCanDelete;
    FCanSelect = s->FCanSelect;
    SetBlendMode(s->FBlendMode);
    FBitmapRect = s->FBitmapRect;
    SetHeight(s->FHeight);
    if (FLayerFX && s->FLayerFX) FLayerFX->Assign(s->FLayerFX);
    SetOpacity(s->FOpacity);
    FPosition->Assign(s->FPosition);
    SetVisible(s->FVisible);
    SetRotateAngle(s->FRotateAngle);
    // Stored without SetScale: position and size are copied already scaled and must not be
    // multiplied again.
    FScale = s->FScale;
    FSkew->Assign(s->FSkew);
    FTag = s->FTag;
    SetTagFloat(s->TagFloat());
    SetTagObject(s->TagObject());
    SetPopupMenu(s->FPopupMenu);
    SetTagString(s->TagString());
    SetWidth(s->FWidth);
    FAutoSize = s->FAutoSize;
    EndUpdate();
}

void TvxLayer::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxLayer*>(Source);
    if (!s) {
        TvxObject::Assign(Source);
        return;
    }
    // BaseAssign opens and closes an update of its own; this outer one keeps its EndUpdate from
    // reporting a half-copied layer.
    BeginUpdate();
    BaseAssign(s);
    FAutoSize = false;
    FBitmap->Assign(s->FBitmap);
    FBrushItems->Assign(s->FBrushItems);
    if (s->FMask) {
        if (!FMask) CreateMask(0xFFFFFFFF);
        FMask->Assign(s->FMask);
    }
    FMaskFill = s->FMaskFill; // after the mask made above, which took the white fill
    // BrushItemsChanged returns early during an update, so the copied strokes have to be drawn
    // here.
    RebuildMask();
    FAutoSize = s->FAutoSize;
    EndUpdate();
}

std::string TvxLayer::AsBaseString() {
    auto plain = MakeOwned<TvxLayer>();
    plain->BaseAssign(this);
    // BaseAssign does not carry the GUID over, so it is set by hand to let the text name this
    // layer and not the temporary one.
    plain->SetGUID(FGUID);
    return plain->AsString();
}

} // namespace zf
