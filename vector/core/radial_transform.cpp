/*
 * Keeps a gradient's matrix in step with four owned TvxPosition parts. The constructor creates
 * each part through MakePosition, which ties its change event to MatrixChanged, so an edit made
 * through a getter or a setter ends in a rebuild and then in FOnChanged. Assign bypasses these
 * events and rebuilds once itself.
 */
#include "vector/core/radial_transform.h"

#include "vector/core/matrix.h"
#include "vector/core/positions.h"
#include "vector/core/vx_numbers.h"

namespace zf {

ZF_PUBLISHED(TvxRadialTransform) {
    using T = TvxRadialTransform;
    c.Property("Position", &T::Position, &T::SetPosition);
    c.Property("Scale", &T::Scale, &T::SetScale);
    c.Property("RotateAngle", &T::RotateAngle, &T::SetRotateAngle).Default(0.0f);
    c.Property("RotateCenter", &T::RotateCenter, &T::SetRotateCenter);
}

TvxRadialTransform::TvxRadialTransform()
    : FPosition(MakePosition({0, 0})), FScale(MakePosition({1, 1})), FSkew(MakePosition({0, 0})),
      FRotateCenter(MakePosition({0.5f, 0.5f})) {}

TvxRadialTransform::~TvxRadialTransform() {
    FRotateCenter->Free();
    FScale->Free();
    FSkew->Free();
    FPosition->Free();
}

TvxPosition* TvxRadialTransform::MakePosition(const TvxPoint& point) {
    auto* position = Create<TvxPosition>(point);
    position->SetOnChange([this](TObject*) { MatrixChanged(); });
    return position;
}

void TvxRadialTransform::SetRotateAngle(float value) {
    if (FRotateAngle != value) FRotateAngle = value;
}

// Passes the value to the owned part's Assign and never adopts the pointer, so the part keeps its
// change handler and the caller keeps its object.
void TvxRadialTransform::SetPosition(TvxPosition* value) {
    FPosition->Assign(value);
}
void TvxRadialTransform::SetScale(TvxPosition* value) {
    FScale->Assign(value);
}
void TvxRadialTransform::SetSkew(TvxPosition* value) {
    FSkew->Assign(value);
}
void TvxRadialTransform::SetRotateCenter(TvxPosition* value) {
    FRotateCenter->Assign(value);
}

void TvxRadialTransform::MatrixChanged() {
    FMatrix = IdentityMatrix;
    FMatrix.m11 = FScale->X();
    FMatrix.m12 = 0;
    FMatrix.m13 = FSkew->X();
    FMatrix.m21 = 0;
    FMatrix.m22 = FScale->Y();
    FMatrix.m23 = FSkew->Y();
    FMatrix.m31 = FPosition->X();
    FMatrix.m32 = FPosition->Y();
    FMatrix.m33 = 1;
    if (FRotateAngle != 0) {
        // Operand order matters: swapping the two gives another matrix once there is an offset or
        // an uneven scale.
        FMatrix = vxMatrixMultiply(vxCreateRotationMatrix(vxDegToRad(FRotateAngle)), FMatrix);
    }
    // Comes last so that a handler reading Matrix() gets the finished result.
    if (FOnChanged) FOnChanged(this);
}

void TvxRadialTransform::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TvxRadialTransform*>(source)) {
        // Paired by index with the list below, so both must keep the same order.
        TvxPosition* const mine[] = {FPosition, FScale, FSkew, FRotateCenter};
        const TvxPosition* const theirs[] = {other->FPosition, other->FScale, other->FSkew,
                                             other->FRotateCenter};
        for (int i = 0; i < 4; ++i) {
            mine[i]->FX = theirs[i]->FX;
            mine[i]->FY = theirs[i]->FY;
        }
        // Uses this object's own angle: a target at 90 stays at 90 whatever the source holds.
        MatrixChanged();
        return;
    }
    TPersistent::Assign(source);
}

} // namespace zf
