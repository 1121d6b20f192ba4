/*
 * Keeps a streamable X and Y pair that tells its owner of changes through FOnChange. Vectors,
 * reflection, assignment and loading all go through SetPoint, so each of them notifies once, after
 * both coordinates are set.
 */
#include "vector/core/positions.h"

#include "framework/filer.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/notify_persistent.h"

namespace zf {

ZF_PUBLISHED(TvxPosition) {
    // X and Y stream as "Point" (DefineProperties), never one by one.
    c.Property("X", &TvxPosition::X, &TvxPosition::SetX).Stored(false);
    c.Property("Y", &TvxPosition::Y, &TvxPosition::SetY).Stored(false);
}

TvxPosition::TvxPosition(const TvxPoint& defaultValue)
    : FY(defaultValue.Y), FX(defaultValue.X), FDefaultValue(defaultValue) {}

void TvxPosition::Changed() {
    if (FOnChange) FOnChange(this);
}

// Notifies only when UpdateValue reports a change, unlike SetPoint, which does so even for an
// equal value.
void TvxPosition::SetX(float value) {
    if (UpdateValue(FX, value)) Changed();
}

void TvxPosition::SetY(float value) {
    if (UpdateValue(FY, value)) Changed();
}

void TvxPosition::SetPoint(const TvxPoint& value) {
    FX = value.X;
    FY = value.Y;
    Changed();
}

void TvxPosition::SetVector(const TvxVector& value) {
    SetPoint({value.X, value.Y});
}

void TvxPosition::Reflect(const TvxVector& normal) {
    SetVector(vxVectorReflect(Vector(), normal));
}

void TvxPosition::Assign(TPersistent* source) {
    if (auto* position = dynamic_cast<TvxPosition*>(source)) {
        SetPoint(position->Point());
        return;
    }
    TPersistent::Assign(source);
}

void TvxPosition::DefineProperties(TFiler* filer) {
    // Written only when the point differs from the one given at construction: with default (1, 1),
    // a position at (1, 1) writes nothing and one at (0, 0) is written.
    filer->DefineProperty(
        "Point", [this](TReader* reader) { SetPoint(vxStringToPoint(reader->ReadString())); },
        [this](TWriter* writer) { writer->WriteString(vxPointToString(Point(), 3)); },
        Point() != FDefaultValue);
}

} // namespace zf
