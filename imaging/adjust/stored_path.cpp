/*
 * Publishes the properties of the stored path classes and manages what they own. A model owns a
 * path, a path lists segments, and each segment owns its points and settings. Setters copy into
 * the owned objects instead of replacing them, so pointers from the getters survive a set.
 */
#include "imaging/adjust/stored_path.h"

namespace zf {

ZF_PUBLISHED(TcvPathPoint) {
    c.Property("X", &TcvPathPoint::X, &TcvPathPoint::SetX);
    c.Property("Y", &TcvPathPoint::Y, &TcvPathPoint::SetY);
}
ZF_IMPLEMENT_CLASS(TcvPathPoints)
ZF_PUBLISHED(TcvPathSegment) {
    c.Property("Points", &TcvPathSegment::Points, &TcvPathSegment::SetPoints);
    c.Property("SegmentData", &TcvPathSegment::SegmentData, &TcvPathSegment::SetSegmentData);
}
ZF_IMPLEMENT_CLASS(TcvPath)
ZF_PUBLISHED(TcvPathModel) {
    c.Property("Path", &TcvPathModel::Path, &TcvPathModel::SetPath);
}

// The item class given here must match the type that Items and Add cast to.
TcvPathPoints::TcvPathPoints(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvPathPoint::StaticClass(), owner, name) {}

TcvPath::TcvPath(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvPathSegment::StaticClass(), owner, name) {}

void TcvPathSegment::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FPoints = Create<TcvPathPoints>();
    FSegmentData = Create<TcvElement>();
}

void TcvPathSegment::BeforeDestruction() {
    // Children are freed before the base class tears down the segment.
    FreeAndNil(FPoints);
    FreeAndNil(FSegmentData);
    TXOMObject::BeforeDestruction();
}

// Both are owned: a new value is copied in.
void TcvPathSegment::SetPoints(TcvPathPoints* value) {
    // Null and self-assignment are ignored.
    if (value && value != FPoints) FPoints->Assign(value);
}

void TcvPathSegment::SetSegmentData(TcvElement* value) {
    if (value && value != FSegmentData) FSegmentData->Assign(value);
}

// The path is not registered with the model, so that it can leave it (TakePath).
TcvPathModel::TcvPathModel(TComponent* owner) : TXOMModel(owner), FPath(Create<TcvPath>()) {}

TcvPathModel::~TcvPathModel() { FreeAndNil(FPath); }

void TcvPathModel::SetPath(TcvPath* value) {
    if (value && value != FPath) FPath->Assign(value);
}

Owned<TcvPath> TcvPathModel::TakePath() {
    Owned<TcvPath> path(FPath);
    // Replacing the pointer keeps the destructor from freeing the path handed out, and Path()
    // stays usable.
    FPath = Create<TcvPath>();
    return path;
}

void TcvPathModel::Clear() {
    TXOMModel::Clear();
    // Empties the path but keeps the object.
    FPath->Clear();
}

} // namespace zf
