/*
 * Keeps the placement, size, opacity and painting order of a node in a 3D scene tree. Changes of
 * position, scale and rotation meet in MatrixChanged, which builds the local matrix and gives the
 * object a new stamp. The absolute matrix is worked out only when it is next read, by comparing
 * stamps up the parent chain. Opacity is just as lazy, but uses a dirty flag pushed down the
 * subtree. Painting runs depth first through RenderChildren, which also hands the scene to each
 * child. While a stream is loading, realigning is put off until Loaded.
 */
#include "scene3d/core/visual_object.h"

#include <cmath>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TdxVisualObject) {
    using V = TdxVisualObject;
    c.Property("IsDragOver", &V::IsDragOver);
    c.Property("IsMouseOver", &V::IsMouseOver);
    c.Property("IsFocused", &V::IsFocused);
    // The same getter as Visible but without a setter; SetVisible uses this name when it starts
    // trigger animations.
    c.Property("IsVisible", &V::Visible);
    c.Property("Cursor", &V::Cursor, &V::SetCursor).Default(0);
    c.Property("DragMode", &V::DragMode, &V::SetDragMode);
    c.Property("DragDisableHighlight", &V::DragDisableHighlight, &V::SetDragDisableHighlight);
    c.Property("Position", &V::Position, &V::SetPosition);
    c.Property("Scale", &V::Scale, &V::SetScale);
    c.Property("RotateAngle", &V::RotateAngle, &V::SetRotateAngle);
    c.Property("Locked", &V::Locked, &V::SetLocked);
    c.Property("Width", &V::Width, &V::SetWidth);
    c.Property("Height", &V::Height, &V::SetHeight);
    c.Property("Depth", &V::Depth, &V::SetDepth);
    c.Property("DesignHide", &V::DesignHide, &V::SetDesignHide);
    c.Property("Opacity", &V::Opacity, &V::SetOpacity);
    c.Property("HitTest", &V::HitTest, &V::SetHitTest).Default(true);
    c.Property("Hint", &V::Hint, &V::SetHint).Kind(tkWString);
    c.Property("ShowHint", &V::ShowHint, &V::SetShowHint).Default(false);
    c.Property("ShowContextMenu", &V::ShowContextMenu, &V::SetShowContextMenu).Default(true);
    c.Property("TwoSide", &V::TwoSide, &V::SetTwoSide).Default(false);
    c.Property("Visible", &V::Visible, &V::SetVisible).Default(true);
    c.Property("ZWrite", &V::ZWrite, &V::SetZWrite).Default(true);
}

TdxVisualObject::TdxVisualObject(TComponent* AOwner)
    : TdxObject(AOwner), FPosition(new TdxPosition({0, 0, 0})), FScale(new TdxPosition({1, 1, 1})),
      FRotateAngle(new TdxPosition({0, 0, 0})), FVelocity(new TdxPosition({0, 0, 0})), FMargins(new TdxBounds),
      FPadding(new TdxBounds) {
    FAsVisual = this;
    FPosition->SetOnChange([this](TObject* s) { MatrixChanged(s); });
    FScale->SetOnChange([this](TObject* s) { MatrixChanged(s); });
    // Each angle has its own handler because a change is added to the quaternion as a turn about
    // that one axis. Position and scale need no history, so they go straight to MatrixChanged.
    FRotateAngle->SetOnXChange([this](TObject* s) { RotateXChanged(s); });
    FRotateAngle->SetOnYChange([this](TObject* s) { RotateYChanged(s); });
    FRotateAngle->SetOnZChange([this](TObject* s) { RotateZChanged(s); });
    // A change of Margins lays out this object's own children again, a change of Padding lays out
    // the parent's children, this object among them.
    FMargins->SetOnChange([this](TObject*) { Realign(); });
    FPadding->SetOnChange([this](TObject*) { ParentRealign(); });
}

TdxVisualObject::~TdxVisualObject() {
    FreeAndNil(FVelocity);
    FreeAndNil(FMargins);
    FreeAndNil(FPadding);
    FreeAndNil(FRotateAngle);
    FreeAndNil(FScale);
    FreeAndNil(FPosition);
    // The TdxObject destructor still runs after this one, when the visual part no longer exists.
    FAsVisual = nullptr;
}

void TdxVisualObject::BeforeDestruction() {
    // Written to the field, not through SetVisible; from here on Repaint returns at its first
    // test.
    FVisible = false;
    // DestroyBody is virtual, so it is called here; from the destructor above, an override in a
    // derived class would no longer be reached.
    DestroyBody();
    TdxObject::BeforeDestruction();
}

void TdxVisualObject::Loaded() {
    TdxObject::Loaded();
    // Streamed values, the quaternion among them, may have been stored without rebuilding the
    // matrix, so it is built once here. The children are then laid out, which AddObject and
    // SetSize leave undone during loading.
    MatrixChanged(this);
    if (ChildrenCount() > 0) Realign();
    if (FScene && FScene->ActiveControl() == this) SetFocus();
}

bool TdxVisualObject::IsDesigning() const {
    return FScene && FScene->IsDesigning();
}

TdxCanvas* TdxVisualObject::Canvas() const {
    return FScene ? FScene->Canvas() : nullptr;
}

void TdxVisualObject::Repaint() {
    if (!FVisible || !FScene) return;
    // The component state lies a cache line away from the fields above: asked last, where a request follows.
    if (FScene->RepaintsChanges() && !IsDestroying()) FScene->RequestRepaint();
}

// --- tree ---------------------------------------------------------------------------------------------

void TdxVisualObject::AddObject(TdxObject* AObject) {
    TdxObject::AddObject(AObject);
    auto* visual = dxAsVisual(AObject);
    // Only the screen projection is passed on: a child that is already on screen projection keeps
    // it under a camera parent.
    if (visual && FProjection == dxProjectionScreen) visual->SetProjection(dxProjectionScreen);
    if (!IsLoading()) {
        // The new child may hold a matrix computed under another parent. A new stamp here makes
        // this object recompute, and its newer absolute stamp then makes the child's matrix stale.
        RecalcAbsolute();
        Realign();
    }
}

void TdxVisualObject::RemoveObject(TdxObject* AObject) {
    TdxObject::RemoveObject(AObject);
    if (IsDestroying()) return;
    Realign();
    Repaint();
}

void TdxVisualObject::ParentRealign() {
    if (auto* parent = dxAsVisual(FParent)) parent->Realign();
}

// --- setters ------------------------------------------------------------------------------------------

void TdxVisualObject::SetZWrite(bool Value) {
    if (FZWrite == Value) return;
    FZWrite = Value;
    Repaint();
}

void TdxVisualObject::SetDesignHide(bool Value) {
    FDesignHide = Value;
    // RenderChildren looks at this flag only in design mode, so at run time there is nothing to
    // redraw.
    if (IsDesigning()) Repaint();
}

void TdxVisualObject::SetOpacity(float Value) {
    if (FOpacity == Value) return;
    // NaN is caught first because fmax would turn it into 0 and make the object fully transparent.
    // Otherwise the value is clamped: 1.5 becomes 1 and -0.2 becomes 0.
    FOpacity = std::isnan(Value) ? 1.0f : std::fmin(std::fmax(Value, 0.0f), 1.0f);
    RecalcOpacity();
    Repaint();
}

void TdxVisualObject::SetAlign(TdxAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    ParentRealign();
}

void TdxVisualObject::SetProjection(uint8_t Value) {
    if (FProjection == Value) return;
    FProjection = Value;
    for (TdxObject* child : FChildren)
        if (auto* visual = dxAsVisual(child)) visual->SetProjection(Value);
    Repaint();
}

void TdxVisualObject::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    if (Value) StartTriggerAnimation(this, "IsVisible");
}

void TdxVisualObject::SetSize(float& Field, float Value, int Axis) {
    if (Field == Value) return;
    Field = Value;
    // Only design mode mirrors: width -2 with X scale 1 is stored as width 2 with X scale -1. At
    // run time a negative size stays as given.
    if (Value < 0 && IsDesigning()) {
        // Dragging a handle through zero mirrors the object.
        Field = -Value;
        const TdxPoint s = FScale->Point();
        TdxPoint flipped = s;
        (Axis == 0 ? flipped.X : Axis == 1 ? flipped.Y : flipped.Z) *= -1;
        FScale->SetPoint(flipped);
    }
    if (!IsLoading()) {
        // An aligned object takes part in the parent's layout, so its new size can move its
        // siblings; its own children are laid out in the changed box as well.
        if (FAlign != dxNone) ParentRealign();
        if (!FChildren.empty()) Realign();
        Repaint();
    }
    // Outside the loading test, so an existing body is rebuilt for the new size during loading
    // too.
    if (FBody && FScene && FScene->Physics()) RecreateBody();
}

void TdxVisualObject::SetWidth(float Value) {
    SetSize(FWidth, Value, 0);
}

void TdxVisualObject::SetHeight(float Value) {
    SetSize(FHeight, Value, 1);
}

void TdxVisualObject::SetDepth(float Value) {
    SetSize(FDepth, Value, 2);
}

void TdxVisualObject::SetQuaternion(const TdxQuaternion& Value) {
    FQuaternion = Value;
    MatrixChanged(this);
}

// --- matrices -----------------------------------------------------------------------------------------

void TdxVisualObject::MatrixChanged(TObject* Sender) {
    (void)Sender;
    TdxVector z0{0, 0, 1, 1}, y0{0, 1, 0, 1};
    // The angles decide whether the quaternion counts: with all three at zero it is set back to
    // identity, whatever it held.
    if (FRotateAngle->X() != 0 || FRotateAngle->Y() != 0 || FRotateAngle->Z() != 0) {
        const TdxMatrix r = dxQuaternionToMatrix(FQuaternion);
        z0 = dxVectorTransform(z0, r);
        y0 = dxVectorTransform(y0, r);
    } else {
        // Rounding drift of earlier rotations is dropped.
        FQuaternion = dxIdentityQuaternion;
        FRotateAngle->SetPointNoChange({0, 0, 0});
        FRotateAngle->SetPointNoChange({0, 0, 0});
    }
    // The third axis comes from the other two, so the three stay perpendicular. Without rotation,
    // (0,1,0) x (0,0,1) gives (1,0,0).
    const TdxVector x0 = dxVectorCrossProduct(y0, z0);
    const TdxPoint s = FScale->Point();
    // Each row is one local axis in the parent's space, multiplied by its own scale factor, and
    // the last row is the position. Scale (2,1,1) without rotation gives a first row of (2,0,0,0).
    FLocalMatrix.M[0] = {x0.X * s.X, x0.Y * s.X, x0.Z * s.X, 0};
    FLocalMatrix.M[1] = {y0.X * s.Y, y0.Y * s.Y, y0.Z * s.Y, 0};
    FLocalMatrix.M[2] = {z0.X * s.Z, z0.Y * s.Z, z0.Z * s.Z, 0};
    FLocalMatrix.M[3] = {FPosition->X(), FPosition->Y(), FPosition->Z(), 1};
    // Must come before the physics call: without the new stamp GetAbsoluteMatrix could return the
    // matrix from before the change.
    RecalcAbsolute();
    if (FDynamic && FBody && FScene && FScene->Physics()) FScene->Physics()->SetBodyMatrix(FBody, GetAbsoluteMatrix());
    Repaint();
}

// Turns by the difference from the saved angle, not by the whole angle: going from 30 to 50 adds a
// turn of 20 about the axis to what is already in the quaternion. Sign is -1 for X and Z and 1 for
// Y.
void TdxVisualObject::RotateChanged(int AxisIndex, float Sign) {
    // The comparisons act as factors 0 or 1, so just the component of AxisIndex remains.
    const float angle = FRotateAngle->Point().X * (AxisIndex == 0) + FRotateAngle->Point().Y * (AxisIndex == 1) +
                        FRotateAngle->Point().Z * (AxisIndex == 2);
    const TdxVector& save = FRotateAngle->Save();
    const float previous = save.V(AxisIndex);
    const float d = dxNormalizeAngle(angle - previous);
    if (d == 0) return;
    TdxVector axis{0, 0, 0, 0};
    axis.V(AxisIndex) = 1;
    FQuaternion = dxQuaternionMultiply(FQuaternion, dxQuaternionFromAngleAxis(axis, Sign * d));
    // Runs while the point still holds the angle as it was set; the normalised one is stored
    // afterwards.
    MatrixChanged(this);
    // The angle is kept normalised and becomes the previous value of the next change.
    TdxPoint p = FRotateAngle->Point();
    (AxisIndex == 0 ? p.X : AxisIndex == 1 ? p.Y : p.Z) = dxNormalizeAngle(angle);
    FRotateAngle->SetPointNoChange(p);
    FRotateAngle->SetPointNoChange(p);
}

void TdxVisualObject::RotateXChanged(TObject*) {
    RotateChanged(0, -1);
}

void TdxVisualObject::RotateYChanged(TObject*) {
    RotateChanged(1, 1);
}

void TdxVisualObject::RotateZChanged(TObject*) {
    RotateChanged(2, -1);
}

void TdxVisualObject::RecalcAbsolute() {
    // Constant cost: no child is touched. Descendants notice the change when their matrices are
    // read, because this object's absolute stamp will then be newer than theirs.
    FPlacementStamp = dxNextPlacementStamp();
}

void TdxVisualObject::UpdateAbsolute(uint64_t Now) {
    // The matrix was put there by PaintStandIn and must not be overwritten before that call
    // restores it.
    if (FStandingIn) return;
    auto* parent = dxAsVisual(FParent);
    // Ancestors come first, up to one already checked at this clock value, since the product below
    // needs a current parent matrix.
    if (parent && parent->FCheckedAt != Now) parent->UpdateAbsolute(Now);
    // Example: placement stamp 7, own matrix 9 and parent's matrix 8 means current. If the parent
    // is recomputed at 12, then 12 > 9 and this matrix is made again.
    if (FAbsoluteStamp >= FPlacementStamp && (!parent || parent->FAbsoluteStamp <= FAbsoluteStamp)) {
        FCheckedAt = Now;
        return;
    }
    if (parent)
        dxMatrixMultiplyTo(FLocalMatrix, parent->FAbsoluteMatrix, FAbsoluteMatrix);
    else
        FAbsoluteMatrix = FLocalMatrix;
    FAbsoluteStamp = Now;
    FCheckedAt = Now;
    // The inverse is not computed here, only when InvertAbsoluteMatrix asks for it.
    FInverseCurrent = false;
    // A collider can be carried along by an ancestor without a change of its own, so its body is
    // told here, where the new matrix first exists. MatrixChanged does this for dynamic bodies.
    if (FCollider && FBody && FScene && FScene->Physics()) FScene->Physics()->SetBodyMatrix(FBody, FAbsoluteMatrix);
    Repaint();
}

TdxMatrix TdxVisualObject::InvertAbsoluteMatrix() {
    // Read before the flag is tested, because bringing the matrix up to date may clear
    // FInverseCurrent.
    const TdxMatrix& m = AbsoluteMatrixRef();
    if (!FInverseCurrent) {
        FInverseMatrix = m;
        dxInvertMatrix(FInverseMatrix);
        FInverseCurrent = true;
    }
    return FInverseMatrix;
}

// Multiplies down the parent chain: 0.5 inside a parent of 0.5 gives 0.25. Parents that are still
// clean answer from their cache.
float TdxVisualObject::GetAbsoluteOpacity() {
    if (!FOpacityDirty) return FAbsoluteOpacity;
    if (auto* parent = dxAsVisual(FParent))
        FAbsoluteOpacity = FOpacity * parent->GetAbsoluteOpacity();
    else
        FAbsoluteOpacity = FOpacity;
    FOpacityDirty = false;
    return FAbsoluteOpacity;
}

void TdxVisualObject::RecalcOpacity() {
    // The whole subtree is marked, since GetAbsoluteOpacity looks only at the object's own flag
    // and would not notice a changed ancestor.
    FOpacityDirty = true;
    for (TdxObject* child : FChildren)
        if (auto* visual = dxAsVisual(child)) visual->RecalcOpacity();
}

TdxPoint TdxVisualObject::LocalToAbsolute(const TdxPoint& P) {
    // W is 1, so the translation row takes part and the result is a position.
    return dxPointFromVector(dxVectorTransform(dxVectorFromPoint(P, 1), GetAbsoluteMatrix()));
}

TdxPoint TdxVisualObject::AbsoluteToLocal(const TdxPoint& P) {
    return dxPointFromVector(dxVectorTransform(dxVectorFromPoint(P, 1), InvertAbsoluteMatrix()));
}

TdxVector TdxVisualObject::LocalToAbsoluteVector(const TdxVector& V) {
    TdxVector r = dxVectorTransform(V, GetAbsoluteMatrix());
    r.W = V.W;
    return r;
}

TdxVector TdxVisualObject::AbsoluteToLocalVector(const TdxVector& V) {
    TdxVector r = dxVectorTransform(V, InvertAbsoluteMatrix());
    r.W = V.W;
    return r;
}

// --- the rotation in streams --------------------------------------------------------------------------

std::string TdxVisualObject::QuaternionText() const {
    // The order X, Y, Z, real part is the one ReadQuaternion expects. Commas separate the parts,
    // so the numbers themselves must contain none.
    const TdxVector& v = FQuaternion.ImagPart;
    return "(" + dxFloatToStr(v.X) + "," + dxFloatToStr(v.Y) + "," + dxFloatToStr(v.Z) + "," +
           dxFloatToStr(FQuaternion.RealPart) + ")";
}

void TdxVisualObject::ReadQuaternion(const std::string& Text) {
    std::string s = Text;
    // The text opens with a bracket; the empty piece before it is dropped so that the next token
    // is X.
    dxGetToken(s, ",()");
    float* const parts[] = {&FQuaternion.ImagPart.X, &FQuaternion.ImagPart.Y, &FQuaternion.ImagPart.Z,
                            &FQuaternion.RealPart};
    FQuaternion.ImagPart.W = 0;
    try {
        // If the third number fails to convert, X and Y are already new while Z and the real part
        // keep their old values.
        for (float* part : parts) *part = dxStrToFloat(dxGetToken(s, ",()"));
    } catch (const EConvertError&) {
        // What was read stays.
    }
}

void TdxVisualObject::DefineProperties(TFiler* Filer) {
    TdxObject::DefineProperties(Filer);
    const TdxVector& v = FQuaternion.ImagPart;
    // The spelling of the name is part of the stream format, so changing it would cut off streams
    // already written. The last argument leaves the value out only when all four parts are zero;
    // an identity rotation has real part 1 and is written.
    Filer->DefineProperty(
        "Quanternion", [this](TReader* reader) { ReadQuaternion(reader->ReadString()); },
        [this](TWriter* writer) { writer->WriteString(QuaternionText()); },
        v.X != 0 || v.Y != 0 || v.Z != 0 || FQuaternion.RealPart != 0);
}

// --- painting -----------------------------------------------------------------------------------------

void TdxVisualObject::WalkTree() {
    // Does nothing but pass the call on, so an override that leaves this out cuts off its subtree.
    for (TdxObject* child : FChildren)
        if (auto* visual = dxAsVisual(child)) visual->WalkTree();
}

void TdxVisualObject::CollectLights() {
    for (TdxObject* child : FChildren)
        if (auto* visual = dxAsVisual(child)) visual->CollectLights();
}

void TdxVisualObject::BeforePaint() {
    if (OnBeforePaint) OnBeforePaint(this, Canvas());
}

void TdxVisualObject::PaintStandIn(const TdxMatrix& AMatrix, float AWidth, float AHeight, float ADepth) {
    // The stamps stay: children whose matrices are current keep them, as for any paint.
    const TdxMatrix matrix = FAbsoluteMatrix;
    const bool standingIn = FStandingIn;
    const float w = FWidth, h = FHeight, d = FDepth;
    FAbsoluteMatrix = AMatrix;
    FStandingIn = true;
    // The cached inverse belongs to the object's own matrix. It is dropped here and again on
    // restoring, so neither placement uses the other's inverse.
    FInverseCurrent = false;
    FWidth = AWidth, FHeight = AHeight, FDepth = ADepth;
    auto restore = [&] {
        FAbsoluteMatrix = matrix;
        FStandingIn = standingIn;
        FInverseCurrent = false;
        // Makes the next read compare the stamps again, as an ancestor may have moved during the
        // paint.
        FCheckedAt = 0;
        FWidth = w, FHeight = h, FDepth = d;
    };
    try {
        // The canvas matrix is not set here, so the caller has to set it to AMatrix before Render
        // draws.
        BeforePaint();
        Render();
        AfterPaint();
        RenderChildren();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TdxVisualObject::RenderChildren() {
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    const bool designing = IsDesigning();
    for (size_t i = 0; i < FChildren.size(); ++i) {
        auto* child = dxAsVisual(FChildren[i]);
        if (!child) continue;
        // In design mode hidden children are painted as well, unless they are locked.
        if (!child->FVisible && !(designing && !child->FLocked)) continue;
        if (designing && child->FDesignHide) continue;
        // Must come before the calls below: the child's Canvas, IsDesigning and Repaint all read
        // its FScene.
        child->FScene = FScene;
        // Nearly flat children are skipped with their whole subtree. The absolute value lets
        // mirrored ones through: -0.5 is painted, 0.005 is not. Z is not tested.
        if (std::fabs(child->FScale->X()) < 0.01f || std::fabs(child->FScale->Y()) < 0.01f) continue;
        // These states are set for each child, because the previous sibling and its subtree may
        // have left others on the canvas.
        canvas->SetRenderState(child->FZWrite ? rsZWriteOn : rsZWriteOff);
        canvas->SetRenderState(child->FProjection == dxProjectionScreen ? rsScreenMatrix : rsCameraMatrix);
        canvas->SetRenderState(child->FTwoSide ? rsCullNone : rsCullCCW);
        canvas->SetMatrix(child->GetAbsoluteMatrix());
        child->BeforePaint();
        child->Render();
        if (child->OnPaint) child->OnPaint(child, canvas);
        child->AfterPaint();
        // Follows the child's own painting, so descendants are drawn after their parent.
        child->RenderChildren();
        if (!child->FDragDisableHighlight && child->FIsDragOver) {
            // The highlight box of a drag over the object.
            canvas->SetMatrix(child->GetAbsoluteMatrix());
            canvas->Material()->SetDiffuse("#B2005ACC");
            canvas->SetRenderState(rsGouraud);
            canvas->SetRenderState(rsZWriteOn);
            canvas->SetRenderState(rsLightOff);
            canvas->SetRenderState(rsTexDisable);
            // Slightly larger than the object, so that the box faces do not coincide with its
            // surfaces: a width of 2 gives 2.01.
            canvas->FillCube({0, 0, 0, 1}, {child->FWidth + 0.01f, child->FHeight + 0.01f, child->FDepth + 0.01f, 1},
                             0.4f);
        }
    }
}

} // namespace zf
