#pragma once
// Tone curves: control points that map each input level 0..255 to an output level. Points are in the
// coordinates of the curve editor's 256 x 256 drawing: X is the input level, Y grows downwards and is 255
// minus the output level, so the identity runs from (0, 255) to (255, 0).
//
// TTonePoints keeps a 256-entry output table, rebuilt after points are added, removed or cleared (moving a
// point that is already in the list keeps the table). A curve other than a channel curve owns three channel
// curves named "!__r__!", "!__g__!" and "!__b__!".

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/set.h"

namespace zf {

class TLVHotSpots;

class TTonePoint : public TXOMObject {
    ZF_CLASS(TTonePoint, TXOMObject)
public:
    explicit TTonePoint(TCollection* collection = nullptr) : TXOMObject(collection) {}

    int32_t X() const { return FX; }
    // A negative X is stored as 0; the first X given also becomes FixedX.
    void SetX(int32_t value);
    int32_t Y() const { return FY; }
    // A negative Y is stored as 0.
    void SetY(int32_t value);
    int32_t FixedX() const { return FFixedX; }
    void SetFixedX(int32_t value) { FFixedX = value; }
    // Each coordinate clamped to 0..255, then stored through SetX and SetY.
    void SetPoint(int x, int y);

private:
    int32_t FY = -1;
    int32_t FX = -1;
    int32_t FFixedX = -1;
};

class TTonePoints : public TXOMClass {
    ZF_CLASS(TTonePoints, TXOMClass)
public:
    explicit TTonePoints(TPersistent* owner = nullptr, const std::string& name = "");
    TTonePoint* Items(int index) const override { return static_cast<TTonePoint*>(TXOMClass::Items(index)); }
    TTonePoint* Add() override { return static_cast<TTonePoint*>(TXOMClass::Add()); }
    void Clear() override;

    // From the last point backwards, the first whose X equals x.
    TTonePoint* FindX(int x) const;
    // Backwards: from the last point, the first with X <= x; forwards: from the first, the first with X >= x.
    TTonePoint* FindNear(int x, bool forwards) const;
    // Linear between the points around level; before the first point that point's Y, 255 for no points.
    double InterpolateValue(int level) const;
    void BuildCurveTable();
    // The table entry for level 0..255, rebuilding the table when it is out of date.
    double CurveValue(int level);
    // Points sorted by X (stable); the table is rebuilt on next use.
    void SortByX();

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    double FTable[256] = {};
    bool FTableValid = false;
};

enum TToneCurveChannel { tccRGB, tccRed, tccGreen, tccBlue };
ZF_ENUM_NAMES(TToneCurveChannel, "tccRGB", "tccRed", "tccGreen", "tccBlue")
using TToneCurveChannels = Set<TToneCurveChannel>;

class TToneCurve : public TXOMObject {
    ZF_CLASS(TToneCurve, TXOMObject)
public:
    explicit TToneCurve(TCollection* collection = nullptr) : TXOMObject(collection) {}
    // A curve whose Name is set before its set-up, so channel curves make no channel curves of their own.
    static TToneCurve* CreateNamed(const std::string& name);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    // From another curve: channels, colours, points, and channel curves made or freed to match the source's.
    void Assign(TOMObject* source) override;

    TTonePoints* Points() const { return FPoints; }
    // The editor's drag handles; owned, not published.
    TLVHotSpots* Handles() const { return FHandles; }
    TToneCurve* RedCurve() const { return FRedCurve; }
    TToneCurve* GreenCurve() const { return FGreenCurve; }
    TToneCurve* BlueCurve() const { return FBlueCurve; }
    TToneCurveChannels Channels() const { return FChannels; }
    void SetChannels(TToneCurveChannels value) { FChannels = value; }
    uint32_t PenColor() const { return FPenColor; }
    void SetPenColor(uint32_t value) { FPenColor = value; }
    uint32_t HandlesColor() const { return FHandlesColor; }
    void SetHandlesColor(uint32_t value) { FHandlesColor = value; }

    // Appends a point set through TTonePoint::SetPoint (clamped).
    TTonePoint* AddCurvePoint(int x, int y);
    TTonePoint* AddPoint(int x, int y) { return AddCurvePoint(x, y); }
    // 1 red, 2 green, 3 blue; any other number the curve itself.
    TToneCurve* ChannelCurve(int channel);
    // No points, or exactly (<= 0, >= 255) then (>= 255, <= 0).
    bool IsIdentity() const;
    // Empties the points of this curve and of its channel curves.
    virtual void Clear();
    // Fills Target with Size points along the curve: 0 smooth path, 1 polyline, 2 B-spline, 3 Catmull-Rom,
    // 4 natural cubic spline. Nothing without a target or without points. One point gives a flat curve.
    void ComputeCurve(TTonePoints* Target, uint8_t Method, int Size);
    // Samples the curve with method 4 into a 256-entry output table (levels, 0..255): a curve with fewer than
    // two points is first completed with (0, 255) and (255, 0).
    void SampleLevels(double (&levels)[256]);

private:
    void MakeChannelCurves();

    TTonePoints* FPoints = nullptr;
    TLVHotSpots* FHandles = nullptr;
    TToneCurve* FBlueCurve = nullptr;
    TToneCurve* FRedCurve = nullptr;
    TToneCurve* FGreenCurve = nullptr;
    TToneCurveChannels FChannels{tccRGB};
    uint32_t FPenColor = 0;
    uint32_t FHandlesColor = 0x808080;
};

// Gives the curve, its point list and its handle list their fixed GUIDs, then does the same for the red,
// green and blue curves that are present, so that every reset curve carries the same three texts.
void ResetToneCurve(TToneCurve* Curve);

} // namespace zf
