#pragma once
// A stored brush path: a list of segments, each with its points (fractions 0..1 of the picture's width and
// height) and a small property tree of brush settings ("BrushSize" in percent of the picture's shorter side,
// "Feather" in percent). The spot-healing adjustment follows it.

#include "framework/element_tree.h"
#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"

namespace zf {

class TcvPathPoint : public TXOMObject {
    ZF_CLASS(TcvPathPoint, TXOMObject)
public:
    explicit TcvPathPoint(TCollection* collection = nullptr) : TXOMObject(collection) {}
    double X() const { return FX; }
    void SetX(double value) { FX = value; }
    double Y() const { return FY; }
    void SetY(double value) { FY = value; }

private:
    double FX = 0, FY = 0;
};

class TcvPathPoints : public TXOMClass {
    ZF_CLASS(TcvPathPoints, TXOMClass)
public:
    explicit TcvPathPoints(TPersistent* owner = nullptr, const std::string& name = "");
    TcvPathPoint* Items(int index) const override { return static_cast<TcvPathPoint*>(TXOMClass::Items(index)); }
    TcvPathPoint* Add() override { return static_cast<TcvPathPoint*>(TXOMClass::Add()); }
};

class TcvPathSegment : public TXOMObject {
    ZF_CLASS(TcvPathSegment, TXOMObject)
public:
    explicit TcvPathSegment(TCollection* collection = nullptr) : TXOMObject(collection) {}
    // Makes the point list and the segment data; BeforeDestruction frees both.
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TcvPathPoints* Points() const { return FPoints; }
    void SetPoints(TcvPathPoints* value);
    TcvElement* SegmentData() const { return FSegmentData; }
    void SetSegmentData(TcvElement* value);

private:
    TcvPathPoints* FPoints = nullptr;
    TcvElement* FSegmentData = nullptr;
};

class TcvPath : public TXOMClass {
    ZF_CLASS(TcvPath, TXOMClass)
public:
    explicit TcvPath(TPersistent* owner = nullptr, const std::string& name = "");
    TcvPathSegment* Items(int index) const override { return static_cast<TcvPathSegment*>(TXOMClass::Items(index)); }
    TcvPathSegment* Add() override { return static_cast<TcvPathSegment*>(TXOMClass::Add()); }
};

// A path kept with the framework's model persistence: recipes carry it as the model stream's text form.
class TcvPathModel : public TXOMModel {
    ZF_CLASS(TcvPathModel, TXOMModel)
public:
    explicit TcvPathModel(TComponent* owner = nullptr);
    ~TcvPathModel() override;
    TcvPath* Path() const { return FPath; }
    // Copies value's segments.
    void SetPath(TcvPath* value);
    // Hands the path over to the caller; the model keeps a new empty one.
    Owned<TcvPath> TakePath();
    // Also empties the path.
    void Clear() override;

private:
    TcvPath* FPath = nullptr;
};

} // namespace zf
